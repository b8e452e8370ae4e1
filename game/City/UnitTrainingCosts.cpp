/*
 * Prices a unit in two ways, as production worked off over turns and as a table of resource
 * amounts, and decides whether a city may train it. The calls that take a unit or a bare type
 * collect an equipment list, hand it to the shared calculation and release it afterwards. Such a
 * list owns a reference on each item and a cost table one on each key, so a fill is paired with
 * ReleaseTrainingEquipment or ReleaseTrainingCosts. City discounts, owner abilities and the
 * grouping work as multipliers on the definitions' values.
 */
#include "game/City/UnitTrainingCosts.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ProductionRequirementType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <string>

namespace
{
constexpr const char* TRAIN_UNIT_TABLE = "TrainUnitWnd";
// These numbers are passed to the city's GetTrainingCostMultiplierFor, so they must agree with the
// kinds it reads.
constexpr int32_t COST_KIND_RESOURCE = 0;
constexpr int32_t COST_KIND_WEAPON = 1;
constexpr int32_t COST_KIND_ARMOR = 2;
constexpr int32_t COST_KIND_ACCESSORY = 3;

CPlayer* TrainingOwner(const CCity* city)
{
    CWorld* world = GetWorld();
    // Null without a world, a city or the player. The pricing code takes that as no ability
    // change, CanAffordResource as an empty treasury.
    return world != nullptr && city != nullptr ? world->GetPlayer(city->GetOwnerPlayerId()) : nullptr;
}

// Which of the city's per-kind discounts an item's costs take.
int32_t ItemCostKind(const CGameItemType& item)
{
    // The first match wins: an item that is both a weapon and an accessory takes the weapon
    // discount. An item of none of the three falls back to the resource kind.
    if (item.IsEquippableWeapon()) {
        return COST_KIND_WEAPON;
    }
    if (item.IsArmor()) {
        return COST_KIND_ARMOR;
    }
    return item.GetIsAccessory() != 0 ? COST_KIND_ACCESSORY : COST_KIND_RESOURCE;
}

// An item's labour: its "Resource" production requirements naming "Labor",
// which no resource type stands for.
float ItemLaborValue(const CGameItemType& item)
{
    float labor = 0.0f;
    for (int32_t i = 0; i < item.GetProductionRequirementCount(); ++i) {
        const CProductionRequirementType* requirement = item.PeekProductionRequirement(i);
        if (requirement != nullptr && platform::EqualsNoCase(requirement->GetType().c_str(), "Resource") &&
            platform::EqualsNoCase(requirement->GetAttribute().c_str(), "Labor")) {
            // Several matching requirements add up, so values of 2 and 3 give 5.
            labor += requirement->GetValue();
        }
    }
    return labor;
}

// The owner's "A_Training_<name>" read as a percentage change.
float OwnerTrainingFactor(const CPlayer* owner, const char* name)
{
    // An ability of 25 gives 1.25, 0 gives 1 and -20 gives 0.8.
    return owner != nullptr ? (owner->GetTrainingAbilityValue(name) + 100.0f) / 100.0f : 1.0f;
}

void AddTrainingCost(TTrainingCosts& table, CResourceType* type, float amount)
{
    if (type == nullptr) {
        return;
    }
    // The table takes a reference only when a type is first entered; later amounts are added to
    // the same line. That matches ReleaseTrainingCosts, which releases once per key.
    auto found = table.find(type);
    if (found == table.end()) {
        type->AddRef();
        table.emplace(type, amount);
    } else {
        found->second += amount;
    }
}

// Calls visit(item) for each item of the type's own equipment list.
template <typename TVisit>
void ForEachTypeItem(const CUnitType& unitType, TVisit visit)
{
    for (int32_t i = 0; i < unitType.GetEquipmentCount(); ++i) {
        SmartPtr<CGameItemType> item;
        // The smart pointer drops the item's reference after each pass, so a visitor that wants to
        // keep the item must add its own.
        item.Attach(unitType.GetEquipmentByIndex(i));
        if (item.Get() != nullptr) {
            visit(*item);
        }
    }
}

void SetTrainingMessage(std::string* messageOut, const char* key, const char* fallback,
                        std::initializer_list<SFormatArg> args)
{
    // Callers that want only the yes or no pass null, and then no text is looked up or formatted.
    if (messageOut != nullptr) {
        *messageOut = FormatCheckedText(key, GetGameText(TRAIN_UNIT_TABLE, key), fallback, args);
    }
}

bool IsPaidByCity(const CResourceType& type, const CCity& city)
{
    // A resource that is not global comes from the city's own stores, and under siege a global one
    // does too. CanAffordResource and the choice of refusal text share this test, so the message
    // names the side that was checked.
    return type.IsGlobal() == 0 || city.IsUnderSiege();
}
} // namespace

int32_t CanAffordResource(CResourceType* resourceType, float amount, const CCity* city)
{
    if (resourceType == nullptr || city == nullptr) {
        return 0;
    }
    // Food never blocks training: it counts as affordable before any stock is read.
    if (platform::EqualsNoCase(resourceType->GetType().c_str(), "Food")) {
        return 1;
    }
    if (IsPaidByCity(*resourceType, *city)) {
        return city->GetResourceValueOfType(resourceType->GetType().c_str()) >= amount ? 1 : 0;
    }
    CPlayer* owner = TrainingOwner(city);
    // Without an owner nothing is held, so only an amount of 0 or less passes.
    const float held = owner != nullptr ? owner->GetResourceAmountOfType(resourceType) : 0.0f;
    return held >= amount ? 1 : 0;
}

float ComputeUnitLaborCost(const CUnitType* unitType, const std::vector<CGameItemType*>& equipment,
                           const CCity* city, const CUnitGroupingType* grouping)
{
    // These cases answer 0, below the floor of 1 that a priced unit gets at the end.
    if (unitType == nullptr || GetWorld() == nullptr) {
        return 0.0f;
    }
    // Example: 4 additional turns with an owner's "Labor" ability of 25 give 5. An equipped item
    // with 2 labour and a city multiplier of 0.5 adds 1, and an item of the type's own list with 3
    // labour adds 3, making 9. A wage multiplier of 2 gives 18.
    float cost = unitType->GetAdditionalTrainingTurns();
    const CPlayer* owner = TrainingOwner(city);
    if (owner != nullptr) {
        cost *= OwnerTrainingFactor(owner, "Labor");
    }
    if (unitType->GetIgnoreItemTrainingCosts() == 0) {
        for (const CGameItemType* item : equipment) {
            if (item == nullptr) {
                continue;
            }
            float itemCost = ItemLaborValue(*item);
            if (city != nullptr) {
                itemCost *= city->GetTrainingCostMultiplierFor(ItemCostKind(*item), "Labor");
            }
            // Item labour uses a separate ability, "Labor_Equipment"; the "Labor" one has already
            // been applied to the type's own turns.
            if (owner != nullptr) {
                itemCost *= OwnerTrainingFactor(owner, "Labor_Equipment");
            }
            cost += itemCost;
        }
        // Items of the type's own list are added at full value, without the city's discount or the
        // owner's ability.
        ForEachTypeItem(*unitType, [&cost](const CGameItemType& item) { cost += ItemLaborValue(item); });
    }
    if (grouping != nullptr) {
        cost *= grouping->GetWageMultiplier();
    }
    // The floor comes after the wage multiplier, so a multiplier below 1 cannot push the labour
    // under 1.
    return cost < 1.0f ? 1.0f : cost;
}

float ComputeUnitTrainingCost(const CUnitType* unitType, const std::vector<CGameItemType*>& equipment,
                              const CCity* city, const CUnitGroupingType* grouping)
{
    if (unitType == nullptr) {
        return 1.0f;
    }
    float base = 1.0f;
    float labor = 0.0f;
    if (grouping != nullptr) {
        base = float(grouping->GetBaseTurnsToTrain());
        labor = ComputeUnitLaborCost(unitType, equipment, city, grouping);
    } else {
        // Without a grouping the single-troop grouping gives the base turns;
        // the labour is still priced without one.
        SmartPtr<CUnitGroupingType> single;
        single.Attach(FindUnitGroupingTypeByTroopCount(1));
        if (single.Get() != nullptr) {
            base = float(single->GetBaseTurnsToTrain());
        }
        labor = ComputeUnitLaborCost(unitType, equipment, city, nullptr);
    }
    // Base turns are added before the multipliers, so discounts apply to them as well. With a base
    // of 5 and a labour of 18 the sum is 23; a city multiplier of 0.5 makes it 11.5, and a
    // campaign percentage of 200 brings it back to 23. The floor inside the labour cost is not
    // applied again to the total.
    float total = labor + base;
    if (city != nullptr) {
        total *= city->GetTrainingCostMultiplier();
    }
    const IGameContext& context = GetGameContext();
    // The percentage applies in campaigns only; other games keep the total as it is.
    if (context.IsCampaign()) {
        total *= float(context.GetProductionCostPercent()) / 100.0f;
    }
    return total;
}

namespace
{
// The items' costs take the owner's training abilities: the city's owner,
// or for a unit priced without a city (the card editor) the unit's own.
void AddUnitResourceCosts(TTrainingCosts& table, const CUnitType* unitType,
                          const std::vector<CGameItemType*>& equipment, const CCity* city,
                          const CUnitGroupingType* grouping, const CPlayer* owner)
{
    if (unitType == nullptr) {
        return;
    }
    std::vector<CResourceQuantity> own;
    unitType->AddResourceCosts(own);
    // The type's own costs enter unchanged: city discounts and owner abilities touch only the
    // equipment's costs below.
    for (const CResourceQuantity& quantity : own) {
        SmartPtr<CResourceType> type;
        type.Attach(quantity.GetResourceType());
        AddTrainingCost(table, type.Get(), quantity.GetAmount());
    }
    // A type that ignores item costs still pays them when it has no costs of its own, as it would
    // otherwise be free. The test looks at the whole table, so amounts left in it by a caller
    // would change the outcome.
    if (unitType->GetIgnoreItemTrainingCosts() == 0 || table.empty()) {
        for (const CGameItemType* item : equipment) {
            if (item == nullptr) {
                continue;
            }
            std::vector<CResourceQuantity> costs;
            item->AddResourceCosts(costs, 1);
            for (const CResourceQuantity& quantity : costs) {
                SmartPtr<CResourceType> type;
                type.Attach(quantity.GetResourceType());
                if (type.Get() == nullptr) {
                    continue;
                }
                // Example: an item costing 40 gold with a city multiplier of 0.75 comes to 30, and
                // an owner ability of 10 makes that 33.
                float amount = quantity.GetAmount();
                if (city != nullptr) {
                    amount *= city->GetTrainingCostMultiplierFor(ItemCostKind(*item), type->GetType().c_str());
                }
                if (owner != nullptr) {
                    amount *= OwnerTrainingFactor(owner, type->GetType().c_str());
                }
                AddTrainingCost(table, type.Get(), amount);
            }
        }
        // As with labour, the type's own items are charged at full price.
        ForEachTypeItem(*unitType, [&table](const CGameItemType& item) {
            std::vector<CResourceQuantity> costs;
            item.AddResourceCosts(costs, 1);
            for (const CResourceQuantity& quantity : costs) {
                SmartPtr<CResourceType> type;
                type.Attach(quantity.GetResourceType());
                AddTrainingCost(table, type.Get(), quantity.GetAmount());
            }
        });
    }
    if (grouping != nullptr) {
        // The definitions price one troop. The whole table is scaled, so 33 gold for a grouping of
        // 3 becomes 99, and amounts already in the table before the call would be scaled too.
        for (auto& entry : table) {
            entry.second *= float(grouping->GetTroopCount());
        }
    }
}
} // namespace

void ComputeUnitResourceCosts(TTrainingCosts& table, const CUnitType* unitType,
                              const std::vector<CGameItemType*>& equipment, const CCity* city,
                              const CUnitGroupingType* grouping)
{
    // There is no unit here to name an owner, so a null city prices the items without any training
    // abilities.
    AddUnitResourceCosts(table, unitType, equipment, city, grouping, TrainingOwner(city));
}

void ReleaseTrainingCosts(TTrainingCosts& table)
{
    for (auto& entry : table) {
        entry.first->Release();
    }
    // After the releases the keys may point to freed types, so the table is emptied before anyone
    // can look at it.
    table.clear();
}

void CollectTrainingEquipment(const CUnit* unit, const CCity* city, std::vector<CGameItemType*>& out)
{
    if (unit == nullptr) {
        return;
    }
    unit->GetEquippedItemTypes(out);
    // The type's default equipment is used only when the unit wears nothing. The test is on the
    // whole list, so entries left in it by the caller would suppress the default.
    if (out.empty() && unit->GetUnitType() != nullptr) {
        // The city's owner goes before the unit's own, so the default equipment belongs to the
        // player who trains the unit.
        const int32_t owner = city != nullptr ? city->GetOwnerPlayerId() : unit->GetOwner();
        unit->GetUnitType()->GetEquipmentForPlayer(out, owner, nullptr);
    }
}

void ReleaseTrainingEquipment(std::vector<CGameItemType*>& equipment)
{
    for (CGameItemType* item : equipment) {
        if (item != nullptr) {
            item->Release();
        }
    }
    equipment.clear();
}

float GetUnitLaborCost(const CUnit* unit, const CCity* city)
{
    if (unit == nullptr) {
        return 0.0f;
    }
    std::vector<CGameItemType*> equipment;
    CollectTrainingEquipment(unit, city, equipment);
    // Labour alone, without the base turns, the city's overall multiplier or the campaign
    // percentage.
    const float cost = ComputeUnitLaborCost(unit->GetUnitType(), equipment, city, unit->GetGroupingType());
    ReleaseTrainingEquipment(equipment);
    return cost;
}

float GetUnitTrainingCost(const CUnit* unit, const CCity* city)
{
    if (unit == nullptr) {
        return 1.0f;
    }
    std::vector<CGameItemType*> equipment;
    CollectTrainingEquipment(unit, city, equipment);
    // CUnitInTraining::GetTotalCost gets its figure here, so each call collects the equipment
    // again and follows what the unit wears at that moment.
    const float cost = ComputeUnitTrainingCost(unit->GetUnitType(), equipment, city, unit->GetGroupingType());
    ReleaseTrainingEquipment(equipment);
    return cost;
}

void FillCostsFromUnit(TTrainingCosts& table, const CUnit* unit, const CCity* city)
{
    if (unit == nullptr) {
        return;
    }
    const CPlayer* owner = TrainingOwner(city);
    // TrainingOwner answers null without a city, so the unit's own owner supplies the training
    // abilities instead. The table is added to, not cleared, and callers start with an empty one,
    // as CUnitInTraining::FillCosts does.
    if (city == nullptr && GetWorld() != nullptr) {
        owner = GetWorld()->GetPlayer(unit->GetOwner());
    }
    std::vector<CGameItemType*> equipment;
    CollectTrainingEquipment(unit, city, equipment);
    AddUnitResourceCosts(table, unit->GetUnitType(), equipment, city, unit->GetGroupingType(), owner);
    ReleaseTrainingEquipment(equipment);
}

float GetUnitTypeTrainingCost(const CUnitType* unitType, int32_t playerIndex, const CCity* city,
                              const CUnitGroupingType* grouping)
{
    if (unitType == nullptr) {
        return 1.0f;
    }
    std::vector<CGameItemType*> equipment;
    // The player index only selects the equipment; ability factors still come from the city's
    // owner, so a null city prices without them.
    unitType->GetEquipmentForPlayer(equipment, playerIndex, nullptr);
    const float cost = ComputeUnitTrainingCost(unitType, equipment, city, grouping);
    ReleaseTrainingEquipment(equipment);
    return cost;
}

float GetUnitGoldCost(const CUnitType* unitType, const std::vector<CGameItemType*>& equipment,
                      const CCity* city, const CUnitGroupingType* grouping)
{
    SmartPtr<CResourceType> gold;
    gold.Attach(FindResourceType("Gold"));
    if (gold.Get() == nullptr) {
        return 0.0f;
    }
    TTrainingCosts table;
    ComputeUnitResourceCosts(table, unitType, equipment, city, grouping);
    const auto found = table.find(gold.Get());
    // The amount is copied out before the table is released, as the iterator does not outlive it.
    // A unit that takes no gold answers 0.
    const float amount = found != table.end() ? found->second : 0.0f;
    ReleaseTrainingCosts(table);
    return amount;
}

int32_t CanTrainUnit(const CUnitType* unitType, const std::vector<CGameItemType*>& equipment, const CCity* city,
                     const CUnitGroupingType* grouping, std::string* messageOut)
{
    // The checks run from the grouping to the city's requirements, caravans, limited units and
    // finally resources, and the first that fails decides the message. This refusal and those over
    // the grouping leave messageOut untouched.
    if (city == nullptr || unitType == nullptr) {
        return 0;
    }
    if (grouping != nullptr) {
        const std::string& fixed = unitType->GetGroupingType();
        if (!fixed.empty()) {
            // A design that names its grouping trains in that one and no
            // other; the training mark only says which groupings the train
            // window offers as buttons for the designs that leave it open.
            if (!platform::EqualsNoCase(fixed.c_str(), grouping->GetInternalName())) {
                return 0;
            }
        } else {
            const bool allowedForTraining = grouping->IsAllowedForTraining() != 0;
            const bool typeGroups = unitType->GetAllowGrouping() != 0;
            const bool several = grouping->GetTroopCount() > 1;
            // A marked grouping is refused only when it has several troops and the type does not
            // allow grouping. An unmarked one passes only with a single troop and a type that does
            // not allow grouping, so a lone unit can train without the mark.
            if ((allowedForTraining && !typeGroups && several) || (!allowedForTraining && (typeGroups || several))) {
                return 0;
            }
        }
    }
    std::string reason;
    if (!unitType->CanTrainInCity(city, &reason, 0)) {
        SetTrainingMessage(messageOut, "ImprovementWarning", "Requires %s", {SFormatArg::Text(reason.c_str())});
        return 0;
    }
    CPlayer* owner = TrainingOwner(city);
    // Without an owner the caravan limit is not applied, whereas the limited-unit check below
    // refuses in that case.
    if (unitType->IsCaravan() != 0 && owner != nullptr && !city->CanSupportCaravans(1)) {
        if (owner->IsKingdom() != 0) {
            SetTrainingMessage(messageOut, "TooManyCaravansKingdom", "Too many caravans", {});
        } else {
            SetTrainingMessage(messageOut, "TooManyCaravansEmpire", "Too many caravans", {});
        }
        return 0;
    }
    if (unitType->IsLimitedUnitType() != 0 &&
        (owner == nullptr || owner->GetUnitTypeAllowanceLeft(unitType->GetInternalName()) < 1)) {
        SetTrainingMessage(messageOut, "TooManyLimitedUnit", "No more units of this kind", {});
        return 0;
    }
    TTrainingCosts costs;
    ComputeUnitResourceCosts(costs, unitType, equipment, city, grouping);
    int32_t result = 1;
    for (const auto& [type, amount] : costs) {
        // The first resource that falls short ends the loop and is the one named. It breaks
        // instead of returning, so that the table's references are still released below.
        if (CanAffordResource(type, amount, city) == 0) {
            const std::string& name = type->GetDisplayName();
            SetTrainingMessage(messageOut, IsPaidByCity(*type, *city) ? "CityResourceWarning" : "PlayerResourceWarning",
                               "Not enough %s", {SFormatArg::Text(name.c_str())});
            result = 0;
            break;
        }
    }
    ReleaseTrainingCosts(costs);
    return result;
}

int32_t CanTrainUnitObject(const CUnit* unit, const CCity* city, std::string* messageOut)
{
    if (unit == nullptr) {
        return 0;
    }
    std::vector<CGameItemType*> equipment;
    // Uses what the unit wears, while CanTrainUnitType takes the design's equipment for the city's
    // owner.
    CollectTrainingEquipment(unit, city, equipment);
    const int32_t result = CanTrainUnit(unit->GetUnitType(), equipment, city, unit->GetGroupingType(), messageOut);
    ReleaseTrainingEquipment(equipment);
    return result;
}

int32_t CanTrainUnitType(const CUnitType* unitType, const CCity* city, const CUnitGroupingType* grouping,
                         std::string* messageOut)
{
    if (unitType == nullptr || city == nullptr) {
        return 0;
    }
    std::vector<CGameItemType*> equipment;
    unitType->GetEquipmentForPlayer(equipment, city->GetOwnerPlayerId(), nullptr);
    // The result is kept in a local so that the equipment can be released before returning,
    // whatever the answer is.
    const int32_t result = CanTrainUnit(unitType, equipment, city, grouping, messageOut);
    ReleaseTrainingEquipment(equipment);
    return result;
}
