#pragma once

#include "engine/Core/SmartPtr.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class CIndexBufferWrapper;
class CQueuedTaskCount;
class CResourceManager;
class CTextureWrapper;
class CVertexBufferWrapper;
class IGFXEffectTechnique;
struct GFXInputElement;
struct TerrainElementMeshData;

// The merged rim pieces (cliff sides, chasm rims, one transition tile) of
// one sector and environment: a 32-byte vertex stream, a fog-morph stream
// of one float a vertex and 16-bit indices. Indices are 16 bits, so the
// pieces are cut into draws of at most 65,536 vertices each, every draw
// with its own base vertex: a sector full of pieces draws whole instead of
// wrapping its indices onto the first pieces.
//
// Threads: built and drawn on the thread that runs the owner's draw tasks.

// The element list of "TerrainElementFogMorphVertexInputLayout": stream 0
// position, normal and texture coordinate (32 bytes), stream 1 the fog-morph
// value as texture coordinate 1; ended by the end element.
const GFXInputElement* GetTerrainElementFogMorphInputElements();

// One draw of the geometry: its vertices from baseVertex, its indices
// (relative to baseVertex) from firstIndex.
struct STerrainPieceDraw
{
    int32_t baseVertex = 0;
    uint32_t firstIndex = 0;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
};

// Buffers grow in steps of this many vertices or indices and never shrink.
constexpr uint32_t TERRAIN_PIECE_CAPACITY_STEP = 2000;
// Vertices one draw reaches with 16-bit indices.
constexpr uint32_t TERRAIN_PIECE_DRAW_VERTICES = 65536;

struct STerrainPieceGeometry
{
    SmartPtr<CVertexBufferWrapper> vertexBuffer;     // stream 0, 32-byte vertices
    SmartPtr<CVertexBufferWrapper> fogMorphBuffer;   // stream 1, 4-byte vertices
    SmartPtr<CIndexBufferWrapper> indexBuffer;
    SmartPtr<CTextureWrapper> diffuseTexture;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t triangleCount = 0;
    uint32_t vertexCapacity = TERRAIN_PIECE_CAPACITY_STEP;
    uint32_t indexCapacity = TERRAIN_PIECE_CAPACITY_STEP;
    int32_t indexBufferNeedsCreation = 1;
    int32_t vertexBufferNeedsCreation = 1;
    std::string environmentName;
    std::vector<STerrainPieceDraw> draws;

    void ReleaseBuffers();
};

// What a rebuild of one geometry record collects before it uploads.
struct STerrainPieceArrays
{
    std::vector<float> vertices;   // 8 floats a vertex; empty without a rewrite
    std::vector<float> fogMorph;
    std::vector<uint16_t> indices;   // empty without a rewrite
    std::vector<STerrainPieceDraw> draws;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
};

// The piece's vertices placed by matrix (16 floats, row vectors) and moved
// by -origin (three floats, null for none), each with the fog-morph value;
// with rewrite also the vertex data and the indices. A piece that would take
// the current draw past 65,536 vertices starts a new draw.
void AppendTerrainPiece(STerrainPieceArrays& arrays, const TerrainElementMeshData& mesh, const float* matrix,
                        float fogMorph, bool rewrite, const float* origin = nullptr);

// The capacity a count needs: the old one when the count fits, else the
// next whole step above the count (2000 -> 2000, 2001 -> 4000).
uint32_t GetTerrainPieceCapacity(uint32_t count, uint32_t capacity);

// Makes the buffers the record's flags ask for (names: printf formats with
// one %s, the environment or tile name, and one %lu, the instance number;
// each made unique) at the record's capacities, then queues the uploads:
// vertices and indices with rewrite, the fog morph always, counted in the
// owner's tasks. S_OK, or E_FAIL when a buffer could not be had (the record
// keeps what it had).
HRESULT UploadTerrainPieceGeometry(STerrainPieceGeometry& record, STerrainPieceArrays& arrays, bool rewrite,
                                   CResourceManager* resources, const char* vertexName, const char* fogMorphName,
                                   const char* indexName, unsigned long instance, CQueuedTaskCount& tasks);

// 1 when the record's three buffers exist, are made on the device and it
// has vertices and indices to draw.
int32_t IsTerrainPieceGeometryDrawable(const STerrainPieceGeometry& record);

// Sets the record's streams and index buffer, then draws every draw of it
// once a pass of the technique (already begun by the caller). The last
// draw's result; E_FAIL without a renderer or buffers.
HRESULT DrawTerrainPieceGeometry(const STerrainPieceGeometry& record, IGFXEffectTechnique* technique);
