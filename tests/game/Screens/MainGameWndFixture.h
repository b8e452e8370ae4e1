#pragma once

// The main game screen built from the install's layouts over a live
// headless game on the null device: the sample data once per suite, a new
// game on City_Test (the local human player first, one computer player,
// seed 3) for each test, the recording presentation installed and the
// window's controls made.
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/ResourceManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

class CMainGameWndTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        // The install's pictures and effects indexed by file name, as the
        // shell starts: the panels look up their icons, masks and effects.
        if (s_MadeResourceManager) {
            ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
            ASSERT_EQ(SetResourceBaseDirectory(nullptr), S_OK);
        }
        ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1);
        ASSERT_EQ(AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str()), S_OK);
    }
    static void TearDownTestSuite()
    {
        UnloadHeadlessDefinitions();
        // The definitions' file map and the pictures' index go with them:
        // the tests after these run without one, as they were written to.
        if (s_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

    void SetUp() override
    {
        SHeadlessGameSetup setup;
        setup.mapName = "City_Test";
        setup.computerPlayers = m_PlayerCount;
        setup.humanFirstPlayer = true;
        setup.seed = 3;
        ASSERT_EQ(StartHeadlessGame(setup), 1);
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        SetGamePresentation(&m_Presentation);
        m_Window = new CMainGameWnd(&m_Root);
        m_Window->LoadResources();
        m_Window->Initialize();
    }

    void TearDown() override
    {
        m_Root.DeleteAllChildren();
        m_Window = nullptr;
        RunDeferredDeletion(1);
        SetGamePresentation(nullptr);
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        EndHeadlessGame();
    }

    // The control's own state: the window itself stays hidden in the tests.
    bool IsShown(uint32_t control) const
    {
        const MWin* window = m_Window->GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }

    CPlayer* LocalPlayer() const { return m_World->GetLocalPlayer(); }

    // One update tick of the window (elapsed milliseconds); its answer.
    intptr_t Tick(uint32_t ms = 20)
    {
        return m_Window->HandleMessage(m_Window, uint32_t(0x8042) << 16, ms, 0);
    }

    static inline bool s_MadeResourceManager = false;
    // The players of the game, the local human among them; a suite that
    // needs more sets it in its constructor.
    int32_t m_PlayerCount = 2;
    MWin m_Root;
    CRecordingPresentation m_Presentation;
    CWorld* m_World = nullptr;
    CMainGameWnd* m_Window = nullptr;   // a child of m_Root
};
