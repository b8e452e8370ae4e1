/*
 * Holds a map stamp, a reusable piece of map made of tiles, objects, rivers and starting
 * locations, and moves it between definition text, saved archives and XML. Text arrives through
 * SetField, while child records are made by CreateChild and stored by AddChild; OnEndLoadData then
 * finishes the children and sorts the objects. Save and Load share one fixed field order, and
 * WriteXMLElement uses the element names SetField reads. Load and SetContents both gather the new
 * contents first, then call Clear, then take over the tiles, so that old tiles lose their owner
 * before new ones gain it.
 */
#include "game/Map/MapStamp.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/StringUtils.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/ObjectKindOrdering.h"
#include "game/Map/MapRiverData.h"
#include "game/Map/MapStampNames.h"
#include "game/Map/MapTileInfo.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <system_error>

namespace
{
// These values index MAP_STAMP_TAG_NAMES and select the case in SetField. They are not stored, so
// they may be renumbered as long as the name table follows the same order.
enum EMapStampTag : int32_t
{
    MAP_STAMP_TAG_DISPLAY_NAME,
    MAP_STAMP_TAG_IS_CORE,
    MAP_STAMP_TAG_FREQUENCY,
    MAP_STAMP_TAG_STYLE,
    MAP_STAMP_TAG_RULES,
    MAP_STAMP_TAG_TILE_WIDTH,
    MAP_STAMP_TAG_TILE_HEIGHT,
    MAP_STAMP_TAG_STARTING_LOCATION,
    MAP_STAMP_TAG_COUNT
};

// In the order of EMapStampTag. A tag added there without a name here leaves a null pointer, from
// which MapStampTagIndex would build a std::string.
const char* const MAP_STAMP_TAG_NAMES[MAP_STAMP_TAG_COUNT] = {
    "DisplayName", "IsCore", "Frequency", "Style", "Rules", "TileWidth", "TileHeight", "StartingLocation",
};

// The kind elements, by kind.
const char* const MAP_STAMP_KIND_NAMES[2] = {"Wildlands", "LandBridge"};

// The archive version from which the kind travels; before version 4 a
// stamp stored one style index instead of its style names.
constexpr int32_t MAP_STAMP_KIND_VERSION = 23;
constexpr int32_t MAP_STAMP_STYLE_NAMES_VERSION = 3;
// The least each stored entry takes, to bound the counts read.
constexpr size_t MAP_STAMP_MIN_CHILD_BYTES = 12;
constexpr size_t MAP_STAMP_MIN_STYLE_BYTES = 4;

// The rule bits the editing rules group.
constexpr uint32_t MAP_STAMP_TERRAIN_BITS = 0x3FEu;
// As bit numbers: 0x3FE is bits 1 to 9, 0xF0000 is bits 16 to 19, and 0x3FF is bits 0 to 9.
constexpr uint32_t MAP_STAMP_SIZE_BITS = 0xF0000u;
constexpr uint32_t MAP_STAMP_ANY_OR_TERRAIN_BITS = 0x3FFu;

// Built on the first call and only read afterwards. The transparent comparison std::less<> lets
// SetField look up a C string without making a std::string of it.
const std::map<std::string, int32_t, std::less<>>& MapStampTagIndex()
{
    static const std::map<std::string, int32_t, std::less<>> index = [] {
        std::map<std::string, int32_t, std::less<>> built;
        for (int32_t i = 0; i < MAP_STAMP_TAG_COUNT; ++i) {
            built.emplace(MAP_STAMP_TAG_NAMES[i], i);
        }
        return built;
    }();
    return index;
}

// Exact, case-sensitive match; the name must not be null. Any other text gives KIND_NONE,
// including the empty string that Save writes for a stamp without a kind.
int32_t MapStampKindByName(const char* name)
{
    for (int32_t kind = 0; kind < 2; ++kind) {
        if (std::strcmp(name, MAP_STAMP_KIND_NAMES[kind]) == 0) {
            return kind;
        }
    }
    return CMapStamp::KIND_NONE;
}

// Matches on the name hash alone, and the first child with that hash wins. The result carries a
// reference that the caller has to release.
template <class T>
T* FindMapStampChild(const std::vector<SmartPtr<T>>& list, const char* name)
{
    const int32_t hash = HashDefName(name);
    for (const SmartPtr<T>& child : list) {
        if (child->GetNameHash() == hash) {
            child->AddRef();
            return child.Get();
        }
    }
    return nullptr;
}

// Compares pointers, not names: adding the same object twice keeps one entry and still reports
// success, while two objects with equal names are both kept.
template <class T>
int AdoptMapStampChild(std::vector<SmartPtr<T>>& list, T* child)
{
    for (const SmartPtr<T>& held : list) {
        if (held.Get() == child) {
            return 1;
        }
    }
    list.emplace_back(child);
    return 1;
}

// An element of the stamp that names a child record of its own.
pugi::xml_node AddMapStampChildElement(CXMLFileCreator& writer, pugi::xml_node parent, const char* tag)
{
    return writer.AddElement(parent, tag);
}
} // namespace

CMapStamp::CMapStamp() = default;

CMapStamp::~CMapStamp()
{
    Clear();
}

// The order of the writes is the format: Load reads the same sequence, so a field added or moved
// here needs the matching change there, under a version test. The results of the children's Save
// are not looked at; the archive's error state decides the return value.
int CMapStamp::Save(CSaveArchive* archive)
{
    if (archive == nullptr || !CDataDefObject::Save(archive)) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteInt32(m_Reserved);
    archive->WriteInt32(m_IsCore);
    archive->WriteInt32(m_Frequency);
    archive->WriteUInt32(m_Rules);
    archive->WriteInt32(int32_t(m_Styles.size()));
    for (int32_t style : m_Styles) {
        // Names rather than indexes, so a stored stamp does not depend on the order of the style
        // table. Load turns them back into indexes.
        archive->WriteCString(GetStampStyleName(style));
    }
    archive->WriteInt32(m_PlacedCount);
    archive->WriteInt32(m_TileWidth);
    archive->WriteInt32(m_TileHeight);
    archive->WriteInt32(int32_t(m_Tiles.size()));
    for (const SmartPtr<CMapTileInfo>& tile : m_Tiles) {
        tile->Save(archive);
    }
    archive->WriteInt32(int32_t(m_Objects.size()));
    for (const SmartPtr<CGameObjectCreationParams>& object : m_Objects) {
        object->Save(archive);
    }
    archive->WriteInt32(int32_t(m_Rivers.size()));
    for (const SmartPtr<CMapRiverData>& river : m_Rivers) {
        river->Save(archive);
    }
    archive->WriteInt32(int32_t(m_Starts.size()));
    for (const SMapStampStart& start : m_Starts) {
        archive->WriteInt32(start.x);
        archive->WriteInt32(start.y);
        archive->WriteInt32(start.player);
    }
    // Both strings are written even without a kind, because Load reads two strings whatever the
    // first one says.
    archive->WriteCString(m_Kind == KIND_NONE ? "" : MAP_STAMP_KIND_NAMES[m_Kind]);
    archive->WriteString(m_KindText);
    return archive->HasError() ? 0 : 1;
}

int CMapStamp::Load(CSaveArchive* archive)
{
    if (archive == nullptr || !CDataDefObject::Load(archive)) {
        return 0;
    }
    // Everything is read into a second stamp first: a stamp cut short keeps
    // what it held.
    std::string displayName;
    archive->ReadString(displayName);
    const int32_t reserved = archive->ReadInt32();
    const int32_t isCore = archive->ReadInt32();
    const int32_t frequency = archive->ReadInt32();
    const uint32_t rules = archive->ReadUInt32();
    std::set<int32_t> styles;
    // Up to version 3 there is a single index and no count. An index outside the table is dropped,
    // which leaves the stamp without a style.
    if (archive->GetVersion() <= MAP_STAMP_STYLE_NAMES_VERSION) {
        const int32_t style = archive->ReadInt32();
        if (style >= 0 && style < STYLE_COUNT) {
            styles.insert(style);
        }
    } else {
        // The count is checked against the least size of an entry, and the loop also stops at the
        // first error, so a damaged count does not keep it running.
        const uint32_t styleCount = archive->ReadCount(MAP_STAMP_MIN_STYLE_BYTES);
        for (uint32_t i = 0; i < styleCount && !archive->HasError(); ++i) {
            std::string name;
            archive->ReadString(name);
            const int32_t style = GetStampStyleIndex(name.c_str());
            // A style name the game does not know is skipped and the rest of the stamp still
            // loads.
            if (style >= 0) {
                styles.insert(style);
            }
        }
    }
    const int32_t placedCount = archive->ReadInt32();
    const int32_t width = archive->ReadInt32();
    const int32_t height = archive->ReadInt32();

    std::vector<SmartPtr<CMapTileInfo>> tiles;
    const uint32_t tileCount = archive->ReadCount(MAP_STAMP_MIN_CHILD_BYTES);
    for (uint32_t i = 0; i < tileCount && !archive->HasError(); ++i) {
        SmartPtr<CMapTileInfo> tile(new CMapTileInfo());
        if (tile->Load(archive) == 0) {
            // Marking the archive matters: the break only leaves this loop, and it is the error
            // state that skips the later loops and makes the final test reject the record. Without
            // it a shortened tile list could be accepted. Objects and rivers below work the same
            // way.
            archive->SetError("a map stamp tile could not be read");
            break;
        }
        tiles.push_back(tile);
    }
    std::vector<SmartPtr<CGameObjectCreationParams>> objects;
    const uint32_t objectCount = archive->ReadCount(MAP_STAMP_MIN_CHILD_BYTES);
    for (uint32_t i = 0; i < objectCount && !archive->HasError(); ++i) {
        SmartPtr<CGameObjectCreationParams> object(new CGameObjectCreationParams());
        if (object->Load(archive) == 0) {
            archive->SetError("a map stamp object could not be read");
            break;
        }
        objects.push_back(object);
    }
    std::vector<SmartPtr<CMapRiverData>> rivers;
    const uint32_t riverCount = archive->ReadCount(MAP_STAMP_MIN_CHILD_BYTES);
    for (uint32_t i = 0; i < riverCount && !archive->HasError(); ++i) {
        SmartPtr<CMapRiverData> river(new CMapRiverData());
        if (river->Load(archive) == 0) {
            archive->SetError("a map stamp river could not be read");
            break;
        }
        rivers.push_back(river);
    }
    std::vector<SMapStampStart> starts;
    // A start is three 32-bit numbers, exactly the 12 bytes given as the minimum.
    const uint32_t startCount = archive->ReadCount(MAP_STAMP_MIN_CHILD_BYTES);
    for (uint32_t i = 0; i < startCount && !archive->HasError(); ++i) {
        SMapStampStart start;
        start.x = archive->ReadInt32();
        start.y = archive->ReadInt32();
        start.player = archive->ReadInt32();
        starts.push_back(start);
    }
    int32_t kind = KIND_NONE;
    std::string kindText;
    // The test is strictly greater: an archive at version 23 is read without the two strings and
    // the stamp gets no kind, while one at version 24 has them read.
    if (archive->GetVersion() > MAP_STAMP_KIND_VERSION) {
        std::string kindName;
        archive->ReadString(kindName);
        archive->ReadString(kindText);
        kind = MapStampKindByName(kindName.c_str());
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CMapStamp::Load: stamp '%s' could not be read", GetInternalName());
        return 0;
    }

    // Clear detaches the old tiles and also zeroes the reserved value and the tile sizes, so it
    // has to come before the assignments. It leaves the name, rules, styles, placed count and kind
    // alone; those are replaced one by one here.
    Clear();
    m_DisplayName = std::move(displayName);
    m_Reserved = reserved;
    m_IsCore = isCore;
    m_Frequency = frequency;
    m_Rules = rules;
    m_Styles = std::move(styles);
    m_PlacedCount = placedCount;
    m_TileWidth = width;
    m_TileHeight = height;
    for (const SmartPtr<CMapTileInfo>& tile : tiles) {
        tile->SetOwnerStamp(this);
    }
    m_Tiles = std::move(tiles);
    m_Objects = std::move(objects);
    m_Rivers = std::move(rivers);
    m_Starts = std::move(starts);
    m_Kind = kind;
    // Text without a recognised kind is dropped, the same rule SetKind keeps.
    m_KindText = kind == KIND_NONE ? std::string() : std::move(kindText);
    return 1;
}

// The tag picks the list and the name the entry in it. A found child comes back with a reference
// added for the caller; an unknown or null tag gives null.
CDataDefObject* CMapStamp::FindChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (std::strcmp(tag, CMapTileInfo::TAG) == 0) {
        return FindMapStampChild(m_Tiles, name);
    }
    if (std::strcmp(tag, CGameObjectCreationParams::TAG) == 0) {
        return FindMapStampChild(m_Objects, name);
    }
    if (std::strcmp(tag, CMapRiverData::TAG) == 0) {
        return FindMapStampChild(m_Rivers, name);
    }
    return nullptr;
}

// Sorts the child into its list by its real type. Returns 0 for null or for a type the stamp does
// not hold, and 1 otherwise, even when the child was already there.
int CMapStamp::AddChild(CDataDefObject* child)
{
    if (auto* tile = dynamic_cast<CMapTileInfo*>(child)) {
        // A tile that belonged to another stamp is taken over here but stays in that stamp's list;
        // Clear there sees the changed owner and leaves it alone.
        if (tile->GetOwnerStamp() != this) {
            tile->SetOwnerStamp(this);
        }
        return AdoptMapStampChild(m_Tiles, tile);
    }
    if (auto* object = dynamic_cast<CGameObjectCreationParams*>(child)) {
        return AdoptMapStampChild(m_Objects, object);
    }
    if (auto* river = dynamic_cast<CMapRiverData*>(child)) {
        return AdoptMapStampChild(m_Rivers, river);
    }
    return 0;
}

// Only makes the record: it joins the stamp when it is passed to AddChild. The caller owns the
// reference added here. Null for an unknown tag or when memory runs out.
CDataDefObject* CMapStamp::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    CDataDefObject* child = nullptr;
    if (std::strcmp(tag, CMapTileInfo::TAG) == 0) {
        child = new (std::nothrow) CMapTileInfo();
    } else if (std::strcmp(tag, CGameObjectCreationParams::TAG) == 0) {
        child = new (std::nothrow) CGameObjectCreationParams();
    } else if (std::strcmp(tag, CMapRiverData::TAG) == 0) {
        child = new (std::nothrow) CMapRiverData();
    }
    if (child == nullptr) {
        return nullptr;
    }
    child->AddRef();
    if (name != nullptr && name[0] != '\0') {
        child->SetInternalName(name, 1);
    }
    return child;
}

// Returns 1 when the name was recognised, whatever the value held, and 0 otherwise. Style and
// StartingLocation add to what is there, so they may be repeated; for the other fields the last
// value wins.
int CMapStamp::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (value == nullptr) {
        value = "";
    }
    const std::map<std::string, int32_t, std::less<>>& index = MapStampTagIndex();
    const auto found = index.find(name);
    if (found == index.end()) {
        // A kind has no fixed tag: the element's own name is the kind and its value the text. An
        // element "Wildlands" with the value "abc" sets that kind with the text "abc".
        const int32_t kind = MapStampKindByName(name);
        if (kind == KIND_NONE) {
            return 0;
        }
        SetKind(kind, value);
        return 1;
    }
    switch (found->second) {
    case MAP_STAMP_TAG_DISPLAY_NAME: m_DisplayName = value; break;
    case MAP_STAMP_TAG_IS_CORE: m_IsCore = ParseDefFlag(value); break;
    case MAP_STAMP_TAG_FREQUENCY: m_Frequency = ParseDefInt(value); break;
    case MAP_STAMP_TAG_STYLE: SetStyleText(value); break;
    // WriteXMLElement writes the rules as a signed number, so a set top bit appears as a negative
    // value; the cast brings the same bits back.
    case MAP_STAMP_TAG_RULES: m_Rules = uint32_t(ParseDefInt(value)); break;
    case MAP_STAMP_TAG_TILE_WIDTH: m_TileWidth = ParseDefInt(value); break;
    case MAP_STAMP_TAG_TILE_HEIGHT: m_TileHeight = ParseDefInt(value); break;
    case MAP_STAMP_TAG_STARTING_LOCATION: ParseStartingLocation(value); break;
    default: return 0;
    }
    return 1;
}

void CMapStamp::SetStyleText(const char* value)
{
    // A number is the style's index, anything else its name.
    const char first = value[0];
    // Only the first character decides, so "2" is index 2, and a name starting with a digit or a
    // sign would be taken as a number too. AddStyle drops whatever falls outside the table.
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        AddStyle(ParseDefInt(value));
        return;
    }
    AddStyle(GetStampStyleIndex(value));
}

// Takes "x,y" or "x,y,player". "3,5" gives x 3 and y 5 and leaves the player at its default; "3"
// alone is reported and adds nothing.
void CMapStamp::ParseStartingLocation(const char* value)
{
    std::vector<std::string> parts;
    SplitDefTokens(value, ",", parts);
    if (parts.size() < 2) {
        EchoDebugMessage("WARNING: CMapStamp: stamp '%s' has a starting location '%s' without x and y; skipped",
                         GetInternalName(), value);
        return;
    }
    SMapStampStart start;
    start.x = ParseDefInt(parts[0].c_str());
    start.y = ParseDefInt(parts[1].c_str());
    if (parts.size() > 2) {
        // Read as an unsigned number, so "-1" and 4294967295 both mean a
        // free location.
        start.player = int32_t(uint32_t(std::strtoul(parts[2].c_str(), nullptr, 10)));
    }
    m_Starts.push_back(start);
}

// Run once all children are in place. Tiles and objects finish their own loading before the
// objects are sorted by the weight of their kind.
int CMapStamp::OnEndLoadData()
{
    for (const SmartPtr<CMapTileInfo>& tile : m_Tiles) {
        tile->OnEndLoadData();
    }
    for (const SmartPtr<CGameObjectCreationParams>& object : m_Objects) {
        object->OnEndLoadData();
    }
    ObjectKindWeights weights;
    InitObjectKindWeights(weights);
    // Stable, so objects of equal weight keep the order in which they were added.
    std::stable_sort(m_Objects.begin(), m_Objects.end(),
                     [&weights](const SmartPtr<CGameObjectCreationParams>& a,
                                const SmartPtr<CGameObjectCreationParams>& b) {
                         return CompareObjectsByKindWeight(weights, a.Get(), b.Get());
                     });
    return 1;
}

HRESULT CMapStamp::WriteXML(const char* path, int overwrite)
{
    if (path == nullptr || path[0] == '\0') {
        return E_FAIL;
    }
    std::error_code error;
    // With the error code form a failed lookup counts as "does not exist" instead of throwing, and
    // the write goes ahead.
    if (overwrite == 0 && std::filesystem::exists(std::filesystem::path(path), error)) {
        return E_FAIL;
    }
    CXMLFileCreator writer("StampTypes");
    pugi::xml_node checksum = writer.AddElement(pugi::xml_node(), "DataChecksum");
    writer.AddAttribute(checksum, nullptr, "NoParse", "1");
    writer.AddTextElement(checksum, "Ignore", "DisplayName");
    writer.AddTextElement(checksum, "Translate", "DisplayName");
    const HRESULT elementResult = WriteXMLElement(&writer, writer.GetRoot());
    if (FAILED(elementResult)) {
        return elementResult;
    }
    // Overwriting is always allowed at this point, since the caller's choice was already applied
    // above.
    const HRESULT saved = writer.Save(path, 1);
    if (FAILED(saved)) {
        EchoDebugMessage("ERROR: CMapStamp::WriteXML: stamp '%s' could not be written to '%s'", GetInternalName(),
                         path);
    }
    return saved;
}

// Also changes the children: those without an internal name are given one built from the stamp's
// name, and they keep it after the write.
HRESULT CMapStamp::WriteXMLElement(CXMLFileCreator* writer, pugi::xml_node parent)
{
    if (writer == nullptr) {
        return E_FAIL;
    }
    pugi::xml_node element = writer->AddElement(parent, TAG);
    writer->AddAttribute(element, nullptr, "InternalName", GetInternalName());
    writer->AddTextElement(element, "DisplayName", m_DisplayName);
    writer->AddBoolElement(element, "IsCore", m_IsCore);
    writer->AddLongElement(element, "Frequency", m_Frequency);
    if (m_Kind != KIND_NONE) {
        // An empty text still names the kind: the element must be there.
        pugi::xml_node kind = writer->AddElement(element, MAP_STAMP_KIND_NAMES[m_Kind]);
        if (!m_KindText.empty()) {
            kind.text().set(m_KindText.c_str());
        }
    }
    // A stamp without styles is written with the name of style 0, so reading the file back gives a
    // stamp that has style 0 rather than none.
    if (m_Styles.empty()) {
        writer->AddTextElement(element, "Style", GetStampStyleName(0));
    }
    for (int32_t style : m_Styles) {
        writer->AddTextElement(element, "Style", GetStampStyleName(style));
    }
    writer->AddLongElement(element, "Rules", int32_t(m_Rules));
    writer->AddLongElement(element, "TileWidth", m_TileWidth);
    writer->AddLongElement(element, "TileHeight", m_TileHeight);
    std::string name;
    for (const SmartPtr<CMapTileInfo>& tile : m_Tiles) {
        if (!tile->HasInternalName()) {
            // For a stamp "Hill", the tile at local 2, 3 becomes "Hill_Tile_2_3".
            FormatString(name, "%s_Tile_%u_%u", GetInternalName(), uint32_t(tile->GetLocalX()),
                         uint32_t(tile->GetLocalY()));
            tile->SetInternalName(name.c_str(), 1);
        }
        tile->WriteXMLElement(writer, AddMapStampChildElement(*writer, element, CMapTileInfo::TAG));
    }
    for (const SmartPtr<CMapRiverData>& river : m_Rivers) {
        if (!river->HasInternalName()) {
            FormatString(name, "%s_River_%u", GetInternalName(), uint32_t(river->GetRiverID()));
            river->SetInternalName(name.c_str(), 1);
        }
        river->WriteXMLElement(writer, AddMapStampChildElement(*writer, element, CMapRiverData::TAG));
    }
    for (const SMapStampStart& start : m_Starts) {
        // The player goes out unsigned: -1 is written as 4294967295, which ParseStartingLocation
        // turns back into -1.
        FormatString(name, "%d,%d,%u", start.x, start.y, uint32_t(start.player));
        writer->AddTextElement(element, "StartingLocation", name);
    }
    for (const SmartPtr<CGameObjectCreationParams>& object : m_Objects) {
        if (!object->HasInternalName()) {
            const SDefVector3& position = object->GetPosition();
            FormatString(name, "%s_%s_%.4f,%.4f,%.4f", GetInternalName(), object->GetObjectType(),
                         double(position.x), double(position.y), double(position.z));
            object->SetInternalName(name.c_str(), 1);
        }
        object->WriteElement(writer, element);
    }
    return S_OK;
}

// Sets one rule and clears those that exclude it. With only bit 3 set (0x8), setting bit 5 gives
// 0x20, or keeps both as 0x28 beside the multiple-categories flag when that is on. That flag
// therefore has to be set before the second terrain. A bit outside the range is ignored.
void CMapStamp::SetUsageFlag(int32_t bit)
{
    if (bit < 0 || bit >= USAGE_BIT_COUNT) {
        return;
    }
    const uint32_t value = 1u << uint32_t(bit);
    if (bit == USAGE_ANY_TERRAIN) {
        m_Rules &= ~MAP_STAMP_TERRAIN_BITS;
    } else if ((value & MAP_STAMP_TERRAIN_BITS) != 0) {
        if (!HasUsageFlag(USAGE_MULTIPLE_TERRAIN_CATEGORIES)) {
            m_Rules &= ~MAP_STAMP_TERRAIN_BITS;
        }
        m_Rules &= ~(1u << USAGE_ANY_TERRAIN);
    } else if (bit == USAGE_CENTER_IN_SPLAT) {
        m_Rules &= ~(1u << USAGE_EDGE_OF_SPLAT);
    } else if (bit == USAGE_EDGE_OF_SPLAT) {
        m_Rules &= ~(1u << USAGE_CENTER_IN_SPLAT);
    } else if ((value & MAP_STAMP_SIZE_BITS) != 0) {
        // One size at a time: 0x10000 followed by bit 17 leaves 0x20000.
        m_Rules &= ~MAP_STAMP_SIZE_BITS;
    }
    m_Rules |= value;
}

void CMapStamp::ClearUsageFlag(int32_t bit)
{
    if (bit < 0 || bit >= USAGE_BIT_COUNT) {
        return;
    }
    m_Rules &= ~(1u << uint32_t(bit));
    // Some terrain rule must remain. When neither the any-terrain bit nor a specific one is left,
    // any-terrain comes back, so clearing it while it stands alone has no effect. Clearing the
    // multiple-categories flag does not remove terrain bits already set.
    if ((m_Rules & MAP_STAMP_ANY_OR_TERRAIN_BITS) == 0) {
        m_Rules |= 1u << USAGE_ANY_TERRAIN;
    }
}

// The range is tested before the shift, since shifting by a negative amount or by 32 or more is
// undefined. Out of range reads as not set.
bool CMapStamp::HasUsageFlag(int32_t bit) const
{
    return bit >= 0 && bit < USAGE_BIT_COUNT && (m_Rules & (1u << uint32_t(bit))) != 0;
}

void CMapStamp::AddStyle(int32_t style)
{
    // The count tables are indexed by style: nothing outside them is kept.
    if (style >= 0 && style < STYLE_COUNT) {
        // A set: adding a style twice changes nothing, and the styles are written in ascending
        // index order.
        m_Styles.insert(style);
    }
}

// Keeps m_Kind either KIND_NONE or a valid index into MAP_STAMP_KIND_NAMES, which Save and
// WriteXMLElement rely on. An unknown kind clears both kind and text.
void CMapStamp::SetKind(int32_t kind, const char* text)
{
    if (kind != KIND_WILDLANDS && kind != KIND_LAND_BRIDGE) {
        m_Kind = KIND_NONE;
        m_KindText.clear();
        return;
    }
    m_Kind = kind;
    m_KindText = text != nullptr ? text : "";
}

// Replaces the tiles, objects, rivers and starts, skipping null pointers. An empty tile list
// returns 0 and leaves the stamp as it was. Name, styles, rules and kind are kept.
int CMapStamp::SetContents(int32_t width, int32_t height, const std::vector<CMapTileInfo*>& tiles,
                           const std::vector<CGameObjectCreationParams*>& objects,
                           const std::vector<CMapRiverData*>& rivers, const std::vector<SMapStampStart>& starts)
{
    if (tiles.empty()) {
        return 0;
    }
    // References on the new contents first: the same objects may be passed
    // back in.
    std::vector<SmartPtr<CMapTileInfo>> newTiles;
    for (CMapTileInfo* tile : tiles) {
        if (tile != nullptr) {
            newTiles.emplace_back(tile);
        }
    }
    std::vector<SmartPtr<CGameObjectCreationParams>> newObjects;
    for (CGameObjectCreationParams* object : objects) {
        if (object != nullptr) {
            newObjects.emplace_back(object);
        }
    }
    std::vector<SmartPtr<CMapRiverData>> newRivers;
    for (CMapRiverData* river : rivers) {
        if (river != nullptr) {
            newRivers.emplace_back(river);
        }
    }
    // Clear zeroes the reserved value, so it is carried across by hand.
    const int32_t reserved = m_Reserved;
    Clear();
    m_Reserved = reserved;
    m_TileWidth = width;
    m_TileHeight = height;
    // Only after Clear: a tile passed back in has just had its owner taken away there, and setting
    // it earlier would be undone.
    for (const SmartPtr<CMapTileInfo>& tile : newTiles) {
        tile->SetOwnerStamp(this);
    }
    m_Tiles = std::move(newTiles);
    m_Objects = std::move(newObjects);
    m_Rivers = std::move(newRivers);
    m_Starts = starts;
    return 1;
}

// Empties the contents only; display name, kind, styles, rules, frequency and placed count stay.
void CMapStamp::Clear()
{
    // A tile keeps its owner alive: let it go of the stamp before the stamp
    // lets go of it, or the two would keep each other.
    std::vector<SmartPtr<CMapTileInfo>> tiles;
    tiles.swap(m_Tiles);
    for (const SmartPtr<CMapTileInfo>& tile : tiles) {
        if (tile->GetOwnerStamp() == this) {
            tile->SetOwnerStamp(nullptr);
        }
    }
    tiles.clear();
    m_Objects.clear();
    m_Rivers.clear();
    m_Starts.clear();
    m_TileWidth = 0;
    m_TileHeight = 0;
    m_Reserved = 0;
}

// The pointer is borrowed, with no reference added, unlike the result of FindChild. An index past
// the end gives null; objects and rivers below follow the same rule.
CMapTileInfo* CMapStamp::GetTile(size_t index) const
{
    return index < m_Tiles.size() ? m_Tiles[index].Get() : nullptr;
}

CGameObjectCreationParams* CMapStamp::GetObject(size_t index) const
{
    return index < m_Objects.size() ? m_Objects[index].Get() : nullptr;
}

CMapRiverData* CMapStamp::GetRiver(size_t index) const
{
    return index < m_Rivers.size() ? m_Rivers[index].Get() : nullptr;
}

// Builds the tag table ahead of the first SetField. Calling it again does nothing further.
void BuildMapStampTagIndex()
{
    MapStampTagIndex();
}
