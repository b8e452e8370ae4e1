// The map editor's screen as the host of its view: the new-map parameters
// kept inside the map types' lists, no world without map types, the tools
// the keys and the view ask for, Close back to the workshop and the view
// its layout makes.

#include "game/Editors/MapEditor/MapEditorWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Map/MapType.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// A window without a layout under a plain root; a popup manager over it.
class MapEditorWndTest : public ::testing::Test
{
protected:
    MapEditorWndTest() : m_Manager(&m_Root)
    {
        m_Root.SetSize(1024, 768);
        SetOrvanePopupManager(&m_Manager);
        m_Editor = new CMapEditorWnd(&m_Root);
    }
    ~MapEditorWndTest() override
    {
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        CGameContext& context = GetShellGameContext();
        context.ClearCurrentGame();
        context.SetGameType(IGameContext::GAME_STANDARD);
    }

    CTestLog m_Log;
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CMapEditorWnd* m_Editor = nullptr;   // the root's tree deletes it
};

// The sample definitions (their map types among them) for the suite.
class MapEditorWndDefinitionsTest : public MapEditorWndTest
{
protected:
    static void SetUpTestSuite()
    {
        s_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1);
    }
    static void TearDownTestSuite()
    {
        UnloadHeadlessDefinitions();
        if (s_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

    static inline bool s_MadeResourceManager = false;
};
} // namespace

TEST_F(MapEditorWndDefinitionsTest, NewMapParametersStayInsideTheMapTypesLists)
{
    const int32_t types = int32_t(GetNumMapTypes());
    ASSERT_GE(types, 2) << "the sample has several map sizes";
    const int32_t last = types - 1;
    SmartPtr<CMapType> lastType;
    lastType.Attach(GetMapTypeByIndex(size_t(last)));
    ASSERT_TRUE(lastType);
    const int32_t lastStyles = int32_t(lastType->GetStyleCount());
    ASSERT_GE(lastStyles, 1);
    struct SCase
    {
        const char* name;
        int32_t type;
        int32_t style;
        int32_t wantType;
        int32_t wantStyle;
    };
    const SCase cases[] = {
        {"both in range", last, lastStyles - 1, last, lastStyles - 1},
        {"type past the end", types, 0, 0, 0},
        {"negative type", -1, 0, 0, 0},
        {"style past the type's styles", last, lastStyles, last, 0},
        {"negative style", last, -3, last, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Editor->SetNewMapParameters(c.type, c.style, 1, 0);
        EXPECT_EQ(m_Editor->GetMapTypeIndex(), c.wantType);
        EXPECT_EQ(m_Editor->GetMapStyleIndex(), c.wantStyle);
    }
    // The names a script gives reach the same indices.
    EXPECT_EQ(CMapEditorWnd::FindMapTypeIndex(lastType->GetInternalName()), last);
    EXPECT_EQ(CMapEditorWnd::FindMapTypeIndex("NoSuchMaps"), -1);
    EXPECT_EQ(CMapEditorWnd::FindMapStyleIndex(last, "NoSuchStyle"), -1);
    EXPECT_EQ(CMapEditorWnd::FindMapStyleIndex(types, "Continents"), -1);
}

TEST_F(MapEditorWndTest, WithoutMapTypesInitMapMakesNoWorldAndSaysSo)
{
    ASSERT_EQ(GetNumMapTypes(), 0u) << "no definitions are loaded in this suite";
    m_Editor->SetNewMapParameters(3, 5, 0, 0);
    EXPECT_EQ(m_Editor->GetMapTypeIndex(), 0);
    EXPECT_EQ(m_Editor->GetMapStyleIndex(), 0);
    m_Editor->InitMap();
    EXPECT_EQ(m_Editor->IsMapReady(), 0);
    EXPECT_EQ(m_Log.Count("ERROR: CMapEditorWnd::InitMap: there are no map types"), 1u);
    const CWorld* world = GetWorld();
    EXPECT_TRUE(world == nullptr || world->MapData == nullptr);
    // Released without a world: nothing to tear down, no game ended.
    GetShellGameContext().SetGameType(IGameContext::GAME_EDITOR);
    m_Editor->ReleaseEditorWorld();
    EXPECT_EQ(GetShellGameContext().GetGameType(), IGameContext::GAME_EDITOR);
    EXPECT_FALSE(GetShellGameContext().IsGameInProgress());
}

TEST_F(MapEditorWndTest, ToolKindsReachTheirButtonsAndTheRestThePointer)
{
    struct SCase
    {
        int32_t kind;
        int32_t want;
    };
    const SCase cases[] = {
        {MapEditorToolKind::LAND, MapEditorToolKind::LAND},
        // The wildlands have a button of their own in the map palette.
        {MapEditorToolKind::WILDLANDS, MapEditorToolKind::WILDLANDS},
        {MapEditorToolKind::RESTRICTIONS, MapEditorToolKind::RESTRICTIONS},
        {MapEditorToolKind::START_POINT, MapEditorToolKind::START_POINT},
        // The wand is chosen by its button only.
        {MapEditorToolKind::WAND, MapEditorToolKind::POINTER},
        {99, MapEditorToolKind::POINTER},
        {-1, MapEditorToolKind::POINTER},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        m_Editor->SelectToolKind(MapEditorToolKind::ROAD);
        m_Editor->SelectToolKind(c.kind);
        EXPECT_EQ(m_Editor->GetToolKind(), c.want);
    }
    m_Editor->SelectToolButton(CMapEditorWnd::CONTROL_WAND);
    EXPECT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::WAND);
    // A button that is no tool leaves the screen's kind.
    m_Editor->SelectToolButton(34);
    EXPECT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::WAND);
}

TEST_F(MapEditorWndTest, CloseGoesBackToTheWorkshopAndStopsTheEditor)
{
    m_Editor->Show();
    ASSERT_TRUE(GetShellGameContext().IsEditorRunning());
    m_Editor->Close();
    EXPECT_TRUE(m_Editor->IsHidden(false));
    EXPECT_FALSE(GetShellGameContext().IsEditorRunning());
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, POPUP_KIND_WORKSHOP);
}

// The install's layout on the null device: the view is control 13, shown,
// the editor's and the program's one view; the panels start hidden.
TEST(MapEditorWndLayout, TheLayoutMakesTheViewAndHidesThePanels)
{
    CTestLog log;
    CEmptyGameShell shell;
    SetBasicGameShell(&shell);
    shell.SetDisplayMode(1024, 768);
    const bool madeResources = CResourceManager::GetGlobal() == nullptr;
    const std::string data = GetTestDataDir();
    ScanLayoutFolder((data + "/Screens").c_str(), 0);
    for (const char* table : {"MapEditorWnd", "General"}) {
        GetStringTableManager().LoadFile((data + "/Data/English/" + table + ".str").c_str());
    }
    MWin root;
    root.SetSize(1024, 768);
    root.RecalculateRects();
    auto* editor = new CMapEditorWnd(&root);
    editor->Initialize();
    CMapEditorViewWindow* view = editor->GetView();
    ASSERT_NE(view, nullptr) << log.Read();
    EXPECT_EQ(view, CurrentMapEditorView);
    EXPECT_EQ(editor->GetControl(CMapEditorWnd::CONTROL_VIEW), view);
    EXPECT_FALSE(view->IsHidden(false));
    EXPECT_EQ(view->GetWidth(), 1024);
    EXPECT_EQ(view->GetHeight(), 768 - 40);
    for (uint32_t panel : {CMapEditorWnd::CONTROL_LOADING_TEXT, CMapEditorWnd::CONTROL_LIST_CONTAINER,
                           CMapEditorWnd::CONTROL_MAP_TOOLBAR, CMapEditorWnd::CONTROL_OBJECT_TOOLBAR,
                           CMapEditorWnd::CONTROL_TOOL_OPTIONS}) {
        ASSERT_NE(editor->GetControl(panel), nullptr) << panel;
        EXPECT_TRUE(editor->GetControl(panel)->IsHidden(false)) << panel;
    }
    EXPECT_EQ(std::string(editor->GetStaticText(CMapEditorWnd::CONTROL_LOADING_TEXT)),
              std::string(editor->GetTableString("General", "Loading", 0, 0)) + "...");
    editor->ShowLoadingText();
    EXPECT_FALSE(editor->GetControl(CMapEditorWnd::CONTROL_LOADING_TEXT)->IsHidden(false));
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
    editor->Hide();
    root.DeleteAllChildren();
    RunDeferredDeletion(1);
    EXPECT_EQ(g_pMapEditorWnd, nullptr);
    ReleaseMapEditorTool();
    ClearLayoutCache();
    ClearLayoutFileIndex();
    GetShellGameContext().ClearCurrentGame();
    if (madeResources) {
        CResourceManager::ReleaseGlobal();
    }
    SetBasicGameShell(nullptr);
}
