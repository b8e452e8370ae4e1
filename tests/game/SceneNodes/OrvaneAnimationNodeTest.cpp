/*
 * Drives the game's animation node on a null graphics device and checks what can be observed from
 * outside: log lines, reference counts, recorded device calls and effect parameters. Free
 * functions first build the inputs in memory or as .hkb files: materials, one-bar animations and
 * skeletons. The fixture then switches to the test data folder, indexes resources, and makes a
 * scene with a camera that the nodes are initialised against. The tests usually take a node from
 * MakeNode, push it through queueing, loading, easing or section drawing, and read the results
 * back. Working folder, fog settings and the temporary folder outlive a single node, so the
 * fixture's destructor puts them back in a set order.
 */
#include "game/SceneNodes/OrvaneAnimationNode.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationMotionData.h"
#include "engine/Animation/IAnimationController.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Camera.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "game/Defs/EffectAttachment.h"
#include "game/OrvaneShell.h"
#include "game/Shell/DistanceFog.h"
#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/AnimScene.h"
#include "platform/anim/AnimSkeleton.h"
#include "platform/anim/HkbFile.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const ORVANE_NODE_TEST_EFFECT = "gfx/fx/fxo/OrvaneAnimationNode.fxo";
const char* const ORVANE_NODE_TEST_BAR = "Gfx\\Models\\TestBar.hkb";

// The node is abstract in the game; this one only opens what the tests
// drive.
class COrvaneTestNode : public COrvaneAnimationNode
{
public:
    // Opens the protected parts the tests need. The last base argument is fixed at 0, so the tests
    // vary only the model, the skeleton and the effect.
    COrvaneTestNode(const char* model, const char* skeleton, const char* effect)
        : COrvaneAnimationNode(model, skeleton, effect, 0)
    {
    }
    using COrvaneAnimationNode::SetOutlineTechnique;
    // Every mesh draws with the plain technique, whatever textures it has.
    HRESULT GetTechniqueSuffix(uint32_t /*mesh*/, std::string& suffix) override
    {
        suffix.clear();
        return S_OK;
    }
};

// A material of the id, as a mesh section carries it: built from a kit
// record whose material-id attribute holds the id.
std::unique_ptr<CMeshMaterial> MakeOrvaneTestMaterial(int32_t id)
{
    using namespace platform::anim;
    // The id goes in the way a model file would carry it, as an integer attribute inside a named
    // group, so the id lookup of InitMaterialIDs is exercised as well.
    SAnimAttribute attribute;
    attribute.name = "Tellmar3DMaterialID";
    attribute.kind = ANIM_ATTRIBUTE_INT;
    attribute.values = {id};
    SAnimAttributeGroup group;
    group.name = "Tellmar";
    group.attributes.push_back(attribute);
    auto* source = new CAnimMaterial;
    source->name = "OrvaneTestMaterial";
    source->attributeGroups.push_back(group);
    auto material = std::make_unique<CMeshMaterial>();
    material->InitMaterialIDs(source);
    // The source record is reference counted and starts with the reference from new. The helper
    // gives that one up once the ids have been read, and only the mesh material goes back to the
    // caller.
    source->RemoveReference();
    return material;
}

// An effect whose passes tell themselves apart by the alpha reference they
// set (pass i sets 10 + i); the geometry technique has passes 0 .. 3 only.
const char* const ORVANE_NODE_PASS_EFFECT = R"(<?xml version="1.0" encoding="utf-8"?>
<Effect creator="test">
  <Parameter name="fMaterialColor" type="float" columns="4"/>
  <Parameter name="fElapsedSeconds" type="float"/>
  <Shader name="V" stage="vertex"><![CDATA[#version 450 core
in vec4 a_Position;
void main() { gl_Position = a_Position; }
]]></Shader>
  <Shader name="F" stage="fragment"><![CDATA[#version 450 core
uniform vec4 fMaterialColor;
uniform float fElapsedSeconds;
out vec4 o_Colour;
void main() { o_Colour = fMaterialColor * fElapsedSeconds; }
]]></Shader>
  <Technique name="AnimationNode_Geometry_Skinning">
    <Pass name="P0"><Program vertex="V" fragment="F"/><RenderState name="ALPHAREF" value="10"/></Pass>
    <Pass name="P1"><Program vertex="V" fragment="F"/><RenderState name="ALPHAREF" value="11"/></Pass>
    <Pass name="P2"><Program vertex="V" fragment="F"/><RenderState name="ALPHAREF" value="12"/></Pass>
    <Pass name="P3"><Program vertex="V" fragment="F"/><RenderState name="ALPHAREF" value="13"/></Pass>
  </Technique>
  <Technique name="Outline">
    <Pass name="P0"><Program vertex="V" fragment="F"/><RenderState name="ALPHAREF" value="30"/></Pass>
  </Technique>
</Effect>
)";

// Builds a two second animation in which no bone moves, because the tests look only at its
// annotations. The hit always sits on the second annotation track, Tip, while Root stays empty.
// The caller gets the reference that new created.
platform::anim::CAnimAnimation* MakeBarAnimation(float hitOff, bool withDodge)
{
    using namespace platform::anim;
    auto* animation = new CAnimAnimation;
    animation->duration = 2.0f;
    animation->numFrames = 31;
    animation->numTransformTracks = 2;
    // One transform per track and frame: 31 frames times 2 tracks make 62. The three numbers have
    // to be changed together.
    animation->transforms.assign(62, IdentityTransform());
    SAnimAnnotationTrack hits;
    hits.trackName = "Tip";
    hits.annotations.push_back({hitOff, "hkAttackHitOff"});
    if (withDodge) {
        hits.annotations.push_back({0.25f, "hkDodgeOn"});
    }
    animation->annotationTracks = {SAnimAnnotationTrack{"Root", {}}, hits};
    return animation;
}

// One animation file for the bar's skeleton.
void WriteBarAnimation(const std::filesystem::path& path, float hitOff, bool withDodge)
{
    using namespace platform::anim;
    CAnimAnimation* animation = MakeBarAnimation(hitOff, withDodge);
    // Two holders keep the animation, this binding and the container's list below. The binding
    // therefore takes a reference of its own, while the list takes over the one from creation.
    auto* binding = new CAnimBinding;
    binding->originalSkeletonName = "TestBarSkeleton";
    binding->animation = AddAnimReference(animation);
    // Track 0 drives bone 0 and track 1 bone 1, so the file fits a skeleton of at least two bones.
    binding->transformTrackToBoneIndices = {0, 1};
    auto* container = new CAnimationContainer;
    container->animations.push_back(animation);
    container->bindings.push_back(binding);
    auto* root = new CAnimRootContainer;
    root->animationContainer = container;
    std::string error;
    // A failed ASSERT leaves only this helper. The calling test carries on and will notice the
    // absent file at its own checks.
    ASSERT_TRUE(WriteHkbFile(path.string(), "Sundermoor test", root, error)) << error;
    // The root owns the whole tree below it, so giving up this one reference lets go of the
    // container, the binding and the animation.
    root->RemoveReference();
}

// A skeleton alone, its bones named as the cases need.
void WriteNamedSkeleton(const std::filesystem::path& path, const std::vector<std::string>& names)
{
    using namespace platform::anim;
    auto* skeleton = new CAnimSkeleton;
    skeleton->name = "NamedSkeleton";
    for (size_t i = 0; i < names.size(); ++i) {
        skeleton->bones.push_back({names[i], false});
        // The bones form a single chain: each hangs on the one before it, and the first gets -1,
        // no parent. Five names give the parents -1, 0, 1, 2, 3. The mirroring test depends on
        // this shape.
        skeleton->parentIndices.push_back(int16_t(i) - 1);
        skeleton->referencePose.push_back(IdentityTransform());
    }
    auto* container = new CAnimationContainer;
    container->skeletons.push_back(skeleton);
    auto* root = new CAnimRootContainer;
    root->animationContainer = container;
    std::string error;
    ASSERT_TRUE(WriteHkbFile(path.string(), "Sundermoor test", root, error)) << error;
    root->RemoveReference();
}
} // namespace

// Game animation nodes over the null device with the install's models and
// character effect; files a case needs are written to a folder of its own.
class OrvaneAnimationNodeTest : public SceneNodeGraphicsTest
{
protected:
    // The order matters. The working folder has to be the test data before the relative Gfx paths
    // are added, and the temporary folder has to be filled with the effect before it is added in
    // turn. The scene comes last, when the resources and the animation core are in place.
    OrvaneAnimationNodeTest()
        : previousFolder(std::filesystem::current_path()),
          folder(std::filesystem::temp_directory_path() / "sundermoor_orvane_node_test")
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        AddResourceFilePath("Gfx", "*.hkb");
        // Files left by a run that was cut short would otherwise be found again under the same
        // names.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        {
            // The inner block closes the stream, so the effect is completely written to disk
            // before its folder is added as a resource path.
            std::ofstream effect(folder / "OrvanePasses.fxo");
            effect << ORVANE_NODE_PASS_EFFECT;
        }
        AddResourceFilePath(folder.string().c_str(), "*.hkb");
        AddResourceFilePath(folder.string().c_str(), "*.fxo");
        EXPECT_EQ(drawManager.InstallAnimationCore(), S_OK);
        scene.reset(CreateScene());
        auto* camera = new CCamera();
        // The camera stands 300 up and 400 back from its target, which makes the distance 500,
        // since 300² + 400² = 500². The fog test counts on that number.
        camera->SetView({0.0f, 300.0f, -400.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        scene->SetActiveCamera(scene->AddCamera(camera));
    }

    ~OrvaneAnimationNodeTest() override
    {
        // Members are destroyed only after this body has run, so the scene is let go by hand here,
        // before the folder its files came from is deleted.
        scene.reset();
        // The fog settings are shared by the whole process and not held by a node, so a test that
        // changes them would otherwise affect the next one.
        ResetDistanceFog();
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    SmartPtr<COrvaneTestNode> MakeNode(const char* model = ORVANE_NODE_TEST_BAR, const char* skeleton = nullptr,
                                       const char* effect = ORVANE_NODE_TEST_EFFECT)
    {
        // A failed Initialize is reported but the node is still returned, so a test can go on to
        // look at its log. Cases with absent model or skeleton files also pass through here and
        // are expected to initialise with S_OK.
        SmartPtr<COrvaneTestNode> node(new COrvaneTestNode(model, skeleton, effect));
        EXPECT_EQ(node->Initialize(scene.get()), S_OK);
        return node;
    }

    std::string InFolder(const char* name) const { return (folder / name).string(); }

    static float ParameterFloat(COrvaneAnimationNode& node, const char* name)
    {
        SmartPtr<IGFXEffect> effect;
        // Attach takes over the reference the getter hands out instead of adding another, so the
        // effect is released exactly once when the pointer goes out of scope.
        effect.Attach(node.GetEffectWrapper()->GetEffectObject());
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(effect->GetParameterByName(name));
        // A parameter the effect does not have reads as -1, which keeps it apart from one that was
        // really set to zero.
        float value = -1.0f;
        if (parameter) {
            parameter->GetFloat(&value);
        }
        return value;
    }

    static GFXVector4 ParameterVector(COrvaneAnimationNode& node, const char* name)
    {
        // Works like ParameterFloat; an absent parameter gives -1 in all four components.
        SmartPtr<IGFXEffect> effect;
        effect.Attach(node.GetEffectWrapper()->GetEffectObject());
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(effect->GetParameterByName(name));
        GFXVector4 value{-1.0f, -1.0f, -1.0f, -1.0f};
        if (parameter) {
            parameter->GetVector(&value);
        }
        return value;
    }

    // Filled in the initialiser list, before the constructor's body changes the working folder.
    std::filesystem::path previousFolder;
    std::filesystem::path folder;
    std::unique_ptr<CScene> scene;
};

TEST_F(OrvaneAnimationNodeTest, AnswersItsOwnFaceAndTheEngineNodes)
{
    SmartPtr<COrvaneTestNode> node = MakeNode();
    IOrvaneAnimationNode* own = nullptr;
    ASSERT_TRUE(node->QueryInterface(IID_ORVANE_ANIMATION_NODE, reinterpret_cast<void**>(&own)));
    // The cast moves the pointer to the interface's part of the object. The comparison thus proves
    // that the query returned that very part, which a plain void pointer to the node need not be.
    EXPECT_EQ(own, static_cast<IOrvaneAnimationNode*>(node.Get()));
    IAnimationNode* engine = nullptr;
    ASSERT_TRUE(node->QueryInterface(IID_ANIMATION_NODE, reinterpret_cast<void**>(&engine)));
    EXPECT_EQ(engine, static_cast<IAnimationNode*>(node.Get()));
    // One reference is held by the smart pointer and one by each successful query. Both query
    // results are raw pointers, so they have to be released by hand below.
    EXPECT_EQ(node->GetRefCount(), 3);
    own->Release();
    engine->Release();
}

TEST_F(OrvaneAnimationNodeTest, WithoutAnEffectManagerNoBoneEffectIsHung)
{
    // The running case is the character's (CharacterBoneEffectsTest): here
    // the factory cannot start an effect, says so for each entry that names
    // one, and the model carries nothing.
    SmartPtr<COrvaneTestNode> node = MakeNode();
    SmartPtr<CEffectAttachment> sparks(new CEffectAttachment());
    sparks->SetField("Attachment", "Tip");
    sparks->SetField("EffectName", "Sparks");
    SmartPtr<CEffectAttachment> smoke(new CEffectAttachment());
    smoke->SetField("EffectName", "Smoke");
    SmartPtr<CEffectAttachment> none(new CEffectAttachment());
    // Definitions are kept alive for their type lists; these have none.
    for (CEffectAttachment* attachment : {sparks.Get(), smoke.Get(), none.Get()}) {
        attachment->SetKeepAlive(0);
    }
    // The entry without an effect name stands first, which shows that it is skipped without
    // stopping the two after it. Three entries give two warnings.
    const std::vector<CEffectAttachment*> attachments = {none.Get(), sparks.Get(), smoke.Get()};
    CTestLog log;
    node->AttachEffects(scene.get(), attachments);
    EXPECT_EQ(log.Count("WARNING: CreateParticleEffectNode - failed to initialize"), 2u);
    EXPECT_EQ(node->GetAttachedNodeCount(), 0);
}

TEST_F(OrvaneAnimationNodeTest, BasicModeQueuesOnlyIdlePoseAndEquipFiles)
{
    struct SCase
    {
        const char* name;
        int32_t type;
        // How many files one QueueAnimationFile call leaves in the queue, first without and then
        // with the basic switch.
        size_t queuedNormal;
        size_t queuedBasic;
    };
    const SCase cases[] = {
        {"idle", 0, 1, 1},
        {"walk dropped", 13, 1, 0},
        {"dual wield dropped", 65, 1, 0},
        {"spear and shield idle", 72, 1, 1},
        {"mirror idle", 52, 1, 1},
    };
    CreateGameShell();
    // The test takes ownership of the shell it has just created, so the shell is destroyed when
    // the test ends, along with the mode set on it.
    std::unique_ptr<COrvaneShell> shell(GetOrvaneShell());
    ASSERT_TRUE(shell);
    // The normal round has to come first: the switch is parsed once and nothing in this test turns
    // it off again.
    for (int basic = 0; basic < 2; ++basic) {
        if (basic != 0) {
            shell->ParseCommandLine("-BASIC");
            ASSERT_TRUE(IsBasicMode());
        }
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (basic != 0 ? " (basic)" : ""));
            // Made without MakeNode, since queueing needs no Initialize. A fresh node for each
            // case keeps the counts from adding up, and the named file is never loaded here.
            SmartPtr<COrvaneTestNode> node(new COrvaneTestNode(ORVANE_NODE_TEST_BAR, nullptr, ORVANE_NODE_TEST_EFFECT));
            SmartPtr<CAnimationMotionData> motion(new CAnimationMotionData());
            node->QueueAnimationFile(c.type, 0, "Gfx\\Models\\NoSuch.hkb", 0, 1, motion.Get());
            EXPECT_EQ(node->GetQueuedAnimationFileCount(), basic != 0 ? c.queuedBasic : c.queuedNormal);
            // A queued record holds the motion data until it is loaded.
            EXPECT_EQ(motion->GetRefCount(), 1 + int32_t(node->GetQueuedAnimationFileCount()));
        }
    }
}

TEST_F(OrvaneAnimationNodeTest, QueuedAttacksGetTheirDodgeWindows)
{
    WriteBarAnimation(folder / "LateHit.hkb", 1.2f, false);
    WriteBarAnimation(folder / "EarlyHit.hkb", 0.3f, false);
    WriteBarAnimation(folder / "OwnDodge.hkb", 1.2f, false);
    WriteBarAnimation(folder / "Dodged.hkb", 1.2f, true);
    SmartPtr<COrvaneTestNode> node = MakeNode();
    // The model brings one animation of its own, at index 0. The three queued files therefore land
    // at 1, 2 and 3 in the order they were queued, and the cases below use those indices.
    ASSERT_EQ(node->GetAnimationCount(), 1u);

    SmartPtr<CAnimationMotionData> motion(new CAnimationMotionData());
    // The totals cover the whole two seconds of the animation, so 2 and 4 should read back as 1
    // and 2 per second at the end of the test.
    motion->m_Totals[0] = 2.0f;
    motion->m_Totals[2] = 4.0f;
    motion->m_Factor = 1.5f;
    node->QueueAnimationFile(17, 0, InFolder("LateHit.hkb").c_str(), 0, 7, motion.Get());
    // Three of the 31 frames cropped: the playable part starts at 2 × 3 / 31 s.
    node->QueueAnimationFile(17, 1, InFolder("EarlyHit.hkb").c_str(), 3, 1, nullptr);
    node->QueueAnimationFile(17, 2, InFolder("Dodged.hkb").c_str(), 0, 1, nullptr);
    EXPECT_EQ(node->LoadQueuedAnimationFiles(), S_OK);
    EXPECT_EQ(node->GetQueuedAnimationFileCount(), 0u);
    EXPECT_EQ(motion->GetRefCount(), 2);   // the test's and the loaded animation's
    ASSERT_EQ(node->GetAnimationCount(), 4u);
    EXPECT_EQ(node->GetAnimationLikelihood(17, 0), 7u);
    // The loaded files' bindings are driven by the model's skeleton: each
    // animation can be played.
    for (int32_t a = 1; a < 4; ++a) {
        SmartPtr<IAnimationController> controller;
        controller.Attach(node->GetAnimationController(0, a));
        EXPECT_TRUE(controller) << "animation " << a;
    }

    struct SCase
    {
        const char* name;
        uint32_t animation;
        float dodgeOn;
        float dodgeOff;
    };
    // Cropping 3 of 31 frames leaves 2 × 28 / 31 = 1.8065 s, so the playable part starts at 0.1935
    // s, and with the extra millisecond the window opens at 0.1945 s.
    const float earlyStart = 2.0f - 2.0f * (1.0f - 3.0f / 31.0f) + 0.001f;
    // The window opens half a second before the hit and lasts 0.05 s: a hit at 1.2 s gives 0.7 to
    // 0.75. A hit at 0.3 s would give -0.2, so the playable start is used instead. Dodged.hkb has
    // only an opening mark, so its closing time stays at -1.
    const SCase cases[] = {
        {"hit at 1.2 s", 1, 0.7f, 0.75f},
        {"hit at 0.3 s opens at the playable start", 2, earlyStart, earlyStart + 0.05f},
        {"own window kept", 3, 0.25f, -1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<ISkeletalAnimation> animation;
        animation.Attach(node->GetFileData()->GetAnimation(c.animation));
        ASSERT_TRUE(animation);
        float on = -1.0f;
        float off = -1.0f;
        // Exactly one mark is expected, so a file with a window of its own must not be given a
        // second one.
        EXPECT_EQ(animation->FindAnnotation("hkDodgeOn", on), 1u);
        animation->FindAnnotation("hkDodgeOff", off);
        EXPECT_NEAR(on, c.dodgeOn, 1e-5f);
        EXPECT_NEAR(off, c.dodgeOff, 1e-5f);
    }
    // The model's own animation has no hit: no window.
    SmartPtr<ISkeletalAnimation> own;
    own.Attach(node->GetFileData()->GetAnimation(0));
    EXPECT_FALSE(own->HasAnnotation("hkDodgeOn"));

    // The queued motion data reads back per second, its factor as given;
    // an animation without motion data gives zeros, an unknown one nothing.
    CAnimationMotionData rates;
    node->CalcAnimationMotionData(17, 0, &rates);
    EXPECT_FLOAT_EQ(rates.m_Rates[0], 1.0f);
    EXPECT_FLOAT_EQ(rates.m_Rates[2], 2.0f);
    EXPECT_FLOAT_EQ(rates.m_Factor, 1.5f);
    node->CalcAnimationMotionData(17, 1, &rates);
    EXPECT_FLOAT_EQ(rates.m_Rates[0], 0.0f);
    EXPECT_FLOAT_EQ(rates.m_Factor, 0.0f);
    // Marks the result with a value no calculation here produces. If it is still there afterwards,
    // the call for an unknown animation wrote nothing to the factor.
    rates.m_Factor = 9.0f;
    node->CalcAnimationMotionData(40, 0, &rates);
    EXPECT_FLOAT_EQ(rates.m_Factor, 9.0f);
}

TEST_F(OrvaneAnimationNodeTest, AnimationsEaseInOnceAndOutByType)
{
    SmartPtr<COrvaneTestNode> node = MakeNode();
    SmartPtr<ISkeletalAnimation> animation;
    animation.Attach(node->GetFileData()->GetAnimation(0));
    // ActivateAnimation looks animations up by type and index, so the model's animation is given
    // the pair 17 and 0 that the calls below ask for.
    animation->SetAnimationType(17);
    animation->SetTypeIndex(0);
    ASSERT_EQ(node->BindAllAnimations(), S_OK);
    EXPECT_EQ(node->DeactivateAllAnimations(0.5f), 1);
    // Nothing was made by asking.
    EXPECT_EQ(node->HasAnimationController(0, 0), 0);

    // Out at once, then in over a second.
    node->ActivateAnimation(17, 0, 0.0f, false);
    node->Update(0.1f);
    SmartPtr<IAnimationController> controller;
    controller.Attach(node->GetAnimationController(0, 0));
    ASSERT_TRUE(controller);
    // The status is followed through the calls: 3 once an ease out of no length has been updated,
    // 0 right after easing in is asked for, and 2 after the later deactivation over half a second.
    EXPECT_EQ(controller->GetEaseStatus(), 3);
    node->ActivateAnimation(17, 0, 1.0f, true);
    EXPECT_EQ(controller->GetEaseStatus(), 0);
    node->Update(0.25f);
    // A quarter of a one second ease must lie strictly between the ends. Only the bounds are
    // checked, so the shape of the ease curve is left open.
    const float weight = controller->GetWeight();
    EXPECT_GT(weight, 0.0f);
    EXPECT_LT(weight, 1.0f);
    // Already easing in: the ease goes on from where it is.
    node->ActivateAnimation(17, 0, 1.0f, true);
    // Starting the ease afresh would drop the weight from its present value, and starting the
    // animation afresh would set the local time back to zero. Both are checked because either one
    // would show as a jump.
    EXPECT_FLOAT_EQ(controller->GetWeight(), weight);
    EXPECT_GT(controller->GetLocalTime(), 0.0f);

    EXPECT_EQ(node->DeactivateAllAnimations(0.5f), 1);
    EXPECT_EQ(controller->GetEaseStatus(), 2);

    CTestLog log;
    node->ActivateAnimation(7, 3, 0.5f, true);
    EXPECT_EQ(log.Count("ActivateAnimation could not find animation with type 7 and index 3"), 1u);
}

TEST_F(OrvaneAnimationNodeTest, LeftBonesAreMirroredAndTheSkeletonFileIsChecked)
{
    // The position in this list is the bone index the cases use, from 0 for Root to 4 for Leg.
    WriteNamedSkeleton(folder / "Named.hkb", {"Root", "Hand_LEFT", "arm_left_upper", "hand_L", "Leg"});
    {
        // A model that carries its own skeleton and no mesh.
        CTestLog log;
        SmartPtr<COrvaneTestNode> node = MakeNode(InFolder("Named.hkb").c_str());
        EXPECT_EQ(log.Count("WARNING: File: " + InFolder("Named.hkb") + " includes a skeleton, when it should not"),
                  1u);
        EXPECT_EQ(log.Count("WARNING: File " + InFolder("Named.hkb") + " does not include mesh data"), 1u);
        EXPECT_EQ(log.Count("does not include mesh binding data"), 1u);
    }
    {
        // A node without a model file (a merged tile design of plants and
        // turned props alone) lacks nothing.
        CTestLog log;
        SmartPtr<COrvaneTestNode> node = MakeNode("");
        EXPECT_EQ(log.Count("does not include mesh data"), 0u);
    }
    CTestLog log;
    // The same file is now named as the skeleton and not as the model, so the warning about a
    // model that carries a skeleton must not appear.
    SmartPtr<COrvaneTestNode> node = MakeNode("Gfx\\Models\\NoSuchModel.hkb", InFolder("Named.hkb").c_str());
    EXPECT_EQ(log.Count("includes a skeleton"), 0u);
    EXPECT_EQ(log.Count("does not include skeleton data"), 0u);
    ASSERT_EQ(node->GetSkeletonCount(), 1u);
    struct SCase
    {
        const char* name;
        int32_t bone;
        float x;
    };
    const SCase cases[] = {
        {"no side", 0, 1.0f},
        {"LEFT in capitals", 1, -1.0f},
        {"left inside the name", 2, -1.0f},
        {"a lone L is no side", 3, 1.0f},
        {"right side", 4, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        GFXMatrix bone;
        node->GetBoneMatrix(&bone, 0, c.bone);
        // Elements 0 and 5 are the x and y scale, and mirroring turns only x. Each bone hangs on
        // the one before, yet bone 2 reads -1 below the mirrored bone 1, and bone 3 reads 1 below
        // bone 2, so the mirroring is not passed down the chain.
        EXPECT_FLOAT_EQ(bone.m[0], c.x);
        EXPECT_FLOAT_EQ(bone.m[5], 1.0f);
    }

    CTestLog missing;
    SmartPtr<COrvaneTestNode> bare = MakeNode("Gfx\\Models\\NoSuchModel.hkb", InFolder("NoSkeleton.hkb").c_str());
    EXPECT_EQ(missing.Count("WARNING: File " + InFolder("NoSkeleton.hkb") + " does not include skeleton data"), 1u);
}

TEST_F(OrvaneAnimationNodeTest, ASkinLoadedApartFromItsSkeletonIsDrawnByIt)
{
    // The sample humanoid: its skin in the model file, its skeleton in a
    // file of its own, as every unit type names them.
    CTestLog log;
    SmartPtr<COrvaneTestNode> node = MakeNode("Gfx\\Units\\Human_Male.hkb", "Gfx\\Units\\Unit_Skeleton.hkb");
    EXPECT_EQ(log.Count("WARNING: "), 0u);
    ASSERT_EQ(node->GetSkeletonCount(), 1u);
    CAnimationHKBFileData* file = node->GetFileData();
    uint32_t skins = 0;
    for (uint32_t i = 0; i < file->GetSceneDataNodeCount(); ++i) {
        SmartPtr<CAnimationSceneDataNode> data;
        data.Attach(file->GetSceneDataNode(i));
        // The cast below is valid only for this kind of node, so the kind is tested first.
        if (data && data->GetKind() == ANIMATION_SCENE_NODE_SKINNED_MESH) {
            ++skins;
            // -1 would draw the skin without the skeleton's palette.
            EXPECT_EQ(static_cast<CAnimationSceneSkinnedMeshDataNode*>(data.Get())->GetSkeletonIndex(), 0);
        }
    }
    // Without this count the test would pass on a file with no skin at all, as the check inside
    // the loop would never run.
    EXPECT_EQ(skins, 1u);
}

TEST_F(OrvaneAnimationNodeTest, MaterialIdsChooseParametersAndPasses)
{
    // The small effect written by the fixture replaces the character effect, because its alpha
    // references tell which pass was begun.
    SmartPtr<COrvaneTestNode> node = MakeNode(ORVANE_NODE_TEST_BAR, nullptr, "OrvanePasses.fxo");
    IGFXEffectTechnique* technique = node->GetGeometryTechnique(0);
    ASSERT_NE(technique, nullptr);
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();

    const float skin[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const float ignored[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    node->SetMaterialColor(MATERIAL_SKIN, skin);
    // The first id past the end and a negative one have to be ignored. The loop below reads every
    // valid id to show that neither write reached a neighbouring colour.
    node->SetMaterialColor(MATERIAL_ID_COUNT, ignored);
    node->SetMaterialColor(-1, ignored);
    for (int32_t id = 0; id < MATERIAL_ID_COUNT; ++id) {
        EXPECT_NE(node->GetMaterialColor(id)[0], 9.0f);
    }
    scene->Update(2.5f);

    struct SCase
    {
        const char* name;
        int32_t material;
        HRESULT result;
        uint32_t alphaRef;
        float colourRed;   // -1: not written by the section
    };
    // The alpha reference less 10 is the pass: 12 for the terrain blend means pass 2. The
    // scrolling material asks for a pass beyond 3, which the technique does not have, so it fails
    // and nothing is compared for it.
    const SCase cases[] = {
        {"skin in its colour", MATERIAL_SKIN, S_OK, 10, 0.25f},
        {"faction in white", MATERIAL_FACTION, S_OK, 10, 1.0f},
        {"unknown id in white", 40, S_OK, 10, 1.0f},
        {"terrain blend without a terrain texture", MATERIAL_TERRAINBLEND, S_OK, 12, -1.0f},
        {"terrain only", MATERIAL_TERRAINONLY, S_OK, 13, -1.0f},
        {"transparent", MATERIAL_TRANS, S_OK, 11, -1.0f},
        {"crest without a crest", MATERIAL_CREST, S_OK, 11, -1.0f},
        {"scrolling pass missing", MATERIAL_SCROLLTRANSMASK, E_FAIL, 0, -1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CMeshMaterial> held = MakeOrvaneTestMaterial(c.material);
        // Checks the helper first, so a material built with the wrong id is not mistaken for a
        // wrong choice of pass.
        ASSERT_EQ(held->GetMaterialID(), c.material);
        const CMeshMaterial& material = *held;
        // A colour no section writes, to tell which ones do.
        const float marker[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
        SmartPtr<IGFXEffect> effect;
        effect.Attach(node->GetEffectWrapper()->GetEffectObject());
        SmartPtr<IGFXEffectParameter> colour;
        colour.Attach(effect->GetParameterByName("fMaterialColor"));
        // The parameter lives in the effect and would keep the colour of the case before, so it is
        // marked again for each case. A section that writes no colour leaves the -1.
        colour->SetFloatArray(marker, 4);
        device->ResetCallRecords();
        ASSERT_EQ(node->BeginTechnique(technique), S_OK);
        EXPECT_EQ(node->BeginSectionPass(0, &material), c.result);
        if (c.result == S_OK) {
            // A pass of this effect sets a single render state, and the records were cleared just
            // before, so the second argument of the recorded call names the pass.
            EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_RENDER_STATE).args[1], c.alphaRef);
            EXPECT_EQ(node->EndSectionPass(0, &material), S_OK);
        } else {
            // A section whose pass never began has none to end, and the node must report that
            // rather than end some other pass.
            EXPECT_EQ(node->EndSectionPass(0, &material), E_FAIL);
        }
        node->EndTechnique(technique);
        EXPECT_FLOAT_EQ(ParameterVector(*node, "fMaterialColor").x, c.colourRed);
    }
    EXPECT_EQ(node->BeginSectionPass(0, nullptr), E_INVALIDARG);
    EXPECT_EQ(node->EndSectionPass(0, nullptr), E_INVALIDARG);

    // The outline pass draws every section with the outline technique, and
    // fails while the subclass has chosen none.
    std::unique_ptr<CMeshMaterial> skinHeld = MakeOrvaneTestMaterial(MATERIAL_SKIN);
    const CMeshMaterial& skinMaterial = *skinHeld;
    node->SetRenderPass(3);
    EXPECT_EQ(node->BeginSectionPass(0, &skinMaterial), E_FAIL);
    SmartPtr<IGFXEffect> effect;
    effect.Attach(node->GetEffectWrapper()->GetEffectObject());
    SmartPtr<IGFXEffectTechnique> outline;
    outline.Attach(effect->GetTechniqueByName("Outline"));
    node->SetOutlineTechnique(outline.Get());
    // The outline technique is begun and ended by the test itself, since BeginSectionPass only
    // opens a pass inside a technique that is already running.
    ASSERT_EQ(outline->Begin(0), S_OK);
    device->ResetCallRecords();
    EXPECT_EQ(node->BeginSectionPass(0, &skinMaterial), S_OK);
    // 30 occurs only in the Outline technique; the geometry passes set 10 to 13. The skin material
    // would otherwise have taken pass 0 and given 10.
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_RENDER_STATE).args[1], 30u);
    EXPECT_EQ(node->EndSectionPass(0, &skinMaterial), S_OK);
    outline->End();
}

TEST_F(OrvaneAnimationNodeTest, FogFollowsTheViewsSettingsAndIsZeroWhenOff)
{
    SmartPtr<COrvaneTestNode> node = MakeNode();
    AdjustDistanceFogNearPlane(0.5f);   // factors 2 and 5
    // The adjusted setting is published as the frame's fog before the node renders with it.
    PublishDistanceFogFrame();
    node->SetTransparency(0.25f);
    const float distance = 500.0f;   // the camera's to its target

    struct SCase
    {
        const char* name;
        bool fog;
        float nearPlane;
        float farPlane;
        float red;
        float maxInterpolation;
    };
    // Fog on gives 500 × 2 = 1000 for the near plane and 500 × 5 = 2500 for the far one. The order
    // of the cases counts: the second finds these values still in the effect, so its zeros prove
    // that they are written and not merely left alone.
    const SCase cases[] = {
        {"on: the camera's distance times the factors", true, 2.0f * distance, 5.0f * distance, 0.684f, 0.8f},
        {"off: all zero", false, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        node->SetFogEnabled(c.fog);
        platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
        device->BeginScene();
        node->Render(scene.get());
        device->EndScene();
        // The planes run into the thousands, where floats are coarser, so they get a wider
        // tolerance than the colour.
        EXPECT_NEAR(ParameterFloat(*node, "fFogNearPlane"), c.nearPlane, 1e-2f);
        EXPECT_NEAR(ParameterFloat(*node, "fFogFarPlane"), c.farPlane, 1e-2f);
        EXPECT_NEAR(ParameterVector(*node, "vFogColor").x, c.red, 1e-5f);
        EXPECT_FLOAT_EQ(ParameterFloat(*node, "fFogMaxInterpolation"), c.maxInterpolation);
        // The transparency is expected in both cases, so turning the fog off must not touch it.
        EXPECT_FLOAT_EQ(ParameterFloat(*node, "fTransparency"), 0.25f);
    }
}
