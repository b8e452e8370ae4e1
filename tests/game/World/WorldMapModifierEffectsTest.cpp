/*
 * Applies map modifiers to a small world of land and checks what each attribute does to terrain,
 * blocked tiles, goodie huts, sight, monsters and relations. A modifier is described by text
 * fields, turned into an instance and handed to ApplyGameModifier_Map together with a tile.
 * Results are read from the world, from the log, or from the instance, which receives the tile and
 * id of what was created. Modifiers with a duration are kept in the world's GameModifierInstances
 * if they can be undone, and RemoveMapModifier takes their effect back.
 */
#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/World/TerrainWorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using ModifierFields = std::vector<std::pair<const char*, const char*>>;

// Each search starts one character after the last hit, so overlapping matches count as well: "aaa"
// holds "aa" twice.
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The 16 x 16 world of land with a goodie-hut type that may stand anywhere
// and four players that count as major factions.
class MapModifierEffectsTest : public TerrainWorld
{
protected:
    // The base fixture has to build the world before players can be added to it, and the hut
    // definitions are loaded and finished before the tests name "Ruins".
    void SetUp() override
    {
        TerrainWorld::SetUp();
        const std::string huts = "<GoodieHutTypes><GoodieHutType InternalName='Ruins'><Rarity>5</Rarity>"
                                 "</GoodieHutType></GoodieHutTypes>";
        ASSERT_EQ(GenericLoadXMLBuffer(huts.data(), huts.size(), "huts.xml", nullptr, nullptr, 0), S_OK);
        FinishLoadingAllDefinitions();
        RegisterGoodieHutFactory();
        for (int32_t i = 0; i < 4; ++i) {
            auto* player = new CPlayer();
            player->SetControllerKind(0);
            // AddPlayer reports the slot it chose, and the player is told it here, so that the
            // slot and the player's own index agree.
            player->SetPlayerIndex(m_World->AddPlayer(player));
        }
    }

    // Runs a modifier through the same steps as the game data would: fields set as text, an
    // instance made from it, the instance applied to the tile. The instance stays in m_Instance so
    // that a test can read its target tile and created id or remove it later; the next call
    // replaces it.
    void Apply(const ModifierFields& fields, int32_t x, int32_t y, int32_t tactical = 0)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetInternalName("Mod_Test", 1);
        modifier->SetField("ModType", "Map");
        for (const auto& [tag, text] : fields) {
            modifier->SetField(tag, text);
        }
        m_Instance.Attach(CreateGameModifierInstance(modifier.Get()));
        m_World->ApplyGameModifier_Map(m_Instance.Get(), x, y, tactical);
    }

    // A hut standing (not destroyed) on the world map's tile.
    bool HutStandsAt(int32_t x, int32_t y) const
    {
        SmartPtr<CGoodieHut> hut;
        // The search returns a reference, which Attach takes over, so the hut is released when
        // this function ends.
        hut.Attach(m_World->FindGoodieHutAtTile(x, y, false));
        return hut.Get() != nullptr && !hut->IsDestroyed();
    }

    SmartPtr<COrvaneGameModifierInstance> m_Instance;
};
} // namespace

TEST_F(MapModifierEffectsTest, LandShapingWorksTheSquareOfTheRadius)
{
    struct SCase
    {
        const char* attribute;
        const char* before;
        const char* after;
    };
    // The plain attributes move the land one step, Land to hills or hills to Land, while the
    // greater ones go all the way, from water to mountains or from forest to water. The third name
    // is in lower case to show that attributes are matched in any letter case.
    const SCase cases[] = {
        {"RaiseLand", "Land", "HillsTerrain"},
        {"GreaterRaiseLand", "Submerged", "MountainRange"},
        {"lowerland", "HillsTerrain", "Land"},
        {"GreaterLowerLand", "Forest", "Submerged"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attribute);
        // The whole map is refilled for each case, since the one before has left its own terrain
        // around (5, 5).
        Fill(0, 0, MAP_TILES - 1, MAP_TILES - 1, test.before);
        Apply({{"Attribute", test.attribute}, {"Radius", "1"}}, 5, 5);
        // Radius 1 around (5, 5) covers 4 to 6 on both axes. Three of the four tiles are corners,
        // which a round area of that radius would leave out.
        for (const auto& [x, y] : {std::pair{4, 4}, std::pair{5, 5}, std::pair{6, 6}, std::pair{4, 6}}) {
            EXPECT_EQ(TerrainAt(x, y), test.after) << x << "," << y;
        }
        EXPECT_EQ(TerrainAt(7, 5), test.before) << "outside the square";
        EXPECT_EQ(TerrainAt(5, 3), test.before) << "outside the square";
    }
    // A square reaching past the edge shapes only the tiles of the map.
    Fill(0, 0, MAP_TILES - 1, MAP_TILES - 1, "Land");
    Apply({{"Attribute", "RaiseLand"}, {"Radius", "2"}}, 0, 0);
    EXPECT_EQ(TerrainAt(2, 2), "HillsTerrain");
    EXPECT_EQ(TerrainAt(3, 0), "Land");
}

TEST_F(MapModifierEffectsTest, BlockTileSetsOrClearsTheSquare)
{
    struct SCase
    {
        const char* clear;
        const char* radius;
        int32_t blockedBefore;
        int32_t centre;
        int32_t corner;
    };
    // BoolVal1 says whether to clear: "0" blocks the tiles and "1" frees them. A negative radius
    // behaves like one below one and touches the centre alone, so in the last case the corner
    // keeps its 1.
    const SCase cases[] = {
        {"0", "1", 0, 1, 1},
        {"1", "1", 1, 0, 0},
        {"0", "0.5", 0, 1, 0}, // a radius below one is the tile alone
        {"1", "-1", 1, 0, 1},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(std::string(test.clear) + " r " + test.radius);
        // Sets the 3 x 3 tiles around (3, 3) to the state opposite to the one the case should
        // bring about, so that an untouched tile is told from a changed one.
        for (int32_t y = 2; y <= 4; ++y) {
            for (int32_t x = 2; x <= 4; ++x) {
                m_World->MapData->SetTileBlocked(uint32_t(x), uint32_t(y), test.blockedBefore);
            }
        }
        Apply({{"Attribute", "BlockTile"}, {"BoolVal1", test.clear}, {"Radius", test.radius}}, 3, 3);
        EXPECT_EQ(m_World->MapData->IsTileBlocked(3, 3, 0), test.centre);
        EXPECT_EQ(m_World->MapData->IsTileBlocked(2, 4, 0), test.corner);
    }
    // The edge of the map clips the square.
    Apply({{"Attribute", "BlockTile"}, {"Radius", "1"}}, 0, 0);
    // BoolVal1 was left out, which works like "0": the tile is blocked, not cleared.
    EXPECT_EQ(m_World->MapData->IsTileBlocked(1, 1, 0), 1);
}

TEST_F(MapModifierEffectsTest, LastingModifiersThatCannotBeUndoneAreWarnedAndNotKept)
{
    // The duration is what makes these modifiers lasting. They are applied all the same, but
    // nothing goes into the world's list, so there is no entry that could be removed later.
    for (const char* attribute : {"PlaceTerrain", "ChangeWorld", "RaiseLand"}) {
        SCOPED_TRACE(attribute);
        CTestLog log;
        Apply({{"Attribute", attribute}, {"Duration", "3"}}, 5, 5);
        EXPECT_NE(log.Read().find(std::string("WARNING: Applying a map modifier ") + attribute +
                                  " as a cancellable or finite-duration modifier, but this modifier is not "
                                  "reversible.  Cancelling it will have no effect."),
                  std::string::npos)
            << log.Read();
        EXPECT_TRUE(m_World->GameModifierInstances.empty());
    }
    // A fresh log, so the warnings of the loop above are not searched again.
    CTestLog log;
    Apply({{"Attribute", "BlockTile"}, {"Duration", "3"}}, 5, 5);
    EXPECT_EQ(log.Read().find("not reversible"), std::string::npos);
    ASSERT_EQ(m_World->GameModifierInstances.size(), 1u);
    m_World->RemoveMapModifier(m_World->GameModifierInstances[0]);
    EXPECT_EQ(m_World->MapData->IsTileBlocked(5, 5, 0), 0) << "undone when it ends";
}

// Only the far edges are free, fifteen tiles from the corner: the rings
// widen from (R/2, R) one step at a time while their outer radius stays
// below R + 12, so radius 4 reaches them on its ring (14, 15) and radius 3
// stops one ring short.
TEST_F(MapModifierEffectsTest, GoodieHutRingsWidenToTwelvePastTheRadius)
{
    // Seven tiles around (7, 7) reserve 0 to 14 on both axes, which leaves row 15 and column 15 of
    // the 16 x 16 map.
    GetWorldSectorMapper()->ReserveTiles(7, 7, 7);
    struct SCase
    {
        const char* radius;
        bool placed;
    };
    // Radius 4 has the limit 4 + 12 = 16, so an outer radius of 15 is still tried and reaches the
    // free edge. Radius 3 has the limit 15 and ends at 14, where all is reserved.
    for (const SCase& test : {SCase{"3", false}, SCase{"4", true}}) {
        SCOPED_TRACE(test.radius);
        CTestLog log;
        Apply({{"Attribute", "CreateGoodieHut"}, {"UnitClass", "Ruins"}, {"Radius", test.radius}}, 0, 0);
        EXPECT_EQ(m_Instance->GetCreatedUnitID() != -1, test.placed);
        EXPECT_EQ(log.Read().find("Could not find valid location for goodie hut with type Ruins") !=
                      std::string::npos,
                  !test.placed)
            << log.Read();
        EXPECT_FALSE(HutStandsAt(0, 0));
        if (test.placed) {
            // The instance was given (0, 0); after placing it holds the tile where the hut really
            // went.
            const int32_t x = m_Instance->GetTargetTileX();
            const int32_t y = m_Instance->GetTargetTileY();
            EXPECT_TRUE(x == 15 || y == 15) << x << "," << y;
            EXPECT_TRUE(HutStandsAt(x, y));
        }
    }
    // Without a radius the hut goes on the (overridden) tile itself.
    Apply({{"Attribute", "CreateGoodieHut"}, {"UnitClass", "Ruins"}, {"OverrideY", "2"}}, 3, 9);
    // For huts a single override is enough: OverrideY replaces 9 by 2 and x stays at the given 3.
    EXPECT_TRUE(HutStandsAt(3, 2));
    Apply({{"Attribute", "CreateGoodieHut"}, {"UnitClass", "NoSuchHut"}}, 6, 6);
    EXPECT_FALSE(HutStandsAt(6, 6));
}

// A lasting hut placed away from the given tile is taken down where it
// stands when the modifier ends.
TEST_F(MapModifierEffectsTest, ALastingHutEndsOnTheTileItWasPlacedOn)
{
    // Reserving all but the far edges forces the hut away from (0, 0), so the given tile and the
    // hut's tile cannot be the same by chance.
    GetWorldSectorMapper()->ReserveTiles(7, 7, 7);
    Apply({{"Attribute", "CreateGoodieHut"}, {"UnitClass", "Ruins"}, {"Radius", "4"}, {"Duration", "2"}}, 0, 0);
    const int32_t x = m_Instance->GetTargetTileX();
    const int32_t y = m_Instance->GetTargetTileY();
    ASSERT_TRUE(HutStandsAt(x, y));
    ASSERT_EQ(m_World->GameModifierInstances.size(), 1u);
    // Removal works from the tile stored in the instance; going by the tile the modifier was
    // applied to would leave the hut standing.
    m_World->RemoveMapModifier(m_Instance.Get());
    EXPECT_FALSE(HutStandsAt(x, y));
}

TEST_F(MapModifierEffectsTest, RevealLendsTheOwnerSightUntilItEnds)
{
    UnitPtr<CUnit> caster(new CUnit(nullptr, nullptr, nullptr));
    caster->SetObjectID(40);
    caster->SetOwner(1);
    // Built by hand because Apply has no way to name a caster, and the owner who receives the
    // sight comes from the acting unit. That unit must be set before the modifier is applied.
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetInternalName("Mod_Reveal", 1);
    for (const auto& [tag, text] : ModifierFields{{"ModType", "Map"}, {"Attribute", "Reveal"}, {"Value", "2"},
                                                  {"Duration", "3"}}) {
        modifier->SetField(tag, text);
    }
    m_Instance.Attach(CreateGameModifierInstance(modifier.Get()));
    m_Instance->SetActingUnit(caster.get());
    CTileVisibilityGrid* grid = GetWorldSectorMapper()->GetVisibilityGrid();
    ASSERT_FALSE(grid->IsTileVisible(10, 10, 1));
    m_World->ApplyGameModifier_Map(m_Instance.Get(), 8, 8, 0);
    // Value is the reach of the sight: (10, 10) is two tiles from (8, 8) on each axis and is seen,
    // (11, 10) is three away and is not.
    EXPECT_TRUE(grid->IsTileVisible(10, 10, 1));
    EXPECT_FALSE(grid->IsTileVisible(11, 10, 1));
    EXPECT_FALSE(grid->IsTileVisible(10, 10, 0)) << "only the caster's owner";
    m_World->RemoveMapModifier(m_Instance.Get());
    EXPECT_FALSE(grid->IsTileVisible(10, 10, 1));
    // The instance belongs to the fixture and would outlive the caster, which is local to this
    // test, so it is dropped first.
    m_Instance.Reset();
}

TEST_F(MapModifierEffectsTest, SpawnMonsterRadiusZeroSpawnsNothingAndAnywhereStopsAtTheFirstFailure)
{
    auto* wolf = new CUnitType();
    wolf->SetInternalName("Unit_TestWolf", 1);
    ASSERT_EQ(RegisterUnitType(wolf), 1);
    const std::string failure = "CWorld::ApplyGameModifier_Map Failed to find a valid spawn tile";
    CTestLog log;
    Apply({{"Attribute", "SpawnMonster"}, {"UnitClass", "Unit_TestWolf"}, {"Value", "3"}, {"Radius", "0"}}, 5, 5);
    // Three wolves were asked for, but radius 0 ends without a failed search being logged.
    EXPECT_EQ(CountOf(log.Read(), failure), 0u);
    // Two land tiles in the water: two spawns, then the first failure ends it.
    Fill(0, 0, MAP_TILES - 1, MAP_TILES - 1, "Submerged");
    Fill(3, 3, 4, 3, "Land");
    // Radius -1 means anywhere on the map. Wolves take (3, 3) and (4, 3), the third finds no tile,
    // and the remaining two of the five are not tried: one failure line instead of three.
    Apply({{"Attribute", "SpawnMonster"}, {"UnitClass", "Unit_TestWolf"}, {"Value", "5"}, {"Radius", "-1"}}, 5, 5);
    EXPECT_EQ(CountOf(log.Read(), failure), 1u) << log.Read();
    // Takes the test's unit type out of the registry again, so that it does not stay registered
    // after this test.
    RemoveUnitType(wolf);
}

TEST_F(MapModifierEffectsTest, AllPlayersDeclareWarSparesAlliesTeamsAndStrangers)
{
    struct SPair
    {
        int32_t first;
        int32_t second;
        int32_t level;
        bool war;
    };
    // The levels 3, 6 and 9 lead to war, while 0, 10 and 11 are spared. The values 9 and 10 mark
    // the upper border between the two.
    const SPair pairs[] = {
        {0, 1, 6, true}, {0, 2, 10, false}, {0, 3, 0, false}, {1, 2, 11, false}, {1, 3, 3, true}, {2, 3, 9, true},
    };
    for (const SPair& pair : pairs) {
        // Each player keeps its own level towards the other, so both directions are set here, and
        // war is checked from both sides afterwards.
        m_World->GetPlayer(pair.first)->SetRelationLevel(pair.second, pair.level);
        m_World->GetPlayer(pair.second)->SetRelationLevel(pair.first, pair.level);
    }
    Apply({{"Attribute", "AllPlayersDeclareWar"}}, 0, 0);
    for (const SPair& pair : pairs) {
        SCOPED_TRACE(std::to_string(pair.first) + "-" + std::to_string(pair.second));
        EXPECT_EQ(m_World->GetPlayer(pair.first)->IsAtWarWith(pair.second), pair.war);
        EXPECT_EQ(m_World->GetPlayer(pair.second)->IsAtWarWith(pair.first), pair.war);
    }
}

TEST_F(MapModifierEffectsTest, RandomTerraformTurnsTheTileIntoOneOfThreeByTheInstancesDraw)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetInternalName("Mod_Terraform", 1);
    modifier->SetField("ModType", "Map");
    modifier->SetField("Attribute", "RandomTerraform");
    // The draw is taken modulo three: 3 gives 0 and Land, 7 gives 1 and hills, 11 gives 2 and
    // mountains. A negative draw must still land on one of the three: -4 counts as 4, which gives
    // 1 and hills.
    const std::pair<int32_t, const char*> cases[] = {
        {3, "Land"}, {7, "HillsTerrain"}, {11, "MountainRange"}, {-4, "HillsTerrain"}};
    for (const auto& [draw, terrain] : cases) {
        SCOPED_TRACE(draw);
        Fill(0, 0, MAP_TILES - 1, MAP_TILES - 1, "Submerged");
        m_Instance.Attach(CreateGameModifierInstance(modifier.Get()));
        // The draw belongs to the instance, not to the shared modifier, so each case makes a new
        // instance and sets the number before applying it.
        m_Instance->SetRollSeed(draw);
        m_World->ApplyGameModifier_Map(m_Instance.Get(), 6, 6, 0);
        EXPECT_EQ(TerrainAt(6, 6), terrain);
        EXPECT_EQ(TerrainAt(7, 6), "Submerged");
    }
}
