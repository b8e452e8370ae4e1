#pragma once

#include "engine/Animation/HavokMeshSection.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Handles/BufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/ResourceManager.h"
#include "platform/anim/AnimScene.h"
#include "tests/engine/NullDrawManager.h"

#include <cstring>
#include <vector>

// Kit mesh sections made in code for the mesh tests, and a null-device
// fixture that reads back what the sections' buffers received.
//
// Every vertex has the same 80-byte layout; only the channels asked for are
// declared. Vertex v: position (v, 2v, 3v), normal (0, 1, 0), texture
// coordinates (v / 10, 0.5), blend weights (255, 0, 0, 0), blend indices
// (v % 4, 1, 2, 3).
enum EKitChannels : uint32_t
{
    KIT_NORMAL = 1,
    KIT_UV = 2,
    KIT_BLEND = 4,
    KIT_TANGENTS = 8,
    KIT_BASIC = KIT_NORMAL | KIT_UV,
};

inline platform::anim::CAnimVertexBuffer* MakeKitVertices(uint32_t vertexCount, uint32_t channels)
{
    using namespace platform::anim;
    auto* buffer = new CAnimVertexBuffer;
    buffer->numVerts = vertexCount;
    buffer->stride = 80;
    buffer->declarations.push_back({0, ANIM_TYPE_FLOAT4, ANIM_USAGE_POSITION, 80});
    if (channels & KIT_NORMAL) {
        buffer->declarations.push_back({16, ANIM_TYPE_FLOAT4, ANIM_USAGE_NORMAL, 80});
    }
    if (channels & KIT_UV) {
        buffer->declarations.push_back({32, ANIM_TYPE_FLOAT2, ANIM_USAGE_TEXCOORD, 80});
    }
    if (channels & KIT_BLEND) {
        buffer->declarations.push_back({40, ANIM_TYPE_UBYTE4, ANIM_USAGE_BLENDWEIGHTS, 80});
        buffer->declarations.push_back({44, ANIM_TYPE_UBYTE4, ANIM_USAGE_BLENDINDICES, 80});
    }
    if (channels & KIT_TANGENTS) {
        buffer->declarations.push_back({48, ANIM_TYPE_FLOAT4, ANIM_USAGE_TANGENT, 80});
        buffer->declarations.push_back({64, ANIM_TYPE_FLOAT4, ANIM_USAGE_BINORMAL, 80});
    }
    buffer->data.assign(size_t(vertexCount) * 80, 0);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        uint8_t* vertex = buffer->data.data() + size_t(v) * 80;
        const float floats[10] = {float(v), 2.0f * float(v), 3.0f * float(v), 1.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                  float(v) / 10.0f, 0.5f};
        std::memcpy(vertex, floats, sizeof(floats));
        const uint8_t bytes[8] = {255, 0, 0, 0, uint8_t(v % 4), 1, 2, 3};
        std::memcpy(vertex + 40, bytes, sizeof(bytes));
    }
    return buffer;
}

// indices16 or indices32 filled; length 0 asks for the list's own size.
inline platform::anim::CAnimMeshSection* MakeKitSection(uint32_t vertexCount, uint32_t channels,
                                                        std::vector<uint32_t> indices, bool wide = false,
                                                        uint32_t length = 0)
{
    using namespace platform::anim;
    auto* section = new CAnimMeshSection;
    section->vertexBuffer = MakeKitVertices(vertexCount, channels);
    auto* buffer = new CAnimIndexBuffer;
    if (wide) {
        buffer->indices32 = indices;
    } else {
        buffer->indices16.assign(indices.begin(), indices.end());
    }
    buffer->length = length;
    section->indexBuffers.push_back(buffer);
    return section;
}

// 0, 1, 2, 0, 2, 3, ... : the triangles of a fan over count vertices.
inline std::vector<uint32_t> MakeKitFan(uint32_t vertexCount)
{
    std::vector<uint32_t> indices;
    for (uint32_t v = 1; v + 1 < vertexCount; ++v) {
        indices.insert(indices.end(), {0, v, v + 1});
    }
    return indices;
}

// A kit material of the name with one texture stage per file.
inline platform::anim::CAnimMaterial* MakeKitMaterial(const char* name, std::vector<const char*> files = {})
{
    using namespace platform::anim;
    auto* material = new CAnimMaterial;
    material->name = name;
    for (const char* file : files) {
        auto* texture = new CAnimTextureFile;
        texture->filename = file;
        material->stages.push_back(SAnimTextureStage{texture, 0, 0});
    }
    return material;
}

class KitMeshTest : public NullDrawManagerTest
{
protected:
    KitMeshTest()
    {
        EXPECT_EQ(Start(), S_OK);
        CResourceManager::CreateGlobal();
    }

    ~KitMeshTest() override { CResourceManager::ReleaseGlobal(); }

    // The bytes a buffer holds, read back from the device.
    static std::vector<uint8_t> ReadBuffer(const CBufferWrapper* wrapper, size_t bytes)
    {
        std::vector<uint8_t> out(bytes);
        if (wrapper == nullptr) {
            return {};
        }
        SmartPtr<IGFXBuffer> buffer;
        buffer.Attach(wrapper->GetBuffer());
        void* data = nullptr;
        if (!buffer || FAILED(buffer->Map(GFXLOCK_READ, &data))) {
            return {};
        }
        std::memcpy(out.data(), data, bytes);
        buffer->Unmap();
        return out;
    }

    template <class T>
    static T ReadAt(const std::vector<uint8_t>& bytes, size_t offset)
    {
        T value{};
        if (offset + sizeof(T) <= bytes.size()) {
            std::memcpy(&value, bytes.data() + offset, sizeof(T));
        }
        return value;
    }
};

// Hands the kit section's maker reference to a new wrapper.
inline SmartPtr<CHavokMeshSection> WrapKitSection(platform::anim::CAnimMeshSection* kit, int32_t indexFormat = 0)
{
    SmartPtr<CHavokMeshSection> section(new CHavokMeshSection(kit, indexFormat));
    kit->RemoveReference();
    return section;
}
