// The city's record in a saved game. Reading follows the stream's format
// version: fields added in later versions are read only from streams at
// least that new; writing always writes the current layout.
#include "game/City/City.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/StringUtils.h"
#include "engine/Data/DataDefObject.h"
#include "game/City/CityResourceData.h"
#include "game/City/CityTradeInfo.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityWorldAccess.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Player/Player.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/Improvement.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/Objects/RallyPoint.h"
#include "game/Spells/GameModifierInstanceRecords.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <utility>
#include <vector>

namespace
{
// First format versions of the fields added after the first layout.
constexpr int32_t VERSION_LEGACY_INT_MAP = 18;
constexpr int32_t VERSION_ENCHANTMENT_MAINTENANCE = 42;
constexpr int32_t VERSION_RUSHED_THIS_TURN = 85;
constexpr int32_t VERSION_FOUNDING_INFO = 124;
constexpr int32_t VERSION_FOUNDING_OWNER = 170;
constexpr int32_t VERSION_TURNS_SINCE_OWNER_CHANGE = 199;
constexpr int32_t VERSION_ZOC_CONTIGUITY = 216;
constexpr int32_t VERSION_LAST_GOLD_HARVEST = 226;

// Least bytes of the stored elements, for ReadCount: an improvement record
// is two texts and nine integers ahead of its own record; a named value a
// text and a float; a resource record a name, three words and a float; a
// legacy pair two integers; a modifier or route entry its flag.
constexpr size_t MIN_IMPROVEMENT_BYTES = 2 * 4 + 9 * 4;
constexpr size_t MIN_NAMED_VALUE_BYTES = 4 + 4;
constexpr size_t MIN_RESOURCE_RECORD_BYTES = 4 + 3 * 4;
constexpr size_t MIN_LEGACY_PAIR_BYTES = 4 + 4;
constexpr size_t MIN_CITY_ENTRY_BYTES = 4;
// An offered option's name is a length-prefixed text.
constexpr size_t MIN_OFFER_NAME_BYTES = 4;
// A tile position is two integers.
constexpr size_t TILE_POSITION_BYTES = 4 + 4;
// No city trades with more partners than this: a larger count comes from a
// damaged record.
constexpr uint32_t MAX_TRADE_ROUTE_ENTRIES = 4096;

using TilePositions = std::vector<std::pair<int32_t, int32_t>>;

void WriteTilePositions(CSaveArchive* archive, const TilePositions& positions)
{
    archive->WriteInt32(int32_t(positions.size()));
    for (const auto& [x, y] : positions) {
        archive->WriteInt32(x);
        archive->WriteInt32(y);
    }
}

void ReadTilePositions(CSaveArchive* archive, TilePositions& positions)
{
    positions.clear();
    const uint32_t count = archive->ReadCount(TILE_POSITION_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        const int32_t x = archive->ReadInt32();
        const int32_t y = archive->ReadInt32();
        positions.emplace_back(x, y);
    }
}

// Refuses the rest of a load whose next bytes cannot be understood: read as
// later fields they would fill the city with garbage.
int RefuseLoad(CSaveArchive* archive, const std::string& reason)
{
    archive->SetError(reason.c_str());
    return 0;
}
} // namespace

void CCity::SettleStaleState()
{
    CRecursiveLockGuard hold(m_StateLock);
    RecalculateResourcesIfDirty();
    if (m_InfluenceDirty != 0 || m_InfluenceDirty2 != 0) {
        RecalculateInfluence();
    }
    if (m_RadiusChanged != 0) {
        ApplySightRadius(0);
    }
    // The tile objects carry the influence a loaded city hands them at once.
    RefreshTileObjects();
}

int CCity::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(m_StateLock);
    if (m_Hub == nullptr) {
        // The loader reads a hub record that a hubless city cannot write.
        EchoDebugMessage("ERROR: CCity::Save - city %s (%d) has no hub, not saved", m_Name.c_str(), m_CityID);
        return 0;
    }
    // The records are written as the turn sees them, not half-stale; so is
    // the sight its buildings carry in their own records: a loaded city
    // works it out and hands it to them at once.
    SettleStaleState();
    archive->WriteString(m_Name);
    archive->WriteFloat(m_ImprovementCostMultiplier);
    archive->WriteFloat(m_PrestigeCarry);
    archive->WriteFloat(m_EnchantmentMaintenanceMultiplier);
    archive->WriteFloat(m_LastGoldHarvest);
    archive->WriteInt32(m_CityID);
    archive->WriteInt32(m_HubTileX);
    archive->WriteInt32(m_HubTileY);
    archive->WriteInt32(m_Level);
    archive->WriteInt32(m_TileMinX);
    archive->WriteInt32(m_TileMaxX);
    archive->WriteInt32(m_TileMinY);
    archive->WriteInt32(m_TileMaxY);
    archive->WriteInt32(m_WallDisplayMode);
    archive->WriteUInt32(m_TroopReserve);
    archive->WriteInt32(m_CaravanCount);
    archive->WriteInt32(m_TurnFounded);
    archive->WriteInt32(m_FounderPlayer);
    archive->WriteInt32(m_FoundingOwner);
    archive->WriteInt32(m_TurnsOccupied);
    archive->WriteInt32(m_TurnsSinceOwnerChange);
    archive->WriteInt32(m_WallsHidden);
    archive->WriteInt32(m_IsUnderSiege);
    archive->WriteInt32(m_IsCapital);
    archive->WriteInt32(m_LevelUpPending);
    archive->WriteInt32(m_WallOfFireActive);
    archive->WriteInt32(m_RushedThisTurn);
    archive->WriteInt32(m_IsContiguousWithCapitalZOC);
    if (archive->GetVersion() >= VERSION_AI_LAST_IMPROVEMENT) {
        archive->WriteString(GetAILastImprovement());
    }
    // As it stands: a stationed unit's growth is counted at the next change.
    if (archive->GetVersion() >= VERSION_DEFENSE_STRENGTH) {
        archive->WriteInt32(m_DefenseStrength);
    }
    // The perks a pending level-up offers: the player who saves before
    // choosing chooses among the same ones after loading.
    if (archive->GetVersion() >= VERSION_LEVEL_UP_OFFER) {
        archive->WriteInt32(int32_t(m_LevelUpBonusOffer.size()));
        for (const std::string& option : m_LevelUpBonusOffer) {
            archive->WriteString(option);
        }
    }

    m_Hub->GetGameObject()->Save(archive);

    {
        CRecursiveLockGuard improvements(m_ImprovementLock);
        int32_t live = 0;
        for (CImprovement* improvement : m_Improvements) {
            if (!improvement->GetGameObject()->IsDestroyed()) {
                ++live;
            }
        }
        archive->WriteInt32(live);
        for (CImprovement* improvement : m_Improvements) {
            if (!improvement->GetGameObject()->IsDestroyed()) {
                WriteImprovementRecord(archive, improvement);
            }
        }
    }

    archive->WriteInt32(int32_t(m_NamedCounters.size()));
    for (const auto& [name, value] : m_NamedCounters) {
        archive->WriteString(name);
        archive->WriteFloat(value);
    }

    archive->WriteInt32(int32_t(m_ResourceData.size()));
    for (const std::unique_ptr<CityResourceData>& record : m_ResourceData) {
        record->Save(archive);
    }

    archive->WriteInt32(int32_t(m_LegacyIntMap.size()));
    for (const auto& [key, value] : m_LegacyIntMap) {
        archive->WriteInt32(key);
        archive->WriteInt32(value);
    }

    archive->WriteString(m_WallSet != nullptr ? m_WallSet->GetInternalName() : "");

    if (m_BuildingManager != nullptr) {
        m_BuildingManager->Save(archive);
    }

    archive->WriteInt32(m_RallyPoint != nullptr ? 1 : 0);
    if (m_RallyPoint != nullptr) {
        // The owner finds its rally point again by the tile.
        archive->WriteInt32(m_RallyPoint->GetTileX());
        archive->WriteInt32(m_RallyPoint->GetTileY());
    }

    {
        CRecursiveLockGuard modifiers(m_ModifierLock);
        SaveModifierInstanceList(archive, m_Modifiers);
    }

    SaveTradeRouteEntries(archive);
    if (archive->GetVersion() >= VERSION_TILE_ORDER) {
        TilePositions positions;
        GetTileObjectPositions(positions);
        WriteTilePositions(archive, positions);
        GetBuildTilePositions(positions);
        WriteTilePositions(archive, positions);
        archive->WriteInt32(m_BuildTileCount);
    }
    return archive->HasError() ? 0 : 1;
}

int CCity::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    ReadRecord(archive, version);
    if (archive->HasError()) {
        // A short record: nothing after the overrun is read.
        return 0;
    }

    if (m_Hub == nullptr) {
        std::string reason;
        FormatString(reason, "city %s has no hub to read the hub record into", m_Name.c_str());
        return RefuseLoad(archive, reason);
    }
    if (m_Hub->GetGameObject()->Load(archive) == 0) {
        return 0;
    }

    const uint32_t improvementCount = archive->ReadCount(MIN_IMPROVEMENT_BYTES);
    for (uint32_t i = 0; i < improvementCount; ++i) {
        if (LoadImprovementRecord(archive, 0) == 0) {
            return 0;
        }
    }
    RecalculateInfluence();

    m_NamedCounters.clear();
    const uint32_t namedCount = archive->ReadCount(MIN_NAMED_VALUE_BYTES);
    for (uint32_t i = 0; i < namedCount && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        const float value = archive->ReadFloat();
        m_NamedCounters[name] = value;
    }

    m_ResourceData.clear();
    const uint32_t recordCount = archive->ReadCount(MIN_RESOURCE_RECORD_BYTES);
    for (uint32_t i = 0; i < recordCount && !archive->HasError(); ++i) {
        auto record = std::make_unique<CityResourceData>();
        if (record->Load(archive) == 0) {
            // Whatever follows would be read out of step.
            std::string reason;
            FormatString(reason, "city %s: resource record %u unreadable", m_Name.c_str(), i);
            return RefuseLoad(archive, reason);
        }
        record->SetRecalcPending(1);
        m_ResourceData.push_back(std::move(record));
    }
    m_ResourcesDirty = 1;

    m_LegacyIntMap.clear();
    if (version >= VERSION_LEGACY_INT_MAP) {
        const uint32_t pairCount = archive->ReadCount(MIN_LEGACY_PAIR_BYTES);
        for (uint32_t i = 0; i < pairCount && !archive->HasError(); ++i) {
            const int32_t key = archive->ReadInt32();
            m_LegacyIntMap[key] = archive->ReadInt32();
        }
    }

    if (archive->HasError()) {
        return 0;
    }
    std::string wallSetName;
    archive->ReadString(wallSetName);
    if (m_WallSet != nullptr) {
        CDataDefObject* old = m_WallSet;
        m_WallSet = nullptr;
        old->Release();
    }
    if (!wallSetName.empty()) {
        // Handed out with a reference, which the city keeps.
        m_WallSet = FindCityWallSet(wallSetName.c_str());
    }

    if (m_BuildingManager != nullptr && m_BuildingManager->Load(archive) == 0) {
        return 0;
    }

    const int32_t hasRallyPoint = archive->ReadInt32();
    if (hasRallyPoint == 1) {
        const int32_t keyA = archive->ReadInt32();
        const int32_t keyB = archive->ReadInt32();
        CRallyPoint* point = nullptr;
        if (const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId())) {
            point = owner->FindRallyPoint(keyA, keyB);
        }
        SetRallyPoint(point);
        if (point != nullptr) {
            // SetRallyPoint took its own reference.
            point->Release();
        }
    }

    if (LoadModifierEntries(archive) == 0 || LoadTradeRouteEntries(archive) == 0) {
        return 0;
    }
    TilePositions tileObjectOrder;
    TilePositions buildTileOrder;
    int32_t buildTileCount = 0;
    if (version >= VERSION_TILE_ORDER) {
        ReadTilePositions(archive, tileObjectOrder);
        ReadTilePositions(archive, buildTileOrder);
        buildTileCount = archive->ReadInt32();
        if (archive->HasError()) {
            return 0;
        }
    }

    RebuildBuildTiles(1);
    // An older game keeps the lists as the rebuild filed them.
    if (version >= VERSION_TILE_ORDER) {
        RestoreTileOrder(tileObjectOrder, buildTileOrder, buildTileCount);
    }
    CollectNearbyResourceObjects();
    // The tile objects are made again from the hub and the improvements,
    // not saved: they take the influence the loaded city gives them.
    RefreshTileObjects();
    ApplySightRadius(1);
    m_TerritoryDirty = 1;
    GetPopulation();
    UpdateCityWalls();
    // Starving is worked out when the food changes and is not saved: read
    // from the loaded food again, or the city's prestige would count (and
    // its gold with it) until the food next changed.
    UpdateStarving();
    return archive->HasError() ? 0 : 1;
}

int CCity::LoadImprovementRecord(CSaveArchive* archive, int32_t queued)
{
    if (archive == nullptr) {
        return 0;
    }
    std::string name;
    std::string typeName;
    archive->ReadString(name);
    archive->ReadString(typeName);
    int32_t values[9] = {};
    for (int32_t& value : values) {
        value = archive->ReadInt32();
    }
    if (archive->HasError()) {
        return 0;
    }
    // The improvement's own record follows, and only the improvement knows
    // its length: an improvement that cannot be rebuilt here leaves the
    // stream out of step, so the saved game is refused rather than read on.
    const int32_t tileFirst = values[0];
    const int32_t tileSecond = values[1];
    const int32_t sourceKind = values[2];
    const int32_t subTile = values[5];
    CImprovementType* type = FindImprovementTypeByName(typeName.c_str());
    CImprovement* rebuilt = nullptr;
    if (type != nullptr) {
        // Checks and costs were passed when it was first built.
        CImprovementBuildInfo request(GetOwnerPlayerId(), type);
        request.SetName(name.c_str());
        request.SetTile(tileFirst, tileSecond, SubTileData(uint32_t(subTile)), 0);
        if (type->GetSubTileCount() > 1) {
            request.DesignSubTiles = SubTileData(type->GetTileDesignSubTileData());
        }
        request.FlagWord = sourceKind;
        request.Founding = 1;
        request.CostsPaid = 1;
        request.Built = queued != 0 ? 0 : 1;
        type->Release();
        if (BuildImprovement(&request, 0, 1) != 0) {
            if (queued != 0) {
                std::vector<CImprovement*> waiting;
                GetQueuedImprovements(waiting, 0);
                for (size_t i = 0; i < waiting.size(); ++i) {
                    if (i + 1 == waiting.size()) {
                        rebuilt = waiting[i];
                    } else {
                        waiting[i]->Release();
                    }
                }
            } else {
                rebuilt = GetImprovementAt(GetImprovementCount() - 1);
            }
        }
    }
    if (rebuilt != nullptr) {
        const int read = rebuilt->Load(archive);
        // Its record leaves it out of the sector mapper: filed again.
        rebuilt->NotifyMapperMoved();
        rebuilt->Release();
        if (read != 0 && !archive->HasError()) {
            return 1;
        }
    }
    std::string reason;
    FormatString(reason, "city %s couldn't rebuild %simprovement %s of type %s", m_Name.c_str(),
                 queued != 0 ? "queued " : "", name.c_str(), typeName.c_str());
    return RefuseLoad(archive, reason);
}

void CCity::ReadRecord(CSaveArchive* archive, int32_t version)
{
    archive->ReadString(m_Name);
    // Rebuilt when the modifiers are applied again: reading it back would
    // apply each discount twice.
    (void)archive->ReadFloat();
    m_PrestigeCarry = archive->ReadFloat();
    if (version >= VERSION_ENCHANTMENT_MAINTENANCE) {
        m_EnchantmentMaintenanceMultiplier = archive->ReadFloat();
    }
    if (version >= VERSION_LAST_GOLD_HARVEST) {
        m_LastGoldHarvest = archive->ReadFloat();
    }
    m_CityID = archive->ReadInt32();
    m_HubTileX = archive->ReadInt32();
    m_HubTileY = archive->ReadInt32();
    m_Level = archive->ReadInt32();
    m_TileMinX = archive->ReadInt32();
    m_TileMaxX = archive->ReadInt32();
    m_TileMinY = archive->ReadInt32();
    m_TileMaxY = archive->ReadInt32();
    m_WallDisplayMode = archive->ReadInt32();
    m_TroopReserve = archive->ReadUInt32();
    m_CaravanCount = archive->ReadInt32();
    if (version >= VERSION_FOUNDING_INFO) {
        m_TurnFounded = archive->ReadInt32();
        m_FounderPlayer = archive->ReadInt32();
    }
    if (version >= VERSION_FOUNDING_OWNER) {
        m_FoundingOwner = archive->ReadInt32();
        m_TurnsOccupied = archive->ReadInt32();
    }
    if (version >= VERSION_TURNS_SINCE_OWNER_CHANGE) {
        m_TurnsSinceOwnerChange = archive->ReadInt32();
    }
    m_WallsHidden = archive->ReadInt32();
    m_IsUnderSiege = archive->ReadInt32();
    m_IsCapital = archive->ReadInt32();
    m_LevelUpPending = archive->ReadInt32();
    m_WallOfFireActive = archive->ReadInt32();
    if (version >= VERSION_RUSHED_THIS_TURN) {
        m_RushedThisTurn = archive->ReadInt32();
    }
    m_TerritoryDirty = 1;
    m_VisibilityDirty = 1;
    if (version >= VERSION_ZOC_CONTIGUITY) {
        m_IsContiguousWithCapitalZOC = archive->ReadInt32();
    }
    if (version >= VERSION_AI_LAST_IMPROVEMENT) {
        std::string lastImprovement;
        archive->ReadString(lastImprovement);
        SetAILastImprovement(lastImprovement);
    }
    m_SavedDefenseStrength = -1;
    if (version >= VERSION_DEFENSE_STRENGTH) {
        m_SavedDefenseStrength = std::max(archive->ReadInt32(), 0);
    }
    // An older stream keeps no offer: a pending level-up draws one when it
    // is shown.
    m_LevelUpBonusOffer.clear();
    m_LevelUpShown = 0;
    if (version >= VERSION_LEVEL_UP_OFFER) {
        const uint32_t offered = archive->ReadCount(MIN_OFFER_NAME_BYTES);
        for (uint32_t i = 0; i < offered && !archive->HasError(); ++i) {
            std::string option;
            archive->ReadString(option);
            m_LevelUpBonusOffer.push_back(option);
        }
    }
}

void CCity::RestoreDefenseStrengthAfterLoad()
{
    if (m_SavedDefenseStrength >= 0) {
        m_DefenseStrength = m_SavedDefenseStrength;
        m_SavedDefenseStrength = -1;
    } else {
        UpdateDefenseStrength();
    }
}

void CCity::WriteImprovementRecord(CSaveArchive* archive, CImprovement* improvement) const
{
    CBasicGameObject* object = improvement->GetGameObject();
    int32_t tileFirst = 0;
    int32_t tileSecond = 0;
    int32_t sourceKind = 0;
    int32_t itemValue = 0;
    int32_t subTile = 0;
    int32_t placement[3] = {};
    improvement->GetPlacementRecord(tileFirst, tileSecond, sourceKind, itemValue, subTile, placement);
    const char* typeName = improvement->GetTypeInternalName();
    archive->WriteString(object->GetName());
    archive->WriteString(typeName != nullptr ? typeName : "");
    archive->WriteInt32(tileFirst);
    archive->WriteInt32(tileSecond);
    archive->WriteInt32(sourceKind);
    archive->WriteInt32(object->GetOwner());
    archive->WriteInt32(itemValue);
    archive->WriteInt32(subTile);
    for (int32_t value : placement) {
        archive->WriteInt32(value);
    }
    object->Save(archive);
}

int CCity::LoadModifierEntries(CSaveArchive* archive)
{
    std::vector<COrvaneGameModifierInstance*> loaded;
    const std::string ownerText = "city " + m_Name;
    if (LoadModifierInstanceList(archive, loaded, ownerText.c_str()) == 0) {
        return 0;
    }
    // The state lock before the modifier lock, the order applying takes them.
    CRecursiveLockGuard state(m_StateLock);
    CRecursiveLockGuard hold(m_ModifierLock);
    ReleaseModifierInstances(m_Modifiers);
    m_Modifiers.swap(loaded);
    // The figures the modifiers change are not saved: applying them again
    // rebuilds them, without summoning anything a second time.
    for (COrvaneGameModifierInstance* instance : m_Modifiers) {
        ApplyModifierInstance(instance, 0, 1);
    }
    return archive->HasError() ? 0 : 1;
}

int CCity::SaveTradeRouteEntries(CSaveArchive* archive)
{
    CRecursiveLockGuard trade(m_TradeLock);
    // In partner-id order: the map's own order.
    archive->WriteInt32(int32_t(m_TradeRoutes.size()));
    for (const auto& [partnerId, route] : m_TradeRoutes) {
        archive->WriteInt32(1);
        archive->WriteInt32(partnerId);
        route->Save(archive);
    }
    return archive->HasError() ? 0 : 1;
}

int CCity::LoadTradeRouteEntries(CSaveArchive* archive)
{
    DeleteTradeRoutes();
    const uint32_t count = archive->ReadCount(MIN_CITY_ENTRY_BYTES);
    if (count > MAX_TRADE_ROUTE_ENTRIES) {
        std::string reason;
        FormatString(reason, "city %s lists %u trade routes (at most %u)", m_Name.c_str(), count,
                     MAX_TRADE_ROUTE_ENTRIES);
        return RefuseLoad(archive, reason);
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        const int32_t flag = archive->ReadInt32();
        if (flag == 0) {
            continue;
        }
        if (flag != 1) {
            std::string reason;
            FormatString(reason, "city %s: trade-route entry flag %d", m_Name.c_str(), flag);
            return RefuseLoad(archive, reason);
        }
        const int32_t partner = archive->ReadInt32();
        // The record has a fixed length, so a route that cannot be kept is
        // read whole and left out without the stream losing its step.
        auto route = std::make_unique<CCityTradeInfo>();
        if (route->Load(archive) == 0) {
            return 0;
        }
        CRecursiveLockGuard hold(m_TradeLock);
        if (partner < 0 || partner == m_CityID || route->GetHomeCityId() != m_CityID ||
            route->GetTradeCityId() != partner || m_TradeRoutes.count(partner) != 0) {
            EchoDebugMessage("WARNING: Couldn't create CCityTradeInfo for city %ld with trade city %ld",
                             static_cast<long>(m_CityID), static_cast<long>(partner));
            continue;
        }
        m_TradeRoutes[partner] = route.release();
    }
    return archive->HasError() ? 0 : 1;
}
