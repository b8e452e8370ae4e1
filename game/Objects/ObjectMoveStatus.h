#pragma once

#include "engine/Core/GridPoint.h"
#include "engine/Core/Vector3.h"

#include <cstdint>
#include <deque>

class CMobileGameObject;
class MemBuffer;

// The movement state of one mobile object as it travels between a
// multiplayer host and its clients: where the object stands and faces, where
// it is going and by which tiles, its automated order and its moves left.
// The receiving machine hands it to CMobileGameObject::ApplyMoveStatus.
//
// Wire form: 4-byte little-endian values in this order: move mode, order
// state, reserved exploration sector, unit field, destination x, y, roam
// centre x, y, roam radius, moves left, position x, y, z, interpolated
// position x, y, z, rotation x, y, z, rotation offset x, y, z, target-changed
// flag, sight-refresh flag, step-in-progress flag; then the number of path
// tiles and x, y of each.
//
// Threads: a plain value; one thread at a time.
class CObjectMoveStatus
{
public:
    // A path longer than the largest map has tiles is hostile, whatever the
    // buffer holds.
    static constexpr uint32_t MAX_PATH_TILES = 192 * 128;
    // Below this an interpolated coordinate counts as no motion.
    static constexpr float MOTION_EPSILON = 0.0001f;

    // Destination, roam centre, reserved sector and unit field -1, position
    // -1.0 each, everything else 0.
    CObjectMoveStatus();
    // Captures the object's state; negative moves left are taken as 0, the
    // sight-refresh flag as 0.
    explicit CObjectMoveStatus(const CMobileGameObject& object);
    CObjectMoveStatus(const CObjectMoveStatus& other) = default;
    CObjectMoveStatus& operator=(const CObjectMoveStatus& other) = default;
    virtual ~CObjectMoveStatus() = default;

    // Reads the wire form at the buffer's position. 1 when the record was
    // read whole; 0 with an "ERROR: " line when a value is missing or the
    // path count is hostile (beyond MAX_PATH_TILES or the bytes the buffer
    // can still hold), and this record is then unchanged.
    virtual int Deserialize(MemBuffer& buffer);
    // Appends the wire form. 1, or 0 when the buffer could not grow.
    virtual int Serialize(MemBuffer& buffer) const;

    // The target-changed flag, or an interpolated coordinate of at least
    // MOTION_EPSILON in absolute value.
    bool HasTargetMotion() const;
    bool HasDestination() const { return m_DestinationX >= 0 && m_DestinationY >= 0; }
    bool HasPath() const { return !m_Path.empty(); }

    const SVector3& GetPosition() const { return m_Position; }
    void SetPosition(const SVector3& position) { m_Position = position; }
    const SVector3& GetRotation() const { return m_Rotation; }
    void SetRotation(const SVector3& rotation) { m_Rotation = rotation; }
    int32_t GetDestinationX() const { return m_DestinationX; }
    int32_t GetDestinationY() const { return m_DestinationY; }
    void SetDestination(int32_t x, int32_t y)
    {
        m_DestinationX = x;
        m_DestinationY = y;
    }
    const SVector3& GetInterpolatedPosition() const { return m_InterpolatedPosition; }
    void SetInterpolatedPosition(const SVector3& position) { m_InterpolatedPosition = position; }
    const SVector3& GetRotationOffset() const { return m_RotationOffset; }
    void SetRotationOffset(const SVector3& offset) { m_RotationOffset = offset; }
    int32_t GetTargetChanged() const { return m_TargetChanged; }
    void SetTargetChanged(int32_t changed) { m_TargetChanged = changed; }
    const std::deque<CGridPoint>& GetPath() const { return m_Path; }
    void SetPath(const std::deque<CGridPoint>& path) { m_Path = path; }
    int32_t GetMoveMode() const { return m_MoveMode; }
    void SetMoveMode(int32_t mode) { m_MoveMode = mode; }
    int32_t GetOrderState() const { return m_OrderState; }
    void SetOrderState(int32_t state) { m_OrderState = state; }
    int32_t GetReservedSector() const { return m_ReservedSector; }
    void SetReservedSector(int32_t sector) { m_ReservedSector = sector; }
    int32_t GetRoamCentreX() const { return m_RoamCentreX; }
    int32_t GetRoamCentreY() const { return m_RoamCentreY; }
    int32_t GetRoamRadius() const { return m_RoamRadius; }
    void SetRoamArea(int32_t x, int32_t y, int32_t radius)
    {
        m_RoamCentreX = x;
        m_RoamCentreY = y;
        m_RoamRadius = radius;
    }
    int32_t GetMovesLeft() const { return m_MovesLeft; }
    // Negative values are stored as 0.
    void SetMovesLeft(int32_t moves) { m_MovesLeft = moves < 0 ? 0 : moves; }
    int32_t GetUnitField() const { return m_UnitField; }
    void SetUnitField(int32_t value) { m_UnitField = value; }
    int32_t GetSightRefresh() const { return m_SightRefresh; }
    void SetSightRefresh(int32_t refresh) { m_SightRefresh = refresh; }
    int32_t GetStepInProgress() const { return m_StepInProgress; }
    void SetStepInProgress(int32_t inProgress) { m_StepInProgress = inProgress; }

private:
    SVector3 m_Position{-1.0f, -1.0f, -1.0f};
    SVector3 m_Rotation;
    int32_t m_DestinationX = -1;
    int32_t m_DestinationY = -1;
    SVector3 m_InterpolatedPosition;
    SVector3 m_RotationOffset;
    int32_t m_TargetChanged = 0;
    std::deque<CGridPoint> m_Path;
    int32_t m_MoveMode = 0;
    int32_t m_OrderState = 0;
    int32_t m_ReservedSector = -1;
    int32_t m_RoamCentreX = -1;
    int32_t m_RoamCentreY = -1;
    int32_t m_RoamRadius = 0;
    int32_t m_MovesLeft = 0;
    int32_t m_UnitField = -1;          // kind 2 only: filled by the unit layer
    int32_t m_SightRefresh = 0;
    int32_t m_StepInProgress = 0;
};
