#pragma once

#include "platform/os/HResult.h"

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
    // The meshes read inside this frame, as indices into XMeshNode::meshes in
    // file order: the frame's chain of mesh containers. A mesh reference adds
    // none. Cleared when the meshes are concatenated.
    std::vector<uint32_t> meshIndices;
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

// The faces of one material of a mesh: one attribute range. Ranges follow
// each other in material order, so faceStart is where the range begins once
// the faces are sorted by material.
struct XFile_MeshSubset
{
    uint32_t materialIndex = 0;            // into the mesh's materials
    uint32_t faceStart = 0;
    uint32_t faceCount = 0;
    std::vector<uint32_t> faces;           // three vertex indices a face, in face order
    // The span of vertices the faces use (both 0 without faces).
    uint32_t vertexStart = 0;
    uint32_t vertexCount = 0;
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

    // Fills subsets with one range per material, in material order; every
    // face lands in one (see the .cpp for faces without a usable material).
    // S_OK, also for a mesh without faces or materials (no subsets); E_FAIL
    // when the arrays do not match the counts, E_OUTOFMEMORY (both logged,
    // no subsets).
    HRESULT BuildMeshSubsets();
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

// A bare copy of the frame tree (names and local matrices), made after the
// parse so that the frame records may change (or the meshes be joined)
// without the skeleton following.
struct XFile_SkeletonNode
{
    const XFile_Frame* source = nullptr;   // borrowed from the reader's records
    XFile_Matrix transform;                // the frame's local matrix
    XFile_Matrix combined;                 // identity; for the caller's use
    XFile_Matrix offset;                   // identity; for the caller's use
    std::string name;
    std::vector<std::unique_ptr<XFile_SkeletonNode>> children;
};

// Everything one file held, in file order.
struct XMeshNode
{
    // Top-level frames in file order. A hierarchy hangs them all, in this
    // order, below one unnamed root; the last one is the root-frame record
    // the skeleton copy is made of.
    std::vector<std::unique_ptr<XFile_Frame>> rootFrames;
    std::vector<std::unique_ptr<XFile_Mesh>> meshes;
    std::vector<XFile_AnimationSet> animationSets;
    // From AnimTicksPerSecond (read in hierarchy mode only), else 24.
    double ticksPerSecond = 24.0;

    // Joins every mesh into one named "ConcatMesh": vertices, faces (shifted
    // by their mesh's vertex offset), texture coordinates, normals, face
    // materials and materials end to end, then builds its subsets; frames
    // naming a joined mesh name "ConcatMesh" and their bone influences are
    // shifted alike. A single mesh is not joined; it gets its subsets.
    // S_OK; E_FAIL without meshes; E_OUTOFMEMORY (logged) leaves the meshes
    // as they were.
    HRESULT ConcatenateMeshes();
};
