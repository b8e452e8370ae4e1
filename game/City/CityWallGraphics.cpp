// How a city's walls are drawn: per segment a wall model from the city's
// wall set (and a fire wall over it while the city has a wall of fire), a
// strategic-view icon and a selection decal, all through the scene sink and
// shown as the local player's fog of war allows. The sink may make no node:
// every step copes with a null one.
#include "game/City/City.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "engine/EffectTriggerDef.h"
#include "engine/GameObjectPlayerQueries.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "game/City/CityWallGrid.h"
#include "game/Objects/Improvement.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvaneShell.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <cstdio>
#include <string>

namespace
{
// The icon colour of a city without an owner: dark green, opaque.
constexpr float WALL_NO_OWNER_COLOUR[4] = {0.0f, 0.2f, 0.0f, 1.0f};
// Sizes both the colour table and the count given to the sink with it, so the two must change
// together.
constexpr int32_t WALL_FACTION_COLOUR_COUNT = 18;
constexpr const char* WALL_ICON_EFFECT = "gfx/fx/fxo/tactical_icon_batch.fxo";
// Icons float above the walls; the selection decal lies on the ground, or
// at the icons' height in the basic mode that draws no models.
constexpr float WALL_ICON_HEIGHT = 30.0f;
constexpr float WALL_BASIC_DECAL_HEIGHT = 30.5f;
// Fog levels of the facing tile: in sight below the first, unexplored above
// the second.
constexpr float WALL_FOG_IN_SIGHT = 0.0001f;
constexpr float WALL_FOG_UNEXPLORED = 0.9999f;

// Colours for one city's walls as RGBA floats: one for the icons and decals, and a table for the
// models. The defaults are what a city without an owner gets, with the whole table at zero.
struct SWallColours
{
    float icon[4] = {WALL_NO_OWNER_COLOUR[0], WALL_NO_OWNER_COLOUR[1], WALL_NO_OWNER_COLOUR[2],
                     WALL_NO_OWNER_COLOUR[3]};
    float table[WALL_FACTION_COLOUR_COUNT][4] = {};
};

// Splits a packed colour with alpha in the top byte into red, green, blue, alpha from 0 to 1. For
// example 0xFF336699 becomes 0.2, 0.4, 0.6, 1.0.
void ArgbToWallColour(uint32_t argb, float* out)
{
    out[0] = float((argb >> 16) & 0xFFu) / 255.0f;
    out[1] = float((argb >> 8) & 0xFFu) / 255.0f;
    out[2] = float(argb & 0xFFu) / 255.0f;
    out[3] = float((argb >> 24) & 0xFFu) / 255.0f;
}

// A negative index means no owner and never reaches the world's lookup. GetWallColours uses the
// player without releasing it.
CPlayer* FindWallOwner(int32_t ownerIndex)
{
    CWorld* world = GetWorld();
    return world != nullptr && ownerIndex >= 0 ? world->GetPlayer(ownerIndex) : nullptr;
}

SWallColours GetWallColours(int32_t ownerIndex)
{
    SWallColours colours;
    if (const CPlayer* owner = FindWallOwner(ownerIndex)) {
        owner->GetFactionColors(colours.table, WALL_FACTION_COLOUR_COUNT);
        ArgbToWallColour(owner->GetDisplayColor(1), colours.icon);
    }
    return colours;
}

// The ground the wall stands on: the rock texture of the tile's
// environment; empty without one.
std::string GetWallGroundTexture(int32_t tileX, int32_t tileY)
{
    std::string texture;
    const CWorld* world = GetWorld();
    if (CEnvironmentType* environment = world != nullptr ? world->GetTileEnvironmentType(tileX, tileY) : nullptr) {
        texture = environment->GetRockMaterialTexture();
        // The environment type came with a reference to give back; the texture name has been
        // copied into the string by then.
        environment->Release();
    }
    return texture;
}

// The pattern must take a string and then a long, in that order, which is why the index is cast.
// snprintf cuts a result longer than 159 characters instead of overrunning the buffer.
std::string WallNodeName(const char* pattern, const std::string& cityName, size_t index)
{
    char name[160];
    std::snprintf(name, sizeof(name), pattern, cityName.c_str(), static_cast<long>(index));
    return name;
}

// The request only borrows the caller's strings, so they must live until CreateNode returns. What
// the effect slot carries depends on the kind: an effect file for icons, the ground texture for
// tile designs, null for particles and ground markers.
CSceneNode* MakeWallNode(ESceneNodeKind kind, const std::string& name, const char* resource, const char* effect,
                         float scale)
{
    SSceneNodeRequest request;
    request.kind = kind;
    request.name = name.c_str();
    request.resource = resource;
    request.effect = effect;
    request.scale = scale;
    return GetSceneSink().CreateNode(request);
}

// Takes the pointer by reference so that the segment's slot is nulled with the release; a second
// call on the same slot then does nothing.
void ReleaseWallNode(CSceneNode*& node)
{
    if (node != nullptr) {
        GetSceneSink().ReleaseNode(node);
        node = nullptr;
    }
}

// The node goes under parent; the parent then holds it, with the city's
// own reference kept beside.
void PlaceWallNode(CSceneNode* node, CSceneNode* parent, float angle, float x, float height, float y)
{
    if (node == nullptr) {
        return;
    }
    float matrix[16];
    // The map's y goes last and the height in the middle, since the scene's second axis points up.
    BuildMapObjectMatrix(matrix, 0.0f, 0.0f, angle, x, height, y);
    ISceneSink& sink = GetSceneSink();
    sink.PlaceNode(node, matrix);
    sink.AttachNode(parent, node);
}

// The effects a piece's design carries, started at the piece.
void AddWallEffects(SCityWallSegment& segment, const char* design, const std::string& name, CSceneNode* parent,
                    float angle, float x, float y)
{
    SmartPtr<CTileDesign> found;
    // The design stays held until the function returns, because the effect list below is a
    // reference into it.
    found.Attach(FindTileDesign(design));
    if (found.Get() == nullptr) {
        return;
    }
    const std::vector<CEffectTriggerDef*>& effects = found->GetEffectTriggers();
    for (size_t i = 0; i < effects.size(); ++i) {
        const std::string effectName = name + "_Effect" + std::to_string(i);
        CSceneNode* node =
            MakeWallNode(SCENE_NODE_PARTICLES, effectName, effects[i]->GetData().effectName.c_str(), nullptr, 1.0f);
        // Only nodes that were really made are stored, so the segment's effect list holds no null
        // entries.
        if (node != nullptr) {
            PlaceWallNode(node, parent, angle, x, 0.0f, y);
            segment.effects.push_back(node);
        }
    }
}

// The map the walls stand on: the hub's, else the world's.
CSectorMapper* FindWallMapper(const CBasicGameObject* hub)
{
    if (hub != nullptr && hub->GetSectorMapper() != nullptr) {
        return hub->GetSectorMapper();
    }
    return GetWorldSectorMapper();
}

// Shows or hides what a segment draws for the fog level of the tile it
// faces.
void ApplyWallFog(const SCityWallSegment& segment, float fog)
{
    ISceneSink& sink = GetSceneSink();
    // Both limits are strict. A fog of 0 is in sight, 0.5 is explored but fogged, and 1 is
    // unexplored; exactly 0.0001 or 0.9999 falls into the middle case. The selection decal is left
    // alone here, as its visibility follows m_WallsHidden and not the fog.
    if (fog < WALL_FOG_IN_SIGHT) {
        sink.ShowNode(segment.wallIcon, true);
        sink.SetNodeFog(segment.wallIcon, SCENE_FOG_CLEAR);
        sink.ShowNode(segment.fireWallIcon, true);
        for (CSceneNode* model : {segment.wallModel, segment.fireWallModel}) {
            sink.ShowNode(model, true);
            sink.SetNodeFade(model, 0.0f, SCENE_FOG_CLEAR);
            sink.SetNodeEffectsShown(model, true);
        }
        for (CSceneNode* effect : segment.effects) {
            sink.ShowNode(effect, true);
        }
        return;
    }
    const bool unexplored = fog > WALL_FOG_UNEXPLORED;
    // Icons tell the present state of the walls, so they disappear as soon as the facing tile is
    // out of sight, even on explored land where the models remain.
    sink.ShowNode(segment.wallIcon, false);
    sink.SetNodeFog(segment.wallIcon, SCENE_FOG_FOGGED);
    sink.ShowNode(segment.fireWallIcon, false);
    for (CSceneNode* model : {segment.wallModel, segment.fireWallModel}) {
        // Land never seen keeps its secrets; explored land shows the walls
        // as they were last seen.
        sink.ShowNode(model, !unexplored);
        if (!unexplored) {
            sink.SetNodeFade(model, 0.0f, SCENE_FOG_FOGGED);
        }
        // Running effects would also give away the present, so they stop on explored and
        // unexplored land alike.
        sink.SetNodeEffectsShown(model, false);
    }
    for (CSceneNode* effect : segment.effects) {
        sink.ShowNode(effect, false);
    }
}
} // namespace

// Rebuilds the nodes of every segment from scratch. The dirty flag is cleared before anything can
// fail, so an early return for missing segments or a missing map is not retried until something
// sets the flag again.
void CCity::CreateWallGraphics(CSceneNode* scene)
{
    m_TerritoryDirty = 0;
    // The old nodes must go first: the loop below overwrites the segment's pointers and appends to
    // its effect list, which would lose the references still held there.
    ClearWallGraphics();
    CSectorMapper* mapper = FindWallMapper(m_Hub != nullptr ? m_Hub->GetGameObject() : nullptr);
    // The lock is re-entrant and the sink never calls back into the city.
    CRecursiveLockGuard hold(m_WallLock);
    if (m_WallSegments.empty() || mapper == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    const SWallColours colours = GetWallColours(GetOwnerPlayerId());
    const bool basic = IsBasicMode();
    const float tileWidth = float(mapper->GetTileWidth());
    const float tileHeight = float(mapper->GetTileHeight());
    // A piece covers one quarter tile: its icon and decal are that large
    // and centred on the quarter.
    const float pieceWidth = tileWidth * 0.5f;
    const float pieceDepth = tileHeight * 0.5f;
    for (size_t i = 0; i < m_WallSegments.size(); ++i) {
        SCityWallSegment& segment = m_WallSegments[i];
        const int32_t bit = segment.subTileBit;
        // The bits name the quarters of a tile: 8 north-west, 4 north-east, 1 south-west, 2
        // south-east. Bit 4 therefore moves the piece a quarter tile east and a quarter tile north
        // of the tile's centre.
        const bool east = bit == 2 || bit == 4;
        const bool south = bit == 1 || bit == 2;
        const float x = float(mapper->TileXToWorld(segment.tileX, true)) + (east ? 0.25f : -0.25f) * tileWidth;
        const float y = float(mapper->TileYToWorld(segment.tileY, true)) + (south ? 0.25f : -0.25f) * tileHeight;
        // The position is passed in quarter units, where the row gains 1 for the northern bits 4
        // and 8. Tile (3, 5) with bit 4 asks for column 7, row 11. The last argument chooses the
        // normal wall (0) or the wall of fire (1).
        const char* design = GetWallPiece(segment.pieceType, 2 * segment.tileX + (east ? 1 : 0),
                                          2 * segment.tileY + (bit == 4 || bit == 8 ? 1 : 0), 0);
        // Without a registered design the segment gets no nodes at all, icons included. This skip
        // comes before the sector node is fetched, so there is no reference to give back.
        if (!IsTileDesignRegistered(design)) {
            continue;
        }
        const float angle = GetWallPieceAngle(segment.pieceType);
        // Walls hang under the node of their map sector where there is one. That node comes with a
        // reference, released at the end of the pass; the scene fallback is the caller's and is
        // not released.
        CSceneNode* sector = mapper->GetSectorNode(mapper->GetSectorX(segment.tileX), mapper->GetSectorY(segment.tileY));
        CSceneNode* parent = sector != nullptr ? sector : scene;
        const std::string wallName = WallNodeName("WallNode_%s_%ld", m_Name, i);
        // Done before the basic mode check, so the design's effects are created even when no model
        // is drawn.
        AddWallEffects(segment, design, wallName, parent, angle, x, y);
        const char* fireDesign = nullptr;
        if (m_WallOfFireActive != 0) {
            fireDesign = GetWallPiece(segment.pieceType, 2 * segment.tileX + (east ? 1 : 0),
                                      2 * segment.tileY + (bit == 4 || bit == 8 ? 1 : 0), 1);
        }
        if (!basic) {
            const std::string ground = GetWallGroundTexture(segment.tileX, segment.tileY);
            // The pointer goes into the request's effect slot, and null rather than an empty
            // string stands for no ground texture. The string it points into must outlive both
            // model requests below.
            const char* groundTexture = ground.empty() ? nullptr : ground.c_str();
            segment.wallModel = MakeWallNode(SCENE_NODE_TILE_DESIGN, wallName, design, groundTexture, 1.0f);
            sink.SetNodeColours(segment.wallModel, &colours.table[0][0], WALL_FACTION_COLOUR_COUNT);
            PlaceWallNode(segment.wallModel, parent, angle, x, 0.0f, y);
            // With no wall of fire fireDesign is still null here, so this test also keeps the fire
            // model from being made.
            if (IsTileDesignRegistered(fireDesign)) {
                const std::string fireName = WallNodeName("FireWallNode_%s_%ld", m_Name, i);
                segment.fireWallModel = MakeWallNode(SCENE_NODE_TILE_DESIGN, fireName, fireDesign, groundTexture, 1.0f);
                sink.SetNodeColours(segment.fireWallModel, &colours.table[0][0], WALL_FACTION_COLOUR_COUNT);
                PlaceWallNode(segment.fireWallModel, parent, angle, x, 0.0f, y);
                AddWallEffects(segment, fireDesign, fireName, parent, angle, x, y);
            }
        }
        if (m_WallOfFireActive != 0) {
            // A piece type may have no icon, in which case the slot stays null and later fog and
            // colour calls pass that null on to the sink.
            if (const char* fireIcon = GetWallIcon(segment.pieceType, 1)) {
                const std::string name = WallNodeName("WallOfFireIconNode_%s_%ld", m_Name, i);
                segment.fireWallIcon = MakeWallNode(SCENE_NODE_TACTICAL_ICON, name, fireIcon, WALL_ICON_EFFECT,
                                                    pieceDepth);
                sink.SetNodeColours(segment.fireWallIcon, colours.icon, 1);
                PlaceWallNode(segment.fireWallIcon, parent, angle, x, WALL_ICON_HEIGHT, y);
            }
        }
        if (const char* icon = GetWallIcon(segment.pieceType, 0)) {
            const std::string name = WallNodeName("WallIconNode_%s_%ld", m_Name, i);
            segment.wallIcon = MakeWallNode(SCENE_NODE_TACTICAL_ICON, name, icon, WALL_ICON_EFFECT, pieceDepth);
            sink.SetNodeColours(segment.wallIcon, colours.icon, 1);
            PlaceWallNode(segment.wallIcon, parent, angle, x, WALL_ICON_HEIGHT, y);
        }
        if (const char* selection = GetWallSelectionIcon(segment.pieceType)) {
            const std::string name = WallNodeName("CitySelectionIconNode_%s_%ld", m_Name, i);
            segment.selectionIcon =
                MakeWallNode(SCENE_NODE_GROUND_MARKER, name, selection, nullptr, pieceWidth);
            sink.SetNodeColours(segment.selectionIcon, colours.icon, 1);
            PlaceWallNode(segment.selectionIcon, parent, angle, x, basic ? WALL_BASIC_DECAL_HEIGHT : 0.0f, y);
            // A rebuild can happen while the walls are hidden, and a new decal would otherwise
            // show up until the next change of that state.
            if (m_WallsHidden != 0) {
                sink.ShowNode(segment.selectionIcon, false);
            }
        }
        if (sector != nullptr) {
            sector->Release();
        }
    }
    // The new nodes have not been matched to the fog yet. Setting the flag makes UpdateWallDisplay
    // do so in the same call.
    m_VisibilityDirty = 1;
}

// Releases the nodes but keeps the segments with their tiles and piece types, so
// CreateWallGraphics can rebuild from them. Calling it twice is harmless, because each released
// slot is null afterwards.
void CCity::ClearWallGraphics()
{
    CRecursiveLockGuard hold(m_WallLock);
    for (SCityWallSegment& segment : m_WallSegments) {
        ReleaseWallNode(segment.wallIcon);
        ReleaseWallNode(segment.selectionIcon);
        ReleaseWallNode(segment.fireWallIcon);
        ReleaseWallNode(segment.wallModel);
        ReleaseWallNode(segment.fireWallModel);
        for (CSceneNode*& effect : segment.effects) {
            ReleaseWallNode(effect);
        }
        // The slots are null by now; emptying the list keeps a rebuild from appending behind dead
        // entries.
        segment.effects.clear();
    }
}

// Applies the local player's present view to existing nodes and creates none. The flag is cleared
// even when there are no segments or no map to ask.
void CCity::UpdateWallFog()
{
    m_VisibilityDirty = 0;
    const CSectorMapper* mapper = FindWallMapper(m_Hub != nullptr ? m_Hub->GetGameObject() : nullptr);
    CRecursiveLockGuard hold(m_WallLock);
    if (m_WallSegments.empty() || mapper == nullptr) {
        return;
    }
    const int32_t local = GetGameObjectPlayerQueries().GetLocalPlayerIndex();
    for (const SCityWallSegment& segment : m_WallSegments) {
        // The fog is read at the tile the wall faces, which can differ from the tile it stands on:
        // an outer wall cell may lie one tile outside the city's own land.
        ApplyWallFog(segment, mapper->GetTileFogAlpha(segment.facingTileX, segment.facingTileY, local));
    }
}

// Recolours only the icons and decals. The models keep the faction table they were given until
// CreateWallGraphics makes them again.
void CCity::RecolorWalls()
{
    const SWallColours colours = GetWallColours(GetOwnerPlayerId());
    ISceneSink& sink = GetSceneSink();
    CRecursiveLockGuard hold(m_WallLock);
    for (const SCityWallSegment& segment : m_WallSegments) {
        sink.SetNodeColours(segment.wallIcon, colours.icon, 1);
        sink.SetNodeColours(segment.fireWallIcon, colours.icon, 1);
        sink.SetNodeColours(segment.selectionIcon, colours.icon, 1);
    }
}

// The order matters: a rebuild raises the visibility flag, so testing that flag second gives new
// walls their fog before this call returns, while a change of fog alone costs no rebuild.
void CCity::UpdateWallDisplay(CSceneNode* scene)
{
    if (m_TerritoryDirty != 0) {
        CreateWallGraphics(scene);
    }
    if (m_VisibilityDirty != 0) {
        UpdateWallFog();
    }
}
