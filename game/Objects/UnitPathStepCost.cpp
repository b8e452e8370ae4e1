// What a unit's path searches pay for each step. Blocked tiles and terrain
// the unit cannot use close the tile (a transport there is noted as the
// place to board, and the path ends on it), except the step off the owner's
// harbour, where a boat takes the unit on; a zone of control the owner may
// not cross closes the tile to an explorer and costs any other unit 100
// more on crossing into it; an enchanted tile costs ten times as much.
#include "game/Objects/Unit.h"

#include "engine/AStarPathFinder.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <array>

namespace
{
// What leaving one owner's land for a zone of control the unit may not
// cross adds to the step.
constexpr uint32_t STEP_COST_ZONE_OF_CONTROL = 100;
// A tile under any game modifier costs this many times its cost.
constexpr uint32_t STEP_COST_MODIFIED_TILE_FACTOR = 10;
// The cost of a step onto a blocked tile before it is closed.
constexpr uint32_t STEP_COST_BLOCKED = 10;
// Every direction's entry at the start of a call.
constexpr int32_t STEP_COST_DIRECTION_DEFAULT = 20;

// One table per callback and per searching thread: the computer players
// search on threads of their own.
thread_local int32_t t_StepCostDirections[2][CUnit::STEP_DIRECTION_COUNT];

// The owner's zone-of-control answers by tile owner (index owner + 1, so
// nobody's land too) for one query of one finder on this thread. Every step
// onto another player's land asks, and what the answer reads (the faction,
// relations, treaties) holds still for the length of a search.
struct SZOCAnswers
{
    const CAStarPathFinder* finder = nullptr;
    uint64_t serial = 0;
    const CPlayer* player = nullptr;
    std::array<int8_t, size_t(CWorld::MAX_PLAYERS) + 1> answers{};   // -1: not asked yet
};
thread_local SZOCAnswers t_ZOCAnswers;
// The finder whose step UnitPathStepCost is costing on this thread; null
// for a step cost asked outside a query, which keeps no answers.
thread_local const CAStarPathFinder* t_CostingFinder = nullptr;

// Marks the query for the length of one step cost; a search started from
// inside a step cost (on another finder) puts the outer one back after.
class CCostingFinderScope
{
public:
    explicit CCostingFinderScope(const CAStarPathFinder* finder)
        : m_Outer(t_CostingFinder)
    {
        t_CostingFinder = finder;
    }
    ~CCostingFinderScope() { t_CostingFinder = m_Outer; }
    CCostingFinderScope(const CCostingFinderScope&) = delete;
    CCostingFinderScope& operator=(const CCostingFinderScope&) = delete;

private:
    const CAStarPathFinder* m_Outer;
};

int32_t IsZOCOwnerTraverseableInQuery(const CPlayer& player, int32_t tileOwner)
{
    const CAStarPathFinder* finder = t_CostingFinder;
    if (finder == nullptr || tileOwner < -1 || tileOwner >= CWorld::MAX_PLAYERS) {
        return player.IsZOCOwnerTraverseable(tileOwner);
    }
    SZOCAnswers& kept = t_ZOCAnswers;
    if (kept.finder != finder || kept.serial != finder->GetSearchSerial() || kept.player != &player) {
        kept.finder = finder;
        kept.serial = finder->GetSearchSerial();
        kept.player = &player;
        kept.answers.fill(-1);
    }
    int8_t& answer = kept.answers[size_t(tileOwner + 1)];
    if (answer < 0) {
        answer = player.IsZOCOwnerTraverseable(tileOwner) != 0 ? 1 : 0;
    }
    return answer;
}

void ResetStepCostDirections(int32_t which)
{
    for (int32_t& entry : t_StepCostDirections[which]) {
        entry = STEP_COST_DIRECTION_DEFAULT;
    }
}

// -1 without a terrain type on the tile; else whether the movement kind may
// use it.
int32_t StepCostTerrainAllows(const CWorld& world, int32_t x, int32_t y, int32_t movementType)
{
    CTerrainType* type = world.GetTileTerrainType(x, y);
    if (type == nullptr) {
        return -1;
    }
    const int32_t allows = type->IsPassableBy(movementType) != 0 ? 1 : 0;
    type->Release();
    return allows;
}

// The world map's tile value that tells one body of land or water from
// another; -1 without a world or outside the map.
int32_t StepCostTileValue(const CWorld* world, int32_t x, int32_t y)
{
    return world != nullptr ? world->GetTileGeographicalID(x, y) : -1;
}

// A transport of any owner stands on the tile.
bool StepCostTransportAt(const CWorld* world, int32_t x, int32_t y)
{
    CWorldUnit* boat = world != nullptr ? world->GetBoatAtTile(x, y) : nullptr;
    if (boat == nullptr) {
        return false;
    }
    const bool standing = !boat->IsDestroyed();
    boat->Release();
    return standing;
}

bool StepCostTileHasModifiers(const CWorld* world, int32_t x, int32_t y)
{
    if (world == nullptr || world->MapData == nullptr || x < 0 || y < 0) {
        return false;
    }
    const CMapTileInfo* tile = world->MapData->PeekTile(uint32_t(x), uint32_t(y));
    return tile != nullptr && tile->GetNumModifiers() >= 1;
}
} // namespace

void CUnit::InstallPathStepCost()
{
    SetStepCostFunction(&UnitPathStepCost);
}

void CUnit::InstallPathStepCostSimple()
{
    SetSecondStepCostFunction(&UnitPathStepCostSimple);
}

const int32_t* CUnit::GetStepDirectionCosts(int32_t which)
{
    return t_StepCostDirections[which != 0 ? 1 : 0];
}

uint32_t CUnit::UnitPathStepCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY,
                                 int32_t toX, int32_t toY, int32_t /*direction*/, uint32_t /*flags*/,
                                 const SAStarNode* /*node*/)
{
    const CCostingFinderScope costing(finder);
    CUnit* unit = dynamic_cast<CUnit*>(static_cast<CMobileGameObject*>(context));
    return unit != nullptr ? unit->GetPathStepCost(fromX, fromY, toX, toY) : CAStarPathFinder::STEP_IMPOSSIBLE;
}

uint32_t CUnit::UnitPathStepCostSimple(void* context, CAStarPathFinder* /*finder*/, int32_t fromX, int32_t fromY,
                                       int32_t toX, int32_t toY, int32_t /*direction*/, uint32_t /*flags*/,
                                       const SAStarNode* /*node*/)
{
    CUnit* unit = dynamic_cast<CUnit*>(static_cast<CMobileGameObject*>(context));
    return unit != nullptr ? unit->GetPathStepCostSimple(fromX, fromY, toX, toY)
                           : CAStarPathFinder::STEP_IMPOSSIBLE;
}

bool CUnit::GroupMayUseTerrainAt(int32_t x, int32_t y) const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return false;
    }
    bool carried = false;
    for (uint32_t index = 0; index < GetGroupedObjectCount(); ++index) {
        CBasicGameObject* object = GetGroupedObject(index);
        const CMobileGameObject* member = dynamic_cast<const CMobileGameObject*>(object);
        if (!carried && member != nullptr) {
            carried = StepCostTerrainAllows(*world, x, y, member->GetMovementType()) == 1;
        }
        if (object != nullptr) {
            object->Release();
        }
    }
    return carried;
}

uint32_t CUnit::GetPathStepCost(int32_t fromX, int32_t fromY, int32_t x, int32_t y)
{
    ResetStepCostDirections(0);
    CWorld* world = GetWorld();
    CSectorMapper* mapper = GetSectorMapper();
    if (world != nullptr && world->IsTileBlockedOnMap(x, y, mapper, 1)) {
        m_StepStopMark = 1;
        return CAStarPathFinder::STEP_IMPOSSIBLE;
    }
    m_StepStopMark = world != nullptr && world->IsTileBlockedOnMap(x, y, mapper, 0) ? 1 : 0;
    uint32_t cost = 0;
    const int32_t movementType = GetMovementType();
    if (m_StepStopMark != 0) {
        cost = STEP_COST_BLOCKED;
    }
    else {
        if (world != nullptr && StepCostTerrainAllows(*world, x, y, movementType) == 0) {
            const bool differ = StepCostTileValue(world, fromX, fromY) != StepCostTileValue(world, x, y);
            const bool onFoot = IsMovementTypeLand();
            if (StepCostTerrainAllows(*world, fromX, fromY, movementType) != 0) {
                // Stepping off ground the unit can use: from its owner's
                // harbour a boat takes it on; elsewhere it boards a
                // transport there at most, and the path ends.
                if (!onFoot || !BoardsOnStep(CGridPoint(fromX, fromY), CGridPoint(x, y))) {
                    if (onFoot && differ && StepCostTransportAt(world, x, y)) {
                        SetEncounterTile(x, y);
                    }
                    m_StepStopMark = 1;
                }
            }
            else if (differ) {
                m_StepStopMark = 1;
            }
            else if (onFoot) {
                // Already carried over terrain of its own kind.
                if (StepCostTransportAt(world, x, y)) {
                    SetEncounterTile(x, y);
                }
                else if (GetGroupedObjectCount() == 0 || !GroupMayUseTerrainAt(x, y)) {
                    m_StepStopMark = 1;
                }
            }
        }
        // Without a world or terrain the tile costs a plain step: free steps
        // would let the search wander.
        cost += uint32_t(GetWorldTileMovementCost(x, y));
    }
    if (x == fromX && y == fromY && GetDistanceToTile(x, y, 0) > 1) {
        return cost;
    }
    if (m_StepStopMark != 0) {
        return CAStarPathFinder::STEP_IMPOSSIBLE;
    }
    if (movementType <= MOVEMENT_TYPE_WATER && mapper != nullptr && mapper->GetTerritoryGrid() != nullptr) {
        const int32_t tileOwner = mapper->GetTileOwner(x, y);
        const CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
        if (owner != nullptr && IsZOCOwnerTraverseableInQuery(*owner, tileOwner) == 0 && !IsCaravan()) {
            if (GetMoveModeCode() == MOVE_MODE_EXPLORE) {
                m_StepStopMark = 1;
                return CAStarPathFinder::STEP_IMPOSSIBLE;
            }
            if (mapper->GetTileOwner(fromX, fromY) != tileOwner) {
                cost += STEP_COST_ZONE_OF_CONTROL;
            }
        }
        cost = AdjustStepCost(x, y, cost);
    }
    if (StepCostTileHasModifiers(world, x, y)) {
        cost *= STEP_COST_MODIFIED_TILE_FACTOR;
    }
    return m_StepStopMark != 0 ? CAStarPathFinder::STEP_IMPOSSIBLE : cost;
}

uint32_t CUnit::GetPathStepCostSimple(int32_t fromX, int32_t fromY, int32_t x, int32_t y)
{
    ResetStepCostDirections(1);
    m_StepStopMark = 0;
    CWorld* world = GetWorld();
    if (world != nullptr && StepCostTerrainAllows(*world, x, y, GetMovementType()) == 0) {
        m_StepStopMark = 1;
    }
    const uint32_t cost = uint32_t(GetWorldTileMovementCost(x, y));
    if (x == fromX && y == fromY && GetDistanceToTile(x, y, 0) > 1) {
        return cost;
    }
    if (IsMovementTypeLand() && world != nullptr && m_StepStopMark == 0) {
        // The objects on the tile that lie on the unit's way; each answer may
        // end the path there.
        const SVector3 position =
            GetSectorMapper() != nullptr ? GetSectorMapper()->GetTilePosition(x, y, true) : SVector3();
        CGoodieHut* hut = world->FindGoodieHutAtTile(x, y, false);
        if (hut != nullptr) {
            m_StepStopMark = OnMeetGoodieHut(hut, position, COLLISION_PATH_SEARCH) != 0 ? 1 : 0;
            hut->Release();
        }
        if (m_StepStopMark == 0) {
            CDungeon* dungeon = world->FindDungeonAtTile(x, y);
            if (dungeon != nullptr) {
                if (!dungeon->IsDestroyed()) {
                    m_StepStopMark = OnMeetDungeon(dungeon, position, COLLISION_PATH_SEARCH) != 0 ? 1 : 0;
                }
                dungeon->Release();
            }
        }
    }
    return m_StepStopMark != 0 ? CAStarPathFinder::STEP_IMPOSSIBLE : cost;
}
