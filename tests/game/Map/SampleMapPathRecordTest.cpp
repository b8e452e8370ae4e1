#include "game/Map/MapData.h"

#include "engine/AStarPathFinderHandle.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Map/MapDataDefClasses.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapFolders.h"
#include "game/Map/MapImageApply.h"
#include "game/Map/MapSaver.h"
#include "game/Objects/MobileObject.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/AStarPathRecord.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/ObjectsTestWorld.h"
#include "MapTestTerrain.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace
{
// The data's terrain types, with the fields their files give (movement
// costs and who may pass among them).
void AddDataTerrainTypes(CScopedTerrainTypes& types)
{
    pugi::xml_document document;
    const std::string path = std::string(GetTestDataDir()) + "/Data/TerrainTypes.xml";
    ASSERT_TRUE(document.load_file(path.c_str())) << path;
    for (const pugi::xml_node& type : document.child("TerrainTypes").children("TerrainType")) {
        std::vector<CScopedTerrainTypes::SField> fields;
        for (const pugi::xml_node& field : type.children()) {
            // Nested records (environment data) are no plain fields.
            if (field.first_child().type() == pugi::node_pcdata) {
                fields.push_back({field.name(), field.child_value()});
            }
        }
        types.Add(type.attribute("InternalName").as_string(), fields);
    }
}

CGridPoint RandomSampleMapTile(const CMapData& map)
{
    const int32_t x = platform::CrtRand() % int32_t(map.GetWidth());
    return CGridPoint(x, platform::CrtRand() % int32_t(map.GetHeight()));
}
} // namespace

// The sample maps' searches, with the land analysis's step cost (turns cost
// more, read back from the finder's grid) and a unit's, give the recorded
// paths, costs and failures, with the same work spent on each.
TEST(SampleMapPathRecord, SampleMapQueriesGiveTheRecordedResults)
{
    RegisterMapDataDefClasses();
    RegisterDataDefTypes();
    CScopedTerrainTypes terrain;
    AddDataTerrainTypes(terrain);
    terrain.Finish();
    SMapFolders folders;
    folders.dataFolder = std::string(GetTestDataDir()) + "/Data";

    struct SMapCase
    {
        const char* name;
        int tactical;
        size_t landQueries;
        size_t unitQueries;
    };
    const SMapCase maps[] = {{"Highmoor_Vale", 0, 30, 40}, {"Tiny_Test", 0, 8, 8}, {"T_Generic_01", 1, 12, 12}};
    CTestLog log;
    std::vector<std::string> lines;
    // The unit moves by the world map's terrain, roads and blocked tiles.
    // Made before the seed: making a world draws random numbers.
    CScopedTestWorld world;
    platform::CrtSrand(77);
    for (const SMapCase& c : maps) {
        SCOPED_TRACE(c.name);
        SmartPtr<CMapSaver> image;
        image.Attach(LoadMapFileFrom(c.name, c.tactical, nullptr, folders));
        ASSERT_TRUE(image);
        SmartPtr<CMapData> map;
        map.Attach(BuildMapGrid(*image));
        ASSERT_TRUE(map);
        CSectorMapper mapper;
        ASSERT_EQ(SetUpMapperForGrid(mapper, *map), S_OK);
        // The budget and flags of the analysis's land searches.
        const int32_t landBudget = 4 * int32_t(map->GetWidth() * map->GetHeight());
        for (size_t i = 0; i < c.landQueries; ++i) {
            const CGridPoint start = RandomSampleMapTile(*map);
            const CGridPoint goal = RandomSampleMapTile(*map);
            CAStarPathFinderHandle finder(&mapper);
            const SAStarQueryOutcome outcome =
                RunAStarQuery(*finder, map.Get(), &CMapData::GetLandPathStepCost, start, goal, 137, landBudget);
            lines.push_back(FormatAStarQuery(std::string(c.name) + " land#" + std::to_string(i), start, goal,
                                             outcome));
        }

        map->AddRef();
        world->MapData = map.Get();
        SmartPtr<CMobileGameObject> unit(new CMobileGameObject());
        unit->SetSectorMapper(&mapper);
        unit->SetOwner(0);
        for (size_t i = 0; i < c.unitQueries; ++i) {
            const CGridPoint start = RandomSampleMapTile(*map);
            const CGridPoint goal = RandomSampleMapTile(*map);
            const uint32_t flags =
                i % 2 == 0 ? CMobileGameObject::PATH_FLAGS : CMobileGameObject::PATH_FLAGS_TO_CLOSEST;
            CAStarPathFinderHandle finder(&mapper);
            const SAStarQueryOutcome outcome =
                RunAStarQuery(*finder, unit.Get(), &CMobileGameObject::TileMovementStepCost, start, goal, flags,
                              CMobileGameObject::PATH_EXPANSION_BUDGET);
            lines.push_back(FormatAStarQuery(std::string(c.name) + " unit#" + std::to_string(i), start, goal,
                                             outcome));
        }
        mapper.ClearAllObjects();
        world->ReleaseMapData();
    }
    lines.push_back("log no-path-found=" + std::to_string(log.Count("AStar no path found.")) +
                    " no-path-from=" + std::to_string(log.Count("No path from")) +
                    " too-long=" + std::to_string(log.Count("A* Path too long")));
    EXPECT_TRUE(MatchesRecordedPaths(lines, "game/Map/SampleMapPathRecord.txt"));
}
