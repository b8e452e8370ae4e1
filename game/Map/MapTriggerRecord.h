#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CXMLFileCreator;

// A scenario trigger or restriction as a map image carries it, kept whole so
// that writing the map back loses nothing. From the map file it takes its
// internal name, its tiles ("WorldTile" of a trigger, "BlockedTile" of a
// tile-blocking restriction) and any other field in order; from the trigger
// file it keeps a copy of its element, node for node, which it writes back
// as it was read. The game's trigger and restriction classes read the same
// two elements once they exist.
//
// Reference counted without keep-alive: the image (and whoever else stores
// it) holds a reference, and the last release deletes it.
//
// Threads: one thread at a time, like the image that holds it.
class CMapTriggerRecord : public CDataDefObject
{
public:
    // The thirteen trigger tags come first, then the four restriction tags.
    static constexpr int TAG_COUNT = 17;
    static constexpr int FIRST_RESTRICTION_TAG = 13;
    static constexpr int BLOCK_TILES_TAG = 16;

    // The tag's position in the table, or -1. With ignoreCase false the tag
    // must be spelled as registered.
    static int FindTagIndex(const char* tag, bool ignoreCase);
    // Null outside 0..TAG_COUNT - 1.
    static const char* GetTagByIndex(int tagIndex);
    // The registered definition type id of the tag, 0 outside the table.
    static int32_t GetTypeIDByIndex(int tagIndex);

    // tagIndex from FindTagIndex; the record takes the tag's registered
    // spelling and type id. Id -1 until an image or manager gives one.
    explicit CMapTriggerRecord(int tagIndex);
    ~CMapTriggerRecord() override;

    bool IsTrigger() const { return m_TagIndex < FIRST_RESTRICTION_TAG; }
    bool IsRestriction() const { return !IsTrigger(); }
    // The registered spelling, whatever spelling the file used.
    const char* GetCanonicalTag() const { return GetTagByIndex(m_TagIndex); }
    int GetTagIndex() const { return m_TagIndex; }

    int32_t GetID() const { return m_ID; }
    void SetID(int32_t id) { m_ID = id; }

    // Triggers: the tiles the trigger watches. The block-tiles restriction:
    // the tiles it blocks. Other restrictions have none.
    const std::vector<std::pair<int32_t, int32_t>>& GetTiles() const { return m_Tiles; }
    void AddTile(int32_t x, int32_t y) { m_Tiles.emplace_back(x, y); }
    bool HasTiles() const { return IsTrigger() || m_TagIndex == BLOCK_TILES_TAG; }

    // Keeps a copy of the trigger file's element (attributes and children).
    void SetTriggerFileData(const pugi::xml_node& element);
    // The copy, or a null node when the trigger file gave none.
    pugi::xml_node GetTriggerFileData() const;

    // The map file's element: "InternalName", the tiles as "x,y" texts, then
    // the other fields the map file gave, in their order.
    void WriteMapFileElement(CXMLFileCreator& writer, pugi::xml_node parent) const;
    // The trigger file's element: "InternalName", then the kept copy's other
    // attributes and its children.
    void WriteTriggerFileElement(CXMLFileCreator& writer, pugi::xml_node parent) const;

    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "InternalName" names the record; "WorldTile" (triggers) and
    // "BlockedTile" (the block-tiles restriction) add a tile, x and y
    // separated by a comma, a missing part 0; any other field is kept.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // The record is written by its map's writer, never on its own: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;

private:
    int m_TagIndex;
    int32_t m_ID = -1;
    std::vector<std::pair<int32_t, int32_t>> m_Tiles;
    std::vector<std::pair<std::string, std::string>> m_OtherFields;   // map file fields in file order
    pugi::xml_document m_TriggerFileData;                               // one element when set
};
