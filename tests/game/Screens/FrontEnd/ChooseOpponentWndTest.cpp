/*
 * Tests the screen on which the player picks computer opponents for a game being set up, and the
 * two functions that number their teams. The screen reads the settings' computer players when it
 * opens, turns them into chosen rows and lists the other sovereigns as available. Adding, removing
 * and editing then change the rows alone, and Done writes them back to the settings before it
 * checks them. The tests therefore compare three things: the rows, the stored settings and the
 * popup queue, where warnings and the next screen appear. Most input is sent as messages straight
 * to the screen or a row; the last test routes real clicks from the root.
 */
#include "game/Screens/FrontEnd/ChooseOpponentWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/UnitType.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/ChooseOpponentRows.h"
#include "game/Screens/FrontEnd/ChooseOpponentTeams.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/PlayerSettings.h"
#include "tests/TestPaths.h"
#include "tests/game/Screens/FrontEnd/FrontEndScreenFixture.h"
#include "tests/game/Screens/FrontEnd/RoutedClicks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The player's own sovereign gets the player's row and no opponent row, so no test may list it as
// an opponent.
constexpr const char* OWN_SOVEREIGN = "Sovereign_Brightwater";

// One computer player to put into the settings. Team 0 means that no team has been set, and 1 is
// the player's own team.
struct SOpponent
{
    const char* sovereign;
    int32_t team;
};

// The install's definitions, layouts and tables; a game being set up whose
// player leads OWN_SOVEREIGN; the game's popup manager over a plain root with
// the screen registered; the screen opened as the opponent set-up opens it.
class ChooseOpponentWndTest : public CFrontEndScreenTest
{
protected:
    // The layouts are scanned and the controls registered before the screen is made and opened.
    // The manager takes the address of m_Root, which is why m_Root is declared before it.
    ChooseOpponentWndTest() : m_Manager(&m_Root)
    {
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        SetOrvanePopupManager(&m_Manager);
        m_Settings = new CGameSettings();
        SmartPtr<CPlayerSettings> local;
        local.Attach(m_Settings->GetLocalPlayerSettings());
        local->SetSovereign(OWN_SOVEREIGN);
        // The context gets a plain pointer while m_Settings keeps its own reference; the
        // destructor clears the context again.
        GetShellGameContext().SetGameSettings(m_Settings.Get());
        m_Screen = new CChooseOpponentWnd(&m_Root);
    }
    // The global pointers to the settings and the manager go first, before the members they point
    // to. The windows follow, with deferred deletions run while the root still exists, and the
    // layout caches are cleared once no window is left.
    ~ChooseOpponentWndTest() override
    {
        GetShellGameContext().SetGameSettings(nullptr);
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    void AddOpponents(const std::vector<SOpponent>& opponents)
    {
        for (const SOpponent& opponent : opponents) {
            // Each stored opponent is Hard while Open() passes Normal, so a row's difficulty tells
            // whether it came from the settings or from the opener.
            m_Settings->AddComputerPlayer("", opponent.sovereign, "AIDiffLvl_Hard", opponent.team);
        }
    }

    // The first update loads the layouts, the next shows the screen.
    void Open(int32_t maxOpponents = -1)
    {
        // With the default of -1 the tests can add a third opponent freely. A failed assertion
        // below leaves only this helper, not the test that called it.
        OpenChooseOpponents(maxOpponents, "AIDiffLvl_Normal");
        m_Manager.Update();
        m_Manager.Update();
        ASSERT_FALSE(m_Screen->IsHidden(false)) << "the layouts are the install's";
        ASSERT_NE(m_Screen->GetOpponentList(), nullptr);
    }

    // Dereferences the list unchecked, so call it after Open().
    CCustomListBox& List() const { return *m_Screen->GetOpponentList(); }
    CChooseOpponentEntryWnd* Row(const char* sovereign) const { return m_Screen->FindRow(sovereign); }
    int32_t ListIndex(const CCustomListBoxEntry* row) const { return List().IndexOfEntry(row); }

    // The chosen opponents in the screen's own order, which is also the order in which Done stores
    // them.
    std::vector<std::string> ChosenNames() const
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < m_Screen->GetChosenCount(); ++i) {
            names.push_back(m_Screen->GetChosenRow(i)->GetUnitType()->GetInternalName());
        }
        return names;
    }

    std::vector<uint32_t> ChosenTeams() const
    {
        std::vector<uint32_t> teams;
        for (size_t i = 0; i < m_Screen->GetChosenCount(); ++i) {
            teams.push_back(m_Screen->GetChosenRow(i)->GetTeam());
        }
        return teams;
    }

    // Reads the settings and not the rows. Comparing it with ChosenNames() shows whether a change
    // is still pending or has been stored.
    std::vector<std::string> StoredSovereigns() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < m_Settings->GetComputerPlayerCount(); ++i) {
            SmartPtr<CPlayerSettings> player;
            player.Attach(m_Settings->GetComputerPlayerSettings(i));
            names.push_back(player->GetSovereign());
        }
        return names;
    }

    static bool IsAddRemoveGreyed(const CChooseOpponentEntryWnd* row)
    {
        return row->IsControlDisabled(CChooseOpponentEntryWnd::CONTROL_ADD_REMOVE);
    }

    // The texts of the warning boxes queued (popup kind 61), in order.
    std::vector<std::string> QueuedWarnings() const
    {
        std::vector<std::string> texts;
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            // Requests of other kinds share this queue, such as the opponent set-up that a
            // successful Done asks for, and are passed over.
            const CPopupRequest& request = m_Manager.GetRequestAt(i);
            if (request.m_PopupId == 61 && request.GetMessageData() != nullptr) {
                texts.push_back(request.GetMessageData()->GetMessageText());
            }
        }
        return texts;
    }

    // Fetches the text by its key, so that the tests do not depend on the wording in the table.
    static std::string Warning(const char* key)
    {
        return classEditFieldWin::GetTableString("Warnings", key, 0, 0);
    }

    // Sends the click message directly, with no mouse position or hit test involved.
    void PressDone() { m_Screen->HandleMessage(m_Screen, MakeMWinMessage(MWIN_BUTTON_CLICKED, 1), 0, 0); }
    void PressAddRemove(CChooseOpponentEntryWnd* row)
    {
        row->HandleMessage(row, MakeMWinMessage(MWIN_BUTTON_CLICKED, CChooseOpponentEntryWnd::CONTROL_ADD_REMOVE),
                           0, 0);
    }
    // Tells the screen of a selection as the list would. Captions are list entries too, which is
    // why the parameter is the base type.
    void SelectInList(CCustomListBoxEntry* row)
    {
        m_Screen->HandleMessage(m_Screen, MakeMWinMessage(CCustomListBox::MSG_ROW_SELECTED, 0), 0,
                                reinterpret_cast<uintptr_t>(row));
    }

    MWin m_Root;
    COrvanePopupManager m_Manager;
    SmartPtr<CGameSettings> m_Settings;
    CChooseOpponentWnd* m_Screen = nullptr;   // the root's tree deletes it
};
} // namespace

// Numbers already in range are kept and the rest take the smallest free ones from 2 up. In {9, 2}
// the 2 is held, so 9 becomes 3. Opponents sharing a high number stay together, as {8, 8, 2} gives
// {3, 3, 2}, but each unset team gets a number of its own: {0, 0, 7} gives {2, 3, 4}. A -1 read
// unsigned is a very large number and is packed like any high team.
TEST(ChooseOpponentTeams, UnsetAndHighTeamsArePackedIntoTheSmallestFreeNumbers)
{
    struct SCase { const char* name; std::vector<uint32_t> teams; std::vector<uint32_t> packed; };
    const SCase cases[] = {
        {"two unset and one high", {0, 0, 7}, {2, 3, 4}},
        {"already packed", {2, 3}, {2, 3}},
        {"all on the player's side", {1, 1}, {1, 1}},
        {"one unset", {0}, {2}},
        {"a high team below a kept one", {9, 2}, {3, 2}},
        {"allies stay allies", {8, 8, 2}, {3, 3, 2}},
        {"an unset team never joins a listed one", {5, 5, 0}, {2, 2, 3}},
        {"a negative team read unsigned", {uint32_t(-1), 2}, {3, 2}},
        {"none", {}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormalizeOpponentTeams(c.teams), c.packed);
    }
}

// The search starts at 2, because 1 is the player's team and joining it would make the newcomer an
// ally. With only 3 held the answer is the gap at 2; with 2, 3 and 4 held it goes past them to 5.
TEST(ChooseOpponentTeams, AnAddedOpponentTakesTheSmallestFreeTeamFromTwo)
{
    // In the first four cases chosen counts the newcomer in: no others gives 1, two others give 3.
    // The last case passes three held numbers with a count of 3, and the result must still be
    // free.
    struct SCase { const char* name; std::vector<uint32_t> others; size_t chosen; uint32_t team; };
    const SCase cases[] = {
        {"the first opponent", {}, 1, 2},
        {"teams 2 and 3 held of three", {2, 3}, 3, 4},
        {"a gap", {3}, 2, 2},
        {"the player's team is no gap", {1, 1}, 3, 2},
        {"every number held", {2, 3, 4}, 3, 5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PickFreeOpponentTeam(c.others, c.chosen), c.team);
    }
}

TEST_F(ChooseOpponentWndTest, TheSettingsTeamsArePackedAndShownOnTheChosenRowsInOrder)
{
    // The same teams as the first packing case, now passed through the settings and the screen: 0,
    // 0 and 7 become 2, 3 and 4.
    AddOpponents({{"Sovereign_Human_Male", 0}, {"Sovereign_Human_Female", 0}, {"Sovereign_Karthuun", 7}});
    Open();

    EXPECT_EQ(ChosenNames(),
              (std::vector<std::string>{"Sovereign_Human_Male", "Sovereign_Human_Female", "Sovereign_Karthuun"}));
    EXPECT_EQ(ChosenTeams(), (std::vector<uint32_t>{2, 3, 4}));
    // The player's row, the opponents' caption, the three, the available
    // caption, then every other candidate.
    ASSERT_NE(m_Screen->GetPlayerRow(), nullptr);
    EXPECT_STREQ(m_Screen->GetPlayerRow()->GetUnitType()->GetInternalName(), OWN_SOVEREIGN);
    EXPECT_EQ(ListIndex(m_Screen->GetPlayerRow()), 0);
    // Index 0 is the player and 1 the caption, so the three chosen rows take 2 to 4 and the second
    // caption 5. That makes six entries before the first available row.
    EXPECT_EQ(ListIndex(m_Screen->GetChosenRow(0)), 2);
    EXPECT_EQ(ListIndex(m_Screen->GetAvailableDivider()), 5);
    EXPECT_EQ(List().GetEntryCount(), 6u + m_Screen->GetAvailableCount());
    EXPECT_EQ(Row(OWN_SOVEREIGN), nullptr) << "the player's sovereign is no opponent";
    // The opened screen shows the first row, the player's.
    EXPECT_STREQ(m_Screen->GetStaticText(CChooseOpponentWnd::CONTROL_SOVEREIGN_NAME),
                 m_Screen->GetPlayerRow()->GetUnitType()->GetDisplayName().c_str());
    EXPECT_STREQ(m_Screen->GetChosenRow(0)->GetDifficulty(), "AIDiffLvl_Hard");
    EXPECT_STREQ(m_Screen->GetAvailableRow(0)->GetDifficulty(), "AIDiffLvl_Normal")
        << "a sovereign not chosen starts with the opener's difficulty";
}

TEST_F(ChooseOpponentWndTest, ASecondSettingOfOneSovereignAndAnUnknownOneAreDroppedAtDone)
{
    // Four settings give two rows: the second Human_Male has a row already and the unknown name
    // matches no sovereign. The settings still hold all four until Done replaces them.
    AddOpponents({{"Sovereign_Human_Male", 2}, {"Sovereign_Human_Male", 3}, {"NoSuchSovereign", 2},
                  {"Sovereign_Karthuun", 3}});
    Open();
    EXPECT_EQ(ChosenNames(), (std::vector<std::string>{"Sovereign_Human_Male", "Sovereign_Karthuun"}));

    PressDone();
    EXPECT_EQ(StoredSovereigns(), (std::vector<std::string>{"Sovereign_Human_Male", "Sovereign_Karthuun"}));
}

TEST_F(ChooseOpponentWndTest, AtTheLimitEveryAddIsGreyedAndRefusedUntilARemoval)
{
    AddOpponents({{"Sovereign_Human_Male", 2}, {"Sovereign_Karthuun", 3}});
    // The limit equals the number already chosen, so the screen opens full.
    Open(2);
    CChooseOpponentEntryWnd* candidate = m_Screen->GetAvailableRow(0);
    ASSERT_NE(candidate, nullptr);
    for (size_t i = 0; i < m_Screen->GetAvailableCount(); ++i) {
        EXPECT_TRUE(IsAddRemoveGreyed(m_Screen->GetAvailableRow(i)));
    }
    const uint32_t rows = List().GetEntryCount();
    // Calls the method directly, past the greyed button: it has to refuse by itself, return 0 and
    // leave both the row and the list as they were.
    EXPECT_EQ(m_Screen->AddOpponent(candidate), 0);
    EXPECT_EQ(m_Screen->GetChosenCount(), 2u);
    EXPECT_FALSE(candidate->IsChosen());
    EXPECT_EQ(List().GetEntryCount(), rows);

    PressAddRemove(Row("Sovereign_Karthuun"));
    EXPECT_EQ(m_Screen->GetChosenCount(), 1u);
    for (size_t i = 0; i < m_Screen->GetAvailableCount(); ++i) {
        EXPECT_FALSE(IsAddRemoveGreyed(m_Screen->GetAvailableRow(i)));
    }
    // The same row object is accepted now that one of the two places is free.
    EXPECT_EQ(m_Screen->AddOpponent(candidate), 1);
}

TEST_F(ChooseOpponentWndTest, TheOnlyChosenRowCannotBeRemovedAndNoneChosenIsRefusedAtDone)
{
    AddOpponents({{"Sovereign_Karthuun", 2}});
    Open();
    CChooseOpponentEntryWnd* only = Row("Sovereign_Karthuun");
    EXPECT_TRUE(IsAddRemoveGreyed(only));
    // The rule of keeping one opponent is held by the method as well as by the greyed button.
    EXPECT_EQ(m_Screen->RemoveOpponent(only), 0);
    EXPECT_TRUE(only->IsChosen());

    // Adding a second opponent must also refresh the first row's button, not just that of the row
    // clicked.
    PressAddRemove(Row("Sovereign_Human_Male"));
    EXPECT_FALSE(IsAddRemoveGreyed(only)) << "two chosen: either may go";

    // A game set up without any opponent.
    m_Screen->Hide(true);
    // The opponents are read on opening, so the screen is hidden first and opened again
    // afterwards. Hiding lets go of the rows, so the pointer above is not used from here on.
    m_Settings->ClearComputerPlayers();
    Open();
    EXPECT_EQ(m_Screen->GetChosenCount(), 0u);
    // Removal cannot bring the count to zero, so only empty settings lead to this refusal. The
    // warning is queued and the screen stays open.
    PressDone();
    EXPECT_EQ(QueuedWarnings(), std::vector<std::string>{Warning("OpponentWndNoOpponents")});
    EXPECT_FALSE(m_Screen->IsHidden(false));
}

TEST_F(ChooseOpponentWndTest, AnAddedRowTakesTheFreeTeamAboveTheCaptionAndARemovedOneHeadsTheAvailable)
{
    AddOpponents({{"Sovereign_Human_Male", 2}, {"Sovereign_Karthuun", 3}});
    Open();
    CChooseOpponentEntryWnd* added = Row("Sovereign_Human_Female");
    ASSERT_NE(added, nullptr);
    ASSERT_FALSE(added->IsChosen());

    PressAddRemove(added);
    ASSERT_TRUE(added->IsChosen());
    // Teams 2 and 3 are held by the two stored opponents, so the newcomer gets 4.
    EXPECT_EQ(added->GetTeam(), 4u);
    EXPECT_EQ(m_Screen->GetChosenRow(2), added);
    // A new opponent becomes the last of the chosen rows, directly above the available caption.
    EXPECT_EQ(ListIndex(added) + 1, ListIndex(m_Screen->GetAvailableDivider()));
    EXPECT_EQ(List().GetSelectedEntry(), added);
    EXPECT_STREQ(m_Screen->GetStaticText(CChooseOpponentWnd::CONTROL_SOVEREIGN_NAME),
                 added->GetUnitType()->GetDisplayName().c_str());

    CChooseOpponentEntryWnd* removed = Row("Sovereign_Human_Male");
    PressAddRemove(removed);
    EXPECT_FALSE(removed->IsChosen());
    EXPECT_EQ(removed->GetTeam(), 0u) << "a row not chosen holds no team";
    // A removed row is moved and not made anew: the same object now heads the available rows,
    // whatever place it had before.
    EXPECT_EQ(m_Screen->GetAvailableRow(0), removed);
    EXPECT_EQ(ListIndex(removed), ListIndex(m_Screen->GetAvailableDivider()) + 1);
    EXPECT_EQ(ChosenNames(), (std::vector<std::string>{"Sovereign_Karthuun", "Sovereign_Human_Female"}));
}

TEST_F(ChooseOpponentWndTest, DoneStoresTheChosenRowsAndAcceptsOnlyAnotherTeamThanThePlayers)
{
    struct SCase { const char* name; uint32_t team; bool accepted; };
    const SCase cases[] = {
        {"all in team 1", 1, false},
        {"one in team 2", 2, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Settings->ClearComputerPlayers();
        // Takes requests off until none is left. Otherwise a warning or set-up request from the
        // previous case would be counted in this one. It comes before Open(), which queues a
        // request of its own.
        while (m_Manager.RemoveRequestAt(0)) {
        }
        AddOpponents({{"Sovereign_Karthuun", 2}});
        Open();
        CChooseOpponentEntryWnd* row = Row("Sovereign_Karthuun");
        // Set on the row after opening, so the value meets no packing and team 1 arrives at Done
        // as given.
        row->SetTeam(c.team);
        row->SetDifficulty("AIDiffLvl_Expert");

        PressDone();
        // Storing comes before the check, so even the refused case leaves its team 1 in the
        // settings.
        ASSERT_EQ(m_Settings->GetComputerPlayerCount(), 1) << "stored whether valid or not";
        SmartPtr<CPlayerSettings> stored;
        stored.Attach(m_Settings->GetComputerPlayerSettings(0));
        EXPECT_EQ(stored->GetSovereign(), "Sovereign_Karthuun");
        EXPECT_EQ(stored->GetFaction(), "Faction_Karthuun");
        EXPECT_EQ(stored->GetDifficulty(), "AIDiffLvl_Expert");
        EXPECT_EQ(uint32_t(stored->GetTeam()), c.team);
        // Acceptance hides the screen and queues the opponent set-up. Refusal does neither and
        // queues the single-team warning.
        EXPECT_EQ(m_Screen->IsHidden(false), c.accepted);
        EXPECT_EQ(m_Manager.IsPopupQueued(POPUP_KIND_OPPONENT_SETUP), c.accepted);
        EXPECT_EQ(QueuedWarnings(), c.accepted ? std::vector<std::string>{}
                                               : std::vector<std::string>{Warning("OpponentWndSingleTeam")});
        // The refused case is still open here and has to be closed so that the next Open() reads
        // the new settings.
        m_Screen->Hide(true);
    }
}

TEST_F(ChooseOpponentWndTest, SelectingACaptionChangesNothingAndThePlayersRowShowsThePlayer)
{
    AddOpponents({{"Sovereign_Karthuun", 2}});
    Open();
    CChooseOpponentEntryWnd* opponent = Row("Sovereign_Karthuun");
    // The screen opens on the player's row, so an opponent is selected first. The last step then
    // has a different name to change back from.
    SelectInList(opponent);
    const std::string shown = m_Screen->GetStaticText(CChooseOpponentWnd::CONTROL_SOVEREIGN_NAME);
    ASSERT_EQ(shown, opponent->GetUnitType()->GetDisplayName());
    const uint32_t traits = m_Screen->GetTraitsList()->GetEntryCount();
    EXPECT_GT(traits, 0u) << "at least the faction's row";

    // A caption has no sovereign to show, so the name and the traits of the last real row must
    // stay.
    SelectInList(m_Screen->GetAvailableDivider());
    EXPECT_EQ(m_Screen->GetStaticText(CChooseOpponentWnd::CONTROL_SOVEREIGN_NAME), shown);
    EXPECT_EQ(m_Screen->GetTraitsList()->GetEntryCount(), traits);

    SelectInList(m_Screen->GetPlayerRow());
    EXPECT_EQ(m_Screen->GetStaticText(CChooseOpponentWnd::CONTROL_SOVEREIGN_NAME),
              m_Screen->GetPlayerRow()->GetUnitType()->GetDisplayName());
}

TEST_F(ChooseOpponentWndTest, NothingChosenReachesTheSettingsBeforeDone)
{
    AddOpponents({{"Sovereign_Human_Male", 2}, {"Sovereign_Karthuun", 3}});
    Open();
    // Makes one change of each kind: an opponent added, one removed, a team and a difficulty
    // altered. The settings must still read as they were added.
    PressAddRemove(Row("Sovereign_Human_Female"));
    PressAddRemove(Row("Sovereign_Human_Male"));
    Row("Sovereign_Karthuun")->SetTeam(1);
    Row("Sovereign_Karthuun")->SetDifficulty("AIDiffLvl_Expert");
    EXPECT_EQ(StoredSovereigns(), (std::vector<std::string>{"Sovereign_Human_Male", "Sovereign_Karthuun"}));
    SmartPtr<CPlayerSettings> karthuun;
    karthuun.Attach(m_Settings->GetComputerPlayerSettings(1));
    EXPECT_EQ(karthuun->GetTeam(), 3);
    EXPECT_EQ(karthuun->GetDifficulty(), "AIDiffLvl_Hard");

    // Hiding without Done drops the pending changes instead of storing them.
    m_Screen->Hide(true);
    EXPECT_EQ(StoredSovereigns(), (std::vector<std::string>{"Sovereign_Human_Male", "Sovereign_Karthuun"}));
    EXPECT_EQ(List().GetEntryCount(), 0u) << "a hidden screen lets go of its rows";
}

// The rows' controls found by name from the root (as a script finds a window
// to click) and clicked as the shell routes a click: the first shown
// Add / Remove button is the first opponent's (the player's row shows none),
// and the team and difficulty spinners step by their arrows.
TEST_F(ChooseOpponentWndTest, RowControlsFoundFromTheRootTakeRoutedClicks)
{
    AddOpponents({{"Sovereign_Human_Male", 2}, {"Sovereign_Karthuun", 3}});
    // Routed clicks go by position, so the root needs an area that the screen's controls can lie
    // in.
    m_Root.SetSize(1024, 768);
    Open();
    CChooseOpponentEntryWnd* first = Row("Sovereign_Human_Male");
    ASSERT_NE(first, nullptr);
    // Every opponent row has a button of this name, and the search returns the first one shown.
    // The assertion below makes sure it is the intended row's before it is clicked.
    MWin* button = m_Root.FindDescendantByName("Choose_Opponents_Ad_Remove_Button");
    ASSERT_EQ(button, first->GetControl(CChooseOpponentEntryWnd::CONTROL_ADD_REMOVE));
    RouteClickAtCentre(m_Root, *button, ERoutedClick::Left);
    EXPECT_FALSE(first->IsChosen());
    EXPECT_EQ(ChosenNames(), std::vector<std::string>{"Sovereign_Karthuun"});

    CChooseOpponentEntryWnd* added = Row("Sovereign_Human_Female");
    ASSERT_NE(added, nullptr);
    // An available row can lie below the visible part of the list, where it is hidden and cannot
    // take a click.
    List().ScrollToEntry(added);
    ASSERT_FALSE(added->IsHidden(true));
    RouteClickAtCentre(m_Root, *added->GetControl(CChooseOpponentEntryWnd::CONTROL_ADD_REMOVE), ERoutedClick::Left);
    EXPECT_EQ(ChosenNames(), (std::vector<std::string>{"Sovereign_Karthuun", "Sovereign_Human_Female"}));

    // The add and the removal have moved the rows, so this one is brought into view again before
    // its spinners are used.
    CChooseOpponentEntryWnd* karthuun = Row("Sovereign_Karthuun");
    List().ScrollToEntry(karthuun);
    ASSERT_FALSE(karthuun->IsHidden(true));
    const uint32_t team = karthuun->GetTeam();
    // Leaves room for the step down, which must not start at the lowest team.
    ASSERT_GE(team, 2u);
    MWin* teamDown = karthuun->FindDescendantByName("Choose_Opponents_Team_Spinner_BackDown");
    ASSERT_NE(teamDown, nullptr);
    RouteClickAtCentre(m_Root, *teamDown, ERoutedClick::Left);
    EXPECT_EQ(karthuun->GetTeam(), team - 1);

    ASSERT_STREQ(karthuun->GetDifficulty(), "AIDiffLvl_Hard");
    MWin* harder = karthuun->FindDescendantByName("Choose_Opponents_Difficulty_Spinner_BackUp");
    MWin* easier = karthuun->FindDescendantByName("Choose_Opponents_Difficulty_Spinner_BackDown");
    ASSERT_NE(harder, nullptr);
    ASSERT_NE(easier, nullptr);
    RouteClickAtCentre(m_Root, *easier, ERoutedClick::Left);
    const std::string stepped = karthuun->GetDifficulty();
    // Only a change is required, not a certain level. The step back up must then land on Hard
    // again, so the two arrows undo each other.
    EXPECT_NE(stepped, "AIDiffLvl_Hard");
    RouteClickAtCentre(m_Root, *harder, ERoutedClick::Left);
    EXPECT_STREQ(karthuun->GetDifficulty(), "AIDiffLvl_Hard");
}
