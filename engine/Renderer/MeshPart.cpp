/*
 * Sizes the vertex formats and builds a part by moving in its material and bytes; the counts are
 * stored as given, not compared with the buffers.
 */
#include "engine/Renderer/MeshPart.h"

uint32_t CMeshPart::GetVertexSize(int32_t format)
{
    switch (format) {
    case FORMAT_POSITION_NORMAL_UV:
        return 32;
    case FORMAT_POSITION_NORMAL:
        return 24;
    case FORMAT_POSITION_NORMAL_UV_SKIN:
        // 16 floats of 4 bytes: position 3, normal 3, texture coordinate 2, weights 4, bone
        // indices 4.
        return 64;
    default:
        return 0;
    }
}

CMeshPart::CMeshPart(std::unique_ptr<CMeshMaterial> material, int32_t vertexFormat, uint32_t vertexCount,
                     uint32_t faceCount, bool indices32, std::vector<uint8_t> vertexBytes,
                     std::vector<uint8_t> indexBytes)
    : m_Material(std::move(material)), m_VertexFormat(vertexFormat), m_VertexCount(vertexCount),
      m_FaceCount(faceCount), m_Indices32(indices32),
      m_VertexBuffer(std::make_unique<CMeshBuffer>(std::move(vertexBytes))),
      m_IndexBuffer(std::make_unique<CMeshBuffer>(std::move(indexBytes)))
{
}
