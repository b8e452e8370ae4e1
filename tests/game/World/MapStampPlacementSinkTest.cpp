/*
 * Places a captured map stamp while a recording sink is installed, and checks that the stamp's
 * object and start location reach the sink and not the world or its map. The sink turns both calls
 * into strings, which the test compares after the scope that installed the sink has ended.
 */
#include "game/Map/MapStampPlacementSink.h"

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Map/MapData.h"
#include "game/Map/MapStamp.h"
#include "tests/game/World/TerrainWorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using MapStampSinkWorld = TerrainWorld;

// What a placement handed over.
class CRecordingStampSink : public IMapStampPlacementSink
{
public:
    void PlaceStampObject(const CGameObjectCreationParams& params, const float point[3]) override
    {
        // int() drops the fractions, so the entry holds whole world units and compares exactly.
        m_Objects.push_back(std::string(params.GetObjectType()) + "@" + std::to_string(int(point[0])) + "," +
                            std::to_string(int(point[1])));
    }
    void PlaceStampStart(int32_t x, int32_t y, int32_t player) override
    {
        m_Starts.push_back(std::to_string(x) + "," + std::to_string(y) + "/" + std::to_string(player));
    }

    std::vector<std::string> m_Objects;
    std::vector<std::string> m_Starts;
};
} // namespace

TEST_F(MapStampSinkWorld, AnInstalledSinkTakesTheStampsObjectsAndStartsInPlaceOfTheWorld)
{
    CMapData& map = *m_World->MapData;
    ASSERT_EQ(map.AddStartLocation(3, 2, 1, 1, 0, 0), 1);
    SmartPtr<CGameObjectCreationParams> prop(new CGameObjectCreationParams());
    prop->SetObjectType("WorldProp");
    SDefVector3 position;
    position.x = 230.0f;   // 30 units into tile (2, 2)
    position.y = 260.0f;
    prop->SetPosition(position);
    SmartPtr<CMapStamp> stamp(new CMapStamp());
    stamp->SetKeepAlive(0);
    struct SClearAtEnd
    {
        // A failed ASSERT returns from the test at once, and this destructor still clears the
        // stamp. Declared after the smart pointer, it runs first, while the stamp is alive.
        CMapStamp* stamp;
        ~SClearAtEnd() { stamp->Clear(); }
    } clearAtEnd{stamp.Get()};
    ASSERT_EQ(m_World->CaptureMapStamp(stamp.Get(), {{2, 2}, {3, 2}}, {prop.Get()}, {}), 1);
    const int32_t starts = map.GetNumStartLocations();

    CRecordingStampSink sink;
    {
        const CMapStampPlacementSinkScope scope(&sink);
        ASSERT_EQ(m_World->PlaceMapStamp(stamp.Get(), 10, 10, 0, 0.0f, nullptr), 1);
    }
    EXPECT_EQ(GetMapStampPlacementSink(), nullptr) << "the scope puts the previous sink back";
    ASSERT_EQ(sink.m_Objects.size(), 1u);
    // The stamp moves 8 tiles of 100 units each way: 230 + 800 = 1030 and 260 + 800 = 1060.
    EXPECT_EQ(sink.m_Objects[0], "WorldProp@1030,1060") << "the object keeps its offset inside its tile";
    ASSERT_EQ(sink.m_Starts.size(), 1u);
    // The start was one tile right of the stamp's corner (2, 2), so it lands one right of (10,
    // 10).
    EXPECT_EQ(sink.m_Starts[0], "11,10/1");
    EXPECT_EQ(map.GetNumStartLocations(), starts) << "the map lists no start of its own";
    EXPECT_EQ(m_World->IsWorldPropAtTile(10, 10, false), 0) << "the world made no prop";
}
