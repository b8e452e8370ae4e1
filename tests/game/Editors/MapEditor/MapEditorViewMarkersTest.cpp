/*
 * Checks how the map editor view turns its placement lists into coloured quads over the terrain,
 * and how it answers questions about a tile from the same lists. Most tests write straight into
 * the lists through the fixture's Edit and Record, call a redraw or lookup method, and read quads
 * back with ActiveQuads, so the view's add calls and their rules play no part. Marker graphics
 * must exist before a redraw can show anything, and the selection and highlight graphics are there
 * after FinishInitMapGfx. Regions and highlights take their tiles from arguments instead of a
 * list.
 */
#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Scene.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "tests/game/Editors/MapEditor/MapEditorMarkersFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using MapEditorViewMarkersTest = MapEditorMarkersWorld;
using MarkerTestColour = std::array<float, 4>;

// Copies the plain array into a std::array, which can be compared as a whole. The comparison is
// exact, so an expected colour must convert to the very same floats.
MarkerTestColour ColourOf(const SEditorTileRecord& quad)
{
    return {quad.colour[0], quad.colour[1], quad.colour[2], quad.colour[3]};
}

std::pair<int32_t, int32_t> TileOf(const SEditorTileRecord& quad)
{
    return {quad.column, quad.row};
}

// Counts matches among the descendants at any depth; the node passed in is not tested itself.
// Counted from the scene's root, a result above 1 means that an old graphic was left behind.
int32_t CountNodesNamed(const CSceneNode* node, const std::string& name)
{
    int32_t count = 0;
    for (int32_t index = 0; index < node->GetChildCount(); ++index) {
        const CSceneNode* child = node->GetChild(index);
        count += (name == child->GetName() ? 1 : 0) + CountNodesNamed(child, name);
    }
    return count;
}
} // namespace

TEST_F(MapEditorViewMarkersTest, TheThirteenGraphicsAreNamedAndTexturedByKind)
{
    struct SCase
    {
        int32_t kind;
        const char* name;
        const char* texture;
    };
    const SCase cases[] = {
        {CMapEditorViewWindow::MARKER_START_LOCATIONS, "StartingLocationGraphics",
         "gfx/TileSelectionTexture_StartLoc.png"},
        {CMapEditorViewWindow::MARKER_QUESTS, "QuestTileGraphics", "gfx/TileSelectionTexture_Quest.png"},
        {CMapEditorViewWindow::MARKER_NPCS, "NPCTileGraphics", "gfx/TileSelectionTexture_NPC.png"},
        {CMapEditorViewWindow::MARKER_CREATURES, "CreatureTileGraphics", "gfx/TileSelectionTexture_Creature.png"},
        {CMapEditorViewWindow::MARKER_RESOURCES, "ResourceTileGraphics", "gfx/TileSelectionTexture_Resource.png"},
        {CMapEditorViewWindow::MARKER_GOODIE_HUTS, "GoodieHutTileGraphics",
         "gfx/TileSelectionTexture_GoodieHut.png"},
        {CMapEditorViewWindow::MARKER_WILDLANDS, "WildlandsTileGraphics", "gfx/TileSelectionTexture_WildLands.png"},
        {CMapEditorViewWindow::MARKER_ESCAPE, "EscapeTileGraphics", "gfx/TileSelectionTexture_EscapePoint.png"},
        {CMapEditorViewWindow::MARKER_MINOR_FACTIONS, "MinorFactionTileGraphics",
         "gfx/TileSelectionTexture_MinorFaction.png"},
        {CMapEditorViewWindow::MARKER_MODIFIERS, "ModifierTileGraphics", "gfx/TileSelectionTexture_Mod.png"},
        {CMapEditorViewWindow::MARKER_BLOCKED, "BlockedTileGraphics", "gfx/TileSelectionTexture_Blocked.png"},
        {CMapEditorViewWindow::MARKER_TRIGGERS, "TriggerTileGraphics", "gfx/TileSelectionTexture_Trigger.png"},
        {CMapEditorViewWindow::MARKER_RESTRICTIONS, "RestrictionTileGraphics",
         "gfx/TileSelectionTexture_Blocked.png"},
    };
    // A marker kind added without a row here stops the build, so the loops below cannot silently
    // skip it.
    static_assert(std::size(cases) == CMapEditorViewWindow::MARKER_KIND_COUNT);
    std::vector<const CEditorTileGraphic*> first;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CEditorTileGraphic* graphic = m_View->GetMarkerGraphic(c.kind);
        ASSERT_NE(graphic, nullptr);
        EXPECT_STREQ(graphic->GetName(), c.name);
        // The names as printed: no stray quote before "gfx/".
        EXPECT_STREQ(graphic->GetTextureName(), c.texture);
        EXPECT_NE(graphic->GetTexture(), nullptr) << "the install lacks the picture";
        EXPECT_FLOAT_EQ(graphic->GetTileWidth(), 100.0f);
        EXPECT_FLOAT_EQ(graphic->GetTileDepth(), 100.0f);
        EXPECT_NE(graphic->GetParent(), nullptr) << "not in the scene";
        first.push_back(graphic);
    }
    // One below the first kind and one past the last must answer null rather than read outside the
    // set of graphics.
    EXPECT_EQ(m_View->GetMarkerGraphic(-1), nullptr);
    EXPECT_EQ(m_View->GetMarkerGraphic(CMapEditorViewWindow::MARKER_KIND_COUNT), nullptr);

    // A second run replaces every graphic: the scene holds one of each.
    m_View->CreateMarkerGraphics();
    // Names are counted in the scene itself, since GetMarkerGraphic would look right even if a
    // replaced graphic still hung in the tree.
    const CSceneNode* root = m_View->GetScene()->GetRoot();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(m_View->GetMarkerGraphic(c.kind), nullptr);
        EXPECT_EQ(CountNodesNamed(root, c.name), 1);
    }
    m_View->ReleaseMarkerGraphics();
    for (const SCase& c : cases) {
        EXPECT_EQ(m_View->GetMarkerGraphic(c.kind), nullptr) << c.name;
        EXPECT_EQ(CountNodesNamed(root, c.name), 0) << c.name;
    }
}

// The expected heights fit one calculation: a corner lower than the centre moves halfway up to it,
// the result is raised to at least 30, and 5 is added. In the slope case the corner at 60 gives
// (60 + 90) / 2 = 75 and then 80, while the corner at 100 is above the centre's 90, stays where it
// is and gives 105.
TEST_F(MapEditorViewMarkersTest, QuadHeightsFollowTheGroundAndStayAboveTheWater)
{
    struct SCase
    {
        const char* name;
        // The ground at the corners (-x,-z), (+x,-z), (+x,+z), (-x,+z), then
        // at the centre.
        float ground[5];
        float heights[4];
    };
    const SCase cases[] = {
        {"low corners rise halfway to a higher centre", {20, 20, 20, 20, 40}, {35, 35, 35, 35}},
        {"a quad under 30 lies at 35", {10, 10, 10, 10, 10}, {35, 35, 35, 35}},
        {"high ground, 5 over it", {100, 100, 100, 100, 100}, {105, 105, 105, 105}},
        {"a slope keeps the corners' order", {60, 80, 100, 120, 90}, {80, 90, 105, 125}},
    };
    // The ground has two points to a tile side, so tile (4, 5) starts at point (8, 10), has its
    // centre at (9, 11) and ends at (10, 12).
    const uint32_t x = 2 * 4;
    const uint32_t y = 2 * 5;
    // The corners go round the tile and not row by row, in the same order as the ground and
    // heights arrays. Swapping the last two would show in the slope case, whose four heights
    // differ.
    const uint32_t corners[4][2] = {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t corner = 0; corner < 4; ++corner) {
            // The four corners and the centre are set again for each case, so the ground of one
            // case cannot leak into the next.
            SetGroundPoint(corners[corner][0], corners[corner][1], c.ground[corner]);
        }
        SetGroundPoint(x + 1, y + 1, c.ground[4]);
        // The caller's starting values are overwritten.
        float heights[4] = {30.0f, 30.0f, 30.0f, 30.0f};
        m_View->GetMarkerQuadHeights(4, 5, heights);
        for (int32_t corner = 0; corner < 4; ++corner) {
            EXPECT_FLOAT_EQ(heights[corner], c.heights[corner]) << "corner " << corner;
        }
    }
}

TEST_F(MapEditorViewMarkersTest, EachKindIsRedrawnFromItsListInItsColour)
{
    // A row supplies the way to fill a list, the method that redraws it and the colour to expect,
    // so ten kinds run through the same checks.
    struct SCase
    {
        const char* name;
        int32_t kind;
        std::function<void(int32_t, int32_t)> add;
        void (CMapEditorViewWindow::*redraw)();
        MarkerTestColour colour;
    };
    CMapEditorViewWindow& view = *m_View;
    // The returned closure refers to the view's own list and not to a copy, so the redraw sees
    // what it pushes. It must not be called after the view is gone.
    const auto record = [](auto& list) {
        return [&list](int32_t x, int32_t y) { Edit(list).push_back(Record(x, y)); };
    };
    // Float pairs are truncated to their tile.
    const auto point = [](auto& list) {
        return [&list](int32_t x, int32_t y) { Edit(list).push_back({float(x) + 0.75f, float(y) + 0.25f}); };
    };
    const auto triple = [](auto& list) {
        return [&list](int32_t x, int32_t y) { Edit(list).push_back({x, y, 3}); };
    };
    const SCase cases[] = {
        {"NPCs", CMapEditorViewWindow::MARKER_NPCS, record(view.GetNPCSpawns()),
         &CMapEditorViewWindow::RedrawNPCMarkers, {1.0f, 0.45f, 0.02f, 1.0f}},
        {"quests", CMapEditorViewWindow::MARKER_QUESTS, record(view.GetQuestSpawns()),
         &CMapEditorViewWindow::RedrawQuestMarkers, {0.01f, 0.78f, 1.0f, 1.0f}},
        {"creatures", CMapEditorViewWindow::MARKER_CREATURES, record(view.GetCreatureSpawns()),
         &CMapEditorViewWindow::RedrawCreatureMarkers, {0.64f, 1.0f, 0.14f, 1.0f}},
        {"resources", CMapEditorViewWindow::MARKER_RESOURCES, point(view.GetRandomResources()),
         &CMapEditorViewWindow::RedrawResourceMarkers, {0.54f, 0.24f, 1.0f, 1.0f}},
        {"goodie huts", CMapEditorViewWindow::MARKER_GOODIE_HUTS, record(view.GetRandomGoodieHuts()),
         &CMapEditorViewWindow::RedrawGoodieHutMarkers, {0.6f, 1.0f, 0.24f, 1.0f}},
        {"wildlands", CMapEditorViewWindow::MARKER_WILDLANDS, record(view.GetWildlands()),
         &CMapEditorViewWindow::RedrawWildlandsMarkers, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"blocked", CMapEditorViewWindow::MARKER_BLOCKED, triple(view.GetBlockedTiles()),
         &CMapEditorViewWindow::RedrawBlockedMarkers, {1.0f, 0.0f, 0.0f, 1.0f}},
        {"escape", CMapEditorViewWindow::MARKER_ESCAPE, point(view.GetEscapeTiles()),
         &CMapEditorViewWindow::RedrawEscapeMarkers, {0.96f, 1.0f, 0.14f, 1.0f}},
        {"minor factions", CMapEditorViewWindow::MARKER_MINOR_FACTIONS, record(view.GetMinorFactions()),
         &CMapEditorViewWindow::RedrawMinorFactionMarkers, {0.3f, 0.55f, 1.0f, 1.0f}},
        {"tile modifiers", CMapEditorViewWindow::MARKER_MODIFIERS, record(view.GetTileModifiers()),
         &CMapEditorViewWindow::RedrawModifierMarkers, {0.48f, 0.1f, 1.0f, 1.0f}},
    };
    // The lists are not emptied between rows, so each kind still holds its two entries when
    // RedrawAllMarkers is checked.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.add(3, 4);
        c.add(6, 7);
        (view.*c.redraw)();
        const std::vector<SEditorTileRecord> quads = ActiveQuads(view.GetMarkerGraphic(c.kind));
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(TileOf(quads[0]), std::make_pair(3, 4));
        EXPECT_EQ(TileOf(quads[1]), std::make_pair(6, 7));
        // A quad is centred on its tile: 3 * 100 + 50 = 350 and 4 * 100 + 50 = 450.
        EXPECT_FLOAT_EQ(quads[0].centreX, 350.0f);
        EXPECT_FLOAT_EQ(quads[0].centreZ, 450.0f);
        EXPECT_EQ(ColourOf(quads[1]), c.colour);
        for (float height : quads[0].heights) {
            EXPECT_FLOAT_EQ(height, 35.0f) << "flat ground at 0";
        }
        // A redraw starts from an empty graphic.
        (view.*c.redraw)();
        EXPECT_EQ(ActiveQuads(view.GetMarkerGraphic(c.kind)).size(), 2u);
    }
    // Every set at once, the starts too.
    Edit(view.GetPlayerStart(0)) = {9.0f, 9.0f};
    view.RedrawAllMarkers();
    for (const SCase& c : cases) {
        EXPECT_EQ(ActiveQuads(view.GetMarkerGraphic(c.kind)).size(), 2u) << c.name;
    }
    // One quad, because slot 0 is the one start this test sets.
    EXPECT_EQ(ActiveQuads(view.GetMarkerGraphic(CMapEditorViewWindow::MARKER_START_LOCATIONS)).size(), 1u);

    // A kind without its graphic draws nothing, and nothing breaks.
    view.ReleaseMarkerGraphics();
    for (const SCase& c : cases) {
        (view.*c.redraw)();
    }
    view.RedrawStartLocationMarkers();
}

TEST_F(MapEditorViewMarkersTest, StartsDrawTheSetSlotsThenRandomAndTacticalStarts)
{
    CMapEditorViewWindow& view = *m_View;
    Edit(view.GetPlayerStart(0)) = {2.0f, 3.0f};
    // Half set is not set.
    Edit(view.GetPlayerStart(1)) = {5.0f, -1.0f};
    Edit(view.GetPlayerStart(3)) = {4.0f, 4.0f};
    Edit(view.GetRandomStarts()).push_back({6.0f, 6.0f});
    Edit(view.GetTacticalStarts()).push_back({7, 7, 1});
    Edit(view.GetTacticalStarts()).push_back({8, 8, 0});
    view.RedrawStartLocationMarkers();
    const std::vector<SEditorTileRecord> quads =
        ActiveQuads(view.GetMarkerGraphic(CMapEditorViewWindow::MARKER_START_LOCATIONS));
    // Slots 0 and 3, one random start and two tactical starts make five; slot 1 has a column but
    // no row and must not count. Stopping here on another size also keeps the loop below inside
    // the expected array.
    ASSERT_EQ(quads.size(), 5u);
    // Quads are compared by index, so the three groups must be drawn in this order. Slot 0 is red
    // and slot 3 yellow, a random start is orange, and a tactical start is red with flag 1 and
    // blue with flag 0.
    const std::pair<std::pair<int32_t, int32_t>, MarkerTestColour> expected[] = {
        {{2, 3}, {1.0f, 0.0f, 0.0f, 1.0f}},   {{4, 4}, {1.0f, 1.0f, 0.0f, 1.0f}},
        {{6, 6}, {1.0f, 0.588f, 0.0f, 1.0f}}, {{7, 7}, {1.0f, 0.0f, 0.0f, 1.0f}},
        {{8, 8}, {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (size_t index = 0; index < quads.size(); ++index) {
        EXPECT_EQ(TileOf(quads[index]), expected[index].first) << index;
        EXPECT_EQ(ColourOf(quads[index]), expected[index].second) << index;
    }
    for (const SEditorTileRecord& quad : quads) {
        EXPECT_NE(quad.row, -1) << "the half-set slot drew";
    }
    // The answer is the slot number 3, not the quad's index 1. The tile (3, 2) is slot 0's (2, 3)
    // turned round, so mixing up column and row would be caught.
    EXPECT_EQ(view.FindStartLocationSlot(4, 4), 3);
    EXPECT_EQ(view.FindStartLocationSlot(3, 2), -1);
}

TEST_F(MapEditorViewMarkersTest, LookupsAnswerTheFirstElementOnTheTile)
{
    CMapEditorViewWindow& view = *m_View;
    // The match is not at index 0, and two entries share (5, 5). The earlier one must win at index
    // 1, and the name and the values 3 and 7 must come from that same entry.
    Edit(view.GetQuestSpawns()).push_back(Record(1, 1, "QuestElsewhere", 9, 9));
    Edit(view.GetQuestSpawns()).push_back(Record(5, 5, "QuestFirst", 3, 7));
    Edit(view.GetQuestSpawns()).push_back(Record(5, 5, "QuestSecond", 4, 8));
    EXPECT_EQ(view.FindQuestMarker(5, 5), 1);
    EXPECT_STREQ(view.GetQuestMarkerName(5, 5), "QuestFirst");
    EXPECT_EQ(view.GetQuestMarkerValue(5, 5), 3);
    EXPECT_EQ(view.GetQuestMarkerValue2(5, 5), 7);
    // A tile without a quest answers index -1, a null name, first value 0 and second value -1. A
    // stored first value could also be 0, so the index or the name has to tell whether a quest is
    // there.
    EXPECT_EQ(view.FindQuestMarker(5, 6), -1);
    EXPECT_EQ(view.GetQuestMarkerName(5, 6), nullptr);
    EXPECT_EQ(view.GetQuestMarkerValue(5, 6), 0);
    EXPECT_EQ(view.GetQuestMarkerValue2(5, 6), -1);

    Edit(view.GetCreatureSpawns()).push_back(Record(2, 2, "Wolves", 1));
    EXPECT_STREQ(view.GetCreatureMarkerName(2, 2), "Wolves");
    EXPECT_EQ(view.GetCreatureMarkerValue(2, 2), 1);
    EXPECT_EQ(view.GetCreatureMarkerName(2, 3), nullptr);
    EXPECT_EQ(view.GetCreatureMarkerValue(2, 3), 0);

    SMapEditorMarkerRecord wilds = Record(6, 1, "Wildlands_Bog");
    wilds.value3 = 5;
    Edit(view.GetWildlands()).push_back(wilds);
    // The odd starting value shows whether a failed lookup writes through the pointer. On a match
    // the rotation comes from value3, and the pointer may be null when the name alone is wanted.
    int32_t rotation = -7;
    EXPECT_EQ(view.GetWildlandsMarkerName(6, 2, &rotation), nullptr);
    EXPECT_EQ(rotation, -7) << "untouched without a placement";
    EXPECT_STREQ(view.GetWildlandsMarkerName(6, 1, &rotation), "Wildlands_Bog");
    EXPECT_EQ(rotation, 5);
    EXPECT_STREQ(view.GetWildlandsMarkerName(6, 1, nullptr), "Wildlands_Bog");

    // Resources and escape tiles truncate their floats; random starts and
    // slots compare the tile as floats exactly.
    Edit(view.GetRandomResources()).push_back({2.7f, 3.2f});
    Edit(view.GetEscapeTiles()).push_back({4.9f, 0.5f});
    // (2.5, 3) equals no whole tile, so the search for a random start on (2, 3) passes over it and
    // answers index 1. Slot 6 holds the same pair and is not found at all.
    Edit(view.GetRandomStarts()).push_back({2.5f, 3.0f});
    Edit(view.GetRandomStarts()).push_back({2.0f, 3.0f});
    Edit(view.GetPlayerStart(6)) = {2.5f, 3.0f};
    Edit(view.GetBlockedTiles()).push_back({8, 9, 1});
    Edit(view.GetTacticalStarts()).push_back({8, 9, 0});
    Edit(view.GetNPCSpawns()).push_back(Record(0, 0));
    Edit(view.GetRandomGoodieHuts()).push_back(Record(0, 1));
    Edit(view.GetMinorFactions()).push_back(Record(0, 2));
    Edit(view.GetTileModifiers()).push_back(Record(0, 3));
    struct SCase
    {
        const char* name;
        int32_t answer;
        int32_t expected;
    };
    // The lookups run while this table is built, so the lists above have to be filled first.
    // Turned-round tiles such as (9, 8) for (8, 9) check that column and row are not mixed up.
    const SCase cases[] = {
        {"resource", view.FindResourceMarker(2, 3), 0},
        {"resource elsewhere", view.FindResourceMarker(3, 3), -1},
        {"escape", view.FindEscapeMarker(4, 0), 0},
        {"escape elsewhere", view.FindEscapeMarker(5, 0), -1},
        {"random start on the whole tile", view.FindRandomStartMarker(2, 3), 1},
        {"random start elsewhere", view.FindRandomStartMarker(3, 3), -1},
        {"slot off the whole tile", view.FindStartLocationSlot(2, 3), -1},
        {"blocked", view.FindBlockedMarker(8, 9), 0},
        {"blocked elsewhere", view.FindBlockedMarker(9, 8), -1},
        {"tactical start", view.FindTacticalStartMarker(8, 9), 0},
        {"tactical start elsewhere", view.FindTacticalStartMarker(8, 8), -1},
        {"NPC", view.FindNPCMarker(0, 0), 0},
        {"NPC elsewhere", view.FindNPCMarker(0, 1), -1},
        {"goodie hut", view.FindGoodieHutMarker(0, 1), 0},
        {"minor faction", view.FindMinorFactionMarker(0, 2), 0},
        {"tile modifier", view.FindModifierMarker(0, 3), 0},
        {"tile modifier elsewhere", view.FindModifierMarker(0, 2), -1},
        {"wildlands", view.FindWildlandsMarker(6, 1), 0},
        {"wildlands elsewhere", view.FindWildlandsMarker(1, 6), -1},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(c.answer, c.expected) << c.name;
    }
}

TEST_F(MapEditorViewMarkersTest, RegionsAreLeftOutWhileTheClothMapShows)
{
    CMapEditorViewWindow& view = *m_View;
    CEditorTileGraphic* triggers = view.GetMarkerGraphic(CMapEditorViewWindow::MARKER_TRIGGERS);
    ASSERT_NE(triggers, nullptr);
    const float blue[4] = {0.0f, 0.25f, 1.0f, 0.66f};
    const std::vector<std::pair<int32_t, int32_t>> region = {{1, 1}, {2, 1}};
    view.DrawTileRegion(triggers, blue, region);
    std::vector<SEditorTileRecord> quads = ActiveQuads(triggers);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(TileOf(quads[1]), std::make_pair(2, 1));
    EXPECT_EQ(ColourOf(quads[1]), (MarkerTestColour{0.0f, 0.25f, 1.0f, 0.66f}));
    EXPECT_FLOAT_EQ(quads[0].heights[0], 35.0f) << "the region's start of 40 is overwritten";
    // A null graphic must be tolerated, just as the redraw methods cope with a released one.
    view.DrawTileRegion(nullptr, blue, region);

    triggers->RemoveAllTiles();
    Edit(view.GetNPCSpawns()).push_back(Record(3, 3));
    // The cloth map needs the sector grids and the post effects' engine.
    view.InitMapGfx();
    ASSERT_NE(view.GetTerrainGrid(), nullptr);
    ASSERT_NE(view.EnsureDXSASEngine(), nullptr);
    // The pointer is read again after InitMapGfx instead of kept, because marker graphics can be
    // replaced, as CreateMarkerGraphics does, and an old pointer would then no longer be the one
    // in use.
    triggers = view.GetMarkerGraphic(CMapEditorViewWindow::MARKER_TRIGGERS);
    ASSERT_NE(triggers, nullptr);
    view.SetClothMapMode(1);
    ASSERT_EQ(view.GetClothMapMode(), 1);
    view.DrawTileRegion(triggers, blue, region);
    EXPECT_TRUE(ActiveQuads(triggers).empty());
    // The NPC entry is drawn with the cloth map on, which shows that the mode holds back regions
    // and not list markers.
    view.RedrawNPCMarkers();
    EXPECT_EQ(ActiveQuads(view.GetMarkerGraphic(CMapEditorViewWindow::MARKER_NPCS)).size(), 1u)
        << "the other markers still show";
}

TEST_F(MapEditorViewMarkersTest, HighlightsGoToTheChosenGraphicRedOverProtectedGround)
{
    CMapEditorViewWindow& view = *m_View;
    // Starts at 9 so that the write of 0 can be seen: the output is set even when the call answers
    // 0 for want of a graphic.
    int32_t out = 9;
    EXPECT_EQ(view.HighlightTile(3, 3, &out, 0, 1), 0) << "no selection graphic before the map graphics";
    EXPECT_EQ(out, 0);

    view.FinishInitMapGfx();
    ASSERT_NE(view.GetTileSelectionGraphic(), nullptr);
    ASSERT_NE(view.GetTileHighlightGraphic(), nullptr);
    out = 9;
    // The last argument picks the graphic: 1 puts the quad in the selection graphic, and the call
    // with 0 further down puts it in the highlight graphic.
    EXPECT_EQ(view.HighlightTile(3, 3, &out, 0, 1), 1);
    EXPECT_EQ(out, 0);
    std::vector<SEditorTileRecord> selected = ActiveQuads(view.GetTileSelectionGraphic());
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(TileOf(selected[0]), std::make_pair(3, 3));
    EXPECT_EQ(ColourOf(selected[0]), (MarkerTestColour{0.78431f, 0.78431f, 0.78431f, 0.12549f}));
    EXPECT_TRUE(ActiveQuads(view.GetTileHighlightGraphic()).empty());

    // Land (category 0) protected from the tool: its tiles light up red.
    Edit(view.GetProtectedCategories()).push_back(0);
    // The colour follows the ground under the tile, so this check needs (4, 3) to count as land in
    // the fixture's map. The output pointer may be null.
    EXPECT_EQ(view.HighlightTile(4, 3, nullptr, 0, 0), 1);
    std::vector<SEditorTileRecord> highlighted = ActiveQuads(view.GetTileHighlightGraphic());
    ASSERT_EQ(highlighted.size(), 1u);
    EXPECT_EQ(ColourOf(highlighted[0]), (MarkerTestColour{1.0f, 0.0f, 0.0f, 0.125f}));
}
