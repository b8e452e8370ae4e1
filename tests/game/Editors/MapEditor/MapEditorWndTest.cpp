// The map editor's screen as the host of its view: the new-map parameters
// kept inside the map types' lists, no world without map types, the tools
// the keys and the view ask for, Close back to the workshop, the view its
// layout makes; its buttons, palettes and dialogs, the load dialog's
// answer, and no dialog asked for that was not made.

#include "game/Editors/MapEditor/MapEditorWnd.h"

#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "game/Editors/MapEditor/MapEditorNewMapWnd.h"
#include "game/Editors/MapEditor/MapEditorSaveMapWnd.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapType.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "tests/game/Editors/MapEditor/MapEditorScreenSetUp.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The id is cut to 16 bits before it is packed beside the click code, so this works for control
// ids up to 65535.
uint32_t MapEditorButtonMessage(uint32_t control)
{
    return MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control));
}

// Walks the whole queue and compares ids, because requests of other kinds may wait in it too. In
// the screen tests, for instance, kind 25 is already queued before anything is pressed. Nothing is
// taken out, so a test can count, press and count again.
size_t CountQueuedPopups(const COrvanePopupManager& manager, int32_t kind)
{
    size_t count = 0;
    for (size_t i = 0; i < manager.GetQueueLength(); ++i) {
        if (manager.GetRequestAt(i).m_PopupId == kind) {
            ++count;
        }
    }
    return count;
}

// A window without a layout under a plain root; a popup manager over it.
class MapEditorWndTest : public ::testing::Test
{
protected:
    // The manager keeps the root's address, so m_Root has to stay declared before m_Manager. The
    // manager is registered before the editor is made, so that whatever the editor asks for lands
    // in this queue.
    MapEditorWndTest() : m_Manager(&m_Root)
    {
        m_Root.SetSize(1024, 768);
        SetOrvanePopupManager(&m_Manager);
        // Initialize is left out on purpose: without it there is no view and none of the dialogs,
        // which is the state the tests of missing dialogs and missing map types depend on.
        m_Editor = new CMapEditorWnd(&m_Root);
    }
    // The manager is unregistered first, so nothing that happens while the windows go can reach
    // it. The editor must be gone before m_Root is, so the children are deleted and the deferred
    // list is run here and not left to the member destructors.
    ~MapEditorWndTest() override
    {
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        // The shell's game context outlives the fixture. One test leaves GAME_EDITOR in it, and
        // without this reset the next test would start from that.
        CGameContext& context = GetShellGameContext();
        context.ClearCurrentGame();
        context.SetGameType(IGameContext::GAME_STANDARD);
    }

    // Declared first, so it is built before the windows and destroyed after them; messages logged
    // at either end still fall within its life.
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
        // Asked before the definitions are loaded. Afterwards a global manager exists in either
        // case, and the suite could not tell whether releasing it is its own duty.
        s_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1);
    }
    // Unloading here matters to other suites as well: the test without map types expects to find
    // zero of them in the same process.
    static void TearDownTestSuite()
    {
        UnloadHeadlessDefinitions();
        if (s_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

    // Static because the suite's set-up and tear-down run without a fixture object to keep it in.
    static inline bool s_MadeResourceManager = false;
};
} // namespace

// Out-of-range indices fall back to the first entry and are not pulled to the nearest one. With 2
// types, index 2 gives type 0 and not type 1. A bad style resets the style alone and leaves the
// type as asked.
TEST_F(MapEditorWndDefinitionsTest, NewMapParametersStayInsideTheMapTypesLists)
{
    const int32_t types = int32_t(GetNumMapTypes());
    // With at least two types the last index differs from 0, so a type that was kept can be told
    // from one that fell back.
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
    // The order helps. The in-range case runs first and leaves the last type set, so the 0
    // expected from the next case must come from the call and cannot be the editor's starting
    // value.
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
    // Unknown names answer -1, unlike the setter, which falls back to 0. A caller can therefore
    // see that a name was not found before it turns into the first map type.
    EXPECT_EQ(CMapEditorWnd::FindMapTypeIndex("NoSuchMaps"), -1);
    EXPECT_EQ(CMapEditorWnd::FindMapStyleIndex(last, "NoSuchStyle"), -1);
    // The type index is one past the end here, so the lookup has to check the type before it goes
    // through that type's styles.
    EXPECT_EQ(CMapEditorWnd::FindMapStyleIndex(types, "Continents"), -1);
}

TEST_F(MapEditorWndTest, WithoutMapTypesInitMapMakesNoWorldAndSaysSo)
{
    ASSERT_EQ(GetNumMapTypes(), 0u) << "no definitions are loaded in this suite";
    // With an empty list no index is in range, so 3 and 5 both become 0. That 0 names no real
    // type, and InitMap still has to look at the count itself.
    m_Editor->SetNewMapParameters(3, 5, 0, 0);
    EXPECT_EQ(m_Editor->GetMapTypeIndex(), 0);
    EXPECT_EQ(m_Editor->GetMapStyleIndex(), 0);
    m_Editor->InitMap();
    EXPECT_EQ(m_Editor->IsMapReady(), 0);
    EXPECT_EQ(m_Log.Count("ERROR: CMapEditorWnd::InitMap: there are no map types"), 1u);
    // A world object may or may not exist at this point, and either is accepted. What must not
    // exist is map data, since InitMap had no type to make it from.
    const CWorld* world = GetWorld();
    EXPECT_TRUE(world == nullptr || world->MapData == nullptr);
    // Released without a world: nothing to tear down, no game ended.
    GetShellGameContext().SetGameType(IGameContext::GAME_EDITOR);
    m_Editor->ReleaseEditorWorld();
    EXPECT_EQ(GetShellGameContext().GetGameType(), IGameContext::GAME_EDITOR);
    EXPECT_FALSE(GetShellGameContext().IsGameInProgress());
}

// Two ways of choosing a tool are compared. SelectToolKind takes a kind and turns one it does not
// accept into the pointer, while SelectToolButton takes a control id and ignores one that is no
// tool.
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
        // Each case starts from the road tool. Without this step a POINTER result could be left
        // over from the case before and would not prove that the call changed anything.
        m_Editor->SelectToolKind(MapEditorToolKind::ROAD);
        m_Editor->SelectToolKind(c.kind);
        EXPECT_EQ(m_Editor->GetToolKind(), c.want);
    }
    // The same wand that the kind refused in the table is accepted through its button, and it then
    // serves as the kind that control 34 must leave in place.
    m_Editor->SelectToolButton(CMapEditorWnd::CONTROL_WAND);
    EXPECT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::WAND);
    // A button that is no tool leaves the screen's kind.
    m_Editor->SelectToolButton(34);
    EXPECT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::WAND);
}

TEST_F(MapEditorWndTest, CloseGoesBackToTheWorkshopAndStopsTheEditor)
{
    // Show is what marks the editor as running in the game context. The assertion below makes sure
    // the later false is the work of Close.
    m_Editor->Show();
    ASSERT_TRUE(GetShellGameContext().IsEditorRunning());
    m_Editor->Close();
    EXPECT_TRUE(m_Editor->IsHidden(false));
    EXPECT_FALSE(GetShellGameContext().IsEditorRunning());
    // The length of the whole queue is checked and not the count of one kind, so an extra request
    // from Show or Close would fail here.
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, POPUP_KIND_WORKSHOP);
}

// The install's layout on the null device: the view is control 13, shown,
// the editor's and the program's one view; the panels start hidden.
TEST(MapEditorWndLayout, TheLayoutMakesTheViewAndHidesThePanels)
{
    CTestLog log;
    CEmptyGameShell shell;
    // The shell lives on this function's stack, so the global pointer to it is cleared again on
    // the last line, after the windows and caches are gone.
    SetBasicGameShell(&shell);
    shell.SetDisplayMode(1024, 768);
    const bool madeResources = CResourceManager::GetGlobal() == nullptr;
    const std::string data = GetTestDataDir();
    // Must come before Initialize, which finds the editor's layout through this index.
    // ClearLayoutFileIndex undoes it at the end.
    ScanLayoutFolder((data + "/Screens").c_str(), 0);
    for (const char* table : {"MapEditorWnd", "General"}) {
        GetStringTableManager().LoadFile((data + "/Data/English/" + table + ".str").c_str());
    }
    MWin root;
    root.SetSize(1024, 768);
    // The root needs its final rectangle before the editor is laid out under it, because the sizes
    // checked below follow from 1024 x 768.
    root.RecalculateRects();
    auto* editor = new CMapEditorWnd(&root);
    editor->Initialize();
    CMapEditorViewWindow* view = editor->GetView();
    ASSERT_NE(view, nullptr) << log.Read();
    // The view can be reached through the editor's getter, the global pointer and the control
    // lookup. All three must give the same window, or code using one of them would act on another
    // view.
    EXPECT_EQ(view, CurrentMapEditorView);
    EXPECT_EQ(editor->GetControl(CMapEditorWnd::CONTROL_VIEW), view);
    EXPECT_FALSE(view->IsHidden(false));
    EXPECT_EQ(view->GetWidth(), 1024);
    // 768 - 40 leaves 728: the view spans the full width but stops 40 short of the root's height.
    EXPECT_EQ(view->GetHeight(), 768 - 40);
    for (uint32_t panel : {CMapEditorWnd::CONTROL_LOADING_TEXT, CMapEditorWnd::CONTROL_LIST_CONTAINER,
                           CMapEditorWnd::CONTROL_MAP_TOOLBAR, CMapEditorWnd::CONTROL_OBJECT_TOOLBAR,
                           CMapEditorWnd::CONTROL_TOOL_OPTIONS}) {
        ASSERT_NE(editor->GetControl(panel), nullptr) << panel;
        EXPECT_TRUE(editor->GetControl(panel)->IsHidden(false)) << panel;
    }
    // The text is put together from the General table's "Loading" and three dots, so it is blank
    // or wrong if that table was not loaded above.
    EXPECT_EQ(std::string(editor->GetStaticText(CMapEditorWnd::CONTROL_LOADING_TEXT)),
              std::string(editor->GetTableString("General", "Loading", 0, 0)) + "...");
    editor->ShowLoadingText();
    EXPECT_FALSE(editor->GetControl(CMapEditorWnd::CONTROL_LOADING_TEXT)->IsHidden(false));
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
    editor->Hide();
    root.DeleteAllChildren();
    RunDeferredDeletion(1);
    // The window clears its global pointer when it is really destroyed, which is why this is
    // checked after the deferred deletion has run and not right after DeleteAllChildren.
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

// The mend: a dialog that was never made is not asked for (its request
// would wait in the queue with no window behind it) and the log says so.
TEST_F(MapEditorWndTest, ADialogThatWasNotMadeIsNotQueued)
{
    struct SCase
    {
        uint32_t button;
        int32_t popup;
        const char* dialog;
    };
    const SCase cases[] = {
        {CMapEditorWnd::CONTROL_NEW, 25, "CMapEditorNewMapWnd"},
        {CMapEditorWnd::CONTROL_NEW_TRIGGER, 26, "CMapEditorNewTriggerWnd"},
        {CMapEditorWnd::CONTROL_NEW_RESTRICTION, 28, "CMapEditorNewRestrictionWnd"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.dialog);
        // The answer 1 means that the press counts as handled even though no dialog opens; only
        // the request is dropped.
        EXPECT_EQ(m_Editor->HandleMessage(nullptr, MapEditorButtonMessage(c.button), 0, 0), 1);
        EXPECT_EQ(CountQueuedPopups(m_Manager, c.popup), 0u);
        // Each case names a different dialog, so exactly one line per name is expected although
        // the log keeps growing over the loop.
        EXPECT_EQ(m_Log.Count((std::string("WARNING: CMapEditorWnd: there is no ") + c.dialog).c_str()), 1u);
    }
    // The trigger palette still remembers the command.
    EXPECT_EQ(m_Editor->GetLastTriggerTool(), CMapEditorWnd::CONTROL_NEW_RESTRICTION);
}

// The install's layout and tables on the null device, the editor
// initialised with its dialogs, a popup manager taking the requests.
class MapEditorWndScreenTest : public ::testing::Test
{
protected:
    // SetUpMapEditorScreen prepares the shell, the root and the string tables, and its answer is
    // kept for the destructor. The manager has to be registered before the editor is made and
    // initialised, otherwise the opening request for a new map would have no queue to go to.
    MapEditorWndScreenTest() : m_Manager(&m_Root)
    {
        m_MadeResources = SetUpMapEditorScreen(m_Shell, m_Root, {"MapEditorWnd", "General"});
        SetOrvanePopupManager(&m_Manager);
        m_Editor = new CMapEditorWnd(&m_Root);
        m_Editor->Initialize();
        // This is null if the layout failed to load. A constructor cannot use fatal assertions, so
        // tests that need the view assert it themselves and print the log.
        m_View = m_Editor->GetView();
    }
    // Takes things down in reverse: first the windows, then the tool and the layout caches, then
    // the context and the resource manager. The shell's pointer is cleared last, just before
    // m_Shell itself goes.
    ~MapEditorWndScreenTest() override
    {
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ReleaseMapEditorTool();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        CGameContext& context = GetShellGameContext();
        context.ClearCurrentGame();
        context.SetGameType(IGameContext::GAME_STANDARD);
        if (m_MadeResources) {
            CResourceManager::ReleaseGlobal();
        }
        SetBasicGameShell(nullptr);
    }

    // The message goes straight to the editor and no button window is clicked. Any checked state a
    // test sees afterwards was therefore set by the editor's own code.
    void Press(uint32_t control) { m_Editor->HandleMessage(nullptr, MapEditorButtonMessage(control), 0, 0); }
    // A control missing from the layout counts as not shown, so a false answer alone does not
    // prove that the control is there and hidden.
    bool IsShown(uint32_t control) const
    {
        const MWin* window = m_Editor->GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }
    std::string GroupPicture(uint32_t control) const
    {
        const auto* frame = dynamic_cast<const classEFFrame*>(m_Editor->GetControl(control));
        return frame != nullptr ? frame->GetPictureFile() : std::string("(no picture frame)");
    }

    CTestLog m_Log;
    CEmptyGameShell m_Shell;
    bool m_MadeResources = false;
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CMapEditorWnd* m_Editor = nullptr;   // the root's tree deletes it
    CMapEditorViewWindow* m_View = nullptr;
};

TEST_F(MapEditorWndScreenTest, TheFirstOpeningAsksForANewMap)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    // The new-map dialog has to exist for its request to be queued; without it the editor would
    // log a warning instead, which the last check rules out.
    ASSERT_NE(g_pMapEditorNewMapWnd, nullptr);
    EXPECT_EQ(CountQueuedPopups(m_Manager, 25), 1u);
    // The pointer starts checked, the view without a tool.
    EXPECT_TRUE(m_Editor->IsControlChecked(CMapEditorWnd::CONTROL_POINTER));
    EXPECT_EQ(m_View->GetToolKind(), MapEditorToolKind::POINTER);
    EXPECT_EQ(m_Log.Count("WARNING: CMapEditorWnd"), 0u) << m_Log.Read();
}

// Terrain tools leave a trace in the map palette: the last tool, the group picture and the group's
// check mark. The wildlands change the tool in both the editor and the view but must leave all
// three traces alone.
TEST_F(MapEditorWndScreenTest, TheWildlandsLeaveTheMapPaletteAsItWas)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    Press(39);
    ASSERT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::MOUNTAIN);
    ASSERT_EQ(m_Editor->GetLastMapTool(), 39u);
    // The picture is kept as text, so that after the wildlands press the whole name can be
    // compared and not just the part searched for here.
    const std::string mountain = GroupPicture(CMapEditorWnd::CONTROL_MAP_GROUP_IMAGE);
    EXPECT_NE(mountain.find("Mountain_Icon.png"), std::string::npos) << mountain;
    EXPECT_TRUE(m_Editor->IsControlChecked(CMapEditorWnd::CONTROL_MAP_GROUP));

    Press(CMapEditorWnd::CONTROL_WILDLANDS);
    EXPECT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::WILDLANDS);
    EXPECT_EQ(m_View->GetToolKind(), MapEditorToolKind::WILDLANDS);
    EXPECT_EQ(m_Editor->GetLastMapTool(), 39u);
    EXPECT_EQ(GroupPicture(CMapEditorWnd::CONTROL_MAP_GROUP_IMAGE), mountain);
    EXPECT_TRUE(m_Editor->IsControlChecked(CMapEditorWnd::CONTROL_MAP_GROUP));

    // The group button brings back the terrain tool, not the wildlands.
    Press(CMapEditorWnd::CONTROL_MAP_GROUP);
    EXPECT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::MOUNTAIN);
}

// With no tool remembered there is nothing for a group button to repeat. The view drops to the
// pointer while the editor's own kind stays, so the two kinds may differ for a time.
TEST_F(MapEditorWndScreenTest, AGroupButtonBeforeItsFirstToolStopsOnlyTheView)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    for (uint32_t group : {CMapEditorWnd::CONTROL_MAP_GROUP, CMapEditorWnd::CONTROL_OBJECT_GROUP}) {
        SCOPED_TRACE(group);
        // Needed in each round: the first group press leaves the view on the pointer, and the
        // second round could otherwise not show a change.
        Press(CMapEditorWnd::CONTROL_WAND);
        ASSERT_EQ(m_View->GetToolKind(), MapEditorToolKind::WAND);
        Press(group);
        EXPECT_EQ(m_View->GetToolKind(), MapEditorToolKind::POINTER);
        EXPECT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::WAND);
    }
    // 0 stands for no tool used yet. Pressing the group button must not record anything, not even
    // itself.
    EXPECT_EQ(m_Editor->GetLastMapTool(), 0u);
    EXPECT_EQ(m_Editor->GetLastObjectTool(), 0u);
}

// Starts with the wand really active through its button, so that asking for the wand by kind has
// to move the editor, the view and the check marks over to the pointer.
TEST_F(MapEditorWndScreenTest, TheWandKindSelectsAndChecksThePointer)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    Press(CMapEditorWnd::CONTROL_WAND);
    ASSERT_TRUE(m_Editor->IsControlChecked(CMapEditorWnd::CONTROL_WAND));
    m_Editor->SelectToolKind(MapEditorToolKind::WAND);
    EXPECT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::POINTER);
    EXPECT_EQ(m_View->GetToolKind(), MapEditorToolKind::POINTER);
    EXPECT_TRUE(m_Editor->IsControlChecked(CMapEditorWnd::CONTROL_POINTER));
    EXPECT_FALSE(m_Editor->IsControlChecked(CMapEditorWnd::CONTROL_WAND));
}

TEST_F(MapEditorWndScreenTest, SavingBeforeTheMapIsReadyDoesNothing)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    // The save dialog does exist, so a missing dialog cannot be the reason why no request is
    // queued below.
    ASSERT_NE(g_pMapEditorSaveMapWnd, nullptr);
    ASSERT_EQ(m_Editor->IsMapReady(), 0);
    Press(CMapEditorWnd::CONTROL_SAVE_MAP);
    Press(CMapEditorWnd::CONTROL_SAVE_STAMP);
    EXPECT_EQ(CountQueuedPopups(m_Manager, 30), 0u);
    EXPECT_EQ(CountQueuedPopups(m_Manager, 24), 0u);
    SmartPtr<CMapStamp> stamp;
    stamp.Attach(m_View->GetWorkingStamp());
    EXPECT_FALSE(stamp) << "nothing was captured";
    // The map is what held the save back.
    m_Editor->SetMapReady(1);
    Press(CMapEditorWnd::CONTROL_SAVE_MAP);
    EXPECT_EQ(CountQueuedPopups(m_Manager, 30), 1u);
    // The flag was raised without any map behind it, so it is lowered again before the fixture
    // tears the editor down.
    m_Editor->SetMapReady(0);
}

TEST_F(MapEditorWndScreenTest, OnlyALoadAnswerWithANameAsksForTheMap)
{
    struct SCase
    {
        const char* name;
        int32_t action;
        const char* text;
    };
    // Each answer lacks one thing a load needs: two have another action, and the third has the
    // right action but an empty name.
    const SCase cases[] = {
        {"delete", CLoadWndReturnMessage::ACTION_DELETE, "Vale"},
        {"save", CLoadWndReturnMessage::ACTION_SAVE, "Vale"},
        {"load without a name", CLoadWndReturnMessage::ACTION_LOAD, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CLoadWndReturnMessage> answer(new CLoadWndReturnMessage(c.action, nullptr, c.text));
        m_Editor->SetMessageData(answer.Get());
        EXPECT_EQ(m_Editor->IsLoadRequested(), 0);
        EXPECT_FALSE(IsShown(CMapEditorWnd::CONTROL_LOADING_TEXT));
    }
    // A message of the plain base class and a null pointer must both be passed over, so the editor
    // has to check what it was given before reading an action from it.
    SmartPtr<CMessageData> other(new CMessageData());
    m_Editor->SetMessageData(other.Get());
    m_Editor->SetMessageData(nullptr);
    EXPECT_EQ(m_Editor->IsLoadRequested(), 0);

    // A listed map: its internal name and its kind.
    SmartPtr<CMultiplayerMapData> map(new CMultiplayerMapData());
    map->SetKeepAlive(0);
    map->SetInternalName("Custom-TinyMaps-Vale2", 1);
    map->SetTactical(true);
    // The answer's text says "Vale2" while the map's internal name is longer. The editor must take
    // the name from the map when one comes with the answer, as the check on GetMapName shows.
    SmartPtr<CLoadWndReturnMessage> load(
        new CLoadWndReturnMessage(CLoadWndReturnMessage::ACTION_LOAD, map.Get(), "Vale2"));
    m_Editor->SetMessageData(load.Get());
    EXPECT_EQ(m_Editor->IsLoadRequested(), 1);
    EXPECT_EQ(m_Editor->GetMapName(), "Custom-TinyMaps-Vale2");
    EXPECT_EQ(m_Editor->IsTacticalMap(), 1);
}

// The group button repeats the last trigger command only if that command opens a dialog. The
// counts tell the story: kind 26 goes to 1 by its button and to 2 by the group, kind 28 likewise,
// and after the trigger list both stay at 2.
TEST_F(MapEditorWndScreenTest, TheTriggerGroupButtonRepeatsOnlyADialog)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    // The toolbar must start hidden, because the dialog button toggles it: from an open toolbar
    // the same press would close it.
    ASSERT_FALSE(IsShown(CMapEditorWnd::CONTROL_TRIGGER_TOOLBAR));
    Press(CMapEditorWnd::CONTROL_NEW_TRIGGER);
    EXPECT_EQ(CountQueuedPopups(m_Manager, 26), 1u);
    EXPECT_TRUE(IsShown(CMapEditorWnd::CONTROL_TRIGGER_TOOLBAR)) << "the dialog button toggles the toolbar";
    Press(CMapEditorWnd::CONTROL_TRIGGER_GROUP);
    EXPECT_EQ(CountQueuedPopups(m_Manager, 26), 2u);
    Press(CMapEditorWnd::CONTROL_NEW_RESTRICTION);
    Press(CMapEditorWnd::CONTROL_TRIGGER_GROUP);
    EXPECT_EQ(CountQueuedPopups(m_Manager, 28), 2u);

    // The list is a tool and not a dialog. It is still remembered as the last command, which is
    // what leaves the group button with nothing to repeat.
    Press(CMapEditorWnd::CONTROL_TRIGGER_LIST);
    EXPECT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::TRIGGERS);
    EXPECT_EQ(m_Editor->GetLastTriggerTool(), CMapEditorWnd::CONTROL_TRIGGER_LIST);
    Press(CMapEditorWnd::CONTROL_TRIGGER_GROUP);
    EXPECT_EQ(CountQueuedPopups(m_Manager, 26), 2u);
    EXPECT_EQ(CountQueuedPopups(m_Manager, 28), 2u);
    EXPECT_EQ(m_Editor->GetToolKind(), MapEditorToolKind::TRIGGERS);
}

// A spinner reports the index of its entry, and the editor turns it into a value with a rule of
// its own for each spinner. Rating index 4 stays 4, wander index 4 becomes 3, level index 4
// becomes 5, and index 0 means -1 for the default entries but 1 for the count.
TEST_F(MapEditorWndScreenTest, SpawnSpinnersSetTheViewByTheirIndex)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    using Getter = int32_t (CMapEditorViewWindow::*)() const;
    struct SCase
    {
        const char* name;
        uint32_t toolButton;
        uint32_t spinner;
        int32_t index;
        Getter read;
        int32_t want;
    };
    // The owner rows show that the tool matters as well: index 2 means owner 1 after button 59 but
    // owner 2 after button 58.
    const SCase cases[] = {
        {"spawn on", 59, CMapEditorWnd::CONTROL_SPAWN_ON, 1, &CMapEditorViewWindow::GetSpawnTime, 1},
        {"default rating", 59, CMapEditorWnd::CONTROL_SPAWN_RATING, 0, &CMapEditorViewWindow::GetRatingOverride, -1},
        {"rating 4", 59, CMapEditorWnd::CONTROL_SPAWN_RATING, 4, &CMapEditorViewWindow::GetRatingOverride, 4},
        {"computer wandering", 59, CMapEditorWnd::CONTROL_WANDER_RADIUS, 0, &CMapEditorViewWindow::GetWanderRadius,
         -1},
        {"radius 3", 59, CMapEditorWnd::CONTROL_WANDER_RADIUS, 4, &CMapEditorViewWindow::GetWanderRadius, 3},
        {"default owner", 59, CMapEditorWnd::CONTROL_OWNER, 0, &CMapEditorViewWindow::GetSpawnOwner, -1},
        {"second player", 59, CMapEditorWnd::CONTROL_OWNER, 2, &CMapEditorViewWindow::GetSpawnOwner, 1},
        {"a building's owner", 58, CMapEditorWnd::CONTROL_OWNER, 2, &CMapEditorViewWindow::GetSpawnOwner, 2},
        {"one creature", 61, CMapEditorWnd::CONTROL_SPAWN_COUNT, 0, &CMapEditorViewWindow::GetSpawnCount, 1},
        {"level 5", 61, CMapEditorWnd::CONTROL_LEVEL, 4, &CMapEditorViewWindow::GetSpawnLevel, 5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The tool is chosen before the spinner moves, since the editor reads some spinners
        // according to the tool in use.
        Press(c.toolButton);
        // The spinner's id travels inside the message, as a button's does, and the chosen index
        // goes in the first parameter.
        m_Editor->HandleMessage(nullptr, MakeMWinMessage(0x8050, uint16_t(c.spinner)), uintptr_t(c.index), 1);
        // Calls the getter stored in the case through a member pointer, so one loop can read a
        // different value of the view for each row.
        EXPECT_EQ((m_View->*c.read)(), c.want);
    }
}

// Hiding has to remember what was open, because showing everything again afterwards would open
// palettes the user had shut. One palette is open and one shut here, so that both ways back are
// tested.
TEST_F(MapEditorWndScreenTest, TheMapsPicturesHideTheToolsAndBringBackWhatShowed)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    // The map palette open, the object palette shut.
    Press(CMapEditorWnd::CONTROL_MAP_TOOLBAR_TOGGLE);
    ASSERT_TRUE(IsShown(CMapEditorWnd::CONTROL_MAP_TOOLBAR));
    ASSERT_FALSE(IsShown(CMapEditorWnd::CONTROL_OBJECT_TOOLBAR));

    m_Editor->HidePanelsForScreenshot(true);
    // The toolbar that was open and the tool buttons must all go, and the view alone is then
    // checked to stay, since it holds the picture of the map.
    for (uint32_t control : {CMapEditorWnd::CONTROL_FRAME_TOP, CMapEditorWnd::CONTROL_MAP_TOOLBAR,
                             CMapEditorWnd::CONTROL_POINTER, CMapEditorWnd::CONTROL_WAND,
                             CMapEditorWnd::CONTROL_MAP_GROUP, CMapEditorWnd::CONTROL_OBJECT_GROUP,
                             CMapEditorWnd::CONTROL_TRIGGER_GROUP, CMapEditorWnd::CONTROL_TRIGGER_TOOLBAR_TOGGLE}) {
        EXPECT_FALSE(IsShown(control)) << "control " << control;
    }
    EXPECT_TRUE(IsShown(CMapEditorWnd::CONTROL_VIEW));

    // The same call with false puts back the remembered state. The list container was hidden from
    // the start and has to remain so, just like the object palette.
    m_Editor->HidePanelsForScreenshot(false);
    EXPECT_TRUE(IsShown(CMapEditorWnd::CONTROL_FRAME_TOP));
    EXPECT_TRUE(IsShown(CMapEditorWnd::CONTROL_MAP_TOOLBAR));
    EXPECT_TRUE(IsShown(CMapEditorWnd::CONTROL_POINTER));
    EXPECT_TRUE(IsShown(CMapEditorWnd::CONTROL_TRIGGER_GROUP));
    // What was shut stays shut.
    EXPECT_FALSE(IsShown(CMapEditorWnd::CONTROL_OBJECT_TOOLBAR));
    EXPECT_FALSE(IsShown(CMapEditorWnd::CONTROL_LIST_CONTAINER));
}
