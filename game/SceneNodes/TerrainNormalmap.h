#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "platform/os/HResult.h"

#include <cstdint>

class CMapData;
class CTextureWrapper;

// The normals of one terrain sector's vertices as a texture, one texel a
// vertex, which the terrain's shaders light the ground by: the vertex
// stream carries normals too, but only at the vertices of the level of
// detail drawn, while the texture keeps the fine ones at every distance.
// Each fill makes a new texture, so the terrain can fade from the old
// normals to the new ones.
//
// Counted from 0; the terrain graphic holds it. Threads: initialised on the
// thread that sets the terrain up; CreateTexture and Fill in the section
// vertex-buffer task (the graphics thread when one runs).
class CTerrainNormalmap : public CCoreRefCount
{
public:
    CTerrainNormalmap();
    ~CTerrainNormalmap() override;
    CTerrainNormalmap(const CTerrainNormalmap&) = delete;
    CTerrainNormalmap& operator=(const CTerrainNormalmap&) = delete;

    // The sector's vertices start at (firstColumn, firstRow) of the map's
    // vertex grid of gridWidth x gridHeight; the texture is verticesX x
    // verticesZ texels, each upsampling doubling it less one. A sample step
    // below 1 is taken as 1, a tile rate not above 0 as 1 ("WARNING: "). 0.
    int32_t Initialize(int32_t sectorX, int32_t sectorZ, int32_t firstColumn, int32_t firstRow, int32_t gridWidth,
                       int32_t gridHeight, int32_t verticesX, int32_t verticesZ, int32_t upsampling, float tileRate,
                       int32_t sampleStep);
    // Graphics thread. A new texture of a new name, R8G8B8 where the device
    // takes it dynamic, else A8R8G8B8. S_OK; E_FAIL (logged) when no
    // texture could be had.
    HRESULT CreateTexture();
    // Graphics thread. A new texture filled with the normals of the map's
    // vertices, (0, 1, 0) outside its grid, then filtered. S_OK; E_FAIL
    // without a texture, or the failed lock's result: the scale and offset
    // then stand and the terrain keeps its earlier texture.
    HRESULT Fill(const CMapData* mapData);

    // With a reference for the caller; null before a texture was made.
    CTextureWrapper* GetTexture() const;
    int32_t GetTextureWidth() const { return m_TextureWidth; }
    int32_t GetTextureHeight() const { return m_TextureHeight; }
    // What maps the sector's tiling texture coordinates onto the texels.
    float GetCoordScale() const { return m_CoordScale; }
    float GetCoordOffset() const { return m_CoordOffset; }

    // 1 until a device refused dynamic R8G8B8 textures.
    static int32_t Is24BitAvailable();

private:
    uint32_t m_InstanceNumber;
    int32_t m_SectorX = 0;
    int32_t m_SectorZ = 0;
    int32_t m_FirstColumn = 0;
    int32_t m_FirstRow = 0;
    int32_t m_GridWidth = 0;
    int32_t m_GridHeight = 0;
    int32_t m_SampleStep = 1;
    int32_t m_VerticesX = 0;
    int32_t m_VerticesZ = 0;
    int32_t m_Upsampling = 0;
    int32_t m_TextureWidth = 0;
    int32_t m_TextureHeight = 0;
    float m_CoordScale = 0.0f;
    float m_CoordOffset = 0.0f;
    float m_TileRate = 1.0f;
    SmartPtr<CTextureWrapper> m_Texture;
};

// One texel of a normal in memory order blue, green, red (each component
// taken from -1..1 to 0..255, cut towards zero and clamped there), and
// alpha 255 when bytesPerTexel is 4.
void EncodeTerrainNormalTexel(const float normal[3], int32_t bytesPerTexel, uint8_t* texel);
