// What equipment is worth to a computer player: its hints weighed by the
// sovereign's military strategy.
#include "game/AI/AIFaction.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIDataList.h"
#include "game/AI/AIMilitaryStrategyType.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/TechData.h"
#include "engine/Core/ContainerUtils.h"
#include "game/City/City.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Unit.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Scores item types by their general hint, scaled by the sovereign's strategy weights, and uses
// the score to shop for a champion. Shopping settles on a city, gathers what the unit carries and
// wears and what the shop offers, then takes the wanted item or ranks the offers with random
// rolls. A ranked item must also beat the worn items it would replace. The purchase is only
// requested, and the gathered lists are released afterwards.
constexpr int32_t SHOP_VALUE_ROLL = 10;

// The unit's name for the notes; "" without one.
const char* ShopperName(const CUnit& unit)
{
    const char* name = unit.GetDisplayName();
    return name != nullptr ? name : "";
}

bool ListsItemType(const std::vector<CGameItemType*>& types, const CGameItemType& type)
{
    // Types match by internal name, ignoring case, not by pointer.
    return std::any_of(types.begin(), types.end(), [&type](const CGameItemType* held) {
        return held != nullptr && platform::EqualsNoCase(held->GetInternalName(), type.GetInternalName());
    });
}

// 10 x the weight's whole part + 1, the bound of the weight's roll; a
// weight that is not a finite number, or not above 0, gives 1.
int32_t WeightRollBound(float weight)
{
    if (!std::isfinite(weight) || weight < 1.0f) {
        return 1;
    }
    // A weight of 2.7 gives 2 * 10 + 1 = 21. The cap keeps the multiplication within 32 bits: the
    // largest float below it, 214748352, still gives 2147483521.
    return weight >= 214748364.0f ? 2147483647 : int32_t(weight) * 10 + 1;
}
} // namespace

float CAIFaction::GetStrategyPreferenceOf(const CAIDataList& hints) const
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    // The cast also turns a missing sovereign into null, so both cases end in a preference of 0.
    const auto* champion = dynamic_cast<const CChampion*>(sovereign.Get());
    if (champion == nullptr) {
        return 0.0f;
    }
    SmartPtr<CDataDefObject> strategy;
    strategy.Attach(champion->GetMilitaryStrategy());
    const auto* type = dynamic_cast<const CAIMilitaryStrategyType*>(strategy.Get());
    if (type == nullptr) {
        return 0.0f;
    }
    std::vector<int32_t> categories;
    hints.GetPrefTypes(categories, GENERAL_PERSONALITY);
    float sum = 0.0f;
    // Weights add up over the categories: 1.5 and 0.5 give 2.0. An empty list gives 0, which
    // GetAIValue takes as no scaling.
    for (const int32_t category : categories) {
        sum += type->GetPreferenceWeight(category);
    }
    return sum;
}

float CAIFaction::GetStrategyPreference(const CGameItemType* itemType) const
{
    return itemType != nullptr ? GetStrategyPreferenceOf(itemType->GetAIData()) : 0.0f;
}

float CAIFaction::GetStrategyPreference(const CTechData* tech) const
{
    return tech != nullptr ? GetStrategyPreferenceOf(tech->GetAIData()) : 0.0f;
}

int32_t CAIFaction::GetAIValue(const CGameItemType* itemType) const
{
    if (itemType == nullptr) {
        return 1;
    }
    // Both steps cut off the fraction: a hint of 4.6 becomes 5, and a preference of 1.5 makes that
    // 7. A small preference such as 0.1 brings it down to 0.
    const int32_t value = int32_t(itemType->GetAIData().GetHintValue(GENERAL_PERSONALITY, false, false) + 1.0f);
    const float preference = GetStrategyPreference(itemType);
    return preference > 0.0f ? int32_t(float(value) * preference) : value;
}

bool CAIFaction::IsWorthEquipping(const CUnit* unit, const CGameItemType* itemType) const
{
    if (unit == nullptr || itemType == nullptr) {
        return false;
    }
    std::vector<const CGameItemType*> counted;
    // The sum is 64 bits wide, so adding several large values cannot overflow.
    int64_t worn = 0;
    for (const int32_t slot : itemType->GetSlotTypeList()) {
        SmartPtr<CGameItemType> held;
        held.Attach(unit->GetEquippedItemType(slot));
        // An item spanning two of the slots counts once.
        if (held && std::find(counted.begin(), counted.end(), held.Get()) == counted.end()) {
            counted.push_back(held.Get());
            worn += GetAIValue(held.Get());
        }
    }
    // Equal worth is not enough: against worn items worth 5 and 3, a type taking both slots needs
    // at least 9. Empty slots add nothing.
    return worn < int64_t(GetAIValue(itemType));
}

int32_t CAIFaction::ShopForUnitEquipment(CUnit* unit, float attackWeight, float defenceWeight,
                                         const CGameItemType* wanted)
{
    auto* champion = dynamic_cast<CChampion*>(unit);
    if (champion == nullptr || GetNumCities() == 0) {
        return 0;
    }
    SmartPtr<CCity> shop(unit->GetCity());
    // Attach takes over the reference that the search returns.
    if (!shop) {
        int32_t distance = 0;
        shop.Attach(FindNearestOwnCity(unit->GetTileX(), unit->GetTileY(), distance));
    }
    if (!shop) {
        return 0;
    }
    std::vector<CGameItemType*> carried;
    unit->GetPersonalItemTypes(carried, 0, 0);
    std::vector<CGameItemType*> worn;
    unit->GetEquippedItemTypes(worn);
    std::vector<CGameItemType*> offered;
    shop->GetAvailableItemTypes(offered);

    const CGameItemType* chosen = nullptr;
    // The wanted item skips the scoring and the worth check. If the shop lacks it or the champion
    // cannot wear it, the ranking below decides instead.
    if (wanted != nullptr && ListsItemType(offered, *wanted) &&
        champion->CanEquip(const_cast<CGameItemType*>(wanted), nullptr) != 0) {
        chosen = wanted;
    } else {
        int32_t best = 0;
        for (CGameItemType* type : offered) {
            if (champion->CanEquip(type, nullptr) == 0 || ListsItemType(carried, *type) ||
                ListsItemType(worn, *type)) {
                continue;
            }
            int32_t score = GetAIValue(type) + Roll(SHOP_VALUE_ROLL);
            const int32_t attack = Roll(WeightRollBound(attackWeight));
            const int32_t defence = Roll(WeightRollBound(defenceWeight));
            // A player weighing defence passes over weapons, one weighing
            // attack over armour.
            if ((type->IsEquippableWeapon() && attack < defence) || (type->IsArmor() && defence < attack)) {
                score /= 2;
            }
            // With >= the later of two equal scores wins, and a score below 0 is never chosen. The
            // worth check runs only for items that reach the best score.
            if (score >= best && IsWorthEquipping(unit, type)) {
                best = score;
                chosen = type;
            }
        }
    }
    int32_t bought = 0;
    if (chosen != nullptr) {
        // The chosen type may be borrowed from the offered list, so the request and the note come
        // before that list is released.
        unit->RequestPurchaseItem(chosen->GetInternalName(), shop.Get(), 1);
        NoteDecision("Buys %s for %s in %s", chosen->GetInternalName(), ShopperName(*unit), shop->GetName());
        bought = 1;
    }
    ReleaseAndClearRefVector(carried, 1);
    ReleaseAndClearRefVector(worn, 1);
    ReleaseAndClearRefVector(offered, 1);
    return bought;
}
