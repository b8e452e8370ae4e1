/*
 * Builds the surroundings of one dialog test in the fixture's constructor and takes them down in
 * its destructor, so nothing is carried from test to test in the members. A test puts its windows
 * under m_Root, sends them clicks made with ButtonMessage and reads the outcome from the popup
 * queue with CountQueued. The popup manager and the shell are registered globally while being
 * members here, so the destructor must clear those registrations before the members go.
 */
#pragma once

// The creation dialogs on the null device: the install's layouts and
// tables, a popup manager taking the requests, a trigger manager for the
// world's triggers and restrictions.

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Triggers/TriggerManager.h"
#include "tests/game/Editors/MapEditor/MapEditorScreenSetUp.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <string>

class MapEditorNewItemDialogTest : public ::testing::Test
{
protected:
    MapEditorNewItemDialogTest() : m_Manager(&m_Root)
    {
        m_MadeResources = SetUpMapEditorScreen(m_Shell, m_Root, {"MapEditorNewTriggerWnd", "MapEditorNewResultWnd", "MapEditorNewRestrictionWnd", "General"});
        SetOrvanePopupManager(&m_Manager);
        CreateTriggerManager();
    }
    ~MapEditorNewItemDialogTest() override
    {
        DestroyTriggerManager();
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        // Windows may only be queued for deletion, so the queue is run here while the shell is
        // still set.
        RunDeferredDeletion(1);
        // The editor's tool, when a test made the editor window.
        ReleaseMapEditorTool();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        if (m_MadeResources) {
            CResourceManager::ReleaseGlobal();
        }
        SetBasicGameShell(nullptr);
    }

    static uint32_t ButtonMessage(uint32_t control) { return MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)); }

    // Counts the waiting requests with this popup id and leaves the queue as it was.
    size_t CountQueued(int32_t kind) const
    {
        size_t count = 0;
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            if (m_Manager.GetRequestAt(i).m_PopupId == kind) {
                ++count;
            }
        }
        return count;
    }

    CTestLog m_Log;
    CEmptyGameShell m_Shell;
    bool m_MadeResources = false;
    MWin m_Root;
    COrvanePopupManager m_Manager;
};
