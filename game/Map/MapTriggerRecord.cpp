/*
 * Turns a trigger or restriction between its two XML elements and one record in memory. The table
 * of tags fixes what a record is: its index decides the written tag, the type id and whether tile
 * fields are understood. SetField fills the record from the map file and WriteMapFileElement
 * writes that part back, while SetTriggerFileData and WriteTriggerFileElement do the same for the
 * trigger file with a copied element. The internal name is shared by both elements and is written
 * from the record each time.
 */
#include "game/Map/MapTriggerRecord.h"

#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"

#include <strings.h>

#include <cstring>
#include <string_view>

namespace
{
// One row per tag. The row's position is the tag index that records store, so moving a row also
// means checking FIRST_RESTRICTION_TAG and BLOCK_TILES_TAG.
struct STriggerTagEntry
{
    const char* tag;
    int32_t typeID;
};

// In the order of the registry's ids; the restrictions follow the triggers.
const STriggerTagEntry TAGS[CMapTriggerRecord::TAG_COUNT] = {
    {"GameTriggerWorldTile", 113},
    {"GameTriggerAdjacentToUnit", 114},
    {"GameTriggerStartTurn", 115},
    {"GameTriggerTurnCountdown", 116},
    {"GameTriggerRecruitNPC", 117},
    {"GameTriggerNewCity", 118},
    {"GameTriggerFactionDestroyed", 119},
    {"GameTriggerStartOfGame", 120},
    {"GameTriggerUnitKilled", 121},
    {"GameTriggerBattleFinished", 122},
    {"GameTriggerResourceLevel", 123},
    {"GameTriggerBelowResourceLevel", 124},
    {"GameTriggerSpellCast", 125},
    {"GameRestriction", 146},
    {"GameRestrictionDisableMovement", 147},
    {"GameRestrictionDisableUIElement", 148},
    {"GameRestrictionBlockTiles", 149},
};

const char* const INTERNAL_NAME_ATTRIBUTE = "InternalName";

// "x,y": each part's leading number, a missing part 0.
std::pair<int32_t, int32_t> ParseTilePair(const char* text)
{
    const std::string_view view = text != nullptr ? std::string_view(text) : std::string_view();
    const size_t comma = view.find(',');
    const std::string first(view.substr(0, comma));
    // "12,7" splits into "12" and "7". For "12" there is no comma: the first part takes the whole
    // text and the second stays empty, giving (12, 0).
    const std::string second = comma == std::string_view::npos ? std::string() : std::string(view.substr(comma + 1));
    return {ParseDataInt32(first.c_str()), ParseDataInt32(second.c_str())};
}
} // namespace

int CMapTriggerRecord::FindTagIndex(const char* tag, bool ignoreCase)
{
    if (tag == nullptr || *tag == '\0') {
        return -1;
    }
    for (int i = 0; i < TAG_COUNT; ++i) {
        const bool same = ignoreCase ? ::strcasecmp(tag, TAGS[i].tag) == 0 : std::strcmp(tag, TAGS[i].tag) == 0;
        if (same) {
            return i;
        }
    }
    return -1;
}

const char* CMapTriggerRecord::GetTagByIndex(int tagIndex)
{
    return tagIndex >= 0 && tagIndex < TAG_COUNT ? TAGS[tagIndex].tag : nullptr;
}

int32_t CMapTriggerRecord::GetTypeIDByIndex(int tagIndex)
{
    return tagIndex >= 0 && tagIndex < TAG_COUNT ? TAGS[tagIndex].typeID : 0;
}

// An index outside the table becomes 0, so the tag lookups below never return null; such a record
// is a GameTriggerWorldTile.
CMapTriggerRecord::CMapTriggerRecord(int tagIndex)
    : m_TagIndex(tagIndex >= 0 && tagIndex < TAG_COUNT ? tagIndex : 0)
{
    // Owned through references (the image, later the trigger manager), not
    // by a type list: the last release frees it.
    SetKeepAlive(0);
    SetTagName(GetTagByIndex(m_TagIndex));
    SetTypeID(GetTypeIDByIndex(m_TagIndex));
}

CMapTriggerRecord::~CMapTriggerRecord() = default;

void CMapTriggerRecord::SetTriggerFileData(const pugi::xml_node& element)
{
    // Emptied first so that the document holds at most one element, which GetTriggerFileData
    // relies on when it takes the first child. A node that is not an element leaves the record
    // with no copy.
    m_TriggerFileData.reset();
    if (element.type() == pugi::node_element) {
        m_TriggerFileData.append_copy(element);
    }
}

pugi::xml_node CMapTriggerRecord::GetTriggerFileData() const
{
    return m_TriggerFileData.first_child();
}

void CMapTriggerRecord::WriteMapFileElement(CXMLFileCreator& writer, pugi::xml_node parent) const
{
    pugi::xml_node element = writer.AddElement(parent, GetCanonicalTag());
    writer.AddAttribute(element, nullptr, INTERNAL_NAME_ATTRIBUTE, GetInternalName());
    if (HasTiles()) {
        // These names must match the ones SetField accepts for the same kind of record, or the
        // tiles would come back as other fields on the next load.
        const char* tileElement = IsTrigger() ? "WorldTile" : "BlockedTile";
        std::string text;
        for (const std::pair<int32_t, int32_t>& tile : m_Tiles) {
            text = std::to_string(tile.first) + "," + std::to_string(tile.second);
            writer.AddTextElement(element, tileElement, text);
        }
    }
    for (const std::pair<std::string, std::string>& field : m_OtherFields) {
        writer.AddTextElement(element, field.first.c_str(), field.second);
    }
}

void CMapTriggerRecord::WriteTriggerFileElement(CXMLFileCreator& writer, pugi::xml_node parent) const
{
    pugi::xml_node element = writer.AddElement(parent, GetCanonicalTag());
    writer.AddAttribute(element, nullptr, INTERNAL_NAME_ATTRIBUTE, GetInternalName());
    const pugi::xml_node kept = GetTriggerFileData();
    // Without a kept copy the element is still written, with its internal name alone.
    if (!kept || !element) {
        return;
    }
    for (const pugi::xml_attribute& attribute : kept.attributes()) {
        // The name was already written from the record, which may have been renamed since the copy
        // was taken; copying the old attribute as well would give the element two.
        if (std::strcmp(attribute.name(), INTERNAL_NAME_ATTRIBUTE) != 0) {
            writer.AddAttribute(element, nullptr, attribute.name(), attribute.value());
        }
    }
    for (const pugi::xml_node& child : kept.children()) {
        // Copies the whole subtree, so the record's own document stays unchanged and can be
        // written again.
        element.append_copy(child);
    }
}

CDataDefObject* CMapTriggerRecord::FindChild(const char* tag, const char* name)
{
    // A record has no child definitions: nothing is found here and AddChild takes nothing.
    return nullptr;
}

int CMapTriggerRecord::AddChild(CDataDefObject* child)
{
    return 0;
}

int CMapTriggerRecord::SetField(const char* name, const char* value)
{
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    if (value == nullptr) {
        value = "";
    }
    if (::strcasecmp(name, INTERNAL_NAME_ATTRIBUTE) == 0) {
        SetInternalName(value, 1);
        return 1;
    }
    // The tile name has to suit the kind of record. A "BlockedTile" on a trigger, or on a
    // restriction that blocks no tiles, falls through and is kept as an ordinary field.
    const bool tile = (IsTrigger() && ::strcasecmp(name, "WorldTile") == 0) ||
                      (m_TagIndex == BLOCK_TILES_TAG && ::strcasecmp(name, "BlockedTile") == 0);
    if (tile) {
        const std::pair<int32_t, int32_t> position = ParseTilePair(value);
        AddTile(position.first, position.second);
        return 1;
    }
    // Repeated names are kept as separate entries, so a field given twice is written twice.
    m_OtherFields.emplace_back(name, value);
    return 1;
}

int CMapTriggerRecord::OnEndLoadData()
{
    return 1;
}

HRESULT CMapTriggerRecord::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}
