// The map editor's new-map dialog from the install's layout and tables on
// the null device: the map types and their styles in the spinners, the two
// switches, Create and Cancel as the editor window sees them, the popup
// request; and what it does without styles, map types or editor window.

#include "game/Editors/MapEditor/MapEditorNewMapWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "game/Editors/MapEditor/MapEditorNewMapMessageData.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/HeadlessGame.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The internal names the spinner's entries stand for, in order.
std::vector<std::string> NewMapSpinnerNames(const CSpinner& spinner)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < spinner.GetValueCount(); ++i) {
        names.emplace_back(spinner.GetValueName(i));
    }
    return names;
}

// The expected list comes straight from the definitions, not from the dialog, so the two can be
// compared. Attach takes over the reference each getter hands out, so the smart pointers release
// it.
std::vector<std::string> NewMapStyleNames(size_t typeIndex)
{
    std::vector<std::string> names;
    SmartPtr<CMapType> type;
    type.Attach(GetMapTypeByIndex(typeIndex));
    // The type is tested before its style count is read, so an index without a map type gives an
    // empty list.
    for (size_t i = 0; type && i < type->GetStyleCount(); ++i) {
        SmartPtr<CMapTypeStyleData> style;
        style.Attach(type->GetStyleByIndex(i));
        names.emplace_back(style->GetInternalName());
    }
    return names;
}

// Gives an empty string when the type or the style is missing, so a comparison fails instead of
// reading through null.
std::string NewMapStyleDisplayName(size_t typeIndex, size_t styleIndex)
{
    SmartPtr<CMapType> type;
    type.Attach(GetMapTypeByIndex(typeIndex));
    SmartPtr<CMapTypeStyleData> style;
    if (type) {
        style.Attach(type->GetStyleByIndex(styleIndex));
    }
    return style ? style->GetDisplayName() : std::string();
}

uint32_t NewMapButton(uint32_t control)
{
    return MakeMWinMessage(MWIN_BUTTON_CLICKED, control);
}

// The editor window (without its own layout) and the dialog made from the
// install's layout under a 1024 x 768 root, a popup manager over them.
class MapEditorNewMapWndTest : public ::testing::Test
{
protected:
    // Runs once for the suite, because the layout index and the string tables are global and the
    // tests only read them.
    static void SetUpTestSuite()
    {
        // Noted before the layouts are scanned: with no global resource manager yet, this is true
        // and the suite releases the one made later; with one already there, it is false and its
        // owner keeps it.
        s_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        for (const char* table : {"MapEditorNewMapWnd", "General"}) {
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

    // The shell, the display mode and the root's size are set before the windows are made, so that
    // the editor and the dialog are constructed under a screen of known size.
    MapEditorNewMapWndTest() : m_Manager(&m_Root)
    {
        SetBasicGameShell(&m_Shell);
        m_Shell.SetDisplayMode(1024, 768);
        m_Root.SetSize(1024, 768);
        m_Root.RecalculateRects();
        SetOrvanePopupManager(&m_Manager);
        m_Editor = new CMapEditorWnd(&m_Root);
        m_Dialog = new CMapEditorNewMapWnd(m_Editor);
        // OpenNewMapDialog looks for the dialog through this global and refuses when it is null,
        // so the fixture has to set it.
        g_pMapEditorNewMapWnd = m_Dialog;
    }
    // The order matters: the popup manager is unregistered first, then the window tree is deleted
    // and the deferred deletions run while the shell is still registered. The editor and the
    // dialog belong to that tree, so deleting them here as well would free them twice.
    ~MapEditorNewMapWndTest() override
    {
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ReleaseMapEditorTool();
        // The game context outlives the test, so the current game and the game type are put back
        // for the next one.
        GetShellGameContext().ClearCurrentGame();
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        SetBasicGameShell(nullptr);
    }

    // Initialised and shown, as the popup manager leaves it.
    CMapEditorNewMapWnd& ShownDialog()
    {
        // Initialize comes first; the tests read the spinners only after both calls.
        m_Dialog->Initialize();
        m_Dialog->Show();
        return *m_Dialog;
    }

    static inline bool s_MadeResourceManager = false;
    CTestLog m_Log;
    CEmptyGameShell m_Shell;
    MWin m_Root;
    // Declared after m_Root because it is constructed with that window's address; members are made
    // in this order and destroyed in reverse.
    COrvanePopupManager m_Manager;
    CMapEditorWnd* m_Editor = nullptr;        // the root's tree deletes it
    CMapEditorNewMapWnd* m_Dialog = nullptr;  // the editor's child
};

// The sample definitions: several map types, each with its styles.
class MapEditorNewMapWndDefinitionsTest : public MapEditorNewMapWndTest
{
protected:
    // A static function of the same name hides the base's instead of extending it, so the base's
    // setup must be called by hand or no layouts and tables would be loaded.
    static void SetUpTestSuite()
    {
        MapEditorNewMapWndTest::SetUpTestSuite();
        ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1);
    }
    // Undoes the setup in reverse: the definitions go first, then the layouts.
    static void TearDownTestSuite()
    {
        UnloadHeadlessDefinitions();
        MapEditorNewMapWndTest::TearDownTestSuite();
    }
};
} // namespace

TEST_F(MapEditorNewMapWndDefinitionsTest, ListsEveryMapTypeAndTheFirstTypesStyles)
{
    CMapEditorNewMapWnd& dialog = ShownDialog();
    ASSERT_NE(dialog.GetSizeSpinner(), nullptr) << m_Log.Read();
    ASSERT_NE(dialog.GetLandSpinner(), nullptr);
    std::vector<std::string> types;
    // The index order of the definitions is the order expected in the spinner, since Create later
    // hands over the selected position as the map type's index.
    for (size_t i = 0; i < GetNumMapTypes(); ++i) {
        SmartPtr<CMapType> type;
        type.Attach(GetMapTypeByIndex(i));
        types.emplace_back(type->GetInternalName());
    }
    // The tests that step or select size 1 need a second map type.
    ASSERT_GE(types.size(), 2u) << "the sample has several map sizes";
    EXPECT_EQ(NewMapSpinnerNames(*dialog.GetSizeSpinner()), types);
    EXPECT_EQ(dialog.GetSizeSpinner()->GetSelectedIndex(), 0u);
    SmartPtr<CMapType> first;
    first.Attach(GetMapTypeByIndex(0));
    EXPECT_EQ(std::string(dialog.GetSizeSpinner()->GetSelectedText()), first->GetDisplayName());
    EXPECT_EQ(NewMapSpinnerNames(*dialog.GetLandSpinner()), NewMapStyleNames(0));
    // The texts of the dialog's own table, whatever its window's name.
    const struct
    {
        uint32_t control;
        const char* key;
    } texts[] = {{CMapEditorNewMapWnd::CONTROL_TITLE, "WindowTitle"},
                 {CMapEditorNewMapWnd::CONTROL_SIZE_TITLE, "MapSize"},
                 {CMapEditorNewMapWnd::CONTROL_LAND_TITLE, "Landmass"},
                 {CMapEditorNewMapWnd::CONTROL_BLANK_MAP_TITLE, "BlankMap"},
                 {CMapEditorNewMapWnd::CONTROL_NO_OBJECTS_TITLE, "NoObjects"}};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.key);
        // The wanted text is looked up in the table by key, so the test holds for any wording; the
        // null checks come before the strings are built, as a std::string cannot be made from
        // null.
        const char* wanted = classEditFieldWin::GetTableString("MapEditorNewMapWnd", text.key, 1, 0);
        ASSERT_NE(wanted, nullptr);
        ASSERT_NE(dialog.GetStaticText(text.control), nullptr);
        EXPECT_EQ(std::string(dialog.GetStaticText(text.control)), wanted);
    }
    // Every control the dialog names is in the layout.
    EXPECT_EQ(m_Log.Count("WARNING: "), 0u) << m_Log.Read();
    EXPECT_EQ(m_Log.Count("ERROR: "), 0u) << m_Log.Read();
}

TEST_F(MapEditorNewMapWndDefinitionsTest, ASizeChangeRefillsTheLandmassWithThatSizesStylesFirstShown)
{
    CMapEditorNewMapWnd& dialog = ShownDialog();
    CSpinner* sizes = dialog.GetSizeSpinner();
    CSpinner* lands = dialog.GetLandSpinner();
    ASSERT_NE(sizes, nullptr);
    ASSERT_NE(lands, nullptr);
    ASSERT_GE(lands->GetValueCount(), 2u);
    // Moves the landmass off its first entry, so that index 0 after the refill shows a reset and
    // not a value that was never changed.
    lands->SetSelectedIndex(1);
    // The size's right arrow, as the player steps it: the spinner's notice
    // reaches the dialog through the layout.
    sizes->Increment();
    ASSERT_EQ(sizes->GetSelectedIndex(), 1u);
    EXPECT_EQ(NewMapSpinnerNames(*lands), NewMapStyleNames(1));
    EXPECT_EQ(lands->GetSelectedIndex(), 0u);
    EXPECT_EQ(std::string(lands->GetSelectedText()), NewMapStyleDisplayName(1, 0));
    // A landmass change leaves the sizes alone.
    lands->Increment();
    EXPECT_EQ(sizes->GetSelectedIndex(), 1u);
    EXPECT_EQ(lands->GetSelectedIndex(), 1u);
}

TEST_F(MapEditorNewMapWndDefinitionsTest, CreateHandsTheChoicesToTheEditorAndHides)
{
    CMapEditorNewMapWnd& dialog = ShownDialog();
    // Known zeros, so that the indices read after Create must have come from the dialog when the
    // last type or style is not 0.
    m_Editor->SetNewMapParameters(0, 0, 0, 0);
    const uint32_t lastType = dialog.GetSizeSpinner()->GetValueCount() - 1;
    // The size must be chosen before the landmass, because a size change refills the landmass and
    // selects its first entry. With three types the last index is 2, and the style count read next
    // is already that type's.
    dialog.GetSizeSpinner()->SetSelectedIndex(lastType);
    dialog.GetLandSpinner()->SetSelectedIndex(dialog.GetLandSpinner()->GetValueCount() - 1);
    const int32_t lastStyle = int32_t(NewMapStyleNames(lastType).size()) - 1;

    // The switches flip independently and their boxes show them.
    dialog.HandleMessage(&dialog, NewMapButton(CMapEditorNewMapWnd::CONTROL_BLANK_MAP), 0, 0);
    dialog.HandleMessage(&dialog, NewMapButton(CMapEditorNewMapWnd::CONTROL_NO_OBJECTS), 0, 0);
    // The second click on this switch: blank map goes 0, 1, 0, while no objects was clicked once
    // and stays at 1.
    dialog.HandleMessage(&dialog, NewMapButton(CMapEditorNewMapWnd::CONTROL_BLANK_MAP), 0, 0);
    EXPECT_EQ(dialog.GetBlankMap(), 0);
    EXPECT_EQ(dialog.GetNoObjects(), 1);
    EXPECT_FALSE(dialog.IsControlChecked(CMapEditorNewMapWnd::CONTROL_BLANK_MAP));
    EXPECT_TRUE(dialog.IsControlChecked(CMapEditorNewMapWnd::CONTROL_NO_OBJECTS));

    EXPECT_EQ(dialog.HandleMessage(&dialog, NewMapButton(CMapEditorNewMapWnd::CONTROL_CREATE), 0, 0), 0);
    EXPECT_EQ(m_Editor->GetMapTypeIndex(), int32_t(lastType));
    EXPECT_EQ(m_Editor->GetMapStyleIndex(), lastStyle);
    EXPECT_TRUE(dialog.IsHidden(false));

    // Opened again, it shows the choices it had.
    dialog.Show();
    // Shown without another Initialize, so the selections and the switch are those left when
    // Create hid the dialog.
    EXPECT_EQ(dialog.GetSizeSpinner()->GetSelectedIndex(), lastType);
    EXPECT_EQ(dialog.GetLandSpinner()->GetSelectedIndex(), uint32_t(lastStyle));
    EXPECT_TRUE(dialog.IsControlChecked(CMapEditorNewMapWnd::CONTROL_NO_OBJECTS));
}

TEST_F(MapEditorNewMapWndDefinitionsTest, CancelLeavesTheEditorsParameters)
{
    CMapEditorNewMapWnd& dialog = ShownDialog();
    // Type 0 with style 1 is the opposite of what the dialog holds after the next step, type 1
    // with its first style 0, so either index leaking through Cancel would be noticed.
    m_Editor->SetNewMapParameters(0, 1, 0, 0);
    dialog.GetSizeSpinner()->SetSelectedIndex(1);
    dialog.HandleMessage(&dialog, NewMapButton(CMapEditorNewMapWnd::CONTROL_BLANK_MAP), 0, 0);
    dialog.HandleMessage(&dialog, NewMapButton(CMapEditorNewMapWnd::CONTROL_CANCEL), 0, 0);
    EXPECT_TRUE(dialog.IsHidden(false));
    EXPECT_EQ(m_Editor->GetMapTypeIndex(), 0);
    EXPECT_EQ(m_Editor->GetMapStyleIndex(), 1);
}

TEST_F(MapEditorNewMapWndTest, OpeningQueuesPopup25OnlyWithADialogAndAManager)
{
    // Opening only queues a request with the popup manager; the test looks at the queue and not at
    // the dialog's visibility.
    ASSERT_EQ(OpenNewMapDialog(), 1);
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, 25);
    // The cast gives null if the request carries no message data or data of another class.
    EXPECT_NE(dynamic_cast<CMapEditorNewMapMessageData*>(m_Manager.GetRequestAt(0).GetMessageData()), nullptr);

    // A dialog that was never made: nothing waits for a window that is not.
    g_pMapEditorNewMapWnd = nullptr;
    EXPECT_EQ(OpenNewMapDialog(), 0);
    // Still the one request from the first call, so the refused call added nothing.
    EXPECT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Log.Count("WARNING: OpenNewMapDialog: there is no new-map dialog"), 1u);

    // The dialog is put back so that the missing manager is the only reason left for the next call
    // to fail.
    g_pMapEditorNewMapWnd = m_Dialog;
    SetOrvanePopupManager(nullptr);
    EXPECT_EQ(OpenNewMapDialog(), 0);
}

TEST_F(MapEditorNewMapWndTest, WithoutMapTypesTheDialogListsNothingAndCreatesNothing)
{
    // The premise of this test: it uses the base fixture, whose setup loads no definitions. Types
    // left by another suite would make the checks below meaningless.
    ASSERT_EQ(GetNumMapTypes(), 0u) << "no definitions are loaded in this suite";
    CMapEditorNewMapWnd& dialog = ShownDialog();
    ASSERT_NE(dialog.GetSizeSpinner(), nullptr);
    EXPECT_EQ(dialog.GetSizeSpinner()->GetValueCount(), 0u);
    EXPECT_EQ(dialog.GetLandSpinner()->GetValueCount(), 0u);
    EXPECT_EQ(m_Log.Count("WARNING: CMapEditorNewMapWnd: there are no map types to list"), 1u);

    // Create has no type to hand over, so it must log the reason and leave the dialog open instead
    // of passing an index into an empty list.
    dialog.HandleMessage(&dialog, NewMapButton(CMapEditorNewMapWnd::CONTROL_CREATE), 0, 0);
    EXPECT_EQ(m_Log.Count("WARNING: CMapEditorNewMapWnd: there are no map types; no map is made"), 1u);
    // Still open for the player to cancel; the editor's choice untouched
    // (its own default style).
    EXPECT_FALSE(dialog.IsHidden(false));
    EXPECT_EQ(m_Editor->GetMapStyleIndex(), 2);
}

TEST_F(MapEditorNewMapWndDefinitionsTest, AMapTypeWithoutStylesLeavesTheLandmassEmptyAndCreatesNothing)
{
    SmartPtr<CMapType> bare;
    // Made before the dialog is shown, so that the size spinner lists it when it is filled.
    bare.Attach(FindOrCreateMapType("NewMapTestBareMaps"));
    ASSERT_TRUE(bare);
    // With three types before, the count is now four and the new type's index is 3; the pointer
    // comparison below confirms that position.
    const size_t bareIndex = GetNumMapTypes() - 1;
    SmartPtr<CMapType> listed;
    listed.Attach(GetMapTypeByIndex(bareIndex));
    ASSERT_EQ(listed.Get(), bare.Get()) << "a new map type joins the end of the list";
    ASSERT_EQ(bare->GetStyleCount(), 0u);

    CMapEditorNewMapWnd& dialog = ShownDialog();
    // Marks the editor with 1 and 1: the refused Create must leave both, and the later successful
    // one must turn both to 0.
    m_Editor->SetNewMapParameters(1, 1, 0, 0);
    dialog.GetSizeSpinner()->SetSelectedIndex(uint32_t(bareIndex));
    EXPECT_EQ(dialog.GetLandSpinner()->GetValueCount(), 0u);
    EXPECT_EQ(m_Log.Count("WARNING: CMapEditorNewMapWnd: map type 'NewMapTestBareMaps' has no styles"), 1u);

    dialog.HandleMessage(&dialog, NewMapButton(CMapEditorNewMapWnd::CONTROL_CREATE), 0, 0);
    // Matches only part of the message, so the text in front of it may vary.
    EXPECT_EQ(m_Log.Count("has no landmass; no map is made"), 1u) << m_Log.Read();
    EXPECT_FALSE(dialog.IsHidden(false));
    EXPECT_EQ(m_Editor->GetMapTypeIndex(), 1);
    EXPECT_EQ(m_Editor->GetMapStyleIndex(), 1);

    // Another size brings its styles back, and Create works again.
    dialog.GetSizeSpinner()->SetSelectedIndex(0);
    EXPECT_EQ(NewMapSpinnerNames(*dialog.GetLandSpinner()), NewMapStyleNames(0));
    dialog.HandleMessage(&dialog, NewMapButton(CMapEditorNewMapWnd::CONTROL_CREATE), 0, 0);
    EXPECT_EQ(m_Editor->GetMapTypeIndex(), 0);
    EXPECT_EQ(m_Editor->GetMapStyleIndex(), 0);
    EXPECT_TRUE(dialog.IsHidden(false));
}

TEST_F(MapEditorNewMapWndDefinitionsTest, WithoutAnEditorWindowCreateSaysSoAndHides)
{
    CMapEditorNewMapWnd& dialog = ShownDialog();
    m_Editor->SetNewMapParameters(1, 1, 0, 0);
    // The editor window gone (as at the program's end).
    g_pMapEditorWnd = nullptr;
    // The editor is still the dialog's parent here, yet Create finds no editor: it goes by the
    // global pointer, not by the window tree.
    dialog.HandleMessage(&dialog, NewMapButton(CMapEditorNewMapWnd::CONTROL_CREATE), 0, 0);
    // Put back at once, so that the teardown finds the global as the fixture left it.
    g_pMapEditorWnd = m_Editor;
    EXPECT_EQ(m_Log.Count("WARNING: CMapEditorNewMapWnd: there is no map editor window; no map is made"), 1u);
    EXPECT_TRUE(dialog.IsHidden(false));
    // The dialog stood at type 0, so a write to the editor would have changed this 1.
    EXPECT_EQ(m_Editor->GetMapTypeIndex(), 1);
}
