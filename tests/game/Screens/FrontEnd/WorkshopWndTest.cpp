// The workshop menu over the install's layout and strings: each editor's
// button queues its editor with its game type and mutes the game's sounds,
// Back alone switches them on again, and the description line follows the
// pointer over the buttons only.

#include "game/Screens/FrontEnd/WorkshopWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/PopupWindows.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/platform/SoundSystem.h"
#include "platform/sound/RecordingSoundLibrary.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class WorkshopWndTest : public ::testing::Test
{
protected:
    WorkshopWndTest()
    {
        SetBasicGameShell(&m_Shell);
        m_Shell.SetDisplayMode(1024, 768);
        m_Root.SetSize(1024, 768);
        m_Root.RecalculateRects();
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        for (const char* table : {"WorkshopWnd", "General"}) {
            GetStringTableManager().LoadFile((data + "/Data/English/" + table + ".str").c_str());
        }
        m_Sound = std::make_unique<CSoundSystem>(&m_Library);
        SetSoundSystem(m_Sound.get());
        m_Manager = std::make_unique<COrvanePopupManager>(&m_Root);
        SetOrvanePopupManager(m_Manager.get());
        m_Workshop = new CWorkshopWnd(&m_Root);
    }
    ~WorkshopWndTest() override
    {
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetSoundSystem(nullptr);
        m_Sound.reset();
        CGameContext& context = GetShellGameContext();
        context.ClearCurrentGame();
        context.SetGameType(IGameContext::GAME_STANDARD);
        SetBasicGameShell(nullptr);
    }

    // Kind 12 as the title's Workshop and the closing editors queue it.
    void ShowThroughPopup()
    {
        OpenWorkshopMenu();
        // Requests before it without a window (the editors') go first.
        for (int update = 0; update < 6 && m_Workshop->IsHidden(true); ++update) {
            m_Manager->Update();
        }
        ASSERT_FALSE(m_Workshop->IsHidden(true)) << "the layout is the install's";
    }

    // The requests queued behind the showing workshop.
    std::vector<int32_t> QueuedKinds() const
    {
        std::vector<int32_t> kinds;
        for (size_t i = 0; i < m_Manager->GetQueueLength(); ++i) {
            if (m_Manager->GetRequestAt(i).m_PopupId != POPUP_KIND_WORKSHOP) {
                kinds.push_back(m_Manager->GetRequestAt(i).m_PopupId);
            }
        }
        return kinds;
    }

    bool AllMuted() const
    {
        return m_Sound->IsMusicMuted() != 0 && m_Sound->IsEventMusicMuted() != 0 &&
               m_Sound->IsSoundEffectsMuted() != 0;
    }
    bool NoneMuted() const
    {
        return m_Sound->IsMusicMuted() == 0 && m_Sound->IsEventMusicMuted() == 0 &&
               m_Sound->IsSoundEffectsMuted() == 0;
    }

    // As the button sends it (the buttons test the pointer against their
    // pictures' pixels, which the null device does not keep).
    void Press(uint32_t control)
    {
        m_Workshop->HandleMessage(m_Workshop, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    void Hover(uint32_t control)
    {
        m_Workshop->HandleMessage(m_Workshop, MakeMWinMessage(MWIN_HOVER, uint16_t(control)), 0, 0);
    }

    CTestLog m_Log;
    CEmptyGameShell m_Shell;
    MWin m_Root;
    platform::CRecordingSoundLibrary m_Library;
    std::unique_ptr<CSoundSystem> m_Sound;
    std::unique_ptr<COrvanePopupManager> m_Manager;
    CWorkshopWnd* m_Workshop = nullptr;   // the root's tree deletes it
};
} // namespace

TEST_F(WorkshopWndTest, EachEditorQueuesItsScreenWithItsGameTypeAndMutesTheGame)
{
    struct SCase
    {
        uint32_t button;
        int32_t kind;
        int32_t gameType;
    };
    const SCase cases[] = {
        {CWorkshopWnd::CONTROL_TILE_EDITOR, 32, IGameContext::GAME_TILE_EDITOR},
        {CWorkshopWnd::CONTROL_MAP_EDITOR, 23, IGameContext::GAME_EDITOR},
        {CWorkshopWnd::CONTROL_PARTICLE_EDITOR, 34, IGameContext::GAME_PARTICLE_EDITOR},
        // The faction editor keeps the game type it finds.
        {CWorkshopWnd::CONTROL_FACTION_EDITOR, 17, IGameContext::GAME_STANDARD},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        m_Manager = std::make_unique<COrvanePopupManager>(&m_Root);
        SetOrvanePopupManager(m_Manager.get());
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        m_Sound->SetMusicMuted(0);
        m_Sound->SetEventMusicMuted(0);
        m_Sound->SetSoundEffectsMuted(0);
        ShowThroughPopup();
        ASSERT_NE(m_Workshop->GetControl(c.button), nullptr);
        Press(c.button);
        EXPECT_EQ(QueuedKinds(), std::vector<int32_t>{c.kind});
        EXPECT_EQ(GetShellGameContext().GetGameType(), c.gameType);
        EXPECT_TRUE(AllMuted());
        EXPECT_TRUE(m_Workshop->IsHidden(false));
    }
}

TEST_F(WorkshopWndTest, OnlyBackSwitchesTheSoundsOnAgain)
{
    ShowThroughPopup();
    Press(CWorkshopWnd::CONTROL_MAP_EDITOR);
    ASSERT_TRUE(AllMuted());
    // The map editor closes back to the workshop: still muted there.
    ShowThroughPopup();
    EXPECT_TRUE(AllMuted());
    Press(CWorkshopWnd::CONTROL_BACK);
    EXPECT_TRUE(NoneMuted());
    EXPECT_TRUE(m_Workshop->IsHidden(false));
    const std::vector<int32_t> kinds = QueuedKinds();
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), POPUP_KIND_TITLE);
}

TEST_F(WorkshopWndTest, MapEditorEndsTheGamePlayedBeforeAndBeginsTheEditors)
{
    ShowThroughPopup();
    CGameContext& running = GetShellGameContext();
    running.BeginGame();
    running.SetWorldRunning(1);
    Press(CWorkshopWnd::CONTROL_MAP_EDITOR);
    const CGameContext& context = GetShellGameContext();
    EXPECT_EQ(context.GetGameType(), IGameContext::GAME_EDITOR);
    // The game played before ended; a new one is in progress for the editor.
    EXPECT_FALSE(context.IsWorldRunning());
    EXPECT_TRUE(context.IsGameInProgress());
}

TEST_F(WorkshopWndTest, TheDescriptionFollowsThePointerOverTheButtonsOnly)
{
    ShowThroughPopup();
    const std::string start = m_Workshop->GetStaticText(CWorkshopWnd::CONTROL_DESCRIPTION);
    EXPECT_EQ(start, m_Workshop->GetString("WorkshopDescription", 0, 0));
    Hover(CWorkshopWnd::CONTROL_MAP_EDITOR);
    const std::string map = m_Workshop->GetStaticText(CWorkshopWnd::CONTROL_DESCRIPTION);
    EXPECT_EQ(map, m_Workshop->GetString("MapEditorDescription", 0, 0));
    EXPECT_NE(map, start);
    for (uint32_t other : {CWorkshopWnd::CONTROL_LOGO, CWorkshopWnd::CONTROL_DESCRIPTION, 42u}) {
        Hover(other);
        EXPECT_EQ(m_Workshop->GetStaticText(CWorkshopWnd::CONTROL_DESCRIPTION), map) << other;
    }
    Hover(CWorkshopWnd::CONTROL_BACK);
    EXPECT_EQ(std::string(m_Workshop->GetStaticText(CWorkshopWnd::CONTROL_DESCRIPTION)), start);
}

// The "BASIC" switch leaves the map editor, the faction editor and Back;
// the tile and particle editors are greyed.
TEST_F(WorkshopWndTest, BasicModeLeavesTheMapEditorTheFactionEditorAndBack)
{
    ASSERT_EQ(GetOrvaneShell(), nullptr);
    CreateGameShell();
    std::unique_ptr<COrvaneShell> orvane(GetOrvaneShell());
    ASSERT_TRUE(orvane);
    orvane->ParseCommandLine("-BASIC");
    ASSERT_TRUE(IsBasicMode());
    // The screens keep the plain shell's display.
    SetBasicGameShell(&m_Shell);
    ShowThroughPopup();
    for (uint32_t greyed : {CWorkshopWnd::CONTROL_TILE_EDITOR, CWorkshopWnd::CONTROL_PARTICLE_EDITOR}) {
        ASSERT_NE(m_Workshop->GetControl(greyed), nullptr);
        EXPECT_TRUE(m_Workshop->IsControlDisabled(greyed)) << greyed;
    }
    for (uint32_t open :
         {CWorkshopWnd::CONTROL_MAP_EDITOR, CWorkshopWnd::CONTROL_FACTION_EDITOR, CWorkshopWnd::CONTROL_BACK}) {
        ASSERT_NE(m_Workshop->GetControl(open), nullptr);
        EXPECT_FALSE(m_Workshop->IsControlDisabled(open)) << open;
    }
    orvane.reset();
    EXPECT_EQ(GetOrvaneShell(), nullptr);
    SetBasicGameShell(&m_Shell);
}

// The editor's first opening asks for the new map as it sets itself up;
// once it is set up the workshop asks for it (popup 25) behind the editor.
TEST_F(WorkshopWndTest, AnEditorSetUpBeforeGetsTheNewMapDialogAtOnce)
{
    auto* editor = new CMapEditorWnd(&m_Root);
    ShowThroughPopup();
    Press(CWorkshopWnd::CONTROL_MAP_EDITOR);
    EXPECT_EQ(QueuedKinds(), std::vector<int32_t>{23});

    editor->Initialize();
    ASSERT_TRUE(editor->IsInitialized());
    m_Manager = std::make_unique<COrvanePopupManager>(&m_Root);
    SetOrvanePopupManager(m_Manager.get());
    ShowThroughPopup();
    Press(CWorkshopWnd::CONTROL_MAP_EDITOR);
    EXPECT_EQ(QueuedKinds(), (std::vector<int32_t>{23, 25}));
    editor->Hide();
    ReleaseMapEditorTool();
}
