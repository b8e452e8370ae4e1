#pragma once

#include "engine/Core/SmartPtr.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CMesh;
class CSkinInfo;

// A vertex shader's constant space holds this many bone matrices: a larger
// requested palette is cut to it.
constexpr uint32_t MAX_SKIN_PALETTE_SIZE = 64;
// Blending without indices takes at most this many matrices a face.
constexpr uint32_t MAX_BLEND_MATRICES = 4;
// Influences kept a vertex (weights and indices fill four slots).
constexpr uint32_t MAX_VERTEX_INFLUENCES = 4;

// The faces drawn with one set of bone matrices. AttribId is the faces'
// attribute (material) id in the source mesh; in the converted mesh their
// attribute id is the combination's index. BoneId: the bone of each matrix
// slot (palette entry), UNUSED32 for an empty one.
struct SBoneCombination
{
    uint32_t AttribId = 0;
    uint32_t FaceStart = 0;
    uint32_t FaceCount = 0;
    uint32_t VertexStart = 0;
    uint32_t VertexCount = 0;
    std::vector<uint32_t> BoneId;
};

// What a blended conversion gives.
struct SBlendedMesh
{
    SmartPtr<CMesh> mesh;
    // Blended: the matrices a face needs at most (BoneId's size). Indexed:
    // the influences a vertex has at most.
    uint32_t maxInfluences = 0;
    // Indexed: the palette size used (the request cut to the limits);
    // blended: maxInfluences.
    uint32_t paletteSize = 0;
    std::vector<SBoneCombination> boneCombinations;
    std::vector<uint32_t> faceRemap;     // for each new face its source face
    std::vector<uint32_t> vertexRemap;   // for each new vertex its source vertex
    std::vector<uint32_t> adjacency;     // the new mesh's, three entries a face
};

// Both conversions: a vertex keeps its MAX_VERTEX_INFLUENCES strongest
// bones above the skin's minimum influence (a "WARNING: " when some are
// dropped), their weights scaled to sum to 1 so the last, implied weight is
// right. Faces are sorted by attribute, then gathered greedily in face
// order into combinations whose faces together use at most the palette's
// bones. A vertex used by two combinations is copied for each. The new
// declaration is the mesh's with any blend elements taken out and, after
// the position, BLENDWEIGHT (one float fewer than the matrices, none for
// one) and, indexed, BLENDINDICES as UBYTE4 palette slots. The mesh gets
// options (and the source's 32BIT bit), one attribute range a combination.
// adjacencyIn (may be null: generated with epsilon 0) is renumbered for it.
//
// Failures log an "ERROR: " line and leave out empty: a skin whose vertex
// count is not the mesh's, a mesh index out of range or a locked mesh, a
// face needing more bones than the palette (or than MAX_BLEND_MATRICES
// blended), more than 65,535 vertices on 16-bit indices, a palette of 0.
HRESULT ConvertToBlendedMesh(const CSkinInfo& skin, const CMesh& mesh, uint32_t options,
                             const uint32_t* adjacencyIn, SBlendedMesh& out);
HRESULT ConvertToIndexedBlendedMesh(const CSkinInfo& skin, const CMesh& mesh, uint32_t options,
                                    uint32_t paletteSize, const uint32_t* adjacencyIn, SBlendedMesh& out);
