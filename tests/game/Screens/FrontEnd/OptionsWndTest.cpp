/*
 * Runs the whole options screen against a started shell and checks which rows it builds, what each
 * option changes in the game, and when it leaves, saves or asks for a restart. The fixture starts
 * the shell on scratch folders, and each test then makes the screen after it has set the device,
 * the command line or the preferences that the rows are built from. An option travels from the
 * control to the preferences and then through ApplyOption to the numbered options, the sound
 * system, the shell or the view, and the tests enter that path at different points. Much of this
 * state is global, so the fixture saves it first and puts it back last. Popups are never opened
 * for their own sake: the tests read the manager's queue to see what the screen asked for.
 */
#include "game/Screens/FrontEnd/OptionsWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EdgeScroll.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/GUI/ToolTipManager.h"
#include "game/DrawNodeOptions.h"
#include "game/Objects/QuickMove.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/PopupWindows.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Screens/FrontEnd/OptionsEntryWnd.h"
#include "game/Screens/FrontEnd/OptionsWndMessageData.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSaveListItem.h"
#include "game/Shell/OptionDefaults.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/Shell/ShellPresentation.h"
#include "game/Shell/WorldTint.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/platform/SoundSystem.h"
#include "platform/os/IniFile.h"
#include "platform/sound/RecordingSoundLibrary.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Popup kinds as the queue reports them, compared with the ids of the requests.
constexpr int32_t OPTIONS_TEST_MESSAGE_BOX = 61;
constexpr int32_t OPTIONS_TEST_TITLE = 3;
constexpr int32_t OPTIONS_TEST_MAIN_GAME = 59;
constexpr const char* OPTIONS_TEST_EXTENSION = ".OrvSav";

// The globals the screen changes, put back after each test: the other
// tests of the program start from the shell's own start.
struct SOptionsTestGlobals
{
    // The initialisers read the globals at the moment the object is made, so it has to be made
    // before anything in the fixture changes them.
    SDefColor tint = GetWorldTintColor();
    uint32_t toolTipsDelay = GetToolTipsDelay();
    float edgeSpeed = GetEdgeScrollSpeed();
    int32_t edgeDelay = GetEdgeScrollDelay();
    bool quickMove = IsQuickMove();
    bool scaleOnZoom = IsScaleOnZoom();
    SDrawNodeOptions drawOptions = GetDrawNodeOptions();
    int32_t closeZoom = GetMainMapViewShared().closeZoomAllowed;

    // Called after the screen, the shell and the preferences are gone, so nothing can apply an
    // option again over the values put back.
    void Restore() const
    {
        SetWorldTintColor(tint);
        SetToolTipsDelay(toolTipsDelay);
        SetEdgeScrollSpeed(edgeSpeed);
        SetEdgeScrollDelay(edgeDelay);
        SetQuickMove(quickMove);
        SetScaleOnZoom(scaleOnZoom);
        SetDrawNodeOptions(drawOptions);
        GetMainMapViewShared().closeZoomAllowed = closeZoom;
    }
};

// The game shell started on a scratch install and user folder (its own
// preferences and numbered options), the install's layouts and tables, the
// sound system over the recording library, an offline multiplayer client,
// the shell's presentation and the game's popup manager over a plain root.
// The draw manager is the null device's, started only by the tests that
// need a renderer. The screen is made by Build, after a test set its stage.
class OptionsWndTest : public NullDrawManagerTest
{
protected:
    // Members are built in the order of their declaration: the folder exists before the two
    // environment variables point into it, and both are set before the body creates the shell.
    OptionsWndTest()
        : m_User("SUNDERMOOR_USER_DIR", (m_Folder.Path() + "/user").c_str()),
          m_Registry("SUNDERMOOR_REGISTRY_DIR", (m_Folder.Path() + "/user").c_str()),
          m_Manager(&m_Root)
    {
        std::error_code error;
        m_OldDirectory = std::filesystem::current_path(error);
        // The overloads with an error code do not throw; a folder that could not be made shows up
        // in the tests that use it.
        std::filesystem::create_directories(m_Folder.Path() + "/install/Data", error);
        std::filesystem::create_directories(m_Folder.Path() + "/saves/Campaign", error);
        std::filesystem::current_path(m_Folder.Path() + "/install", error);
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        for (const char* table : {"OptionsWnd", "General", "SaveGames"}) {
            GetStringTableManager().LoadFile((data + "/Data/English/" + table + ".str").c_str());
        }
        // The shell registers itself and is then taken into the unique_ptr, so the fixture decides
        // when it is destroyed.
        CreateGameShell();
        m_Shell.reset(GetOrvaneShell());
        // The sound system works on the recording library, which is declared before it and
        // therefore outlives it.
        m_Sound = std::make_unique<CSoundSystem>(&m_Library);
        SetSoundSystem(m_Sound.get());
        SetOrvanePopupManager(&m_Manager);
        InstallShellPresentation();
        auto saves = std::make_unique<CSaveGameFileManager>();
        saves->SetFolder((m_Folder.Path() + "/saves").c_str());
        saves->SetExtension(OPTIONS_TEST_EXTENSION);
        // Writes a file of exactly the manager's minimum size in place of a real game, and returns
        // 1 for success as the manager's callback does.
        saves->SetSaveCallback([](const char* path) {
            std::ofstream out(path, std::ios::binary);
            out << std::string(CSaveGameFileManager::MIN_SAVE_FILE_BYTES, 'G');
            return out.good() ? 1 : 0;
        });
        SetSaveGameFileManager(std::move(saves));
    }

    ~OptionsWndTest() override
    {
        // The game context outlives the fixture, so a world left running or a campaign left set
        // would reach the next test.
        GetShellGameContext().SetWorldRunning(0);
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        SetSaveGameFileManager(nullptr);
        // The globals that point at members are cleared while those members still exist, and the
        // popup names are forgotten before the windows they stand for are deleted.
        RemoveShellPresentation();
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        // Deleting the children only queues part of the work; this call completes it while the
        // sound system, the shell and the preferences are still there.
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        m_Client.reset();
        // The global pointer goes before the object it points to.
        SetSoundSystem(nullptr);
        m_Sound.reset();
        m_Shell.reset();
        SetPrefsOptionTable(nullptr);
        SetPrefs(nullptr);
        m_Globals.Restore();
        std::error_code error;
        // The working directory lies inside the scratch folder, and Windows does not remove a
        // folder that is in use as one. The members, and with them the folder, are destroyed after
        // this body.
        std::filesystem::current_path(m_OldDirectory, error);
    }

    // The shell's start-up as the program runs it (the command line, then the
    // preferences) and the client.
    void StartShell(const char* commandLine = "")
    {
        // The command line comes first, as its switches decide which rows the screen builds later.
        m_Shell->ParseCommandLine(commandLine);
        m_Shell->LoadPreferences();
        // Made once and kept over a Rebuild, so a second start does not replace the client.
        if (!m_Client) {
            m_Client = std::make_unique<CMultiplayerClient>();
        }
    }

    // The screen made as the shell makes it, its rows built as on its first
    // showing; a screen made before goes first.
    void MakeScreen()
    {
        // The old screen has to be gone completely before the new one is made, which needs the
        // deferred deletion as well. On the first call there is nothing to delete.
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        m_Options = new COptionsWnd(&m_Root);
        // A message without data is enough to make the screen build its rows; the tests look at
        // them without showing the screen.
        m_Options->SetMessageData(nullptr);
    }

    void Build(const char* commandLine = "")
    {
        StartShell(commandLine);
        MakeScreen();
    }

    // An empty preferences file in place of the shell's.
    void UseEmptyPrefs(const char* name)
    {
        // Only the preferences are exchanged. The shell and its numbered options stay as they
        // were, so a key found in the new file was written after this call.
        SetPrefs(std::make_unique<CPrefs>(m_Folder.Write(name, ""), 0));
    }

    // A fresh shell and screen, as a new start of the program.
    void Rebuild(const char* commandLine)
    {
        // The screen goes while its shell still exists, then the option table and the shell. The
        // user folder stays the same, so this is a second start for the same user.
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        // Cleared so that nothing can use the deleted screen before Build makes the next one.
        m_Options = nullptr;
        SetPrefsOptionTable(nullptr);
        m_Shell.reset();
        CreateGameShell();
        m_Shell.reset(GetOrvaneShell());
        Build(commandLine);
    }

    CPrefs& Prefs() { return *GetPrefs(); }
    CPrefsOptionTable& Options() { return *GetPrefsOptionTable(); }

    // An entry that is no options row is listed as -1, so it breaks the comparison instead of
    // being left out. A missing list gives an empty result.
    std::vector<int32_t> RowIds(uint32_t list) const
    {
        std::vector<int32_t> ids;
        const CCustomListBox* box = m_Options->GetList(list);
        for (uint32_t i = 0; box != nullptr && i < box->GetEntryCount(); ++i) {
            const auto* row = dynamic_cast<const COptionsEntryWnd*>(box->GetEntry(i));
            ids.push_back(row != nullptr ? row->GetId() : -1);
        }
        return ids;
    }

    // Null both when no row has the id and when the row is of another kind; a test that needs the
    // spinner checks for it first.
    CSpinner* Spinner(int32_t id) const
    {
        auto* row = dynamic_cast<CTextSpinnerOptionsEntryWnd*>(m_Options->FindEntryById(id));
        return row != nullptr ? row->GetSpinner() : nullptr;
    }

    // Reads the texts by selecting every entry in turn, and the row applies each selection.
    // Afterwards the last entry is selected and the preferences may have changed, so the tests
    // read the selected text before they call this.
    std::vector<std::string> SpinnerTexts(int32_t id) const
    {
        std::vector<std::string> texts;
        CSpinner* spinner = Spinner(id);
        for (uint32_t i = 0; spinner != nullptr && i < spinner->GetValueCount(); ++i) {
            spinner->SetSelectedIndex(i);
            texts.emplace_back(spinner->GetSelectedText());
        }
        return texts;
    }

    // The kinds of the popups queued so far, in order.
    std::vector<int32_t> QueuedKinds() const
    {
        // Requests stay in the queue until a test removes them, so the result covers everything
        // asked for since the last EmptyQueue.
        std::vector<int32_t> kinds;
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            kinds.push_back(m_Manager.GetRequestAt(i).m_PopupId);
        }
        return kinds;
    }

    size_t CountQueued(int32_t kind) const
    {
        const std::vector<int32_t> kinds = QueuedKinds();
        return size_t(std::count(kinds.begin(), kinds.end(), kind));
    }

    void EmptyQueue()
    {
        while (m_Manager.GetQueueLength() > 0) {
            m_Manager.RemoveRequestAt(0);
        }
    }

    // A click on a checkbox row as the list hands it over.
    static void ClickRow(COptionsEntryWnd* row)
    {
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_NE(row, nullptr);
        // The row gets the message directly, with the number of its checkbox, so it need not be
        // visible or laid out as for a routed click.
        row->HandleMessage(row, MakeMWinMessage(MWIN_BUTTON_CLICKED, CCheckboxOptionsEntryWnd::CONTROL_CHECKBOX), 0,
                           0);
    }

    void ShowAndHide()
    {
        m_Options->Show();
        m_Options->Hide();
    }

    // The first member, so that its copies are taken before the shell exists.
    SOptionsTestGlobals m_Globals;
    CScratchFolder m_Folder;
    CScopedEnvironment m_User;
    CScopedEnvironment m_Registry;
    std::filesystem::path m_OldDirectory;
    MWin m_Root;
    // Works on the root window, which is declared before it and so is destroyed after it.
    COrvanePopupManager m_Manager;
    std::unique_ptr<COrvaneShell> m_Shell;
    platform::CRecordingSoundLibrary m_Library;
    std::unique_ptr<CSoundSystem> m_Sound;
    std::unique_ptr<CMultiplayerClient> m_Client;
    COptionsWnd* m_Options = nullptr;   // the root's tree deletes it
};
} // namespace

TEST_F(OptionsWndTest, ListsHoldTheirRowsInOrderAndEveryIdIsFoundInItsList)
{
    Build();
    // No renderer: no screen-size and no atlas row; the smoothing row with
    // its off entry only.
    const std::vector<int32_t> list1 = {0,  1,  2,  3,  4,  5,  10, 6,  42, 7,  8,  9,  11, 39,
                                        40, 41, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54};
    // The ids from 24 to 28 are missing on purpose: they belong to boxes of one row, which carries
    // the id 23. 21 and 61 need a renderer.
    const std::vector<int32_t> list2 = {12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23,
                                        55, 56, 57, 58, 59, 60, 62, 63, 64, 65, 66};
    const std::vector<int32_t> list3 = {29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 77, 78, 67};
    EXPECT_EQ(RowIds(1), list1);
    EXPECT_EQ(RowIds(2), list2);
    EXPECT_EQ(RowIds(3), list3);
    const std::vector<int32_t>* lists[] = {&list1, &list2, &list3};
    for (uint32_t list = 1; list <= 3; ++list) {
        // The screen counts its lists from 1, the array from 0.
        for (int32_t id : *lists[list - 1]) {
            COptionsEntryWnd* row = m_Options->FindEntryById(id);
            ASSERT_NE(row, nullptr) << id;
            EXPECT_EQ(row->GetId(), id);
            // The lookup by id has to return the very row that the list holds, not just one with
            // the same number.
            EXPECT_GE(m_Options->GetList(list)->IndexOfEntry(row), 0) << id;
        }
    }
    EXPECT_EQ(m_Options->FindEntryById(21), nullptr) << "no renderer, no screen size row";
    EXPECT_EQ(m_Options->FindEntryById(79), nullptr);
    EXPECT_EQ(m_Options->FindEntryById(-1), nullptr);
    // A script finds a row's controls by their names.
    EXPECT_NE(m_Root.FindDescendantByName("Opt_Chk_Display_Pedestrians_Options_CheckBox_Entry_Checkbox"), nullptr);
}


TEST_F(OptionsWndTest, CommandLineSwitchesDecideWhichRowsExist)
{
    struct SCase
    {
        const char* commandLine;
        std::vector<int32_t> present;
        std::vector<int32_t> absent;
    };
    // Without a switch the lighting rows from 68 to 76 are absent. "-BASIC" only takes rows away
    // (55, 58, 77 and 78), and "-DEBUGLIGHTING" only adds.
    const SCase cases[] = {
        {"", {19, 55, 58, 77, 78}, {68, 69, 70, 71, 72, 73, 74, 75, 76}},
        {"-BASIC", {19, 56, 57, 67}, {55, 58, 77, 78}},
        {"-DEBUGLIGHTING", {55, 68, 69, 70, 71, 72, 73, 74, 75, 76}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // The switches are read when the shell starts, so each case needs a new shell and not just
        // a new screen.
        Rebuild(c.commandLine);
        for (int32_t id : c.present) {
            EXPECT_NE(m_Options->FindEntryById(id), nullptr) << id;
        }
        for (int32_t id : c.absent) {
            EXPECT_EQ(m_Options->FindEntryById(id), nullptr) << id;
        }
    }
}

TEST_F(OptionsWndTest, SwitchesKeepTheirNumberedOptionEqualToThePreference)
{
    Build();
    struct SCase
    {
        int32_t id;
        int32_t option;
        const char* section;
        const char* key;
    };
    // The id of the row and the number of the option are unrelated: row 1 stands for option 7, and
    // row 39 for option 0. The ids from 24 to 28 can be applied although they have no row of their
    // own.
    const SCase cases[] = {
        {1, 7, "GameOptions", "AutoTurn"},
        {4, 11, "GameOptions", "AutoSelectNextUnit"},
        {5, 38, "GameOptions", "AutoStationNewUnits"},
        {6, 28, "GameOptions", "TutorialPopups"},
        {7, 8, "GameOptions", "AutoSave"},
        {10, 42, "GameOptions", "AllowUnitBattleMovementWithinTile"},
        {12, 41, "Display", "ShowResearchAndTaxInfo"},
        {13, 22, "Display", "ShowFactionPowerWnd"},
        {14, 23, "Display", "ShowTerrainWnd"},
        {15, 1, "Display", "DrawGrid"},
        {16, 2, "Display", "DrawMoveRadius"},
        {20, 13, "Display", "Shadows"},
        {23, 30, "Display", "DisplayHUD"},
        {24, 34, "Display", "ShowGoodieHutHUDs"},
        {25, 36, "Display", "ShowMonsterLairHUDs"},
        {26, 35, "Display", "ShowNPCHUDs"},
        {27, 33, "Display", "ShowQuestHUDs"},
        {28, 37, "Display", "ShowResourceHUDs"},
        {39, 0, "Setup", "SkipIntro"},
        {40, 19, "GameOptions", "ZoomCityBuildMode"},
        {41, 20, "GameOptions", "ManualImprovementPlacement"},
        {43, 10, "GameOptions", "FollowSelectedUnit"},
        {46, 3, "Display", "SnapBack"},
        {47, 6, "Display", "SmartPlayerColors"},
        {48, 40, "GameOptions", "HighlightCursor"},
        {49, 18, "GameOptions", "ZoomToCursor"},
        {55, 16, "Display", "ClothMapOnly"},
        {56, 32, "Display", "ShowPointOfInterestHUDsInCloth"},
        {57, 31, "Display", "ShowTileYields"},
        {67, 17, "Display", "FastMapTransition"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Taken from the option's current value, so that applying has to change something. A fixed
        // 1 would also pass where the option already stood at 1 and nothing was applied.
        const int32_t flipped = Options().GetBoolOption(c.option) != 0 ? 0 : 1;
        Prefs().SetInt(c.section, c.key, flipped);
        m_Options->ApplyOption(c.id, 1);
        // Applying copies the preference and does not toggle, so the second call below, this time
        // not from the player, has to leave the value alone.
        EXPECT_EQ(Options().GetBoolOption(c.option), flipped);
        // Applied again, the option stays with the preference.
        m_Options->ApplyOption(c.id, 0);
        EXPECT_EQ(Options().GetBoolOption(c.option), flipped);
    }
    // These flags stay raised after the option that set them, so one look after the loop is
    // enough.
    EXPECT_TRUE(m_Options->IsShadowChangePending());
    EXPECT_TRUE(m_Options->IsPlayerColorChangePending());
    EXPECT_TRUE(m_Options->IsMapViewChangePending()) << "the cloth map only follows the zoom levels";
}

TEST_F(OptionsWndTest, NumbersTakeTheStoredValueAndSpinnersTheirIndex)
{
    Build();
    struct SCase
    {
        int32_t id;
        int32_t option;
        const char* section;
        const char* key;
        int32_t value;
    };
    const SCase cases[] = {
        {8, 9, "GameOptions", "AutoSaveTurns", 7},
        {9, 39, "GameOptions", "BattleAnimSpeed", 2},
        {54, 25, "GameOptions", "BattleThreshold", 12},
        {59, 21, "Display", "ClothMapFogBrightness", 44},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key);
        Prefs().SetInt(c.section, c.key, c.value);
        m_Options->ApplyOption(c.id, 1);
        EXPECT_EQ(Options().GetIntOption(c.option), c.value);
    }
    // The scenery and the unit size follow the row, not a stored number.
    const SCase spinners[] = {
        {65, 14, "Display", "EnvPropsTitle", 3},
        {66, 15, "Display", "UnitScale", 2},
    };
    for (const SCase& c : spinners) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(Spinner(c.id), nullptr);
        Spinner(c.id)->SetSelectedIndex(uint32_t(c.value));
        EXPECT_EQ(Options().GetIntOption(c.option), c.value);
        EXPECT_EQ(Prefs().GetInt(c.section, c.key, -1), c.value) << "the row stores its index";
        // The preference is changed without the row. The option still gets the row's index
        // afterwards: with 3 selected and 0 stored, it stays 3.
        Prefs().SetInt(c.section, c.key, 0);
        m_Options->ApplyOption(c.id, 1);
        EXPECT_EQ(Options().GetIntOption(c.option), c.value);
    }
}

TEST_F(OptionsWndTest, SoundOptionsReachTheSoundSystem)
{
    Build();
    using FVolume = float (CSoundSystem::*)() const;
    struct SVolumeCase
    {
        int32_t id;
        const char* key;
        int32_t stored;
        std::vector<FVolume> volumes;
        float expected;
    };
    // Above 100 a stored volume is first taken in hundredths (2500 is 25).
    // The movie volume sets the ambience and the music volume the effects
    // too: kept as the game has always had them.
    const SVolumeCase volumes[] = {
        {29, "MovieVolume", 2500, {&CSoundSystem::GetAmbientVolume}, 0.25f},
        {30, "MusicVolume", 2500, {&CSoundSystem::GetMusicVolume, &CSoundSystem::GetSoundEffectsVolume}, 0.25f},
        {31, "EventMusicVolume", 40, {&CSoundSystem::GetEventMusicVolume}, 0.4f},
        {32, "AmbienceVolume", 70, {&CSoundSystem::GetAmbientVolume}, 0.7f},
        {33, "SFXVolume", 60, {&CSoundSystem::GetSoundEffectsVolume}, 0.6f},
    };
    for (const SVolumeCase& c : volumes) {
        SCOPED_TRACE(c.key);
        Prefs().SetInt("Sound", c.key, c.stored);
        m_Options->ApplyOption(c.id, 1);
        // Checked right after each option, because the cases overlap: the ambience volume at 70
        // replaces what the movie volume has just set.
        for (FVolume volume : c.volumes) {
            EXPECT_FLOAT_EQ((m_Sound.get()->*volume)(), c.expected);
        }
    }
    using FMuted = int32_t (CSoundSystem::*)() const;
    struct SMuteCase
    {
        int32_t id;
        const char* key;
        FMuted muted;
    };
    const SMuteCase mutes[] = {
        {35, "Music", &CSoundSystem::IsMusicMuted},
        {36, "EventMusic", &CSoundSystem::IsEventMusicMuted},
        {37, "AmbientSound", &CSoundSystem::IsAmbientMuted},
    };
    for (const SMuteCase& c : mutes) {
        SCOPED_TRACE(c.key);
        // The preference says whether the sound is on, the system whether it is muted, so the two
        // are opposites. Going from 0 to 1 shows that applying can also lift the mute.
        for (int32_t on : {0, 1}) {
            Prefs().SetInt("Sound", c.key, on);
            m_Options->ApplyOption(c.id, 1);
            EXPECT_EQ((m_Sound.get()->*c.muted)(), on == 0 ? 1 : 0);
        }
    }
    // The speakers: the row's entry by the program takes effect without a
    // restart, the player's step asks for one.
    CSpinner* speakers = Spinner(38);
    ASSERT_NE(speakers, nullptr);
    // One entry for each speaker configuration, so the index of the entry can be used as the index
    // of the configuration.
    EXPECT_EQ(speakers->GetValueCount(), uint32_t(SPEAKER_CONFIG_COUNT));
    speakers->SetSelectedIndex(5);
    EXPECT_EQ(m_Sound->GetSpeakerConfig(), GetSpeakerConfigByIndex(5));
    EXPECT_FALSE(m_Options->IsRestartNeeded());
    speakers->Increment();
    EXPECT_EQ(m_Sound->GetSpeakerConfig(), GetSpeakerConfigByIndex(6));
    EXPECT_TRUE(m_Options->IsRestartNeeded());
}

TEST_F(OptionsWndTest, ShellAndViewOptionsTakeTheStoredValue)
{
    Build();
    CBasicGameShell& shell = *m_Shell;
    struct SCase
    {
        int32_t id;
        const char* section;
        const char* key;
        int32_t stored;
        std::function<bool()> applied;
    };
    // Several settings have the opposite sense of their preference: a ParticleEffects of 0 sets
    // particleEffectsOff to 1, and a ZoomLimit of 0 allows the close zoom. The tone is stored in
    // hundredths, 40 for 0.4, but the brightness bias has a scale of its own, where 50 gives 0.15.
    const SCase cases[] = {
        {2, "GameOptions", "QuickMove", 1, [] { return IsQuickMove(); }},
        {11, "GameOptions", "ToolTipsDelay", 750, [] { return GetToolTipsDelay() == 750u; }},
        {17, "Video", "ParticleEffects", 0, [] { return GetDrawNodeOptions().particleEffectsOff == 1; }},
        {18, "Video", "Outlines", 0, [] { return AreOutlinesDisabled() == 1; }},
        {44, "Video", "HardwareMouseCursor", 1, [&shell] { return shell.IsHardwareCursorEnabled() == 0; }},
        {45, "Display", "ZoomLimit", 0, [] { return GetMainMapViewShared().closeZoomAllowed == 1; }},
        {50, "Display", "ScaleOnZoom", 1, [] { return IsScaleOnZoom(); }},
        {51, "GameOptions", "ScreenShotFormat", 3, [&shell] { return shell.GetScreenshotFormat() == 3; }},
        {52, "Display", "EdgeScrollSpeed", 250, [] { return GetEdgeScrollSpeed() == 250.0f; }},
        {53, "Display", "EdgeScrollDelay", 400, [] { return GetEdgeScrollDelay() == 400; }},
        {60, "Video", "HDRLighting", 0, [&shell] { return shell.GetPostEffectSettings().hdrLighting == 0; }},
        {69, "Video", "HDRMaxTone", 40,
         [&shell] { return std::abs(shell.GetPostEffectSettings().maxTone - 0.4f) < 1e-6f; }},
        {76, "Video", "HDRBrightnessBias", 50,
         [&shell] { return std::abs(shell.GetPostEffectSettings().brightnessBias - 0.15f) < 1e-6f; }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Stored without the row, so the value that arrives must have been read from the
        // preferences.
        Prefs().SetInt(c.section, c.key, c.stored);
        m_Options->ApplyOption(c.id, 1);
        EXPECT_TRUE(c.applied());
    }
    EXPECT_TRUE(m_Options->IsLightingChangePending());
    // The ambient light is the slider's own value, in hundredths.
    auto* ambient = dynamic_cast<Slider*>(m_Options->FindEntryById(62)->GetControl());
    ASSERT_NE(ambient, nullptr);
    // Moves the slider alone. Applying reads the 3 from it and sets 0.03, and the alpha of the
    // tint stays 0.
    ambient->SetValue(3);
    m_Options->ApplyOption(62, 1);
    EXPECT_FLOAT_EQ(GetWorldTintColor().r, 0.03f);
    EXPECT_FLOAT_EQ(GetWorldTintColor().a, 0.0f);
    EXPECT_TRUE(m_Options->IsTintChangePending());
    // Ids outside the table change nothing.
    m_Options->ApplyOption(79, 1);
    m_Options->ApplyOption(-1, 1);
    // All of the options above were applied as the player's changes, so this also shows that none
    // of them needs a restart.
    EXPECT_FALSE(m_Options->IsRestartNeeded());
}

TEST_F(OptionsWndTest, OnlyTheRestartOptionsAskForARestartAndMostOnlyFromThePlayer)
{
    Build();
    struct SCase
    {
        int32_t id;
        int32_t fromPlayer;
        bool restart;
    };
    // The pairs apply the same id once for the program and once for the player. 19 is the
    // exception that asks in both cases; 20, 60 and 33 do not ask even for the player.
    const SCase cases[] = {
        {19, 0, true},  {19, 1, true},  {21, 0, false}, {21, 1, true}, {22, 0, false},
        {22, 1, true},  {38, 0, false}, {38, 1, true},  {42, 0, false}, {42, 1, true},
        {61, 0, false}, {61, 1, true},  {20, 1, false}, {60, 1, false}, {33, 1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.fromPlayer);
        m_Options->ApplyOption(c.id, c.fromPlayer);
        EXPECT_EQ(m_Options->IsRestartNeeded(), c.restart);
        if (m_Options->IsRestartNeeded()) {
            // Showing the notice lowers the flag, so that the next case starts without it.
            m_Options->ShowRestartNotice();
        }
    }
}

TEST_F(OptionsWndTest, SmoothingOffersOffAndThePowersOfTwoTheDeviceHas)
{
    struct SCase
    {
        uint32_t most;
        std::vector<std::string> texts;
    };
    // With 6 samples the list ends at 4x, since the next power of two would be 8. With 0 only the
    // off entry is left, yet the row exists.
    const SCase cases[] = {
        {0, {"Smoothing off"}},
        {6, {"Smoothing off", "Smoothing 2x", "Smoothing 4x"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.most);
        // The device's limits are fixed while it runs, so it is stopped before the count changes
        // and started again. The screen is rebuilt last, as it reads the limit while it makes its
        // rows.
        drawManager.Uninitialize();
        adapter->SetMaxListedSamples(c.most);
        ASSERT_EQ(Start(), S_OK);
        ASSERT_EQ(drawManager.GetMaxMultisampleCount(), int(c.most));
        Rebuild("");
        EXPECT_EQ(SpinnerTexts(22), c.texts);
    }
    // The stored 2 samples select the 2x entry; the player's step stores
    // the next power of two and asks for a restart.
    Prefs().SetInt("Video", "Multisample", 2);
    // Only a new screen selects from the stored number, and it also starts with its restart flag
    // down.
    MakeScreen();
    CSpinner* smoothing = Spinner(22);
    ASSERT_NE(smoothing, nullptr);
    EXPECT_STREQ(smoothing->GetSelectedText(), "Smoothing 2x");
    // Selecting the entry while building has left the stored value as it was.
    EXPECT_EQ(Prefs().GetInt("Video", "Multisample", -1), 2);
    EXPECT_FALSE(m_Options->IsRestartNeeded());
    smoothing->Increment();
    EXPECT_EQ(Prefs().GetInt("Video", "Multisample", -1), 4);
    EXPECT_TRUE(m_Options->IsRestartNeeded());
    // The preference holds the number of samples and not the index, so the off entry stores 0 and
    // the third entry stored 4.
    smoothing->SetSelectedIndex(0);
    EXPECT_EQ(Prefs().GetInt("Video", "Multisample", -1), 0);
}

TEST_F(OptionsWndTest, ScreenSizesAreTheLargeModesAndTheCustomEntryWritesNothing)
{
    // The renderer has to run before the screen is made: without one there is no row for the
    // screen size.
    ASSERT_EQ(Start(), S_OK);
    StartShell();
    // The null adapter's modes are 800 x 600, 1024 x 768, 1280 x 720 and
    // 1920 x 1080, its desktop 1024 x 768: a window is no larger than the
    // desktop, and a mode below 1024 x 768 either way is never offered.
    struct SCase
    {
        int32_t fullscreen;
        int32_t desktop;
        std::vector<std::string> texts;
        const char* selected;
    };
    // In a window, 1280 X 720 and 1920 X 1080 are larger than the desktop, which leaves one mode.
    // In full screen 1280 X 720 still drops out because 720 is below 768, and the desktop entry is
    // not offered.
    const SCase cases[] = {
        {0, 0, {"1024 X 768", "Custom", "Desktop size"}, "1024 X 768"},
        {0, 1, {"1024 X 768", "Custom", "Desktop size"}, "Desktop size"},
        {1, 0, {"1024 X 768", "1920 X 1080", "Custom"}, "1024 X 768"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.fullscreen);
        SCOPED_TRACE(c.desktop);
        // Both switches are written for every case, since reading the entries in the case before
        // has applied them and changed what is stored.
        Prefs().SetInt("Video", "Fullscreen", c.fullscreen);
        Prefs().SetInt("Video", "UseDesktopResolution", c.desktop);
        MakeScreen();
        ASSERT_NE(Spinner(21), nullptr);
        // Has to come before the texts are read, which moves the selection.
        EXPECT_STREQ(Spinner(21)->GetSelectedText(), c.selected);
        // Reading the entries selects each in turn, which the row applies.
        EXPECT_EQ(SpinnerTexts(21), c.texts);
    }
    // Belongs to the screen of the last case, which is the full-screen one; only there is 1920 X
    // 1080 offered.
    CSpinner* sizes = Spinner(21);
    // A mode writes its size and turns the desktop size off.
    ASSERT_TRUE(sizes->SelectByText("1920 X 1080"));
    EXPECT_EQ(Prefs().GetInt("Video", "DisplayWidth", 0), 1920);
    EXPECT_EQ(Prefs().GetInt("Video", "DisplayHeight", 0), 1080);
    EXPECT_EQ(Prefs().GetInt("Video", "UseDesktopResolution", -1), 0);
    EXPECT_FALSE(m_Options->IsRestartNeeded()) << "selected by the program";
    // The custom entry writes nothing but still asks the player to restart.
    ASSERT_TRUE(sizes->SelectByText("Custom"));
    // Selecting by code asks for nothing, so the option is applied once more as the player's
    // change.
    m_Options->ApplyOption(21, 1);
    EXPECT_EQ(Prefs().GetInt("Video", "DisplayWidth", 0), 1920);
    EXPECT_EQ(Prefs().GetInt("Video", "UseDesktopResolution", -1), 0);
    EXPECT_TRUE(m_Options->IsRestartNeeded());
    // Read from the file itself, so the check cannot create the key it is looking for.
    EXPECT_EQ(platform::IniReadString(Prefs().GetPath(), "Video", "Resolution", "absent"), "absent");
    // The desktop entry writes only its switch.
    Prefs().SetInt("Video", "Fullscreen", 0);
    MakeScreen();
    // Written after the screen is built, since building may select a mode and store its size. 1280
    // is offered by no entry here, so it can only survive if the desktop entry leaves the width
    // alone.
    Prefs().SetInt("Video", "DisplayWidth", 1280);
    ASSERT_TRUE(Spinner(21)->SelectByText("Desktop size"));
    EXPECT_EQ(Prefs().GetInt("Video", "UseDesktopResolution", -1), 1);
    EXPECT_EQ(Prefs().GetInt("Video", "DisplayWidth", 0), 1280);
}

TEST_F(OptionsWndTest, AtlasSizesDoubleUpToTheLargestTexture)
{
    struct SCase
    {
        uint32_t largest;
        std::vector<std::string> texts;
    };
    // The width stays at 1024 and the height doubles from 512: 512, 1024, 2048. With a limit of
    // 256 not even the first height fits, so the row is there but has no entries.
    const SCase cases[] = {
        {256, {}},
        {2048, {"1024 X 512", "1024 X 1024", "1024 X 2048"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.largest);
        drawManager.Uninitialize();
        // Only the height limit is lowered, and before the start, when the device takes over its
        // limits.
        adapter->Adapters()[0].caps.MaxTextureHeight = c.largest;
        ASSERT_EQ(Start(), S_OK);
        Rebuild("");
        ASSERT_NE(Spinner(61), nullptr);
        EXPECT_EQ(SpinnerTexts(61), c.texts);
    }
    // The stored size is selected; another size is stored with the request
    // to build the atlas again, the same size without it.
    Prefs().SetInt("Video", "MaxTextureAtlasWidth", 1024);
    Prefs().SetInt("Video", "MaxTextureAtlasHeight", 1024);
    // Set to 0 by hand, because reading the entries above has already applied other sizes. After
    // MakeScreen the 0 shows that selecting the stored size requests nothing.
    Prefs().SetInt("Video", "RegenerateTextureAtlas", 0);
    MakeScreen();
    CSpinner* atlas = Spinner(61);
    EXPECT_STREQ(atlas->GetSelectedText(), "1024 X 1024");
    EXPECT_EQ(Prefs().GetInt("Video", "RegenerateTextureAtlas", -1), 0);
    // The step from 1024 to 2048 is a real change, so the new height and the request are stored
    // together.
    atlas->Increment();
    EXPECT_EQ(Prefs().GetInt("Video", "MaxTextureAtlasHeight", 0), 2048);
    EXPECT_EQ(Prefs().GetInt("Video", "RegenerateTextureAtlas", -1), 1);
    EXPECT_TRUE(m_Options->IsRestartNeeded());
}

TEST_F(OptionsWndTest, TheFourButtonsAreEnabledForWhereTheScreenWasOpened)
{
    Build();
    struct SCase
    {
        const char* name;
        bool running;
        int32_t gameType;
        int32_t fromBattle;
        bool backOff;
        bool menuOff;
        bool saveOff;
        bool retireOff;
    };
    // From a battle only the way back is open. On the title that is the one way which makes no
    // sense, and just the main menu is left. Online without being the host, saving alone is off.
    const SCase cases[] = {
        {"title", false, IGameContext::GAME_STANDARD, 0, true, false, true, true},
        {"game", true, IGameContext::GAME_STANDARD, 0, false, false, false, false},
        {"battle", true, IGameContext::GAME_STANDARD, 1, false, true, true, true},
        {"online, not the host", true, IGameContext::GAME_NETWORKED, 0, false, false, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The context is set before Show, which is when the buttons are enabled or disabled.
        GetShellGameContext().SetWorldRunning(c.running ? 1 : 0);
        GetShellGameContext().SetGameType(c.gameType);
        if (c.fromBattle != 0) {
            SmartPtr<COptionsWndMessageData> payload(new COptionsWndMessageData(c.fromBattle));
            // Only the battle case sends data. The case after it relies on Hide having dropped it,
            // or its main menu button would still be off.
            m_Options->SetMessageData(payload.Get());
        }
        m_Options->Show();
        EXPECT_EQ(m_Options->IsControlDisabled(COptionsWnd::CONTROL_BACK_TO_GAME), c.backOff);
        EXPECT_EQ(m_Options->IsControlDisabled(COptionsWnd::CONTROL_MAIN_MENU), c.menuOff);
        EXPECT_EQ(m_Options->IsControlDisabled(COptionsWnd::CONTROL_SAVE), c.saveOff);
        EXPECT_EQ(m_Options->IsControlDisabled(COptionsWnd::CONTROL_RETIRE), c.retireOff);
        m_Options->Hide();
        EXPECT_FALSE(m_Options->IsFromBattle()) << "closing forgets the battle";
    }
}

TEST_F(OptionsWndTest, EveryShowingStartsOnTheBasicPage)
{
    Build();
    m_Options->Show();
    // The count of the basic page is taken here and compared later, so the test does not depend on
    // how many rows there are.
    const uint32_t basicRows = m_Options->GetList(1)->GetShownEntryCount();
    EXPECT_STREQ(m_Options->GetStaticText(COptionsWnd::CONTROL_HEADER_1), "Game");
    m_Options->OnButton(COptionsWnd::CONTROL_PAGE_TOGGLE);
    EXPECT_EQ(m_Options->GetPage(), COptionsWnd::PAGE_ADVANCED);
    EXPECT_STREQ(m_Options->GetStaticText(COptionsWnd::CONTROL_HEADER_1), "Game (advanced)");
    EXPECT_NE(m_Options->GetList(1)->GetShownEntryCount(), basicRows);
    // One number below the two pages, one above and a negative one. The page stays advanced, so a
    // wrong number does not fall back to the basic page either.
    for (int32_t page : {0, 3, -1}) {
        m_Options->SetPage(page);
        EXPECT_EQ(m_Options->GetPage(), COptionsWnd::PAGE_ADVANCED) << page;
    }
    // Closed on the advanced page, so the next showing has something to reset: the page, the rows
    // and the header.
    m_Options->Hide();
    m_Options->Show();
    EXPECT_EQ(m_Options->GetPage(), COptionsWnd::PAGE_BASIC);
    EXPECT_EQ(m_Options->GetList(1)->GetShownEntryCount(), basicRows);
    EXPECT_STREQ(m_Options->GetStaticText(COptionsWnd::CONTROL_HEADER_1), "Game");
}

TEST_F(OptionsWndTest, TheRestartNoticeShowsOnceWhenTheScreenCloses)
{
    Build();
    m_Options->Show();
    // Emptied after Show and before the click, so that the notice is the only request to be found.
    EmptyQueue();
    // Only the townsfolk changed, by the player's click on its row.
    const int32_t before = Prefs().GetInt("Display", "Pedestrians", -1);
    ClickRow(m_Options->FindEntryById(19));
    EXPECT_EQ(Prefs().GetInt("Display", "Pedestrians", -1), before == 0 ? 1 : 0);
    m_Options->Hide();
    // The notice is queued by closing the screen; the click itself only raises the flag.
    ASSERT_EQ(CountQueued(OPTIONS_TEST_MESSAGE_BOX), 1u);
    const CMessageData* notice = m_Manager.GetRequestAt(0).GetMessageData();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetTitle(), "Restart needed");
    // Shown again (its spinners re-select their stored entries) and closed
    // without a change: nothing more.
    m_Options->Show();
    m_Options->Hide();
    // The first notice is still in the queue, so a count of 1 means that none was added.
    EXPECT_EQ(CountQueued(OPTIONS_TEST_MESSAGE_BOX), 1u);
}

TEST_F(OptionsWndTest, AutoLoginEndsAsTheClientChose)
{
    StartShell();
    struct SCase
    {
        int32_t stored;   // -1: none
        int32_t choice;
    };
    // Covers a missing preference and both stored values against a different choice, and one case
    // where the two agree. The client's choice wins each time.
    const SCase cases[] = {{-1, 0}, {-1, 1}, {1, 0}, {0, 1}, {1, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.stored);
        SCOPED_TRACE(c.choice);
        // Every case writes the same file anew, so nothing stored by the case before is left in
        // it.
        UseEmptyPrefs("AutoLogin.ini");
        if (c.stored >= 0) {
            Prefs().SetInt("GameOptions", "AutoLogin", c.stored);
        }
        // The client has to know its choice before the screen is made, since the row takes it over
        // while it is built.
        m_Client->SetAutoLogin(c.choice, 0);
        MakeScreen();
        EXPECT_EQ(Prefs().GetInt("GameOptions", "AutoLogin", -1), c.choice);
        COptionsEntryWnd* row = m_Options->FindEntryById(0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->IsControlChecked(CCheckboxOptionsEntryWnd::CONTROL_CHECKBOX), c.choice != 0);
    }
}

TEST_F(OptionsWndTest, RowsApplyAndTheShellReadOneDefaultPerKey)
{
    // The shell's start-up on a new user folder writes and registers its
    // defaults; where the table lists such a key it holds the same value.
    StartShell();
    const std::string shellPrefs = Prefs().GetPath();
    size_t count = 0;
    const SOptionDefault* table = GetOptionDefaultTable(count);
    size_t compared = 0;
    for (size_t i = 0; i < count; ++i) {
        // Read from the file and not through the preferences, which would add the missing key with
        // its default and make the comparison prove nothing.
        const std::string stored = platform::IniReadString(shellPrefs, table[i].section, table[i].key, "absent");
        if (stored == "absent") {
            continue;
        }
        ++compared;
        EXPECT_EQ(stored, std::to_string(GetOptionDefault(table[i].section, table[i].key)))
            << table[i].section << "/" << table[i].key;
    }
    // Keys that the shell does not write are skipped above; this makes sure that the loop has not
    // skipped nearly everything.
    EXPECT_GT(compared, 40u);

    // On an empty file, what applying an option stores first and what its
    // row stores first are one value: the table's.
    MakeScreen();
    UseEmptyPrefs("Applied.ini");
    for (int32_t id = 0; id <= COptionsWnd::LAST_OPTION_ID; ++id) {
        // 0 would log in to the service; the others only read.
        if (id != 0) {
            // Applied as the program does it, so that only reading an option, with its default,
            // can write a key.
            m_Options->ApplyOption(id, 0);
        }
    }
    // The path is kept before the next call replaces the preferences; the file itself stays in the
    // folder.
    const std::string applied = Prefs().GetPath();
    // A second empty file, this time filled by building the rows alone, which keeps the two
    // sources of a default apart.
    UseEmptyPrefs("Built.ini");
    MakeScreen();
    const std::string built = Prefs().GetPath();
    size_t both = 0;
    for (uint32_t list = 1; list <= 3; ++list) {
        const CCustomListBox* box = m_Options->GetList(list);
        for (uint32_t i = 0; i < box->GetEntryCount(); ++i) {
            const auto* row = dynamic_cast<const COptionsEntryWnd*>(box->GetEntry(i));
            // The spinners store their index and the screen its device
            // choices: only the switches and sliders read a plain default.
            if (dynamic_cast<const CTextSpinnerOptionsEntryWnd*>(row) != nullptr) {
                continue;
            }
            const std::string section = row->GetSection();
            const std::string key = row->GetKey();
            const std::string byRow = platform::IniReadString(built, section, key, "absent");
            const std::string byApply = platform::IniReadString(applied, section, key, "absent");
            EXPECT_EQ(byRow, std::to_string(GetOptionDefault(section.c_str(), key.c_str()))) << key;
            // Not every row's key is read when its option is applied, so missing ones are passed
            // over and the count at the end guards against too many of them.
            if (byApply != "absent") {
                ++both;
                EXPECT_EQ(byApply, byRow) << key;
            }
        }
    }
    EXPECT_GT(both, 40u);
}

TEST_F(OptionsWndTest, SavesTakeTheDialogsNameAndDeletesStayInTheSavesFolder)
{
    Build();
    // After the shell's start, which names its own log.
    CTestLog log;
    const std::string saves = m_Folder.Path() + "/saves";
    // The answer of the save dialog: the action, no selected row, and the name typed. Handing it
    // to the screen carries it out at once, so the file can be checked on the next line.
    SmartPtr<CLoadWndReturnMessage> save(
        new CLoadWndReturnMessage(CLoadWndReturnMessage::ACTION_SAVE, nullptr, "Road"));
    m_Options->SetMessageData(save.Get());
    EXPECT_TRUE(std::filesystem::exists(saves + "/Road.OrvSav"));
    // A campaign's game goes to the campaign's folder.
    GetShellGameContext().SetGameType(IGameContext::GAME_CAMPAIGN);
    SmartPtr<CLoadWndReturnMessage> campaign(
        new CLoadWndReturnMessage(CLoadWndReturnMessage::ACTION_SAVE, nullptr, "Chapter"));
    m_Options->SetMessageData(campaign.Get());
    EXPECT_TRUE(std::filesystem::exists(saves + "/Campaign/Chapter.OrvSav"));
    // The campaign's save must not appear in the common folder as well.
    EXPECT_FALSE(std::filesystem::exists(saves + "/Chapter.OrvSav"));
    GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);

    // A row whose path lies outside the saves folder deletes nothing, even
    // with the name of a save.
    const std::string outside = m_Folder.Write("elsewhere/Road.OrvSav", "keep");
    SmartPtr<CGameSaveListItem> stray(new CGameSaveListItem("Road", outside.c_str()));
    SmartPtr<CLoadWndReturnMessage> strayDelete(
        new CLoadWndReturnMessage(CLoadWndReturnMessage::ACTION_DELETE, stray.Get(), "Road"));
    m_Options->SetMessageData(strayDelete.Get());
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::exists(saves + "/Road.OrvSav"));
    // The refusal is reported once, and the real delete further down is not expected to warn.
    EXPECT_EQ(log.Count("WARNING: DeleteListedSave"), 1u);
    // The listed save goes by its name.
    SmartPtr<CGameSaveListItem> listed(new CGameSaveListItem("Road", (saves + "/Road.OrvSav").c_str()));
    SmartPtr<CLoadWndReturnMessage> listedDelete(
        new CLoadWndReturnMessage(CLoadWndReturnMessage::ACTION_DELETE, listed.Get(), "Road"));
    m_Options->SetMessageData(listedDelete.Get());
    EXPECT_FALSE(std::filesystem::exists(saves + "/Road.OrvSav"));
    // Only the listed file has gone; the campaign's save in the folder below is untouched.
    EXPECT_TRUE(std::filesystem::exists(saves + "/Campaign/Chapter.OrvSav"));
}

TEST_F(OptionsWndTest, ButtonsAndKeysLeaveForTheGameOrTheTitle)
{
    // Started with the quick start on, so that leaving for the main menu has something to switch
    // off.
    Build("-QUICKSTART");
    ASSERT_NE(m_Shell->IsQuickStart(), 0);
    struct SCase
    {
        const char* name;
        bool running;
        std::function<void()> press;
        std::vector<int32_t> queued;
    };
    // The lambdas copy this pointer, so all cases act on the one screen made above; it must not be
    // rebuilt within the loop.
    COptionsWnd* options = m_Options;
    // Escape and Enter lead to the title or to the game depending on whether a world is running.
    // Retiring queues two requests, and their order counts: first the game, then the message over
    // it.
    const SCase cases[] = {
        {"Escape on the title", false, [options] { options->OnCancel(options, 0, 1); }, {OPTIONS_TEST_TITLE}},
        {"Enter in a game", true, [options] { options->OnAccept(options, 0, 1); }, {OPTIONS_TEST_MAIN_GAME}},
        {"back to game", true,
         [options] {
             const uint32_t click = MakeMWinMessage(MWIN_BUTTON_CLICKED, COptionsWnd::CONTROL_BACK_TO_GAME);
             options->HandleMessage(options, click, 0, 0);
         },
         {OPTIONS_TEST_MAIN_GAME}},
        {"main menu", true, [options] { options->OnButton(COptionsWnd::CONTROL_MAIN_MENU); }, {OPTIONS_TEST_TITLE}},
        {"retire", true, [options] { options->OnButton(COptionsWnd::CONTROL_RETIRE); },
         {OPTIONS_TEST_MAIN_GAME, OPTIONS_TEST_MESSAGE_BOX}},
        {"save", true, [options] { options->OnButton(COptionsWnd::CONTROL_SAVE); }, {19}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        GetShellGameContext().SetWorldRunning(c.running ? 1 : 0);
        m_Options->Show();
        // After Show and before the press, so that the queue holds only what the button or key
        // asked for.
        EmptyQueue();
        c.press();
        EXPECT_EQ(QueuedKinds(), c.queued);
        // Every way out hides the screen, except saving (kind 19), where the dialog returns its
        // answer to this screen.
        EXPECT_EQ(m_Options->IsHidden(false), c.queued.front() != 19) << "the save dialog opens over the screen";
        m_Options->Hide();
    }
    EXPECT_EQ(m_Shell->IsQuickStart(), 0) << "the main menu leaves the quick start";
    // Saving is the last case and nothing empties the queue after it, so its request is still the
    // first.
    const auto* request = dynamic_cast<const CLoadWndMessage*>(m_Manager.GetRequestAt(0).GetMessageData());
    ASSERT_NE(request, nullptr);
    // The dialog sends its result to the caller, so the screen has to name itself.
    EXPECT_EQ(request->GetCaller(), m_Options);
    EXPECT_EQ(request->GetMode(), 0) << "saving";
}

TEST_F(OptionsWndTest, BackToGameFromABattleShowsTheBattleAgain)
{
    Build();
    auto* battle = new MWin(&m_Root);   // the root's tree deletes it
    battle->Hide();
    // The screen finds the battle by this name. The fixture forgets all names before it deletes
    // the windows, so the entry does not outlive this one.
    RegisterPopupWindow("CTacticalWnd", battle);
    GetShellGameContext().SetWorldRunning(1);
    // Marks the screen as opened from the battle; without it the same button would queue the main
    // game, as it does in the test before.
    SmartPtr<COptionsWndMessageData> payload(new COptionsWndMessageData(COptionsWndMessageData::FROM_BATTLE));
    m_Options->SetMessageData(payload.Get());
    m_Options->Show();
    EmptyQueue();
    m_Options->OnButton(COptionsWnd::CONTROL_BACK_TO_GAME);
    // The battle window is shown directly and not through the queue, which is why the queue stays
    // empty below.
    EXPECT_FALSE(battle->IsHidden(false));
    EXPECT_TRUE(m_Options->IsHidden(false));
    EXPECT_TRUE(QueuedKinds().empty()) << "the world map stays behind the battle";
}
