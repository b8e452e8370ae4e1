#pragma once

#include "engine/ISceneSink.h"

#include <cstdint>

class CBasicGameObject;
class CSceneNode;
struct SVector3;

// What the terrain objects (forests, swamps, mountains, river pieces) share
// of their graphics: what the local player sees of a tile, read from the
// object's sector mapper (without a mapper or a visibility grid the tile
// counts as unexplored and out of sight), and the placement of a graphic
// on the terrain node of its tile.
//
// Threads: the game thread.

// A tile whose fog level reaches this is unexplored.
constexpr float UNEXPLORED_FOG_LEVEL = 0.9999f;

// The local player's fog level of the tile: 0 in sight, 0.75 explored, 1
// unexplored (and without a mapper).
float GetLocalTileFog(const CBasicGameObject& object, int32_t tileX, int32_t tileY);
// Whether the local player has a sight source on the tile.
bool IsTileInLocalSight(const CBasicGameObject& object, int32_t tileX, int32_t tileY);
// Whether the mapper has a visibility grid at all.
bool HasVisibilityGrid(const CBasicGameObject& object);
// SCENE_FOG_CLEAR in sight, SCENE_FOG_FOGGED otherwise.
ESceneFogState GetLocalFogState(const CBasicGameObject& object);
// Places the graphic through the scene sink: turned about z, x and y, moved
// back by half a tile on a mapper (the position is a tile centre), and hung
// under the terrain node of the object's sector. Nothing for a null graphic.
// A map object's tile-design node (named name, drawing the design) with the
// rock texture of its tile's environment as its ground; one reference for
// the caller, null when the sink makes none.
CSceneNode* CreateTileDesignNode(const CBasicGameObject& object, const char* name, const char* design,
                                 float scale = 1.0f);
void PlaceTerrainObjectGraphic(const CBasicGameObject& object, CSceneNode* graphic, const SVector3& position,
                               const SVector3& rotation);
