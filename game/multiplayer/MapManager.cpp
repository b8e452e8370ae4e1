#include "game/multiplayer/MapManager.h"

#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"
#include "platform/os/FileSearch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/PathParts.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "game/World/IGameContext.h"
#include "game/multiplayer/MapFileName.h"
#include "game/multiplayer/MultiplayerMapData.h"

#include <memory>
#include <numeric>

namespace
{
std::unique_ptr<MapManager> g_MapManager;

bool EqualsOrUnset(const char* wanted, const std::string& value)
{
    return wanted == nullptr || wanted[0] == '\0' || platform::EqualsNoCase(value, wanted);
}

// The classic shuffle over the game's generator, so a seed picks the same map on every machine.
void ShuffleIndices(std::vector<size_t>& indices)
{
    for (size_t i = 1; i < indices.size(); ++i) {
        const size_t j = size_t(platform::CrtRand()) % (i + 1);
        std::swap(indices[i], indices[j]);
    }
}
} // namespace

MapManager::MapManager() = default;

MapManager::~MapManager()
{
    ReleaseMaps();
    ReleaseAll(m_SetAside);
}

uint32_t MapManager::RegisterMapFiles(const std::string& folder, bool tactical, bool userMade, bool campaign)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    std::vector<platform::SFileSearchEntry> entries;
    platform::FindNamesInFolder(folder, "*.xml", entries);
    const std::string folderPrefix =
        folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder : folder + "/";
    // The folder's "*.png" thumbnails are not yet added to the resource manager's file map: this runs
    // on the loading thread, and the map of CResourceManager has no lock for that yet.
    uint32_t count = 0;
    for (const platform::SFileSearchEntry& entry : entries) {
        if (entry.isDirectory || entry.isHidden) {
            continue;
        }
        const std::string name = SplitPath(entry.name).name;
        if (name.empty()) {
            continue;
        }
        // A companion of a registered map ("Forest_TriggerData") is no map of its own.
        const size_t underscore = name.rfind('_');
        if (underscore != std::string::npos) {
            CMultiplayerMapData* owner = FindMap(name.substr(0, underscore).c_str());
            if (owner != nullptr) {
                owner->Release();
                continue;
            }
        }
        int existed = 0;
        CMultiplayerMapData* map = FindOrAddMap(name.c_str(), &existed);
        if (map == nullptr) {
            continue;
        }
        ++count;
        map->SetTactical(tactical);
        map->SetCampaign(campaign);
        map->SetUserMade(userMade);
        map->SetFilePath(folderPrefix + entry.name);
        map->SetThumbnailPath(folderPrefix + name + "Thumb.png");
        if (existed == 0) {
            m_NewMapFiles = true;
            ApplyMapFileName(*map, name);
        }
        map->Release();
    }
    DebugMessage("MapManager registered %lu files on disk", static_cast<unsigned long>(count));
    return count;
}

CMultiplayerMapData* MapManager::FindOrAddMap(const char* name, int* existed)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (existed != nullptr) {
        *existed = 0;
    }
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    CMultiplayerMapData* map = FindMap(name);
    if (map != nullptr) {
        if (existed != nullptr) {
            *existed = 1;
        }
        return map;
    }
    map = new CMultiplayerMapData();
    map->SetKeepAlive(1);
    map->SetInternalName(name, 1);
    map->SetDisplayName(name);
    map->SetSequenceNumber(m_NextSequenceNumber++);
    map->AddRef();   // the list's
    m_Maps.push_back(map);
    map->AddRef();   // the caller's
    return map;
}

CMultiplayerMapData* MapManager::FindMap(const char* name)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (name == nullptr || m_Maps.empty()) {
        return nullptr;
    }
    const int32_t hash = HashDefName(name);
    for (CMultiplayerMapData* map : m_Maps) {
        if (map->GetNameHash() == hash && platform::EqualsNoCase(map->GetInternalName(), name)) {
            map->AddRef();
            return map;
        }
    }
    return nullptr;
}

CMultiplayerMapData* MapManager::FindMapByID(int32_t id)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    for (CMultiplayerMapData* map : m_Maps) {
        if (map->GetMapID() == id) {
            map->AddRef();
            return map;
        }
    }
    return nullptr;
}

uint32_t MapManager::CollectMaps(std::vector<CMultiplayerMapData*>& out, bool includeTactical,
                                 bool includeMultiplayer, bool includeSeed, bool includeCampaign)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    const bool networked = GetGameContext().IsMultiplayer();
    uint32_t count = 0;
    for (CMultiplayerMapData* map : m_Maps) {
        if (networked) {
            if (!map->IsMultiplayer()) {
                continue;
            }
        } else if ((map->IsTactical() && !includeTactical) || (map->IsMultiplayer() && !includeMultiplayer) ||
                   (map->IsSeedMap() && !includeSeed) || (map->IsCampaign() && !includeCampaign)) {
            continue;
        }
        map->AddRef();
        out.push_back(map);
        ++count;
    }
    return count;
}

bool MapManager::IsEligible(const CMultiplayerMapData& map) const
{
    // A campaign's chapter is no world to start a game on: the map loader
    // would not even look for it outside its campaign.
    return !map.IsTactical() && !map.IsCampaign() && (!GetGameContext().IsMultiplayer() || map.IsMultiplayer());
}

CMultiplayerMapData* MapManager::FindMatchingMap(const char* mapType, const char* mapStyle, bool seedOnly,
                                                 uint32_t minimumPlayers)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (m_Maps.empty()) {
        return nullptr;
    }
    std::vector<size_t> order(m_Maps.size());
    std::iota(order.begin(), order.end(), size_t{0});
    ShuffleIndices(order);
    CMultiplayerMapData* fallback = nullptr;
    for (size_t index : order) {
        CMultiplayerMapData* map = m_Maps[index];
        if (!IsEligible(*map)) {
            continue;
        }
        if (fallback == nullptr) {
            fallback = map;
        }
        // Unsigned on purpose: the -1 of a map whose type is unknown passes any minimum.
        if ((!seedOnly || map->IsSeedMap()) && EqualsOrUnset(mapType, map->GetMapType()) &&
            EqualsOrUnset(mapStyle, map->GetMapStyle()) &&
            (minimumPlayers == 0 || uint32_t(map->GetSupportedPlayers()) >= minimumPlayers)) {
            return map;
        }
    }
    return fallback;
}

CMultiplayerMapData* MapManager::GetMatchingMap(const char* mapType, const char* mapStyle, bool seedOnly,
                                                uint32_t minimumPlayers)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    CMultiplayerMapData* map = FindMatchingMap(mapType, mapStyle, seedOnly, minimumPlayers);
    if (map != nullptr) {
        map->AddRef();
    }
    return map;
}

CMultiplayerMapData* MapManager::GetMapWithPlayers(uint32_t minimumPlayers)
{
    return GetMatchingMap(nullptr, nullptr, false, minimumPlayers);
}

std::string MapManager::GetAnyMapName()
{
    const CMultiplayerMapData* map = FindMatchingMap(nullptr, nullptr, false, 0);
    return map != nullptr ? std::string(map->GetInternalName()) : std::string();
}

std::string MapManager::GetRandomMapName(const char* mapType, const char* mapStyle, bool seedOnly)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (mapType == nullptr || mapStyle == nullptr) {
        DebugMessage("WARNING: GetRandomMapName given invalid arguments for map type and style, picking a random "
                     "map");
        return GetAnyMapName();
    }
    std::vector<std::string> names;
    for (const CMultiplayerMapData* map : m_Maps) {
        if (IsEligible(*map) && (!seedOnly || map->IsSeedMap()) &&
            platform::EqualsNoCase(map->GetMapType(), mapType) &&
            platform::EqualsNoCase(map->GetMapStyle(), mapStyle)) {
            names.emplace_back(map->GetInternalName());
        }
    }
    if (!names.empty()) {
        return names[size_t(platform::CrtRand()) % names.size()];
    }
    DebugMessage("WARNING: GetRandomMapName couldn't find a random map of type %s, style %s, and %ld is a seed map, "
                 "picking a random map",
                 mapType, mapStyle, static_cast<long>(seedOnly ? 1 : 0));
    return GetAnyMapName();
}

CMapSaver* MapManager::LoadMapDefinitions(const char* name)
{
    CMultiplayerMapData* map = FindMap(name);
    if (map == nullptr) {
        DebugMessage("ERROR: MapManager has no map named %s", name != nullptr ? name : "(null)");
        return nullptr;
    }
    // Waits for: CMapSaver (the world map object the map's document is parsed into)
    DebugMessage("ERROR: MapManager cannot load the document of map %s yet", map->GetInternalName());
    map->Release();
    return nullptr;
}

void MapManager::OnDefinitionsLoaded()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    for (CMultiplayerMapData* map : m_Maps) {
        map->OnEndLoadData();
    }
}

void MapManager::ResetMaps()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    for (CMultiplayerMapData* map : m_Maps) {
        map->ClearData();
    }
}

void MapManager::ReleaseMaps()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    ReleaseAll(m_Maps);
}

void MapManager::ReleaseAll(std::vector<CMultiplayerMapData*>& maps)
{
    for (CMultiplayerMapData* map : maps) {
        map->SetKeepAlive(0);
        map->Release();
    }
    maps.clear();
}

void MapManager::BeginReplace()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    ReleaseAll(m_SetAside);
    m_SetAside.swap(m_Maps);
}

void MapManager::CommitReplace()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    ReleaseAll(m_SetAside);
}

void MapManager::RollbackReplace()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    ReleaseAll(m_Maps);
    m_Maps.swap(m_SetAside);
}

std::vector<CMultiplayerMapData*> MapManager::GetMaps() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Maps;
}

size_t MapManager::GetMapCount() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Maps.size();
}

bool MapManager::HasArchive() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return !m_Archive.empty();
}

bool MapManager::HasNewMapFiles() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_NewMapFiles;
}

int MapManager::SaveMaps(CSaveArchive* archive)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(int32_t(m_Maps.size()));
    for (CMultiplayerMapData* map : m_Maps) {
        if (map->Save(archive) == 0) {
            return 0;
        }
    }
    return 1;
}

int MapManager::LoadMaps(CSaveArchive* archive)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (archive == nullptr) {
        return 0;
    }
    const int32_t count = archive->ReadInt32();
    if (archive->HasError() || count < 0) {
        DebugMessage("ERROR: MapManager found a bad map count %ld in the definition image", long(count));
        return 0;
    }
    ReleaseMaps();
    for (int32_t i = 0; i < count; ++i) {
        auto* map = new CMultiplayerMapData();
        map->SetKeepAlive(1);
        map->AddRef();
        if (map->Load(archive) == 0) {
            DebugMessage("ERROR: MapManager could not read map %ld of %ld from the definition image", long(i),
                         long(count));
            map->SetKeepAlive(0);
            map->Release();
            return 0;
        }
        m_Maps.push_back(map);
    }
    m_NextSequenceNumber = count;
    return 1;
}

void MapManager::SetArchiveBytes(const void* bytes, size_t length)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (bytes == nullptr || length == 0) {
        m_Archive.clear();
        return;
    }
    const auto* first = static_cast<const uint8_t*>(bytes);
    m_Archive.assign(first, first + length);
}

MapManager* CreateMapManager()
{
    if (!g_MapManager) {
        g_MapManager = std::make_unique<MapManager>();
    }
    return g_MapManager.get();
}

MapManager* GetMapManager()
{
    return g_MapManager.get();
}

void DestroyMapManager()
{
    g_MapManager.reset();
}

void ApplyMapFileName(CMultiplayerMapData& map, const std::string& baseName)
{
    const SMapFileNameFields fields = ParseMapFileName(baseName);
    if (!fields.derived) {
        return;
    }
    map.SetSeedMap(fields.seedMap);
    map.SetMapType(fields.mapType);
    map.SetMapStyle(std::string());
    if (!fields.displayName.empty()) {
        map.SetDisplayName(fields.displayName);
    }
}
