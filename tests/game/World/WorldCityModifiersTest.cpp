// Game modifiers that act on cities, on the city event world: a city handed
// to a caster's owner, an earthquake, a hub of another type, a capital
// that grows, foreign cities exposed.
#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/ImprovementBuildInfo.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityEventsTestWorld.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/World/TestModifierInstance.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using ModifierFields = std::vector<std::pair<const char*, const char*>>;

// The city event world with a stored "Population" (m_ClientCity is player
// 2's capital) and units the modifiers are cast by.
class WorldCityModifiersTest : public CityEventsTest
{
protected:
    void SetUp() override
    {
        CityEventsTest::SetUp();
        m_Definitions.AddResource("Population", {});
        m_Definitions.AddResource("Iron", {});
    }

    void TearDown() override
    {
        m_Units.clear();
        CityEventsTest::TearDown();
    }

    // A unit of the owner in the world, for a caster.
    CUnit* PlaceUnit(int32_t owner)
    {
        CUnit* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetObjectID(500 + int32_t(m_Units.size()));
        unit->SetOwner(owner);
        unit->SetPosition(50.0f, 50.0f, 0.0f);
        m_Units.emplace_back(unit);
        m_World->AddUnit(unit);
        return unit;
    }


    // A finished "Barracks" of the host city on the tile's quarters,
    // checks skipped as for a saved game; its object id, or -1.
    int32_t BuildBarracks(int32_t x, int32_t y, uint32_t mask)
    {
        CImprovementBuildInfo request(HOST_PLAYER, "Barracks");
        request.SetTile(x, y, SubTileData(mask), 0);
        request.Founding = 1;
        request.CostsPaid = 1;
        request.Built = 1;
        if (m_HostCity->BuildImprovement(&request, 0, 0) == 0) {
            return -1;
        }
        CImprovement* last = m_HostCity->GetImprovementAt(m_HostCity->GetImprovementCount() - 1);
        const int32_t id = last != nullptr ? last->GetObjectID() : -1;
        if (last != nullptr) {
            last->Release();
        }
        return id;
    }

    std::vector<UnitPtr<CUnit>> m_Units;
};

// The caster's owner takes the city; with "BoolVal1" it goes to war with
// the former owner. Without a caster, or with the owner's own caster,
// nothing changes.
TEST_F(WorldCityModifiersTest, TransferCityControlHandsTheCityToTheCastersOwner)
{
    struct SCase
    {
        const char* name;
        int32_t casterOwner;   // -1: no caster
        const char* declareWar;
        int32_t ownerAfter;
        bool war;
    };
    const SCase cases[] = {
        {"no caster", -1, "1", CLIENT_PLAYER, false},
        {"the owner's own caster", CLIENT_PLAYER, "1", CLIENT_PLAYER, false},
        {"taken in peace", AI_PLAYER, "0", AI_PLAYER, false},
        {"taken with war", HOST_PLAYER, "1", HOST_PLAYER, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t former = m_ClientCity->GetOwnerPlayerId();
        CUnit* caster = c.casterOwner >= 0 ? PlaceUnit(c.casterOwner) : nullptr;
        SmartPtr<COrvaneGameModifierInstance> instance =
            TestInstance({{"ModType", "City"}, {"Attribute", "TransferCityControl"}, {"BoolVal1", c.declareWar}},
                         caster);
        m_World->ApplyGameModifier_City(instance.Get(), m_ClientCity);
        RunHost();
        EXPECT_EQ(m_ClientCity->GetOwnerPlayerId(), c.ownerAfter);
        EXPECT_EQ(m_ClientCity->GetNumModifierInstances(), 0) << "the effect is not kept on the city";
        if (c.ownerAfter != former) {
            EXPECT_EQ(m_World->GetPlayer(c.ownerAfter)->IsAtWarWith(former), c.war);
        }
    }
}

// The seed decides how much falls: seed 0 one object, a seed reaching
// every object the whole city.
TEST_F(WorldCityModifiersTest, AnEarthquakeDestroysAsTheSeedSays)
{
    ASSERT_NE(BuildBarracks(9, 10, 2), -1);
    ASSERT_NE(BuildBarracks(11, 10, 1), -1);
    const int32_t cityId = m_HostCity->GetCityID();

    SmartPtr<COrvaneGameModifierInstance> tremor = TestInstance({{"ModType", "City"}, {"Attribute", "Earthquake"}});
    tremor->SetRollSeed(0);
    CTestLog log;
    m_World->ApplyGameModifier_City(tremor.Get(), m_HostCity);
    RunHost();
    EXPECT_EQ(m_HostCity->GetImprovementCount(), 1) << log.Read();

    // Two objects left (the barracks and the hub): seed 1 takes both.
    SmartPtr<COrvaneGameModifierInstance> quake = TestInstance({{"ModType", "City"}, {"Attribute", "Earthquake"}});
    quake->SetRollSeed(1);
    m_World->ApplyGameModifier_City(quake.Get(), m_HostCity);
    RunHost();
    SmartPtr<CCity> listed;
    listed.Attach(m_World->GetCityByID(cityId));
    EXPECT_EQ(listed.Get(), nullptr) << "the city is razed" << log.Read();
}

// "PlaceEnvironmentOnCity" reaches every tile of the city, not its hub's
// alone, and within radius 0 nothing beside them.
TEST_F(WorldCityModifiersTest, PlaceEnvironmentOnCityCoversEveryCityTile)
{
    ASSERT_NE(BuildBarracks(9, 10, 2), -1);
    std::vector<std::pair<int32_t, int32_t>> cityTiles;
    m_HostCity->GetTileObjectPositions(cityTiles);
    ASSERT_GE(cityTiles.size(), 2u);
    SmartPtr<COrvaneGameModifierInstance> blight = TestInstance(
        {{"ModType", "City"}, {"Attribute", "PlaceEnvironmentOnCity"}, {"TerrainType", "DeadEnvironment"},
         {"Radius", "0"}});
    m_World->ApplyGameModifier_City(blight.Get(), m_HostCity);
    for (const auto& [x, y] : cityTiles) {
        EXPECT_EQ(m_World->GetTileEnvironment(x, y), 1) << x << ", " << y;
    }
    EXPECT_NE(m_World->GetTileEnvironment(13, 13), 1) << "outside the city";
}

// "SwapCityHubType" gives the hub the named type; an unknown name leaves
// it.
TEST_F(WorldCityModifiersTest, SwapCityHubTypeChangesTheHub)
{
    for (const char* name : {"NoSuchHub", "Town"}) {
        SmartPtr<COrvaneGameModifierInstance> instance =
            TestInstance({{"ModType", "City"}, {"Attribute", "SwapCityHubType"}, {"StrVal", name}});
        m_World->ApplyGameModifier_City(instance.Get(), m_HostCity);
    }
    EXPECT_STREQ(m_HostCity->GetHubTypeInternalName(), "Town");
    EXPECT_EQ(m_HostCity->GetNumModifierInstances(), 0);
}

// Player modifiers that reach cities: "Population" grows the capital by
// the truncated value, "StoredResourceAdjustment" each city's stock by the
// percentage.
TEST_F(WorldCityModifiersTest, PlayerModifiersReachTheirCities)
{
    m_ClientCity->SetStoredResource("Population", 1.0f);
    SmartPtr<COrvaneGameModifierInstance> growth =
        TestInstance({{"ModType", "Player"}, {"Attribute", "Population"}, {"Value", "2.8"}});
    m_World->ApplyGameModifier_Player(growth.Get(), m_World->GetPlayer(CLIENT_PLAYER));
    EXPECT_FLOAT_EQ(m_ClientCity->GetPopulation(), 3.0f);
    // A player without a capital: nothing.
    m_World->ApplyGameModifier_Player(growth.Get(), m_World->GetPlayer(AI_PLAYER));
    EXPECT_FLOAT_EQ(m_HostCity->GetPopulation(), 0.0f);

    m_HostCity->AdjustStoredResource("Iron", 20.0f);
    SmartPtr<COrvaneGameModifierInstance> plenty =
        TestInstance({{"ModType", "Player"}, {"Attribute", "StoredResourceAdjustment"}, {"StrVal", "Iron"},
                      {"Value", "50"}});
    m_World->ApplyGameModifier_Player(plenty.Get(), m_World->GetPlayer(HOST_PLAYER));
    EXPECT_FLOAT_EQ(m_HostCity->GetResourceStock("Iron"), 30.0f);
}

// The exposure modifiers keep the choice they used in the instance.

TEST_F(WorldCityModifiersTest, ExposeCityRevealsAForeignCityByTheDraw)
{
    // A seed whose first draw picks the first foreign city not known yet.
    uint32_t seed = 1;
    for (;; ++seed) {
        platform::CrtSrand(seed);
        if (platform::CrtRand() % 3 == 1) {
            break;
        }
    }
    platform::CrtSrand(seed);
    const int32_t draw = platform::CrtRand();
    SmartPtr<COrvaneGameModifierInstance> expose =
        TestInstance({{"ModType", "Player"}, {"Attribute", "ExposeCity"}, {"Radius", "2"}});
    EXPECT_FALSE(HubOf(m_ClientCity)->GetGameObject()->IsKnownByPlayer(AI_PLAYER));
    platform::CrtSrand(seed);
    m_World->ApplyGameModifier_Player(expose.Get(), m_World->GetPlayer(AI_PLAYER));
    EXPECT_EQ(expose->GetRollSeed(), draw) << "the choice travels with the instance";
    EXPECT_TRUE(HubOf(m_ClientCity)->GetGameObject()->IsKnownByPlayer(AI_PLAYER));

    SmartPtr<COrvaneGameModifierInstance> hut =
        TestInstance({{"ModType", "Player"}, {"Attribute", "ExposeGoodieHut"}, {"Radius", "2"}});
    m_World->ApplyGameModifier_Player(hut.Get(), m_World->GetPlayer(AI_PLAYER));
    EXPECT_EQ(hut->GetRollSeed(), -1);
}
} // namespace
