// The walk of the mobile object: the step checks, the logical step that
// spends moves, the per-frame update and the curve of an animated step.
#include "game/Objects/MobileObject.h"

#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/Objects/QuickMove.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 2.0f * PI;
// Below this a step's curve has no length: the object is there already.
constexpr float MIN_STEP_LENGTH = 0.001f;
// A tangent's length in world units: small against a tile, so a step is a
// near-straight line that leaves along the facing and arrives along the step.
constexpr float TANGENT_SCALE = 0.01f;
constexpr float CLOTH_START_TANGENT = 300.0f;
constexpr float CLOTH_END_TANGENT = 0.00001f;

// (dx, dy) of direction codes 0 to 7; code 8 is no direction.
const int32_t DIRECTION_DX[8] = {0, -1, -1, -1, 0, 1, 1, 1};
const int32_t DIRECTION_DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

int32_t DirectionBetween(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
{
    const int32_t dx = (toX > fromX) - (toX < fromX);
    const int32_t dy = (toY > fromY) - (toY < fromY);
    for (int32_t code = 0; code < 8; ++code) {
        if (DIRECTION_DX[code] == dx && DIRECTION_DY[code] == dy) {
            return code;
        }
    }
    return 8;
}

// The unit vector of a direction on the ground; zero for no direction.
void DirectionVector(int32_t code, float& x, float& y)
{
    x = 0.0f;
    y = 0.0f;
    if (code < 0 || code >= 8) {
        return;
    }
    const float length = std::sqrt(float(DIRECTION_DX[code] * DIRECTION_DX[code] +
                                         DIRECTION_DY[code] * DIRECTION_DY[code]));
    x = float(DIRECTION_DX[code]) / length;
    y = float(DIRECTION_DY[code]) / length;
}

// The yaw of a direction: code x pi/4.
float DirectionYaw(int32_t code)
{
    return code >= 0 && code < 8 ? float(code) * PI / 4.0f : 0.0f;
}

float TileCentre(const CSectorMapper* mapper, int32_t tile, bool columns)
{
    if (mapper == nullptr) {
        return float(tile) * CBasicGameObject::DEFAULT_TILE_SIZE + CBasicGameObject::DEFAULT_TILE_SIZE / 2.0f;
    }
    return float(columns ? mapper->TileXToWorld(tile, true) : mapper->TileYToWorld(tile, true));
}
} // namespace

int CMobileGameObject::SetNextStep(int32_t x, int32_t y)
{
    const CGridPoint step(x, y);
    if (m_NextStep == step) {
        return 1;
    }
    const CGridPoint oldStep = m_NextStep;
    m_NextStep = step;
    if (IsMultiplayerClient()) {
        if (IsOwnedByLocalPlayer()) {
            RequestStep(COLLISION_BEFORE_STEP, x, y);
        }
        return 0;
    }
    if (ResolveCollision(COLLISION_BEFORE_STEP, x, y, nullptr) == 0) {
        return 1;
    }
    // The step was stopped. A refused tile cancelled the move; the object
    // stays where it was heading from.
    if (!HasDestination()) {
        m_NextStep = oldStep;
    }
    const CWorld* world = GetWorld();
    const bool computer = world != nullptr && GetOwner() != -1 && world->IsPlayerAI(GetOwner()) != 0;
    if (m_MoveMode != MOVE_MODE_NONE || computer) {
        SetMovesLeft(0);
    } else if (IsCaravan()) {
        EndMovesIfAutomatic();
    }
    return 0;
}

int CMobileGameObject::MoveToTile(int32_t x, int32_t y)
{
    if (!(m_NextStep == CGridPoint(x, y)) && SetNextStep(x, y) != 1) {
        return 0;
    }
    if (GetTileX() != x || GetTileY() != y) {
        const int32_t direction = GetDirectionToTile(m_NextStep.m_X, m_NextStep.m_Y);
        if (direction != 8) {
            SetFacing(direction);
        }
        const CGridPoint leaving(GetTileX(), GetTileY());
        SetTilePosition(x, y, 0.0f, 0.0f, true);
        // SetTilePosition records the tile it places on; the step keeps the
        // tile it left, which is what callers ask the previous tile for.
        m_PreviousTile = leaving;
    }
    m_StepInProgress = false;
    m_TargetChanged = false;

    const int32_t cost = GetWorldTileMovementCost(x, y);
    // A step may cost more than is left: it is still made, and ends the turn.
    SetMovesLeft(cost > m_MovesLeft ? 0 : m_MovesLeft - cost);

    if (!IsMultiplayerClient()) {
        ResolveCollision(COLLISION_ARRIVAL, m_NextStep.m_X, m_NextStep.m_Y, nullptr);
        if (IsAtDestination()) {
            CancelMove();
        }
    }
    RequestPositionUpdate(true);
    if (IsMultiplayerGame()) {
        OnMultiplayerStepDone();
    }
    if (IsSelected() && IsOwnedByLocalPlayer()) {
        // The path still begins with the tile just reached, so the line
        // leaves out the object's own tile.
        m_PathLineRefresh = true;
        UpdatePathLine();
    }
    return 1;
}

int CMobileGameObject::UpdateMovement(float elapsedSeconds)
{
    if (m_MovementPaused) {
        return 0;
    }
    if (!m_StepInProgress && CanMove()) {
        ContinueToDestination();
    } else if (m_StepInProgress && m_Path.empty() && m_MovesLeft != 0) {
        ContinueToDestination();
    }
    if (m_Path.empty() || (!m_StepInProgress && m_MovesLeft < 1)) {
        if (!HasDestination() && m_Path.empty() && m_StepInProgress) {
            m_StepInProgress = false;
        }
        return 0;
    }

    const bool host = IsMultiplayerHost();
    const bool client = IsMultiplayerClient();
    const bool immediate = !host && (IsQuickMove() || m_NoAnimation || !IsOnScreen());
    size_t completed = 0;
    size_t index = 0;
    while (index < m_Path.size()) {
        const CGridPoint tile = m_Path[index];
        if (!immediate) {
            if (MoveAlongHermitePath(tile.m_X, tile.m_Y, elapsedSeconds) != 0) {
                m_SnapRotation = false;
                break;
            }
            if (client && IsOwnedByLocalPlayer()) {
                SendMoveStatus(0);
            }
        }
        if (!IsOnScreen()) {
            m_SnapRotation = true;
        }
        if (MoveToTile(tile.m_X, tile.m_Y) == 0) {
            break;
        }
        ++completed;
        if (!CanMove() || m_MovementPaused || m_Path.empty()) {
            break;
        }
        // Something on the tile may have moved the object on (a portal, a
        // boat): the walk goes on from the path as it now stands.
        const bool onTile = GetTileX() == tile.m_X && GetTileY() == tile.m_Y;
        index = onTile ? index + 1 : 1;
    }

    if (client && IsOwnedByLocalPlayer()) {
        SendMoveStatus(0);
    }
    if (!m_StepInProgress && !HasDestination() && m_MoveMode != MOVE_MODE_FOLLOW_ROUTE) {
        EndMovesIfAutomatic();
    }
    if (completed == 0) {
        return 0;
    }
    m_Path.erase(m_Path.begin(), m_Path.begin() + ptrdiff_t(std::min(completed, m_Path.size())));
    return 1;
}

int32_t CMobileGameObject::GetWorldTileMovementCost(int32_t x, int32_t y)
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return PLAIN_TILE_COST;
    }
    const int32_t owner = GetOwner();
    int32_t cost = 0;
    bool roadUsable = false;
    if (world->TileHasRoad(x, y) != 0) {
        // An enemy's roads give no speed to an invader.
        CSectorMapper* mapper = GetSectorMapper();
        const int32_t tileOwner = mapper != nullptr ? mapper->GetTileOwner(x, y) : -1;
        const CPlayer* player = owner != -1 ? world->GetPlayer(owner) : nullptr;
        const bool atWar = tileOwner != -1 && player != nullptr && player->IsAtWarWith(tileOwner);
        roadUsable = !atWar;
    }
    if (roadUsable) {
        cost = ROAD_TILE_COST;
    } else if (CTerrainType* type = world->GetTileTerrainType(x, y)) {
        cost = GetTerrainMovementCost(type);
        type->Release();
    } else {
        EchoDebugMessage("WARNING: GetWorldTileMovementCost doesn't have a terrain type to work with for tile %d,%d!!",
                         int(x), int(y));
        cost = PLAIN_TILE_COST;
    }
    return cost;
}

int32_t CMobileGameObject::GetTerrainMovementCost(const CTerrainType* type)
{
    return type != nullptr ? type->GetMovementCost() : PLAIN_TILE_COST;
}

void CMobileGameObject::FreeStepSamples()
{
    m_StepPoints.clear();
    m_StepLengths.clear();
    m_StepRotations.clear();
}

void CMobileGameObject::SetHermitePathToTile(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
                                             int32_t /*flag*/, int32_t segments)
{
    FreeStepSamples();
    m_StepTravelled = 0.0f;
    m_StepSampleDistance = 0.0f;
    m_StepSample = 0;
    m_StepLength = 0.0f;
    if (segments < 1) {
        segments = 1;
    }

    const CSectorMapper* mapper = GetSectorMapper();
    const float p0x = TileCentre(mapper, fromX, true);
    const float p0y = TileCentre(mapper, fromY, false);
    const float p1x = TileCentre(mapper, toX, true);
    const float p1y = TileCentre(mapper, toY, false);
    m_StepDirection = DirectionBetween(fromX, fromY, toX, toY);
    m_StepFrom = CGridPoint(fromX, fromY);

    float t0x = 0.0f;
    float t0y = 0.0f;
    float t1x = 0.0f;
    float t1y = 0.0f;
    if (IsClothMapShown()) {
        // On the flat cloth map a step leaves straight along its direction
        // and settles on the tile without a curl.
        DirectionVector(m_StepDirection, t0x, t0y);
        DirectionVector(m_StepDirection, t1x, t1y);
        t0x *= CLOTH_START_TANGENT;
        t0y *= CLOTH_START_TANGENT;
        t1x *= CLOTH_END_TANGENT;
        t1y *= CLOTH_END_TANGENT;
    } else {
        DirectionVector(GetFacing(), t0x, t0y);
        DirectionVector(m_StepDirection, t1x, t1y);
        t0x *= TANGENT_SCALE;
        t0y *= TANGENT_SCALE;
        t1x *= TANGENT_SCALE;
        t1y *= TANGENT_SCALE;
    }

    m_StepSegmentCount = float(segments);
    const size_t samples = size_t(segments) + 1;
    m_StepPoints.resize(samples);
    m_StepLengths.resize(samples);
    m_StepRotations.resize(samples);

    const float yaw = DirectionYaw(m_StepDirection);
    m_StepPoints[0] = SVector3{p0x, p0y, 0.0f};
    m_StepLengths[0] = 0.0f;
    m_StepRotations[0] = yaw;
    const float ds = 1.0f / float(segments);
    float s = 0.0f;
    for (size_t i = 1; i < samples; ++i) {
        s += ds;
        const float s2 = s * s;
        const float s3 = s2 * s;
        const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
        const float h10 = s3 - 2.0f * s2 + s;
        const float h01 = -2.0f * s3 + 3.0f * s2;
        const float h11 = s3 - s2;
        const SVector3 point{h00 * p0x + h10 * t0x + h01 * p1x + h11 * t1x,
                             h00 * p0y + h10 * t0y + h01 * p1y + h11 * t1y, 0.0f};
        const float dx = point.x - m_StepPoints[i - 1].x;
        const float dy = point.y - m_StepPoints[i - 1].y;
        m_StepPoints[i] = point;
        m_StepLengths[i] = std::sqrt(dx * dx + dy * dy);
        m_StepLength += m_StepLengths[i];
        m_StepRotations[i] = yaw;
    }
}

int CMobileGameObject::MoveAlongHermitePath(int32_t x, int32_t y, float elapsedSeconds)
{
    if (m_SnapRotation && m_Turning) {
        // A snapping object does not wait for its turn: it faces the end.
        SVector3 rotation = GetRotation();
        rotation.y = m_TurnEnd.y;
        CSelectableObject::SetRotation(rotation);
        m_Turning = false;
    }
    if (!m_StepInProgress) {
        if (SetNextStep(x, y) != 1) {
            return 1;
        }
        m_StepInProgress = true;
        SetHermitePathToTile(GetTileX(), GetTileY(), x, y, m_Destination == CGridPoint(x, y) ? 1 : 0,
                             STEP_SEGMENTS);
    }
    // A step onto the tile the object stands on has no curve to walk (and
    // no length to divide by): it is complete at once.
    if (m_StepFrom == CGridPoint(x, y) || m_StepLength < MIN_STEP_LENGTH) {
        FinishAnimatedStep(x, y, false);
        return 0;
    }
    m_StepTravelled += GetMoveSpeed() * elapsedSeconds;
    if (m_StepTravelled / m_StepLength > 1.0f) {
        FinishAnimatedStep(x, y, false);
        return 0;
    }
    const size_t samples = size_t(m_StepSegmentCount) + 1;
    if (m_StepPoints.size() != samples || m_StepLengths.size() != samples || m_StepRotations.size() != samples) {
        FinishAnimatedStep(x, y, true);
        return 0;
    }

    while (float(m_StepSample) < m_StepSegmentCount && m_StepSampleDistance <= m_StepTravelled) {
        ++m_StepSample;
        m_StepSampleDistance += m_StepLengths[size_t(m_StepSample)];
    }
    if (m_StepSampleDistance < m_StepTravelled) {
        m_StepTravelled = m_StepSampleDistance;
    }
    const size_t current = size_t(std::max(m_StepSample, 1));
    const float segmentLength = m_StepLengths[current];
    const float f = segmentLength > 0.0f ? 1.0f - (m_StepSampleDistance - m_StepTravelled) / segmentLength : 1.0f;
    const SVector3& from = m_StepPoints[current - 1];
    const SVector3& to = m_StepPoints[current];
    SVector3 position{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f, 0.0f};
    position.z = GetTerrainHeight(position.x, position.y);

    float turn = m_StepRotations[current] - m_StepRotations[current - 1];
    while (turn >= PI) {
        turn -= TWO_PI;
    }
    while (turn < -PI) {
        turn += TWO_PI;
    }
    SVector3 rotation = GetRotation();
    rotation.y = m_StepRotations[current - 1] + f * turn;

    SetPosition(position);
    SetRotation(rotation);
    m_RotationOffset = SVector3{};
    RequestPositionUpdate(true);
    if (IsMultiplayerHost()) {
        return 1;
    }
    // An object that left the screen completes its step at once.
    return UpdateOnScreenFlag() ? 1 : 0;
}

void CMobileGameObject::FinishAnimatedStep(int32_t x, int32_t y, bool refreshSight)
{
    m_StepInProgress = false;
    SetTilePosition(x, y, 0.0f, 0.0f, refreshSight);
    // Placing records the tile placed on; the step keeps the tile it left.
    m_PreviousTile = m_StepFrom;
    RequestPositionUpdate(true);
}

int CMobileGameObject::MoveTowardTargetPosition(float elapsedSeconds)
{
    if (!m_TargetChanged) {
        return 1;
    }
    const float dx = m_TargetPosition.x - m_InterpolatedPosition.x;
    const float dy = m_TargetPosition.y - m_InterpolatedPosition.y;
    const float dz = m_TargetPosition.z - m_InterpolatedPosition.z;
    const float lengthSquared = dx * dx + dy * dy + dz * dz;
    if (lengthSquared < 0.0001f) {
        m_TargetChanged = false;
        m_InterpolatedPosition = m_TargetPosition;
        return 1;
    }
    const float length = std::sqrt(lengthSquared);
    const float travel = std::min(length, GetMoveSpeed() * elapsedSeconds);
    const float nx = dx / length;
    const float ny = dy / length;
    m_InterpolatedPosition.x += nx * travel;
    m_InterpolatedPosition.y += ny * travel;
    m_InterpolatedPosition.z += dz / length * travel;
    m_RotationOffset = SVector3{0.0f, std::atan2(nx, ny) + PI - GetRotation().y, 0.0f};
    RequestPositionUpdate(true);
    return 0;
}
