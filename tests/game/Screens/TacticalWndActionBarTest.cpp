/*
 * Pins down how a unit's actions get into the seven quick slots of the battle screen's bar and
 * what the player can then do with them. The first test calls the assignment rule alone on bare
 * units; the others drive a whole screen over a started battle. There, setting the bar's unit
 * gathers its actions, fills the rows and popups and writes the slots back to the world unit, so
 * the tests read the result both from the rows and from the unit. Slots count from 1 while rows,
 * action indices and spell names count from 0. Keys and popup choices end in the map view's spell
 * targeting, which needs the unit selected there as well.
 */
#include "game/Screens/TacticalWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Objects/GameItem.h"
#include "game/Screens/MainActionEntry.h"
#include "game/Screens/MainActionHotkeyEntryWnd.h"
#include "game/Screens/MainActionShortEntryWnd.h"
#include "game/Screens/MainActionsPopupWnd.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Shell/InGameScreens.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Screens/TacticalScreenTestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
using SlotMap = std::map<int32_t, std::pair<int32_t, std::string>>;
// A slot entry pairs one of these categories with a name, and both together identify an action;
// the name alone is not enough.
constexpr int32_t SPELL = CMainActionEntry::CATEGORY_SPELL;
constexpr int32_t SKILL = CMainActionEntry::CATEGORY_SKILL;
constexpr int32_t ITEM = CMainActionEntry::CATEGORY_ITEM;

// Only items get their own kind here: a skill is built with KIND_SPELL and differs from a spell by
// its category alone.
CMainActionEntry Action(int32_t category, const char* name)
{
    CMainActionEntry action;
    action.category = category;
    action.kind = category == ITEM ? CMainActionEntry::KIND_ITEM : CMainActionEntry::KIND_SPELL;
    action.name = name;
    action.enabled = true;
    return action;
}
} // namespace

// Slot n of the unit, as the bar is built: kept while its action is there,
// else the first action in no slot, else emptied on the unit.
TEST(TacticalWndActionBar, QuickSlotsFillFromTheActionsAndStayWithTheUnit)
{
    struct SCase
    {
        const char* name;
        SlotMap stored;
        std::vector<CMainActionEntry> actions;
        // Element n - 1 holds the index into actions of the action in slot n, or -1 for an empty
        // slot.
        std::array<int32_t, CTacticalWnd::QUICK_SLOT_COUNT> slots;
        // The unit's whole map afterwards. An emptied slot has no entry at all, so comparing the
        // maps also catches blank entries left behind.
        SlotMap after;
    };
    // Stored slots have to be honoured before empty ones are filled. With Ward stored in slot 5
    // and Bolt and Ward as actions, slot 1 takes Bolt (index 0), slots 2 to 4 find nothing because
    // Ward already has a slot, and slot 5 keeps Ward (index 1).
    const SCase cases[] = {
        {"four spells and nothing stored fill 1 to 4",
         {},
         {Action(SPELL, "Bolt"), Action(SPELL, "Ward"), Action(SPELL, "Mend"), Action(SPELL, "Haste")},
         {0, 1, 2, 3, -1, -1, -1},
         {{1, {SPELL, "Bolt"}}, {2, {SPELL, "Ward"}}, {3, {SPELL, "Mend"}}, {4, {SPELL, "Haste"}}}},
        {"a forgotten spell gives way to the first action in no slot",
         {{1, {SPELL, "Bolt"}}, {2, {SPELL, "Ward"}}, {3, {SPELL, "Forgotten"}}},
         {Action(SPELL, "Bolt"), Action(SPELL, "Ward"), Action(SPELL, "Mend")},
         {0, 1, 2, -1, -1, -1, -1},
         {{1, {SPELL, "Bolt"}}, {2, {SPELL, "Ward"}}, {3, {SPELL, "Mend"}}}},
        {"with no action left the slot is emptied on the unit",
         {{1, {SPELL, "Bolt"}}, {3, {SPELL, "Forgotten"}}},
         {Action(SPELL, "Bolt")},
         {0, -1, -1, -1, -1, -1, -1},
         {{1, {SPELL, "Bolt"}}}},
        {"a stored slot keeps its action where it stands",
         {{5, {SPELL, "Ward"}}},
         {Action(SPELL, "Bolt"), Action(SPELL, "Ward")},
         {0, -1, -1, -1, 1, -1, -1},
         {{1, {SPELL, "Bolt"}}, {5, {SPELL, "Ward"}}}},
        {"a skill and an item of one name are two actions",
         {{2, {ITEM, "Fire"}}},
         {Action(SKILL, "Fire"), Action(ITEM, "Fire")},
         {0, 1, -1, -1, -1, -1, -1},
         {{1, {SKILL, "Fire"}}, {2, {ITEM, "Fire"}}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new unit for each case, as the assignment writes to the unit and one case's slots
        // would otherwise leak into the next.
        UnitPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
        for (const auto& [slot, entry] : c.stored) {
            unit->SetTacticalSlotEntry(slot, entry.first, entry.second.c_str());
        }
        // The array starts as zeros, and 0 is a valid action index. The assignment therefore has
        // to write -1 for each empty slot; a slot it skipped would read as holding the first
        // action.
        std::array<int32_t, CTacticalWnd::QUICK_SLOT_COUNT> slots{};
        CTacticalWnd::AssignQuickSlots(*unit, c.actions, slots.data());
        EXPECT_EQ(slots, c.slots);
        EXPECT_EQ(unit->GetTacticalSlotEntries(), c.after);
    }
}

// ---- A battle on the screen ----

namespace
{
// A commanded by the local player, with four tactical spells of its own.
class TacticalWndActionBarScreen : public CTacticalScreenTestWorld
{
protected:
    // The order counts: the spells are learned in it, and the tests expect SPELLS[0] in slot 1 up
    // to SPELLS[3] in slot 4, and the same order in the popup.
    static constexpr const char* SPELLS[] = {"Test_BarBolt", "Test_BarWard", "Test_BarMend", "Test_BarHaste"};

    void SetUp() override
    {
        // The layout's map view (the quick-slot keys target spells on it).
        RegisterGameControls();
        CTacticalScreenTestWorld::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the code below would use a battle that may not exist.
        ASSERT_FALSE(HasFatalFailure());
        // Makes A a unit the local player commands, which the bar depends on.
        m_World->LocalPlayerIndex = A().GetOwner();
        std::vector<std::pair<const char*, std::string>> spells;
        for (const char* name : SPELLS) {
            // An enemy target together with a range above 0 makes the map view enter targeting.
            // With a range of 0 the spell would be cast at once and the checks on
            // IsSpellTargetMode would fail.
            spells.push_back({name, "<SpellType>Tactical</SpellType><SpellTargetType>EnemyUnit</SpellTargetType>"
                                    "<Range>6</Range>"});
        }
        // The spells must be loaded before the loop below looks them up by name for their hashes.
        LoadSpells(spells);
        CUnit& unit = *A().GetWorldUnit();
        unit.SetCanCastSpells(1);
        for (const char* name : SPELLS) {
            unit.AddLearnedSpell(Spell(name)->GetNameHash());
        }
    }

    void GiveItems(const char* typeName, int32_t count)
    {
        SmartPtr<CGameItemType> type;
        type.Attach(FindGameItemType(typeName, 0));
        // Ends only this helper when the type is unknown; the calling test runs on without the
        // items.
        ASSERT_TRUE(type) << typeName;
        for (int32_t i = 0; i < count; ++i) {
            SmartPtr<CGameItem> item;
            item.Attach(m_World->CreateItem(type.Get(), -1));
            A().GetWorldUnit()->AddPersonalItem(item.Get());
        }
    }

    // Null when the screen has no list or the entry is of another type. Bar() takes the first null
    // as the end of the bar.
    CMainActionShortEntryWnd* Row(uint32_t index) const
    {
        CCustomListBox* list = Screen().GetActionList();
        return list != nullptr ? dynamic_cast<CMainActionShortEntryWnd*>(list->GetEntry(index)) : nullptr;
    }

    // The bar from slot 1 to 7: each row's action name, "" for an empty slot.
    std::vector<std::string> Bar() const
    {
        std::vector<std::string> names;
        // An empty slot still has a row and adds "", so a bar with gaps gives seven names and only
        // a bar without rows gives none.
        for (uint32_t i = 0; Row(i) != nullptr; ++i) {
            names.push_back(Screen().GetActionOfRow(Row(i)).name);
        }
        return names;
    }

    // A control the screen does not have counts as not shown.
    bool IsShown(uint32_t control) const
    {
        const MWin* window = Screen().GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }
};
} // namespace

TEST_F(TacticalWndActionBarScreen, FourSpellsTakeSlotsOneToFourAndTheUnitKeepsThem)
{
    ASSERT_NE(Screen().GetActionList(), nullptr);
    Screen().SetActionBarUnit(&A());
    ASSERT_EQ(Screen().GetActionUnit(), &A());
    const std::vector<std::string> expected = {SPELLS[0], SPELLS[1], SPELLS[2], SPELLS[3], "", "", ""};
    EXPECT_EQ(Bar(), expected);
    for (uint32_t i = 0; i < 7; ++i) {
        ASSERT_NE(Row(i), nullptr);
        EXPECT_EQ(Row(i)->GetHotkeyNumber(), int32_t(i) + 1);
        EXPECT_EQ(Row(i)->IsEntryGreyed(), i >= 4) << "an empty slot never lights up";
    }
    // A copy of the unit's map, so later changes to the unit do not alter it.
    const SlotMap stored = A().GetWorldUnit()->GetTacticalSlotEntries();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored.at(3), std::make_pair(SPELL, std::string(SPELLS[2])));
    ASSERT_NE(Screen().GetSpellsPopup(), nullptr);
    EXPECT_EQ(Screen().GetSpellsPopup()->GetRowCount(), 4);
    EXPECT_FALSE(Screen().IsControlDisabled(CTacticalWnd::CONTROL_SPELLS_BUTTON));
    EXPECT_TRUE(Screen().IsControlDisabled(CTacticalWnd::CONTROL_IMAGE_BUTTON)) << "no items: nothing to open";

    // The next battle's bar: what was stored comes back in its slots.
    A().GetWorldUnit()->RemoveTacticalSlotEntry(1);
    // Slots 2, 3, 4 and 6 are now stored and cover all four spells, so no action is left over for
    // slot 1 and it stays empty.
    A().GetWorldUnit()->SetTacticalSlotEntry(6, SPELL, SPELLS[0]);
    // The same unit is set again, and the bar still has to be rebuilt from its entries.
    Screen().SetActionBarUnit(&A());
    const std::vector<std::string> kept = {"", SPELLS[1], SPELLS[2], SPELLS[3], "", SPELLS[0], ""};
    EXPECT_EQ(Bar(), kept);
}

TEST_F(TacticalWndActionBarScreen, ThreeDraughtsOfOneKindAreOneActionOfCountThree)
{
    GiveItems("Item_HealingDraught", 3);
    GiveItems("Item_CopperTorc", 1);
    std::vector<CMainActionEntry> actions;
    // The three draughts are separate item objects; gathering merges them by type into one action
    // that carries the number.
    CTacticalWnd::GatherActions(A(), actions);
    std::vector<CMainActionEntry> items;
    for (const CMainActionEntry& action : actions) {
        if (action.category == ITEM) {
            items.push_back(action);
        }
    }
    ASSERT_EQ(items.size(), 1u) << "the torc is no battle item";
    EXPECT_EQ(items[0].name, "Item_HealingDraught");
    EXPECT_EQ(items[0].count, 3);
    EXPECT_EQ(items[0].kind, CMainActionEntry::KIND_ITEM);
    EXPECT_TRUE(items[0].enabled);
    EXPECT_EQ(actions.back().name, "Item_HealingDraught") << "spells, skills, then items";

    Screen().SetActionBarUnit(&A());
    ASSERT_NE(Screen().GetItemsPopup(), nullptr);
    // The popup has a row for each action, not for each item carried.
    EXPECT_EQ(Screen().GetItemsPopup()->GetRowCount(), 1);
    EXPECT_EQ(Bar()[4], "Item_HealingDraught") << "the first action in no slot takes slot 5";
}

TEST_F(TacticalWndActionBarScreen, TheActionOfSlotTwoMovesToSlotFive)
{
    Screen().SetActionBarUnit(&A());
    CMainActionsPopupWnd* popup = Screen().GetSpellsPopup();
    ASSERT_NE(popup, nullptr);
    CMainActionHotkeyEntryWnd* source = Screen().FindPopupEntry(SPELL, SPELLS[1]);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->GetHotkeyNumber(), 2);

    Screen().BeginSlotChoice(source);
    EXPECT_TRUE(IsShown(CTacticalWnd::CONTROL_SLOT_ACTIVE_FRAME));
    // Slot 7 is empty and normally greyed, so its lighting up shows that the choice of a slot has
    // begun.
    EXPECT_FALSE(Row(6)->IsEntryGreyed()) << "every slot lights up as a target";
    // Placing moves the action: slot 5 gets it and slot 2 loses it, on the bar and on the unit
    // alike.
    Screen().PlaceActionInSlot(Row(4));
    Screen().ResetActionSelection();

    const std::vector<std::string> expected = {SPELLS[0], "", SPELLS[2], SPELLS[3], SPELLS[1], "", ""};
    EXPECT_EQ(Bar(), expected);
    EXPECT_EQ(Row(1)->GetHotkeyNumber(), 2);
    EXPECT_EQ(Row(4)->GetHotkeyNumber(), 5);
    // The entry is looked up again, so the check does not rely on the earlier pointer still being
    // the popup's row.
    EXPECT_EQ(Screen().FindPopupEntry(SPELL, SPELLS[1])->GetHotkeyNumber(), 5);
    const SlotMap stored = A().GetWorldUnit()->GetTacticalSlotEntries();
    EXPECT_EQ(stored.count(2), 0u);
    EXPECT_EQ(stored.at(5), std::make_pair(SPELL, std::string(SPELLS[1])));
    EXPECT_FALSE(IsShown(CTacticalWnd::CONTROL_SLOT_ACTIVE_FRAME));

    // Onto its own slot: the placement only ends.
    Screen().BeginSlotChoice(Screen().FindPopupEntry(SPELL, SPELLS[1]));
    Screen().PlaceActionInSlot(Row(4));
    // Were the action still waiting, this would put SPELLS[1] into slot 1 in place of SPELLS[0].
    Screen().PlaceActionInSlot(Row(0));
    EXPECT_EQ(Bar(), expected) << "the second placement had no action waiting";
    EXPECT_EQ(A().GetWorldUnit()->GetTacticalSlotEntries(), stored);
}

TEST_F(TacticalWndActionBarScreen, AutomaticPlayShowsTheCardWithoutABar)
{
    UnitTurnInitiativeEvent turn(&A(), 0, 1.0f);
    Screen().RefreshActiveCard(&turn, 0);
    EXPECT_TRUE(IsShown(CTacticalWnd::CONTROL_ACTION_CONTAINER));
    EXPECT_EQ(Bar().size(), 7u);

    m_Battle->ToggleAutoPlay();
    // ToggleAutoPlay only flips the state, so this makes sure it went on and not off.
    ASSERT_NE(m_Battle->IsAutoPlay(), 0);
    // A still belongs to the local player; automatic play alone takes the command away.
    EXPECT_FALSE(CTacticalWnd::IsCommandedLocally(&A()));
    // Clears the bar built above, so rows found after the refresh could only come from the refresh
    // itself.
    Screen().SetActionBarUnit(nullptr);
    Screen().RefreshActiveCard(&turn, 0);
    EXPECT_FALSE(IsShown(CTacticalWnd::CONTROL_ACTION_CONTAINER));
    EXPECT_TRUE(Bar().empty());
    EXPECT_TRUE(IsShown(CTacticalWnd::CONTROL_ACTIVE_HP_TITLE)) << "the card itself is filled";
}

TEST_F(TacticalWndActionBarScreen, AQuickSlotKeyTargetsItsSpellOnlyWhenTheUnitCanAct)
{
    CTacticalMapViewWindow* view = Screen().GetMapView();
    ASSERT_NE(view, nullptr);
    Screen().SetActionBarUnit(&A());
    view->SelectUnit(&A());

    // Command c stands for slot c - 19: 26 is slot 7, 19 would be slot 0 and 40 slot 21. Commands
    // outside 20 to 26 must be dropped before they serve as an index.
    Screen().ExecuteQuickSlot(26);   // slot 7: empty
    Screen().ExecuteQuickSlot(19);   // no quick slot
    Screen().ExecuteQuickSlot(40);   // beyond the bar
    EXPECT_FALSE(view->IsSpellTargetMode());

    A().SetCanAttack(0);
    Screen().ExecuteQuickSlot(20);
    EXPECT_FALSE(view->IsSpellTargetMode()) << "the unit's actions for the turn are spent";

    // Only this flag changes between the two presses of the same key, so it alone decides whether
    // the spell is targeted.
    A().SetCanAttack(1);
    Screen().ExecuteQuickSlot(20);
    EXPECT_TRUE(view->IsSpellTargetMode());
    ASSERT_NE(view->GetHeldSpell(), nullptr);
    EXPECT_STREQ(view->GetHeldSpell()->GetInternalName(), SPELLS[0]);
}

TEST_F(TacticalWndActionBarScreen, ThePopupRunsItsChoiceAndItsButtonClosesIt)
{
    CTacticalMapViewWindow* view = Screen().GetMapView();
    ASSERT_NE(view, nullptr);
    Screen().SetActionBarUnit(&A());
    view->SelectUnit(&A());
    CMainActionsPopupWnd* popup = Screen().GetSpellsPopup();
    ASSERT_NE(popup, nullptr);
    // The message packs the notification and the control's number into one value, and the same
    // click is sent each time the popup is opened or closed.
    const uint32_t click = MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(CTacticalWnd::CONTROL_SPELLS_BUTTON));

    Screen().HandleMessage(&Screen(), click, 0, 0);
    EXPECT_FALSE(popup->IsHidden(false));
    EXPECT_TRUE(Screen().IsControlChecked(CTacticalWnd::CONTROL_SPELLS_BUTTON));
    // The button was selected: the click only closes the popup.
    Screen().HandleMessage(&Screen(), click, 0, 0);
    EXPECT_TRUE(popup->IsHidden(false));
    EXPECT_FALSE(Screen().IsControlChecked(CTacticalWnd::CONTROL_SPELLS_BUTTON));

    Screen().HandleMessage(&Screen(), click, 0, 0);
    ASSERT_EQ(popup->GetRowCount(), 4);
    ASSERT_NE(popup->GetList(), nullptr);
    // The row chosen as the player's click chooses it: the list tells the
    // popup, whose payload hands the row to the screen.
    popup->GetList()->SetSelectedEntry(popup->GetRow(1), true, false);
    EXPECT_TRUE(popup->IsHidden(false));
    // The payload is gone after its one run.
    EXPECT_EQ(popup->GetPayload(), nullptr);
    EXPECT_TRUE(view->IsSpellTargetMode());
    ASSERT_NE(view->GetHeldSpell(), nullptr);
    EXPECT_STREQ(view->GetHeldSpell()->GetInternalName(), SPELLS[1]);

    // The entry's slot-number button starts placing its action.
    Screen().HandleMessage(&Screen(), click, 0, 0);
    // Row 2 is fetched after the popup has opened again, so it belongs to the list now on show.
    auto* entry = dynamic_cast<CMainActionHotkeyEntryWnd*>(popup->GetRow(2));
    ASSERT_NE(entry, nullptr);
    const uint32_t slotClick =
        MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(CMainActionHotkeyEntryWnd::CONTROL_SLOT_CHECKBOX));
    // The checkbox is the entry's own control, so the click goes to the entry, which has to pass
    // the request on to the screen.
    entry->HandleMessage(entry, slotClick, 0, 0);
    EXPECT_TRUE(IsShown(CTacticalWnd::CONTROL_SLOT_ACTIVE_FRAME));
    EXPECT_TRUE(popup->IsHidden(false)) << "the slots are chosen on the bar";
}
