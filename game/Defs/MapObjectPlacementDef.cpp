#include "game/Defs/MapObjectPlacementDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace
{
enum EPlacementTag : int32_t
{
    PLACEMENT_DEF_TAG_RARITY,
    PLACEMENT_DEF_TAG_UNIQUE,
    PLACEMENT_DEF_TAG_MIN_PER_PLAYER,
    PLACEMENT_DEF_TAG_MAX_PER_PLAYER,
    PLACEMENT_DEF_TAG_PREFERRED_TERRAIN,
    PLACEMENT_DEF_TAG_BARRED_TERRAIN,
    PLACEMENT_DEF_TAG_TILE_DESIGN_FOR_TERRAIN,
    PLACEMENT_DEF_TAG_TACTICAL_MAP,
    PLACEMENT_DEF_TAG_MIN_DISTANCE,
    PLACEMENT_DEF_TAG_IS_STARTING_POINT_OBJECT,
};

// In field-number order.
constexpr const char* PLACEMENT_DEF_TAG_NAMES[] = {
    "Rarity", "Unique", "MinPerPlayer", "MaxPerPlayer", "PreferredTerrain", "BarredTerrain",
    "TileDesignForTerrain", "TacticalMap", "MinDistanceFromStartingPoints", "IsStartingPointObject",
};

constexpr const char* PLACEMENT_CATEGORY_PREFIX = "Category:";

std::unordered_map<std::string_view, int32_t>& GetPlacementDefTagTable()
{
    static std::unordered_map<std::string_view, int32_t> table;
    return table;
}

std::once_flag g_PlacementDefTagTableOnce;

// "Category:<name>" goes to the categories, anything else to the names.
void AddPlacementTerrainText(const char* text, std::vector<std::string>& names,
                             std::vector<std::string>& categories)
{
    const char* category = std::strstr(text, PLACEMENT_CATEGORY_PREFIX);
    if (category != nullptr) {
        categories.emplace_back(category + std::strlen(PLACEMENT_CATEGORY_PREFIX));
    } else {
        names.emplace_back(text);
    }
}

// The terrains one side of the rules names: the list positions of the names
// and category members that name a terrain type, and the names that name
// none, both sorted. A name resolves to a position only when the type's name
// is exactly that name, so equal names and equal positions are one.
struct SPlacementTerrainTerms
{
    std::vector<int32_t> positions;
    std::vector<std::string_view> unknownNames;

    SPlacementTerrainTerms(const std::vector<std::string>& names, const std::vector<std::string>& categories)
    {
        FindTerrainTypePositionsExact(names, positions);
        for (size_t i = 0; i < names.size(); ++i) {
            if (positions[i] < 0) {
                unknownNames.emplace_back(names[i]);
            }
        }
        positions.erase(std::remove(positions.begin(), positions.end(), -1), positions.end());
        std::sort(positions.begin(), positions.end());
        // A category gives its members in list order, ascending: merged in
        // rather than sorted again, as a category grows with the terrain list
        // and every placement definition naming it pays for its length.
        for (const std::string& category : categories) {
            const int32_t id = GetTerrainCategoryByName(category.c_str());
            if (id < 0) {
                continue;
            }
            const size_t sorted = positions.size();
            CollectTerrainTypePositionsByCategory(id, positions);
            const auto middle = positions.begin() + std::ptrdiff_t(sorted);
            if (!std::is_sorted(middle, positions.end())) {
                std::sort(middle, positions.end());
            }
            std::inplace_merge(positions.begin(), middle, positions.end());
        }
        std::sort(unknownNames.begin(), unknownNames.end());
    }

    size_t GetCount() const { return positions.size() + unknownNames.size(); }

    // Each term of other takes away one equal term of these.
    void Remove(const SPlacementTerrainTerms& other)
    {
        positions = RemovePlacementTerms(positions, other.positions);
        unknownNames = RemovePlacementTerms(unknownNames, other.unknownNames);
    }

    template <class T>
    static std::vector<T> RemovePlacementTerms(const std::vector<T>& from, const std::vector<T>& taken)
    {
        std::vector<T> kept;
        std::set_difference(from.begin(), from.end(), taken.begin(), taken.end(), std::back_inserter(kept));
        return kept;
    }
};

std::vector<int32_t> UniquePlacementPositions(std::vector<int32_t> positions)
{
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

bool ContainsPlacementIndex(const std::vector<int32_t>& indexes, int32_t index)
{
    return std::binary_search(indexes.begin(), indexes.end(), index);
}

struct SPlacementResolution
{
    std::vector<int32_t> preferred;
    std::vector<int32_t> barred;
};

// The scopes open now. The generation goes up as the first opens and as the
// last ends, so it is odd while results are kept and names the stretch they
// belong to.
struct SPlacementResolutionScopes
{
    std::mutex lock;
    int32_t depth = 0;
    std::atomic<uint64_t> generation{0};
};

SPlacementResolutionScopes& GetPlacementResolutionScopes()
{
    static SPlacementResolutionScopes scopes;
    return scopes;
}

// The results a thread kept, keyed by the four term lists. Each thread keeps
// its own: the end-of-load steps of several kinds run at once, and a memo
// shared by them all had them queue on its lock for nearly every look-up.
// What another thread kept for a stretch that has ended goes at its next
// look-up (or with the thread).
struct SPlacementResolutionMemo
{
    uint64_t generation = 0;
    std::array<uint64_t, 3> terrainStamp{};
    std::unordered_map<std::string, SPlacementResolution> byTerms;
};

thread_local SPlacementResolutionMemo t_PlacementResolutions;

// Each term closed by a zero byte and each list by a one byte, neither of
// which a text read from XML holds; so different lists never give one key.
std::string MakePlacementTermsKey(std::initializer_list<const std::vector<std::string>*> lists)
{
    std::string key;
    for (const std::vector<std::string>* list : lists) {
        for (const std::string& term : *list) {
            key.append(term).push_back('\0');
        }
        key.push_back('\1');
    }
    return key;
}
} // namespace

CPlacementResolutionScope::CPlacementResolutionScope()
{
    SPlacementResolutionScopes& scopes = GetPlacementResolutionScopes();
    std::lock_guard<std::mutex> hold(scopes.lock);
    if (scopes.depth++ == 0) {
        scopes.generation.fetch_add(1);
    }
}

CPlacementResolutionScope::~CPlacementResolutionScope()
{
    SPlacementResolutionScopes& scopes = GetPlacementResolutionScopes();
    std::lock_guard<std::mutex> hold(scopes.lock);
    if (--scopes.depth == 0) {
        scopes.generation.fetch_add(1);
        t_PlacementResolutions.byTerms.clear();
    }
}

bool CMapObjectPlacementDef::SNoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return platform::AsciiToLower(x) < platform::AsciiToLower(y);
    });
}

void BuildMapObjectPlacementDefTagTable()
{
    std::call_once(g_PlacementDefTagTableOnce, [] {
        std::unordered_map<std::string_view, int32_t>& table = GetPlacementDefTagTable();
        for (int32_t i = 0; i < int32_t(std::size(PLACEMENT_DEF_TAG_NAMES)); ++i) {
            table[PLACEMENT_DEF_TAG_NAMES[i]] = i;
        }
    });
}

CMapObjectPlacementDef::CMapObjectPlacementDef()
{
    Reset();
}

CMapObjectPlacementDef::~CMapObjectPlacementDef() = default;

int CMapObjectPlacementDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    m_Unique = archive->ReadInt32();
    if (version >= VERSION_STARTING_POINT_OBJECT) {
        m_IsStartingPointObject = archive->ReadInt32();
    }
    m_Rarity = archive->ReadFloat();
    m_MinPerPlayer = archive->ReadFloat();
    m_MaxPerPlayer = archive->ReadFloat();
    if (version >= VERSION_MIN_DISTANCE) {
        m_MinDistanceFromStartingPoints = archive->ReadInt32();
    }
    for (std::vector<std::string>* list : {&m_PreferredNames, &m_PreferredCategories, &m_BarredNames,
                                           &m_BarredCategories}) {
        AppendDefStrings(archive, *list);
    }
    archive->ReadString(m_TacticalMap);
    // Each pair holds two strings of at least their length word.
    const uint32_t designCount = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < designCount && !archive->HasError(); ++i) {
        std::string terrain;
        std::string design;
        archive->ReadString(terrain);
        archive->ReadString(design);
        m_TileDesignsByName[terrain] = design;
    }
    return archive->HasError() ? 0 : 1;
}

int CMapObjectPlacementDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_Unique);
    archive->WriteInt32(m_IsStartingPointObject);
    archive->WriteFloat(m_Rarity);
    archive->WriteFloat(m_MinPerPlayer);
    archive->WriteFloat(m_MaxPerPlayer);
    archive->WriteInt32(m_MinDistanceFromStartingPoints);
    for (const std::vector<std::string>* list : {&m_PreferredNames, &m_PreferredCategories, &m_BarredNames,
                                                 &m_BarredCategories}) {
        archive->WriteInt32(int32_t(list->size()));
        for (const std::string& text : *list) {
            archive->WriteString(text);
        }
    }
    archive->WriteString(m_TacticalMap);
    archive->WriteInt32(int32_t(m_TileDesignsByName.size()));
    for (const auto& entry : m_TileDesignsByName) {
        archive->WriteString(entry.first);
        archive->WriteString(entry.second);
    }
    return 1;
}

CDataDefObject* CMapObjectPlacementDef::FindChild(const char*, const char*)
{
    return nullptr;
}

int CMapObjectPlacementDef::AddChild(CDataDefObject*)
{
    return 0;
}

int CMapObjectPlacementDef::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    const std::unordered_map<std::string_view, int32_t>& table = GetPlacementDefTagTable();
    const auto found = table.find(std::string_view(name));
    if (found == table.end()) {
        return 0;
    }
    switch (found->second) {
    case PLACEMENT_DEF_TAG_RARITY:
        SetRarity(ParseDefFloat(value));
        break;
    case PLACEMENT_DEF_TAG_UNIQUE:
        m_Unique = ParseDefFlag(value);
        break;
    case PLACEMENT_DEF_TAG_MIN_PER_PLAYER:
        m_MinPerPlayer = ParseDefFloat(value);
        break;
    case PLACEMENT_DEF_TAG_MAX_PER_PLAYER:
        m_MaxPerPlayer = ParseDefFloat(value);
        break;
    case PLACEMENT_DEF_TAG_PREFERRED_TERRAIN:
        AddPlacementTerrainText(value, m_PreferredNames, m_PreferredCategories);
        break;
    case PLACEMENT_DEF_TAG_BARRED_TERRAIN:
        AddPlacementTerrainText(value, m_BarredNames, m_BarredCategories);
        break;
    case PLACEMENT_DEF_TAG_TILE_DESIGN_FOR_TERRAIN: {
        const char* colon = std::strchr(value, ':');
        if (colon == nullptr) {
            return 0;
        }
        const std::string terrain(value, size_t(colon - value));
        // A repeated terrain (in any letter case) keeps its first key and
        // takes the later design.
        m_TileDesignsByName[terrain] = colon + 1;
        break;
    }
    case PLACEMENT_DEF_TAG_TACTICAL_MAP:
        m_TacticalMap = value;
        break;
    case PLACEMENT_DEF_TAG_MIN_DISTANCE:
        m_MinDistanceFromStartingPoints = ParseDefInt(value);
        break;
    case PLACEMENT_DEF_TAG_IS_STARTING_POINT_OBJECT:
        m_IsStartingPointObject = ParseDefInt(value);
        break;
    default:
        return 0;
    }
    return 1;
}

int CMapObjectPlacementDef::OnEndLoadData()
{
    // The effective rules are worked out here rather than stored: the loaded
    // names go into the definition image as read, so an image read back
    // resolves exactly as the XML did.
    const uint64_t generation = GetPlacementResolutionScopes().generation.load();
    if (generation % 2 == 0) {
        ResolveTerrainTerms();
    } else {
        SPlacementResolutionMemo& memo = t_PlacementResolutions;
        const std::array<uint64_t, 3> terrainStamp = GetTerrainTypeListStamp();
        if (memo.generation != generation || memo.terrainStamp != terrainStamp) {
            memo.byTerms.clear();
            memo.generation = generation;
            memo.terrainStamp = terrainStamp;
        }
        std::string key =
            MakePlacementTermsKey({&m_PreferredNames, &m_PreferredCategories, &m_BarredNames, &m_BarredCategories});
        const auto kept = memo.byTerms.find(key);
        if (kept != memo.byTerms.end()) {
            m_PreferredIndexes = kept->second.preferred;
            m_BarredIndexes = kept->second.barred;
        } else {
            ResolveTerrainTerms();
            memo.byTerms.emplace(std::move(key), SPlacementResolution{m_PreferredIndexes, m_BarredIndexes});
        }
    }
    m_TileDesignsByIndex.clear();
    for (const auto& [terrainName, design] : m_TileDesignsByName) {
        const int32_t position = FindTerrainTypePosition(terrainName.c_str());
        if (position >= 0) {
            m_TileDesignsByIndex.emplace_back(position, design);
        }
    }
    std::sort(m_TileDesignsByIndex.begin(), m_TileDesignsByIndex.end());
    return 1;
}

void CMapObjectPlacementDef::ResolveTerrainTerms()
{
    // Each barred term cancels one equal preferred term; positions and names
    // are resolved in one pass a side, as a look-up per category member made
    // the end of loading quadratic.
    SPlacementTerrainTerms preferred(m_PreferredNames, m_PreferredCategories);
    const SPlacementTerrainTerms barred(m_BarredNames, m_BarredCategories);
    preferred.Remove(barred);
    m_PreferredIndexes = UniquePlacementPositions(preferred.positions);
    m_BarredIndexes.clear();
    for (int32_t position : UniquePlacementPositions(barred.positions)) {
        // A name left preferred wins over the same name barred.
        if (!ContainsPlacementIndex(m_PreferredIndexes, position)) {
            m_BarredIndexes.push_back(position);
        }
    }
    // A preferred name that matched nothing still restricts: -1 allows no
    // terrain, so a def whose names all fail is placed nowhere. Both lists
    // come sorted from the terms, and -1 sorts before every position.
    if (m_PreferredIndexes.size() < preferred.GetCount()) {
        m_PreferredIndexes.insert(m_PreferredIndexes.begin(), -1);
    }
}

bool CMapObjectPlacementDef::IsPlacementTag(const char* tag)
{
    return tag != nullptr && GetPlacementDefTagTable().count(std::string_view(tag)) != 0;
}

HRESULT CMapObjectPlacementDef::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CMapObjectPlacementDef::Reset()
{
    m_Rarity = 0.0f;
    m_Unique = 0;
    m_MinPerPlayer = 0.0f;
    m_MaxPerPlayer = 0.0f;
    m_MinDistanceFromStartingPoints = 0;
    m_IsStartingPointObject = 0;
    m_TacticalMap.clear();
    ClearPlacementLists();
}

void CMapObjectPlacementDef::ClearPlacementLists()
{
    m_PreferredNames.clear();
    m_PreferredCategories.clear();
    m_BarredNames.clear();
    m_BarredCategories.clear();
    m_PreferredIndexes.clear();
    m_BarredIndexes.clear();
    m_TileDesignsByName.clear();
    m_TileDesignsByIndex.clear();
}

void CMapObjectPlacementDef::SetRarity(float value)
{
    m_Rarity = value > 0.0f ? value : 0.0f;
}

bool CMapObjectPlacementDef::RollRarity() const
{
    return m_Rarity > 0.0f && m_Rarity > float(platform::CrtRand() % 100);
}

bool CMapObjectPlacementDef::IsTerrainAllowed(int32_t terrainIndex) const
{
    if (terrainIndex == -1) {
        return false;
    }
    if (HasNoTerrainRestriction()) {
        return true;
    }
    if (ContainsPlacementIndex(m_BarredIndexes, terrainIndex)) {
        return false;
    }
    return ContainsPlacementIndex(m_PreferredIndexes, terrainIndex);
}

bool CMapObjectPlacementDef::HasNoTerrainRestriction() const
{
    return m_PreferredIndexes.empty() && m_BarredIndexes.empty();
}

bool CMapObjectPlacementDef::HasSameTerrainRestrictions(const CMapObjectPlacementDef* other) const
{
    if (other == nullptr) {
        return false;
    }
    if (HasNoTerrainRestriction() && other->HasNoTerrainRestriction()) {
        return true;
    }
    return m_BarredIndexes == other->m_BarredIndexes && m_PreferredIndexes == other->m_PreferredIndexes;
}

bool CMapObjectPlacementDef::IsOnlyPreferredTerrain(int32_t terrainIndex) const
{
    return m_PreferredIndexes.size() == 1 && m_PreferredIndexes[0] == terrainIndex;
}

const char* CMapObjectPlacementDef::GetTileDesignForTerrain(uint32_t terrainIndex) const
{
    const auto found = std::lower_bound(
        m_TileDesignsByIndex.begin(), m_TileDesignsByIndex.end(), terrainIndex,
        [](const std::pair<int32_t, std::string>& entry, uint32_t index) { return uint32_t(entry.first) < index; });
    if (found == m_TileDesignsByIndex.end() || uint32_t(found->first) != terrainIndex) {
        return "";
    }
    return found->second.c_str();
}
