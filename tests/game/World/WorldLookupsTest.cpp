/*
 * Fills the fixture's world with hand-made players, improvements, quest locations, units, cities
 * and map objects, and checks what its lookups by index, id, tile or position give back. Hits are
 * compared by pointer, so a lookup must return the very object that was added. Ownership differs
 * between them: improvement, quest location, city and tile searches hand the caller a reference,
 * which the tests release, while the tactical unit lookup lends a plain pointer. The last test
 * covers the purge, which takes destroyed objects out of the lists these searches walk.
 */
#include "WorldTestSupport.h"

#include "game/City/City.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "tests/game/City/CityTestDoubles.h"

#include <vector>

namespace
{
// The world keeps the new player, so the returned pointer is only lent. Slots are given out in the
// order of the calls, which is why the tests can name players by index: the first one added is
// player 0.
CPlayer* AddPlayerOfKind(CWorld& world, int32_t controllerKind, bool dead = false)
{
    CPlayer* player = new CPlayer();
    player->SetControllerKind(controllerKind);
    player->SetDead(dead ? 1 : 0);
    world.AddPlayer(player);
    return player;
}
}

TEST_F(WorldTest, PlayerLookupsMissOutsideTheSlots)
{
    CPlayer* human = AddPlayerOfKind(*m_World, 0);
    m_World->LocalPlayerIndex = 0;
    // Index 31 is a valid slot that is merely empty, while 32 is past the end. The lookups give
    // null for both, and only IsValidPlayerIndex tells them apart: 1 for 31, 0 for 32.
    const struct
    {
        int32_t index;
        CPlayer* expected;
    } cases[] = {{-1, nullptr}, {0, human}, {1, nullptr}, {31, nullptr}, {32, nullptr}, {1000, nullptr}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_World->GetPlayer(c.index), c.expected) << c.index;
        EXPECT_EQ(m_World->GetPlayerAtIndex(c.index), c.expected) << c.index;
        EXPECT_EQ(IsValidPlayerIndex(c.index), c.index >= 0 && c.index < 32 ? 1 : 0) << c.index;
    }
    EXPECT_EQ(m_World->GetLocalPlayer(), human);
    EXPECT_EQ(m_World->GetWildCreaturesPlayer(), nullptr);
    EXPECT_EQ(m_World->IsWildCreaturesPlayer(-1), 0) << "-1 is no player even while the index is unset";
    // A null player is a legal argument here and gives -1, the same number that the lookups above
    // refuse as an index.
    EXPECT_EQ(m_World->GetPlayerIndex(nullptr), -1);
    EXPECT_EQ(m_World->GetPlayerIndex(human), 0);
}

TEST_F(WorldTest, MajorPlayersAndLastOneStanding)
{
    AddPlayerOfKind(*m_World, 0);         // 0 local human
    AddPlayerOfKind(*m_World, 1);         // 1 wild creatures
    AddPlayerOfKind(*m_World, 2);         // 2 champion NPCs
    CPlayer* rival = AddPlayerOfKind(*m_World, 4);   // 3 computer opponent
    AddPlayerOfKind(*m_World, 5);         // 4 wildlands
    m_World->LocalPlayerIndex = 0;
    // Kind 5 alone does not make slot 4 a major player. IsMajorOrWildlandsPlayer accepts it below,
    // while it refuses the wild creatures in slot 1.
    m_World->WildlandsPlayerIndex = 4;

    // Of the kinds used here, 0 and 4 count as major and 1, 2 and 5 do not. That leaves slots 0
    // and 3, hence the count of 2 further down.
    const int32_t majors[] = {1, 0, 0, 1, 0};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(m_World->IsMajorPlayer(i), majors[i]) << i;
    }
    EXPECT_EQ(m_World->IsMajorOrWildlandsPlayer(m_World->GetPlayer(4)), 1);
    EXPECT_EQ(m_World->IsMajorOrWildlandsPlayer(m_World->GetPlayer(1)), 0);
    EXPECT_EQ(m_World->CountLivingMajorPlayers(), 2);
    EXPECT_EQ(m_World->IsLocalPlayerLastMajorStanding(), 0);
    rival->SetDead(1);
    EXPECT_EQ(m_World->CountLivingMajorPlayers(), 1);
    EXPECT_EQ(m_World->IsLocalPlayerLastMajorStanding(), 1);
    // With both majors dead the answer goes back to 0: the local player has to be alive itself to
    // be the last one standing.
    m_World->GetLocalPlayer()->SetDead(1);
    EXPECT_EQ(m_World->IsLocalPlayerLastMajorStanding(), 0);
}

TEST_F(WorldTest, ImprovementLookupsAddAReferenceAndMissCleanly)
{
    // An object without an id must never answer id -1.
    CImprovement* improvements[] = {MakeImprovement(0), MakeImprovement(-1), MakeImprovement(5)};
    for (CImprovement* improvement : improvements) {
        m_World->AddImprovement(improvement);
    }
    // A hit comes with a reference added for the caller, so it must be paired with a Release, even
    // when the pointer was only wanted for a comparison.
    CImprovement* found = m_World->GetImprovementByID(5);
    EXPECT_EQ(found, improvements[2]);
    found->Release();
    EXPECT_EQ(m_World->GetImprovementByID(-1), nullptr);
    // Three improvements fill indices 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(m_World->GetImprovement(3), nullptr);
    CImprovement* atIndex = m_World->GetImprovement(0);
    EXPECT_EQ(atIndex, improvements[0]);
    atIndex->Release();
    EXPECT_EQ(m_World->CountLivingImprovements(), 3);
    // The living count goes by the destroyed flag, so flagging one of three is enough to bring it
    // to 2 without a purge.
    improvements[1]->SetDestroyed(true, false);
    EXPECT_EQ(m_World->CountLivingImprovements(), 2);
}

TEST_F(WorldTest, QuestLocationLookupsHandOutReferences)
{
    CQuestLocation* first = new CCountedQuestLocation(0, 1, 1);
    // The location without an id stands between the two numbered ones: the search for 5 has to
    // walk past it, and the search for -1 must not take it for a match.
    CQuestLocation* unnumbered = new CCountedQuestLocation(-1, 2, 2);
    CQuestLocation* second = new CCountedQuestLocation(5, 3, 3);
    for (CQuestLocation* location : {first, unnumbered, second}) {
        m_World->AddQuestLocation(location);
    }
    // Taken after AddQuestLocation, so whatever the list itself holds is already in the number and
    // the search accounts for exactly one more.
    const int32_t before = second->GetRefCount();
    CQuestLocation* found = m_World->GetQuestLocationByID(5);
    EXPECT_EQ(found, second);
    EXPECT_EQ(second->GetRefCount(), before + 1) << "the caller gets a reference";
    found->Release();
    EXPECT_EQ(m_World->GetQuestLocationByID(-1), nullptr);
    EXPECT_EQ(m_World->GetQuestLocationByID(4), nullptr);
    EXPECT_EQ(m_World->GetQuestLocation(-1), nullptr);
    EXPECT_EQ(m_World->GetQuestLocation(3), nullptr);
    CQuestLocation* atIndex = m_World->GetQuestLocation(0);
    EXPECT_EQ(atIndex, first);
    atIndex->Release();
}

TEST_F(WorldTest, TileSearchesSkipWhatTheirListSays)
{
    CCountedHoard* shard = MakeShard(1, 2, 3);
    CCountedDungeon* dungeon = MakeDungeon(2, 2, 3);
    CCountedHoard* hoard = MakeHoard(3, 4, 4);
    CCountedHoard* shardAlone = MakeShard(4, 6, 6);
    // The shard and the dungeon share tile (2, 3) and are both destroyed, yet the searches treat
    // them differently: FindShardAtTile skips a destroyed shard, FindDungeonAtTile still returns a
    // destroyed dungeon. Callers of the latter have to check the flag themselves.
    shard->SetDestroyed(true, false);
    dungeon->SetDestroyed(true, false);
    m_World->AddShard(shard);
    m_World->AddShard(shardAlone);
    m_World->AddDungeon(dungeon);
    m_World->AddResourceHoard(hoard);

    // The searches run while this table is being built, so each hit in it already carries a
    // reference. The loop gives it back after the comparison.
    const struct
    {
        const char* name;
        CWorldMapObject* found;
        CWorldMapObject* expected;
    } cases[] = {
        {"destroyed shard skipped", m_World->FindShardAtTile(2, 3), nullptr},
        {"destroyed dungeon still found", static_cast<CWorldMapObject*>(m_World->FindDungeonAtTile(2, 3)), dungeon},
        {"hoard found", m_World->FindResourceHoardAtTile(4, 4, false), hoard},
        {"shard not asked for", m_World->FindResourceHoardAtTile(6, 6, false), nullptr},
        {"shard when asked for", m_World->FindResourceHoardAtTile(6, 6, true), shardAlone},
        {"nothing on the tile", static_cast<CWorldMapObject*>(m_World->FindDungeonAtTile(0, 0)), nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.found, c.expected) << c.name;
        if (c.found != nullptr) {
            c.found->Release();
        }
    }
    // The tile holds nothing but a shard, and the seventh flag is the one that asks for shards.
    // With that flag alone the tile counts as taken; with the other eight set and that one clear
    // it counts as empty.
    EXPECT_EQ(m_World->IsObjectAtTile(6, 6, false, false, false, false, false, false, true, false, false), 1);
    EXPECT_EQ(m_World->IsObjectAtTile(6, 6, true, true, true, true, true, true, false, true, true), 0);
}

TEST_F(WorldTest, TileSearchesCompareTheSectorFirst)
{
    // The mapper has to exist before the units are made ready, because their sector indices are
    // computed from it.
    ASSERT_NE(CreateWorldSectorMapper(100, 4, 4, 4), nullptr);
    CSectorMapper* mapper = GetWorldSectorMapper();
    CCountedUnit* filed = MakeUnit(1, 5, 5);
    CCountedUnit* stale = MakeUnit(2, 9, 9);
    filed->SetSectorIndex(mapper->GetSectorIndex(5, 5));
    stale->SetSectorIndex(mapper->GetSectorIndex(0, 0));   // not where it stands
    // The misfiled unit goes in first, so the search for (5, 5) has to get past it. The search for
    // (9, 9) misses it although it stands there, because it carries the sector of (0, 0). A unit
    // that moves must therefore have its sector index kept in step with its tile.
    m_World->AddUnit(stale);
    m_World->AddUnit(filed);

    CWorldUnit* found = m_World->FindUnitAtTile(5, 5);
    EXPECT_EQ(found, filed);
    if (found != nullptr) {
        found->Release();
    }
    EXPECT_EQ(m_World->FindUnitAtTile(9, 9), nullptr);
    SVector3 position;
    // Tiles are 100 units wide: 560 / 100 = 5.6 and 510 / 100 = 5.1, which puts the position on
    // tile (5, 5).
    position.x = 560.0f;
    position.y = 510.0f;
    found = m_World->FindUnitAtPosition(position);
    EXPECT_EQ(found, filed);
    if (found != nullptr) {
        found->Release();
    }
}

TEST_F(WorldTest, TacticalUnitLookupLendsWithoutAReference)
{
    CCountedUnit* a = MakeUnit(0);
    CCountedUnit* b = MakeUnit(7);
    m_World->AddTacticalUnit(a);
    m_World->AddTacticalUnit(b);
    const int32_t before = b->GetRefCount();
    EXPECT_EQ(m_World->GetTacticalUnitByID(0), a);
    EXPECT_EQ(m_World->GetTacticalUnitByID(7), b);
    EXPECT_EQ(m_World->GetTacticalUnitByID(1), nullptr);
    EXPECT_EQ(m_World->GetTacticalUnitByID(-1), nullptr);
    // No reference was added by the lookup of id 7, so a caller must not release what it gets from
    // here. Id 0 is an ordinary id, while -1 finds nothing.
    EXPECT_EQ(b->GetRefCount(), before);
}

TEST_F(WorldTest, NearestCityPrefersTheSameContinent)
{
    CMapData* map = new CMapData();
    ASSERT_EQ(map->Initialize(10, 4, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
    // Columns 0 to 4 belong to continent 1 and columns 5 to 9 to continent 2, so the searches from
    // x = 4 start right at the border.
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 10; ++x) {
            map->SetTileContinentID(x, y, x < 5 ? 1 : 2);
        }
    }
    map->AddRef();
    m_World->MapData = map;

    EXPECT_EQ(m_World->GetDistanceToNearestCity(1, 1, -1), CWorld::NO_CITY_DISTANCE);
    // Starts at 0 to show that the output is written on a miss too: it comes back as
    // NO_CITY_DISTANCE. Even the largest possible limit does not make a missing city count as
    // within reach.
    uint32_t nearest = 0;
    CCity* city = nullptr;
    EXPECT_EQ(m_World->IsCityWithinDistance(1, 1, 0xFFFFFFFFu, &nearest, &city), 0);
    EXPECT_EQ(nearest, CWorld::NO_CITY_DISTANCE);
    EXPECT_EQ(city, nullptr);
    EXPECT_EQ(m_World->FindNearestCity(1, 1), nullptr);

    CCity* across = AddCityAt(*m_World, 10, 5, 1, 1);   // 1 tile away, other continent
    CCity* home = AddCityAt(*m_World, 11, 1, 1, 2);     // 3 tiles away, same continent
    CCity* found = m_World->FindNearestCity(4, 1);
    EXPECT_EQ(found, home);
    if (found != nullptr) {
        found->Release();
    }
    // With -1 both cities are considered and the continent plays no part, so the nearer one across
    // the border gives 1. Passing 2, the last number given to AddCityAt for the second city,
    // leaves that city alone: 4 - 1 = 3 tiles.
    EXPECT_EQ(m_World->GetDistanceToNearestCity(4, 1, -1), 1u);
    EXPECT_EQ(m_World->GetDistanceToNearestCity(4, 1, 2), 3u);
    // The limit is 2 tiles, which only the city across the border meets, yet the city handed out
    // is the one on the same continent, 3 tiles away. The returned city need not be the one that
    // satisfied the limit.
    EXPECT_EQ(m_World->IsCityWithinDistance(4, 1, 2, &nearest, &city), 1);
    EXPECT_EQ(city, home);
    if (city != nullptr) {
        city->Release();
    }
    CCity* byId = m_World->GetCityByID(10);
    EXPECT_EQ(byId, across);
    if (byId != nullptr) {
        byId->Release();
    }
    EXPECT_EQ(m_World->GetCityByID(-1), nullptr);
}

TEST(WorldNames, UnitClassNamesIgnoreCase)
{
    // Apart from letter case the whole name must match: "boat" gives 4 but "Boats" gives -1, the
    // same answer as for an empty or a null name.
    const struct
    {
        const char* name;
        int32_t code;
    } cases[] = {{"Unit", 0}, {"caravan", 1}, {"NPCCHAMP", 2}, {"Champion", 3}, {"boat", 4},
                 {"Boats", -1}, {"", -1}, {nullptr, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseUnitClassName(c.name), c.code) << (c.name != nullptr ? c.name : "null");
    }
}

TEST_F(WorldTest, WildlandsIdsCountUpFromZero)
{
    EXPECT_EQ(m_World->NextWildlandsID(), 0);
    EXPECT_EQ(m_World->NextWildlandsID(), 1);
    // The counter holds how many ids were given out, which is also the next id: after 0 and 1 it
    // stands at 2.
    EXPECT_EQ(m_World->WildlandsCount.load(), 2u);
}

// The end of a turn's purge drops what was destroyed from the map objects'
// lists and keeps the rest in order.
TEST_F(WorldTest, PurgeDropsDestroyedMapObjectsAndKeepsTheRest)
{
    CCountedHoard* kept = MakeHoard(1, 1, 1);
    CCountedHoard* gone = MakeHoard(2, 2, 2);
    CCountedHoard* last = MakeHoard(3, 3, 3);
    m_World->AddResourceHoard(kept);
    m_World->AddResourceHoard(gone);
    m_World->AddResourceHoard(last);
    CCountedDungeon* dungeon = MakeDungeon(4, 4, 4);
    m_World->AddDungeon(dungeon);
    // Read before the two objects are flagged. Flagging does not free them, so the drop of two
    // measured at the end is the work of the purge: one hoard and one dungeon.
    const int32_t before = CCountedObject::s_Live;
    gone->SetDestroyed(true, false);
    dungeon->SetDestroyed(true, false);

    m_World->PurgeDestroyedMapObjects();
    ASSERT_EQ(m_World->ResourceHoards.size(), 2u);
    EXPECT_EQ(m_World->ResourceHoards[0], kept);
    EXPECT_EQ(m_World->ResourceHoards[1], last);
    EXPECT_TRUE(m_World->Dungeons.empty());
    EXPECT_EQ(CCountedObject::s_Live, before - 2) << "the lists held the only references";
}
