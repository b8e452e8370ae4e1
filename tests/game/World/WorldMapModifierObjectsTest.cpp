/*
 * Applies map modifiers that create, change or destroy objects on the world map and checks the
 * world's lists afterwards. The fixture loads one small set of definitions, registers the
 * factories that build objects from them, and adds two players. Apply turns text fields into a
 * modifier instance and runs it on a tile, after which the helpers look the tile up again. The
 * instance reports back the tile and id of what was made, and the id stays -1 when nothing was.
 * Refusals are checked through the log, and one test calls the quest manager directly instead of
 * using a modifier.
 */
#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "game/Defs/ResourceType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Objects/GoodieHut.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldProp.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestManager.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/World/TerrainWorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
using MapObjectsFields = std::vector<std::pair<const char*, const char*>>;

// The tests rely on details of these entries. Glimmer is a resource marked as a shard, so hoards
// of it come out as shards. The shard types have an InternalName and a Type that differ, and
// modifiers use both. Quest_LostRelic is the only quest, so each random draw that succeeds must
// return it, and its SpawnRating of 2 has to match the levels and ratings used below.
const char* const MAP_OBJECTS_DEFINITIONS = R"(<Definitions>
<ResourceType InternalName="Resource_IronOre"><Type>IronOre</Type><DisplayName>Iron Ore</DisplayName></ResourceType>
<ResourceType InternalName="Resource_Glimmer"><Type>Glimmer</Type><IsShard>1</IsShard></ResourceType>
<ResourceShardType InternalName="ShardType_Fire"><Type>FireShard</Type></ResourceShardType>
<ResourceShardType InternalName="ShardType_Water"><Type>WaterShard</Type></ResourceShardType>
<GoodieHutType InternalName="Ruins"><Rarity>5</Rarity></GoodieHutType>
<QuestLocationType InternalName="QuestSite_Shrine"><Name>Shrine</Name></QuestLocationType>
<QuestDef InternalName="Quest_LostRelic"><TriggerType>QuestLocation</TriggerType><SpawnRating>2</SpawnRating></QuestDef>
<PlayerAbilityType InternalName="A_QuestingRating"><UsedAsMultiplier>0</UsedAsMultiplier></PlayerAbilityType>
</Definitions>)";

// The 16 x 16 land world with hoard, shard, hut and quest-location types,
// their factories and two players, the first the local one.
class MapModifierObjectsTest : public TerrainWorld
{
protected:
    // The order matters: the base makes the world, the definitions are loaded and finished, and
    // only then can a modifier build objects through the factories. The first player added gets
    // slot 0, which the last line makes the local player.
    void SetUp() override
    {
        TerrainWorld::SetUp();
        ASSERT_EQ(GenericLoadXMLBuffer(MAP_OBJECTS_DEFINITIONS, std::strlen(MAP_OBJECTS_DEFINITIONS), "objects.xml",
                                       nullptr, nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
        RegisterResourceHoardFactory();
        RegisterWorldPropFactory();
        RegisterGoodieHutFactory();
        RegisterQuestLocationFactory();
        for (int32_t i = 0; i < 2; ++i) {
            auto* player = new CPlayer();
            player->SetControllerKind(0);
            player->SetPlayerIndex(m_World->AddPlayer(player));
        }
        m_World->LocalPlayerIndex = 0;
    }

    void TearDown() override
    {
        // The instance may refer to units and things of the world, so it is released before the
        // base fixture takes the world down.
        m_Instance.Reset();
        TerrainWorld::TearDown();
    }

    // The caster is optional and is set on the instance before the modifier runs, since some
    // attributes take the owner or faction from it. A tactical value of 1 marks a modifier that
    // belongs to a battle map. Each call replaces m_Instance, so what a test reads from it comes
    // from the latest call.
    void Apply(const MapObjectsFields& fields, int32_t x, int32_t y, int32_t tactical = 0, CUnit* caster = nullptr)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetInternalName("Mod_Objects", 1);
        modifier->SetField("ModType", "Map");
        for (const auto& [tag, text] : fields) {
            modifier->SetField(tag, text);
        }
        m_Instance.Attach(CreateGameModifierInstance(modifier.Get()));
        if (caster != nullptr) {
            m_Instance->SetActingUnit(caster);
        }
        m_World->ApplyGameModifier_Map(m_Instance.Get(), x, y, tactical);
    }

    // A unit of the owner standing on the tile, on the world's lists.
    CUnit* PlaceUnit(int32_t owner, int32_t x, int32_t y)
    {
        // The unit is on the world's list afterwards, and the pointer returned is only lent.
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetKeepAlive(0);
        unit->SetObjectID(m_NextUnitId++);
        unit->SetOwner(owner);
        // The unit gets its mapper and its tile before it is added to the mapper, so that it is
        // filed for the tile it stands on.
        unit->SetSectorMapper(GetWorldSectorMapper());
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        GetWorldSectorMapper()->AddObject(unit);
        unit->SetRegistered(true);
        m_World->AddUnit(unit);
        return unit;
    }

    // The type name of the live shard on the tile, "" for none.
    std::string ShardTypeAt(int32_t x, int32_t y, int32_t* facing = nullptr) const
    {
        SmartPtr<CResourceHoard> shard;
        shard.Attach(m_World->FindShardAtTile(x, y));
        // A shard without a resource type also reads as "". In both cases facing is left as it
        // was, so a caller that wants to notice this has to set a value of its own beforehand.
        if (shard.Get() == nullptr || shard->PeekResourceType() == nullptr) {
            return "";
        }
        if (facing != nullptr) {
            *facing = shard->GetFacing();
        }
        return shard->PeekResourceType()->GetType();
    }

    bool HoardAt(int32_t x, int32_t y) const
    {
        SmartPtr<CResourceHoard> hoard;
        hoard.Attach(m_World->FindResourceHoardAtTile(x, y, false));
        // A hoard that is flagged as destroyed but still found on its tile counts as gone.
        return hoard.Get() != nullptr && !hoard->IsDestroyed();
    }

    // The instance of the latest Apply, kept so that tests can read the created id and the target
    // tile.
    SmartPtr<COrvaneGameModifierInstance> m_Instance;
    // Starts well above the ids 40 to 42 that the tests give to their casters, so placed units
    // never share one with them.
    int32_t m_NextUnitId = 500;
};
} // namespace

// "PlaceEnvironment" fills the square, "SetEnvironment" the round area
// (dx^2 + dy^2 < 2 r^2), "ReviveLand" the round area with the caster's
// faction's environment; names other than the three known are barren.
TEST_F(MapModifierObjectsTest, EnvironmentsFillTheirAreaAroundTheTile)
{
    SmartPtr<CFactionConfig> faction(new CFactionConfig());
    faction->SetKeepAlive(0);
    // This is the environment ReviveLand takes from the faction of the caster's owner; it shows up
    // as 1 in the table below.
    faction->SetField("EnvironmentTerrainType", "1");
    m_World->GetPlayer(1)->SetFaction(faction.Get(), 0);
    UnitPtr<CUnit> caster(new CUnit(nullptr, nullptr, nullptr));
    caster->SetObjectID(40);
    caster->SetOwner(1);
    struct SCase
    {
        const char* attribute;
        const char* environment;
        const char* radius;
        bool withCaster;
        int32_t centre;   // the environment of (5, 5) afterwards
        int32_t corner;   // of (7, 7)
        int32_t side;     // of (7, 6)
    };
    // With radius 2 the round area needs dx^2 + dy^2 below 8. The corner (7, 7) gives 4 + 4 = 8
    // and stays out, the side (7, 6) gives 4 + 1 = 5 and is in; the square takes both. Radius 0
    // changes the centre alone, and the unknown name writes 0 there. Without a caster ReviveLand
    // has no faction to ask and changes nothing.
    const SCase cases[] = {
        {"PlaceEnvironment", "DeadEnvironment", "2", false, 1, 1, 1},
        {"PlaceEnvironment", "Nowhere", "0", false, 0, 2, 2},
        {"SetEnvironment", "DeadEnvironment", "2", false, 1, 2, 1},
        {"ReviveLand", "", "2", true, 1, 2, 1},
        {"ReviveLand", "", "2", false, 2, 2, 2},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(std::string(test.attribute) + " " + test.environment);
        // Resets the map to 2, a value that none of the cases writes, so a 2 afterwards means the
        // tile was not touched.
        for (uint32_t y = 0; y < MAP_TILES; ++y) {
            for (uint32_t x = 0; x < MAP_TILES; ++x) {
                m_World->MapData->SetTileEnvironment(x, y, 2);
            }
        }
        Apply({{"Attribute", test.attribute}, {"TerrainType", test.environment}, {"Radius", test.radius}}, 5, 5, 0,
              test.withCaster ? caster.get() : nullptr);
        EXPECT_EQ(m_World->MapData->GetTileEnvironment(5, 5), test.centre);
        EXPECT_EQ(m_World->MapData->GetTileEnvironment(7, 7), test.corner);
        EXPECT_EQ(m_World->MapData->GetTileEnvironment(7, 6), test.side);
        EXPECT_EQ(m_World->MapData->GetTileEnvironment(8, 5), 2) << "outside every area";
    }
    // The player lets go of the faction while the test's own pointer still holds it.
    m_World->GetPlayer(1)->SetFaction(nullptr, 0);
}

TEST_F(MapModifierObjectsTest, ResourceHoardsGoOnTheEffectiveTileOrAroundIt)
{
    // No radius: one hoard however many are asked, on the override tile.
    Apply({{"Attribute", "CreateResourceHoard"}, {"StrVal", "Resource_IronOre"}, {"Value", "3"},
           {"OverrideX", "4"}, {"OverrideY", "2"}},
          9, 9);
    EXPECT_TRUE(HoardAt(4, 2));
    // The override replaces the given tile, so nothing is left at (9, 9).
    EXPECT_FALSE(HoardAt(9, 9));
    EXPECT_EQ(m_World->GetNumResourceHoards(), 1);
    EXPECT_NE(m_Instance->GetCreatedUnitID(), -1);

    // A radius spreads them over the ring, each with an id of its own.
    Apply({{"Attribute", "CreateResourceHoard"}, {"StrVal", "Resource_IronOre"}, {"Value", "2"}, {"Radius", "3"}},
          10, 10);
    // The two new hoards come on top of the one from the first modifier.
    ASSERT_EQ(m_World->GetNumResourceHoards(), 3);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 3; ++i) {
        SmartPtr<CResourceHoard> hoard;
        hoard.Attach(m_World->GetResourceHoard(i));
        ids.push_back(hoard->GetObjectID());
        // Index 0 is the earlier hoard on (4, 2), which has nothing to do with the ring around
        // (10, 10).
        if (i > 0) {
            const int32_t dx = std::abs(hoard->GetTileX() - 10);
            const int32_t dy = std::abs(hoard->GetTileY() - 10);
            // The larger of the two offsets is the ring a tile lies on. It runs from 1 to 3 here:
            // radius 3 is the outer end, and the middle tile itself is not used.
            EXPECT_GE(std::max(dx, dy), 1);
            EXPECT_LE(std::max(dx, dy), 3);
        }
    }
    EXPECT_NE(ids[1], ids[2]);

    // An unknown resource name creates nothing, not even an empty hoard.
    Apply({{"Attribute", "CreateResourceHoard"}, {"StrVal", "Resource_Nothing"}, {"Value", "1"}}, 1, 1);
    EXPECT_EQ(m_World->GetNumResourceHoards(), 3);

    // A resource type that is a shard comes as a shard.
    Apply({{"Attribute", "CreateResourceHoard"}, {"StrVal", "Resource_Glimmer"}, {"Value", "1"}}, 1, 1);
    EXPECT_EQ(ShardTypeAt(1, 1), "Glimmer");
    // Shards are not counted as hoards, so the number stays at 3 although an object was made.
    EXPECT_EQ(m_World->GetNumResourceHoards(), 3);
}

TEST_F(MapModifierObjectsTest, ShardsArePlacedAndChangeTheirTypeKeepingTheirColour)
{
    struct SCase
    {
        const char* overrideX;
        const char* overrideY;
        int32_t x;
        int32_t y;
    };
    // Both overrides move the shard; one alone does not.
    for (const SCase& test : {SCase{"3", "4", 3, 4}, SCase{"3", "-1", 6, 6}}) {
        // An override of -1 means none. In the second case that also cancels the 3 given for x,
        // and the shard goes to the given tile (6, 6), not to (3, 6). Huts differ in this: for
        // them one override is enough.
        Apply({{"Attribute", "CreateShard"}, {"StrVal", "ShardType_Fire"}, {"OverrideX", test.overrideX},
               {"OverrideY", test.overrideY}, {"Duration", "2"}},
              6, 6);
        EXPECT_EQ(ShardTypeAt(test.x, test.y), "FireShard") << test.x << "," << test.y;
        // The instance must hold the tile that was really used, not the one it was applied to,
        // because a lasting shard has to be found again when the modifier ends.
        EXPECT_EQ(m_Instance->GetTargetTileX(), test.x);
        EXPECT_EQ(m_Instance->GetTargetTileY(), test.y);
    }
    Apply({{"Attribute", "CreateShard"}, {"StrVal", "ShardType_None"}}, 8, 8);
    EXPECT_EQ(ShardTypeAt(8, 8), "");

    // The two start values differ on purpose: if neither lookup wrote a facing, -1 and -2 would
    // not compare as equal.
    int32_t facing = -1;
    ASSERT_EQ(ShardTypeAt(3, 4, &facing), "FireShard");
    // ChangeShardType names the new shard by its Type, "WaterShard", while CreateShard above goes
    // by InternalName, as in "ShardType_Fire".
    Apply({{"Attribute", "ChangeShardType"}, {"StrVal", "WaterShard"}}, 3, 4);
    int32_t after = -2;
    EXPECT_EQ(ShardTypeAt(3, 4, &after), "WaterShard");
    EXPECT_EQ(after, facing);

    CTestLog log;
    // This hits the shard that the second case above left on (6, 6). The old shard is removed
    // whether or not the new type can be found.
    Apply({{"Attribute", "ChangeShardType"}, {"StrVal", "MudShard"}}, 6, 6);
    EXPECT_EQ(log.Count("Modifier with attr = ChangeShardType unable to find shard type with type name = MudShard"),
              1u);
    EXPECT_EQ(ShardTypeAt(6, 6), "") << "the old shard is gone all the same";
    Apply({{"Attribute", "ChangeShardType"}, {"StrVal", "MudShard"}}, 12, 12);
    EXPECT_EQ(log.Count("unable to find shard type"), 1u) << "no shard there, nothing to replace";
}

// Each kind of object on a tile goes, the terrain stays; on a battle map
// the modifier touches nothing of the world map.
TEST_F(MapModifierObjectsTest, DestroyObjectsClearsTheTileOfEveryKind)
{
    enum EKind { HUT, HOARD, SHARD, PROP, ARMY, FOREST };
    for (EKind kind : {HUT, HOARD, SHARD, PROP, ARMY, FOREST}) {
        SCOPED_TRACE(int(kind));
        // Gives each kind a column of its own, x = 2 for HUT up to x = 12 for FOREST, so that what
        // one case leaves behind cannot be met by the next.
        const int32_t x = 2 + 2 * int32_t(kind);
        const int32_t y = 7;
        CUnit* leader = nullptr;
        CUnit* member = nullptr;
        // Captures by reference, because leader and member are still null here and get their units
        // in the switch that follows.
        auto stands = [&]() -> bool {
            switch (kind) {
            case HUT: {
                SmartPtr<CGoodieHut> hut;
                hut.Attach(m_World->FindGoodieHutAtTile(x, y, false));
                return hut.Get() != nullptr && !hut->IsDestroyed();
            }
            case HOARD:
                return HoardAt(x, y);
            case SHARD:
                return !ShardTypeAt(x, y).empty();
            case PROP:
                return m_World->HasWorldPropAt(x, y, false) != 0;
            case ARMY:
                return !leader->IsDestroyed() && !member->IsDestroyed();
            case FOREST:
                return m_World->TileHasForest(x, y) != 0;
            }
            return false;
        };
        switch (kind) {
        case HUT:
            Apply({{"Attribute", "CreateGoodieHut"}, {"UnitClass", "Ruins"}}, x, y);
            break;
        case HOARD:
            Apply({{"Attribute", "CreateResourceHoard"}, {"StrVal", "Resource_IronOre"}, {"Value", "1"}}, x, y);
            break;
        case SHARD:
            Apply({{"Attribute", "CreateShard"}, {"StrVal", "ShardType_Fire"}}, x, y);
            break;
        case PROP:
            m_World->CreateWorldProp(nullptr, x, y, "Prop_Stone", 0, 0, 0, nullptr, 0, 0, 1.0f, 1);
            break;
        case ARMY:
            // Two units of one owner on the same tile, joined into an army. The member has to go
            // together with its leader.
            leader = PlaceUnit(0, x, y);
            member = PlaceUnit(0, x, y);
            ASSERT_EQ(leader->AddArmyMember(member, 1), 1);
            break;
        case FOREST:
            Fill(x, y, x, y, "Forest");
            // Fill sets the terrain, and the rebuild makes the objects that belong to it.
            // TileHasForest is asked before and after the destruction, so the trees have to be
            // there first.
            m_World->RebuildTileObjects(x, y);
            break;
        }
        ASSERT_TRUE(stands());
        // The battle map run comes first, while the object still stands; after the world map run
        // there would be nothing left to show that it was spared.
        Apply({{"Attribute", "DestroyObjects"}}, x, y, 1);
        EXPECT_TRUE(stands()) << "a battle map's modifier";
        Apply({{"Attribute", "DestroyObjects"}}, x, y);
        EXPECT_FALSE(stands());
        if (kind == FOREST) {
            // TileHasForest has turned false by now although the terrain is still Forest: the
            // objects on a tile are kept apart from its terrain type.
            EXPECT_EQ(TerrainAt(x, y), "Forest");
        }
    }
    Apply({{"Attribute", "DestroyObjects"}}, -1, 40);   // off the map: nothing
}

TEST_F(MapModifierObjectsTest, QuestLocationsOpenOnOrNearTheTileForAKnownQuest)
{
    // On the exact tile an unknown quest opens nothing. The variant near the tile, further down,
    // falls back to a random quest instead.
    Apply({{"Attribute", "CreateQuestAtTile"}, {"UnitClass", "Quest_Unknown"}}, 4, 4);
    EXPECT_EQ(m_World->GetNumQuestLocations(), 0);
    ASSERT_GT(GetQuestLocationTypeCount(), 0);
    Apply({{"Attribute", "CreateQuestAtTile"}, {"UnitClass", "Quest_LostRelic"}}, 4, 4);
    ASSERT_EQ(m_World->GetNumQuestLocations(), 1);
    SmartPtr<CQuestLocation> at;
    at.Attach(m_World->FindQuestLocationAtTile(4, 4));
    ASSERT_NE(at.Get(), nullptr);
    EXPECT_STREQ(at->GetQuestName(), "Quest_LostRelic");

    // An unknown quest near the tile takes a random one of the level.
    Apply({{"Attribute", "CreateQuestNearTile"}, {"UnitClass", "Quest_Unknown"}, {"Value", "2"}}, 10, 10);
    ASSERT_EQ(m_World->GetNumQuestLocations(), 2);
    SmartPtr<CQuestLocation> near;
    // New locations go to the end of the list, so index 1 is the one just made. The random draw
    // can only return Quest_LostRelic, whose SpawnRating of 2 agrees with the Value given.
    near.Attach(m_World->GetQuestLocation(1));
    EXPECT_STREQ(near->GetQuestName(), "Quest_LostRelic");
    EXPECT_FALSE(near->GetTileX() == 10 && near->GetTileY() == 10) << "beside the tile, not on it";
    EXPECT_LE(std::max(std::abs(near->GetTileX() - 10), std::abs(near->GetTileY() - 10)), 10);

    // The local caster asking for it sees the new location selected (the
    // map revealed: an object hidden from the player is never selected).
    GetWorldSectorMapper()->GetVisibilityGrid()->SetRevealAll(true);
    // Records what the game asks the presentation to select, for as long as this scope lasts. It
    // has to be in place before the modifiers run.
    CScopedRecordingPresentation presentation;
    UnitPtr<CUnit> caster(new CUnit(nullptr, nullptr, nullptr));
    caster->SetObjectID(42);
    // Owner 1 goes first, while nothing has been selected and the recorded id is still -1. The
    // other way round, the selection made for the local player would still be there when owner 1
    // is checked.
    for (int32_t owner : {1, 0}) {
        caster->SetOwner(owner);
        Apply({{"Attribute", "CreateQuestNearTile"}, {"UnitClass", "Quest_LostRelic"}, {"BoolVal1", "1"}}, 3, 12, 0,
              caster.get());
        SmartPtr<CQuestLocation> made;
        made.Attach(m_World->GetQuestLocation(m_World->GetNumQuestLocations() - 1));
        EXPECT_EQ(presentation.m_Presentation.m_SelectedObjectID, owner == 0 ? made->GetObjectID() : -1) << owner;
    }
}

// A player's quest locations stand near its start tile, at the least
// distance, seen by that player alone, each with a quest of its questing
// rating; a player with neither cities nor a start tile gets none.
TEST_F(MapModifierObjectsTest, QuestLocationsSpawnForAPlayer)
{
    CPlayer* player = m_World->GetPlayer(0);
    // Brings the questing rating to 2, the SpawnRating of the only quest; spawned locations draw
    // their quest by this rating.
    ASSERT_EQ(player->AdjustAbility("A_QuestingRating", 2.0f), 1);
    CQuestManager quests(0);
    // Asks for two locations at least 3 tiles away. With neither a city nor a start tile there is
    // no point to measure from, so the call leaves the world as it was.
    quests.SpawnQuestLocations(player, 2, 0, 3);
    EXPECT_EQ(m_World->GetNumQuestLocations(), 0) << "no start tile";

    player->SetStartTile(8, 8);
    quests.SpawnQuestLocations(player, 2, 0, 3);
    ASSERT_EQ(m_World->GetNumQuestLocations(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        SmartPtr<CQuestLocation> location;
        location.Attach(m_World->GetQuestLocation(i));
        EXPECT_STREQ(location->GetQuestName(), "Quest_LostRelic");
        // The list holds player 0 alone: the other player of the fixture does not learn of the
        // location.
        EXPECT_EQ(location->GetKnownPlayers(), std::vector<int32_t>{0});
        EXPECT_GE(std::max(std::abs(location->GetTileX() - 8), std::abs(location->GetTileY() - 8)), 3);
    }
}

TEST_F(MapModifierObjectsTest, ChangeWorldSetsAGameConstant)
{
    // The constants object has to exist before the modifier runs, since ChangeWorld writes into
    // it. StrVal names the constant and StrVal2 carries the value as text, so "250" arrives as the
    // number 250.
    COrvaneDefs* defs = CreateGlobalDefs();
    ASSERT_NE(defs, nullptr);
    Apply({{"Attribute", "ChangeWorld"}, {"StrVal", "TurnLimit"}, {"StrVal2", "250"}}, 0, 0);
    EXPECT_EQ(defs->TurnLimit, 250);
    CTestLog log;
    Apply({{"Attribute", "ChangeWorld"}, {"StrVal", "NoSuchConstant"}, {"StrVal2", "1"}}, 0, 0);
    EXPECT_EQ(log.Count("WARNING: Map modifier ChangeWorld could not set the game constant NoSuchConstant"), 1u);
    // There are two things to give back: the reference that CreateGlobalDefs returned, and the
    // global object itself.
    defs->Release();
    ReleaseGlobalDefs();
}

// What cannot be done says so and changes nothing.
TEST_F(MapModifierObjectsTest, RefusedBuildsAndTrainingWarn)
{
    UnitPtr<CUnit> caster(new CUnit(nullptr, nullptr, nullptr));
    caster->SetObjectID(41);
    caster->SetOwner(0);
    // Each row is a request that cannot be met. The unknown improvement type fails with or without
    // a caster, and TransportUnit fails on the world map and on a battle map alike when there is
    // no unit to move. The last row is an attribute that does nothing on the map, which must be
    // reported and not silently ignored.
    const struct
    {
        const char* attribute;
        const char* type;
        bool withCaster;
        int32_t tactical;
        const char* line;
    } cases[] = {
        {"BuildWildImprovement", "Imp_Nothing", true, 0,
         "WARNING: Map modifier \"BuildWildImprovement\" failed to place an improvement"},
        {"BuildWildImprovement", "Imp_Nothing", false, 0,
         "WARNING: Map modifier \"BuildWildImprovement\" failed to place an improvement"},
        {"TransportUnit", "", false, 0, "GameModifier Failed to Transport a Unit: No ParentUnit was Available"},
        {"TransportUnit", "", false, 1, "GameModifier Failed to Transport a Unit: No ParentUnit was Available"},
        // A caster outside any battle has no battle unit to move.
        {"TransportUnit", "", true, 1, "GameModifier Failed to Transport a Unit: No ParentUnit was Available"},
        {"Levitate", "", true, 0, "WARNING: Map modifier Levitate is no effect on the map; nothing done"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.attribute) + " tactical " + std::to_string(test.tactical));
        // A new log for each case, so that the count of 1 means this case wrote the line once and
        // an earlier one did not.
        CTestLog log;
        Apply({{"Attribute", test.attribute}, {"StrVal", test.type}}, 3, 3, test.tactical,
              test.withCaster ? caster.get() : nullptr);
        EXPECT_EQ(log.Count(test.line), 1u) << log.Read();
        EXPECT_EQ(m_World->GetImprovementAtTile(3, 3), nullptr);
    }
}

// A tile past the edge of the map, given or overridden, receives nothing.
TEST_F(MapModifierObjectsTest, NothingIsPlacedOffTheMap)
{
    // The first two rows leave the map through their overrides, at (40, 3) and (2, -5). The last
    // two have none and depend on the given tile being outside.
    const MapObjectsFields cases[] = {
        {{"Attribute", "CreateShard"}, {"StrVal", "ShardType_Fire"}, {"OverrideX", "40"}, {"OverrideY", "3"}},
        {{"Attribute", "CreateResourceHoard"}, {"StrVal", "Resource_IronOre"}, {"Value", "1"}, {"OverrideX", "2"},
         {"OverrideY", "-5"}},
        {{"Attribute", "CreateQuestAtTile"}, {"UnitClass", "Quest_LostRelic"}},
        {{"Attribute", "PlaceEnvironment"}, {"TerrainType", "DeadEnvironment"}},
    };
    for (const MapObjectsFields& fields : cases) {
        // The attribute is the first field of each row, which makes its text a fitting name for
        // the case.
        SCOPED_TRACE(fields[0].second);
        // Tiles run from 0 to MAP_TILES - 1, so this x of 16 is the first column past the edge.
        Apply(fields, MAP_TILES, 2);
        EXPECT_EQ(m_World->GetNumShards(), 0);
        EXPECT_EQ(m_World->GetNumResourceHoards(), 0);
        EXPECT_EQ(m_World->GetNumQuestLocations(), 0);
        // A created id of -1 tells the caller that nothing was made, so a refused tile must not
        // leave an id behind.
        EXPECT_EQ(m_Instance->GetCreatedUnitID(), -1);
    }
}
