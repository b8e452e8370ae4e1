// The map editor's tool list: a terrain kind with one type needs no list,
// the trigger tools keep the list without a trigger manager, props sort
// without regard to case, a chosen entry reaches the view, and the spawn
// spinners follow the tool; the list entry itself.

#include "game/Editors/MapEditor/MapEditorWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Editors/MapEditor/MapEditorListEntryWnd.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/GameContext.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"
#include "tests/game/Editors/MapEditor/MapEditorScreenSetUp.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Map/MapTestTerrain.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Expected texts are looked up in the MapEditorWnd string table instead of being spelled out, so a
// test holds whatever the wording is. The fixture's constructor loads that table, so call this
// from a test's body and not earlier.
const char* ToolListText(const char* key)
{
    return classEditFieldWin::GetTableString("MapEditorWnd", key, 0, 0);
}

// The editor window made from its layout over the sample tables, without
// definitions: each test lists the few things it needs.
class MapEditorToolListTest : public ::testing::Test
{
protected:
    // The popup manager is made known to the game before the editor window is built, so the
    // window's set-up can already find it. The view is fetched after Initialize and is not checked
    // here, which is why each test first asserts m_View and prints the log when it is null.
    MapEditorToolListTest() : m_Manager(&m_Root)
    {
        m_MadeResources = SetUpMapEditorScreen(m_Shell, m_Root, {"MapEditorWnd", "General"});
        SetOrvanePopupManager(&m_Manager);
        m_Editor = new CMapEditorWnd(&m_Root);
        m_Editor->Initialize();
        m_View = m_Editor->GetView();
    }
    // Undoes the set-up and whatever a test registered, because the tool, triggers, stamps, types,
    // designs and layout caches are global and would otherwise be met by the next test. Windows go
    // before the definitions they show, and the shell is let go last.
    ~MapEditorToolListTest() override
    {
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        // The entries and the tool hold definitions: they go first.
        m_Root.DeleteAllChildren();
        // Runs the deletions that were put off while the types and designs are still registered,
        // so a window waiting in the queue lets go of its definition before the registries are
        // emptied.
        RunDeferredDeletion(1);
        ReleaseMapEditorTool();
        DestroyTriggerManager();
        DeleteAllMapStamps();
        for (const std::string& design : m_Designs) {
            CTileDesignManager::UnloadTileDesign(design.c_str());
        }
        ReleaseAllUnitTypes();
        DestroyImprovementTypes();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        // The shell's game context outlives the fixture, so both the current game and the game
        // type are put back for the next test.
        CGameContext& context = GetShellGameContext();
        context.ClearCurrentGame();
        context.SetGameType(IGameContext::GAME_STANDARD);
        // A resource manager that was there before the set-up belongs to someone else and has to
        // stay.
        if (m_MadeResources) {
            CResourceManager::ReleaseGlobal();
        }
        // m_Shell is a member and dies right after this body, so the global pointer to it has to
        // be cleared here or it would dangle.
        SetBasicGameShell(nullptr);
    }

    // Hands the window the message a clicked button would send, so neither the mouse nor the
    // button itself takes part. The control's number travels in 16 bits, so it must not exceed
    // 65535.
    void Press(uint32_t control)
    {
        m_Editor->HandleMessage(nullptr, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }
    // The list box's notice of a chosen entry.
    void Choose(int32_t value)
    {
        // The argument is the value an entry carries, not its row: after sorting the two can
        // differ. Only the notice is sent; the helper itself does not move the list's selection.
        m_Editor->HandleMessage(nullptr, MakeMWinMessage(CCustomListBox::MSG_ROW_SELECTED, 0), uintptr_t(value), 0);
    }
    bool IsShown(uint32_t control) const
    {
        // A control that does not exist counts as not shown, just like a hidden one, so the tests
        // can ask without a null check.
        const MWin* window = m_Editor->GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }
    // The titles in the list box's order.
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        const CCustomListBox* list = m_Editor->GetListBox();
        // A missing list box gives an empty vector, and a row of another class gives a placeholder
        // text, so a comparison fails with readable output instead of a null access.
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            const auto* entry = dynamic_cast<const CMapEditorListEntryWnd*>(list->GetEntry(i));
            titles.push_back(entry != nullptr ? entry->GetTitle() : "(not an entry)");
        }
        return titles;
    }
    int32_t SelectedValue() const { return CMapEditorViewWindow::GetListEntryValue(m_Editor->GetListBox()); }
    std::string ToolDefinitionName() const
    {
        // Reads the tool shared by the whole program, the same one the window sets. Peeking takes
        // no reference, so this check does not disturb the reference counts, and the name is
        // copied into the returned string.
        const CDataDefObject* definition = GetMapEditorTool()->PeekDefinition();
        return definition != nullptr ? definition->GetInternalName() : "(none)";
    }
    // Null when the control is missing or is not a spinner; callers that use the result directly
    // rely on the layout having it.
    CSpinner* Spinner(uint32_t control) const { return dynamic_cast<CSpinner*>(m_Editor->GetControl(control)); }
    std::string FirstText(uint32_t control) const
    {
        const CSpinner* spinner = Spinner(control);
        // What is read is the selected text. It is the first entry's as long as nothing has moved
        // the spinner since the tool was pressed. A missing or empty spinner gives "(none)", so it
        // cannot be taken for a real entry.
        const char* text = spinner != nullptr && spinner->GetValueCount() > 0 ? spinner->GetSelectedText() : nullptr;
        return text != nullptr ? text : "(none)";
    }
    void AddDesign(const char* name, const char* title)
    {
        CTileDesign* design = CTileDesignManager::CreateTileDesign(name, title, 1);
        ASSERT_NE(design, nullptr);
        // The reference from the creation is given back at once, and the design stays alive
        // through the manager. Its name is then noted so that the destructor can unload it.
        design->Release();
        m_Designs.emplace_back(name);
    }
    static void AddUnitType(const char* name, std::initializer_list<std::pair<const char*, const char*>> fields)
    {
        SmartPtr<CUnitType> type;
        // Attach takes over the reference the call returns without adding one. When the helper
        // ends that reference goes, and the type lives on in the registry until
        // ReleaseAllUnitTypes.
        type.Attach(FindOrCreateUnitType(name));
        ASSERT_TRUE(type);
        for (const auto& field : fields) {
            // Fields are set by name and as text, so a flag is written "1" and a rating "4".
            type->SetField(field.first, field.second);
        }
    }

    CTestLog m_Log;
    CScopedTerrainTypes m_Terrain;
    CEmptyGameShell m_Shell;
    bool m_MadeResources = false;
    // Must stay declared before m_Manager, which is built with its address: members die in reverse
    // order, so the root outlives the manager.
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CMapEditorWnd* m_Editor = nullptr;   // the root's tree deletes it
    // Borrowed from the editor window and not to be used once the root's children are deleted.
    CMapEditorViewWindow* m_View = nullptr;
    std::vector<std::string> m_Designs;
};
} // namespace

TEST_F(MapEditorToolListTest, TerrainKindWithOneTypeShowsNoListButPaintsIt)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    ASSERT_NE(m_Editor->GetListBox(), nullptr);
    // TestSea is added between the two land entries on purpose: an entry's value has to be found
    // through the list and cannot simply be the order in which the types were added.
    const CTerrainType* grass = m_Terrain.Add("TestGrass", {{"Category", "Land"}});
    m_Terrain.Add("TestSea", {{"Category", "Water"}});
    // City ground comes after the land types in the land list.
    const CTerrainType* plaza = m_Terrain.Add("TestPlaza", {{"Category", "City"}});
    m_Terrain.Finish();

    Press(38);
    EXPECT_TRUE(IsShown(CMapEditorWnd::CONTROL_LIST_CONTAINER));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"TestGrass", "TestPlaza"}));
    // Opening the list already chooses its first entry and passes it on, so the brush has grass
    // before anything is picked.
    EXPECT_EQ(SelectedValue(), 0);
    EXPECT_EQ(m_View->GetTerrainTypeIndex(), grass->GetTerrainIndex());
    // Value 1 is TestPlaza's place in the land list. The view must turn it into the type's own
    // terrain index, which is what the next line compares.
    Choose(1);
    EXPECT_EQ(m_View->GetTerrainTypeIndex(), plaza->GetTerrainIndex());
    EXPECT_EQ(m_View->GetToolKind(), MapEditorToolKind::LAND);

    // One water type: nothing to choose, the land list gone with it.
    Press(42);
    EXPECT_FALSE(IsShown(CMapEditorWnd::CONTROL_LIST_CONTAINER));
    EXPECT_TRUE(m_Editor->GetListEntries().empty());
    EXPECT_EQ(m_Editor->GetListBox()->GetEntryCount(), 0u);
    EXPECT_EQ(m_View->GetTerrainTypeIndex(), CScopedTerrainTypes::Get("TestSea")->GetTerrainIndex());
    EXPECT_EQ(m_View->GetToolKind(), MapEditorToolKind::WATER);

    // No forest type at all: no list and the brush keeps its type.
    Press(43);
    EXPECT_FALSE(IsShown(CMapEditorWnd::CONTROL_LIST_CONTAINER));
    EXPECT_EQ(m_View->GetTerrainTypeIndex(), CScopedTerrainTypes::Get("TestSea")->GetTerrainIndex());
}

TEST_F(MapEditorToolListTest, TriggerToolsKeepTheListWithoutATriggerManager)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    ASSERT_EQ(GetTriggerManager(), nullptr);
    for (uint32_t button : {CMapEditorWnd::CONTROL_TRIGGER_LIST, CMapEditorWnd::CONTROL_RESTRICTION_LIST}) {
        SCOPED_TRACE(button);
        // Fills the list with start points anew for each of the two buttons, so the second pass
        // does not depend on what the first one left.
        Press(57);
        const std::vector<std::string> starts = Titles();
        ASSERT_EQ(starts.size(), 11u);
        EXPECT_EQ(starts[0], ToolListText("RandomStartingPoint"));
        EXPECT_EQ(starts[10], std::string(ToolListText("StartingPoint")) + " 8");
        m_Editor->SelectEntryByValue(3);
        // The view's choice is set to 5 while the list stands at 3. If pressing the trigger button
        // passed the old selection on, the choice would become 3 and the last check of the loop
        // would fail.
        m_View->SetStartLocationChoice(5);

        Press(button);
        EXPECT_EQ(Titles(), starts);
        EXPECT_EQ(SelectedValue(), 3);
        // The old list's choice is not taken for a trigger or restriction.
        EXPECT_EQ(m_View->GetStartLocationChoice(), 5);
    }

    // With a manager: "New Trigger" first, then the triggers; the first
    // trigger is chosen.
    ASSERT_EQ(CreateTriggerManager(), 1);
    CTriggerManager* triggers = GetTriggerManager();
    for (const char* name : {"Harbour", "Pass"}) {
        SmartPtr<CGameTrigger> trigger;
        // Attach keeps the reference the creation returns, and the pointer drops it at the end of
        // each pass; the trigger then lives on in the manager it was added to.
        trigger.Attach(triggers->CreateTrigger(11, 1));
        ASSERT_TRUE(trigger);
        trigger->SetName(name);
        ASSERT_EQ(triggers->AddTrigger(trigger.Get()), 1);
    }
    Press(CMapEditorWnd::CONTROL_TRIGGER_LIST);
    EXPECT_EQ(Titles(), (std::vector<std::string>{ToolListText("NewTrigger"), "Harbour", "Pass"}));
    SmartPtr<CGameTrigger> harbour;
    harbour.Attach(triggers->FindTriggerByName("Harbour"));
    ASSERT_TRUE(harbour);
    // Trigger entries carry the trigger's ID as their value, so the expected value is read from
    // the trigger itself and not from its row, which is 1 behind "New Trigger".
    EXPECT_EQ(SelectedValue(), harbour->GetTriggerID());
}

TEST_F(MapEditorToolListTest, PropsSortIgnoringCaseAndKeepTheirDesigns)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    // Added out of order and in mixed case. By byte order the list would read Alpha, Delta, beta,
    // gamma; without regard to case beta moves ahead of Delta.
    AddDesign("TD_List_Beta", "beta");
    AddDesign("TD_List_Alpha", "Alpha");
    AddDesign("TD_List_Delta", "Delta");
    AddDesign("TD_List_Gamma", "gamma");
    Press(60);
    // Upper case would sort first by byte order.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Alpha", "beta", "Delta", "gamma"}));
    const CCustomListBox* list = m_Editor->GetListBox();
    ASSERT_NE(list, nullptr);
    // Sorting moves the rows, not their values: each still names its design.
    const auto* beta = dynamic_cast<const CMapEditorListEntryWnd*>(list->GetEntry(1));
    ASSERT_NE(beta, nullptr);
    // The value is read from the row found after sorting. Were the values handed out by the new
    // order without their designs, the tool would end up with another design than TD_List_Beta.
    Choose(beta->GetListValue());
    EXPECT_EQ(ToolDefinitionName(), "TD_List_Beta");
    EXPECT_EQ(m_View->GetToolKind(), MapEditorToolKind::PROP);

    // A pick on the map: the entry by its design's name, the tool with it.
    m_Editor->SelectEntryByName("TD_List_Delta");
    EXPECT_EQ(dynamic_cast<const CMapEditorListEntryWnd*>(list->GetSelectedEntry())->GetTitle(), "Delta");
    EXPECT_EQ(ToolDefinitionName(), "TD_List_Delta");
    // A design the list lacks (or the name's other case) selects nothing.
    for (const char* name : {"TD_List_None", "td_list_alpha", ""}) {
        SCOPED_TRACE(name);
        // Names are matched exactly, case included, although the sorting ignores case. A failed
        // search must leave the earlier selection alone, so Delta is expected on each pass.
        m_Editor->SelectEntryByName(name);
        EXPECT_EQ(dynamic_cast<const CMapEditorListEntryWnd*>(list->GetSelectedEntry())->GetTitle(), "Delta");
    }
}

TEST_F(MapEditorToolListTest, SpawnSpinnersFollowTheTool)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    // The owner spinner offers one player per sovereign type, so these two types give the counts
    // in the table: 2 owners for improvements, and 3 where a default owner stands in front of
    // them.
    AddUnitType("Test_SovereignA", {{"IsSovereign", "1"}});
    AddUnitType("Test_SovereignB", {{"IsSovereign", "1"}});
    ASSERT_EQ(CountSovereignUnitTypes(1), 2);
    const std::string random = ToolListText("RandomSpawnRating");
    const std::string byType = ToolListText("DefaultSpawnRating");
    const std::string defaultOwner = ToolListText("DefaultOwner");
    struct SCase
    {
        uint32_t button;
        const char* title;
        std::string rating;
        uint32_t owners;   // 0: the owner spinner hidden
        std::string firstOwner;
        bool wanders;      // wander radius, count and level shown
    };
    const SCase cases[] = {
        {54, "ToolOptionsGoodieHuts", random, 0, "", false},
        {55, "ToolOptionsQuest", byType, 0, "", false},
        {58, "ToolOptionsImprovements", byType, 2, "Player 1", false},
        {59, "ToolOptionsNPC", byType, 3, defaultOwner, true},
        {61, "ToolOptionsCreature", byType, 3, defaultOwner, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.title);
        Press(c.button);
        EXPECT_STREQ(m_Editor->GetStaticText(CMapEditorWnd::CONTROL_TOOL_OPTIONS_TITLE), ToolListText(c.title));
        EXPECT_EQ(Spinner(CMapEditorWnd::CONTROL_SPAWN_ON)->GetValueCount(), 2u);
        // The rating spinner has the same number of entries for each tool here; only its first
        // text changes, random for goodie huts and by type for the others.
        EXPECT_EQ(Spinner(CMapEditorWnd::CONTROL_SPAWN_RATING)->GetValueCount(), 11u);
        EXPECT_EQ(FirstText(CMapEditorWnd::CONTROL_SPAWN_RATING), c.rating);
        EXPECT_EQ(IsShown(CMapEditorWnd::CONTROL_OWNER), c.owners > 0);
        // The owner spinner's contents are compared only where it is shown, since the table gives
        // no owner text for the other tools.
        if (c.owners > 0) {
            EXPECT_EQ(Spinner(CMapEditorWnd::CONTROL_OWNER)->GetValueCount(), c.owners);
            EXPECT_EQ(FirstText(CMapEditorWnd::CONTROL_OWNER), c.firstOwner);
        }
        for (uint32_t control : {CMapEditorWnd::CONTROL_WANDER_RADIUS, CMapEditorWnd::CONTROL_SPAWN_COUNT,
                                 CMapEditorWnd::CONTROL_LEVEL}) {
            EXPECT_EQ(IsShown(control), c.wanders) << control;
        }
        if (c.wanders) {
            EXPECT_EQ(Spinner(CMapEditorWnd::CONTROL_WANDER_RADIUS)->GetValueCount(), 22u);
            EXPECT_EQ(Spinner(CMapEditorWnd::CONTROL_SPAWN_COUNT)->GetValueCount(), 20u);
            EXPECT_EQ(Spinner(CMapEditorWnd::CONTROL_LEVEL)->GetValueCount(), 10u);
        }
    }
}

TEST_F(MapEditorToolListTest, PickedSpawnValuesShowAndAChosenEntryResetsThem)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    // The sovereign is there so that the owner spinner has a first player to select. It does not
    // appear among the NPCs: the list below holds only the random entry and the hero with its
    // rating.
    AddUnitType("Test_Sovereign", {{"IsSovereign", "1"}});
    AddUnitType("Test_Hero", {{"IsChampion", "1"}, {"SpawnRating", "4"}});
    Press(59);
    ASSERT_EQ(Titles(), (std::vector<std::string>{ToolListText("RandomNPC"),
                                                  std::string("Test_Hero (") + ToolListText("SpawnRating") + ": 4)"}));

    struct SPicked
    {
        const char* name;
        int32_t spawnOn, rating, wander, owner, count, level;
        // What the view keeps and the spinners' indices.
        int32_t wantCount, wantLevel;
        // Index 0 of rating, wander and owner stands for the default, -1. Rating 4 is index 4,
        // wander radius 3 is index 4 and owner 0 is index 1, as the last two count from 0 behind
        // the default. Count and level start at 1 with no default, so count 5 is index 4 and level
        // 7 is index 6.
        uint32_t ratingIndex, wanderIndex, ownerIndex, countIndex, levelIndex;
    };
    const SPicked picks[] = {
        {"all set", 1, 4, 3, 0, 5, 7, 5, 7, 4, 4, 1, 4, 6},
        {"defaults", 0, -1, -1, -1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
        {"count and level below one", 0, 2, 0, 0, 0, -2, 1, 1, 2, 1, 1, 0, 0},
    };
    for (const SPicked& p : picks) {
        SCOPED_TRACE(p.name);
        // Both sides are checked after one call: the view keeps the values and the spinners show
        // them. In the last row count 0 and level -2 are raised to 1, so the view holds 1 and both
        // spinners stand at index 0.
        m_Editor->SetSpawnOptionSpinners(p.spawnOn, p.rating, p.wander, p.owner, p.count, p.level);
        EXPECT_EQ(m_View->GetSpawnTime(), p.spawnOn);
        EXPECT_EQ(m_View->GetRatingOverride(), p.rating);
        EXPECT_EQ(m_View->GetWanderRadius(), p.wander);
        EXPECT_EQ(m_View->GetSpawnOwner(), p.owner);
        EXPECT_EQ(m_View->GetSpawnCount(), p.wantCount);
        EXPECT_EQ(m_View->GetSpawnLevel(), p.wantLevel);
        EXPECT_EQ(Spinner(CMapEditorWnd::CONTROL_SPAWN_ON)->GetSelectedIndex(), uint32_t(p.spawnOn));
        EXPECT_EQ(Spinner(CMapEditorWnd::CONTROL_SPAWN_RATING)->GetSelectedIndex(), p.ratingIndex);
        EXPECT_EQ(Spinner(CMapEditorWnd::CONTROL_WANDER_RADIUS)->GetSelectedIndex(), p.wanderIndex);
        EXPECT_EQ(Spinner(CMapEditorWnd::CONTROL_OWNER)->GetSelectedIndex(), p.ownerIndex);
        EXPECT_EQ(Spinner(CMapEditorWnd::CONTROL_SPAWN_COUNT)->GetSelectedIndex(), p.countIndex);
        EXPECT_EQ(Spinner(CMapEditorWnd::CONTROL_LEVEL)->GetSelectedIndex(), p.levelIndex);
    }

    // Choosing an entry starts its options afresh.
    m_Editor->SetSpawnOptionSpinners(1, 4, 3, 0, 5, 7);
    const auto* hero = dynamic_cast<const CMapEditorListEntryWnd*>(m_Editor->GetListBox()->GetEntry(1));
    ASSERT_NE(hero, nullptr);
    Choose(hero->GetListValue());
    EXPECT_EQ(ToolDefinitionName(), "Test_Hero");
    EXPECT_EQ(m_View->GetRatingOverride(), -1);
    EXPECT_EQ(m_View->GetWanderRadius(), -1);
    EXPECT_EQ(m_View->GetSpawnOwner(), -1);
    EXPECT_EQ(m_View->GetSpawnCount(), 1);
    EXPECT_EQ(m_View->GetSpawnLevel(), 1);
    for (uint32_t control : {CMapEditorWnd::CONTROL_SPAWN_RATING, CMapEditorWnd::CONTROL_WANDER_RADIUS,
                             CMapEditorWnd::CONTROL_OWNER, CMapEditorWnd::CONTROL_SPAWN_COUNT,
                             CMapEditorWnd::CONTROL_LEVEL}) {
        EXPECT_EQ(Spinner(control)->GetSelectedIndex(), 0u) << control;
    }

    // A building's owner spinner has no default entry: the owner is the
    // index, and a chosen building goes back to the first player.
    SmartPtr<CImprovementType> keep;
    keep.Attach(FindOrCreateImprovementType("Test_Keep"));
    ASSERT_TRUE(keep);
    Press(58);
    // The same owner 0 that was index 1 for an NPC is index 0 here, because this spinner has no
    // default entry in front.
    m_Editor->SetSpawnOptionSpinners(0, -1, -1, 0, 1, 1);
    EXPECT_EQ(Spinner(CMapEditorWnd::CONTROL_OWNER)->GetSelectedIndex(), 0u);
    EXPECT_EQ(m_View->GetSpawnOwner(), 0);
    // Puts the view alone on -1, which a building's spinner cannot show, so that the choice below
    // has something to correct.
    m_View->SetSpawnOwner(-1);
    ASSERT_EQ(SelectedValue(), 0);
    // The entry is already the selected one, as the assertion before shows; choosing it again must
    // still reset the options.
    Choose(0);
    EXPECT_EQ(m_View->GetSpawnOwner(), 0);
}

TEST_F(MapEditorToolListTest, AChosenValueReachesTheView)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    struct SCase
    {
        const char* name;
        uint32_t button;
        int32_t value;
        // The getter to compare is stored as a pointer to a member function, so one loop can check
        // start points and tile modifiers alike.
        int32_t (CMapEditorViewWindow::*read)() const;
    };
    // Start points count players from 0, so player 8 is 7. In the modifier list the eight
    // modifiers take 0 to 7, which puts 12 among the essence levels. Keep the case with button 66
    // and value 0 last: the checks after the loop need its list and its index.
    const SCase cases[] = {
        {"tactical attacker start", 57, CMapEditorViewWindow::START_ATTACKER,
         &CMapEditorViewWindow::GetStartLocationChoice},
        {"player 8's start", 57, 7, &CMapEditorViewWindow::GetStartLocationChoice},
        {"an essence level", 66, 12, &CMapEditorViewWindow::GetTileModifierIndex},
        {"a tile modifier", 66, 0, &CMapEditorViewWindow::GetTileModifierIndex},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.button);
        Choose(c.value);
        EXPECT_EQ((m_View->*c.read)(), c.value);
        // These tools place no definition; their choice lives in the view, so the tool must stay
        // empty.
        EXPECT_EQ(ToolDefinitionName(), "(none)");
    }
    // A value no entry has changes nothing.
    Choose(99);
    EXPECT_EQ(m_View->GetTileModifierIndex(), 0);
    // The tile modifiers' list: eight modifiers, then nine essence levels.
    const std::vector<std::string> titles = Titles();
    ASSERT_EQ(titles.size(), 17u);
    EXPECT_EQ(titles[0], ToolListText("TileModifier1"));
    EXPECT_EQ(titles[16], "Essence 9");
}

TEST_F(MapEditorToolListTest, EntryHoldsItsDefinitionAndFallsBackToTheTilePicture)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    AddDesign("TD_List_Entry", "Entry");
    SmartPtr<CTileDesign> design;
    // A design just added stands at the last index. The name is asserted below, since the
    // reference counts mean nothing if another design is taken.
    design.Attach(CTileDesignManager::GetTileDesign(CTileDesignManager::GetTileDesignCount() - 1));
    ASSERT_TRUE(design);
    ASSERT_STREQ(design->GetInternalName(), "TD_List_Entry");
    // The manager and this test both hold references already, so the counts are compared with this
    // starting value and not with fixed numbers.
    const int32_t before = design->GetRefCount();

    CMapEditorListEntryWnd* entry = m_Editor->CreateListEntry(nullptr, "Entry");
    ASSERT_NE(entry, nullptr);
    // The layout's back gives the row its size.
    EXPECT_EQ(entry->GetWidth(), 240);
    EXPECT_EQ(entry->GetHeight(), 40);
    EXPECT_EQ(entry->GetIcon(), CMapEditorListEntryWnd::DEFAULT_ICON);
    EXPECT_STREQ(entry->GetStaticText(CMapEditorListEntryWnd::CONTROL_TITLE), "Entry");
    EXPECT_EQ(entry->GetDataName(), "");

    entry->SetDataObject(design.Get());
    EXPECT_EQ(design->GetRefCount(), before + 1);
    EXPECT_EQ(entry->GetDataName(), "TD_List_Entry");
    entry->SetDataObject(nullptr);
    EXPECT_EQ(design->GetRefCount(), before);
    // Given back once more, so that the entry holds a reference when the list is emptied.
    entry->SetDataObject(design.Get());
    // The window owns it: emptying the list lets the definition go.
    m_Editor->ClearToolList();
    EXPECT_EQ(design->GetRefCount(), before);
    EXPECT_TRUE(m_Editor->GetListEntries().empty());
}

TEST_F(MapEditorToolListTest, StampListRemembersTheStampBeingCaptured)
{
    ASSERT_NE(m_View, nullptr) << m_Log.Read();
    // Deduction turns the string literals into plain character pointers, which gives both pairs
    // one type, as a braced list in a range loop needs.
    for (const auto& [name, title] : {std::pair{"Test_Rocks", "Rocks"},
                                      std::pair{CMapEditorViewWindow::GetEditableStampName(), "Working"}}) {
        SmartPtr<CMapStamp> stamp;
        stamp.Attach(CreateMapStamp(name, title));
        ASSERT_TRUE(stamp);
    }
    Press(46);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Rocks", "Working"}));
    EXPECT_TRUE(IsShown(CMapEditorWnd::CONTROL_LIST_CONTAINER));
    // The number is the row of the stamp with the editable stamp's name, found by that name and
    // not by its title: Rocks is row 0, Working row 1.
    EXPECT_EQ(m_Editor->GetEditableStampEntry(), 1);
    const auto* rocks = dynamic_cast<const CMapEditorListEntryWnd*>(m_Editor->GetListBox()->GetEntry(0));
    ASSERT_NE(rocks, nullptr);
    EXPECT_EQ(rocks->GetIcon(), "Game/Gfx/stamp_icon.png");
    // Nothing was chosen by the test: pressing the button selects the first row and hands its
    // stamp to the tool.
    EXPECT_EQ(ToolDefinitionName(), "Test_Rocks");
    // Another tool's list forgets it.
    Press(57);
    EXPECT_EQ(m_Editor->GetEditableStampEntry(), -1);
}
