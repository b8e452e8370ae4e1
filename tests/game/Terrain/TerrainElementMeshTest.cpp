#include "game/Terrain/TerrainElementMesh.h"

#include "engine/Animation/MaterialChannels.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Direct3D9/D3D9GFXMesh.h"
#include "engine/Renderer/Direct3D9/D3D9MeshObjects.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMeshMaterial.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/IGFXAllocateHierarchy.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXMeshContainer.h"
#include "engine/Renderer/IGFXTransformFrame.h"
#include "engine/Renderer/Mesh/Mesh.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Material channel 5, registered for these tests only.
const char* const TERRAIN_TEST_ROAD = "TerrainTestRoad";

// Vertex layouts of the test meshes: the renderer's 32-byte .x layout, the
// same three elements with 32 more bytes behind them, the same with 64
// more, and a skinned mesh's (blend indices straight after the position).
enum class ETerrainTestLayout { Plain, Wide, Oversized, Skinned };

std::vector<GFXInputElement> MakeTerrainTestLayout(ETerrainTestLayout layout)
{
    if (layout == ETerrainTestLayout::Skinned) {
        return {MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
                MakeInputElement(GFXDECLUSAGE_BLENDINDICES, 0, GFXDECLTYPE_UBYTE4, 12),
                MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 16),
                MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 28), GFXInputElementEnd()};
    }
    std::vector<GFXInputElement> elements = {MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
                                             MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
                                             MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 24)};
    const uint32_t extra = layout == ETerrainTestLayout::Wide ? 2 : layout == ETerrainTestLayout::Oversized ? 4 : 0;
    for (uint32_t i = 0; i < extra; ++i) {
        elements.push_back(MakeInputElement(GFXDECLUSAGE_TEXCOORD, i + 1, GFXDECLTYPE_FLOAT4, 32 + i * 16));
    }
    elements.push_back(GFXInputElementEnd());
    return elements;
}

struct STerrainPartRecipe
{
    ETerrainTestLayout layout = ETerrainTestLayout::Plain;
    uint32_t vertexCount = 3;
    float firstX = 0.0f;                 // vertex v sits at (firstX + v, v, -v)
    std::vector<uint32_t> indices = {0, 1, 2};
    std::vector<uint32_t> attributes;    // one a face; empty: all 0
    bool indices32 = false;
    // The container's materials: name (its channel) and texture; none: the
    // faces have no material.
    std::vector<std::pair<std::string, std::string>> materials = {{"", ""}};
};

template <class T>
SmartPtr<T> Held(T* object)
{
    SmartPtr<T> held(object);
    if (object != nullptr) {
        object->Release();
    }
    return held;
}

// A container holding one mesh made by the renderer, its faces sorted by
// attribute without moving the vertices, so the attribute table says which
// vertices each part has.
SmartPtr<IGFXMeshContainer> MakeTerrainTestContainer(const STerrainPartRecipe& recipe)
{
    const std::vector<GFXInputElement> layout = MakeTerrainTestLayout(recipe.layout);
    const uint32_t faceCount = uint32_t(recipe.indices.size() / 3);
    IGFXMesh* made = nullptr;
    EXPECT_EQ(D3D9CreateMesh(faceCount, recipe.vertexCount, GFXMESH_MANAGED | (recipe.indices32 ? GFXMESH_32BIT : 0),
                             layout.data(), &made),
              S_OK);
    const SmartPtr<IGFXMesh> mesh = Held(made);
    if (!mesh) {
        return nullptr;
    }
    const uint32_t stride = mesh->GetNumBytesPerVertex();
    void* data = nullptr;
    EXPECT_EQ(mesh->LockVertexBuffer(GFXLOCK_WRITE, &data), S_OK);
    auto* vertices = static_cast<uint8_t*>(data);
    std::fill(vertices, vertices + size_t(recipe.vertexCount) * stride, uint8_t(0xEE));
    for (uint32_t v = 0; v < recipe.vertexCount; ++v) {
        const float record[8] = {recipe.firstX + float(v), float(v), -float(v), 0.0f, 1.0f, 0.0f, 0.5f, 0.25f};
        std::memcpy(vertices + size_t(v) * stride, record, std::min<size_t>(sizeof(record), stride));
    }
    mesh->UnlockVertexBuffer();
    EXPECT_EQ(mesh->LockIndexBuffer(GFXLOCK_WRITE, &data), S_OK);
    for (size_t i = 0; i < recipe.indices.size(); ++i) {
        if (recipe.indices32) {
            static_cast<uint32_t*>(data)[i] = recipe.indices[i];
        } else {
            static_cast<uint16_t*>(data)[i] = uint16_t(recipe.indices[i]);
        }
    }
    mesh->UnlockIndexBuffer();
    uint32_t* attributes = nullptr;
    EXPECT_EQ(mesh->LockAttributeBuffer(GFXLOCK_WRITE, &attributes), S_OK);
    for (uint32_t f = 0; f < faceCount; ++f) {
        attributes[f] = f < recipe.attributes.size() ? recipe.attributes[f] : 0;
    }
    mesh->UnlockAttributeBuffer();
    EXPECT_EQ(mesh->OptimizeInplace(GFXMESHOPT_ATTRSORT | GFXMESHOPT_IGNOREVERTS, nullptr, nullptr, nullptr, nullptr),
              S_OK);

    IGFXMeshContainer* container = nullptr;
    EXPECT_EQ(D3D9CreateMeshContainer(&container), S_OK);
    SmartPtr<IGFXMeshContainer> held = Held(container);
    held->SetMesh(mesh.Get());
    std::vector<GFXMeshMaterial> materials;
    for (const auto& [name, texture] : recipe.materials) {
        GFXMeshMaterial material;
        material.materialName = name;
        material.textureFileName = texture;
        materials.push_back(material);
    }
    held->SetMaterials(materials);
    return held;
}

SmartPtr<IGFXTransformFrame> MakeTerrainTestFrame(const std::vector<STerrainPartRecipe>& recipes)
{
    IGFXTransformFrame* frame = nullptr;
    EXPECT_EQ(D3D9CreateTransformFrame(&frame), S_OK);
    SmartPtr<IGFXTransformFrame> held = Held(frame);
    IGFXMeshContainer* last = nullptr;
    for (const STerrainPartRecipe& recipe : recipes) {
        const SmartPtr<IGFXMeshContainer> container = MakeTerrainTestContainer(recipe);
        if (last == nullptr) {
            held->SetMeshContainer(container.Get());
        } else {
            last->SetNextMeshContainer(container.Get());
        }
        last = container.Get();
    }
    return held;
}

// Whether both buffers of the container's mesh can be locked again: a lock
// the copy forgot to give back would refuse.
bool AreTerrainBuffersFree(IGFXMeshContainer& container)
{
    const SmartPtr<IGFXMesh> mesh = Held(container.GetMesh());
    void* data = nullptr;
    if (FAILED(mesh->LockVertexBuffer(GFXLOCK_READ, &data))) {
        return false;
    }
    mesh->UnlockVertexBuffer();
    if (FAILED(mesh->LockIndexBuffer(GFXLOCK_READ, &data))) {
        return false;
    }
    mesh->UnlockIndexBuffer();
    return true;
}

class TerrainElementMesh : public ::testing::Test
{
protected:
    TerrainElementMesh() { RegisterMaterialChannelName(TERRAIN_TEST_ROAD, 5); }
    ~TerrainElementMesh() override { ClearMaterialChannelNames(); }
};
} // namespace

TEST_F(TerrainElementMesh, CopiesKnownFormatsInFileOrderAndLeavesAnUnknownPartOutWhole)
{
    STerrainPartRecipe plain;
    plain.materials = {{"Cliff", "Gfx/Cliff.png"}};
    STerrainPartRecipe unknown;                        // 96-byte vertices the copy cannot read
    unknown.layout = ETerrainTestLayout::Oversized;
    unknown.materials = {{"Unknown", "Gfx/Unknown.png"}};
    STerrainPartRecipe skinned;                        // blend indices where the normal should be
    skinned.layout = ETerrainTestLayout::Skinned;
    skinned.materials = {{"Skin", "Gfx/Skin.png"}};
    STerrainPartRecipe wide;                           // 64-byte vertices, 32-bit indices
    wide.layout = ETerrainTestLayout::Wide;
    wide.vertexCount = 4;
    wide.firstX = 10.0f;
    wide.indices = {0, 1, 3, 1, 2, 3};
    wide.indices32 = true;
    wide.materials = {{"Road", "Gfx/Road.png"}};
    STerrainPartRecipe otherMaterial;
    otherMaterial.attributes = {5};
    otherMaterial.materials = {{TERRAIN_TEST_ROAD, "Gfx/Other.png"}};
    STerrainPartRecipe noMaterial;
    noMaterial.materials.clear();

    // A frame holding the first two, the frame below it the wide part, and
    // that frame's sibling the rest: the walk meets them in this order.
    const SmartPtr<IGFXTransformFrame> root = MakeTerrainTestFrame({plain, unknown});
    const SmartPtr<IGFXTransformFrame> child = MakeTerrainTestFrame({wide});
    const SmartPtr<IGFXTransformFrame> sibling = MakeTerrainTestFrame({otherMaterial, noMaterial, skinned});
    root->AddChild(child.Get());
    child->AddSibling(sibling.Get());
    ASSERT_EQ(GetTerrainMeshContainers(root.Get()).size(), 6u);

    CTestLog log;
    TerrainElementMeshData data;
    data.vertices.resize(9);                  // emptied first
    ASSERT_EQ(ExtractTerrainElementMeshData(root.Get(), &data, 0), 1);

    // The unknown parts add neither vertices nor indices nor faces.
    ASSERT_EQ(data.vertices.size(), 7u);
    EXPECT_EQ(data.indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 6, 4, 5, 6}));
    EXPECT_EQ(data.triangleCount, 3);
    EXPECT_EQ(log.Count("WARNING: ExtractTerrainElementMeshData: vertex type in model is unknown"), 2u);
    // Only the first 32 bytes of a 64-byte vertex.
    EXPECT_FLOAT_EQ(data.vertices[3].x, 10.0f);
    EXPECT_FLOAT_EQ(data.vertices[6].x, 13.0f);
    EXPECT_FLOAT_EQ(data.vertices[6].v, 0.25f);
    // Bounds over both copied parts; textures of the last part copied.
    EXPECT_FLOAT_EQ(data.minX, 0.0f);
    EXPECT_FLOAT_EQ(data.maxX, 13.0f);
    EXPECT_FLOAT_EQ(data.minZ, -3.0f);
    EXPECT_FLOAT_EQ(data.maxY, 3.0f);
    EXPECT_EQ(data.diffuseTextureName, "Gfx/Road.png");
    EXPECT_EQ(data.specularTextureName, "");

    // Every part of a material: the one of ID 5 joins, the one without a material does not.
    ASSERT_EQ(ExtractTerrainElementMeshData(root.Get(), &data, -1), 1);
    EXPECT_EQ(data.vertices.size(), 10u);
    EXPECT_EQ(data.triangleCount, 4);
    EXPECT_EQ(data.diffuseTextureName, "Gfx/Other.png");
    // No part of the ID asked for.
    EXPECT_EQ(ExtractTerrainElementMeshData(root.Get(), &data, 9), 0);
    EXPECT_TRUE(data.vertices.empty());
    EXPECT_EQ(ExtractTerrainElementMeshData(nullptr, &data, -1), 0);
    EXPECT_EQ(ExtractTerrainElementMeshData(root.Get(), nullptr, -1), 0);
}

TEST_F(TerrainElementMesh, APartIsTheSubsetOfOneMaterialIdWithTheLastSuchMaterialsTextures)
{
    // Faces 0 and 2 of ID 0 use vertices 0..2 and 6..7, face 1 of ID 5 uses
    // 3..5: once sorted, the second subset starts at vertex 3 and its
    // indices count from there.
    STerrainPartRecipe mixed;
    mixed.vertexCount = 8;
    mixed.indices = {0, 1, 2, 3, 4, 5, 2, 6, 7};
    mixed.attributes = {0, 5, 0};
    mixed.materials = {{"Stone", "Gfx/Stone.png"}, {TERRAIN_TEST_ROAD, "Gfx/Road.png"}, {"Moss", ""}};
    const SmartPtr<IGFXTransformFrame> root = MakeTerrainTestFrame({mixed});

    const std::vector<STerrainMeshPart> parts = GetTerrainMeshParts(GetTerrainMeshContainers(root.Get())[0]);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].materialId, 0);
    EXPECT_EQ(parts[0].materialIndex, 2);     // Moss, the last of ID 0
    EXPECT_EQ(parts[1].materialId, 5);
    EXPECT_EQ(parts[1].materialIndex, 1);
    EXPECT_EQ(parts[1].vertexStart, 3u);

    TerrainElementMeshData data;
    ASSERT_EQ(ExtractTerrainElementMeshData(root.Get(), &data, 5), 1);
    EXPECT_EQ(data.indices, (std::vector<uint16_t>{0, 1, 2}));
    ASSERT_EQ(data.vertices.size(), 3u);
    EXPECT_FLOAT_EQ(data.vertices[0].x, 3.0f);
    EXPECT_EQ(data.diffuseTextureName, "Gfx/Road.png");
    ASSERT_EQ(ExtractTerrainElementMeshData(root.Get(), &data, 0), 1);
    EXPECT_EQ(data.vertices.size(), 8u);      // the range 0..7 of ID 0's faces
    EXPECT_EQ(data.triangleCount, 2);
    EXPECT_EQ(data.diffuseTextureName, "");
}

TEST_F(TerrainElementMesh, RefusesPartsItCannotIndexSafely)
{
    STerrainPartRecipe first;
    first.materials = {{"First", "Gfx/First.png"}};
    // The range claims 3 of the 4 vertices while a face uses the fourth:
    // an attribute table the mesh was given, not one it worked out.
    STerrainPartRecipe pastIndex;
    pastIndex.vertexCount = 4;
    pastIndex.indices = {0, 1, 3};
    STerrainPartRecipe tooMany;                        // 3 + 65534 vertices pass 16-bit indices
    tooMany.vertexCount = 65534;
    tooMany.indices = {0, 1, 65533};
    struct SCase { const char* name; STerrainPartRecipe bad; bool shortRange; const char* message; };
    const SCase cases[] = {
        {"index outside the part's vertices", pastIndex, true, "index 3 names a vertex outside the part's 3 from 0"},
        {"more vertices than 16 bits reach", tooMany, false, "would take the mesh past 65536 vertices"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        STerrainPartRecipe bad = c.bad;
        bad.materials = {{"Bad", "Gfx/Bad.png"}};
        const SmartPtr<IGFXTransformFrame> root = MakeTerrainTestFrame({first, bad});
        IGFXMeshContainer* badContainer = GetTerrainMeshContainers(root.Get())[1];
        if (c.shortRange) {
            const SmartPtr<CMesh> native = GetNativeMeshOf(Held(badContainer->GetMesh()).Get());
            const SAttributeRange range{0, 0, 1, 0, 3};
            ASSERT_EQ(native->SetAttributeTable(&range, 1), S_OK);
        }
        CTestLog log;
        TerrainElementMeshData data;
        ASSERT_EQ(ExtractTerrainElementMeshData(root.Get(), &data, -1), 1);
        EXPECT_EQ(data.vertices.size(), 3u);
        EXPECT_EQ(data.indices.size(), 3u);
        EXPECT_EQ(data.triangleCount, 1);
        EXPECT_EQ(data.diffuseTextureName, "Gfx/First.png");
        EXPECT_EQ(log.Count(std::string("ERROR: ExtractTerrainElementMeshData: ")), 1u);
        EXPECT_EQ(log.Count(c.message), 1u);
        // The locks taken for the refused part were given back.
        EXPECT_TRUE(AreTerrainBuffersFree(*badContainer));
    }
}

TEST_F(TerrainElementMesh, SampleLanternKeepsItsBaseAndSkipsTheSkinnedGlass)
{
    // Loaded as the renderer loads a model, on no device at all: meshes
    // live in memory.
    IGFXAllocateHierarchy* allocator = nullptr;
    IGFXWorkingPalette* palette = nullptr;
    ASSERT_EQ(D3D9CreateAllocateHierarchy(&allocator), S_OK);
    ASSERT_EQ(D3D9CreateWorkingPalette(&palette), S_OK);
    const SmartPtr<IGFXAllocateHierarchy> allocatorHeld = Held(allocator);
    const SmartPtr<IGFXWorkingPalette> paletteHeld = Held(palette);
    allocator->SetWorkingPalette(palette);
    // The glass's faces carry its channel; the converted mesh numbers its
    // subsets by bone combination, which keeps it.
    RegisterMaterialChannelName("Lantern_Glass", 3);
    CTestLog log;
    IGFXTransformFrame* loaded = nullptr;
    ASSERT_EQ(D3D9LoadMeshHierarchyFromX((std::string(GetTestDataDir()) + "/Gfx/Props/Lantern.x").c_str(),
                                         GFXMESH_MANAGED, allocator, &loaded, nullptr),
              S_OK);
    const SmartPtr<IGFXTransformFrame> root = Held(loaded);
    const std::vector<IGFXMeshContainer*> containers = GetTerrainMeshContainers(root.Get());
    ASSERT_EQ(containers.size(), 2u);
    const std::vector<STerrainMeshPart> glass = GetTerrainMeshParts(containers[1]);
    ASSERT_EQ(glass.size(), 1u);
    EXPECT_EQ(glass[0].materialId, 3);
    EXPECT_EQ(glass[0].materialIndex, 0);
    TerrainElementMeshData data;
    ASSERT_EQ(ExtractTerrainElementMeshData(root.Get(), &data, -1), 1);
    EXPECT_EQ(data.vertices.size(), 24u);
    EXPECT_EQ(data.indices.size(), 36u);
    EXPECT_EQ(data.triangleCount, 12);
    EXPECT_EQ(data.diffuseTextureName, "Gfx/Props/Lantern_Iron.png");
    EXPECT_FLOAT_EQ(data.maxY, 0.1f);
    EXPECT_EQ(log.Count("vertex type in model is unknown"), 1u);
    EXPECT_EQ(log.Count("ERROR: "), 0u);
}
