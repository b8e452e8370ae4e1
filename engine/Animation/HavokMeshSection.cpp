/*
 * Turns one kit mesh section into what the engine draws and picks: an input layout, vertex and
 * index buffers filled by upload tasks, a material copy and an optional list of triangle corners.
 * Initialize runs its steps in a fixed order, because the vertex type selects the layout, the
 * layout gives the vertex size, and the geometry step settles the index width. A merged section
 * starts without kit data: Append gathers vertices and indices into a kit section made for it, and
 * Initialize builds from that and then drops it.
 */
#include "engine/Animation/HavokMeshSection.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Animation/MeshVertexFormats.h"
#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"
#include "platform/anim/AnimScene.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
using platform::anim::CAnimIndexBuffer;
using platform::anim::CAnimMeshSection;
using platform::anim::CAnimVertexBuffer;
using platform::anim::SAnimVertexDeclaration;

// The largest index a 16-bit list can hold. The tests use greater-than, so 65535 itself still
// counts as 16-bit.
constexpr uint32_t MESH_SECTION_MAX_16BIT_INDEX = 0xFFFF;

// Passed to the upload tasks as their way to free the array. The arrays come from new uint8_t[],
// so the cast back to that type and delete[] must both stay.
void FreeMeshSectionBytes(const void* bytes)
{
    delete[] static_cast<const uint8_t*>(bytes);
}

// The first count floats of the element, when its type holds that many.
bool ReadKitFloats(const CAnimVertexBuffer& buffer, const SAnimVertexDeclaration* declaration, uint32_t vertex,
                   uint32_t count, float* out)
{
    // The size test makes count 3 need an element of at least 12 bytes and count 2 one of 8. Byte
    // elements are refused by type, since their bytes are not floats whatever their size.
    if (declaration == nullptr || declaration->type == platform::anim::ANIM_TYPE_UBYTE4 ||
        platform::anim::GetAnimVertexTypeSize(declaration->type) < count * sizeof(float)) {
        return false;
    }
    const uint8_t* element = buffer.GetElement(declaration, vertex);
    if (element == nullptr) {
        return false;
    }
    // Copied as bytes, because an element in the raw vertex data need not be aligned for a float.
    std::memcpy(out, element, count * sizeof(float));
    return true;
}

bool WriteKitFloats(CAnimVertexBuffer& buffer, const SAnimVertexDeclaration* declaration, uint32_t vertex,
                    uint32_t count, const float* in)
{
    if (declaration == nullptr || declaration->type == platform::anim::ANIM_TYPE_UBYTE4 ||
        platform::anim::GetAnimVertexTypeSize(declaration->type) < count * sizeof(float)) {
        return false;
    }
    const uint8_t* element = buffer.GetElement(declaration, vertex);
    if (element == nullptr) {
        return false;
    }
    // GetElement gives a const pointer. Its offset from the start of the data is applied to the
    // writable pointer, which reaches the same bytes without casting const away.
    std::memcpy(buffer.data.data() + (element - buffer.data.data()), in, count * sizeof(float));
    return true;
}

bool ReadKitBytes4(const CAnimVertexBuffer& buffer, const SAnimVertexDeclaration* declaration, uint32_t vertex,
                   uint8_t out[4])
{
    // The type must match exactly: weights or bone indices stored as floats are refused here, not
    // converted.
    if (declaration == nullptr || declaration->type != platform::anim::ANIM_TYPE_UBYTE4) {
        return false;
    }
    const uint8_t* element = buffer.GetElement(declaration, vertex);
    if (element == nullptr) {
        return false;
    }
    std::memcpy(out, element, 4);
    return true;
}

// Whether every vertex has all three channels Append copies.
bool HasKitBasicChannels(const CAnimVertexBuffer* buffer)
{
    if (buffer == nullptr) {
        return false;
    }
    const SAnimVertexDeclaration* position = buffer->FindDeclaration(platform::anim::ANIM_USAGE_POSITION);
    const SAnimVertexDeclaration* normal = buffer->FindDeclaration(platform::anim::ANIM_USAGE_NORMAL);
    const SAnimVertexDeclaration* uv = buffer->FindDeclaration(platform::anim::ANIM_USAGE_TEXCOORD);
    if (position == nullptr || normal == nullptr || uv == nullptr) {
        return false;
    }
    // With no vertices there is nothing to lack a channel, and numVerts - 1 below would wrap round
    // to the largest 32-bit value.
    if (buffer->numVerts == 0) {
        return true;
    }
    // The elements lie at the same offsets in every vertex: the last vertex
    // having them means all have.
    float scratch[4];
    const uint32_t last = buffer->numVerts - 1;
    return ReadKitFloats(*buffer, position, last, 3, scratch) && ReadKitFloats(*buffer, normal, last, 3, scratch) &&
           ReadKitFloats(*buffer, uv, last, 2, scratch);
}

// The indices of a kit buffer in use: a 32-bit list counts up to its length
// (the whole list when the length is 0), a 16-bit list whole.
uint32_t CountKitIndices(const CAnimIndexBuffer& buffer)
{
    if (!buffer.indices32.empty()) {
        const uint32_t listed = uint32_t(buffer.indices32.size());
        // The length is capped by the list: length 12 over a list of 10 gives 10, and length 6
        // gives 6.
        return buffer.length != 0 ? std::min(buffer.length, listed) : listed;
    }
    return uint32_t(buffer.indices16.size());
}

uint32_t GetKitIndexAt(const CAnimIndexBuffer& buffer, uint32_t i)
{
    // There is no range check here; callers keep i below CountKitIndices. The 32-bit list wins
    // when both lists are filled, as it does in the count.
    return !buffer.indices32.empty() ? buffer.indices32[i] : buffer.indices16[i];
}
} // namespace

// The vertex type stays unknown until DetermineVertexType has looked at the channels, which
// Initialize and Append both have done.
CHavokMeshSection::CHavokMeshSection(CAnimMeshSection* section, int32_t indexFormat)
    : m_Section(platform::anim::AddAnimReference(section)), m_IndexFormat(indexFormat),
      m_VertexType(MESH_VERTEX_FORMAT_UNKNOWN)
{
}

CHavokMeshSection::~CHavokMeshSection()
{
    platform::anim::RemoveAnimReference(m_Section);
}

bool CHavokMeshSection::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    // On another id the output is set to null and no reference is added, so the caller has nothing
    // to release.
    if (interfaceId != ANIMIID_HAVOK_MESH_SECTION) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IHavokMeshSection*>(this);
    AddRef();
    return true;
}

bool CHavokMeshSection::Initialize(bool createDeviceBuffers, bool buildTriangleList, const float* meshTransform)
{
    // This goes first because the steps below branch on the type. The ranged type is picked when
    // range values are present, so SetVertexRanges has to be called before Initialize.
    if (!DetermineVertexType(!m_RangeValues.empty())) {
        return false;
    }
    // The vertices are moved before anything is built from them, so the device vertices, the
    // bounding box and the triangle list agree. The change is made in the kit buffer itself, where
    // other holders of the kit section see it too.
    if (meshTransform != nullptr) {
        TransformKitVertices(meshTransform);
    }
    if (!InitializeGeometry()) {
        return false;
    }
    if (createDeviceBuffers) {
        // The layout step must precede the vertex buffer: it sets m_VertexSize, from which the
        // buffer's byte count and the place of each vertex follow.
        if (!InitializeInputLayout() || !InitializeVertexBuffer() || !InitializeIndexBuffer()) {
            return false;
        }
        // The triangle list is made only along with device buffers; without them the flag has no
        // effect.
        if (buildTriangleList && !BuildTriangleList()) {
            return false;
        }
    }
    if (!InitializeMaterial()) {
        return false;
    }
    if (m_OwnsKitData) {
        // Made by Append for this section alone: everything drawn or picked
        // has been built from it.
        platform::anim::RemoveAnimReference(m_Section);
        m_OwnsKitData = false;
    }
    return true;
}

bool CHavokMeshSection::DetermineVertexType(bool hasVertexRanges)
{
    // Reset first, so that a failed return leaves the unknown type and not the one from an earlier
    // call.
    m_VertexType = MESH_VERTEX_FORMAT_UNKNOWN;
    const CAnimVertexBuffer* buffer = m_Section != nullptr ? m_Section->vertexBuffer : nullptr;
    // A missing section or vertex buffer reads as having no channels, so it ends in the first
    // error below without a null check of its own.
    const auto has = [buffer](uint16_t usage) {
        return buffer != nullptr && buffer->FindDeclaration(usage) != nullptr;
    };
    if (!has(platform::anim::ANIM_USAGE_POSITION) || !has(platform::anim::ANIM_USAGE_NORMAL)) {
        EchoDebugMessage("ERROR: CHavokMeshSection::InitializeInputLayout could not determine vertex type");
        return false;
    }
    if (!has(platform::anim::ANIM_USAGE_TEXCOORD)) {
        EchoDebugMessage("ERROR: CHavokMeshSection::InitializeInputLayout could not determine vertex type - aborting");
        return false;
    }
    // Weights are of no use without bone indices, nor the reverse, so a section with just one of
    // the two is treated as unskinned. Tangent and binormal count as a pair in the same way.
    const bool blended = has(platform::anim::ANIM_USAGE_BLENDWEIGHTS) && has(platform::anim::ANIM_USAGE_BLENDINDICES);
    const bool tangents = has(platform::anim::ANIM_USAGE_TANGENT) && has(platform::anim::ANIM_USAGE_BINORMAL);
    if (blended) {
        // A skinned section gets 2 with tangents and 4 without. An unskinned one gets 5 with
        // vertex ranges and 0 without, and there tangents make no difference.
        m_VertexType = tangents ? 2 : 4;
    } else {
        m_VertexType = hasVertexRanges ? 5 : 0;
    }
    return true;
}

void CHavokMeshSection::TransformKitVertices(const float* meshTransform)
{
    // The types whose vertices the section builds from positions and
    // normals alone; the others are drawn as the file gives them.
    if (m_VertexType != 0 && m_VertexType != 4) {
        return;
    }
    // The buffer cannot be null here: types 0 and 4 are given only after the channels were found
    // in it.
    CAnimVertexBuffer& buffer = *m_Section->vertexBuffer;
    GFXMatrix matrix;
    std::copy(meshTransform, meshTransform + 16, matrix.m);
    const SAnimVertexDeclaration* position = buffer.FindDeclaration(platform::anim::ANIM_USAGE_POSITION);
    const SAnimVertexDeclaration* normal = buffer.FindDeclaration(platform::anim::ANIM_USAGE_NORMAL);
    for (uint32_t v = 0; v < buffer.numVerts; ++v) {
        float xyz[3];
        // A vertex whose element cannot be read is left as it is; the fill step later fails on it.
        if (ReadKitFloats(buffer, position, v, 3, xyz)) {
            const GFXVector3 moved = TransformCoord(GFXVector3{xyz[0], xyz[1], xyz[2]}, matrix);
            const float out[3] = {moved.x, moved.y, moved.z};
            WriteKitFloats(buffer, position, v, 3, out);
        }
        // A normal is a direction, so it takes the turning part of the matrix and not the
        // translation. Moving a mesh by (0, 0, 5) takes the point (1, 0, 0) to (1, 0, 5) and
        // leaves its normal alone.
        if (ReadKitFloats(buffer, normal, v, 3, xyz)) {
            const GFXVector3 turned = GFXVec3TransformNormal(GFXVector3{xyz[0], xyz[1], xyz[2]}, matrix);
            const float out[3] = {turned.x, turned.y, turned.z};
            WriteKitFloats(buffer, normal, v, 3, out);
        }
    }
}

bool CHavokMeshSection::InitializeGeometry()
{
    if (m_Section == nullptr) {
        EchoDebugMessage("ERROR: CHavokMeshSection::InitializeGeometry FAILED because the havok mesh section is null.");
        return false;
    }
    m_VertexCount = m_Section->vertexBuffer != nullptr ? m_Section->vertexBuffer->numVerts : 0;
    if (m_Section->indexBuffers.empty()) {
        EchoDebugMessage("ERROR: CHavokMeshSection::InitializeGeometry FAILED because the number of index buffers is "
                         "zero.");
        return false;
    }
    m_Uses32BitIndices = false;
    // Only the first index buffer is used; further ones in the kit section are not read.
    CAnimIndexBuffer* indices = m_Section->indexBuffers[0];
    // An empty slot counts as a section with nothing to draw, not as a failure, unlike an empty
    // list of buffers.
    if (indices == nullptr) {
        m_IndexCount = 0;
        m_TriangleCount = 0;
        return true;
    }
    m_IndexCount = CountKitIndices(*indices);
    // The division drops an incomplete triangle: 11 indices make 3 triangles, while the index
    // count stays 11.
    m_TriangleCount = m_IndexCount / 3;
    if (indices->indices32.empty()) {
        // A list that is 16-bit in the kit becomes 32-bit on the device when the mesh asks for
        // that format; InitializeIndexBuffer widens it while copying.
        m_Uses32BitIndices = m_IndexFormat == MESH_INDEX_FORMAT_32;
        return true;
    }
    // A 32-bit list is narrowed into the 16-bit one the drawers read when
    // every index fits; one that does not keeps its 32-bit indices rather
    // than wrap them onto other vertices.
    const uint32_t largest =
        m_IndexCount == 0 ? 0 : *std::max_element(indices->indices32.begin(), indices->indices32.begin() + m_IndexCount);
    // A largest index of 65535 is still narrowed. One of 70000 would become 70000 - 65536 = 4464
    // in 16 bits, so it forces the 32-bit format even when the mesh asked for another.
    m_Uses32BitIndices = m_IndexFormat == MESH_INDEX_FORMAT_32 || largest > MESH_SECTION_MAX_16BIT_INDEX;
    if (!m_Uses32BitIndices) {
        // The copy holds just the indices in use, m_IndexCount of them, and replaces any earlier
        // 16-bit list. The 32-bit list stays filled beside it.
        indices->indices16.assign(indices->indices32.begin(), indices->indices32.begin() + m_IndexCount);
    }
    return true;
}

bool CHavokMeshSection::InitializeInputLayout()
{
    if (m_Section == nullptr) {
        EchoDebugMessage(
            "ERROR: CHavokMeshSection::InitializeInputLayout FAILED because the havok mesh section is null.");
        return false;
    }
    const GFXInputElement* elements = GetMeshVertexElements(m_VertexType);
    if (elements == nullptr) {
        EchoDebugMessage("ERROR: CHavokMeshSection::InitializeInputLayout has no elements for vertex type %d",
                         m_VertexType);
        return false;
    }
    // Each format is cached under a name of its own, so a layout found by
    // name always has the elements of the section's format.
    const std::string name = std::string("HavokMeshInputLayout_Basic") + GetMeshVertexFormatName(m_VertexType);
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        // Attach takes over the reference that comes with the layout; a plain assignment would add
        // a second one.
        m_InputLayout.Attach(resources.Get()->GetInputLayout(name.c_str(), elements,
                                                             GetMeshVertexElementCount(m_VertexType), true, true));
    }
    if (!m_InputLayout) {
        EchoDebugMessage("ERROR: CHavokMeshSection::InitializeInputLayout could not get input layout wrapper");
        return false;
    }
    // The size comes from the same elements the layout was made of, so the stride used for filling
    // matches what the layout describes.
    m_VertexSize = GetInputLayoutVertexSize(elements, 0);
    return true;
}

bool CHavokMeshSection::FillVertices(uint8_t* vertices)
{
    const CAnimVertexBuffer& buffer = *m_Section->vertexBuffer;
    const SAnimVertexDeclaration* position = buffer.FindDeclaration(platform::anim::ANIM_USAGE_POSITION);
    const SAnimVertexDeclaration* normal = buffer.FindDeclaration(platform::anim::ANIM_USAGE_NORMAL);
    const SAnimVertexDeclaration* uv = buffer.FindDeclaration(platform::anim::ANIM_USAGE_TEXCOORD);
    const SAnimVertexDeclaration* weights = buffer.FindDeclaration(platform::anim::ANIM_USAGE_BLENDWEIGHTS);
    const SAnimVertexDeclaration* bones = buffer.FindDeclaration(platform::anim::ANIM_USAGE_BLENDINDICES);
    // Kept across the loop, so vertices and ranges are both walked once from front to back.
    uint32_t range = 0;
    for (uint32_t v = 0; v < m_VertexCount; ++v) {
        uint8_t* vertex = vertices + size_t(v) * m_VertexSize;
        float p[3];
        float n[3];
        float t[2];
        // One unreadable vertex fails the whole fill. The caller still owns the array and frees
        // it, so nothing is released here.
        if (!ReadKitFloats(buffer, position, v, 3, p) || !ReadKitFloats(buffer, normal, v, 3, n) ||
            !ReadKitFloats(buffer, uv, v, 2, t)) {
            return false;
        }
        // The array comes uninitialized from new, and the setters below write single fields, so
        // each vertex is cleared first with the function for its own format.
        if (m_VertexType == 5) {
            ClearMeshVertexRanged(vertex);
        } else if (m_VertexType == 4) {
            ClearMeshVertex64(vertex);
        } else {
            ClearMeshVertex32(vertex);
        }
        // Position, normal and texture coordinate go through the same setters for the three
        // formats handled here; only the fields after them differ.
        SetMeshVertexPosition(vertex, p[0], p[1], p[2]);
        SetMeshVertexNormal(vertex, n[0], n[1], n[2]);
        SetMeshVertexTexCoord(vertex, t[0], t[1]);
        if (m_VertexType == 4) {
            uint8_t w[4];
            uint8_t i[4];
            // Type 4 says that both channels exist, not how they are stored. They must be four
            // bytes each, or the fill fails here.
            if (!ReadKitBytes4(buffer, weights, v, w) || !ReadKitBytes4(buffer, bones, v, i)) {
                return false;
            }
            SetMeshVertexBlendWeightBytes(vertex, w);
            SetMeshVertexBlendIndexBytes(vertex, i);
        } else if (m_VertexType == 5) {
            // Ranges ascend with the vertices: step on while the next one has begun.
            while (range + 1 < m_RangeStarts.size() && int64_t(v) >= int64_t(m_RangeStarts[range + 1])) {
                // With starts 0, 100 and 250, vertex 99 stays in range 0, vertex 100 moves to 1
                // and vertex 250 to 2. The loop may step more than once: with starts 0, 100 and
                // 100, vertex 100 passes the empty range and ends in 2.
                ++range;
            }
            // SetVertexRanges cuts both lists to one length, so an index checked against the
            // starts also fits the values. Vertices before the first start take the value of range
            // 0.
            SetMeshVertexRangeValue(vertex, m_RangeValues[range]);
        }
        // The box grows from the positions just written to the device vertices, so it includes a
        // mesh transform applied earlier.
        for (int axis = 0; axis < 3; ++axis) {
            m_BoxMin[axis] = std::min(m_BoxMin[axis], p[axis]);
            m_BoxMax[axis] = std::max(m_BoxMax[axis], p[axis]);
        }
        m_BoxMin[3] = 0.0f;
        m_BoxMax[3] = 0.0f;
    }
    return true;
}

bool CHavokMeshSection::InitializeVertexBuffer()
{
    if (m_Section == nullptr || m_Section->vertexBuffer == nullptr) {
        EchoDebugMessage("ERROR: CHavokMeshSection::InitializeVertexBuffer FAILED because the section has no vertex "
                         "buffer.");
        return false;
    }
    // Only these types have a device vertex the section can build.
    if (m_VertexType != 0 && m_VertexType != 4 && m_VertexType != 5) {
        return false;
    }
    const uint32_t bytes = m_VertexCount * m_VertexSize;
    std::string name = "HavokMeshVertexBuffer";
    // The suffix keeps this buffer apart from those of other sections. Layouts are shared by name
    // on purpose, but vertex contents belong to one section.
    AppendUniqueSuffix(name);
    // The old buffer is let go before a new one is asked for, so a failed request leaves none
    // rather than one with outdated contents.
    m_VertexBuffer.Reset();
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        m_VertexBuffer.Attach(resources.Get()->GetVertexBuffer(name.c_str(), bytes, 0, 0, true, true));
    }
    if (!m_VertexBuffer) {
        EchoDebugMessage("ERROR: CHavokMesh::Initialize failed to get vertex buffer of size: %u", bytes);
        return false;
    }
    auto* vertices = new (std::nothrow) uint8_t[bytes];
    if (vertices == nullptr) {
        EchoDebugMessage("ERROR: CHavokMesh::Initialize failed to allocate vertices - out of memory");
        return false;
    }
    // No task owns the array yet, so this path and the one without a draw manager must free it
    // themselves.
    if (!FillVertices(vertices)) {
        delete[] vertices;
        if (m_VertexType != 4) {
            EchoDebugMessage("ERROR: Could not find the data in vertex buffer required for format P4N4C1T2");
        }
        return false;
    }
    // Type 4 carries four weights and four bone indices a vertex; the other types that reach this
    // line are not skinned.
    m_BonesPerVertex = m_VertexType == 4 ? 4 : 0;
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        delete[] vertices;
        EchoDebugMessage("ERROR: CHavokMeshSection::InitializeVertexBuffer: no draw manager to fill the vertex buffer");
        return false;
    }
    // The task owns the array from here and frees it after the upload.
    SmartPtr<CUpdateVertexBufferTask> upload(new CUpdateVertexBufferTask(
        vertices, bytes, FreeMeshSectionBytes, m_VertexCount, m_VertexBuffer.Get(), 0, 0));
    drawManager->AddTask(upload.Get());
    return true;
}

bool CHavokMeshSection::InitializeIndexBuffer()
{
    if (m_Section == nullptr || m_Section->indexBuffers.empty()) {
        EchoDebugMessage("ERROR: CHavokMeshSection::InitializeIndexBuffer FAILED because the section has no index "
                         "buffer.");
        return false;
    }
    // The width must agree with the flag given to GetIndexBuffer below: 36 indices take 72 bytes
    // in 16 bits and 144 in 32.
    const uint32_t indexSize = m_Uses32BitIndices ? 4 : 2;
    const uint32_t bytes = m_IndexCount * indexSize;
    std::string name = "HavokMeshIndexBuffer";
    AppendUniqueSuffix(name);
    m_IndexBuffer.Reset();
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        m_IndexBuffer.Attach(
            resources.Get()->GetIndexBuffer(name.c_str(), bytes, m_Uses32BitIndices, 0, 0, true, true));
    }
    if (!m_IndexBuffer) {
        EchoDebugMessage("ERROR: CHavokMesh::Initialize failed to get index buffer of size: %u", bytes);
        return false;
    }
    auto* indices = new (std::nothrow) uint8_t[bytes];
    if (indices == nullptr) {
        EchoDebugMessage(m_Uses32BitIndices
                             ? "ERROR (CHavokMesh): Failed to allocate memory for a 32-bit mesh index buffer."
                             : "ERROR (CHavokMesh): Failed to allocate memory for a 16-bit mesh index buffer.");
        return false;
    }
    for (uint32_t i = 0; i < m_IndexCount; ++i) {
        // GetKitIndex answers -1 past the end, but i stays below the count InitializeGeometry took
        // from the same list. With an empty buffer slot that count is 0 and the loop does not run.
        const int64_t index = GetKitIndex(i);
        if (m_Uses32BitIndices) {
            const uint32_t wide = uint32_t(index);
            std::memcpy(indices + size_t(i) * 4, &wide, 4);
        } else {
            // No value is lost by the cast: InitializeGeometry switches to 32 bits as soon as one
            // index of a 32-bit list exceeds 65535.
            const uint16_t narrow = uint16_t(index);
            std::memcpy(indices + size_t(i) * 2, &narrow, 2);
        }
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        // Ownership passes on with the task made below. Until then a failure has to free the array
        // here.
        delete[] indices;
        EchoDebugMessage("ERROR: CHavokMeshSection::InitializeIndexBuffer: no draw manager to fill the index buffer");
        return false;
    }
    // As with the vertices, the task gets the array together with the function that frees it, so
    // it must not be touched or deleted after this.
    SmartPtr<CUpdateIndexBufferTask> upload(new CUpdateIndexBufferTask(
        indices, bytes, FreeMeshSectionBytes, m_IndexCount, m_IndexBuffer.Get(), 0, 0));
    drawManager->AddTask(upload.Get());
    return true;
}

bool CHavokMeshSection::BuildTriangleList()
{
    // Cleared before any check, so a failure leaves the section without a list and IntersectRay
    // reports no hit instead of testing old triangles.
    m_HasTriangleList = false;
    m_Triangles.clear();
    if (m_Section == nullptr || m_Section->vertexBuffer == nullptr) {
        return false;
    }
    const CAnimVertexBuffer& buffer = *m_Section->vertexBuffer;
    const SAnimVertexDeclaration* position = buffer.FindDeclaration(platform::anim::ANIM_USAGE_POSITION);
    if (position == nullptr) {
        return false;
    }
    // A triangle takes nine floats, three corners of x, y and z; IntersectRay steps through the
    // list by the same nine.
    m_Triangles.reserve(size_t(m_TriangleCount) * 9);
    for (uint32_t triangle = 0; triangle < m_TriangleCount; ++triangle) {
        int32_t corners[3];
        // A triangle with a missing index comes back as -1 in all three corners, which the check
        // below turns into a failure.
        GetTriangleIndices(triangle, corners[0], corners[1], corners[2]);
        for (int32_t corner : corners) {
            float p[3];
            // The reader checks every index against the vertex count; one
            // made in code is checked here.
            if (corner < 0 || !ReadKitFloats(buffer, position, uint32_t(corner), 3, p)) {
                // The triangles gathered so far are dropped, since a partial list would let rays
                // pass through the rest of the section.
                m_Triangles.clear();
                return false;
            }
            // Corners are stored as positions, not as indices, so ray tests need no kit data. That
            // matters for merged sections, whose kit data Initialize lets go.
            m_Triangles.insert(m_Triangles.end(), p, p + 3);
        }
    }
    m_HasTriangleList = true;
    return true;
}

bool CHavokMeshSection::InitializeMaterial()
{
    if (m_Section == nullptr) {
        EchoDebugMessage("ERROR: CHavokMeshSection::InitializeMaterial FAILED because the havok mesh section is null.");
        return false;
    }
    // Having no kit material is valid. It leaves m_Material alone, so a material given through
    // SetMaterial before Initialize is kept; a kit material replaces it.
    if (m_Section->material == nullptr) {
        return true;
    }
    m_Material.reset();
    // Construction reads the material IDs as well (CMeshMaterial::InitMaterialIDs).
    m_Material.reset(new (std::nothrow) CMeshMaterial(*m_Section->material));
    if (!m_Material) {
        EchoDebugMessage("ERROR: CHavokMeshSection::Initialize FAILED to create the mesh material");
        return false;
    }
    return true;
}

// The section keeps a copy, so the caller's material may go away afterwards. Null just removes the
// present one, and a failed allocation also leaves the section without a material.
void CHavokMeshSection::SetMaterial(const CMeshMaterial* material)
{
    m_Material.reset();
    if (material == nullptr) {
        return;
    }
    m_Material.reset(new (std::nothrow) CMeshMaterial(*material));
    if (!m_Material) {
        EchoDebugMessage("ERROR: CHavokMeshSection::SetMaterial FAILED to create the mesh material");
    }
}

int32_t CHavokMeshSection::GetIndexFormat() const
{
    // Reports the width in use, not the one asked for: a section forced to 32 bits by a large
    // index must be drawn with that format although its mesh has another.
    return m_Uses32BitIndices ? MESH_INDEX_FORMAT_32 : m_IndexFormat;
}

CVertexBufferWrapper* CHavokMeshSection::GetVertexBuffer()
{
    // The caller receives a reference to release, or null when Initialize was told to make no
    // device buffers or failed before this one. The index buffer and layout getters follow the
    // same rule.
    if (m_VertexBuffer) {
        m_VertexBuffer->AddRef();
    }
    return m_VertexBuffer.Get();
}

CIndexBufferWrapper* CHavokMeshSection::GetIndexBuffer()
{
    if (m_IndexBuffer) {
        m_IndexBuffer->AddRef();
    }
    return m_IndexBuffer.Get();
}

CInputLayoutWrapper* CHavokMeshSection::GetInputLayout()
{
    if (m_InputLayout) {
        m_InputLayout->AddRef();
    }
    return m_InputLayout.Get();
}

void CHavokMeshSection::GetBoundingBoxMin(float* out4) const
{
    // Four floats are written, so out4 must have room for the fourth, which the fill step sets to
    // 0.
    std::copy(m_BoxMin, m_BoxMin + 4, out4);
}

void CHavokMeshSection::GetBoundingBoxMax(float* out4) const
{
    std::copy(m_BoxMax, m_BoxMax + 4, out4);
}

// The result is 64-bit so that -1 can mean "no such index" while the full range of a 32-bit index
// remains usable.
int64_t CHavokMeshSection::GetKitIndex(uint32_t i) const
{
    if (m_Section == nullptr || m_Section->indexBuffers.empty() || m_Section->indexBuffers[0] == nullptr) {
        return -1;
    }
    const CAnimIndexBuffer& buffer = *m_Section->indexBuffers[0];
    // A list narrowed by InitializeGeometry is read from its 16-bit copy.
    if (!m_Uses32BitIndices && !buffer.indices16.empty()) {
        // The position is checked against the 16-bit list itself, as it may be shorter than the
        // 32-bit list it was made from.
        return i < buffer.indices16.size() ? int64_t(buffer.indices16[i]) : -1;
    }
    // This covers 32-bit lists and also 16-bit ones that are to be widened; entries past the
    // length in use count as missing.
    if (i >= CountKitIndices(buffer)) {
        return -1;
    }
    return int64_t(GetKitIndexAt(buffer, i));
}

void CHavokMeshSection::GetTriangleIndices(uint32_t triangle, int32_t& a, int32_t& b, int32_t& c) const
{
    // Set before the checks, so an early return gives -1 in all three and never a mix of old and
    // new corners.
    a = b = c = -1;
    if (triangle >= m_TriangleCount) {
        return;
    }
    // Triangle 2 takes list entries 6, 7 and 8.
    const int64_t first = GetKitIndex(triangle * 3);
    const int64_t second = GetKitIndex(triangle * 3 + 1);
    const int64_t third = GetKitIndex(triangle * 3 + 2);
    // One missing corner voids the triangle; the outputs are written together or not at all.
    if (first < 0 || second < 0 || third < 0) {
        return;
    }
    a = int32_t(first);
    b = int32_t(second);
    c = int32_t(third);
}

bool CHavokMeshSection::IntersectRay(const float* rayPosition, const float* rayDirection,
                                     std::vector<SMeshRayHit>& hits)
{
    // Without a triangle list the section cannot be hit. The hits vector is left as it is, because
    // it may already hold those of other sections.
    if (!m_HasTriangleList || rayPosition == nullptr || rayDirection == nullptr) {
        return false;
    }
    const GFXVector3 origin{rayPosition[0], rayPosition[1], rayPosition[2]};
    const GFXVector3 direction{rayDirection[0], rayDirection[1], rayDirection[2]};
    bool hit = false;
    for (size_t at = 0; at + 9 <= m_Triangles.size(); at += 9) {
        const float* t = m_Triangles.data() + at;
        float u = 0.0f;
        float v = 0.0f;
        float distance = 0.0f;
        // The u and v inside the triangle are required by the call but not passed on.
        if (!IntersectTriangle(GFXVector3{t[0], t[1], t[2]}, GFXVector3{t[3], t[4], t[5]},
                               GFXVector3{t[6], t[7], t[8]}, origin, direction, u, v, distance)) {
            continue;
        }
        // The distance counts in lengths of the direction vector: from z = 0 along (0, 0, 2), a
        // triangle at z = 10 is hit at distance 5, and 0 + 5 * 2 gives the point. It is a true
        // length only when the direction has length 1.
        hits.push_back(SMeshRayHit{origin.x + distance * direction.x, origin.y + distance * direction.y,
                                   origin.z + distance * direction.z, distance});
        // The loop goes on after a hit, so a ray through both sides of a closed shape reports
        // both.
        hit = true;
    }
    return hit;
}

// Adds the other section's indices and vertices behind the ones already here. Nothing is sent to
// the device; Initialize has to follow once the last section has been appended.
HRESULT CHavokMeshSection::Append(IMeshSection* other)
{
    if (other == nullptr) {
        return E_INVALIDARG;
    }
    // The first Append on a section without kit data makes an empty kit section with one vertex
    // and one index buffer. Later calls find it and add to it.
    if (m_Section == nullptr) {
        auto* section = new (std::nothrow) CAnimMeshSection;
        auto* vertices = new (std::nothrow) CAnimVertexBuffer;
        auto* indices = new (std::nothrow) CAnimIndexBuffer;
        // The three allocations are tested together, so some may have succeeded. Each pointer goes
        // through RemoveAnimReference, which therefore has to accept null.
        if (section == nullptr || vertices == nullptr || indices == nullptr) {
            platform::anim::RemoveAnimReference(section);
            platform::anim::RemoveAnimReference(vertices);
            platform::anim::RemoveAnimReference(indices);
            EchoDebugMessage("ERROR: CHavokMeshSection::Append failed to allocate its mesh section - out of memory");
            return E_OUTOFMEMORY;
        }
        section->vertexBuffer = vertices;
        section->indexBuffers.push_back(indices);
        m_Section = section;
        // Marks the kit section as made here, which is what allows Initialize to drop it after
        // building; a kit section from a file is kept until destruction.
        m_OwnsKitData = true;
    }
    if (m_Section->vertexBuffer == nullptr || m_Section->indexBuffers.empty() || m_Section->indexBuffers[0] == nullptr) {
        EchoDebugMessage("ERROR: CHavokMeshSection::Append: the destination section has no vertex or index buffer");
        return E_FAIL;
    }
    CAnimVertexBuffer& into = *m_Section->vertexBuffer;
    CAnimIndexBuffer& intoIndices = *m_Section->indexBuffers[0];
    // The vertex count before anything is added. It is both the amount by which new indices are
    // raised and the place of the first new vertex, so it must be taken before numVerts changes:
    // with 24 vertices present, source index 5 becomes 29.
    const uint32_t base = into.numVerts;

    CAnimMeshSection* source = nullptr;
    void* havok = nullptr;
    // The interface reference can go at once, because GetHavokObject gives the kit section a
    // reference of its own, held until the end of this function. A section of another kind leaves
    // source null and brings no vertices or indices.
    if (other->QueryInterface(ANIMIID_HAVOK_MESH_SECTION, &havok)) {
        source = static_cast<IHavokMeshSection*>(havok)->GetHavokObject();
        static_cast<IHavokMeshSection*>(havok)->Release();
    }
    const CAnimVertexBuffer* from = source != nullptr ? source->vertexBuffer : nullptr;

    if (source != nullptr && !source->indexBuffers.empty() && source->indexBuffers[0] != nullptr) {
        const CAnimIndexBuffer& fromIndices = *source->indexBuffers[0];
        const uint32_t count = CountKitIndices(fromIndices);
        // Kept 16-bit while every raised index fits; a list that outgrows
        // them moves to 32 bits whole.
        bool needs32 = !intoIndices.indices32.empty();
        for (uint32_t i = 0; i < count && !needs32; ++i) {
            // The sum is made in 64 bits so that it cannot wrap. With a base of 65000, index 535
            // gives 65535 and still fits, while 536 gives 65536 and moves the list to 32 bits.
            needs32 = uint64_t(GetKitIndexAt(fromIndices, i)) + base > MESH_SECTION_MAX_16BIT_INDEX;
        }
        // The earlier indices move over first, and the 16-bit list is emptied. CountKitIndices and
        // GetKitIndexAt look at the 32-bit list alone once it has entries, so indices left behind
        // would be lost.
        if (needs32 && intoIndices.indices32.empty()) {
            intoIndices.indices32.assign(intoIndices.indices16.begin(), intoIndices.indices16.end());
            intoIndices.indices16.clear();
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t raised = GetKitIndexAt(fromIndices, i) + base;
            if (needs32) {
                intoIndices.indices32.push_back(raised);
            } else {
                intoIndices.indices16.push_back(uint16_t(raised));
            }
        }
        // CountKitIndices caps a 32-bit list by this length, so it must grow with the list: a
        // length left at 6 would hide the second half of 12 indices.
        intoIndices.length = uint32_t(needs32 ? intoIndices.indices32.size() : intoIndices.indices16.size());
    }

    const uint32_t added = from != nullptr ? from->numVerts : 0;
    // An empty destination takes over the channel layout of its first source. Later sources may
    // order their channels differently, since each side is addressed through its own declarations.
    if (into.numVerts == 0 && into.declarations.empty() && from != nullptr) {
        into.declarations = from->declarations;
        into.stride = from->stride;
    }
    // The room is made before the checks below, because HasKitBasicChannels reads the last vertex,
    // which is now a new one.
    into.numVerts = base + added;
    // New vertices start as zeros, and stay so when the copy below is skipped. Growing from 24 to
    // 32 vertices at a stride of 48 gives 1536 bytes.
    into.data.resize(size_t(into.numVerts) * into.stride, 0);

    // The type is read from the destination's channels with ranges left out. Skinned layouts give
    // 2 or 4 and end in the warning below, with no vertex data copied.
    DetermineVertexType(false);
    if (m_VertexType != 0 && m_VertexType != 5) {
        EchoDebugMessage("WARNING: Invalid vertex format detected in CHavokMeshSection::Append   mesh section format:  "
                         "%d",
                         m_VertexType);
    } else if (HasKitBasicChannels(&into) && HasKitBasicChannels(from)) {
        // Looked up after the destination has its declarations, which do not change during the
        // loop, so the pointers hold for all the vertices.
        const SAnimVertexDeclaration* position = into.FindDeclaration(platform::anim::ANIM_USAGE_POSITION);
        const SAnimVertexDeclaration* normal = into.FindDeclaration(platform::anim::ANIM_USAGE_NORMAL);
        const SAnimVertexDeclaration* uv = into.FindDeclaration(platform::anim::ANIM_USAGE_TEXCOORD);
        const SAnimVertexDeclaration* fromPosition = from->FindDeclaration(platform::anim::ANIM_USAGE_POSITION);
        const SAnimVertexDeclaration* fromNormal = from->FindDeclaration(platform::anim::ANIM_USAGE_NORMAL);
        const SAnimVertexDeclaration* fromUv = from->FindDeclaration(platform::anim::ANIM_USAGE_TEXCOORD);
        for (uint32_t v = 0; v < added; ++v) {
            // Positions and normals are four floats on both sides (three
            // would not have passed the channel check).
            // A channel the source lacks comes across as zeros, never as
            // whatever the stack held.
            float p[4] = {};
            float n[4] = {};
            float t[2] = {};
            ReadKitFloats(*from, fromPosition, v, 4, p);
            ReadKitFloats(*from, fromNormal, v, 4, n);
            ReadKitFloats(*from, fromUv, v, 2, t);
            // Writing at base + v puts source vertex v where the raised indices point: with a base
            // of 24, source vertex 5 goes to 29.
            WriteKitFloats(into, position, base + v, 4, p);
            WriteKitFloats(into, normal, base + v, 4, n);
            WriteKitFloats(into, uv, base + v, 2, t);
        }
    } else {
        EchoDebugMessage("WARNING: CHavokMeshSection::Append: Mesh sections do not have compatible vertex formats");
    }
    // Gives back the kit reference from GetHavokObject. The returns above this point happen before
    // that reference is taken, so they have none to remove.
    platform::anim::RemoveAnimReference(source);
    return S_OK;
}

// A range is a value and the first vertex it applies to. The starts must ascend, as FillVertices
// walks them in step with the vertices.
void CHavokMeshSection::SetVertexRanges(std::vector<float> values, std::vector<float> starts)
{
    // The longer list loses its tail: 3 values with 2 starts leave 2 ranges. If either list is
    // empty there are no ranges, and Initialize then does not pick the ranged type.
    const size_t count = std::min(values.size(), starts.size());
    values.resize(count);
    starts.resize(count);
    m_RangeValues = std::move(values);
    m_RangeStarts = std::move(starts);
}

platform::anim::CAnimMeshSection* CHavokMeshSection::GetHavokObject()
{
    // The reference added here belongs to the caller; Append shows the pattern, removing it when
    // it is done with the source.
    return platform::anim::AddAnimReference(m_Section);
}
