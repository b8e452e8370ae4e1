#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CModel;

// A vertex of a terrain element mesh: eight floats, position first (the
// 32-byte vertex records of the models it is copied from).
struct SMeshVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float nx = 0.0f;
    float ny = 0.0f;
    float nz = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

// The geometry of a cliff, chasm-edge or road piece copied out of its model,
// for the terrain graphics to place and bend over the tiles. Indices are
// 16 bits, so a record never holds more than 65,536 vertices.
struct TerrainElementMeshData
{
    std::vector<SMeshVertex> vertices;
    std::vector<uint16_t> indices;
    int32_t triangleCount = 0;
    // Over the vertices of every part extracted; zero until one is.
    float minX = 0.0f;
    float minY = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float maxZ = 0.0f;
    // Stage 0 of the last matching part's material; empty when it has none.
    std::string diffuseTextureName;
    std::string specularTextureName;
};

// Most vertices a record may hold: its indices are 16 bits.
constexpr uint32_t TERRAIN_ELEMENT_MAX_VERTICES = 65536;

// Copies every part of the model whose material has the ID given (-1: every
// part with a material) into the record, which is emptied first: vertices
// (the first 32 bytes of each vertex of formats 0, 1 and 4), indices raised
// by the vertices held before the part, triangle count, bounds and texture
// names (a part without buffers gives its texture names only). A part is
// left out whole, texture names included, with a log line, when its vertex
// format is unknown, its buffers are smaller than its counts, an index names
// a vertex it does not have, or its vertices would take the record past
// TERRAIN_ELEMENT_MAX_VERTICES. 1 when at least one part was copied; 0 for
// a null model or record or when none was.
int ExtractTerrainElementMeshData(const CModel* model, TerrainElementMeshData* data, int32_t materialId);
