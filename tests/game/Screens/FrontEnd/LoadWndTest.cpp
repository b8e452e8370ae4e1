#include "game/Screens/FrontEnd/LoadWnd.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TimeStamp.h"
#include "engine/Core/ZipWriter.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/LoadEntryWnd.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSaveListItem.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "tests/TestPaths.h"
#include "tests/game/Screens/FrontEnd/RoutedClicks.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr const char* LOAD_TEST_EXTENSION = ".OrvSav";
constexpr int32_t LOAD_TEST_DELETE = CLoadWnd::ROLE_DELETE;
constexpr int32_t LOAD_TEST_CANCEL = CLoadWnd::ROLE_CANCEL;
constexpr int32_t LOAD_TEST_LOAD = CLoadWnd::ROLE_LOAD;
constexpr int32_t LOAD_TEST_SAVE = CLoadWnd::ROLE_SAVE;

// What the caller heard, and the name the dialog offered while it heard it.
struct SLoadTestAnswer
{
    int32_t action = 0;
    std::string text;
    std::string typedName;   // "(null)" when GetTypedName answered null
    SmartPtr<CCoreRefCount> object;
};

// The window that opened the dialog: keeps every answer, and may act on
// one inside the call as the game's screens do (delete the file).
class CLoadTestCaller : public classEditFieldWin
{
public:
    CLoadTestCaller() : classEditFieldWin(nullptr) {}

    void SetMessageData(CMessageData* data) override
    {
        const auto* answer = dynamic_cast<const CLoadWndReturnMessage*>(data);
        if (answer == nullptr) {
            return;
        }
        SLoadTestAnswer heard;
        heard.action = answer->GetAction();
        heard.text = answer->GetText();
        const CLoadWnd* dialog = GetLoadWnd();
        const char* typed = dialog != nullptr ? dialog->GetTypedName() : nullptr;
        heard.typedName = typed != nullptr ? typed : "(null)";
        heard.object = answer->GetEntryObject();
        m_Answers.push_back(heard);
        if (m_OnAnswer) {
            m_OnAnswer(*answer);
        }
    }

    std::vector<SLoadTestAnswer> m_Answers;
    std::function<void(const CLoadWndReturnMessage&)> m_OnAnswer;
};

// The install's layouts and tables, the game's popup manager over a plain
// root with the dialog made as the shell makes it, and a saved-game manager
// over a scratch folder whose saves are written by the game's save archive.
class LoadWndTest : public ::testing::Test
{
protected:
    LoadWndTest() : m_Manager(&m_Root)
    {
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        for (const char* table : {"General", "SaveGames", "MapEditorWnd", "TileEditorWnd", "ParticalEditorWnd",
                                  "CustomizeCrestWnd", "MultiplayerGameListWnd"}) {
            GetStringTableManager().LoadFile((data + "/Data/English/" + table + ".str").c_str());
        }
        SetOrvanePopupManager(&m_Manager);
        auto saves = std::make_unique<CSaveGameFileManager>();
        saves->SetFolder(m_Folder.Path().c_str());
        saves->SetExtension(LOAD_TEST_EXTENSION);
        SetSaveGameFileManager(std::move(saves));
        m_Dialog = new CLoadWnd(&m_Root);
    }
    ~LoadWndTest() override
    {
        GetShellGameContext().SetGameType(0);
        SetSaveGameFileManager(nullptr);
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // A saved game as the game writes one: the archive's stream (a few kB
    // that do not compress), description and time in game, last written
    // ageSeconds ago.
    std::string WriteSave(const char* name, const char* description, int32_t hours, int32_t minutes,
                          int ageSeconds, const char* subFolder = nullptr)
    {
        std::string path;
        GetSaveGameFileManager()->MakeSavePath(subFolder, name, path);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        CSaveArchive archive(path.c_str(), 1, CSaveArchive::NO_BUILD_NUMBER, 0);
        archive.SetDescription(description);
        archive.SetTimeInGame(hours, minutes, 7);
        EXPECT_EQ(archive.SaveWith([](CSaveArchive* out) {
            uint32_t word = 12345;
            for (int i = 0; i < 600; ++i) {
                word = word * 1103515245u + 12345u;
                out->WriteUInt32(word);
            }
        }),
                  1);
        SetAge(path, ageSeconds);
        return path;
    }

    static void SetAge(const std::string& path, int ageSeconds)
    {
        std::error_code error;
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds), error);
    }

    // Opens the dialog as a screen would and lets the popup manager show it.
    void Open(int32_t kind, int32_t mode, int32_t role3, int32_t role2, int32_t role1, int32_t defaultButton,
              const char* name = "")
    {
        ASSERT_EQ(OpenLoadWnd(&m_Caller, kind, mode, role3, role2, role1, defaultButton, name), 1);
        m_Manager.Update();
        m_Manager.Update();
        ASSERT_FALSE(m_Dialog->IsHidden(false)) << "the install's layouts make the dialog";
    }
    void OpenSavedGames(int32_t mode)
    {
        Open(CLoadWnd::KIND_SAVED_GAMES, mode, mode == CLoadWnd::MODE_SAVE ? LOAD_TEST_SAVE : LOAD_TEST_LOAD,
             LOAD_TEST_DELETE, LOAD_TEST_CANCEL, 2);
    }

    void Click(uint32_t control) { m_Dialog->HandleMessage(m_Dialog, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0); }
    void DoubleClick()
    {
        m_Dialog->HandleMessage(m_Dialog, MakeMWinMessage(CCustomListBox::MSG_ROW_DOUBLE_CLICKED, 0), 0, 0);
    }
    // As the player's click selects: the list tells the dialog.
    void Select(uint32_t index)
    {
        CCustomListBox* list = m_Dialog->GetList();
        list->SetSelectedEntry(list->GetEntry(index), true, false);
    }
    void Type(const char* text)
    {
        m_Dialog->SetEntryField(CLoadWnd::CONTROL_NAME_FIELD, text, 0);
    }

    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        const CCustomListBox* list = m_Dialog->GetList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            const auto* row = dynamic_cast<const CLoadEntryWnd*>(list->GetEntry(i));
            titles.push_back(row != nullptr ? row->GetTitle() : "?");
        }
        return titles;
    }
    std::string SelectedTitle() const
    {
        const CLoadEntryWnd* row = m_Dialog->GetSelectedRow();
        return row != nullptr ? row->GetTitle() : "(none)";
    }
    std::string Label(uint32_t control) const
    {
        const MWin* button = m_Dialog->GetControl(control);
        return button != nullptr ? button->GetText() : "(missing)";
    }

    CScratchFolder m_Folder;
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CLoadTestCaller m_Caller;
    CLoadWnd* m_Dialog = nullptr;   // the root's tree deletes it
};
} // namespace

// Both folders in load mode, newest first; a row shows the file's name, its
// date on a 12-hour clock, the time played and the saved game's medallion,
// and holds the list item that names the file.
TEST_F(LoadWndTest, SavedGamesOfBothFoldersAreListedNewestFirst)
{
    WriteSave("Oldest", "three", 0, 0, 3000);
    WriteSave("Newest", "one", 2, 5, 10);
    WriteSave("Middle", "two", 0, 40, 600, "Campaign");
    OpenSavedGames(CLoadWnd::MODE_LOAD);

    EXPECT_EQ(Titles(), (std::vector<std::string>{"Newest", "Middle", "Oldest"}));
    const auto* row = dynamic_cast<const CLoadEntryWnd*>(m_Dialog->GetList()->GetEntry(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetImage(), "/Gfx/Medallions/Academy_Medallion.png");
    EXPECT_EQ(row->GetTimeInGameText(), "Time played: 02:05");
    EXPECT_EQ(row->GetStaticText(CLoadEntryWnd::CONTROL_DETAILS), row->GetDateText())
        << "the date shows in place of the time stamp";
    EXPECT_NE(row->GetDetails(), row->GetDateText()) << "the stamp stays the key";
    EXPECT_STREQ(row->GetToolTipText(), "one");
    const auto* item = dynamic_cast<const CGameSaveListItem*>(row->PeekHeldObject());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetPath(), m_Folder.File("Newest.OrvSav"));
    const auto* untimed = dynamic_cast<const CLoadEntryWnd*>(m_Dialog->GetList()->GetEntry(2));
    EXPECT_EQ(untimed->GetTimeInGameText(), "") << "no time played: the line keeps its text";
    EXPECT_STREQ(m_Dialog->GetStaticText(CLoadWnd::CONTROL_TITLE), "Load Game");
}

// Saving during a campaign offers only the campaign's own folder.
TEST_F(LoadWndTest, SavingInACampaignListsOnlyTheCampaignFolder)
{
    WriteSave("Free", "", 0, 0, 100);
    WriteSave("Chapter", "", 0, 0, 200, "Campaign");
    GetShellGameContext().SetGameType(2);
    OpenSavedGames(CLoadWnd::MODE_SAVE);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Chapter"}));
    EXPECT_STREQ(m_Dialog->GetStaticText(CLoadWnd::CONTROL_TITLE), "Save Game");

    m_Dialog->Hide(true);
    m_Manager.Update();
    OpenSavedGames(CLoadWnd::MODE_LOAD);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Free", "Chapter"}));
}

// A damaged and an empty file are left out with a warning and stay on
// disk; descriptions in 16-bit characters read, one whose length passes
// the entry's end leaves the row without a description.
TEST_F(LoadWndTest, BadSavesAreSkippedAndKept)
{
    WriteSave("Good", "fine", 0, 0, 50);
    const std::string damaged = m_Folder.Write("Damaged.OrvSav", std::string(3000, 'x'));
    const std::string empty = m_Folder.Write("Empty.OrvSav", "");
    auto wideSave = [&](const char* name, const std::vector<uint8_t>& description, int age) {
        const std::string path = m_Folder.File(std::string(name) + LOAD_TEST_EXTENSION);
        CZipWriter writer;
        EXPECT_TRUE(writer.Open(path.c_str()));
        // Bytes that do not compress: the file must reach a saved game's size.
        std::string stream(3000, '\0');
        uint32_t word = 777;
        for (char& c : stream) {
            word = word * 1103515245u + 12345u;
            c = char(word >> 24);
        }
        writer.AddData(stream.data(), stream.size(), nullptr, CSaveArchive::STREAM_ENTRY);
        writer.AddData(description.data(), description.size(), nullptr, CSaveArchive::DESCRIPTION_ENTRY);
        EXPECT_EQ(writer.Close(), 1);
        SetAge(path, age);
    };
    // Form 2, 16-bit characters: "Hé".
    wideSave("Wide", {2, 0, 0, 0, 2, 0, 0, 0, 'H', 0, 0xE9, 0}, 60);
    // Two characters claimed, three bytes there.
    wideSave("OddWide", {2, 0, 0, 0, 2, 0, 0, 0, 'H', 0, 'i'}, 70);

    CTestLog log;
    OpenSavedGames(CLoadWnd::MODE_LOAD);
    ASSERT_EQ(Titles(), (std::vector<std::string>{"Good", "Wide", "OddWide"}));
    EXPECT_EQ(log.Count("Damaged.OrvSav is no readable saved game; not listed"), 1u);
    EXPECT_EQ(log.Count("Empty.OrvSav holds only 0 bytes"), 1u);
    EXPECT_EQ(log.Count("WARNING: CGameSaveListItem"), 1u) << "the odd-length description";
    EXPECT_TRUE(std::filesystem::exists(damaged));
    EXPECT_TRUE(std::filesystem::exists(empty));
    const CCustomListBox* list = m_Dialog->GetList();
    EXPECT_STREQ(list->GetEntry(1)->GetToolTipText(), "H\xC3\xA9");
    const char* odd = list->GetEntry(2)->GetToolTipText();
    EXPECT_TRUE(odd == nullptr || odd[0] == '\0');
}

// Each kind's title in load and save mode, the labels of the roles (one
// outside 0..6 is Cancel), a hidden role 6, and Delete and Load greyed
// while nothing is listed (Save never).
TEST_F(LoadWndTest, TitlesAndButtonsFollowKindModeAndRoles)
{
    struct SCase
    {
        int32_t kind;
        int32_t mode;
        const char* title;
    };
    const SCase cases[] = {
        {CLoadWnd::KIND_NONE, CLoadWnd::MODE_LOAD, ""},
        {CLoadWnd::KIND_SAVED_GAMES, CLoadWnd::MODE_SAVE, "Save Game"},
        {CLoadWnd::KIND_ONLINE_SAVES, CLoadWnd::MODE_LOAD, "Load Game"},
        {CLoadWnd::KIND_MAPS, CLoadWnd::MODE_LOAD, "Load Map"},
        {CLoadWnd::KIND_MAPS, CLoadWnd::MODE_SAVE, "Save Map"},
        {CLoadWnd::KIND_TILE_DESIGNS, CLoadWnd::MODE_SAVE, "Save Tile Design"},
        {CLoadWnd::KIND_PARTICLE_EFFECTS, CLoadWnd::MODE_LOAD, "Load Particle Effect"},
        {CLoadWnd::KIND_CUSTOM_FACTIONS, CLoadWnd::MODE_SAVE, "Load Custom Faction"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.mode);
        Open(c.kind, c.mode, LOAD_TEST_LOAD, LOAD_TEST_DELETE, 9, -1);
        EXPECT_STREQ(m_Dialog->GetStaticText(CLoadWnd::CONTROL_TITLE), c.title);
        EXPECT_EQ(m_Dialog->GetRole(0), LOAD_TEST_CANCEL);
        EXPECT_EQ(Label(CLoadWnd::CONTROL_BUTTON_1), "Cancel");
        EXPECT_EQ(Label(CLoadWnd::CONTROL_BUTTON_2), "Delete");
        EXPECT_EQ(Label(CLoadWnd::CONTROL_BUTTON_3), "Load");
        // Only these two lists are this test's own (an empty folder, nothing).
        if (c.kind == CLoadWnd::KIND_NONE || c.kind == CLoadWnd::KIND_SAVED_GAMES) {
            EXPECT_TRUE(m_Dialog->IsControlDisabled(CLoadWnd::CONTROL_BUTTON_2));
            EXPECT_TRUE(m_Dialog->IsControlDisabled(CLoadWnd::CONTROL_BUTTON_3));
        }
        EXPECT_FALSE(m_Dialog->IsControlDisabled(CLoadWnd::CONTROL_BUTTON_1));
        Click(CLoadWnd::CONTROL_BUTTON_1);
        EXPECT_TRUE(m_Dialog->IsHidden(false)) << "role 9 acts as Cancel";
        EXPECT_EQ(m_Dialog->GetCaller(), nullptr);
        m_Manager.Update();
    }
    EXPECT_TRUE(m_Caller.m_Answers.empty()) << "Cancel answers nothing";

    Open(CLoadWnd::KIND_SAVED_GAMES, CLoadWnd::MODE_SAVE, LOAD_TEST_SAVE, CLoadWnd::ROLE_HIDDEN, LOAD_TEST_CANCEL, 2);
    EXPECT_TRUE(m_Dialog->IsControlHidden(CLoadWnd::CONTROL_BUTTON_2));
    EXPECT_FALSE(m_Dialog->IsControlDisabled(CLoadWnd::CONTROL_BUTTON_3)) << "Save needs no row";
    EXPECT_EQ(Label(CLoadWnd::CONTROL_BUTTON_3), "Save");
}

// Delete answers with the row, stays open and selects the row that took
// its place: the one before it for the last row, nothing for the only one.
TEST_F(LoadWndTest, DeleteReselectsTheRowThatTookItsPlace)
{
    WriteSave("A", "", 0, 0, 10);
    WriteSave("B", "", 0, 0, 20);
    WriteSave("C", "", 0, 0, 30);
    WriteSave("D", "", 0, 0, 40);
    m_Caller.m_OnAnswer = [](const CLoadWndReturnMessage& answer) {
        if (answer.GetAction() == CLoadWndReturnMessage::ACTION_DELETE) {
            EXPECT_EQ(GetSaveGameFileManager()->DeleteSave(answer.GetText().c_str(), nullptr), 1);
        }
    };
    OpenSavedGames(CLoadWnd::MODE_LOAD);
    ASSERT_EQ(Titles(), (std::vector<std::string>{"A", "B", "C", "D"}));

    struct SStep
    {
        uint32_t select;
        const char* deleted;
        std::vector<std::string> left;
        const char* selected;
    };
    const SStep steps[] = {
        {3, "D", {"A", "B", "C"}, "C"},    // the last row: the new last one
        {1, "B", {"A", "C"}, "C"},         // a middle row: the one moved up
        {0, "A", {"C"}, "C"},
        {0, "C", {}, "(none)"},            // the only row: nothing
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.deleted);
        Select(step.select);
        Click(CLoadWnd::CONTROL_BUTTON_2);
        ASSERT_FALSE(m_Caller.m_Answers.empty());
        EXPECT_EQ(m_Caller.m_Answers.back().action, CLoadWndReturnMessage::ACTION_DELETE);
        EXPECT_EQ(m_Caller.m_Answers.back().text, step.deleted);
        EXPECT_FALSE(m_Dialog->IsHidden(false));
        EXPECT_EQ(Titles(), step.left);
        EXPECT_EQ(SelectedTitle(), step.selected);
    }
    EXPECT_TRUE(m_Dialog->IsControlDisabled(CLoadWnd::CONTROL_BUTTON_2));
    EXPECT_TRUE(m_Dialog->IsControlDisabled(CLoadWnd::CONTROL_BUTTON_3));
    Click(CLoadWnd::CONTROL_BUTTON_2);
    Click(CLoadWnd::CONTROL_BUTTON_3);
    EXPECT_EQ(m_Caller.m_Answers.size(), 4u) << "nothing to delete or load";
}

// Save answers with the selected row only while the field holds its title;
// another name typed over it is a new file (no object). The typed name is
// readable inside the answer; an empty field without a row does nothing.
TEST_F(LoadWndTest, SaveNamesTheSelectedRowOnlyWhileItsTitleIsTyped)
{
    WriteSave("Keep", "", 0, 0, 10);
    WriteSave("Other", "", 0, 0, 20);
    struct SCase
    {
        const char* name;
        int32_t select;   // -1 none
        const char* typed;
        bool answered;
        const char* text;
        bool object;
    };
    const SCase cases[] = {
        {"row picked", 1, nullptr, true, "Other", true},
        {"another name typed over the row", 1, "Fresh", true, "Fresh", false},
        {"a new name", -1, "Fresh", true, "Fresh", false},
        {"nothing", -1, "", false, "", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Caller.m_Answers.clear();
        OpenSavedGames(CLoadWnd::MODE_SAVE);
        if (c.select >= 0) {
            Select(uint32_t(c.select));
            EXPECT_STREQ(m_Dialog->GetTypedName(), "Other") << "picking a row fills the name";
        }
        if (c.typed != nullptr) {
            Type(c.typed);
        }
        Click(CLoadWnd::CONTROL_BUTTON_3);
        ASSERT_EQ(m_Caller.m_Answers.size(), c.answered ? 1u : 0u);
        EXPECT_EQ(m_Dialog->IsHidden(false), c.answered);
        if (c.answered) {
            const SLoadTestAnswer& answer = m_Caller.m_Answers[0];
            EXPECT_EQ(answer.action, CLoadWndReturnMessage::ACTION_SAVE);
            EXPECT_EQ(answer.text, c.text);
            EXPECT_EQ(answer.typedName, c.text);
            EXPECT_EQ(answer.object != nullptr, c.object);
        }
        m_Dialog->Hide(true);
        m_Manager.Update();
    }
}

// The name field refuses the characters a file name cannot hold; in load
// mode it is not offered at all and a picked row leaves it alone.
TEST_F(LoadWndTest, TheNameFieldRefusesFileNameCharacters)
{
    WriteSave("Row", "", 0, 0, 10);
    OpenSavedGames(CLoadWnd::MODE_SAVE);
    auto* field = dynamic_cast<EntryField*>(m_Dialog->GetControl(CLoadWnd::CONTROL_NAME_FIELD));
    ASSERT_NE(field, nullptr);
    for (const char refused : std::string("<>:\"/\\%?|.,*")) {
        SCOPED_TRACE(refused);
        field->HandleKey(uint32_t(uint8_t(refused)));
        EXPECT_STREQ(m_Dialog->GetTypedName(), "");
    }
    field->HandleKey('a');
    field->HandleKey(' ');
    field->HandleKey('1');
    EXPECT_STREQ(m_Dialog->GetTypedName(), "a 1");
    m_Dialog->Hide(true);
    m_Manager.Update();

    OpenSavedGames(CLoadWnd::MODE_LOAD);
    Select(0);
    EXPECT_EQ(m_Dialog->GetTypedName(), nullptr);
    EXPECT_STREQ(m_Dialog->GetEntryFieldText(CLoadWnd::CONTROL_NAME_FIELD), "");
}

// A double click presses the default button: Load answers with the list
// item and closes. Without a default button it only clicks; the custom
// factions' Load does nothing.
TEST_F(LoadWndTest, DoubleClickPressesTheDefaultButton)
{
    const std::string path = WriteSave("Only", "", 0, 0, 10);
    Open(CLoadWnd::KIND_SAVED_GAMES, CLoadWnd::MODE_LOAD, LOAD_TEST_LOAD, LOAD_TEST_DELETE, LOAD_TEST_CANCEL, -1);
    Select(0);
    DoubleClick();
    EXPECT_TRUE(m_Caller.m_Answers.empty());
    EXPECT_FALSE(m_Dialog->IsHidden(false));
    m_Dialog->Hide(true);
    m_Manager.Update();

    OpenSavedGames(CLoadWnd::MODE_LOAD);
    Select(0);
    DoubleClick();
    ASSERT_EQ(m_Caller.m_Answers.size(), 1u);
    EXPECT_EQ(m_Caller.m_Answers[0].action, CLoadWndReturnMessage::ACTION_LOAD);
    EXPECT_EQ(m_Caller.m_Answers[0].text, "Only");
    const auto* item = dynamic_cast<const CGameSaveListItem*>(m_Caller.m_Answers[0].object.Get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetPath(), path);
    EXPECT_TRUE(m_Dialog->IsHidden(false));
    EXPECT_EQ(m_Dialog->GetCaller(), nullptr);
}

// The row's back found by name from the root and double clicked as the
// shell routes it: the first click selects the row, the second loads it.
TEST_F(LoadWndTest, ARoutedDoubleClickOnARowLoadsIt)
{
    WriteSave("Older", "", 0, 0, 100);
    WriteSave("Newer", "", 0, 0, 10);
    OpenSavedGames(CLoadWnd::MODE_LOAD);
    // Without a shell the layout's screen measures 0 x 0: the dialog goes
    // where a 1024 x 768 screen puts it.
    m_Root.SetSize(1024, 768);
    MWin* panel = m_Dialog->GetControl(CLoadWnd::CONTROL_DIALOG_BACK);
    ASSERT_NE(panel, nullptr);
    m_Dialog->SetChildRect(m_Dialog->GetControl(CLoadWnd::CONTROL_SCREEN_BACK), 1024, 768, 0, 0);
    m_Dialog->SetChildRect(panel, panel->GetWidth(), panel->GetHeight(), (1024 - panel->GetWidth()) / 2,
                           (768 - panel->GetHeight()) / 2);
    m_Root.RecalculateRects();
    CCustomListBox* list = m_Dialog->GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetEntryCount(), 2u);
    MWin* back = m_Root.FindDescendantByName("LoadWnd_Entry_Back");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back, list->GetEntry(0)->GetControl(CLoadEntryWnd::CONTROL_BACK));
    MWin* second = list->GetEntry(1)->GetControl(CLoadEntryWnd::CONTROL_BACK);
    RouteClickAtCentre(m_Root, *second, ERoutedClick::Left);
    EXPECT_EQ(SelectedTitle(), "Older");
    EXPECT_TRUE(m_Caller.m_Answers.empty());
    RouteClickAtCentre(m_Root, *back, ERoutedClick::Double);
    ASSERT_EQ(m_Caller.m_Answers.size(), 1u);
    EXPECT_EQ(m_Caller.m_Answers[0].action, CLoadWndReturnMessage::ACTION_LOAD);
    EXPECT_EQ(m_Caller.m_Answers[0].text, "Newer");
    EXPECT_TRUE(m_Dialog->IsHidden(false));
}

// Maps by display name with their size word; tile designs newest first,
// without the editors' copies, hidden designs and scratch designs.
TEST_F(LoadWndTest, MapsAndTileDesignsAreFilteredAndOrdered)
{
    // A registry of this test's own: other tests may leave theirs behind.
    DestroyMapManager();
    CTileDesignManager::ReleaseAllReferences();
    CTileDesignManager::UnloadAll();
    MapManager* maps = CreateMapManager();
    int existed = 0;
    for (const auto& [name, display, type] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"vale", "Vale", "SmallMaps"}, {"arch", "archipelago", "LargeMaps"}, {"tac", "Skirmish", "SmallMaps"}}) {
        CMultiplayerMapData* map = maps->FindOrAddMap(name, &existed);
        map->SetField("DisplayName", display);
        map->SetField("MapType", type);
        map->SetTactical(std::string(name) == "tac");
        map->Release();
    }
    Open(CLoadWnd::KIND_MAPS, CLoadWnd::MODE_LOAD, LOAD_TEST_LOAD, CLoadWnd::ROLE_HIDDEN, LOAD_TEST_CANCEL, 2);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"archipelago", "Vale"}));
    const auto* row = dynamic_cast<const CLoadEntryWnd*>(m_Dialog->GetList()->GetEntry(1));
    EXPECT_EQ(row->GetDetails(), "Small");
    EXPECT_NE(dynamic_cast<const CMultiplayerMapData*>(row->PeekHeldObject()), nullptr);
    m_Dialog->Hide(true);
    m_Manager.Update();
    DestroyMapManager();

    const std::string older = m_Folder.Write("older.xml", "<TileDesigns/>");
    const std::string newer = m_Folder.Write("newer.xml", "<TileDesigns/>");
    SetAge(older, 500);
    SetAge(newer, 5);
    std::vector<std::string> files = {older, newer};
    struct SDesign
    {
        const char* name;
        const char* display;
        int file;   // -1 none
        bool clone;
        bool hidden;
    };
    const SDesign designs[] = {
        {"TD_Old", "Old Well", 0, false, false},   {"TD_New", "New Shrine", 1, false, false},
        {"TD_Copy", "Copy", 1, true, false},       {"TD_Hidden", "Hidden", 1, false, true},
        {"Road_mapeditortd_1", "Scratch", 1, false, false}, {"tb_editable_tiledesign", "Editable", 1, false, false},
        // The editors' marks are matched as written: capitals make a
        // player's name.
        {"Road_MAPEDITORTD_2", "Capitals", 1, false, false},
    };
    for (const SDesign& d : designs) {
        CTileDesign* design = CTileDesignManager::CreateTileDesign(d.name, d.display, 1);
        ASSERT_NE(design, nullptr);
        design->SetPooledSourceFile(files[size_t(d.file)]);
        design->SetClone(d.clone ? 1 : 0);
        if (d.hidden) {
            design->SetField("IsHiddenFromEditor", "1");
        }
        design->Release();
    }
    CTestLog log;
    Open(CLoadWnd::KIND_TILE_DESIGNS, CLoadWnd::MODE_LOAD, LOAD_TEST_LOAD, CLoadWnd::ROLE_HIDDEN, LOAD_TEST_CANCEL,
         2);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"New Shrine", "Capitals", "Old Well"}));
    // Their default thumbnail names the data root ("\\Game\\..."): no
    // picture outside the data folders.
    EXPECT_EQ(log.Count("refused"), 0u) << log.Read();
    const auto* newest = dynamic_cast<const CLoadEntryWnd*>(m_Dialog->GetList()->GetEntry(0));
    EXPECT_FALSE(newest->GetDateText().empty());
    m_Dialog->Hide(true);
    m_Manager.Update();
    CTileDesignManager::ReleaseAllReferences();
    CTileDesignManager::UnloadAll();
}

// The row's date: the day's name (Sunday is 0), month/day/year and a
// 12-hour clock with am or pm straight after the minutes.
TEST(LoadEntryWnd, TheDateReadsOnATwelveHourClock)
{
    GetStringTableManager().LoadFile((std::string(GetTestDataDir()) + "/Data/English/SaveGames.str").c_str());
    struct SCase
    {
        uint16_t dayOfWeek;
        uint16_t hour;
        uint16_t minute;
        const char* text;
    };
    const SCase cases[] = {
        {0, 0, 5, "Sunday 3/9/2025 12:05am"},
        {1, 11, 59, "Monday 3/9/2025 11:59am"},
        {6, 12, 0, "Saturday 3/9/2025 12:00pm"},
        {3, 13, 7, "Wednesday 3/9/2025 01:07pm"},
        {5, 23, 30, "Friday 3/9/2025 11:30pm"},
    };
    CLoadEntryWnd row(nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        SDateTime time;
        time.year = 2025;
        time.month = 3;
        time.day = 9;
        time.dayOfWeek = c.dayOfWeek;
        time.hour = c.hour;
        time.minute = c.minute;
        row.SetDate(time);
        EXPECT_EQ(row.GetDateText(), c.text);
    }
    RunDeferredDeletion(1);
}
