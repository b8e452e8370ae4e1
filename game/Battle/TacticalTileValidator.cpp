#include "game/Battle/TacticalTileValidator.h"

#include "engine/AStarPathFinder.h"
#include "engine/SectorMapper.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalCoverGrid.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Map/MapData.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

CTacticalTileValidator::CTacticalTileValidator(CSectorMapper* mapper, CTacticalUnit* unit)
    : CDefaultTileValidator(mapper), m_Unit(unit)
{
    m_MovementClass = unit != nullptr ? unit->GetMovementType() : 0;
}

CTacticalTileValidator::~CTacticalTileValidator()
{
    // A pass left open must still give its finder back to the pool.
    EndValidation();
}

HRESULT CTacticalTileValidator::BeginValidation(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY)
{
    EndValidation();
    if (!m_Unit || m_Mapper == nullptr) {
        return E_FAIL;
    }
    m_PathFinder = m_Mapper->AcquirePathFinder();
    if (m_PathFinder == nullptr) {
        return E_FAIL;
    }
    m_PathFinder->SetUseDistanceField(true);
    CTacticalUnit* unit = m_Unit.Get();
    // Nothing moves during a pass: where the units stand is gathered once
    // for it rather than walked for every step and tile it weighs.
    const CTacticalBattle* battle = GetTacticalBattle();
    const CWorld* world = GetWorld();
    if (battle != nullptr && world != nullptr && world->TacticalMapData != nullptr) {
        m_Cover = std::make_unique<CTacticalCoverGrid>(*battle, *unit, int32_t(world->TacticalMapData->GetWidth()),
                                                       int32_t(world->TacticalMapData->GetHeight()));
    }
    unit->UseCoverGrid(m_Cover.get());
    const HRESULT result = m_PathFinder->BuildDistanceField(
        unit, unit->CBasicGameObject::GetTileX(), unit->CBasicGameObject::GetTileY(),
        &CTacticalUnit::GetValidatorStepCost, minX, minY, maxX, maxY, REACH_SEARCH_FLAGS, GetReachCostLimit());
    unit->UseCoverGrid(nullptr);
    return result;
}

void CTacticalTileValidator::EndValidation()
{
    m_Cover.reset();
    if (m_PathFinder == nullptr) {
        return;
    }
    m_PathFinder->SetUseDistanceField(false);
    if (m_Mapper != nullptr) {
        m_Mapper->ReleasePathFinder(m_PathFinder);
    }
    m_PathFinder = nullptr;
}

int32_t CTacticalTileValidator::IsTileValid(int32_t x, int32_t y, std::deque<CGridPoint>& path, int32_t acceptAny)
{
    path.clear();
    // Without a pass there is no cost field to trace.
    if (!m_Unit || m_PathFinder == nullptr) {
        return 0;
    }
    CTacticalUnit* unit = m_Unit.Get();
    const int32_t fromX = unit->CBasicGameObject::GetTileX();
    const int32_t fromY = unit->CBasicGameObject::GetTileY();
    const float budget = acceptAny != 0 ? float(unit->GetMovesPerTurn()) : float(unit->GetMovesLeft());
    // Every step of a way moves at most one tile along each axis, so a way
    // holds at least the greater distance plus one tiles. Most of a map lies
    // too far for that alone: it is turned away before the dearer tests and
    // the trace below.
    const int32_t fewestTiles = std::max(std::abs(x - fromX), std::abs(y - fromY)) + 1;
    if (!HasFewEnoughTiles(budget, size_t(fewestTiles))) {
        return 0;
    }
    const CWorld* world = GetWorld();
    if (!PassesPlacementTest(x, y, acceptAny) || world == nullptr) {
        return 0;
    }
    const CTacticalUnit* standing =
        m_Cover ? m_Cover->FindUnitStandingOn(x, y) : world->FindTacticalObjectNear(x, y, 0);
    if (standing != nullptr && (m_OwnTileAllowed == 0 || standing != unit)) {
        return 0;
    }
    if (acceptAny == 0) {
        unit->UseCoverGrid(m_Cover.get());
        const int32_t enterable = unit->CanEnterTile(x, y);
        unit->UseCoverGrid(nullptr);
        if (enterable == 0) {
            return 0;
        }
    }
    uint32_t cost = 0;
    if (x == fromX && y == fromY) {
        // Staying costs nothing; a trace needs two different tiles.
        path.assign(1, CGridPoint(x, y));
    } else if (FAILED(m_PathFinder->TracePath(fromX, fromY, x, y, path, &cost, false))) {
        path.clear();
        return 0;
    }
    // Most of a map lies too many tiles away: the move cost, a dear stat
    // look-up, is asked only when the tiles alone do not settle it.
    if (!HasFewEnoughTiles(budget, path.size())) {
        return 0;
    }
    return IsWithinReach(budget, unit->GetActionCost(CTacticalUnit::ACTION_MOVE), cost, path.size());
}

uint32_t CTacticalTileValidator::GetReachCostLimit() const
{
    // The dearest way IsTileValid may accept, on either budget: a tile whose
    // cheapest way costs more is refused whatever the flood wrote for it.
    CTacticalUnit* unit = m_Unit.Get();
    const float budget = float(std::max({unit->GetMovesPerTurn(), unit->GetMovesLeft(), 0}));
    // A little over: IsWithinReach compares in float, and every cost it
    // might accept must be settled.
    const double limit =
        double(std::ceil(budget)) * double(unit->GetActionCost(CTacticalUnit::ACTION_MOVE)) * 1.0001 + 1.0;
    if (!(limit >= 0.0) || limit >= double(CAStarPathFinder::NO_COST_LIMIT)) {
        return CAStarPathFinder::NO_COST_LIMIT;
    }
    return uint32_t(std::floor(limit));
}

bool CTacticalTileValidator::HasFewEnoughTiles(float budget, size_t pathTiles)
{
    return pathTiles != 0 && std::ceil(budget) + 1.0f >= float(pathTiles);
}

int32_t CTacticalTileValidator::IsWithinReach(float budget, float moveCost, uint32_t pathCost, size_t pathTiles)
{
    return HasFewEnoughTiles(budget, pathTiles) && std::ceil(budget) * moveCost >= float(pathCost) ? 1 : 0;
}
