// A computer opponent's units grow: the perk a unit takes on levelling up,
// and which of its items it equips or uses.
#include "game/AI/AIOpponent.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AIData.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/Unit.h"
#include "platform/os/AsciiText.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int32_t DEFAULT_PERK_CHOICES = 5;
// From this intelligence level a unit's third and sixth levels bring
// strength on top of its own choice.
constexpr int32_t STRENGTH_PERK_LEVEL = 9;
constexpr int32_t MOUNT_SLOT = 11;

// The unit's name for the notes; "" without one.
const char* DevelopedUnitName(const CUnit& unit)
{
    const char* name = unit.GetDisplayName();
    return name != nullptr ? name : "";
}

// What a usable item does to the unit's hit points: the summed "Unit"
// "CurHealth" values (0 without such a modifier).
float HealingOf(const CGameItemType& type)
{
    if (!type.HasModifier("Unit", "CurHealth")) {
        return 0.0f;
    }
    float sum = 0.0f;
    float product = 1.0f;
    float percent = 0.0f;
    type.AccumulateModifierValues("Unit", "CurHealth", sum, product, percent, nullptr);
    return std::isfinite(sum) ? sum : 0.0f;
}

bool IsUsableOn(const CGameItem& item, const CGameItemType& type, const CUnit& unit)
{
    return type.IsUsable() != 0 && type.GetModifierCount() > 0 && item.CanApplyModifiersTo(&unit, nullptr);
}

int32_t MissingHitPoints(const CUnit& unit)
{
    const int32_t missing = unit.GetMaxHitPoints() - unit.GetHitPoints();
    return missing > 0 ? missing : 0;
}

// A healing item serves only when none of it is wasted.
bool HealsWithoutWaste(float healing, int32_t missing)
{
    return healing > 0.0f && missing > 0 && healing <= float(missing);
}
} // namespace

// The whole part of the perk's "AI_General" priority; 1 without a hint, as
// for every other hint list.
int32_t CAISkeleton::GetPerkPriority(const CAbilityBonusOption& perk)
{
    for (CDataDefObject* child : perk.GetAIData()) {
        const auto* hint = dynamic_cast<const CAIData*>(child);
        if (hint != nullptr && platform::EqualsNoCase(hint->GetPersonality().c_str(), CAIFaction::GENERAL_PERSONALITY)) {
            return hint->GetPriority();
        }
    }
    return 1;
}

int32_t CAIOpponent::GetIntelligenceLevel() const
{
    const double level = double(GetAIIntelligenceFactor()) * 10.0;
    if (!std::isfinite(level) || level <= 0.0) {
        return 0;
    }
    return level >= 2147483647.0 ? 2147483647 : int32_t(level);
}

void CAIOpponent::ChooseLevelUpPerk(CUnit* unit)
{
    if (unit == nullptr || m_OrdersFromScript) {
        return;
    }
    if (GetIntelligenceLevel() > STRENGTH_PERK_LEVEL) {
        const char* bonus = unit->GetLevel() == 3 ? "Strength_Level" : unit->GetLevel() == 6 ? "Strength" : nullptr;
        if (bonus != nullptr) {
            unit->RequestApplyUnitPerk(bonus);
            NoteDecision("Perk %s for %s", bonus, DevelopedUnitName(*unit));
        }
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t count = defs != nullptr ? defs->UnitLevelUpPerkOfferCount : DEFAULT_PERK_CHOICES;
    std::vector<CAbilityBonusOption*> choices;
    unit->ChooseLevelUpPerks(choices, count, -1);
    // Nothing offered: nothing to draw among.
    if (choices.empty()) {
        return;
    }
    const CAbilityBonusOption* chosen = ChooseBestValuedPerk(choices);
    unit->RequestApplyUnitPerk(chosen->GetInternalName());
    NoteDecision("Perk %s for %s", chosen->GetInternalName(), DevelopedUnitName(*unit));
    ReleaseAndClearRefVector(choices, 1);
}

void CAIOpponent::ConsiderItemForUnit(CUnit* unit, CGameItem* item, int32_t forced)
{
    if (m_OrdersFromScript) {
        return;
    }
    // Only champions carry items.
    auto* champion = dynamic_cast<CChampion*>(unit);
    const CGameItemType* type = item != nullptr ? item->PeekItemType() : nullptr;
    if (champion == nullptr || type == nullptr) {
        return;
    }
    if (type->GetIsAccessory() != 0) {
        if (champion->CanEquipItem(item, nullptr) != 0) {
            unit->RequestEquipAccessoryById(item->GetItemID());
            NoteDecision("Item %s worn by %s", type->GetInternalName(), DevelopedUnitName(*unit));
        }
        return;
    }
    if (type->GetCanBeEquipped() != 0) {
        const bool wandering = dynamic_cast<CNPCChamp*>(unit) != nullptr;
        const bool wanted = forced != 0 || (!wandering && type->HasSlotType(MOUNT_SLOT)) ||
                            IsWorthEquipping(unit, type);
        if (wanted && champion->CanEquipItem(item, nullptr) != 0) {
            unit->RequestEquipItem(type->GetSlotType(0), item);
            NoteDecision("Item %s equipped by %s", type->GetInternalName(), DevelopedUnitName(*unit));
        }
        return;
    }
    if (!IsUsableOn(*item, *type, *unit)) {
        return;
    }
    const float healing = HealingOf(*type);
    const bool serves = healing > 0.0f ? HealsWithoutWaste(healing, MissingHitPoints(*unit))
                                       : !type->HasModifier("Unit", "CurHealth") && !type->HasUseSpellModifier();
    if (forced != 0 || serves) {
        unit->RequestUsePersonalItem(item);
        NoteDecision("Item %s used by %s", type->GetInternalName(), DevelopedUnitName(*unit));
    }
}

void CAIOpponent::EquipItems(CUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    std::vector<CGameItem*> items;
    unit->GetPersonalItems(items, 0, 0);
    for (CGameItem* item : items) {
        ConsiderItemForUnit(unit, item, 0);
    }
    ReleaseAndClearRefVector(items, 1);
}

void CAIOpponent::EquipUnit(CUnit* unit)
{
    if (m_OrdersFromScript) {
        return;
    }
    if (dynamic_cast<CChampion*>(unit) == nullptr) {
        return;
    }
    // The uses are only posted: the hit points they will restore are
    // counted here so that a second potion is not wasted on the same wound.
    int32_t missing = MissingHitPoints(*unit);
    std::vector<CGameItem*> items;
    unit->GetPersonalItems(items, 0, 0);
    for (CGameItem* item : items) {
        if (missing <= 0) {
            break;
        }
        const CGameItemType* type = item->PeekItemType();
        if (type == nullptr || !IsUsableOn(*item, *type, *unit)) {
            continue;
        }
        const float healing = HealingOf(*type);
        if (HealsWithoutWaste(healing, missing)) {
            unit->RequestUsePersonalItem(item);
            NoteDecision("Item %s used by %s", type->GetInternalName(), DevelopedUnitName(*unit));
            missing -= int32_t(std::ceil(healing));
        }
    }
    ReleaseAndClearRefVector(items, 1);
}

const CAbilityBonusOption* CAISkeleton::ChooseBestValuedPerk(const std::vector<CAbilityBonusOption*>& choices)
{
    if (choices.empty()) {
        return nullptr;
    }
    const CAbilityBonusOption* chosen = nullptr;
    int32_t best = 0;
    for (const CAbilityBonusOption* choice : choices) {
        const int32_t value = GetPerkPriority(*choice);
        if (value > best) {
            best = value;
            chosen = choice;
        }
    }
    return chosen != nullptr ? chosen : choices[size_t(Roll(int32_t(choices.size())))];
}
