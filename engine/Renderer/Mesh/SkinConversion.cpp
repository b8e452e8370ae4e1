/*
 * Turns a mesh and its skin into a mesh whose vertices carry their own blend weights and, in the
 * indexed form, palette slots. Both public functions run the same conversion and differ in how the
 * bone limit is set and how weights are laid out. Influences are gathered per vertex, faces are
 * sorted by attribute and packed into combinations that share a bone list, and vertices are copied
 * once per combination that uses them. The vertex bytes come last, because a bone's slot is known
 * only when the combination's list is complete. The remap tables then carry the source adjacency
 * over to the new face order.
 */
#include "engine/Renderer/Mesh/SkinConversion.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Mesh/Mesh.h"
#include "engine/Renderer/Mesh/MeshAdjacency.h"
#include "engine/Renderer/Mesh/SkinInfo.h"
#include "engine/Renderer/Mesh/VertexDeclaration.h"

#include <algorithm>
#include <cstring>
#include <numeric>

using namespace platform;

namespace
{
// The bone is numbered as in the skin, not by its place in a combination's list; that place is
// looked up when the vertex bytes are written.
struct SInfluence
{
    uint32_t bone;
    float weight;
};

// Each vertex's strongest bones (at most MAX_VERTEX_INFLUENCES), strongest
// first, weights summing to 1.
std::vector<std::vector<SInfluence>> GatherInfluences(const CSkinInfo& skin, const char* caller)
{
    std::vector<std::vector<SInfluence>> influences(skin.GetNumVertices());
    std::vector<uint32_t> vertices;
    std::vector<float> weights;
    for (uint32_t bone = 0; bone < skin.GetNumBones(); ++bone) {
        const uint32_t count = skin.GetNumBoneInfluences(bone);
        vertices.resize(count);
        weights.resize(count);
        skin.GetBoneInfluence(bone, vertices.data(), weights.data());
        for (uint32_t i = 0; i < count; ++i) {
            // Weights at or below the skin's minimum are left out before the sum is taken, so the
            // remaining ones are scaled up to fill their share.
            if (weights[i] > skin.GetMinBoneInfluence()) {
                influences[vertices[i]].push_back(SInfluence{bone, weights[i]});
            }
        }
    }
    uint32_t dropped = 0;
    for (std::vector<SInfluence>& list : influences) {
        std::stable_sort(list.begin(), list.end(),
                         [](const SInfluence& a, const SInfluence& b) { return a.weight > b.weight; });
        // The same bone twice on a vertex: one influence of the summed weight.
        for (size_t i = 0; i < list.size(); ++i) {
            // After an erase the next entry has moved into position j, so j advances only when
            // nothing was removed.
            for (size_t j = i + 1; j < list.size();) {
                if (list[j].bone == list[i].bone) {
                    list[i].weight += list[j].weight;
                    list.erase(list.begin() + j);
                } else {
                    ++j;
                }
            }
        }
        if (list.size() > MAX_VERTEX_INFLUENCES) {
            ++dropped;
            list.resize(MAX_VERTEX_INFLUENCES);
        }
        float sum = 0.0f;
        for (const SInfluence& influence : list) {
            sum += influence.weight;
        }
        // A vertex without influences has a sum of 0 and is skipped, which avoids a division by
        // zero; its list stays empty and is handled when the weights are written. Otherwise
        // weights of 0.5 and 0.3 sum to 0.8 and become 0.625 and 0.375.
        if (sum > 0.0f) {
            for (SInfluence& influence : list) {
                influence.weight /= sum;
            }
        }
    }
    if (dropped > 0) {
        EchoDebugMessage("WARNING: (%s) %u vertices have more than %u bones; their weakest were dropped.", caller,
                         dropped, MAX_VERTEX_INFLUENCES);
    }
    return influences;
}

// Does the work for both forms. With indexed false, paletteSize is not read and the bone limit is
// the largest number of bones any face needs. caller only names the public function in messages.
HRESULT Convert(const CSkinInfo& skin, const CMesh& mesh, uint32_t options, bool indexed, uint32_t paletteSize,
                const uint32_t* adjacencyIn, SBlendedMesh& out, const char* caller)
{
    // Cleared first and filled only after the last failure exit, so a failed call leaves an empty
    // result and not that of an earlier call.
    out = SBlendedMesh{};
    if (skin.GetNumVertices() != mesh.GetNumVertices()) {
        EchoDebugMessage("ERROR: (%s) The skin has %u vertices, the mesh %u.", caller, skin.GetNumVertices(),
                         mesh.GetNumVertices());
        return E_INVALIDARG;
    }
    std::vector<uint32_t> adjacency;
    HRESULT hr = GetCheckedAdjacency(mesh, adjacencyIn, caller, adjacency);
    if (FAILED(hr)) {
        return hr;
    }
    const std::vector<std::vector<SInfluence>> influences = GatherInfluences(skin, caller);
    const uint32_t faceCount = mesh.GetNumFaces();
    // Starts at 1 so that a mesh without any influence still gets one matrix. Vertices used by no
    // face count here too, although they are not copied into the new mesh.
    uint32_t maxVertexInfluences = 1;
    for (const std::vector<SInfluence>& list : influences) {
        maxVertexInfluences = std::max(maxVertexInfluences, uint32_t(list.size()));
    }
    // Bones of each face, sorted.
    std::vector<std::vector<uint32_t>> faceBones(faceCount);
    uint32_t maxFaceBones = 1;
    uint32_t corners[3];
    for (uint32_t face = 0; face < faceCount; ++face) {
        mesh.GetFaceIndices(face, corners);
        for (uint32_t corner = 0; corner < 3; ++corner) {
            for (const SInfluence& influence : influences[corners[corner]]) {
                faceBones[face].push_back(influence.bone);
            }
        }
        // Sorting brings equal bones together, which unique needs to reduce them to one entry:
        // corners with bones {3, 1}, {1} and {3} give {1, 3}.
        std::sort(faceBones[face].begin(), faceBones[face].end());
        faceBones[face].erase(std::unique(faceBones[face].begin(), faceBones[face].end()), faceBones[face].end());
        maxFaceBones = std::max(maxFaceBones, uint32_t(faceBones[face].size()));
    }
    uint32_t slots = 0;
    if (indexed) {
        if (paletteSize == 0) {
            EchoDebugMessage("ERROR: (%s) A palette of 0 bones.", caller);
            return E_INVALIDARG;
        }
        slots = std::min(paletteSize, MAX_SKIN_PALETTE_SIZE);
        // A palette larger than the skin's bone count would only hold unused slots. The lower
        // bound of 1 covers a skin with no bones.
        slots = std::max(std::min(slots, skin.GetNumBones()), 1u);
    } else {
        slots = maxFaceBones;
        if (slots > MAX_BLEND_MATRICES) {
            EchoDebugMessage("ERROR: (%s) A face needs %u bone matrices; blending without indices takes %u.",
                             caller, slots, MAX_BLEND_MATRICES);
            return E_FAIL;
        }
    }
    // Faces are never split, so the bones of a single face must fit in one combination. Only the
    // indexed form can fail here, since otherwise slots equals maxFaceBones.
    if (maxFaceBones > slots) {
        EchoDebugMessage("ERROR: (%s) A face needs %u bones; the palette holds %u.", caller, maxFaceBones, slots);
        return E_FAIL;
    }

    // Faces by attribute, then greedily into combinations.
    const uint32_t* attributes = mesh.GetAttributes();
    std::vector<uint32_t> order(faceCount);
    std::iota(order.begin(), order.end(), 0u);
    // The stable sort keeps source order among faces of one attribute and makes each attribute a
    // single run, so comparing with the last combination is enough below.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return attributes[a] < attributes[b]; });
    std::vector<SBoneCombination> combinations;
    std::vector<uint32_t> comboOfFace(faceCount);   // by new face
    std::vector<uint32_t> merged;
    for (uint32_t newFace = 0; newFace < faceCount; ++newFace) {
        const uint32_t face = order[newFace];
        // Only the newest combination is tried. Earlier ones stay closed even if they have room,
        // which keeps the faces of each combination contiguous.
        bool fits = !combinations.empty() && combinations.back().AttribId == attributes[face];
        if (fits) {
            std::vector<uint32_t>& bones = combinations.back().BoneId;
            merged.clear();
            for (uint32_t bone : faceBones[face]) {
                if (std::find(bones.begin(), bones.end(), bone) == bones.end()) {
                    merged.push_back(bone);
                }
            }
            // With 4 slots and bones {0, 1, 2}, a face using {1, 3} adds only bone 3 and fits,
            // giving {0, 1, 2, 3}. A following face using bone 4 would need 5 and opens a new
            // combination.
            fits = bones.size() + merged.size() <= slots;
            if (fits) {
                bones.insert(bones.end(), merged.begin(), merged.end());
            }
        }
        if (!fits) {
            SBoneCombination combination;
            combination.AttribId = attributes[face];
            combination.FaceStart = newFace;
            combination.BoneId = faceBones[face];
            combinations.push_back(combination);
        }
        ++combinations.back().FaceCount;
        comboOfFace[newFace] = uint32_t(combinations.size() - 1);
    }

    // Vertices: one copy per combination that uses them, in first-use order.
    std::vector<uint32_t> vertexRemap;
    std::vector<uint32_t> indices(size_t(faceCount) * 3);
    // For each old vertex, its latest copy and the combination that copy belongs to. One entry is
    // enough because combinations are visited one after another and never returned to.
    std::vector<uint32_t> copyOf(mesh.GetNumVertices(), UNUSED32);
    std::vector<uint32_t> copyCombo(mesh.GetNumVertices(), UNUSED32);
    for (uint32_t newFace = 0; newFace < faceCount; ++newFace) {
        const uint32_t combo = comboOfFace[newFace];
        SBoneCombination& combination = combinations[combo];
        if (combination.FaceStart == newFace) {
            combination.VertexStart = uint32_t(vertexRemap.size());
        }
        mesh.GetFaceIndices(order[newFace], corners);
        for (uint32_t corner = 0; corner < 3; ++corner) {
            const uint32_t old = corners[corner];
            // UNUSED32 matches no combination, so the first use always makes a copy. A vertex
            // shared by faces of combinations 0 and 1 gets two copies, since the same bone may sit
            // in a different slot in each.
            if (copyCombo[old] != combo) {
                copyCombo[old] = combo;
                copyOf[old] = uint32_t(vertexRemap.size());
                vertexRemap.push_back(old);
            }
            indices[size_t(newFace) * 3 + corner] = copyOf[old];
        }
        // Updated after each face, so the last face leaves the final count. The vertex ranges
        // follow each other without gaps or overlap.
        combination.VertexCount = uint32_t(vertexRemap.size()) - combination.VertexStart;
    }
    // Sharing the vertex buffer is ruled out because the vertices are copied and laid out anew.
    // 32-bit indices are kept if either the source or the caller asks for them.
    const uint32_t newOptions = (options & ~D3DXMESH_VB_SHARE) | (mesh.GetOptions() & D3DXMESH_32BIT);
    const uint32_t vertexCount = uint32_t(vertexRemap.size());
    if ((newOptions & D3DXMESH_32BIT) == 0 && vertexCount > 65535) {
        EchoDebugMessage("ERROR: (%s) The blended mesh needs %u vertices; 16-bit indices reach 65535.", caller,
                         vertexCount);
        return E_FAIL;
    }

    // The declaration: position, the blend elements, then the rest.
    const uint32_t matrices = indexed ? maxVertexInfluences : slots;
    std::vector<D3DVERTEXELEMENT9> declaration;
    std::vector<const D3DVERTEXELEMENT9*> sources;   // the mesh element each new one copies, or null
    uint16_t offset = 0;
    // Packs elements one after another, replacing the offset they had in the source. declaration
    // and sources grow together, so an index into one is valid for the other.
    auto add = [&](D3DVERTEXELEMENT9 element, const D3DVERTEXELEMENT9* from) {
        element.Offset = offset;
        offset = uint16_t(offset + GetDeclarationTypeSize(element.Type));
        declaration.push_back(element);
        sources.push_back(from);
    };
    const D3DVERTEXELEMENT9* position = FindDeclarationElement(mesh.GetDeclaration(), D3DDECLUSAGE_POSITION, 0);
    if (position != nullptr) {
        add(*position, position);
    }
    uint32_t weightElement = UNUSED32;
    uint32_t indexElement = UNUSED32;
    // One weight fewer than the matrices is stored, as the last is implied by the sum of 1: two
    // matrices take a FLOAT1, four a FLOAT3. A single matrix needs no weight element.
    if (matrices > 1) {
        weightElement = uint32_t(declaration.size());
        add(D3DVERTEXELEMENT9{0, 0, uint8_t(D3DDECLTYPE_FLOAT1 + matrices - 2), D3DDECLMETHOD_DEFAULT,
                              D3DDECLUSAGE_BLENDWEIGHT, 0},
            nullptr);
    }
    if (indexed) {
        indexElement = uint32_t(declaration.size());
        add(D3DVERTEXELEMENT9{0, 0, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0}, nullptr);
    }
    for (const D3DVERTEXELEMENT9& element : mesh.GetDeclaration()) {
        if (IsDeclarationEnd(element)) {
            break;
        }
        // Position has already been added, and old blend elements would clash with the new ones.
        if (&element == position || element.Usage == D3DDECLUSAGE_BLENDWEIGHT ||
            element.Usage == D3DDECLUSAGE_BLENDINDICES) {
            continue;
        }
        add(element, &element);
    }
    // The end marker goes in without an entry in sources, so the copy loop over sources never
    // reaches it.
    declaration.push_back(D3DDECL_END());
    SmartPtr<CMesh> blended;
    hr = CMesh::Create(faceCount, vertexCount, newOptions, declaration.data(), blended);
    if (FAILED(hr)) {
        return hr;
    }

    // Vertex bytes.
    const uint32_t fromStride = mesh.GetNumBytesPerVertex();
    const uint32_t toStride = blended->GetNumBytesPerVertex();
    std::vector<uint8_t> bytes(size_t(vertexCount) * toStride, 0);
    std::vector<uint32_t> comboOfVertex(vertexCount);
    for (uint32_t c = 0; c < combinations.size(); ++c) {
        for (uint32_t v = 0; v < combinations[c].VertexCount; ++v) {
            comboOfVertex[combinations[c].VertexStart + v] = c;
        }
    }
    for (uint32_t v = 0; v < vertexCount; ++v) {
        const uint8_t* from = mesh.GetVertexBytes() + size_t(vertexRemap[v]) * fromStride;
        uint8_t* to = bytes.data() + size_t(v) * toStride;
        for (size_t e = 0; e < sources.size(); ++e) {
            if (sources[e] != nullptr) {
                std::memcpy(to + declaration[e].Offset, from + sources[e]->Offset,
                            GetDeclarationTypeSize(declaration[e].Type));
            }
        }
        const std::vector<SInfluence>& list = influences[vertexRemap[v]];
        const std::vector<uint32_t>& bones = combinations[comboOfVertex[v]].BoneId;
        float weights[MAX_VERTEX_INFLUENCES] = {0, 0, 0, 0};
        uint8_t slotsOfVertex[4] = {0, 0, 0, 0};
        if (indexed) {
            for (size_t i = 0; i < list.size(); ++i) {
                weights[i] = list[i].weight;
                // The search always succeeds, because the bones of every face in a combination
                // were merged into its list. With bones {2, 5, 7}, influences 7 (0.75) and 2
                // (0.25) give slots 2 and 0 and weights 0.75 and 0.25.
                slotsOfVertex[i] =
                    uint8_t(std::find(bones.begin(), bones.end(), list[i].bone) - bones.begin());
            }
        } else {
            for (const SInfluence& influence : list) {
                const size_t slot = size_t(std::find(bones.begin(), bones.end(), influence.bone) - bones.begin());
                // Without indices a weight's position selects its matrix, so it goes to the bone's
                // slot. With bones {2, 5, 7}, influences 7 (0.75) and 2 (0.25) give {0.25, 0,
                // 0.75}; the first two are stored and the last is implied.
                weights[slot] = influence.weight;
            }
        }
        if (list.empty()) {
            weights[0] = 1.0f;   // moved by the first matrix, as a lone bone would move it
        }
        if (weightElement != UNUSED32) {
            std::memcpy(to + declaration[weightElement].Offset, weights, (matrices - 1) * sizeof(float));
        }
        if (indexElement != UNUSED32) {
            std::memcpy(to + declaration[indexElement].Offset, slotsOfVertex, 4);
        }
    }
    std::vector<uint32_t> newAttributes(faceCount);
    for (uint32_t face = 0; face < faceCount; ++face) {
        // The new attribute is the combination's number, matching the ids in the table set below.
        // The source attribute remains in AttribId.
        newAttributes[face] = comboOfFace[face];
    }
    blended->ReplaceContents(faceCount, vertexCount, std::move(bytes), indices, std::move(newAttributes));
    std::vector<SAttributeRange> ranges(combinations.size());
    for (uint32_t c = 0; c < combinations.size(); ++c) {
        // Padded to the full slot count only now; UNUSED32 marks a slot without a bone.
        combinations[c].BoneId.resize(slots, UNUSED32);
        ranges[c] = SAttributeRange{c, combinations[c].FaceStart, combinations[c].FaceCount,
                                    combinations[c].VertexStart, combinations[c].VertexCount};
    }
    blended->SetAttributeTable(ranges.data(), uint32_t(ranges.size()));

    std::vector<uint32_t> newOfOld(faceCount);
    for (uint32_t face = 0; face < faceCount; ++face) {
        // Inverts order, which maps new faces to old: order {2, 0, 1} gives newOfOld {1, 2, 0}.
        newOfOld[order[face]] = face;
    }
    out.adjacency.resize(size_t(faceCount) * 3);
    for (uint32_t face = 0; face < faceCount; ++face) {
        for (uint32_t edge = 0; edge < 3; ++edge) {
            // Neighbours are looked up by the old face and renumbered. Faces in different
            // combinations stay neighbours although they no longer share vertices.
            const uint32_t other = adjacency[size_t(order[face]) * 3 + edge];
            out.adjacency[size_t(face) * 3 + edge] = other == UNUSED32 ? UNUSED32 : newOfOld[other];
        }
    }
    out.mesh = blended;
    out.maxInfluences = indexed ? maxVertexInfluences : slots;
    out.paletteSize = slots;
    out.boneCombinations.swap(combinations);
    out.faceRemap.swap(order);
    out.vertexRemap.swap(vertexRemap);
    return S_OK;
}
} // namespace

// Each combination has as many slots as the neediest face has bones, and fails with E_FAIL if that
// exceeds MAX_BLEND_MATRICES.
HRESULT ConvertToBlendedMesh(const CSkinInfo& skin, const CMesh& mesh, uint32_t options,
                             const uint32_t* adjacencyIn, SBlendedMesh& out)
{
    return Convert(skin, mesh, options, false, 0, adjacencyIn, out, "ConvertToBlendedMesh");
}

// paletteSize is a request: it is capped by MAX_SKIN_PALETTE_SIZE and the skin's bone count, and
// the size used is returned in out. Zero gives E_INVALIDARG, and a size too small for some face
// gives E_FAIL.
HRESULT ConvertToIndexedBlendedMesh(const CSkinInfo& skin, const CMesh& mesh, uint32_t options,
                                    uint32_t paletteSize, const uint32_t* adjacencyIn, SBlendedMesh& out)
{
    return Convert(skin, mesh, options, true, paletteSize, adjacencyIn, out, "ConvertToIndexedBlendedMesh");
}
