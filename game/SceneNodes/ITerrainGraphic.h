#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

class CSceneNode;
class CTextureWrapper;

// The face a terrain graphic answers for IID_TERRAIN_GRAPHIC (5,
// game/GameInterfaceIds.h), through which the sector's other graphics and
// the map graphic set-up reach it. A map's terrain is one graphic per
// sector, and each blends its edges into the eight sectors around it, so it
// keeps those eight graphics as its neighbours.
//
// Directions, index: (column offset, row offset): 0 (-1, -1), 1 (0, -1),
// 2 (+1, -1), 3 (-1, 0), 4 (+1, 0), 5 (-1, +1), 6 (0, +1), 7 (+1, +1).
//
// Threads: the thread that builds and updates the map's graphics.
class ITerrainGraphic : public ICoreUnknown
{
public:
    // An index above 7 is ignored. The old neighbour is released, the new
    // one (null for a direction that leaves the map) referenced.
    virtual void SetNeighbour(uint32_t index, ITerrainGraphic* terrain) = 0;
    // With a reference for the caller; null above 7 or without one.
    virtual ITerrainGraphic* GetNeighbour(uint32_t index) const = 0;
    virtual void ReleaseNeighbours() = 0;
    // The light every sector shares: the direction is stored negated (the
    // way towards the light); null is ignored.
    virtual void SetLightDirection(const float direction[3]) = 0;
    virtual void SetLightDiffuse(const float colour[4]) = 0;
    virtual void SetLightAmbient(const float colour[4]) = 0;
    // This sector's rim lights: RGBA, packed ARGB or four values; null ignored.
    virtual void SetRimLightColor0(const float colour[4]) = 0;
    virtual void SetRimLightColor0(uint32_t argb) = 0;
    virtual void SetRimLightColor0(float r, float g, float b, float a) = 0;
    virtual void SetRimLightColor1(const float colour[4]) = 0;
    virtual void SetRimLightColor1(uint32_t argb) = 0;
    virtual void SetRimLightColor1(float r, float g, float b, float a) = 0;
    // The sector's level of detail for an eye (world units), worked out
    // once a frame; the sector stitches its sides to coarser neighbours.
    virtual int32_t UpdateLevelOfDetail(const float eye[3]) = 0;
    // The sector's origin in world units.
    virtual void GetPosition(float out[3]) const = 0;
    // Vertices along the sector's sides.
    virtual int32_t GetVertexCountX() const = 0;
    virtual int32_t GetVertexCountZ() const = 0;
    virtual void GetFogTextureSectorScale(float out[2]) const = 0;
    virtual void GetFogTextureStart(float out[2]) const = 0;
    // Regenerates the sector's road pieces; 0.
    virtual int32_t RebuildRoads(int32_t flag) = 0;
    // The sector shows without fog of war from its next update.
    virtual void DisableFogOfWar() = 0;
    // The sector's cliff graphic, held with a reference; null allowed.
    virtual void SetCliffGraphic(CSceneNode* cliff) = 0;
    // With a reference for the caller, or null.
    virtual CSceneNode* GetCliffGraphic() const = 0;
    // The ground texture that covers most of the middle of the sector's
    // tile (column, row), with a reference for the caller, or null.
    virtual CTextureWrapper* GetTileGroundTexture(int32_t column, int32_t row) const = 0;
    // Where a ray (world units) meets the map's ground: 1 with the point
    // written to out (when given), 0 when it misses.
    virtual int32_t IntersectRay(const float origin[3], const float direction[3], float out[3]) const = 0;
    // 1 when a point in the sector's own coordinates lies on its roads.
    virtual int32_t IsPointOnRoad(const float position[3]) const = 0;
};
