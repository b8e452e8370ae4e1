#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IGFXMesh;
class IGFXMeshContainer;
class IGFXTransformFrame;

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
    // Of the last matching part's material; empty when it has none (a mesh
    // material names no specular texture, so that one stays empty).
    std::string diffuseTextureName;
    std::string specularTextureName;
};

// Most vertices a record may hold: its indices are 16 bits.
constexpr uint32_t TERRAIN_ELEMENT_MAX_VERTICES = 65536;

// The vertex formats the copy reads: position, normal and one texture
// coordinate as floats in the first 32 bytes of a vertex of 32 or 64 bytes.
constexpr int32_t TERRAIN_VERTEX_FORMAT_UNKNOWN = -1;
constexpr int32_t TERRAIN_VERTEX_FORMAT_32 = 0;
constexpr int32_t TERRAIN_VERTEX_FORMAT_64 = 4;

// The format of a mesh's vertices by its input layout; unknown for a null
// mesh, any other layout (a skinned mesh's blend elements sit after the
// position) or more than one stream.
int32_t GetTerrainVertexFormat(IGFXMesh* mesh);

// The mesh containers of a loaded hierarchy in the order the model file
// gave its meshes: a frame's chain, then the frames below it, then its next
// siblings. Borrowed: the frames hold them.
std::vector<IGFXMeshContainer*> GetTerrainMeshContainers(IGFXTransformFrame* root);

// One part of a container as the copy reads it: a subset of the attribute
// table of the container's mesh. The renderer gives each face its
// material's ID (its material channel), so a part holds the faces of every
// material of one ID; the material it takes its textures from is the last of
// the container's materials with that ID, -1 when none has it.
struct STerrainMeshPart
{
    uint32_t faceStart = 0;
    uint32_t faceCount = 0;
    uint32_t vertexStart = 0;
    uint32_t vertexCount = 0;
    int32_t materialId = 0;
    int32_t materialIndex = -1;   // into the container's materials
};

// In the order of the mesh's attribute table; empty without a mesh or table.
std::vector<STerrainMeshPart> GetTerrainMeshParts(IGFXMeshContainer* container);

// Copies every part of the model (a hierarchy the renderer loaded) that has
// a material and whose material ID is the one given (-1: every part with a
// material) into the record, which is emptied first: vertices (the first 32
// bytes of each vertex of the part's vertex range), indices raised by the
// vertices held before the part, triangle count, bounds and the texture
// names of the part's material. A part is left out whole, texture names
// included, with a log line, when its mesh's vertex format is unknown, its
// range lies outside the mesh, an index names a vertex outside the range,
// or its vertices would take the record past TERRAIN_ELEMENT_MAX_VERTICES.
// Vertex positions are the mesh's own: the frames' transforms are not
// applied. 1 when at least one part was copied; 0 for a null model or
// record or when none was.
int ExtractTerrainElementMeshData(IGFXTransformFrame* model, TerrainElementMeshData* data, int32_t materialId);
