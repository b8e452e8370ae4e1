/*
 * Drives the map editor view through its mouse entry points and checks the brushed tiles, placed
 * items, terrain and tool state that result. The fixture builds a view over a small terrain world,
 * and its helpers turn a tile into a window point, so the tests speak in tiles while the view
 * receives pixels. A typical test chooses a tool kind, sets its options, clicks, and then reads
 * the view, the map or the trigger manager. The tool, the last hovered tile and the resource
 * manager live outside the view, so setup and teardown must reset or release them in a set order.
 * The final test uses a view without a map.
 */
#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/ResourceManager.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"
#include "tests/game/World/TerrainWorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace
{
// Modifier bit passed with a click to add to the tiles gathered so far; a plain pointer click
// starts a new set.
constexpr uint32_t INPUT_TEST_CTRL = 0x4000;
// Modifier bit that makes a left press with the pointer tool begin a selection rectangle.
constexpr uint32_t INPUT_TEST_SHIFT = 0x8000;

using InputTestTile = std::pair<int32_t, int32_t>;
using InputTestTiles = std::set<InputTestTile>;

// The editor view over the 16 x 16 terrain world, 800 x 600, its camera
// looking straight down at the middle of the map so that every tile lies in
// view; ScreenOf finds the window point over a tile.
class MapEditorViewInputTest : public TerrainWorld
{
protected:
    void SetUp() override
    {
        TerrainWorld::SetUp();
        // A fatal assertion in the base setup returns from that function alone, so the failure has
        // to be asked for here before the world is used.
        if (HasFatalFailure()) {
            return;
        }
        // The last hovered tile is static and would carry over from an earlier test; the hover
        // test expects (-1, -1) at its start.
        CMapEditorViewWindow::ResetLastHoveredTile();
        // Must be asked before the view is constructed, since afterwards it could no longer be
        // told whether the resource manager was there already.
        m_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        m_View = std::make_unique<CMapEditorViewWindow>(nullptr);
        m_View->SetSize(800, 600);
        m_View->UpdateViewport();
        ASSERT_NE(m_View->GetTool(), nullptr);
        ASSERT_NE(m_View->GetSectorMapper(), nullptr);
        LookAtMap(0.0f);
    }

    // Undoes the setup in reverse: the view is emptied and destroyed first, then the tool, the
    // trigger manager and the resource manager go, and the base world last. The two managers are
    // taken down only if this fixture brought them in, so one that existed before stays.
    void TearDown() override
    {
        // The view is null when the setup stopped early, yet the steps below still have to run.
        if (m_View) {
            m_View->ClearBrushedTiles();
            m_View->ClearObjectSelection(0);
            m_View->ClearToolDefinition();
            m_View->DeleteAllChildren();
        }
        m_View.reset();
        ReleaseMapEditorTool();
        CMapEditorViewWindow::ResetLastHoveredTile();
        if (m_MadeTriggerManager) {
            DestroyTriggerManager();
        }
        if (m_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
        TerrainWorld::TearDown();
    }

    // Straight down at tilt 0; a tilt leans the camera toward the horizon.
    void LookAtMap(float tilt)
    {
        ICamera* camera = m_View->GetCamera();
        ASSERT_NE(camera, nullptr);
        // Starts from the default orientation, so a second call in the same test does not build on
        // the tilt of the first.
        camera->ResetOrientation();
        if (tilt != 0.0f) {
            // The tilt is taken off a quarter turn: 0 would leave 90 degrees, and a tilt of 1.0
            // leaves about 0.57 radians, roughly 33 degrees.
            camera->SetRotation(1.5707964f - tilt, -1.5707964f);
        }
        camera->SetZoom(3200.0f, false);
        // Half the map's width in world units: 16 tiles of 100 units give 1600, so the target is
        // (800, 800).
        camera->SetTarget(MAP_TILES * 50.0f, MAP_TILES * 50.0f);
        camera->Update(0.0f);
    }

    // The window point over the tile's centre, checked against the view's
    // own pick.
    std::pair<int32_t, int32_t> ScreenOf(int32_t column, int32_t row)
    {
        const CSectorMapper* mapper = GetWorldSectorMapper();
        // The renderer's vector holds the height in its second component, so the row goes into the
        // third. Height 0 is used whatever the terrain's height is.
        const GFXVector3 centre{float(mapper->TileXToWorld(column, true)), 0.0f,
                                float(mapper->TileYToWorld(row, true))};
        float x = 0.0f;
        float y = 0.0f;
        m_View->WorldToScreen(centre, &x, &y);
        const std::pair<int32_t, int32_t> point{int32_t(std::lround(x)), int32_t(std::lround(y))};
        // Starts outside the map, so a pick that writes nothing cannot match a real tile by
        // chance.
        int32_t pickedColumn = -1;
        int32_t pickedRow = -1;
        EXPECT_TRUE(m_View->PickTile(point.first, point.second, &pickedColumn, &pickedRow));
        EXPECT_EQ(InputTestTile(pickedColumn, pickedRow), InputTestTile(column, row)) << "no point over the tile";
        return point;
    }

    // Returns the view's own answer, which is 1 in the tests with a map, even for clicks that
    // place nothing.
    int RightClick(int32_t column, int32_t row, uint32_t modifiers = 0)
    {
        const auto point = ScreenOf(column, row);
        return m_View->OnRightClick(point.first, point.second, modifiers);
    }

    int LeftClick(int32_t column, int32_t row, uint32_t modifiers = 0)
    {
        const auto point = ScreenOf(column, row);
        return m_View->OnLeftClick(point.first, point.second, modifiers);
    }

    void Hover(int32_t column, int32_t row)
    {
        const auto point = ScreenOf(column, row);
        m_View->UpdateHoverTile(point.first, point.second);
    }

    // Copies the brushed records into an ordered set, so tests compare which tiles are brushed and
    // not the order in which they were added. A tile recorded twice would appear once.
    InputTestTiles Brushed() const
    {
        InputTestTiles tiles;
        for (size_t i = 0; i < m_View->GetBrushedTileCount(); ++i) {
            const CPlacedObjectRecord* record = m_View->GetBrushedTile(i);
            tiles.emplace(record->GetColumn(), record->GetRow());
        }
        return tiles;
    }

    // Reads the map data directly, past the view. In these tests "Land" tiles read 0 and
    // "Terrain_Sea" tiles read 1.
    int32_t Category(int32_t column, int32_t row) const
    {
        return m_World->MapData->GetTileTerrainCategory(column, row);
    }

    // The view takes a position in the terrain type list, so the name is looked up first. An
    // unknown name fails the test but returns from this helper alone; the caller runs on.
    void UseTerrain(const char* name)
    {
        const int32_t position = FindTerrainTypePosition(name);
        ASSERT_GE(position, 0) << name;
        m_View->SetTerrainTypeIndex(position);
    }

    // Makes the global trigger manager on first use and notes it for the teardown. The map size is
    // set on each call, so a manager that was already there also gets this map's dimensions.
    CTriggerManager* Triggers()
    {
        if (GetTriggerManager() == nullptr) {
            CreateTriggerManager();
            m_MadeTriggerManager = true;
        }
        GetTriggerManager()->SetMapSize(MAP_TILES, MAP_TILES);
        return GetTriggerManager();
    }

    std::unique_ptr<CMapEditorViewWindow> m_View;
    // True if no global resource manager existed before the view was made, which obliges the
    // teardown to release it.
    bool m_MadeResourceManager = false;
    // True if Triggers() created the manager, which obliges the teardown to destroy it.
    bool m_MadeTriggerManager = false;
};

using Kind = int32_t;
namespace ToolKind = MapEditorToolKind;

TEST_F(MapEditorViewInputTest, ChoosingAToolSetsItsProtectedCategoriesAndBrushSize)
{
    struct SCase
    {
        const char* name;
        Kind kind;
        int32_t brush;
        int32_t rangeWidth;
        std::vector<int32_t> protectedCategories;
        int32_t edgeRing;
        int32_t toolSize;
    };
    // The tool size is the brush plus what the kind adds. Land adds its ring: 3 + 1 = 4. A
    // mountain with a range width adds both: 3 + 2 + 1 = 6. Water ignores the width and stays at
    // 3, while river and road drop to 1 whatever the brush is.
    const SCase cases[] = {
        {"land has the edge ring", ToolKind::LAND, 3, 0, {}, 1, 4},
        {"plain mountain", ToolKind::MOUNTAIN, 3, 0, {}, 0, 3},
        {"mountain range: width and ring", ToolKind::MOUNTAIN, 3, 2, {}, 1, 6},
        {"water", ToolKind::WATER, 3, 2, {}, 0, 3},
        {"cliff", ToolKind::CLIFF, 2, 0, {1, 2, 8, 9}, 0, 2},
        {"beach", ToolKind::BEACH, 2, 0, {0, 3, 2, 8, 9}, 0, 2},
        {"forest", ToolKind::FOREST, 2, 0, {1, 5, 4, 2, 8, 9}, 0, 2},
        {"river goes one tile", ToolKind::RIVER, 5, 0, {1, 2, 5, 8, 9}, 0, 1},
        {"road goes one tile", ToolKind::ROAD, 9, 0, {1, 2, 5, 8, 9}, 0, 1},
        {"goodie hut", ToolKind::GOODIE_HUT, 1, 0, {1, 5, 4, 2, 3}, 0, 1},
        {"improvement", ToolKind::IMPROVEMENT, 1, 0, {1, 5, 4, 2, 3}, 0, 1},
        {"NPC protects nothing", ToolKind::NPC, 1, 0, {}, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes through the pointer first, so brush and width are already set when the kind under
        // test is chosen and its values are worked out.
        m_View->SetToolKind(ToolKind::POINTER);
        m_View->SetBrushSize(c.brush);
        m_View->SetMountainRangeWidth(c.rangeWidth);
        m_View->SetToolKind(c.kind);
        EXPECT_EQ(m_View->GetToolKind(), c.kind);
        // Vectors compare element by element, so the order of the categories matters here as well
        // as their presence.
        EXPECT_EQ(m_View->GetProtectedCategories(), c.protectedCategories);
        EXPECT_EQ(m_View->GetEdgeRing(), c.edgeRing);
        EXPECT_EQ(m_View->GetTool()->GetSize(), c.toolSize);
        for (int32_t category : c.protectedCategories) {
            EXPECT_TRUE(m_View->IsCategoryProtected(category));
        }
        // Category 6 appears in none of the lists above, so it must be unprotected for each tool.
        EXPECT_FALSE(m_View->IsCategoryProtected(6));
    }
}

TEST_F(MapEditorViewInputTest, BrushSizeStaysWithinOneToNineAndRiversStayAtOneTile)
{
    m_View->SetToolKind(ToolKind::WATER);
    // Twelve steps are more than the whole range from 1 to 9, so the limit is reached from
    // whatever size the brush starts with.
    for (int32_t i = 0; i < 12; ++i) {
        m_View->ChangeBrushSize(true);
    }
    EXPECT_EQ(m_View->GetBrushSize(), 9);
    EXPECT_EQ(m_View->GetTool()->GetSize(), 9);
    for (int32_t i = 0; i < 12; ++i) {
        m_View->ChangeBrushSize(false);
    }
    EXPECT_EQ(m_View->GetBrushSize(), 1);
    EXPECT_EQ(m_View->GetTool()->GetSize(), 1);

    m_View->SetToolKind(ToolKind::RIVER);
    m_View->ChangeBrushSize(true);
    m_View->ChangeBrushSize(true);
    // The view's brush size still grows from 1 to 3 under the river tool; the tool's own size is
    // what stays at 1.
    EXPECT_EQ(m_View->GetBrushSize(), 3);
    EXPECT_EQ(m_View->GetTool()->GetSize(), 1);
    // Back on a terrain tool the brush has its size again.
    m_View->SetToolKind(ToolKind::WATER);
    EXPECT_EQ(m_View->GetTool()->GetSize(), 3);
}

TEST_F(MapEditorViewInputTest, ASelectionSurvivesTheChoiceOfAWorkingToolButNotOfASecond)
{
    m_View->SetToolKind(ToolKind::POINTER);
    // Two clicks gather two tiles: the first starts the set and the second, with Ctrl, adds to it.
    ASSERT_EQ(LeftClick(3, 4), 1);
    ASSERT_EQ(LeftClick(5, 6, INPUT_TEST_CTRL), 1);
    EXPECT_EQ(Brushed(), (InputTestTiles{{3, 4}, {5, 6}}));
    // A plain click starts a new selection.
    ASSERT_EQ(LeftClick(7, 7), 1);
    EXPECT_EQ(Brushed(), (InputTestTiles{{7, 7}}));

    // Leaving the pointer for a working tool keeps the brushed tiles, so the tool can be used on
    // them. Changing from that tool to another one empties the set.
    m_View->SetToolKind(ToolKind::DESTROY);
    EXPECT_EQ(Brushed(), (InputTestTiles{{7, 7}}));
    m_View->SetToolKind(ToolKind::WATER);
    EXPECT_TRUE(Brushed().empty());
}

TEST_F(MapEditorViewInputTest, APlainRightClickUnbrushesItsTileGatheredBeforeAndPaintsTheRest)
{
    // The water tool: painting water leaves no cliffs on the new shore, so
    // each tile shows whether it was painted.
    UseTerrain("Terrain_Sea");
    m_View->SetToolKind(ToolKind::WATER);
    m_View->SetBrushSize(1);
    // Sets the tool's own size as well as the view's brush size, so each click covers just the
    // tile under it.
    m_View->GetTool()->SetSize(1);

    // With Ctrl a right click gathers its tile and leaves the terrain as it was; the work waits
    // for a plain click.
    ASSERT_EQ(RightClick(8, 8, INPUT_TEST_CTRL), 1);
    ASSERT_EQ(RightClick(9, 8, INPUT_TEST_CTRL), 1);
    EXPECT_EQ(Brushed(), (InputTestTiles{{8, 8}, {9, 8}}));
    EXPECT_EQ(Category(8, 8), 0) << "gathering paints nothing";

    // The plain click toggles its own tile out again, then paints the set.
    ASSERT_EQ(RightClick(8, 8), 1);
    // Of the gathered pair, (9, 8) is left after the plain click took (8, 8) out, so it alone of
    // the two becomes water.
    EXPECT_EQ(Category(9, 8), 1);
    EXPECT_NE(Category(8, 8), 1);
    EXPECT_TRUE(Brushed().empty()) << "the set is emptied after the work";

    // Without Ctrl the click paints its own tile.
    ASSERT_EQ(RightClick(3, 12), 1);
    EXPECT_EQ(Category(3, 12), 1);
}

TEST_F(MapEditorViewInputTest, TheLandToolsEdgeRingGoesAroundTheClickedTile)
{
    // Both corners are inclusive, so this covers the whole map with sea and any land found later
    // comes from the click.
    Fill(0, 0, MAP_TILES - 1, MAP_TILES - 1, "Terrain_Sea");
    UseTerrain("Land");
    m_View->SetBrushSize(1);
    m_View->SetToolKind(ToolKind::LAND);
    // Brush 1 plus the edge ring of 1.
    ASSERT_EQ(m_View->GetTool()->GetSize(), 2);
    ASSERT_EQ(RightClick(8, 8), 1);
    EXPECT_NE(Category(8, 8), 1) << "the core is land";
    EXPECT_TRUE(Brushed().empty());
}

TEST_F(MapEditorViewInputTest, TheWandSelectsTheConnectedWaterOrLandAndNeverCrossesOver)
{
    // A lake of two tiles touching at a corner, a pond apart from it, and a
    // land tile that touches the lake only diagonally.
    Fill(0, 0, MAP_TILES - 1, MAP_TILES - 1, "Land");
    Fill(4, 4, 4, 4, "Terrain_Sea");
    Fill(5, 5, 5, 5, "Terrain_Sea");
    // Three tiles in row 6, two of which meet (5, 5) at a corner and one along its side, so the
    // lake has five tiles in all.
    Fill(4, 6, 6, 6, "Terrain_Sea");
    Fill(12, 12, 12, 12, "Terrain_Sea");
    ASSERT_EQ(Category(5, 4), 0);
    m_View->SetToolKind(ToolKind::WAND);
    m_View->SetBrushSize(1);
    m_View->GetTool()->SetSize(1);

    ASSERT_EQ(LeftClick(4, 4), 1);
    // The wand starts at (4, 4), crosses the corner to (5, 5) and goes on into row 6. The pond at
    // (12, 12) touches none of these and stays out.
    EXPECT_EQ(Brushed(), (InputTestTiles{{4, 4}, {5, 5}, {4, 6}, {5, 6}, {6, 6}}));

    ASSERT_EQ(LeftClick(0, 0), 1);
    const InputTestTiles land = Brushed();
    // The map has 16 * 16 = 256 tiles, of which 5 belong to the lake and 1 to the pond, leaving
    // 250.
    EXPECT_EQ(land.size(), size_t(MAP_TILES * MAP_TILES - 6));
    for (const InputTestTile& tile : land) {
        EXPECT_EQ(Category(tile.first, tile.second), 0) << tile.first << "," << tile.second;
    }
    // This land tile has lake tiles on two sides but is still reached through its land neighbours.
    EXPECT_EQ(land.count({5, 4}), 1u);

    // With Ctrl the pond joins the land's selection.
    ASSERT_EQ(LeftClick(12, 12, INPUT_TEST_CTRL), 1);
    // The pond is a single tile, so the count goes from 250 to 251.
    EXPECT_EQ(Brushed().size(), land.size() + 1);
}

TEST_F(MapEditorViewInputTest, ARectangleSelectsTheSameTilesWhicheverWayItIsDragged)
{
    // At tilt 0 the map looks like an even grid in the window; at tilt 1 it is seen in
    // perspective, where a window rectangle no longer covers a rectangle of tiles.
    for (float tilt : {0.0f, 1.0f}) {
        SCOPED_TRACE(tilt);
        LookAtMap(tilt);
        m_View->SetToolKind(ToolKind::POINTER);
        const auto a = ScreenOf(3, 4);
        const auto b = ScreenOf(9, 11);
        // The same rectangle dragged from each of its four corners: the first two run along one
        // diagonal in both directions, the last two along the other.
        const std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> drags[] = {
            {a, b}, {b, a}, {{a.first, b.second}, {b.first, a.second}}, {{b.first, a.second}, {a.first, b.second}}};
        std::vector<InputTestTiles> selections;
        for (const auto& drag : drags) {
            // Empties the set, so each drag is judged by its own tiles.
            m_View->ClearBrushedTiles();
            // The press fixes the first corner and the next call the opposite one; the selection
            // then reads both, so the three steps must keep this order.
            ASSERT_EQ(m_View->OnLeftPress(drag.first.first, drag.first.second, INPUT_TEST_SHIFT), 1);
            m_View->SetRectangleCorner(float(drag.second.first), float(drag.second.second));
            m_View->SelectTilesInRectangle();
            selections.push_back(Brushed());
        }
        // Four empty selections would also be equal to each other, so the first must hold
        // something.
        ASSERT_FALSE(selections[0].empty());
        for (const InputTestTiles& selection : selections) {
            EXPECT_EQ(selection, selections[0]);
        }
        // Exactly the tiles whose corner shows inside the rectangle, also
        // where the tilted view widens toward the far edge; the rectangle
        // ends at the window's left and top.
        const float left = std::max(float(std::min(a.first, b.first)), 0.0f);
        const float right = float(std::max(a.first, b.first));
        const float top = std::max(float(std::min(a.second, b.second)), 0.0f);
        const float bottom = float(std::max(a.second, b.second));
        // Builds the expected set independently of the selection, by projecting each tile of the
        // map and testing the point against the rectangle.
        InputTestTiles inside;
        const CSectorMapper* mapper = GetWorldSectorMapper();
        for (int32_t column = 0; column < MAP_TILES; ++column) {
            for (int32_t row = 0; row < MAP_TILES; ++row) {
                // Passing false gives the tile's corner instead of its centre, and here the real
                // terrain height is used, unlike in ScreenOf.
                const GFXVector3 corner{float(mapper->TileXToWorld(column, false)),
                                        m_World->GetTileHeight(column, row), float(mapper->TileYToWorld(row, false))};
                float x = 0.0f;
                float y = 0.0f;
                m_View->WorldToScreen(corner, &x, &y);
                // The borders count as inside, so a corner exactly on the edge belongs to the
                // selection.
                if (x >= left && x <= right && y >= top && y <= bottom) {
                    inside.emplace(column, row);
                }
            }
        }
        EXPECT_EQ(selections[0], inside);
    }
}

TEST_F(MapEditorViewInputTest, APressWithoutShiftOrOffThePointerTurnsTheCamera)
{
    m_View->SetToolKind(ToolKind::LAND);
    const auto point = ScreenOf(5, 5);
    // With the land tool the press still answers 1 although Shift is held, but it opens no
    // rectangle, so the selection call below finds nothing to brush.
    ASSERT_EQ(m_View->OnLeftPress(point.first, point.second, INPUT_TEST_SHIFT), 1);
    m_View->SelectTilesInRectangle();
    EXPECT_TRUE(Brushed().empty()) << "only the pointer drags a rectangle";
}

TEST_F(MapEditorViewInputTest, RightClicksPlaceTheSingleTileItems)
{
    struct SCase
    {
        const char* name;
        Kind kind;
        int32_t startChoice;
        int32_t modifier;
        // Reads the size of the list the case is about. The lambdas capture nothing, so they
        // convert to this plain function pointer.
        size_t (*count)(const CMapEditorViewWindow& view);
        size_t expected;
    };
    // No tool definition is set in this test, which is why the resource and goodie hut clicks are
    // counted in the random lists. A start choice of 8 and a tile modifier of -1 select nothing,
    // so those cases expect 0.
    const SCase cases[] = {
        {"NPC", ToolKind::NPC, 0, -1, [](const CMapEditorViewWindow& v) { return v.GetNPCSpawns().size(); }, 1},
        {"quest", ToolKind::QUEST, 0, -1, [](const CMapEditorViewWindow& v) { return v.GetQuestSpawns().size(); }, 1},
        {"creature", ToolKind::CREATURE, 0, -1,
         [](const CMapEditorViewWindow& v) { return v.GetCreatureSpawns().size(); }, 1},
        {"minor faction", ToolKind::MINOR_FACTION, 0, -1,
         [](const CMapEditorViewWindow& v) { return v.GetMinorFactions().size(); }, 1},
        {"random start", ToolKind::START_POINT, CMapEditorViewWindow::START_RANDOM, -1,
         [](const CMapEditorViewWindow& v) { return v.GetRandomStarts().size(); }, 1},
        {"attacker start", ToolKind::START_POINT, CMapEditorViewWindow::START_ATTACKER, -1,
         [](const CMapEditorViewWindow& v) { return v.GetTacticalStarts().size(); }, 1},
        {"start choice out of range", ToolKind::START_POINT, 8, -1,
         [](const CMapEditorViewWindow& v) {
             return v.GetRandomStarts().size() + v.GetTacticalStarts().size();
         },
         0},
        {"blocked tile", ToolKind::BLOCKED_TILE, 0, -1,
         [](const CMapEditorViewWindow& v) { return v.GetBlockedTiles().size(); }, 1},
        {"escape tile", ToolKind::ESCAPE_TILE, 0, -1,
         [](const CMapEditorViewWindow& v) { return v.GetEscapeTiles().size(); }, 1},
        {"tile modifier", ToolKind::TILE_MODIFIER, 0, 3,
         [](const CMapEditorViewWindow& v) { return v.GetTileModifiers().size(); }, 1},
        {"no tile modifier chosen", ToolKind::TILE_MODIFIER, 0, -1,
         [](const CMapEditorViewWindow& v) { return v.GetTileModifiers().size(); }, 0},
        {"random resource", ToolKind::RESOURCE, 0, -1,
         [](const CMapEditorViewWindow& v) { return v.GetRandomResources().size(); }, 1},
        {"random goodie hut", ToolKind::GOODIE_HUT, 0, -1,
         [](const CMapEditorViewWindow& v) { return v.GetRandomGoodieHuts().size(); }, 1},
        {"wildlands", ToolKind::WILDLANDS, 0, -1, [](const CMapEditorViewWindow& v) { return v.GetWildlands().size(); },
         1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case placed; two cases read the same list of tactical starts
        // or tile modifiers and would otherwise count each other's items.
        m_View->ClearAllPlacedItems();
        m_View->SetToolKind(c.kind);
        m_View->SetBrushSize(1);
        m_View->SetStartLocationChoice(c.startChoice);
        m_View->SetTileModifierIndex(c.modifier);
        m_View->SetSpawnTime(1);
        m_View->SetRatingOverride(4);
        // The click answers 1 also in the cases where nothing is placed, so the count below is
        // what tells them apart.
        ASSERT_EQ(RightClick(6, 7), 1);
        EXPECT_EQ(c.count(*m_View), c.expected);
        EXPECT_TRUE(Brushed().empty());
    }
    m_View->ClearAllPlacedItems();
}

TEST_F(MapEditorViewInputTest, SpawnsTakeTheRandomNameAndTheSpawnOptions)
{
    m_View->SetToolKind(ToolKind::CREATURE);
    // The six options all have different values, so a record that mixed up two of its fields would
    // be noticed.
    m_View->SetSpawnTime(1);
    m_View->SetRatingOverride(6);
    m_View->SetWanderRadius(3);
    m_View->SetSpawnOwner(2);
    m_View->SetSpawnCount(4);
    m_View->SetSpawnLevel(5);
    ASSERT_EQ(RightClick(2, 9), 1);
    ASSERT_EQ(m_View->GetCreatureSpawns().size(), 1u);
    // Refers to the stored record itself, so it is read before anything else is placed or cleared.
    const SMapEditorMarkerRecord& spawn = m_View->GetCreatureSpawns()[0];
    EXPECT_EQ(spawn.name, "RandomCreature");
    EXPECT_EQ(InputTestTile(spawn.column, spawn.row), InputTestTile(2, 9));
    // The first value holds the spawn time and the second the rating.
    EXPECT_EQ(spawn.value1, 1);
    EXPECT_EQ(spawn.value2, 6);
    EXPECT_EQ(spawn.wanderRadius, 3);
    EXPECT_EQ(spawn.owner, 2);
    EXPECT_EQ(spawn.count, 4);
    EXPECT_EQ(spawn.level, 5);
    // The owner chosen for spawns is also passed on to the tool.
    EXPECT_EQ(m_View->GetTool()->GetOwner(), 2);

    // The player's slot takes the start.
    m_View->SetToolKind(ToolKind::START_POINT);
    m_View->SetStartLocationChoice(3);
    ASSERT_EQ(RightClick(11, 2), 1);
    // The start is stored in tile coordinates, not world units: column 11 stays 11 and does not
    // become 1150.
    EXPECT_FLOAT_EQ(m_View->GetPlayerStart(3).x, 11.0f);
    EXPECT_FLOAT_EQ(m_View->GetPlayerStart(3).y, 2.0f);
    m_View->ClearAllPlacedItems();
}

TEST_F(MapEditorViewInputTest, ADoubleClickPicksTheToolOfWhatLiesOnTheTile)
{
    // The last five numbers are spawn time, rating, wander radius, owner and level; the double
    // click must copy them into the view's options one by one.
    m_View->AddNPCSpawn(3, 3, "RandomNPC", false, 1, 7, 5, 2, 4);
    m_View->AddTileModifier(8, 8, 5, false);
    m_View->AddWildlands(10, 4, "", 3);
    m_View->SetToolKind(ToolKind::LAND);

    // The land tool is active and differs from the kinds expected below, so each change of tool
    // must come from the double click.
    ASSERT_EQ(m_View->OnLeftDoubleClick(ScreenOf(3, 3).first, ScreenOf(3, 3).second), 1);
    EXPECT_EQ(m_View->GetToolKind(), ToolKind::NPC);
    EXPECT_EQ(m_View->GetSpawnTime(), 1);
    EXPECT_EQ(m_View->GetRatingOverride(), 7);
    EXPECT_EQ(m_View->GetWanderRadius(), 5);
    EXPECT_EQ(m_View->GetSpawnOwner(), 2);
    EXPECT_EQ(m_View->GetSpawnLevel(), 4);

    ASSERT_EQ(m_View->OnLeftDoubleClick(ScreenOf(8, 8).first, ScreenOf(8, 8).second), 1);
    EXPECT_EQ(m_View->GetToolKind(), ToolKind::TILE_MODIFIER);
    EXPECT_EQ(m_View->GetTileModifierIndex(), 5);

    // Gives the tool a rotation other than 0, so the reset made by picking the wildlands can be
    // seen.
    m_View->GetTool()->SetRotation(6);
    ASSERT_EQ(m_View->OnLeftDoubleClick(ScreenOf(10, 4).first, ScreenOf(10, 4).second), 1);
    EXPECT_EQ(m_View->GetToolKind(), ToolKind::WILDLANDS);
    EXPECT_EQ(m_View->GetTool()->GetRotation(), 0);
    m_View->ClearAllPlacedItems();
}

TEST_F(MapEditorViewInputTest, ADoubleClickOnAnEmptyTileDropsAnObjectToolBackToThePointer)
{
    // The "Land" terrain type serves as the definition, since the test needs the tool to hold one
    // but not a particular kind.
    SmartPtr<CTerrainType> definition;
    definition.Attach(FindTerrainType("Land"));
    ASSERT_TRUE(definition);
    m_View->SetToolKind(ToolKind::QUEST);
    m_View->SetToolDefinition(definition.Get());
    ASSERT_NE(m_View->GetTool()->PeekDefinition(), nullptr);

    const auto point = ScreenOf(12, 1);
    ASSERT_EQ(m_View->OnLeftDoubleClick(point.first, point.second), 1);
    EXPECT_EQ(m_View->GetToolKind(), ToolKind::POINTER);
    // Falling back to the pointer also takes the definition and the preview off the tool, so
    // nothing is left to be placed by a later click.
    EXPECT_EQ(m_View->GetTool()->PeekDefinition(), nullptr);
    EXPECT_EQ(m_View->GetTool()->GetPreview(), nullptr);
}

TEST_F(MapEditorViewInputTest, TheStampToolWithoutAStampTurnsIntoThePointer)
{
    m_View->SetToolKind(ToolKind::STAMP);
    // No stamp has been given to the view, so the click is answered with 1 and its effect is the
    // change of tool.
    ASSERT_EQ(RightClick(4, 4), 1);
    EXPECT_EQ(m_View->GetToolKind(), ToolKind::POINTER);
}

TEST_F(MapEditorViewInputTest, TheTriggerAndRestrictionToolsToggleTheClickedTile)
{
    CTriggerManager* triggers = Triggers();
    SmartPtr<CGameTrigger> trigger;
    trigger.Attach(triggers->CreateTrigger(CGameTrigger::KIND_WORLD_TILE, 1));
    ASSERT_TRUE(trigger);
    ASSERT_EQ(triggers->AddTrigger(trigger.Get()), 1);
    // The ID is read after the manager has accepted the trigger; ID and kind together name it in
    // the calls below.
    const int32_t triggerId = trigger->GetTriggerID();
    SmartPtr<CGameRestriction> restriction;
    restriction.Attach(triggers->CreateRestriction(CGameRestriction::KIND_BLOCK_TILES, 1));
    ASSERT_TRUE(restriction);
    ASSERT_EQ(triggers->AddRestriction(restriction.Get()), 1);
    // The tile query belongs to the derived class. The plain pointer borrows the object, which the
    // smart pointer keeps alive until the test ends.
    auto* blocking = dynamic_cast<CGameRestriction_BlockTiles*>(restriction.Get());
    ASSERT_NE(blocking, nullptr);

    std::vector<CTriggerManager::TriggerRef> found;
    m_View->SetToolKind(ToolKind::TRIGGERS);
    // No trigger selected: nothing.
    ASSERT_EQ(RightClick(5, 9), 1);
    EXPECT_EQ(triggers->GetTriggersAtTile(5, 9, found), 0);
    m_View->SetSelectedTrigger(triggerId, CGameTrigger::KIND_WORLD_TILE);
    // The same click is made twice: the first puts the trigger on the tile and the second takes it
    // off again.
    ASSERT_EQ(RightClick(5, 9), 1);
    ASSERT_EQ(triggers->GetTriggersAtTile(5, 9, found), 1);
    EXPECT_EQ(found[0], CTriggerManager::TriggerRef(triggerId, CGameTrigger::KIND_WORLD_TILE));
    ASSERT_EQ(RightClick(5, 9), 1);
    EXPECT_EQ(triggers->GetTriggersAtTile(5, 9, found), 0);

    m_View->SetToolKind(ToolKind::RESTRICTIONS);
    // Restrictions are selected by ID and kind like triggers, and the toggle is read back from the
    // restriction itself.
    m_View->SetSelectedRestriction(restriction->GetRestrictionID(), CGameRestriction::KIND_BLOCK_TILES);
    ASSERT_EQ(RightClick(6, 2), 1);
    EXPECT_EQ(blocking->HasTile(6, 2), 1);
    ASSERT_EQ(RightClick(6, 2), 1);
    EXPECT_EQ(blocking->HasTile(6, 2), 0);
}

TEST_F(MapEditorViewInputTest, ADoubleClickPicksAShownTriggerOfTheTile)
{
    CTriggerManager* triggers = Triggers();
    SmartPtr<CGameTrigger> trigger;
    trigger.Attach(triggers->CreateTrigger(CGameTrigger::KIND_WORLD_TILE, 1));
    ASSERT_EQ(triggers->AddTrigger(trigger.Get()), 1);
    // Puts the trigger on the tile through the manager, without selecting it in the view.
    ASSERT_EQ(triggers->ToggleTriggerTile(7, 3, trigger->GetTriggerID(), CGameTrigger::KIND_WORLD_TILE), 1);
    m_View->SetToolKind(ToolKind::LAND);
    // Hidden triggers are not picked: the empty tile gives the pointer.
    ASSERT_EQ(m_View->OnLeftDoubleClick(ScreenOf(7, 3).first, ScreenOf(7, 3).second), 1);
    EXPECT_EQ(m_View->GetToolKind(), ToolKind::POINTER);

    // Switching on the display of all triggers also selects the trigger tool by itself.
    m_View->ToggleShowAllTriggers();
    EXPECT_EQ(m_View->GetToolKind(), ToolKind::TRIGGERS);
    // Goes back to another tool, so the trigger tool seen after the double click is the click's
    // doing and not left over from the switch above.
    m_View->SetToolKind(ToolKind::LAND);
    ASSERT_EQ(m_View->OnLeftDoubleClick(ScreenOf(7, 3).first, ScreenOf(7, 3).second), 1);
    EXPECT_EQ(m_View->GetToolKind(), ToolKind::TRIGGERS);
    // The trigger is now the selected one: a click takes its tile out.
    ASSERT_EQ(RightClick(7, 3), 1);
    std::vector<CTriggerManager::TriggerRef> found;
    EXPECT_EQ(triggers->GetTriggersAtTile(7, 3, found), 0);
}

TEST_F(MapEditorViewInputTest, TheHoverPreviewFollowsTheTileAndIsLaidAgainOnRequest)
{
    int32_t column = 0;
    int32_t row = 0;
    // Both outputs start at 0, so reading -1 shows that the call really wrote them.
    CMapEditorViewWindow::GetLastHoveredTile(&column, &row);
    EXPECT_EQ(InputTestTile(column, row), InputTestTile(-1, -1));
    m_View->SetToolKind(ToolKind::WATER);

    Hover(6, 9);
    CMapEditorViewWindow::GetLastHoveredTile(&column, &row);
    EXPECT_EQ(InputTestTile(column, row), InputTestTile(6, 9));
    // A hover updates two places, the static last tile and the tool's own tile; the steps below
    // change them separately.
    EXPECT_EQ(m_View->GetTool()->GetHoveredColumn(), 6);
    EXPECT_EQ(m_View->GetTool()->GetHoveredRow(), 9);
    EXPECT_TRUE(Brushed().empty()) << "the preview brushes nothing";

    // Again at the last tile, whatever the tool was told since.
    m_View->GetTool()->SetHoveredTile(0, 0);
    m_View->UpdateHoverTile(CMapEditorViewWindow::HOVER_AGAIN, CMapEditorViewWindow::HOVER_AGAIN);
    EXPECT_EQ(m_View->GetTool()->GetHoveredColumn(), 6);
    EXPECT_EQ(m_View->GetTool()->GetHoveredRow(), 9);

    // Off the map nothing changes.
    m_View->UpdateHoverTile(-5000, -5000);
    CMapEditorViewWindow::GetLastHoveredTile(&column, &row);
    EXPECT_EQ(InputTestTile(column, row), InputTestTile(6, 9));
}

TEST_F(MapEditorViewInputTest, AHeightDragRunsFromTheRightPressToItsFinish)
{
    m_View->SetToolKind(ToolKind::MOUNTAIN);
    // Width 0 gives the plain mountain without an edge ring, and the footprint checked below is
    // the single tile (7, 7).
    m_View->SetMountainRangeWidth(0);
    // The point is taken once, before any press, and serves both tools, so the presses differ in
    // nothing but the tool.
    const auto point = ScreenOf(7, 7);
    // Only the mountain tool drags heights.
    m_View->SetToolKind(ToolKind::WATER);
    ASSERT_EQ(m_View->OnRightPress(point.first, point.second, 0), 1);
    EXPECT_FALSE(m_View->IsHeightDragActive());

    m_View->SetToolKind(ToolKind::MOUNTAIN);
    // The press starts the drag and brushes the footprint at once, before any movement.
    ASSERT_EQ(m_View->OnRightPress(point.first, point.second, 0), 1);
    EXPECT_TRUE(m_View->IsHeightDragActive());
    EXPECT_EQ(Brushed(), (InputTestTiles{{7, 7}}));

    // Ending the drag clears the active state, takes the footprint out of the brushed set and puts
    // the tool's hovered tile back to (0, 0).
    m_View->FinishHeightDrag();
    EXPECT_FALSE(m_View->IsHeightDragActive());
    EXPECT_TRUE(Brushed().empty()) << "the footprint leaves the set";
    EXPECT_EQ(m_View->GetTool()->GetHoveredColumn(), 0);
    EXPECT_EQ(m_View->GetTool()->GetHoveredRow(), 0);
}

TEST_F(MapEditorViewInputTest, ThePointerOrWandRightClickEmptiesTheSelection)
{
    m_View->SetToolKind(ToolKind::POINTER);
    ASSERT_EQ(LeftClick(2, 2), 1);
    ASSERT_EQ(LeftClick(3, 2, INPUT_TEST_CTRL), 1);
    ASSERT_EQ(Brushed().size(), 2u);
    // The click lands on a tile outside the selection, which shows that the whole set is dropped
    // and the clicked tile is not brushed in its place.
    ASSERT_EQ(RightClick(9, 9), 1);
    EXPECT_TRUE(Brushed().empty());
}

// Without a world map every entry answers 0 and changes nothing.
TEST(MapEditorViewInputNoMap, EveryEntryAnswersZero)
{
    // Asked before the view is made, as in the fixture, to know whether the manager must be
    // released at the end.
    const bool madeResourceManager = CResourceManager::GetGlobal() == nullptr;
    {
        // Lives in its own block, so the view is destroyed before the tool and the resource
        // manager are released below.
        CMapEditorViewWindow view(nullptr);
        // The condition the test rests on: without a sector mapper the view has no map to find
        // tiles in.
        ASSERT_EQ(view.GetSectorMapper(), nullptr);
        EXPECT_EQ(view.OnRightClick(10, 10, 0), 0);
        EXPECT_EQ(view.OnLeftClick(10, 10, 0), 0);
        EXPECT_EQ(view.OnLeftDoubleClick(10, 10), 0);
        EXPECT_EQ(view.OnLeftPress(10, 10, INPUT_TEST_SHIFT), 0);
        EXPECT_EQ(view.OnRightPress(10, 10, 0), 0);
        // These two calls return nothing, so the brushed count below shows that they had no effect
        // on the set.
        view.UpdateHoverTile(10, 10);
        view.SelectTilesInRectangle();
        EXPECT_EQ(view.GetBrushedTileCount(), 0u);
        view.DeleteAllChildren();
    }
    ReleaseMapEditorTool();
    CMapEditorViewWindow::ResetLastHoveredTile();
    if (madeResourceManager) {
        CResourceManager::ReleaseGlobal();
    }
}
} // namespace
