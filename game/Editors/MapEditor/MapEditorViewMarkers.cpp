/*
 * Turns the map editor's placement lists into coloured quads over the terrain and tells which
 * placement lies on a given tile. CreateMarkerGraphics makes a tile graphic per marker kind and
 * adds it to the scene; the list redraws then clear a graphic and refill it from its list, so they
 * must run again after that list changes. Quads pass through AddMapEditorMarkerQuad, which takes
 * corner heights from GetMarkerQuadHeights. The Find methods search the same lists for an index or
 * -1, on which the value and name getters build. Region and highlight quads are added without
 * clearing their graphic first.
 */
#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Scene.h"
#include "engine/SectorMapper.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/Shell/GameGlobals.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
// The marks lie on quads of one map tile.
constexpr float MAP_EDITOR_MARKER_QUAD_SIZE = 100.0f;
// The map kind of the editor's ground (GetMapHeightAtPosition).
constexpr int32_t MAP_EDITOR_MARKER_MAP_KIND = 2;
// A mark floats this far over the ground, and never below the water's
// surface: a quad under MAP_EDITOR_MARKER_LOWEST is lifted to
// MAP_EDITOR_MARKER_LIFTED.
constexpr float MAP_EDITOR_MARKER_RAISE = 5.0f;
// Compared with the height after the raise: ground at 24 gives 29 and is lifted to 35, while
// ground at 25 gives exactly 30 and stays there.
constexpr float MAP_EDITOR_MARKER_LOWEST = 30.0f;
constexpr float MAP_EDITOR_MARKER_LIFTED = 35.0f;
// The starting heights of a marker's and a region's quad.
constexpr float MAP_EDITOR_MARKER_START_HEIGHT = 30.0f;
// Both starting heights are what a quad keeps if GetMarkerQuadHeights finds no sector mapper; with
// one, all four corners are overwritten.
constexpr float MAP_EDITOR_MARKER_REGION_START_HEIGHT = 40.0f;

// One row per marker kind. The rows are read by index, so a new kind needs its row at the same
// position as its enum value.
struct SMapEditorMarkerGraphicDef
{
    // Given to the scene node through SetName; it plays no part in choosing the texture.
    const char* name;
    const char* texture;
};

// By CMapEditorViewWindow::EMarkerKind; restrictions share the blocked
// tiles' texture.
constexpr SMapEditorMarkerGraphicDef MAP_EDITOR_MARKER_GRAPHICS[CMapEditorViewWindow::MARKER_KIND_COUNT] = {
    {"StartingLocationGraphics", "gfx/TileSelectionTexture_StartLoc.png"},
    {"QuestTileGraphics", "gfx/TileSelectionTexture_Quest.png"},
    {"NPCTileGraphics", "gfx/TileSelectionTexture_NPC.png"},
    {"CreatureTileGraphics", "gfx/TileSelectionTexture_Creature.png"},
    {"ResourceTileGraphics", "gfx/TileSelectionTexture_Resource.png"},
    {"GoodieHutTileGraphics", "gfx/TileSelectionTexture_GoodieHut.png"},
    {"WildlandsTileGraphics", "gfx/TileSelectionTexture_WildLands.png"},
    {"EscapeTileGraphics", "gfx/TileSelectionTexture_EscapePoint.png"},
    {"MinorFactionTileGraphics", "gfx/TileSelectionTexture_MinorFaction.png"},
    {"ModifierTileGraphics", "gfx/TileSelectionTexture_Mod.png"},
    {"BlockedTileGraphics", "gfx/TileSelectionTexture_Blocked.png"},
    {"TriggerTileGraphics", "gfx/TileSelectionTexture_Trigger.png"},
    {"RestrictionTileGraphics", "gfx/TileSelectionTexture_Blocked.png"},
};

// Four floats handed to AddTile by pointer. The marks below use 1 as the fourth component, the two
// tile highlights about 0.125.
constexpr float MAP_EDITOR_MARKER_NPC_COLOUR[4] = {1.0f, 0.45f, 0.02f, 1.0f};
constexpr float MAP_EDITOR_MARKER_QUEST_COLOUR[4] = {0.01f, 0.78f, 1.0f, 1.0f};
constexpr float MAP_EDITOR_MARKER_CREATURE_COLOUR[4] = {0.64f, 1.0f, 0.14f, 1.0f};
constexpr float MAP_EDITOR_MARKER_RESOURCE_COLOUR[4] = {0.54f, 0.24f, 1.0f, 1.0f};
constexpr float MAP_EDITOR_MARKER_GOODIE_HUT_COLOUR[4] = {0.6f, 1.0f, 0.24f, 1.0f};
constexpr float MAP_EDITOR_MARKER_WILDLANDS_COLOUR[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float MAP_EDITOR_MARKER_BLOCKED_COLOUR[4] = {1.0f, 0.0f, 0.0f, 1.0f};
constexpr float MAP_EDITOR_MARKER_ESCAPE_COLOUR[4] = {0.96f, 1.0f, 0.14f, 1.0f};
constexpr float MAP_EDITOR_MARKER_MINOR_FACTION_COLOUR[4] = {0.3f, 0.55f, 1.0f, 1.0f};
constexpr float MAP_EDITOR_MARKER_MODIFIER_COLOUR[4] = {0.48f, 0.1f, 1.0f, 1.0f};
// Players 1..8: red, green, blue, yellow, magenta, cyan, white, black.
constexpr float MAP_EDITOR_MARKER_START_SLOT_COLOURS[CMapEditorViewWindow::START_SLOTS][4] = {
    {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f},
    {1.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f},
};
// One colour for all random starts, since such a start belongs to no player slot.
constexpr float MAP_EDITOR_MARKER_RANDOM_START_COLOUR[4] = {1.0f, 0.588f, 0.0f, 1.0f};
constexpr float MAP_EDITOR_MARKER_ATTACKER_COLOUR[4] = {1.0f, 0.0f, 0.0f, 1.0f};
constexpr float MAP_EDITOR_MARKER_DEFENDER_COLOUR[4] = {0.0f, 0.0f, 1.0f, 1.0f};
constexpr float MAP_EDITOR_MARKER_HIGHLIGHT_COLOUR[4] = {0.78431f, 0.78431f, 0.78431f, 0.12549f};
constexpr float MAP_EDITOR_MARKER_PROTECTED_HIGHLIGHT_COLOUR[4] = {1.0f, 0.0f, 0.0f, 0.125f};

// Walks the list from the front, so with two records on one tile the earlier one is found. Gives
// -1 for an empty list or no match.
int32_t FindMapEditorMarkerRecordAt(const std::vector<SMapEditorMarkerRecord>& list, int32_t x, int32_t y)
{
    for (size_t index = 0; index < list.size(); ++index) {
        if (list[index].column == x && list[index].row == y) {
            return int32_t(index);
        }
    }
    return -1;
}

// Resources and escape tiles: the stored floats truncated.
int32_t FindMapEditorMarkerTruncatedPointAt(const std::vector<SMapEditorTilePoint>& list, int32_t x, int32_t y)
{
    for (size_t index = 0; index < list.size(); ++index) {
        // The cast drops the fraction towards zero: a stored 5.7 lies on tile 5, and -0.5 would
        // count as tile 0. The point redraw casts the same way, so a mark is found on the tile
        // where it is drawn.
        if (int32_t(list[index].x) == x && int32_t(list[index].y) == y) {
            return int32_t(index);
        }
    }
    return -1;
}

// Random starts and player slots: the tile as floats, compared exactly.
bool IsMapEditorMarkerPointOnTile(const SMapEditorTilePoint& point, int32_t x, int32_t y)
{
    // No truncation here: a stored 5.5 matches neither tile 5 nor tile 6. Whole tile numbers of
    // ordinary map size are exact as floats, so the equality test holds for them.
    return point.x == float(x) && point.y == float(y);
}

// The flag takes no part in the match; a caller that needs it reads it from the entry at the
// returned index.
int32_t FindMapEditorMarkerTripleAt(const std::vector<SMapEditorTileTriple>& list, int32_t x, int32_t y)
{
    for (size_t index = 0; index < list.size(); ++index) {
        if (list[index].x == x && list[index].y == y) {
            return int32_t(index);
        }
    }
    return -1;
}

float MapEditorMarkerGroundHeight(float x, float z)
{
    // Takes world coordinates, not tile indices. The raise is already in the result, so the
    // comparisons in GetMarkerQuadHeights are between raised heights.
    return GetMapHeightAtPosition(x, z, MAP_EDITOR_MARKER_MAP_KIND) + MAP_EDITOR_MARKER_RAISE;
}

// One quad over the tile's centre on its corner heights; true when the
// graphic took it.
bool AddMapEditorMarkerQuad(const CMapEditorViewWindow& view, const CSectorMapper& mapper,
                            CEditorTileGraphic& graphic, int32_t x, int32_t y, const float colour[4],
                            float startHeight)
{
    // Filled beforehand because GetMarkerQuadHeights may return without writing anything.
    float heights[4] = {startHeight, startHeight, startHeight, startHeight};
    view.GetMarkerQuadHeights(x, y, heights);
    // The position is the tile's centre (true), whereas the heights were sampled from its corner
    // (false) outwards; mixing the two would shift the quad by half a tile against its heights.
    // The tile indices go along with the quad.
    return graphic.AddTile(float(mapper.TileXToWorld(x, true)), float(mapper.TileYToWorld(y, true)), heights[0],
                           heights[1], heights[2], heights[3], x, y, colour);
}
} // namespace

// May be called again: the old graphics are taken out first, so the scene does not end up with two
// sets. No quads are added here, so a redraw has to follow before the placements show.
void CMapEditorViewWindow::CreateMarkerGraphics()
{
    ReleaseMarkerGraphics();
    // May be null. The maker still receives it, and the graphic is then kept without being added
    // to a scene.
    CScene* scene = GetScene();
    // AddTile is given world coordinates, so the node itself must not move, turn or scale them.
    const float identity[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int32_t kind = 0; kind < MARKER_KIND_COUNT; ++kind) {
        // The loop counter is both the row in the table and the slot in m_MarkerGraphics, which is
        // how GetMarkerGraphic finds the graphic again.
        const SMapEditorMarkerGraphicDef& def = MAP_EDITOR_MARKER_GRAPHICS[kind];
        // A graphic that cannot be made stays null (its maker logged why):
        // that kind's placements are simply not shown.
        m_MarkerGraphics[kind].Attach(CreateEditorTileGraphic(scene, MAP_EDITOR_MARKER_QUAD_SIZE,
                                                              MAP_EDITOR_MARKER_QUAD_SIZE, def.texture));
        CEditorTileGraphic* graphic = m_MarkerGraphics[kind].Get();
        if (graphic == nullptr) {
            // One failed graphic does not stop the rest; the redraws test for null and skip that
            // kind.
            continue;
        }
        graphic->SetName(def.name);
        graphic->SetWorldMatrix(identity);
        if (scene != nullptr) {
            scene->AddNode(graphic);
        }
    }
}

// Leaves every slot null, so a second call does nothing and the redraws return early until the
// graphics are made again.
void CMapEditorViewWindow::ReleaseMarkerGraphics()
{
    for (SmartPtr<CEditorTileGraphic>& graphic : m_MarkerGraphics) {
        if (!graphic) {
            continue;
        }
        // The parent is asked for rather than the current scene, so a graphic leaves the node that
        // really holds it, and one that was never added is just dropped.
        if (CSceneNode* parent = graphic->GetParent()) {
            parent->RemoveChild(graphic.Get());
        }
        // Dropped after the removal, because RemoveChild is given the raw pointer and our
        // reference keeps it valid during that call.
        graphic.Reset();
    }
}

// Null stands both for a kind out of range and for a graphic that was not made; callers treat the
// two alike.
CEditorTileGraphic* CMapEditorViewWindow::GetMarkerGraphic(int32_t kind) const
{
    if (kind < 0 || kind >= MARKER_KIND_COUNT) {
        return nullptr;
    }
    return m_MarkerGraphics[kind].Get();
}

void CMapEditorViewWindow::RedrawNPCMarkers()
{
    RedrawMarkerList(MARKER_NPCS, m_NPCSpawns, MAP_EDITOR_MARKER_NPC_COLOUR);
}

void CMapEditorViewWindow::RedrawQuestMarkers()
{
    RedrawMarkerList(MARKER_QUESTS, m_QuestSpawns, MAP_EDITOR_MARKER_QUEST_COLOUR);
}

void CMapEditorViewWindow::RedrawCreatureMarkers()
{
    RedrawMarkerList(MARKER_CREATURES, m_CreatureSpawns, MAP_EDITOR_MARKER_CREATURE_COLOUR);
}

// Resources are stored as float points, so they go through the list redraw that truncates them to
// tiles.
void CMapEditorViewWindow::RedrawResourceMarkers()
{
    RedrawPointList(MARKER_RESOURCES, m_RandomResources, MAP_EDITOR_MARKER_RESOURCE_COLOUR);
}

void CMapEditorViewWindow::RedrawGoodieHutMarkers()
{
    RedrawMarkerList(MARKER_GOODIE_HUTS, m_RandomGoodieHuts, MAP_EDITOR_MARKER_GOODIE_HUT_COLOUR);
}

void CMapEditorViewWindow::RedrawWildlandsMarkers()
{
    RedrawMarkerList(MARKER_WILDLANDS, m_Wildlands, MAP_EDITOR_MARKER_WILDLANDS_COLOUR);
}

// Blocked tiles carry a flag, but it does not change how they look: each gets the same red quad.
void CMapEditorViewWindow::RedrawBlockedMarkers()
{
    RedrawTripleList(MARKER_BLOCKED, m_BlockedTiles, MAP_EDITOR_MARKER_BLOCKED_COLOUR);
}

void CMapEditorViewWindow::RedrawEscapeMarkers()
{
    RedrawPointList(MARKER_ESCAPE, m_EscapeTiles, MAP_EDITOR_MARKER_ESCAPE_COLOUR);
}

void CMapEditorViewWindow::RedrawMinorFactionMarkers()
{
    RedrawMarkerList(MARKER_MINOR_FACTIONS, m_MinorFactions, MAP_EDITOR_MARKER_MINOR_FACTION_COLOUR);
}

void CMapEditorViewWindow::RedrawModifierMarkers()
{
    RedrawMarkerList(MARKER_MODIFIERS, m_TileModifiers, MAP_EDITOR_MARKER_MODIFIER_COLOUR);
}

// Three lists share this graphic, so it is cleared once and then filled from all of them. The
// general list redraws would not do, as each clears the graphic before filling it and would wipe
// the lists drawn before.
void CMapEditorViewWindow::RedrawStartLocationMarkers()
{
    CEditorTileGraphic* graphic = GetMarkerGraphic(MARKER_START_LOCATIONS);
    if (graphic == nullptr) {
        return;
    }
    // Cleared before the mapper is checked: without a mapper the graphic ends up empty rather than
    // showing old starts.
    graphic->RemoveAllTiles();
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    // Captures the two pointers after their null checks, so the loops below can call it without
    // testing again.
    auto addQuad = [this, graphic, mapper](int32_t x, int32_t y, const float colour[4]) {
        AddMapEditorMarkerQuad(*this, *mapper, *graphic, x, y, colour, MAP_EDITOR_MARKER_START_HEIGHT);
    };
    for (int32_t slot = 0; slot < START_SLOTS; ++slot) {
        const SMapEditorTilePoint& start = m_PlayerStarts[slot];
        // An empty slot holds -1; a slot half set, as (5, -1), is empty too.
        if (start.x >= 0.0f && start.y >= 0.0f) {
            // The slot number picks the colour: slot 0 is player 1 and red, slot 7 is player 8 and
            // black.
            addQuad(int32_t(start.x), int32_t(start.y), MAP_EDITOR_MARKER_START_SLOT_COLOURS[slot]);
        }
    }
    for (const SMapEditorTilePoint& start : m_RandomStarts) {
        addQuad(int32_t(start.x), int32_t(start.y), MAP_EDITOR_MARKER_RANDOM_START_COLOUR);
    }
    // Tactical starts belong to a side, not a slot: a flag other than 0 means attacker (red), 0
    // means defender (blue). SaveEditedMap reads the flag the same way.
    for (const SMapEditorTileTriple& start : m_TacticalStarts) {
        addQuad(start.x, start.y,
                start.flag != 0 ? MAP_EDITOR_MARKER_ATTACKER_COLOUR : MAP_EDITOR_MARKER_DEFENDER_COLOUR);
    }
}

// Needs the graphics from CreateMarkerGraphics; a list whose graphic is null is passed over
// without an error.
void CMapEditorViewWindow::RedrawAllMarkers()
{
    RedrawStartLocationMarkers();
    RedrawNPCMarkers();
    RedrawQuestMarkers();
    RedrawCreatureMarkers();
    RedrawResourceMarkers();
    RedrawGoodieHutMarkers();
    RedrawTriggerTiles();
    RedrawRestrictionTiles();
    RedrawBlockedMarkers();
    RedrawEscapeMarkers();
    RedrawMinorFactionMarkers();
    RedrawModifierMarkers();
    RedrawWildlandsMarkers();
}

// The index is good only until the list next changes; an insertion or removal can make it point at
// another record.
int32_t CMapEditorViewWindow::FindNPCMarker(int32_t x, int32_t y) const
{
    return FindMapEditorMarkerRecordAt(m_NPCSpawns, x, y);
}

int32_t CMapEditorViewWindow::FindQuestMarker(int32_t x, int32_t y) const
{
    return FindMapEditorMarkerRecordAt(m_QuestSpawns, x, y);
}

int32_t CMapEditorViewWindow::FindCreatureMarker(int32_t x, int32_t y) const
{
    return FindMapEditorMarkerRecordAt(m_CreatureSpawns, x, y);
}

// Compares truncated values, unlike the exact comparison used for random starts.
int32_t CMapEditorViewWindow::FindResourceMarker(int32_t x, int32_t y) const
{
    return FindMapEditorMarkerTruncatedPointAt(m_RandomResources, x, y);
}

int32_t CMapEditorViewWindow::FindGoodieHutMarker(int32_t x, int32_t y) const
{
    return FindMapEditorMarkerRecordAt(m_RandomGoodieHuts, x, y);
}

int32_t CMapEditorViewWindow::FindEscapeMarker(int32_t x, int32_t y) const
{
    return FindMapEditorMarkerTruncatedPointAt(m_EscapeTiles, x, y);
}

int32_t CMapEditorViewWindow::FindMinorFactionMarker(int32_t x, int32_t y) const
{
    return FindMapEditorMarkerRecordAt(m_MinorFactions, x, y);
}

int32_t CMapEditorViewWindow::FindModifierMarker(int32_t x, int32_t y) const
{
    return FindMapEditorMarkerRecordAt(m_TileModifiers, x, y);
}

int32_t CMapEditorViewWindow::FindBlockedMarker(int32_t x, int32_t y) const
{
    return FindMapEditorMarkerTripleAt(m_BlockedTiles, x, y);
}

int32_t CMapEditorViewWindow::FindRandomStartMarker(int32_t x, int32_t y) const
{
    for (size_t index = 0; index < m_RandomStarts.size(); ++index) {
        if (IsMapEditorMarkerPointOnTile(m_RandomStarts[index], x, y)) {
            return int32_t(index);
        }
    }
    return -1;
}

// Finds attackers and defenders alike; the flag of the entry tells which it is.
int32_t CMapEditorViewWindow::FindTacticalStartMarker(int32_t x, int32_t y) const
{
    return FindMapEditorMarkerTripleAt(m_TacticalStarts, x, y);
}

int32_t CMapEditorViewWindow::FindWildlandsMarker(int32_t x, int32_t y) const
{
    return FindMapEditorMarkerRecordAt(m_Wildlands, x, y);
}

// Gives the slot counted from 0, so player 1 is 0 and a plain truth test would misread it; -1
// means no player starts there. If two slots share a tile, the lower one wins.
int32_t CMapEditorViewWindow::FindStartLocationSlot(int32_t x, int32_t y) const
{
    for (int32_t slot = 0; slot < START_SLOTS; ++slot) {
        if (IsMapEditorMarkerPointOnTile(m_PlayerStarts[slot], x, y)) {
            return slot;
        }
    }
    return -1;
}

// A 0 can mean either no quest on the tile or a quest whose value is 0; FindQuestMarker tells them
// apart.
int32_t CMapEditorViewWindow::GetQuestMarkerValue(int32_t x, int32_t y) const
{
    const int32_t index = FindQuestMarker(x, y);
    return index >= 0 ? m_QuestSpawns[size_t(index)].value1 : 0;
}

// Here a missing quest gives -1, not the 0 of GetQuestMarkerValue.
int32_t CMapEditorViewWindow::GetQuestMarkerValue2(int32_t x, int32_t y) const
{
    const int32_t index = FindQuestMarker(x, y);
    return index >= 0 ? m_QuestSpawns[size_t(index)].value2 : -1;
}

int32_t CMapEditorViewWindow::GetCreatureMarkerValue(int32_t x, int32_t y) const
{
    const int32_t index = FindCreatureMarker(x, y);
    return index >= 0 ? m_CreatureSpawns[size_t(index)].value1 : 0;
}

// Points into the record's own string, so it must be used or copied before m_QuestSpawns changes.
// Null means no quest, while a quest without a name gives an empty string.
const char* CMapEditorViewWindow::GetQuestMarkerName(int32_t x, int32_t y) const
{
    const int32_t index = FindQuestMarker(x, y);
    return index >= 0 ? m_QuestSpawns[size_t(index)].name.c_str() : nullptr;
}

const char* CMapEditorViewWindow::GetCreatureMarkerName(int32_t x, int32_t y) const
{
    const int32_t index = FindCreatureMarker(x, y);
    return index >= 0 ? m_CreatureSpawns[size_t(index)].name.c_str() : nullptr;
}

// The value is written only when a record is found; otherwise the caller's variable keeps what it
// held. The returned name lives as long as the record does.
const char* CMapEditorViewWindow::GetWildlandsMarkerName(int32_t x, int32_t y, int32_t* value3) const
{
    const int32_t index = FindWildlandsMarker(x, y);
    if (index < 0) {
        return nullptr;
    }
    const SMapEditorMarkerRecord& record = m_Wildlands[size_t(index)];
    if (value3 != nullptr) {
        *value3 = record.value3;
    }
    return record.name.c_str();
}

// Each corner is sampled, drawn towards the centre if that is higher, then kept above the water.
// With ground at 40 under a corner and 60 under the centre, the raised heights are 45 and 65 and
// the corner becomes 55. Without a mapper the array is left untouched.
void CMapEditorViewWindow::GetMarkerQuadHeights(int32_t x, int32_t y, float heights[4]) const
{
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    const float width = float(mapper->GetTileWidth());
    // The tile's extent along z, not an elevation.
    const float depth = float(mapper->GetTileHeight());
    const float x0 = float(mapper->TileXToWorld(x, false));
    const float z0 = float(mapper->TileYToWorld(y, false));
    // The corners in AddTile's order: (-x,-z), (+x,-z), (+x,+z), (-x,+z).
    const float corners[4][2] = {{x0, z0}, {x0 + width, z0}, {x0 + width, z0 + depth}, {x0, z0 + depth}};
    const float centre = MapEditorMarkerGroundHeight(x0 + width * 0.5f, z0 + depth * 0.5f);
    for (int32_t corner = 0; corner < 4; ++corner) {
        // The result depends on this tile's centre too, so neighbouring quads can have different
        // heights at the corner they share.
        float height = MapEditorMarkerGroundHeight(corners[corner][0], corners[corner][1]);
        // Halfway up towards a higher centre, so a quad over a peak bulges
        // with it rather than cutting into it.
        if (centre > height) {
            height += (centre - height) * 0.5f;
        }
        // Tested after the blend, so a high centre can spare a corner the lift: 20 with a centre
        // of 44 becomes 32 and stays. With a centre of 27, a corner of 25 becomes 26 and is set to
        // 35.
        if (height < MAP_EDITOR_MARKER_LOWEST) {
            height = MAP_EDITOR_MARKER_LIFTED;
        }
        heights[corner] = height;
    }
}

// Adds to whatever the graphic already holds, so several regions can share one graphic in
// different colours. A caller that wants to replace a region must clear the graphic itself.
void CMapEditorViewWindow::DrawTileRegion(CEditorTileGraphic* graphic, const float colour[4],
                                          const std::vector<std::pair<int32_t, int32_t>>& tiles) const
{
    // The cloth map shows no regions: they would lie over its icons.
    if (graphic == nullptr || m_ClothMapMode == 1) {
        return;
    }
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    for (const std::pair<int32_t, int32_t>& tile : tiles) {
        AddMapEditorMarkerQuad(*this, *mapper, *graphic, tile.first, tile.second, colour,
                               MAP_EDITOR_MARKER_REGION_START_HEIGHT);
    }
}

// Adds one quad to the selection graphic when which is not 0, otherwise to the highlight graphic.
// Earlier quads stay, so the caller clears them. Returns 1 if the graphic took the quad, and 0 if
// it did not or if the graphic or mapper is null.
int32_t CMapEditorViewWindow::HighlightTile(int32_t x, int32_t y, int32_t* out, int32_t /*unused*/,
                                            int32_t which)
{
    // Set before any early return, so the caller gets a defined value on every path.
    if (out != nullptr) {
        *out = 0;
    }
    CEditorTileGraphic* graphic = which != 0 ? m_TileSelection.Get() : m_TileHighlightQuads.Get();
    const CSectorMapper* mapper = GetSectorMapper();
    if (graphic == nullptr || mapper == nullptr) {
        return 0;
    }
    const int32_t category = GetTileTerrainCategoryAt(x, y);
    // A tile whose terrain category is on the protected list is tinted red instead of grey; an
    // empty list protects nothing.
    const bool protectedTile = std::find(m_ProtectedCategories.begin(), m_ProtectedCategories.end(), category) !=
                               m_ProtectedCategories.end();
    const float* colour =
        protectedTile ? MAP_EDITOR_MARKER_PROTECTED_HIGHLIGHT_COLOUR : MAP_EDITOR_MARKER_HIGHLIGHT_COLOUR;
    const bool added =
        AddMapEditorMarkerQuad(*this, *mapper, *graphic, x, y, colour, MAP_EDITOR_MARKER_START_HEIGHT);
    return added ? 1 : 0;
}

// Rebuilds the whole graphic from the list, so removed records vanish and an empty list leaves no
// marks.
void CMapEditorViewWindow::RedrawMarkerList(int32_t kind, const std::vector<SMapEditorMarkerRecord>& list,
                                            const float colour[4])
{
    CEditorTileGraphic* graphic = GetMarkerGraphic(kind);
    if (graphic == nullptr) {
        return;
    }
    graphic->RemoveAllTiles();
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    for (const SMapEditorMarkerRecord& record : list) {
        AddMapEditorMarkerQuad(*this, *mapper, *graphic, record.column, record.row, colour,
                               MAP_EDITOR_MARKER_START_HEIGHT);
    }
}

void CMapEditorViewWindow::RedrawPointList(int32_t kind, const std::vector<SMapEditorTilePoint>& list,
                                           const float colour[4])
{
    CEditorTileGraphic* graphic = GetMarkerGraphic(kind);
    if (graphic == nullptr) {
        return;
    }
    graphic->RemoveAllTiles();
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    for (const SMapEditorTilePoint& point : list) {
        // The same truncation as in FindMapEditorMarkerTruncatedPointAt; change one and a click
        // could miss the mark it is aimed at.
        AddMapEditorMarkerQuad(*this, *mapper, *graphic, int32_t(point.x), int32_t(point.y), colour,
                               MAP_EDITOR_MARKER_START_HEIGHT);
    }
}

// Reads the tile of each triple and ignores its flag, so it suits lists whose entries share one
// colour; tactical starts, which need two, are drawn in RedrawStartLocationMarkers.
void CMapEditorViewWindow::RedrawTripleList(int32_t kind, const std::vector<SMapEditorTileTriple>& list,
                                            const float colour[4])
{
    CEditorTileGraphic* graphic = GetMarkerGraphic(kind);
    if (graphic == nullptr) {
        return;
    }
    graphic->RemoveAllTiles();
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    for (const SMapEditorTileTriple& triple : list) {
        AddMapEditorMarkerQuad(*this, *mapper, *graphic, triple.x, triple.y, colour,
                               MAP_EDITOR_MARKER_START_HEIGHT);
    }
}
