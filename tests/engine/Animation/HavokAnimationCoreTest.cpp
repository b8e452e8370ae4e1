/*
 * Tests the animation core from loading a file to freeing it: records are cached by file and
 * suffix, wrappers and poses are made from them, sampling jobs are queued and run, and unused
 * objects are released. Each fixture test gets a core of its own, with the sample models indexed
 * by name, and mostly reads the core's counters to see what it still holds. Objects are handed out
 * with a reference that the caller must give back, which the tests do by attaching them to smart
 * pointers or calling Release. The last two tests reach a core through the component factory and
 * through the draw manager.
 */
#include "engine/Animation/HavokAnimationCore.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/HavokAnimationPose.h"
#include "engine/Animation/IAnimatedSkeleton.h"
#include "engine/Animation/IAnimationBinding.h"
#include "engine/Animation/IAnimationController.h"
#include "engine/Animation/IAnimationPose.h"
#include "engine/Animation/IMesh.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Animation/ISkeleton.h"
#include "engine/Renderer/Lib3DComponentFactory.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/HkbFile.h"
#include "tests/TestPaths.h"
#include "tests/engine/Animation/KitMeshSections.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{
std::string CoreModelPath(const char* file)
{
    return std::string(GetTestDataDir()) + "/Gfx/Models/" + file;
}

// These files lie outside the folders indexed by the fixture's constructor, and the load failure
// test relies on that.
std::string CoreFixturePath(const char* file)
{
    return std::string(GetTestSourceDir()) + "/engine/Animation/Fixtures/" + file;
}

// A static model of one four-vertex section in a scene node, written to a
// folder of its own: vertex v at (v, 2v, 3v), material "Crate".
std::string WriteCoreCrateModel()
{
    using namespace platform::anim;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sundermoor_core_crate";
    std::filesystem::create_directories(folder);
    auto* scene = new CAnimScene;
    CAnimMaterial* material = MakeKitMaterial("Crate", {"Gfx\\Props\\Crate.png"});
    // The texture is held both by the material's stage and by the scene's list, so the second
    // holder needs a reference of its own. The material and the mesh below are shared in the same
    // way.
    scene->textures.push_back(AddAnimReference(material->stages[0].texture));
    scene->materials.push_back(material);
    CAnimMeshSection* section = MakeKitSection(4, KIT_BASIC, MakeKitFan(4));
    section->material = AddAnimReference(material);
    auto* mesh = new CAnimMesh;
    mesh->sections.push_back(section);
    scene->meshes.push_back(mesh);
    auto* node = new CAnimNode;
    node->name = "Crate";
    node->objectKind = ANIM_NODE_OBJECT_MESH;
    node->object = AddAnimReference(mesh);
    // An identity key frame, so the node adds no placement of its own and the bounds expected by
    // the merge test follow from the vertices alone.
    node->keyFrames.push_back(IdentityAnimMatrix());
    scene->rootNode = node;
    auto* root = new CAnimRootContainer;
    root->scene = scene;
    const std::string path = (folder / "CoreCrate.hkb").string();
    std::string error;
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void. The
    // root is thus released even when the write fails.
    EXPECT_TRUE(WriteHkbFile(path, HKB_CURRENT_VERSION, root, error)) << error;
    // The tree was needed only for writing; the tests read the model back from the file.
    root->RemoveReference();
    return folder.string();
}

// A core over the null device with the sample models and their textures
// indexed by file name.
class HavokAnimationCoreTest : public KitMeshTest
{
protected:
    // Index the models first, then make the core, so a test can load by bare file name from its
    // first line. A fatal ASSERT cannot be used in a constructor, hence EXPECT.
    HavokAnimationCoreTest()
    {
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath((std::string(GetTestDataDir()) + "/Gfx/Models").c_str(), "*.png");
        AddResourceFilePath((std::string(GetTestDataDir()) + "/Gfx/Models").c_str(), "*.hkb");
        IAnimationCore* made = nullptr;
        EXPECT_EQ(CreateHavokAnimationCore(&made), S_OK);
        m_Interface.Attach(made);
        m_Core = static_cast<CHavokAnimationCore*>(made);
    }

    // Loads a record and takes over its reference; a failed load gives an empty pointer, so
    // callers check the result before using it. With keep false the record is read without its kit
    // data, and nothing can be animated from it.
    SmartPtr<CAnimationHKBFileData> Load(const std::string& path, const char* suffix = nullptr, bool keep = true)
    {
        SmartPtr<CAnimationHKBFileData> record;
        CAnimationHKBFileData* out = nullptr;
        if (SUCCEEDED(m_Core->LoadHKB(path.c_str(), &out, suffix, keep, nullptr, true, true))) {
            record.Attach(out);
        }
        return record;
    }

    // Owns the core for the length of one test; m_Core is valid only as long as this holds it.
    SmartPtr<IAnimationCore> m_Interface;
    CHavokAnimationCore* m_Core = nullptr;   // borrowed from m_Interface
};
} // namespace

TEST_F(HavokAnimationCoreTest, OneKeyAndSuffixShareOneRecordAndAnotherSuffixLoadsACopy)
{
    SmartPtr<CAnimationHKBFileData> first = Load(CoreModelPath("Walker.hkb"));
    ASSERT_TRUE(first);
    // The index resolves a bare name to the same file, hence the same key.
    SmartPtr<CAnimationHKBFileData> again = Load("Walker.hkb");
    EXPECT_EQ(again.Get(), first.Get());
    SmartPtr<CAnimationHKBFileData> copy = Load("Walker.hkb", "_1_2");
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), first.Get());
    // Three loads, two records: the bare name added none, the suffix added one.
    EXPECT_EQ(m_Core->GetCachedFileCount(), 2u);
    SmartPtr<IMesh> mesh;
    SmartPtr<IMesh> copiedMesh;
    mesh.Attach(first->GetMesh(0));
    copiedMesh.Attach(copy->GetMesh(0));
    // The copy has mesh wrappers of its own, so a change to one record's mesh object is not made
    // on the other's.
    EXPECT_NE(mesh.Get(), copiedMesh.Get());
}

TEST_F(HavokAnimationCoreTest, TheWalkerFileYieldsItsWrappersSkinnedNodeAndLocator)
{
    SmartPtr<CAnimationHKBFileData> walker = Load(CoreModelPath("Walker.hkb"));
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->GetMeshCount(), 1u);
    EXPECT_EQ(walker->GetSkeletonCount(), 1u);
    EXPECT_EQ(walker->GetAnimationCount(), 4u);
    EXPECT_EQ(walker->GetAnimationBindingCount(), 4u);
    EXPECT_EQ(walker->GetMeshBindingCount(), 1u);
    ASSERT_EQ(walker->GetSceneDataNodeCount(), 1u);
    SmartPtr<CAnimationSceneDataNode> node;
    node.Attach(walker->GetSceneDataNode(0));
    // Fatal on purpose: the cast to the skinned node type below is valid only for this kind.
    ASSERT_EQ(node->GetKind(), ANIMATION_SCENE_NODE_SKINNED_MESH);
    EXPECT_EQ(node->GetMeshIndex(), 0);
    EXPECT_EQ(static_cast<CAnimationSceneSkinnedMeshDataNode*>(node.Get())->GetSkeletonIndex(), 0);

    // Each binding plays the animation of the same place in the file.
    for (uint32_t i = 0; i < 4; ++i) {
        SmartPtr<IAnimationBinding> binding;
        SmartPtr<ISkeletalAnimation> animation;
        SmartPtr<ISkeletalAnimation> bound;
        binding.Attach(walker->GetAnimationBinding(i));
        animation.Attach(walker->GetAnimation(i));
        bound.Attach(binding->GetSkeletalAnimation());
        // Compares addresses, not contents: the binding must refer to the very wrapper that the
        // record hands out, not to an equal one.
        EXPECT_EQ(bound.Get(), animation.Get()) << i;
    }

    ASSERT_EQ(walker->GetLocatorCount(), 1u);
    SmartPtr<CAnimationLocator> banner;
    banner.Attach(walker->FindLocatorByName("Banner"));
    ASSERT_TRUE(banner);
    float matrix[16];
    banner->GetMatrix(matrix);
    // Elements 12 to 14 of the matrix hold the translation, so these two are its y and z. The
    // merge test moves a crate along x through element 12.
    EXPECT_FLOAT_EQ(matrix[13], 2.3f);
    EXPECT_FLOAT_EQ(matrix[14], -0.2f);
    SmartPtr<CAnimationLocator> wrongCase;
    // Names are matched by exact case, so the same word in lower case finds nothing.
    wrongCase.Attach(walker->FindLocatorByName("banner"));
    EXPECT_FALSE(wrongCase);
}

TEST_F(HavokAnimationCoreTest, AFileThatCannotBeLoadedFailsAndCachesNothing)
{
    // Made before the loads, so that their messages are there to be read.
    CTestLog log;
    struct SCase
    {
        const char* name;
        std::string path;
        const char* logged;
    };
    // Both cases return the same E_FAIL; only the logged text tells which check turned the file
    // down.
    const SCase cases[] = {
        {"missing", CoreModelPath("Nowhere.hkb"), "ERROR: LoadHKB could not load file"},
        {"outside every allowed folder", CoreFixturePath("TestBarTruncated.hkb"),
         "it lies outside the data, user and mod folders"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAnimationHKBFileData* out = nullptr;
        EXPECT_EQ(m_Core->LoadHKB(c.path.c_str(), &out, nullptr, false, nullptr, true, true), E_FAIL);
        EXPECT_EQ(out, nullptr);
        EXPECT_NE(log.Read().find(c.logged), std::string::npos);
    }

    // Once indexed, the fixtures are read, and refused by their content.
    AddResourceFilePath((std::string(GetTestSourceDir()) + "/engine/Animation/Fixtures").c_str(), "*.hkb");
    for (const char* fixture : {"TestBarTruncated.hkb", "TestBarBoneOutOfRange.hkb", "NoRoot.hkb"}) {
        SCOPED_TRACE(fixture);
        CAnimationHKBFileData* out = nullptr;
        EXPECT_EQ(m_Core->LoadHKB(fixture, &out, nullptr, false, nullptr, true, true), E_FAIL);
        EXPECT_EQ(out, nullptr);
    }
    // Searched once after the loop, in what all the loads so far have logged.
    EXPECT_NE(log.Read().find("does not contain the hkRootLevelContainer"), std::string::npos);
    EXPECT_EQ(m_Core->GetCachedFileCount(), 0u);
    // A refused file must leave no wrappers behind either, not just no record.
    EXPECT_EQ(m_Core->GetSkeletonCount(), 0u);
    EXPECT_EQ(m_Core->GetMeshCount(), 0u);

    CAnimationHKBFileData* out = nullptr;
    // A missing name or output pointer is the caller's mistake and has its own code, E_INVALIDARG,
    // unlike a file that fails to load.
    EXPECT_EQ(m_Core->LoadHKB(nullptr, &out, nullptr, false, nullptr, true, true), E_INVALIDARG);
    EXPECT_EQ(m_Core->LoadHKB("Walker.hkb", nullptr, nullptr, false, nullptr, true, true), E_INVALIDARG);
}

TEST_F(HavokAnimationCoreTest, EverySkeletonObjectHasOnePoseAndNeedsItsKitData)
{
    SmartPtr<CAnimationHKBFileData> walker = Load(CoreModelPath("Walker.hkb"));
    ASSERT_TRUE(walker);
    SmartPtr<ISkeleton> skeleton;
    skeleton.Attach(walker->GetSkeleton(0));
    IAnimationPose* first = nullptr;
    IAnimationPose* second = nullptr;
    // The first call makes the pose and the second finds it again by its skeleton. Both hand out a
    // reference, so the one object has to be released twice.
    ASSERT_EQ(m_Core->CreateAnimationPose(&first, skeleton.Get()), S_OK);
    ASSERT_EQ(m_Core->CreateAnimationPose(&second, skeleton.Get()), S_OK);
    EXPECT_EQ(first, second);
    EXPECT_EQ(m_Core->GetPoseCount(), 1u);
    first->Release();
    second->Release();

    // Read without its kit data, a skeleton has none to animate.
    SmartPtr<CAnimationHKBFileData> bare = Load("Walker.hkb", "_bare", false);
    // The suffix matters here: without it the load would find the record cached above, which still
    // has its kit data.
    ASSERT_TRUE(bare);
    SmartPtr<ISkeleton> forgotten;
    forgotten.Attach(bare->GetSkeleton(0));
    IAnimationPose* pose = nullptr;
    IAnimatedSkeleton* animated = nullptr;
    EXPECT_EQ(m_Core->CreateAnimationPose(&pose, forgotten.Get()), E_INVALIDARG);
    EXPECT_EQ(m_Core->CreateAnimationPose(&pose, nullptr), E_INVALIDARG);
    EXPECT_EQ(m_Core->CreateAnimatedSkeleton(&animated, forgotten.Get()), E_INVALIDARG);
    // Both outputs started as null and must still be null, so a failed creation leaves nothing to
    // release.
    EXPECT_EQ(pose, nullptr);
    EXPECT_EQ(animated, nullptr);
}

TEST_F(HavokAnimationCoreTest, QueuedSamplingWaitsForTheJobsAndMatchesSamplingAtOnce)
{
    SmartPtr<CAnimationHKBFileData> walker = Load(CoreModelPath("Walker.hkb"));
    ASSERT_TRUE(walker);
    SmartPtr<ISkeleton> skeleton;
    SmartPtr<IAnimationBinding> walk;
    skeleton.Attach(walker->GetSkeleton(0));
    walk.Attach(walker->GetAnimationBinding(0));
    // Builds a skeleton and a controller of its own for each side, both on the same binding at
    // 0.25 s, so that the two samplings start from equal input. An ASSERT in here leaves only the
    // lambda, not the test.
    const auto make = [&](SmartPtr<IAnimatedSkeleton>& animated, SmartPtr<IAnimationController>& controller) {
        IAnimatedSkeleton* madeSkeleton = nullptr;
        IAnimationController* madeController = nullptr;
        ASSERT_EQ(m_Core->CreateAnimatedSkeleton(&madeSkeleton, skeleton.Get()), S_OK);
        ASSERT_EQ(m_Core->CreateAnimationController(&madeController, walk.Get()), S_OK);
        animated.Attach(madeSkeleton);
        controller.Attach(madeController);
        controller->SetLocalTime(0.25f);
        animated->AddAnimationControl(controller.Get());
    };
    SmartPtr<IAnimatedSkeleton> queued;
    SmartPtr<IAnimatedSkeleton> direct;
    SmartPtr<IAnimationController> queuedControl;
    SmartPtr<IAnimationController> directControl;
    make(queued, queuedControl);
    make(direct, directControl);
    // Two poses, so the jobs and the direct sampling do not share one.
    SmartPtr<IAnimationPose> queuedPose(new CHavokAnimationPose(skeleton.Get()));
    // Made directly, because CreateAnimationPose would return the same pose for this skeleton both
    // times.
    SmartPtr<IAnimationPose> directPose(new CHavokAnimationPose(skeleton.Get()));
    ASSERT_TRUE(queuedPose->Initialize());
    ASSERT_TRUE(directPose->Initialize());
    const uint32_t bones = skeleton->GetBoneCount();
    std::vector<SBoneTransform> reference(bones);
    // The pose as it stands before any sampling; the checks below use it to tell whether sampling
    // has written to it.
    ASSERT_EQ(queuedPose->GetPoseLocalSpace(reference.data()), S_OK);

    EXPECT_EQ(m_Core->ProcessAllJobs(), S_OK);   // nothing queued yet
    // Given a core, the call only queues a job there; given null, as on the next line, it samples
    // before it returns.
    queued->SampleAndCombineAnimations(queuedPose.Get(), m_Interface.Get());
    direct->SampleAndCombineAnimations(directPose.Get(), nullptr);
    EXPECT_EQ(m_Core->GetPendingJobCount(), 1u);
    std::vector<SBoneTransform> before(bones);
    ASSERT_EQ(queuedPose->GetPoseLocalSpace(before.data()), S_OK);
    // Still equal byte for byte, so queueing has not touched the pose.
    EXPECT_EQ(std::memcmp(before.data(), reference.data(), bones * sizeof(SBoneTransform)), 0);

    // Stepping the frame runs the queued job, so no separate call to ProcessAllJobs is needed. The
    // frame time does not move the controller, as the result still matches a sampling at 0.25 s.
    EXPECT_EQ(m_Core->UpdateFrame(1.0f / 30.0f), S_OK);
    EXPECT_EQ(m_Core->GetPendingJobCount(), 0u);
    std::vector<SBoneTransform> sampled(bones);
    std::vector<SBoneTransform> expected(bones);
    ASSERT_EQ(queuedPose->GetPoseLocalSpace(sampled.data()), S_OK);
    ASSERT_EQ(directPose->GetPoseLocalSpace(expected.data()), S_OK);
    // An exact comparison without tolerance: the queued way has to give the same bits as the
    // direct one.
    EXPECT_EQ(std::memcmp(sampled.data(), expected.data(), bones * sizeof(SBoneTransform)), 0);
    // Guards against an empty success: two poses that were never sampled would match each other as
    // well.
    EXPECT_NE(std::memcmp(sampled.data(), reference.data(), bones * sizeof(SBoneTransform)), 0);

    // A job needs both a skeleton and a pose and is refused if either is null.
    EXPECT_EQ(m_Core->AddJob_SampleAndCombineAnimations(nullptr, queuedPose.Get()), E_FAIL);
    EXPECT_EQ(m_Core->AddJob_SampleAndCombineAnimations(queued.Get(), nullptr), E_FAIL);
}

TEST_F(HavokAnimationCoreTest, ACreatedControllerNeedsABindingWithKitData)
{
    // No suffix is needed to get a bare record here, as this test's core has not loaded the file
    // before.
    SmartPtr<CAnimationHKBFileData> bare = Load(CoreModelPath("Walker.hkb"), nullptr, false);
    ASSERT_TRUE(bare);
    SmartPtr<IAnimationBinding> forgotten;
    forgotten.Attach(bare->GetAnimationBinding(0));
    CTestLog log;
    IAnimationController* controller = nullptr;
    // A binding without kit data and a null binding both give E_FAIL here, whereas making a pose
    // from such a skeleton gives E_INVALIDARG.
    EXPECT_EQ(m_Core->CreateAnimationController(&controller, forgotten.Get()), E_FAIL);
    EXPECT_EQ(m_Core->CreateAnimationController(&controller, nullptr), E_FAIL);
    EXPECT_EQ(controller, nullptr);
    EXPECT_NE(log.Read().find("WARNING (CHavokAnimationCore): Animation binding has a bad hkaAnimationBinding "
                              "pointer."),
              std::string::npos);
    ISkeletalAnimation* animation = nullptr;
    // The core makes no animation through this call: it fails and leaves the output null.
    EXPECT_EQ(m_Core->CreateSkeletalAnimation(&animation, 1), E_FAIL);
    EXPECT_EQ(animation, nullptr);
}

TEST_F(HavokAnimationCoreTest, ReleasingUnusedObjectsFreesARecordAndItsWrappersInOneCall)
{
    SmartPtr<CAnimationHKBFileData> walker = Load(CoreModelPath("Walker.hkb"));
    SmartPtr<CAnimationHKBFileData> bar = Load(CoreModelPath("TestBar.hkb"));
    ASSERT_TRUE(walker);
    ASSERT_TRUE(bar);
    SmartPtr<ISkeleton> barSkeleton;
    barSkeleton.Attach(bar->GetSkeleton(0));
    IAnimationPose* pose = nullptr;
    ASSERT_EQ(m_Core->CreateAnimationPose(&pose, barSkeleton.Get()), S_OK);
    // Gives back the caller's reference only; the core goes on holding the pose until unused
    // objects are released.
    pose->Release();
    EXPECT_EQ(m_Core->GetSkeletonCount(), 2u);
    // Four animations from the walker and one from the bar.
    EXPECT_EQ(m_Core->GetAnimationCount(), 5u);

    m_Core->ReleaseUnusedObjects();
    EXPECT_EQ(m_Core->GetCachedFileCount(), 2u);   // both are still held here

    walker.Reset();
    bar.Reset();
    // One call has to do it all: freeing a record drops its references to the wrappers, and these
    // must then be found unused in the same pass rather than in the next.
    m_Core->ReleaseUnusedObjects();
    // The walker went whole; of the bar, the skeleton held here stays.
    EXPECT_EQ(m_Core->GetCachedFileCount(), 0u);
    EXPECT_EQ(m_Core->GetAnimationCount(), 0u);
    EXPECT_EQ(m_Core->GetMeshCount(), 0u);
    // The pose goes although its skeleton stays, as nobody outside the core holds the pose.
    EXPECT_EQ(m_Core->GetPoseCount(), 0u);
    EXPECT_EQ(m_Core->GetSkeletonCount(), 1u);
    // With the last outside reference gone, the next release takes the skeleton too.
    barSkeleton.Reset();
    m_Core->ReleaseUnusedObjects();
    EXPECT_EQ(m_Core->GetSkeletonCount(), 0u);
}

TEST_F(HavokAnimationCoreTest, AMergedGroupHoldsOneMeshAMaterialAndIsCachedByName)
{
    AddResourceFilePath(WriteCoreCrateModel().c_str(), "*.hkb");
    // Two placements of one crate, the second moved 5 along x, and a third part whose file does
    // not exist.
    SMergedHKBPart parts[3];
    parts[0].fileName = "CoreCrate.hkb";
    parts[1].fileName = "CoreCrate.hkb";
    parts[1].matrix[12] = 5.0f;
    parts[2].fileName = "Missing.hkb";
    CTestLog log;
    CAnimationHKBFileData* out = nullptr;
    // Succeeds in spite of the missing file: that part is logged as a warning and left out, and
    // the group is made from the others.
    ASSERT_EQ(m_Core->LoadMergedHKB("Crates", &out, parts, 3), S_OK);
    SmartPtr<CAnimationHKBFileData> merged;
    merged.Attach(out);
    EXPECT_NE(log.Read().find("WARNING: LoadMergedHKB failed to load file: Missing.hkb when attempting to create "
                              "merged hkb: Crates"),
              std::string::npos);
    ASSERT_EQ(merged->GetMeshCount(), 1u);
    SmartPtr<IMesh> mesh;
    mesh.Attach(merged->GetMesh(0));
    ASSERT_EQ(mesh->GetSectionCount(), 1u);   // the two crates share their material
    SmartPtr<IMeshSection> section;
    section.Attach(mesh->GetSection(0));
    EXPECT_EQ(section->GetVertexType(), 5);
    // Two crates of four vertices each, joined in one section.
    EXPECT_EQ(section->GetVertexCount(), 8u);
    ASSERT_EQ(merged->GetSceneDataNodeCount(), 1u);
    SmartPtr<CAnimationSceneDataNode> node;
    node.Attach(merged->GetSceneDataNode(0));
    EXPECT_EQ(node->GetKind(), ANIMATION_SCENE_NODE_UNSKINNED_MESH);
    EXPECT_EQ(node->GetMeshIndex(), 0);
    // The second placement moved its own copy of the crate's vertices; the
    // crate's own file stays where it was made.
    float high[4];
    // The crate's corners run from (0, 0, 0) to (3, 6, 9), so its highest x is 3. The moved copy
    // reaches 3 + 5 = 8, which sets the bound of the merged section.
    section->GetBoundingBoxMax(high);
    EXPECT_FLOAT_EQ(high[0], 3.0f + 5.0f);
    SmartPtr<CAnimationHKBFileData> plain = Load("CoreCrate.hkb");
    ASSERT_TRUE(plain);
    SmartPtr<IMesh> crateMesh;
    SmartPtr<IMeshSection> crateSection;
    crateMesh.Attach(plain->GetMesh(0));
    crateSection.Attach(crateMesh->GetSection(0));
    crateSection->GetBoundingBoxMax(high);
    EXPECT_FLOAT_EQ(high[0], 3.0f);

    CAnimationHKBFileData* again = nullptr;
    // A count of 0 is enough here because the name is already cached and no parts have to be read.
    ASSERT_EQ(m_Core->LoadMergedHKB("Crates", &again, parts, 0), S_OK);
    EXPECT_EQ(again, merged.Get());
    again->Release();
    // The parts pointer is checked even for a cached name, so null fails where a count of 0 did
    // not.
    EXPECT_EQ(m_Core->LoadMergedHKB("Crates", &again, nullptr, 0), E_INVALIDARG);

    m_Core->ReportStatistics();
    // The log has been collecting since before the merge, so this text holds the report along with
    // the earlier warning.
    const std::string text = log.Read();
    // Three plain records (two placements and the plain crate), one merged group.
    EXPECT_NE(text.find("ANIMATIONCORE: Num Merged HKB File Data Loaded: 1"), std::string::npos);
    EXPECT_NE(text.find("ANIMATIONCORE: Num HKB File Data Loaded: 3"), std::string::npos);
    // The two references are the core's own and the one in merged; the one in again was given back
    // above.
    EXPECT_NE(text.find("ANIMATIONCORE: Merged HKB Loaded: Crates   Refs: 2"), std::string::npos);
    EXPECT_NE(text.find("ANIMATIONCORE: Num Merged HKB Loaded: 1"), std::string::npos);
}

TEST_F(HavokAnimationCoreTest, ShutdownEmptiesEverythingAndInitializeStartsAgain)
{
    SmartPtr<CAnimationHKBFileData> walker = Load(CoreModelPath("Walker.hkb"));
    ASSERT_TRUE(walker);
    m_Core->Shutdown();
    EXPECT_FALSE(m_Core->IsInitialized());
    EXPECT_EQ(m_Core->GetCachedFileCount(), 0u);
    EXPECT_EQ(m_Core->GetSkeletonCount(), 0u);
    // The record the caller still holds was emptied, not freed.
    EXPECT_EQ(walker->GetMeshCount(), 0u);
    // After a shutdown this is an error, while an initialized core with an empty queue answers
    // S_OK.
    EXPECT_EQ(m_Core->ProcessAllJobs(), E_FAIL);

    // Success is 1 here, not S_OK, so the result must not be tested like an HRESULT.
    EXPECT_EQ(m_Core->Initialize(), 1);
    SmartPtr<CAnimationHKBFileData> reloaded = Load(CoreModelPath("Walker.hkb"));
    ASSERT_TRUE(reloaded);
    // The old record is still held, so its address cannot have been used again and the comparison
    // really shows a new object.
    EXPECT_NE(reloaded.Get(), walker.Get());
    EXPECT_EQ(reloaded->GetMeshCount(), 1u);
}

TEST(Lib3DComponentFactoryCore, KindZeroMakesTheCoreAndHandsItOutWithAReference)
{
    CLib3DComponentFactory factory;
    // An unknown kind fails and leaves the factory without a core.
    EXPECT_EQ(factory.CreateAnimationCore(7), E_FAIL);
    EXPECT_EQ(factory.GetAnimationCore(), nullptr);
    ASSERT_EQ(factory.CreateAnimationCore(LIB3D_ANIMATION_CORE_DEFAULT), S_OK);
    SmartPtr<IAnimationCore> core;
    core.Attach(factory.GetAnimationCore());
    ASSERT_TRUE(core);
    EXPECT_TRUE(core->IsInitialized());
    // One reference is the factory's and one is ours from GetAnimationCore.
    EXPECT_EQ(core->GetRefCount(), 2);
    void* havok = nullptr;
    EXPECT_TRUE(core->QueryInterface(ANIMIID_HAVOK_ANIMATION_CORE, &havok));
    // A successful query adds a reference, which is given back at once. The pointer comes as
    // void*, so it has to be cast to the interface that was asked for.
    static_cast<IHavokAnimationCore*>(havok)->Release();
    EXPECT_FALSE(core->QueryInterface(ANIMIID_SKELETON, &havok));
    // The variable still held the pointer from the query before, so a failed query must clear its
    // output.
    EXPECT_EQ(havok, nullptr);
    core.Reset();
    // Our own reference is already gone, so the factory lets go of the last one known here.
    factory.ReleaseAnimationCore();
    EXPECT_EQ(factory.GetAnimationCore(), nullptr);
}

TEST_F(HavokAnimationCoreTest, TheDrawManagersCoreStepsEachFrameAndReleasesUnusedFilesEverySixtieth)
{
    SmartPtr<IAnimationCore> core;
    // This core belongs to the draw manager and is not the fixture's m_Core; the two have separate
    // caches.
    core.Attach(drawManager.GetAnimationCore());
    ASSERT_TRUE(core);
    auto* havok = static_cast<CHavokAnimationCore*>(core.Get());
    CAnimationHKBFileData* out = nullptr;
    ASSERT_EQ(core->LoadHKB("TestBar.hkb", &out, nullptr, false, nullptr, true, true), S_OK);
    // Gives back the only outside reference, which leaves the cached record unused and ready to be
    // released.
    out->Release();
    EXPECT_EQ(drawManager.UpdateAnimationCore(1.0f / 30.0f), 0);
    for (int frame = 0; frame < 59; ++frame) {
        ASSERT_EQ(drawManager.Render(false), S_OK);
    }
    // The record outlives 59 renders, even with the direct step before them, and goes with the
    // sixtieth. If the interval changes, the loop count has to change with it.
    EXPECT_EQ(havok->GetCachedFileCount(), 1u);
    ASSERT_EQ(drawManager.Render(false), S_OK);
    EXPECT_EQ(havok->GetCachedFileCount(), 0u);
    // The skeleton goes in the same frame as its record, as in the test of ReleaseUnusedObjects.
    EXPECT_EQ(havok->GetSkeletonCount(), 0u);

    // A core that was shut down takes no step.
    core->Shutdown();
    EXPECT_EQ(drawManager.UpdateAnimationCore(1.0f / 30.0f), 0);
}
