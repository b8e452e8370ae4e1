#pragma once

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Vector3.h"
#include "game/Events/EventData_IntFields.h"
#include "game/Events/OrvaneEventData.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CBasicGameObject;
class CObjectMoveStatus;

// The records of the unit events that move units and give them orders. Each
// writes its fields in the wire order its class comment gives (ints and
// floats 4 bytes, lists as an int count and the items) and reads them back
// in the same order. Reading is all or nothing: a record whose bytes do not
// read back whole, or whose counts exceed the bytes left or the record's
// limit, answers 0 and keeps its previous fields.
//
// The issuing player is the index of the local player of the machine that
// posted the record; -1 when there is none.
//
// Threads: one thread at a time, like every record.

// "Event_SetDestination": float x, y, z (world position); int target object
// id (-1 none); int option A; int option B; move-status flag (1/0) and, when
// 1, the length and bytes of a "MoveStatus" archive.
class CEventData_SetDestination : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_SetDestination";

    // Position 0, 0, 0, target -1, option A 1, option B 0, no move status.
    CEventData_SetDestination();
    CEventData_SetDestination(const SVector3& position, int32_t targetId, int32_t optionA, int32_t optionB);
    ~CEventData_SetDestination() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    const SVector3& GetPosition() const { return m_Position; }
    int32_t GetTargetID() const { return m_TargetID; }
    int32_t GetOptionA() const { return m_OptionA; }
    int32_t GetOptionB() const { return m_OptionB; }
    // Null without one; owned by the record.
    const CObjectMoveStatus* GetMoveStatus() const { return m_MoveStatus.get(); }
    // Keeps a copy.
    void SetMoveStatus(const CObjectMoveStatus& status);

private:
    SVector3 m_Position;
    int32_t m_TargetID = -1;
    int32_t m_OptionA = 1;
    int32_t m_OptionB = 0;
    std::unique_ptr<CObjectMoveStatus> m_MoveStatus;
};

// "Event_SetDestinationWithinTile": float x, y, z.
class CEventData_SetDestinationWithinTile : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_SetDestinationWithinTile";

    CEventData_SetDestinationWithinTile();
    explicit CEventData_SetDestinationWithinTile(const SVector3& position);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    const SVector3& GetPosition() const { return m_Position; }

private:
    SVector3 m_Position;
};

// "Event_CancelDestination": int first option, int second option, int
// applied-here flag, int issuing player. The third option stays on this
// machine and is not written.
class CEventData_CancelDestination : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_CancelDestination";

    // 0, 0, 0, issuing player -1, third option 0.
    CEventData_CancelDestination();
    // The issuing player is the local player; applied-here flag 0.
    CEventData_CancelDestination(int32_t firstOption, int32_t secondOption);

    int32_t GetFirstOption() const { return GetField(0); }
    int32_t GetSecondOption() const { return GetField(1); }
    int32_t GetAppliedHere() const { return GetField(2); }
    void SetAppliedHere(int32_t applied) { SetField(2, applied); }
    int32_t GetIssuingPlayer() const { return GetField(3); }
    int32_t GetThirdOption() const { return m_ThirdOption; }
    void SetThirdOption(int32_t option) { m_ThirdOption = option; }

private:
    int32_t m_ThirdOption = 0;
};

// "Event_LeaveCitySetDestination": int destination tile x, y; int target
// object id; int flag; int exit tile x, y (-1 until the listener computes
// them); path: int count and (x, y) per tile; followers: int count and the
// unit ids. The kept value stays on this machine.
class CEventData_LeaveCitySetDestination : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_LeaveCitySetDestination";
    static constexpr uint32_t MAX_FOLLOWERS = 256;

    // -1, -1, -1, flag 1, exit -1, -1, no path, no followers.
    CEventData_LeaveCitySetDestination();
    CEventData_LeaveCitySetDestination(int32_t tileX, int32_t tileY, int32_t targetId, int32_t flag,
                                       int32_t keptValue, const std::vector<int32_t>& followers);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    void SetExitTile(int32_t x, int32_t y) { m_Exit = CGridPoint(x, y); }
    void SetDestinationTile(int32_t x, int32_t y) { m_Destination = CGridPoint(x, y); }
    // Replaces the path by the tiles of a unit's path.
    void SetPath(const std::deque<CGridPoint>& path) { m_Path.assign(path.begin(), path.end()); }
    // The i-th follower's unit id; -1 when i is out of range.
    int32_t GetFollower(int32_t i) const;

    const CGridPoint& GetDestinationTile() const { return m_Destination; }
    const CGridPoint& GetExitTile() const { return m_Exit; }
    int32_t GetTargetID() const { return m_TargetID; }
    int32_t GetFlag() const { return m_Flag; }
    int32_t GetKeptValue() const { return m_KeptValue; }
    const std::vector<CGridPoint>& GetPath() const { return m_Path; }
    const std::vector<int32_t>& GetFollowers() const { return m_Followers; }

private:
    CGridPoint m_Destination;
    int32_t m_TargetID = -1;
    int32_t m_Flag = 1;
    CGridPoint m_Exit;
    int32_t m_KeptValue = 0;
    std::vector<CGridPoint> m_Path;
    std::vector<int32_t> m_Followers;
};

// "Event_LeaveArmySetDestination": int destination tile x, y, int target
// object id; followers: int count and the unit ids.
class CEventData_LeaveArmySetDestination : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_LeaveArmySetDestination";

    // -1, -1, -1, no followers.
    CEventData_LeaveArmySetDestination();
    CEventData_LeaveArmySetDestination(int32_t tileX, int32_t tileY, int32_t targetId,
                                       const std::vector<int32_t>& followers);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // The i-th follower's unit id; -1 when i is out of range.
    int32_t GetFollower(int32_t i) const;
    const CGridPoint& GetDestinationTile() const { return m_Destination; }
    int32_t GetTargetID() const { return m_TargetID; }
    const std::vector<int32_t>& GetFollowers() const { return m_Followers; }

private:
    CGridPoint m_Destination;
    int32_t m_TargetID = -1;
    std::vector<int32_t> m_Followers;
};

// "Event_UnitJoinArmy": int id of the unit to join; int issued-here flag;
// int issuing player.
class CEventData_JoinArmy : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitJoinArmy";

    // -1, 0, -1.
    CEventData_JoinArmy();
    // The issuing player is the local player; issued-here flag 0.
    explicit CEventData_JoinArmy(int32_t leaderId);

    int32_t GetLeaderID() const { return GetField(0); }
    int32_t GetIssuedHere() const { return GetField(1); }
    void SetIssuedHere(int32_t issued) { SetField(1, issued); }
    int32_t GetIssuingPlayer() const { return GetField(2); }
};

// "Event_UnitMove": int issuing player; float x, y, z.
class CEventData_MoveUnit : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitMove";

    // Position -1, -1, -1, issuing player -1.
    CEventData_MoveUnit();
    explicit CEventData_MoveUnit(const SVector3& position);

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    const SVector3& GetPosition() const { return m_Position; }
    int32_t GetIssuingPlayer() const { return m_IssuingPlayer; }
    void SetIssuingPlayer(int32_t player) { m_IssuingPlayer = player; }

private:
    int32_t m_IssuingPlayer = -1;
    SVector3 m_Position{-1.0f, -1.0f, -1.0f};
};

// "Event_UnitMoveToTile": int tile x, y.
class CEventData_MoveToTile : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitMoveToTile";

    CEventData_MoveToTile(int32_t x = -1, int32_t y = -1);

    int32_t GetTileX() const { return GetField(0); }
    int32_t GetTileY() const { return GetField(1); }
};

// "Event_OnSetPositionTile": int new tile x, y, int previous tile x, y.
class CEventData_OnSetPositionTile : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_OnSetPositionTile";

    CEventData_OnSetPositionTile(int32_t newX = -1, int32_t newY = -1, int32_t oldX = -1, int32_t oldY = -1);

    int32_t GetNewTileX() const { return GetField(0); }
    int32_t GetNewTileY() const { return GetField(1); }
    int32_t GetOldTileX() const { return GetField(2); }
    int32_t GetOldTileY() const { return GetField(3); }
};

// "Event_UnitUpdateMoveStatus" and "Event_UnitFindPath": move-status flag and,
// when 1, the "MoveStatus" archive, then int issuing player and int value;
// without a move status nothing follows the flag. Empty bytes do not read.
class CEventData_UnitUpdateMoveStatus : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitUpdateMoveStatus";
    static constexpr const char* FIND_PATH_EVENT_NAME = "Event_UnitFindPath";

    // No move status, issuing player -1, value 0.
    explicit CEventData_UnitUpdateMoveStatus(const char* eventName = EVENT_NAME);
    // Keeps a copy of a non-null status.
    CEventData_UnitUpdateMoveStatus(const char* eventName, const CObjectMoveStatus* status, int32_t value);
    ~CEventData_UnitUpdateMoveStatus() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Null without one; owned by the record.
    const CObjectMoveStatus* GetMoveStatus() const { return m_MoveStatus.get(); }
    int32_t GetIssuingPlayer() const { return m_IssuingPlayer; }
    void SetIssuingPlayer(int32_t player) { m_IssuingPlayer = player; }
    int32_t GetValue() const { return m_Value; }

private:
    std::unique_ptr<CObjectMoveStatus> m_MoveStatus;
    int32_t m_IssuingPlayer = -1;
    int32_t m_Value = 0;
};

// "Event_UnitCollisionDetection": int issuing player; int tile x, y; int
// collision kind; objects: int count, then per object int kind and int id
// and, for kind 14 (a city tile), int city id.
class CEventData_UnitCollisionDetection : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitCollisionDetection";
    static constexpr int32_t CITY_TILE_KIND = 14;
    static constexpr uint32_t MAX_OBJECTS = 4096;

    // Tile -1, -1, kind 0, issuing player -1, no objects.
    CEventData_UnitCollisionDetection();
    CEventData_UnitCollisionDetection(int32_t collisionKind, int32_t tileX, int32_t tileY);
    ~CEventData_UnitCollisionDetection() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    // Objects the world does not know are left out. A city tile is the tile
    // object of the city with the read id on the record's tile, left out
    // when the city is unknown or has none there. The others keep their order.
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Takes a reference; cityId matters for city tiles only.
    void AddObject(CBasicGameObject* object, int32_t cityId = -1);
    void ClearObjects();
    uint32_t GetObjectCount() const { return uint32_t(m_Objects.size()); }
    // Borrowed; null outside the list.
    CBasicGameObject* GetObject(uint32_t index) const;

    int32_t GetIssuingPlayer() const { return m_IssuingPlayer; }
    void SetIssuingPlayer(int32_t player) { m_IssuingPlayer = player; }
    int32_t GetTileX() const { return m_TileX; }
    int32_t GetTileY() const { return m_TileY; }
    int32_t GetCollisionKind() const { return m_CollisionKind; }

private:
    struct SCollisionObject
    {
        SmartPtr<CBasicGameObject> object;
        int32_t cityId = -1;
    };

    int32_t m_IssuingPlayer = -1;
    int32_t m_TileX = -1;
    int32_t m_TileY = -1;
    int32_t m_CollisionKind = 0;
    std::vector<SCollisionObject> m_Objects;
};
