#pragma once

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Editors/TileEditor/TileEditorViewTestFixture.h"

#include <initializer_list>
#include <string>

// The view fixture for the tile editor's screens: the install's layouts
// indexed, the named string tables loaded and a popup manager set. At the
// end the root's windows go first (their rows and entries hold definitions
// and objects), then the popup manager, the popup windows and the layouts.
class TileEditorScreenTest : public TileEditorViewTest
{
protected:
    explicit TileEditorScreenTest(std::initializer_list<const char*> tables) : m_Manager(&m_Root)
    {
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        for (const char* table : tables) {
            GetStringTableManager().LoadFile((data + "/Data/English/" + table + ".str").c_str());
        }
        SetOrvanePopupManager(&m_Manager);
    }

    ~TileEditorScreenTest() override
    {
        m_Root.DeleteAllChildren();
        m_Editor = nullptr;
        m_View = nullptr;
        RunDeferredDeletion(1);
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // The tile editor window made under the root and initialised from its
    // layout (which makes its view, its options window and its panels); its
    // view becomes the fixture's.
    void MakeEditor()
    {
        CTileEditorViewWindow::RegisterUserType();
        m_Editor = new CTileEditorWnd(&m_Root);
        m_Editor->Initialize();
        m_View = m_Editor->GetView();
    }

    CTestLog m_Log;
    COrvanePopupManager m_Manager;
    CTileEditorWnd* m_Editor = nullptr;   // the root's child
};
