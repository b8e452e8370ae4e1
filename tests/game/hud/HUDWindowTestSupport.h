#pragma once

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "tests/TestPaths.h"
#include "tests/engine/GUI/FakeFontObject.h"
#include "tests/game/City/CityTestDoubles.h"

#include <string>

// The program's world (three players) with the install's HUD layouts and a
// draw manager whose fonts are fake (10 pixels a character), so that text
// widths are known. The windows are made under a plain top window and
// initialised as the HUD manager does, without the texture packs (no device).
class HUDWindowTest : public CityWorldTest
{
protected:
    void SetUp() override
    {
        CityWorldTest::SetUp();
        SetDrawManager(&m_DrawManager);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
    }

    void TearDown() override
    {
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetDrawManager(nullptr);
        CityWorldTest::TearDown();
    }

    // The window, initialised; deleted with its controls by DeleteWindow.
    template <class TWindow>
    TWindow* MakeWindow()
    {
        TWindow* window = new TWindow(&m_Top);
        window->Initialize();
        return window;
    }

    // The rows a fill closed go with the window.
    static void DeleteWindow(MWin* window)
    {
        window->DeleteAllChildren();
        delete window;
        RunDeferredDeletion(1);
    }

    MWin m_Top;
    CFakeFontDrawManager m_DrawManager;
};
