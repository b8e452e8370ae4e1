/*
 * Applies row clicks to the unit design and keeps the rows' chosen and greyed marks in line with
 * it. A click enters through ToggleRow and goes on to ToggleChoice or ToggleUpgrade, which change
 * m_Design, have the remembered appearance items reapplied when equipment changed, tell the host
 * if there is one, and end in UpdateRowAvailability. m_AppearanceItems holds its own references
 * and also remembers items that are covered for now, so they can return when their slot frees up.
 * EnsureBackupWeapon runs after item changes to keep the design armed where a row offers a fitting
 * weapon.
 */
#include "game/Screens/UnitScreens/UnitDesignRules.h"

#include "engine/Core/DebugLog.h"
#include "engine/Shell/ShellSystemQueries.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/World/GameText.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* CHOICE_TEXT_TABLE = "UnitDesignWnd";

// One common slot is enough: items on slots {2, 5} and {5} share. A slotless item shares with
// nothing.
bool ItemsShareSlot(const CGameItemType* a, const CGameItemType* b)
{
    const std::vector<int32_t>& slots = a->GetSlotTypeList();
    return std::any_of(slots.begin(), slots.end(), [b](int32_t slot) { return b->HasSlotType(slot); });
}

// False for a slotless item, which is why ReapplyAppearanceItems tests those separately.
bool ItemHasOccupiedSlot(const CGameItemType* item, const std::vector<int32_t>& occupied)
{
    const std::vector<int32_t>& slots = item->GetSlotTypeList();
    return std::any_of(slots.begin(), slots.end(), [&occupied](int32_t slot) {
        return std::find(occupied.begin(), occupied.end(), slot) != occupied.end();
    });
}

void LogDesignItemChange(const char* change)
{
    // Divides by 1000, not 1024, so a size of 52,000,000 is logged as 52000.
    EchoDebugMessage("UnitDesignWnd: Item %s, Memory Usage at %lu kb.", change,
                     static_cast<unsigned long>(GetWorkingSetSize() / 1000));
}
} // namespace

int32_t CUnitDesignRules::GetPerkSlotCount() const
{
    if (m_Player == nullptr) {
        return 0;
    }
    // Fractions are cut off, so an ability value of 2.9 gives two perk slots. Without a player
    // there are none, and the perk rows are greyed as full.
    return int32_t(std::trunc(m_Player->GetAbilityValue("A_Traits")));
}

int32_t CUnitDesignRules::GetAccessoryLimit()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    // Without loaded definitions the limit comes from a default-constructed rule set.
    return defs != nullptr ? defs->MaxEquippedAccessoryCount : SOrvaneRuleValues().MaxEquippedAccessoryCount;
}

bool CUnitDesignRules::HasAccessoryRoom() const
{
    // A negative limit is no limit at all, not a limit no design can meet.
    const int32_t limit = GetAccessoryLimit();
    // With a limit of 2, a design holding one accessory has room and one holding two has not. A
    // missing design has room only when there is no limit.
    return limit < 0 || (m_Design != nullptr && m_Design->CountAccessories() < limit);
}

// Without a design nothing counts as too heavy.
bool CUnitDesignRules::WouldOverencumber(const CGameItemType* item) const
{
    return m_Design != nullptr && m_Design->WouldBeOverencumbered(item, m_Player);
}

// Clearing both error strings together keeps an enabled row from showing an old reason. A greyed
// row without a key gets no reason either.
void CUnitDesignRules::SetChoiceGreyed(SUnitDesignChoice& choice, int32_t greyed, const char* errorKey)
{
    choice.greyed = greyed;
    if (greyed == 0 || errorKey == nullptr) {
        choice.errorKey.clear();
        choice.errorText.clear();
        return;
    }
    choice.errorKey = errorKey;
    choice.errorText = GetGameTextOrKey(CHOICE_TEXT_TABLE, errorKey);
}

// An item that has no row is skipped quietly, so callers needn't check first.
void CUnitDesignRules::MarkItemChoice(const CGameItemType* item, int32_t chosen)
{
    const int32_t index = FindItemChoice(item);
    if (index >= 0) {
        m_Choices[size_t(index)].chosen = chosen;
    }
}

// Takes the rule for this slot off the design and clears the mark of its row. The design hands the
// removed rule over with a reference, which is released once the row has been looked up.
void CUnitDesignRules::MarkUpgradeForSlotNotChosen(int32_t slot)
{
    if (m_Design == nullptr) {
        return;
    }
    CEquipmentUpgradeDef* removed = nullptr;
    if (m_Design->RemoveEquipmentUpgradeForSlot(slot, &removed) != 0 && removed != nullptr) {
        const int32_t group = FindUpgradeGroup(removed);
        if (group >= 0) {
            m_Upgrades[size_t(group)].chosen = 0;
        }
        removed->Release();
    }
}

void CUnitDesignRules::ShowDetails(const SUnitDesignChoice& choice)
{
    if (m_Host != nullptr) {
        m_Host->ShowChoiceDetails(choice);
    }
}

// Returns 1 if the click was carried out and 0 if it was refused or the row is neither a choice
// nor an upgrade.
int32_t CUnitDesignRules::ToggleRow(const SUnitDesignListEntry& entry)
{
    if (entry.what == SUnitDesignListEntry::CHOICE) {
        return ToggleChoice(entry.index);
    }
    if (entry.what == SUnitDesignListEntry::UPGRADE) {
        return ToggleUpgrade(entry.index);
    }
    return 0;
}

// Choosing a rule first empties all of its slots of items and of other rules, so that the rule
// alone decides what goes there. Unchoosing takes it off again, except on the weapons tab.
int32_t CUnitDesignRules::ToggleUpgrade(int32_t group)
{
    if (m_Design == nullptr || group < 0 || size_t(group) >= m_Upgrades.size()) {
        return 0;
    }
    CEquipmentUpgradeDef* rule = m_Upgrades[size_t(group)].rule;
    if (m_Upgrades[size_t(group)].chosen != 0) {
        // On the weapons tab a design always keeps a weapon or a weapon rule.
        if (m_CurrentTab == TAB_WEAPONS) {
            return 0;
        }
        MarkUpgradeForSlotNotChosen(rule->GetEquipmentSlot(0));
        // Set here as well, because the call above clears a mark only when the design held a rule
        // for the slot and its row was found.
        m_Upgrades[size_t(group)].chosen = 0;
    } else {
        for (int32_t index = 0; index < rule->GetEquipmentSlotCount(); ++index) {
            const int32_t slot = rule->GetEquipmentSlot(index);
            // Bounded: each pass takes one item off the slot.
            for (int32_t guard = m_Design->GetEquipmentCount(); guard > 0 && m_Design->HasEquipmentInSlot(slot);
                 --guard) {
                // Comes with a reference, so the item outlives its removal and can still be looked
                // up for its mark.
                CGameItemType* item = m_Design->GetEquipmentInSlot(slot);
                m_Design->RemoveEquipment(item);
                MarkItemChoice(item, 0);
                if (item != nullptr) {
                    item->Release();
                }
            }
            MarkUpgradeForSlotNotChosen(slot);
        }
        m_Design->AddEquipmentUpgrade(rule);
        m_Upgrades[size_t(group)].chosen = 1;
    }
    // Both branches can free slots, so remembered appearance items get the chance to return before
    // the preview is refreshed.
    ReapplyAppearanceItems();
    if (m_Host != nullptr) {
        m_Host->RefreshPreviewEquipment();
        m_Host->RefreshDesignStats();
        m_Host->ShowPreviewStance();
    }
    ShowDetails(m_Upgrades[size_t(group)]);
    UpdateRowAvailability();
    return 1;
}

// Perks are switched on the design directly and return early. For items, choosing clears the marks
// of whatever holds the same slots before the item goes on; unchoosing depends on whether the item
// is a remembered appearance item.
int32_t CUnitDesignRules::ToggleChoice(int32_t choiceIndex)
{
    if (m_Design == nullptr || choiceIndex < 0 || size_t(choiceIndex) >= m_Choices.size()) {
        return 0;
    }
    if (m_Choices[size_t(choiceIndex)].subject == SUnitDesignChoice::SUBJECT_PERK) {
        CAbilityBonusOption* perk = m_Choices[size_t(choiceIndex)].perk;
        if (m_Design->HasAbilityBonusOption(perk)) {
            m_Design->RemoveAbilityBonusOption(perk);
        } else {
            m_Design->AddSelectedPerk(perk);
        }
        // Read back from the design, not flipped, so the mark stays right even if the perk was not
        // added or removed.
        m_Choices[size_t(choiceIndex)].chosen = m_Design->HasAbilityBonusOption(perk) ? 1 : 0;
        ShowDetails(m_Choices[size_t(choiceIndex)]);
        if (m_Host != nullptr) {
            m_Host->RefreshDesignStats();
        }
        UpdateRowAvailability();
        return 1;
    }
    CGameItemType* item = m_Choices[size_t(choiceIndex)].item;
    if (item == nullptr) {
        return 0;
    }
    if (m_Choices[size_t(choiceIndex)].chosen != 0) {
        // A chosen weapon gives way only to another weapon or a rule.
        if (m_CurrentTab == TAB_WEAPONS) {
            return 0;
        }
        m_Choices[size_t(choiceIndex)].chosen = 0;
        // A remembered item must also leave m_AppearanceItems, or the next reapply would put it
        // back on.
        if (std::find(m_AppearanceItems.begin(), m_AppearanceItems.end(), item) != m_AppearanceItems.end()) {
            RemoveAppearanceItem(item);
        } else {
            UnequipItem(item);
        }
    } else {
        const bool appearance = IsAppearanceItem(item);
        for (int32_t slot : item->GetSlotTypeList()) {
            // Clears the displaced item's mark and gives the lookup's reference back; the loop
            // itself takes no item off the design.
            if (CGameItemType* displaced = m_Design->GetEquipmentInSlot(slot)) {
                MarkItemChoice(displaced, 0);
                displaced->Release();
            }
            // Upgrade rules give way to ordinary items only; an appearance item leaves the slot's
            // rule in place.
            if (!appearance) {
                MarkUpgradeForSlotNotChosen(slot);
            }
        }
        // Provisional for an appearance item: ReapplyAppearanceItems sets the mark again from what
        // the design really wears.
        m_Choices[size_t(choiceIndex)].chosen = 1;
        if (appearance) {
            EquipAppearanceItem(item);
        } else {
            EquipItem(item);
        }
        if (m_Host != nullptr) {
            m_Host->PlayEquipSound(item);
        }
    }
    // Unchoosing or replacing an item may have left the weapon slot empty.
    EnsureBackupWeapon();
    ShowDetails(m_Choices[size_t(choiceIndex)]);
    UpdateRowAvailability();
    return 1;
}

// Leaves the item's own mark to the caller: ToggleChoice sets it before this call,
// EnsureBackupWeapon after it.
void CUnitDesignRules::EquipItem(CGameItemType* item)
{
    if (m_Design == nullptr || item == nullptr) {
        return;
    }
    m_Design->AddEquipment(item);
    ReapplyAppearanceItems();
    if (m_Host != nullptr) {
        m_Host->RefreshPreviewEquipment();
        m_Host->RefreshPage();
        m_Host->ShowPreviewStance();
    }
    LogDesignItemChange("Equiped");
}

void CUnitDesignRules::UnequipItem(CGameItemType* item)
{
    if (m_Design == nullptr || item == nullptr) {
        return;
    }
    m_Design->RemoveEquipment(item);
    // Taking an item off may uncover a remembered one: if both use slot 3, the appearance item
    // goes back on here.
    ReapplyAppearanceItems();
    if (m_Host != nullptr) {
        m_Host->RefreshPreviewEquipment();
        m_Host->RefreshPage();
        m_Host->ShowPreviewStance();
    }
    LogDesignItemChange("Unequiped");
}

// Rebuilds the remembered list from what the design wears right now, so items that were only
// remembered are forgotten. Appearance items keep the reference from the lookup, now owned by the
// list; the others are released.
void CUnitDesignRules::InitAppearanceItems()
{
    ReleaseAppearanceItems();
    if (m_Design == nullptr) {
        return;
    }
    for (int32_t index = 0; index < m_Design->GetEquipmentCount(); ++index) {
        CGameItemType* item = m_Design->GetEquipmentByIndex(index);   // one reference
        if (IsAppearanceItem(item)) {
            m_AppearanceItems.push_back(item);
        } else if (item != nullptr) {
            item->Release();
        }
    }
}

// Makes the item the remembered one for its slots. The list may drop its reference to this same
// item before taking a new one, so the caller must see to it that the item is held elsewhere.
void CUnitDesignRules::EquipAppearanceItem(CGameItemType* item)
{
    if (m_Design == nullptr || item == nullptr) {
        return;
    }
    for (auto listed = m_AppearanceItems.begin(); listed != m_AppearanceItems.end();) {
        CGameItemType* held = *listed;
        // Slotless items never conflict. An item on slots {2, 5} pushes out remembered items on 2
        // and on 5, and also its own older entry, which is added again below.
        if (held->GetSlotTypeList().empty() || !ItemsShareSlot(held, item)) {
            ++listed;
            continue;
        }
        if (held != item) {
            MarkItemChoice(held, 0);
        }
        listed = m_AppearanceItems.erase(listed);
        held->Release();
    }
    // Keeps a slotless item, which the loop above leaves in place, from being listed twice.
    if (std::find(m_AppearanceItems.begin(), m_AppearanceItems.end(), item) == m_AppearanceItems.end()) {
        item->AddRef();
        m_AppearanceItems.push_back(item);
    }
    m_Design->AddEquipment(item);
    ReapplyAppearanceItems();
    if (m_Host != nullptr) {
        m_Host->RefreshPreviewEquipment();
        m_Host->ShowPreviewStance();
    }
}

void CUnitDesignRules::RemoveAppearanceItem(CGameItemType* item)
{
    if (item == nullptr) {
        return;
    }
    // Held here: the list's and the design's references both go.
    item->AddRef();
    const auto listed = std::find(m_AppearanceItems.begin(), m_AppearanceItems.end(), item);
    if (listed != m_AppearanceItems.end()) {
        MarkItemChoice(item, 0);
        // Has to happen before UnequipItem, which reapplies the remembered items and would
        // otherwise put this one straight back on.
        m_AppearanceItems.erase(listed);
        item->Release();
    }
    UnequipItem(item);
    item->Release();
}

// Puts remembered items back on wherever no slot of theirs is taken, and sets their marks to
// match. A covered item stays in the list with its mark cleared, so a click on its row chooses it
// again.
void CUnitDesignRules::ReapplyAppearanceItems()
{
    if (m_Design == nullptr) {
        return;
    }
    std::vector<int32_t> occupied;
    // Taken once before the loop. Worn appearance items are included, so they find their own slots
    // occupied and aren't added again.
    m_Design->CollectEquipmentSlotTypes(occupied);
    for (CGameItemType* item : m_AppearanceItems) {
        const bool slotless = item->GetSlotTypeList().empty();
        if (slotless ? !m_Design->HasEquipment(item) : !ItemHasOccupiedSlot(item, occupied)) {
            m_Design->AddEquipment(item);
        }
        // Items on a slot something else holds stay off until it frees up.
        MarkItemChoice(item, m_Design->HasEquipment(item) ? 1 : 0);
    }
}

// Does nothing if the weapon slot has an item or a rule. Otherwise the first row, in m_Choices
// order, whose item uses the weapon slot alone and isn't too heavy is equipped.
void CUnitDesignRules::EnsureBackupWeapon()
{
    if (m_Design == nullptr || m_Design->HasEquipmentInSlot(ITEM_SLOT_WEAPON) ||
        m_Design->HasEquipmentUpgradeForSlot(ITEM_SLOT_WEAPON)) {
        return;
    }
    bool anyCandidate = false;
    for (size_t index = 0; index < m_Choices.size(); ++index) {
        CGameItemType* item = m_Choices[index].item;
        if (item == nullptr || !item->HasSlotType(ITEM_SLOT_WEAPON) || item->GetSlotTypeList().size() != 1) {
            continue;
        }
        anyCandidate = true;
        if (WouldOverencumber(item)) {
            continue;
        }
        EquipItem(item);
        m_Choices[index].chosen = 1;
        if (m_CurrentTab == TAB_WEAPONS) {
            ShowDetails(m_Choices[index]);
        }
        return;
    }
    // The warning is for having no candidate at all; if all candidates are too heavy, the design
    // stays without a weapon and nothing is logged.
    if (!anyCandidate) {
        EchoDebugMessage("WARNING: No backup weapon available to give to unit in unit design screen!");
    }
}

// Depends on the order of m_List: an upgrade row is judged by the item rows counted before it.
// Chosen rows are passed over and don't count.
void CUnitDesignRules::UpdateRowAvailability()
{
    if (m_Design == nullptr) {
        return;
    }
    int32_t enabledCount = 0;
    int32_t lastGroupKey = -1;
    for (const SUnitDesignListEntry& entry : m_List) {
        SUnitDesignChoice* choice = PeekEntryChoice(entry);
        if (choice == nullptr || choice->chosen != 0 || choice->subject == SUnitDesignChoice::SUBJECT_PERK) {
            continue;
        }
        if (choice->subject == SUnitDesignChoice::SUBJECT_UPGRADE) {
            // The upgrade is open if at least one item counted so far could be equipped. With
            // three unchosen items of which two are too heavy, the count is 1 and the row is
            // enabled; with all three too heavy it is greyed.
            SetChoiceGreyed(*choice, enabledCount == 0 ? 1 : 0, "TooltipError_NoUpgrade");
            continue;
        }
        const CGameItemType* item = choice->item;
        // A weapon or armour row with a new group key starts the count afresh, so one group's
        // items don't enable the next group's upgrade.
        if ((IsDesignWeapon(item) || IsDesignArmour(item)) && choice->groupKey != lastGroupKey) {
            enabledCount = 0;
            lastGroupKey = choice->groupKey;
        }
        // Weight is tested first, so an accessory failing both tests shows the weight message.
        if (WouldOverencumber(item)) {
            SetChoiceGreyed(*choice, 1, "TooltipError_Overencumbered");
        } else if (item->GetIsAccessory() != 0 && !HasAccessoryRoom()) {
            SetChoiceGreyed(*choice, 1, "TooltipError_MaxAccessories");
        } else {
            SetChoiceGreyed(*choice, 0, nullptr);
            ++enabledCount;
        }
    }
    // Once the slots are full the unchosen perks are greyed, while chosen ones stay clickable so
    // that one can be given up.
    const bool full = m_Design->GetAbilityBonusOptionCount() >= GetPerkSlotCount();
    for (const SUnitDesignListEntry& entry : m_List) {
        SUnitDesignChoice* choice = PeekEntryChoice(entry);
        if (choice != nullptr && choice->subject == SUnitDesignChoice::SUBJECT_PERK && choice->chosen == 0) {
            SetChoiceGreyed(*choice, full ? 1 : 0, "TooltipError_PerkSlots");
        }
    }
}
