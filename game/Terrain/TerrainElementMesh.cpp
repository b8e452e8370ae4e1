#include "game/Terrain/TerrainElementMesh.h"

#include "engine/Animation/MeshMaterial.h"
#include "engine/Animation/MeshTexture.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/MeshContainer.h"
#include "engine/Renderer/MeshPart.h"
#include "engine/Renderer/Model.h"

#include <algorithm>
#include <cstring>

namespace
{
std::string GetTerrainTextureName(CMeshTexture* texture)
{
    SmartPtr<CMeshTexture> held;
    held.Attach(texture);
    return held ? std::string(held->GetFileName()) : std::string();
}

// Bytes a vertex of the formats terrain elements are made of; 0 for others.
uint32_t GetTerrainVertexStride(int32_t format)
{
    switch (format) {
    case 0:
        return 32;
    case 1:
    case 4:
        return 64;
    default:
        return 0;
    }
}

// Holds a read lock on a buffer for a scope.
class CTerrainBufferReadLock
{
public:
    explicit CTerrainBufferReadLock(CMeshBuffer* buffer) : m_Buffer(buffer)
    {
        if (m_Buffer != nullptr && FAILED(m_Buffer->LockForReading(&m_Data))) {
            m_Data = nullptr;
        }
    }
    ~CTerrainBufferReadLock()
    {
        if (m_Data != nullptr) {
            m_Buffer->Unlock();
        }
    }
    CTerrainBufferReadLock(const CTerrainBufferReadLock&) = delete;
    CTerrainBufferReadLock& operator=(const CTerrainBufferReadLock&) = delete;

    const uint8_t* GetData() const { return static_cast<const uint8_t*>(m_Data); }

private:
    CMeshBuffer* m_Buffer;
    const void* m_Data = nullptr;
};

bool HasTerrainPartBuffers(const CMeshPart& part)
{
    const CMeshBuffer* vertexBuffer = part.GetVertexBuffer();
    const CMeshBuffer* indexBuffer = part.GetIndexBuffer();
    return vertexBuffer != nullptr && indexBuffer != nullptr && vertexBuffer->GetSize() != 0 &&
           indexBuffer->GetSize() != 0;
}

// Appends one part that has buffers; false (logged) when it is left out whole.
bool ExtractTerrainPart(const CMeshPart& part, TerrainElementMeshData& data, bool firstPart)
{
    CMeshBuffer* vertexBuffer = part.GetVertexBuffer();
    CMeshBuffer* indexBuffer = part.GetIndexBuffer();
    // Without vertices its indices would point at another part's: leave it all out.
    const uint32_t stride = GetTerrainVertexStride(part.GetVertexFormat());
    if (stride == 0) {
        EchoDebugMessage("WARNING: ExtractTerrainElementMeshData: vertex type in model is unknown");
        return false;
    }
    const uint32_t vertexCount = part.GetNumVertices();
    const uint32_t indexCount = part.GetNumIndices();
    const uint32_t indexSize = part.HasIndices32() ? 4 : 2;
    if (vertexBuffer->GetSize() < uint64_t(vertexCount) * stride ||
        indexBuffer->GetSize() < uint64_t(indexCount) * indexSize) {
        EchoDebugMessage("ERROR: ExtractTerrainElementMeshData: a part's buffers are smaller than its %u vertices "
                         "and %u indices; part left out",
                         vertexCount, indexCount);
        return false;
    }
    const size_t base = data.vertices.size();
    if (base + vertexCount > TERRAIN_ELEMENT_MAX_VERTICES) {
        EchoDebugMessage("ERROR: ExtractTerrainElementMeshData: a part of %u vertices would take the mesh past "
                         "%u vertices, more than 16-bit indices reach; part left out",
                         vertexCount, TERRAIN_ELEMENT_MAX_VERTICES);
        return false;
    }
    CTerrainBufferReadLock vertexLock(vertexBuffer);
    CTerrainBufferReadLock indexLock(indexBuffer);
    if (vertexLock.GetData() == nullptr || indexLock.GetData() == nullptr) {
        return false;
    }
    std::vector<uint16_t> indices(indexCount);
    for (uint32_t i = 0; i < indexCount; ++i) {
        uint32_t index = 0;
        if (indexSize == 4) {
            std::memcpy(&index, indexLock.GetData() + size_t(i) * 4, 4);
        } else {
            uint16_t narrow = 0;
            std::memcpy(&narrow, indexLock.GetData() + size_t(i) * 2, 2);
            index = narrow;
        }
        if (index >= vertexCount) {
            EchoDebugMessage("ERROR: ExtractTerrainElementMeshData: index %u names a vertex past the part's %u; "
                             "part left out",
                             index, vertexCount);
            return false;
        }
        indices[i] = uint16_t(base + index);
    }
    for (uint32_t v = 0; v < vertexCount; ++v) {
        SMeshVertex vertex;
        std::memcpy(&vertex, vertexLock.GetData() + size_t(v) * stride, sizeof(SMeshVertex));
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
    data.indices.insert(data.indices.end(), indices.begin(), indices.end());
    data.triangleCount += int32_t(part.GetNumFaces());
    return true;
}
} // namespace

static_assert(sizeof(SMeshVertex) == 32, "a terrain mesh vertex is the 32-byte model vertex");

int ExtractTerrainElementMeshData(const CModel* model, TerrainElementMeshData* data, int32_t materialId)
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
    for (uint32_t c = 0; c < model->GetNumMeshContainers(); ++c) {
        SmartPtr<CMeshContainer> container;
        container.Attach(model->GetMeshContainer(c));
        for (uint32_t p = 0; container && p < container->GetNumParts(); ++p) {
            const CMeshPart* part = container->GetPart(p);
            const CMeshMaterial* material = part != nullptr ? part->GetMaterial() : nullptr;
            if (material == nullptr || (materialId != -1 && material->GetMaterialID() != materialId)) {
                continue;
            }
            // A part left out whole leaves the textures of the parts before it.
            if (HasTerrainPartBuffers(*part)) {
                if (!ExtractTerrainPart(*part, *data, !extracted)) {
                    continue;
                }
                extracted = true;
            }
            data->diffuseTextureName = GetTerrainTextureName(material->GetDiffuseTexture(0));
            data->specularTextureName = GetTerrainTextureName(material->GetSpecularTexture(0));
        }
    }
    return extracted ? 1 : 0;
}
