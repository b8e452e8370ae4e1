/*
 * Checks how a character node chooses effect techniques and passes and what it writes to the
 * shader's parameters when it draws. The fixture writes a small effect and a two-bone skeleton
 * into a temporary folder, adds that folder to the resource paths, and builds nodes over them on a
 * null graphics device that records calls. A test sets up a node, begins a section's pass, then
 * reads the recorded alpha reference to learn which pass ran, or reads a parameter back from the
 * effect. Parameters hold what was last written, so a pass or a lighting update has to come before
 * the read. The last test leaves the small effect aside and checks that the shipped one has the
 * techniques and pass counts that drawing relies on.
 */
#include "game/Graphics/CharacterGraphic.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/IMesh.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/RenderStateManager.h"
#include "game/Shell/WorldLighting.h"
#include "game/Shell/WorldTint.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/AnimScene.h"
#include "platform/anim/AnimSkeleton.h"
#include "platform/anim/HkbFile.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/game/Graphics/UnitCharacterTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
// Every pass tells itself apart by the alpha reference it sets: the
// section techniques' pass i sets 10 + i, the outline techniques 30 .. 33
// and the pewter technique's passes 40 and 41.
const char* const CHARACTER_DRAW_TEST_EFFECT_HEAD = R"(<?xml version="1.0" encoding="utf-8"?>
<Effect creator="test">
  <Parameter name="fMaterialColor" type="float" columns="4"/>
  <Parameter name="vAnimationData" type="float" columns="4"/>
  <Parameter name="LightAmbient" type="float" columns="4"/>
  <Parameter name="LightDiffuse" type="float" columns="4"/>
  <Parameter name="LightDir" type="float" columns="4"/>
  <Shader name="V" stage="vertex"><![CDATA[#version 450 core
in vec4 a_Position;
void main() { gl_Position = a_Position; }
]]></Shader>
  <Shader name="F" stage="fragment"><![CDATA[#version 450 core
uniform vec4 fMaterialColor;
uniform vec4 vAnimationData;
uniform vec4 LightAmbient;
uniform vec4 LightDiffuse;
uniform vec4 LightDir;
out vec4 o_Colour;
void main() { o_Colour = fMaterialColor * vAnimationData * LightAmbient * LightDiffuse * LightDir; }
]]></Shader>
)";

// Builds one technique whose passes differ only in their alpha reference, counting up from
// firstAlphaRef. With 40 and 2 it yields P0 setting 40 and P1 setting 41. Ranges given to
// techniques that a test must tell apart may not overlap, or the recorded value would no longer
// name one pass.
std::string CharacterDrawTestTechnique(const char* name, int firstAlphaRef, int passes)
{
    std::string text = std::string("  <Technique name=\"") + name + "\">\n";
    for (int i = 0; i < passes; ++i) {
        text += "    <Pass name=\"P" + std::to_string(i) +
                "\"><Program vertex=\"V\" fragment=\"F\"/><RenderState name=\"ALPHAREF\" value=\"" +
                std::to_string(firstAlphaRef + i) + "\"/></Pass>\n";
    }
    return text + "  </Technique>\n";
}

// The head leaves the Effect element open, so the techniques are appended after it and the closing
// tag comes last.
std::string CharacterDrawTestEffect()
{
    std::string text = CHARACTER_DRAW_TEST_EFFECT_HEAD;
    // Whatever textures the sample models name.
    for (const char* name : {"AnimationNode_Geometry_Skinning", "AnimationNode_Geometry_Skinning_Diffuse",
                             "AnimationNode_Geometry_NonSkinning", "AnimationNode_Geometry_NonSkinning_Diffuse"}) {
        // These four share the values 10 to 16, so a recorded value tells the pass but not which
        // of the four techniques was used.
        text += CharacterDrawTestTechnique(name, 10, 7);
    }
    text += CharacterDrawTestTechnique("AnimationNode_Geometry_Skinning_Pewter_WorldSpace", 40, 2);
    text += CharacterDrawTestTechnique("OutlineRenderCCWSkinned20", 30, 1);
    text += CharacterDrawTestTechnique("OutlineRenderCCWUnskinned20", 31, 1);
    text += CharacterDrawTestTechnique("OutlineRenderCWSkinned20", 32, 1);
    text += CharacterDrawTestTechnique("OutlineRenderCWUnskinned20", 33, 1);
    return text + "</Effect>\n";
}

constexpr const char* CHARACTER_DRAW_TEST_BAR = "Gfx\\Models\\TestBar.hkb";
// Written into the test folder by the fixture's constructor and found by bare name through the
// "*.hkb" resource path.
constexpr const char* CHARACTER_DRAW_TEST_HAND = "CharacterHand.hkb";

// A section's material of the id, as a mesh section carries it.
std::unique_ptr<CMeshMaterial> MakeCharacterDrawMaterial(int32_t id)
{
    using namespace platform::anim;
    // The id travels as an integer attribute inside a named group, the form from which
    // InitMaterialIDs takes it. The attribute is copied into the group and the group into the
    // source, so both must be filled in before they are pushed.
    SAnimAttribute attribute;
    attribute.name = "Tellmar3DMaterialID";
    attribute.kind = ANIM_ATTRIBUTE_INT;
    attribute.values = {id};
    SAnimAttributeGroup group;
    group.name = "Tellmar";
    group.attributes.push_back(attribute);
    auto* source = new CAnimMaterial;
    source->name = "CharacterDrawTestMaterial";
    source->attributeGroups.push_back(group);
    auto material = std::make_unique<CMeshMaterial>();
    material->InitMaterialIDs(source);
    // Gives up the reference held since creation, once the ids have been taken. The caller owns
    // only the returned mesh material.
    source->RemoveReference();
    return material;
}

// A skeleton alone whose second bone is the hand that holds items.
void WriteCharacterHandSkeleton(const std::filesystem::path& path)
{
    using namespace platform::anim;
    auto* skeleton = new CAnimSkeleton;
    skeleton->name = "HandSkeleton";
    const char* const names[] = {"root", "hand_right_Lcf"};
    for (int16_t i = 0; i < 2; ++i) {
        skeleton->bones.push_back({names[i], false});
        // Each bone's parent is the one before it: the root gets -1, meaning no parent, and the
        // hand gets 0. The hand therefore has index 1, which the held item test relies on.
        skeleton->parentIndices.push_back(int16_t(i - 1));
        skeleton->referencePose.push_back(IdentityTransform());
    }
    auto* container = new CAnimationContainer;
    container->skeletons.push_back(skeleton);
    auto* root = new CAnimRootContainer;
    root->animationContainer = container;
    std::string error;
    // A fatal assertion can only stand in a function returning void, which is why this helper
    // reports through the test and not through a result.
    ASSERT_TRUE(WriteHkbFile(path.string(), "Sundermoor test", root, error)) << error;
    root->RemoveReference();
}

// Counts the draws of what hangs on a character.
class CCountedAttachment : public CSceneNode
{
public:
    // Draws nothing and ignores the context; a caller compares the count before and after to learn
    // whether the node was reached.
    HRESULT Render(IRenderContext* /*context*/) override
    {
        ++renders;
        return S_OK;
    }
    int renders = 0;
};
} // namespace

// Characters made straight over the test effect, so that each step of the
// drawing shows in the pass it begins and the parameters it writes.
class CharacterGraphicDrawTest : public UnitCharacterTestFixture
{
protected:
    // The folder is emptied first so that files left by an interrupted run cannot take part. The
    // fixture base is already constructed here, so its draw manager can hand over the null device.
    CharacterGraphicDrawTest() : folder(std::filesystem::temp_directory_path() / "sundermoor_character_draw_test")
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        {
            // The inner block closes the stream, so the whole effect is on disk before a node can
            // load it.
            std::ofstream effect(folder / "CharacterPasses.fxo");
            effect << CharacterDrawTestEffect();
        }
        WriteCharacterHandSkeleton(folder / CHARACTER_DRAW_TEST_HAND);
        AddResourceFilePath(folder.string().c_str(), "*.fxo");
        AddResourceFilePath(folder.string().c_str(), "*.hkb");
        device = drawManager.m_Made->NullDevice();
    }

    // Lets go of the scene nodes before deleting the files they were loaded from. This body runs
    // before the base fixture is torn down, so the scene and the device still exist.
    ~CharacterGraphicDrawTest() override
    {
        ReleaseAllSceneNodes();
        std::filesystem::remove_all(folder);
    }

    // Uses EXPECT because a function that returns a value cannot hold a fatal assertion: a failed
    // Initialize is recorded and the node is still returned. Without a skeleton name the
    // constructor receives null.
    SmartPtr<CCharacterGraphic> MakeDrawn(const char* model = CHARACTER_DRAW_TEST_BAR, const char* skeleton = nullptr)
    {
        SmartPtr<CCharacterGraphic> node(new CCharacterGraphic(model, skeleton, "CharacterPasses.fxo", 1));
        EXPECT_EQ(node->Initialize(scene.get()), S_OK);
        return node;
    }

    // Reads back what the node last wrote to the effect; it does not make the node write anything.
    // Call SectionPass or SetLightingParameters first, or the value is left from an earlier step.
    GFXVector4 Parameter(CCharacterGraphic& node, const char* name) const
    {
        SmartPtr<IGFXEffect> effect;
        effect.Attach(node.GetEffectWrapper()->GetEffectObject());
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(effect->GetParameterByName(name));
        // Stays at -1 in all four components if the effect has no parameter of that name, a value
        // none of the tests expects.
        GFXVector4 value{-1.0f, -1.0f, -1.0f, -1.0f};
        if (parameter) {
            parameter->GetVector(&value);
        }
        return value;
    }

    // The alpha reference of the pass the section began; 0 when it began
    // none.
    uint32_t SectionPass(CCharacterGraphic& node, int32_t materialId, HRESULT* result = nullptr)
    {
        // The material has to outlive both the begin and the end call, which are handed its raw
        // pointer.
        std::unique_ptr<CMeshMaterial> material = MakeCharacterDrawMaterial(materialId);
        EXPECT_EQ(node.BeginTechnique(node.GetGeometryTechnique(0)), S_OK);
        // Cleared after the technique has begun, so the render state read below can only come from
        // BeginSectionPass.
        device->ResetCallRecords();
        const HRESULT begun = node.BeginSectionPass(0, material.get());
        // The second argument of the recorded call is the value set. A transparent section begins
        // pass 1 and gives 11; a refused section gives 0, which no pass in the test effect uses.
        const uint32_t alphaRef = SUCCEEDED(begun) ? device->GetCall(platform::NULL_CALL_SET_RENDER_STATE).args[1] : 0;
        // Ending a section that never began must fail as well, while the technique is ended in
        // either case so that the next call starts from a closed one.
        EXPECT_EQ(node.EndSectionPass(0, material.get()), SUCCEEDED(begun) ? S_OK : E_FAIL);
        node.EndTechnique(node.GetGeometryTechnique(0));
        if (result != nullptr) {
            *result = begun;
        }
        return alphaRef;
    }

    std::filesystem::path folder;
    platform::CNullGfxDevice* device = nullptr;
};

// For an ordinary character the pass index is the expected value less 10: skin 0, transparent 1,
// eyes 4, crest 5, scrolling 6. A figurine has just two passes, so skin and scrolling share the
// first (40) and the eyes take the second (41).
TEST_F(CharacterGraphicDrawTest, MaterialsChooseTheirPassAndAFigurineDrawsNoCrest)
{
    SmartPtr<CCharacterGraphic> node = MakeDrawn();
    // SectionPass hands this technique to BeginTechnique, so without one the cases below would say
    // nothing about materials.
    ASSERT_NE(node->GetGeometryTechnique(0), nullptr);
    struct SCase
    {
        const char* name;
        int32_t pewter;
        int32_t material;
        HRESULT result;
        uint32_t alphaRef;
    };
    const SCase cases[] = {
        {"skin coloured", 0, MATERIAL_SKIN, S_OK, 10},
        {"faction coloured", 0, MATERIAL_FACTION, S_OK, 10},
        {"terrain blend as any other", 0, MATERIAL_TERRAINBLEND, S_OK, 10},
        {"transparent", 0, MATERIAL_TRANS, S_OK, 11},
        {"eyes", 0, MATERIAL_EYES, S_OK, 14},
        {"crest", 0, MATERIAL_CREST, S_OK, 15},
        {"scrolling", 0, MATERIAL_SCROLLTRANSMASK, S_OK, 16},
        {"water scrolls", 0, MATERIAL_WATER, S_OK, 16},
        {"pewter skin", 1, MATERIAL_SKIN, S_OK, 40},
        {"pewter scrolling", 1, MATERIAL_SCROLLTRANSMASK, S_OK, 40},
        {"pewter eyes", 1, MATERIAL_EYES, S_OK, 41},
        {"pewter crest not drawn", 1, MATERIAL_CREST, E_FAIL, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One node serves all the cases, so the pewter state is set anew for each. SectionPass
        // asks for the geometry technique on every call and so picks up the change.
        node->SetPewter(c.pewter);
        HRESULT result = E_FAIL;
        EXPECT_EQ(SectionPass(*node, c.material, &result), c.alphaRef);
        EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(node->BeginSectionPass(0, nullptr), E_INVALIDARG);
}

TEST_F(CharacterGraphicDrawTest, ColoursPulseTowardTheCurrentEntry)
{
    SmartPtr<CCharacterGraphic> node = MakeDrawn();
    const float skin[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    node->SetMaterialColor(MATERIAL_SKIN, skin);
    SectionPass(*node, MATERIAL_SKIN);
    EXPECT_FLOAT_EQ(Parameter(*node, "fMaterialColor").y, 0.4f);
    // Halfway to the entry's colour, alpha included.
    node->AddColorPulse(9, 1.0f, 0.0f, 0.0f, 0.5f);
    // The pulse amount is rate times elapsed time here: 5 * 0.09 = 0.45.
    node->SetColorPulseRate(5.0f);
    node->Update(0.09f);
    ASSERT_FLOAT_EQ(node->GetPulseAmount(), 0.45f);
    // The colour is written when a section's pass begins, so the section has to be begun again
    // before the pulse shows in the parameter.
    SectionPass(*node, MATERIAL_SKIN);
    const GFXVector4 pulsed = Parameter(*node, "fMaterialColor");
    // Each channel moves 0.45 of the way from the skin colour to the entry: red from 0.2 to 0.56,
    // green from 0.4 to 0.22, alpha from 1 to 0.775.
    EXPECT_FLOAT_EQ(pulsed.x, 0.2f + 0.45f * 0.8f);
    EXPECT_FLOAT_EQ(pulsed.y, 0.4f - 0.45f * 0.4f);
    EXPECT_FLOAT_EQ(pulsed.w, 1.0f - 0.45f * 0.5f);
    // Sections of their textures' own colour do not pulse.
    SectionPass(*node, MATERIAL_FACTION);
    EXPECT_FLOAT_EQ(Parameter(*node, "fMaterialColor").x, 1.0f);
}

TEST_F(CharacterGraphicDrawTest, TheEyesShutAndOpenWithTheBlink)
{
    SmartPtr<CCharacterGraphic> node = MakeDrawn();
    // Begins an eye section, which writes the animation data, and returns it. The z component
    // carries the eye frame: 2 open, 1 half, 0 shut.
    auto eyeFrame = [&]() {
        SectionPass(*node, MATERIAL_EYES);
        return Parameter(*node, "vAnimationData");
    };
    EXPECT_FLOAT_EQ(eyeFrame().y, 3.0f);
    std::vector<float> frames;
    // Steps until the blink state first changes, then records a frame per step until there are
    // five. A step of 0.09 s is longer than the 0.05 s a blink state lasts, so each step shows the
    // next frame. The limit of 200 steps ends the loop if no blink ever comes, and the comparison
    // then fails on the missing frames.
    for (int step = 0; step < 200 && frames.size() < 5; ++step) {
        const int32_t before = node->GetBlinkState();
        node->Update(0.09f);
        if (node->GetBlinkState() != before || !frames.empty()) {
            frames.push_back(eyeFrame().z);
        }
    }
    // Open, then three sixtieths of a second each: half, shut, half, open.
    const std::vector<float> expected = {1.0f, 0.0f, 1.0f, 2.0f, 2.0f};
    EXPECT_EQ(frames, expected);
    // Without blinking, and for a figurine, the eyes stay open.
    while (node->GetBlinkState() != 2) {
        // State 0 is waited out in long steps; after that, steps of a sixtieth of a second are
        // shorter than a state, so the shut state, 2, cannot be jumped over.
        node->Update(node->GetBlinkState() == 0 ? 0.09f : 1.0f / 60.0f);
    }
    node->SetBlinkEnabled(0);
    EXPECT_FLOAT_EQ(eyeFrame().z, 2.0f);
    // No time passes between these calls. Switching blinking off only hides the frame, and the
    // node is still in its shut state when it is switched on again.
    node->SetBlinkEnabled(1);
    EXPECT_FLOAT_EQ(eyeFrame().z, 0.0f);
    node->SetPewter(1);
    EXPECT_FLOAT_EQ(eyeFrame().z, 2.0f);
}

// The expected value is 30, plus 1 for a rigid model, plus 2 for one that is not mirrored: a plain
// crate gives 33, a mirrored one 31. Mirrored models thus take the CCW techniques and the others
// the CW ones.
TEST_F(CharacterGraphicDrawTest, TheOutlineWindsTheOtherWayForAMirroredModel)
{
    struct SCase
    {
        const char* name;
        const char* model;
        int32_t mirrored;
        uint32_t alphaRef;
    };
    const SCase cases[] = {
        {"mirrored skinned", CHARACTER_DRAW_TEST_BAR, 1, 30},
        {"skinned", CHARACTER_DRAW_TEST_BAR, 0, 32},
        {"mirrored rigid", CRATE, 1, 31},
        {"rigid", CRATE, 0, 33},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CCharacterGraphic> node = MakeDrawn(c.model);
        node->SetMirrored(c.mirrored);
        node->SetRenderPass(3);
        std::unique_ptr<CMeshMaterial> skin = MakeCharacterDrawMaterial(MATERIAL_SKIN);
        // In render pass 3 the test passes no technique; the node finds the outline technique
        // itself, from the model and the mirroring.
        ASSERT_EQ(node->BeginTechnique(nullptr), S_OK);
        device->ResetCallRecords();
        EXPECT_EQ(node->BeginSectionPass(0, skin.get()), S_OK);
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_RENDER_STATE).args[1], c.alphaRef);
        EXPECT_EQ(node->EndSectionPass(0, skin.get()), S_OK);
        EXPECT_EQ(node->EndTechnique(nullptr), S_OK);
    }
}

TEST_F(CharacterGraphicDrawTest, TextureSetsAndALightMapNameTheTechnique)
{
    SmartPtr<CCharacterGraphic> node = MakeDrawn();
    SmartPtr<IMesh> mesh;
    mesh.Attach(node->GetFileData()->GetMesh(0));
    ASSERT_TRUE(mesh);
    SmartPtr<IMeshSection> section;
    section.Attach(mesh->GetSection(0));
    ASSERT_TRUE(section && section->GetMaterial() != nullptr);
    // The set is registered under the id that section 0 really has, since a set for another
    // material would not affect this mesh's suffix.
    const int32_t id = section->GetMaterial()->GetMaterialID();
    ASSERT_LT(id, MATERIAL_ID_COUNT);
    std::string suffix = "unchanged";
    // Without a set the engine names the technique from the mesh's textures.
    EXPECT_EQ(node->GetTechniqueSuffix(0, suffix), E_FAIL);
    node->SetMaterialTextureSet(id, "Gfx/Models/Walker_Skin.png");
    EXPECT_EQ(node->GetTechniqueSuffix(0, suffix), S_OK);
    EXPECT_EQ(suffix, "_Diffuse");
    node->SetLightMapName("Gfx/Models/Tree_Bark.png");
    // The string still holds "_Diffuse" from the call before, so the result shows that the suffix
    // is replaced and not appended to.
    EXPECT_EQ(node->GetTechniqueSuffix(0, suffix), S_OK);
    EXPECT_EQ(suffix, "_Diffuse_LightMap");
    // A set whose file is missing is no set.
    node->SetMaterialTextureSet(id, "Gfx/Models/NoSuchSkin.png");
    // The light map name is still set at this point, so a light map without a usable texture set
    // does not name a technique.
    EXPECT_EQ(node->GetTechniqueSuffix(0, suffix), E_FAIL);
}

TEST_F(CharacterGraphicDrawTest, AFigurineIsLitByItsColoursAndTheWorldGivesTheDirection)
{
    SDefVector3 world;
    GetDefaultWorldLightDir(world);
    // The node's own direction has an x of 0, so a world direction with x 0 would make the first
    // two cases indistinguishable.
    ASSERT_NE(world.x, 0.0f);
    struct SCase
    {
        const char* name;
        int32_t pewter;
        int32_t own;
        float diffuseRed;
        float directionX;
    };
    const SCase cases[] = {
        {"the node's light from the world's direction", 0, 0, 0.6f, world.x},
        {"own lighting keeps its direction", 0, 1, 0.6f, 0.0f},
        {"a figurine in its second colour", 1, 0, 0.25f, world.x},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CCharacterGraphic> node = MakeDrawn();
        // Each possible source gets its own red value, so one component tells them apart: 0.6 is
        // the node's diffuse light, 0.25 its second colour.
        node->SetLightDiffuse(0.6f, 0.6f, 0.6f, 1.0f);
        node->SetLightDirection(0.0f, 0.0f, -1.0f, 1.0f);
        node->SetColor1(0.1f, 0.2f, 0.3f, 1.0f);
        node->SetColor2(0.25f, 0.5f, 0.75f, 1.0f);
        node->SetPewter(c.pewter);
        node->SetOwnLighting(c.own);
        // Writes the light parameters directly, so no technique or pass has to be begun before
        // they are read.
        node->SetLightingParameters(scene.get());
        EXPECT_FLOAT_EQ(Parameter(*node, "LightDiffuse").x, c.diffuseRed);
        EXPECT_FLOAT_EQ(Parameter(*node, "LightDir").x, c.directionX);
        if (c.pewter != 0) {
            // The figurine's ambient light comes from its first colour, blended with the world's
            // tint; the y component is compared with the blend's green.
            EXPECT_FLOAT_EQ(Parameter(*node, "LightAmbient").y, BlendWithWorldTint(0.1f, 0.2f, 0.3f, 1.0f).g);
        }
    }
}

TEST_F(CharacterGraphicDrawTest, AHeldItemTakesTheHandUntilItIsPutAway)
{
    // The crate is given the separate two-bone skeleton, so the node has a hand at bone 1 to hold
    // items with.
    SmartPtr<CCharacterGraphic> node = MakeDrawn(CRATE, CHARACTER_DRAW_TEST_HAND);
    SmartPtr<CCountedAttachment> carried(new CCountedAttachment());
    CRenderStateManager* states = GetRenderStateManager();
    // Asks the node to draw the attachment on the given bone and tells whether it did, by the
    // change in the attachment's count.
    auto drawnOn = [&](int32_t bone) {
        const int before = carried->renders;
        node->RenderAttachedNode(scene.get(), carried.Get(), 0, bone, -1, GFXMatrix{}, states);
        return carried->renders > before;
    };
    // Shows that the hand draws its attachment while nothing is held; otherwise the refusal below
    // would prove nothing.
    EXPECT_TRUE(drawnOn(1));
    node->SetHeldItem(0);
    ASSERT_EQ(node->GetHeldBone(), 1);
    EXPECT_FALSE(drawnOn(1));
    // Only the holding bone is blocked: the same attachment on the root is still drawn.
    EXPECT_TRUE(drawnOn(0));
    // Without a held-item batch the item is simply not drawn.
    EXPECT_EQ(node->RenderAttachedNodes(scene.get()), S_OK);
    // Kind 1 is no item: nothing changes.
    node->SetHeldItem(1);
    EXPECT_EQ(node->GetHeldItem(), 0);
    EXPECT_FALSE(drawnOn(1));
    // Kind 2 frees the hand again, so what hangs on bone 1 is drawn as at the start.
    node->SetHeldItem(2);
    EXPECT_TRUE(drawnOn(1));
}

// The other tests run on their own effect and would not notice a change in the shipped one. The
// pass counts here match theirs: 7 for the section techniques, 2 for pewter and 1 for the
// outlines.
TEST_F(CharacterGraphicDrawTest, TheShippedEffectHasTheCharactersTechniques)
{
    SmartPtr<CCharacterGraphic> node = Make();
    ASSERT_TRUE(node);
    SmartPtr<IGFXEffect> effect;
    effect.Attach(node->GetEffectWrapper()->GetEffectObject());
    ASSERT_TRUE(effect);
    const struct
    {
        const char* name;
        uint32_t passes;
    } techniques[] = {
        {"AnimationNode_Geometry_NonSkinning_Pewter_WorldSpace", 2},
        {"AnimationNode_Geometry_NonSkinning_Pewter_TangentSpace", 2},
        {"AnimationNode_Geometry_Skinning_Pewter_WorldSpace", 2},
        {"AnimationNode_Geometry_Skinning_Pewter_TangentSpace", 2},
        {"OutlineRenderCCWSkinned20", 1},
        {"OutlineRenderCCWUnskinned20", 1},
        {"OutlineRenderCWSkinned20", 1},
        {"OutlineRenderCWUnskinned20", 1},
        {"AnimationNode_Geometry_Skinning_Diffuse", 7},
        // What the sample models' materials (diffuse, specular and normal
        // textures) and a light-mapped character ask for.
        {"AnimationNode_Geometry_Skinning_DiffuseSpecularNormal", 7},
        {"AnimationNode_Geometry_NonSkinning_DiffuseSpecularNormal", 7},
        {"AnimationNode_Geometry_Skinning_Diffuse_LightMap", 7},
        {"AnimationNode_Geometry_NonSkinning_Normal", 7},
    };
    for (const auto& t : techniques) {
        SCOPED_TRACE(t.name);
        SmartPtr<IGFXEffectTechnique> technique;
        technique.Attach(effect->GetTechniqueByName(t.name));
        // Stops the test at the first missing technique, since the pass count below is read
        // through this pointer.
        ASSERT_TRUE(technique);
        EXPECT_EQ(technique->GetPassCount(), t.passes);
    }
}
