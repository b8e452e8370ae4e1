/*
 * Takes a snapshot of a mobile object's movement and carries it between machines as a flat record
 * of 32-bit words. The constructor copies the state from the object, Serialize writes it and
 * Deserialize reads it back in the same field order, so a change to one must be made in the other.
 * The fixed part takes 104 bytes, path count included, and each path tile adds 8: three tiles make
 * 128. Writers gather success in one result, while the reader remembers its first failure.
 */
#include "game/Objects/ObjectMoveStatus.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/MemBuffer.h"
#include "game/Objects/MobileObject.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int32_t UNIT_KIND = 2;

// The wire form is little-endian whatever the machine.
int WriteWord(MemBuffer& buffer, uint32_t word)
{
    // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
    const uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    const size_t before = buffer.GetPosition();
    buffer.Write(bytes, sizeof(bytes));
    // Success is judged by how far the position moved, so anything short of the full four bytes
    // counts as a failure.
    return buffer.GetPosition() == before + sizeof(bytes) ? 1 : 0;
}

int WriteInt(MemBuffer& buffer, int32_t value)
{
    return WriteWord(buffer, uint32_t(value));
}

int WriteFloat(MemBuffer& buffer, float value)
{
    uint32_t word = 0;
    // Copies the bit pattern, so the value arrives exactly as it was and no conversion to a whole
    // number takes place.
    std::memcpy(&word, &value, sizeof(word));
    return WriteWord(buffer, word);
}

int WriteVector(MemBuffer& buffer, const SVector3& v)
{
    return WriteFloat(buffer, v.x) & WriteFloat(buffer, v.y) & WriteFloat(buffer, v.z);
}

// Reads stop at the first failure: every later read answers false at once,
// so one test at the end tells whether the record was whole.
class CWireReader
{
public:
    explicit CWireReader(MemBuffer& buffer) : m_Buffer(buffer) {}

    // A failed read leaves the word at 0. The Read overloads can therefore ignore the answer:
    // their value becomes zero and m_Ok keeps the failure for the caller's later test.
    bool ReadWord(uint32_t& word)
    {
        word = 0;
        uint8_t bytes[4] = {0, 0, 0, 0};
        if (!m_Ok || m_Buffer.Read(bytes, sizeof(bytes)) == nullptr) {
            m_Ok = false;
            return false;
        }
        // Each byte is widened to uint32_t before the shift; as a plain int, a high byte of 0x80
        // or more would be shifted into the sign bit.
        word = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
               (uint32_t(bytes[3]) << 24);
        return true;
    }
    void Read(int32_t& value)
    {
        uint32_t word = 0;
        ReadWord(word);
        value = int32_t(word);
    }
    void Read(float& value)
    {
        uint32_t word = 0;
        ReadWord(word);
        std::memcpy(&value, &word, sizeof(value));
    }
    void Read(SVector3& v)
    {
        Read(v.x);
        Read(v.y);
        Read(v.z);
    }
    // Bytes the buffer's storage can still give.
    size_t GetRemaining() const
    {
        // The comparison comes first because the subtraction is unsigned and would wrap to a huge
        // size if the position were past the capacity.
        return m_Buffer.GetCapacity() > m_Buffer.GetPosition() ? m_Buffer.GetCapacity() - m_Buffer.GetPosition()
                                                                : 0;
    }
    bool IsOk() const { return m_Ok; }
    void Fail() { m_Ok = false; }

private:
    MemBuffer& m_Buffer;
    bool m_Ok = true;
};
} // namespace

CObjectMoveStatus::CObjectMoveStatus() = default;

CObjectMoveStatus::CObjectMoveStatus(const CMobileGameObject& object)
{
    m_Position = object.GetPosition();
    m_Rotation = object.GetRotation();
    const CGridPoint destination = object.GetDestination();
    m_DestinationX = destination.m_X;
    m_DestinationY = destination.m_Y;
    m_InterpolatedPosition = object.GetInterpolatedPosition();
    m_RotationOffset = object.GetRotationOffset();
    m_TargetChanged = object.GetTargetChanged() ? 1 : 0;
    m_Path = object.GetPath();
    m_MoveMode = object.GetMoveModeCode();
    m_OrderState = object.GetOrderState();
    m_ReservedSector = object.GetReservedSector();
    const CGridPoint centre = object.GetRoamCentre();
    m_RoamCentreX = centre.m_X;
    m_RoamCentreY = centre.m_Y;
    m_RoamRadius = object.GetRoamRadius();
    SetMovesLeft(object.GetMovesLeft());
    // Only units have this value; other kinds carry -1 in its place, so the record keeps the same
    // layout for both.
    m_UnitField = object.GetKind() == UNIT_KIND ? object.GetMoveStatusUnitField() : -1;
    m_SightRefresh = 0;
    m_StepInProgress = object.IsMovingAlongPath() ? 1 : 0;
}

int CObjectMoveStatus::Deserialize(MemBuffer& buffer)
{
    // Everything is read into a local status and moved over at the end, so a bad record leaves
    // this object as it was. The buffer's position has still advanced by then.
    CObjectMoveStatus read;
    CWireReader reader(buffer);
    reader.Read(read.m_MoveMode);
    reader.Read(read.m_OrderState);
    reader.Read(read.m_ReservedSector);
    reader.Read(read.m_UnitField);
    reader.Read(read.m_DestinationX);
    reader.Read(read.m_DestinationY);
    reader.Read(read.m_RoamCentreX);
    reader.Read(read.m_RoamCentreY);
    reader.Read(read.m_RoamRadius);
    reader.Read(read.m_MovesLeft);
    reader.Read(read.m_Position);
    reader.Read(read.m_InterpolatedPosition);
    reader.Read(read.m_Rotation);
    reader.Read(read.m_RotationOffset);
    reader.Read(read.m_TargetChanged);
    reader.Read(read.m_SightRefresh);
    reader.Read(read.m_StepInProgress);
    // Each tile needs two words, so a count of 3 is accepted only if at least 24 bytes remain.
    int32_t count = 0;
    reader.Read(count);
    // Must come before the count is used: a failed read gives 0, which would otherwise pass for an
    // empty path.
    if (!reader.IsOk()) {
        EchoDebugMessage("ERROR: CObjectMoveStatus::Deserialize: record cut short, move status ignored");
        return 0;
    }
    // Checked before anything is allocated for it: a peer's count may lie.
    if (count < 0 || uint32_t(count) > MAX_PATH_TILES || size_t(count) * 8 > reader.GetRemaining()) {
        EchoDebugMessage("ERROR: CObjectMoveStatus::Deserialize: bad path tile count %d, move status ignored",
                         int(count));
        return 0;
    }
    for (int32_t i = 0; i < count && reader.IsOk(); ++i) {
        CGridPoint tile;
        reader.Read(tile.m_X);
        reader.Read(tile.m_Y);
        read.m_Path.push_back(tile);
    }
    if (!reader.IsOk()) {
        EchoDebugMessage("ERROR: CObjectMoveStatus::Deserialize: path cut short, move status ignored");
        return 0;
    }
    // A negative number of moves is raised to 0 and does not reject the record.
    if (read.m_MovesLeft < 0) {
        read.m_MovesLeft = 0;
    }
    *this = std::move(read);
    return 1;
}

int CObjectMoveStatus::Serialize(MemBuffer& buffer) const
{
    // Writing goes on after a failure and only the result tells of it, so on 0 the buffer may hold
    // a partial record that must not be sent.
    int ok = 1;
    ok &= WriteInt(buffer, m_MoveMode);
    ok &= WriteInt(buffer, m_OrderState);
    ok &= WriteInt(buffer, m_ReservedSector);
    ok &= WriteInt(buffer, m_UnitField);
    ok &= WriteInt(buffer, m_DestinationX);
    ok &= WriteInt(buffer, m_DestinationY);
    ok &= WriteInt(buffer, m_RoamCentreX);
    ok &= WriteInt(buffer, m_RoamCentreY);
    ok &= WriteInt(buffer, m_RoamRadius);
    ok &= WriteInt(buffer, m_MovesLeft);
    ok &= WriteVector(buffer, m_Position);
    ok &= WriteVector(buffer, m_InterpolatedPosition);
    ok &= WriteVector(buffer, m_Rotation);
    ok &= WriteVector(buffer, m_RotationOffset);
    ok &= WriteInt(buffer, m_TargetChanged);
    ok &= WriteInt(buffer, m_SightRefresh);
    ok &= WriteInt(buffer, m_StepInProgress);
    ok &= WriteInt(buffer, int32_t(m_Path.size()));
    for (const CGridPoint& tile : m_Path) {
        ok &= WriteInt(buffer, tile.m_X);
        ok &= WriteInt(buffer, tile.m_Y);
    }
    return ok;
}

bool CObjectMoveStatus::HasTargetMotion() const
{
    // Each axis is tested alone and by magnitude: one axis at exactly MOTION_EPSILON is enough,
    // while three smaller ones do not add up. A changed target counts even without motion.
    return m_TargetChanged != 0 || std::fabs(m_InterpolatedPosition.x) >= MOTION_EPSILON ||
           std::fabs(m_InterpolatedPosition.y) >= MOTION_EPSILON ||
           std::fabs(m_InterpolatedPosition.z) >= MOTION_EPSILON;
}
