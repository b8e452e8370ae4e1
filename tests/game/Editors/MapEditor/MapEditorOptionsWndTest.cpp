// The map editor's options dialog from the install's layout on the null
// device: the zoom slider read from the preferences (the default stored on
// the first read), Apply storing it, Cancel leaving it, the popup request;
// and a layout without the slider.

#include "game/Editors/MapEditor/MapEditorOptionsWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
// The dialog is built from the layout and string files in the test data, while its preferences
// live in a scratch ini file. Tests write that file with UsePrefs first, because Initialize reads
// the zoom from it, then move the slider and send button messages as a user would. Results are
// read back from disk by a second CPrefs, so a value that was only changed in memory does not
// count as stored. Layouts and string tables are loaded once for the suite; windows, shell and
// popup manager are new for each test.
uint32_t OptionsButton(uint32_t control)
{
    return MakeMWinMessage(MWIN_BUTTON_CLICKED, control);
}

// The dialog under a 1024 x 768 root with a popup manager and preferences
// in a scratch file of the test's text.
class MapEditorOptionsWndTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Remembers whether a resource manager was there before this suite. If one was, it belongs
        // to somebody else and the teardown leaves it alone.
        s_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        const std::string data = GetTestDataDir();
        // The layouts must be indexed before a dialog is initialized, since Initialize looks its
        // layout up.
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        for (const char* table : {"MapEditorOptionsWnd", "General"}) {
            GetStringTableManager().LoadFile((data + "/Data/English/" + table + ".str").c_str());
        }
    }
    static void TearDownTestSuite()
    {
        ClearLayoutCache();
        ClearLayoutFileIndex();
        if (s_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

    MapEditorOptionsWndTest() : m_Manager(&m_Root)
    {
        // Shell and root get their size before any dialog exists. The dialog is made and
        // registered here but not initialized, so that a test can still choose the preferences it
        // will read.
        SetBasicGameShell(&m_Shell);
        m_Shell.SetDisplayMode(1024, 768);
        m_Root.SetSize(1024, 768);
        m_Root.RecalculateRects();
        SetOrvanePopupManager(&m_Manager);
        m_Dialog = new CMapEditorOptionsWnd(&m_Root);
        g_pMapEditorOptionsWnd = m_Dialog;
    }
    ~MapEditorOptionsWndTest() override
    {
        // The globals that refer to this fixture's objects go first, then the windows.
        // DeleteAllChildren also covers the extra dialogs some tests hang on the root, and
        // deferred deletions are run while the shell is still in place.
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        SetPrefs(nullptr);
        SetBasicGameShell(nullptr);
    }

    // Writes the file and replaces the current store with one on it. It has to be called before a
    // dialog's Initialize.
    void UsePrefs(const char* text) { SetPrefs(std::make_unique<CPrefs>(m_Folder.Write("Prefs.ini", text), 0)); }

    std::string ReadPrefsFile() const
    {
        std::ifstream file(m_Folder.File("Prefs.ini"));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The zoom as a fresh store reads it from the file.
    int32_t StoredZoom() const
    {
        // A missing key reads as -1, a value no test expects, so it cannot pass for a stored zoom.
        CPrefs reader(m_Folder.File("Prefs.ini"), 1);
        return reader.GetInt("Display", "EditorMapZoom", -1);
    }

    CMapEditorOptionsWnd& ShownDialog()
    {
        // Reads the zoom, so UsePrefs must have been called before.
        m_Dialog->Initialize();
        m_Dialog->Show();
        return *m_Dialog;
    }

    static inline bool s_MadeResourceManager = false;
    CTestLog m_Log;
    CScratchFolder m_Folder;
    CEmptyGameShell m_Shell;
    // Must stay declared ahead of m_Manager, which is constructed with its address and is
    // destroyed before it.
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CMapEditorOptionsWnd* m_Dialog = nullptr;   // the root's tree deletes it
};
} // namespace

TEST_F(MapEditorOptionsWndTest, TheSliderStartsAtTheStoredZoomAndTheFirstReadStoresTheDefault)
{
    struct SCase
    {
        const char* name;
        const char* prefs;
        // Where the slider stands after Initialize; it can differ from what the file holds.
        int32_t slider;
        int32_t stored;
    };
    // The slider in hundredths, as the view reads the zoom: the default
    // 25500 stands for a half.
    const SCase cases[] = {
        {"nothing stored", "[Display]\nDrawGrid=1\n", CMapEditorOptionsWnd::DEFAULT_ZOOM_SLIDER,
         CMapEditorOptionsWnd::DEFAULT_ZOOM},
        {"a stored zoom", "[Display]\nEditorMapZoom=60\n", 60, 60},
        {"past the slider's end", "[Display]\nEditorMapZoom=1200\n", CMapEditorOptionsWnd::ZOOM_SLIDER_MAX, 1200},
        {"the slider's left end", "[Display]\nEditorMapZoom=0\n", 0, 0},
    };
    CMapEditorOptionsWnd* dialog = nullptr;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UsePrefs(c.prefs);
        // A new dialog for each row, because the slider takes its value during Initialize. The
        // last one stays in the pointer for the text checks after the loop.
        dialog = new CMapEditorOptionsWnd(&m_Root);
        dialog->Initialize();
        ASSERT_NE(dialog->GetZoomSlider(), nullptr) << m_Log.Read();
        EXPECT_EQ(dialog->GetZoomSlider()->GetValue(), c.slider);
        EXPECT_EQ(StoredZoom(), c.stored);
    }
    // The file is now that of the last row, whose zero must still be there as text.
    EXPECT_NE(ReadPrefsFile().find("EditorMapZoom=0"), std::string::npos) << ReadPrefsFile();
    // The texts of the dialog's own table: its window name is the options
    // screen's table.
    const char* title = classEditFieldWin::GetTableString("MapEditorOptionsWnd", "ClothMapZoomLevel", 1, 0);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(dialog->GetStaticText(CMapEditorOptionsWnd::CONTROL_ZOOM_TITLE), nullptr);
    EXPECT_EQ(std::string(dialog->GetStaticText(CMapEditorOptionsWnd::CONTROL_ZOOM_TITLE)), title);
    // Every control the dialog names is in the layout.
    EXPECT_EQ(m_Log.Count("WARNING: "), 0u) << m_Log.Read();
}

TEST_F(MapEditorOptionsWndTest, ApplyStoresTheSliderWithoutAViewAndCancelLeavesTheStoredZoom)
{
    UsePrefs("");
    CMapEditorOptionsWnd& dialog = ShownDialog();
    ASSERT_NE(dialog.GetZoomSlider(), nullptr);
    // Initialize has already written the default into the empty file, so this is the value Cancel
    // has to preserve.
    ASSERT_EQ(StoredZoom(), CMapEditorOptionsWnd::DEFAULT_ZOOM);

    dialog.GetZoomSlider()->SetValue(60);
    // The slider's own notices change nothing by themselves.
    EXPECT_EQ(dialog.HandleMessage(&dialog, MakeMWinMessage(0x8301, CMapEditorOptionsWnd::CONTROL_ZOOM), 0, 60),
              1);
    // The slider stands at 60 when Cancel is pressed; the file must not have picked that up.
    dialog.HandleMessage(&dialog, OptionsButton(CMapEditorOptionsWnd::CONTROL_CANCEL), 0, 0);
    EXPECT_TRUE(dialog.IsHidden(false));
    EXPECT_EQ(StoredZoom(), CMapEditorOptionsWnd::DEFAULT_ZOOM);

    // Showing the dialog again needs no second Initialize.
    dialog.Show();
    dialog.GetZoomSlider()->SetValue(75);
    dialog.HandleMessage(&dialog, OptionsButton(CMapEditorOptionsWnd::CONTROL_APPLY), 0, 0);
    EXPECT_TRUE(dialog.IsHidden(false));
    EXPECT_EQ(StoredZoom(), 75);
    // The live store and the file must agree. The fallback of 0 differs from 75, so a missing key
    // would fail.
    EXPECT_EQ(GetPrefs()->GetInt("Display", "EditorMapZoom", 0), 75);
    EXPECT_EQ(m_Log.Count("ERROR: "), 0u) << m_Log.Read();
}

TEST_F(MapEditorOptionsWndTest, TheCheckBoxesStoreNothing)
{
    UsePrefs("");
    CMapEditorOptionsWnd& dialog = ShownDialog();
    // Taken after the dialog was initialized, as that step itself adds the default zoom to the
    // file.
    const std::string before = ReadPrefsFile();
    for (uint32_t box : {CMapEditorOptionsWnd::CONTROL_CLOTH, CMapEditorOptionsWnd::CONTROL_CAMERA,
                         CMapEditorOptionsWnd::CONTROL_PROP, CMapEditorOptionsWnd::CONTROL_TILE}) {
        dialog.HandleMessage(&dialog, OptionsButton(box), 0, 0);
    }
    // A check box must not close the dialog the way Apply and Cancel do.
    EXPECT_FALSE(dialog.IsHidden(false));
    EXPECT_EQ(ReadPrefsFile(), before);
}

TEST_F(MapEditorOptionsWndTest, OpeningQueuesPopup31OnlyWithTheDialog)
{
    // The fixture has set the dialog's global, and that is enough: the dialog need not be
    // initialized to be queued.
    ASSERT_EQ(OpenMapEditorOptionsDialog(), 1);
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, 31);

    g_pMapEditorOptionsWnd = nullptr;
    EXPECT_EQ(OpenMapEditorOptionsDialog(), 0);
    // Still the one request from the first call.
    EXPECT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Log.Count("WARNING: OpenMapEditorOptionsDialog: there is no options dialog"), 1u);
    g_pMapEditorOptionsWnd = m_Dialog;
}

TEST_F(MapEditorOptionsWndTest, ALayoutWithoutTheSliderSaysSoAndApplyStoresNothing)
{
    // A zoom that is neither the default nor within the slider's range, so storing a default or a
    // limited value would both change it.
    UsePrefs("[Display]\nEditorMapZoom=1200\n");
    // Another dialog's layout: none of this dialog's controls.
    auto* dialog = new CMapEditorOptionsWnd(&m_Root);
    // Has to come before Initialize, which loads the layout.
    dialog->SetLayoutFile("screens\\NewMapWnd.zudedo");
    dialog->Initialize();
    dialog->Show();
    EXPECT_EQ(dialog->GetZoomSlider(), nullptr);
    EXPECT_GE(m_Log.Count("WARNING: CMapEditorOptionsWnd: the layout has no control"), 1u) << m_Log.Read();
    // With no slider to read from, Apply must leave the stored zoom as it is.
    dialog->HandleMessage(dialog, OptionsButton(CMapEditorOptionsWnd::CONTROL_APPLY), 0, 0);
    EXPECT_EQ(StoredZoom(), 1200);
}
