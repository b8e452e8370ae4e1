// Applying and taking off lists of game modifier definitions: the one walk
// every source of a city's modifiers goes through (its improvements, its
// stationed units, its own instances, its defence summons).
#include "game/City/City.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/CityWorldAccess.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <string>

namespace
{
// A null modifier matches no type, so the walks below can pass list entries unchecked.
bool ApplyIsModType(const COrvaneGameModifier* modifier, const char* modType)
{
    return modifier != nullptr && platform::EqualsNoCase(modifier->ModType, modType);
}

bool ApplyIsAttribute(const COrvaneGameModifier& modifier, const char* attribute)
{
    return platform::EqualsNoCase(modifier.Attribute, attribute);
}

// Rounds a count to the nearest whole number, at least one.
int32_t ApplySummonCount(float amount)
{
    // The cast cuts toward zero after the half is added: 2.4 gives 2, 2.5 gives 3, and 0.2 gives
    // 0, which the floor lifts to 1. A zero or negative amount thus still counts as one unit.
    const int32_t rounded = int32_t(amount + 0.5f);
    return rounded < 1 ? 1 : rounded;
}

// Gives back one reference per entry, then empties the list so that no released pointer stays in
// it.
void ApplyReleaseAll(std::vector<COrvaneGameModifier*>& list)
{
    for (COrvaneGameModifier* modifier : list) {
        if (modifier != nullptr) {
            modifier->Release();
        }
    }
    list.clear();
}
} // namespace

// RecalculateModifierValues calls this twice with reapply set, off with the old value and on with
// the new. A building discount going from 0.2 to 0.3 takes the multiplier from 0.8 back to 1.0,
// then to 0.7.
void CCity::ApplyModifierInstance(COrvaneGameModifierInstance* instance, int32_t remove, int32_t reapply)
{
    const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
    if (modifier == nullptr) {
        return;
    }
    const std::vector<const COrvaneGameModifier*> one{modifier};
    ApplyModifiers(one, remove, reapply, instance->GetName().c_str());
}

void CCity::ApplyImprovementModifiers(const CImprovement* improvement, int32_t remove, int32_t reapply)
{
    if (improvement == nullptr) {
        return;
    }
    std::vector<COrvaneGameModifier*> owned;
    if (!improvement->CollectTypeModifiers(&owned)) {
        return;
    }
    // The const list copies only the pointers, so the references are released after this call and
    // not before.
    ApplyModifiers(std::vector<const COrvaneGameModifier*>(owned.begin(), owned.end()), remove, reapply);
    ApplyReleaseAll(owned);
}

// Nothing happens for an object that is no unit, or a unit without a type. The definitions are
// read from the unit type's own list, so unlike the improvement's they are not released here.
void CCity::ApplyObjectModifiers(const CBasicGameObject* object, int32_t remove)
{
    const CUnit* unit = AsCityUnit(object);
    const CUnitType* type = unit != nullptr ? unit->GetUnitType() : nullptr;
    if (type == nullptr) {
        return;
    }
    const std::vector<COrvaneGameModifier*>& held = type->GetModifiers();
    ApplyModifiers(std::vector<const COrvaneGameModifier*>(held.begin(), held.end()), remove, 0);
}

void CCity::SummonDefenders()
{
    // Guardians serve the city's founder: a city held by anyone else gets
    // no new ones.
    if (GetOwnerPlayerId() != m_FoundingOwner) {
        return;
    }
    std::vector<COrvaneGameModifier*> definitions;
    CollectModifierDefinitions(definitions);
    std::vector<const COrvaneGameModifier*> summons;
    for (const COrvaneGameModifier* modifier : definitions) {
        // Only the summons are picked out: applying the city's other modifiers again would count
        // their discounts a second time.
        if (ApplyIsModType(modifier, "CityDefenseSummon")) {
            summons.push_back(modifier);
        }
    }
    ApplyModifiers(summons, 0, 0);
    ApplyReleaseAll(definitions);
}

// A nonzero remove takes the modifiers off. A nonzero reapply marks a change of value, one half of
// an off-and-on pair, for which summons and training bonuses are skipped.
void CCity::ApplyModifiers(const std::vector<const COrvaneGameModifier*>& list, int32_t remove, int32_t reapply,
                           const char* summonSource)
{
    bool changed = false;
    {
        // The state lock first: a resource modifier marks its record pending.
        CRecursiveLockGuard state(m_StateLock);
        changed = ApplyModifierGroups(list, remove, reapply, summonSource);
    }
    // Every application or removal ends with the defending units' bonuses
    // worked out again, outside the state lock: that step refreshes the
    // stationed units, whose stat calculation takes their own locks.
    UpdateDefenderBonuses();
    // Only resource modifiers set this, so a list of city modifiers alone asks for no refresh
    // here.
    if (changed) {
        // The city view shows only the local player's cities.
        const CWorld* world = GetWorld();
        if (world != nullptr && world->LocalPlayerIndex == GetOwnerPlayerId()) {
            GetGamePresentation().RequestCityViewRefresh();
        }
    }
}

bool CCity::ApplyModifierGroups(const std::vector<const COrvaneGameModifier*>& list, int32_t remove,
                                int32_t reapply, const char* summonSource)
{
    for (const COrvaneGameModifier* modifier : list) {
        if (modifier != nullptr && modifier->HasEffect()) {
            SetEnchantmentEffectsDirty(1);
            break;
        }
    }
    bool changed = false;
    // The outer loop fixes the order by type, whatever the order of the list: with a Resource
    // entry before a ResourceStorage entry, the storage one is still handled first. Within a type
    // the list order holds.
    for (const char* modType :
         {"ResourceStorage", "Resource", "ResourceMultiplier", "UsageMultiplier", "ConstructionResourceCost"}) {
        for (const COrvaneGameModifier* modifier : list) {
            if (ApplyIsModType(modifier, modType) && IsCityResourceModifier(*modifier)) {
                ApplyResourceModifierChange(*modifier, remove);
                changed = true;
            }
        }
    }
    for (const char* modType : {"city", "CityDefenseSummon"}) {
        for (const COrvaneGameModifier* modifier : list) {
            if (ApplyIsModType(modifier, modType)) {
                ApplyCityModifier(*modifier, remove, reapply, summonSource);
            }
        }
    }
    if (reapply == 0) {
        for (const COrvaneGameModifier* modifier : list) {
            if (ApplyIsModType(modifier, "CityTrainingBonus")) {
                ApplyTrainingBonus(*modifier, remove);
            }
        }
    }
    return changed;
}

// Adds no amount itself: the resource is marked dirty and announced as changed, the same for
// applying and removal. The direction matters only for the links from a calculated modifier's
// operands.
void CCity::ApplyResourceModifierChange(const COrvaneGameModifier& modifier, int32_t remove)
{
    const char* resource = modifier.Attribute.c_str();
    MarkResourceDirty(resource);
    NotifyValueChanged(resource);
    if (modifier.GetCalculators().empty()) {
        return;
    }
    std::vector<std::string> read;
    modifier.CollectCalculatorOperandNames(read);
    std::vector<std::string> held;
    // Operands the city holds no value for are left out: if the calculators read A and B and the
    // city has only A, only A is linked to the resource.
    for (const std::string& name : read) {
        if (HasValue(name.c_str())) {
            held.push_back(name);
        }
    }
    AddPropertiesAffectingResource(resource, held, remove);
}

// The first attribute that matches takes the modifier; an attribute not listed does nothing.
// Without a building manager the queue's branches match but change nothing.
void CCity::ApplyCityModifier(const COrvaneGameModifier& modifier, int32_t remove, int32_t reapply,
                              const char* summonSource)
{
    // Sums are undone by adding the same value with the other sign, so a modifier's value must not
    // change between applying and removal.
    const float sign = remove != 0 ? -1.0f : 1.0f;
    CCityBuildingManager* queue = m_BuildingManager;
    if (ApplyIsAttribute(modifier, "WallOfFire")) {
        m_TerritoryDirty = 1;
        m_WallOfFireActive = remove != 0 ? 0 : 1;
    } else if (ApplyIsAttribute(modifier, "EnchantmentMaintenanceMultiplier")) {
        UpdateEnchantmentMaintenanceMultiplier();
    } else if (ApplyIsAttribute(modifier, "UpgradeCityWalls")) {
        ApplyWallSetModifier(modifier, remove);
    } else if (ApplyIsAttribute(modifier, "UnlockTraining")) {
        if (queue != nullptr) {
            queue->SetTrainingAllowed(remove != 0 ? 0 : 1);
        }
    } else if (ApplyIsAttribute(modifier, "UnlockUnitType")) {
        if (queue != nullptr && remove == 0) {
            queue->UnlockUnitType(modifier.StrVal.c_str());
        } else if (queue != nullptr) {
            queue->RemoveUnlockedUnitType(modifier.StrVal.c_str());
        }
    } else if (ApplyIsAttribute(modifier, "TrainingDiscount")) {
        if (queue != nullptr) {
            queue->AddTrainingDiscount(sign * modifier.Value);
        }
    } else if (ApplyIsAttribute(modifier, "BuildingDiscount")) {
        // The raw sum is kept (it may go below 0) so that taking a
        // discount off restores the figure; reads clamp it at 0.
        m_ImprovementCostMultiplier -= sign * modifier.Value;
    } else if (ApplyIsAttribute(modifier, "RushCostDiscount")) {
        if (queue != nullptr) {
            queue->AddRushCostDiscount(sign * modifier.Value);
        }
    } else if (ApplyIsAttribute(modifier, "ProtectFromSpells")) {
        UpdateProtectFromSpells();
    } else if (ApplyIsAttribute(modifier, "IsContigousZOCBeacon")) {
        // The attribute's name is spelt so in the data.
        UpdateZOCBeacon();
    } else if (reapply == 0 && ApplyIsAttribute(modifier, "SummonUnit")) {
        // Here UnitClass names the unit type itself and the number comes from Count; the by-class
        // branch below takes its number from Value. With reapply set neither branch matches, so a
        // change of value spawns and removes no unit.
        ApplySummonModifier(modifier, modifier.UnitClass.c_str(), ApplySummonCount(modifier.Count), remove,
                            summonSource);
    } else if (reapply == 0 && ApplyIsAttribute(modifier, "SummonUnitByClass")) {
        // The class becomes a unit type through the race of the city's present owner. Without an
        // owner or a matching type nothing is summoned or removed.
        const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
        SmartPtr<CUnitType> type;
        if (owner != nullptr) {
            type.Attach(FindUnitTypeByClassAndRace(modifier.UnitClass.c_str(), owner->GetRaceInternalName(), 0));
        }
        if (type.Get() != nullptr) {
            ApplySummonModifier(modifier, type->GetInternalName(), ApplySummonCount(modifier.Value), remove,
                                summonSource);
        }
    }
}

void CCity::ApplyWallSetModifier(const COrvaneGameModifier& modifier, int32_t remove)
{
    SmartPtr<CCityWallSet> set;
    // Removal does not look at the set the modifier names: the walls go back to the owner's set.
    // If no set is found, the present one stays.
    if (remove == 0) {
        set.Attach(FindCityWallSet(modifier.StrVal.c_str()));
    } else if (const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId())) {
        set.Attach(owner->GetCityWallSet());
    }
    if (set.Get() != nullptr) {
        SetWallSet(set.Get());
    }
}

void CCity::ApplySummonModifier(const COrvaneGameModifier& modifier, const char* unitTypeName, int32_t count,
                                int32_t remove, const char* summonSource)
{
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(unitTypeName));
    if (type.Get() == nullptr) {
        return;
    }
    const std::string typeName = type->GetInternalName();
    if (remove != 0) {
        // One call per unit counted, by type name alone; the summon source plays no part. This
        // path needs no world.
        for (int32_t i = 0; i < count; ++i) {
            ConsumeStationedUnitOfType(typeName.c_str());
        }
        return;
    }
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    SSpawnUnitFields fields;
    fields.owner = GetOwnerPlayerId();
    fields.unitTypeName = typeName;
    fields.column = m_HubTileX;
    fields.row = m_HubTileY;
    // Decided by the modifier's type, not its attribute: the same SummonUnit attribute gives 1 for
    // a defence summon and 0 for a plain city modifier.
    const int32_t cityBound = ApplyIsModType(&modifier, "CityDefenseSummon") ? 1 : 0;
    // ApplyModifierInstance passes the instance's name as the source; for a null source the
    // modifier's internal name stands in.
    const std::string source = summonSource != nullptr ? summonSource : modifier.GetInternalName();
    for (int32_t i = 0; i < count; ++i) {
        world->PostSpawnCityGuardian(fields, m_CityID, source, cityBound);
    }
}

void CCity::ApplyTrainingBonus(const COrvaneGameModifier& modifier, int32_t remove)
{
    CCityBuildingManager* queue = m_BuildingManager;
    if (queue == nullptr) {
        return;
    }
    const float amount = (remove != 0 ? -1.0f : 1.0f) * modifier.Value;
    static const char* const COST_KINDS[] = {"TrainingCostDiscount_Resource", "TrainingCostDiscount_Weapon",
                                             "TrainingCostDiscount_Armor", "TrainingCostDiscount_Accessory"};
    // The position in the table is the kind passed on, so the order of the names matters: the
    // armor discount is kind 2. Kind 4, for all, is handled apart below.
    for (int32_t kind = 0; kind < 4; ++kind) {
        if (ApplyIsAttribute(modifier, COST_KINDS[kind])) {
            queue->AddTrainingCostDiscount(amount, kind, modifier.StrVal.c_str());
            return;
        }
    }
    if (ApplyIsAttribute(modifier, "TrainingCostDiscount_All")) {
        queue->AddTrainingCostDiscount(amount, 4, "AllResources");
    } else if (ApplyIsAttribute(modifier, "TrainingBonus_LevelUpUnit")) {
        // The cast cuts toward zero for both signs, so removal undoes what was added: 1.9 gives 1
        // and -1.9 gives -1.
        queue->AddTrainingLevelBonus(int32_t(amount));
    } else if (ApplyIsAttribute(modifier, "TrainingBonus_ApplyUnitModifier_Add")) {
        queue->AddTrainingUnitModifier(amount, modifier.StrVal.c_str());
    } else if (ApplyIsAttribute(modifier, "TrainingBonus_ApplyAbilityBonus")) {
        queue->AddTrainingAbilityBonus(modifier.StrVal.c_str(), remove != 0 ? 0 : 1);
    }
}
