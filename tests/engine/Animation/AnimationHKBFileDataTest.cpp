/*
 * Tests a record of meshes, skeletons, animations, locators and scene nodes, in which the nodes
 * name meshes and skeletons by index. Appending one record to another raises the indices of the
 * copied nodes, and merging meshes by material points the nodes at the merged mesh, so both tests
 * follow indices from before to after. The last test writes motion data for two archive versions
 * and reads it back.
 */
#include "engine/Animation/AnimationHKBFileData.h"

#include "engine/Animation/AnimationMotionData.h"
#include "engine/Animation/HavokAnimationCore.h"
#include "engine/Animation/HavokMesh.h"
#include "engine/Animation/HavokSkeletalAnimation.h"
#include "engine/Animation/HavokSkeleton.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Core/SaveArchive.h"
#include "tests/engine/Animation/KitMeshSections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
SmartPtr<IMesh> MakeFileDataMesh()
{
    // A mesh without kit data is enough where only counts and indices are checked.
    return SmartPtr<IMesh>(new CHavokMesh(nullptr, 0));
}

SmartPtr<ISkeleton> MakeFileDataSkeleton()
{
    return SmartPtr<ISkeleton>(new CHavokSkeleton(nullptr));
}

// A mesh of one four-vertex section a material (name, texture file).
SmartPtr<IMesh> MakeFileDataMaterialMesh(std::vector<std::pair<const char*, const char*>> materials)
{
    auto* kit = new platform::anim::CAnimMesh;
    for (const auto& [name, file] : materials) {
        // Every section has four vertices, so the vertex count after a merge tells how many
        // sections went into one.
        platform::anim::CAnimMeshSection* section = MakeKitSection(4, KIT_BASIC, MakeKitFan(4));
        section->material = MakeKitMaterial(name, {file});
        kit->sections.push_back(section);
    }
    SmartPtr<IMesh> mesh(new CHavokMesh(kit, 0));
    // Gives up this function's own reference, and only after the mesh has been handed the kit;
    // dropped earlier, the kit could be gone before the mesh took it.
    kit->RemoveReference();
    EXPECT_TRUE(mesh->Initialize(true, false, nullptr));
    return mesh;
}

template <class T>
SmartPtr<T> TakeFileDataElement(T* element)
{
    SmartPtr<T> held;
    // The getters hand out a reference that the caller must release. Attach takes it over without
    // counting another, which would leak the element.
    held.Attach(element);
    return held;
}
} // namespace

TEST(AnimationHKBFileData, AppendRaisesTheIndicesOfCopiedSceneNodesByWhatWasHeldBefore)
{
    SmartPtr<CAnimationHKBFileData> node(new CAnimationHKBFileData());
    // Three meshes against one skeleton give different offsets, so raising an index by the wrong
    // one shows.
    for (int i = 0; i < 3; ++i) {
        node->AddMesh(MakeFileDataMesh().Get());
    }
    node->AddSkeleton(MakeFileDataSkeleton().Get());

    SmartPtr<CAnimationHKBFileData> file(new CAnimationHKBFileData());
    file->AddMesh(MakeFileDataMesh().Get());
    file->AddMesh(MakeFileDataMesh().Get());
    file->AddSkeleton(MakeFileDataSkeleton().Get());
    SmartPtr<ISkeletalAnimation> walk(new CHavokSkeletalAnimation(nullptr, -1, -1));
    file->AddAnimation(walk.Get());
    SmartPtr<CAnimationSceneSkinnedMeshDataNode> skinned(new CAnimationSceneSkinnedMeshDataNode());
    skinned->SetMeshIndex(0);
    skinned->SetSkeletonIndex(0);
    // A move of 7 along y, at element 13, shows that the copy carries the matrix as well as the
    // indices.
    const float lifted[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 7, 0, 1};
    skinned->SetMatrix(lifted);
    file->AddSceneDataNode(skinned.Get());
    SmartPtr<CAnimationSceneUnskinnedAttachedMeshDataNode> attached(new CAnimationSceneUnskinnedAttachedMeshDataNode());
    attached->SetMeshIndex(1);
    attached->SetSkeletonIndex(0);
    attached->SetBoneIndex(4);
    file->AddSceneDataNode(attached.Get());
    SmartPtr<CAnimationLocator> banner(new CAnimationLocator());
    banner->SetName("Banner");
    file->AddLocator(banner.Get());

    SmartPtr<CAnimationMotionData> motion(new CAnimationMotionData());
    // The numbers go to the file's animations: type 3, type index 1, 2 cropped frames, likelihood
    // 40. That 3 is not the mesh offset, which Append works out from the meshes already held.
    node->Append(file.Get(), 3, 1, 2, 40, motion.Get());
    node->Append(nullptr, 0, 0, 0, 0, nullptr);
    // Neither a null file nor the record itself may add anything. Appending itself would otherwise
    // double the five meshes and add a second source file.
    node->Append(node.Get(), 0, 0, 0, 0, nullptr);

    EXPECT_EQ(node->GetMeshCount(), 5u);
    EXPECT_EQ(node->GetSkeletonCount(), 2u);
    ASSERT_EQ(node->GetSceneDataNodeCount(), 2u);
    auto first = TakeFileDataElement(node->GetSceneDataNode(0));
    ASSERT_EQ(first->GetKind(), ANIMATION_SCENE_NODE_SKINNED_MESH);
    EXPECT_NE(first.Get(), skinned.Get());   // a copy: the file's own stays as it was
    // Mesh 0 of the file comes after the three held before: 0 + 3 = 3. Its skeleton likewise
    // becomes 0 + 1 = 1.
    EXPECT_EQ(first->GetMeshIndex(), 3);
    EXPECT_EQ(static_cast<CAnimationSceneSkinnedMeshDataNode*>(first.Get())->GetSkeletonIndex(), 1);
    float matrix[16];
    first->GetMatrix(matrix);
    EXPECT_FLOAT_EQ(matrix[13], 7.0f);
    EXPECT_EQ(skinned->GetMeshIndex(), 0);
    auto second = TakeFileDataElement(node->GetSceneDataNode(1));
    ASSERT_EQ(second->GetKind(), ANIMATION_SCENE_NODE_UNSKINNED_ATTACHED_MESH);
    const auto* carried = static_cast<CAnimationSceneUnskinnedAttachedMeshDataNode*>(second.Get());
    EXPECT_EQ(carried->GetMeshIndex(), 4);
    EXPECT_EQ(carried->GetSkeletonIndex(), 1);
    // A bone index counts within its skeleton, so it is not raised, while the mesh index goes from
    // 1 to 4.
    EXPECT_EQ(carried->GetBoneIndex(), 4);

    // Unlike scene nodes, animations are not copied: Append set these values on the very object
    // that the file holds.
    EXPECT_EQ(walk->GetAnimationType(), 3);
    EXPECT_EQ(walk->GetTypeIndex(), 1);
    EXPECT_EQ(walk->GetCropFrames(), 2u);
    EXPECT_EQ(walk->GetLikelihood(), 40u);
    EXPECT_EQ(TakeFileDataElement(walk->GetMotionData()).Get(), motion.Get());
    EXPECT_EQ(TakeFileDataElement(node->FindLocatorByName("Banner")).Get(), banner.Get());
    EXPECT_EQ(TakeFileDataElement(node->GetSourceFile(0)).Get(), file.Get());
    EXPECT_EQ(node->GetSourceFileCount(), 1u);
    // One past the last mesh gives null.
    EXPECT_EQ(node->GetMesh(5), nullptr);

    node->Clear();
    EXPECT_EQ(node->GetMeshCount(), 0u);
    EXPECT_EQ(node->GetSourceFileCount(), 0u);
    // Clearing lets go of the node's own lists only; the appended file keeps its meshes.
    EXPECT_EQ(file->GetMeshCount(), 2u);
}

using AnimationHKBFileDataMergeTest = KitMeshTest;

TEST_F(AnimationHKBFileDataMergeTest, SectionsOfEqualMaterialKeysMergeAcrossMeshes)
{
    SmartPtr<CAnimationHKBFileData> file(new CAnimationHKBFileData());
    // The same texture in two folders gives the same key.
    file->AddMesh(MakeFileDataMaterialMesh({{"Bark", "a\\bark.png"}, {"Leaf", "a\\leaf.png"}}).Get());
    file->AddMesh(MakeFileDataMaterialMesh({{"Bark", "b\\bark.png"}}).Get());
    SmartPtr<CAnimationSceneUnskinnedMeshDataNode> old(new CAnimationSceneUnskinnedMeshDataNode());
    // Names the second mesh, which no longer exists as such after the merge, so the index has to
    // change.
    old->SetMeshIndex(1);
    file->AddSceneDataNode(old.Get());

    // Without a core the record stays as it was.
    EXPECT_EQ(file->MergeMeshesByMaterial(nullptr), E_FAIL);
    EXPECT_EQ(file->GetMeshCount(), 2u);
    EXPECT_EQ(file->GetSceneDataNodeCount(), 1u);

    IAnimationCore* made = nullptr;
    ASSERT_EQ(CreateHavokAnimationCore(&made), S_OK);
    SmartPtr<IAnimationCore> core;
    // The creating function returned a counted reference, which the smart pointer now releases.
    core.Attach(made);
    ASSERT_EQ(file->MergeMeshesByMaterial(core.Get()), S_OK);
    ASSERT_EQ(file->GetMeshCount(), 1u);
    auto mesh = TakeFileDataElement(file->GetMesh(0));
    ASSERT_EQ(mesh->GetSectionCount(), 2u);
    std::vector<uint32_t> vertices;
    for (uint32_t i = 0; i < 2; ++i) {
        vertices.push_back(TakeFileDataElement(mesh->GetSection(i))->GetVertexCount());
    }
    // Sorted because the order of the merged sections is not part of the check. The two Bark
    // sections join to 4 + 4 = 8 vertices, and Leaf keeps its 4.
    std::sort(vertices.begin(), vertices.end());
    EXPECT_EQ(vertices, (std::vector<uint32_t>{4, 8}));
    ASSERT_EQ(file->GetSceneDataNodeCount(), 1u);
    auto node = TakeFileDataElement(file->GetSceneDataNode(0));
    EXPECT_EQ(node->GetKind(), ANIMATION_SCENE_NODE_UNSKINNED_MESH);
    // The old index 1 would lie past the end of the single mesh.
    EXPECT_EQ(node->GetMeshIndex(), 0);
}

TEST(AnimationMotionData, TheFactorIsReadOnlyFromVersionTwoOn)
{
    struct SCase
    {
        const char* name;
        int32_t version;
        float factorRead;
    };
    const SCase cases[] = {
        {"version 1 keeps the factor", 1, 1.0f},
        {"version 2 reads it", 2, 0.5f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAnimationMotionData saved;
        saved.m_Totals[1] = 3.0f;
        saved.m_Rates[2] = -2.0f;
        // Differs from the 1.0 of a newly made object, so the loaded value tells whether the
        // factor was read.
        saved.m_Factor = 0.5f;
        CSaveArchive writer(4096, 4096, "Motion", c.version, CSaveArchive::NO_BUILD_NUMBER, 1);
        if (c.version >= 2) {
            saved.Save(&writer);
        } else {
            // A writer of version 1 had no factor: six floats.
            for (float value : {0.0f, 3.0f, 0.0f, 0.0f, 0.0f, -2.0f}) {
                // Three totals come first, then three rates: 3.0 is the second total and -2.0 the
                // third rate, the same values that Save writes in the other case.
                writer.WriteFloat(value);
            }
        }
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        ASSERT_EQ(writer.GetBuffer(&bytes, &length), 1);

        CSaveArchive reader(4096, 4096, "Motion", c.version, CSaveArchive::NO_BUILD_NUMBER, 0);
        ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
        CAnimationMotionData loaded;
        loaded.Load(&reader);
        // In version 1 the buffer ends after six floats, so Load must not try to read a seventh.
        EXPECT_FALSE(reader.HasError());
        EXPECT_FLOAT_EQ(loaded.m_Totals[1], 3.0f);
        EXPECT_FLOAT_EQ(loaded.m_Rates[2], -2.0f);
        EXPECT_FLOAT_EQ(loaded.m_Factor, c.factorRead);
    }
}
