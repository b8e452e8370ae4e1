// A unit building a road on its tile, a turn's moves at a time.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/World/World.h"

namespace
{
// The work one move point does.
constexpr int32_t WORK_PER_MOVE = 10;
} // namespace

// A cost of 0, also taken when there is no world or no environment, makes DoTileWork finish the
// order within this same call.
void CUnit::StartRoadWork()
{
    CWorld* world = GetWorld();
    SmartPtr<CEnvironmentType> environment;
    if (world != nullptr) {
        environment.Attach(world->GetTileEnvironmentType(GetTileX(), GetTileY()));
    }
    m_WorkOrder = WORK_BUILDING_ROAD;
    m_WorkLeft = environment ? environment->GetJobCostBuildRoad(0) : 0;
    SetAnimationStatus(ANIMATION_WORKING, 1);
    DoTileWork();
}

void CUnit::DoTileWork()
{
    if (m_WorkOrder == WORK_NONE) {
        return;
    }
    // With ten units of work per move, a cost of 25 takes three moves and ends at -5, which counts
    // as done. If the moves run out first, m_WorkLeft and the order stay for a later call.
    while (CMobileGameObject::GetMovesLeft() > 0 && m_WorkLeft > 0) {
        CMobileGameObject::SetMovesLeft(CMobileGameObject::GetMovesLeft() - 1);
        m_WorkLeft -= WORK_PER_MOVE;
    }
    if (m_WorkLeft > 0) {
        return;
    }
    CWorld* world = GetWorld();
    if (m_WorkOrder == WORK_BUILDING_ROAD && world != nullptr && world->TileHasRoad(GetTileX(), GetTileY()) == 0) {
        world->SetTileRoad(GetTileX(), GetTileY(), 1);
    }
    m_WorkOrder = WORK_NONE;
    m_WorkLeft = 0;
    SetAnimationStatus(ANIMATION_IDLE, 1);
}
