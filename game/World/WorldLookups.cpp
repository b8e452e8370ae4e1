#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/TileGeometry.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Vector3.h"
#include "engine/Core/WorkCounts.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/UnitType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSettings.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Forest.h"
#include "game/Objects/Mountain.h"
#include "game/Objects/RiverObject.h"
#include "game/Objects/TerrainClothMapObject.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/ObjectListIterator.h"
#include "game/Player/Player.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Controller kinds of the special players.
constexpr int32_t CONTROLLER_WILD_CREATURES = 1;
constexpr int32_t CONTROLLER_CHAMP_NPC = 2;
constexpr int32_t CONTROLLER_MINOR_FACTION = 3;
constexpr int32_t CONTROLLER_WILDLANDS = 5;
// The wild creatures' difficulty index of a game without map settings.
constexpr int32_t LOOKUPS_DEFAULT_DIFFICULTY_INDEX = 3;

CSectorMapper* MapperOf(bool tactical)
{
    return tactical ? GetTacticalSectorMapper() : static_cast<CSectorMapper*>(GetWorldSectorMapper());
}

// The tile's sector, -1 without a sector mapper: the first test of every
// search at a tile, cheaper than the tile's column and row.
struct STileKey
{
    STileKey(int32_t tileX, int32_t tileY, bool tactical) : x(tileX), y(tileY)
    {
        CSectorMapper* mapper = MapperOf(tactical);
        sector = mapper != nullptr ? mapper->GetSectorIndex(tileX, tileY) : -1;
    }
    bool Matches(const CBasicGameObject* object) const
    {
        return object != nullptr && object->GetSectorIndex() == sector && object->GetTileX() == x &&
               object->GetTileY() == y;
    }
    int32_t x;
    int32_t y;
    int32_t sector;
};

// A list's lock held for a look-up: for reading where the lock has readers
// (the units', cities' and hoards'), else whole.
class CListReadHold
{
public:
    explicit CListReadHold(CRecursiveLock& lock) : m_Lock(&lock) { lock.Lock(); }
    explicit CListReadHold(CSharedRecursiveLock& lock) : m_SharedLock(&lock) { lock.LockShared(); }
    ~CListReadHold()
    {
        if (m_Lock != nullptr) {
            m_Lock->Unlock();
        }
        if (m_SharedLock != nullptr) {
            m_SharedLock->UnlockShared();
        }
    }
    CListReadHold(const CListReadHold&) = delete;
    CListReadHold& operator=(const CListReadHold&) = delete;

private:
    CRecursiveLock* m_Lock = nullptr;
    CSharedRecursiveLock* m_SharedLock = nullptr;
};

template <class T>
T* Handed(T* object)
{
    if (object != nullptr) {
        object->AddRef();
    }
    return object;
}

template <class Container, class Lock>
int32_t CountOf(const Container& list, Lock& lock)
{
    const CListReadHold hold(lock);
    return int32_t(list.size());
}

template <class T, class Lock>
T* AtIndex(const std::vector<T*>& list, Lock& lock, int32_t index)
{
    const CListReadHold hold(lock);
    if (index < 0 || size_t(index) >= list.size()) {
        return nullptr;
    }
    return Handed(list[size_t(index)]);
}

template <class Container, class Lock>
auto ByID(const Container& list, Lock& lock, int32_t id) -> typename Container::value_type
{
    if (id == CWorld::NO_ID) {
        return nullptr;
    }
    const CListReadHold hold(lock);
    for (auto* object : list) {
        if (object != nullptr && object->GetObjectID() == id) {
            return Handed(object);
        }
    }
    return nullptr;
}

template <class Container, class Lock>
auto AtTile(const Container& list, Lock& lock, const STileKey& tile, bool skipDestroyed)
    -> typename Container::value_type
{
    const CListReadHold hold(lock);
    for (auto* object : list) {
        if (tile.Matches(object) && !(skipDestroyed && object->IsDestroyed())) {
            return Handed(object);
        }
    }
    return nullptr;
}

template <class T>
bool Found(T* object)
{
    if (object == nullptr) {
        return false;
    }
    object->Release();
    return true;
}

int32_t ContinentOf(const CMapData* map, int32_t x, int32_t y)
{
    if (map == nullptr || x < 0 || y < 0 || !map->IsValidTile(uint32_t(x), uint32_t(y))) {
        return -1;
    }
    return map->GetTileContinentID(uint32_t(x), uint32_t(y));
}

}

// ---- Players ----

CPlayer* CWorld::GetPlayer(int32_t index) const
{
    if (index < 0 || size_t(index) >= Players.size()) {
        return nullptr;
    }
    return Players[size_t(index)];
}

int32_t CWorld::IsWildCreaturesPlayer(int32_t index) const
{
    return index != -1 && index == WildCreaturesPlayerIndex ? 1 : 0;
}

int32_t CWorld::IsWildlandsPlayer(int32_t index) const
{
    return index != -1 && index == WildlandsPlayerIndex ? 1 : 0;
}

int32_t CWorld::IsPlayerAI(int32_t index) const
{
    const CPlayer* player = GetPlayer(index);
    return player != nullptr && player->IsAI() ? 1 : 0;
}

bool CWorld::IsMajorFactionPlayer(const CPlayer* player)
{
    if (player == nullptr) {
        return false;
    }
    switch (player->GetControllerKind()) {
    case CONTROLLER_WILD_CREATURES:
    case CONTROLLER_CHAMP_NPC:
    case CONTROLLER_MINOR_FACTION:
    case CONTROLLER_WILDLANDS:
        return false;
    default:
        return true;
    }
}

int32_t CWorld::IsMajorPlayer(int32_t index) const
{
    return IsMajorFactionPlayer(GetPlayer(index)) ? 1 : 0;
}

int32_t CWorld::IsChampNPCPlayer(int32_t index) const
{
    const CPlayer* player = GetPlayer(index);
    return player != nullptr && player->IsChampNPCFaction() ? 1 : 0;
}

int32_t CWorld::IsMajorOrWildlandsPlayer(const CPlayer* player) const
{
    if (player == nullptr) {
        return 0;
    }
    return IsMajorFactionPlayer(player) || IsWildlandsPlayer(GetPlayerIndex(player)) ? 1 : 0;
}

int32_t CWorld::GetPlayerIndex(const CPlayer* player) const
{
    if (player == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < Players.size(); ++i) {
        if (Players[i] == player) {
            return int32_t(i);
        }
    }
    return -1;
}

int32_t CWorld::GetFirstChampNPCPlayerIndex() const
{
    for (size_t i = 0; i < Players.size(); ++i) {
        if (Players[i] != nullptr && Players[i]->IsChampNPCFaction()) {
            return int32_t(i);
        }
    }
    return -1;
}

int32_t CWorld::GetPlayerMaxArmySize(int32_t index) const
{
    const CPlayer* player = GetPlayer(index);
    return player != nullptr ? int32_t(player->GetAbilityValue("A_MaxArmySize")) : 0;
}

bool CWorld::GetPlayerDisplayColor(int32_t index, uint32_t& argb) const
{
    const CPlayer* player = GetPlayer(index);
    if (player == nullptr) {
        return false;
    }
    argb = player->GetDisplayColor(1);
    return true;
}

int32_t CWorld::CountLivingMajorPlayers() const
{
    int32_t count = 0;
    for (const CPlayer* player : Players) {
        if (IsLivingPlayer(player) && IsMajorFactionPlayer(player)) {
            ++count;
        }
    }
    return count;
}

int32_t CWorld::IsLocalPlayerLastMajorStanding() const
{
    const CPlayer* local = GetLocalPlayer();
    if (!IsLivingPlayer(local)) {
        return 0;
    }
    for (const CPlayer* player : Players) {
        if (player != local && IsLivingPlayer(player) && IsMajorFactionPlayer(player)) {
            return 0;
        }
    }
    return 1;
}

int32_t CWorld::HaveComputerPlayersFinished() const
{
    for (const CPlayer* player : Players) {
        if (IsLivingPlayer(player) && player->IsAI() && !player->IsTurnEnded()) {
            return 0;
        }
    }
    return 1;
}

void CWorld::ClearComputerPlayersFinished()
{
    for (CPlayer* player : Players) {
        if (IsLivingPlayer(player) && player->IsAI()) {
            player->SetTurnEnded(0);
        }
    }
}

float CWorld::GetTotalGold() const
{
    float total = 0.0f;
    for (const CPlayer* player : Players) {
        if (IsLivingPlayer(player) && IsMajorFactionPlayer(player)) {
            total += player->GetGold();
        }
    }
    return total;
}

float CWorld::GetTotalPowerRating() const
{
    float total = 0.0f;
    for (const CPlayer* player : Players) {
        if (IsLivingPlayer(player) && IsMajorFactionPlayer(player)) {
            total += float(player->GetPowerRating());
        }
    }
    return total;
}

float CWorld::GetTotalCityYield() const
{
    float total = 0.0f;
    for (const CPlayer* player : Players) {
        if (IsLivingPlayer(player) && IsMajorFactionPlayer(player)) {
            total += player->GetCachedCityGoldHarvest();
        }
    }
    return total;
}

float CWorld::GetTotalTurnIncome() const
{
    float total = 0.0f;
    for (const CPlayer* player : Players) {
        if (IsLivingPlayer(player) && IsMajorFactionPlayer(player)) {
            total += player->GetLastTurnGold();
        }
    }
    return total;
}

float CWorld::GetTotalMilitaryPower() const
{
    float total = 0.0f;
    for (CPlayer* player : Players) {
        if (IsLivingPlayer(player) && IsMajorFactionPlayer(player)) {
            total += float(player->GetMilitaryPower(0));
        }
    }
    return total;
}

int32_t CWorld::GetCapitalDistance(const CPlayer* player, const CPlayer* other) const
{
    if (player == nullptr || other == nullptr) {
        return -1;
    }
    SmartPtr<CCity> capital;
    capital.Attach(player->GetCapitalCity());
    SmartPtr<CCity> otherCapital;
    otherCapital.Attach(other->GetCapitalCity());
    if (!capital || !otherCapital) {
        return -1;
    }
    return TileDistanceChebyshev(capital->GetHubTileX(), capital->GetHubTileY(), otherCapital->GetHubTileX(),
                                 otherCapital->GetHubTileY());
}

int32_t CWorld::GetDifficultyIndex() const
{
    return MapSettings != nullptr ? MapSettings->GetWildCreatureDifficulty() : LOOKUPS_DEFAULT_DIFFICULTY_INDEX;
}

float CWorld::GetMapSettingsFactor() const
{
    return MapSettings != nullptr ? MapSettings->GetResearchRateMultiplier() : 1.0f;
}

// ---- Cities ----

int32_t CWorld::GetNumCities() const
{
    return CountOf(Cities, CityLock);
}

CCity* CWorld::GetCityByIndex(int32_t index) const
{
    return AtIndex(Cities, CityLock, index);
}

std::vector<CCity*> CWorld::HoldCities() const
{
    std::vector<CCity*> held;
    const CListReadHold hold(CityLock);
    held.reserve(Cities.size());
    for (CCity* city : Cities) {
        if (city != nullptr) {
            city->AddRef();
            held.push_back(city);
        }
    }
    return held;
}

CCity* CWorld::GetCityByID(int32_t cityId) const
{
    if (cityId == NO_ID) {
        return nullptr;
    }
    const CListReadHold hold(CityLock);
    for (CCity* city : Cities) {
        if (city != nullptr && city->GetCityID() == cityId) {
            return Handed(city);
        }
    }
    return nullptr;
}

CCity* CWorld::GetCityAtTile(int32_t x, int32_t y) const
{
    CSectorMapper* mapper = MapperOf(false);
    if (MapData == nullptr || mapper == nullptr || x < 0 || y < 0 ||
        !MapData->IsValidTile(uint32_t(x), uint32_t(y))) {
        return nullptr;
    }
    // Every building of a city carries the city's id, so any tile it built
    // on names the city, not only the hub's; a wild improvement sharing the
    // tile names none.
    std::vector<CBasicGameObject*> found;
    mapper->CollectObjectsAtTile(x, y, GAME_OBJECT_KIND_IMPROVEMENT, found);
    int32_t cityId = NO_ID;
    for (CBasicGameObject* object : found) {
        const auto* improvement = dynamic_cast<const CImprovement*>(object);
        if (cityId == NO_ID && improvement != nullptr) {
            cityId = improvement->GetOwnerCityID();
        }
        object->Release();
    }
    return GetCityByID(cityId);
}

CCity* CWorld::FindNearestCity(int32_t x, int32_t y) const
{
    const int32_t continent = ContinentOf(MapData, x, y);
    const CListReadHold hold(CityLock);
    CCity* best = nullptr;
    int32_t bestDistance = 0;
    for (CCity* city : Cities) {
        if (city == nullptr) {
            continue;
        }
        const int32_t cityX = city->GetHubTileX();
        const int32_t cityY = city->GetHubTileY();
        int32_t distance = TileDistanceChebyshev(x, y, cityX, cityY);
        if (ContinentOf(MapData, cityX, cityY) != continent) {
            distance += OTHER_CONTINENT_PENALTY;
        }
        if (best == nullptr || distance < bestDistance) {
            best = city;
            bestDistance = distance;
        }
    }
    return Handed(best);
}

uint32_t CWorld::GetDistanceToNearestCity(int32_t x, int32_t y, int32_t owner) const
{
    const CListReadHold hold(CityLock);
    uint32_t best = NO_CITY_DISTANCE;
    for (const CCity* city : Cities) {
        if (city == nullptr || (owner != -1 && city->GetOwnerPlayerId() != owner)) {
            continue;
        }
        const uint32_t distance = uint32_t(TileDistanceChebyshev(x, y, city->GetHubTileX(), city->GetHubTileY()));
        if (distance < best) {
            best = distance;
        }
    }
    return best;
}

int32_t CWorld::IsCityWithinDistance(int32_t x, int32_t y, uint32_t distance, uint32_t* nearestDistance,
                                     CCity** city) const
{
    const uint32_t nearest = GetDistanceToNearestCity(x, y, -1);
    if (nearestDistance != nullptr) {
        *nearestDistance = nearest;
    }
    if (nearest >= distance) {
        return 0;
    }
    if (city != nullptr) {
        *city = FindNearestCity(x, y);
    }
    return 1;
}

int32_t CWorld::IsCloserThan(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& best)
{
    const int32_t distance = TileDistanceChebyshev(x1, y1, x2, y2);
    if (distance < best) {
        best = distance;
        return 1;
    }
    return 0;
}

// ---- Units ----

int32_t CWorld::GetNumUnits() const
{
    return CountOf(Units, UnitLock);
}

std::vector<CUnit*> CWorld::HoldUnits() const
{
    std::vector<CUnit*> held;
    const CListReadHold hold(UnitLock);
    held.reserve(Units.size());
    for (CWorldUnit* object : Units) {
        if (auto* unit = dynamic_cast<CUnit*>(object)) {
            unit->AddRef();
            held.push_back(unit);
        }
    }
    AddWorkCount(EWorkCount::WorldUnitWalks);
    AddWorkCount(EWorkCount::WorldUnitsWalked, held.size());
    return held;
}

std::vector<CUnit*> CWorld::HoldUnitsWithin(int32_t x, int32_t y, int32_t reach) const
{
    std::vector<CUnit*> held;
    const CListReadHold hold(UnitLock);
    for (CWorldUnit* object : Units) {
        auto* unit = dynamic_cast<CUnit*>(object);
        if (unit == nullptr) {
            continue;
        }
        const int64_t across = std::abs(int64_t(unit->GetTileX()) - x);
        const int64_t down = std::abs(int64_t(unit->GetTileY()) - y);
        if (std::max(across, down) <= int64_t(reach)) {
            unit->AddRef();
            held.push_back(unit);
        }
    }
    AddWorkCount(EWorkCount::WorldUnitWalks);
    AddWorkCount(EWorkCount::WorldUnitsWalked, Units.size());
    return held;
}

CWorldUnit* CWorld::FindUnitAtTile(int32_t x, int32_t y) const
{
    // Locked, unlike the walk it stands for: the computer players' threads
    // append to and read this list while the game thread asks.
    return AtTile(Units, UnitLock, STileKey(x, y, false), false);
}

CWorldUnit* CWorld::FindUnitAtPosition(const SVector3& position) const
{
    CSectorMapper* mapper = MapperOf(false);
    if (mapper == nullptr) {
        return nullptr;
    }
    return FindUnitAtTile(mapper->PositionToTileX(position.x), mapper->PositionToTileY(position.y));
}

CWorldUnit* CWorld::GetBoatAtTile(int32_t x, int32_t y) const
{
    return AtTile(Boats, UnitLock, STileKey(x, y, false), false);
}

void CWorld::GetUnitIterator(CObjectListIterator& iterator) const
{
    std::vector<CUnit*> held = HoldUnits();
    iterator.Start(held);
    for (CUnit* unit : held) {
        unit->Release();
    }
}

void CWorld::CancelDestinationsTargeting(const CBasicGameObject* target)
{
    if (target == nullptr) {
        return;
    }
    const int32_t targetId = target->GetObjectID();
    for (CUnit* unit : HoldUnits()) {
        if (unit != target && targetId != NO_ID && unit->GetFollowedUnitId() == targetId) {
            unit->CancelDestination();
        }
        unit->Release();
    }
}

CUnit* CWorld::FindUnitOfType(const char* unitTypeName, int32_t ownerIndex, int32_t skipDestroyed) const
{
    if (unitTypeName == nullptr) {
        return nullptr;
    }
    CUnit* found = nullptr;
    for (CUnit* unit : HoldUnits()) {
        const CUnitType* type = unit->GetUnitType();
        if (found == nullptr && type != nullptr && platform::EqualsNoCase(type->GetInternalName(), unitTypeName) &&
            (ownerIndex == -1 || unit->GetOwner() == ownerIndex) && !(skipDestroyed != 0 && unit->IsDestroyed())) {
            found = unit;
            continue;
        }
        unit->Release();
    }
    return found;
}

CWorldUnit* CWorld::GetTacticalUnitByID(int32_t id) const
{
    if (id == NO_ID) {
        return nullptr;
    }
    CRecursiveLockGuard hold(TacticalUnitLock);
    // Tactical ids are mostly list positions: try that slot first.
    if (id >= 0 && size_t(id) < TacticalUnits.size() && TacticalUnits[size_t(id)] != nullptr &&
        TacticalUnits[size_t(id)]->GetObjectID() == id) {
        return TacticalUnits[size_t(id)];
    }
    for (CWorldUnit* unit : TacticalUnits) {
        if (unit != nullptr && unit->GetObjectID() == id) {
            return unit;
        }
    }
    return nullptr;
}

// ---- Map objects ----

int32_t CWorld::GetNumGoodieHuts() const
{
    return CountOf(GoodieHuts, GoodieHutLock);
}

CGoodieHut* CWorld::GetGoodieHut(int32_t index, bool tactical) const
{
    return AtIndex(tactical ? TacticalGoodieHuts : GoodieHuts, GoodieHutLock, index);
}

CGoodieHut* CWorld::GetGoodieHutByID(int32_t id, bool tactical) const
{
    return ByID(tactical ? TacticalGoodieHuts : GoodieHuts, GoodieHutLock, id);
}

CGoodieHut* CWorld::FindGoodieHutAtTile(int32_t x, int32_t y, bool tactical) const
{
    return AtTile(tactical ? TacticalGoodieHuts : GoodieHuts, GoodieHutLock, STileKey(x, y, tactical), false);
}

int32_t CWorld::GetNumQuestLocations() const
{
    return CountOf(QuestLocations, QuestLocationLock);
}

CQuestLocation* CWorld::GetQuestLocation(int32_t index) const
{
    return AtIndex(QuestLocations, QuestLocationLock, index);
}

CQuestLocation* CWorld::GetQuestLocationByID(int32_t id) const
{
    return ByID(QuestLocations, QuestLocationLock, id);
}

CQuestLocation* CWorld::FindQuestLocationAtTile(int32_t x, int32_t y) const
{
    return AtTile(QuestLocations, QuestLocationLock, STileKey(x, y, false), false);
}

int32_t CWorld::GetNumDungeons() const
{
    return CountOf(Dungeons, DungeonLock);
}

CDungeon* CWorld::GetDungeon(int32_t index) const
{
    return AtIndex(Dungeons, DungeonLock, index);
}

CDungeon* CWorld::GetDungeonByID(int32_t id) const
{
    return ByID(Dungeons, DungeonLock, id);
}

CDungeon* CWorld::FindDungeonAtTile(int32_t x, int32_t y) const
{
    return AtTile(Dungeons, DungeonLock, STileKey(x, y, false), false);
}

CDungeon* CWorld::FindDungeonByName(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    CRecursiveLockGuard hold(DungeonLock);
    for (CDungeon* dungeon : Dungeons) {
        if (dungeon != nullptr && dungeon->GetName() == name) {
            return Handed(dungeon);
        }
    }
    return nullptr;
}

int32_t CWorld::GetNumShards() const
{
    return CountOf(Shards, ShardLock);
}

CResourceHoard* CWorld::GetShard(int32_t index) const
{
    return AtIndex(Shards, ShardLock, index);
}

CResourceHoard* CWorld::GetShardByID(int32_t id) const
{
    return ByID(Shards, ShardLock, id);
}

CResourceHoard* CWorld::FindShardAtTile(int32_t x, int32_t y) const
{
    return AtTile(Shards, ShardLock, STileKey(x, y, false), true);
}

int32_t CWorld::GetNumResourceHoards() const
{
    return CountOf(ResourceHoards, ResourceHoardLock);
}

CResourceHoard* CWorld::GetResourceHoard(int32_t index) const
{
    return AtIndex(ResourceHoards, ResourceHoardLock, index);
}

CResourceHoard* CWorld::GetResourceHoardByID(int32_t id) const
{
    return ByID(ResourceHoards, ResourceHoardLock, id);
}

CResourceHoard* CWorld::FindResourceHoardAtTile(int32_t x, int32_t y, bool includeShards) const
{
    CResourceHoard* hoard = AtTile(ResourceHoards, ResourceHoardLock, STileKey(x, y, false), true);
    if (hoard == nullptr && includeShards) {
        hoard = FindShardAtTile(x, y);
    }
    return hoard;
}

CResourceType* CWorld::GetResourceTypeAtTile(int32_t x, int32_t y) const
{
    SmartPtr<CResourceHoard> hoard;
    hoard.Attach(FindResourceHoardAtTile(x, y, true));
    return hoard ? hoard->GetResourceType() : nullptr;
}

int32_t CWorld::GetNumImprovements() const
{
    return CountOf(Improvements, ImprovementLock);
}

CImprovement* CWorld::GetImprovement(int32_t index) const
{
    return AtIndex(Improvements, ImprovementLock, index);
}

CImprovement* CWorld::GetImprovementByID(int32_t id) const
{
    return ByID(Improvements, ImprovementLock, id);
}

void CWorld::AddOutpost(CImprovement* outpost)
{
    if (outpost == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(ImprovementLock);
    if (std::find(Outposts.begin(), Outposts.end(), outpost) != Outposts.end()) {
        return;
    }
    // The list holds its outposts alive: the destroyed ones go here rather
    // than waiting for the world's end.
    for (auto it = Outposts.begin(); it != Outposts.end();) {
        if ((*it)->IsDestroyed()) {
            (*it)->Release();
            it = Outposts.erase(it);
        } else {
            ++it;
        }
    }
    outpost->AddRef();
    Outposts.push_back(outpost);
}

int32_t CWorld::GetNumOutposts() const
{
    return CountOf(Outposts, ImprovementLock);
}

CImprovement* CWorld::GetImprovementAtTile(int32_t x, int32_t y) const
{
    CSectorMapper* mapper = MapperOf(false);
    CBasicGameObject* found =
        mapper != nullptr ? mapper->FindObjectOfKindAtTile(x, y, GAME_OBJECT_KIND_IMPROVEMENT, -1) : nullptr;
    CImprovement* improvement = dynamic_cast<CImprovement*>(found);
    if (improvement == nullptr && found != nullptr) {
        found->Release();
    }
    return improvement;
}

CImprovement* CWorld::GetImprovementAtPosition(const SVector3& position) const
{
    CSectorMapper* mapper = MapperOf(false);
    if (mapper == nullptr) {
        return nullptr;
    }
    return GetImprovementAtTile(mapper->PositionToTileX(position.x), mapper->PositionToTileY(position.y));
}

int32_t CWorld::GetNumWorldProps(bool tactical) const
{
    return CountOf(tactical ? TacticalWorldProps : WorldProps, WorldPropLock);
}

CWorldProp* CWorld::GetWorldProp(int32_t index) const
{
    return AtIndex(WorldProps, WorldPropLock, index);
}

int32_t CWorld::IsWorldPropAtTile(int32_t x, int32_t y, bool tactical) const
{
    const STileKey tile(x, y, tactical);
    CRecursiveLockGuard hold(WorldPropLock);
    for (const CWorldProp* prop : tactical ? TacticalWorldProps : WorldProps) {
        if (tile.Matches(prop) && prop->IsRegistered() && !prop->IsDestroyed()) {
            return 1;
        }
    }
    return 0;
}

int32_t CWorld::GetNumTerrainClothObjects() const
{
    return CountOf(ClothObjects, ClothObjectLock);
}

CTerrainClothMapObject* CWorld::GetTerrainClothObject(int32_t index) const
{
    return AtIndex(ClothObjects, ClothObjectLock, index);
}

int32_t CWorld::IsRiverAtTile(int32_t x, int32_t y) const
{
    return Found(AtTile(RiverObjects, RiverObjectLock, STileKey(x, y, false), false)) ? 1 : 0;
}

int32_t CWorld::IsObjectAtTile(int32_t x, int32_t y, bool units, bool cities, bool improvements,
                               bool goodieHuts, bool dungeons, bool questLocations, bool shards,
                               bool resourceHoards, bool rivers) const
{
    if ((units && Found(FindUnitAtTile(x, y))) || (cities && Found(GetCityAtTile(x, y))) ||
        (improvements && Found(GetImprovementAtTile(x, y))) ||
        (goodieHuts && Found(FindGoodieHutAtTile(x, y, false))) || (dungeons && Found(FindDungeonAtTile(x, y))) ||
        (questLocations && Found(FindQuestLocationAtTile(x, y))) || (shards && Found(FindShardAtTile(x, y))) ||
        (resourceHoards && Found(FindResourceHoardAtTile(x, y, false))) || (rivers && IsRiverAtTile(x, y))) {
        return 1;
    }
    return 0;
}

// ---- A unit acting on the object of a kind at a tile ----

namespace
{
// The first object of the list on the tile meets the unit at the tile's
// centre with the code; nothing for a null unit, an empty tile or without
// the world sector mapper.
template <class Container, class Lock, class Meet>
void MeetObjectAtTile(const Container& list, Lock& lock, int32_t x, int32_t y, CUnit* unit, bool skipDestroyed,
                      Meet meet)
{
    CSectorMapper* mapper = MapperOf(false);
    if (unit == nullptr || mapper == nullptr) {
        return;
    }
    SmartPtr<CBasicGameObject> object;
    object.Attach(AtTile(list, lock, STileKey(x, y, false), skipDestroyed));
    if (!object) {
        return;
    }
    const SVector3 centre{float(mapper->TileXToWorld(x, true)), float(mapper->TileYToWorld(y, true)), 0.0f};
    meet(object.Get(), centre);
}
} // namespace

void CWorld::UnitEntersGoodieHutAtTile(int32_t x, int32_t y, CUnit* unit, int32_t code)
{
    MeetObjectAtTile(GoodieHuts, GoodieHutLock, x, y, unit, true, [&](CBasicGameObject* hut, const SVector3& at) {
        unit->OnMeetGoodieHut(hut, at, code);
    });
}

void CWorld::UnitEntersImprovementAtTile(int32_t x, int32_t y, CUnit* unit, int32_t code)
{
    MeetObjectAtTile(Improvements, ImprovementLock, x, y, unit, false,
                     [&](CBasicGameObject* improvement, const SVector3& at) {
                         unit->OnMeetImprovement(improvement, at, code);
                     });
}

void CWorld::UnitEntersDungeonAtTile(int32_t x, int32_t y, CUnit* unit, int32_t code)
{
    MeetObjectAtTile(Dungeons, DungeonLock, x, y, unit, false, [&](CBasicGameObject* dungeon, const SVector3& at) {
        unit->OnMeetDungeon(dungeon, at, code);
    });
}

void CWorld::UnitBoardsBoatAtTile(int32_t x, int32_t y, CUnit* unit, int32_t code)
{
    MeetObjectAtTile(Boats, UnitLock, x, y, unit, false, [&](CBasicGameObject* boat, const SVector3& at) {
        unit->OnMeetUnit(boat, at, code);
    });
}

int32_t CWorld::NextWildlandsID()
{
    return int32_t(WildlandsCount.fetch_add(1));
}

int32_t CWorld::NextCastID()
{
    return CastIDCounter.fetch_add(1) + 1;
}

int32_t CWorld::GetMapWidth() const
{
    return MapData != nullptr ? int32_t(MapData->GetWidth()) : 0;
}

int32_t CWorld::GetMapHeight() const
{
    return MapData != nullptr ? int32_t(MapData->GetHeight()) : 0;
}

bool CWorld::IsTileOnMap(int32_t x, int32_t y) const
{
    return x >= 0 && y >= 0 && x < GetMapWidth() && y < GetMapHeight();
}

void CWorld::GetTileCentre(int32_t x, int32_t y, float out[3]) const
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        out[0] = out[1] = out[2] = 0.0f;
        return;
    }
    out[0] = float(mapper->TileXToWorld(x, true));
    out[2] = float(mapper->TileYToWorld(y, true));
    out[1] = GetTerrainHeight(out[0], out[2]);
}

float CWorld::GetTerrainHeight(float worldX, float worldZ) const
{
    return MapData != nullptr ? MapData->GetTerrainHeightAt(worldX, worldZ, 0) : 0.0f;
}
