/*
 * Holds the state of a scenario restriction and carries it between the trigger file, saved games
 * and the world. The base class handles the shared fields and calls virtual methods for whatever a
 * kind adds: its fields, its saved data and its effect. Reading a restriction, from text or from
 * an archive, only stores the active flag; the world changes when SetActive or Reapply calls
 * Apply. For blocked tiles, Apply also records what each tile was before, and that record is saved
 * so that a later switch-off can still restore it.
 */
#include "game/Triggers/GameRestriction.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Map/MapData.h"
#include "game/Triggers/TriggerFieldText.h"
#include "game/World/World.h"

#include <strings.h>

namespace
{
// Saved games up to this version carry no definition part before a
// restriction's fields.
constexpr int32_t RESTRICTION_LAST_VERSION_WITHOUT_DEF_PART = 113;
// A block-tiles restriction never lists more tiles than the largest map has.
constexpr uint32_t MAX_BLOCKED_TILES = 192 * 128;

} // namespace

CGameRestriction::CGameRestriction()
{
    SetKeepAlive(0);
}

CGameRestriction::~CGameRestriction() = default;

// Reads the fields in exactly the order Save writes them; the archive has no field names, so a
// change to one method needs the same change in the other. A failure part way leaves the fields
// read so far overwritten.
int CGameRestriction::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    // Version 113 starts directly with the id below, while version 114 has the definition part
    // first.
    if (version > RESTRICTION_LAST_VERSION_WITHOUT_DEF_PART && CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    m_RestrictionID = archive->ReadInt32();
    m_PlayerID = archive->ReadInt32();
    m_IsActive = archive->ReadInt32();
    archive->ReadString(m_Name);
    // These saves had no definition part to supply the internal name, so it is taken from the
    // display name.
    if (version <= RESTRICTION_LAST_VERSION_WITHOUT_DEF_PART) {
        SetInternalName(m_Name.c_str(), 1);
    }
    // The error flag is tested after the kind's data, so this one test also covers the base fields
    // read above.
    if (LoadKindData(archive) == 0 || archive->HasError()) {
        EchoDebugMessage("ERROR: CGameRestriction: the saved block of restriction '%s' is cut short or broken",
                         m_Name.c_str());
        return 0;
    }
    return 1;
}

int CGameRestriction::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_RestrictionID);
    archive->WriteInt32(m_PlayerID);
    archive->WriteInt32(m_IsActive);
    archive->WriteString(m_Name);
    SaveKindData(archive);
    return 1;
}

CDataDefObject* CGameRestriction::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CGameRestriction::AddChild(CDataDefObject* child)
{
    return child != nullptr ? 1 : 0;
}

int CGameRestriction::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (value == nullptr) {
        value = "";
    }
    if (IsTriggerFieldName(name, "InternalName")) {
        SetInternalName(value, 0);
        m_Name = value;
        return 1;
    }
    if (IsTriggerFieldName(name, "RestrictionID")) {
        m_RestrictionID = ParseDataInt32(value);
        return 1;
    }
    if (IsTriggerFieldName(name, "PlayerID")) {
        m_PlayerID = ParseDataInt32(value);
        return 1;
    }
    // Only stores the flag. A restriction read as active has no effect on the world until Reapply
    // runs.
    if (IsTriggerFieldName(name, "IsActive")) {
        m_IsActive = ParseDataInt32(value);
        return 1;
    }
    return 0;
}

int CGameRestriction::OnEndLoadData()
{
    return 1;
}

HRESULT CGameRestriction::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CGameRestriction::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddAttribute(element, nullptr, "InternalName", m_Name);
    writer.AddLongElement(element, "PlayerID", m_PlayerID);
    writer.AddLongElement(element, "IsActive", m_IsActive);
}

void CGameRestriction::SetName(const char* name)
{
    m_Name = name != nullptr ? name : "";
    SetInternalName(m_Name.c_str(), 1);
}

// Compares the raw values, not just on and off: going from 1 to 2 counts as a change and calls
// Apply again. The value is stored before Apply runs, so code reached from there already sees the
// new state.
int CGameRestriction::SetActive(int32_t value)
{
    if (value == m_IsActive) {
        return 0;
    }
    m_IsActive = value;
    Apply(value);
    return 1;
}

// Does nothing for an inactive restriction, so it can switch an effect on but does not undo one.
void CGameRestriction::Reapply()
{
    if (m_IsActive != 0) {
        Apply(m_IsActive);
    }
}

CGameRestriction_DisableMovement::CGameRestriction_DisableMovement()
{
    // Replaces the display name only; the internal name stays as it is until SetName, SetField or
    // a load sets it.
    m_Name = "DisableMovementRestriction";
}

CGameRestriction_DisableUIElement::CGameRestriction_DisableUIElement()
{
    m_Name = "DisableUIElementRestriction";
}

// A null name matches neither field and falls through to the base, which answers 0 for it.
int CGameRestriction_DisableUIElement::SetField(const char* name, const char* value)
{
    if (name != nullptr && IsTriggerFieldName(name, "ScreenName")) {
        m_ScreenName = value != nullptr ? value : "";
        return 1;
    }
    if (name != nullptr && IsTriggerFieldName(name, "ElementName")) {
        m_ElementName = value != nullptr ? value : "";
        return 1;
    }
    return CGameRestriction::SetField(name, value);
}

void CGameRestriction_DisableUIElement::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    CGameRestriction::WriteElementXML(writer, element);
    writer.AddTextElement(element, "ScreenName", m_ScreenName);
    writer.AddTextElement(element, "ElementName", m_ElementName);
}

void CGameRestriction_DisableUIElement::SetScreenAndElement(const std::string& screen, const std::string& element)
{
    m_ScreenName = screen;
    m_ElementName = element;
}

// Answers 1 even if the strings were cut short; the base Load tests the archive's error flag right
// after this call.
int CGameRestriction_DisableUIElement::LoadKindData(CSaveArchive* archive)
{
    archive->ReadString(m_ScreenName);
    archive->ReadString(m_ElementName);
    return 1;
}

void CGameRestriction_DisableUIElement::SaveKindData(CSaveArchive* archive) const
{
    archive->WriteString(m_ScreenName);
    archive->WriteString(m_ElementName);
}

CGameRestriction_BlockTiles::CGameRestriction_BlockTiles()
{
    m_Name = "BlockTilesRestriction";
}

int CGameRestriction_BlockTiles::SetField(const char* name, const char* value)
{
    // Each field appends one tile. Duplicates are kept and the range is not checked here, since
    // the map may not exist yet; Apply skips tiles that lie outside it.
    if (name != nullptr && IsTriggerFieldName(name, "BlockedTile")) {
        int32_t x = 0;
        int32_t y = 0;
        ParseTriggerIntPair(value, x, y);
        AddTile(x, y);
        return 1;
    }
    return CGameRestriction::SetField(name, value);
}

// GetMapData hands over a reference, which is released at the end. The early return comes before
// there is one to release, so any return added further down must release the map first.
void CGameRestriction_BlockTiles::Apply(int32_t active)
{
    CWorld* world = GetWorld();
    CMapData* map = world != nullptr ? world->GetMapData() : nullptr;
    if (map == nullptr) {
        return;
    }
    // The sign is tested before the conversion to unsigned, which would turn -1 into 4294967295.
    const auto onMap = [map](const Tile& tile) {
        return tile.first >= 0 && tile.second >= 0 && uint32_t(tile.first) < map->GetWidth() &&
               uint32_t(tile.second) < map->GetHeight();
    };
    if (active != 0) {
        // Only the first switch records: a second Apply(1) (a game start
        // re-applying) must not take the blocks it made for the map's own.
        const bool record = m_PriorStates.size() != m_Tiles.size();
        if (record) {
            // Sized for the whole list at once, so a tile skipped as off the map keeps a 0 in its
            // place and the later entries still line up with their tiles.
            m_PriorStates.assign(m_Tiles.size(), 0);
        }
        for (size_t i = 0; i < m_Tiles.size(); ++i) {
            if (!onMap(m_Tiles[i])) {
                continue;
            }
            const uint32_t x = uint32_t(m_Tiles[i].first);
            const uint32_t y = uint32_t(m_Tiles[i].second);
            const int32_t current = map->IsTileBlocked(x, y, 0);
            if (record) {
                // Take an open tile listed as entries 0 and 1. Entry 0 records 0 and blocks it,
                // then entry 1 records 1. Switching off handles entry 1 first and leaves the tile
                // blocked, then entry 0 opens it. In forward order the tile would end up blocked.
                m_PriorStates[i] = current;
            }
            // Only a change marks the tile changed: a loaded game's blocks
            // applied again leave the map as it was read.
            if (current == 0) {
                map->SetTileBlocked(x, y, 1);
            }
        }
    } else {
        // Backwards, so a tile listed twice ends with the state it had
        // before the first entry blocked it.
        for (size_t i = m_Tiles.size(); i-- > 0;) {
            if (!onMap(m_Tiles[i])) {
                continue;
            }
            const uint32_t x = uint32_t(m_Tiles[i].first);
            const uint32_t y = uint32_t(m_Tiles[i].second);
            const int32_t prior = i < m_PriorStates.size() ? m_PriorStates[i] : 0;
            if (map->IsTileBlocked(x, y, 0) != prior) {
                map->SetTileBlocked(x, y, prior);
            }
        }
        // With the record empty, the next switch-on records the map's state afresh.
        m_PriorStates.clear();
    }
    map->Release();
}

// Returns right after the erase, which invalidates the iterator. A pair listed twice keeps its
// second entry.
int CGameRestriction_BlockTiles::RemoveTile(int32_t x, int32_t y)
{
    for (auto it = m_Tiles.begin(); it != m_Tiles.end(); ++it) {
        if (it->first == x && it->second == y) {
            m_Tiles.erase(it);
            m_PriorStates.clear();
            return 1;
        }
    }
    return 0;
}

int CGameRestriction_BlockTiles::HasTile(int32_t x, int32_t y) const
{
    for (const Tile& tile : m_Tiles) {
        if (tile.first == x && tile.second == y) {
            return 1;
        }
    }
    return 0;
}

// Relies on RemoveTile answering 0 only when the pair was not listed.
void CGameRestriction_BlockTiles::ToggleTile(int32_t x, int32_t y)
{
    if (RemoveTile(x, y) == 0) {
        AddTile(x, y);
    }
}

void CGameRestriction_BlockTiles::WriteTilesXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    for (const Tile& tile : m_Tiles) {
        writer.AddTextElement(element, "BlockedTile", FormatTriggerInt(tile.first) + "," + FormatTriggerInt(tile.second));
    }
}

int CGameRestriction_BlockTiles::LoadKindData(CSaveArchive* archive)
{
    const uint32_t count = archive->ReadCount(8);
    // The limit is 24576, tested before the lists are cleared, so a count beyond it leaves the
    // present tiles untouched.
    if (count > MAX_BLOCKED_TILES) {
        EchoDebugMessage("ERROR: CGameRestriction_BlockTiles: %u blocked tiles is more than any map holds", count);
        return 0;
    }
    m_Tiles.clear();
    m_PriorStates.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t x = archive->ReadInt32();
        const int32_t y = archive->ReadInt32();
        AddTile(x, y);
    }
    // The states the tiles had before an active restriction blocked them,
    // so that switching it off after a load gives them back too.
    const uint32_t priorCount = archive->ReadCount(4);
    // States belong to tiles by position, so the record is either empty or complete. For 3 tiles,
    // 0 or 3 states are accepted and 2 are refused.
    if (priorCount != 0 && priorCount != count) {
        EchoDebugMessage("ERROR: CGameRestriction_BlockTiles: %u prior tile states for %u tiles", priorCount, count);
        return 0;
    }
    for (uint32_t i = 0; i < priorCount; ++i) {
        m_PriorStates.push_back(archive->ReadInt32());
    }
    return archive->HasError() ? 0 : 1;
}

// Writes the states after the tiles because LoadKindData checks their number against the tile
// count. With 2 tiles and 2 states loaded, Reapply finds equal sizes and does not record its own
// blocks as the map's.
void CGameRestriction_BlockTiles::SaveKindData(CSaveArchive* archive) const
{
    archive->WriteInt32(int32_t(m_Tiles.size()));
    for (const Tile& tile : m_Tiles) {
        archive->WriteInt32(tile.first);
        archive->WriteInt32(tile.second);
    }
    archive->WriteInt32(int32_t(m_PriorStates.size()));
    for (int32_t state : m_PriorStates) {
        archive->WriteInt32(state);
    }
}
