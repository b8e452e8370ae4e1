/*
 * Holds the rules of one terrain type and answers map queries about it. Data arrives from XML
 * through SetField and AddChild, or from a binary record through Load; both leave the border rules
 * as names. OnEndLoadData then resolves the category names of one type, and ResolveBorderRules,
 * run over the whole list afterwards, turns terrain names and category bans into the sorted
 * indexes and distances that the border queries read. Environment records, sub-type records and
 * modifiers are reference counted: the type holds one reference to each, and a getter that returns
 * a record adds another for the caller to release.
 */
#include "game/Defs/Terrain/TerrainType.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GameModifierLists.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainSubTypeData.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/World/IGameContext.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int32_t VERSION_MOVEMENT_NOTE = 185;     // stored when the version is above 184
constexpr int32_t TERRAIN_VERSION_OBJECT_GRAPHIC = 93;     // stored when the version is above 92
// Longest object graphic kept, both from XML and from a binary record.
constexpr size_t MAX_OBJECT_GRAPHIC = 259;
constexpr const char* MUST_BORDER_CATEGORY_PREFIX = "Category:";
// Has to equal the length of the prefix above, since SetField both compares and skips this many
// characters.
constexpr size_t MUST_BORDER_CATEGORY_PREFIX_LENGTH = 9;
// Hostile counts are refused long before these; they only stop absurd records.
constexpr uint32_t MAX_LEGACY_INTEGERS = 4096;

// The four passable tags must stay together and in the order of m_Passable (land, water, air,
// chasm), because SetField subtracts the first of them to get the array index. The numbers are not
// archived.
enum ETerrainTag
{
    TERRAIN_TAG_MOVEMENT_COST,
    TERRAIN_TAG_PASSABLE_LAND,
    TERRAIN_TAG_PASSABLE_WATER,
    TERRAIN_TAG_PASSABLE_AIR,
    TERRAIN_TAG_PASSABLE_CHASM,
    TERRAIN_TAG_MAX_HEIGHT,
    TERRAIN_TAG_MIN_HEIGHT,
    TERRAIN_TAG_INDESTRUCTIBLE,
    TERRAIN_TAG_IS_BASE_TERRAIN,
    TERRAIN_TAG_IS_TERRAIN_FEATURE,
    TERRAIN_TAG_IS_BORDER_TERRAIN,
    TERRAIN_TAG_SUPPORTS_SUB_TERRAIN,
    TERRAIN_TAG_TERRAIN_OBJECT_TYPE,
    TERRAIN_TAG_TERRAIN_OBJECT_GRAPHIC,
    TERRAIN_TAG_CATEGORY,
    TERRAIN_TAG_SUPER_CATEGORY,
    TERRAIN_TAG_GEN_METHOD,
    TERRAIN_TAG_PLACE_CHANCE,
    TERRAIN_TAG_PLACEMENT_ORDER,
    TERRAIN_TAG_MIN_TILES_PER_SPLAT,
    TERRAIN_TAG_MAX_TILES_PER_SPLAT,
    TERRAIN_TAG_MIN_BRUSH_RADIUS,
    TERRAIN_TAG_MAX_BRUSH_RADIUS,
    TERRAIN_TAG_DISPLAY_NAME,
    TERRAIN_TAG_MOVEMENT_NOTE,
    TERRAIN_TAG_TERRAIN_NAME,
    TERRAIN_TAG_CANNOT_BORDER,
    TERRAIN_TAG_MUST_BORDER,
    TERRAIN_TAG_SUITABLE_FOR_START,
    TERRAIN_TAG_AMBIENT_COLOR,
    TERRAIN_TAG_DIFFUSE_COLOR,
    TERRAIN_TAG_RIM_LIGHT_COLOR_0,
    TERRAIN_TAG_RIM_LIGHT_COLOR_1,
};

// The 33 tags, exact case. Built once, on first use, and only read afterwards.
// Keyed by views of the literals: a look-up measures and hashes the name
// once and builds no text.
const std::unordered_map<std::string_view, int32_t>& GetTerrainTagTable()
{
    static const std::unordered_map<std::string_view, int32_t> table = {
        {"MovementCost", TERRAIN_TAG_MOVEMENT_COST},
        {"PassableByLandUnits", TERRAIN_TAG_PASSABLE_LAND},
        {"PassableByWaterUnits", TERRAIN_TAG_PASSABLE_WATER},
        {"PassableByAirUnits", TERRAIN_TAG_PASSABLE_AIR},
        {"PassableByChasmUnits", TERRAIN_TAG_PASSABLE_CHASM},
        {"MaxHeight", TERRAIN_TAG_MAX_HEIGHT},
        {"MinHeight", TERRAIN_TAG_MIN_HEIGHT},
        {"Indestructable", TERRAIN_TAG_INDESTRUCTIBLE},
        {"IsBaseTerrain", TERRAIN_TAG_IS_BASE_TERRAIN},
        {"IsTerrainFeature", TERRAIN_TAG_IS_TERRAIN_FEATURE},
        {"IsBorderTerrain", TERRAIN_TAG_IS_BORDER_TERRAIN},
        {"SupportsSubTerrain", TERRAIN_TAG_SUPPORTS_SUB_TERRAIN},
        {"TerrainObjectType", TERRAIN_TAG_TERRAIN_OBJECT_TYPE},
        {"TerrainObjectGraphic", TERRAIN_TAG_TERRAIN_OBJECT_GRAPHIC},
        {"Category", TERRAIN_TAG_CATEGORY},
        {"SuperCategory", TERRAIN_TAG_SUPER_CATEGORY},
        {"GenMethod", TERRAIN_TAG_GEN_METHOD},
        {"MapGenPlaceChance", TERRAIN_TAG_PLACE_CHANCE},
        {"PlacementOrder", TERRAIN_TAG_PLACEMENT_ORDER},
        {"MinTilesPerSplat", TERRAIN_TAG_MIN_TILES_PER_SPLAT},
        {"MaxTilesPerSplat", TERRAIN_TAG_MAX_TILES_PER_SPLAT},
        {"MinBrushRadius", TERRAIN_TAG_MIN_BRUSH_RADIUS},
        {"MaxBrushRadius", TERRAIN_TAG_MAX_BRUSH_RADIUS},
        {"DisplayName", TERRAIN_TAG_DISPLAY_NAME},
        {"TerrainMovementNote", TERRAIN_TAG_MOVEMENT_NOTE},
        {"TerrainName", TERRAIN_TAG_TERRAIN_NAME},
        {"CannotBorder", TERRAIN_TAG_CANNOT_BORDER},
        {"MustBorder", TERRAIN_TAG_MUST_BORDER},
        {"SuitableForStartingLocation", TERRAIN_TAG_SUITABLE_FOR_START},
        {"AmbientColor", TERRAIN_TAG_AMBIENT_COLOR},
        {"DiffuseColor", TERRAIN_TAG_DIFFUSE_COLOR},
        {"RimLightColor0", TERRAIN_TAG_RIM_LIGHT_COLOR_0},
        {"RimLightColor1", TERRAIN_TAG_RIM_LIGHT_COLOR_1},
    };
    return table;
}

// Index = generation method. That number is what the archive stores, so reordering the names would
// change the meaning of saved records.
const char* const GEN_METHOD_NAMES[CTerrainType::NUM_GEN_METHODS] = {
    "Radial", "Linear", "SprayPaint", "Swath", "Polar", "Elliptical",
};

// Matches in exact letter case. The name must not be null, which SetField ensures by refusing
// empty values before it gets here.
int32_t GetGenMethodByName(const char* name)
{
    for (int32_t method = 0; method < CTerrainType::NUM_GEN_METHODS; ++method) {
        if (std::strcmp(name, GEN_METHOD_NAMES[method]) == 0) {
            return method;
        }
    }
    return CTerrainType::UNKNOWN_GEN_METHOD;
}

bool ContainsNoCase(const std::vector<std::string>& names, const char* name)
{
    for (const std::string& entry : names) {
        if (platform::EqualsNoCase(entry, name)) {
            return true;
        }
    }
    return false;
}

bool Contains(const std::vector<int32_t>& values, int32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Keeps the list free of repeats, so a second OnEndLoadData does not enter a category twice.
void AppendUnique(std::vector<int32_t>& values, int32_t value)
{
    if (!Contains(values, value)) {
        values.push_back(value);
    }
}

void SortUnique(std::vector<int32_t>& values)
{
    // std::unique drops only equal neighbours, hence the sort before it: 4, 2, 4 becomes 2, 4, 4
    // and then 2, 4.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// The key the border rules match names by: ASCII letters folded, as
// EqualsNoCase compares them.
std::string FoldTerrainName(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded) {
        c = platform::AsciiToLower(c);
    }
    return folded;
}

constexpr const char* RESOURCE_MOD_TYPE = "Resource";
constexpr const char* GRAIN_YIELD_ATTRIBUTE = "TileYieldGrain";

// A campaign whose definition turns the fertile-land bonus off: its tiles
// grant no resource yields, and their tile yields leave the grain out.
bool IsFertileLandWithheld()
{
    const IGameContext& context = GetGameContext();
    // Outside a campaign nothing is withheld, whatever the bonus flag says.
    return context.IsCampaign() && !context.IsFertileLandBonus();
}

// The first entry whose index is not below terrainIndex.
template <class Distances>
auto FindBorderDistance(Distances& distances, int32_t terrainIndex)
{
    // Needs the list sorted by index, which ResolveBorderRules and SetBorderDistance both
    // maintain. Being a template, it serves the const getter and the setter with the iterator type
    // each needs.
    return std::lower_bound(distances.begin(), distances.end(), terrainIndex,
                            [](const auto& entry, int32_t index) { return entry.first < index; });
}

int32_t LookUpDistance(const std::map<std::string, int32_t, std::less<>>& distances, const char* name)
{
    // The transparent std::less<> lets the map be searched with the plain text, without building a
    // string. A result of 0 means either no entry or a stored distance of 0.
    const auto found = distances.find(name);
    return found != distances.end() ? found->second : 0;
}

void WriteDistanceMap(CSaveArchive* archive, const std::map<std::string, int32_t, std::less<>>& distances)
{
    archive->WriteInt32(int32_t(distances.size()));
    for (const auto& entry : distances) {
        archive->WriteString(entry.first);
        archive->WriteInt32(entry.second);
    }
}

void ReadDistanceMap(CSaveArchive* archive, std::map<std::string, int32_t, std::less<>>& distances)
{
    // An entry is at least a length word and a distance, hence two words as the smallest size.
    const uint32_t count = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        // Merges into the map: a name already present takes the distance read here.
        distances[name] = archive->ReadInt32();
    }
}

void ReadTextList(CSaveArchive* archive, std::vector<std::string>& list)
{
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    // Emptied before the names are read, so that the record's list replaces the old one instead of
    // adding to it.
    list.clear();
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string text;
        archive->ReadString(text);
        list.push_back(text);
    }
}
} // namespace

CTerrainType::CTerrainType() = default;

CTerrainType::~CTerrainType()
{
    // The list destroys its types outright at unload; a type that someone
    // still holds then leaves a dangling pointer behind.
    if (GetRefCount() > 0) {
        EchoDebugMessage("WARNING: Terrain Type: %s is being deleted at an unsafe time.  Cat=%d  Mod=%d",
                         GetInternalName(), m_Category, GetOrigin());
    }
    // Runs whether or not the warning was given. Only the type's own references are dropped, so a
    // child that someone else holds as well lives on.
    ClearChildren();
}

// Mirrors Save step by step, since the stream does not mark its fields; a field newer than the
// record's version keeps its value. The resolved border lists and distances are not archived, only
// the names they come from, so OnEndLoadData and ResolveBorderRules have to run after this before
// the border queries mean anything.
int CTerrainType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    archive->ReadString(m_DisplayName);
    if (version >= VERSION_MOVEMENT_NOTE) {
        archive->ReadString(m_MovementNote);
    }
    m_MaxHeight = archive->ReadFloat();
    m_MinHeight = archive->ReadFloat();
    m_Indestructible = archive->ReadInt32();
    m_SuitableForStartingLocation = archive->ReadInt32();
    m_IsBaseTerrain = archive->ReadInt32();
    m_IsTerrainFeature = archive->ReadInt32();
    m_IsBorderTerrain = archive->ReadInt32();
    m_SupportsSubTerrain = archive->ReadInt32();
    ReadTextList(archive, m_MustBorderCategoryNames);
    ReadTextList(archive, m_MustBorderTerrainNames);
    ReadTextList(archive, m_CannotBorderCategoryNames);
    ReadTextList(archive, m_CannotBorderTerrainNames);
    ReadDistanceMap(archive, m_CategoryNameDistances);
    ReadDistanceMap(archive, m_TerrainNameDistances);
    m_MovementCost = archive->ReadInt32();
    m_TerrainIndex = archive->ReadInt32();
    m_TerrainObjectKind = archive->ReadInt32();
    if (version >= TERRAIN_VERSION_OBJECT_GRAPHIC) {
        archive->ReadString(m_TerrainObjectGraphic);
        // The same limit that SetField applies to the XML text.
        if (m_TerrainObjectGraphic.size() > MAX_OBJECT_GRAPHIC) {
            m_TerrainObjectGraphic.resize(MAX_OBJECT_GRAPHIC);
        }
    }
    m_Category = archive->ReadInt32();
    // SetField makes the same call: whatever depends on categories has to hear of each new
    // m_Category.
    NoteTerrainCategoryChanged();
    m_SuperCategory = archive->ReadInt32();
    m_GenMethod = archive->ReadInt32();
    m_PlacementChance = archive->ReadInt32();
    m_PlacementOrder = archive->ReadInt32();
    m_MinTilesPerSplat = archive->ReadInt32();
    m_MaxTilesPerSplat = archive->ReadInt32();
    m_MinBrushRadius = archive->ReadInt32();
    m_MaxBrushRadius = archive->ReadInt32();
    ReadTextList(archive, m_TerrainNames);

    // The writer stores four flags; a different count keeps what fits and
    // reads past the rest.
    const uint32_t passableCount = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < passableCount && !archive->HasError(); ++i) {
        // Read before the range test, because the word must leave the stream even when there is no
        // place for it.
        const int32_t flag = archive->ReadInt32();
        if (i < uint32_t(NUM_MOVEMENT_KINDS)) {
            m_Passable[i] = flag;
        }
    }

    // A presence word comes before the optional list, so a null list and an empty one stay
    // distinct across saving and loading.
    if (archive->ReadInt32() != 0) {
        const uint32_t count = archive->ReadCount(sizeof(int32_t));
        if (count > MAX_LEGACY_INTEGERS) {
            archive->SetError("CTerrainType::Load: too many legacy integers");
        }
        // After an error the vector is made with no entries, so a refused count never sets its
        // size and the loop below reads nothing.
        auto legacy = std::make_unique<std::vector<int32_t>>(archive->HasError() ? 0 : count, 0);
        for (int32_t& value : *legacy) {
            value = archive->ReadInt32();
        }
        m_LegacyIntegers = std::move(legacy);
    }

    // A child record is far larger than its count word; 4 bytes a record is
    // only the floor that stops a hostile count.
    const uint32_t environmentCount = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < environmentCount && !archive->HasError(); ++i) {
        CTerrainTypeEnvironmentData* data = new CTerrainTypeEnvironmentData();
        // The record is referenced and listed before it is read: if its data breaks off, the type
        // already owns it and ClearChildren will release it. The error then ends the loop through
        // HasError.
        data->AddRef();
        m_EnvironmentData.push_back(data);
        data->Load(archive);
    }
    ReleaseAllAndClear(m_SubTypeData);
    const uint32_t subTypeCount = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < subTypeCount && !archive->HasError(); ++i) {
        CTerrainSubTypeData* data = new CTerrainSubTypeData();
        data->AddRef();
        m_SubTypeData.push_back(data);
        data->Load(archive);
    }
    const uint32_t modifierCount = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < modifierCount && !archive->HasError(); ++i) {
        // A zero word stands for an absent modifier. No data follows it, so reading goes straight
        // on to the next word.
        if (archive->ReadInt32() == 0) {
            continue;
        }
        COrvaneGameModifier* modifier = new (std::nothrow) COrvaneGameModifier();
        if (modifier == nullptr) {
            // Its block cannot be skipped without reading it: the rest of
            // the record would be read out of step.
            EchoDebugMessage("WARNING: CTerrainType::Load failed to allocate a new COrvaneGameModifier");
            archive->SetError("CTerrainType::Load: out of memory for a game modifier");
            break;
        }
        modifier->AddRef();
        m_Modifiers.push_back(modifier);
        // A modifier that fails without marking the stream leaves the reading position unknown.
        // Setting the error here ends the loop and makes the whole Load return 0.
        if (modifier->Load(archive) == 0 && !archive->HasError()) {
            archive->SetError("CTerrainType::Load: a game modifier could not be read");
        }
    }

    m_HasLightingColors = archive->ReadInt32();
    // The colours are in the stream only when the flag is set; reading them regardless would
    // consume data that belongs to whatever comes next.
    if (m_HasLightingColors != 0) {
        for (float* colour : {m_AmbientColor, m_DiffuseColor, m_RimLightColor0, m_RimLightColor1}) {
            for (int i = 0; i < 4; ++i) {
                colour[i] = archive->ReadFloat();
            }
        }
    }
    return archive->HasError() ? 0 : 1;
}

// Writes every field without a version test; those tests are in Load alone. Any change of order or
// content here needs its match there, with a version test if older records must still be readable.
int CTerrainType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_MovementNote);
    archive->WriteFloat(m_MaxHeight);
    archive->WriteFloat(m_MinHeight);
    archive->WriteInt32(m_Indestructible);
    archive->WriteInt32(m_SuitableForStartingLocation);
    archive->WriteInt32(m_IsBaseTerrain);
    archive->WriteInt32(m_IsTerrainFeature);
    archive->WriteInt32(m_IsBorderTerrain);
    archive->WriteInt32(m_SupportsSubTerrain);
    archive->WriteStringVector(m_MustBorderCategoryNames);
    archive->WriteStringVector(m_MustBorderTerrainNames);
    archive->WriteStringVector(m_CannotBorderCategoryNames);
    archive->WriteStringVector(m_CannotBorderTerrainNames);
    WriteDistanceMap(archive, m_CategoryNameDistances);
    WriteDistanceMap(archive, m_TerrainNameDistances);
    archive->WriteInt32(m_MovementCost);
    archive->WriteInt32(m_TerrainIndex);
    archive->WriteInt32(m_TerrainObjectKind);
    archive->WriteString(m_TerrainObjectGraphic);
    archive->WriteInt32(m_Category);
    archive->WriteInt32(m_SuperCategory);
    archive->WriteInt32(m_GenMethod);
    archive->WriteInt32(m_PlacementChance);
    archive->WriteInt32(m_PlacementOrder);
    archive->WriteInt32(m_MinTilesPerSplat);
    archive->WriteInt32(m_MaxTilesPerSplat);
    archive->WriteInt32(m_MinBrushRadius);
    archive->WriteInt32(m_MaxBrushRadius);
    archive->WriteStringVector(m_TerrainNames);
    // The count goes before the flags so that Load can cope with a different number of movement
    // kinds.
    archive->WriteInt32(NUM_MOVEMENT_KINDS);
    for (int32_t flag : m_Passable) {
        archive->WriteInt32(flag);
    }
    archive->WriteInt32(m_LegacyIntegers != nullptr ? 1 : 0);
    if (m_LegacyIntegers != nullptr) {
        archive->WriteInt32(int32_t(m_LegacyIntegers->size()));
        for (int32_t value : *m_LegacyIntegers) {
            archive->WriteInt32(value);
        }
    }
    archive->WriteInt32(int32_t(m_EnvironmentData.size()));
    for (CTerrainTypeEnvironmentData* data : m_EnvironmentData) {
        data->Save(archive);
    }
    archive->WriteInt32(int32_t(m_SubTypeData.size()));
    for (CTerrainSubTypeData* data : m_SubTypeData) {
        data->Save(archive);
    }
    archive->WriteInt32(int32_t(m_Modifiers.size()));
    for (COrvaneGameModifier* modifier : m_Modifiers) {
        // The presence word that Load tests; whatever is in the list is written with 1.
        archive->WriteInt32(1);
        modifier->Save(archive);
    }
    archive->WriteInt32(m_HasLightingColors);
    // A type that never had a lighting colour set stores just the zero flag and saves sixteen
    // floats.
    if (m_HasLightingColors != 0) {
        for (const float* colour : {m_AmbientColor, m_DiffuseColor, m_RimLightColor0, m_RimLightColor1}) {
            for (int i = 0; i < 4; ++i) {
                archive->WriteFloat(colour[i]);
            }
        }
    }
    return 1;
}

// The tag selects the list and the hash of the name selects the entry. Modifiers cannot be found
// this way: their tag matches neither branch and gives null.
CDataDefObject* CTerrainType::FindChild(const char* tag, const char* name)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    if (row == nullptr || name == nullptr) {
        return nullptr;
    }
    const int32_t key = HashDefName(name);
    CDataDefObject* found = nullptr;
    if (row->typeID == CTerrainTypeEnvironmentData::TYPE_ID) {
        const auto entry = FindDefByNameHash(m_EnvironmentData.begin(), m_EnvironmentData.end(), key);
        found = entry != m_EnvironmentData.end() ? *entry : nullptr;
    } else if (row->typeID == CTerrainSubTypeData::TYPE_ID) {
        const auto entry = FindDefByNameHash(m_SubTypeData.begin(), m_SubTypeData.end(), key);
        found = entry != m_SubTypeData.end() ? *entry : nullptr;
    }
    if (found != nullptr) {
        // The caller receives a reference of its own and has to release it.
        found->AddRef();
    }
    return found;
}

// The type id picks the list, and the dynamic_cast confirms the class before the pointer is
// stored; on a mismatch the child is refused and nothing changes. On success the type takes one
// reference of its own and leaves the caller's alone.
int CTerrainType::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    switch (child->GetTypeID()) {
    case CTerrainTypeEnvironmentData::TYPE_ID:
        if (CTerrainTypeEnvironmentData* data = dynamic_cast<CTerrainTypeEnvironmentData*>(child)) {
            data->AddRef();
            m_EnvironmentData.push_back(data);
            return 1;
        }
        return 0;
    case CTerrainSubTypeData::TYPE_ID:
        if (CTerrainSubTypeData* data = dynamic_cast<CTerrainSubTypeData*>(child)) {
            data->AddRef();
            m_SubTypeData.push_back(data);
            return 1;
        }
        return 0;
    case COrvaneGameModifier::TYPE_ID:
        if (COrvaneGameModifier* modifier = dynamic_cast<COrvaneGameModifier*>(child)) {
            modifier->AddRef();
            m_Modifiers.push_back(modifier);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// Makes a child without attaching it; that takes a separate AddChild. A tag that is unknown, or
// that belongs to no kind of child handled here, gives null.
CDataDefObject* CTerrainType::CreateChild(const char* tag, const char* name)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    if (row == nullptr) {
        return nullptr;
    }
    CDataDefObject* child = nullptr;
    switch (row->typeID) {
    case CTerrainTypeEnvironmentData::TYPE_ID:
        child = new CTerrainTypeEnvironmentData();
        break;
    case CTerrainSubTypeData::TYPE_ID:
        child = new CTerrainSubTypeData();
        break;
    case COrvaneGameModifier::TYPE_ID:
        // Returns before the AddRef below, so the reference on a modifier is whatever this
        // function gives it.
        return CreateUnlistedDataDef(tag, name);
    default:
        return nullptr;
    }
    // This reference is the caller's. Once AddChild has run there are two, and the type's own
    // remains when the caller releases.
    child->AddRef();
    return child;
}

// An empty or null value is refused here, while the sub-type record accepts one, so an empty
// element leaves the field as it was. A known tag gives 1 even when its value names nothing, such
// as an unknown category.
int CTerrainType::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    const std::unordered_map<std::string_view, int32_t>& table = GetTerrainTagTable();
    const auto found = table.find(std::string_view(name));
    if (found == table.end()) {
        return 0;
    }
    switch (found->second) {
    case TERRAIN_TAG_MOVEMENT_COST:
        m_MovementCost = ParseDefInt(value);
        break;
    case TERRAIN_TAG_PASSABLE_LAND:
    case TERRAIN_TAG_PASSABLE_WATER:
    case TERRAIN_TAG_PASSABLE_AIR:
    case TERRAIN_TAG_PASSABLE_CHASM:
        // The distance from the first passable tag is the movement kind: "PassableByAirUnits" lies
        // two further on and sets m_Passable[2].
        m_Passable[found->second - TERRAIN_TAG_PASSABLE_LAND] = ParseDefBool(value) ? 1 : 0;
        break;
    case TERRAIN_TAG_MAX_HEIGHT:
        // Heights are read as whole numbers although they are held and archived as floats.
        m_MaxHeight = float(ParseDefInt(value));
        break;
    case TERRAIN_TAG_MIN_HEIGHT:
        m_MinHeight = float(ParseDefInt(value));
        break;
    case TERRAIN_TAG_INDESTRUCTIBLE:
        m_Indestructible = ParseDefBool(value) ? 1 : 0;
        break;
    case TERRAIN_TAG_IS_BASE_TERRAIN:
        m_IsBaseTerrain = ParseDefBool(value) ? 1 : 0;
        break;
    case TERRAIN_TAG_IS_TERRAIN_FEATURE:
        m_IsTerrainFeature = ParseDefBool(value) ? 1 : 0;
        break;
    case TERRAIN_TAG_IS_BORDER_TERRAIN:
        m_IsBorderTerrain = ParseDefBool(value) ? 1 : 0;
        break;
    case TERRAIN_TAG_SUPPORTS_SUB_TERRAIN:
        m_SupportsSubTerrain = ParseDefBool(value) ? 1 : 0;
        break;
    case TERRAIN_TAG_TERRAIN_OBJECT_TYPE:
        m_TerrainObjectKind = GetGameObjectKindByName(value);
        break;
    case TERRAIN_TAG_TERRAIN_OBJECT_GRAPHIC:
        // strnlen stops at the limit, so a longer text is cut to 259 characters instead of being
        // refused.
        m_TerrainObjectGraphic.assign(value, strnlen(value, MAX_OBJECT_GRAPHIC));
        break;
    case TERRAIN_TAG_CATEGORY:
        // Needs the exact spelling and letter case; anything else sets the category to -1.
        m_Category = GetTerrainCategoryByName(value);
        NoteTerrainCategoryChanged();
        break;
    case TERRAIN_TAG_SUPER_CATEGORY:
        m_SuperCategory = GetTerrainCategoryByName(value);
        break;
    case TERRAIN_TAG_GEN_METHOD:
        m_GenMethod = GetGenMethodByName(value);
        break;
    case TERRAIN_TAG_PLACE_CHANCE:
        m_PlacementChance = ParseDefInt(value);
        break;
    case TERRAIN_TAG_PLACEMENT_ORDER:
        m_PlacementOrder = ParseDefInt(value);
        break;
    case TERRAIN_TAG_MIN_TILES_PER_SPLAT:
        m_MinTilesPerSplat = ParseDefInt(value);
        break;
    case TERRAIN_TAG_MAX_TILES_PER_SPLAT:
        m_MaxTilesPerSplat = ParseDefInt(value);
        break;
    case TERRAIN_TAG_MIN_BRUSH_RADIUS:
        m_MinBrushRadius = ParseDefInt(value);
        break;
    case TERRAIN_TAG_MAX_BRUSH_RADIUS:
        m_MaxBrushRadius = ParseDefInt(value);
        break;
    case TERRAIN_TAG_DISPLAY_NAME:
        m_DisplayName = value;
        break;
    case TERRAIN_TAG_MOVEMENT_NOTE:
        m_MovementNote = value;
        break;
    case TERRAIN_TAG_TERRAIN_NAME:
        // The element may be repeated, and each one adds a further name.
        m_TerrainNames.emplace_back(value);
        break;
    case TERRAIN_TAG_CANNOT_BORDER:
        ParseCannotBorder(value);
        break;
    case TERRAIN_TAG_MUST_BORDER:
        // The category form is "Category:" and the name. Only a leading
        // prefix makes it one: a terrain name that merely contains the text
        // must not lose its first nine characters.
        if (std::strncmp(value, MUST_BORDER_CATEGORY_PREFIX, MUST_BORDER_CATEGORY_PREFIX_LENGTH) == 0) {
            // "Category:Water" is stored as "Water", the form in which OnEndLoadData compares it
            // with the category names.
            m_MustBorderCategoryNames.emplace_back(value + MUST_BORDER_CATEGORY_PREFIX_LENGTH);
        } else {
            m_MustBorderTerrainNames.emplace_back(value);
        }
        break;
    case TERRAIN_TAG_SUITABLE_FOR_START:
        m_SuitableForStartingLocation = ParseDefBool(value) ? 1 : 0;
        break;
    case TERRAIN_TAG_AMBIENT_COLOR:
        ParseColour(value, m_AmbientColor);
        break;
    case TERRAIN_TAG_DIFFUSE_COLOR:
        ParseColour(value, m_DiffuseColor);
        break;
    case TERRAIN_TAG_RIM_LIGHT_COLOR_0:
        ParseColour(value, m_RimLightColor0);
        break;
    case TERRAIN_TAG_RIM_LIGHT_COLOR_1:
        ParseColour(value, m_RimLightColor1);
        break;
    default:
        return 0;
    }
    return 1;
}

// Reads one ban: a terrain or a category, with an optional distance. Text that splits into no
// tokens is ignored, and a missing distance counts as 0.
void CTerrainType::ParseCannotBorder(const char* value)
{
    std::vector<std::string> tokens;
    SplitDefTokens(value, ":,=", tokens);
    if (tokens.empty()) {
        return;
    }
    std::string name;
    int32_t distance = 0;
    bool category = false;
    // A single token is a terrain name. "Mountain,Distance=2" bans the terrain Mountain with
    // distance 2, and "Category:Water,Distance=3" bans the category Water with distance 3. Each
    // size test comes before the tokens it covers are read.
    if (tokens.size() == 1) {
        name = tokens[0];
    } else if (tokens[0].compare(0, 8, "Category") != 0) {
        name = tokens[0];
        if (tokens.size() > 2 && tokens[1] == "Distance") {
            distance = ParseDefInt(tokens[2].c_str());
        }
    } else {
        category = true;
        name = tokens[1];
        if (tokens.size() > 3 && tokens[2] == "Distance") {
            distance = ParseDefInt(tokens[3].c_str());
        }
    }
    if (category) {
        // The list makes the ban and the map holds its distance, so both must be filled under the
        // same name. When a name is repeated, the later distance replaces the earlier one.
        m_CannotBorderCategoryNames.push_back(name);
        m_CategoryNameDistances[name] = distance;
    } else {
        m_CannotBorderTerrainNames.push_back(name);
        m_TerrainNameDistances[name] = distance;
    }
}

void CTerrainType::ParseColour(const char* value, float colour[4])
{
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    ParseIntTriple(value, red, green, blue);
    // Divides without wrapping or clamping, unlike the sub-type colours: 510 gives 2.0, so a light
    // can be brighter than 1.
    const float rgba[4] = {float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f, 1.0f};
    std::copy(rgba, rgba + 4, colour);
    // One flag covers all four colours. Once any of them is set, Save writes the other three with
    // whatever they hold.
    m_HasLightingColors = 1;
}

// Resolves what a type can settle alone, its category rules. Terrain names have to wait until the
// other types are listed. ResolveBorderRules reads the category bans made here, so this has to run
// on each type before it.
int CTerrainType::OnEndLoadData()
{
    // Passes on the first index past this one. The test keeps INT32_MAX + 1 from overflowing.
    if (m_TerrainIndex < INT32_MAX) {
        RaiseNextTerrainIndex(m_TerrainIndex + 1);
    }
    // Only reserves room. The two terrain index lists stay as they are until ResolveBorderRules
    // fills them.
    m_CannotBorderTerrainIndices.reserve(m_CannotBorderTerrainNames.size());
    m_CannotBorderCategories.reserve(m_CannotBorderCategoryNames.size());
    m_MustBorderTerrainIndices.reserve(m_MustBorderTerrainNames.size());
    m_MustBorderCategories.reserve(m_MustBorderCategoryNames.size());

    for (int32_t category = 0; category < TERRAIN_CATEGORY_COUNT; ++category) {
        const char* name = GetTerrainCategoryName(category);
        // The ban is tested first and wins: a category named in both lists is banned and not
        // required.
        if (ContainsNoCase(m_CannotBorderCategoryNames, name)) {
            AppendUnique(m_CannotBorderCategories, category);
            // The table is created at the first ban, so a type without any keeps it empty and
            // GetCategoryBorderDistance answers 0.
            if (m_CategoryBorderDistances.empty()) {
                m_CategoryBorderDistances.assign(TERRAIN_CATEGORY_COUNT, 0);
            }
            m_CategoryBorderDistances[category] = LookUpDistance(m_CategoryNameDistances, name);
        } else if (ContainsNoCase(m_MustBorderCategoryNames, name)) {
            AppendUnique(m_MustBorderCategories, category);
        }
    }
    // Filed under the terrain index, because the neighbour check of another type compares its own
    // order with this one.
    SetTerrainPlacementOrder(m_TerrainIndex, m_PlacementOrder);

    for (CTerrainTypeEnvironmentData* data : m_EnvironmentData) {
        data->OnEndLoadData();
    }
    for (CTerrainSubTypeData* data : m_SubTypeData) {
        data->OnEndLoadData();
    }
    return 1;
}

// Works in four steps: gather the names and categories that rules mention, file the types under
// them, apply each type to its partners, and tidy the resulting lists. The types must have their
// indexes and must have been through OnEndLoadData, or the category bans would be missing.
void CTerrainType::ResolveBorderRules(const std::vector<CTerrainType*>& types)
{
    // Only pairs in which one type names the other, or in which the first
    // bans the second's category, change anything; the indexes find just
    // those, so the cost follows the rules rather than the square of the
    // type count. Pairs are still applied in list order, so the last
    // distance written for a pair is the same as in a walk over every pair.
    // The indexes hold only the names some rule mentions and the categories
    // some type bans: on a big set most types take part in no rule, and
    // filing each of them cost more than applying every pair.
    std::unordered_map<std::string, std::vector<size_t>> namedBy;
    // The first pass creates an empty entry for each banned category and the second fills it with
    // the positions of the types in that category.
    std::unordered_map<int32_t, std::vector<size_t>> byCategory;
    for (size_t at = 0; at < types.size(); ++at) {
        const CTerrainType* type = types[at];
        for (const std::vector<std::string>* names : {&type->m_CannotBorderTerrainNames, &type->m_MustBorderTerrainNames}) {
            for (const std::string& name : *names) {
                namedBy[FoldTerrainName(name)].push_back(at);
            }
        }
        for (int32_t category : type->m_CannotBorderCategories) {
            byCategory.try_emplace(category);
        }
    }
    std::unordered_map<std::string, std::vector<size_t>> byName;
    // By position, the types that name it; null when none does.
    std::vector<const std::vector<size_t>*> namersOf(types.size(), nullptr);
    // Needs a pass of its own: namedBy has to be complete before a type can be tested against it.
    for (size_t at = 0; at < types.size(); ++at) {
        const CTerrainType* type = types[at];
        if (!namedBy.empty()) {
            std::string folded = FoldTerrainName(type->GetInternalName());
            const auto namers = namedBy.find(folded);
            if (namers != namedBy.end()) {
                // The pointer stays good because namedBy is not changed after the first pass.
                namersOf[at] = &namers->second;
                byName[std::move(folded)].push_back(at);
            }
        }
        const auto members = byCategory.find(type->m_Category);
        if (members != byCategory.end()) {
            members->second.push_back(at);
        }
    }
    std::vector<size_t> partners;
    const auto addFound = [&partners](const auto& index, const auto& key) {
        const auto found = index.find(key);
        if (found != index.end()) {
            partners.insert(partners.end(), found->second.begin(), found->second.end());
        }
    };
    for (size_t self = 0; self < types.size(); ++self) {
        CTerrainType* type = types[self];
        partners.clear();
        // Partners come from three sides: types this one names, types that name it, and members of
        // the categories it bans. Where only the other type bans this one's category, the pair is
        // applied in the other type's turn.
        for (const std::vector<std::string>* names : {&type->m_CannotBorderTerrainNames, &type->m_MustBorderTerrainNames}) {
            for (const std::string& name : *names) {
                addFound(byName, FoldTerrainName(name));
            }
        }
        if (namersOf[self] != nullptr) {
            partners.insert(partners.end(), namersOf[self]->begin(), namersOf[self]->end());
        }
        for (int32_t category : type->m_CannotBorderCategories) {
            addFound(byCategory, category);
        }
        if (partners.empty()) {
            continue;
        }
        // One type can turn up by several routes but must be applied once. Ascending positions
        // also give the list order on which the last written distance depends.
        std::sort(partners.begin(), partners.end());
        partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
        for (size_t at : partners) {
            type->ApplyBorderRules(types[at]);
        }
    }
    for (CTerrainType* type : types) {
        // A pair can be applied in both types' turns, and the entries are pushed without a check,
        // so repeats are expected and are removed here.
        SortUnique(type->m_CannotBorderTerrainIndices);
        SortUnique(type->m_MustBorderTerrainIndices);
        // Bans appended their distances in pair order after any kept from an
        // earlier pass; the last written for an index wins, as when each
        // was stored in place.
        std::vector<std::pair<int32_t, int32_t>>& distances = type->m_BorderDistances;
        if (distances.size() < 2) {
            continue;
        }
        // Has to be stable: among equal indexes, the order of writing decides which distance
        // survives.
        std::stable_sort(distances.begin(), distances.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Compacts the list in place, each later entry overwriting the distance of an equal index.
        // (3,1), (5,2), (3,4) is sorted to (3,1), (3,4), (5,2) and ends as (3,4), (5,2).
        size_t kept = 0;
        for (size_t at = 0; at < distances.size(); ++at) {
            if (kept > 0 && distances[kept - 1].first == distances[at].first) {
                distances[kept - 1].second = distances[at].second;
            } else {
                distances[kept++] = distances[at];
            }
        }
        distances.resize(kept);
    }
}

// Settles one pair, strongest rule first: a ban by name from either side, then this type's ban on
// the other's category, then a requirement by name from either side. At most one of them acts in a
// call.
void CTerrainType::ApplyBorderRules(CTerrainType* other)
{
    const char* otherName = other->GetInternalName();
    if (ContainsNoCase(m_CannotBorderTerrainNames, otherName) ||
        ContainsNoCase(other->m_CannotBorderTerrainNames, GetInternalName())) {
        // The larger of the two distances counts, so the result is the same in both turns: 2 on
        // one side and 5 on the other give 5.
        const int32_t distance = std::max(LookUpDistance(m_TerrainNameDistances, otherName),
                                          LookUpDistance(other->m_TerrainNameDistances, GetInternalName()));
        BanEachOther(other, distance);
    } else if (!Contains(m_CannotBorderCategories, other->m_Category)) {
        // Reached only when neither a ban by name nor this type's category ban applies. The
        // requirement is entered on both types, whichever of them declared it.
        if (ContainsNoCase(m_MustBorderTerrainNames, otherName) ||
            ContainsNoCase(other->m_MustBorderTerrainNames, GetInternalName())) {
            m_MustBorderTerrainIndices.push_back(other->m_TerrainIndex);
            other->m_MustBorderTerrainIndices.push_back(m_TerrainIndex);
        }
    } else {
        // Uses this type's distance alone. When both types ban each other's category, the later
        // turn writes its own distance and that one is kept.
        BanEachOther(other, GetCategoryBorderDistance(other->m_Category));
    }
}

// A ban is mutual whichever side declared it, so each type gets the other's index and the same
// distance.
void CTerrainType::BanEachOther(CTerrainType* other, int32_t distance)
{
    // Sorted and made unique once every pair is applied.
    m_CannotBorderTerrainIndices.push_back(other->m_TerrainIndex);
    other->m_CannotBorderTerrainIndices.push_back(m_TerrainIndex);
    // Both are listed types, so their indexes are below the list's count;
    // the distances are sorted once every pair is applied.
    m_BorderDistances.emplace_back(other->m_TerrainIndex, distance);
    other->m_BorderDistances.emplace_back(m_TerrainIndex, distance);
}

HRESULT CTerrainType::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CTerrainType::ClearChildren()
{
    ReleaseAllAndClear(m_EnvironmentData);
    ReleaseAllAndClear(m_SubTypeData);
    ReleaseAllAndClear(m_Modifiers);
    m_LegacyIntegers.reset();
}

// Gives the stored flag as it is. A kind outside the table counts as not passable.
int32_t CTerrainType::IsPassableBy(int32_t movementKind) const
{
    if (movementKind < 0 || movementKind >= NUM_MOVEMENT_KINDS) {
        return 0;
    }
    return m_Passable[movementKind];
}

// Null adds an empty name instead of nothing, so positions stay in step with the calls.
void CTerrainType::AddTerrainName(const char* name)
{
    m_TerrainNames.emplace_back(name != nullptr ? name : "");
}

// The text is borrowed from the list and must not be kept past a change to it.
const char* CTerrainType::GetTerrainNameAt(int32_t index) const
{
    if (index < 0 || index >= int32_t(m_TerrainNames.size())) {
        return nullptr;
    }
    return m_TerrainNames[index].c_str();
}

// Like the three setters after it, raises the shared flag, without which Save would leave the
// colours out.
void CTerrainType::SetAmbientColor(const float colour[4])
{
    std::copy(colour, colour + 4, m_AmbientColor);
    m_HasLightingColors = 1;
}

void CTerrainType::SetDiffuseColor(const float colour[4])
{
    std::copy(colour, colour + 4, m_DiffuseColor);
    m_HasLightingColors = 1;
}

void CTerrainType::SetRimLightColor0(const float colour[4])
{
    std::copy(colour, colour + 4, m_RimLightColor0);
    m_HasLightingColors = 1;
}

void CTerrainType::SetRimLightColor1(const float colour[4])
{
    std::copy(colour, colour + 4, m_RimLightColor1);
    m_HasLightingColors = 1;
}

// Reads the list that ResolveBorderRules fills. Before that has run, no terrain is banned.
bool CTerrainType::CanBorderTerrain(int32_t terrainIndex) const
{
    return !Contains(m_CannotBorderTerrainIndices, terrainIndex);
}

// Knows only the bans this type declares itself. Category bans are made mutual as terrain indexes,
// which CanBorderTerrain covers.
bool CTerrainType::CanBorderCategory(int32_t category) const
{
    return !Contains(m_CannotBorderCategories, category);
}

bool CTerrainType::MustBorderTerrain(int32_t terrainIndex) const
{
    return Contains(m_MustBorderTerrainIndices, terrainIndex);
}

bool CTerrainType::MustBorderCategory(int32_t category) const
{
    return Contains(m_MustBorderCategories, category);
}

int32_t CTerrainType::GetBorderDistance(int32_t terrainIndex) const
{
    const auto found = FindBorderDistance(m_BorderDistances, terrainIndex);
    // The search stops at the first index not below the one asked for, so equality still has to be
    // tested: with entries for 2 and 7, asking for 5 stops at 7 and must give 0.
    return found != m_BorderDistances.end() && found->first == terrainIndex ? found->second : 0;
}

int32_t CTerrainType::GetCategoryBorderDistance(int32_t category) const
{
    // Covers the category -1, and also the empty table of a type that bans no category.
    if (category < 0 || category >= int32_t(m_CategoryBorderDistances.size())) {
        return 0;
    }
    return m_CategoryBorderDistances[category];
}

// Changes this type's side only. An index that belongs to no listed type is ignored.
void CTerrainType::SetBorderDistance(int32_t terrainIndex, int32_t distance)
{
    const int32_t count = GetTerrainTypeCount();
    if (count == 0 || terrainIndex < 0 || terrainIndex >= count) {
        return;
    }
    const auto found = FindBorderDistance(m_BorderDistances, terrainIndex);
    if (found != m_BorderDistances.end() && found->first == terrainIndex) {
        found->second = distance;
    } else {
        // Inserted at the place the search returned, which keeps the list sorted for the next
        // lookup.
        m_BorderDistances.emplace(found, terrainIndex, distance);
    }
}

// True when no required neighbour is missing. checkCategories is indexed by category id and says
// which category rules apply at all.
bool CTerrainType::SatisfiesMustBorder(const std::vector<int32_t>& neighbourCategories,
                                       const std::vector<int32_t>& neighbourTerrainIndices,
                                       const std::vector<int32_t>& checkCategories) const
{
    for (int32_t category : m_MustBorderCategories) {
        // A category whose entry is 0, or that lies past the end of the list, is not demanded.
        const bool checked = category >= 0 && category < int32_t(checkCategories.size()) &&
                             checkCategories[category] != 0;
        if (checked && !Contains(neighbourCategories, category)) {
            return false;
        }
    }
    // Unsigned: a placement order of -1 is placed last.
    const uint32_t ownOrder = uint32_t(GetTerrainPlacementOrder(m_TerrainIndex));
    for (int32_t terrainIndex : m_MustBorderTerrainIndices) {
        // A terrain placed later than this one is not demanded. With an own order of 3, a required
        // terrain of order 5 is passed over, while one of order 2 must be among the neighbours.
        // Order -1 turns into 4294967295, so it is demanded only by types whose order is -1 too.
        if (uint32_t(GetTerrainPlacementOrder(terrainIndex)) <= ownOrder &&
            !Contains(neighbourTerrainIndices, terrainIndex)) {
            return false;
        }
    }
    return true;
}

// When this is false CheckNeighbourhood is true for any neighbours, so a caller can spare itself
// collecting them.
bool CTerrainType::HasNeighbourhoodRules() const
{
    return !m_MustBorderCategories.empty() || !m_MustBorderTerrainIndices.empty();
}

bool CTerrainType::CheckNeighbourhood(const std::vector<int32_t>& neighbourCategories,
                                      const std::vector<int32_t>& neighbourTerrainIndices,
                                      const std::vector<int32_t>& categoryTileCounts) const
{
    // The tile counts double as the list of categories to check: a category with no tiles has
    // count 0, and its rule is waived.
    return SatisfiesMustBorder(neighbourCategories, neighbourTerrainIndices, categoryTileCounts);
}

// The first record of that environment wins. It comes with an added reference that the caller must
// release, as the methods further down do.
CTerrainTypeEnvironmentData* CTerrainType::GetEnvironmentData(int32_t environment) const
{
    for (CTerrainTypeEnvironmentData* data : m_EnvironmentData) {
        if (data->GetEnvironment() == environment) {
            data->AddRef();
            return data;
        }
    }
    return nullptr;
}

CTerrainTypeEnvironmentData* CTerrainType::GetEnvironmentDataAt(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_EnvironmentData.size()) {
        return nullptr;
    }
    // Carries the same duty to release as GetEnvironmentData.
    m_EnvironmentData[size_t(index)]->AddRef();
    return m_EnvironmentData[size_t(index)];
}

// Compares the indexes that the records resolve in their OnEndLoadData. Asking for -1 would return
// the first record whose name matched no terrain.
CTerrainSubTypeData* CTerrainType::GetSubTerrainEntry(int32_t subTerrainIndex) const
{
    for (CTerrainSubTypeData* data : m_SubTypeData) {
        if (data->GetSubTerrainIndex() == subTerrainIndex) {
            data->AddRef();
            return data;
        }
    }
    return nullptr;
}

int32_t CTerrainType::GetNumPropsForEnvironment(int32_t environment) const
{
    CTerrainTypeEnvironmentData* data = GetEnvironmentData(environment);
    if (data == nullptr) {
        return 0;
    }
    // Taken before the Release, so that the record is not touched once the reference is given
    // back.
    const int32_t count = data->GetNumProps();
    data->Release();
    return count;
}

const char* CTerrainType::ChooseRandomProp(int32_t environment) const
{
    CTerrainTypeEnvironmentData* data = GetEnvironmentData(environment);
    if (data == nullptr) {
        return nullptr;
    }
    // The record outlives the call: the type holds it.
    const char* prop = data->ChooseRandomProp();
    data->Release();
    return prop;
}

bool CTerrainType::HasPropForEnvironment(int32_t environment, const char* name) const
{
    CTerrainTypeEnvironmentData* data = GetEnvironmentData(environment);
    if (data == nullptr) {
        return false;
    }
    const bool found = data->HasProp(name);
    data->Release();
    return found;
}

// Looks only at the type's own modifiers. Whether an environment or the campaign lets them count
// is for GrantsResourceYields to decide.
bool CTerrainType::HasResourceModifiers() const
{
    for (const COrvaneGameModifier* modifier : m_Modifiers) {
        if (platform::EqualsNoCase(modifier->ModType, RESOURCE_MOD_TYPE)) {
            return true;
        }
    }
    return false;
}

void CTerrainType::CollectResourceModifiers(std::vector<COrvaneGameModifier*>& out) const
{
    CollectModifiersOfModType(RESOURCE_MOD_TYPE, out, m_Modifiers);
}

// Needs three things: an environment record that grants yields, a campaign that does not withhold
// the fertile land, and at least one resource modifier. The cheap flags are tested before the
// modifier list is searched.
bool CTerrainType::GrantsResourceYields(int32_t environment) const
{
    CTerrainTypeEnvironmentData* data = GetEnvironmentData(environment);
    if (data == nullptr) {
        return false;
    }
    const bool grants = data->GrantsTileYields() != 0;
    data->Release();
    if (!grants || IsFertileLandWithheld()) {
        return false;
    }
    return HasResourceModifiers();
}

// Appends to out without emptying it, and each modifier added carries a reference for the caller
// to release. Withheld fertile land removes only the grain here, while in GrantsResourceYields it
// ends the matter altogether.
void CTerrainType::CollectTileYieldModifiers(int32_t environment, std::vector<COrvaneGameModifier*>& out) const
{
    // The tutorial's cities are set up by hand: tiles add nothing to them.
    if (GetGameContext().IsTutorialCampaign()) {
        return;
    }
    CTerrainTypeEnvironmentData* data = GetEnvironmentData(environment);
    if (data == nullptr) {
        return;
    }
    const bool grants = data->GrantsTileYields() != 0;
    data->Release();
    if (!grants) {
        return;
    }
    // Asked once before the loop, as the answer is the same for each modifier.
    const bool withholdGrain = IsFertileLandWithheld();
    for (COrvaneGameModifier* modifier : m_Modifiers) {
        if (!platform::EqualsNoCase(modifier->ModType, RESOURCE_MOD_TYPE)) {
            continue;
        }
        if (withholdGrain && platform::EqualsNoCase(modifier->Attribute, GRAIN_YIELD_ATTRIBUTE)) {
            continue;
        }
        modifier->AddRef();
        out.push_back(modifier);
    }
}

bool CTerrainType::GetCityDefenseAdjustment(const char* filter, float& add, float& mul, float& add2) const
{
    // Neutral values, nothing added and a factor of 1, so the caller's old contents are discarded
    // and a type without a matching modifier changes nothing.
    add = 0.0f;
    mul = 1.0f;
    add2 = 0.0f;
    return AccumulateModifierValues(m_Modifiers, "City", "AdjustDefendingUnit", add, mul, add2, filter);
}
