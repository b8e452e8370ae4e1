/*
 * Totals the sizes of the meshes, creates one mesh that large and appends each source to it by way
 * of a clone in the joined layout. A running vertex start and face start say where the next part
 * lands and how far its indices are raised. The out pointer and the caller's vertexOffsets are
 * written only once the last part is in, so a failure part way leaves out null and the offsets
 * untouched.
 */
#include "engine/Renderer/Mesh/MeshConcatenate.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Mesh/Mesh.h"
#include "engine/Renderer/Mesh/MeshClone.h"

#include <cstring>

HRESULT ConcatenateMeshes(const std::vector<const CMesh*>& meshes, uint32_t options,
                          const platform::D3DVERTEXELEMENT9* declaration, const uint32_t* attributeOffsets,
                          SmartPtr<CMesh>& out, std::vector<uint32_t>* vertexOffsets)
{
    out.Reset();
    if (meshes.empty()) {
        EchoDebugMessage("ERROR: (ConcatenateMeshes) No meshes to join.");
        return E_INVALIDARG;
    }
    // The totals are 64-bit so that adding 32-bit counts cannot wrap before the check below
    // compares them.
    uint64_t faceTotal = 0;
    uint64_t vertexTotal = 0;
    for (size_t i = 0; i < meshes.size(); ++i) {
        if (meshes[i] == nullptr) {
            EchoDebugMessage("ERROR: (ConcatenateMeshes) Mesh %u is missing.", uint32_t(i));
            return E_INVALIDARG;
        }
        faceTotal += meshes[i]->GetNumFaces();
        vertexTotal += meshes[i]->GetNumVertices();
    }
    if (faceTotal > 0xFFFFFFFFu || vertexTotal > 0xFFFFFFFFu) {
        EchoDebugMessage("ERROR: (ConcatenateMeshes) %llu faces and %llu vertices are too many for one mesh.",
                         static_cast<unsigned long long>(faceTotal), static_cast<unsigned long long>(vertexTotal));
        return E_INVALIDARG;
    }
    const platform::D3DVERTEXELEMENT9* layout =
        declaration != nullptr ? declaration : meshes.front()->GetDeclaration().data();
    SmartPtr<CMesh> joined;
    // VB_SHARE is taken out because the joined mesh has no single source whose bytes it could
    // share.
    HRESULT hr = CMesh::Create(uint32_t(faceTotal), uint32_t(vertexTotal), options & ~D3DXMESH_VB_SHARE, layout,
                               joined);
    if (FAILED(hr)) {
        return hr;
    }
    std::vector<uint32_t> offsets;
    const uint32_t stride = joined->GetNumBytesPerVertex();
    uint8_t* vertices = joined->ChangeVertexBytes();
    uint32_t* attributes = joined->ChangeAttributes();
    uint32_t vertexStart = 0;
    uint32_t faceStart = 0;
    for (size_t i = 0; i < meshes.size(); ++i) {
        // Each part converted to the joined layout (and checked) by a clone.
        SmartPtr<CMesh> part;
        // The clone has the joined mesh's declaration, so both strides agree and the vertices can
        // be copied as one block. It asks for 32-bit indices whatever the options say, since it is
        // only a temporary.
        hr = CloneMesh(*meshes[i], D3DXMESH_32BIT, joined->GetDeclaration().data(), part);
        if (FAILED(hr)) {
            return hr;
        }
        std::memcpy(vertices + size_t(vertexStart) * stride, part->GetVertexBytes(),
                    size_t(part->GetNumVertices()) * stride);
        for (size_t index = 0; index < size_t(part->GetNumFaces()) * 3; ++index) {
            // With parts of 4 and 3 vertices already in, index 2 of the third part becomes 9.
            joined->SetIndex(size_t(faceStart) * 3 + index, part->GetIndex(index) + vertexStart);
        }
        const uint32_t raise = attributeOffsets != nullptr ? attributeOffsets[i] : 0;
        for (uint32_t face = 0; face < part->GetNumFaces(); ++face) {
            attributes[faceStart + face] = part->GetAttributes()[face] + raise;
        }
        offsets.push_back(vertexStart);
        vertexStart += part->GetNumVertices();
        faceStart += part->GetNumFaces();
    }
    if (vertexOffsets != nullptr) {
        vertexOffsets->swap(offsets);
    }
    out = joined;
    return S_OK;
}
