/*
 * Checks the wildlands areas of a world: how a stamp becomes tiles and a land claim, when an area
 * counts as conquered, and how areas survive saving and loading. Each test gets a fresh world from
 * the fixture, sets stamp and condition on one shared wildlands type and places areas from it.
 * Tests put units into an area by adding them directly or by having the area collect them, then
 * ask for conquest through the area or the world. Results are read back from the area, the map,
 * the territory grid and the recording presentation.
 */
#include "game/Objects/WildlandsInstance.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "engine/TerritoryGrid.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/WildlandsType.h"
#include "game/Map/MapData.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WildlandsTileObject.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/World.h"
#include "game/World/WorldSaveSections.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Player indexes. They match because SetUp adds three players to a new world and then names the
// third one, index 2, as the wildlands player.
constexpr int32_t PLAYER = 0;
constexpr int32_t OTHER = 1;
constexpr int32_t WILDLANDS = 2;

// The recording presentation that also notes the main screen's notice.
class CWildlandsPresentation : public CRecordingPresentation
{
public:
    // Keeps the area IDs in the order reported, so a test can compare the whole list and catch a
    // missing, doubled or wrong notice.
    void OnWildlandsAreaCleared(int32_t areaID) override { m_Cleared.push_back(areaID); }
    std::vector<int32_t> m_Cleared;
};

// The program's world on a 12 x 12 map of land with a lake at (6, 5), three
// players (the third the wildlands player), a territory grid that sums, and
// a wildlands type "Wild_Fen" over a 3 x 2 stamp of five tiles.
class WildlandsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        std::vector<std::string> rows(12, std::string(12, 'L'));
        // Rows are indexed by y first, so this puts the water at x 6, y 5. An area placed at (5,
        // 4) covers it with stamp cell (1, 1).
        rows[5][6] = 'W';
        m_Grid.Types().Add("Fertile_Land", {{"Category", "Land"}, {"IsBaseTerrain", "1"}});
        m_Grid.Types().Add("Rugged_Land", {{"Category", "Land"}, {"IsBaseTerrain", "1"}});
        m_Grid.Types().Finish();
        m_Grid.Build(rows);
        for (uint32_t y = 0; y < 12; ++y) {
            for (uint32_t x = 0; x < 12; ++x) {
                // A known start value of 0 on all 144 tiles makes the 2 that conquest writes show
                // up as a change.
                m_Grid.Map().SetTileEnvironment(x, y, 0);
            }
        }
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        m_Grid.Map().AddRef();
        m_World->MapData = &m_Grid.Map();
        ASSERT_NE(CreateWorldSectorMapper(100, 4, 3, 3), nullptr);
        m_Territory = GetWorldSectorMapper()->GetTerritoryGrid();
        for (int32_t index = 0; index < 3; ++index) {
            m_World->AddPlayer(new CPlayer());
        }
        m_World->LocalPlayerIndex = PLAYER;
        m_World->WildlandsPlayerIndex = WILDLANDS;
        SetGamePresentation(&m_Presentation);
        SetEffectManager(&m_Presentation.m_Effects);

        // The cells leave out local (0, 1). Placed at (5, 4) they land on (5, 4), (6, 4), (7, 4),
        // (6, 5) and (7, 5).
        MakeStamp("Stamp_Fen", 3, 2, {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}});
        m_Type.Attach(FindOrCreateWildlandsType("Wild_Fen"));
        m_Type->SetField("Stamp", "Stamp_Fen");
        m_Type->SetField("GuardianUnitType", "Troll");
        m_Troll = new CUnitType();
        // The wildlands type refers to its guardian by text, so this name has to equal the
        // GuardianUnitType value set above.
        m_Troll->SetInternalName("Troll", 1);
        m_Troll->AddRef();
    }
    void TearDown() override
    {
        SetGamePresentation(nullptr);
        SetEffectManager(nullptr);
        // The units were given the troll type and the sector mapper, so they go first, while the
        // world, the mapper and the type still exist. The fixture's own reference to the troll
        // type is given up last.
        m_Units.clear();
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        DeleteAllMapStamps();
        m_Type.Reset();
        DeleteAllWildlandsTypes();
        m_Troll->SetKeepAlive(0);
        m_Troll->Release();
    }

    static void MakeStamp(const char* name, int32_t width, int32_t height,
                          const std::vector<std::pair<int32_t, int32_t>>& cells)
    {
        // This pointer ends with the function, yet areas find the stamp later by its name;
        // TearDown removes the stamps with DeleteAllMapStamps.
        SmartPtr<CMapStamp> stamp;
        stamp.Attach(CreateMapStamp(name, name));
        // SetContents takes plain pointers, so this list keeps the tile infos alive until that
        // call has returned.
        std::vector<SmartPtr<CMapTileInfo>> held;
        std::vector<CMapTileInfo*> tiles;
        for (const auto& cell : cells) {
            held.emplace_back(new CMapTileInfo());
            held.back()->SetLocalX(cell.first);
            held.back()->SetLocalY(cell.second);
            tiles.push_back(held.back().Get());
        }
        // Cells outside width and height are accepted here, as is a side above the area's cap.
        // Such input is sorted out when an area is placed, which is what the bad stamp test relies
        // on.
        ASSERT_EQ(stamp->SetContents(width, height, tiles, {}, {}, {}), 1);
    }

    CWildlandsInstance* Place(const char* condition, int32_t x = 5, int32_t y = 4)
    {
        // The areas share one type, so this also changes the condition on the type that earlier
        // areas refer to. A test that checks an area does so before placing another with a
        // different condition.
        m_Type->SetField("ConquerCondition", condition);
        return m_World->CreateWildlandsInstance(m_Type.Get(), x, y, 0, 0.0f, false);
    }

    // A unit of the world's unit list; the test keeps it alive.
    CUnit* Unit(int32_t owner, int32_t x, int32_t y, CUnitType* type)
    {
        m_Units.emplace_back(new CUnit(type, nullptr, nullptr));
        // The returned pointer stays good while m_Units grows, because growth moves the holders
        // and not the units themselves.
        CUnit* unit = m_Units.back().get();
        unit->SetOwner(owner);
        unit->SetSectorMapper(GetWorldSectorMapper());
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        unit->SetRegistered(true);
        m_World->AddUnit(unit);
        return unit;
    }

    int32_t Environment(int32_t x, int32_t y) const
    {
        return m_World->MapData->GetTileEnvironment(uint32_t(x), uint32_t(y));
    }

    // The wildlands player's summed claim on a tile.
    float Claim(int32_t x, int32_t y) const { return m_Territory->GetCell(x, y)->GetOwnerInfluence(WILDLANDS); }

    CTestGrid m_Grid;
    CWorld* m_World = nullptr;
    CTerritoryGrid* m_Territory = nullptr;
    CWildlandsPresentation m_Presentation;
    SmartPtr<CWildlandsType> m_Type;
    CUnitType* m_Troll = nullptr;
    std::vector<UnitPtr<CUnit>> m_Units;
};
} // namespace

TEST_F(WildlandsTest, AnAreaLaysItsTilesOutFromTheStampAndClaimsThemOnce)
{
    CWildlandsInstance* area = Place("DefeatAllCreatures");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetID(), 0);
    EXPECT_EQ(area->GetTiles().size(), 5u);
    // Stamp (local x, local y) lands on (5 + x, 4 + y); (0, 1) has no tile.
    EXPECT_EQ(area->ContainsTile(5, 4), 1);
    EXPECT_EQ(area->ContainsTile(7, 5), 1);
    EXPECT_EQ(area->ContainsTile(5, 5), 0);
    EXPECT_EQ(area->ContainsTile(8, 4), 0);
    EXPECT_EQ(m_World->GetWildlandsTileObject(6, 5), area);
    EXPECT_EQ(m_World->GetWildlandsTileObject(5, 5), nullptr);
    // The search key is the area's ID, so 0 finds this first area and 1 finds nothing.
    EXPECT_EQ(m_World->FindWildlandsTileObjectByKey(0), area);
    EXPECT_EQ(m_World->FindWildlandsTileObjectByKey(1), nullptr);
    // Beside the area's own lookup, each tile must be found on the sector mapper as an object of
    // its own, owned by the wildlands player.
    SmartPtr<CBasicGameObject> tile;
    tile.Attach(GetWorldSectorMapper()->FindObjectOfKindAtTile(7, 5, GAME_OBJECT_KIND_WILDLANDS_TILE));
    ASSERT_NE(tile.Get(), nullptr);
    EXPECT_EQ(tile->GetOwner(), WILDLANDS);
    EXPECT_EQ(m_World->GetNumWildlandsTiles(), 5);

    // One claim, however often it is asked for; the territory lays it.
    EXPECT_EQ(area->GetTerritoryClaims(), 1);
    // Argument 0 lays a claim and 1 gives it up. The area has claimed already when it was placed,
    // so neither of these two calls may raise the count.
    area->ApplyTerritory(0);
    m_World->ApplyWildlandsTerritory(0);
    EXPECT_EQ(area->GetTerritoryClaims(), 1);
    EXPECT_EQ(m_World->UpdateTerritoryOwnership(), 1);
    // A single claim is worth FLT_MAX. The grid sums, so a claim laid twice would overflow to
    // infinity and fail this exact comparison.
    EXPECT_EQ(Claim(5, 4), FLT_MAX);
    EXPECT_EQ(m_Territory->GetTileOwner(5, 4), WILDLANDS);
    // A claim is given up once; the territory is laid from the areas that
    // stand, so an area not conquered claims its land again.
    area->ApplyTerritory(1);
    area->ApplyTerritory(1);
    EXPECT_EQ(area->GetTerritoryClaims(), 0);
    m_World->UpdateTerritoryOwnership();
    EXPECT_EQ(area->GetTerritoryClaims(), 1);
    EXPECT_EQ(Claim(5, 4), FLT_MAX);
    EXPECT_EQ(m_Territory->GetTileOwner(5, 4), WILDLANDS);
}

TEST_F(WildlandsTest, BadStampsGiveNoOrFewerTilesWithWarnings)
{
    // Cells outside the 2 x 2 grid, on a taken cell, and off the map.
    MakeStamp("Stamp_Bad", 2, 2, {{0, 0}, {2, 0}, {0, -1}, {0, 0}, {1, 1}});
    m_Type->SetField("Stamp", "Stamp_Bad");
    // At (10, 10) the cells (0, 0) and (1, 1) land on (10, 10) and (11, 11). Cells (2, 0) and (0,
    // -1) lie outside the 2 x 2 grid, and the second (0, 0) is a duplicate, so two of five remain.
    CWildlandsInstance* bad = Place("DefeatAllCreatures", 10, 10);
    EXPECT_EQ(bad->GetTiles().size(), 2u);
    // Here (0, 0) lands on (11, 11) and (1, 1) on (12, 12), past the last tile of the map. The
    // first area already has a tile on (11, 11), which does not stop this one from getting its
    // own.
    CWildlandsInstance* edge = Place("DefeatAllCreatures", 11, 11);
    EXPECT_EQ(edge->GetTiles().size(), 1u);
    // Sides above the cap and a missing stamp give no tiles at all, and no
    // free tile to find.
    MakeStamp("Stamp_Huge", CWildlandsInstance::MAX_GRID_SIDE + 1, 1, {{0, 0}});
    m_Type->SetField("Stamp", "Stamp_Huge");
    EXPECT_TRUE(Place("DefeatAllCreatures", 1, 1)->GetTiles().empty());
    m_Type->SetField("Stamp", "Stamp_Missing");
    CWildlandsInstance* none = Place("DefeatAllCreatures", 1, 1);
    EXPECT_TRUE(none->GetTiles().empty());
    // Starting from 0 shows that a failed search writes -1 to both outputs instead of leaving them
    // alone.
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(none->FindRandomFreeTile(x, y), 0);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

TEST_F(WildlandsTest, EachConditionIsMetOnlyByWhatItNames)
{
    struct SCase
    {
        const char* condition;
        // Sets the area up; answers whether the first check conquers.
        std::function<bool(WildlandsTest&, CWildlandsInstance&)> arrange;
        bool conquered;
    };
    const SCase cases[] = {
        {"ClearGoodieHuts", [](WildlandsTest&, CWildlandsInstance&) { return true; }, true},
        {"DefeatAllCreatures",
         [](WildlandsTest& t, CWildlandsInstance& area) {
             // A unit of an ordinary player is no creature to be defeated, so it does not hold up
             // the conquest.
             area.AddObject(t.Unit(OTHER, 5, 4, nullptr));
             return true;
         },
         true},
        {"DefeatAllCreatures",
         [](WildlandsTest& t, CWildlandsInstance& area) {
             // AddObject enrols the unit whatever its position: (5, 4) lies outside the area of
             // this case, which starts at (0, 4), and the unit still blocks the conquest.
             area.AddObject(t.Unit(WILDLANDS, 5, 4, nullptr));
             return true;
         },
         false},
        // A troll elsewhere dying does not clear an area whose own troll lives.
        {"DefeatGuardian",
         [](WildlandsTest& t, CWildlandsInstance& area) {
             area.AddObject(t.Unit(WILDLANDS, 6, 4, t.m_Troll));
             t.Unit(WILDLANDS, 0, 0, t.m_Troll)->SetDestroyed(true, false);
             return true;
         },
         false},
        {"BuildCity", [](WildlandsTest&, CWildlandsInstance&) { return true; }, false},
        {"None", [](WildlandsTest&, CWildlandsInstance&) { return true; }, false},
    };
    // Areas are two rows high and placed two rows apart, so the six cases fill rows 0 to 11
    // without overlap. A seventh would start at y 12 and be off the map.
    int32_t placed = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.condition);
        CWildlandsInstance* area = Place(c.condition, 0, placed * 2);
        ++placed;
        c.arrange(*this, *area);
        EXPECT_EQ(area->CheckConquered(PLAYER), c.conquered ? 1 : 0);
    }
}

TEST_F(WildlandsTest, TheGuardiansDeathClearsTheLandOnce)
{
    CWildlandsInstance* area = Place("DefeatGuardian");
    CUnit* troll = Unit(WILDLANDS, 6, 4, m_Troll);
    // The troll was made after the area, so the area has to look over its tiles again to find it
    // at (6, 4).
    area->RecollectObjects();
    ASSERT_EQ(area->GetObjects().size(), 1u);
    // Creatures of a creature condition learn their area.
    EXPECT_EQ(troll->GetWildlandsKey(), area->GetID());
    area->AddVisitor(PLAYER);
    area->AddVisitor(PLAYER);
    EXPECT_EQ(area->HasVisitor(PLAYER), 1);
    // The guardian still lives, so the notice must leave the area unconquered.
    EXPECT_EQ(m_World->NotifyWildlandsByID(area->GetID(), PLAYER), 0);

    troll->SetDestroyed(true, false);
    // While the world is being cleared, a notice must conquer nothing even though the guardian is
    // dead. The same state conquers as soon as the flag is back at 0.
    m_World->IsClearing = 1;
    EXPECT_EQ(m_World->NotifyWildlandsByID(area->GetID(), PLAYER), 0);
    m_World->IsClearing = 0;
    EXPECT_EQ(m_World->NotifyWildlandsAtTile(6, 4, PLAYER), 1);
    EXPECT_EQ(m_World->GetNumConqueredWildlandsAreas(), 1);
    // Land tiles take a player's environment; the lake keeps its own.
    for (const auto& tile : std::vector<std::pair<int32_t, int32_t>>{{5, 4}, {6, 4}, {7, 4}, {7, 5}}) {
        EXPECT_EQ(Environment(tile.first, tile.second), 2);
        EXPECT_EQ(m_World->MapData->GetTileTerrainCategory(tile.first, tile.second), 0);
    }
    EXPECT_EQ(m_World->MapData->GetTileTerrainCategory(6, 5), 1);
    EXPECT_NE(Environment(6, 5), 2);
    // One effect at the centre of the valid tiles, the claim given up, the
    // objects let go, the main screen told.
    EXPECT_EQ(m_Presentation.Count("StartEffect"), 1u);
    // Laying the territory claims land again for areas not conquered, so this update proves that a
    // conquered one is passed over. The owner of its tile is then -1, no one.
    m_World->UpdateTerritoryOwnership();
    EXPECT_EQ(m_Presentation.Count("StartEffect"), 1u);
    EXPECT_EQ(Claim(6, 5), 0.0f);
    EXPECT_EQ(m_Territory->GetTileOwner(6, 5), -1);
    EXPECT_TRUE(area->GetObjects().empty());
    EXPECT_EQ(m_Presentation.m_Cleared, std::vector<int32_t>{area->GetID()});

    // A second check answers at once and changes nothing.
    EXPECT_EQ(area->CheckConquered(OTHER), 1);
    EXPECT_EQ(m_Presentation.Count("StartEffect"), 1u);
    EXPECT_EQ(area->GetTerritoryClaims(), 0);
}

TEST_F(WildlandsTest, AreasRoundTripThroughTheSavedSection)
{
    CWildlandsInstance* area = Place("DefeatAllCreatures");
    area->AddVisitor(OTHER);
    // With no objects in it, this second area is conquered at once. The saved section thus holds
    // one open and one conquered area.
    Place("ClearGoodieHuts", 0, 8)->CheckConquered(PLAYER);

    CSaveArchive writer("wildlands", 230, 1983, 1);
    ASSERT_EQ(SaveWildlandsSection(*m_World, &writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    // Both load passes below open this copy, so they read the same bytes from the start.
    const std::vector<uint8_t> saved(bytes, bytes + length);

    // The world's list holds plain pointers, so clear() alone would not give up the references.
    // The variable area is not used after this.
    for (CWildlandsInstance* old : m_World->WildlandsInstances) {
        old->Release();
    }
    m_World->WildlandsInstances.clear();
    // The check pass reads everything and makes nothing.
    CSaveArchive check("wildlands", 230, 1983, 0);
    ASSERT_EQ(check.OpenFromMemory(saved.data(), saved.size(), 0, 1), 1);
    ASSERT_EQ(LoadWildlandsSection(*m_World, &check, false), 1);
    EXPECT_TRUE(m_World->WildlandsInstances.empty());
    CSaveArchive apply("wildlands", 230, 1983, 0);
    ASSERT_EQ(apply.OpenFromMemory(saved.data(), saved.size(), 0, 1), 1);
    ASSERT_EQ(LoadWildlandsSection(*m_World, &apply, true), 1);

    ASSERT_EQ(m_World->GetNumWildlandsAreas(), 2);
    CWildlandsInstance* loaded = m_World->GetWildlandsTileObject(7, 5);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetID(), 0);
    EXPECT_EQ(loaded->PeekType(), m_Type.Get());
    EXPECT_EQ(loaded->GetTiles().size(), 5u);
    EXPECT_EQ(loaded->HasVisitor(OTHER), 1);
    // Local cell (2, 1) of the area at (5, 4) must be back at map x 5 + 2 = 7.
    EXPECT_EQ(loaded->GetGridTile(2, 1)->GetTileX(), 7);
    EXPECT_EQ(m_World->GetNumConqueredWildlandsAreas(), 1);
    SmartPtr<CBasicGameObject> tile;
    tile.Attach(GetWorldSectorMapper()->FindObjectOfKindAtTile(7, 5, GAME_OBJECT_KIND_WILDLANDS_TILE));
    EXPECT_NE(tile.Get(), nullptr);
}

TEST_F(WildlandsTest, HostileSavedRecordsAreRefusedWhole)
{
    // One area record whose sizes and tile record the case writes.
    struct SCase
    {
        const char* what;
        int32_t count;
        int32_t tiles;
        int32_t rows;
        int32_t columns;
        int32_t gridX;
        int32_t gridY;
    };
    // Each case spoils one thing and keeps the rest valid. In a 2 x 2 grid the indexes run from 0
    // to 1, so row 2 is just past the end.
    const SCase cases[] = {
        {"grid row past the grid", 1, 1, 2, 2, 2, 0},
        {"negative grid column", 1, 1, 2, 2, 0, -1},
        {"rows above the cap", 1, 1, CWildlandsInstance::MAX_GRID_SIDE + 1, 1, 0, 0},
        {"more tiles than cells", 1, 2, 1, 1, 0, 0},
        {"a hostile area count", 0x7FFFFFFF, 1, 2, 2, 0, 0},
        {"a hostile tile count", 1, 0x7FFFFFFF, 2, 2, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CSaveArchive writer("wildlands", 230, 1983, 1);
        // The record is written by hand in the order the loader reads it. A change to the layout
        // of the saved section has to be made here too, or the cases fail for the wrong reason.
        writer.WriteInt32(c.count);
        for (int32_t value : {0, 0, 5, 4, 5, 5, 4, 4}) {
            writer.WriteInt32(value);
        }
        writer.WriteString("Wild_Fen");
        writer.WriteUInt32(0);
        writer.WriteInt32(c.tiles);
        writer.WriteInt32(c.rows);
        writer.WriteInt32(c.columns);
        CWildlandsTileObject tile(c.gridX, c.gridY);
        // Just one tile record follows, whatever count was written before it.
        tile.Save(&writer);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        writer.GetBuffer(&bytes, &length);
        CSaveArchive reader("wildlands", 230, 1983, 0);
        ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
        // Even the pass that makes nothing must refuse the record, so bad data is found before a
        // pass that applies it.
        EXPECT_EQ(LoadWildlandsSection(*m_World, &reader, false), 0);
        EXPECT_TRUE(reader.HasError());
        EXPECT_TRUE(m_World->WildlandsInstances.empty());
    }
}

TEST_F(WildlandsTest, ARandomTileComesFromAnAreaThatHasOne)
{
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(m_World->PickRandomWildlandsTile(x, y), 0);
    EXPECT_EQ(x, -1);
    // Only the second area has land with nothing on it.
    m_Type->SetField("Stamp", "Stamp_Missing");
    Place("DefeatAllCreatures", 1, 1);
    m_Type->SetField("Stamp", "Stamp_Fen");
    CWildlandsInstance* area = Place("DefeatAllCreatures", 5, 4);
    // The pick is random, so it is drawn several times; each draw must pass over the first area,
    // which has no tiles.
    for (int32_t draw = 0; draw < 4; ++draw) {
        ASSERT_EQ(m_World->PickRandomWildlandsTile(x, y), 1);
        EXPECT_EQ(area->ContainsTile(x, y), 1);
        EXPECT_FALSE(x == 6 && y == 5);   // the lake
    }
}

TEST_F(WildlandsTest, AnAreaMadeBeforeTheWildlandsPlayerClaimsOnceThePlayerExists)
{
    // With -1 there is no wildlands player, so the area gets its tiles but has no one to claim
    // them for.
    m_World->WildlandsPlayerIndex = -1;
    CWildlandsInstance* area = Place("DefeatAllCreatures");
    EXPECT_EQ(area->GetTerritoryClaims(), 0);
    EXPECT_EQ(m_Territory->GetTileOwner(area->GetGridTile(0, 0)->GetTileX(), area->GetGridTile(0, 0)->GetTileY()), -1);
    m_World->WildlandsPlayerIndex = WILDLANDS;
    // This call makes up for the missed claim and also hands the existing tile objects to the
    // wildlands player.
    m_World->ApplyWildlandsTerritory(0);
    EXPECT_EQ(area->GetTerritoryClaims(), 1);
    EXPECT_EQ(area->GetGridTile(0, 0)->GetOwner(), WILDLANDS);
}
