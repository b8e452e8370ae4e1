#pragma once

// The battle screen built from the install's layouts over a started battle
// (CTacticalMoveTestWorld: A against E on a 12 x 12 field), its tactical
// map view included, with fake fonts
// and the two numbered options the screen reads (1 "DrawGrid", 39
// "BattleAnimSpeed") kept in memory. The screen is the game's battle screen
// (GetTacticalScreen) for the test; it stays hidden.
#include "engine/Core/PrefsOptionTable.h"
#include "engine/DrawManager.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "game/PopupWindows.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Shell/InGameScreens.h"
#include "tests/TestPaths.h"
#include "tests/engine/GUI/FakeFontObject.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"

#include <memory>
#include <string>

class CTacticalScreenTestWorld : public CTacticalMoveTestWorld
{
protected:
    static constexpr int32_t OPTION_DRAW_GRID = 1;
    static constexpr int32_t OPTION_BATTLE_ANIM_SPEED = 39;

    void SetUp() override
    {
        CTacticalMoveTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SetDrawManager(&m_DrawManager);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        // The layout's map view is the game's own control type.
        RegisterGameControls();
        auto options = std::make_unique<CPrefsOptionTable>(OPTION_BATTLE_ANIM_SPEED + 1);
        options->RegisterBoolOption("Display", "DrawGrid", OPTION_DRAW_GRID, 0);
        options->RegisterIntOption("GameOptions", "BattleAnimSpeed", OPTION_BATTLE_ANIM_SPEED, 0);
        SetPrefsOptionTable(std::move(options));
        m_Screen = new CTacticalWnd(&m_Root);
        m_Screen->Initialize();
        SetTacticalScreen(m_Screen);
    }

    void TearDown() override
    {
        SetTacticalScreen(nullptr);
        m_Root.DeleteAllChildren();
        m_Screen = nullptr;
        RunDeferredDeletion(1);
        ClearPopupWindows();
        SetPrefsOptionTable(nullptr);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetDrawManager(nullptr);
        CTacticalMoveTestWorld::TearDown();
    }

    CTacticalWnd& Screen() const { return *m_Screen; }

    MWin m_Root;
    CFakeFontDrawManager m_DrawManager;
    CTacticalWnd* m_Screen = nullptr;   // a child of the root
};
