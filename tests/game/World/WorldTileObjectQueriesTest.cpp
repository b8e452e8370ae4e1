// The world's small services around one tile on a live sample game: the
// outposts' spacing search, the removal of a tile's improvements, the world
// limit of an improvement type and the map's change marks.
#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "engine/ISceneSink.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/World/ImprovementBuildInfo.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t OWNER = 0;
constexpr uint32_t WHOLE_TILE = 15;

class WorldTileObjectQueriesTest : public CArmyTestWorld
{
protected:
    // An outpost of the owner on the tile, joined to the city when one is
    // given (then it counts for the outposts' spacing).
    SmartPtr<CImprovement> BuildOutpost(int32_t x, int32_t y, CCity* city)
    {
        CImprovementBuildInfo request(OWNER, "Outpost");
        request.SetTile(x, y, SubTileData(WHOLE_TILE), 0);
        SmartPtr<CImprovement> built;
        // The builder reports success as 1 but does not hand back the object, so the improvement
        // is looked up by its tile. When building fails the pointer stays empty, which the callers
        // catch with an ASSERT.
        if (m_World->GetPlayer(OWNER)->BuildWildImprovement(request) == 1) {
            built.Attach(m_World->GetImprovementAtTile(x, y));
        }
        if (built && city != nullptr) {
            EXPECT_EQ(city->AddImprovement(built.Get(), 0, 0, 0, 0), 1);
        }
        return built;
    }
};
} // namespace

TEST_F(WorldTileObjectQueriesTest, TheSpacingSearchNamesTheNearerAxisOfACitysOutpost)
{
    SmartPtr<CCity> home = MakeCity(OWNER, "Home");
    ASSERT_TRUE(home);
    // Open land with no city's outpost (the city's own hub among them) near.
    int32_t x = 0;
    int32_t y = 0;
    int32_t distance = -7;
    // Another city's improvement close by could answer the searches below in place of the outpost,
    // so rows are tried until radius 5 finds none. The ASSERT ends the test when no open row is
    // left.
    do {
        ASSERT_TRUE(FindOpenRow(x, y));
    } while (m_World->FindCityImprovementInRadius(x, y, 5, distance) != 0);
    // An earlier pass of the loop may have found something and written its distance. The marker
    // -7, which no distance can be, is put back so that an untouched output can be recognised.
    distance = -7;
    SmartPtr<CImprovement> wild = BuildOutpost(x, y, nullptr);
    ASSERT_TRUE(wild);
    EXPECT_EQ(m_World->FindCityImprovementInRadius(x, y, 3, distance), 0) << "a wild outpost does not count";
    EXPECT_EQ(distance, -7);
    // The same outpost now joins the city, so the only change from the failed search above is whom
    // it belongs to.
    ASSERT_EQ(home->AddImprovement(wild.Get(), 0, 0, 0, 0), 1);

    // The distance column is the smaller of the two offsets, but an offset of zero gives way to
    // the other: 3 and 2 give 2, while 3 and 0 give 3. Where nothing is found it stays at the
    // marker.
    struct SCase { const char* name; int32_t dx; int32_t dy; int32_t radius; int32_t found; int32_t distance; };
    const SCase cases[] = {
        {"on the tile", 0, 0, 0, 1, 0},
        {"three columns away", 3, 0, 3, 1, 3},
        {"three columns and two rows away", 3, 2, 3, 1, 2},
        {"beyond the radius", 3, 2, 1, 0, -7},
        {"a negative radius", 0, 0, -1, 0, -7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        distance = -7;
        // The outpost stays where it is and the centre of the search moves. With offsets 3 and 2 a
        // radius of 3 reaches it and a radius of 1 does not; a negative radius finds nothing even
        // on the outpost's own tile.
        EXPECT_EQ(m_World->FindCityImprovementInRadius(x + c.dx, y + c.dy, c.radius, distance), c.found);
        EXPECT_EQ(distance, c.distance);
    }
}

TEST_F(WorldTileObjectQueriesTest, ATilesImprovementsAreDestroyedAndTheWorldLimitHolds)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CImprovement> outpost = BuildOutpost(x, y, nullptr);
    ASSERT_TRUE(outpost);
    m_World->DestroyImprovementsAtTile(x, y);
    // The test's own pointer keeps the object alive after the world has let go of it, so its state
    // can still be asked.
    EXPECT_TRUE(outpost->IsDestroyed());
    SmartPtr<CImprovement> left;
    left.Attach(m_World->GetImprovementAtTile(x, y));
    EXPECT_FALSE(left);

    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName("Outpost"));
    ASSERT_TRUE(type);
    // Without a type the answer is 0, the same as for a limit already reached.
    EXPECT_EQ(m_World->IsUnderWorldLimit(nullptr), 0);
    struct SCase { const char* limit; int32_t registered; int32_t under; };
    // A limit of -1 means no limit, so five registered are still under it. Otherwise the count
    // must be strictly below the limit: 1 of 2 passes, 2 of 2 does not, and a limit of 0 refuses
    // even the first.
    const SCase cases[] = {
        {"-1", 5, 1},
        {"2", 1, 1},
        {"2", 2, 0},
        {"0", 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string("limit ") + c.limit + ", registered " + std::to_string(c.registered));
        type->SetField("AllowedPerGame", c.limit);
        // Drains what the previous case registered, such as the five of the first one, so that the
        // loop below sets the exact count.
        while (m_World->GetLimitedImprovementCount("Outpost") > 0) {
            m_World->UnregisterLimitedImprovement("Outpost");
        }
        for (int32_t i = 0; i < c.registered; ++i) {
            m_World->RegisterLimitedImprovement("Outpost");
        }
        EXPECT_EQ(m_World->IsUnderWorldLimit(type.Get()), c.under);
    }
    // The type was looked up by name and not made here, so a limit left on it would reach whoever
    // looks it up next.
    type->SetField("AllowedPerGame", "-1");
}

TEST_F(WorldTileObjectQueriesTest, ATileChangeMarkClearsAloneAndTheDefaultSceneHasNoClouds)
{
    CMapData* map = m_World->MapData;
    map->MarkTileChanged(5, 5);
    ASSERT_NE(m_World->GetTileChangeByte(5, 5), 0);
    // Both marks are required first; otherwise the checks after the clear could pass or fail for
    // the wrong reason.
    ASSERT_NE(m_World->GetTileChangeByte(6, 5), 0) << "a change marks the neighbours too";
    m_World->ClearTileChangeByte(5, 5);
    EXPECT_EQ(m_World->GetTileChangeByte(5, 5), 0);
    EXPECT_NE(m_World->GetTileChangeByte(6, 5), 0);
    // Column -1 and the row just past the last one lie off the map. Nothing is compared
    // afterwards: the calls only have to return.
    m_World->ClearTileChangeByte(-1, 5);
    m_World->ClearTileChangeByte(5, m_World->GetMapHeight());

    m_World->RebuildMapGraphicsData(2);
    m_World->SetMapGraphicsFlag(1);
    EXPECT_EQ(m_World->GetNumMapClouds(), 0);
}
