/*
 * Turns the renderer's loaded model hierarchy into one flat mesh record for terrain pieces.
 * GetTerrainMeshContainers lists the containers, GetTerrainMeshParts splits a container's mesh by
 * its attribute table and matches each subset to a material, and ExtractTerrainPart validates and
 * appends one part. The copy reads raw vertex bytes, so GetTerrainVertexFormat must first accept
 * the layout. Data already in the record determines how far a new part's indices are raised, and a
 * part is checked completely before anything is appended.
 */
#include "game/Terrain/TerrainElementMesh.h"

#include "engine/Animation/MaterialChannels.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMeshMaterial.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXMeshBuffer.h"
#include "engine/Renderer/IGFXMeshContainer.h"
#include "engine/Renderer/IGFXTransformFrame.h"

#include <algorithm>
#include <cstring>

namespace
{
// The first 32 bytes of a vertex the copy reads.
constexpr uint32_t TERRAIN_VERTEX_PREFIX = 32;

// Which of the three elements the first 32 bytes must hold this one is, as
// a bit (position 1, normal 2, texture coordinate 4); 0 for any other.
uint32_t GetTerrainPrefixBit(const GFXInputElement& element)
{
    // Further sets, such as a second texture coordinate, count as other elements;
    // GetTerrainVertexFormat tolerates them from byte 32 on.
    if (element.usageIndex != 0) {
        return 0;
    }
    // The offsets follow from the packed layout of SMeshVertex: three floats of position end at
    // 12, three of normal at 24, and two of texture coordinate at 32.
    if (element.usage == GFXDECLUSAGE_POSITION && element.type == GFXDECLTYPE_FLOAT3 && element.offset == 0) {
        return 1;
    }
    if (element.usage == GFXDECLUSAGE_NORMAL && element.type == GFXDECLTYPE_FLOAT3 && element.offset == 12) {
        return 2;
    }
    if (element.usage == GFXDECLUSAGE_TEXCOORD && element.type == GFXDECLTYPE_FLOAT2 && element.offset == 24) {
        return 4;
    }
    return 0;
}

// Holds a read lock on a mesh's vertex or index buffer for a scope: the
// mesh refuses a second lock of a buffer while one is held.
class CTerrainMeshReadLock
{
public:
    CTerrainMeshReadLock(IGFXMesh& mesh, bool indices) : m_Mesh(mesh), m_Indices(indices)
    {
        void* data = nullptr;
        const HRESULT hr = indices ? mesh.LockIndexBuffer(GFXLOCK_READ, &data)
                                   : mesh.LockVertexBuffer(GFXLOCK_READ, &data);
        // A failed lock leaves m_Data null, which also tells the destructor that there is nothing
        // to unlock.
        m_Data = SUCCEEDED(hr) ? static_cast<const uint8_t*>(data) : nullptr;
    }
    ~CTerrainMeshReadLock()
    {
        if (m_Data == nullptr) {
            return;
        }
        if (m_Indices) {
            m_Mesh.UnlockIndexBuffer();
        } else {
            m_Mesh.UnlockVertexBuffer();
        }
    }
    CTerrainMeshReadLock(const CTerrainMeshReadLock&) = delete;
    CTerrainMeshReadLock& operator=(const CTerrainMeshReadLock&) = delete;

    const uint8_t* GetData() const { return m_Data; }

private:
    // Borrowed, not counted: the mesh must outlive the lock. ExtractTerrainElementMeshData keeps
    // it in a SmartPtr during the copy.
    IGFXMesh& m_Mesh;
    bool m_Indices;
    const uint8_t* m_Data = nullptr;
};

std::vector<GFXAttributeRange> GetTerrainMeshSubsets(IGFXMesh& mesh)
{
    // The table is read in two calls: the first, without a buffer, asks for the number of entries,
    // and the second fills a vector of that size.
    uint32_t count = 0;
    if (FAILED(mesh.GetAttributeTable(nullptr, &count)) || count == 0) {
        return {};
    }
    std::vector<GFXAttributeRange> subsets(count);
    if (FAILED(mesh.GetAttributeTable(subsets.data(), &count))) {
        return {};
    }
    // The second call may report a different count. The smaller of the two is kept, so the vector
    // can shrink but gains no entries that were not filled.
    subsets.resize(std::min<size_t>(count, subsets.size()));
    return subsets;
}

// A skinned container's mesh numbers its subsets by bone combination; the
// combination keeps the material ID of its faces.
int32_t GetTerrainSubsetMaterialId(IGFXMeshContainer& container, IGFXMesh& mesh, uint32_t attribId)
{
    IGFXMeshBuffer* table = container.GetBoneCombinationTable();
    // For any mesh but the container's skinned one, or without a combination table, the subset's
    // number is already the material ID.
    if (container.GetSkinnedMesh() != &mesh || table == nullptr) {
        return int32_t(attribId);
    }
    const auto* combinations = static_cast<const GFXBoneCombination*>(table->GetBufferPointer());
    // Bounded by both the stated number of combinations and what the buffer can hold, so the
    // lookup stays inside the table. A subset beyond it gets -1, which matches no material, and
    // its part is not copied.
    const uint64_t count = std::min<uint64_t>(container.GetNumBoneCombinations(),
                                              table->GetBufferSize() / sizeof(GFXBoneCombination));
    return combinations != nullptr && attribId < count ? int32_t(combinations[attribId].attribId) : -1;
}

// Appends one part; false (logged) when it is left out whole.
bool ExtractTerrainPart(IGFXMesh& mesh, const STerrainMeshPart& part, TerrainElementMeshData& data,
                        bool firstPart)
{
    // Without vertices its indices would point at another part's: leave it all out.
    if (GetTerrainVertexFormat(&mesh) == TERRAIN_VERTEX_FORMAT_UNKNOWN) {
        EchoDebugMessage("WARNING: ExtractTerrainElementMeshData: vertex type in model is unknown");
        return false;
    }
    const uint32_t stride = mesh.GetNumBytesPerVertex();
    const uint32_t vertexCount = part.vertexCount;
    const uint32_t indexCount = part.faceCount * 3;
    // The sums are made in 64 bits, since a start near the 32-bit limit plus a count could
    // otherwise wrap to a small number and pass.
    if (uint64_t(part.vertexStart) + vertexCount > mesh.GetNumVertices() ||
        uint64_t(part.faceStart) + part.faceCount > mesh.GetNumFaces()) {
        EchoDebugMessage("ERROR: ExtractTerrainElementMeshData: a part's %u vertices from %u and %u faces from %u "
                         "lie outside its mesh of %u vertices and %u faces; part left out",
                         vertexCount, part.vertexStart, part.faceCount, part.faceStart,
                         mesh.GetNumVertices(), mesh.GetNumFaces());
        return false;
    }
    const size_t base = data.vertices.size();
    if (base + vertexCount > TERRAIN_ELEMENT_MAX_VERTICES) {
        EchoDebugMessage("ERROR: ExtractTerrainElementMeshData: a part of %u vertices would take the mesh past "
                         "%u vertices, more than 16-bit indices reach; part left out",
                         vertexCount, TERRAIN_ELEMENT_MAX_VERTICES);
        return false;
    }
    // Both locks last until the function returns, so every early return below releases them too.
    const CTerrainMeshReadLock vertexLock(mesh, false);
    const CTerrainMeshReadLock indexLock(mesh, true);
    if (vertexLock.GetData() == nullptr || indexLock.GetData() == nullptr) {
        EchoDebugMessage("ERROR: ExtractTerrainElementMeshData: the mesh's buffers could not be read; part left "
                         "out");
        return false;
    }
    const bool indices32 = (mesh.GetOptions() & GFXMESH_32BIT) != 0;
    const size_t indexSize = indices32 ? 4 : 2;
    // Three indices per face: a part starting at face 10 begins at byte 60 with 16-bit indices and
    // at byte 120 with 32-bit ones.
    const uint8_t* indexBytes = indexLock.GetData() + size_t(part.faceStart) * 3 * indexSize;
    // Filled completely before the record is touched, so a bad index found late leaves no
    // half-copied part.
    std::vector<uint16_t> indices(indexCount);
    for (uint32_t i = 0; i < indexCount; ++i) {
        uint32_t index = 0;
        if (indices32) {
            // Copied by bytes, since the locked data is a plain byte pointer with no alignment
            // promised by its type.
            std::memcpy(&index, indexBytes + size_t(i) * 4, 4);
        } else {
            uint16_t narrow = 0;
            std::memcpy(&narrow, indexBytes + size_t(i) * 2, 2);
            index = narrow;
        }
        // The part's indices count from the mesh's first vertex; the
        // record's from the part's.
        if (index < part.vertexStart || index - part.vertexStart >= vertexCount) {
            EchoDebugMessage("ERROR: ExtractTerrainElementMeshData: index %u names a vertex outside the part's %u "
                             "from %u; part left out",
                             index, vertexCount, part.vertexStart);
            return false;
        }
        // With 100 vertices held and a part starting at vertex 40, index 45 becomes 100 + (45 -
        // 40) = 105. The vertex limit tested above keeps the result within 16 bits.
        indices[i] = uint16_t(base + (index - part.vertexStart));
    }
    const uint8_t* vertexBytes = vertexLock.GetData() + size_t(part.vertexStart) * stride;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        SMeshVertex vertex;
        // Steps by the mesh's stride but copies 32 bytes; in a 64-byte vertex the second half is
        // skipped.
        std::memcpy(&vertex, vertexBytes + size_t(v) * stride, sizeof(SMeshVertex));
        // The first vertex replaces the zeros the bounds were reset to, which would otherwise
        // count as a point of the mesh.
        if (firstPart && v == 0) {
            data.minX = data.maxX = vertex.x;
            data.minY = data.maxY = vertex.y;
            data.minZ = data.maxZ = vertex.z;
        }
        data.minX = std::min(data.minX, vertex.x);
        data.minY = std::min(data.minY, vertex.y);
        data.minZ = std::min(data.minZ, vertex.z);
        data.maxX = std::max(data.maxX, vertex.x);
        data.maxY = std::max(data.maxY, vertex.y);
        data.maxZ = std::max(data.maxZ, vertex.z);
        data.vertices.push_back(vertex);
    }
    // Indices go in after their vertices and after the last check that can fail, so the lists and
    // the triangle count stay in step.
    data.indices.insert(data.indices.end(), indices.begin(), indices.end());
    data.triangleCount += int32_t(part.faceCount);
    return true;
}
} // namespace

// ExtractTerrainPart copies straight into SMeshVertex; a changed or padded struct would shift the
// fields, so it must fail to compile.
static_assert(sizeof(SMeshVertex) == TERRAIN_VERTEX_PREFIX, "a terrain mesh vertex is the 32-byte model vertex");

int32_t GetTerrainVertexFormat(IGFXMesh* mesh)
{
    if (mesh == nullptr) {
        return TERRAIN_VERTEX_FORMAT_UNKNOWN;
    }
    // One slot more than the maximum, for the end marker. The loop below also stops at the last
    // slot if no marker is met.
    GFXInputElement elements[GFX_MAX_INPUT_ELEMENTS + 1];
    if (FAILED(mesh->GetDeclaration(elements))) {
        return TERRAIN_VERTEX_FORMAT_UNKNOWN;
    }
    uint32_t prefix = 0;
    for (uint32_t i = 0; i <= GFX_MAX_INPUT_ELEMENTS && !IsInputElementEnd(elements[i]); ++i) {
        const GFXInputElement& element = elements[i];
        if (element.stream != 0) {
            return TERRAIN_VERTEX_FORMAT_UNKNOWN;
        }
        const uint32_t bit = GetTerrainPrefixBit(element);
        // Elements from byte 32 on are ignored, as the copy does not read them. One starting
        // earlier that is not among the three expected refuses the mesh, for instance blend
        // weights at byte 12.
        if (bit != 0) {
            prefix |= bit;
        } else if (element.offset < TERRAIN_VERTEX_PREFIX) {
            return TERRAIN_VERTEX_FORMAT_UNKNOWN;   // something else where the copy expects those three
        }
    }
    // All three bits must be present: 1 + 2 + 4 = 7. A layout without normals reaches 5 and is
    // refused.
    if (prefix != 7) {
        return TERRAIN_VERTEX_FORMAT_UNKNOWN;
    }
    // A right prefix is not enough; a stride of 48, for example, is still unknown.
    switch (mesh->GetNumBytesPerVertex()) {
    case 32:
        return TERRAIN_VERTEX_FORMAT_32;
    case 64:
        return TERRAIN_VERTEX_FORMAT_64;
    default:
        return TERRAIN_VERTEX_FORMAT_UNKNOWN;
    }
}

std::vector<IGFXMeshContainer*> GetTerrainMeshContainers(IGFXTransformFrame* root)
{
    std::vector<IGFXMeshContainer*> containers;
    // A stack, not recursion: a long sibling chain must not run the stack dry.
    std::vector<IGFXTransformFrame*> pending;
    if (root != nullptr) {
        pending.push_back(root);
    }
    while (!pending.empty()) {
        IGFXTransformFrame* frame = pending.back();
        pending.pop_back();
        // Holds the head of the chain while it is walked; the list itself takes no references, so
        // it is valid only as long as the hierarchy is.
        SmartPtr<IGFXMeshContainer> first;
        first.Attach(frame->GetMeshContainer());
        for (IGFXMeshContainer* container = first.Get(); container != nullptr;
             container = container->GetNextMeshContainer()) {
            containers.push_back(container);
        }
        // Popped child first: the frames below come before the next sibling.
        if (IGFXTransformFrame* sibling = frame->GetSibling(false)) {
            // For a root A with child B and sibling C, C is pushed and then B, so the order comes
            // out as A, B, C.
            pending.push_back(sibling);
        }
        if (IGFXTransformFrame* child = frame->GetFirstChild(false)) {
            pending.push_back(child);
        }
    }
    return containers;
}

std::vector<STerrainMeshPart> GetTerrainMeshParts(IGFXMeshContainer* container)
{
    if (container == nullptr) {
        return {};
    }
    SmartPtr<IGFXMesh> mesh;
    mesh.Attach(container->GetMesh());
    if (!mesh) {
        return {};
    }
    const std::vector<GFXMeshMaterial>& materials = container->GetMaterials();
    std::vector<STerrainMeshPart> parts;
    for (const GFXAttributeRange& subset : GetTerrainMeshSubsets(*mesh)) {
        STerrainMeshPart part;
        part.faceStart = subset.faceStart;
        part.faceCount = subset.faceCount;
        part.vertexStart = subset.vertexStart;
        part.vertexCount = subset.vertexCount;
        part.materialId = GetTerrainSubsetMaterialId(*container, *mesh, subset.attribId);
        // Runs on after a match so that the last one wins: if materials 0 and 2 share the ID, the
        // index ends as 2. The test for a negative ID keeps an unresolved subset from matching
        // anything.
        for (size_t m = 0; m < materials.size(); ++m) {
            if (part.materialId >= 0 && GetMaterialID(materials[m].materialName.c_str()) == part.materialId) {
                part.materialIndex = int32_t(m);
            }
        }
        parts.push_back(part);
    }
    return parts;
}

int ExtractTerrainElementMeshData(IGFXTransformFrame* model, TerrainElementMeshData* data, int32_t materialId)
{
    if (model == nullptr || data == nullptr) {
        return 0;
    }
    data->vertices.clear();
    data->indices.clear();
    data->triangleCount = 0;
    data->minX = data->minY = data->minZ = 0.0f;
    data->maxX = data->maxY = data->maxZ = 0.0f;
    bool extracted = false;
    for (IGFXMeshContainer* container : GetTerrainMeshContainers(model)) {
        SmartPtr<IGFXMesh> mesh;
        // May be null here, but GetTerrainMeshParts gives no parts for a container without a mesh,
        // so the loop below does not dereference it then.
        mesh.Attach(container->GetMesh());
        const std::vector<GFXMeshMaterial>& materials = container->GetMaterials();
        for (const STerrainMeshPart& part : GetTerrainMeshParts(container)) {
            // Parts without a material are passed over even for -1, which also keeps the index
            // into materials below from being negative.
            if (part.materialIndex < 0 || (materialId != -1 && part.materialId != materialId)) {
                continue;
            }
            // A part left out whole leaves the textures of the parts before it.
            if (!ExtractTerrainPart(*mesh, part, *data, !extracted)) {
                continue;
            }
            extracted = true;
            data->diffuseTextureName = materials[size_t(part.materialIndex)].textureFileName;
            data->specularTextureName.clear();
        }
    }
    return extracted ? 1 : 0;
}
