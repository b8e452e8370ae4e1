// The units stationed at the city's hub: finding them, consuming one, and
// sending them out of the city through the exit tile.
#include "game/City/City.h"

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TileSearch.h"
#include "engine/SectorMapper.h"
#include "game/City/CityWorldAccess.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Map/MapData.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitOfTypeFunctor.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>
#include <new>
#include <vector>

namespace
{
// Every unit on the tile that is not destroyed belongs to the owner.
bool StationedOnlyOwnUnitsAt(CSectorMapper* mapper, int32_t x, int32_t y, int32_t owner)
{
    if (mapper == nullptr) {
        return true;
    }
    std::vector<CBasicGameObject*> found;
    mapper->CollectObjectsAtTile(x, y, GAME_OBJECT_KIND_UNIT, found);
    bool own = true;
    for (CBasicGameObject* object : found) {
        own = own && (object->IsDestroyed() || object->GetOwner() == owner);
        object->Release();
    }
    return own;
}

// A unit of the owner on the tile that is not stationed in a city, with a
// reference; null for none.
CUnit* FindWaitingUnitAt(CSectorMapper* mapper, int32_t x, int32_t y, int32_t owner)
{
    if (mapper == nullptr) {
        return nullptr;
    }
    std::vector<CBasicGameObject*> found;
    mapper->CollectObjectsAtTile(x, y, GAME_OBJECT_KIND_UNIT, found, owner);
    CUnit* waiting = nullptr;
    for (CBasicGameObject* object : found) {
        CUnit* unit = AsCityUnit(object);
        if (waiting == nullptr && unit != nullptr && !unit->IsDestroyed() && unit->GetCity() == nullptr) {
            waiting = unit;
            waiting->AddRef();
        }
        object->Release();
    }
    return waiting;
}

// The unit's order to leave the city for the tile (-1, -1: wherever it
// can), joining the target unit, with the units that follow it.
void PostLeaveCityOrder(CUnit& unit, int32_t x, int32_t y, int32_t targetId, const std::vector<int32_t>& followers)
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr || unit.GetListenerId() == 0) {
        return;
    }
    auto* record = new (std::nothrow) CEventData_LeaveCitySetDestination(x, y, targetId, 1, 0, followers);
    if (record == nullptr) {
        return;
    }
    centre->PostTo(unit.GetListenerId(), CEvent(CEventData_LeaveCitySetDestination::EVENT_NAME, record));
}
} // namespace

void CCity::FindExitTile(int32_t& outX, int32_t& outY, CUnit* unit, int32_t targetX, int32_t targetY,
                         int32_t noForeignUnits)
{
    outX = m_HubTileX;
    outY = m_HubTileY;
    CWorld* world = GetWorld();
    const CMapData* map = world != nullptr ? world->MapData : nullptr;
    if (map == nullptr || m_Hub == nullptr) {
        return;
    }
    const int32_t minX = m_TileMinX > 0 ? m_TileMinX - 1 : m_TileMinX;
    const int32_t minY = m_TileMinY > 0 ? m_TileMinY - 1 : m_TileMinY;
    const int32_t maxX = m_TileMaxX + 1 < int32_t(map->GetWidth()) ? m_TileMaxX + 1 : m_TileMaxX;
    const int32_t maxY = m_TileMaxY + 1 < int32_t(map->GetHeight()) ? m_TileMaxY + 1 : m_TileMaxY;
    std::vector<CGridPoint> candidates;
    for (int32_t y = minY; y <= maxY; ++y) {
        for (int32_t x = minX; x <= maxX; ++x) {
            if (!IsCityTile(x, y)) {
                candidates.emplace_back(x, y);
            }
        }
    }
    if (candidates.empty() || unit == nullptr) {
        return;
    }
    const bool fromHub = targetX == -1 || targetY == -1;
    std::stable_sort(candidates.begin(), candidates.end(),
                     CTileDistanceCompare(fromHub ? m_HubTileX : targetX, fromHub ? m_HubTileY : targetY, false, true));
    for (const CGridPoint& tile : candidates) {
        const int32_t x = tile.m_X;
        const int32_t y = tile.m_Y;
        // The terrain must take the unit's own way of moving: a boat leaves
        // by water, a flyer over anything its class may cross.
        SmartPtr<CTerrainType> terrain;
        terrain.Attach(world->GetTileTerrainType(x, y));
        if (!terrain || terrain->IsPassableBy(unit->GetMovementType()) == 0 || !unit->CanEnterTile(x, y, 0)) {
            continue;
        }
        if (noForeignUnits != 0 && !StationedOnlyOwnUnitsAt(unit->GetSectorMapper(), x, y, unit->GetOwner())) {
            continue;
        }
        outX = x;
        outY = y;
        return;
    }
}

int32_t CCity::EjectStationedUnits()
{
    if (m_Hub == nullptr || GetWorld() == nullptr) {
        return 0;
    }
    // Where units go is decided once, on the host, and travels in the orders.
    const IGameContext& context = GetGameContext();
    if (context.IsMultiplayer() && !context.IsHost()) {
        return 0;
    }
    std::vector<SmartPtr<CUnit>> waiting;
    const int32_t grouped = m_Hub->GetGroupedCount();
    for (int32_t i = 0; i < grouped; ++i) {
        CUnit* unit = AsCityUnit(m_Hub->GetGroupedObject(i));
        if (unit != nullptr && !unit->IsCityGuardian()) {
            waiting.emplace_back(unit);
        }
    }
    const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    const int32_t armySize = owner != nullptr ? int32_t(owner->GetAbilityValue("A_MaxArmySize")) : 0;
    int32_t groups = 0;
    while (!waiting.empty()) {
        // The first unit with a way out leads; those that cannot follow it
        // wait for a later group.
        size_t leaderIndex = waiting.size();
        int32_t exitX = -1;
        int32_t exitY = -1;
        for (size_t i = 0; i < waiting.size(); ++i) {
            int32_t x = -1;
            int32_t y = -1;
            FindExitTile(x, y, waiting[i].Get(), -1, -1, 1);
            if (waiting[i]->CanEnterTile(x, y, 0)) {
                leaderIndex = i;
                exitX = x;
                exitY = y;
                break;
            }
        }
        if (leaderIndex == waiting.size()) {
            break;
        }
        SmartPtr<CUnit> leader = waiting[leaderIndex];
        waiting.erase(waiting.begin() + std::ptrdiff_t(leaderIndex));
        const bool leaderIsTransport = leader->IsTransport();
        SmartPtr<CUnit> target;
        target.Attach(FindWaitingUnitAt(leader->GetSectorMapper(), exitX, exitY, leader->GetOwner()));
        std::vector<int32_t> followers;
        for (size_t i = 0; i < waiting.size();) {
            CUnit* unit = waiting[i].Get();
            const bool roomLeft = armySize == 0 || int32_t(followers.size()) < armySize - 1;
            if (roomLeft && !leaderIsTransport && !unit->IsTransport() && unit->CanEnterTile(exitX, exitY, 0)) {
                followers.push_back(unit->GetObjectID());
                waiting.erase(waiting.begin() + std::ptrdiff_t(i));
                continue;
            }
            ++i;
        }
        if (leaderIsTransport) {
            exitX = -1;
            exitY = -1;
        }
        PostLeaveCityOrder(*leader, exitX, exitY, target.Get() != nullptr ? target->GetObjectID() : -1, followers);
        ++groups;
    }
    for (const SmartPtr<CUnit>& unit : waiting) {
        PostLeaveCityOrder(*unit.Get(), -1, -1, -1, {});
    }
    return groups;
}

int32_t CCity::ConsumeStationedUnitOfType(const char* unitTypeName)
{
    if (m_Hub == nullptr || unitTypeName == nullptr) {
        return 0;
    }
    CUnitOfTypeFunctor ofType(unitTypeName);
    const int32_t grouped = m_Hub->GetGroupedCount();
    for (int32_t i = 0; i < grouped; ++i) {
        CUnit* unit = AsCityUnit(m_Hub->GetGroupedObject(i));
        if (unit == nullptr || unit->IsDestroyed()) {
            continue;
        }
        if (ofType.Test(unit)) {
            SmartPtr<CUnit> held(unit);
            unit->Destroy(1, 1);
            return 1;
        }
    }
    return 0;
}

CUnit* CCity::FindUnitForPlayer(int32_t playerIndex) const
{
    if (m_Hub != nullptr) {
        const int32_t grouped = m_Hub->GetGroupedCount();
        for (int32_t i = 0; i < grouped; ++i) {
            CUnit* unit = AsCityUnit(m_Hub->GetGroupedObject(i));
            if (unit != nullptr && unit->GetOwner() == playerIndex) {
                unit->AddRef();
                return unit;
            }
        }
    }
    const CPlayer* player = PeekWorldPlayer(playerIndex);
    const CWorld* world = GetWorld();
    const int32_t owner = GetOwnerPlayerId();
    if (player == nullptr || world == nullptr) {
        return nullptr;
    }
    CUnit* champion = nullptr;
    player->ForEachUnit([&](CUnit* unit) {
        if (champion == nullptr && unit != nullptr && unit->IsChampion() &&
            world->GetTileOwner(unit->GetTileX(), unit->GetTileY()) == owner) {
            champion = unit;
            champion->AddRef();
        }
    });
    return champion;
}

bool CCity::IsUnitStationedHere(const CUnit* unit) const
{
    return unit != nullptr && unit->GetCity() == this;
}

bool CCity::IsSovereignStationedHere() const
{
    const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    if (owner == nullptr) {
        return false;
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(owner->GetSovereign());
    return IsUnitStationedHere(sovereign.Get());
}

CImprovementType* CCity::GetHubImprovementType() const
{
    const CImprovement* hub = m_Hub != nullptr ? dynamic_cast<const CImprovement*>(m_Hub->GetGameObject()) : nullptr;
    return hub != nullptr ? hub->GetImprovementType(true) : nullptr;
}

const char* CCity::GetOwnerFactionShortName() const
{
    const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    return owner != nullptr ? owner->GetFactionShortName().c_str() : nullptr;
}

const char* CCity::GetOwnerRaceInternalName() const
{
    const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    return owner != nullptr ? owner->GetRaceInternalName() : nullptr;
}
