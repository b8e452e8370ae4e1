// What the turn's end does with the improvements units built in the field,
// on a live sample game: on another player's land they pass to that player
// or are razed, on the builder's own land they stay.
#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/World/ImprovementBuildInfo.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
constexpr int32_t PIONEER_OWNER = 0;
constexpr int32_t PIONEER_RIVAL = 1;
constexpr uint32_t PIONEER_WHOLE_TILE = 15;

class WorldPioneerImprovementsTest : public CArmyTestWorld
{
protected:
    // An empty land tile of the player's territory two tiles or more from
    // the city's hub.
    bool FindTerritoryTile(int32_t player, const CCity& city, int32_t& outX, int32_t& outY) const
    {
        // Offsets are tried row by row and the first match wins. One axis at distance 2 is enough,
        // so (-1, 2) qualifies while (1, -1) does not: the 3 by 3 block around the hub is left
        // out. When nothing matches, outX and outY keep the caller's values.
        for (int32_t dy = -4; dy <= 4; ++dy) {
            for (int32_t dx = -4; dx <= 4; ++dx) {
                const int32_t x = city.GetHubTileX() + dx;
                const int32_t y = city.GetHubTileY() + dy;
                if ((std::abs(dx) >= 2 || std::abs(dy) >= 2) && m_World->GetTileOwner(x, y) == player &&
                    m_World->GetTileTerrainVariant(x, y) != 0 &&
                    m_World->IsTileEmpty(x, y, true, true, true, true, false, false, false, true, true)) {
                    outX = x;
                    outY = y;
                    return true;
                }
            }
        }
        return false;
    }

    // An outpost of the owner, marked as a pioneer's work, on the tile.
    SmartPtr<CImprovement> BuildOutpost(int32_t owner, int32_t x, int32_t y)
    {
        // Returns an empty pointer when the player refuses the build or no improvement is found on
        // the tile, so callers assert on the result.
        CImprovementBuildInfo request(owner, "Outpost");
        request.SetTile(x, y, SubTileData(PIONEER_WHOLE_TILE), 0);
        SmartPtr<CImprovement> built;
        if (m_World->GetPlayer(owner)->BuildWildImprovement(request) == 1) {
            built.Attach(m_World->GetImprovementAtTile(x, y));
        }
        if (built) {
            // The request goes straight to the player with no unit involved, so the mark that
            // UpdatePioneerImprovements looks for is set by hand.
            built->SetBuiltByPioneer(1);
        }
        return built;
    }
};
} // namespace

TEST_F(WorldPioneerImprovementsTest, OnAnotherPlayersLandItPassesOverOrIsRazed)
{
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName("Outpost"));
    ASSERT_TRUE(type);
    struct SCase
    {
        const char* name;
        // Text written into the type's RequiresForceUnlock field while the case runs; "1" makes
        // the type one the rival has not unlocked.
        const char* forceUnlock;
        bool passes;
    };
    const SCase cases[] = {
        {"a type the rival could build passes to it", "0", true},
        {"a type the rival has not unlocked is razed", "1", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CCity> rivalCity = MakeCity(PIONEER_RIVAL, c.name);
        ASSERT_TRUE(rivalCity);
        // Tile ownership follows a new city only after this rebuild, and the search below reads it
        // to find the rival's land.
        m_World->RebuildTerritoryOwnership();
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindTerritoryTile(PIONEER_RIVAL, *rivalCity, x, y));
        SmartPtr<CImprovement> outpost = BuildOutpost(PIONEER_OWNER, x, y);
        ASSERT_TRUE(outpost);
        // Rebuilt with the outpost standing, to show that a foreign outpost does not take the tile
        // from the rival. Without that the update would have nothing to hand over.
        m_World->RebuildTerritoryOwnership();
        ASSERT_EQ(m_World->GetTileOwner(x, y), PIONEER_RIVAL);

        // The type is the shared definition, so the field must be put back before anything else
        // uses it. No assertion that could leave the test stands between the two writes.
        type->SetField("RequiresForceUnlock", c.forceUnlock);
        // Both cases run in the same world, so the tallies are emptied first. The update then
        // counts into the current turn, and RollTurnTallies moves those counts to where
        // GetLastTurnTally reads them.
        m_World->ResetTurnTallies();
        m_World->UpdatePioneerImprovements();
        DeliverEvents();
        type->SetField("RequiresForceUnlock", "0");
        m_World->RollTurnTallies();
        if (c.passes) {
            EXPECT_EQ(outpost->GetOwner(), PIONEER_RIVAL);
            EXPECT_FALSE(outpost->IsDestroyed());
        } else {
            EXPECT_TRUE(outpost->IsDestroyed());
        }
        // The count belongs to the player who built the outpost and lost it, not to the one who
        // gained it. One case gives 1 flip and 0 razings, the other 0 and 1.
        EXPECT_EQ(m_World->GetLastTurnTally(PIONEER_OWNER, CWorld::TALLY_PIONEER_FLIPS), c.passes ? 1u : 0u);
        EXPECT_EQ(m_World->GetLastTurnTally(PIONEER_OWNER, CWorld::TALLY_PIONEER_RAZINGS), c.passes ? 0u : 1u);
    }
}

TEST_F(WorldPioneerImprovementsTest, APioneersOutpostOnItsOwnLandStaysAndServesTheNearestCity)
{
    SmartPtr<CCity> home = MakeCity(PIONEER_OWNER, "Home");
    ASSERT_TRUE(home);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef pioneer = MakeUnit(PIONEER_OWNER, x, y, "Pioneer");
    ASSERT_TRUE(pioneer);
    ASSERT_EQ(pioneer->PerformUnitAction(CUnit::ACTION_BUILD_IMPROVEMENT, 0, -1), 1);
    DeliverEvents();
    SmartPtr<CImprovement> outpost;
    outpost.Attach(m_World->GetImprovementAtTile(x, y));
    ASSERT_TRUE(outpost);
    EXPECT_NE(outpost->IsBuiltByPioneer(), 0) << "a unit's build is a pioneer's work";
    m_World->RebuildTerritoryOwnership();
    ASSERT_EQ(m_World->GetTileOwner(x, y), PIONEER_OWNER);

    // Clearing the served city first means that only the update can have put the home city's id
    // there.
    outpost->SetServedCityID(-1);
    m_World->UpdatePioneerImprovements();
    DeliverEvents();
    EXPECT_EQ(outpost->GetOwner(), PIONEER_OWNER);
    EXPECT_FALSE(outpost->IsDestroyed());
    EXPECT_EQ(outpost->GetServedCityID(), home->GetCityID());
}

// A city is found by any tile one of its improvements stands on, not only
// by its hub's; a wild improvement names no city.
TEST_F(WorldPioneerImprovementsTest, ACityIsFoundByEveryTileItBuiltOn)
{
    SmartPtr<CCity> home = MakeCity(PIONEER_OWNER, "Home");
    ASSERT_TRUE(home);
    SmartPtr<CCity> atHub;
    atHub.Attach(m_World->GetCityAtTile(home->GetHubTileX(), home->GetHubTileY()));
    EXPECT_EQ(atHub.Get(), home.Get());

    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CImprovement> outpost = BuildOutpost(PIONEER_OWNER, x, y);
    ASSERT_TRUE(outpost);
    // The same tile is asked about before and after AddImprovement, so the city's taking over of
    // the outpost is the one thing that changes the answer.
    SmartPtr<CCity> none;
    none.Attach(m_World->GetCityAtTile(x, y));
    EXPECT_FALSE(none);
    ASSERT_EQ(home->AddImprovement(outpost.Get(), 0, 0, 0, 0), 1);
    SmartPtr<CCity> atOutpost;
    atOutpost.Attach(m_World->GetCityAtTile(x, y));
    EXPECT_EQ(atOutpost.Get(), home.Get());
}
