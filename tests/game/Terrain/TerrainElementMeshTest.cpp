#include "game/Terrain/TerrainElementMesh.h"

#include "engine/Animation/MeshMaterial.h"
#include "engine/Animation/MeshTexture.h"
#include "engine/Renderer/MeshContainer.h"
#include "engine/Renderer/MeshPart.h"
#include "engine/Renderer/Model.h"
#include "engine/Renderer/ModelFromXFile.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct STerrainPartRecipe
{
    int32_t format = 0;
    uint32_t stride = 32;           // bytes a vertex in the buffer
    uint32_t vertexCount = 3;
    float firstX = 0.0f;            // vertex v sits at (firstX + v, v, -v)
    std::vector<uint32_t> indices = {0, 1, 2};
    bool indices32 = false;
    int32_t materialId = 0;         // -1: no material
    const char* texture = nullptr;
};

std::unique_ptr<CMeshPart> MakeTerrainTestPart(const STerrainPartRecipe& recipe)
{
    std::vector<uint8_t> vertices(size_t(recipe.vertexCount) * recipe.stride, 0xEE);
    for (uint32_t v = 0; v < recipe.vertexCount; ++v) {
        float record[8] = {recipe.firstX + float(v), float(v), -float(v), 0.0f, 1.0f, 0.0f, 0.5f, 0.25f};
        std::memcpy(&vertices[size_t(v) * recipe.stride], record, std::min<size_t>(sizeof(record), recipe.stride));
    }
    std::vector<uint8_t> indices(recipe.indices.size() * (recipe.indices32 ? 4 : 2));
    for (size_t i = 0; i < recipe.indices.size(); ++i) {
        if (recipe.indices32) {
            std::memcpy(&indices[i * 4], &recipe.indices[i], 4);
        } else {
            const uint16_t narrow = uint16_t(recipe.indices[i]);
            std::memcpy(&indices[i * 2], &narrow, 2);
        }
    }
    std::unique_ptr<CMeshMaterial> material;
    if (recipe.materialId >= 0) {
        material = std::make_unique<CMeshMaterial>();
        material->SetMaterialID(recipe.materialId);
        material->SetStageCount(1);
        if (recipe.texture != nullptr) {
            material->SetDiffuseTexture(0, new CMeshTexture(recipe.texture));
        }
    }
    return std::make_unique<CMeshPart>(std::move(material), recipe.format, recipe.vertexCount,
                                       uint32_t(recipe.indices.size() / 3), recipe.indices32, std::move(vertices),
                                       std::move(indices));
}

SmartPtr<CModel> MakeTerrainTestModel(const std::vector<STerrainPartRecipe>& recipes)
{
    SmartPtr<CModel> model(new CModel("hand-made"));
    SmartPtr<CMeshContainer> container(new CMeshContainer("parts"));
    for (const STerrainPartRecipe& recipe : recipes) {
        container->AddPart(MakeTerrainTestPart(recipe));
    }
    model->AddMeshContainer(container.Get());
    return model;
}
} // namespace

TEST(TerrainElementMesh, CopiesKnownFormatsAndLeavesAnUnknownPartOutWhole)
{
    STerrainPartRecipe plain;
    plain.texture = "Gfx/Cliff.png";
    STerrainPartRecipe unknown;                        // format 2: 96-byte vertices the copy cannot read
    unknown.format = 2;
    unknown.stride = 96;
    unknown.texture = "Gfx/Unknown.png";
    STerrainPartRecipe wide;                           // 64-byte vertices, 32-bit indices
    wide.format = 4;
    wide.stride = 64;
    wide.vertexCount = 4;
    wide.firstX = 10.0f;
    wide.indices = {0, 1, 3, 1, 2, 3};
    wide.indices32 = true;
    wide.texture = "Gfx/Road.png";
    STerrainPartRecipe otherMaterial;
    otherMaterial.materialId = 5;
    STerrainPartRecipe noMaterial;
    noMaterial.materialId = -1;

    CTestLog log;
    SmartPtr<CModel> model = MakeTerrainTestModel({plain, unknown, wide, otherMaterial, noMaterial, unknown});
    TerrainElementMeshData data;
    data.vertices.resize(9);                  // emptied first
    ASSERT_EQ(ExtractTerrainElementMeshData(model.Get(), &data, 0), 1);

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

    // Every part of a material: the one with ID 5 joins, the one without a material does not.
    ASSERT_EQ(ExtractTerrainElementMeshData(model.Get(), &data, -1), 1);
    EXPECT_EQ(data.vertices.size(), 10u);
    EXPECT_EQ(data.triangleCount, 4);
    // No part of the ID asked for.
    EXPECT_EQ(ExtractTerrainElementMeshData(model.Get(), &data, 9), 0);
    EXPECT_TRUE(data.vertices.empty());
    EXPECT_EQ(ExtractTerrainElementMeshData(nullptr, &data, -1), 0);
    EXPECT_EQ(ExtractTerrainElementMeshData(model.Get(), nullptr, -1), 0);
}

TEST(TerrainElementMesh, RefusesPartsItCannotIndexSafely)
{
    STerrainPartRecipe first;
    first.texture = "Gfx/First.png";
    struct SCase { const char* name; STerrainPartRecipe bad; const char* message; };
    STerrainPartRecipe pastIndex;
    pastIndex.indices = {0, 1, 3};
    STerrainPartRecipe shortBuffer;
    shortBuffer.stride = 16;                  // 3 vertices need 96 bytes
    shortBuffer.format = 0;
    STerrainPartRecipe tooMany;                        // 3 + 65534 vertices pass 16-bit indices
    tooMany.vertexCount = 65534;
    const SCase cases[] = {
        {"index past the part's vertices", pastIndex, "names a vertex past the part's 3"},
        {"buffer smaller than its vertices", shortBuffer, "buffers are smaller than its 3 vertices"},
        {"more vertices than 16 bits reach", tooMany, "would take the mesh past 65536 vertices"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        STerrainPartRecipe bad = c.bad;
        bad.texture = "Gfx/Bad.png";
        CTestLog log;
        SmartPtr<CModel> model = MakeTerrainTestModel({first, bad});
        TerrainElementMeshData data;
        ASSERT_EQ(ExtractTerrainElementMeshData(model.Get(), &data, -1), 1);
        EXPECT_EQ(data.vertices.size(), 3u);
        EXPECT_EQ(data.indices.size(), 3u);
        EXPECT_EQ(data.triangleCount, 1);
        EXPECT_EQ(data.diffuseTextureName, "Gfx/First.png");
        EXPECT_EQ(log.Count(std::string("ERROR: ExtractTerrainElementMeshData: ")), 1u);
        EXPECT_EQ(log.Count(c.message), 1u);
        // The locks taken for the refused part were given back.
        SmartPtr<CMeshContainer> container;
        container.Attach(model->GetMeshContainer(0));
        EXPECT_EQ(container->GetPart(1)->GetVertexBuffer()->GetLockCount(), 0);
        EXPECT_EQ(container->GetPart(1)->GetIndexBuffer()->GetLockCount(), 0);
    }
}

TEST(TerrainElementMesh, SampleLanternKeepsItsBaseAndSkipsTheGlassOfUnknownFormat)
{
    CTestLog log;
    SmartPtr<CModel> model;
    ASSERT_EQ(LoadModelFromXFile((std::string(GetTestDataDir()) + "/Gfx/Props/Lantern.x").c_str(), model), S_OK);
    TerrainElementMeshData data;
    ASSERT_EQ(ExtractTerrainElementMeshData(model.Get(), &data, -1), 1);
    EXPECT_EQ(data.vertices.size(), 24u);
    EXPECT_EQ(data.indices.size(), 36u);
    EXPECT_EQ(data.triangleCount, 12);
    EXPECT_EQ(data.diffuseTextureName, "Gfx/Props/Lantern_Iron.png");
    EXPECT_FLOAT_EQ(data.maxY, 0.1f);
    EXPECT_EQ(log.Count("vertex type in model is unknown"), 1u);
}
