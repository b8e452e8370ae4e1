#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The plain records the text .x reader (CXFileData) turns a file into.
// Matrices are 16 floats, row-major as written in the file (row vectors).
// Counts are those the file gave and the reader checked; every array holds
// exactly its count of entries.

struct XFile_Matrix
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// A frame of the hierarchy, or the skin weights of one bone of a mesh.
struct XFile_Frame
{
    XFile_Matrix transform;                // local transformation
    XFile_Matrix boneOffset;               // skin weights only
    uint32_t influenceCount = 0;           // skin weights only
    std::vector<uint32_t> influenceVertices;
    std::vector<float> influenceWeights;
    std::string meshName;                  // a frame: its mesh or mesh reference; skin weights: unused
    std::string name;                      // a frame: its name; skin weights: the bone's frame name
    std::vector<std::unique_ptr<XFile_Frame>> children;
};

struct XFile_Material
{
    std::string name;
    float diffuse[4] = {0, 0, 0, 1};       // RGBA
    float specular[4] = {0, 0, 0, 1};      // RGB, alpha 1
    float emissive[4] = {0, 0, 0, 1};      // RGB, alpha 1
    float power = 0.0f;
    std::string textureFileName;           // empty when the material names none
};

struct XFile_MeshSubset
{
    uint32_t faceCount = 0;
    std::vector<uint32_t> faces;           // three vertex indices a face
};

// The offsets are the running totals of the earlier meshes of the file.
struct XFile_Mesh
{
    std::string name;
    uint32_t vertexCount = 0;
    uint32_t vertexOffset = 0;
    std::vector<float> positions;          // x, y, z a vertex
    uint32_t texCoordCount = 0;
    uint32_t texCoordOffset = 0;
    std::vector<float> texCoords;          // u, v a coordinate
    uint32_t faceCount = 0;
    uint32_t faceOffset = 0;
    std::vector<uint32_t> faces;           // three vertex indices a face, each below vertexCount
    std::vector<XFile_MeshSubset> subsets;
    uint32_t normalCount = 0;
    uint32_t normalOffset = 0;
    std::vector<float> normals;            // x, y, z; normal i belongs to vertex i
    uint32_t materialCount = 0;            // as the material list gave it
    uint32_t materialOffset = 0;
    // One per face once a material list was read (empty without one): the
    // index into materials as written, and the material ID it maps to.
    std::vector<uint32_t> faceMaterialIndices;
    std::vector<uint32_t> faceMaterials;
    std::vector<XFile_Material> materials; // in the order read
    std::vector<std::unique_ptr<XFile_Frame>> skinWeights;
    uint32_t boneCount = 0;                // from the skin mesh header; 0 without one
    uint32_t maxSkinWeightsPerVertex = 0;
    uint32_t maxSkinWeightsPerFace = 0;
};

struct XFile_VectorKey
{
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct XFile_QuaternionKey
{
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

struct XFile_MatrixKey
{
    float time = 0.0f;
    XFile_Matrix matrix;
};

struct XFile_Animation
{
    std::string name;                      // the frame it drives
    std::vector<XFile_VectorKey> scaleKeys;
    std::vector<XFile_QuaternionKey> rotationKeys;
    std::vector<XFile_VectorKey> translationKeys;
    std::vector<XFile_MatrixKey> matrixKeys;
};

struct XFile_AnimationSet
{
    std::string name;
    std::vector<XFile_Animation> animations;
    int32_t length = 0;                    // the largest key time, truncated
};

// Everything one file held, in file order.
struct XMeshNode
{
    // Top-level frames in file order; the last one is the root the renderer
    // builds its hierarchy under.
    std::vector<std::unique_ptr<XFile_Frame>> rootFrames;
    std::vector<std::unique_ptr<XFile_Mesh>> meshes;
    std::vector<XFile_AnimationSet> animationSets;
};
