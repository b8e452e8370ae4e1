// The main game window's terrain window and edge scrolling: the movement
// note's rules, the edge-scroll vector of each pointer position, and the
// window filled from a small world over the install's layouts.

#include "game/Screens/MainGameWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EdgeScroll.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/ICamera.h"
#include "engine/ResourceManager.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardSpacerEntryWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/TerrainWndEntry.h"
#include "game/Shell/InGameScreens.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/World/TestTextTables.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Each case goes through the static FormatMovementNote, so no window is needed. The speed is 8
// divided by the cost, followed by the note text; the "ALL" and "UNKNOWN" texts stand in for it
// where no speed can be given.
TEST(MainGameWndTerrainNote, TheNoteFollowsTheCostInEighthsOfAMove)
{
    struct SCase
    {
        const char* name;
        int32_t cost;
        int32_t allowance;
        bool known;
        const char* note;
        std::string expected;
    };
    // The quotient decides the number shown: cost 4 gives 8 / 4 = 2, cost 16 gives 8 / 16 = 0.5,
    // and cost 3 gives 2.66667 at six significant digits. The comparison with the allowance is
    // strict: cost 16 of 16 still prints a speed, and 17 of 16 gives "ALL".
    const SCase cases[] = {
        {"a whole move a tile", 8, 16, true, "x speed", "1x speed"},
        {"half a move: two tiles a move", 4, 16, true, "x speed", "2x speed"},
        {"two moves a tile", 16, 16, true, "x speed", "0.5x speed"},
        {"an odd cost prints as %g does", 3, 16, true, "", "2.66667"},
        {"more than the whole allowance", 17, 16, true, "x speed", "ALL"},
        {"a unit without moves", 8, 0, true, "x speed", "ALL"},
        {"no terrain variant for the unit", 8, 16, false, "x speed", "UNKNOWN"},
        {"a cost of -1", -1, 16, true, "x speed", "UNKNOWN"},
        {"a cost of 0 would divide by zero", 0, 16, true, "x speed", "UNKNOWN"},
        {"a table text is joined, never a format", 4, 16, true, " %s%d%n", "2 %s%d%n"},
        {"no table text", 4, 16, true, nullptr, "2"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CMainGameWnd::FormatMovementNote(c.cost, c.allowance, c.known, c.note, "ALL", "UNKNOWN"),
                  c.expected);
    }
    // A missing replacement text gives an empty note, not a fallback to the speed. Cost -1 takes
    // the unknown branch and 20 of 16 the whole-allowance branch, so both null texts are covered.
    EXPECT_EQ(CMainGameWnd::FormatMovementNote(-1, 16, true, "n", "a", nullptr), "");
    EXPECT_EQ(CMainGameWnd::FormatMovementNote(20, 16, true, "n", nullptr, "u"), "");
}

// Positive y is the top of the screen and negative x the left. A corner moves both axes at full
// size; the diagonal is not shortened to the length of a single edge's step.
TEST(MainGameWndEdgeScroll, CornersComeFirstAndEdgesNeedTheOutermostPixel)
{
    constexpr int32_t W = 1280;
    constexpr int32_t H = 800;
    constexpr float S = 1000.0f;   // speed 100, ten times a second's pixels
    struct SCase
    {
        const char* name;
        int32_t x;
        int32_t y;
        float vx;
        float vy;
    };
    // The first four rows fix the corner's size at the top left: (1, 1) still pans both ways,
    // while (1, 5) pans neither, because column 1 counts for the corner and not for the left edge.
    // The corner therefore has to be tested before the edges, or (0, 1) would give only the left
    // pan.
    const SCase cases[] = {
        {"left edge at row 1: the top-left corner", 0, 1, -S, S},
        {"column 1, row 1: still the corner", 1, 1, -S, S},
        {"left edge at row 5: only left", 0, 5, -S, 0.0f},
        {"column 1 at row 5: no edge", 1, 5, 0.0f, 0.0f},
        {"bottom-left corner", 0, H - 1, -S, -S},
        {"top-right corner", W - 1, 0, S, S},
        {"bottom-right corner", W - 1, H - 1, S, -S},
        {"right edge", W - 1, 400, S, 0.0f},
        {"one pixel in from the right", W - 2, 400, 0.0f, 0.0f},
        {"top edge", 640, 0, 0.0f, S},
        {"bottom edge", 640, H - 1, 0.0f, -S},
        {"the middle", 640, 400, 0.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With a time of 1.0 the result equals the speed itself, so the table can list plain
        // multiples of S.
        const CMainGameWnd::SEdgeScrollStep v = CMainGameWnd::ComputeEdgeScrollVector(c.x, c.y, W, H, S, 1.0f);
        EXPECT_FLOAT_EQ(v.x, c.vx);
        EXPECT_FLOAT_EQ(v.y, c.vy);
    }
    // The step is per second: a 20 ms tick moves a fiftieth of it.
    const CMainGameWnd::SEdgeScrollStep tick = CMainGameWnd::ComputeEdgeScrollVector(0, 5, W, H, S, 0.02f);
    // 1000 a second times 0.02 s is 20, negative towards the left.
    EXPECT_FLOAT_EQ(tick.x, -20.0f);
    EXPECT_FLOAT_EQ(tick.y, 0.0f);
}

namespace
{
// The indices serve as the players' numbers, as the owners of the units and as the viewer for
// sight and fog, so one value has to mean the same player in all of these places.
constexpr int32_t TERRAIN_LOCAL = 0;
constexpr int32_t TERRAIN_RIVAL = 1;

// The install's main game window over a small world: an 8 x 8 map whose
// beach (row 0) yields one grain and one "TileYieldMystery" (a yield no
// resource type names) a tile, a forest at (5, 1) and water at (6, 1); the
// local player sees rows 0 to 3 and has explored nothing else. The window's
// texts answer with their keys.
// The install's pictures indexed, as the shell does, for one scope.
class CInstallPictures
{
public:
    CInstallPictures()
    {
        // The global manager has to exist before the picture folder can be added to it.
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str());
    }
    // Releasing at the end of the scope keeps the indexed names from reaching the tests that
    // follow.
    ~CInstallPictures() { CResourceManager::ReleaseGlobal(); }
    // A copy would release the same global manager a second time when it went out of scope, so
    // copying is ruled out.
    CInstallPictures(const CInstallPictures&) = delete;
    CInstallPictures& operator=(const CInstallPictures&) = delete;
};

// SetUp builds from the bottom up: definitions, map, world and sight, then shell, layouts, texts
// and the window. The window reads all of these when a tile is hovered, so a new step belongs
// before the window unless it needs the window itself. The helpers below turn the window's
// controls into plain strings to compare.
class MainGameWndTerrainTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        // The terrain types first: the hub's terrain terms resolve against
        // them at the end of loading.
        m_Grid = std::make_unique<CTestGrid>();
        ReadXml("<ImprovementTypes><ImprovementType InternalName=\"CityHub1\"><IsCityHub>1</IsCityHub>"
                "<PreferredTerrain>Category:Land</PreferredTerrain></ImprovementType></ImprovementTypes>");
        // Only the grain yield gets a resource type. The second yield added to the beach below is
        // left without one on purpose, so that the yield list has something to leave out.
        ReadXml("<ResourceTypes><ResourceType InternalName=\"TileYieldGrain\"><Type>TileYieldGrain</Type>"
                "<Icon>Icon_TileYieldGrain.png</Icon></ResourceType></ResourceTypes>",
                "resources.xml");
        FinishLoadingAllDefinitions();
        COrvaneDefs* defs = CreateGlobalDefs();
        ASSERT_NE(defs, nullptr);
        defs->MinDistancesBetweenCities_TinyMap = 3;
        defs->DisableTileYieldsOnBarrenEnvironment = 0;
        defs->Release();

        // The string's place in the list is y and the letter's place in the string is x: in row 1,
        // "LLLLLFWL", the F stands at x = 5 and the W at x = 6, the tiles hovered as (5, 1) and
        // (6, 1).
        m_Grid->Build({
            "BBBBBBBB",
            "LLLLLFWL",
            "LLLLLLLL",
            "LLLLLLLL",
            "LLLLLLLL",
            "LLLLLLLL",
            "LLLLLLLL",
            "LLLLLLLL",
        });
        // Each beach tile gives 1 of both attributes. The modifiers hang on the terrain type and
        // not on a tile, so all eight beach tiles share them.
        for (const char* attribute : {"TileYieldGrain", "TileYieldMystery"}) {
            SmartPtr<COrvaneGameModifier> yield(new COrvaneGameModifier());
            yield->SetKeepAlive(0);
            yield->ModType = "Resource";
            yield->Attribute = attribute;
            yield->Value = 1.0f;
            ASSERT_EQ(CTestGrid::TypeOfLetter('B')->AddChild(yield.Get()), 1);
        }
        // Fields set on a letter's type hold for every tile of that letter. The cost of 4 is in
        // eighths of a move, which makes grassland two tiles a move. The water gets a name but no
        // note, and a test below relies on that gap.
        CTestGrid::TypeOfLetter('L')->SetField("DisplayName", "Grassland");
        CTestGrid::TypeOfLetter('L')->SetField("TerrainMovementNote", "Open ground");
        CTestGrid::TypeOfLetter('L')->SetField("MovementCost", "4");
        CTestGrid::TypeOfLetter('F')->SetField("DisplayName", "Old Forest");
        CTestGrid::TypeOfLetter('F')->SetField("TerrainMovementNote", "Slow going");
        CTestGrid::TypeOfLetter('W')->SetField("DisplayName", "Lake");

        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        // The world's pointer to the map is counted as a reference of its own, beside the one the
        // grid holds.
        m_Grid->Map().AddRef();
        m_World->MapData = &m_Grid->Map();
        m_Mapper = CreateWorldSectorMapper(100, 4, 2, 2);
        ASSERT_NE(m_Mapper, nullptr);
        for (int32_t index : {TERRAIN_LOCAL, TERRAIN_RIVAL}) {
            CPlayer* player = new CPlayer();
            player->SetPlayerIndex(index);
            m_World->AddPlayer(player);
        }
        m_World->LocalPlayerIndex = TERRAIN_LOCAL;
        // One circle of radius 1 is laid around each tile of rows 0 to 3. The tile used as
        // unexplored, (1, 6), lies three rows below the last centres, well out of their reach.
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                m_Mapper->GetVisibilityGrid()->ApplySightCircle(x, y, true, 1.0f, TERRAIN_LOCAL);
            }
        }

        SetBasicGameShell(&m_Shell);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        // With the keys as texts a test can tell which entry was chosen without depending on the
        // install's wording. MovementNote is the exception: it gets the real suffix, so that a
        // speed reads "2x speed".
        m_Texts.SetKeysAsTexts("MainGameWnd", {"Unknown", "MovementNote_Unknown", "MovementNote_All",
                                               "MovementCostTooltip"});
        m_Texts.Set("MainGameWnd", "MovementNote", "x speed");
        RegisterGameControls();
        // The window is a child of the shell's root but is deleted by hand in TearDown, so the
        // fixture owns it.
        m_Window = new CMainGameWnd(m_Shell.GetRootWindow());
        m_Window->Initialize();
        m_Window->MWin::Show();
        ASSERT_NE(m_Window->GetControl(CMainGameWnd::CONTROL_TERRAIN_WND), nullptr);
        // The terrain window must be showing before the hover below: a hidden one neither fills
        // nor remembers a tile, and the last tile of an earlier test would stay in force.
        m_Window->GetControl(CMainGameWnd::CONTROL_TERRAIN_WND)->Show();
        // The last tile hovered outlives the windows: one off the map makes
        // every tile of the test a new one.
        m_Window->UpdateTerrainWindow(-7, -7);
    }

    // The order runs from the window down to the data: the controls and the window go first, then
    // the layouts and the shell, then the world, and the grid only after the world that points at
    // its map.
    void TearDown() override
    {
        m_Window->DeleteAllChildren();
        delete m_Window;
        // Runs after the window's delete, so that whatever its controls put on the deferred list
        // is gone before the layouts, the shell and the world are.
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetBasicGameShell(nullptr);
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        m_Grid.reset();
        CDefinitionsTest::TearDown();
        // The window's pictures make the global picture index on first use;
        // left behind it would make the next suite's names unknown.
        CResourceManager::ReleaseGlobal();
    }

    // Needs the layout's stats control to be a custom list box: the cast's result is dereferenced
    // at once, so a layout that changes the control's type has to change this helper too.
    CCustomListBox& Yields() const
    {
        return *dynamic_cast<CCustomListBox*>(m_Window->GetControl(CMainGameWnd::CONTROL_TERRAIN_STATS));
    }

    std::string Title() const
    {
        // A std::string may not be built from a null pointer, so a missing text becomes "(none)",
        // which also reads clearly in a failed comparison.
        const char* text = m_Window->GetStaticText(CMainGameWnd::CONTROL_TERRAIN_TITLE);
        return text != nullptr ? text : "(none)";
    }

    // Only the first row of the note list is read. A missing list, a row of another type or a row
    // without text all come out as "(none)", so a failure shows as a wrong string and not as a
    // crash.
    std::string Note() const
    {
        const CCustomListBox* notes =
            dynamic_cast<CCustomListBox*>(m_Window->GetControl(CMainGameWnd::CONTROL_TERRAIN_NOTES));
        const CTerrainWndEntry* row =
            notes != nullptr ? dynamic_cast<const CTerrainWndEntry*>(notes->GetEntry(0)) : nullptr;
        const char* text = row != nullptr ? row->GetStaticText(CTerrainWndEntry::CONTROL_TITLE) : nullptr;
        return text != nullptr ? text : "(none)";
    }

    // The yield rows' values in the list's order, the spacer as "spacer".
    std::vector<std::string> YieldRows() const
    {
        std::vector<std::string> rows;
        for (uint32_t i = 0; i < Yields().GetEntryCount(); ++i) {
            const CCustomListBoxEntry* row = Yields().GetEntry(i);
            if (dynamic_cast<const CInfoCardSpacerEntryWnd*>(row) != nullptr) {
                rows.push_back("spacer");
            } else if (const auto* stat = dynamic_cast<const CInfoCardShortStatEntryWnd*>(row)) {
                const char* value = stat->GetStaticText(CInfoCardShortStatEntryWnd::CONTROL_VALUE);
                rows.push_back(value != nullptr ? value : "(none)");
            } else {
                // A row of an unexpected type keeps its place in the result, so a comparison with
                // the expected list fails instead of passing over it.
                rows.push_back("other");
            }
        }
        return rows;
    }

    // The texts and the shell are plain members: they exist before SetUp runs and go only after
    // TearDown, so the window can use them for its whole life.
    CTestTextTables m_Texts;
    CEmptyGameShell m_Shell;
    std::unique_ptr<CTestGrid> m_Grid;
    // The world and the mapper are only borrowed here; the Destroy calls in TearDown end them.
    CWorld* m_World = nullptr;
    COrvaneSectorMapper* m_Mapper = nullptr;
    CMainGameWnd* m_Window = nullptr;
};
} // namespace

TEST_F(MainGameWndTerrainTest, ASeenSiteShowsItsTerrainAndItsYieldsFlushRight)
{
    // The pictures are indexed before the fill, because the icon's name is looked up while the row
    // is made. The log starts after them, so it covers the fill and not the indexing.
    CInstallPictures pictures;
    CTestLog log;
    m_Window->UpdateTerrainWindow(1, 1);
    EXPECT_EQ(Title(), "Grassland");
    EXPECT_EQ(Note(), "Open ground") << "no unit selected: the terrain's own note";
    // Three beach tiles around: the square root, rounded up. The mystery
    // yield has no resource type and is left out.
    EXPECT_EQ(YieldRows(), (std::vector<std::string>{"spacer", "2"}));
    const CCustomListBoxEntry* spacer = Yields().GetEntry(0);
    const CCustomListBoxEntry* grain = Yields().GetEntry(1);
    // The spacer takes the width the value row leaves over, which pushes the value to the right
    // border. In a list 200 wide with a start offset of 10 and a value row of 50, the spacer would
    // be 140.
    EXPECT_EQ(spacer->GetWidth() + grain->GetWidth(), Yields().GetWidth() - Yields().GetStartOffsetX());
    EXPECT_EQ(spacer->GetHeight(), grain->GetHeight());
    const auto* icon = dynamic_cast<const classEFFrame*>(
        dynamic_cast<const CInfoCardShortStatEntryWnd*>(grain)->GetControl(CInfoCardShortStatEntryWnd::CONTROL_ICON));
    ASSERT_NE(icon, nullptr);
    // Only the name's presence is checked, since the frame may hold the file with its folder in
    // front.
    EXPECT_NE(icon->GetPictureFile().find("Icon_TileYieldGrain.png"), std::string::npos) << icon->GetPictureFile();
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
}

// A refused icon must cost the player only the picture: the row, its value and the spacer stay as
// they are with a good icon.
TEST_F(MainGameWndTerrainTest, AYieldIconOutsideTheDataIsRefusedOnceAndTheValueStays)
{
    SmartPtr<CResourceType> grain;
    grain.Attach(FindResourceType("TileYieldGrain"));
    ASSERT_TRUE(grain);
    // The type is changed before the first fill, so the row is made with this path from the start.
    grain->SetField("Icon", "../../Private/Icon.png");
    CTestLog log;
    m_Window->UpdateTerrainWindow(1, 1);
    // The first count shows a single warning for the whole fill, the second that the path is named
    // in the log once, so whoever edits the data can find the entry.
    EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
    EXPECT_EQ(log.Count("../../Private/Icon.png"), 1u) << log.Read();
    EXPECT_EQ(YieldRows(), (std::vector<std::string>{"spacer", "2"}));
    const auto* row = dynamic_cast<const CInfoCardShortStatEntryWnd*>(Yields().GetEntry(1));
    ASSERT_NE(row, nullptr);
    const auto* icon = dynamic_cast<const classEFFrame*>(row->GetControl(CInfoCardShortStatEntryWnd::CONTROL_ICON));
    ASSERT_NE(icon, nullptr);
    // The frame is still there but holds no picture name, so the refused path has not reached the
    // control.
    EXPECT_EQ(icon->GetPictureFile(), "");
}

// The order of the two hovers matters: the forest's note is what the lake, which has none, is
// later found to have left in place. With the lake first there would be no known note to look for.
TEST_F(MainGameWndTerrainTest, WhereNoCityMayStandTheTerrainShowsWithoutYields)
{
    m_Window->UpdateTerrainWindow(5, 1);
    EXPECT_EQ(Title(), "Old Forest");
    EXPECT_EQ(Note(), "Slow going");
    // The hub's preferred terrain set up above decides this: the tile is seen, so title and note
    // are filled, but without a possible city there are no yields to list.
    EXPECT_TRUE(YieldRows().empty());
    // Water takes no city either.
    m_Window->UpdateTerrainWindow(6, 1);
    EXPECT_EQ(Title(), "Lake");
    EXPECT_TRUE(YieldRows().empty());
    EXPECT_EQ(Note(), "Slow going") << "a terrain without a note leaves the last one";
}

TEST_F(MainGameWndTerrainTest, ATileNeverExploredIsUnknownWhateverItsTerrain)
{
    m_Window->UpdateTerrainWindow(1, 1);
    // The yields have to be present first; otherwise the empty list further down would not show
    // that the unknown tile cleared them.
    ASSERT_FALSE(YieldRows().empty());
    // Alpha 1 is full fog, the state of a tile the local player has not explored. Checking it here
    // keeps a change to the sight set up in the fixture from turning this into a test of a seen
    // tile.
    EXPECT_FLOAT_EQ(m_Mapper->GetTileFogAlpha(1, 6, TERRAIN_LOCAL), 1.0f);
    m_Window->UpdateTerrainWindow(1, 6);
    EXPECT_EQ(Title(), "Unknown");
    EXPECT_EQ(Note(), "MovementNote_Unknown");
    EXPECT_TRUE(YieldRows().empty());
    // Off the map is unknown too.
    m_Window->UpdateTerrainWindow(-1, 20);
    EXPECT_EQ(Title(), "Unknown");
}

// The mark is a text no fill would write: if it is still there, the window was left alone, and if
// the terrain's name is back, it was filled again.
TEST_F(MainGameWndTerrainTest, TheWindowFillsOnceATileUnlessTheTileChanged)
{
    m_Window->UpdateTerrainWindow(1, 1);
    ASSERT_EQ(Title(), "Grassland");
    // A fill marks the title; the same tile again leaves the mark.
    m_Window->SetStaticText(CMainGameWnd::CONTROL_TERRAIN_TITLE, "mark");
    m_Window->UpdateTerrainWindow(1, 1);
    EXPECT_EQ(Title(), "mark") << "the same tile is not filled twice";
    m_Window->UpdateTerrainWindow(2, 1);
    m_Window->UpdateTerrainWindow(1, 1);
    EXPECT_EQ(Title(), "Grassland") << "back to the tile before: only the last is remembered";

    // A change elsewhere marks nothing; one on the shown tile refills it at
    // the next hover or tick, not at once (its caller is mid-change).
    m_Window->SetStaticText(CMainGameWnd::CONTROL_TERRAIN_TITLE, "mark");
    // The shown tile is (1, 1), so a change at (3, 3) leaves the window up to date and the refresh
    // that follows has nothing to do.
    m_Window->NoteTileChanged(3, 3);
    m_Window->RefreshTerrainWindowIfStale();
    EXPECT_EQ(Title(), "mark");
    // The call only flags the window as stale. The fill waits for RefreshTerrainWindowIfStale, or
    // for the next hover, which then fills even though the tile is the same.
    m_Window->NoteTileChanged(1, 1);
    EXPECT_EQ(Title(), "mark");
    m_Window->RefreshTerrainWindowIfStale();
    EXPECT_EQ(Title(), "Grassland");
    m_Window->SetStaticText(CMainGameWnd::CONTROL_TERRAIN_TITLE, "mark");
    m_Window->NoteTileChanged(1, 1);
    m_Window->UpdateTerrainWindow(1, 1);
    EXPECT_EQ(Title(), "Grassland") << "the next hover of the tile refills it";
}

// Had the hidden window stored (4, 2) as its last tile, the second hover would count as a repeat
// and the title would still read "mark" once the window is shown.
TEST_F(MainGameWndTerrainTest, AHiddenTerrainWindowIsNotFilled)
{
    m_Window->GetControl(CMainGameWnd::CONTROL_TERRAIN_WND)->Hide();
    m_Window->SetStaticText(CMainGameWnd::CONTROL_TERRAIN_TITLE, "mark");
    m_Window->UpdateTerrainWindow(4, 2);
    EXPECT_EQ(Title(), "mark");
    // Shown again, the tile counts as new: nothing was remembered.
    m_Window->GetControl(CMainGameWnd::CONTROL_TERRAIN_WND)->Show();
    m_Window->UpdateTerrainWindow(4, 2);
    EXPECT_EQ(Title(), "Grassland");
}

// The note depends on the selection at the moment of the fill, and a repeated tile is not filled
// again. Each selection here is therefore followed by a hover on another tile; staying on one
// would show the note of the unit before.
TEST_F(MainGameWndTerrainTest, TheSelectedLocalUnitsCostReplacesTheTerrainsNote)
{
    SmartPtr<CUnitType> type(new CUnitType());
    type->SetKeepAlive(0);
    type->SetInternalName("Scout", 1);
    // The moves are in eighths, the unit of the terrain's cost, so 16 is two whole moves. All
    // units share the one type and differ only in owner and allowance.
    auto makeUnit = [&](int32_t owner, int32_t moves) {
        SmartPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
        unit->SetKeepAlive(0);
        unit->SetUnitType(type.Get());
        unit->SetOwner(owner);
        unit->SetMovesPerTurn(moves);
        return unit;
    };
    SmartPtr<CUnit> scout = makeUnit(TERRAIN_LOCAL, 16);
    m_Window->SelectUnit(scout.Get(), 0, 0, 0);
    // Without this check a selection that silently failed would show only as the terrain's own
    // note further down.
    ASSERT_TRUE(m_Window->IsSelectedObject(scout.Get()));
    m_Window->UpdateTerrainWindow(1, 1);
    EXPECT_EQ(Note(), "2x speed") << "grassland costs 4 eighths: two tiles a move";
    m_Window->UpdateTerrainWindow(6, 1);
    EXPECT_EQ(Note(), "MovementNote_Unknown") << "a walker has no way onto water";

    SmartPtr<CUnit> tired = makeUnit(TERRAIN_LOCAL, 2);
    m_Window->SelectUnit(tired.Get(), 0, 0, 0);
    m_Window->UpdateTerrainWindow(2, 2);
    EXPECT_EQ(Note(), "MovementNote_All") << "4 eighths are more than its whole 2";

    struct SCase
    {
        const char* name;
        SmartPtr<CUnit> unit;
    };
    SmartPtr<CUnit> rival = makeUnit(TERRAIN_RIVAL, 16);
    SmartPtr<CUnit> fallen = makeUnit(TERRAIN_LOCAL, 16);
    // The unit is destroyed before it is selected, so the note has to look at the unit's state and
    // not only at its owner.
    fallen->SetDestroyed(true, false);
    const SCase cases[] = {{"a rival's unit", rival}, {"a destroyed unit", fallen}};
    // The hovers run along row 2, which is grassland throughout: (3, 2), (4, 2) and, after the
    // selection is cleared, (5, 2). The tile is new each time while the expected note stays the
    // same.
    int32_t x = 3;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Window->SelectUnit(c.unit.Get(), 0, 0, 0);
        m_Window->UpdateTerrainWindow(x++, 2);
        EXPECT_EQ(Note(), "Open ground");
    }
    m_Window->ClearSelection();
    m_Window->UpdateTerrainWindow(x, 2);
    EXPECT_EQ(Note(), "Open ground");
}

namespace
{
// The window's map view at half zoom, the pointer held by the shell, the
// edge-scroll delay 100 ms at speed 100, and a popup window to show.
class MainGameWndEdgeScrollTest : public MainGameWndTerrainTest
{
protected:
    void SetUp() override
    {
        MainGameWndTerrainTest::SetUp();
        m_View = m_Window->GetMapView();
        ASSERT_NE(m_View, nullptr) << "the layout's map view";
        m_View->Initialize();
        m_Camera = m_View->GetCamera();
        ASSERT_NE(m_Camera, nullptr);
        ZoomTo(0.5f);
        // Delay and speed are shared by the whole test program, so the old values are kept and put
        // back in TearDown.
        m_SavedDelay = GetEdgeScrollDelay();
        m_SavedSpeed = GetEdgeScrollSpeed();
        SetEdgeScrollDelay(100);
        SetEdgeScrollSpeed(100.0f);
        // The global manager pointer refers to a member of this fixture and has to be cleared
        // before the fixture goes.
        SetOrvanePopupManager(&m_Popups);
        m_Popup = new MWin(m_Shell.GetRootWindow());
        m_Popup->Hide();
    }

    // The pointers into this fixture are cleared and the popup is deleted while the shell still
    // stands; the base's TearDown takes the shell and the window away, so it has to come last.
    void TearDown() override
    {
        SetOrvanePopupManager(nullptr);
        // The shell's root does not delete what it holds when it goes.
        delete m_Popup;
        m_Popup = nullptr;
        SetPrefs(nullptr);
        SetEdgeScrollDelay(m_SavedDelay);
        SetEdgeScrollSpeed(m_SavedSpeed);
        MainGameWndTerrainTest::TearDown();
    }

    // The fraction runs against the distance: 1 is the nearest zoom and 0 the farthest. With a
    // range of 10 to 50, a fraction of 0.5 gives 10 + 0.5 * 40 = 30, and 0 gives 50.
    void ZoomTo(float fraction)
    {
        m_Camera->SetZoomRange(CMainMapViewWindow::MIN_ZOOM_DISTANCE, CMainMapViewWindow::MAX_ZOOM_DISTANCE);
        const float span = CMainMapViewWindow::MAX_ZOOM_DISTANCE - CMainMapViewWindow::MIN_ZOOM_DISTANCE;
        m_Camera->SetZoom(CMainMapViewWindow::MIN_ZOOM_DISTANCE + (1.0f - fraction) * span, true);
        m_Camera->Update(1.0f);
    }

    // One 40 ms tick; whether the camera's target moved.
    bool Tick()
    {
        // The target is read on both sides of the update and compared exactly, since even the
        // smallest movement counts as a pan.
        const float x = m_Camera->GetTargetX();
        const float y = m_Camera->GetTargetY();
        m_Window->UpdateEdgeScroll(40);
        m_Camera->Update(1.0f);
        return m_Camera->GetTargetX() != x || m_Camera->GetTargetY() != y;
    }

    // How many ticks at the pointer's place pass before the first pan; -1
    // when none pans in ten.
    int32_t TicksBeforePan()
    {
        // The tick that pans is not counted: a result of 3 means three still ticks and a pan on
        // the fourth. That pan has already moved the camera when the call returns. Ten ticks are
        // 400 ms, four times the delay, so -1 means held back and not merely late.
        for (int32_t ticks = 0; ticks < 10; ++ticks) {
            if (Tick()) {
                return ticks;
            }
        }
        return -1;
    }

    COrvanePopupManager m_Popups{nullptr};
    CScratchFolder m_Folder;
    CMainMapViewWindow* m_View = nullptr;
    ICamera* m_Camera = nullptr;
    MWin* m_Popup = nullptr;   // a child of the shell's root
    int32_t m_SavedDelay = 0;
    float m_SavedSpeed = 0.0f;
};
} // namespace

TEST_F(MainGameWndEdgeScrollTest, TheDelayCountsUpFirstAndStartsAgainAwayFromTheEdges)
{
    // The delay is tested before the tick's time is added. The third tick brings the count to 120
    // ms, past the 100, but it was tested at 80, so the pan comes one tick later.
    m_Shell.SetMousePosition(0, 300);
    EXPECT_EQ(TicksBeforePan(), 3) << "40, 80, 120 ms: the fourth tick pans";
    EXPECT_TRUE(Tick()) << "at the edge every tick pans";
    m_Shell.SetMousePosition(1, 300);
    EXPECT_FALSE(Tick()) << "column 1 is no edge; the delay falls back to 0";
    // The last column and row of the 1024 x 768 screen. After the tick away from the edges the
    // full wait applies again, at a corner as at an edge.
    m_Shell.SetMousePosition(1023, 767);
    EXPECT_EQ(TicksBeforePan(), 3) << "the count starts again";
}

TEST_F(MainGameWndEdgeScrollTest, ThePanShowsWhatLiesBeyondTheEdge)
{
    struct SCase
    {
        const char* name;
        int32_t x;
        int32_t y;
        int32_t sideX;   // where the old centre goes on the screen: -1 left, 1 right
        int32_t sideY;   // -1 up, 1 down
    };
    // The signs are those of the old centre, opposite to the pan: panning left brings in land on
    // the left and pushes what was in the middle to the right, hence sideX = 1 for the left edge.
    const SCase cases[] = {
        {"left edge", 0, 300, 1, 0},
        {"right edge", 1023, 300, -1, 0},
        {"top edge", 500, 0, 0, 1},
        {"bottom edge", 500, 767, 0, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Shell.SetMousePosition(c.x, c.y);
        // The world point under the camera is kept and projected before and after the pan, so the
        // check is in screen directions and does not depend on how the world's axes lie.
        GFXVector3 centre;
        m_Camera->GetTarget(&centre);
        GFXVector2 before;
        ASSERT_TRUE(SUCCEEDED(m_Camera->Project(&before, centre)));
        ASSERT_NE(TicksBeforePan(), -1);
        GFXVector2 after;
        ASSERT_TRUE(SUCCEEDED(m_Camera->Project(&after, centre)));
        if (c.sideX != 0) {
            // Multiplying by the side makes the expected direction positive: at the right edge a
            // move from 512 to 500 gives -1 * -12 = 12. More than one pixel is asked for, so
            // rounding in the projection cannot pass for a pan.
            EXPECT_GT(float(c.sideX) * (after.x - before.x), 1.0f) << before.x << " -> " << after.x;
        }
        if (c.sideY != 0) {
            EXPECT_GT(float(c.sideY) * (after.y - before.y), 1.0f) << before.y << " -> " << after.y;
        }
        // A tick away from the edges sets the delay back to 0, so each case starts with the same
        // wait.
        m_Shell.SetMousePosition(500, 300);
        Tick();
    }
}

TEST_F(MainGameWndEdgeScrollTest, NoZoomRoomAPopupOrTheSettingStopItAndKeepTheDelay)
{
    // The delay is run out first at the corner, and the pointer stays there for the whole test, so
    // only the stops can hold the pan back.
    m_Shell.SetMousePosition(0, 0);
    ASSERT_EQ(TicksBeforePan(), 3);
    struct SCase
    {
        const char* name;
        std::function<void()> stop;
        std::function<void()> resume;
    };
    // Every stop has a resume that lifts it again, because the next case relies on panning being
    // possible with the delay run out. The popup's resume only hides it and leaves it the
    // manager's current one: what stops the pan is a popup that is showing. Without prefs edge
    // scrolling is on.
    const SCase cases[] = {
        {"the camera at the end of its zoom range", [&] { ZoomTo(0.0f); }, [&] { ZoomTo(0.5f); }},
        {"a popup showing",
         [&] {
             m_Popup->Show();
             m_Popups.SetCurrentPopup(m_Popup, 61);
         },
         [&] { m_Popup->Hide(); }},
        {"edge scrolling switched off",
         [&] { SetPrefs(std::make_unique<CPrefs>(m_Folder.Write("Off.ini", "[Display]\nEnableEdgeScroll=0\n"), 0)); },
         [&] { SetPrefs(nullptr); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.stop();
        EXPECT_EQ(TicksBeforePan(), -1);
        c.resume();
        // A single tick has to pan. Had the stop set the count back to 0, three more ticks would
        // pass first, as they do after the pointer leaves the edge.
        EXPECT_TRUE(Tick()) << "the delay had run out before, and stayed so";
    }
}
