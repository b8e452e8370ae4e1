// The battle screen's lower area: the card of the unit whose turn it is and,
// while the local player commands that unit, its bar of seven quick slots
// with the pass button and the spells, skills and items popups. The quick
// slots are stored with the world unit, so a unit keeps its bar from battle
// to battle (and in saved games).
#include "game/Screens/TacticalWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GameItemType.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/TacticalUnitToolTipData.h"
#include "game/Screens/MainActionEntry.h"
#include "game/Screens/MainActionHotkeyEntryWnd.h"
#include "game/Screens/MainActionShortEntryWnd.h"
#include "game/Screens/MainActionsPopupWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/Spells/TacticalSpellCasting.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <set>

namespace
{
// Orders of the tactical unit (CTacticalUnit::CanDoAction) the bar asks for.
constexpr int32_t ORDER_TARGET_PICK = 2;
constexpr int32_t ORDER_CAST = 3;
constexpr int32_t ORDER_SPELL = 4;
// The key set's commands of the quick slots 1 to 7.
constexpr int32_t FIRST_QUICK_SLOT_COMMAND = 20;
// Where a popup opens when its button or the bar's container is missing.
constexpr int32_t FALLBACK_POPUP_X = 200;
constexpr int32_t FALLBACK_POPUP_Y = 200;
constexpr int32_t FALLBACK_ITEMS_POPUP_Y = 600;

// A unit can act: its action flag for the turn is set and nothing it was
// told to do is still under way.
bool CanBarUnitAct(const CTacticalUnit& unit)
{
    // All three tests must pass. BuildActionBar and EnableActions use the result to enable
    // controls, and the run methods ask again, because the unit may have started to cast or move
    // since the bar was drawn.
    return unit.CanAct() != 0 && unit.IsCasting() == 0 && !unit.IsMovingAlongPath();
}

CTacticalMapViewWindow* BarMapView(CTacticalMapViewWindow* own)
{
    // The screen's own view is preferred and the global one stands in for it. Both can be null, so
    // callers test the result before they use it.
    return own != nullptr ? own : CurrentTacticalMapView;
}

uint32_t BarOwnerColour(int32_t player)
{
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(player) : nullptr;
    // Colour 0 stands in when there is no world or the index has no player, so the tint call still
    // gets a value.
    return owner != nullptr ? owner->GetFactionColor() : 0;
}

// A spell or skill of the unit as the bar offers it.
CMainActionEntry MakeSpellAction(CTacticalUnit& unit, const CSpellDef& spell, int32_t category, bool allowed)
{
    CMainActionEntry action;
    action.kind = CMainActionEntry::KIND_SPELL;
    action.category = category;
    action.name = spell.GetInternalName();
    action.displayName = spell.GetDisplayName();
    // The foreground icon is preferred; a spell without one shows its full image.
    action.icon = !spell.GetIconFG().empty() ? spell.GetIconFG() : spell.GetImage();
    action.unitID = unit.GetWorldUnit() != nullptr ? unit.GetWorldUnit()->GetObjectID() : -1;
    // The check runs whatever allowed says, since it is also handed the reason, which
    // EnableActions later shows as the tooltip of a greyed row.
    const bool may = unit.CanCastTacticalSpell(&spell, &action.reason) != 0;
    // This verdict dates from the build of the bar. EnableActions combines it with the unit's
    // present state, and RunAction refuses a spell whose flag is false.
    action.spellEnabled = may && allowed;
    action.enabled = action.spellEnabled;
    return action;
}

// The popup the button opens, and the category it lists.
CMainActionsPopupWnd* PopupOfCategory(const CTacticalWnd& screen, int32_t category)
{
    // Null comes back for another category as well as for a popup the screen lacks. The two row
    // searches below treat both as a popup without rows.
    switch (category) {
    case CMainActionEntry::CATEGORY_SPELL:
        return screen.GetSpellsPopup();
    case CMainActionEntry::CATEGORY_SKILL:
        return screen.GetSkillsPopup();
    case CMainActionEntry::CATEGORY_ITEM:
        return screen.GetItemsPopup();
    default:
        return nullptr;
    }
}

// A row of the bar for slot (1..7): the action, or the empty form, which
// has nothing to run and never lights up.
CMainActionShortEntryWnd* MakeBarRow(CCustomListBox* list, const CMainActionEntry* action, int32_t slot)
{
    // A missing record and an empty one give the same row, so BuildActionBar can pass its slot
    // records without sorting out the unused ones.
    const bool empty = action == nullptr || action->IsEmpty();
    CMainActionShortEntryWnd* row = !empty ? new (std::nothrow) CMainActionShortEntryWnd(list, action->ToInfo())
                                           : new (std::nothrow) CMainActionShortEntryWnd(list);
    if (row != nullptr) {
        // The number is more than a label: GetActionOfRow uses it to get from the row back to its
        // record in m_SlotActions.
        row->SetHotkeyNumber(slot);
        if (empty) {
            row->SetGreyed(true);
        }
    }
    return row;
}

// The name a row of the popups shows its action by.
const std::string& RowActionName(const CMainActionEntryWnd& row)
{
    // Item and spell rows keep their name in different fields. Comparing the wrong one would make
    // a popup row impossible to find by its action.
    return row.GetKind() == MAIN_ACTION_ITEM ? row.GetInfo().itemName : row.GetInfo().spellName;
}

// Exchanges one row in place, so the rows after it keep their index. Without a new row (the
// allocation may have failed) the old one stays, since a gap would shift the later slots away from
// their keys.
void ReplaceRowAt(CCustomListBox& list, uint32_t index, CMainActionShortEntryWnd* row)
{
    if (row == nullptr || index >= list.GetEntryCount()) {
        return;
    }
    // Removal comes first: inserting first would push the old row to index + 1, and the removal
    // would then take out the new row.
    list.RemoveEntryAt(index);
    list.InsertEntry(row, index, 0, false);
}

// Gives back the references the unit's spell queries handed out. The action records copy the names
// and flags they need, so they stay valid afterwards; clearing the list keeps released pointers
// from being used again.
void ReleaseBarSpells(std::vector<CSpellDef*>& spells)
{
    for (CSpellDef* spell : spells) {
        if (spell != nullptr) {
            spell->Release();
        }
    }
    spells.clear();
}
} // namespace

// ---- The active card ----

void CTacticalWnd::RefreshActiveCard(InitiativeEvent* event, int32_t quick)
{
    if (event == nullptr) {
        return;
    }
    const int32_t kind = event->GetKind();
    const bool spellEvent =
        kind == InitiativeEvent::KIND_AUTO_SPELLCAST || kind == InitiativeEvent::KIND_CHARGED_SPELLCAST;
    // A nonzero quick asks for the light refresh that RefreshActiveState makes. A spell's card is
    // left as it stands then.
    if (spellEvent && quick != 0) {
        return;
    }
    CTacticalUnit* unit = event->GetUnit();
    CUnit* worldUnit = unit != nullptr ? unit->GetWorldUnit() : nullptr;
    if (worldUnit == nullptr) {
        return;
    }
    if (spellEvent) {
        CSpellDef* spell = event->GetSpell();
        if (spell == nullptr) {
            return;
        }
        SetControlTintColor(CONTROL_ACTIVE_CARD_TINT_BACK, BarOwnerColour(worldUnit->GetOwner()), false);
        SetControlText(CONTROL_ACTIVE_CARD_TITLE, spell->GetDisplayName().c_str());
        // The control may be a medallion box or a plain picture, and each takes its image through
        // a different call. Without the control, neither is made.
        if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION_STATUS_IMAGE))) {
            medallion->SetImageAndFrame(spell->GetImage().c_str(), nullptr);
        } else if (GetControl(CONTROL_MEDALLION_STATUS_IMAGE) != nullptr) {
            SetPictureFrame(CONTROL_MEDALLION_STATUS_IMAGE, spell->GetImage().c_str(), false);
        }
        // A spell has no hit points, attack or defence to show and takes no orders, so the unit's
        // parts of the card and the action container go away.
        for (uint32_t control : {CONTROL_ACTIVE_CARD_HP_STATUS, CONTROL_ACTION_CONTAINER, CONTROL_ACTIVE_HP_ICON,
                                 CONTROL_ACTIVE_HP_TITLE, CONTROL_ACTIVE_ATTACK_ICON, CONTROL_ACTIVE_ATTACK_TITLE,
                                 CONTROL_ACTIVE_DEFENCE_TITLE_IMAGE, CONTROL_ACTIVE_DEFENCE_TITLE}) {
            HideControl(control, true, false);
        }
        if (GetControl(CONTROL_ACTIVE_CARD_BACK) != nullptr) {
            SmartPtr<CToolTipData> card(new (std::nothrow) CSpellDefInfoCard(spell->GetInternalName(), nullptr,
                                                                             worldUnit));
            SetControlToolTip(CONTROL_ACTIVE_CARD_BACK, card.Get());
        }
        return;
    }
    // The card of a spell event hides these controls, so a unit that follows one has to bring them
    // back.
    for (uint32_t control : {CONTROL_ACTIVE_HP_ICON, CONTROL_ACTIVE_HP_TITLE, CONTROL_ACTIVE_ATTACK_ICON,
                             CONTROL_ACTIVE_ATTACK_TITLE, CONTROL_ACTIVE_DEFENCE_TITLE_IMAGE,
                             CONTROL_ACTIVE_DEFENCE_TITLE}) {
        HideControl(control, false, false);
    }
    SetControlTintColor(CONTROL_ACTIVE_CARD_TINT_BACK, BarOwnerColour(worldUnit->GetOwner()), false);
    const CWorld* world = GetWorld();
    // The tint goes by ownership, not by command: a local unit under auto play keeps the tint of
    // an own unit although IsCommandedLocally may refuse it the bar.
    const bool own = world != nullptr && worldUnit->GetOwner() == world->LocalPlayerIndex;
    SetControlTintColor(CONTROL_ACTIVE_CARD_HP_STATUS, own ? OWN_BAR_TINT : OTHER_BAR_TINT, false);
    HideControl(CONTROL_ACTIVE_CARD_HP_STATUS, false, false);
    const SUnitCardControls card = {CONTROL_ACTIVE_CARD_TITLE,  CONTROL_MEDALLION_STATUS_IMAGE,
                                    CONTROL_ACTIVE_HP_TITLE,    CONTROL_ACTIVE_CARD_HP_STATUS,
                                    CONTROL_ACTIVE_ATTACK_ICON, CONTROL_ACTIVE_ATTACK_TITLE,
                                    CONTROL_ACTIVE_DEFENCE_TITLE};
    FillUnitCard(card, *unit, *worldUnit);
    if (m_ActiveEffects != nullptr) {
        FillEffectList(unit, m_ActiveEffects);
    }
    // The quick refresh ends with the card's values and effects. The tooltip and the bar below are
    // left to the full one, which rebuilds rows and popups.
    if (quick != 0) {
        return;
    }
    if (GetControl(CONTROL_ACTIVE_CARD_BACK) != nullptr) {
        SmartPtr<CTacticalUnitToolTipData> tip(new (std::nothrow) CTacticalUnitToolTipData(unit));
        // The card shown stays while it answers the same (same unit, nothing
        // it shows changed); its rows are not built again.
        // The getter hands out a reference: held here, let go at the end.
        SmartPtr<CToolTipData> current;
        // Attach takes over the reference the getter returned without adding another, so the smart
        // pointer's release balances it.
        current.Attach(GetControl(CONTROL_ACTIVE_CARD_BACK)->GetToolTipData());
        // If the new tooltip could not be allocated, the present one stays.
        if (tip && (!current || !current->IsSameToolTip(tip.Get()))) {
            SetControlToolTip(CONTROL_ACTIVE_CARD_BACK, tip.Get());
        }
    }
    if (IsCommandedLocally(unit)) {
        HideControl(CONTROL_ACTION_CONTAINER, false, false);
        BuildActionBar(unit);
    } else {
        HideControl(CONTROL_ACTION_CONTAINER, true, false);
        // The keys of the quick slots must not reach a bar no longer shown.
        SetActionBarUnit(nullptr);
    }
}

// The light update within a turn: the card is refreshed with quick set, and the existing rows are
// switched on or off instead of being rebuilt. Without a battle the card step is skipped, and
// EnableActions accepts the null unit GetActionUnit then returns.
void CTacticalWnd::RefreshActiveState()
{
    RefreshResourceBar();
    if (CTacticalBattle* battle = GetTacticalBattle()) {
        RefreshActiveCard(battle->GetTurnOrder().GetCurrentEntry(), 1);
    }
    EnableActions(GetActionUnit());
}

// ---- Building the bar ----

bool CTacticalWnd::IsCommandedLocally(const CTacticalUnit* unit)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return false;
    }
    const CTacticalBattle* battle = GetTacticalBattle();
    // This setting comes before the other tests: with it on, even an enemy unit or one under auto
    // play counts as commanded here.
    if (battle != nullptr && battle->DoesPlayerCommandAllUnits() != 0) {
        return true;
    }
    const bool autoPlay = battle != nullptr && battle->IsAutoPlay() != 0;
    // All three conditions must hold. A local unit the computer controls for this turn, for
    // instance, gets no bar although its owner matches.
    return unit->GetOwner() == world->LocalPlayerIndex && !autoPlay && unit->IsComputerControlledThisTurn() == 0;
}

// The bar remembers its unit by ID and looks it up on each call, so no pointer is kept to a unit
// that may leave the battle. Null comes back when no unit is set, no battle runs, the ID is not
// found or the unit is destroyed; the run methods then do nothing.
CTacticalUnit* CTacticalWnd::GetActionUnit() const
{
    const CTacticalBattle* battle = GetTacticalBattle();
    if (m_ActionUnitID == -1 || battle == nullptr) {
        return nullptr;
    }
    CTacticalUnit* unit = battle->GetTacticalUnitByID(m_ActionUnitID);
    return unit != nullptr && unit->IsDestroyed() == 0 ? unit : nullptr;
}

// Empties the rows and records first, whatever unit is passed, and builds again just for a unit
// the local player commands. Passing null is how the bar is switched off: the ID becomes -1, so
// GetActionUnit finds nothing and a quick slot key has no row to run.
void CTacticalWnd::SetActionBarUnit(CTacticalUnit* unit)
{
    if (m_ActionList != nullptr) {
        m_ActionList->RemoveAllEntries();
    }
    m_ActionUnitID = -1;
    m_BarActions.clear();
    m_SlotActions.clear();
    if (unit != nullptr && unit->GetWorldUnit() != nullptr && IsCommandedLocally(unit)) {
        BuildActionBar(unit);
    }
}

// Lists the unit's spells, then skills, then items. The order matters, because AssignQuickSlots
// fills free slots from the front of the list, so a spell in no slot moves up before an item does.
// The entries are appended; BuildActionBar clears the list beforehand.
void CTacticalWnd::GatherActions(CTacticalUnit& unit, std::vector<CMainActionEntry>& out)
{
    CUnit* worldUnit = unit.GetWorldUnit();
    if (worldUnit == nullptr) {
        return;
    }
    if (worldUnit->IsSpellcaster()) {
        // Asked once, as the answer concerns the unit and not a single spell. The skills further
        // down pass true instead, so their state rests on CanCastTacticalSpell alone.
        const bool allowed = unit.CanDoAction(ORDER_CAST, 0, nullptr) != 0;
        std::vector<CSpellDef*> spells;
        worldUnit->GetCastableSpells(spells);
        for (const CSpellDef* spell : spells) {
            // The unit may know spells of other types as well; those have no place in the battle
            // bar.
            if (spell != nullptr && spell->GetSpellType() == CSpellDef::SPELL_TYPE_TACTICAL) {
                out.push_back(MakeSpellAction(unit, *spell, CMainActionEntry::CATEGORY_SPELL, allowed));
            }
        }
        ReleaseBarSpells(spells);
    }
    // The set orders its spells by address; by name they repeat from run to run.
    std::set<CSpellDef*> abilitySet;
    worldUnit->CollectCombatAbilitySpells(abilitySet);
    std::vector<CSpellDef*> skills(abilitySet.begin(), abilitySet.end());
    std::sort(skills.begin(), skills.end(), [](const CSpellDef* a, const CSpellDef* b) {
        return std::strcmp(a->GetInternalName(), b->GetInternalName()) < 0;
    });
    for (const CSpellDef* skill : skills) {
        out.push_back(MakeSpellAction(unit, *skill, CMainActionEntry::CATEGORY_SKILL, true));
    }
    ReleaseBarSpells(skills);

    std::vector<CGameItem*> items;
    worldUnit->GetPersonalItems(items, 0, 0);
    const bool canAct = CanBarUnitAct(unit);
    for (const CGameItem* item : items) {
        // The item must be usable in battle and also applicable to this unit, so one it carries
        // but cannot use is not offered.
        if (item == nullptr || !item->IsUsableInBattle() || !item->CanApplyModifiersTo(worldUnit, nullptr)) {
            continue;
        }
        const std::string typeName = item->GetTypeName();
        // Items of one type share a record. With items of types A, B and A, the third finds the
        // first record and raises its count, leaving two records and not three. Slots, popups and
        // RunAction also name an item by its type, so separate records could not be told apart.
        auto same = std::find_if(out.begin(), out.end(), [&typeName](const CMainActionEntry& action) {
            return action.IsSameAction(CMainActionEntry::CATEGORY_ITEM, typeName);
        });
        if (same != out.end()) {
            ++same->count;
            continue;
        }
        CMainActionEntry action;
        action.kind = CMainActionEntry::KIND_ITEM;
        action.category = CMainActionEntry::CATEGORY_ITEM;
        action.name = typeName;
        action.displayName = item->GetDisplayName();
        const CGameItemType* type = item->PeekItemType();
        const char* icon = type != nullptr ? type->GetIconFile(worldUnit->GetArtKey()) : nullptr;
        // The icon file may be null, which a string must not be assigned from.
        action.icon = icon != nullptr ? icon : "";
        action.unitID = worldUnit->GetObjectID();
        action.enabled = canAct;
        action.itemHasSpell = item->HasUseSpellModifier();
        out.push_back(action);
    }
    // The references go back for the skipped and merged items too, which is why this is a loop of
    // its own after the records are made.
    for (CGameItem* item : items) {
        if (item != nullptr) {
            item->Release();
        }
    }
}

// Gives each slot the index of its action in the list, or -1 when it stays empty. A stored action
// the unit still has keeps its slot, and the remaining slots take actions that stand in none. With
// actions A, B, C, slot 1 holding B and slot 2 holding a vanished X, the result is 1, 0, 2 and
// then -1 four times. The choices are written back to the unit, so they outlast this bar.
void CTacticalWnd::AssignQuickSlots(CUnit& unit, const std::vector<CMainActionEntry>& actions,
                                    int32_t slots[QUICK_SLOT_COUNT])
{
    // Which actions stand in a slot of the unit as the bar is built.
    std::vector<bool> slotted(actions.size());
    for (size_t i = 0; i < actions.size(); ++i) {
        slotted[i] = unit.HasTacticalSlotEntry(actions[i].category, actions[i].name.c_str());
    }
    for (int32_t slot = 1; slot <= QUICK_SLOT_COUNT; ++slot) {
        const std::pair<int32_t, std::string> stored = unit.GetTacticalSlotEntry(slot);
        int32_t chosen = -1;
        for (size_t i = 0; i < actions.size() && chosen < 0; ++i) {
            // The test for a name keeps an unused slot, whose stored name is empty, from matching
            // any action.
            if (slotted[i] && !stored.second.empty() && actions[i].IsSameAction(stored.first, stored.second)) {
                chosen = int32_t(i);
            }
        }
        if (chosen < 0) {
            // Empty, or the action is no longer there: the first action in
            // no slot moves up.
            for (size_t i = 0; i < actions.size() && chosen < 0; ++i) {
                // The unit is asked afresh for each slot, so an action moved up a moment ago is
                // not placed twice. An action stored in a later slot counts as placed as well: one
                // in slot 5 is not pulled forward into an empty slot 2.
                if (!unit.HasTacticalSlotEntry(actions[i].category, actions[i].name.c_str())) {
                    unit.SetTacticalSlotEntry(slot, actions[i].category, actions[i].name.c_str());
                    slotted[i] = true;
                    chosen = int32_t(i);
                }
            }
        }
        if (chosen < 0) {
            // Nothing is left to move up, so a stale entry is dropped and the unit's slots do not
            // go on naming an action it no longer has.
            unit.RemoveTacticalSlotEntry(slot);
        }
        slots[slot - 1] = chosen;
    }
}

// Rebuilds rows, records and popups from the unit's present state. The slots must be assigned
// before the popups are filled, because the popup rows read their slot numbers from the entries
// AssignQuickSlots has just written. Rows that existed before are gone afterwards, so callers must
// not hold on to one across this call.
void CTacticalWnd::BuildActionBar(CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    if (m_ActionList != nullptr) {
        m_ActionList->RemoveAllEntries();
    }
    m_ActionUnitID = unit->GetObjectID();
    CUnit* worldUnit = unit->GetWorldUnit();
    if (worldUnit == nullptr) {
        return;
    }
    m_BarActions.clear();
    GatherActions(*unit, m_BarActions);
    const std::vector<CMainActionEntry>& actions = m_BarActions;
    int32_t slots[QUICK_SLOT_COUNT];
    AssignQuickSlots(*worldUnit, actions, slots);
    // One record per slot, empty to begin with, so the record for a slot from 1 to 7 can be
    // reached at slot - 1 even if nothing fills it.
    m_SlotActions.assign(size_t(QUICK_SLOT_COUNT), CMainActionEntry());
    for (int32_t slot = 1; slot <= QUICK_SLOT_COUNT; ++slot) {
        const int32_t index = slots[slot - 1];
        if (index >= 0) {
            // The slot gets its own copy and its own number. The records in m_BarActions are left
            // without slot numbers, which is why GetActionOfRow reads those from the popup row.
            m_SlotActions[size_t(slot - 1)] = actions[size_t(index)];
            m_SlotActions[size_t(slot - 1)].quickSlot = slot;
        }
    }
    if (m_ActionList != nullptr) {
        // Empty slots get a row too. Row index and slot number thus stay one apart, which
        // ExecuteQuickSlot and PlaceActionInSlot count on.
        for (int32_t slot = 1; slot <= QUICK_SLOT_COUNT; ++slot) {
            CMainActionShortEntryWnd* row = MakeBarRow(m_ActionList, &m_SlotActions[size_t(slot - 1)], slot);
            if (row != nullptr) {
                m_ActionList->AddEntry(row, 0, false);
            }
        }
        m_ActionList->LayoutRows();
    }
    const bool canAct = CanBarUnitAct(*unit);
    const struct
    {
        CMainActionsPopupWnd* popup;
        int32_t category;
        uint32_t button;
    } popups[] = {
        {m_SpellsPopup, CMainActionEntry::CATEGORY_SPELL, CONTROL_SPELLS_BUTTON},
        {m_SkillsPopup, CMainActionEntry::CATEGORY_SKILL, CONTROL_SKILLS_BUTTON},
        {m_ItemsPopup, CMainActionEntry::CATEGORY_ITEM, CONTROL_IMAGE_BUTTON},
    };
    for (const auto& entry : popups) {
        if (entry.popup != nullptr) {
            entry.popup->ClearList();
            for (const CMainActionEntry& action : actions) {
                if (action.category == entry.category) {
                    const int32_t slot = worldUnit->FindTacticalSlotEntryKey(action.category, action.name.c_str());
                    // A key below 1 means the action is in no slot, and the popup row is then
                    // given -1 as its slot.
                    entry.popup->AddHotkeyAction(action.ToInfo(), slot >= 1 ? slot : -1);
                }
            }
        }
        const bool empty = entry.popup == nullptr || entry.popup->GetRowCount() == 0;
        // The button opens nothing useful without rows, and nothing in it could run while the unit
        // cannot act. EnableActions switches these buttons off but not on, so it is this call that
        // enables them.
        SetControlDisabled(entry.button, empty || !canAct, true);
    }
}

// Brings the existing rows in line with what the unit can do now, without gathering the actions
// again. Rows are changed in place, so their slots and any row pointers stay as they are.
void CTacticalWnd::EnableActions(CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    const bool canAct = CanBarUnitAct(*unit);
    if (m_ActionList != nullptr) {
        for (uint32_t i = 0; i < m_ActionList->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CMainActionShortEntryWnd*>(m_ActionList->GetEntry(i));
            const CMainActionEntry action = GetActionOfRow(row);
            // Empty slots have nothing to enable, and a row carrying the defend order keeps the
            // state it has.
            if (row == nullptr || action.IsEmpty() || action.order == int32_t(CTacticalUnit::ACTION_BUTTON_DEFEND)) {
                continue;
            }
            // A spell the unit may not cast stays greyed while the unit acts.
            const bool enabled = canAct && (!action.NamesSpell() || action.spellEnabled);
            // Rows whose state would not change are left alone. The info is copied, altered and
            // set back as a whole, so name, icon and the other fields survive.
            if ((row->GetInfo().enabled != 0) != enabled) {
                SMainActionInfo info = row->GetInfo();
                info.enabled = enabled ? 1 : 0;
                // An enabled row loses the reason it was refused for; a disabled one shows the
                // reason recorded at the build.
                info.toolTipText = enabled ? std::string() : action.reason;
                row->SetActionInfo(info);
            }
        }
    }
    if (!canAct) {
        for (uint32_t button : {CONTROL_SPELLS_BUTTON, CONTROL_SKILLS_BUTTON, CONTROL_IMAGE_BUTTON}) {
            SetControlDisabled(button, true, true);
        }
    }
}

// ---- Running actions ----

void CTacticalWnd::ExecuteAction(CMainActionShortEntryWnd* row, int32_t order)
{
    CTacticalUnit* unit = GetActionUnit();
    // A call needs a row or an order: with neither there is nothing to run. The unit's state is
    // checked here because a key press can arrive after it has begun to act.
    if (unit == nullptr || (row == nullptr && order == CMainActionEntry::NO_ORDER) || !CanBarUnitAct(*unit)) {
        return;
    }
    CTacticalMapViewWindow* view = BarMapView(m_MapView);
    // Another action ends the target choice under way. The item noted for that spell is cleared
    // with it, or it would stay pending while something else is run. A unit that is channeling
    // keeps its target mode.
    if (view != nullptr && view->IsSpellTargetMode() && unit->IsChanneling() == 0) {
        if (CUnit* worldUnit = unit->GetWorldUnit()) {
            worldUnit->ClearPendingUseItem();
        }
        view->SetDefaultMode();
    }
    // Without a row the order goes straight to the unit. When a row is given, its record decides
    // and the order passed in is not used.
    if (row == nullptr) {
        unit->PerformAction(order);
        return;
    }
    // A copy: running the action may rebuild the bar, deleting the row.
    const CMainActionEntry action = GetActionOfRow(row);
    if (action.IsEmpty()) {
        return;
    }
    RunAction(*unit, action);
}

void CTacticalWnd::OnActionChosen(CMainActionEntryWnd* entry, int32_t order)
{
    // A copy: closing the popups and running the action may refill the
    // popup, closing the row.
    const CMainActionEntry action = GetActionOfRow(entry);
    // The choice is made: the popups close before the action runs (a spell
    // then waits for its target on the map).
    ResetActionSelection();
    // The record may be empty, in which case ExecuteActionEntry falls back on the order.
    ExecuteActionEntry(action, order);
}

// Slots count from 1 and the records from 0. A number outside the range, or any number before a
// bar is built, gives an empty record, so callers test IsEmpty and not a pointer.
CMainActionEntry CTacticalWnd::GetSlotAction(int32_t slot) const
{
    if (slot < 1 || size_t(slot) > m_SlotActions.size()) {
        return CMainActionEntry();
    }
    return m_SlotActions[size_t(slot - 1)];
}

// Finds a row's full record by the list that owns it: a bar row by its slot number in
// m_SlotActions, a popup row by category and name in m_BarActions. A null row or one from another
// list gives an empty record. The result is a copy and outlives the row.
CMainActionEntry CTacticalWnd::GetActionOfRow(const CMainActionEntryWnd* row) const
{
    if (row == nullptr) {
        return CMainActionEntry();
    }
    const CCustomListBox* list = row->GetOwnerList();
    // The null test matters: without a bar, a row that has no owner would otherwise count as one
    // of its rows.
    if (list != nullptr && list == m_ActionList) {
        return GetSlotAction(row->GetHotkeyNumber());
    }
    const struct
    {
        const CMainActionsPopupWnd* popup;
        int32_t category;
    } popups[] = {
        {m_SpellsPopup, CMainActionEntry::CATEGORY_SPELL},
        {m_SkillsPopup, CMainActionEntry::CATEGORY_SKILL},
        {m_ItemsPopup, CMainActionEntry::CATEGORY_ITEM},
    };
    for (const auto& entry : popups) {
        if (entry.popup == nullptr || list == nullptr || list != entry.popup->GetList()) {
            continue;
        }
        const std::string& name = RowActionName(*row);
        for (const CMainActionEntry& action : m_BarActions) {
            if (action.IsSameAction(entry.category, name)) {
                CMainActionEntry found = action;
                // Placing an action updates the number on the popup row but not m_BarActions, so
                // the row is the one to ask for the slot.
                found.quickSlot = row->GetHotkeyNumber() >= 1 ? row->GetHotkeyNumber() : CMainActionEntry::NO_QUICK_SLOT;
                return found;
            }
        }
    }
    return CMainActionEntry();
}

// Goes through the rows on screen, not through the records, since the callers want to change the
// row's slot number. Null means that the category has no popup or no row shows that name.
CMainActionHotkeyEntryWnd* CTacticalWnd::FindPopupEntry(int32_t category, const std::string& name) const
{
    const CMainActionsPopupWnd* popup = PopupOfCategory(*this, category);
    for (int32_t i = 0; popup != nullptr && i < popup->GetRowCount(); ++i) {
        auto* row = dynamic_cast<CMainActionHotkeyEntryWnd*>(popup->GetRow(uint32_t(i)));
        if (row != nullptr && RowActionName(*row) == name) {
            return row;
        }
    }
    return nullptr;
}

// The same search by slot number. PlaceActionInSlot uses it to find the row of the action that is
// about to lose its slot.
CMainActionHotkeyEntryWnd* CTacticalWnd::FindPopupEntryWithSlot(int32_t category, int32_t slot) const
{
    const CMainActionsPopupWnd* popup = PopupOfCategory(*this, category);
    for (int32_t i = 0; popup != nullptr && i < popup->GetRowCount(); ++i) {
        auto* row = dynamic_cast<CMainActionHotkeyEntryWnd*>(popup->GetRow(uint32_t(i)));
        if (row != nullptr && row->GetHotkeyNumber() == slot) {
            return row;
        }
    }
    return nullptr;
}

// The counterpart of ExecuteAction for a record instead of a row, used for choices from the
// popups. The same checks apply, and the target mode is left in the same way. The order is used
// just when the record is empty.
void CTacticalWnd::ExecuteActionEntry(const CMainActionEntry& entry, int32_t order)
{
    CTacticalUnit* unit = GetActionUnit();
    if (unit == nullptr || !CanBarUnitAct(*unit)) {
        return;
    }
    // A copy: the popup entry holding the record may go while it runs.
    const CMainActionEntry action = entry;
    CTacticalMapViewWindow* view = BarMapView(m_MapView);
    if (view != nullptr && view->IsSpellTargetMode() && unit->IsChanneling() == 0) {
        if (CUnit* worldUnit = unit->GetWorldUnit()) {
            worldUnit->ClearPendingUseItem();
        }
        view->SetDefaultMode();
    }
    if (action.IsEmpty()) {
        if (order != CMainActionEntry::NO_ORDER) {
            unit->PerformAction(order);
        }
        return;
    }
    RunAction(*unit, action);
}

void CTacticalWnd::ExecuteQuickSlot(int32_t command)
{
    if (command < FIRST_QUICK_SLOT_COMMAND || m_ActionList == nullptr) {
        return;
    }
    // Command 20 gives index 0, which is slot 1, and command 26 gives index 6, which is slot 7.
    // The lower bound tested above keeps the subtraction from going negative and wrapping to a
    // huge index.
    const uint32_t index = uint32_t(command - FIRST_QUICK_SLOT_COMMAND);
    auto* row = dynamic_cast<CMainActionShortEntryWnd*>(m_ActionList->GetEntry(index));
    if (row == nullptr || row->IsEmptySlot()) {
        return;
    }
    ExecuteAction(row, CMainActionEntry::NO_ORDER);
}

// Sorts the action into one of four ways to run: a mode of the map view, a spell, a plain order or
// an item. The record may date from an earlier build of the bar, so the spell and item branches
// ask the unit again before anything happens.
void CTacticalWnd::RunAction(CTacticalUnit& unit, const CMainActionEntry& action)
{
    CTacticalMapViewWindow* view = BarMapView(m_MapView);
    // Such an action does nothing by itself: it puts the map view into attack mode, where the
    // target is still to be picked. Without a view it has no effect.
    if (action.orderMode) {
        if (action.orderEnabled && unit.CanDoAction(ORDER_TARGET_PICK, 0, nullptr) != 0 && view != nullptr) {
            view->SetInputMode(CTacticalMapViewWindow::MODE_ATTACK);
        }
        return;
    }
    if (action.NamesSpell()) {
        // The flag tells whether the spell was castable when the bar was built; the order check
        // tells whether the unit may cast at this moment.
        if (!action.spellEnabled || unit.CanDoAction(ORDER_SPELL, 0, nullptr) == 0) {
            return;
        }
        CSpellRepository* repository = GetSpellRepository();
        SmartPtr<CSpellDef> spell;
        if (repository != nullptr) {
            // The repository hands out a reference, so it is attached and released on each way out
            // of this branch.
            spell.Attach(repository->FindSpell(action.name.c_str()));
        }
        if (!spell) {
            return;
        }
        // A spell without a target is cast at once on the caster's own tile. Other spells just
        // enter target mode, and the cast follows when a tile is picked.
        if (CSpellWorldTargetRules::NeedsNoTarget(spell->GetSpellTargetType())) {
            // Cast where the caster stands; the cast pays the costs.
            CastTacticalSpellAt(&unit, action.name.c_str(), unit.GetTileX(), unit.GetTileY());
        } else if (view != nullptr) {
            view->BeginSpellCast(spell.Get());
        }
        return;
    }
    if (!action.IsItem()) {
        unit.PerformAction(action.order);
        return;
    }
    CUnit* worldUnit = unit.GetWorldUnit();
    // ExecuteAction and ExecuteActionEntry have checked this already, but they may have switched
    // the view's mode since, and using an item is not put off to a later step as a targeted spell
    // is.
    if (worldUnit == nullptr || !CanBarUnitAct(unit)) {
        return;
    }
    SmartPtr<CGameItem> item;
    // The record holds a type name, not an object, so the item is looked up now. The unit may have
    // several of the type, and any of them serves.
    item.Attach(worldUnit->FindPersonalItemByTypeName(action.name.c_str()));
    SmartPtr<CSpellDef> itemSpell;
    if (item) {
        itemSpell.Attach(item->GetUseSpell());
    }
    if (itemSpell) {
        // The item is used when its spell is cast at the target picked.
        worldUnit->SetPendingUseItemByName(action.name.c_str());
        if (view != nullptr) {
            view->BeginSpellCast(itemSpell.Get());
        }
        return;
    }
    // An item without a spell works immediately. The rows are refreshed afterwards because its use
    // may have changed whether the unit can still act.
    unit.UseItem(action.name.c_str(), 0);
    EnableActions(&unit);
}

// ---- Choices and quick-slot placement ----

void CTacticalWnd::ResetActionSelection()
{
    // Returns the bar to its normal state after a choice, whether that was made, placed or given
    // up. It runs as well before a new slot choice starts, so it must cope with nothing being
    // open.
    for (CMainActionsPopupWnd* popup : {m_SpellsPopup, m_SkillsPopup, m_ItemsPopup}) {
        if (popup != nullptr) {
            popup->Hide(false);
        }
    }
    for (uint32_t button : {CONTROL_SKILLS_BUTTON, CONTROL_SPELLS_BUTTON, CONTROL_IMAGE_BUTTON}) {
        SetControlSelected(button, false);
    }
    // A choice still pending here was given up, so the popup row gets back the slot it had.
    // PlaceActionInSlot clears the flag when it is done; if it did not, the old number would
    // overwrite the new one here.
    if (m_Placing != 0) {
        if (CMainActionHotkeyEntryWnd* source = FindPopupEntry(m_PlacingCategory, m_PlacingName)) {
            source->SetFavoriteSlot(m_PlacingSlot);
        }
        m_Placing = 0;
    }
    HideControl(CONTROL_SLOT_ACTIVE_FRAME, true, false);
    // The prompt stands over the bar: it goes with the choice.
    SetControlText(CONTROL_ACTIVE_CARD_TITLE2, "");
    if (m_ActionList == nullptr) {
        return;
    }
    // BeginSlotChoice turned hover tracking off and lit the rows; this and the loop below undo
    // both.
    m_ActionList->SetHoverTracking(true);
    for (uint32_t i = 0; i < m_ActionList->GetEntryCount(); ++i) {
        if (auto* row = dynamic_cast<CMainActionShortEntryWnd*>(m_ActionList->GetEntry(i))) {
            // An empty slot has nothing to run: it never lights up.
            row->SetGreyed(row->IsEmptySlot() || row->HasDisabledLook());
            row->SetImageState(1);
        }
    }
}

void CTacticalWnd::BeginSlotChoice(CMainActionHotkeyEntryWnd* entry)
{
    const CMainActionEntry action = GetActionOfRow(entry);
    // An empty record names no action that could be put in a slot, so the present selection stays
    // untouched.
    if (action.IsEmpty()) {
        return;
    }
    BeginSlotChoice(action);
}

void CTacticalWnd::BeginSlotChoice(const CMainActionEntry& entry)
{
    // A copy: the reset below may touch the popup entry holding the record.
    const CMainActionEntry action = entry;
    // The reset has to come before the fields are set. It restores the source of an earlier
    // unfinished choice from those same fields and clears m_Placing, which would cancel the new
    // choice if it ran later.
    ResetActionSelection();
    m_Placing = 1;
    // The slot the action stands in now, or no slot. It is kept both to restore the popup row and
    // to empty the old slot once a new one is picked.
    m_PlacingSlot = action.quickSlot;
    m_PlacingCategory = action.category;
    m_PlacingName = action.name;
    HideControl(CONTROL_SLOT_ACTIVE_FRAME, false, false);
    const std::string& name = action.displayName.empty() ? action.name : action.displayName;
    const std::string prompt = FormatScreenTextOrBare(
        "CTacticalWnd: SlotChoice", GetString("SlotChoice", 0, 0), {SFormatArg::Text(name.c_str())});
    SetControlText(CONTROL_ACTIVE_CARD_TITLE2, prompt.c_str());
    if (m_ActionList == nullptr) {
        return;
    }
    // Every slot lights up as a place for the action.
    m_ActionList->SetHoverTracking(false);
    for (uint32_t i = 0; i < m_ActionList->GetEntryCount(); ++i) {
        if (auto* row = dynamic_cast<CMainActionShortEntryWnd*>(m_ActionList->GetEntry(i))) {
            // Empty and disabled rows light up as well, because the action can go to either.
            // ResetActionSelection brings back their grey look.
            row->SetGreyed(false);
            row->SetImageState(3);
        }
    }
}

// Moves the pending action to the slot of the row picked; it is not a swap. Going from slot 2 to
// slot 5, the action that was in 5 leaves the bar, slot 5 takes the new one and slot 2 is left
// empty. The popup rows, the unit's stored slots, m_SlotActions and the visible rows all hold this
// assignment, so they are changed together.
void CTacticalWnd::PlaceActionInSlot(CMainActionShortEntryWnd* row)
{
    if (m_Placing == 0 || row == nullptr || m_ActionList == nullptr) {
        return;
    }
    const int32_t from = m_PlacingSlot;
    const int32_t to = row->GetHotkeyNumber();
    const int32_t rowIndex = m_ActionList->IndexOfEntry(row);
    // Picking the slot the action already has ends the choice without a change. Going on would
    // store the action and then remove it again, as both steps would hit the same slot.
    if (from == to || rowIndex < 0) {
        m_Placing = 0;
        m_ActionList->ClearSelection();
        return;
    }
    // The action the chosen slot held leaves the bar: its popup entry shows
    // no slot any more.
    const CMainActionEntry replaced = GetSlotAction(to);
    // This search must come before the source row gets its new number. Afterwards two rows of a
    // category could carry the same slot, and the source itself might be found and cleared.
    if (CMainActionHotkeyEntryWnd* shown = FindPopupEntryWithSlot(replaced.category, to)) {
        shown->SetFavoriteSlot(CMainActionEntry::NO_QUICK_SLOT);
    }
    CMainActionHotkeyEntryWnd* source = FindPopupEntry(m_PlacingCategory, m_PlacingName);
    CMainActionEntry placed;
    if (source != nullptr) {
        placed = GetActionOfRow(source);
        source->SetFavoriteSlot(to);
    }
    // The popup may have no row for the action. A bare record with category, name and kind is then
    // made up, so the slot still shows and remembers something.
    if (placed.IsEmpty()) {
        placed.category = m_PlacingCategory;
        placed.name = m_PlacingName;
        placed.kind = m_PlacingCategory == CMainActionEntry::CATEGORY_ITEM ? CMainActionEntry::KIND_ITEM
                                                                           : CMainActionEntry::KIND_SPELL;
    }
    CTacticalUnit* unit = GetActionUnit();
    if (CUnit* worldUnit = unit != nullptr ? unit->GetWorldUnit() : nullptr) {
        worldUnit->SetTacticalSlotEntry(to, m_PlacingCategory, m_PlacingName.c_str());
        // An action chosen straight from a popup may have stood in no slot, and then there is no
        // old entry to remove.
        if (from != CMainActionEntry::NO_QUICK_SLOT) {
            worldUnit->RemoveTacticalSlotEntry(from);
        }
    }
    placed.quickSlot = to;
    if (size_t(to) <= m_SlotActions.size() && to >= 1) {
        m_SlotActions[size_t(to - 1)] = placed;
    }
    if (from >= 1 && size_t(from) <= m_SlotActions.size()) {
        m_SlotActions[size_t(from - 1)] = CMainActionEntry();
    }
    // The picked row leaves the list here, so row must not be used from this point on. The slot
    // numbers and its index were read beforehand for that reason.
    ReplaceRowAt(*m_ActionList, uint32_t(rowIndex), MakeBarRow(m_ActionList, &placed, to));
    if (from >= 1 && from <= QUICK_SLOT_COUNT) {
        CMainActionShortEntryWnd* emptied = MakeBarRow(m_ActionList, nullptr, from);
        // Slots count from 1 and rows from 0, so slot 2 is the row at index 1. The first
        // replacement put its row back at the same index, so this one is still where it was.
        ReplaceRowAt(*m_ActionList, uint32_t(from - 1), emptied);
    }
    m_ActionList->LayoutRows();
    // Placed: nothing to restore when the selection is reset.
    m_Placing = 0;
}

void CTacticalWnd::OpenActionPopup(uint32_t buttonControl)
{
    CMainActionsPopupWnd* popup = buttonControl == CONTROL_SPELLS_BUTTON   ? m_SpellsPopup
                                  : buttonControl == CONTROL_SKILLS_BUTTON ? m_SkillsPopup
                                  : buttonControl == CONTROL_IMAGE_BUTTON  ? m_ItemsPopup
                                                                           : nullptr;
    if (popup == nullptr) {
        return;
    }
    int32_t x = FALLBACK_POPUP_X;
    int32_t y = buttonControl == CONTROL_IMAGE_BUTTON ? FALLBACK_ITEMS_POPUP_Y : FALLBACK_POPUP_Y;
    MWin* button = GetControl(buttonControl);
    if (button != nullptr && m_ActionContainer != nullptr) {
        // The button's right edge and the container's top, in the screen's
        // own pixels (the popups are its children).
        int32_t right = button->GetWidth();
        int32_t buttonTop = 0;
        // Converts both values in place, so right goes in as the button's width and comes out as a
        // screen position.
        button->LocalToScreen(right, buttonTop);
        int32_t left = 0;
        int32_t top = 0;
        m_ActionContainer->LocalToScreen(left, top);
        // The two values come from different controls, but both are screen positions by now, so
        // they can be converted to this window's coordinates as one point.
        ScreenToLocal(right, top);
        x = right;
        y = top;
    }
    // The popup rises from the container's top with its left edge at the
    // button's right edge.
    SmartPtr<CMessageData> data(new (std::nothrow) CMainActionsPopupWndMessageData(x, y, this, 1));
    if (!data) {
        return;
    }
    // The position travels in the message data, so it is handed over before the popup is shown.
    popup->SetMessageData(data.Get());
    popup->Show();
    // The button stays marked while its popup is open; ResetActionSelection hides the popup and
    // takes the mark away.
    SetControlSelected(buttonControl, true);
}
