/*
 * Sends a move record through its own serializer and back, turns malformed bytes away, and makes a
 * blank record through the game centre's row. EncodeMoveRecord supplies the bytes for the first
 * two tests, which open a CScopedTestWorld beforehand because reading the bytes has to find the
 * unit again. Reference counts on that unit show when a record holds it and when it has let go.
 */
#include "game/Events/EventData_OnMoveIntoTile.h"

#include "engine/Core/SmartPtr.h"
#include "game/Events/GameEventCenter.h"
#include "tests/game/Objects/ObjectsTestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// The buffer stays the record's to free, so its bytes are copied before FreeSerialized and callers
// own a plain vector.
std::vector<uint8_t> EncodeMoveRecord(const CEventData_OnMoveIntoTile& record)
{
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(record.Serialize(&bytes, &length), 1);
    std::vector<uint8_t> copy(bytes, bytes + length);
    record.FreeSerialized(bytes);
    return copy;
}
}

TEST(EventDataOnMoveIntoTile, RoundTripResolvesTheObject)
{
    CScopedTestWorld world;
    CUnit* unit = world.AddUnit(42, 1);
    std::vector<uint8_t> bytes;
    {
        CEventData_OnMoveIntoTile sent(unit, 6, 7);
        // One reference is the world's and one the record's; leaving the inner scope destroys the
        // record and brings the count back to 1.
        EXPECT_EQ(unit->GetRefCount(), 2);
        bytes = EncodeMoveRecord(sent);
    }
    EXPECT_EQ(unit->GetRefCount(), 1);
    ASSERT_EQ(bytes.size(), 20u);

    CEventData_OnMoveIntoTile received;
    EXPECT_EQ(received.GetColumn(), -1);
    ASSERT_EQ(received.Deserialize(bytes.data(), uint32_t(bytes.size())), 1);
    EXPECT_EQ(received.GetColumn(), 6);
    EXPECT_EQ(received.GetRow(), 7);
    EXPECT_EQ(received.GetObject(), unit);
    EXPECT_EQ(unit->GetRefCount(), 2);
}

TEST(EventDataOnMoveIntoTile, BadBytesAreRefused)
{
    CScopedTestWorld world;
    CEventData_OnMoveIntoTile blank;
    const std::vector<uint8_t> withoutObject = EncodeMoveRecord(blank);
    ASSERT_EQ(withoutObject.size(), 12u);

    struct SCase { const char* name; std::vector<uint8_t> bytes; int read; };
    std::vector<uint8_t> badFlag = withoutObject;
    // Offset 8 is the flag, after column and row at four bytes each. With no object the record
    // ends there at 12 bytes; an object adds eight more, which gives the 20 of the round trip.
    badFlag[8] = 2;
    std::vector<uint8_t> trailing = withoutObject;
    trailing.push_back(0);
    const SCase cases[] = {
        {"no object", withoutObject, 1},
        {"cut short", std::vector<uint8_t>(withoutObject.begin(), withoutObject.begin() + 10), 0},
        {"flag neither 0 nor 1", badFlag, 0},
        {"trailing byte", trailing, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEventData_OnMoveIntoTile record;
        EXPECT_EQ(record.Deserialize(c.bytes.data(), uint32_t(c.bytes.size())), c.read);
        EXPECT_EQ(record.GetObject(), nullptr);
    }
}

// A record received from the network is rebuilt through its row's factory,
// which the game centre gives the row when it is made.
TEST(EventDataOnMoveIntoTile, TheGameCentreGivesItsRowAFactory)
{
    CreateGameEventCenter();
    const int32_t index = CGameEventCenter::FindEventIndex(CEventData_OnMoveIntoTile::EVENT_NAME);
    CEventData* record = CGameEventCenter::CreateEventData(index);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(dynamic_cast<CEventData_OnMoveIntoTile*>(record), nullptr);
    EXPECT_EQ(record->GetRecordIndex(), index);
    delete record;
    DestroyGameEventCenter();
}
