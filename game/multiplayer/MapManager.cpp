/*
 * Keeps the list of known maps, picks maps from it by wish or at random, and loads a map's
 * document from disk or, in a networked game, from an archive held in memory. The list owns one
 * reference to each map. FindMap, FindOrAddMap, FindMapByID, CollectMaps and GetMatchingMap add
 * another that the caller must release, while FindMatchingMap and GetMaps return plain pointers.
 * The mutex is recursive because locked methods call one another. A whole list is exchanged with
 * BeginReplace, followed by CommitReplace or RollbackReplace.
 */
#include "game/multiplayer/MapManager.h"

#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"
#include "platform/os/FileSearch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Core/PathParts.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ZipReader.h"
#include "engine/Data/DataDefObject.h"
#include "engine/ResourceManager.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapSaver.h"
#include "game/Map/SavedMapRegistrar.h"
#include "game/World/IGameContext.h"
#include "game/multiplayer/MapFileName.h"
#include "game/multiplayer/MultiplayerMapData.h"

#include <filesystem>
#include <memory>
#include <numeric>
#include <string_view>
#include <system_error>

namespace
{
const char* const MULTIPLAYER_MAP_ARCHIVE = "MultiplayerMaps.zip";

std::unique_ptr<MapManager> g_MapManager;

// A null or empty wish accepts any value; otherwise letter case is ignored.
bool EqualsOrUnset(const char* wanted, const std::string& value)
{
    return wanted == nullptr || wanted[0] == '\0' || platform::EqualsNoCase(value, wanted);
}

// A map the map editor has just written joins the list as a folder's map
// would, keyed by its file's base name as the next start's registration of
// the user's map folder keys it.
void RegisterSavedMapWithManager(const SSavedMapEntry& entry)
{
    MapManager* maps = GetMapManager();
    const std::string name = SplitPath(entry.filePath).name;
    if (maps == nullptr || name.empty()) {
        return;
    }
    int existed = 0;
    SmartPtr<CMultiplayerMapData> map;
    // The reference that FindOrAddMap hands to its caller goes to the smart pointer, so no path
    // below calls Release.
    map.Attach(maps->FindOrAddMap(name.c_str(), &existed));
    if (!map) {
        return;
    }
    map->SetFilePath(entry.filePath);
    map->SetThumbnailPath(entry.thumbnailPath);
    map->SetUserMade(true);
    map->SetTactical(entry.tactical != 0);
    // Saving over a listed map leaves its type and display name alone; only a new entry takes them
    // from the file name.
    if (existed == 0) {
        ApplyMapFileName(*map, name);
    }
}

// The classic shuffle over the game's generator, so a seed picks the same map on every machine.
void ShuffleIndices(std::vector<size_t>& indices)
{
    // Place i swaps with a place from 0 to i: for i = 2 and a random value of 7, 7 % 3 = 1 swaps
    // places 2 and 1. A list of n maps draws n - 1 numbers, so machines agree only when their
    // lists have the same length and order.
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
    // A replace that was begun but not finished still owns the old maps here.
    ReleaseAll(m_SetAside);
}

// Registering a folder again is allowed: a map already listed gets its flags and paths renewed and
// is counted, but keeps its type and display name. The return value is therefore the number of map
// files accepted, not of maps added.
uint32_t MapManager::RegisterMapFiles(const std::string& folder, bool tactical, bool userMade, bool campaign)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    std::vector<platform::SFileSearchEntry> entries;
    platform::FindNamesInFolder(folder, "*.xml", entries);
    // Either kind of slash counts as a finished prefix; an empty folder leaves the file names
    // bare.
    const std::string folderPrefix =
        folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder : folder + "/";
    // The thumbnails beside the maps are drawn by their file names (the resource manager locks its
    // file index itself).
    std::vector<platform::SFileSearchEntry> pictures;
    platform::FindNamesInFolder(folder, "*.png", pictures);
    for (const platform::SFileSearchEntry& picture : pictures) {
        if (!picture.isDirectory && !picture.isHidden) {
            AddResourceFile((folderPrefix + picture.name).c_str());
        }
    }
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
        // The part before the last underscore is looked up, so "Big_Lake_TriggerData" is skipped
        // when "Big_Lake" is listed. The owner has to be in the list by then; a name with an
        // underscore but no such owner is registered as a map.
        if (underscore != std::string::npos) {
            CMultiplayerMapData* owner = FindMap(name.substr(0, underscore).c_str());
            if (owner != nullptr) {
                // FindMap added a reference, though the map was needed only for the test.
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
        // "Forest.xml" in "Data/Maps" gets "Data/Maps/ForestThumb.png"; whether that picture
        // exists is not checked.
        map->SetThumbnailPath(folderPrefix + name + "Thumb.png");
        if (existed == 0) {
            m_NewMapFiles = true;
            ApplyMapFileName(*map, name);
        }
        // Gives back the caller's reference; the list's own keeps the map.
        map->Release();
    }
    DebugMessage("MapManager registered %lu files on disk", static_cast<unsigned long>(count));
    return count;
}

// Returns a map with a reference for the caller whether it was found or made. Null comes back only
// for a null or empty name, with existed set to 0.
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
        // The reference FindMap added passes on to the caller.
        return map;
    }
    map = new CMultiplayerMapData();
    // ReleaseAll takes this flag back just before it releases the list's reference.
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
        // The hash rules out other names cheaply; the text comparison decides, since two names can
        // share a hash.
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

// Appends to out without clearing it, with a reference on each added map that the caller must
// release; the return value counts only the maps added by this call.
uint32_t MapManager::CollectMaps(std::vector<CMultiplayerMapData*>& out, bool includeTactical,
                                 bool includeMultiplayer, bool includeSeed, bool includeCampaign)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    const bool networked = GetGameContext().IsMultiplayer();
    uint32_t count = 0;
    for (CMultiplayerMapData* map : m_Maps) {
        // In a networked game the four include flags have no effect and being a multiplayer map is
        // the sole condition. Otherwise each flag can only exclude: a map that is both tactical
        // and a campaign's needs both flags set.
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

// Goes through the maps in random order and returns the first that meets every wish. If none does,
// the first eligible map met is returned, which may miss the wishes, seedOnly included; null means
// that no map is eligible. No reference is added.
CMultiplayerMapData* MapManager::FindMatchingMap(const char* mapType, const char* mapStyle, bool seedOnly,
                                                 uint32_t minimumPlayers)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (m_Maps.empty()) {
        return nullptr;
    }
    // Indices are shuffled instead of m_Maps itself, whose order SaveMaps and the other queries
    // use.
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
    // Held across the search and the AddRef, so no other thread can release the map between the
    // two.
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    CMultiplayerMapData* map = FindMatchingMap(mapType, mapStyle, seedOnly, minimumPlayers);
    if (map != nullptr) {
        map->AddRef();
    }
    return map;
}

// With no map for that many players, the result is still some eligible map, so a caller that
// depends on the number must check it.
CMultiplayerMapData* MapManager::GetMapWithPlayers(uint32_t minimumPlayers)
{
    return GetMatchingMap(nullptr, nullptr, false, minimumPlayers);
}

std::string MapManager::GetAnyMapName()
{
    const CMultiplayerMapData* map = FindMatchingMap(nullptr, nullptr, false, 0);
    // The name is copied into a string of its own; an empty one means that no map is eligible.
    return map != nullptr ? std::string(map->GetInternalName()) : std::string();
}

// Type and style must both match here, and an empty text is compared like any other instead of
// standing for "any". Without a match the choice falls back to any eligible map, which need not be
// a seed map even when seedOnly is set.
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
    // Also keeps the remainder below from dividing by zero. With 3 names and a random value of 8,
    // 8 % 3 = 2 picks the third.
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
    // Stays locked for the whole load: the archive reader works directly on the bytes of
    // m_Archive, which SetArchiveBytes could otherwise replace meanwhile. The two loaders below
    // take no lock themselves.
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    CMultiplayerMapData* found = name != nullptr && name[0] != '\0' ? FindMap(name) : nullptr;
    if (found == nullptr) {
        DebugMessage("ERROR: MapManager has no map named %s", name != nullptr ? name : "(null)");
        return nullptr;
    }
    SmartPtr<CMultiplayerMapData> map;
    // Hands over FindMap's reference, which keeps the map for the duration of the load.
    map.Attach(found);
    if (GetGameContext().IsMultiplayer()) {
        return LoadMapFromArchive(*map, name);
    }
    return LoadMapFromDisk(*map);
}

CMapSaver* MapManager::LoadMapFromArchive(const CMultiplayerMapData& map, const char* name)
{
    if (m_Archive.empty()) {
        DebugMessage("ERROR: MapManager has no multiplayer map archive to load map %s from", name);
        return nullptr;
    }
    CZipReader archive;
    if (!archive.OpenMemory(MULTIPLAYER_MAP_ARCHIVE, m_Archive.data(), m_Archive.size())) {
        DebugMessage("ERROR: MapManager cannot open %s to load map %s", MULTIPLAYER_MAP_ARCHIVE, name);
        return nullptr;
    }
    // A tactical map "Forest" is looked up as "Maps/TacticalMaps/Forest.xml", spelled as the
    // caller wrote the name and not as the list holds it.
    const std::string entry = std::string(map.IsTactical() ? "Maps/TacticalMaps/" : "Maps/") + name + ".xml";
    // Every player must play the same map: another map is never taken in
    // place of a missing one.
    if (FAILED(archive.LocateEntry(entry.c_str()))) {
        DebugMessage("ERROR: MapManager: %s has no entry %s; map %s is not loaded", MULTIPLAYER_MAP_ARCHIVE,
                     entry.c_str(), name);
        return nullptr;
    }
    // Names the document for the reader and the messages only; the bytes come from the archive
    // even when the map has a path on disk.
    const std::string& filePath = map.GetFilePath().empty() ? entry : map.GetFilePath();
    const uint8_t* bytes = archive.ReadCurrentEntry();
    if (bytes == nullptr) {
        DebugMessage("GenericLoadXMLFromZipFile Error loading file %s", filePath.c_str());
        return nullptr;
    }
    // The views copy nothing, so the bytes behind document and trigger must last until
    // ReadMapDocument returns.
    const std::string_view document(reinterpret_cast<const char*>(bytes), archive.GetCurrentEntrySize());
    const std::string triggerEntry = GetMapTriggerFilePath(entry);
    std::string_view trigger;
    bool hasTrigger = false;
    if (SUCCEEDED(archive.LocateEntry(triggerEntry.c_str()))) {
        const uint8_t* triggerBytes = archive.ReadCurrentEntry();
        // Set before the bytes are checked: an entry that exists but cannot be read goes on as an
        // empty text, which differs from the null pointer of a map without triggers.
        hasTrigger = true;
        if (triggerBytes != nullptr) {
            trigger = std::string_view(reinterpret_cast<const char*>(triggerBytes), archive.GetCurrentEntrySize());
        }
    }
    CMapSaver* image = ReadMapDocument(document, filePath, hasTrigger ? &trigger : nullptr,
                                       GetMapTriggerFilePath(filePath), map.IsTactical() ? 1 : 0);
    if (image == nullptr) {
        DebugMessage("GenericLoadXMLFromZipFile Error loading file %s", filePath.c_str());
    }
    return image;
}

CMapSaver* MapManager::LoadMapFromDisk(const CMultiplayerMapData& map)
{
    const std::string& path = map.GetFilePath();
    // Owns the text that the view given to ReadMapDocument points into, as triggerBytes does for
    // the trigger, so both live to the end of the function.
    std::unique_ptr<char[]> bytes;
    size_t length = 0;
    if (path.empty() || FAILED(ReadWholeFile(path.c_str(), bytes, length))) {
        DebugMessage("GenericLoadXMLFile Error loading file %s", path.c_str());
        return nullptr;
    }
    // A trigger file that is there but cannot be read counts as broken data.
    const std::string triggerPath = GetMapTriggerFilePath(path);
    std::unique_ptr<char[]> triggerBytes;
    size_t triggerLength = 0;
    std::string_view trigger;
    bool hasTrigger = false;
    std::error_code error;
    // With an error code, exists does not throw; a check that fails returns false and the map
    // loads as one without a trigger file.
    if (std::filesystem::exists(triggerPath, error)) {
        hasTrigger = true;
        if (SUCCEEDED(ReadWholeFile(triggerPath.c_str(), triggerBytes, triggerLength))) {
            trigger = std::string_view(triggerBytes.get(), triggerLength);
        }
    }
    CMapSaver* image = ReadMapDocument(std::string_view(bytes.get(), length), path, hasTrigger ? &trigger : nullptr,
                                       triggerPath, map.IsTactical() ? 1 : 0);
    if (image == nullptr) {
        DebugMessage("GenericLoadXMLFile Error loading file %s", path.c_str());
    }
    return image;
}

// The file is read without the lock, which SetArchiveBytes takes just to store the bytes. On
// failure an archive stored earlier stays in place.
int MapManager::ReadArchiveFile(const std::string& path)
{
    std::unique_ptr<char[]> bytes;
    size_t length = 0;
    std::error_code error;
    // An empty file is treated like a missing one, because SetArchiveBytes would take zero length
    // as an order to drop the archive.
    if (path.empty() || !std::filesystem::is_regular_file(path, error) ||
        FAILED(ReadWholeFile(path.c_str(), bytes, length)) || length == 0) {
        DebugMessage("MapManager found no multiplayer map archive at %s: networked games cannot load maps",
                     path.c_str());
        return 0;
    }
    SetArchiveBytes(bytes.get(), length);
    return 1;
}

void MapManager::OnDefinitionsLoaded()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    for (CMultiplayerMapData* map : m_Maps) {
        map->OnEndLoadData();
    }
}

// Only the contents of the maps are cleared: the objects, their order and the list's references
// stay.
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

// Gives up the references a list owns. The flag is cleared first because the map may be gone after
// Release, and the emptied vector makes a second call harmless. It takes no lock, so the locked
// methods call it while holding theirs.
void MapManager::ReleaseAll(std::vector<CMultiplayerMapData*>& maps)
{
    for (CMultiplayerMapData* map : maps) {
        map->SetKeepAlive(0);
        map->Release();
    }
    maps.clear();
}

// Afterwards the current list is empty, ready for new maps, and the old one waits in m_SetAside.
void MapManager::BeginReplace()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // Maps left from an unfinished replace have to go first, or the swap would bring them back as
    // the current list.
    ReleaseAll(m_SetAside);
    m_SetAside.swap(m_Maps);
}

// Keeps the new list and drops the old maps; with nothing set aside it does nothing.
void MapManager::CommitReplace()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    ReleaseAll(m_SetAside);
}

// Needs a BeginReplace before it: with nothing set aside, the current maps are released and the
// list ends up empty.
void MapManager::RollbackReplace()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    ReleaseAll(m_Maps);
    // m_Maps was just emptied, so the swap also leaves m_SetAside empty.
    m_Maps.swap(m_SetAside);
}

// Copies the pointers without adding references, so they hold only while the list keeps its maps;
// CollectMaps is the choice for keeping them longer.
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
    // Turned on when RegisterMapFiles adds a name new to the list; a map saved by the editor does
    // not turn it on.
    return m_NewMapFiles;
}

int MapManager::SaveMaps(CSaveArchive* archive)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (archive == nullptr) {
        return 0;
    }
    // The count goes first, then the maps in list order, as LoadMaps expects. If a map fails, the
    // count and the earlier maps are already written, so the archive is not usable after a 0.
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
    // A map takes the base's fields, six texts and six numbers at least.
    const uint32_t count = archive->ReadCount(12 * sizeof(int32_t));
    // At 12 x 4 = 48 bytes for a map, an impossible count is refused here, before a single map is
    // created.
    if (archive->HasError()) {
        DebugMessage("ERROR: MapManager found a bad map count in the definition image");
        return 0;
    }
    // Swapped in only when whole: a broken image never leaves half a list.
    std::vector<CMultiplayerMapData*> loaded;
    for (uint32_t i = 0; i < count; ++i) {
        auto* map = new CMultiplayerMapData();
        map->SetKeepAlive(1);
        // This is the list's reference, taken before the map is read, so that ReleaseAll can treat
        // a half-read map like the finished ones.
        map->AddRef();
        loaded.push_back(map);
        if (map->Load(archive) == 0 || archive->HasError()) {
            DebugMessage("ERROR: MapManager could not read map %lu of %lu from the definition image",
                         static_cast<unsigned long>(i), static_cast<unsigned long>(count));
            ReleaseAll(loaded);
            return 0;
        }
    }
    m_Maps.swap(loaded);
    // After the swap this vector holds the previous maps; those referenced elsewhere outlive it.
    ReleaseAll(loaded);
    // After 5 loaded maps, the next one added gets number 5.
    m_NextSequenceNumber = int32_t(count);
    return 1;
}

// Copies the bytes, so the caller may free its buffer afterwards. Null or zero length drops the
// stored archive, and networked loads then fail until another is set.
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
        // Set once, together with the manager; later calls just return the existing one.
        SetSavedMapRegistrar(&RegisterSavedMapWithManager);
    }
    return g_MapManager.get();
}

MapManager* GetMapManager()
{
    return g_MapManager.get();
}

void DestroyMapManager()
{
    // Taken away first, so that a map saved from here on is not reported to a manager that is
    // being destroyed.
    SetSavedMapRegistrar(nullptr);
    g_MapManager.reset();
}

void RegisterInstallMaps(const std::string& installFolder)
{
    MapManager* maps = GetMapManager();
    if (maps == nullptr || installFolder.empty()) {
        return;
    }
    const std::string data = installFolder + "/Data/Maps";
    // Maps are keyed by base name without their folder, so the order counts: a "Forest" both here
    // and in TacticalMaps stays one entry, and the later call sets its path and flags.
    maps->RegisterMapFiles(data, false, false, false);
    maps->RegisterMapFiles(data + "/TacticalMaps", true, false, false);
    maps->RegisterMapFiles(data + "/Campaigns", false, false, true);
    // An archive that is already stored takes precedence over the install folder's.
    if (!maps->HasArchive()) {
        maps->ReadArchiveFile(installFolder + "/" + MULTIPLAYER_MAP_ARCHIVE);
    }
}

// "custom-Islands-Red Bay" sets the type "Islands" and the display name "Red Bay".
// "seed-small-Delta" sets the seed flag and "SmallMaps" but keeps the display name it had. A name
// of neither form changes nothing.
void ApplyMapFileName(CMultiplayerMapData& map, const std::string& baseName)
{
    const SMapFileNameFields fields = ParseMapFileName(baseName);
    if (!fields.derived) {
        return;
    }
    map.SetSeedMap(fields.seedMap);
    map.SetMapType(fields.mapType);
    // File names carry no style. With an empty one, the map meets a wish in FindMatchingMap only
    // when no style is asked for.
    map.SetMapStyle(std::string());
    if (!fields.displayName.empty()) {
        map.SetDisplayName(fields.displayName);
    }
}
