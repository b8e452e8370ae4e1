/*
 * Prints the state of a map to standard output, sector by sector, then totals of the registered
 * scene nodes and batches by kind. A sector's terrain is the key to its block: roads, fog and
 * level of detail are reached through it, while water, cliffs, chasm edges and zone of control
 * come from the map's layers 1 to 4 and are left out when absent. Techniques and draw counts are
 * those of the last draw, so the report belongs after the frames have run.
 */
#include "tools/worldcheck/WorldCheckReport.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "engine/SceneNodeKindNames.h"
#include "engine/SceneNodeRegistry.h"
#include "game/SceneNodes/ChasmEdgeGraphic.h"
#include "game/SceneNodes/CliffGraphic.h"
#include "game/SceneNodes/FogOfWarMap.h"
#include "game/SceneNodes/RoadGraphic.h"
#include "game/SceneNodes/TerrainEffectBindings.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/SceneNodes/TerrainLODManager.h"
#include "game/SceneNodes/TerrainTextureSet.h"
#include "game/SceneNodes/WaterGraphic.h"
#include "game/SceneNodes/ZOCGraphic.h"
#include "tools/worldcheck/WorldCheckMap.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Kinds in the order they were first met, with their counts.
using WorldCheckKindCounts = std::vector<std::pair<std::string, size_t>>;

// Both tallies sit in one struct because the registry visit carries a single context pointer to
// its two callbacks.
struct SWorldCheckRegistryCounts
{
    WorldCheckKindCounts nodes;
    WorldCheckKindCounts batches;
};

// Looks the kind up by its text, not its address, and appends it with a count of 1 when it is new.
// Kinds met as A, B, A end as A 2, B 1. The search is linear, which suits a short list of kinds.
// The kind must not be null, since it is compared with and copied into a std::string.
void CountWorldCheckKind(WorldCheckKindCounts& counts, const char* kind)
{
    for (auto& [name, count] : counts) {
        if (name == kind) {
            ++count;
            return;
        }
    }
    counts.emplace_back(kind, 1);
}

// The counts are summed first because the total stands ahead of the kinds: A 2 and B 1 under
// "batches" print "registry: 3 batches: A 2, B 1". The separator starts as a colon and turns into
// a comma after the first kind, so an empty tally prints just its zero total.
void PrintWorldCheckKinds(const char* what, const WorldCheckKindCounts& counts)
{
    size_t total = 0;
    for (const auto& [name, count] : counts) {
        total += count;
    }
    std::printf("registry: %zu %s", total, what);
    const char* separator = ": ";
    for (const auto& [name, count] : counts) {
        std::printf("%s%s %zu", separator, name.c_str(), count);
        separator = ", ";
    }
    std::printf("\n");
}

void PrintWorldCheckSector(const CTerrainGraphic& terrain, int32_t column, int32_t row)
{
    std::vector<const STerrainLODIndexBuffer*> buffers;
    terrain.GetGeometryBuffers(buffers);
    SmartPtr<CTerrainTextureSet> set;
    // Attach takes over the reference GetTextureSet hands out, and the smart pointer lets it go at
    // the end of the function. A terrain without a set prints 0 blend maps.
    set.Attach(terrain.GetTextureSet());
    std::printf("sector %d-%d: level %d, morph %.3f, edge mask %d, fog state %d, textures %d, blend maps %d, "
                "buffers %zu",
                column, row, terrain.GetLevelOfDetail(), double(terrain.GetMorphValue()), terrain.GetEdgeMask(),
                terrain.GetFogState(), terrain.GetSectorTextureCount(), set ? set->GetBlendTextureCount() : 0,
                buffers.size());
    // The last normal ground draw: its technique, passes drawn of the
    // technique's, and draw calls (geometry buffers x passes drawn).
    int32_t technique = -1;
    int32_t passes = 0;
    int32_t passesDrawn = 0;
    int32_t draws = 0;
    terrain.GetLastGroundDraw(&technique, &passes, &passesDrawn, &draws);
    // A negative index is not looked up; it prints "none", as does an index that has no name.
    const char* name = technique >= 0 ? GetTerrainTechniqueName(technique) : nullptr;
    std::printf(", technique %s, passes %d of %d, draws %d\n", name != nullptr ? name : "none", passesDrawn, passes,
                draws);
}
// Pieces per road level, in level order.
void PrintWorldCheckRoads(const CRoadGraphic& roads, int32_t column, int32_t row)
{
    // The map sorts by level, and pieces of one level are added up across all the lists. Lists
    // with levels 2, 1 and 2 print "level 1: 1, level 2: 2"; a level without pieces does not
    // appear.
    std::map<int32_t, size_t> perLevel;
    for (const std::vector<SRoadPiecePlacement>& list : roads.GetPieceLists()) {
        for (const SRoadPiecePlacement& piece : list) {
            ++perLevel[piece.level];
        }
    }
    // The total is the graphic's own figure, while the counts per level are tallied here from its
    // lists.
    std::printf("sector %d-%d roads: %d pieces", column, row, roads.GetPlacementCount());
    for (const auto& [level, count] : perLevel) {
        std::printf(", level %d: %zu", level, count);
    }
    const char* technique = roads.GetLastTechniqueName();
    std::printf("; technique %s, draws %d\n", technique != nullptr ? technique : "none", roads.GetLastDrawCount());
}

// The draw tasks each of the sector's graphics queued since it was made;
// the terrain's count takes in its fog-of-war map and level-of-detail manager.
void PrintWorldCheckSectorTasks(const CWorldCheckMap& map, const CTerrainGraphic& terrain, int32_t column,
                                int32_t row)
{
    uint32_t ground = terrain.GetTasksQueued();
    if (const CFogOfWarMap* fog = terrain.GetFogOfWarMap()) {
        ground += fog->GetTasksQueued();
    }
    if (const CTerrainLODManager* lod = terrain.GetLODManager()) {
        ground += lod->GetTasksQueued();
    }
    // The roads belong to the terrain, so they are not looked up in a map layer. For the others
    // the cast gives null both for a missing graphic and for one of another type, and either
    // counts as 0 below.
    const CRoadGraphic* roads = terrain.GetRoadGraphic();
    const auto* water = dynamic_cast<const CWaterGraphic*>(map.GetGraphic(1, column, row));
    const auto* cliffs = dynamic_cast<const CCliffGraphic*>(map.GetGraphic(2, column, row));
    const auto* edges = dynamic_cast<const CChasmEdgeGraphic*>(map.GetGraphic(3, column, row));
    const auto* zoc = dynamic_cast<const CZOCGraphic*>(map.GetGraphic(4, column, row));
    // The order here must match the labels of the print below, which picks the entries by index: 0
    // is the terrain, 5 the zone of control. The total takes in whatever the array holds, but a
    // new entry also needs its own label and argument.
    const uint32_t counts[] = {ground,
                               roads != nullptr ? roads->GetTasksQueued() : 0,
                               water != nullptr ? water->GetTasksQueued() : 0,
                               cliffs != nullptr ? cliffs->GetTasksQueued() : 0,
                               edges != nullptr ? edges->GetTasksQueued() : 0,
                               zoc != nullptr ? zoc->GetTasksQueued() : 0};
    uint32_t total = 0;
    for (uint32_t count : counts) {
        total += count;
    }
    std::printf("sector %d-%d tasks queued: %u; terrain %u, roads %u, water %u, cliffs %u, chasm edges %u, "
                "zone of control %u\n",
                column, row, total, counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]);
}

// Adds up the sizes of the inner lists: lists of 3, 0 and 2 placements give 5. As a template it
// needs only an outer container to iterate and inner ones with size(), whatever the placement
// type.
template <typename Placements>
size_t CountWorldCheckPlacements(const Placements& lists)
{
    size_t count = 0;
    for (const auto& list : lists) {
        count += list.size();
    }
    return count;
}

// The transition tiles are counted by size() alone, as one flat container, while both kinds of
// placement are lists of lists and go through the helper.
void PrintWorldCheckCliffs(const CCliffGraphic& cliffs, int32_t column, int32_t row)
{
    std::printf("sector %d-%d cliffs: %zu placements, %zu transition placements, %zu transition tiles, "
                "top %u vertices, draws %d\n",
                column, row, CountWorldCheckPlacements(cliffs.GetPlacements()),
                CountWorldCheckPlacements(cliffs.GetTransitionPlacements()), cliffs.GetTransitionTiles().size(),
                cliffs.GetTopVertexCount(), cliffs.GetLastDrawCount());
}

// Placements are what the graphic holds and draws are what its last draw reported, so the two
// numbers need not agree.
void PrintWorldCheckChasmEdges(const CChasmEdgeGraphic& edges, int32_t column, int32_t row)
{
    std::printf("sector %d-%d chasm edges: %zu placements, draws %d\n", column, row,
                CountWorldCheckPlacements(edges.GetPlacements()), edges.GetLastDrawCount());
}
} // namespace

// Rows are the outer loop but labels put the column first, so a map of two columns prints 0-0,
// 1-0, 0-1, 1-1.
void PrintWorldCheckReport(const CWorldCheckMap& map)
{
    for (int32_t row = 0; row < map.GetRows(); ++row) {
        for (int32_t column = 0; column < map.GetColumns(); ++column) {
            const auto* terrain = dynamic_cast<const CTerrainGraphic*>(map.GetGraphic(0, column, row));
            // Everything below needs the terrain, so a sector without one gets this single line
            // even if its other layers hold graphics.
            if (terrain == nullptr) {
                std::printf("sector %d-%d: no terrain graphic\n", column, row);
                continue;
            }
            PrintWorldCheckSector(*terrain, column, row);
            // Without roads this line is left out, yet the tasks line still lists roads, as 0.
            if (const CRoadGraphic* roads = terrain->GetRoadGraphic()) {
                PrintWorldCheckRoads(*roads, column, row);
            }
            if (const auto* cliffs = dynamic_cast<const CCliffGraphic*>(map.GetGraphic(2, column, row))) {
                PrintWorldCheckCliffs(*cliffs, column, row);
            }
            if (const auto* edges = dynamic_cast<const CChasmEdgeGraphic*>(map.GetGraphic(3, column, row))) {
                PrintWorldCheckChasmEdges(*edges, column, row);
            }
            if (const auto* water = dynamic_cast<const CWaterGraphic*>(map.GetGraphic(1, column, row))) {
                const char* technique = water->GetLastTechniqueName();
                // The water reports no technique as an empty string, where the roads report it as
                // null.
                std::printf("sector %d-%d water: has water %d, on map edge %d, transparency map %d, technique %s, "
                            "shoreline chains %zu, vertices %d, triangles %d\n",
                            column, row, water->HasWater(), water->IsOnMapEdge(), water->HasTransparencyMap(),
                            technique[0] != '\0' ? technique : "none", water->GetShoreChains().size(),
                            water->GetShoreVertexCount(), water->GetShoreTriangleCount());
            }
            if (const auto* zoc = dynamic_cast<const CZOCGraphic*>(map.GetGraphic(4, column, row))) {
                // After the frames, when no rebuild task is left to touch the records.
                std::printf("sector %d-%d zone of control:", column, row);
                const std::vector<SZOCPlayerBuffers>& players = zoc->GetPlayerRecords();
                // Tells whether any player printed a border, so that the line can end in words
                // when none did.
                bool anyBorder = false;
                for (size_t player = 0; player < players.size(); ++player) {
                    // The line's vertices decide: a record with none is passed over whatever its
                    // haze holds. The number printed is the record's index, so with records 0 and
                    // 2 filled the line names players 0 and 2.
                    if (players[player].line.vertexCount == 0) {
                        continue;
                    }
                    anyBorder = true;
                    std::printf(" player %zu: line %u vertices, %u triangles; haze %u vertices;", player,
                                players[player].line.vertexCount, players[player].line.triangleCount,
                                players[player].haze.vertexCount);
                }
                // Closes the line begun above; "no border" also covers an empty list of records.
                std::printf("%s\n", anyBorder ? "" : " no border");
            }
            PrintWorldCheckSectorTasks(map, *terrain, column, row);
        }
    }
    SWorldCheckRegistryCounts counts;
    // The lambdas capture nothing and reach the tallies through the context argument, so the
    // pointer passed last must be to the struct both of them cast it to. The counts are read right
    // after the call.
    VisitRegisteredSceneNodes(
        [](CSceneNode* node, void* context) {
            CountWorldCheckKind(static_cast<SWorldCheckRegistryCounts*>(context)->nodes, GetSceneNodeTypeName(node));
        },
        [](const char* /*key*/, ISceneNodeBatch* batch, void* context) {
            CountWorldCheckKind(static_cast<SWorldCheckRegistryCounts*>(context)->batches,
                                GetSceneNodeBatchTypeName(batch));
        },
        &counts);
    // Both lines are printed even when nothing is registered, each with a total of 0.
    PrintWorldCheckKinds("scene nodes", counts.nodes);
    PrintWorldCheckKinds("batches", counts.batches);
}
