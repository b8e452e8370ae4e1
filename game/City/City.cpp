#include "game/City/City.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Data/DataDefObject.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "game/City/CityListener.h"
#include "game/City/CityTileObject.h"
#include "game/City/CityResourceData.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityTrainingManager.h"
#include "game/City/CityWorldAccess.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/ImprovementType.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/RallyPoint.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/GameModifierInstanceRecords.h"

#include <strings.h>

#include <mutex>

namespace
{
// The records every city starts with, in this order, where the resource
// type exists.
const char* const STARTING_RESOURCES[] = {"Prestige", "Gold", "Unrest", "FarmerCap", "CraftsmanCap"};

void AddImprovementRef(CImprovement* improvement)
{
    if (improvement != nullptr) {
        improvement->GetGameObject()->AddRef();
    }
}

void ReleaseImprovementRef(CImprovement* improvement)
{
    if (improvement != nullptr) {
        improvement->GetGameObject()->Release();
    }
}

// Stores a new reference-holding pointer: the new object gains its
// reference before the old one loses its own, so storing the object
// already held never deletes it.
template <class T>
void ReplaceReference(T*& slot, T* object)
{
    if (object != nullptr) {
        object->AddRef();
    }
    T* old = slot;
    slot = object;
    if (old != nullptr) {
        old->Release();
    }
}

// The registered, not destroyed objects of a kind within radius tiles of
// (x, y) (the larger of the two coordinate distances), appended to out.
int32_t CollectObjectsOfKindInRadius(CSectorMapper* mapper, int32_t x, int32_t y, int32_t radius, int32_t kind,
                                     std::vector<CBasicGameObject*>& out)
{
    if (mapper == nullptr || x < 0 || y < 0 || radius <= 0) {
        return 0;
    }
    std::vector<CBasicGameObject*> found;
    mapper->CollectObjectsInRadius(x, y, radius, kind, found, -1, true);
    int32_t appended = 0;
    for (CBasicGameObject* object : found) {
        if (object == nullptr) {
            continue;
        }
        // The city's list borrows them (the mapper keeps them filed): the
        // collect's own reference goes back at once.
        if (object->IsRegistered() && !object->IsDestroyed()) {
            out.push_back(object);
            ++appended;
        }
        object->Release();
    }
    return appended;
}

// Guards every city's built-improvement counts: the game thread changes
// them as buildings finish while computer players' turns test building
// prerequisites. Held around the map alone.
std::mutex g_ImprovementCountLock;
} // namespace

CCity::CCity(int32_t cityId)
{
    Reset();
    m_CityID = cityId;
    m_BuildingManager = new CCityBuildingManager(this);
    m_BuildingManager->AddRef();
    m_Level = 1;
    m_BuildableTiles = 0;
    m_FreeBuildableTiles = 0;
    for (const char* name : STARTING_RESOURCES) {
        if (FindCityResourceTypeName(name) != nullptr) {
            NewCityResourceData(name, 0.0f);
        }
    }
}

CCity::~CCity()
{
    Reset();
}

void CCity::Reset()
{
    // A listener forgotten while still registered would outlive the city
    // and hand its events to freed memory; it leaves with the state.
    DropListener();
    // The queue goes before the state lock is taken: the queue tells the
    // city of its changes under its own lock, so its lock comes first.
    if (m_BuildingManager != nullptr) {
        m_BuildingManager->ReleaseAll();
    }
    ReleaseAndNull(m_BuildingManager);
    {
        CRecursiveLockGuard hold(m_StateLock);
        m_InfluenceRadius = 0.0f;
        m_InfluenceRadius2 = 0.0f;
        m_CityID = -1;
        m_HubTileX = -1;
        m_HubTileY = -1;
        m_Level = -1;
        m_EnvironmentTerrainType = -1;
        m_IsBeingRemoved = 0;
        m_NeedsTerritoryUpdate = 1;
        m_InfluenceDirty = 1;
        m_IsContiguousWithCapitalZOC = 0;
        m_IsZOCBeacon = 0;
        m_SightRadius = 0;
        m_RadiusChanged = 0;
        m_InfluenceDirty2 = 0;
        m_Name.clear();
        m_ImprovementCostMultiplier = 1.0f;
        m_EnchantmentMaintenanceMultiplier = 1.0f;
        m_OwnerPlayer = nullptr;
        m_IsCapital = 0;
        m_WallDisplayMode = WALL_DISPLAY_NORMAL;
        m_WallsHidden = 0;
        m_ResourceData.clear();
        m_ResourcesDirty = 0;
        {
            CRecursiveLockGuard improvements(m_ImprovementLock);
            for (CImprovement* improvement : m_Improvements) {
                ReleaseImprovementRef(improvement);
            }
            m_Improvements.clear();
        }
        {
            std::lock_guard<std::mutex> counts(g_ImprovementCountLock);
            m_ImprovementTypeCounts.clear();
        }
        m_PrestigeCarry = 0.0f;
        m_LegacyIntMap.clear();
        DeleteTradeRoutes();
        m_CaravanCount = 0;
        m_IsStarving = 0;
        m_NamedCounters.clear();
        CImprovement* hub = m_Hub;
        m_Hub = nullptr;
        ReleaseImprovementRef(hub);
        ReleaseAndNull(m_WallSet);
        m_ClothMapMode = 0;
        RemoveWalls();
        ReleaseAndNull(m_RallyPoint);
        m_DefenderStatBonuses.clear();
        m_DefenderStatMultipliers.clear();
        m_DefenderStatPercentBonuses.clear();
        m_BuildTileCount = 0;
        DestroyTileObjects();
        m_NearbyResourceObjects.clear();
        m_SmallLots.clear();
        m_SmallLotsAll.clear();
        m_LargeLots.clear();
        m_LargeLotsAll.clear();
        ReleaseAndNull(m_LotCacheType);
        {
            CRecursiveLockGuard modifiers(m_ModifierLock);
            ReleaseModifierInstances(m_Modifiers);
        }
        m_IsUnderSiege = 0;
        m_ProtectFromSpells = 0;
        m_LevelUpPending = 0;
        m_DefenderSavedMoves.clear();
        m_LastGoldHarvest = 0.0f;
        m_RushedThisTurn = 0;
    }
    m_FoundingOwner = -1;
    m_TurnsOccupied = -1;
    m_TurnsSinceOwnerChange = 0;
    ReleaseAndNull(m_HUDGraphic);
}

void CCity::RemoveFromGame()
{
    if (m_IsBeingRemoved != 0) {
        return;
    }
    m_IsBeingRemoved = 1;
    DropListener();
    if (m_BuildingManager != nullptr) {
        m_BuildingManager->Shutdown();
    }
    EjectStationedUnits();
    {
        CRecursiveLockGuard hold(m_StateLock);
        {
            CRecursiveLockGuard improvements(m_ImprovementLock);
            for (CImprovement* improvement : m_Improvements) {
                improvement->Destroy(1, 1);
            }
        }
        if (m_Hub != nullptr) {
            m_Hub->Destroy(1, 1);
        }
    }
    ReleaseAndNull(m_LotCacheType);
    RemoveAllTradeRoutes();
    if (CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId())) {
        owner->RemoveCity(this);
    }
    RemoveWalls();
    // The city's land goes with it.
    DestroyTileObjects();
    if (m_HUDGraphic != nullptr) {
        CSceneNode* parent = m_HUDGraphic->GetParent();
        if (parent != nullptr) {
            parent->RemoveChild(m_HUDGraphic);
        }
        ReleaseAndNull(m_HUDGraphic);
    }
    // The banner's texture goes with the city: drawing it again would keep
    // a record (and a task holding the city) for the rest of the game.
    GetGamePresentation().RemoveCityHUD(m_CityID);
}

int CCity::CreateListener()
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr) {
        return 0;
    }
    // A second listener would leave the first registered with a pointer to
    // this city after the city is gone.
    DropListener();
    std::string name;
    FormatString(name, "%s_%d_", m_Name.c_str(), m_CityID);
    CCityListener* listener = new CCityListener(name.c_str(), this);
    m_ListenerId = centre->RegisterListener(listener);
    // Channel 0, as the units do: a city is reached by its id, not by broadcasts.
    centre->Subscribe(0, m_ListenerId);
    m_Listener = listener;
    return 1;
}

uint32_t CCity::GetListenerId() const
{
    return m_Listener != nullptr ? m_ListenerId : 0;
}

void CCity::DropListener()
{
    if (m_Listener == nullptr) {
        return;
    }
    // The listener is not touched: the centre owns it and may already have
    // deleted it with itself. It is unregistered only while the centre
    // still files this very listener under its id.
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre != nullptr && centre->FindListener(m_ListenerId) == m_Listener) {
        // During a delivery pass the unregistering waits for the pass's end,
        // and the city may be gone before then.
        m_Listener->ForgetCity();
        centre->UnregisterListener(m_ListenerId);
    }
    m_Listener = nullptr;
    m_ListenerId = 0;
}

void CCity::SetCityHub(CImprovement* hub)
{
    if (hub == nullptr) {
        return;
    }
    AddImprovementRef(hub);
    if (m_Hub != nullptr) {
        DebugMessage("CCity::SetCityHub - Overwriting a Preexisting City Hub.");
        CImprovement* old = m_Hub;
        m_Hub = nullptr;
        ReleaseImprovementRef(old);
    }
    m_Hub = hub;
    CBasicGameObject* hubObject = hub->GetGameObject();
    m_HubTileX = hubObject->GetTileX();
    m_HubTileY = hubObject->GetTileY();
    WidenTileBounds(m_HubTileX, m_HubTileY);
    m_OwnerPlayer = PeekWorldPlayer(hubObject->GetOwner());
    RecalculateInfluence();
    m_NeedsTerritoryUpdate = 1;
    m_InfluenceDirty = 0;

    // The hub stands on the whole of its tile, whose object claims the
    // city's land once the hub is built. A tile that has its object already
    // keeps what stands on it.
    CCityTileObject* hubTile = CreateTileObject(m_HubTileX, m_HubTileY, 1);
    if (hubTile != nullptr) {
        hubTile->PlaceImprovement(hub, CCityTileObject::WHOLE_TILE);
        hubTile->Release();
    }

    if (GetCityTileTerrainCategory(m_HubTileX, m_HubTileY) == 0) {
        GetWorld()->PaintTileTerrainByName(m_HubTileX, m_HubTileY, "City", 1, false, true, true);
    }
    hub->MarkAsCityHub();
    RecomputeBuildableTiles();

    CSectorMapper* mapper = hubObject->GetSectorMapper();
    std::vector<CBasicGameObject*>& nearby = m_NearbyResourceObjects;
    CollectObjectsOfKindInRadius(mapper, m_HubTileX, m_HubTileY, 1, GAME_OBJECT_KIND_RESOURCE_HOARD, nearby);
    CollectObjectsOfKindInRadius(mapper, m_HubTileX, m_HubTileY, 1, GAME_OBJECT_KIND_ORVANE_SHARD, nearby);

    if (m_OwnerPlayer != nullptr && m_WallSet == nullptr) {
        // Handed out with a reference, which the city keeps.
        m_WallSet = m_OwnerPlayer->GetCityWallSet();
    }
    RebuildBuildTiles(1);
}

void CCity::CollectNearbyResourceObjects()
{
    m_NearbyResourceObjects.clear();
    if (m_Hub == nullptr) {
        return;
    }
    int32_t radius = 0;
    if (CImprovementType* type = m_Hub->GetImprovementType(true)) {
        radius = type->GetBuildRadius();
        type->Release();
    }
    CSectorMapper* mapper = m_Hub->GetGameObject()->GetSectorMapper();
    std::vector<CBasicGameObject*>& nearby = m_NearbyResourceObjects;
    CollectObjectsOfKindInRadius(mapper, m_HubTileX, m_HubTileY, radius, GAME_OBJECT_KIND_RESOURCE_HOARD, nearby);
    CollectObjectsOfKindInRadius(mapper, m_HubTileX, m_HubTileY, radius, GAME_OBJECT_KIND_ORVANE_SHARD, nearby);
}

CImprovement* CCity::GetCityHub() const
{
    AddImprovementRef(m_Hub);
    return m_Hub;
}

int32_t CCity::GetOwnerPlayerId() const
{
    return m_Hub != nullptr ? m_Hub->GetGameObject()->GetOwner() : -1;
}

const char* CCity::GetName() const
{
    return m_Hub != nullptr ? m_Hub->GetGameObject()->GetName().c_str() : nullptr;
}

const char* CCity::GetHubTypeInternalName() const
{
    return m_Hub != nullptr ? m_Hub->GetTypeInternalName() : nullptr;
}

const char* CCity::GetHubTypeDisplayName() const
{
    return m_Hub != nullptr ? m_Hub->GetTypeDisplayName() : nullptr;
}

int32_t CCity::GetHubObjectId() const
{
    return m_Hub != nullptr ? m_Hub->GetGameObject()->GetObjectID() : -1;
}

int32_t CCity::GetHubCreationWord() const
{
    return m_Hub != nullptr ? m_Hub->GetCreationWord() : 0;
}

int32_t CCity::GetCitywideDuplicateImpLimit() const
{
    if (m_Hub == nullptr || !m_Hub->IsMarkedAsCityHub()) {
        return -1;
    }
    // Stored unsigned: a type without the field has no limit either.
    return int32_t(uint32_t(m_Hub->GetTypeValue("CitywideDuplicateImpLimit", -1.0)));
}

const char* CCity::GetHubAIName() const
{
    return m_Hub != nullptr ? m_Hub->GetTypeAIName() : nullptr;
}

float CCity::GetItemShopCostMultiplier() const
{
    return m_Hub != nullptr ? float(m_Hub->GetTypeValue("ItemShopCostMultiplier", 1.0)) : 1.0f;
}

CBasicGameObject* CCity::GetStationedObject(int32_t index) const
{
    if (m_Hub == nullptr || index < 0 || index >= m_Hub->GetGroupedCount()) {
        return nullptr;
    }
    CBasicGameObject* object = m_Hub->GetGroupedObject(index);
    if (object != nullptr) {
        object->AddRef();
    }
    return object;
}

int32_t CCity::CountStationedObjects(int32_t owner, bool nonGuardiansOnly) const
{
    if (m_Hub == nullptr) {
        return 0;
    }
    int32_t count = 0;
    const int32_t grouped = m_Hub->GetGroupedCount();
    for (int32_t i = 0; i < grouped; ++i) {
        const CBasicGameObject* object = m_Hub->GetGroupedObject(i);
        if (object == nullptr) {
            continue;
        }
        if (owner != ANY_OWNER && object->GetOwner() != owner) {
            continue;
        }
        const CUnit* unit = AsCityUnit(object);
        if (nonGuardiansOnly && unit != nullptr && unit->IsCityGuardian()) {
            continue;
        }
        ++count;
    }
    return count;
}

bool CCity::HasOwnStationedUnits() const
{
    if (m_Hub == nullptr) {
        return false;
    }
    // Compared directly: a hub without an owner (-1) must not count every
    // grouped object as its own.
    const int32_t owner = GetOwnerPlayerId();
    const int32_t grouped = m_Hub->GetGroupedCount();
    for (int32_t i = 0; i < grouped; ++i) {
        const CBasicGameObject* object = m_Hub->GetGroupedObject(i);
        if (object != nullptr && object->GetOwner() == owner) {
            return true;
        }
    }
    return false;
}

bool CCity::IsObjectStationed(int32_t objectId) const
{
    if (m_Hub == nullptr) {
        return false;
    }
    const int32_t grouped = m_Hub->GetGroupedCount();
    for (int32_t i = 0; i < grouped; ++i) {
        const CBasicGameObject* object = m_Hub->GetGroupedObject(i);
        if (object != nullptr && object->GetKind() == GAME_OBJECT_KIND_UNIT && object->GetObjectID() == objectId) {
            return true;
        }
    }
    return false;
}

float CCity::GetStationedUnitStat(const char* statName) const
{
    if (m_Hub == nullptr || statName == nullptr) {
        return 0.0f;
    }
    const int32_t grouped = m_Hub->GetGroupedCount();
    const CUnit* last = grouped > 0 ? AsCityUnit(m_Hub->GetGroupedObject(grouped - 1)) : nullptr;
    return last != nullptr ? last->GetUnitStat(statName) : 0.0f;
}

int32_t CCity::UpdateDefenseStrength()
{
    int32_t strength = 0;
    if (m_Hub != nullptr) {
        const int32_t grouped = m_Hub->GetGroupedCount();
        for (int32_t i = 0; i < grouped; ++i) {
            const CUnit* unit = AsCityUnit(m_Hub->GetGroupedObject(i));
            if (unit != nullptr && !unit->IsDestroyed()) {
                strength += unit->GetPowerRating();
            }
        }
    }
    m_DefenseStrength = strength;
    return strength;
}

void CCity::SetUnderSiege(int32_t underSiege)
{
    m_IsUnderSiege = underSiege;
    if (CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId())) {
        owner->MarkResourcesDirty(0);
    }
    if (m_Hub != nullptr) {
        m_Hub->GetGameObject()->RequestLookUpdate(true);
    }
    GetGamePresentation().RequestMainScreenRefresh();
}

CityResourceData* CCity::NewCityResourceData(const char* typeName, float initialStored)
{
    const char* internalName = FindCityResourceTypeName(typeName);
    if (internalName == nullptr) {
        return nullptr;
    }
    CRecursiveLockGuard hold(m_StateLock);
    CityResourceData* existing = FindResourceData(internalName);
    if (existing != nullptr) {
        DebugMessage("CCity::NewCityResourceData - Trying to make a new CityResourceData entry for %s.",
                     internalName);
        return existing;
    }
    m_ResourceData.push_back(std::make_unique<CityResourceData>(internalName, initialStored));
    return m_ResourceData.back().get();
}

CityResourceData* CCity::FindResourceData(const char* typeName) const
{
    if (typeName == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<CityResourceData>& record : m_ResourceData) {
        if (strcasecmp(record->GetName().c_str(), typeName) == 0) {
            return record.get();
        }
    }
    return nullptr;
}

CityResourceData* CCity::GetResourceDataAt(int32_t index) const
{
    if (index < 0 || index >= int32_t(m_ResourceData.size())) {
        return nullptr;
    }
    return m_ResourceData[size_t(index)].get();
}

float CCity::GetPopulation() const
{
    // A read may lower a stock above its cap: under the state lock.
    CRecursiveLockGuard hold(m_StateLock);
    CityResourceData* record = FindResourceData("Population");
    if (record == nullptr) {
        return 0.0f;
    }
    const float population = record->GetStored();
    const float cached = population < 0.0f ? 0.0f : population;
    m_CachedPopulation = cached;
    return cached;
}

void CCity::SetFoundingInfo(int32_t playerIndex, int32_t turn)
{
    m_FounderPlayer = playerIndex;
    m_TurnFounded = turn;
}

void CCity::SetFoundingOwner(int32_t playerIndex)
{
    m_FoundingOwner = playerIndex;
}

void CCity::SetCityName(const char* name)
{
    AssignCString(m_Name, name);
}

float CCity::GetImprovementCostMultiplier() const
{
    return m_ImprovementCostMultiplier < 0.0f ? 0.0f : m_ImprovementCostMultiplier;
}

void CCity::AdjustBuiltImprovementCount(const char* typeInternalName, int32_t delta)
{
    if (typeInternalName == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> counts(g_ImprovementCountLock);
    int32_t& count = m_ImprovementTypeCounts[typeInternalName];
    count += delta;
    if (count < 0) {
        count = 0;
    }
}

int32_t CCity::GetBuiltImprovementCount(const char* typeInternalName) const
{
    if (typeInternalName == nullptr) {
        return 0;
    }
    std::lock_guard<std::mutex> counts(g_ImprovementCountLock);
    auto found = m_ImprovementTypeCounts.find(typeInternalName);
    return found != m_ImprovementTypeCounts.end() ? found->second : 0;
}

void CCity::SetNamedCounter(const char* name, float value)
{
    if (name != nullptr) {
        m_NamedCounters[name] = value;
    }
}

bool CCity::CanSupportCaravans(int32_t count) const
{
    const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    if (m_OwnerPlayer == nullptr || owner == nullptr) {
        return false;
    }
    return owner->GetAbilityValue("A_Trading") >= float(count + m_CaravanCount);
}

void CCity::SetRallyPoint(CRallyPoint* point)
{
    ReplaceReference(m_RallyPoint, point);
}

void CCity::SetHUDGraphic(CSceneNode* graphic)
{
    ReplaceReference(m_HUDGraphic, graphic);
    if (m_HUDGraphic != nullptr) {
        m_HUDGraphic->SetHidden(GetGamePresentation().AreCityBannersHidden());
    }
}

void CCity::SetHUDGraphicVisible(int32_t visible)
{
    if (m_HUDGraphic != nullptr) {
        m_HUDGraphic->SetHidden(visible != 1);
    }
}

void CCity::RefreshHUDTexture()
{
    // Marked before the render is asked: on the graphics thread the banner
    // may be drawn, and the mark cleared, before the ask returns; marked
    // after, the mark would stay and no later change would be drawn.
    int32_t idle = 0;
    if (m_HUDTextureUpdated.compare_exchange_strong(idle, 1) &&
        GetGamePresentation().UpdateHUDTextureForCity(m_CityID) == 0) {
        m_HUDTextureUpdated = 0;
    }
}

void CCity::SetProductionQueueDirty(int32_t dirty)
{
    m_ProductionQueueDirty = dirty;
    if (dirty == 0) {
        m_HUDTextureUpdated = 0;
    }
}

int32_t CCity::GetProductionQueueLength() const
{
    return m_BuildingManager != nullptr ? m_BuildingManager->GetQueuedImprovementCount() : 0;
}

int32_t CCity::GetTrainingQueueLength() const
{
    return m_BuildingManager != nullptr ? m_BuildingManager->GetTrainingQueueLength() : 0;
}

bool CCity::CanProvideBuilding(const char* buildingRequirement, int32_t& outCouldBeQueued) const
{
    outCouldBeQueued = 0;
    if (m_BuildingManager == nullptr || buildingRequirement == nullptr) {
        return false;
    }
    // The owner's build check takes the city as its own to inspect; it
    // changes nothing of it.
    return const_cast<CCity*>(this)->CanBuildSpecialBuildingType(buildingRequirement, &outCouldBeQueued, nullptr) !=
           0;
}

bool CCity::IsProductionQueueEmpty() const
{
    return m_BuildingManager == nullptr || m_BuildingManager->GetQueueEntryCount() == 0;
}

bool CCity::IsIdle() const
{
    if (m_BuildingManager == nullptr) {
        return false;
    }
    return GetTrainingQueueLength() == 0 && m_BuildingManager->GetQueuedImprovementCount() == 0;
}

float CCity::GetTrainingCostMultiplier() const
{
    const CCityTrainingManager* training =
        m_BuildingManager != nullptr ? m_BuildingManager->GetTrainingManager() : nullptr;
    return training != nullptr ? training->GetTrainingCostMultiplier() : 1.0f;
}

int32_t CCity::GetTrainingLevelBonus() const
{
    return m_BuildingManager != nullptr ? m_BuildingManager->GetTrainingLevelBonusSum() : 0;
}

void CCity::RemoveWalls()
{
    CRecursiveLockGuard hold(m_WallLock);
    ClearWallGraphics();
    m_WallSegments.clear();
}

void CCity::WidenTileBounds(int32_t x, int32_t y)
{
    // The minima start at -1, the largest value as unsigned, so the first
    // tile always lowers them.
    if (uint32_t(x) < uint32_t(m_TileMinX)) {
        m_TileMinX = x;
    }
    if (x > m_TileMaxX) {
        m_TileMaxX = x;
    }
    if (uint32_t(y) < uint32_t(m_TileMinY)) {
        m_TileMinY = y;
    }
    if (y > m_TileMaxY) {
        m_TileMaxY = y;
    }
}

void CCity::RecomputeBuildableTiles()
{
    const int32_t buildable = ComputeBuildableTiles();
    m_FreeBuildableTiles += buildable - m_BuildableTiles;
    m_BuildableTiles = buildable;
}
