/*
 * Keeps a walking map object's destination, path, moves and orders consistent as they change.
 * SetDestinationPosition turns a world position into a tile for SetDestinationTile, which drops
 * the old move and, except on a networked client, prepares a new path. CancelMove ends just the
 * walk, while ClearOrder also ends the order and move mode and then calls CancelMove. Changes of
 * owner, destruction and new routes go through ClearOrder.
 */
#include "game/Objects/MobileObject.h"

#include "engine/GameObjectPlayerQueries.h"
#include "engine/SectorMapper.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

CMobileGameObject::CMobileGameObject() = default;

CMobileGameObject::~CMobileGameObject()
{
    ReleaseInteractionList();
    ReleasePathLineNodes();
}

void CMobileGameObject::SetOwner(int32_t player)
{
    // A unit changing hands must not walk on under its old owner's orders.
    if (GetOwner() != -1) {
        // This must come before the base stores the new owner: ClearOrder returns the reserved
        // exploration sector through GetOwnerPlayer, which still has to find the old one.
        ClearOrder();
    }
    CSelectableObject::SetOwner(player);
}

void CMobileGameObject::SetTilePosition(int32_t tileX, int32_t tileY, float offsetX, float offsetY,
                                        bool refreshSight)
{
    m_PreviousTile = CGridPoint(tileX, tileY);
    CSelectableObject::SetTilePosition(tileX, tileY, offsetX, offsetY, refreshSight);
    // Read back from the base rather than taken from the arguments, so the registered tile matches
    // the position actually stored.
    SetRegisteredTile(GetTileX(), GetTileY());
}

void CMobileGameObject::SetDestroyed(bool destroyed, bool removeSight)
{
    // Noted before the base changes it, so orders and graphic are dropped only on the change to
    // destroyed and not on a repeated call.
    const bool wasDestroyed = IsDestroyed();
    CSelectableObject::SetDestroyed(destroyed, removeSight);
    if (destroyed && !wasDestroyed) {
        ClearOrder();
        RequestRemoveGraphic(true);
    }
}

void CMobileGameObject::UpdateSightSource(bool remove)
{
    // Clients replay the host's moves; the host tells them where the object
    // stands before its sight changes what they may see.
    if (IsMultiplayerHost()) {
        SendMoveStatus(0);
    }
    CSelectableObject::UpdateSightSource(remove);
}

int CMobileGameObject::AddToGroup(CBasicGameObject* object)
{
    const int joined = CSelectableObject::AddToGroup(object);
    if (joined != 0) {
        // A group moves at the pace of its slowest member.
        if (auto* mobile = dynamic_cast<CMobileGameObject*>(object)) {
            // With 16 moves left in the group, a joiner with 8 lowers it to 8, and a joiner with
            // 24 leaves it at 16.
            if (mobile->GetMovesLeft() < GetMovesLeft()) {
                SetMovesLeft(mobile->GetMovesLeft());
            }
            mobile->CancelMove();
        }
    }
    return joined;
}

float CMobileGameObject::GetMoveSpeed() const
{
    return m_MoveSpeed;
}

void CMobileGameObject::SetMoveSpeed(float speed)
{
    m_MoveSpeed = speed;
}

void CMobileGameObject::SetLastDestination(int32_t x, int32_t y)
{
    m_LastDestination = CGridPoint(x, y);
}

void CMobileGameObject::SetEncounterTile(int32_t x, int32_t y)
{
    m_EncounterTile = CGridPoint(x, y);
}

int CMobileGameObject::SetDestinationPosition(const SVector3& position, int32_t /*unused*/)
{
    m_InteractionStop = false;
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    // Truncated with a check: a peer's destination may be any float.
    const int32_t tileX = mapper->PositionToTileX(position.x);
    const int32_t tileY = mapper->PositionToTileY(position.y);
    // The offset is measured from the tile's centre, so a position exactly on the centre gives
    // zero.
    const SVector3 offset{position.x - float(mapper->TileXToWorld(tileX, true)),
                          position.y - float(mapper->TileYToWorld(tileY, true)), 0.0f};
    return SetDestinationTile(tileX, tileY, offset);
}

// Replaces the current move with one to the given tile. On a networked client no path is planned,
// and the answer is 1 with only the destination stored.
int CMobileGameObject::SetDestinationTile(int32_t x, int32_t y, const SVector3& /*offset*/)
{
    m_InteractionStop = false;
    // The old destination is remembered only if an encounter tile is set, and it has to be copied
    // before CancelMove clears it.
    if (!m_EncounterTile.IsUnset()) {
        m_LastDestination = m_Destination;
    }
    // A step under way is finished first: the new path starts from the tile
    // being entered.
    CGridPoint entering;
    // CancelMove empties the path and lowers the step flag, so the tile being entered must be
    // saved first.
    if (IsMovingAlongPath() && !m_Path.empty()) {
        entering = m_Path.front();
    }
    CancelMove();
    m_Destination = CGridPoint(x, y);
    m_EncounterTile = CGridPoint();
    m_NextTargetTile = CGridPoint();

    if (!IsMultiplayerClient()) {
        // The path holds just the tile being entered, and the rest of the way is not planned in
        // this call. PlanPath runs here only when no step was under way.
        if (!entering.IsUnset()) {
            m_Path.assign(1, entering);
        } else if (PlanPath() == 0) {
            m_Destination = CGridPoint();
            return 0;
        }
    }
    if (IsSelected()) {
        RequestSelectionLook(true);
    }
    return 1;
}

int CMobileGameObject::SetTargetPosition(const SVector3& position)
{
    // The flag is raised but not lowered here: a target close to the current position leaves an
    // earlier pending change standing.
    if (!ArePositionsNearlyEqual(m_InterpolatedPosition, position)) {
        m_TargetChanged = true;
    }
    m_TargetPosition = position;
    return 1;
}

bool CMobileGameObject::HasDestination() const
{
    return m_Destination.m_X >= 0 && m_Destination.m_Y >= 0;
}

bool CMobileGameObject::HasTargetPosition() const
{
    return m_TargetChanged;
}

// Drops the walk but keeps the order state, move mode and route, so an automated order can choose
// its next destination afterwards. The last destination and the encounter tile survive too.
void CMobileGameObject::CancelMove()
{
    SnapToTileCentre();
    m_InteractionStop = false;
    m_StepInProgress = false;
    m_TargetChanged = false;
    m_PathPending = false;
    m_Destination = CGridPoint();
    m_NextStep = CGridPoint();
    m_Path.clear();
}

void CMobileGameObject::EndMovesIfAutomatic()
{
    const CWorld* world = GetWorld();
    const int32_t owner = GetOwner();
    if (world != nullptr && owner != -1 && world->IsPlayerAI(owner) != 0) {
        SetMovesLeft(0);
    }
}

bool CMobileGameObject::IsAtDestination() const
{
    // An object without a destination counts as having arrived.
    return !HasDestination() || (m_Destination.m_X == GetTileX() && m_Destination.m_Y == GetTileY());
}

CGridPoint CMobileGameObject::GetDestination() const
{
    return m_Destination;
}

CGridPoint CMobileGameObject::GetLastDestination() const
{
    return m_LastDestination;
}

CGridPoint CMobileGameObject::GetPreviousTile() const
{
    return m_PreviousTile;
}

const SVector3& CMobileGameObject::GetInterpolatedPosition() const
{
    return m_InterpolatedPosition;
}

const SVector3& CMobileGameObject::GetRotationOffset() const
{
    return m_RotationOffset;
}

void CMobileGameObject::SetRotationOffset(const SVector3& offset)
{
    m_RotationOffset = offset;
}

void CMobileGameObject::SetRegisteredTile(int32_t x, int32_t y)
{
    m_RegisteredTile = CGridPoint(x, y);
}

// Unlike CancelMove, this keeps the destination and does not snap the object to its tile, so a
// path to the same goal can be planned later.
void CMobileGameObject::StopMoving(bool interactionStop)
{
    if (interactionStop) {
        m_InteractionStop = true;
    }
    m_Path.clear();
    if (interactionStop) {
        m_NextStep = CGridPoint(GetTileX(), GetTileY());
    }
    m_StepInProgress = false;
}

bool CMobileGameObject::IsMovementTypeLand() const
{
    return m_MovementType == 0;
}

bool CMobileGameObject::BoardsOnStep(const CGridPoint& /*from*/, const CGridPoint& /*to*/)
{
    return false;
}

void CMobileGameObject::SetMovesLeft(int32_t moves)
{
    m_MovesLeft = moves;
    if (IsSelected()) {
        TintSelectionCursor();
    }
}

int32_t CMobileGameObject::GetMovesLeft() const
{
    return m_MovesLeft;
}

void CMobileGameObject::RestoreMovesLeft()
{
    SetMovesLeft(m_MovesPerTurn);
}

void CMobileGameObject::ClearMovesPerTurn()
{
    m_MovesPerTurn = 0;
}

int32_t CMobileGameObject::GetMovesPerTurn() const
{
    return m_MovesPerTurn;
}

bool CMobileGameObject::IsMovingAlongPath() const
{
    return m_StepInProgress;
}

void CMobileGameObject::SetOrderState(int32_t state)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (m_OrderState != ORDER_NONE && state == ORDER_NONE && mapper != nullptr) {
        mapper->RemoveTileListener(this, GetSightRadius());
    }
    m_OrderState = state;
    // A standing order (sentry, fortify...) spends the turn watching the
    // tiles around the object for units that come near.
    if (state != ORDER_NONE && state != ORDER_KEEPS_MOVES) {
        // The moves are spent even without a sector mapper; only the watch on the surrounding
        // tiles needs one.
        SetMovesLeft(0);
        if (mapper != nullptr) {
            mapper->AddTileListener(this, GetSightRadius());
        }
    }
}

void CMobileGameObject::ClearOrder()
{
    // Moves that a standing order set to 0 are not given back here.
    SetOrderState(ORDER_NONE);
    m_MoveMode = MOVE_MODE_NONE;
    if (m_ReservedSector != -1) {
        if (CPlayer* player = GetOwnerPlayer()) {
            player->ReleaseExplorationSector(m_ReservedSector);
        }
        // The reservation is forgotten even if no owner is found to release it to.
        m_ReservedSector = -1;
    }
    CancelMove();
}

int CMobileGameObject::ShouldHaltAutomatedOrder()
{
    return 0;
}

void CMobileGameObject::SetNoAnimation(bool on)
{
    m_NoAnimation = on;
}

bool CMobileGameObject::GetNoAnimation() const
{
    return m_NoAnimation;
}

void CMobileGameObject::SetHoldFlag(bool on)
{
    m_HoldFlag = on;
}

bool CMobileGameObject::GetHoldFlag() const
{
    return m_HoldFlag;
}

bool CMobileGameObject::CanMove() const
{
    // Any order state blocks movement, including ORDER_KEEPS_MOVES: that one preserves the moves
    // left, but they cannot be used until the order is cleared.
    if (m_MovesLeft <= 0 || !IsRegistered() || IsDestroyed() || m_OrderState != ORDER_NONE || m_HoldFlag) {
        return false;
    }
    // A roamer with no room to roam stays parked on its centre.
    const bool parked = m_MoveMode == MOVE_MODE_ROAM && m_RoamRadius == 0 && m_RoamCentre.m_X == GetTileX() &&
                        m_RoamCentre.m_Y == GetTileY();
    return !parked;
}

void CMobileGameObject::OnMultiplayerStepDone()
{
}

void CMobileGameObject::PostMoveStatus(const CObjectMoveStatus& /*status*/, int32_t /*flag*/)
{
}

void CMobileGameObject::RequestStep(int32_t /*code*/, int32_t /*x*/, int32_t /*y*/)
{
}

int32_t CMobileGameObject::GetMovementType() const
{
    return m_MovementType;
}

void CMobileGameObject::SetMovementType(int32_t type)
{
    // An out-of-range type leaves the previous one in force.
    if (type >= 0 && type < MOVEMENT_TYPE_COUNT) {
        m_MovementType = type;
    }
}

bool CMobileGameObject::IsOwnedByLocalPlayer() const
{
    const int32_t owner = GetOwner();
    if (owner == -1) {
        return false;
    }
    return GetGameObjectPlayerQueries().IsLocalPlayer(owner);
}

int32_t CMobileGameObject::GetMoveStatusUnitField() const
{
    return -1;
}

bool CMobileGameObject::IsCaravan() const
{
    return false;
}

void CMobileGameObject::SetPathSteps(const std::deque<CGridPoint>& tiles)
{
    m_Path = tiles;
}

void CMobileGameObject::SetRoute(const std::deque<CGridPoint>& tiles)
{
    // This comes before the mode is set, because ClearOrder resets the move mode and would
    // otherwise cancel the new route.
    ClearOrder();
    CancelMove();
    m_Route = tiles;
    m_MoveMode = MOVE_MODE_FOLLOW_ROUTE;
    if (m_Route.empty()) {
        ClearOrder();
        CancelMove();
    }
}

void CMobileGameObject::SetInteractionList(const std::vector<CBasicGameObject*>& objects)
{
    ReleaseInteractionList();
    for (CBasicGameObject* object : objects) {
        if (object != nullptr) {
            object->AddRef();
        }
        // Null entries are stored as well, so positions match the given list;
        // ReleaseInteractionList skips them.
        m_InteractionList.push_back(object);
    }
}

// Writes only the roam fields; the move mode, orders and current walk stay as they are.
void CMobileGameObject::SetRoamAreaFields(int32_t x, int32_t y, int32_t radius)
{
    m_RoamCentre = CGridPoint(x, y);
    m_RoamRadius = radius;
}

void CMobileGameObject::ReleaseInteractionList()
{
    std::vector<CBasicGameObject*> held;
    // The member is emptied before anything is released, so if a release destroys an object and
    // leads back here, the list is already empty and nothing is released twice.
    held.swap(m_InteractionList);
    for (CBasicGameObject* object : held) {
        if (object != nullptr) {
            object->Release();
        }
    }
}

// A single-player game is neither client nor host, so tests for "not a client" let it plan its own
// paths.
bool CMobileGameObject::IsMultiplayerClient()
{
    const IGameContext& context = GetGameContext();
    return context.IsMultiplayer() && !context.IsHost();
}

bool CMobileGameObject::IsMultiplayerGame()
{
    return GetGameContext().IsMultiplayer();
}

bool CMobileGameObject::IsMultiplayerHost()
{
    const IGameContext& context = GetGameContext();
    return context.IsMultiplayer() && context.IsHost();
}

void CMobileGameObject::SendMoveStatus(int32_t flag)
{
    // The status is built from the object at the moment of the call, so changes it should carry
    // must be made first.
    const CObjectMoveStatus status(*this);
    PostMoveStatus(status, flag);
}
