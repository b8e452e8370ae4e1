/*
 * Fills, stores and queries the look of one terrain lying inside another. XML elements arrive one
 * by one through SetField, which finds the tag in a table and switches on its number;
 * OnEndLoadData then turns the sub-terrain name into an index. Load and Save carry the fields
 * through a binary archive in one fixed order, so a change to either needs its match in the other.
 * The prop list has a cached weight total with a dirty flag: adding a prop sets the flag, and the
 * next draw recomputes the total.
 */
#include "game/Defs/Terrain/TerrainSubTypeData.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace
{
// Archive versions from which the record carries these fields.
constexpr int32_t SUB_TYPE_VERSION_OBJECT_GRAPHIC = 193;   // stored when the version is above 192
constexpr int32_t VERSION_CLOTH_MAP_COLOR = 190;
constexpr size_t MAX_PROP_TEXT = 255;

// Switch labels for SetSubTypeField only. They are not archived, so their numbers may change
// freely.
enum ESubTypeTag
{
    TAG_SUB_TERRAIN,
    TAG_TERRAIN_OBJECT_TYPE,
    TAG_TEXTURE,
    TAG_TEXTURE_WEIGHT,
    TAG_NUM_PROPS_HI,
    TAG_NUM_PROPS_LO,
    TAG_TERRAIN_PROP_DATA,
    TAG_TACTICAL_MAP,
    TAG_TACTICAL_MAP_FORTIFY,
    TAG_DISTANCE_FOG_COLOR,
    TAG_TACTICAL_DISTANCE_FOG_COLOR,
    TAG_CLOTH_MAP_COLOR,
    TAG_TERRAIN_OBJECT_GRAPHIC,
};

// Built once, on first use, and only read afterwards. Keyed by views of the
// literals: a look-up measures and hashes the name once and builds no text.
const std::unordered_map<std::string_view, int32_t>& GetSubTypeTagTable()
{
    static const std::unordered_map<std::string_view, int32_t> table = {
        {"SubTerrain", TAG_SUB_TERRAIN},
        {"TerrainObjectType", TAG_TERRAIN_OBJECT_TYPE},
        {"Texture", TAG_TEXTURE},
        {"TextureWeight", TAG_TEXTURE_WEIGHT},
        {"NumPropsHi", TAG_NUM_PROPS_HI},
        {"NumPropsLo", TAG_NUM_PROPS_LO},
        {"TerrainPropData", TAG_TERRAIN_PROP_DATA},
        {"TacticalMap", TAG_TACTICAL_MAP},
        {"TacticalMapFortify", TAG_TACTICAL_MAP_FORTIFY},
        {"DistanceFogColor", TAG_DISTANCE_FOG_COLOR},
        {"TacticalDistanceFogColor", TAG_TACTICAL_DISTANCE_FOG_COLOR},
        {"ClothMapColor", TAG_CLOTH_MAP_COLOR},
        {"TerrainObjectGraphic", TAG_TERRAIN_OBJECT_GRAPHIC},
    };
    return table;
}

// "R, G, B" integers, each taken modulo 256, as a colour with alpha 1.
void ParseSubTypeColour(const char* value, float colour[4])
{
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    ParseIntTriple(value, red, green, blue);
    // The added 256 brings the remainder of a negative number back into range: -1 % 256 is -1,
    // which ends as 255. 300 ends as 44.
    colour[0] = float(((red % 256) + 256) % 256) / 255.0f;
    colour[1] = float(((green % 256) + 256) % 256) / 255.0f;
    colour[2] = float(((blue % 256) + 256) % 256) / 255.0f;
    colour[3] = 1.0f;
}

void WriteColour(CSaveArchive* archive, const float colour[4])
{
    for (int i = 0; i < 4; ++i) {
        archive->WriteFloat(colour[i]);
    }
}

void ReadColour(CSaveArchive* archive, float colour[4])
{
    for (int i = 0; i < 4; ++i) {
        colour[i] = archive->ReadFloat();
    }
}
} // namespace

CTerrainSubTypeData::CTerrainSubTypeData()
{
    // Owned by its terrain type alone: the last release frees it.
    SetKeepAlive(0);
}

CTerrainSubTypeData::~CTerrainSubTypeData() = default;

// Reads the fields in the order Save writes them. The stream does not mark its fields, so one step
// out of place would misread all that follows. A field newer than the record's version keeps the
// value it has.
int CTerrainSubTypeData::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    archive->ReadString(m_SubTerrainName);
    m_SubTerrainIndex = archive->ReadInt32();
    archive->ReadString(m_TerrainObjectType);
    archive->ReadString(m_Texture);
    archive->ReadString(m_FurtherText);
    if (version >= SUB_TYPE_VERSION_OBJECT_GRAPHIC) {
        archive->ReadString(m_TerrainObjectGraphic);
    }
    m_TextureWeight = archive->ReadFloat();
    ReadColour(archive, m_DistanceFogColor);
    ReadColour(archive, m_TacticalDistanceFogColor);
    if (version >= VERSION_CLOTH_MAP_COLOR) {
        ReadColour(archive, m_ClothMapColor);
    }
    // The flag and the total further down belong together: a record saved with the flag at 0 is
    // drawn from with its stored total, without a recount.
    m_WeightsDirty = archive->ReadInt32();
    m_NumPropsHi = archive->ReadInt32();
    m_NumPropsLo = archive->ReadInt32();
    m_TotalPropWeight = archive->ReadInt32();
    // A prop is at least its name's length word and its weight.
    const uint32_t propCount = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < propCount && !archive->HasError(); ++i) {
        STerrainPropData prop;
        archive->ReadString(prop.m_PropModelName);
        prop.m_Weight = archive->ReadInt32();
        m_Props.push_back(prop);
    }
    // Both lists share one layout, the plain maps first and the fortified ones second, as in Save.
    for (std::vector<std::string>* list : {&m_TacticalMaps, &m_FortifiedTacticalMaps}) {
        const uint32_t count = archive->ReadCount(sizeof(int32_t));
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            std::string name;
            archive->ReadString(name);
            list->push_back(name);
        }
    }
    return archive->HasError() ? 0 : 1;
}

// Writes every field without regard to a version; only Load has version tests. m_FurtherText,
// which no tag fills, is carried along too.
int CTerrainSubTypeData::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_SubTerrainName);
    archive->WriteInt32(m_SubTerrainIndex);
    archive->WriteString(m_TerrainObjectType);
    archive->WriteString(m_Texture);
    archive->WriteString(m_FurtherText);
    archive->WriteString(m_TerrainObjectGraphic);
    archive->WriteFloat(m_TextureWeight);
    WriteColour(archive, m_DistanceFogColor);
    WriteColour(archive, m_TacticalDistanceFogColor);
    WriteColour(archive, m_ClothMapColor);
    archive->WriteInt32(m_WeightsDirty);
    archive->WriteInt32(m_NumPropsHi);
    archive->WriteInt32(m_NumPropsLo);
    archive->WriteInt32(m_TotalPropWeight);
    // The count comes first, then a name and a weight for each prop, which is the least size Load
    // passes to ReadCount.
    archive->WriteInt32(int32_t(m_Props.size()));
    for (const STerrainPropData& prop : m_Props) {
        archive->WriteString(prop.m_PropModelName);
        archive->WriteInt32(prop.m_Weight);
    }
    archive->WriteStringVector(m_TacticalMaps);
    archive->WriteStringVector(m_FortifiedTacticalMaps);
    return 1;
}

CDataDefObject* CTerrainSubTypeData::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CTerrainSubTypeData::AddChild(CDataDefObject* child)
{
    return 0;
}

int CTerrainSubTypeData::SetField(const char* name, const char* value)
{
    return SetSubTypeField(name, value);
}

// Kept apart from SetField so that a derived class can offer a tag to these fields from its own
// SetField.
int CTerrainSubTypeData::SetSubTypeField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    const std::unordered_map<std::string_view, int32_t>& table = GetSubTypeTagTable();
    const auto found = table.find(std::string_view(name));
    if (found == table.end()) {
        return 0;
    }
    // Null becomes an empty text. The list tags still append an entry for it: an empty map name,
    // or a nameless prop of weight 0.
    const char* text = value != nullptr ? value : "";
    switch (found->second) {
    case TAG_SUB_TERRAIN:
        m_SubTerrainName = text;
        break;
    case TAG_TERRAIN_OBJECT_TYPE:
        m_TerrainObjectType = text;
        break;
    case TAG_TEXTURE:
        m_Texture = text;
        break;
    case TAG_TEXTURE_WEIGHT:
        m_TextureWeight = ParseDefFloat(text);
        break;
    case TAG_NUM_PROPS_HI:
        m_NumPropsHi = ParseDefInt(text);
        break;
    case TAG_NUM_PROPS_LO:
        m_NumPropsLo = ParseDefInt(text);
        break;
    case TAG_TERRAIN_PROP_DATA:
        ParsePropData(text);
        break;
    case TAG_TACTICAL_MAP:
        m_TacticalMaps.emplace_back(text);
        break;
    case TAG_TACTICAL_MAP_FORTIFY:
        m_FortifiedTacticalMaps.emplace_back(text);
        break;
    case TAG_DISTANCE_FOG_COLOR:
        ParseSubTypeColour(text, m_DistanceFogColor);
        break;
    case TAG_TACTICAL_DISTANCE_FOG_COLOR:
        ParseSubTypeColour(text, m_TacticalDistanceFogColor);
        break;
    case TAG_CLOTH_MAP_COLOR:
        ParseSubTypeColour(text, m_ClothMapColor);
        break;
    case TAG_TERRAIN_OBJECT_GRAPHIC:
        m_TerrainObjectGraphic = text;
        break;
    default:
        return 0;
    }
    return 1;
}

int CTerrainSubTypeData::OnEndLoadData()
{
    // Left until loading ends because the terrain type named here may be read after this record.
    m_SubTerrainIndex = GetTerrainTypeIndexByName(m_SubTerrainName.c_str());
    return 1;
}

HRESULT CTerrainSubTypeData::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CTerrainSubTypeData::SetTacticalDistanceFogColor(const float colour[4])
{
    std::copy(colour, colour + 4, m_TacticalDistanceFogColor);
}

void CTerrainSubTypeData::SetClothMapColor(const float colour[4])
{
    std::copy(colour, colour + 4, m_ClothMapColor);
}

// "OakTree,5" adds OakTree with weight 5. Spaces around the name are kept, so "OakTree ,5" gives a
// name that ends in a space.
void CTerrainSubTypeData::ParsePropData(const char* text)
{
    if (text == nullptr) {
        return;
    }
    // The limit covers the whole text, name and weight together, so a weight beyond it is lost.
    const std::string_view value(text, strnlen(text, MAX_PROP_TEXT));
    STerrainPropData prop;
    const size_t comma = value.find(',');
    prop.m_PropModelName = value.substr(0, comma);
    // A value without a comma names the prop with weight 0: it is listed but
    // never drawn. The weight is read from a copy of its own, which ends
    // where the value is cut.
    if (comma != std::string_view::npos) {
        const std::string weight(value.substr(comma + 1));
        prop.m_Weight = ParseDefInt(weight.c_str());
    }
    m_Props.push_back(std::move(prop));
    // The cached total no longer fits the list; ChooseRandomProp recounts before its next draw.
    m_WeightsDirty = 1;
}

void CTerrainSubTypeData::RecomputePropWeights()
{
    // Only positive weights count: a negative one would shrink the total
    // and shift every later prop's share, or make the draw's modulus
    // negative.
    int64_t total = 0;
    for (const STerrainPropData& prop : m_Props) {
        if (prop.m_Weight > 0) {
            total += prop.m_Weight;
        }
    }
    // Summed in 64 bits and then capped: two weights of 2000000000 make 4000000000, which is
    // stored as 2147483647.
    m_TotalPropWeight = total > INT32_MAX ? INT32_MAX : int32_t(total);
    m_WeightsDirty = 0;
}

// Draws by a running sum. Weights 3, 0 and 5 total 8: rolls 0 to 2 give the first prop and 3 to 7
// the third. The text returned belongs to m_Props and must not be kept past a change of that list.
const char* CTerrainSubTypeData::ChooseRandomProp()
{
    if (m_Props.empty()) {
        return nullptr;
    }
    if (m_WeightsDirty != 0) {
        RecomputePropWeights();
    }
    // Also guards the modulus below, which would divide by zero.
    if (m_TotalPropWeight <= 0) {
        return nullptr;
    }
    const int32_t roll = platform::CrtRand() % m_TotalPropWeight;
    int64_t sum = 0;
    for (const STerrainPropData& prop : m_Props) {
        // Has to skip the same props that RecomputePropWeights leaves out, or the running sum
        // would not match the total.
        if (prop.m_Weight <= 0) {
            continue;
        }
        sum += prop.m_Weight;
        if (sum > roll) {
            return prop.m_PropModelName.c_str();
        }
    }
    // Reached only when the total exceeds what the weights add up to, as a total taken from a
    // record can.
    return nullptr;
}

bool CTerrainSubTypeData::HasProp(const char* name) const
{
    if (name == nullptr) {
        return false;
    }
    for (const STerrainPropData& prop : m_Props) {
        if (platform::EqualsNoCase(prop.m_PropModelName, name)) {
            return true;
        }
    }
    return false;
}
