/*
 * Exercises the screen where a player picks a sovereign, from the rows it lists to what it stores,
 * deletes and saves. The fixture writes a scratch user folder of sovereigns and factions, loads it
 * over the sample definitions and opens the screen through the popup manager. The tests then act
 * as a player would, by selecting rows, sending messages or routing clicks, and check the lists,
 * queued popups, preferences, game settings and files on disk. The popup manager, presentation,
 * preferences and layout index are installed globally, so set-up and tear-down order matters. The
 * one test outside the fixture only reads a design file from the source tree.
 */
#include "game/Screens/FrontEnd/ChooseSovereignWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/UserItemFiles.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/ChooseSovereignRows.h"
#include "game/Screens/FrontEnd/DeleteUnitTypeMessageData.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"
#include "tests/game/Screens/FrontEnd/RoutedClicks.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/FrontEnd/FrontEndScreenFixture.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The internal name, by which rows and definitions are looked up. The test of the unwritable file
// spells it out in the expected warning, and the script's own design must carry it too, so a
// change here has to be made in those places as well.
constexpr const char* USER_SOVEREIGN = "Sovereign_Maren";
// The design's file is named after its display name, not its internal name:
// deleting must rewrite this file.
constexpr const char* USER_SOVEREIGN_FILE = "Maren the Bold";

// Sovereigns of the user folder's Units and factions of its Race folder:
// the player's own design, one hidden from set-up, one of a custom
// faction, and one each for the factions that differ in strengths and
// weaknesses.
const char* const FACTIONS_XML = R"(<RaceConfigs>
  <RaceConfig InternalName="CustomFaction_Test"><DisplayName>Custom Test</DisplayName><ShortName>Custom</ShortName>
    <FactionType>Standard</FactionType><IsCustom>1</IsCustom><OriginalFaction>Faction_Brightwater</OriginalFaction>
    <HideInSetupLists>1</HideInSetupLists></RaceConfig>
  <RaceConfig InternalName="Faction_TestBoth"><DisplayName>Both</DisplayName><ShortName>Both</ShortName>
    <FactionType>Standard</FactionType><HideInSetupLists>1</HideInSetupLists>
    <SelAbilityBonusOption>History_Scholar</SelAbilityBonusOption>
    <SelAbilityBonusOption>History_Farmhand</SelAbilityBonusOption></RaceConfig>
  <RaceConfig InternalName="Faction_TestStrong"><DisplayName>Strong</DisplayName><ShortName>Strong</ShortName>
    <FactionType>Standard</FactionType><HideInSetupLists>1</HideInSetupLists>
    <SelAbilityBonusOption>History_Scholar</SelAbilityBonusOption></RaceConfig>
  <RaceConfig InternalName="Faction_TestWeak"><DisplayName>Weak</DisplayName><ShortName>Weak</ShortName>
    <FactionType>Standard</FactionType><HideInSetupLists>1</HideInSetupLists>
    <SelAbilityBonusOption>History_Farmhand</SelAbilityBonusOption></RaceConfig>
</RaceConfigs>)";

// A sovereign made from Aveline's design, written as the game writes the
// player's designs.
void WriteSovereign(const std::string& user, const char* name, const char* file,
                    std::initializer_list<std::pair<const char*, const char*>> fields, int32_t userDesigned)
{
    SmartPtr<CUnitType> source;
    source.Attach(FindUnitTypeByName("Sovereign_Brightwater"));
    // A fatal assertion in a helper returns from the helper alone: after a failure here SetUp
    // still goes on to its next step, and the test is reported as failed.
    ASSERT_TRUE(source);
    SmartPtr<CUnitType> copy(new CUnitType(source.Get()));
    copy->SetKeepAlive(0);   // no definition list holds it: it goes with the holder
    copy->SetInternalName(name, 0);
    copy->SetUserDesigned(userDesigned);
    // Applied after the copy is made, so each field given replaces what came from the source
    // design and the rest stays as copied.
    for (const auto& field : fields) {
        copy->SetField(field.first, field.second);
    }
    // The file lands in the Units folder under the name given here: for the player's design that
    // is "Units/Maren the Bold.xml", the path the deletion tests look for.
    ASSERT_EQ(copy->WriteDesignFile(user.c_str(), file, 1), S_OK);
}

// Gives the internal names in row order. A null list gives an empty vector, and a row of another
// type or without a unit type gives "?", so positions still match the list's own.
std::vector<std::string> Names(const CCustomListBox* list)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
        const auto* row = dynamic_cast<const CChooseSovereignAvailableEntryWnd*>(list->GetEntry(i));
        names.push_back(row != nullptr && row->GetUnitType() != nullptr ? row->GetUnitType()->GetInternalName() : "?");
    }
    return names;
}

// An exact comparison, case included, unlike the screen's own matching of the remembered
// sovereign.
bool Contains(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

// The sample data's definitions with the user folder's fixtures, the
// install's layouts and tables, the game's popup manager over a plain root
// and the screen opened through its popup kind, in a standard game.
class ChooseSovereignWndTest : public CFrontEndScreenTest
{
protected:
    // The manager is given the address of m_Root, which is declared before it and so is built
    // first and destroyed last. Swapping the two members would leave the manager with a root that
    // is not alive for its whole life.
    ChooseSovereignWndTest() : m_Manager(&m_Root) {}

    // The order counts: files are written before they are loaded, and the preferences, layouts,
    // presentation and manager are all in place before the screen is created and opened.
    void SetUp() override
    {
        const std::string user = m_User.Path();
        WriteSovereign(user, USER_SOVEREIGN, USER_SOVEREIGN_FILE,
                       {{"DisplayName", "Maren the Bold"}, {"IsSovereign", "1"}}, 1);
        WriteSovereign(user, "Sovereign_Hidden", "Hidden", {{"DisplayName", "Hidden"}, {"HideInSetupLists", "1"}}, 0);
        // Not user-designed, as the last argument is 0. When the networked list drops it, the
        // reason is therefore its custom faction and not the rule against the player's own
        // designs.
        WriteSovereign(user, "Sovereign_Custom", "Custom",
                       {{"DisplayName", "Custom"}, {"FactionToLead", "CustomFaction_Test"}}, 0);
        // Makes one sovereign for each faction, with the prefix put before the whole faction name:
        // Faction_TestBoth is led by "Sovereign_Faction_TestBoth", the name the header test
        // selects.
        for (const char* faction : {"Faction_TestBoth", "Faction_TestStrong", "Faction_TestWeak"}) {
            const std::string name = std::string("Sovereign_") + faction;
            WriteSovereign(user, name.c_str(), name.c_str(), {{"DisplayName", name.c_str()}, {"FactionToLead", faction}},
                           0);
        }
        m_User.Write("Race/Factions.xml", FACTIONS_XML);
        ASSERT_EQ(LoadUserUnitDesigns(user), 0u);
        ASSERT_EQ(LoadUserFactionFiles(user), 0u);
        // The preferences start from an empty file, so no sovereign is remembered when the screen
        // first opens. Each test gets its own object and cannot see what another one stored.
        SetPrefs(std::make_unique<CPrefs>(m_User.Write("Prefs.ini", ""), 0));
        // The game type belongs to the shared context and one test switches it to networked, so it
        // is set both here and in TearDown.
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        RegisterGameControls();
        SetGamePresentation(&m_Presentation);
        // Open queues its request through a free function but updates m_Manager directly, so
        // m_Manager has to be the installed manager by then.
        SetOrvanePopupManager(&m_Manager);
        m_Screen = new CChooseSovereignWnd(&m_Root);
        Open();
    }

    void TearDown() override
    {
        // The deferred deletions are run while the presentation is still installed, and the
        // windows are gone before the layout cache and index they were built from are cleared.
        // m_Screen must not be used after the root's children are deleted.
        SetOrvanePopupManager(nullptr);
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        SetGamePresentation(nullptr);
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetPrefs(nullptr);
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
    }

    // Through the popup kind, as the openers queue it: the first update
    // loads the layouts, the next shows the screen.
    void Open()
    {
        QueueGamePopup(6, nullptr, false);
        m_Manager.Update();
        m_Manager.Update();
    }

    // A snapshot: a test that refills the list has to call this again to see the new rows.
    std::vector<std::string> Listed() const { return Names(m_Screen->GetAvailableList()); }

    // Searches the list afresh on each call, so tests need not hold on to a row across a refill.
    // Gives null if no row has exactly this name.
    CChooseSovereignAvailableEntryWnd* Row(const char* name) const
    {
        CCustomListBox* list = m_Screen->GetAvailableList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CChooseSovereignAvailableEntryWnd*>(list->GetEntry(i));
            if (row != nullptr && row->GetUnitType() != nullptr &&
                std::string(row->GetUnitType()->GetInternalName()) == name) {
                return row;
            }
        }
        return nullptr;
    }

    // Goes through the list and not through SetSelectedUnitType, so the tests also cover the
    // screen's reaction to a changed selection.
    void Select(const char* name)
    {
        CChooseSovereignAvailableEntryWnd* row = Row(name);
        ASSERT_NE(row, nullptr) << name;
        m_Screen->GetAvailableList()->SetSelectedEntry(row, true, false);
    }

    // The texts of the information list's header rows, in order.
    std::vector<std::string> Headers() const
    {
        std::vector<std::string> texts;
        const CCustomListBox* list = m_Screen->GetInfoList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            // Large headers get a leading "*" to tell them from plain ones with the same text, and
            // rows that are neither kind are skipped. A faction with strengths only thus reads
            // "*Strong", "Strengths".
            if (const auto* header = dynamic_cast<const CChooseSovereignHeaderEntryWnd*>(list->GetEntry(i))) {
                texts.push_back(header->GetStaticText(CChooseSovereignHeaderEntryWnd::CONTROL_TEXT));
            } else if (const auto* large = dynamic_cast<const CChooseSovereignLargeHeaderEntryWnd*>(list->GetEntry(i))) {
                texts.push_back(std::string("*") + large->GetStaticText(CChooseSovereignLargeHeaderEntryWnd::CONTROL_TEXT));
            }
        }
        return texts;
    }

    // Sends the screen the message for a right-clicked row without any pointer position. The row
    // is turned into an MWin pointer before it becomes an integer, because the receiver can only
    // cast the integer back to the type it was made from.
    void RightClick(const char* name)
    {
        CChooseSovereignAvailableEntryWnd* row = Row(name);
        ASSERT_NE(row, nullptr) << name;
        m_Screen->HandleMessage(m_Screen, MakeMWinMessage(CCustomListBox::MSG_ROW_RIGHT_CLICKED, 0), 0,
                                reinterpret_cast<uintptr_t>(static_cast<MWin*>(row)));
    }

    // The deletion question queued last, answered.
    void AnswerDeletion(int32_t result)
    {
        CDeleteUnitTypeMessageData* question = nullptr;
        // There is no early exit, so with several questions in the queue the last one wins. The
        // answer goes straight to the question's callback, with no message box in between: the
        // tests use 1 to confirm and 2 to decline.
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            if (auto* data = dynamic_cast<CDeleteUnitTypeMessageData*>(m_Manager.GetRequestAt(i).GetMessageData())) {
                question = data;
            }
        }
        ASSERT_NE(question, nullptr);
        question->OnMessageBoxResult(nullptr, 0, result);
    }

    // The click message is handed directly to the screen, without passing through the button
    // itself.
    void PressNext()
    {
        m_Screen->HandleMessage(m_Screen, MakeMWinMessage(MWIN_BUTTON_CLICKED, CChooseSovereignWnd::CONTROL_NEXT), 0,
                                0);
    }

    CScratchFolder m_User;
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CRecordingPresentation m_Presentation;
    CChooseSovereignWnd* m_Screen = nullptr;   // a child of m_Root
};

TEST_F(ChooseSovereignWndTest, ListsTheSovereignsTheGameMayOffer)
{
    // A standard game offers the player's own design and the custom
    // faction's sovereign, never the hidden one; the row layouts came.
    std::vector<std::string> names = Listed();
    EXPECT_TRUE(Contains(names, USER_SOVEREIGN));
    EXPECT_TRUE(Contains(names, "Sovereign_Custom"));
    EXPECT_TRUE(Contains(names, "Sovereign_Brightwater"));
    EXPECT_FALSE(Contains(names, "Sovereign_Hidden"));
    EXPECT_FALSE(Contains(names, "Human_Female"));
    ASSERT_NE(Row(USER_SOVEREIGN), nullptr);
    EXPECT_GT(Row(USER_SOVEREIGN)->GetHeight(), 0);
    EXPECT_FALSE(m_Screen->IsHidden(false));

    // Online every peer must know the sovereign: no own designs, nothing of
    // a custom faction or of none, and no new sovereign.
    GetShellGameContext().SetGameType(IGameContext::GAME_NETWORKED);
    // The rows were made for a standard game, so the list is filled again under the new type
    // before it is read.
    m_Screen->FillAvailableList(nullptr);
    m_Screen->Refresh();
    names = Listed();
    EXPECT_FALSE(Contains(names, USER_SOVEREIGN));
    EXPECT_FALSE(Contains(names, "Sovereign_Custom"));
    EXPECT_FALSE(Contains(names, "Sovereign_Human_Male"));
    // Guards the checks above: an empty list would pass all of them.
    EXPECT_TRUE(Contains(names, "Sovereign_Brightwater"));
    EXPECT_TRUE(m_Screen->GetControl(CChooseSovereignWnd::CONTROL_NEW)->IsDisabled());
}

TEST_F(ChooseSovereignWndTest, SelectsTheRememberedSovereignElseTheFirstRow)
{
    struct SCase { const char* name; const char* remembered; const char* selected; };
    // Taken before the loop changes the selection. The cases keep pointers into this string, so it
    // has to outlive them and stay unmodified.
    const std::string first = Listed().empty() ? std::string() : Listed().front();
    const SCase cases[] = {
        {"remembered, any case", "sovereign_karthuun", "Sovereign_Karthuun"},
        {"hidden from set-up", "Sovereign_Hidden", first.c_str()},
        {"unknown", "Sovereign_Nobody", first.c_str()},
        {"none", "", first.c_str()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        GetPrefs()->SetString("RaceSetup", "LastSovereign", c.remembered);
        // Makes the screen choose its sovereign again from the preference just written. As the
        // first case leaves Sovereign_Karthuun selected, the later ones also show that a name with
        // no row leads back to the first row and does not keep the old selection.
        m_Screen->SetMessageData(nullptr);
        ASSERT_NE(m_Screen->GetSelectedUnitType(), nullptr);
        EXPECT_STREQ(m_Screen->GetSelectedUnitType()->GetInternalName(), c.selected);
        EXPECT_STREQ(m_Screen->GetStaticText(CChooseSovereignWnd::CONTROL_NAME),
                     m_Screen->GetSelectedUnitType()->GetDisplayName().c_str());
    }
}

TEST_F(ChooseSovereignWndTest, ShowsTheFactionItLeadsOrAStandardOne)
{
    Select("Sovereign_Karthuun");
    ASSERT_NE(m_Screen->GetFaction(), nullptr);
    EXPECT_STREQ(m_Screen->GetFaction()->GetInternalName(), "Faction_Karthuun");
    EXPECT_EQ(m_Screen->GetStaticText(CChooseSovereignWnd::CONTROL_FACTION_NAME),
              m_Screen->GetFaction()->GetDisplayName());

    // Leading no faction: the standard faction that names it, else the
    // first standard one shown in set-up.
    Select("Sovereign_Human_Male");
    SmartPtr<CFactionConfig> expected;
    // The expected faction comes from the shared rule itself, so this checks that the screen
    // follows the rule and not what the rule decides. The comparison is by pointer: it must be the
    // same faction object.
    expected.Attach(ChooseFactionForSovereign("Sovereign_Human_Male"));
    ASSERT_TRUE(expected);
    ASSERT_NE(m_Screen->GetFaction(), nullptr);
    EXPECT_EQ(m_Screen->GetFaction(), expected.Get());
}

TEST_F(ChooseSovereignWndTest, FactionHeadersFollowItsStrengthsAndWeaknesses)
{
    // The sample data has no weakness: one option costs less than nothing
    // for this test.
    SmartPtr<CAbilityBonusOption> weakness;
    // This is the registered option that the factions name and not a copy, which is why changing
    // its cost reaches the headers.
    weakness.Attach(FindAbilityBonusOption("History_Farmhand"));
    ASSERT_TRUE(weakness);
    // Kept as text, the form SetField takes, to be written back after the loop.
    const std::string cost = std::to_string(weakness->GetCost());
    weakness->SetField("Cost", "-2");
    struct SCase { const char* sovereign; std::vector<std::string> factionPart; };
    const SCase cases[] = {
        {"Sovereign_Faction_TestBoth", {"*Both", "Strengths", "Weaknesses"}},
        {"Sovereign_Faction_TestStrong", {"*Strong", "Strengths"}},
        {"Sovereign_Faction_TestWeak", {"*Weak", "Weaknesses"}},
        {"Sovereign_Karthuun", {"*Karthuun"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sovereign);
        Select(c.sovereign);
        std::vector<std::string> headers = Headers();
        // The sovereign's part ends with its abilities' header.
        const auto abilities = std::find(headers.begin(), headers.end(), "Abilities");
        // The next line steps one past this position, which is only valid if the header was found.
        ASSERT_NE(abilities, headers.end());
        // For Sovereign_Faction_TestBoth the headers end in "Abilities", "*Both", "Strengths",
        // "Weaknesses", and the three after "Abilities" are compared. Sovereign_Karthuun leaves
        // just "*Karthuun", so a faction with neither kind must get no empty section.
        EXPECT_EQ(std::vector<std::string>(abilities + 1, headers.end()), c.factionPart);
    }
    weakness->SetField("Cost", cost.c_str());
}

TEST_F(ChooseSovereignWndTest, NextStoresTheChoiceAndMovesToTheWorldSetUp)
{
    Select("Sovereign_Karthuun");
    PressNext();
    SmartPtr<CGameSettings> settings(GetShellGameContext().GetGameSettings());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->GetLocalPlayerSovereignName(), "Sovereign_Karthuun");
    EXPECT_EQ(settings->GetLocalPlayerFactionName(), "Faction_Karthuun");
    // The same key the screen reads when it picks the remembered sovereign, so the choice comes
    // back the next time it opens.
    EXPECT_EQ(GetPrefs()->GetString("RaceSetup", "LastSovereign", ""), "Sovereign_Karthuun");
    EXPECT_TRUE(m_Manager.IsPopupQueued(1));
    EXPECT_TRUE(m_Screen->IsHidden(false));
}

TEST_F(ChooseSovereignWndTest, NextWithNothingSelectedKeepsTheScreen)
{
    m_Screen->SetSelectedUnitType(nullptr);
    // A name no sovereign has: if Next stored anything at all, even an empty name, the last check
    // would show it.
    GetPrefs()->SetString("RaceSetup", "LastSovereign", "Sovereign_Untouched");
    PressNext();
    EXPECT_FALSE(m_Screen->IsHidden(false));
    EXPECT_FALSE(m_Manager.IsPopupQueued(1));
    EXPECT_EQ(GetPrefs()->GetString("RaceSetup", "LastSovereign", ""), "Sovereign_Untouched");
}

TEST_F(ChooseSovereignWndTest, RightClickAsksOnlyForThePlayersOwnDesign)
{
    // The refused case comes first, because once the player's own design has queued its question,
    // kind 61 would be found whatever this click did.
    RightClick("Sovereign_Brightwater");
    EXPECT_FALSE(m_Manager.IsPopupQueued(61));
    RightClick(USER_SOVEREIGN);
    EXPECT_TRUE(m_Manager.IsPopupQueued(61));
    // No: nothing changes.
    AnswerDeletion(2);
    EXPECT_TRUE(Contains(Listed(), USER_SOVEREIGN));
}

TEST_F(ChooseSovereignWndTest, DeletingRewritesTheDesignsOwnFileForGood)
{
    const std::string file = m_User.File(std::string("Units/") + USER_SOVEREIGN_FILE + ".xml");
    // Makes sure the path is the right one; otherwise the checks below could be looking at a file
    // that was never the design's.
    ASSERT_TRUE(std::filesystem::exists(file));
    RightClick(USER_SOVEREIGN);
    AnswerDeletion(1);
    EXPECT_FALSE(Contains(Listed(), USER_SOVEREIGN));
    // No second file under the internal name; its own file says so, and the
    // next start (the user folder read again) offers it no more.
    EXPECT_FALSE(std::filesystem::exists(m_User.File(std::string("Units/") + USER_SOVEREIGN + ".xml")));
    // Read from disk and not from the loaded definitions, to prove that the change was written.
    // Deleting keeps the file and its user-designed mark and clears only the sovereign flag.
    SmartPtr<CUnitType> reread;
    reread.Attach(CUnitType::ReadDesignFile(file.c_str()));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->IsSovereign(), 0);
    EXPECT_EQ(reread->IsUserDesigned(), 1);
    ASSERT_EQ(LoadUserUnitDesigns(m_User.Path()), 0u);
    m_Screen->FillAvailableList(nullptr);
    EXPECT_FALSE(Contains(Listed(), USER_SOVEREIGN));
}

TEST_F(ChooseSovereignWndTest, AnUnwritableDesignFileKeepsTheSovereignAndSaysSo)
{
    // A folder where the file was: nothing can write it, not even root.
    const std::string file = m_User.File(std::string("Units/") + USER_SOVEREIGN_FILE + ".xml");
    // The file has to go first, since a directory cannot be created where a file of that name
    // exists. The design was loaded in SetUp, so it stays listed without its file.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    CTestLog log;
    RightClick(USER_SOVEREIGN);
    AnswerDeletion(1);
    EXPECT_TRUE(Contains(Listed(), USER_SOVEREIGN));
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(USER_SOVEREIGN));
    ASSERT_TRUE(type);
    // A failed write must leave the loaded definition as it was. If the flag were cleared first,
    // the sovereign would vanish from the list now and be back after the next start.
    EXPECT_EQ(type->IsSovereign(), 1);
    EXPECT_EQ(log.Count("WARNING: Failed to create xml file to delete unit type Sovereign_Maren in choose "
                        "sovereign screen"),
              1u)
        << log.Read();
    // The deletion question is only queued, and the manager is not updated after that, so the one
    // box counted is the report of the failure.
    EXPECT_EQ(m_Presentation.Count("ShowMessageBox"), 1u);
}

TEST_F(ChooseSovereignWndTest, ThePreviewUnitNeverReachesASave)
{
    // A real world is needed here, as the test saves it while a preview unit exists.
    SHeadlessGameSetup setup;
    setup.mapName = "City_Test";
    setup.computerPlayers = 1;
    setup.humanFirstPlayer = true;
    setup.seed = 3;
    ASSERT_EQ(StartHeadlessGame(setup), 1);
    CWorld* world = GetWorld();
    ASSERT_NE(world, nullptr);
    Select("Sovereign_Karthuun");
    ASSERT_NE(m_Screen->GetPreview().PeekPreviewUnit(), nullptr);
    // Holds a reference, so the unit can still be asked whether it is destroyed after the screen
    // has let go of it.
    SmartPtr<CUnit> first(m_Screen->GetPreview().PeekPreviewUnit());
    Select("Sovereign_Brightwater");
    // The unit of the figure before is gone with it.
    EXPECT_TRUE(first->IsDestroyed());
    // Released before the save, so the test itself keeps no old unit around.
    first.Reset();
    // Without a live preview unit at this point, not finding it in the save would prove nothing.
    ASSERT_NE(m_Screen->GetPreview().PeekPreviewUnit(), nullptr);
    CSaveArchive archive("preview save", GAME_SAVE_VERSION, CWorld::SAVE_BUILD_NUMBER, 1);
    ASSERT_EQ(world->SaveGame(&archive), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(archive.GetBuffer(&bytes, &length), 1);
    // Built with an explicit length, because the save is binary: a zero byte would otherwise end
    // the string and cut the search short.
    const std::string saved(reinterpret_cast<const char*>(bytes), length);
    EXPECT_EQ(saved.find("CreateSovereignWnd_TempUnit"), std::string::npos);
    // Hidden, the screen keeps no unit.
    m_Screen->Hide(false);
    EXPECT_EQ(m_Screen->GetPreview().PeekPreviewUnit(), nullptr);
    EndHeadlessGame();
}

TEST(ChooseSovereignFixture, TheScriptsOwnSovereignReadsAsAPlayersDesign)
{
    // The front-end script copies it into its user folder and deletes it:
    // a user-designed sovereign whose file is not named after it.
    const std::string path = std::string(GetTestSourceDir()) + "/tools/data/frontend/Units/MarenTheBold.xml";
    SmartPtr<CUnitType> design;
    design.Attach(CUnitType::ReadDesignFile(path.c_str()));
    ASSERT_TRUE(design);
    EXPECT_STREQ(design->GetInternalName(), USER_SOVEREIGN);
    EXPECT_EQ(design->IsUserDesigned(), 1);
    EXPECT_EQ(design->IsSovereign(), 1);
    EXPECT_EQ(design->GetFactionToLead(), "Faction_Brightwater");
    EXPECT_FALSE(design->GetQuote().empty());
}

// The player's clicks routed from the root as the shell sends them: the
// list hands them to the row under the pointer and the row to its button,
// whose click must select the row and whose right click must ask to delete
// only the player's own design.
TEST_F(ChooseSovereignWndTest, RoutedClicksOnARowsButtonSelectItAndAskToDeleteTheOwnDesign)
{
    // Routed clicks are aimed at a position, so the root needs a size and the windows their
    // computed rectangles before the centre of a button means anything.
    m_Root.SetSize(1024, 768);
    m_Root.RecalculateRects();
    const auto clickButton = [&](const char* name, ERoutedClick kind) {
        CChooseSovereignAvailableEntryWnd* row = Row(name);
        ASSERT_NE(row, nullptr) << name;
        // A row scrolled out of the visible part of the list cannot be hit, so it is brought into
        // view first.
        m_Screen->GetAvailableList()->ScrollToEntry(row);
        ASSERT_FALSE(row->IsHidden(true)) << name;
        const MWin* button = row->GetControl(CChooseSovereignAvailableEntryWnd::CONTROL_BUTTON);
        ASSERT_NE(button, nullptr);
        RouteClickAtCentre(m_Root, *button, kind);
    };
    // If this sovereign were already selected, the left click below could do nothing and the test
    // would still pass.
    ASSERT_STRNE(m_Screen->GetSelectedUnitType()->GetInternalName(), "Sovereign_Karthuun");
    clickButton("Sovereign_Karthuun", ERoutedClick::Left);
    ASSERT_NE(m_Screen->GetSelectedUnitType(), nullptr);
    EXPECT_STREQ(m_Screen->GetSelectedUnitType()->GetInternalName(), "Sovereign_Karthuun");
    EXPECT_TRUE(Row("Sovereign_Karthuun")->IsSelected());

    // A right click on a sovereign that is not the player's has to be tried before the one that
    // queues the question, as the queue keeps no trace of which row asked.
    clickButton("Sovereign_Brightwater", ERoutedClick::Right);
    EXPECT_FALSE(m_Manager.IsPopupQueued(61));
    clickButton(USER_SOVEREIGN, ERoutedClick::Right);
    EXPECT_TRUE(m_Manager.IsPopupQueued(61));
}
