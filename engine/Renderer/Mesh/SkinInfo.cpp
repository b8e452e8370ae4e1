/*
 * Keeps a skin as one list of bones, each with a name, an offset matrix and parallel arrays of
 * vertex indices and weights, and answers questions about it or skins vertices with it. Every
 * stored vertex index stays below the vertex count: SetBoneInfluence checks it, Remap renumbers
 * the indices, and the loops that index by vertex rely on it. The influence counts go through
 * GetVertexBones, which turns the bone lists into one bone list a vertex and drops weak weights.
 * UpdateSkinnedMesh walks the bone lists directly instead, and finds its fields through the stored
 * declaration and vertex size. Setters check all their input before they write, so a refused call
 * changes nothing.
 */
#include "engine/Renderer/Mesh/SkinInfo.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Renderer/Mesh/Mesh.h"
#include "engine/Renderer/Mesh/VertexDeclaration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace platform;

namespace
{
// Far more than any skeleton or mesh of ours; the limits keep a damaged
// count from reserving memory it cannot have.
constexpr uint32_t MAX_BONES = 1u << 16;
// 268,435,456. Create and Remap both hold the vertex count to it, so a vertex index plus one, as
// Remap uses it, fits 32 bits.
constexpr uint32_t MAX_VERTICES = 1u << 28;
} // namespace

// out is emptied first and filled only at the end, so a caller never gets a half-built skin. The
// vertex count reserves nothing here; only the bones are allocated.
HRESULT CSkinInfo::Create(uint32_t vertexCount, const D3DVERTEXELEMENT9* declaration, uint32_t boneCount,
                          SmartPtr<CSkinInfo>& out)
{
    out.Reset();
    if (vertexCount > MAX_VERTICES || boneCount > MAX_BONES) {
        EchoDebugMessage("ERROR: (CSkinInfo) %u vertices and %u bones are beyond the limits (%u, %u).", vertexCount,
                         boneCount, MAX_VERTICES, MAX_BONES);
        return E_INVALIDARG;
    }
    SmartPtr<CSkinInfo> skin(new CSkinInfo);
    HRESULT hr = CopyMeshDeclaration(declaration, "CSkinInfo", skin->m_Declaration);
    if (FAILED(hr)) {
        return hr;
    }
    skin->m_VertexCount = vertexCount;
    // Measured after CopyMeshDeclaration accepted the list, which guarantees an end element,
    // stream 0 throughout and a size above 0.
    skin->m_VertexSize = GetDeclarationVertexSize(declaration, 0);
    skin->m_Bones.resize(boneCount);
    out = skin;
    return S_OK;
}

// Translates the format to a declaration and lets Create do the rest. A format of 0 translates
// without error to an empty declaration, which Create then refuses.
HRESULT CSkinInfo::CreateFVF(uint32_t vertexCount, uint32_t fvf, uint32_t boneCount, SmartPtr<CSkinInfo>& out)
{
    out.Reset();
    std::vector<D3DVERTEXELEMENT9> declaration;
    if (FAILED(DeclarationFromFVF(fvf, declaration))) {
        EchoDebugMessage("ERROR: (CSkinInfo) Flexible vertex format 0x%x names no vertex layout.", fvf);
        return E_INVALIDARG;
    }
    return Create(vertexCount, declaration.data(), boneCount, out);
}

HRESULT CSkinInfo::Clone(SmartPtr<CSkinInfo>& out) const
{
    SmartPtr<CSkinInfo> skin(new CSkinInfo(*this));
    out = skin;
    return S_OK;
}

// Changes only the layout UpdateSkinnedMesh works with; the influences and the vertex count stay
// as they are. The new list is built aside, so a refused declaration leaves the old layout in
// force.
HRESULT CSkinInfo::SetDeclaration(const D3DVERTEXELEMENT9* declaration)
{
    std::vector<D3DVERTEXELEMENT9> copy;
    HRESULT hr = CopyMeshDeclaration(declaration, "CSkinInfo", copy);
    if (FAILED(hr)) {
        return hr;
    }
    // The swap leaves the old elements alive in copy until the return, so the size below can still
    // be read when the caller passed this skin's own GetDeclaration data.
    m_Declaration.swap(copy);
    m_VertexSize = GetDeclarationVertexSize(declaration, 0);
    return S_OK;
}

HRESULT CSkinInfo::SetFVF(uint32_t fvf)
{
    std::vector<D3DVERTEXELEMENT9> declaration;
    if (FAILED(DeclarationFromFVF(fvf, declaration))) {
        EchoDebugMessage("ERROR: (CSkinInfo) Flexible vertex format 0x%x names no vertex layout.", fvf);
        return E_INVALIDARG;
    }
    return SetDeclaration(declaration.data());
}

// The result code can be ignored: FVFFromDeclaration sets fvf to 0 before anything else and gives
// it a value only on success.
uint32_t CSkinInfo::GetFVF() const
{
    uint32_t fvf = 0;
    FVFFromDeclaration(m_Declaration.data(), fvf);
    return fvf;
}

// The same vertex may appear twice in the list. GetVertexBones then counts the bone once for it,
// while UpdateSkinnedMesh adds both weights.
HRESULT CSkinInfo::SetBoneInfluence(uint32_t bone, uint32_t count, const uint32_t* vertices, const float* weights)
{
    if (bone >= m_Bones.size()) {
        EchoDebugMessage("ERROR: (CSkinInfo) Bone %u does not exist; the skin has %u bones.", bone,
                         uint32_t(m_Bones.size()));
        return E_INVALIDARG;
    }
    if (count > 0 && (vertices == nullptr || weights == nullptr)) {
        EchoDebugMessage("ERROR: (CSkinInfo) Bone %u: %u influences without their vertices or weights.", bone, count);
        return E_INVALIDARG;
    }
    // All pairs are checked before the bone is touched, so a bad last entry still leaves the
    // earlier influences whole. Infinite weights are refused as well as NaN.
    for (uint32_t i = 0; i < count; ++i) {
        if (vertices[i] >= m_VertexCount || !std::isfinite(weights[i])) {
            EchoDebugMessage("ERROR: (CSkinInfo) Bone %u influence %u: vertex %u weight %g; the skin has %u "
                             "vertices.",
                             bone, i, vertices[i], double(weights[i]), m_VertexCount);
            return E_INVALIDARG;
        }
    }
    SBone& target = m_Bones[bone];
    target.vertices.assign(vertices, vertices + count);
    target.weights.assign(weights, weights + count);
    return S_OK;
}

uint32_t CSkinInfo::GetNumBoneInfluences(uint32_t bone) const
{
    return bone < m_Bones.size() ? uint32_t(m_Bones[bone].vertices.size()) : 0;
}

// The arrays carry no size, so the caller asks GetNumBoneInfluences first and provides that many
// entries. Entry i of one array belongs to entry i of the other.
HRESULT CSkinInfo::GetBoneInfluence(uint32_t bone, uint32_t* vertices, float* weights) const
{
    if (bone >= m_Bones.size()) {
        return E_INVALIDARG;
    }
    if (vertices != nullptr) {
        std::copy(m_Bones[bone].vertices.begin(), m_Bones[bone].vertices.end(), vertices);
    }
    if (weights != nullptr) {
        std::copy(m_Bones[bone].weights.begin(), m_Bones[bone].weights.end(), weights);
    }
    return S_OK;
}

// influence is a position in the bone's own list, not a vertex index: for a bone with vertices 7
// and 9, influence 1 is the weight on vertex 9. The vertex itself can only be changed through
// SetBoneInfluence.
HRESULT CSkinInfo::SetBoneVertexInfluence(uint32_t bone, uint32_t influence, float weight)
{
    if (bone >= m_Bones.size() || influence >= m_Bones[bone].weights.size() || !std::isfinite(weight)) {
        return E_INVALIDARG;
    }
    m_Bones[bone].weights[influence] = weight;
    return S_OK;
}

HRESULT CSkinInfo::GetBoneVertexInfluence(uint32_t bone, uint32_t influence, float& weight, uint32_t& vertex) const
{
    if (bone >= m_Bones.size() || influence >= m_Bones[bone].weights.size()) {
        return E_INVALIDARG;
    }
    weight = m_Bones[bone].weights[influence];
    vertex = m_Bones[bone].vertices[influence];
    return S_OK;
}

HRESULT CSkinInfo::SetBoneName(uint32_t bone, const char* name)
{
    if (bone >= m_Bones.size() || name == nullptr) {
        return E_INVALIDARG;
    }
    m_Bones[bone].name = name;
    return S_OK;
}

// The text belongs to the bone: the pointer must not be kept past a SetBoneName on that bone or
// the life of the skin.
const char* CSkinInfo::GetBoneName(uint32_t bone) const
{
    return bone < m_Bones.size() ? m_Bones[bone].name.c_str() : nullptr;
}

// Reads exactly 16 floats and stores them as they come, without a check for NaN.
HRESULT CSkinInfo::SetBoneOffsetMatrix(uint32_t bone, const float* matrix)
{
    if (bone >= m_Bones.size() || matrix == nullptr) {
        return E_INVALIDARG;
    }
    std::copy(matrix, matrix + 16, m_Bones[bone].offset.begin());
    return S_OK;
}

// Points at the stored matrix, not a copy, so a later SetBoneOffsetMatrix shows through it. The
// bone list is never resized after Create, so the address holds as long as the skin does.
const float* CSkinInfo::GetBoneOffsetMatrix(uint32_t bone) const
{
    return bone < m_Bones.size() ? m_Bones[bone].offset.data() : nullptr;
}

// Stored weights are not altered; the limit is applied whenever GetVertexBones runs, so it can be
// raised and lowered again without loss. With a negative limit, weights of 0 count too.
HRESULT CSkinInfo::SetMinBoneInfluence(float minInfluence)
{
    if (!std::isfinite(minInfluence)) {
        return E_INVALIDARG;
    }
    m_MinInfluence = minInfluence;
    return S_OK;
}

HRESULT CSkinInfo::GetMaxVertexInfluences(uint32_t& out) const
{
    out = 0;
    for (const std::vector<uint32_t>& bones : GetVertexBones()) {
        out = std::max(out, uint32_t(bones.size()));
    }
    return S_OK;
}

// Gathers the bones of the three corners of each face and counts the distinct ones, keeping the
// highest count. No faces give 0, and null indices are accepted then.
HRESULT CSkinInfo::GetMaxFaceInfluences(const void* indices, bool indices32Bit, uint32_t faceCount,
                                        uint32_t& out) const
{
    out = 0;
    if (indices == nullptr && faceCount > 0) {
        return E_INVALIDARG;
    }
    const std::vector<std::vector<uint32_t>> vertexBones = GetVertexBones();
    std::vector<uint32_t> faceBones;
    for (uint32_t face = 0; face < faceCount; ++face) {
        faceBones.clear();
        for (uint32_t corner = 0; corner < 3; ++corner) {
            uint32_t index = 0;
            if (indices32Bit) {
                // The index is copied out by bytes, so the buffer needs no alignment. The position
                // is computed in size_t so that large face counts do not wrap; face 2, corner 1 is
                // index 7, at byte 28 here and at byte 14 with 16-bit indices.
                std::memcpy(&index, static_cast<const uint8_t*>(indices) + (size_t(face) * 3 + corner) * 4, 4);
            } else {
                uint16_t narrow = 0;
                std::memcpy(&narrow, static_cast<const uint8_t*>(indices) + (size_t(face) * 3 + corner) * 2, 2);
                index = narrow;
            }
            if (index >= m_VertexCount) {
                EchoDebugMessage("ERROR: (CSkinInfo) Face %u uses vertex %u; the skin has %u vertices.", face, index,
                                 m_VertexCount);
                // out may already hold the maximum of the faces before this one, so it is cleared
                // rather than left as a partial answer.
                out = 0;
                return E_FAIL;
            }
            faceBones.insert(faceBones.end(), vertexBones[index].begin(), vertexBones[index].end());
        }
        // std::unique only removes neighbours, hence the sort. Corners with bones {0, 1}, {1, 2}
        // and {2} gather 0, 1, 1, 2, 2, which makes 3.
        std::sort(faceBones.begin(), faceBones.end());
        const uint32_t distinct = uint32_t(std::unique(faceBones.begin(), faceBones.end()) - faceBones.begin());
        out = std::max(out, distinct);
    }
    return S_OK;
}

// Widens the mesh's indices to 32 bits, whatever their own width, so the buffer version can do the
// counting.
HRESULT CSkinInfo::GetMaxFaceInfluences(const CMesh& mesh, uint32_t& out) const
{
    std::vector<uint32_t> indices(size_t(mesh.GetNumFaces()) * 3);
    for (size_t i = 0; i < indices.size(); ++i) {
        indices[i] = mesh.GetIndex(i);
    }
    return GetMaxFaceInfluences(indices.data(), true, mesh.GetNumFaces(), out);
}

HRESULT CSkinInfo::Remap(uint32_t newVertexCount, const uint32_t* vertexRemap)
{
    if (vertexRemap == nullptr && newVertexCount > 0) {
        return E_INVALIDARG;
    }
    if (newVertexCount > MAX_VERTICES) {
        return E_INVALIDARG;
    }
    // Every entry is checked before any bone changes; the counting below also uses the entries as
    // array positions without another check.
    for (uint32_t v = 0; v < newVertexCount; ++v) {
        if (vertexRemap[v] >= m_VertexCount) {
            EchoDebugMessage("ERROR: (CSkinInfo) Remap: new vertex %u names old vertex %u; the skin has %u.", v,
                             vertexRemap[v], m_VertexCount);
            return E_INVALIDARG;
        }
    }
    // The new vertices of each old one, in a compressed list.
    std::vector<uint32_t> start(size_t(m_VertexCount) + 1, 0);
    // Counts go one slot high so that the running sum turns them into start positions. With 3 old
    // vertices and vertexRemap {2, 0, 2}, start becomes {0, 1, 0, 2}, then {0, 1, 1, 3}: old
    // vertex v owns copies[start[v]] up to copies[start[v + 1]].
    for (uint32_t v = 0; v < newVertexCount; ++v) {
        ++start[vertexRemap[v] + 1];
    }
    for (uint32_t v = 0; v < m_VertexCount; ++v) {
        start[v + 1] += start[v];
    }
    std::vector<uint32_t> copies(newVertexCount);
    // next is a moving write position for each old vertex, kept apart because start is still
    // needed below. In the example copies ends as {1, 0, 2}: old vertex 0 became 1, old vertex 2
    // became 0 and 2.
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (uint32_t v = 0; v < newVertexCount; ++v) {
        copies[next[vertexRemap[v]]++] = v;
    }
    for (SBone& bone : m_Bones) {
        std::vector<uint32_t> vertices;
        std::vector<float> weights;
        for (size_t i = 0; i < bone.vertices.size(); ++i) {
            const uint32_t old = bone.vertices[i];
            // An old vertex without a new one has an empty range here, so its influences
            // disappear; a split one gets its weight repeated for each copy.
            for (uint32_t c = start[old]; c < start[old + 1]; ++c) {
                vertices.push_back(copies[c]);
                weights.push_back(bone.weights[i]);
            }
        }
        bone.vertices.swap(vertices);
        bone.weights.swap(weights);
    }
    // Set last, because the start table above is sized and walked by the old count.
    m_VertexCount = newVertexCount;
    return S_OK;
}

// The bones' offset matrices are not applied here, so boneTransforms must already contain them.
// The minimum influence is not applied either. Both matrix arrays need 16 floats for every bone,
// including bones without influences.
HRESULT CSkinInfo::UpdateSkinnedMesh(const float* boneTransforms, const float* boneNormals, const void* source,
                                     void* destination) const
{
    if (boneTransforms == nullptr || source == nullptr || destination == nullptr) {
        return E_INVALIDARG;
    }
    const D3DVERTEXELEMENT9* position = FindDeclarationElement(m_Declaration, D3DDECLUSAGE_POSITION, 0);
    if (position == nullptr || position->Type != D3DDECLTYPE_FLOAT3) {
        EchoDebugMessage("ERROR: (CSkinInfo) UpdateSkinnedMesh needs a position of three floats.");
        return E_FAIL;
    }
    const D3DVERTEXELEMENT9* normal = FindDeclarationElement(m_Declaration, D3DDECLUSAGE_NORMAL, 0);
    // A normal of another type is treated as absent and is carried over by the copy below, rather
    // than failing the call.
    if (normal != nullptr && normal->Type != D3DDECLTYPE_FLOAT3) {
        normal = nullptr;
    }
    const uint8_t* from = static_cast<const uint8_t*>(source);
    uint8_t* to = static_cast<uint8_t*>(destination);
    // Copying whole vertices first covers the other elements and the vertices without influences;
    // the last loop then overwrites only what was skinned.
    std::memcpy(to, from, size_t(m_VertexCount) * m_VertexSize);
    std::vector<SVector3> positions(m_VertexCount);
    std::vector<SVector3> normals(m_VertexCount);
    std::vector<bool> moved(m_VertexCount, false);
    for (uint32_t b = 0; b < m_Bones.size(); ++b) {
        const float* matrix = boneTransforms + size_t(b) * 16;
        const float* normalMatrix = boneNormals != nullptr ? boneNormals + size_t(b) * 16 : matrix;
        const SBone& bone = m_Bones[b];
        for (size_t i = 0; i < bone.vertices.size(); ++i) {
            const uint32_t v = bone.vertices[i];
            const float w = bone.weights[i];
            SVector3 p;
            // Read from the source and never from the destination, so each bone transforms the
            // original position and the order of the bones does not change what is summed.
            std::memcpy(&p, from + size_t(v) * m_VertexSize + position->Offset, sizeof(p));
            const SVector3 q = TransformCoord(matrix, p);
            // Weights are not rescaled. If two bones carry x to 4 and 8 with weights 0.75 and
            // 0.25, the sum is 3 + 2 = 5; a lone weight of 0.5 would halve the position.
            positions[v] = SVector3{positions[v].x + w * q.x, positions[v].y + w * q.y, positions[v].z + w * q.z};
            if (normal != nullptr) {
                SVector3 n;
                std::memcpy(&n, from + size_t(v) * m_VertexSize + normal->Offset, sizeof(n));
                const SVector3 m = TransformNormal(normalMatrix, n);
                normals[v] = SVector3{normals[v].x + w * m.x, normals[v].y + w * m.y, normals[v].z + w * m.z};
            }
            moved[v] = true;
        }
    }
    for (uint32_t v = 0; v < m_VertexCount; ++v) {
        if (!moved[v]) {
            continue;
        }
        std::memcpy(to + size_t(v) * m_VertexSize + position->Offset, &positions[v], sizeof(SVector3));
        if (normal != nullptr) {
            SVector3 n = normals[v];
            const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // Opposed normals can cancel to zero length; the zero vector is then written as it is,
            // since dividing would give NaN.
            if (length > 0.0f) {
                n = SVector3{n.x / length, n.y / length, n.z / length};
            }
            std::memcpy(to + size_t(v) * m_VertexSize + normal->Offset, &n, sizeof(SVector3));
        }
    }
    return S_OK;
}

// Bones are visited in rising order, so each vertex's list comes out sorted, and a repeat of the
// current bone can only be the last entry. Comparing with back() is therefore enough to keep the
// list free of duplicates.
std::vector<std::vector<uint32_t>> CSkinInfo::GetVertexBones() const
{
    std::vector<std::vector<uint32_t>> bones(m_VertexCount);
    for (uint32_t b = 0; b < m_Bones.size(); ++b) {
        for (size_t i = 0; i < m_Bones[b].vertices.size(); ++i) {
            std::vector<uint32_t>& list = bones[m_Bones[b].vertices[i]];
            if (m_Bones[b].weights[i] > m_MinInfluence && (list.empty() || list.back() != b)) {
                list.push_back(b);
            }
        }
    }
    return bones;
}
