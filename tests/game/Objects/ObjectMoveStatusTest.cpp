/*
 * Checks the record that carries an object's move between peers: its defaults, its wire form, its
 * test for motion and its way from one object to another. One filled record feeds the wire tests,
 * which turn it into bytes, read single words and parse it back. Damaged copies of the same bytes
 * must be refused without touching the reader. The last test captures a real object and applies
 * the status to a second one under a client's game context.
 */
#include "game/Objects/ObjectMoveStatus.h"

#include "engine/Core/MemBuffer.h"
#include "engine/Core/SmartPtr.h"
#include "game/World/IGameContext.h"
#include "game/Objects/MobileObject.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Fills the fields with values unlike the defaults, so that one lost on the wire shows up as a
// mismatch. The three path tiles also fix the record's length, which the wire tests count on.
CObjectMoveStatus MakeStatus()
{
    CObjectMoveStatus status;
    status.SetPosition(SVector3{150.0f, 250.0f, 3.5f});
    status.SetRotation(SVector3{0.0f, 0.785f, 0.0f});
    status.SetDestination(7, 9);
    status.SetInterpolatedPosition(SVector3{1.0f, -2.0f, 0.0f});
    status.SetRotationOffset(SVector3{0.0f, 3.0f, 0.0f});
    status.SetTargetChanged(1);
    status.SetPath({CGridPoint(2, 3), CGridPoint(3, 4), CGridPoint(4, 5)});
    status.SetMoveMode(3);
    status.SetOrderState(5);
    status.SetReservedSector(11);
    status.SetRoamArea(6, 7, 2);
    status.SetMovesLeft(17);
    status.SetUnitField(42);
    status.SetSightRefresh(1);
    status.SetStepInProgress(1);
    return status;
}

void ExpectSameVector(const SVector3& a, const SVector3& b)
{
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, b.z);
}

// Compares field by field through the getters, so a field added to the record needs a line here
// and a value in MakeStatus, or the round trip won't cover it.
void ExpectSameStatus(const CObjectMoveStatus& a, const CObjectMoveStatus& b)
{
    ExpectSameVector(a.GetPosition(), b.GetPosition());
    ExpectSameVector(a.GetRotation(), b.GetRotation());
    EXPECT_EQ(a.GetDestinationX(), b.GetDestinationX());
    EXPECT_EQ(a.GetDestinationY(), b.GetDestinationY());
    ExpectSameVector(a.GetInterpolatedPosition(), b.GetInterpolatedPosition());
    ExpectSameVector(a.GetRotationOffset(), b.GetRotationOffset());
    EXPECT_EQ(a.GetTargetChanged(), b.GetTargetChanged());
    EXPECT_EQ(a.GetPath(), b.GetPath());
    EXPECT_EQ(a.GetMoveMode(), b.GetMoveMode());
    EXPECT_EQ(a.GetOrderState(), b.GetOrderState());
    EXPECT_EQ(a.GetReservedSector(), b.GetReservedSector());
    EXPECT_EQ(a.GetRoamCentreX(), b.GetRoamCentreX());
    EXPECT_EQ(a.GetRoamCentreY(), b.GetRoamCentreY());
    EXPECT_EQ(a.GetRoamRadius(), b.GetRoamRadius());
    EXPECT_EQ(a.GetMovesLeft(), b.GetMovesLeft());
    EXPECT_EQ(a.GetUnitField(), b.GetUnitField());
    EXPECT_EQ(a.GetSightRefresh(), b.GetSightRefresh());
    EXPECT_EQ(a.GetStepInProgress(), b.GetStepInProgress());
}

// The bytes are copied out while the local buffer still lives, so callers may cut and patch the
// result freely.
std::vector<uint8_t> ToBytes(const CObjectMoveStatus& status)
{
    MemBuffer buffer;
    EXPECT_EQ(status.Serialize(buffer), 1);
    uint8_t* data = nullptr;
    size_t length = 0;
    buffer.GetData(&data, &length);
    return std::vector<uint8_t>(data, data + length);
}

// A client of a networked game: it takes the host's moves and plans nothing.
class CClientContext : public IGameContext
{
public:
    // The game type is what makes this context a client; ApplyMoveStatus runs while it is
    // installed.
    int32_t GetGameType() const override { return GAME_NETWORKED; }
};

// The index counts four-byte words, not bytes, and must lie inside the record. Copying avoids
// reading an integer through a pointer of another type.
int32_t WordAt(const std::vector<uint8_t>& bytes, size_t index)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + index * 4, 4);
    return value;
}
} // namespace

TEST(ObjectMoveStatus, DefaultsMarkEverythingUnset)
{
    const CObjectMoveStatus status;
    ExpectSameVector(status.GetPosition(), SVector3{-1.0f, -1.0f, -1.0f});
    EXPECT_FALSE(status.HasDestination());
    EXPECT_EQ(status.GetRoamCentreX(), -1);
    EXPECT_EQ(status.GetRoamCentreY(), -1);
    EXPECT_EQ(status.GetReservedSector(), -1);
    EXPECT_EQ(status.GetUnitField(), -1);
    EXPECT_EQ(status.GetMovesLeft(), 0);
    EXPECT_FALSE(status.HasPath());
    EXPECT_FALSE(status.HasTargetMotion());
}

TEST(ObjectMoveStatus, WireFormRoundTripsInItsFieldOrder)
{
    const CObjectMoveStatus status = MakeStatus();
    const std::vector<uint8_t> bytes = ToBytes(status);
    // 25 fixed words, one word for the path count and two for each of three tiles make 32 words,
    // or 128 bytes. A new fixed field moves the count and the path, and with them the offsets used
    // in these tests.
    ASSERT_EQ(bytes.size(), (25u + 1u + 3u * 2u) * 4u);
    // The order peers rely on: modes and tiles first, then the floats, the
    // flags and the path.
    EXPECT_EQ(WordAt(bytes, 0), 3);     // move mode
    EXPECT_EQ(WordAt(bytes, 1), 5);     // order state
    EXPECT_EQ(WordAt(bytes, 2), 11);    // reserved sector
    EXPECT_EQ(WordAt(bytes, 3), 42);    // unit field
    EXPECT_EQ(WordAt(bytes, 4), 7);     // destination x
    EXPECT_EQ(WordAt(bytes, 9), 17);    // moves left
    EXPECT_EQ(WordAt(bytes, 25), 3);    // path tiles
    // Tiles start at word 26, so the third one's x is at 26 + 2 * 2 = 30.
    EXPECT_EQ(WordAt(bytes, 30), 4);    // last tile x

    MemBuffer in(bytes.data(), bytes.size(), 0);
    CObjectMoveStatus read;
    ASSERT_EQ(read.Deserialize(in), 1);
    ExpectSameStatus(read, status);

    const CObjectMoveStatus copy(status);
    ExpectSameStatus(copy, status);
}

// A cut or hostile record is refused whole and the record keeps its state.
TEST(ObjectMoveStatus, BadWireFormLeavesTheRecordUnchanged)
{
    const std::vector<uint8_t> good = ToBytes(MakeStatus());
    struct SCase
    {
        const char* name;
        size_t keep;            // bytes kept
        int32_t pathCount;      // written over the count; 0 keeps it
    };
    // The cuts fall at different stages of reading: 40 bytes end after ten fixed words, 100 bytes
    // hold the fixed fields but no count, and four bytes less than the whole leave the last tile
    // without its y. A count of 4 asks for 32 bytes of path where 24 remain. The largest count
    // times eight bytes a tile doesn't fit in 32 bits, so a length check done in 32 bits would
    // wrap.
    const SCase cases[] = {
        {"empty", 0, 0},
        {"cut in the fixed fields", 40, 0},
        {"cut before the count", 25 * 4, 0},
        {"cut in the path", good.size() - 4, 0},
        {"count beyond the bytes", good.size(), 4},
        {"negative count", good.size(), -1},
        {"hostile count", good.size(), 0x7FFFFFFF},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(good.begin(), good.begin() + ptrdiff_t(c.keep));
        // Only cases that keep the full length set a count, as this write at byte 100 would run
        // past a shortened copy.
        if (c.pathCount != 0) {
            std::memcpy(bytes.data() + 25 * 4, &c.pathCount, 4);
        }
        bytes.push_back(0);   // storage even for the empty case; not part of the record
        CTestLog log;
        // Borrowed, so that the buffer ends where the record does.
        MemBuffer in(bytes.data(), bytes.size() - 1, 0);
        CObjectMoveStatus read;
        // Moves left is word 9, so the 40-byte case still contains its 17. Finding 99 afterwards
        // shows that nothing is stored before the whole record has been accepted.
        read.SetMovesLeft(99);
        EXPECT_EQ(read.Deserialize(in), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        EXPECT_EQ(read.GetMovesLeft(), 99);
        EXPECT_FALSE(read.HasPath());
    }
}

TEST(ObjectMoveStatus, TargetMotion)
{
    struct SCase
    {
        const char* name;
        int32_t changed;
        SVector3 interpolated;
        bool motion;
    };
    // The threshold of 0.0001 itself counts as motion, and the sign doesn't matter. Each axis is
    // weighed alone: the second case has a length of about 0.000103, yet it is at rest because
    // neither part reaches the threshold.
    const SCase cases[] = {
        {"at rest", 0, {0.0f, 0.0f, 0.0f}, false},
        {"below the threshold", 0, {0.00005f, -0.00009f, 0.0f}, false},
        {"offset on the ground", 0, {0.0f, -0.0001f, 0.0f}, true},
        {"offset in height", 0, {0.0f, 0.0f, 0.5f}, true},
        {"target changed", 1, {0.0f, 0.0f, 0.0f}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CObjectMoveStatus status;
        status.SetTargetChanged(c.changed);
        status.SetInterpolatedPosition(c.interpolated);
        EXPECT_EQ(status.HasTargetMotion(), c.motion);
    }
}

// Captured from an object and applied to another, the status carries the
// move: destination, path and moves, without the receiver planning.
TEST(ObjectMoveStatus, CapturedStatusAppliesTheMoveToAnotherObject)
{
    // A plain mobile object is used as the source, so the unit-only field must come out as -1.
    SmartPtr<CMobileGameObject> source(new CMobileGameObject());
    source->SetPosition(SVector3{350.0f, 450.0f, 0.0f});
    source->SetMovesLeft(-5);
    source->SetPathSteps({CGridPoint(4, 4), CGridPoint(5, 4)});
    source->SetRoamAreaFields(3, 4, 0);
    const CObjectMoveStatus captured(*source);
    EXPECT_EQ(captured.GetMovesLeft(), 0);   // negative moves are not sent
    EXPECT_EQ(captured.GetUnitField(), -1);  // not a unit
    EXPECT_EQ(captured.GetSightRefresh(), 0);
    EXPECT_EQ(captured.GetPath().size(), 2u);

    // The captured record is const, so the destination and the moves are set on a copy. The
    // destination (5, 4) matches the last tile of the captured path.
    CObjectMoveStatus status = captured;
    status.SetDestination(5, 4);
    status.SetMovesLeft(12);
    CClientContext client;
    // The context has to be in place before the status is applied. It points to a local object, so
    // it is taken down again before that goes out of scope.
    SetGameContext(&client);
    SmartPtr<CMobileGameObject> target(new CMobileGameObject());
    target->ApplyMoveStatus(status);
    SetGameContext(nullptr);
    EXPECT_FLOAT_EQ(target->GetPosition().x, 350.0f);
    // An x of 350 falls in tile 3, which fits tiles 100 units wide.
    EXPECT_EQ(target->GetTileX(), 3);
    EXPECT_EQ(target->GetDestination(), CGridPoint(5, 4));
    EXPECT_EQ(target->GetPath(), status.GetPath());
    // The path is taken over as sent and left waiting, while the move mode stays at none: the
    // receiver has the route but hasn't started a move of its own.
    EXPECT_TRUE(target->IsPathPending());
    EXPECT_EQ(target->GetMovesLeft(), 12);
    EXPECT_EQ(target->GetMoveModeCode(), CMobileGameObject::MOVE_MODE_NONE);
}
