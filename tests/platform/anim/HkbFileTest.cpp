/*
 * Loads the sample bar and checks its contents, then feeds the loader damaged input and expects a
 * refusal with a reason and no root container. Damage comes in three ways: the file's bytes cut
 * short, a loaded tree spoilt in memory and encoded again, and a file written chunk by chunk with
 * a false count. The last test encodes files that hold nothing but a version, to check how
 * versions compare and update.
 */
#include "platform/anim/HkbFile.h"

#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/AnimScene.h"
#include "platform/anim/AnimSkeleton.h"
#include "platform/anim/HkbBytes.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace platform::anim;

namespace
{
std::string TestBarPath()
{
    return std::string(GetTestDataDir()) + "/Gfx/Models/TestBar.hkb";
}

// A file that cannot be opened gives an empty vector and no error, so the callers have to notice
// that themselves.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A loaded file, released with the test.
struct SLoaded
{
    // The destructor drops the reference even when an ASSERT leaves the test early. Pointers
    // obtained through Root() are used while this object is still in scope.
    CHkbPackfile* file = new CHkbPackfile;
    ~SLoaded() { file->RemoveReference(); }
    CAnimRootContainer* Root() const { return file->GetRootContainer(); }
};
} // namespace

TEST(HkbFile, ReadsTheSampleBarWhole)
{
    SLoaded loaded;
    ASSERT_TRUE(loaded.file->Load(TestBarPath())) << loaded.file->GetError();
    EXPECT_TRUE(loaded.file->IsCurrentVersion());
    ASSERT_NE(loaded.Root(), nullptr);
    const CAnimScene* scene = loaded.Root()->scene;
    const CAnimationContainer* container = loaded.Root()->animationContainer;
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(container, nullptr);

    // The size is asserted, not merely expected, because the next line indexes into the list.
    ASSERT_EQ(scene->meshes.size(), 1u);
    const CAnimMeshSection* section = scene->meshes[0]->sections[0];
    EXPECT_EQ(section->vertexBuffer->numVerts, 12u);
    EXPECT_EQ(section->indexBuffers[0]->indices16.size(), 60u);
    EXPECT_NE(section->vertexBuffer->FindDeclaration(ANIM_USAGE_BLENDWEIGHTS), nullptr);
    ASSERT_NE(section->material, nullptr);
    EXPECT_EQ(section->material->stages[0].texture->filename, "Gfx\\Props\\Crate_Wood.png");

    // The node tree: the bar's skin binding and a named empty leaf, the locator.
    ASSERT_NE(scene->rootNode, nullptr);
    ASSERT_EQ(scene->rootNode->children.size(), 2u);
    EXPECT_EQ(scene->rootNode->children[0]->GetSkinBinding(), scene->skinBindings[0]);
    const CAnimNode* locator = scene->rootNode->children[1];
    EXPECT_EQ(locator->name, "Top");
    EXPECT_EQ(locator->object, nullptr);
    // Element 13 of the matrix is the y translation, so the locator stands 2.2 above the world
    // origin at time 0.
    EXPECT_FLOAT_EQ(scene->GetWorldFromNode(locator, 0)[13], 2.2f);

    const CAnimSkeleton* skeleton = container->skeletons[0];
    EXPECT_EQ(skeleton->bones.size(), 2u);
    EXPECT_EQ(skeleton->parentIndices[1], 0);
    ASSERT_EQ(skeleton->localFrames.size(), 1u);
    EXPECT_EQ(skeleton->localFrames[0].boneIndex, 1);
    EXPECT_EQ(skeleton->localFrames[0].localFrame->name, "Hand");

    const CAnimAnimation* animation = container->animations[0];
    EXPECT_FLOAT_EQ(animation->duration, 2.0f);
    EXPECT_EQ(animation->numFrames, 30u);
    std::vector<SAnimAnnotationHit> hits;
    // The range covers the whole two seconds of the animation. Hits from all tracks land in one
    // list, which is why the track number is checked as well.
    animation->GetAnnotations(0.0f, 2.0f, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].text, "Bend");
    EXPECT_EQ(hits[1].track, 1u);

    // Compares addresses, not contents: after loading, bindings and skins must point at the very
    // objects held by the container and the scene, not at copies of them.
    EXPECT_EQ(container->bindings[0]->animation, animation);
    EXPECT_EQ(container->skins[0]->skeleton, skeleton);
    EXPECT_EQ(container->skins[0]->mesh, scene->meshes[0]);
}

TEST(HkbFile, RefusesEveryCutShortCopyWithoutKeepingAnything)
{
    const std::vector<uint8_t> whole = ReadBytes(TestBarPath());
    // Without this a missing sample would give an empty vector, and the loop below would pass
    // without a single check.
    ASSERT_GT(whole.size(), 100u);
    // Starts at length 0, the empty file, and ends one byte short of the whole. A cut may fall
    // inside a tag, a length, a string or an array, and the loader must notice it wherever it
    // falls.
    for (size_t length = 0; length < whole.size(); ++length) {
        SLoaded loaded;
        EXPECT_FALSE(loaded.file->LoadFromBytes(whole.data(), length)) << "length " << length;
        // A refused load must not leave a half-read tree behind for the caller to find.
        EXPECT_EQ(loaded.Root(), nullptr);
        EXPECT_FALSE(loaded.file->GetError().empty());
    }
}

TEST(HkbFile, RefusesCountsAndIndicesThatAddressNothing)
{
    struct SCase
    {
        const char* name;
        // Changes one thing in a loaded tree, in place; the rest stays valid, so a single rule is
        // broken.
        std::function<void(CAnimRootContainer&)> spoil;
        const char* message;
    };
    // The numbers in the messages follow from the sample: 2 bones, 2 tracks, 12 vertices and 30
    // frames. Taking one transform from 30 * 2 = 60 leaves 59. Valid bones are 0 and 1, so 2 is
    // already out of range, and vertex 12 is the first one past 0 to 11. Bone 1 naming itself as
    // parent is refused, since a parent must come earlier in the list.
    const SCase cases[] = {
        {"bone bound past the skeleton",
         [](CAnimRootContainer& r) { r.animationContainer->bindings[0]->transformTrackToBoneIndices[1] = 2; },
         "track-to-bone map entry 2 out of range (2)"},
        {"track map shorter than the tracks",
         [](CAnimRootContainer& r) { r.animationContainer->bindings[0]->transformTrackToBoneIndices.pop_back(); },
         "track-to-bone map holds 1 entries, not 2"},
        {"parent after its child",
         [](CAnimRootContainer& r) { r.animationContainer->skeletons[0]->parentIndices[1] = 1; },
         "bone 1 of skeleton 'TestBarSkeleton' has parent 1"},
        {"parent indices fewer than bones",
         [](CAnimRootContainer& r) { r.animationContainer->skeletons[0]->parentIndices.pop_back(); },
         "1 parent indices for 2 bones"},
        {"reference pose short",
         [](CAnimRootContainer& r) { r.animationContainer->skeletons[0]->referencePose.pop_back(); },
         "reference pose of 1 for 2 bones"},
        {"local frame on a missing bone",
         [](CAnimRootContainer& r) { r.animationContainer->skeletons[0]->localFrames[0].boneIndex = 7; },
         "local frame bone 7 out of range (2)"},
        {"local frames nested too deep",
         [](CAnimRootContainer& r) {
             // 64 levels under the bar's frame: one more than a file may hold.
             CAnimLocalFrame* frame = r.animationContainer->skeletons[0]->localFrames[0].localFrame;
             // The bar's own frame is the first level, so the last child added stands at level 1 +
             // 64 = 65.
             for (int level = 0; level < 64; ++level) {
                 auto* child = new CAnimLocalFrame;
                 child->parent = frame;
                 frame->children.push_back(child);
                 frame = child;
             }
         },
         "local frames nested deeper than 64"},
        {"index past the vertices",
         [](CAnimRootContainer& r) { r.scene->meshes[0]->sections[0]->indexBuffers[0]->indices16[5] = 12; },
         "index 12 past the 12 vertices"},
        {"skin mapping past the bones",
         [](CAnimRootContainer& r) { r.animationContainer->skins[0]->mappings[0][1] = 3; },
         "skin mapping bone 3 out of range (2)"},
        {"track frames missing",
         [](CAnimRootContainer& r) { r.animationContainer->animations[0]->transforms.pop_back(); },
         "59 track transforms for 30 frames of 2 tracks"},
        {"attachment on a missing bone",
         [](CAnimRootContainer& r) {
             auto* attachment = new CAnimBoneAttachment;
             attachment->originalSkeletonName = "TestBarSkeleton";
             attachment->name = "Sword";
             // With two bones this is the first index that names none.
             attachment->boneIndex = 2;
             r.animationContainer->attachments.push_back(attachment);
         },
         "attachment 'Sword' on bone 2 out of range (2)"},
    };
    const std::vector<uint8_t> whole = ReadBytes(TestBarPath());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SLoaded source;
        // The sample is loaded afresh for each case, so the damage of one does not carry over into
        // the next.
        ASSERT_TRUE(source.file->LoadFromBytes(whole.data(), whole.size()));
        c.spoil(*source.Root());
        // The encoder has to write the spoilt values as they are, since it is the loader's checks
        // that are under test.
        const std::vector<uint8_t> spoilt = EncodeHkb(HKB_CURRENT_VERSION, source.Root());
        SLoaded loaded;
        EXPECT_FALSE(loaded.file->LoadFromBytes(spoilt.data(), spoilt.size()));
        // The text is looked for within the error, which may say more around it. Checking it shows
        // that the load failed for the reason meant here and not through some other check.
        EXPECT_NE(loaded.file->GetError().find(c.message), std::string::npos) << loaded.file->GetError();
        EXPECT_EQ(loaded.Root(), nullptr);
    }
}

TEST(HkbFile, HugeCountsAreRefusedBeforeAnythingIsAllocated)
{
    // A mark, a version chunk and a root whose skeleton chunk claims 16 M skeletons in 4 bytes.
    CHkbByteWriter out;
    out.U32(MakeHkbTag('S', 'M', 'H', 'K'));
    // The begin calls return marks which EndChunk needs to close the right chunk. Closing runs
    // from the innermost outwards: skeletons, container, root, file. The variable mark can be used
    // twice because the version chunk is closed before the skeleton chunk is opened.
    const size_t file = out.BeginLength();
    size_t mark = out.BeginChunk(MakeHkbTag('V', 'E', 'R', 'S'));
    out.String(HKB_CURRENT_VERSION);
    out.EndChunk(mark);
    const size_t root = out.BeginChunk(MakeHkbTag('R', 'O', 'O', 'T'));
    const size_t container = out.BeginChunk(MakeHkbTag('A', 'N', 'I', 'C'));
    mark = out.BeginChunk(MakeHkbTag('S', 'K', 'E', 'L'));
    // 0x00FFFFFF is 16777215, the number the message must repeat. The chunk ends right after the
    // count, so a loader that trusted it would reserve room for millions of skeletons before
    // finding no data.
    out.U32(0x00FFFFFF);
    out.EndChunk(mark);
    out.EndChunk(container);
    out.EndChunk(root);
    out.EndChunk(file);
    SLoaded loaded;
    EXPECT_FALSE(loaded.file->LoadFromBytes(out.GetBytes().data(), out.GetBytes().size()));
    EXPECT_NE(loaded.file->GetError().find("count 16777215 of skeletons exceeds"), std::string::npos)
        << loaded.file->GetError();
}

TEST(HkbFile, VersionsCompareWithoutLetterCaseAndOlderOnesUpdate)
{
    struct SCase
    {
        const char* version;
        bool current;
        bool updates;
    };
    const SCase cases[] = {
        {HKB_CURRENT_VERSION, true, true},
        {"SUNDERMOOR-hkb-1.0", true, true},
        {"Sundermoor-HKB-0.9", false, true},
        {"Elsewhere-7", false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        // Encoded without a root. Such a file loads successfully and has a null root container, so
        // a null root alone does not mean that the load failed.
        const std::vector<uint8_t> bytes = EncodeHkb(c.version, nullptr);
        SLoaded loaded;
        ASSERT_TRUE(loaded.file->LoadFromBytes(bytes.data(), bytes.size()));
        EXPECT_EQ(loaded.Root(), nullptr);
        EXPECT_EQ(loaded.file->IsCurrentVersion(), c.current);
        // Updating contents that are already current counts as success; a version that is not
        // recognised returns false.
        EXPECT_EQ(loaded.file->UpdateToCurrentVersion(), c.updates);
        // A failed update leaves the contents as they were.
        EXPECT_EQ(loaded.file->GetContentsVersion(), c.updates && !c.current ? HKB_CURRENT_VERSION : c.version);
    }
}
