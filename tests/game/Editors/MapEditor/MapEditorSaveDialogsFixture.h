#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "tests/TestPaths.h"
#include "tests/game/Editors/MapEditor/MapEditorViewTestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The editor view's test world with the install's layouts and the save
// dialogs' tables, the game's popup manager over a plain root that holds
// the dialogs, and the view as the program's current one (the dialogs
// reach it so).
class MapEditorSaveDialogsFixture : public MapEditorViewTestWorld
{
protected:
    MapEditorSaveDialogsFixture() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        MapEditorViewTestWorld::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        const std::string folder = GetTestDataDir();
        ScanLayoutFolder((folder + "/Screens").c_str(), 0);
        for (const char* table : {"General", "MapEditorSaveMapWnd", "MapEditorSaveStampWnd"}) {
            GetStringTableManager().LoadFile((folder + "/Data/English/" + table + ".str").c_str());
        }
        SetOrvanePopupManager(&m_Manager);
        CurrentMapEditorView = m_View;
    }

    void TearDown() override
    {
        CurrentMapEditorView = nullptr;
        // A dialog left open keeps its request, and the request its stamp:
        // hidden, the request leaves at the manager's next update, before
        // the stamp list goes.
        for (uint32_t i = 0; i < m_Root.GetChildCount(); ++i) {
            if (MWin* child = m_Root.GetChildAt(i)) {
                child->Hide();
            }
        }
        m_Manager.Update();
        while (m_Manager.GetQueueLength() > 0 && m_Manager.RemoveRequestAt(0)) {
        }
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        MapEditorViewTestWorld::TearDown();
    }

    // The manager's updates until the dialog shows the queued request: a
    // popup hidden a moment ago leaves the queue at the next update.
    void ShowQueued(const MWin* dialog)
    {
        for (int32_t update = 0; update < 4 && dialog->IsHidden(false); ++update) {
            m_Manager.Update();
        }
        EXPECT_FALSE(dialog->IsHidden(false));
    }

    // A click on the dialog's control as its layout reports one.
    static intptr_t Click(classEditFieldWin* dialog, uint32_t control)
    {
        return dialog->HandleMessage(dialog, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    MWin m_Root;
    COrvanePopupManager m_Manager;
};
