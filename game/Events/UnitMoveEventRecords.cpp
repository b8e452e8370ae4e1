/*
 * Turns the move and order events of units into bytes and back. Each Serialize writes fields
 * through a CEventRecordWriter; the matching Deserialize reads them in the same order into locals,
 * tests the reader, and assigns the members only once the whole record has passed, so a refused
 * buffer leaves the record as it was. Wire order is therefore a contract between the two methods
 * of a pair, and a field added to one must be added at the same place in the other. Records made
 * only of ints leave both directions to CEventData_IntFields and just supply their values by
 * index. Collision records go one step further and look up the objects they name in the current
 * world after reading.
 */
#include "game/Events/UnitMoveEventRecords.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/GameObjectPlayerQueries.h"
#include "game/City/City.h"
#include "game/City/CityTileObject.h"
#include "game/Events/EventRecordBlocks.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/World/World.h"

#include <new>
#include <utility>

namespace
{
// Shared by the records that carry a world position; ReadPosition must take the floats in this
// same order.
void WritePosition(CEventRecordWriter& writer, const SVector3& position)
{
    writer.WriteFloat(position.x);
    writer.WriteFloat(position.y);
    writer.WriteFloat(position.z);
}

// Tests no error itself: on a short buffer the result means nothing, so a caller checks the reader
// before it keeps the position.
SVector3 ReadPosition(CEventRecordReader& reader)
{
    SVector3 position;
    position.x = reader.ReadFloat();
    position.y = reader.ReadFloat();
    position.z = reader.ReadFloat();
    return position;
}

// A count read from a peer, bounded by the record's limit and by the bytes
// that itemBytes-byte items could fill. 1 when it passes.
int ReadBoundedCount(CEventRecordReader& reader, uint32_t itemBytes, uint32_t maxCount, const char* what,
                     uint32_t& count)
{
    count = reader.ReadUint32();
    // The error test comes first because a count from a failed read has no meaning. It also stops
    // a record whose earlier fields ran short, since callers do not test those separately.
    if (reader.GetError() != 0) {
        return 0;
    }
    // Dividing the remaining bytes avoids the overflow that count * itemBytes could have:
    // 0x20000000 items of 8 bytes would wrap to 0 in 32 bits and pass. With 40 bytes left and
    // 8-byte items, 5 passes and 6 is refused. itemBytes must not be 0.
    if (count > maxCount || count > reader.GetRemaining() / itemBytes) {
        EchoDebugMessage("ERROR: Event record: %u %s refused, %u bytes remain (limit %u)", count, what,
                         reader.GetRemaining(), maxCount);
        return 0;
    }
    return 1;
}

// Asked when a record is constructed, so the index stored is that of the machine creating the
// order, and it travels with the record from then on.
int32_t GetLocalPlayer()
{
    return GetGameObjectPlayerQueries().GetLocalPlayerIndex();
}

// Gives the record its own copy, so the caller's status may change or go away afterwards. Null
// comes back for a null status and also when the allocation fails; the record then counts as
// having no status.
std::unique_ptr<CObjectMoveStatus> CopyStatus(const CObjectMoveStatus* status)
{
    return std::unique_ptr<CObjectMoveStatus>(status != nullptr ? new (std::nothrow) CObjectMoveStatus(*status)
                                                                : nullptr);
}

int32_t GetListEntry(const std::vector<int32_t>& list, int32_t i)
{
    // The sign is tested before the cast, as -1 turned into size_t would be a huge index. For a
    // list of 3, entries 0 to 2 are returned, and both 3 and -1 give -1.
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : -1;
}

}   // namespace

// ---- CEventData_SetDestination ----

CEventData_SetDestination::CEventData_SetDestination()
    : COrvaneEventData(EVENT_NAME)
{
}

// The move status stays null until SetMoveStatus is called.
CEventData_SetDestination::CEventData_SetDestination(const SVector3& position, int32_t targetId, int32_t optionA,
                                                     int32_t optionB)
    : COrvaneEventData(EVENT_NAME)
    , m_Position(position)
    , m_TargetID(targetId)
    , m_OptionA(optionA)
    , m_OptionB(optionB)
{
}

// Defined here because the header only forward-declares CObjectMoveStatus, and unique_ptr needs
// the complete type to delete it.
CEventData_SetDestination::~CEventData_SetDestination() = default;

void CEventData_SetDestination::SetMoveStatus(const CObjectMoveStatus& status)
{
    // The copy is made before the old status is released, so passing the record's own status works
    // too.
    m_MoveStatus = CopyStatus(&status);
}

int CEventData_SetDestination::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    WritePosition(writer, m_Position);
    writer.WriteInt32(m_TargetID);
    writer.WriteInt32(m_OptionA);
    writer.WriteInt32(m_OptionB);
    // On failure the method leaves before Finish, so the caller's buffer and length are not set
    // here.
    if (WriteMoveStatusBlock(writer, m_MoveStatus.get()) == 0) {
        return 0;
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_SetDestination::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const SVector3 position = ReadPosition(reader);
    const int32_t targetId = reader.ReadInt32();
    const int32_t optionA = reader.ReadInt32();
    const int32_t optionB = reader.ReadInt32();
    std::unique_ptr<CObjectMoveStatus> status;
    // The order matters: the fixed fields must have read before the block is tried, and IsComplete
    // can only be asked after the last read.
    if (reader.GetError() != 0 || ReadMoveStatusBlock(reader, status) == 0 || reader.IsComplete() == 0) {
        return 0;
    }
    m_Position = position;
    m_TargetID = targetId;
    m_OptionA = optionA;
    m_OptionB = optionB;
    m_MoveStatus = std::move(status);
    return 1;
}

// ---- CEventData_SetDestinationWithinTile ----

CEventData_SetDestinationWithinTile::CEventData_SetDestinationWithinTile()
    : COrvaneEventData(EVENT_NAME)
{
}

CEventData_SetDestinationWithinTile::CEventData_SetDestinationWithinTile(const SVector3& position)
    : COrvaneEventData(EVENT_NAME)
    , m_Position(position)
{
}

int CEventData_SetDestinationWithinTile::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    WritePosition(writer, m_Position);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_SetDestinationWithinTile::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const SVector3 position = ReadPosition(reader);
    // The only check in this method, so it has to cover the position read above as well.
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_Position = position;
    return 1;
}

// ---- CEventData_CancelDestination ----

CEventData_CancelDestination::CEventData_CancelDestination()
    : CEventData_IntFields(EVENT_NAME, {0, 0, 0, -1})
{
}

// The place in the braces is the field index the accessors use: 2 is the applied-here flag, 3 the
// issuing player. Reordering them changes both the wire layout and the getters.
CEventData_CancelDestination::CEventData_CancelDestination(int32_t firstOption, int32_t secondOption)
    : CEventData_IntFields(EVENT_NAME, {firstOption, secondOption, 0, GetLocalPlayer()})
{
}

// ---- CEventData_LeaveCitySetDestination ----

CEventData_LeaveCitySetDestination::CEventData_LeaveCitySetDestination()
    : COrvaneEventData(EVENT_NAME)
{
}

// The exit tile and the path are not set here; they come later through SetExitTile and SetPath.
// The follower list is copied.
CEventData_LeaveCitySetDestination::CEventData_LeaveCitySetDestination(int32_t tileX, int32_t tileY,
                                                                       int32_t targetId, int32_t flag,
                                                                       int32_t keptValue,
                                                                       const std::vector<int32_t>& followers)
    : COrvaneEventData(EVENT_NAME)
    , m_Destination(tileX, tileY)
    , m_TargetID(targetId)
    , m_Flag(flag)
    , m_KeptValue(keptValue)
    , m_Followers(followers)
{
}

int32_t CEventData_LeaveCitySetDestination::GetFollower(int32_t i) const
{
    return GetListEntry(m_Followers, i);
}

// m_KeptValue is left out on purpose of the wire format: a receiver keeps whatever its own record
// holds, 0 for a default one.
int CEventData_LeaveCitySetDestination::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Destination.m_X);
    writer.WriteInt32(m_Destination.m_Y);
    writer.WriteInt32(m_TargetID);
    writer.WriteInt32(m_Flag);
    writer.WriteInt32(m_Exit.m_X);
    writer.WriteInt32(m_Exit.m_Y);
    writer.WriteUint32(uint32_t(m_Path.size()));
    // No limit is applied here, but Deserialize refuses more than MAX_PATH_TILES tiles, so a
    // longer path would not read back.
    for (const CGridPoint& tile : m_Path) {
        writer.WriteInt32(tile.m_X);
        writer.WriteInt32(tile.m_Y);
    }
    writer.WriteIntList(m_Followers);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_LeaveCitySetDestination::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    CGridPoint destination;
    destination.m_X = reader.ReadInt32();
    destination.m_Y = reader.ReadInt32();
    const int32_t targetId = reader.ReadInt32();
    const int32_t flag = reader.ReadInt32();
    CGridPoint exit;
    exit.m_X = reader.ReadInt32();
    exit.m_Y = reader.ReadInt32();
    uint32_t pathCount = 0;
    // Each tile is two 4-byte ints, hence 8. The six ints read before are covered by the error
    // test inside.
    if (ReadBoundedCount(reader, 8, CObjectMoveStatus::MAX_PATH_TILES, "path tiles", pathCount) == 0) {
        return 0;
    }
    std::vector<CGridPoint> path;
    // The count is already bounded by the bytes left, so a peer cannot force a large allocation
    // with a small record.
    path.reserve(pathCount);
    for (uint32_t i = 0; i < pathCount; ++i) {
        // Separate locals fix the order x, then y. Two reads written as arguments of one call
        // could be evaluated in either order and swap the coordinates.
        const int32_t x = reader.ReadInt32();
        const int32_t y = reader.ReadInt32();
        path.emplace_back(x, y);
    }
    std::vector<int32_t> followers;
    if (reader.ReadIntList(followers, MAX_FOLLOWERS) == 0 || reader.IsComplete() == 0) {
        return 0;
    }
    // Nothing below can refuse the record any more. m_KeptValue is not assigned, as it was never
    // sent.
    m_Destination = destination;
    m_TargetID = targetId;
    m_Flag = flag;
    m_Exit = exit;
    m_Path = std::move(path);
    m_Followers = std::move(followers);
    return 1;
}

// ---- CEventData_LeaveArmySetDestination ----

CEventData_LeaveArmySetDestination::CEventData_LeaveArmySetDestination()
    : COrvaneEventData(EVENT_NAME)
{
}

CEventData_LeaveArmySetDestination::CEventData_LeaveArmySetDestination(int32_t tileX, int32_t tileY,
                                                                       int32_t targetId,
                                                                       const std::vector<int32_t>& followers)
    : COrvaneEventData(EVENT_NAME)
    , m_Destination(tileX, tileY)
    , m_TargetID(targetId)
    , m_Followers(followers)
{
}

int32_t CEventData_LeaveArmySetDestination::GetFollower(int32_t i) const
{
    return GetListEntry(m_Followers, i);
}

int CEventData_LeaveArmySetDestination::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Destination.m_X);
    writer.WriteInt32(m_Destination.m_Y);
    writer.WriteInt32(m_TargetID);
    writer.WriteIntList(m_Followers);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_LeaveArmySetDestination::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    CGridPoint destination;
    destination.m_X = reader.ReadInt32();
    destination.m_Y = reader.ReadInt32();
    const int32_t targetId = reader.ReadInt32();
    std::vector<int32_t> followers;
    // The follower limit is shared with the city record, so changing it there changes what is
    // accepted here.
    if (reader.ReadIntList(followers, CEventData_LeaveCitySetDestination::MAX_FOLLOWERS) == 0
        || reader.IsComplete() == 0) {
        return 0;
    }
    m_Destination = destination;
    m_TargetID = targetId;
    m_Followers = std::move(followers);
    return 1;
}

// ---- CEventData_JoinArmy ----

CEventData_JoinArmy::CEventData_JoinArmy()
    : CEventData_IntFields(EVENT_NAME, {-1, 0, -1})
{
}

// Index 0 is the leader, 1 the issued-here flag, 2 the issuing player, as the accessors expect.
CEventData_JoinArmy::CEventData_JoinArmy(int32_t leaderId)
    : CEventData_IntFields(EVENT_NAME, {leaderId, 0, GetLocalPlayer()})
{
}

// ---- CEventData_MoveUnit ----

CEventData_MoveUnit::CEventData_MoveUnit()
    : COrvaneEventData(EVENT_NAME)
{
}

// Unlike the join and cancel records, this one does not fill in the local player: the issuing
// player stays -1 until SetIssuingPlayer is called.
CEventData_MoveUnit::CEventData_MoveUnit(const SVector3& position)
    : COrvaneEventData(EVENT_NAME)
    , m_Position(position)
{
}

int CEventData_MoveUnit::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    // The player goes before the position, and Deserialize depends on that.
    writer.WriteInt32(m_IssuingPlayer);
    WritePosition(writer, m_Position);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_MoveUnit::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t player = reader.ReadInt32();
    const SVector3 position = ReadPosition(reader);
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_IssuingPlayer = player;
    m_Position = position;
    return 1;
}

// ---- CEventData_MoveToTile, CEventData_OnSetPositionTile ----

CEventData_MoveToTile::CEventData_MoveToTile(int32_t x, int32_t y)
    : CEventData_IntFields(EVENT_NAME, {x, y})
{
}

// All four arguments are plain ints, so a swapped new and old pair would compile unnoticed; the
// new tile comes first.
CEventData_OnSetPositionTile::CEventData_OnSetPositionTile(int32_t newX, int32_t newY, int32_t oldX, int32_t oldY)
    : CEventData_IntFields(EVENT_NAME, {newX, newY, oldX, oldY})
{
}

// ---- CEventData_UnitUpdateMoveStatus ----

CEventData_UnitUpdateMoveStatus::CEventData_UnitUpdateMoveStatus(const char* eventName)
    : COrvaneEventData(eventName)
{
}

// The event name tells the two events sharing this class apart; it is not part of the bytes
// Serialize writes. The issuing player stays -1 until it is set.
CEventData_UnitUpdateMoveStatus::CEventData_UnitUpdateMoveStatus(const char* eventName,
                                                                 const CObjectMoveStatus* status, int32_t value)
    : COrvaneEventData(eventName)
    , m_MoveStatus(CopyStatus(status))
    , m_Value(value)
{
}

// Needs the complete CObjectMoveStatus, which the header only forward-declares.
CEventData_UnitUpdateMoveStatus::~CEventData_UnitUpdateMoveStatus() = default;

int CEventData_UnitUpdateMoveStatus::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    if (WriteMoveStatusBlock(writer, m_MoveStatus.get()) == 0) {
        return 0;
    }
    // Without a status the player and value are dropped: a record with player 2 and value 7 but no
    // status reads back as -1 and 0.
    if (m_MoveStatus != nullptr) {
        writer.WriteInt32(m_IssuingPlayer);
        writer.WriteInt32(m_Value);
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_UnitUpdateMoveStatus::Deserialize(const uint8_t* buffer, uint32_t length)
{
    if (buffer == nullptr || length == 0) {
        return 0;
    }
    CEventRecordReader reader(buffer, length);
    std::unique_ptr<CObjectMoveStatus> status;
    if (ReadMoveStatusBlock(reader, status) == 0) {
        return 0;
    }
    // These defaults are committed when the record has no status, so a reused record does not keep
    // the player and value of an earlier read.
    int32_t player = -1;
    int32_t value = 0;
    // Must mirror the condition in Serialize; reading the two ints without a status would run past
    // the flag.
    if (status != nullptr) {
        player = reader.ReadInt32();
        value = reader.ReadInt32();
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    m_MoveStatus = std::move(status);
    m_IssuingPlayer = player;
    m_Value = value;
    return 1;
}

// ---- CEventData_UnitCollisionDetection ----

CEventData_UnitCollisionDetection::CEventData_UnitCollisionDetection()
    : COrvaneEventData(EVENT_NAME)
{
}

CEventData_UnitCollisionDetection::CEventData_UnitCollisionDetection(int32_t collisionKind, int32_t tileX,
                                                                     int32_t tileY)
    : COrvaneEventData(EVENT_NAME)
    , m_TileX(tileX)
    , m_TileY(tileY)
    , m_CollisionKind(collisionKind)
{
}

CEventData_UnitCollisionDetection::~CEventData_UnitCollisionDetection() = default;

void CEventData_UnitCollisionDetection::AddObject(CBasicGameObject* object, int32_t cityId)
{
    // Ignoring null keeps every entry in m_Objects non-null, which Serialize relies on when it
    // asks each object for its kind and id.
    if (object != nullptr) {
        m_Objects.push_back(SCollisionObject{SmartPtr<CBasicGameObject>(object), cityId});
    }
}

void CEventData_UnitCollisionDetection::ClearObjects()
{
    // Drops only the objects; tile, collision kind and issuing player stay.
    m_Objects.clear();
}

CBasicGameObject* CEventData_UnitCollisionDetection::GetObject(uint32_t index) const
{
    // The index is unsigned, so one comparison covers the whole range. The pointer is held by the
    // list entry, so do not keep it past ClearObjects or a successful Deserialize without a
    // reference of your own.
    return index < m_Objects.size() ? m_Objects[index].object.Get() : nullptr;
}

int CEventData_UnitCollisionDetection::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_IssuingPlayer);
    writer.WriteInt32(m_TileX);
    writer.WriteInt32(m_TileY);
    writer.WriteInt32(m_CollisionKind);
    writer.WriteUint32(uint32_t(m_Objects.size()));
    for (const SCollisionObject& entry : m_Objects) {
        const int32_t kind = entry.object->GetKind();
        writer.WriteInt32(kind);
        writer.WriteInt32(entry.object->GetObjectID());
        // Entries differ in size: 12 bytes for a city tile, 8 for any other object. The kind is
        // written first so that the reader knows which one follows.
        if (kind == CITY_TILE_KIND) {
            writer.WriteInt32(entry.cityId);
        }
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_UnitCollisionDetection::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t player = reader.ReadInt32();
    const int32_t tileX = reader.ReadInt32();
    const int32_t tileY = reader.ReadInt32();
    const int32_t collisionKind = reader.ReadInt32();
    uint32_t count = 0;
    // 8 is the smallest entry, so this is only a first bound. Two city tiles with 16 bytes left
    // pass here though they need 24; the reads in the loop then fail and the record is refused.
    if (ReadBoundedCount(reader, 8, MAX_OBJECTS, "collision objects", count) == 0) {
        return 0;
    }
    // Holds the bare ids until the record has proved whole, so no world lookup is made for bytes
    // that end up refused.
    struct SReadObject
    {
        int32_t kind;
        int32_t id;
        int32_t cityId;
    };
    std::vector<SReadObject> read;
    read.reserve(count);
    // Stops at the first failed read rather than running through the rest of the count; the
    // completeness test below then refuses the record.
    for (uint32_t i = 0; i < count && reader.GetError() == 0; ++i) {
        // Braces evaluate their items left to right, so kind is read before id. A call with
        // parentheses would not promise that order.
        SReadObject entry{reader.ReadInt32(), reader.ReadInt32(), -1};
        if (entry.kind == CITY_TILE_KIND) {
            entry.cityId = reader.ReadInt32();
        }
        read.push_back(entry);
    }
    if (reader.IsComplete() == 0) {
        return 0;
    }
    // Resolved only once the whole record has read: nothing half-read is used.
    std::vector<SCollisionObject> objects;
    objects.reserve(read.size());
    // Without a world nothing resolves.
    const CWorld* world = GetWorld();
    // With no world the loop is skipped, yet the read still succeeds, with the tile and kind set
    // and an empty object list.
    for (size_t i = 0; world != nullptr && i < read.size(); ++i) {
        const SReadObject& entry = read[i];
        SmartPtr<CBasicGameObject> object;
        if (entry.kind == CITY_TILE_KIND) {
            // The world files no city tiles by id: a city tile is its city's
            // tile object on the record's tile, and a city that is gone drops it.
            SmartPtr<CCity> city;
            city.Attach(world->GetCityByID(entry.cityId));
            if (city != nullptr) {
                // Uses the tile just read, not m_TileX and m_TileY, which still hold the previous
                // record's values at this point.
                object.Attach(city->FindTileObject(tileX, tileY));
            }
        } else {
            object.Attach(world->GetObjectByKindAndID(entry.kind, entry.id));
        }
        // Leaving out unresolved objects keeps the list free of nulls. It can thus be shorter than
        // the count sent: if the second of three is unknown, the third moves to index 1.
        if (object != nullptr) {
            objects.push_back(SCollisionObject{std::move(object), entry.cityId});
        }
    }
    // Objects from an earlier read or AddObject are replaced, not added to.
    m_IssuingPlayer = player;
    m_TileX = tileX;
    m_TileY = tileY;
    m_CollisionKind = collisionKind;
    m_Objects = std::move(objects);
    return 1;
}
