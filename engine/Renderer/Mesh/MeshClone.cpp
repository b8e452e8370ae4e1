/*
 * Copies a mesh under other options or into another vertex layout. CloneMeshFVF turns a format
 * code into a declaration and hands over to CloneMesh, which creates the new mesh, either shares
 * the source's vertices or converts them element by element, and then copies indices, attributes
 * and the attribute table. The result is handed out only once complete, so out is null after a
 * failure.
 */
#include "engine/Renderer/Mesh/MeshClone.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Mesh/Mesh.h"
#include "engine/Renderer/Mesh/VertexDeclaration.h"

#include <cstring>
#include <vector>

using namespace platform;

namespace
{
bool IsFloatType(uint8_t type)
{
    return type <= D3DDECLTYPE_FLOAT4;
}

// Relies on the float types having consecutive values: FLOAT3 is two above FLOAT1 and gives 3. The
// type must have passed IsFloatType.
uint32_t FloatCount(uint8_t type)
{
    return uint32_t(type - D3DDECLTYPE_FLOAT1) + 1;
}

// Compares bytes, so the same elements in another order or at other offsets count as different.
bool SameDeclaration(const std::vector<D3DVERTEXELEMENT9>& a, const std::vector<D3DVERTEXELEMENT9>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(D3DVERTEXELEMENT9)) == 0;
}

void CopyVertices(const CMesh& source, CMesh& clone)
{
    const std::vector<D3DVERTEXELEMENT9>& target = clone.GetDeclaration();
    const uint32_t sourceStride = source.GetNumBytesPerVertex();
    const uint32_t targetStride = clone.GetNumBytesPerVertex();
    const uint8_t* from = source.GetVertexBytes();
    uint8_t* to = clone.ChangeVertexBytes();
    const uint32_t vertexCount = source.GetNumVertices();
    // The target's elements lead: source elements it lacks are dropped, and matching goes by usage
    // and usage index, not by place in the list.
    for (const D3DVERTEXELEMENT9& element : target) {
        if (IsDeclarationEnd(element)) {
            break;
        }
        const D3DVERTEXELEMENT9* match =
            FindDeclarationElement(source.GetDeclaration(), element.Usage, element.UsageIndex);
        if (match == nullptr) {
            continue;   // the new bytes are zero already
        }
        if (match->Type == element.Type) {
            const uint32_t size = GetDeclarationTypeSize(element.Type);
            for (uint32_t v = 0; v < vertexCount; ++v) {
                std::memcpy(to + size_t(v) * targetStride + element.Offset,
                            from + size_t(v) * sourceStride + match->Offset, size);
            }
        } else if (IsFloatType(match->Type) && IsFloatType(element.Type)) {
            const uint32_t have = FloatCount(match->Type);
            const uint32_t want = FloatCount(element.Type);
            // A FLOAT3 position (1, 2, 3) becomes (1, 2, 3, 1), since a w of 0 would make it a
            // direction. Other added components are zero: FLOAT2 (5, 6) becomes FLOAT3 (5, 6, 0).
            // Narrowing drops the last values.
            const bool homogeneous = element.Usage == D3DDECLUSAGE_POSITION && want == 4 && have < 4;
            for (uint32_t v = 0; v < vertexCount; ++v) {
                float values[4] = {0, 0, 0, 0};
                std::memcpy(values, from + size_t(v) * sourceStride + match->Offset, have * sizeof(float));
                if (homogeneous) {
                    values[3] = 1.0f;
                }
                std::memcpy(to + size_t(v) * targetStride + element.Offset, values, want * sizeof(float));
            }
        } else {
            EchoDebugMessage("WARNING: (CloneMesh) Vertex element of usage %u index %u cannot turn from type %u "
                             "into type %u; it is zero-filled.",
                             unsigned(element.Usage), unsigned(element.UsageIndex), unsigned(match->Type),
                             unsigned(element.Type));
        }
    }
}
} // namespace

HRESULT CloneMesh(const CMesh& source, uint32_t options, const D3DVERTEXELEMENT9* declaration,
                  SmartPtr<CMesh>& out)
{
    out.Reset();
    // Indices are checked so that narrowing to 16 bits cannot turn a bad
    // index into a good-looking one.
    HRESULT hr = source.CheckUsable("CloneMesh");
    if (FAILED(hr)) {
        return hr;
    }
    SmartPtr<CMesh> clone;
    hr = CMesh::Create(source.GetNumFaces(), source.GetNumVertices(), options, declaration, clone);
    if (FAILED(hr)) {
        return hr;
    }
    // Creating the mesh above has checked the options and the declaration; when sharing, it is
    // replaced by one that uses the source's vertex store.
    if ((options & D3DXMESH_VB_SHARE) != 0) {
        if (!SameDeclaration(clone->GetDeclaration(), source.GetDeclaration())) {
            EchoDebugMessage("ERROR: (CloneMesh) A clone sharing its source's vertices needs the source's vertex "
                             "declaration.");
            return E_INVALIDARG;
        }
        clone = source.MakeSharingVertices(options);
    } else {
        CopyVertices(source, *clone);
    }
    const size_t indexCount = size_t(source.GetNumFaces()) * 3;
    // Copied one by one because the two meshes may store indices at different widths. Without
    // D3DXMESH_32BIT, Create allows at most 65,535 vertices, so a checked index is at most 65,534
    // and fits 16 bits.
    for (size_t i = 0; i < indexCount; ++i) {
        clone->SetIndex(i, source.GetIndex(i));
    }
    std::memcpy(clone->ChangeAttributes(), source.GetAttributes(), source.GetNumFaces() * sizeof(uint32_t));
    const std::vector<SAttributeRange>& ranges = source.GetAttributeRanges();
    clone->SetAttributeTable(ranges.data(), uint32_t(ranges.size()));
    out = clone;
    return S_OK;
}

HRESULT CloneMeshFVF(const CMesh& source, uint32_t options, uint32_t fvf, SmartPtr<CMesh>& out)
{
    out.Reset();
    std::vector<D3DVERTEXELEMENT9> declaration;
    if (FAILED(DeclarationFromFVF(fvf, declaration))) {
        EchoDebugMessage("ERROR: (CloneMesh) Flexible vertex format 0x%x names no vertex layout.", fvf);
        return E_INVALIDARG;
    }
    return CloneMesh(source, options, declaration.data(), out);
}
