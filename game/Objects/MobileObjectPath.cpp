// Path planning of the mobile object: the A* queries and the step to the
// destination when the path has run out.
#include "game/Objects/MobileObject.h"

#include "engine/AStarPathFinderHandle.h"
#include "engine/SectorMapper.h"
#include "game/World/World.h"

namespace
{
// A major faction that has seen the destination gets no path when none
// exists; everyone else walks as close as the search came.
uint32_t ChoosePathFlags(const CMobileGameObject& object, int32_t goalX, int32_t goalY)
{
    const CWorld* world = GetWorld();
    CSectorMapper* mapper = object.GetSectorMapper();
    const int32_t owner = object.GetOwner();
    if (world != nullptr && mapper != nullptr && owner != -1 && world->IsMajorPlayer(owner) != 0 &&
        mapper->IsTileExploredByPlayer(goalX, goalY, owner)) {
        return CMobileGameObject::PATH_FLAGS;
    }
    return CMobileGameObject::PATH_FLAGS_TO_CLOSEST;
}
} // namespace

int CMobileGameObject::PlanPath()
{
    m_InteractionStop = false;
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    const uint32_t flags = ChoosePathFlags(*this, m_Destination.m_X, m_Destination.m_Y);
    {
        CAStarPathFinderHandle finder(mapper);
        finder->FindPath(this, GetTileX(), GetTileY(), m_StepCost, m_Destination.m_X, m_Destination.m_Y, flags,
                         nullptr, 0, PATH_EXPANSION_BUDGET, m_Path, nullptr);
    }
    if (m_Path.empty()) {
        CancelMove();
        return 0;
    }
    m_PathPending = true;
    // The path starts on the tile the object stands on.
    m_Path.pop_front();
    CGridPoint from(GetTileX(), GetTileY());
    for (size_t index = 0; index < m_Path.size(); ++index) {
        if (!BoardsOnStep(from, m_Path[index])) {
            from = m_Path[index];
            continue;
        }
        // Standing where it would board, there is no walk to arrive by.
        if (index == 0) {
            CancelMove();
            return 0;
        }
        // The walk ends where the boat is taken; the boat goes on.
        m_NextTargetTile = m_Path[index];
        m_Path.resize(index);
        m_Destination = from;
        break;
    }
    return 1;
}

bool CMobileGameObject::CanReach(int32_t x, int32_t y)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return false;
    }
    const int32_t startX = GetTileX();
    const int32_t startY = GetTileY();
    CAStarPathFinderHandle finder(mapper);
    const HRESULT hr = finder->Search(this, startX, startY, m_StepCost, x, y, ChoosePathFlags(*this, x, y), nullptr,
                                      0, PATH_EXPANSION_BUDGET);
    finder->ClearCosts(startX, startY);
    return SUCCEEDED(hr);
}

int32_t CMobileGameObject::CountPathTiles(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr || !mapper->IsTileInBounds(fromX, fromY) || !mapper->IsTileInBounds(toX, toY)) {
        return 0;
    }
    std::deque<CGridPoint> path;
    CAStarPathFinderHandle finder(mapper);
    const HRESULT hr = finder->FindPath(this, fromX, fromY, m_SecondStepCost, toX, toY, PATH_FLAGS, nullptr, 0,
                                        PATH_EXPANSION_BUDGET, path, nullptr);
    return SUCCEEDED(hr) ? int32_t(path.size()) : 0;
}

void CMobileGameObject::SetStepCostFunction(AStarStepCostFn function)
{
    m_StepCost = function != nullptr ? function : &DefaultStepCost;
}

void CMobileGameObject::SetSecondStepCostFunction(AStarStepCostFn function)
{
    m_SecondStepCost = function != nullptr ? function : &DefaultStepCost;
}

void CMobileGameObject::ResetStepCostFunction()
{
    m_StepCost = &DefaultStepCost;
}

void CMobileGameObject::ResetSecondStepCostFunction()
{
    m_SecondStepCost = &DefaultStepCost;
}

uint32_t CMobileGameObject::DefaultStepCost(void* /*context*/, CAStarPathFinder* /*finder*/, int32_t /*fromX*/,
                                            int32_t /*fromY*/, int32_t /*toX*/, int32_t /*toY*/,
                                            int32_t /*direction*/, uint32_t /*flags*/, const SAStarNode* /*node*/)
{
    return DEFAULT_STEP_COST;
}

uint32_t CMobileGameObject::TileMovementStepCost(void* context, CAStarPathFinder* /*finder*/, int32_t /*fromX*/,
                                                 int32_t /*fromY*/, int32_t toX, int32_t toY,
                                                 int32_t /*direction*/, uint32_t /*flags*/,
                                                 const SAStarNode* /*node*/)
{
    auto* object = static_cast<CMobileGameObject*>(context);
    if (!object->CanEnterTile(toX, toY, 0)) {
        return CAStarPathFinder::STEP_IMPOSSIBLE;
    }
    return uint32_t(object->GetWorldTileMovementCost(toX, toY));
}
