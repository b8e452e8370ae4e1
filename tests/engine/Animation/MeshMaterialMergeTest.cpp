/*
 * Checks how mesh parts are merged by material. Each group becomes one section of the target mesh:
 * its parts' vertices are joined in order, and every vertex gets, as an extra float, the mesh
 * index that came with its part. The helpers build initialized parts from fans, and the core
 * without which a merge fails. The groups hold plain pointers, so the tests keep the parts in
 * smart pointers until the merge is over.
 */
#include "engine/Animation/MeshMaterialMerge.h"

#include "engine/Animation/HavokAnimationCore.h"
#include "engine/Animation/HavokMesh.h"
#include "engine/Animation/HavokMeshSection.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "tests/engine/Animation/KitMeshSections.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using MeshMaterialMergeTest = KitMeshTest;

SmartPtr<IAnimationCore> MakeMergeCore()
{
    SmartPtr<IAnimationCore> core;
    IAnimationCore* made = nullptr;
    EXPECT_EQ(CreateHavokAnimationCore(&made), S_OK);
    core.Attach(made);
    return core;
}

SmartPtr<CHavokMeshSection> MakeMergePart(uint32_t vertices)
{
    // A fan over n vertices has n - 2 triangles. WrapKitSection drops the maker's reference,
    // leaving the kit section to its wrapper.
    SmartPtr<CHavokMeshSection> part = WrapKitSection(MakeKitSection(vertices, KIT_BASIC, MakeKitFan(vertices)));
    EXPECT_TRUE(part->Initialize(false, false, nullptr));
    return part;
}
} // namespace

TEST_F(MeshMaterialMergeTest, EachMergedVertexCarriesTheIndexOfItsMesh)
{
    SmartPtr<CHavokMeshSection> four = MakeMergePart(4);
    SmartPtr<CHavokMeshSection> five = MakeMergePart(5);
    SmartPtr<CHavokMeshSection> three = MakeMergePart(3);
    CMeshMaterial bark;
    const std::vector<SMeshMaterialGroup> groups = {
        {&bark, {{0, four.Get()}, {1, nullptr}, {1, five.Get()}}},
        {nullptr, {{2, three.Get()}}},
    };
    SmartPtr<CHavokMesh> mesh(new CHavokMesh(nullptr, 0));
    SmartPtr<IAnimationCore> core = MakeMergeCore();
    ASSERT_EQ(MergeMeshMaterials(core.Get(), mesh.Get(), groups), S_OK);
    ASSERT_EQ(mesh->GetSectionCount(), 2u);

    SmartPtr<IMeshSection> merged;
    merged.Attach(mesh->GetSection(0));
    EXPECT_EQ(merged->GetVertexType(), 5);
    // The null part of mesh 1 adds nothing: 4 + 5 vertices, and 2 + 3 triangles.
    EXPECT_EQ(merged->GetVertexCount(), 9u);
    EXPECT_EQ(merged->GetTriangleCount(), 2u + 3u);
    // A copy of the group's material.
    ASSERT_NE(merged->GetMaterial(), nullptr);
    EXPECT_NE(merged->GetMaterial(), &bark);
    SmartPtr<CVertexBufferWrapper> buffer;
    buffer.Attach(merged->GetVertexBuffer());
    const std::vector<uint8_t> bytes = ReadBuffer(buffer.Get(), 9 * 36);
    // ReadBuffer returns an empty list on failure and ReadAt then yields 0, which vertices 0-3
    // would accept; the size check rules that out.
    ASSERT_EQ(bytes.size(), 9u * 36);
    // Ranges (0, starts 0) and (1, starts 4): vertices 0-3 carry 0, 4-8 carry 1.
    for (uint32_t v = 0; v < 9; ++v) {
        // The index sits in the last 4 of 36 bytes: vertex 4 is read at 4 * 36 + 32 = 176.
        EXPECT_FLOAT_EQ(ReadAt<float>(bytes, v * 36 + 32), v < 4 ? 0.0f : 1.0f) << v;
    }
    // No triangle list is built for a merged section.
    std::vector<SMeshRayHit> hits;
    const float ray[3] = {0.0f, 0.0f, 1.0f};
    EXPECT_FALSE(merged->IntersectRay(ray, ray, hits));

    SmartPtr<IMeshSection> single;
    single.Attach(mesh->GetSection(1));
    buffer.Attach(single->GetVertexBuffer());
    // The value is the mesh index 2 given in the group, not the part's place in it, which is 0.
    EXPECT_FLOAT_EQ(ReadAt<float>(ReadBuffer(buffer.Get(), 3 * 36), 2 * 36 + 32), 2.0f);
}

TEST_F(MeshMaterialMergeTest, WithoutACoreNothingMergesAndAnUnfitPartFailsTheMerge)
{
    SmartPtr<CHavokMeshSection> four = MakeMergePart(4);
    const std::vector<SMeshMaterialGroup> groups = {{nullptr, {{0, four.Get()}}}};
    SmartPtr<CHavokMesh> mesh(new CHavokMesh(nullptr, 0));
    SmartPtr<IAnimationCore> core = MakeMergeCore();
    CTestLog log;
    EXPECT_EQ(MergeMeshMaterials(nullptr, mesh.Get(), groups), E_FAIL);
    EXPECT_EQ(MergeMeshMaterials(core.Get(), nullptr, groups), E_FAIL);
    EXPECT_EQ(mesh->GetSectionCount(), 0u);

    // A part without texture coordinates leaves nothing a merged section can draw.
    SmartPtr<CHavokMeshSection> bare = WrapKitSection(MakeKitSection(3, KIT_NORMAL, {0, 1, 2}));
    const std::vector<SMeshMaterialGroup> unfit = {{nullptr, {{0, bare.Get()}}}};
    EXPECT_EQ(MergeMeshMaterials(core.Get(), mesh.Get(), unfit), E_FAIL);
    EXPECT_NE(log.Read().find("ERROR: MergeMeshMaterials failed to initialize the merged mesh section"),
              std::string::npos);
    // A failed merge adds no section to the mesh, not even an empty one.
    EXPECT_EQ(mesh->GetSectionCount(), 0u);
}
