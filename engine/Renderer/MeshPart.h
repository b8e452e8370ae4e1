#pragma once

#include "engine/Animation/MeshMaterial.h"
#include "engine/Renderer/MeshBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

// One part of a CPU-side mesh: the faces of one material with the vertices
// they use, as the renderer's mesh sections are. Vertices are records of
// the engine's vertex formats (numbered as the mesh sections number them);
// indices are 16 or 32 bits, three a face.
//
// Threads: built on the loading thread, then read on any thread through
// read locks on its buffers.
class CMeshPart
{
public:
    // Vertex formats used here.
    static constexpr int32_t FORMAT_POSITION_NORMAL_UV = 0;          // 32 bytes
    static constexpr int32_t FORMAT_POSITION_NORMAL = 3;             // 24 bytes
    static constexpr int32_t FORMAT_POSITION_NORMAL_UV_SKIN = 4;     // 64 bytes: + 4 weights, 4 bone indices

    // Bytes a vertex of the format; 0 for a format this class cannot size.
    static uint32_t GetVertexSize(int32_t format);

    // The counts must describe the buffers: vertexCount records of the
    // format, faceCount * 3 indices of the size given. A null material is
    // allowed (a part the model file gave none).
    CMeshPart(std::unique_ptr<CMeshMaterial> material, int32_t vertexFormat, uint32_t vertexCount,
              uint32_t faceCount, bool indices32, std::vector<uint8_t> vertexBytes,
              std::vector<uint8_t> indexBytes);

    // Borrowed; null when the part has none.
    const CMeshMaterial* GetMaterial() const { return m_Material.get(); }
    int32_t GetVertexFormat() const { return m_VertexFormat; }
    uint32_t GetNumVertices() const { return m_VertexCount; }
    uint32_t GetNumFaces() const { return m_FaceCount; }
    uint32_t GetNumIndices() const { return m_FaceCount * 3; }
    bool HasIndices32() const { return m_Indices32; }
    // Borrowed; live as long as the part.
    CMeshBuffer* GetVertexBuffer() const { return m_VertexBuffer.get(); }
    CMeshBuffer* GetIndexBuffer() const { return m_IndexBuffer.get(); }

private:
    std::unique_ptr<CMeshMaterial> m_Material;
    int32_t m_VertexFormat;
    uint32_t m_VertexCount;
    uint32_t m_FaceCount;
    bool m_Indices32;
    std::unique_ptr<CMeshBuffer> m_VertexBuffer;
    std::unique_ptr<CMeshBuffer> m_IndexBuffer;
};
