// The custom faction editor's rows over the install's layouts and texts,
// and its race name box: an ability row shows its option, ticks only on a
// change, dims its box while locked and then swallows clicks, selects once
// per click (or toggles the selection in a list of several), and conflicts
// only with another option of a bonus of its name in any letter case; a
// colour row shows the faction's colour of its entry, sets that entry (or
// the skin and hair pair) alone, opens the picker on its swatch's colour
// and takes its answer (Apply the mixed colour, Cancel the one it had),
// and lets go of the picker when it closes; inside the opened editor a
// toggle reaches the points and a picked colour rebuilds the colour list.
// The race box carries its flags, text, picture and default name and
// queues as kind 63; a cancel or a name it refuses creates no race. (The
// box answered after the editor closed: CustomizeFactionWndTest.)
#include "game/Screens/FrontEnd/CustomizeFactionAbilityEntryWnd.h"
#include "game/Screens/FrontEnd/CustomizeFactionColorEntryWnd.h"
#include "game/Screens/FrontEnd/CustomizeFactionWnd.h"
#include "game/Screens/FrontEnd/NameRaceMessageData.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/RaceType.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/ColorPaletteWnd.h"
#include "game/Screens/FrontEnd/ColorPickerWnd.h"
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/GameText.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/FrontEnd/FrontEndScreenFixture.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The owner's message callback is a plain function and can hold no state, so the codes are kept
// here. SetUp empties the list, as it outlives each fixture.
std::vector<uint32_t> s_FactionRowsHeard;   // codes the list's owner was told

// Each message is answered with 1 and only its code is kept, so tests can tell what was reported
// and how often, but not for which row.
intptr_t RecordFactionRowsOwner(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    s_FactionRowsHeard.push_back(GetMWinCode(message));
    return 1;
}

// The owner may hear other codes as well, so the tests count one code instead of comparing the
// whole list.
size_t CountFactionRowsHeard(uint32_t code)
{
    size_t count = 0;
    for (uint32_t heard : s_FactionRowsHeard) {
        count += heard == code ? 1 : 0;
    }
    return count;
}

// The cost goes in as text through SetField, so -2 is handed over as "-2" and the tests read the
// number back through the row. The returned pointer holds the option, so a test must keep it for
// as long as it uses the raw pointer.
SmartPtr<CAbilityBonusOption> MakeFactionOption(const char* name, const char* bonus, int32_t cost)
{
    SmartPtr<CAbilityBonusOption> option(new CAbilityBonusOption());
    option->SetKeepAlive(0);   // in no list: the last release deletes it
    option->SetInternalName(name, 1);
    option->SetField("DisplayName", name);
    option->SetField("Cost", std::to_string(cost).c_str());
    option->SetAbilityBonusName(bonus);
    return option;
}

// A faction of no list whose colours are all different.
SmartPtr<CFactionConfig> MakeFactionWithColors()
{
    SmartPtr<CFactionConfig> faction(new CFactionConfig());
    // As with the options above, the faction belongs to no list and lives only as long as
    // something holds a reference to it.
    faction->SetKeepAlive(0);
    for (int32_t entry = 0; entry < CFactionConfig::NUM_PACKED_COLORS; ++entry) {
        // Entry 0 becomes 0xFF102030 and entry 1 becomes 0xFF204060. A row that reads or writes a
        // neighbouring entry therefore shows a wrong colour instead of passing by chance.
        faction->SetPackedColor(entry, 0xFF000000u | uint32_t(0x102030 * (entry + 1)));
    }
    return faction;
}

// The row's colour entry as the faction packs it.
uint32_t FactionEntryColor(const CFactionConfig& faction, int32_t entry)
{
    // GetColor gives four separate channels while the swatch is one packed number, so the channels
    // are packed again before the two can be compared.
    float rgba[4] = {0, 0, 0, 0};
    faction.GetColor(entry, rgba);
    return PackFactionColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

// False also stands for a control that is absent or is no PushButton. That the rows have all their
// controls is checked by the test that builds them from their layouts.
bool IsTickShown(const classEditFieldWin& row, uint32_t control)
{
    const auto* box = dynamic_cast<const PushButton*>(row.GetControl(control));
    return box != nullptr && box->IsPressedOrChecked();
}

// A click on a row, as its title reports it.
intptr_t ClickFactionRow(CCustomListBoxEntry& row)
{
    // The message goes straight to the row with no pointer position, so the row need not be
    // scrolled into view. What comes back is the row's own answer, 1 where it took the click.
    return row.HandleMessage(&row, MakeMWinMessage(MWIN_BUTTON_CLICKED, 1), 0, 0);
}

// The install's layouts, the popup manager and a colour picker as the shell
// makes them, a list of rows under an owner that records what it hears.
class CustomizeFactionRowsTest : public CFrontEndScreenTest
{
protected:
    // The manager takes the root's address, so m_Root has to stay declared before m_Manager.
    CustomizeFactionRowsTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        m_Root.SetSize(1024, 768);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        CColorPaletteWnd::RegisterUserType();
        // The rows reach the popup manager through this global, and a row opens no picker while it
        // is unset.
        SetOrvanePopupManager(&m_Manager);
        m_Owner = new MWin(&m_Root);
        m_Owner->SetSize(1024, 768);
        // The list reports to its owner, so this callback sees what an editor around the list
        // would be told.
        m_Owner->SetMessageCallback(&RecordFactionRowsOwner);
        m_List = new CCustomListBox(m_Owner, 1);
        m_List->SetSize(476, 594);
        // The list deletes its rows, so a row pointer kept by a test is good only until the list
        // is emptied or rebuilt and the deferred deletion has run.
        m_List->SetOwnsEntries(true);
        m_Root.Show();
        // Clearing comes last, so neither an earlier test nor the building of these windows adds
        // to a test's counts.
        s_FactionRowsHeard.clear();
    }

    // Windows must go before the layouts they were built from. The global manager is cleared
    // first, then the queue, then the tree, and the deferred list is run before the two layout
    // stores are emptied.
    void TearDown() override
    {
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // The list takes the row over, and the same pointer comes back in its own type so a test can
    // go on with it. Laying the rows out at once gives the new row its place before anything is
    // sent to it.
    template <class TRow>
    TRow* Add(TRow* row)
    {
        m_List->AddEntry(row, 0, true);
        m_List->LayoutRows();
        return row;
    }

    // The picker is a child of the root, so the teardown deletes it. Its resources are loaded
    // here, before any request for it is queued. Tests that need a row to find no picker must not
    // call this first.
    CColorPickerWnd* MakePicker()
    {
        auto* picker = new CColorPickerWnd(&m_Root);
        picker->LoadResources();
        return picker;
    }

    // The popup manager's turns until the picker shows (or gives up).
    void ShowQueued(const CColorPickerWnd& picker)
    {
        // Showing takes more than one update, and the limit of ten ends the loop for a picker that
        // never shows. The loop reports nothing itself, so a caller that depends on the picker
        // asserts that it is visible.
        for (int32_t pass = 0; pass < 10 && picker.IsHidden(false); ++pass) {
            m_Manager.Update();
        }
    }

    MWin m_Root;
    COrvanePopupManager m_Manager;
    MWin* m_Owner = nullptr;            // a child of m_Root
    CCustomListBox* m_List = nullptr;   // the owner's child; owns its rows
};
} // namespace

TEST_F(CustomizeFactionRowsTest, BothRowsBuildFromTheirLayoutsWithTheirControlsAnsweringForThem)
{
    // The log is opened before the rows are made, so it also catches warnings from loading their
    // layouts.
    CTestLog log;
    auto* ability = Add(new CCustomizeFactionAbilityEntryWnd(m_List));
    auto* color = Add(new CCustomizeFactionColorEntryWnd(m_List));
    const struct
    {
        classEditFieldWin* row;
        uint32_t controls;
        std::vector<uint32_t> answering;   // send their messages to the row, take the pointer
        uint32_t tinted;
    } rows[] = {{ability, CCustomizeFactionAbilityEntryWnd::CONTROL_COUNT, {1, 2, 3}, 3},
                {color, CCustomizeFactionColorEntryWnd::CONTROL_COUNT, {1}, 2}};
    for (const auto& expected : rows) {
        SCOPED_TRACE(expected.row->GetName());
        for (uint32_t index = 0; index < expected.controls; ++index) {
            EXPECT_NE(expected.row->GetControl(index), nullptr) << index;
        }
        // Control 0 is the row's background, and the row takes its size from it. The list stacks
        // rows by that size.
        const MWin* back = expected.row->GetControl(0);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(expected.row->GetWidth(), back->GetWidth());
        EXPECT_EQ(expected.row->GetHeight(), back->GetHeight());
        for (uint32_t index : expected.answering) {
            const MWin* control = expected.row->GetControl(index);
            ASSERT_NE(control, nullptr);
            // Ownership by the row is what brings a control's clicks to the row's own
            // HandleMessage. A control that let the pointer through would never send any.
            EXPECT_EQ(control->GetOwner(), expected.row) << index;
            EXPECT_FALSE(control->IsMouseTransparent()) << index;
        }
        EXPECT_TRUE(expected.row->GetControl(expected.tinted)->IsTintEnabled());
    }
    EXPECT_EQ(ability->GetName(), std::string("CustomFactionAbilityEntry"));
    EXPECT_EQ(color->GetName(), std::string("CustomFactionColorEntry"));
    // A colour row has no entry until SetUp gives it one, and -1 stands for that.
    EXPECT_EQ(color->GetColorIndex(), -1);
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
}

TEST_F(CustomizeFactionRowsTest, AnAbilityRowShowsItsOptionTicksOnAChangeAndDimsWhileLocked)
{
    using R = CCustomizeFactionAbilityEntryWnd;
    SmartPtr<CAbilityBonusOption> option = MakeFactionOption("Test_Frail_Weak", "Test_Frailty", -2);
    // The count is taken before the row holds the option, so the end of the test can show that the
    // row gave back each reference it took.
    const int32_t held = option->GetRefCount();
    auto* row = Add(new R(m_List));
    // A row without an option must answer too: it costs 0 and has no name, which is a null pointer
    // and not an empty string.
    EXPECT_EQ(row->GetCost(), 0);
    EXPECT_EQ(row->GetOptionName(), nullptr);
    row->SetOption(option.Get());
    EXPECT_EQ(row->GetOption(), option.Get());
    EXPECT_STREQ(row->GetStaticText(R::CONTROL_TITLE), "Test_Frail_Weak");
    EXPECT_STREQ(row->GetStaticText(R::CONTROL_VALUE), "-2");
    EXPECT_EQ(row->GetCost(), -2);
    EXPECT_STREQ(row->GetOptionName(), "Test_Frail_Weak");
    {
        SmartPtr<CToolTipData> tip;
        // The tip pointer lives only in this block. The card refers to the option, so a card still
        // held at the end of the test would spoil the reference count check there.
        tip.Attach(row->GetControl(R::CONTROL_BACK)->GetToolTipData());
        const auto* card = dynamic_cast<const CAbilityBonusOptionInfoCard*>(tip.Get());
        ASSERT_NE(card, nullptr) << "the back's tooltip is the option's card";
        EXPECT_EQ(card->GetOption(), option.Get());
        EXPECT_EQ(card->GetUnit(), nullptr);
    }

    // Only a change answers 1; any non-zero is checked.
    const struct
    {
        int32_t value;
        int32_t changed;
        int32_t checked;
    } steps[] = {{0, 0, 0}, {1, 1, 1}, {1, 0, 1}, {7, 0, 1}, {0, 1, 0}};
    // The steps run in order on one row. After 1, the 7 changes nothing because the row is checked
    // already, and IsChecked still answers 1 and not 7.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.value);
        EXPECT_EQ(row->SetChecked(step.value), step.changed);
        EXPECT_EQ(row->IsChecked(), step.checked);
        EXPECT_EQ(IsTickShown(*row, R::CONTROL_CHECKBOX), step.checked != 0);
    }

    // Locking dims the box; the row's own disabling is the lock, so the row
    // window stays enabled and still becomes the hot row.
    row->SetLocked(1);
    EXPECT_EQ(row->IsLocked(), 1);
    EXPECT_EQ(row->GetControl(R::CONTROL_CHECKBOX)->GetTintColor(), R::LOCKED_TINT);
    row->SetDisabled(false, true);
    EXPECT_EQ(row->IsLocked(), 0);
    EXPECT_EQ(row->GetControl(R::CONTROL_CHECKBOX)->GetTintColor(), R::UNLOCKED_TINT);
    row->SetDisabled(true, true);
    EXPECT_EQ(row->IsLocked(), 1);
    // SetDisabled(true) was turned into the lock, so the window itself reports that it is enabled.
    // A window that was really disabled could not be counted on to take the hover message sent
    // next.
    EXPECT_FALSE(row->IsDisabled());
    EXPECT_EQ(row->HandleMessage(row, MakeMWinMessage(MWIN_HOVER, 0), 0, 0), 1);
    EXPECT_EQ(m_List->GetHotEntry(), row);

    // Emptied, the row lets the option and its card go.
    row->SetOption(nullptr);
    EXPECT_STREQ(row->GetStaticText(R::CONTROL_TITLE), "");
    EXPECT_EQ(row->GetCost(), 0);
    // The count is back at its starting value, so neither the row nor its tooltip card still holds
    // the option.
    EXPECT_EQ(option->GetRefCount(), held);
}

TEST_F(CustomizeFactionRowsTest, ALockedRowSwallowsClicksAndAnUnlockedOneSelectsOncePerClick)
{
    SmartPtr<CAbilityBonusOption> option = MakeFactionOption("Test_Might_Great", "Test_Might", 3);
    auto* row = Add(new CCustomizeFactionAbilityEntryWnd(m_List));
    row->SetOption(option.Get());

    // The lock is tested before any unlocked click, while the owner has heard nothing, so one
    // reported selection is enough to fail the test.
    row->SetLocked(1);
    for (int32_t click = 0; click < 2; ++click) {
        EXPECT_EQ(ClickFactionRow(*row), 1);
    }
    EXPECT_FALSE(row->IsSelected());
    EXPECT_EQ(CountFactionRowsHeard(CCustomListBox::MSG_ROW_SELECTED), 0u) << "a locked row is never activated";
    EXPECT_EQ(row->IsChecked(), 0);

    row->SetLocked(0);
    // The click number is also the expected count: after the third click the owner has heard three
    // selections, although the row was selected from the first one on.
    for (size_t click = 1; click <= 3; ++click) {
        EXPECT_EQ(ClickFactionRow(*row), 1);
        EXPECT_TRUE(row->IsSelected());
        EXPECT_EQ(CountFactionRowsHeard(CCustomListBox::MSG_ROW_SELECTED), click);
    }

    // In a list of several selections a second click deselects, unheard.
    s_FactionRowsHeard.clear();
    // The row is still selected from the clicks above. Without this the first click in the new
    // mode would deselect it and the two halves of the check would swap.
    m_List->ClearSelection();
    m_List->SetSelectionFlags(CCustomListBox::SELECT_MULTIPLE);
    EXPECT_EQ(ClickFactionRow(*row), 1);
    EXPECT_TRUE(row->IsSelected());
    EXPECT_EQ(ClickFactionRow(*row), 1);
    EXPECT_FALSE(row->IsSelected());
    // Two clicks leave one report, the one for selecting.
    EXPECT_EQ(CountFactionRowsHeard(CCustomListBox::MSG_ROW_SELECTED), 1u);

    // Without the editor a toggle only flips the row, once per call.
    row->Toggle();
    EXPECT_EQ(row->IsChecked(), 1);
    row->Toggle();
    EXPECT_EQ(row->IsChecked(), 0);
}

TEST_F(CustomizeFactionRowsTest, OptionsConflictOnlyWithAnotherOptionOfTheSameBonusName)
{
    SmartPtr<CAbilityBonusOption> own = MakeFactionOption("Test_Might_Great", "Test_Might", 3);
    SmartPtr<CAbilityBonusOption> sibling = MakeFactionOption("Test_Might_Small", "TEST_might", 1);
    SmartPtr<CAbilityBonusOption> stranger = MakeFactionOption("Test_Lore_Wise", "Test_Lore", 1);
    // This copy has the same names as the row's own option but is another object. It conflicts and
    // the row's own option does not, so the two are told apart by identity and not by name.
    SmartPtr<CAbilityBonusOption> sameNameCopy = MakeFactionOption("Test_Might_Great", "Test_Might", 3);
    // Both loose options have an empty bonus name. The names are equal, yet sharing no bonus must
    // not count as a conflict, or options without a bonus would shut each other out.
    SmartPtr<CAbilityBonusOption> unbound = MakeFactionOption("Test_Loose", "", 1);
    SmartPtr<CAbilityBonusOption> unboundToo = MakeFactionOption("Test_Loose2", "", 1);
    auto* row = Add(new CCustomizeFactionAbilityEntryWnd(m_List));
    // This row never gets an option, so it must answer false even for an option that has a bonus.
    auto* empty = Add(new CCustomizeFactionAbilityEntryWnd(m_List));
    auto* loose = Add(new CCustomizeFactionAbilityEntryWnd(m_List));
    row->SetOption(own.Get());
    loose->SetOption(unbound.Get());
    const struct
    {
        const char* what;
        const CCustomizeFactionAbilityEntryWnd* row;
        const CAbilityBonusOption* other;
        bool conflicts;
    } cases[] = {
        {"the bonus named in another case", row, sibling.Get(), true},
        {"another definition of the same option", row, sameNameCopy.Get(), true},
        {"another bonus", row, stranger.Get(), false},
        {"the row's own option", row, own.Get(), false},
        {"no option", row, nullptr, false},
        {"a row without option", empty, own.Get(), false},
        {"options of no bonus", loose, unboundToo.Get(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.row->ConflictsWith(c.other), c.conflicts) << c.what;
    }
}

TEST_F(CustomizeFactionRowsTest, AColorRowShowsItsEntryAndSetsOnlyIt)
{
    using R = CCustomizeFactionColorEntryWnd;
    const struct
    {
        const char* name;
        int32_t entry;
    } rows[] = {{"FactionColor", CFactionConfig::COLOR_FACTION},
                {"Color4", CFactionConfig::COLOR_UNIT_METAL},
                {"Color7", CFactionConfig::COLOR_BUILDING_ROOF}};
    for (const auto& expected : rows) {
        SCOPED_TRACE(expected.name);
        // Each pass has a faction of its own, because SetColor changes it and the next pass needs
        // the untouched colours.
        SmartPtr<CFactionConfig> faction = MakeFactionWithColors();
        const int32_t held = faction->GetRefCount();
        auto* row = Add(new R(m_List));
        row->SetUp(expected.entry, expected.name, faction.Get(), nullptr, 0);
        // The row holds one reference of its own, so the faction stays alive for as long as the
        // row may write to it.
        EXPECT_EQ(faction->GetRefCount(), held + 1);
        EXPECT_EQ(row->GetColorIndex(), expected.entry);
        EXPECT_EQ(row->GetColorName(), expected.name);
        // Both sides look the text up by the same key, so the test follows the string table and
        // not one wording. The tooltip's key is the name with a suffix, such as "Color4_Tooltip".
        EXPECT_STREQ(row->GetStaticText(R::CONTROL_TITLE), FindGameText(R::STRING_TABLE, expected.name));
        const std::string tooltip = std::string(expected.name) + "_Tooltip";
        EXPECT_STREQ(row->GetControl(R::CONTROL_BACK)->GetToolTipText(),
                     FindGameText(R::STRING_TABLE, tooltip.c_str()));
        EXPECT_EQ(row->GetSwatchColor(), FactionEntryColor(*faction, expected.entry));

        // The entry takes the colour, nothing derives from it; the swatch
        // follows.
        std::vector<uint32_t> before;
        // All entries are copied before the change, so a colour that spilled over into any other
        // entry would be noticed.
        for (int32_t entry = 0; entry < CFactionConfig::NUM_PACKED_COLORS; ++entry) {
            before.push_back(faction->GetPackedColor(entry));
        }
        row->SetColor(1.0f, 0.5f, 0.0f, 1.0f);
        const uint32_t orange = PackFactionColor(1.0f, 0.5f, 0.0f, 1.0f);
        for (int32_t entry = 0; entry < CFactionConfig::NUM_PACKED_COLORS; ++entry) {
            EXPECT_EQ(faction->GetPackedColor(entry), entry == expected.entry ? orange : before[size_t(entry)])
                << entry;
        }
        EXPECT_EQ(row->GetSwatchColor(), orange);
    }
}

TEST_F(CustomizeFactionRowsTest, APairRowSetsSkinAndHairAndARowWithoutFactionSetsNothing)
{
    using R = CCustomizeFactionColorEntryWnd;
    SmartPtr<CFactionConfig> faction = MakeFactionWithColors();
    const uint32_t factionColor = faction->GetPackedColor(CFactionConfig::COLOR_FACTION);
    auto* pair = Add(new R(m_List));
    // The row names the faction colour as its entry, but the pair flag of 1 sends a new colour to
    // skin and hair instead. The faction colour, read above, must come through unchanged.
    pair->SetUp(CFactionConfig::COLOR_FACTION, "FactionColor", faction.Get(), nullptr, 1);
    EXPECT_EQ(pair->GetPairFlag(), 1);
    pair->SetColor(0.0f, 1.0f, 0.0f, 1.0f);
    const uint32_t green = PackFactionColor(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_UNIT_SKIN), green);
    EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_UNIT_HAIR), green);
    EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_FACTION), factionColor);

    auto* bare = Add(new R(m_List));
    // There is no faction to write to, so SetColor has to leave even the swatch alone. Otherwise
    // the row would show a colour that nothing holds.
    bare->SetUp(CFactionConfig::COLOR_UNIT_METAL, "Color4", nullptr, nullptr, 0);
    const uint32_t shown = bare->GetSwatchColor();
    bare->SetColor(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(bare->GetSwatchColor(), shown);
    EXPECT_EQ(bare->GetFaction(), nullptr);
}

// The picker opens on the swatch's colour with the row as its target; Apply
// hands the row the colour mixed, Cancel the colour the swatch had.
TEST_F(CustomizeFactionRowsTest, ThePickerAnswersTheRowWithTheMixedOrTheStartingColour)
{
    using R = CCustomizeFactionColorEntryWnd;
    const uint32_t mixed = 0xFF40C020u;
    // One picker serves both passes, so the second also shows that the first left nothing behind
    // in it.
    CColorPickerWnd* picker = MakePicker();
    for (const bool apply : {true, false}) {
        SCOPED_TRACE(apply ? "Apply" : "Cancel");
        SmartPtr<CFactionConfig> faction = MakeFactionWithColors();
        const uint32_t start = faction->GetPackedColor(CFactionConfig::COLOR_UNIT_METAL);
        auto* row = Add(new R(m_List));
        row->SetUp(CFactionConfig::COLOR_UNIT_METAL, "Color4", faction.Get(), nullptr, 0);

        // The length is read first because the new request goes to the end, and its index is then
        // the old length.
        const size_t waiting = m_Manager.GetQueueLength();
        ASSERT_EQ(row->OpenColorPicker(), 1);
        ASSERT_EQ(m_Manager.GetQueueLength(), waiting + 1);
        EXPECT_EQ(m_Manager.GetRequestAt(waiting).m_PopupId, POPUP_KIND_COLOR_PICKER);
        ShowQueued(*picker);
        ASSERT_FALSE(picker->IsHidden(false));
        // The row is a window and a pick target at once, and the two bases may lie at different
        // addresses. The cast makes sure that the target's address is compared.
        EXPECT_EQ(picker->GetColorTarget(), static_cast<IColorPickTarget*>(row));
        EXPECT_EQ(picker->GetCurrentColor(), start);
        EXPECT_EQ(picker->GetNewColor(), start);
        EXPECT_EQ(picker->GetChannelName(), "Color4");
        // Shown, the picker is not opened again.
        const size_t queued = m_Manager.GetQueueLength();
        // A refusal answers 0 and leaves the queue as it was, so repeated clicks on the row cannot
        // stack up pickers.
        EXPECT_EQ(row->OpenColorPicker(), 0);
        EXPECT_EQ(m_Manager.GetQueueLength(), queued);

        // The colour is mixed in both passes, so Cancel has something to throw away. Without it,
        // Cancel would pass even if it handed over the mixed colour.
        picker->SetNewColor(mixed);
        if (apply) {
            picker->Apply();
        } else {
            picker->Cancel();
        }
        const uint32_t expected = apply ? mixed : start;
        EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_UNIT_METAL), expected);
        EXPECT_EQ(row->GetSwatchColor(), expected);
        // Either answer ends the link to the row. A picker that kept it would hold a pointer to a
        // row that is deleted a few lines further on.
        EXPECT_EQ(picker->GetColorTarget(), nullptr);
        // The row goes while this pass's faction still exists, and the next pass starts with an
        // empty list.
        m_List->RemoveAllEntries();
        RunDeferredDeletion(1);
    }
}

TEST_F(CustomizeFactionRowsTest, ARowClosedWhileThePickerShowsIsNotAnswered)
{
    CColorPickerWnd* picker = MakePicker();
    SmartPtr<CFactionConfig> faction = MakeFactionWithColors();
    const uint32_t start = faction->GetPackedColor(CFactionConfig::COLOR_FACTION);
    auto* row = Add(new CCustomizeFactionColorEntryWnd(m_List));
    row->SetUp(CFactionConfig::COLOR_FACTION, "FactionColor", faction.Get(), nullptr, 0);
    ASSERT_EQ(row->OpenColorPicker(), 1);
    ShowQueued(*picker);
    // The row is deleted while the picker is visible and has it as its target. The row itself must
    // withdraw from the picker, as the picker would otherwise call a deleted object on Apply.
    m_List->RemoveAllEntries();
    RunDeferredDeletion(1);
    EXPECT_EQ(picker->GetColorTarget(), nullptr);
    picker->SetNewColor(0xFF123456u);
    // Apply now has no target. The test's own pointer keeps the faction alive, so its colour can
    // still be read to show that nothing was written.
    picker->Apply();
    EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_FACTION), start);
}

TEST_F(CustomizeFactionRowsTest, WithoutAPickerOrAPopupManagerTheRowOpensNothing)
{
    SmartPtr<CFactionConfig> faction = MakeFactionWithColors();
    auto* row = Add(new CCustomizeFactionColorEntryWnd(m_List));
    row->SetUp(CFactionConfig::COLOR_FACTION, "FactionColor", faction.Get(), nullptr, 0);
    // This has to come before MakePicker, as it is the only moment in the test without a picker.
    EXPECT_EQ(row->OpenColorPicker(), 0) << "no picker";
    CColorPickerWnd* picker = MakePicker();
    SetOrvanePopupManager(nullptr);
    EXPECT_EQ(row->OpenColorPicker(), 0) << "no popup manager";
    // A picker exists this time, but with no manager to show it the row must not be left behind as
    // its target.
    EXPECT_EQ(picker->GetColorTarget(), nullptr);
    SetOrvanePopupManager(&m_Manager);
    // The manager object lived on while its global was unset, so its own queue can show that no
    // request reached it by another way.
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
}

TEST_F(CustomizeFactionRowsTest, TheRaceBoxCarriesItsFlagsTextsAndNameAndQueuesAsTheNameBox)
{
    // The arguments are the flag for writing a race file, the flag for finishing and the default
    // name. The two flags have different values here, so a mix-up would show.
    SmartPtr<CNameRaceMessageData> made(new CNameRaceMessageData(1, 0, "Wolves"));
    EXPECT_EQ(made->GetWriteRaceFile(), 1);
    EXPECT_EQ(made->GetFinish(), 0);
    EXPECT_EQ(made->GetMessageText(), FindGameText(CNameRaceMessageData::STRING_TABLE, "NameRaceMessage"));
    EXPECT_EQ(made->GetPicture(), CNameRaceMessageData::PICTURE);
    EXPECT_EQ(made->GetNameText(), "Wolves");
    EXPECT_EQ(made->GetNameFlag(), 1);
    EXPECT_EQ(made->GetRandomNameFlag(), 1);
    EXPECT_EQ(made->GetStyle(), MESSAGE_BOX_STYLE_OK);

    const struct
    {
        int32_t write;
        int32_t finish;
        const char* text;
        // The last case passes 5 and 9 as flags and both must be stored as 1. A null name becomes
        // an empty string, so whoever reads the record never meets a null.
        const char* name;
    } cases[] = {{1, 0, "Wolves", "Wolves"}, {0, 1, nullptr, ""}, {5, 9, "Iron", "Iron"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenRaceNameBox(c.write, c.finish, c.text);
        ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
        // The request and the record in it belong to the queue, so they are used only until the
        // request is removed at the end of the pass.
        const CPopupRequest& request = m_Manager.GetRequestAt(0);
        EXPECT_EQ(request.m_PopupId, POPUP_KIND_NAME_BOX);
        const auto* record = dynamic_cast<const CNameRaceMessageData*>(request.GetMessageData());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetWriteRaceFile(), c.write != 0 ? 1 : 0);
        EXPECT_EQ(record->GetFinish(), c.finish != 0 ? 1 : 0);
        EXPECT_EQ(record->GetNameText(), c.name);
        // Each pass leaves the queue empty, which is why the next one can expect a length of 1 and
        // look at index 0.
        m_Manager.RemoveRequestAt(0);
    }
    SetOrvanePopupManager(nullptr);
    OpenRaceNameBox(1, 0, "Wolves");   // no manager: nothing, no crash
    SetOrvanePopupManager(&m_Manager);
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
}

// The editor opened as the workshop opens it, over the sample's races and
// bonuses, with a user folder of the test's own.
class CustomizeFactionRowsInEditorTest : public CustomizeFactionRowsTest
{
protected:
    // The base makes the root and the manager that the editor needs. The preferences and the user
    // folder are both placed in the test's scratch folder before the editor is opened, so its
    // files stay there.
    void SetUp() override
    {
        CustomizeFactionRowsTest::SetUp();
        SetPrefs(std::make_unique<CPrefs>(m_User.Write("Prefs.ini", ""), 0));
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        RegisterGameControls();
        SetGamePresentation(&m_Presentation);
        m_Editor = new CCustomizeFactionWnd(&m_Root);
        m_Editor->SetUserFolder(m_User.Path());
        // A generator that always answers 0 makes each random choice of the editor the same from
        // run to run.
        m_Editor->SetRandomGenerator([]() { return 0; });
        OpenCustomizeFaction(CCustomizeFactionWnd::MODE_WORKSHOP);
        // As with the picker, showing takes several updates, and the limit keeps an editor that
        // never opens from hanging the test.
        for (int32_t pass = 0; pass < 20 && m_Editor->IsHidden(false); ++pass) {
            m_Manager.Update();
        }
        // A fatal failure in SetUp skips the test's body, so the tests below can use m_Editor
        // without checking that it is open.
        ASSERT_FALSE(m_Editor->IsHidden(false));
        // Whatever else was queued while the editor opened is dropped. Otherwise it could take the
        // turns in which a test waits for its picker.
        while (m_Manager.GetQueueLength() > 0) {
            m_Manager.RemoveRequestAt(0);
        }
    }

    // The base teardown deletes the editor with the rest of the tree, and the global pointer to it
    // must be null after that. The presentation and the preferences are withdrawn last, so they
    // are still there while the windows close.
    void TearDown() override
    {
        CustomizeFactionRowsTest::TearDown();
        EXPECT_EQ(g_pCustomizeFactionWnd, nullptr);
        SetGamePresentation(nullptr);
        SetPrefs(nullptr);
    }

    // Returns the first entry that is a TRow and that the test accepts, or null when the list is
    // absent or has none. Entries of other types are skipped. The pointer is stale once the editor
    // builds its list again, so tests look the row up anew.
    template <class TRow>
    TRow* FindRow(bool (*matches)(const TRow&)) const
    {
        const CCustomListBox* list = m_Editor->GetOptionList();
        for (uint32_t index = 0; list != nullptr && index < list->GetEntryCount(); ++index) {
            auto* row = dynamic_cast<TRow*>(list->GetEntry(index));
            if (row != nullptr && matches(*row)) {
                return row;
            }
        }
        return nullptr;
    }

    CScratchFolder m_User;
    CRecordingPresentation m_Presentation;
    CCustomizeFactionWnd* m_Editor = nullptr;   // a child of m_Root
};

// The list's activation toggles the row through the editor's points: a
// strength of 3 spends a new faction's 3 points; a locked row stays as it
// is however often it is activated.
TEST_F(CustomizeFactionRowsInEditorTest, AnActivatedRowTogglesOnceThroughTheEditorsPoints)
{
    const auto great = [](const CCustomizeFactionAbilityEntryWnd& row) {
        // The name is null for a row without an option, and a std::string must not be built from
        // null, so that check comes first.
        return row.GetOptionName() != nullptr && std::string(row.GetOptionName()) == "FactionStrength_MasterBuilders";
    };
    const auto knighted = [](const CCustomizeFactionAbilityEntryWnd& row) {
        return row.GetOptionName() != nullptr && std::string(row.GetOptionName()) == "History_Knighted";
    };
    ASSERT_EQ(m_Editor->GetTab(), CCustomizeFactionWnd::TAB_STRENGTHS);
    ASSERT_EQ(m_Editor->GetPoints(), 3);
    // The plus sign turns the lambda, which captures nothing, into the plain function pointer that
    // FindRow takes.
    CCustomizeFactionAbilityEntryWnd* locked = FindRow<CCustomizeFactionAbilityEntryWnd>(+knighted);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->IsLocked(), 1) << "a strength of 5 is beyond 3 points";
    // A locked strength is clicked twice, and neither the row nor the points may move.
    for (int32_t click = 0; click < 2; ++click) {
        ClickFactionRow(*locked);
    }
    EXPECT_EQ(locked->IsChecked(), 0);
    EXPECT_EQ(m_Editor->GetPoints(), 3);

    const struct
    {
        int32_t checked;
        int32_t points;
    } clicks[] = {{1, 0}, {0, 3}, {1, 0}};
    // The points go from 3 to 0, back to 3 and to 0 again, so taking the strength back must refund
    // its whole cost.
    for (const auto& expected : clicks) {
        CCustomizeFactionAbilityEntryWnd* row = FindRow<CCustomizeFactionAbilityEntryWnd>(+great);
        ASSERT_NE(row, nullptr);
        // In the second pass no points are left, and the checked row must still be unlocked. If
        // its cost alone decided the lock, it could never be unchecked again.
        ASSERT_EQ(row->IsLocked(), 0);
        ClickFactionRow(*row);
        // The click may have rebuilt the list, so the row is looked up again instead of reading
        // the old pointer.
        row = FindRow<CCustomizeFactionAbilityEntryWnd>(+great);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->IsChecked(), expected.checked);
        EXPECT_EQ(m_Editor->GetPoints(), expected.points);
        // The faction is asked too, since a tick and a points total could be right while the
        // option never reached it.
        EXPECT_EQ(m_Editor->GetFaction()->HasAbilityBonusOption("FactionStrength_MasterBuilders"),
                  expected.checked != 0);
    }
}

// A colour picked for a row lands in the faction and the colour list is
// built again from it; a cancel leaves the colour the row had.
TEST_F(CustomizeFactionRowsInEditorTest, APickedColourRepaintsTheRebuiltListAndACancelRestoresIt)
{
    // The picker must exist before a row is clicked, as a row opens nothing without one.
    CColorPickerWnd* picker = MakePicker();
    m_Editor->SetTab(CCustomizeFactionWnd::TAB_COLORS);
    const auto metal = [](const CCustomizeFactionColorEntryWnd& row) {
        // Hidden rows are passed over, so the row found is one the player could click.
        return row.GetColorIndex() == CFactionConfig::COLOR_UNIT_METAL && !row.IsHidden(false);
    };
    CFactionConfig* faction = m_Editor->GetFaction();
    ASSERT_NE(faction, nullptr);
    const uint32_t start = faction->GetPackedColor(CFactionConfig::COLOR_UNIT_METAL);
    const struct
    {
        bool apply;
        uint32_t mixed;
        uint32_t after;
    } picks[] = {{false, 0xFF112233u, start}, {true, 0xFF40C020u, 0xFF40C020u}, {false, 0xFF998877u, 0xFF40C020u}};
    // The first cancel must leave the starting colour, the apply sets 0xFF40C020, and the last
    // cancel must return to that and not to the very first colour. This shows that each opening
    // takes its starting colour anew.
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.mixed);
        CCustomizeFactionColorEntryWnd* row = FindRow<CCustomizeFactionColorEntryWnd>(+metal);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(m_Editor->GetOptionList()->GetEntryCount(), 9u);
        // The list's activation opens the picker, as a click on the row does.
        ClickFactionRow(*row);
        ShowQueued(*picker);
        ASSERT_FALSE(picker->IsHidden(false));
        ASSERT_EQ(picker->GetColorTarget(), static_cast<IColorPickTarget*>(row));
        picker->SetNewColor(pick.mixed);
        if (pick.apply) {
            picker->Apply();
        } else {
            picker->Cancel();
        }
        EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_UNIT_METAL), pick.after);
        // The answer has already replaced the rows, so from here on the old pointer is compared
        // but never read through.
        CCustomizeFactionColorEntryWnd* rebuilt = FindRow<CCustomizeFactionColorEntryWnd>(+metal);
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_NE(rebuilt, row) << "the list is built again";
        EXPECT_EQ(rebuilt->GetSwatchColor(), pick.after);
        EXPECT_EQ(m_Editor->GetOptionList()->GetEntryCount(), 9u);
        // The old row is released only after the comparison above. Had it been freed earlier, a
        // new row could have been given the same address and looked like the old one.
        RunDeferredDeletion(1);
    }
}

// A name the box refuses, or a cancel, makes no race even while the editor
// waits for one.
TEST_F(CustomizeFactionRowsInEditorTest, ACancelOrARefusedNameMakesNoRace)
{
    // The count is taken first because the sample's own races are loaded already, so only a change
    // in it means anything.
    const int32_t races = GetRaceTypeCount();
    const struct
    {
        const char* text;
        int32_t result;
    } answers[] = {{"Wolfkin", MESSAGE_BOX_RESULT_CANCEL},
                   {"   ", MESSAGE_BOX_RESULT_OK},
                   {"", MESSAGE_BOX_RESULT_OK},
                   {"A name far longer than twenty letters", MESSAGE_BOX_RESULT_OK}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.text);
        SmartPtr<CNameRaceMessageData> record(new CNameRaceMessageData(1, 0, "Wolves"));
        // The answer is given to the record directly, with no box on the screen. The record asks
        // for a race file to be written, so nothing but the result or the name stands in the way
        // of a race.
        record->OnResult(answer.text, answer.result);
        EXPECT_EQ(GetRaceTypeCount(), races);
        SmartPtr<CRaceType> race;
        // The search uses the trimmed name, since that is the form a race made from this answer
        // would carry. Looking for the untrimmed text could miss it.
        race.Attach(FindRaceTypeByName(TrimMessageBoxName(answer.text).c_str()));
        EXPECT_FALSE(race);
    }
}
