/*
 * Holds the contents of a map file in memory: plain record lists, and triggers and restrictions as
 * reference-held objects. SetDimensions sizes the tile list, so it has to come before
 * SetTileRecord. The indexed getters answer 0 past the end of their list and leave the outputs
 * untouched, so a caller can count up until one fails. Triggers and restrictions are found or made
 * by CreateChild, stored and numbered by AddChild, and finished by OnEndLoadData.
 */
#include "game/Map/MapSaver.h"

#include "engine/Core/Hash.h"
#include "game/Map/MapFileFormat.h"
#include "game/Triggers/GameTriggerKinds.h"
#include "game/Triggers/GameTriggerResult.h"

#include <strings.h>

#include <climits>
#include <cstring>

namespace
{
// The tile's place in the row-major tile list; false outside the grid or
// past a list that the dimensions were refused for.
bool FindTileIndex(int32_t x, int32_t y, int32_t width, int32_t height, size_t tileCount, size_t& index)
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return false;
    }
    // Rows follow one another: with a width of 10, tile (3, 2) is at index 23.
    index = size_t(x) + size_t(y) * size_t(width);
    return index < tileCount;
}

// Serves the lists that store points as floats and gives their coordinates as whole numbers.
int GetPoint(const std::vector<SMapFilePoint>& points, size_t index, int32_t& x, int32_t& y)
{
    if (index >= points.size()) {
        return 0;
    }
    x = TruncateMapFileCoordinate(points[index].x);
    y = TruncateMapFileCoordinate(points[index].y);
    return 1;
}

int GetTileValue(const std::vector<SMapFileTileValue>& values, size_t index, int32_t& x, int32_t& y,
                 int32_t& value)
{
    if (index >= values.size()) {
        return 0;
    }
    x = values[index].x;
    y = values[index].y;
    value = values[index].value;
    return 1;
}

// The values NPC and creature spawns share.
template <typename TSpawn>
void CopySpawnHead(const TSpawn& spawn, int32_t& x, int32_t& y, std::string& name, int32_t& flag,
                   int32_t& spawnRating, int32_t& value6, int32_t& value7, int32_t& value8)
{
    x = spawn.x;
    y = spawn.y;
    name = spawn.name;
    flag = spawn.flag;
    spawnRating = spawn.spawnRating;
    value6 = spawn.value6;
    value7 = spawn.value7;
    value8 = spawn.value8;
}

// The pointer is borrowed from the list; FindChild adds the caller's reference. Empty slots are
// skipped, and the first entry wins when several share a hash.
template <typename T>
T* FindByNameHash(const std::vector<SmartPtr<T>>& list, int32_t hash)
{
    for (const SmartPtr<T>& held : list) {
        if (held && held->GetNameHash() == hash) {
            return held.Get();
        }
    }
    return nullptr;
}

// -2: no trigger or restriction tag; else the restriction kind (-1 the
// base) of a restriction tag.
int32_t FindRestrictionTagKind(const char* tag, bool exact)
{
    static const struct
    {
        const char* tag;
        int32_t kind;
    } TAGS[] = {
        {"GameRestriction", CGameRestriction::KIND_BASE},
        {"GameRestrictionDisableMovement", CGameRestriction::KIND_DISABLE_MOVEMENT},
        {"GameRestrictionDisableUIElement", CGameRestriction::KIND_DISABLE_UI_ELEMENT},
        {"GameRestrictionBlockTiles", CGameRestriction::KIND_BLOCK_TILES},
    };
    for (const auto& row : TAGS) {
        // Both comparisons cover the whole tag, so "GameRestriction" does not match the longer
        // tags that begin with it.
        if ((exact ? std::strcmp(tag, row.tag) : strcasecmp(tag, row.tag)) == 0) {
            return row.kind;
        }
    }
    return -2;
}

// The trigger kind of a trigger tag, -1 for none; exact asks for the
// registered spelling.
int32_t FindTriggerTagKind(const char* tag, bool exact)
{
    const int32_t kind = FindGameTriggerKind(tag);
    // Without exact, the kind found is the answer, whatever spelling the lookup accepted.
    if (kind < 0 || !exact) {
        return kind;
    }
    SmartPtr<CGameTrigger> probe;
    // The trigger is made only to read its registered tag. Attach takes over the reference that
    // came with its creation, so it is released on return.
    probe.Attach(CreateGameTriggerOfKind(kind));
    return std::strcmp(probe->GetElementTag(), tag) == 0 ? kind : -1;
}
} // namespace

CMapSaver::CMapSaver()
{
    // Held by its reader and loader through references, not by a type list.
    SetKeepAlive(0);
}

CMapSaver::~CMapSaver()
{
    ReleaseTriggers();
    ReleaseRestrictions();
}

// The tag must have its registered spelling, and it only chooses the list: a trigger is then found
// by name alone, whatever its kind. The result carries a reference for the caller.
CDataDefObject* CMapSaver::FindChild(const char* tag, const char* name)
{
    if (tag == nullptr || name == nullptr || *name == '\0') {
        return nullptr;
    }
    const int32_t hash = HashDefName(name);
    CDataDefObject* found = nullptr;
    if (FindTriggerTagKind(tag, true) >= 0) {
        found = FindByNameHash(m_Triggers, hash);
    } else if (FindRestrictionTagKind(tag, true) != -2) {
        found = FindByNameHash(m_Restrictions, hash);
    }
    if (found != nullptr) {
        found->AddRef();
    }
    return found;
}

// Returns the existing object of that name or a new one, in either case with one reference for the
// caller. A new object is in no list until AddChild gets it. Without a name nothing can be found,
// so each call makes another object.
CDataDefObject* CMapSaver::CreateChild(const char* tag, const char* name)
{
    CDataDefObject* found = FindChild(tag, name);
    if (found != nullptr || tag == nullptr) {
        return found;
    }
    const bool named = name != nullptr && *name != '\0';
    // Any letter case will do for making an object, whereas FindChild above asks for the exact
    // tag.
    const int32_t triggerKind = FindTriggerTagKind(tag, false);
    if (triggerKind >= 0) {
        CGameTrigger* trigger = CreateGameTriggerOfKind(triggerKind);
        if (named) {
            trigger->SetField("InternalName", name);
        }
        return trigger;
    }
    const int32_t restrictionKind = FindRestrictionTagKind(tag, false);
    if (restrictionKind == -2) {
        return nullptr;
    }
    CGameRestriction* restriction = nullptr;
    switch (restrictionKind) {
    case CGameRestriction::KIND_DISABLE_MOVEMENT:
        restriction = new CGameRestriction_DisableMovement();
        break;
    case CGameRestriction::KIND_DISABLE_UI_ELEMENT:
        restriction = new CGameRestriction_DisableUIElement();
        break;
    case CGameRestriction::KIND_BLOCK_TILES:
        restriction = new CGameRestriction_BlockTiles();
        break;
    // The plain "GameRestriction" tag, whose kind is the base, ends here.
    default:
        restriction = new CGameRestriction();
        break;
    }
    // A trigger comes from its factory with a reference, a restriction made with new does not;
    // this makes both results alike for the caller.
    restriction->AddRef();
    if (named) {
        restriction->SetField("InternalName", name);
    }
    return restriction;
}

// Tells the two kinds apart by their class, and each has its own id counter. A null child or one
// of another class passes both casts as null and gives 0.
int CMapSaver::AddChild(CDataDefObject* child)
{
    if (CGameTrigger* trigger = dynamic_cast<CGameTrigger*>(child)) {
        // An id of -1 means none was given, so the next free number is used.
        if (trigger->GetTriggerID() == -1) {
            trigger->SetTriggerID(m_NextTriggerID);
        }
        // The counter stays above the ids seen: with the counter at 3, a trigger that brings id 7
        // moves it to 8. INT32_MAX is left out because adding 1 would overflow.
        if (trigger->GetTriggerID() >= m_NextTriggerID && trigger->GetTriggerID() < INT32_MAX) {
            m_NextTriggerID = trigger->GetTriggerID() + 1;
        }
        // CreateChild may have returned a trigger that is already stored; this keeps it from
        // taking a second slot when it is handed back.
        if (FindByNameHash(m_Triggers, trigger->GetNameHash()) != trigger) {
            m_Triggers.emplace_back(trigger);
        }
        return 1;
    }
    if (CGameRestriction* restriction = dynamic_cast<CGameRestriction*>(child)) {
        if (restriction->GetRestrictionID() == -1) {
            restriction->SetRestrictionID(m_NextRestrictionID);
        }
        // Same rule as for triggers, including the limit that keeps the addition from overflowing.
        if (restriction->GetRestrictionID() >= m_NextRestrictionID && restriction->GetRestrictionID() < INT32_MAX) {
            m_NextRestrictionID = restriction->GetRestrictionID() + 1;
        }
        if (FindByNameHash(m_Restrictions, restriction->GetNameHash()) != restriction) {
            m_Restrictions.emplace_back(restriction);
        }
        return 1;
    }
    return 0;
}

int CMapSaver::OnEndLoadData()
{
    // The toggles resolve against the trigger manager once the image is
    // applied; here each result ends its loading.
    for (const SmartPtr<CGameTrigger>& trigger : m_Triggers) {
        for (CGameTriggerResult* result : trigger->GetResults()) {
            result->OnEndLoadData();
        }
    }
    for (const SmartPtr<CGameRestriction>& restriction : m_Restrictions) {
        restriction->OnEndLoadData();
    }
    return 1;
}

// Asks for the exact spelling in both tables, the same test FindChild makes.
bool CMapSaver::IsTriggerOrRestrictionTag(const char* tag)
{
    return tag != nullptr && (FindTriggerTagKind(tag, true) >= 0 || FindRestrictionTagKind(tag, true) != -2);
}

bool CMapSaver::IsValidSize(int32_t tileWidth, int32_t tileHeight)
{
    // The sides are limited before they are multiplied, so a huge size from a file never reaches
    // the product.
    return tileWidth >= 1 && tileHeight >= 1 && tileWidth <= MAX_TILE_SIDE && tileHeight <= MAX_TILE_SIDE &&
           tileWidth * tileHeight <= MAX_TILES;
}

// The numbers are stored even when the size is refused. The tile list is then empty, and
// FindTileIndex turns down every position by the list's length.
void CMapSaver::SetDimensions(int32_t tileWidth, int32_t tileHeight, int32_t sectorWidth, int32_t sectorHeight,
                              int32_t sectorTileWidth, int32_t sectorTileHeight)
{
    m_TileWidth = tileWidth;
    m_TileHeight = tileHeight;
    m_SectorWidth = sectorWidth;
    m_SectorHeight = sectorHeight;
    m_SectorTileWidth = sectorTileWidth;
    m_SectorTileHeight = sectorTileHeight;
    if (!IsValidSize(tileWidth, tileHeight)) {
        m_Tiles.clear();
        return;
    }
    // Records keep their list index, not their position: when the width grows from 10 to 20, the
    // record of (0, 1) at index 10 becomes that of (10, 0). After a change of width the tiles have
    // to be set again.
    m_Tiles.resize(size_t(tileWidth) * size_t(tileHeight));
}

int CMapSaver::GetTileRecord(int32_t x, int32_t y, SMapFileTile& tile) const
{
    size_t index = 0;
    if (!FindTileIndex(x, y, m_TileWidth, m_TileHeight, m_Tiles.size(), index)) {
        return 0;
    }
    tile = m_Tiles[index];
    return 1;
}

// Never grows the list; a position outside the size set by SetDimensions is refused with 0.
int CMapSaver::SetTileRecord(int32_t x, int32_t y, const SMapFileTile& tile)
{
    size_t index = 0;
    if (!FindTileIndex(x, y, m_TileWidth, m_TileHeight, m_Tiles.size(), index)) {
        return 0;
    }
    m_Tiles[index] = tile;
    return 1;
}

// Stored as target width, target height, offset x, offset y. GetApplyWindow reads the same slots,
// so the two must change together. Nothing is checked here.
void CMapSaver::SetApplyWindow(int32_t targetWidth, int32_t targetHeight, int32_t offsetX, int32_t offsetY)
{
    m_ApplyWindow[0] = targetWidth;
    m_ApplyWindow[1] = targetHeight;
    m_ApplyWindow[2] = offsetX;
    m_ApplyWindow[3] = offsetY;
}

void CMapSaver::GetApplyWindow(int32_t& targetWidth, int32_t& targetHeight, int32_t& offsetX,
                               int32_t& offsetY) const
{
    targetWidth = m_ApplyWindow[0];
    targetHeight = m_ApplyWindow[1];
    offsetX = m_ApplyWindow[2];
    offsetY = m_ApplyWindow[3];
}

int CMapSaver::GetStartLocation(size_t index, int32_t& x, int32_t& y, int32_t& player) const
{
    if (index >= m_StartLocations.size()) {
        return 0;
    }
    const SMapFileStartLocation& start = m_StartLocations[index];
    x = start.x;
    y = start.y;
    player = start.player;
    return 1;
}

int CMapSaver::GetRandomStartLocation(size_t index, int32_t& x, int32_t& y) const
{
    return GetPoint(m_RandomStartPoints, index, x, y);
}

int CMapSaver::GetAttackerStart(size_t index, int32_t& x, int32_t& y) const
{
    return GetPoint(m_AttackerStarts, index, x, y);
}

int CMapSaver::GetDefenderStart(size_t index, int32_t& x, int32_t& y) const
{
    return GetPoint(m_DefenderStarts, index, x, y);
}

int CMapSaver::GetRandomResource(size_t index, int32_t& x, int32_t& y) const
{
    return GetPoint(m_RandomResources, index, x, y);
}

int CMapSaver::GetEscapeTile(size_t index, int32_t& x, int32_t& y) const
{
    return GetPoint(m_EscapePoints, index, x, y);
}

int CMapSaver::GetRandomGoodieHut(size_t index, int32_t& x, int32_t& y, int32_t& value, int32_t& level) const
{
    if (index >= m_RandomGoodieHuts.size()) {
        return 0;
    }
    const SMapFileGoodieHut& hut = m_RandomGoodieHuts[index];
    x = hut.x;
    y = hut.y;
    value = hut.value;
    level = hut.level;
    return 1;
}

// Blocked tiles and tile mods share one record layout; its third value is the type here and the
// kind in GetTileMod.
int CMapSaver::GetBlockedTile(size_t index, int32_t& x, int32_t& y, int32_t& type) const
{
    return GetTileValue(m_BlockedTiles, index, x, y, type);
}

int CMapSaver::GetTileMod(size_t index, int32_t& x, int32_t& y, int32_t& kind) const
{
    return GetTileValue(m_TileMods, index, x, y, kind);
}

int CMapSaver::GetNPCSpawn(size_t index, int32_t& x, int32_t& y, std::string& name, int32_t& flag,
                           int32_t& spawnRating, int32_t& value6, int32_t& value7, int32_t& value8) const
{
    if (index >= m_NPCSpawns.size()) {
        return 0;
    }
    CopySpawnHead(m_NPCSpawns[index], x, y, name, flag, spawnRating, value6, value7, value8);
    return 1;
}

int CMapSaver::GetQuestSpawn(size_t index, int32_t& x, int32_t& y, std::string& questName, int32_t& flag,
                             int32_t& level) const
{
    if (index >= m_QuestSpawns.size()) {
        return 0;
    }
    const SMapFileQuestSpawn& spawn = m_QuestSpawns[index];
    x = spawn.x;
    y = spawn.y;
    questName = spawn.questName;
    flag = spawn.flag;
    level = spawn.level;
    return 1;
}

int CMapSaver::GetCreatureSpawn(size_t index, int32_t& x, int32_t& y, std::string& name, int32_t& flag,
                                int32_t& spawnRating, int32_t& value6, int32_t& value7, int32_t& value8,
                                int32_t& value9, std::string& secondName) const
{
    if (index >= m_CreatureSpawns.size()) {
        return 0;
    }
    const SMapFileCreatureSpawn& spawn = m_CreatureSpawns[index];
    // The first eight values are laid out as in an NPC spawn; only value9 and the second name are
    // particular to creatures.
    CopySpawnHead(spawn, x, y, name, flag, spawnRating, value6, value7, value8);
    value9 = spawn.value9;
    secondName = spawn.secondName;
    return 1;
}

int CMapSaver::GetMinorFaction(size_t index, int32_t& x, int32_t& y, std::string& name) const
{
    if (index >= m_MinorFactions.size()) {
        return 0;
    }
    x = m_MinorFactions[index].x;
    y = m_MinorFactions[index].y;
    name = m_MinorFactions[index].name;
    return 1;
}

int CMapSaver::GetWildlandsPlacement(size_t index, int32_t& x, int32_t& y, std::string& typeName,
                                     int32_t& rotation) const
{
    if (index >= m_WildlandsPlacements.size()) {
        return 0;
    }
    const SMapFileObject& placement = m_WildlandsPlacements[index];
    x = placement.x;
    y = placement.y;
    typeName = placement.objectName;
    // The record has no field of its own for a rotation, so AddWildlandsPlacement keeps it in
    // owner, and the type's name in objectName.
    rotation = placement.owner;
    return 1;
}

int CMapSaver::GetForest(size_t index, SMapFileForest& forest) const
{
    if (index >= m_Forests.size()) {
        return 0;
    }
    forest = m_Forests[index];
    return 1;
}

int CMapSaver::GetSwampForest(size_t index, SMapFileForest& forest) const
{
    if (index >= m_SwampForests.size()) {
        return 0;
    }
    forest = m_SwampForests[index];
    return 1;
}

int CMapSaver::GetMapObject(size_t index, SMapFileObject& object) const
{
    if (index >= m_MapObjects.size()) {
        return 0;
    }
    object = m_MapObjects[index];
    return 1;
}

// The first match counts; -1 when the player has no start location.
int32_t CMapSaver::FindStartLocationOfPlayer(int32_t player) const
{
    for (size_t i = 0; i < m_StartLocations.size(); ++i) {
        if (m_StartLocations[i].player == player) {
            return int32_t(i);
        }
    }
    return -1;
}

// Keeps one location per player: a second call for the same player moves the first entry and
// leaves its index as it was.
void CMapSaver::SetStartLocation(int32_t x, int32_t y, int32_t player)
{
    const int32_t index = FindStartLocationOfPlayer(player);
    if (index >= 0) {
        m_StartLocations[size_t(index)].x = x;
        m_StartLocations[size_t(index)].y = y;
        return;
    }
    m_StartLocations.push_back({x, y, player});
}

bool CMapSaver::HasRandomStartLocation(int32_t x, int32_t y) const
{
    // The list holds floats, so the whole coordinates are converted before they are compared.
    const SMapFilePoint point{float(x), float(y)};
    for (const SMapFilePoint& held : m_RandomStartPoints) {
        if (held == point) {
            return true;
        }
    }
    return false;
}

// Adding the same position again changes nothing. The other point lists below take repeats.
void CMapSaver::AddRandomStartLocation(int32_t x, int32_t y)
{
    if (!HasRandomStartLocation(x, y)) {
        m_RandomStartPoints.push_back({float(x), float(y)});
    }
}

// Whole coordinates are stored as floats, the form of the point lists; GetAttackerStart turns them
// back.
void CMapSaver::AddAttackerStart(int32_t x, int32_t y)
{
    m_AttackerStarts.push_back({float(x), float(y)});
}

void CMapSaver::AddDefenderStart(int32_t x, int32_t y)
{
    m_DefenderStarts.push_back({float(x), float(y)});
}

void CMapSaver::AddRandomResource(int32_t x, int32_t y)
{
    m_RandomResources.push_back({float(x), float(y)});
}

void CMapSaver::AddEscapeTile(int32_t x, int32_t y)
{
    m_EscapePoints.push_back({float(x), float(y)});
}

void CMapSaver::AddBlockedTile(int32_t x, int32_t y, int32_t type)
{
    m_BlockedTiles.push_back({x, y, type});
}

void CMapSaver::AddTileMod(int32_t x, int32_t y, int32_t kind)
{
    m_TileMods.push_back({x, y, kind});
}

void CMapSaver::AddRandomGoodieHut(int32_t x, int32_t y, int32_t value, int32_t level)
{
    m_RandomGoodieHuts.push_back({x, y, value, level});
}

void CMapSaver::AddImprovement(const SMapFileImprovement& improvement)
{
    // The name alone decides the list: a record with a name is a city, one without is an
    // improvement.
    if (improvement.name.empty()) {
        m_Improvements.push_back(improvement);
    } else {
        m_Cities.push_back(improvement);
    }
}

// Fills a general object record in the way GetWildlandsPlacement reads it back: the type's name in
// objectName and the rotation in owner. The typeName field gets the fixed kind name instead.
void CMapSaver::AddWildlandsPlacement(int32_t x, int32_t y, const std::string& typeName, int32_t rotation)
{
    SMapFileObject placement;
    placement.x = x;
    placement.y = y;
    placement.objectName = typeName;
    placement.typeName = WILDLANDS_TILE_KIND_NAME;
    placement.owner = rotation;
    m_WildlandsPlacements.push_back(placement);
}
