// Gathering the game modifiers that reach a unit from its type, its ability
// options, its items and accessories and its timed instances, and the
// queries built on them.
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/UnitStatCalcInfo_Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

namespace
{
// The modifiers of the items, a reference each.
void CollectUnitItemModifiers(const std::vector<CGameItemType*>& items, std::vector<COrvaneGameModifier*>& out)
{
    // The items are used without a null test, so the list must not hold empty entries. Each item
    // adds to the same output list.
    for (const CGameItemType* item : items) {
        item->GetModifiers(out);
    }
}

// The "StrVal" of every unit modifier of the list with the attribute.
void AppendUnitModifierTexts(const std::vector<COrvaneGameModifier*>& modifiers, const char* attribute,
                             std::vector<std::string>& names)
{
    for (const COrvaneGameModifier* modifier : modifiers) {
        // Attribute names are compared without regard to case, so definitions may spell them
        // either way.
        if (modifier != nullptr && modifier->IsUnitModifier() &&
            platform::EqualsNoCase(modifier->Attribute, attribute)) {
            // The text is copied, which lets callers release the modifiers and keep the names.
            // Repeated names are kept.
            names.push_back(modifier->StrVal);
        }
    }
}

// The stat a "CannotAttackAgainstHigher" modifier of the list names that
// the target has higher than the unit, or null.
const std::string* FindUnitHigherStat(const CUnit& unit, const CUnit& target,
                                  const std::vector<COrvaneGameModifier*>& modifiers)
{
    for (const COrvaneGameModifier* modifier : modifiers) {
        // Only a strictly higher stat blocks: a target with 12 against the unit's 10 does, one
        // with 10 against 10 does not.
        if (modifier != nullptr && modifier->IsCannotAttackAgainstHigher() &&
            target.GetUnitStat(modifier->StrVal.c_str()) > unit.GetUnitStat(modifier->StrVal.c_str())) {
            // Points into the modifier itself, so it is valid only while the caller's list still
            // holds that modifier.
            return &modifier->StrVal;
        }
    }
    return nullptr;
}
} // namespace

// Adds to the list in a fixed order: unit type with its ability options, equipped items,
// accessories, timed instances and last the unit's own ability options. Each entry carries a
// reference, so the caller has to release the whole list.
void CUnit::GetAllModifiers(std::vector<COrvaneGameModifier*>& out) const
{
    if (m_UnitType != nullptr) {
        m_UnitType->CopyModifiers(out);
        m_UnitType->CollectAbilityOptionModifiers(out);
    }
    std::vector<CGameItemType*> items;
    GetEquippedItemTypes(items);
    GetAccessoryItemTypes(items);
    CollectUnitItemModifiers(items, out);
    // The items can go already, because the modifiers taken from them hold references of their
    // own.
    ReleaseAndClearRefVector(items, 1);
    for (COrvaneGameModifierInstance* instance : GetModifierInstances()) {
        // The reference from GetModifier passes straight to the list, so it is not released here;
        // the instance's own reference is, with or without a modifier.
        if (COrvaneGameModifier* modifier = instance->GetModifier()) {
            out.push_back(modifier);
        }
        instance->Release();
    }
    std::vector<CAbilityBonusOption*> options;
    GetOwnAbilityOptions(options);
    for (const CAbilityBonusOption* option : options) {
        for (CDataDefObject* entry : option->GetModifiers()) {
            // An option can list definitions of other kinds, which are skipped. Its entries come
            // without a reference, so one is added to match the rest of the list.
            if (auto* modifier = dynamic_cast<COrvaneGameModifier*>(entry)) {
                modifier->AddRef();
                out.push_back(modifier);
            }
        }
    }
    ReleaseAndClearRefVector(options, 1);
}

void CUnit::GetEquipmentStatModifiers(const char* statName, std::vector<COrvaneGameModifier*>& out,
                                      CGameItemType* previewItem) const
{
    // The stat subject knows the equipment as it would be with the preview
    // item in its slots.
    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(this, previewItem);
    subject.GetItemModifiersForStat(statName, out);
}

// Builds the same kind of stat subject as GetEquipmentStatModifiers, with the extra item in the
// preview item's place, and asks it for the accessories' modifiers instead.
void CUnit::GetAccessoryStatModifiers(const char* statName, std::vector<COrvaneGameModifier*>& out,
                                      CGameItemType* extraItem) const
{
    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(this, extraItem);
    subject.GetAccessoryModifiersForStat(statName, out);
}

// The equipped items' names come first. GetAllModifiers covers those items again, so a name one of
// them carries can appear twice in the result.
void CUnit::GetMeleePassedAbilities(std::vector<std::string>& names) const
{
    std::vector<CGameItemType*> items;
    GetEquippedItemTypes(items);
    std::vector<COrvaneGameModifier*> modifiers;
    CollectUnitItemModifiers(items, modifiers);
    ReleaseAndClearRefVector(items, 1);
    AppendUnitModifierTexts(modifiers, "MeleePassesAbility", names);
    // The list is emptied before it is filled again; otherwise the first modifiers would be read
    // and released a second time.
    ReleaseAndClearRefVector(modifiers, 1);
    GetAllModifiers(modifiers);
    AppendUnitModifierTexts(modifiers, "MeleePassesAbility", names);
    ReleaseAndClearRefVector(modifiers, 1);
}

// Reads every source GetAllModifiers covers, so a spell can come from the unit's type or a timed
// effect as well as from a weapon.
void CUnit::GetMeleeAttackSpells(std::vector<std::string>& names) const
{
    std::vector<COrvaneGameModifier*> modifiers;
    GetAllModifiers(modifiers);
    AppendUnitModifierTexts(modifiers, "MeleeAppliesSpell", names);
    ReleaseAndClearRefVector(modifiers, 1);
}

void CUnit::GetMeleeDefenseSpells(std::vector<std::string>& names) const
{
    std::vector<COrvaneGameModifier*> modifiers;
    GetAllModifiers(modifiers);
    AppendUnitModifierTexts(modifiers, "MeleeDefenseAppliesSpell", names);
    ReleaseAndClearRefVector(modifiers, 1);
}

// True when a modifier forbids attacking this target because the target's stat is higher. The name
// is written only in that case and may be left out by passing null.
bool CUnit::IsBlockedByHigherStat(const CUnit* target, std::string* statName) const
{
    if (target == nullptr) {
        return false;
    }
    std::vector<CGameItemType*> items;
    GetEquippedItemTypes(items);
    std::vector<COrvaneGameModifier*> modifiers;
    CollectUnitItemModifiers(items, modifiers);
    ReleaseAndClearRefVector(items, 1);
    const std::string* stat = FindUnitHigherStat(*this, *target, modifiers);
    // Equipped items are asked first, so a stat named by one of them is reported ahead of one from
    // another source. The full list is gathered only if they do not block.
    if (stat == nullptr) {
        ReleaseAndClearRefVector(modifiers, 1);
        GetAllModifiers(modifiers);
        stat = FindUnitHigherStat(*this, *target, modifiers);
    }
    const bool blocked = stat != nullptr;
    // Copied before the release below, because the found name lives inside one of the modifiers.
    if (blocked && statName != nullptr) {
        *statName = *stat;
    }
    ReleaseAndClearRefVector(modifiers, 1);
    return blocked;
}
