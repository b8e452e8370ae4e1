// The saved fields of the mobile object and the move status a networked
// host sends to its clients.
#include "game/Objects/MobileObject.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"

namespace
{
// Bytes of one route tile in the archive: x and y.
constexpr size_t ROUTE_TILE_BYTES = 8;

// The movement fields as they stand in the archive, read whole before any
// of them reaches the object.
struct SSavedMovement
{
    float moveSpeed = 1.0f;
    float stepTravelled = 0.0f;
    float stepLength = 0.0f;
    float stepSegmentCount = 0.0f;
    float stepSampleDistance = 0.0f;
    CGridPoint destination;
    CGridPoint encounterTile;
    CGridPoint lastDestination;
    CGridPoint previousTile;
    int32_t movesPerTurn = 0;
    int32_t movesLeft = 0;
    int32_t stepDirection = 0;
    int32_t moveMode = 0;
    int32_t orderState = 0;
    int32_t reservedSector = -1;
    int32_t stepSample = 0;
    int32_t movementType = 0;
    CGridPoint roamCentre;
    int32_t roamRadius = 0;
    bool pathPending = false;
    bool interactionStop = false;
    bool noAnimation = false;
    bool holdFlag = false;
    std::deque<CGridPoint> route;
    // Stays empty for an archive older than VERSION_WALK_PATH, which Load treats just like a saved
    // path of no tiles.
    std::deque<CGridPoint> path;
};

// Mirrors WriteTile: x, then y, four bytes each, which makes up the 8 of ROUTE_TILE_BYTES. A
// failed read is not reported here, so callers ask HasError afterwards.
CGridPoint ReadTile(CSaveArchive& archive)
{
    CGridPoint tile;
    tile.m_X = archive.ReadInt32();
    tile.m_Y = archive.ReadInt32();
    return tile;
}

void WriteTile(CSaveArchive& archive, const CGridPoint& tile)
{
    archive.WriteInt32(tile.m_X);
    archive.WriteInt32(tile.m_Y);
}

// A count and that many tiles; 1 when read whole. The count is checked
// against what remains before anything is allocated for it, and against
// the largest map.
int ReadTileList(CSaveArchive& archive, std::deque<CGridPoint>& tiles, uint32_t maxTiles, const char* tooLong)
{
    const uint32_t count = archive.ReadCount(ROUTE_TILE_BYTES);
    if (archive.HasError()) {
        return 0;
    }
    // The limit itself is allowed: with maxTiles 100 a count of 100 passes and 101 marks the
    // archive as failed.
    if (count > maxTiles) {
        archive.SetError(tooLong);
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const CGridPoint tile = ReadTile(archive);
        // Tested before the push so that a tile from a failed read never enters the list. Tiles
        // read earlier stay in it, so on 0 the caller has to discard the list.
        if (archive.HasError()) {
            return 0;
        }
        tiles.push_back(tile);
    }
    return 1;
}

// An empty list still writes its count of 0; without it ReadTileList would take the next value in
// the archive for the count.
void WriteTileList(CSaveArchive& archive, const std::deque<CGridPoint>& tiles)
{
    archive.WriteInt32(int32_t(tiles.size()));
    for (const CGridPoint& tile : tiles) {
        WriteTile(archive, tile);
    }
}

// 1 when the record was read whole.
int ReadMovement(CSaveArchive& archive, SSavedMovement& saved, uint32_t maxRouteTiles, int32_t oldVersion)
{
    // The archive holds no field names, only values in sequence, so these reads must keep the
    // order, types and number of the writes in Save.
    saved.moveSpeed = archive.ReadFloat();
    saved.stepTravelled = archive.ReadFloat();
    saved.stepLength = archive.ReadFloat();
    saved.stepSegmentCount = archive.ReadFloat();
    saved.stepSampleDistance = archive.ReadFloat();
    saved.destination = ReadTile(archive);
    saved.encounterTile = ReadTile(archive);
    saved.lastDestination = ReadTile(archive);
    saved.previousTile = ReadTile(archive);
    saved.movesPerTurn = archive.ReadInt32();
    saved.movesLeft = archive.ReadInt32();
    saved.stepDirection = archive.ReadInt32();
    saved.moveMode = archive.ReadInt32();
    saved.orderState = archive.ReadInt32();
    saved.reservedSector = archive.ReadInt32();
    saved.stepSample = archive.ReadInt32();
    saved.movementType = archive.ReadInt32();
    // The value is dropped but its four bytes must be consumed at this place; otherwise roamCentre
    // and all that follows would be read from the wrong position.
    if (archive.GetVersion() < oldVersion) {
        archive.ReadInt32();   // a field older saves held; no longer used
    }
    saved.roamCentre = ReadTile(archive);
    saved.roamRadius = archive.ReadInt32();
    // Flags take a whole integer each; Save writes 1 or 0, and a nonzero value reads as true.
    saved.pathPending = archive.ReadInt32() != 0;
    saved.interactionStop = archive.ReadInt32() != 0;
    saved.noAnimation = archive.ReadInt32() != 0;
    saved.holdFlag = archive.ReadInt32() != 0;
    // One test covers the fixed fields above and keeps the lists from being read out of a failed
    // archive.
    if (archive.HasError()) {
        return 0;
    }
    if (ReadTileList(archive, saved.route, maxRouteTiles, "CMobileGameObject: route longer than any map") == 0) {
        return 0;
    }
    // The version is tested first, so for an older archive ReadTileList is not called and the
    // bytes after the route are left for whoever reads next.
    if (archive.GetVersion() >= CMobileGameObject::VERSION_WALK_PATH &&
        ReadTileList(archive, saved.path, maxRouteTiles, "CMobileGameObject: path longer than any map") == 0) {
        return 0;
    }
    return 1;
}
} // namespace

// Writes the base class part, then the movement fields in the sequence ReadMovement expects. A
// field added here needs a matching read there and a version test, or existing archives would be
// misread.
int CMobileGameObject::Save(CSaveArchive* archive)
{
    if (CSelectableObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteFloat(m_MoveSpeed);
    archive->WriteFloat(m_StepTravelled);
    archive->WriteFloat(m_StepLength);
    archive->WriteFloat(m_StepSegmentCount);
    archive->WriteFloat(m_StepSampleDistance);
    WriteTile(*archive, m_Destination);
    WriteTile(*archive, m_EncounterTile);
    WriteTile(*archive, m_LastDestination);
    WriteTile(*archive, m_PreviousTile);
    archive->WriteInt32(m_MovesPerTurn);
    archive->WriteInt32(m_MovesLeft);
    archive->WriteInt32(m_StepDirection);
    archive->WriteInt32(m_MoveMode);
    archive->WriteInt32(m_OrderState);
    archive->WriteInt32(m_ReservedSector);
    archive->WriteInt32(m_StepSample);
    archive->WriteInt32(m_MovementType);
    WriteTile(*archive, m_RoamCentre);
    archive->WriteInt32(m_RoamRadius);
    archive->WriteInt32(m_PathPending ? 1 : 0);
    archive->WriteInt32(m_InteractionStop ? 1 : 0);
    archive->WriteInt32(m_NoAnimation ? 1 : 0);
    archive->WriteInt32(m_HoldFlag ? 1 : 0);
    WriteTileList(*archive, m_Route);
    // The same version test as in ReadMovement, so that writer and reader agree on whether a path
    // follows the route.
    if (archive->GetVersion() >= VERSION_WALK_PATH) {
        WriteTileList(*archive, m_Path);
    }
    return archive->HasError() ? 0 : 1;
}

// Reads the movement record into a local first and copies it over only when it is whole. On a
// failure the movement fields keep their values, though the base class part has already been
// loaded.
int CMobileGameObject::Load(CSaveArchive* archive)
{
    if (CSelectableObject::Load(archive) == 0) {
        return 0;
    }
    SSavedMovement saved;
    if (ReadMovement(*archive, saved, MAX_ROUTE_TILES, VERSION_WITHOUT_EXTRA_FIELD) == 0) {
        EchoDebugMessage("ERROR: CMobileGameObject::Load: movement of '%s' unreadable, object not loaded",
                         GetName().c_str());
        return 0;
    }
    m_MoveSpeed = saved.moveSpeed;
    m_StepTravelled = saved.stepTravelled;
    m_StepLength = saved.stepLength;
    m_StepSegmentCount = saved.stepSegmentCount;
    m_StepSampleDistance = saved.stepSampleDistance;
    m_EncounterTile = saved.encounterTile;
    m_LastDestination = saved.lastDestination;
    m_PreviousTile = saved.previousTile;
    m_MovesPerTurn = saved.movesPerTurn;
    // A negative count from the archive becomes 0: -3 loads as 0, while 2 stays 2.
    m_MovesLeft = saved.movesLeft < 0 ? 0 : saved.movesLeft;
    m_StepDirection = saved.stepDirection;
    m_MoveMode = saved.moveMode;
    m_OrderState = saved.orderState;
    m_ReservedSector = saved.reservedSector;
    m_StepSample = saved.stepSample;
    SetMovementType(saved.movementType);
    m_RoamCentre = saved.roamCentre;
    m_RoamRadius = saved.roamRadius;
    m_PathPending = saved.pathPending;
    m_InteractionStop = saved.interactionStop;
    m_NoAnimation = saved.noAnimation;
    m_HoldFlag = saved.holdFlag;
    m_Route = std::move(saved.route);
    // The step under way was not saved: the object stands on its tile.
    m_StepInProgress = false;
    m_TargetChanged = false;
    FreeStepSamples();

    // A walk goes on over the path it had chosen; an older archive holds
    // no path, which is then planned again from the destination (a new
    // plan from the tile reached may take other tiles of equal cost).
    m_Path.clear();
    m_NextStep = CGridPoint();
    // A negative coordinate stands for no destination. The path was cleared above and stays empty,
    // even if the archive held one.
    if (saved.destination.m_X < 0 || saved.destination.m_Y < 0) {
        m_Destination = CGridPoint();
    } else if (!saved.path.empty()) {
        // Set directly and not through SetDestinationTile, which would plan anew and lose the
        // saved choice of tiles.
        m_Destination = saved.destination;
        m_Path = std::move(saved.path);
    } else if (GetSectorMapper() == nullptr) {
        // Nothing to plan on yet; the first update plans the path.
        m_Destination = saved.destination;
    } else {
        SetDestinationTile(saved.destination.m_X, saved.destination.m_Y);
    }
    return 1;
}

// Brings the object in line with the host in a fixed order: place and facing, destination and
// path, order, moves left, sight. SetRotation starts a smooth turn, so a new yaw is reached over
// the following updates and not at once.
void CMobileGameObject::ApplyMoveStatus(const CObjectMoveStatus& status)
{
    SetPosition(status.GetPosition());
    SetRotation(status.GetRotation());
    m_InterpolatedPosition = status.GetInterpolatedPosition();
    m_RotationOffset = status.GetRotationOffset();
    m_StepInProgress = status.GetStepInProgress() != 0;

    // While the status reports target motion, the object's destination and path are left as they
    // are.
    if (!status.HasTargetMotion()) {
        bool takePath = true;
        // CancelMove runs only when there is a destination to drop, so a status repeated for a
        // standing object cancels nothing.
        if (!status.HasDestination()) {
            if (HasDestination()) {
                CancelMove();
            }
        } else if (!(m_Destination == CGridPoint(status.GetDestinationX(), status.GetDestinationY()))) {
            // Called only when the destination differs. If the object already heads for (5, 7) and
            // the status says (5, 7), nothing is planned, but a path in the status is still taken
            // over below.
            SetDestinationTile(status.GetDestinationX(), status.GetDestinationY());
            if (GetKind() == GAME_OBJECT_KIND_UNIT) {
                if (!status.HasPath()) {
                    takePath = false;
                } else if (m_MovesLeft > 0) {
                    // This tests the moves known before this status, since the host's count is set
                    // only near the end of the method.
                    m_PathPending = true;
                    // The owner shows the unit among those waiting for orders.
                    if (CPlayer* owner = GetOwnerPlayer()) {
                        owner->UpdateUnitAwaitingOrders(dynamic_cast<CUnit*>(this));
                    }
                }
            }
        }
        if (takePath && status.HasPath()) {
            m_PathPending = true;
            // Comes after SetDestinationTile so that the host's path replaces whatever was planned
            // locally and both sides walk the same tiles.
            m_Path = status.GetPath();
        }
    }

    // Both values must be none for the order to be cleared; if just one of them is set, the else
    // branch copies both.
    if (status.GetMoveMode() == MOVE_MODE_NONE && status.GetOrderState() == ORDER_NONE) {
        if (HasOrderOrMove()) {
            ClearOrder();
        }
    } else {
        m_MoveMode = status.GetMoveMode();
        SetOrderState(status.GetOrderState());
        // The old sector is released while m_ReservedSector still holds it, then the new one is
        // reserved. The field follows the host even when no owner is found.
        if (status.GetReservedSector() != m_ReservedSector) {
            if (CPlayer* player = GetOwnerPlayer()) {
                player->ReleaseExplorationSector(m_ReservedSector);
                player->ReserveExplorationSector(status.GetReservedSector());
            }
            m_ReservedSector = status.GetReservedSector();
        }
        // Tests the mode just copied from the status; in other modes the roam area keeps its
        // former values.
        if (m_MoveMode == MOVE_MODE_ROAM) {
            SetRoamAreaFields(status.GetRoamCentreX(), status.GetRoamCentreY(), status.GetRoamRadius());
        }
    }

    SetMovesLeft(status.GetMovesLeft());
    // Last, so that sight is refreshed from the position set at the top.
    if (status.GetSightRefresh() != 0) {
        UpdateSightSource(false);
    }
}
