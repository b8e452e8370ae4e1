/*
 * Binds the walker's kit skin to a mesh and a skeleton, lets go of the file and its reader, and
 * then queries the binding. Everything after that point therefore depends on the references the
 * binding and its parts hold themselves. The later checks cover indices past the end, a null
 * output, the interface ids and the reference counts around SetMesh.
 */
#include "engine/Animation/HavokMeshBinding.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/HavokAnimationHKBFileReader.h"
#include "engine/Animation/HavokMesh.h"
#include "engine/Animation/HavokSkeleton.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/HkbFile.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>

TEST(HavokMeshBinding, TheWalkersSkinOutlivesItsFile)
{
    SmartPtr<CHavokAnimationHKBFileReader> reader(
        new CHavokAnimationHKBFileReader(std::string(GetTestDataDir()) + "/Gfx/Models/Walker.hkb"));
    platform::anim::CHkbPackfile* file = reader->GetHavokObject();
    ASSERT_NE(file, nullptr);
    const platform::anim::CAnimationContainer* container = file->GetRootContainer()->animationContainer;
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->skins.size(), 1u);
    const platform::anim::CAnimMeshBinding* kit = container->skins[0];
    // The expected count and the last transform are copied out here, so the checks below need not
    // touch the kit after the file is let go.
    const uint32_t bones = uint32_t(kit->boneFromSkinMeshTransforms.size());
    const platform::anim::SQsTransform last = kit->boneFromSkinMeshTransforms.back();
    SmartPtr<IMesh> mesh(new CHavokMesh(kit->mesh, 0));
    SmartPtr<ISkeleton> skeleton(new CHavokSkeleton(kit->skeleton));
    SmartPtr<CHavokMeshBinding> binding(new CHavokMeshBinding(kit, mesh.Get(), skeleton.Get()));
    // Order matters: mesh, skeleton and binding are constructed while the file is still held, and
    // only then are the test's reference and the reader dropped.
    file->RemoveReference();
    reader.Reset();

    // False is the expected result here, and the getters below must answer all the same.
    EXPECT_FALSE(binding->Initialize());
    ASSERT_EQ(binding->GetMappingCount(), 1u);
    std::vector<int16_t> mapping;
    binding->GetMapping(mapping, 0);
    EXPECT_EQ(mapping.size(), bones);
    // The vector still holds the entries of mapping 0, so an empty result shows that an index past
    // the end clears it.
    binding->GetMapping(mapping, 1);
    EXPECT_TRUE(mapping.empty());
    ASSERT_EQ(binding->GetBoneFromSkinMeshTransformCount(), bones);
    SBoneTransform transform;
    // Set to 2 so that the check below can tell that the call fills translation and rotation but
    // leaves scale as the caller had it.
    transform.scale = {2.0f, 2.0f, 2.0f, 2.0f};
    ASSERT_EQ(binding->GetBoneFromSkinMeshTransformByIndex(bones - 1, &transform), S_OK);
    EXPECT_FLOAT_EQ(transform.translation.y, last.translation.y);
    EXPECT_FLOAT_EQ(transform.rotation.w, last.rotation.w);
    EXPECT_FLOAT_EQ(transform.scale.x, 2.0f);

    CTestLog log;
    EXPECT_EQ(binding->GetBoneFromSkinMeshTransformByIndex(0, nullptr), E_INVALIDARG);
    // Valid indices run from 0 to bones - 1, which makes bones the first one refused.
    EXPECT_EQ(binding->GetBoneFromSkinMeshTransformByIndex(bones, &transform), E_INVALIDARG);
    EXPECT_NE(log.Read().find("ERROR: CHavokMeshBinding::GetBoneFromSkinMeshTransformByIndex failed to get index " +
                              std::to_string(bones) +
                              " because it is out of bounds or transform ptr is NULL"),
              std::string::npos)
        << log.Read();

    // Both identities answer; a new mesh replaces the old, which loses the binding's reference.
    void* out = nullptr;
    ASSERT_TRUE(binding->QueryInterface(ANIMIID_MESH_BINDING, &out));
    static_cast<IMeshBinding*>(out)->Release();
    ASSERT_TRUE(binding->QueryInterface(ANIMIID_HAVOK_MESH_BINDING, &out));
    static_cast<IHavokMeshBinding*>(out)->Release();
    EXPECT_FALSE(binding->QueryInterface(ANIMIID_HAVOK_MESH, &out));
    // Only the difference is compared, since the test's own pointer also counts as a holder of the
    // mesh.
    const int32_t held = mesh->GetRefCount();
    binding->SetMesh(nullptr);
    EXPECT_EQ(mesh->GetRefCount(), held - 1);
    EXPECT_EQ(binding->GetMesh(), nullptr);
    SmartPtr<ISkeleton> got;
    // Attach takes over the reference that GetSkeleton returned instead of adding another.
    got.Attach(binding->GetSkeleton());
    EXPECT_EQ(got.Get(), skeleton.Get());
}
