// How a tactical unit walks: the step costs it gives the path search (with
// the zone of control of enemy units), the tests of the tiles under its
// footprint, and the frame-by-frame walk along the planned path.
#include "game/Battle/TacticalUnit.h"

#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalCoverGrid.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Map/MapData.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace
{
constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 2.0f * PI;
constexpr int32_t DIRECTION_COUNT = 8;
// The distance (larger axis) from which a path's goal is not tested: the
// unit is heading there to meet whatever stands on it.
constexpr int32_t UNTESTED_GOAL_DISTANCE = 2;

// One table per cost routine; each call refills its table, so a search
// reads the unit's current base cost in every direction.
int32_t g_StepCosts[DIRECTION_COUNT];
int32_t g_TileCosts[DIRECTION_COUNT];
int32_t g_ValidatorStepCosts[DIRECTION_COUNT];

int32_t ReadCostTable(int32_t (&table)[DIRECTION_COUNT], int32_t baseCost, int32_t direction)
{
    std::fill(std::begin(table), std::end(table), baseCost);
    return direction >= 0 && direction < DIRECTION_COUNT ? table[direction] : baseCost;
}

CTacticalUnit* AsTacticalUnit(void* context)
{
    auto* object = static_cast<CBasicGameObject*>(context);
    if (object == nullptr || object->GetKind() != GAME_OBJECT_KIND_TACTICAL_UNIT) {
        return nullptr;
    }
    return dynamic_cast<CTacticalUnit*>(object);
}

bool IsLiveUnit(const CTacticalUnit* unit)
{
    return unit != nullptr && unit->IsRegistered() && !unit->CBasicGameObject::IsDestroyed();
}

bool Covers(const CTacticalUnit& unit, int32_t x, int32_t y)
{
    const int32_t radius = unit.GetFootprintRadius();
    return std::abs(unit.CBasicGameObject::GetTileX() - x) <= radius &&
           std::abs(unit.CBasicGameObject::GetTileY() - y) <= radius;
}

// The first live unit of the battle other than self whose footprint covers
// the tile; borrowed, null when none.
CTacticalUnit* FindOtherUnitCovering(const CTacticalUnit* self, int32_t x, int32_t y)
{
    const CTacticalBattle* battle = GetTacticalBattle();
    if (battle == nullptr) {
        return nullptr;
    }
    for (CTacticalUnit* unit : battle->GetUnits()) {
        if (unit != self && IsLiveUnit(unit) && Covers(*unit, x, y)) {
            return unit;
        }
    }
    return nullptr;
}

bool IsOnTacticalMap(const CWorld& world, int32_t x, int32_t y)
{
    const CMapData* map = world.TacticalMapData;
    return map != nullptr && x >= 0 && y >= 0 && map->IsValidTile(uint32_t(x), uint32_t(y)) != 0;
}

bool IsComputerPlayer(int32_t player)
{
    const CWorld* world = GetWorld();
    return world != nullptr && player >= 0 && world->IsPlayerAI(player) != 0;
}
} // namespace

// ---- Path-search callbacks ----

uint32_t CTacticalUnit::GetStepCost(void* context, CAStarPathFinder* finder, int32_t /*fromX*/, int32_t /*fromY*/,
                                    int32_t toX, int32_t toY, int32_t direction, uint32_t /*flags*/,
                                    const SAStarNode* node)
{
    CTacticalUnit* unit = AsTacticalUnit(context);
    return unit != nullptr ? unit->ComputeStepCost(finder, toX, toY, direction, node, 0) : STEP_COST_IMPASSABLE;
}

uint32_t CTacticalUnit::GetTileCost(void* context, CAStarPathFinder* /*finder*/, int32_t /*fromX*/,
                                    int32_t /*fromY*/, int32_t /*toX*/, int32_t /*toY*/, int32_t direction,
                                    uint32_t /*flags*/, const SAStarNode* /*node*/)
{
    CTacticalUnit* unit = AsTacticalUnit(context);
    if (unit == nullptr) {
        return STEP_COST_IMPASSABLE;
    }
    const int32_t cost = ReadCostTable(g_TileCosts, unit->GetBaseStepCost(), direction);
    return unit->m_PathBlocked != 0 ? STEP_COST_IMPASSABLE : uint32_t(cost);
}

uint32_t CTacticalUnit::GetValidatorStepCost(void* context, CAStarPathFinder* finder, int32_t /*fromX*/,
                                             int32_t /*fromY*/, int32_t toX, int32_t toY, int32_t direction,
                                             uint32_t /*flags*/, const SAStarNode* node)
{
    CTacticalUnit* unit = AsTacticalUnit(context);
    return unit != nullptr ? unit->ComputeStepCost(finder, toX, toY, direction, node, 1) : STEP_COST_IMPASSABLE;
}

void CTacticalUnit::UseTacticalStepCost()
{
    SetStepCostFunction(&CTacticalUnit::GetStepCost);
}

void CTacticalUnit::UseTacticalTileCost()
{
    SetSecondStepCostFunction(&CTacticalUnit::GetTileCost);
}

int32_t CTacticalUnit::GetBaseStepCost() const
{
    const float multiplier =
        m_WorldUnit ? m_WorldUnit->GetUnitStat("UnitStat_TacticalMovementCostMultiplier") : 1.0f;
    // A step that cost nothing (or paid back, wrapping in the unsigned
    // search) would make the unit's reach endless: one is the least.
    return std::max(1, int32_t(float(BASE_STEP_COST) * multiplier));
}

uint32_t CTacticalUnit::ComputeStepCost(const CAStarPathFinder* finder, int32_t x, int32_t y, int32_t direction,
                                        const SAStarNode* previous, int32_t forValidator)
{
    // The stat look-up behind the base cost is dear; a pass takes it once.
    const int32_t baseStepCost = m_CoverGrid != nullptr ? m_CoverGrid->GetBaseStepCost() : GetBaseStepCost();
    const int32_t base =
        ReadCostTable(forValidator != 0 ? g_ValidatorStepCosts : g_StepCosts, baseStepCost, direction);
    m_PathBlocked = 0;
    int64_t result = base;
    const int32_t stepNumber = previous != nullptr ? previous->depth + 1 : 1;

    const bool isGoal = finder != nullptr && finder->GetGoalX() == x && finder->GetGoalY() == y;
    const int32_t distance = CBasicGameObject::GetDistanceToTile(x, y, 0);
    if (forValidator == 0) {
        if (isGoal && distance >= UNTESTED_GOAL_DISTANCE) {
            return uint32_t(base);
        }
    } else {
        if (isGoal && distance > 1 && IsComputerPlayer(CBasicGameObject::GetOwner())) {
            return uint32_t(base);
        }
        const CTacticalUnit* other =
            m_CoverGrid != nullptr ? m_CoverGrid->FindOtherUnitCovering(x, y) : FindOtherUnitCovering(this, x, y);
        if (other != nullptr) {
            return STEP_COST_IMPASSABLE;
        }
    }

    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return STEP_COST_IMPASSABLE;
    }
    const CSectorMapper* mapper = GetTacticalSectorMapper();
    const int32_t radius = GetFootprintRadius();
    const int32_t movementType = GetMovementType();
    for (int32_t tx = x - radius; tx <= x + radius; ++tx) {
        for (int32_t ty = y - radius; ty <= y + radius; ++ty) {
            // Off the map counts as unsuitable: nothing stands there.
            if (!IsOnTacticalMap(*world, tx, ty) || world->IsTacticalTileBlocked(tx, ty) ||
                !world->IsTacticalTileFreeForPlacement(tx, ty, mapper, movementType)) {
                return STEP_COST_IMPASSABLE;
            }
            if (m_IgnoresOtherUnits == 0 && OnPathTileTest(COLLISION_PATH_SEARCH, tx, ty, nullptr) != 0) {
                result = STEP_COST_IMPASSABLE;
            }
        }
    }
    if (result == STEP_COST_IMPASSABLE || m_PathBlocked != 0) {
        return STEP_COST_IMPASSABLE;
    }
    // Zone of control: a step next to an enemy takes every move still left.
    const int32_t enemyAdjacent =
        m_CoverGrid != nullptr ? m_CoverGrid->IsEnemyAdjacentToTile(x, y) : IsEnemyAdjacentToTile(x, y);
    if (enemyAdjacent != 0) {
        result += int64_t(base) * std::max(0, GetMovesLeft() - stepNumber);
    }
    // The search adds costs in 32 bits and saves room for its marks.
    return uint32_t(std::min<int64_t>(result, int64_t(TACTICAL_IMPASSABLE_MARK) - 1));
}

// ---- Tiles ----

int32_t CTacticalUnit::IsEnemyAdjacentToTile(int32_t x, int32_t y) const
{
    const CTacticalBattle* battle = GetTacticalBattle();
    const CWorld* world = GetWorld();
    if (battle == nullptr || world == nullptr) {
        return 0;
    }
    const int32_t owner = CBasicGameObject::GetOwner();
    for (int32_t nx = x - 1; nx <= x + 1; ++nx) {
        for (int32_t ny = y - 1; ny <= y + 1; ++ny) {
            if ((nx == x && ny == y) || !IsOnTacticalMap(*world, nx, ny)) {
                continue;
            }
            for (const CTacticalUnit* unit : battle->GetUnits()) {
                if (unit != this && IsLiveUnit(unit) && unit->CBasicGameObject::GetOwner() != owner &&
                    Covers(*unit, nx, ny)) {
                    return 1;
                }
            }
        }
    }
    return 0;
}

int32_t CTacticalUnit::IsTileFree(int32_t x, int32_t y) const
{
    const CWorld* world = GetWorld();
    const CTacticalBattle* battle = GetTacticalBattle();
    if (world == nullptr || !world->IsTacticalTileFreeForPlacement(x, y, GetTacticalSectorMapper(), GetMovementType())) {
        return 0;
    }
    return battle != nullptr && battle->IsUnitAtTile(x, y) != 0 ? 0 : 1;
}

int32_t CTacticalUnit::CanEnterTile(int32_t x, int32_t y)
{
    if (m_CanMove == 0) {
        return 0;
    }
    CWorld* world = GetWorld();
    if (world == nullptr || world->TacticalMapData == nullptr) {
        return 0;
    }
    // The map data must outlive the test even if a callee lets the world's
    // reference go.
    SmartPtr<CMapData> map(world->TacticalMapData);
    const CSectorMapper* mapper = GetTacticalSectorMapper();
    const int32_t radius = GetFootprintRadius();
    const int32_t movementType = GetMovementType();
    for (int32_t tx = x - radius; tx <= x + radius; ++tx) {
        for (int32_t ty = y - radius; ty <= y + radius; ++ty) {
            if (tx < 0 || ty < 0 || map->IsValidTile(uint32_t(tx), uint32_t(ty)) == 0 ||
                map->IsTileBlocked(uint32_t(tx), uint32_t(ty), 0) != 0 ||
                !world->IsTacticalTileFreeForPlacement(tx, ty, mapper, movementType) ||
                (m_CoverGrid != nullptr ? m_CoverGrid->FindOtherUnitCovering(tx, ty)
                                        : FindOtherUnitCovering(this, tx, ty)) != nullptr) {
                return 0;
            }
        }
    }
    return 1;
}

// ---- Destination and path ----

int32_t CTacticalUnit::SetDestination(int32_t x, int32_t y)
{
    const CGridPoint previous = GetDestination();
    if (previous == CGridPoint(x, y)) {
        return 1;
    }
    StoreDestination(CGridPoint(x, y));
    if (IsMultiplayerClient()) {
        // A client only notes where the unit heads; the host plans and moves.
        return 0;
    }
    if (OnPathTileTest(COLLISION_BEFORE_STEP, x, y, nullptr) == 0) {
        return 1;
    }
    if (!HasDestination()) {
        StoreDestination(previous);
    }
    if (GetMoveModeCode() == MOVE_MODE_FOLLOW_ROUTE && IsComputerPlayer(CBasicGameObject::GetOwner())) {
        SetMovesLeft(0);
    }
    return 0;
}

int32_t CTacticalUnit::SetPathToTile(int32_t x, int32_t y)
{
    // A search toward a tile off the map would lead to the nearest edge
    // tile instead: nothing can stand out there, so the order is refused.
    const CWorld* world = GetWorld();
    if (world == nullptr || !IsOnTacticalMap(*world, x, y)) {
        EchoDebugMessage("WARNING: CTacticalUnit::SetPathToTile: tile %d,%d is not on the tactical map; no path",
                         int(x), int(y));
        return 0;
    }
    if (SetDestinationTile(x, y) == 0) {
        return 0;
    }
    m_CanMove = 0;
    return 1;
}

int32_t CTacticalUnit::OnPathTileTest(int32_t kind, int32_t x, int32_t y, int32_t* count)
{
    if (kind == COLLISION_PATH_SEARCH || kind == COLLISION_BEFORE_STEP) {
        CTacticalUnit* other = nullptr;
        if (kind == COLLISION_PATH_SEARCH) {
            other = m_CoverGrid != nullptr ? m_CoverGrid->FindOtherUnitCovering(x, y) : FindOtherUnitCovering(this, x, y);
        }
        if (kind == COLLISION_BEFORE_STEP) {
            const CTacticalBattle* battle = GetTacticalBattle();
            other = battle != nullptr ? battle->FindUnitAtTile(x, y, 0) : nullptr;
            other = other != this ? other : nullptr;
        }
        if (other != nullptr && OnUnitInPath(other, other->GetPosition(), kind) != 0) {
            return 1;
        }
        if (m_PathBlocked != 0) {
            return 1;
        }
    }
    // The mobile object's own test needs the map the unit is filed on.
    if (GetSectorMapper() == nullptr || kind == COLLISION_BEFORE_STEP) {
        return 0;
    }
    // A highlight's flood weighs every tile of the map: on a tile where its
    // grid knows nothing is filed, the object query would meet nothing.
    if (kind == COLLISION_PATH_SEARCH && m_CoverGrid != nullptr && !m_CoverGrid->HasObjectFiledAt(x, y)) {
        SetInteractionStopped(false);
        return 0;
    }
    return CMobileGameObject::ResolveCollision(kind, x, y, count);
}

int32_t CTacticalUnit::OnUnitInPath(CTacticalUnit* unit, const SVector3& /*position*/, int32_t kind)
{
    if (unit == nullptr || unit == this) {
        return 0;
    }
    if (kind == COLLISION_PATH_SEARCH) {
        // The enemy the unit was sent to approach may end its path: the
        // unit strikes as soon as it is in reach.
        const bool attackable = unit->CBasicGameObject::GetOwner() != CBasicGameObject::GetOwner() &&
                                unit == m_ApproachTarget;
        if (attackable) {
            return 0;
        }
        SetIdleAnimation();
        m_PathBlocked = 1;
        return 1;
    }
    if (kind == COLLISION_BEFORE_STEP && GetDestination() == CGridPoint(unit->CBasicGameObject::GetTileX(),
                                                                         unit->CBasicGameObject::GetTileY())) {
        CancelMove();
        return 1;
    }
    return 0;
}

// ---- The walk ----

bool CTacticalUnit::IsMovingAlongPath() const
{
    return m_Walking != 0 || CMobileGameObject::IsMovingAlongPath();
}

int32_t CTacticalUnit::FollowPath(int32_t x, int32_t y, float seconds)
{
    if (m_Walking == 0) {
        if (SetDestination(x, y) == 0) {
            // Something stands on the tile: the walk is over, not waiting.
            SetIdleAnimation();
            return 0;
        }
        m_Walking = 1;
        m_WalkTravelled = 0.0f;
        m_WalkSample = 0;
        m_WalkSampleDistance = 0.0f;
        SetHermitePathToTile(CBasicGameObject::GetTileX(), CBasicGameObject::GetTileY(), x, y,
                             GetDestination() == CGridPoint(x, y) ? 1 : 0, WALK_SAMPLES);
    }
    const bool toDestination = GetDestination() == CGridPoint(x, y);
    auto arrive = [&](bool idle) {
        m_Walking = 0;
        // No sight to refresh: the battle map shows everything.
        SetTilePosition(x, y, 0.0f, 0.0f, false);
        RequestPositionUpdate(true);
        if (idle && toDestination) {
            SetIdleAnimation();
        }
        return 0;
    };

    m_WalkTravelled += GetMoveSpeed() * seconds;
    const float length = GetStepLength();
    if (length <= 0.0f || m_WalkTravelled / length > 1.0f) {
        return arrive(true);
    }
    const std::vector<SVector3>& points = GetStepPoints();
    const std::vector<float>& lengths = GetStepLengths();
    const std::vector<float>& rotations = GetStepRotations();
    if (points.size() < 2 || lengths.size() != points.size() || rotations.size() != points.size()) {
        return arrive(true);
    }
    const int32_t last = int32_t(points.size()) - 1;
    while (m_WalkSample < last && m_WalkSampleDistance <= m_WalkTravelled) {
        ++m_WalkSample;
        m_WalkSampleDistance += lengths[size_t(m_WalkSample)];
    }
    m_WalkTravelled = std::min(m_WalkTravelled, m_WalkSampleDistance);
    const size_t current = size_t(std::max(m_WalkSample, 1));
    const float segment = lengths[current];
    const float f = segment > 0.0f ? 1.0f - (m_WalkSampleDistance - m_WalkTravelled) / segment : 1.0f;
    const SVector3& from = points[current - 1];
    const SVector3& to = points[current];
    SVector3 position{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f, 0.0f};
    const CWorld* world = GetWorld();
    position.z = world != nullptr ? world->GetTacticalTerrainHeight(position.x, position.y) : 0.0f;

    float turn = rotations[current] - rotations[current - 1];
    while (turn >= PI) {
        turn -= TWO_PI;
    }
    while (turn < -PI) {
        turn += TWO_PI;
    }
    SVector3 rotation = GetRotation();
    rotation.y = rotations[current - 1] + f * turn;
    SetPosition(position);
    SetRotation(rotation);
    for (STacticalTroop& troop : m_Troops) {
        troop.facingOffsets = SVector3{};
    }
    RequestPositionUpdate(true);
    if (IsMultiplayerHost() || UpdateOnScreenFlag()) {
        return 1;
    }
    // Nobody sees the walk: the unit is there at once.
    return arrive(false);
}

void CTacticalUnit::SetTilePosition(int32_t tileX, int32_t tileY, float offsetX, float offsetY, bool refreshSight)
{
    // What the tile being left laid on the unit ends there; what the new
    // tile holds acts on it.
    RemoveTileModifiersOnMove();
    CMobileGameObject::SetTilePosition(tileX, tileY, offsetX, offsetY, refreshSight);
    ApplyTileModifiers();
    if (IsEnemyAdjacentToTile(tileX, tileY) != 0) {
        SetMovesLeft(0);
    }
}

int CTacticalUnit::UpdateMovement(float elapsedSeconds)
{
    if (!HasDestination()) {
        return 0;
    }
    const int result = WalkOneFrame(elapsedSeconds);
    // A unit whose walk has ended with an action left but nothing to use
    // it on defends.
    if (m_CanMove == 0 && !HasDestination() && m_KnockedProne == 0 && m_CanAttack != 0 && m_TurnStarted != 0) {
        CheckRemainingActions();
        SetIdleAnimation();
    }
    return result;
}

int CTacticalUnit::WalkOneFrame(float elapsedSeconds)
{
    const std::deque<CGridPoint>& path = GetPath();
    if (GetMovesLeft() > 0 && !path.empty()) {
        if (GetActionState() != STATE_WALKING) {
            SetActionState(STATE_WALKING, 1);
        }
        const CGridPoint next = path.front();
        const int32_t movesBefore = GetMovesLeft();
        if (FollowPath(next.m_X, next.m_Y, elapsedSeconds) != 0) {
            return 1;
        }
        const CGridPoint reached(CBasicGameObject::GetTileX(), CBasicGameObject::GetTileY());
        if (!path.empty() && path.front() == next && reached == next) {
            SetPathSteps(std::deque<CGridPoint>(path.begin() + 1, path.end()));
        }
        if (GetPath().empty() || !(reached == next)) {
            // Arrived, or stopped short: the move is used up.
            SetMovesLeft(0);
            SetIdleAnimation();
            CancelMove();
            GetGamePresentation().OnTacticalUnitFinishedMoving(this);
        } else {
            // Entering the tile may have taken every move (zone of control).
            SetMovesLeft(std::min(GetMovesLeft(), movesBefore - 1));
            // The unit strikes as soon as the target it walks to is in
            // reach, not at the end of the path.
            CTacticalUnit* target = m_ApproachTarget;
            if (target != nullptr && CanMeleeAttack(target, 0, 0) != 0) {
                CancelMove();
                m_ApproachTarget = nullptr;
                PerformMeleeAttack(target);
            }
        }
        return 1;
    }
    // A walk cut short from outside (its moves taken) ends here too.
    m_Walking = 0;
    SetMovesLeft(0);
    CancelMove();
    SetIdleAnimation();
    GetGamePresentation().RefreshTacticalView();
    return 0;
}
