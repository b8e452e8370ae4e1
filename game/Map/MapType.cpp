/*
 * Holds the map type definitions: their text fields, their binary form, their styles and the
 * lookups over the registered list. SetField resolves a tag through a shared index and stores the
 * parsed value, while Save and Load carry the same values through an archive, with older versions
 * handled on reading. The free functions gather the list's map types afresh on each call and work
 * on borrowed pointers. A map type or style handed back to a caller carries a reference that the
 * caller must release. ClassifyMapTypes needs the definitions loaded first, because it compares
 * their sector areas.
 */
#include "game/Map/MapType.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/IDataDefTypeList.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace
{
// The values index MAP_TYPE_TAG_NAMES and select the case in SetField. A new tag needs an entry
// before the count, its name at the same position in the table and a case; a missing name would
// leave a null pointer that MapTypeTagIndex cannot turn into a string.
enum EMapTypeTag : int32_t
{
    MAP_TYPE_TAG_DISPLAY_NAME,
    MAP_TYPE_TAG_MAP_SECTOR_WIDTH,
    MAP_TYPE_TAG_MAP_SECTOR_HEIGHT,
    MAP_TYPE_TAG_ISLAND_SEED_SPAWNS,
    MAP_TYPE_TAG_TINY_SEED_SPAWNS,
    MAP_TYPE_TAG_SMALL_SEED_SPAWNS,
    MAP_TYPE_TAG_MEDIUM_SEED_SPAWNS,
    MAP_TYPE_TAG_LARGE_SEED_SPAWNS,
    MAP_TYPE_TAG_HUGE_SEED_SPAWNS,
    MAP_TYPE_TAG_BASE_NUM_NEUTRAL_CITIES,
    MAP_TYPE_TAG_TACTICAL_BATTLE,
    MAP_TYPE_TAG_AVAILABLE_IN_MULTIPLAYER,
    MAP_TYPE_TAG_MAP_SECTOR_MARGIN_WIDTH,
    MAP_TYPE_TAG_MAP_SECTOR_MARGIN_HEIGHT,
    MAP_TYPE_TAG_MAX_SUPPORTED_PLAYERS,
    MAP_TYPE_TAG_DEFAULT_SUPPORTED_PLAYERS,
    MAP_TYPE_TAG_NUM_WILDLANDS,
    MAP_TYPE_TAG_WATER_PERCENTAGE_MIN,
    MAP_TYPE_TAG_WATER_PERCENTAGE_MAX,
    MAP_TYPE_TAG_RESEARCH_RATE_MULTIPLIER,
    MAP_TYPE_TAG_COUNT
};

const char* const MAP_TYPE_TAG_NAMES[MAP_TYPE_TAG_COUNT] = {
    "DisplayName",          "MapSectorWidth",       "MapSectorHeight",        "IslandSeedSpawns",
    "TinySeedSpawns",       "SmallSeedSpawns",      "MediumSeedSpawns",       "LargeSeedSpawns",
    "HugeSeedSpawns",       "BaseNumNeutralCities", "TacticalBattle",         "AvailableInMultiplayer",
    "MapSectorMarginWidth", "MapSectorMarginHeight", "MaxSupportedPlayers",   "DefaultSupportedPlayers",
    "NumWildlands",         "WaterPercentageMin",   "WaterPercentageMax",     "ResearchRateMultiplier",
};

// Archive versions from which the later fields are stored.
constexpr int32_t TINY_SEED_SPAWNS_VERSION = 7;
// Load tests for versions greater than these constants, so each is the last version without its
// field: the wildlands count is read from version 24, the water range from 75 and the research
// rate from 111.
constexpr int32_t WILDLANDS_VERSION = 23;
constexpr int32_t WATER_RANGE_VERSION = 74;
constexpr int32_t RESEARCH_RATE_VERSION = 110;
// The least a stored style takes: the base form's four empty texts and three words.
constexpr size_t MIN_STYLE_BYTES = 28;

// Built once, on the first call, and shared afterwards. The transparent comparison lets find take
// a plain C string without making a std::string, and it is case-sensitive.
const std::map<std::string, int32_t, std::less<>>& MapTypeTagIndex()
{
    static const std::map<std::string, int32_t, std::less<>> index = [] {
        std::map<std::string, int32_t, std::less<>> built;
        for (int32_t i = 0; i < MAP_TYPE_TAG_COUNT; ++i) {
            built.emplace(MAP_TYPE_TAG_NAMES[i], i);
        }
        return built;
    }();
    return index;
}

IDataDefTypeList* GetMapTypeList()
{
    return GetDataDefTypeListByTag("MapType");
}

// The map types of the list in list order, borrowed.
std::vector<CMapType*> CollectMapTypes()
{
    std::vector<CMapType*> mapTypes;
    IDataDefTypeList* list = GetMapTypeList();
    if (list == nullptr) {
        return mapTypes;
    }
    std::vector<CDataDefObject*> definitions;
    list->CollectDefinitions(definitions);
    for (CDataDefObject* definition : definitions) {
        // Entries of another class are skipped, so positions in the result count map types only
        // and may differ from positions in the list itself.
        if (CMapType* mapType = dynamic_cast<CMapType*>(definition)) {
            mapTypes.push_back(mapType);
        }
    }
    return mapTypes;
}

// Returns the first match in list order with a reference added for the caller, or null. The other
// collected pointers stay borrowed.
template <class Match>
CMapType* FindMapType(Match match)
{
    for (CMapType* mapType : CollectMapTypes()) {
        if (match(*mapType)) {
            mapType->AddRef();
            return mapType;
        }
    }
    return nullptr;
}
} // namespace

CMapType::CMapType() = default;

CMapType::~CMapType() = default;

// After the base: sector width and height (int32), the two margins (float),
// island, tiny, small, medium, large and huge seed spawns, base neutral
// cities, max and default supported players, tactical battle and available
// in multiplayer (int32), the display name, the number of styles and each
// style's own form, the wildlands count (int32), water percentage min and
// max and the research rate multiplier (float).
int CMapType::Save(CSaveArchive* archive)
{
    // The base part goes first because Load reads it first. The order of the writes below is the
    // format: moving one shifts what Load reads for the fields after it.
    if (archive == nullptr || !CDataDefObject::Save(archive)) {
        return 0;
    }
    const SValues& v = m_Values;
    archive->WriteInt32(v.sectorWidth);
    archive->WriteInt32(v.sectorHeight);
    archive->WriteFloat(v.sectorMarginWidth);
    archive->WriteFloat(v.sectorMarginHeight);
    archive->WriteInt32(v.islandSeedSpawns);
    archive->WriteInt32(v.tinySeedSpawns);
    archive->WriteInt32(v.smallSeedSpawns);
    archive->WriteInt32(v.mediumSeedSpawns);
    archive->WriteInt32(v.largeSeedSpawns);
    archive->WriteInt32(v.hugeSeedSpawns);
    archive->WriteInt32(v.baseNumNeutralCities);
    archive->WriteInt32(v.maxSupportedPlayers);
    archive->WriteInt32(v.defaultSupportedPlayers);
    archive->WriteInt32(v.tacticalBattle);
    archive->WriteInt32(v.availableInMultiplayer);
    archive->WriteString(v.displayName);
    archive->WriteInt32(int32_t(m_Styles.size()));
    for (const SmartPtr<CMapTypeStyleData>& style : m_Styles) {
        style->Save(archive);
    }
    archive->WriteInt32(v.numWildlands);
    archive->WriteFloat(v.waterPercentageMin);
    archive->WriteFloat(v.waterPercentageMax);
    archive->WriteFloat(v.researchRateMultiplier);
    // The writes are not checked one by one; a failure recorded by the archive on the way is
    // reported here.
    return archive->HasError() ? 0 : 1;
}

int CMapType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || !CDataDefObject::Load(archive)) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    // Read into a fresh set of values and a separate style list, so a failed read leaves the
    // object's own values and styles as they were. The base part is outside this protection, since
    // it has been loaded by then.
    SValues v;
    v.sectorWidth = archive->ReadInt32();
    v.sectorHeight = archive->ReadInt32();
    v.sectorMarginWidth = archive->ReadFloat();
    v.sectorMarginHeight = archive->ReadFloat();
    v.islandSeedSpawns = archive->ReadInt32();
    // Where the count is stored it sits between the island and small counts, so it has to be read
    // here and not with the later additions.
    if (version > TINY_SEED_SPAWNS_VERSION) {
        v.tinySeedSpawns = archive->ReadInt32();
    }
    v.smallSeedSpawns = archive->ReadInt32();
    v.mediumSeedSpawns = archive->ReadInt32();
    v.largeSeedSpawns = archive->ReadInt32();
    v.hugeSeedSpawns = archive->ReadInt32();
    // Placed after the other size counts because the derivation subtracts them.
    if (version <= TINY_SEED_SPAWNS_VERSION) {
        // Archives up to this version carry no tiny count: the sectors left
        // over by the other sizes are tiny. Version 7 itself stored none
        // either, so it is derived the same way.
        const int64_t sectors = int64_t(v.sectorWidth) * int64_t(v.sectorWidth);
        const int64_t tiny = sectors - v.smallSeedSpawns - v.hugeSeedSpawns - v.largeSeedSpawns - v.mediumSeedSpawns;
        // The arithmetic runs in 64 bits and is clamped at the end, so extreme stored counts give
        // an int32 limit instead of wrapping round.
        v.tinySeedSpawns = int32_t(std::clamp<int64_t>(tiny, INT32_MIN, INT32_MAX));
    }
    v.baseNumNeutralCities = archive->ReadInt32();
    v.maxSupportedPlayers = archive->ReadInt32();
    v.defaultSupportedPlayers = archive->ReadInt32();
    v.tacticalBattle = archive->ReadInt32();
    v.availableInMultiplayer = archive->ReadInt32();
    archive->ReadString(v.displayName);
    std::vector<SmartPtr<CMapTypeStyleData>> styles;
    const uint32_t styleCount = archive->ReadCount(MIN_STYLE_BYTES);
    for (uint32_t i = 0; i < styleCount && !archive->HasError(); ++i) {
        SmartPtr<CMapTypeStyleData> style(new CMapTypeStyleData());
        if (!style->Load(archive)) {
            break;
        }
        styles.push_back(style);
    }
    // The later fields follow the styles, each behind its own version test. In an older archive
    // they keep the defaults of SValues, not the values the object held before the load.
    if (version > WILDLANDS_VERSION) {
        v.numWildlands = archive->ReadInt32();
    }
    if (version > WATER_RANGE_VERSION) {
        v.waterPercentageMin = archive->ReadFloat();
        v.waterPercentageMax = archive->ReadFloat();
    }
    if (version > RESEARCH_RATE_VERSION) {
        v.researchRateMultiplier = archive->ReadFloat();
    }
    // One test covers the reads above; nothing has been committed to the members yet.
    if (archive->HasError()) {
        return 0;
    }
    m_Values = std::move(v);
    // The previous styles move into the local list, and their references are dropped when it goes
    // out of scope.
    m_Styles.swap(styles);
    return 1;
}

// The tag must be spelled exactly "MapStyle". A style found this way carries a reference for the
// caller, added by GetStyleByName.
CDataDefObject* CMapType::FindChild(const char* tag, const char* name)
{
    if (tag == nullptr || std::strcmp(tag, "MapStyle") != 0) {
        return nullptr;
    }
    return GetStyleByName(name);
}

int CMapType::AddChild(CDataDefObject* child)
{
    CMapTypeStyleData* style = dynamic_cast<CMapTypeStyleData*>(child);
    if (style == nullptr) {
        return 0;
    }
    for (const SmartPtr<CMapTypeStyleData>& held : m_Styles) {
        // Compares the object, not its name: adding the same style twice succeeds without a second
        // entry, while two different styles may share a name.
        if (held.Get() == style) {
            return 1;
        }
    }
    m_Styles.emplace_back(style);
    return 1;
}

// Makes a new style on each call, even when the name is already in use, so a caller that wants to
// reuse one asks FindChild first.
CDataDefObject* CMapType::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || std::strcmp(tag, "MapStyle") != 0) {
        return nullptr;
    }
    return AddStyle(name);
}

// Tag names are case-sensitive here. An unknown tag returns 0 and changes nothing; a null value is
// treated as empty text.
int CMapType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const std::map<std::string, int32_t, std::less<>>& index = MapTypeTagIndex();
    const auto found = index.find(name);
    if (found == index.end()) {
        return 0;
    }
    if (value == nullptr) {
        value = "";
    }
    SValues& v = m_Values;
    switch (found->second) {
        case MAP_TYPE_TAG_DISPLAY_NAME: v.displayName = value; break;
        case MAP_TYPE_TAG_MAP_SECTOR_WIDTH: v.sectorWidth = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_MAP_SECTOR_HEIGHT: v.sectorHeight = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_ISLAND_SEED_SPAWNS: v.islandSeedSpawns = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_TINY_SEED_SPAWNS: v.tinySeedSpawns = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_SMALL_SEED_SPAWNS: v.smallSeedSpawns = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_MEDIUM_SEED_SPAWNS: v.mediumSeedSpawns = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_LARGE_SEED_SPAWNS: v.largeSeedSpawns = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_HUGE_SEED_SPAWNS: v.hugeSeedSpawns = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_BASE_NUM_NEUTRAL_CITIES: v.baseNumNeutralCities = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_TACTICAL_BATTLE: v.tacticalBattle = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_AVAILABLE_IN_MULTIPLAYER: v.availableInMultiplayer = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_MAP_SECTOR_MARGIN_WIDTH: v.sectorMarginWidth = float(ParseDataDouble(value)); break;
        case MAP_TYPE_TAG_MAP_SECTOR_MARGIN_HEIGHT: v.sectorMarginHeight = float(ParseDataDouble(value)); break;
        case MAP_TYPE_TAG_MAX_SUPPORTED_PLAYERS: v.maxSupportedPlayers = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_DEFAULT_SUPPORTED_PLAYERS: v.defaultSupportedPlayers = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_NUM_WILDLANDS: v.numWildlands = ParseDataInt32(value); break;
        case MAP_TYPE_TAG_WATER_PERCENTAGE_MIN: v.waterPercentageMin = float(ParseDataDouble(value)); break;
        case MAP_TYPE_TAG_WATER_PERCENTAGE_MAX: v.waterPercentageMax = float(ParseDataDouble(value)); break;
        case MAP_TYPE_TAG_RESEARCH_RATE_MULTIPLIER: v.researchRateMultiplier = float(ParseDataDouble(value)); break;
        // Reached only by a tag that is in the index but has no case above.
        default: return 0;
    }
    return 1;
}

// Puts the fields back to the defaults of SValues and lets go of the styles; the internal name is
// not touched here.
void CMapType::ClearData()
{
    m_Values = SValues();
    ReleaseStyles();
}

CMapTypeStyleData* CMapType::AddStyle(const char* internalName)
{
    CMapTypeStyleData* style = new CMapTypeStyleData();
    if (internalName != nullptr && *internalName != '\0') {
        style->SetInternalName(internalName, 1);
    }
    // The style receives the map type's range as it stands now. Changing WaterPercentageMin or
    // WaterPercentageMax later through SetField does not pass the new range on, so the range has
    // to be set before the style is added.
    style->SetWaterPercentageRange(m_Values.waterPercentageMin, m_Values.waterPercentageMax);
    m_Styles.emplace_back(style);
    // The list keeps its own reference; this one belongs to the caller.
    style->AddRef();
    return style;
}

CMapTypeStyleData* CMapType::GetStyleByIndex(size_t index) const
{
    if (index >= m_Styles.size()) {
        return nullptr;
    }
    CMapTypeStyleData* style = m_Styles[index].Get();
    style->AddRef();
    return style;
}

// Only name hashes are compared, so which spellings count as equal depends on HashDefName. When
// several styles share a hash, the one added first wins.
CMapTypeStyleData* CMapType::GetStyleByName(const char* internalName) const
{
    if (m_Styles.empty()) {
        return nullptr;
    }
    const int32_t hash = HashDefName(internalName);
    for (const SmartPtr<CMapTypeStyleData>& style : m_Styles) {
        if (style->GetNameHash() == hash) {
            style->AddRef();
            return style.Get();
        }
    }
    return nullptr;
}

CMapTypeStyleData* CMapType::GetStyleByDisplayName(const char* displayName) const
{
    if (displayName == nullptr) {
        return nullptr;
    }
    for (const SmartPtr<CMapTypeStyleData>& style : m_Styles) {
        // Case is ignored here, unlike in FindMapTypeByDisplayName, which needs the exact text.
        if (::strcasecmp(style->GetDisplayName().c_str(), displayName) == 0) {
            style->AddRef();
            return style.Get();
        }
    }
    return nullptr;
}

// Lets the index be built ahead of the first SetField. Further calls find it ready and do nothing.
void BuildMapTypeTagIndex()
{
    MapTypeTagIndex();
}

CMapType* FindOrCreateMapType(const char* internalName)
{
    CDataDefObject* definition = CreateDataDefByTag("MapType", internalName, nullptr);
    CMapType* mapType = dynamic_cast<CMapType*>(definition);
    // A definition of another class cannot be returned, so its reference is given back here
    // instead of being leaked.
    if (mapType == nullptr && definition != nullptr) {
        definition->Release();
    }
    return mapType;
}

size_t GetNumMapTypes()
{
    return CollectMapTypes().size();
}

// The index counts map types in list order, as GetMapTypeIndexByDisplayName does, and stays
// meaningful only while the list is unchanged. The list is gathered again on each call, so a loop
// over many indices repeats that work.
CMapType* GetMapTypeByIndex(size_t index)
{
    const std::vector<CMapType*> mapTypes = CollectMapTypes();
    if (index >= mapTypes.size()) {
        return nullptr;
    }
    mapTypes[index]->AddRef();
    return mapTypes[index];
}

CMapType* FindMapTypeByName(const char* internalName)
{
    if (internalName == nullptr) {
        return nullptr;
    }
    return FindMapType(
        [internalName](const CMapType& mapType) { return std::strcmp(mapType.GetInternalName(), internalName) == 0; });
}

CMapType* FindMapTypeByDisplayName(const char* displayName)
{
    if (displayName == nullptr) {
        return nullptr;
    }
    return FindMapType([displayName](const CMapType& mapType) { return mapType.GetDisplayName() == displayName; });
}

// Gives the position of the first match, or -1, and adds no reference.
int32_t GetMapTypeIndexByDisplayName(const char* displayName)
{
    if (displayName == nullptr) {
        return -1;
    }
    const std::vector<CMapType*> mapTypes = CollectMapTypes();
    for (size_t i = 0; i < mapTypes.size(); ++i) {
        if (mapTypes[i]->GetDisplayName() == displayName) {
            return int32_t(i);
        }
    }
    return -1;
}

// Sorts the map types into size classes 0 to 5 by sector area, using four named map types as the
// yardstick. Run it again after sizes change, since the classes are stored and not recalculated on
// reading.
void ClassifyMapTypes()
{
    const std::vector<CMapType*> mapTypes = CollectMapTypes();
    for (CMapType* mapType : mapTypes) {
        // Finishes the definitions before their sizes are used. This happens even when the
        // classification below is given up.
        mapType->OnEndLoadData();
    }
    const char* const thresholdNames[] = {"TinyMaps", "SmallMaps", "MediumMaps", "LargeMaps"};
    int64_t thresholds[5] = {};
    for (int i = 0; i < 4; ++i) {
        const CMapType* found = nullptr;
        for (const CMapType* mapType : mapTypes) {
            if (std::strcmp(mapType->GetInternalName(), thresholdNames[i]) == 0) {
                found = mapType;
                break;
            }
        }
        if (found == nullptr) {
            // Without one of the four yardsticks no class is set, so the map types keep the
            // classes they had.
            return;
        }
        thresholds[i] = int64_t(found->GetSectorWidth()) * int64_t(found->GetSectorHeight());
    }
    // One more than the large area, so that an area equal to LargeMaps still gets class 4 and only
    // a bigger one gets 5.
    thresholds[4] = thresholds[3] + 1;
    for (CMapType* mapType : mapTypes) {
        // Tactical battle maps are left out and keep their size class.
        if (mapType->IsTacticalBattle() != 0) {
            continue;
        }
        const int64_t area = int64_t(mapType->GetSectorWidth()) * int64_t(mapType->GetSectorHeight());
        int32_t sizeClass = -1;
        // The first threshold above the area decides. With areas 16, 36, 64 and 100 the thresholds
        // end in 101: area 36 is first below 64, at k = 3, and gets class 2; area 100 is below 101
        // and gets 4; area 120 is below none and gets 5. This needs the four areas to rise from
        // tiny to large.
        for (int32_t k = 1; k <= 5; ++k) {
            if (area < thresholds[k - 1]) {
                sizeClass = k - 1;
                break;
            }
        }
        mapType->SetSizeClass(sizeClass == -1 ? 5 : sizeClass);
    }
}

int SaveAllMapTypes(CSaveArchive& archive)
{
    IDataDefTypeList* list = GetMapTypeList();
    // Returns 0 when no map type list is registered, as LoadAllMapTypes does.
    return list != nullptr ? list->SaveAll(archive) : 0;
}

int LoadAllMapTypes(CSaveArchive& archive)
{
    IDataDefTypeList* list = GetMapTypeList();
    return list != nullptr ? list->LoadAll(archive) : 0;
}

// Drops the styles but leaves the map types in the list. A style that someone else holds a
// reference to lives on until that is released.
void ReleaseAllMapTypeStyles()
{
    for (CMapType* mapType : CollectMapTypes()) {
        mapType->ReleaseStyles();
    }
}

void DeleteAllMapTypes()
{
    if (IDataDefTypeList* list = GetMapTypeList()) {
        list->DestroyPass();
    }
}
