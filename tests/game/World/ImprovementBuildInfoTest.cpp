/*
 * Tests the record that asks for an improvement to be built: how it packs its tile, picks a
 * direction, survives an archive and finds its owner's building style. The fixture supplies a
 * small map, two improvement types and two players, and its Request helper makes the records that
 * most tests start from. Two tests send a record through bytes: one damages a saved archive and
 * expects the load to fail, the other passes an event from writer to receiver and checks what is
 * accepted for each sender.
 */
#include "WorldTestSupport.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Objects/ImprovementTestTypes.h"

#include "engine/Core/SaveArchive.h"
#include "game/Events/OrvaneEventData.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Player/Player.h"
#include "game/World/ImprovementBuildInfo.h"

#include "game/Defs/FactionConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Writers, readers and the header probe here share this pair, so a load sees the layout that was
// saved.
constexpr int32_t VERSION = 230;
constexpr int32_t BUILD = 1;

// Runs the callback on a writing archive (last argument 1; readers pass 0) and returns a copy of
// the buffer, header included. The copy is made before the local archive is destroyed.
std::vector<uint8_t> Bytes(const std::function<void(CSaveArchive&)>& write)
{
    CSaveArchive archive("build request test", VERSION, BUILD, 1);
    write(archive);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// A world of two players on a 6 x 6 map of land with water at (3, 1) and
// (4, 2); the types "Harbor" and "Dock" cover whole tiles.
class ImprovementBuildInfoTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        std::vector<std::string> rows(6, "LLLLLL");
        // Rows are indexed by y, then x: rows[1][3] is tile (3, 1).
        rows[1][3] = 'W';
        rows[2][4] = 'W';
        m_Grid.Build(rows);
        // The fixture's grid holds this map too, so an extra reference is taken for the pointer
        // given to the world.
        m_Grid.Map().AddRef();
        m_World->MapData = &m_Grid.Map();
        m_Types.Add("Harbor", 15);
        m_Types.Add("Dock", 15);
        // These become players 0 and 1, the owners and senders that the tests name.
        m_World->AddPlayer(new CPlayer());
        m_World->AddPlayer(new CPlayer());
    }

    CImprovementBuildInfo Request(const char* type, int32_t x, int32_t y)
    {
        // Owner is player 1. Direction 5 is none of the values the harbor lookup gives in these
        // tests (-1, 0, 2, 3), so a 5 read back means the given direction was kept.
        CImprovementBuildInfo request(1, type);
        request.SetTile(x, y, SubTileData(15), 5);
        return request;
    }

    CTestGrid m_Grid;
    CTestImprovementTypes m_Types;
};
} // namespace

TEST_F(ImprovementBuildInfoTest, TilesPackColumnLowRowHigh)
{
    // The cast selects the constructor taking a type pointer over the one taking a type name.
    CImprovementBuildInfo request(0, static_cast<CImprovementType*>(nullptr));
    request.SetTile(5, 7, SubTileData(1), 2);
    // 7 * 65536 + 5 = 458757: the row is in the upper 16 bits and the column in the lower 16.
    EXPECT_EQ(request.Tiles[0], 458757u);
    EXPECT_EQ(request.GetTileX(), 5);
    EXPECT_EQ(request.GetTileY(), 7);
    EXPECT_EQ(request.Direction, 2);
    // No tile: the halves of -1 read back as -1, not 65535.
    request.SetTile(-1, -1, SubTileData(1), 0);
    EXPECT_EQ(request.GetTileX(), -1);
    EXPECT_EQ(request.GetTileY(), -1);
}

TEST_F(ImprovementBuildInfoTest, HarborFacesTheWaterTheLaterSideWinning)
{
    // (3, 2): water north (3, 1) and east (4, 2): east, 3, wins.
    EXPECT_EQ(m_World->GetHarborDirection(3, 2), 3);
    // (3, 0): water only south at (3, 1).
    EXPECT_EQ(m_World->GetHarborDirection(3, 0), 2);
    // (4, 3): water only north at (4, 2).
    EXPECT_EQ(m_World->GetHarborDirection(4, 3), 0);
    // -1 means that no neighbouring tile is water.
    EXPECT_EQ(m_World->GetHarborDirection(0, 5), -1);
    // A map corner asks no tile off the map.
    EXPECT_EQ(m_World->GetHarborDirection(0, 0), -1);

    EXPECT_EQ(Request("Harbor", 3, 2).Direction, 3);
    EXPECT_EQ(Request("Harbor", 4, 3).Direction, 0);
    EXPECT_EQ(Request("Harbor", 0, 5).Direction, -1);
    // Only the exact name faces water; other types keep the given direction.
    EXPECT_EQ(Request("Dock", 3, 2).Direction, 5);

    // A placement copies the tiles and faces the harbour's water again.
    CImprovementBuildInfo harbor = Request("Harbor", 0, 5);
    CImprovementBuildInfo placement = Request("Dock", 4, 3);
    placement.PlacementWord = 9;
    // The harbor starts with -1 and the placement carries 5, yet the result is 0: the receiving
    // record keeps its own type, and the direction is worked out from the new tile (4, 3), with
    // water to the north.
    harbor.SetPlacement(placement);
    EXPECT_EQ(harbor.GetTileX(), 4);
    EXPECT_EQ(harbor.GetTileY(), 3);
    EXPECT_EQ(harbor.PlacementWord, 9);
    EXPECT_EQ(harbor.Direction, 0);
}

TEST_F(ImprovementBuildInfoTest, ArchiveFormRoundTripsAndCopiesHoldTheType)
{
    CImprovementBuildInfo request = Request("Harbor", 3, 2);
    request.Name = "North Quay";
    request.ColorIndex = 6;
    request.Built = 1;
    request.LabourDone = 12;
    request.ObjectID = 44;
    request.CostsPaid = 1;
    request.Replace = 1;
    request.Facing = 3;
    request.FlagWord = 7;
    const std::vector<uint8_t> bytes = Bytes([&](CSaveArchive& archive) { request.Save(&archive); });

    CSaveArchive reader("build request test", VERSION, BUILD, 0);
    ASSERT_TRUE(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1));
    CImprovementBuildInfo read;
    ASSERT_EQ(read.Load(&reader), 1);
    EXPECT_EQ(read.GetType(), request.GetType());
    EXPECT_EQ(read.Name, "North Quay");
    EXPECT_EQ(read.Tiles, request.Tiles);
    EXPECT_EQ(read.SubTiles, request.SubTiles);
    EXPECT_EQ(read.DesignSubTiles, SubTileData(15));
    EXPECT_EQ(read.Direction, 3);
    EXPECT_EQ(read.ColorIndex, 6);
    EXPECT_EQ(read.LabourDone, 12u);
    EXPECT_EQ(read.ObjectID, 44);
    EXPECT_EQ(read.Facing, 3);
    EXPECT_EQ(read.FlagWord, 7);
    // With each flag 0 or 1, a sum of 3 means that all three came back set.
    EXPECT_EQ(read.Built + read.CostsPaid + read.Replace, 3);
    // The same bytes again.
    EXPECT_EQ(Bytes([&](CSaveArchive& archive) { read.Save(&archive); }), bytes);

    // A copy outlives the original with its own reference on the type.
    CImprovementBuildInfo copy(read);
    read.SetType(nullptr);
    ASSERT_NE(copy.GetType(), nullptr);
    EXPECT_STREQ(copy.GetTypeName(), "Harbor");
}

TEST_F(ImprovementBuildInfoTest, DamagedRequestsAreRefusedWhole)
{
    CImprovementBuildInfo request = Request("Dock", 1, 1);
    const std::vector<uint8_t> good = Bytes([&](CSaveArchive& archive) { request.Save(&archive); });
    // Owner, name, type name, colour, position (3), direction, then the
    // tile count: its offset after the header.
    const auto tileCountOffset = [&]() {
        // An archive with nothing written to it holds just the header, so its length is where the
        // record begins.
        CSaveArchive probe("build request test", VERSION, BUILD, 1);
        const uint8_t* bytes = nullptr;
        size_t header = 0;
        probe.GetBuffer(&bytes, &header);
        return header + 4 + (4 + 0) + (4 + 4) + 4 + 12 + 4;
    }();
    struct SCase
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const SCase cases[] = {
        {"five tiles", [&](std::vector<uint8_t>& b) { b[tileCountOffset] = 5; }},
        {"five sub-tiles", [&](std::vector<uint8_t>& b) { b[tileCountOffset + 4 + 32] = 5; }},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 6); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so the damage does not add up.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        CTestLog log;
        CSaveArchive reader("build request test", VERSION, BUILD, 0);
        ASSERT_TRUE(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1));
        // Owner 3 differs from the saved owner, 1. The owner comes first in the bytes, ahead of
        // all the damage, so finding 3 afterwards shows that Load stores nothing until the whole
        // record has been read.
        CImprovementBuildInfo read(3, static_cast<CImprovementType*>(nullptr));
        EXPECT_EQ(read.Load(&reader), 0);
        EXPECT_TRUE(reader.HasError());
        EXPECT_EQ(read.Owner, 3) << "a refused request leaves the record as it was";
        EXPECT_NE(log.Read().find("ERROR: CImprovementBuildInfo::Load"), std::string::npos);
    }
}

TEST_F(ImprovementBuildInfoTest, TheHostDecidesWhatAClientsBuildRequestMayClaim)
{
    CImprovementBuildInfo request = Request("Dock", 2, 2);
    // All three claims are set, so a sum of 0 later shows that the receiver cleared them.
    request.Built = 1;
    request.CostsPaid = 1;
    request.Replace = 1;
    struct SCase
    {
        const char* name;
        int32_t sender;
        int32_t accepted;
        int32_t claims;   // built + costs paid + replace as read
    };
    const SCase cases[] = {
        {"this machine's own request stands", COrvaneEventData::LOCAL_SENDER, 1, 3},
        {"the owner's client pays and builds", 1, 1, 0},
        {"another player's client is refused", 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEventData_BuildWildImprovement record;
        ASSERT_EQ(record.WriteBuildRequest(request), 1);
        uint8_t* wire = nullptr;
        uint32_t length = 0;
        ASSERT_EQ(record.Serialize(&wire, &length), 1);
        CEventData_BuildWildImprovement received;
        ASSERT_EQ(received.Deserialize(wire, length), 1);
        record.FreeSerialized(wire);
        // The sender is set on the received record after the bytes are read, so the same request
        // is judged differently by who sent it.
        received.SetSenderPlayer(c.sender);
        CTestLog log;
        CImprovementBuildInfo read;
        EXPECT_EQ(received.ReadBuildRequest(read), c.accepted);
        // A refused request is checked by its log line alone; its claims value in the table is not
        // used.
        if (c.accepted != 0) {
            EXPECT_EQ(read.Built + read.CostsPaid + read.Replace, c.claims);
            EXPECT_EQ(read.GetTileX(), 2);
        } else {
            EXPECT_NE(log.Read().find("ERROR: CEventData_BuildWildImprovement: player 0 asked to build for player 1"),
                      std::string::npos);
        }
    }
}

// The owner's faction names the art style, a later "BuildingStyle" over an
// earlier one; no owner player, no faction, or a faction naming no style
// gives none.
TEST_F(ImprovementBuildInfoTest, OwnerBuildingStyleComesFromTheFaction)
{
    // Not in the faction list: the players' references alone keep them.
    auto makeFaction = [](const std::vector<const char*>& styles) {
        // Returns a raw pointer that the caller must hand to SetFaction, since the player's
        // reference is what keeps the faction alive.
        CFactionConfig* faction = new CFactionConfig();
        faction->SetKeepAlive(0);
        faction->SetInternalName("Kingdom", 1);
        for (const char* style : styles) {
            faction->SetField("BuildingStyle", style);
        }
        return faction;
    };
    CImprovementBuildInfo request = Request("Dock", 1, 1);
    // The style is looked up at each call, so changing Owner on this one request is enough to
    // reach every case.
    request.Owner = 0;
    EXPECT_EQ(request.GetOwnerBuildingStyle(), nullptr) << "no faction";

    m_World->GetPlayer(0)->SetFaction(makeFaction({"Timber", "Stone"}), 0);
    m_World->GetPlayer(1)->SetFaction(makeFaction({}), 0);
    // Stops the test on null before the string comparison below.
    ASSERT_NE(request.GetOwnerBuildingStyle(), nullptr);
    EXPECT_STREQ(request.GetOwnerBuildingStyle(), "Stone");
    request.Owner = 1;
    EXPECT_EQ(request.GetOwnerBuildingStyle(), nullptr) << "no style named";
    // Only players 0 and 1 exist, so 7 must give null and not read past the players.
    request.Owner = 7;
    EXPECT_EQ(request.GetOwnerBuildingStyle(), nullptr) << "no such player";
}
