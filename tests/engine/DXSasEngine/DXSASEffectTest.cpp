/*
 * Tests how an effect's parameters, textures and global script are loaded from its annotations and
 * semantics, and how values set by UI name reach the effect. Most tests wrap an effect object in a
 * CEffectWrapper, make a CDXSASEffect over it and call one loading step directly; only the failure
 * test goes through Init. Values are set through the CDXSASEffect and read back from the wrapped
 * effect's own parameters, so a check covers the whole way. Refusals are recognised by the
 * returned 0 or E_FAIL together with the text collected by CTestLog. The last two tests run the
 * same steps on effect files from the test data directory.
 */
#include "engine/DXSasEngine/DXSASEffect.h"

#include "engine/DXSasEngine/DXSASParamInfo.h"
#include "engine/DXSasEngine/DXSASTexture.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXTexture.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/TestPaths.h"
#include "tests/engine/DXSasEngine/DXSASTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Tunable parameters of every form, with and without bounds.
const char* const DXSAS_TUNABLES = R"(
  <Parameter name="WVP" type="float" rows="4" columns="4" semantic="WorldViewProjection"/>
  <Parameter name="Custom" type="float" semantic="MyOwnSemantic"/>
  <Parameter name="Pixel" type="float" columns="2" semantic="ViewportPixelSize"/>
  <Parameter name="Amount" type="float" value="0.5">
    <Annotation name="UIName" type="string" value="Amount"/>
    <Annotation name="UIMin" type="float" value="0"/>
    <Annotation name="UIMax" type="float" value="1"/>
  </Parameter>
  <Parameter name="Free" type="float">
    <Annotation name="uiname" type="string" value="Free"/>
    <Annotation name="uimax" type="float" value="10"/>
  </Parameter>
  <Parameter name="Tint" type="float" columns="3" value="0 0 0">
    <Annotation name="UIName" type="string" value="Tint"/>
    <Annotation name="UIMax" type="float" columns="3" value="1 1 1"/>
  </Parameter>
  <Parameter name="Pair" type="float" columns="2">
    <Annotation name="UIName" type="string" value="Pair"/>
  </Parameter>
  <Parameter name="Sky" type="textureCUBE">
    <Annotation name="UIWidget" type="string" value="Color"/>
    <Annotation name="UIName" type="string" value="Sky"/>
  </Parameter>
  <Parameter name="Twin1" type="float">
    <Annotation name="UIName" type="string" value="Twin"/>
  </Parameter>
  <Parameter name="Twin2" type="float">
    <Annotation name="UIName" type="string" value="Twin"/>
  </Parameter>
  <Parameter name="Plain" type="float"/>)";

// Keeps the wrapper of the effect under test beside the engine, so that a test can set a value
// through the CDXSASEffect and read it from the effect object.
class DXSASEffectTest : public DXSASTestBase
{
protected:
    // Makes an effect from the given elements and runs only the parameter step on it, without
    // textures or script. The expected result is 1 for success and 0 for a refused parameter; the
    // CDXSASEffect is returned in both cases. Each call replaces m_Wrapper, so Value reads from
    // the effect loaded last.
    SmartPtr<CDXSASEffect> LoadParameters(const std::string& body, int expected = 1)
    {
        m_Wrapper = MakeEffect(body);
        SmartPtr<CDXSASEffect> effect;
        // The Create and Get calls here hand over a reference, so the result is attached;
        // assigning it in the usual way would add a second one that nobody releases.
        effect.Attach(CreateDXSASEffect(m_Wrapper.Get()));
        SmartPtr<IGFXEffect> object;
        object.Attach(m_Wrapper->GetEffectObject());
        EXPECT_EQ(effect->LoadParameters(object.Get(), m_Engine.Get()), expected);
        return effect;
    }

    // Reads from the wrapped effect and not from the CDXSASEffect, so it shows what was really
    // written there.
    float Value(const char* name)
    {
        float value = 0.0f;
        Parameter(m_Wrapper.Get(), name)->GetFloat(&value);
        return value;
    }

    SmartPtr<CEffectWrapper> m_Wrapper;
};

// Answers -1 when there is no parameter at the index. GetParamInfo hands over a reference, which
// the SmartPtr releases on return.
int32_t DXSASSemanticOf(CDXSASEffect& effect, uint32_t index)
{
    SmartPtr<CDXSASParamInfo> info;
    info.Attach(effect.GetParamInfo(index));
    return info ? info->GetSemantic() : -1;
}
} // namespace

TEST_F(DXSASEffectTest, ParametersGetTheirSemanticsAndTunableData)
{
    SmartPtr<CDXSASEffect> effect = LoadParameters(DXSAS_TUNABLES);
    // Indices follow the order in the text: WVP is 0, Custom 1, Pixel 2, Amount 3, Free 4, Tint 5,
    // Pair 6, Sky 7, Twin1 8, Twin2 9 and Plain 10. A parameter added in the middle shifts the
    // indices used below.
    ASSERT_EQ(effect->GetParameterCount(), 11u);
    EXPECT_EQ(DXSASSemanticOf(*effect, 0), 18);              // worldviewprojection
    EXPECT_EQ(DXSASSemanticOf(*effect, 1), DXSAS_SEMANTIC_NONE);   // unknown: loads unchecked
    EXPECT_EQ(DXSASSemanticOf(*effect, 10), DXSAS_SEMANTIC_NONE);  // none at all
    // The span does not own what it shows, so the effect has to stay alive while it is read.
    std::span<const SmartPtr<CDXSASParamInfo>> pixels;
    ASSERT_EQ(effect->GetViewportPixelSizeParameters(pixels), 1);
    ASSERT_EQ(pixels.size(), 1u);
    EXPECT_STREQ(pixels[0]->PeekParameter()->GetName(), "Pixel");
    // The parameters with a UI name: Amount, Free, Tint, Pair, Sky and both Twins. Sharing a name
    // does not merge the Twins into one entry.
    EXPECT_EQ(effect->GetUIParameterCount(), 7u);
    SmartPtr<CDXSASParamInfo> sky;
    sky.Attach(effect->GetParamInfo(7));
    // The widget comes from the annotation alone; that Sky is a cube texture and not a colour does
    // not matter.
    EXPECT_EQ(sky->GetWidget(), DXSAS_UIWIDGET_COLOR);
    // One past the last index gives null, not an error, so there is nothing to release.
    EXPECT_EQ(effect->GetParamInfo(11), nullptr);
}

TEST_F(DXSASEffectTest, AParameterThatFailsItsSemanticsTypeCheckStopsTheLoading)
{
    CTestLog log;
    // The World semantic does not accept a single row of three floats, so the whole load answers
    // 0, not just this parameter.
    LoadParameters("<Parameter name=\"Flat\" type=\"float\" columns=\"3\" semantic=\"World\"/>", 0);
    EXPECT_EQ(log.Count("CDXSASEffect ERROR: Failed to load parameters because parameter Flat failed type-checking"),
              1u);
    // A viewport size must have two columns: four are refused, not just
    // left out of the viewport-size parameters.
    LoadParameters("<Parameter name=\"Wide\" type=\"float\" columns=\"4\" semantic=\"viewportpixelsize\"/>", 0);
    // The semantic is written in lower case here and in mixed case in DXSAS_TUNABLES, and it is
    // recognised in both. The log still holds the lines of the first load, so the count relies on
    // the parameter's name.
    EXPECT_EQ(log.Count("because parameter Wide failed type-checking"), 1u);
}

TEST_F(DXSASEffectTest, UIValuesRespectTheirBounds)
{
    SmartPtr<CDXSASEffect> effect = LoadParameters(DXSAS_TUNABLES);
    // Bounds are inclusive: Amount runs from 0 to 1, and 1 itself is accepted.
    EXPECT_EQ(effect->SetUIParameterValue("Amount", 1.0f), 1);
    EXPECT_FLOAT_EQ(Value("Amount"), 1.0f);
    {
        // This log lives only in the inner block, so the one made further down starts its counts
        // afresh.
        CTestLog log;
        EXPECT_EQ(effect->SetUIParameterValue("Amount", 1.5f), 0);
        EXPECT_EQ(log.Count("SetUIParameterValue could not set parameter Amount to 1.500000 because Amount has a "
                            "maximum allowed value of 1.000000"),
                  1u);
        EXPECT_FLOAT_EQ(Value("Amount"), 1.0f);
        EXPECT_EQ(effect->SetUIParameterValue("Amount", -0.5f), 0);
        EXPECT_EQ(log.Count("minimum allowed value of 0.000000"), 1u);
        // A name that no parameter carries is a failure with a log line of its own, different from
        // a value out of bounds.
        EXPECT_EQ(effect->SetUIParameterValue("Nothing", 0.5f), 0);
        EXPECT_EQ(log.Count("SetUIParameterValue could not find parameter with UI Name Nothing"), 1u);
    }
    // Without "uimin" there is no lower bound.
    EXPECT_EQ(effect->SetUIParameterValue("Free", -5.0f), 1);
    // Free spells its annotations in lower case, uiname and uimax, and is still found by its UI
    // name.
    EXPECT_FLOAT_EQ(Value("Free"), -5.0f);

    CTestLog log;
    // Vectors are checked component by component. Only y is too large, 2 against 1, but the whole
    // value is refused.
    EXPECT_EQ(effect->SetUIParameterValue("Tint", GFXVector3{0.5f, 2.0f, 0.5f}), 0);
    EXPECT_EQ(log.Count("could not set parameter Tint to (0.500000, 2.000000, 0.500000) because Tint has a maximum "
                        "allowed value of (1.000000, 1.000000, 1.000000)"),
              1u);
    // A colour has four components and Tint three columns: red, green and blue are stored and
    // alpha is dropped. Each of the three lies under its maximum of 1.
    EXPECT_EQ(effect->SetUIParameterValue("Tint", GFXColorValue{0.25f, 0.5f, 0.75f, 1.0f}), 1);
    float tint[3] = {};
    Parameter(m_Wrapper.Get(), "Tint")->GetFloatArray(tint, 3);
    EXPECT_FLOAT_EQ(tint[2], 0.75f);
    // Two columns are too few for a colour. This is refused for its size, before any bound could
    // matter, since Pair has none.
    EXPECT_EQ(effect->SetUIParameterValue("Pair", GFXColorValue{1, 1, 1, 1}), 0);
    EXPECT_EQ(log.Count("SetUIParameterValue failed because type and size of parameter were invalid"), 1u);
    // A cube texture parameter takes no texture this way, and that is no failure.
    EXPECT_EQ(effect->SetUIParameterValue("Sky", static_cast<CTextureWrapper*>(nullptr)), 1);
    // Of two parameters with one UI name the first is set.
    EXPECT_EQ(effect->SetUIParameterValue("Twin", 3.0f), 1);
    EXPECT_FLOAT_EQ(Value("Twin1"), 3.0f);
    // Twin2 keeps its initial 0, so the search ends at the first match.
    EXPECT_FLOAT_EQ(Value("Twin2"), 0.0f);
}

TEST_F(DXSASEffectTest, InitFailuresReleaseWhatWasLoaded)
{
    // Added to each body so that the effect has a technique and a pass, which leaves the global
    // script as the cause of the failure.
    const std::string pass = R"(<Technique name="Main"><Pass name="p0"/></Technique>)";
    struct SCase
    {
        const char* name;
        std::string body;
        const char* line;
    };
    // The first case has a script that is found but refused, the second a global parameter with no
    // Script annotation, the third no global parameter at all. The last two give the same message.
    // The semantic is written in capitals in one case and in mixed case in another, and both are
    // recognised.
    const SCase cases[] = {
        {"global script that does not parse",
         "<Parameter name=\"Global\" type=\"float\" semantic=\"STANDARDSGLOBAL\" value=\"0.9\">"
         "<Annotation name=\"Script\" type=\"string\" value=\"Technique=Main;\"/></Parameter>" + pass,
         "CDXSASEffect ERROR: Failed to parse global script:\nTechnique=Main;"},
        {"global parameter without a script",
         "<Parameter name=\"Global\" type=\"float\" semantic=\"StandardsGlobal\" value=\"0.8\"/>" + pass,
         "CDXSASEffect ERROR: Failed to find STANDARDSGLOBAL entry point in LoadScript"},
        {"no global parameter", "<Parameter name=\"Plain\" type=\"float\"/>" + pass,
         "CDXSASEffect ERROR: Failed to find STANDARDSGLOBAL entry point in LoadScript"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        m_Wrapper = MakeEffect(c.body);
        SmartPtr<CDXSASEffect> effect;
        effect.Attach(CreateDXSASEffect(m_Wrapper.Get()));
        // Two lines are logged for one failure: the particular cause and then the general one from
        // Init.
        EXPECT_EQ(effect->Init(m_Engine.Get()), E_FAIL);
        EXPECT_EQ(log.Count(c.line), 1u);
        EXPECT_EQ(log.Count("CDXSASEffect ERROR: Init failed while loading script information"), 1u);
        // Each body declares a parameter, so a count of 0 means that the failed Init left none of
        // them behind.
        EXPECT_EQ(effect->GetParameterCount(), 0u);
        EXPECT_EQ(effect->GetScriptClass(), 0);
    }

    CTestLog log;
    // This wrapper exists but has no effect object set, unlike the null wrapper of orphan below.
    // Both make Init fail, but only the null one is reported.
    SmartPtr<CEffectWrapper> unloaded(new CEffectWrapper());
    SmartPtr<CDXSASEffect> waiting;
    waiting.Attach(CreateDXSASEffect(unloaded.Get()));
    EXPECT_EQ(waiting->Init(m_Engine.Get()), E_FAIL);   // quietly: the retry task tries again
    SmartPtr<CDXSASEffect> orphan;
    orphan.Attach(CreateDXSASEffect(nullptr));
    EXPECT_EQ(orphan->Init(m_Engine.Get()), E_FAIL);
    // Counts every error line since the log was made. The single one belongs to orphan, which
    // proves that waiting logged none.
    EXPECT_EQ(log.Count("ERROR"), 1u);
    EXPECT_EQ(log.Count("CDXSASEffect ERROR: Init failed because effect wrapper was NULL"), 1u);
}

TEST_F(DXSASEffectTest, TextureParametersGetTexturesBoundToThem)
{
    m_Wrapper = MakeEffect(R"(
  <Parameter name="Scene" type="texture2D" semantic="RenderColorTarget">
    <Annotation name="ViewportRatio" type="float" value="0.5"/>
  </Parameter>
  <Parameter name="Depth" type="texture" semantic="RenderDepthStencilTarget"/>
  <Parameter name="Plain" type="float"/>)");
    SmartPtr<CDXSASEffect> effect;
    effect.Attach(CreateDXSASEffect(m_Wrapper.Get()));
    SmartPtr<IGFXEffect> object;
    object.Attach(m_Wrapper->GetEffectObject());
    ASSERT_EQ(effect->LoadTextures(object.Get(), m_Engine.Get()), 1);
    // Scene and Depth; the float parameter has no texture semantic and is passed over without
    // failing the load.
    ASSERT_EQ(effect->GetTextureCount(), 2u);
    SmartPtr<CDXSASTexture> scene;
    scene.Attach(effect->FindTextureForParameter(Parameter(m_Wrapper.Get(), "Scene").Get()));
    ASSERT_TRUE(scene);
    // The ratio of 0.5 is applied to the viewport's width: 0.5 * 1024 = 512.
    EXPECT_FLOAT_EQ(scene->GetWidth(), 512.0f);
    // A parameter without a texture gives null, which the caller has to expect.
    EXPECT_EQ(effect->FindTextureForParameter(Parameter(m_Wrapper.Get(), "Plain").Get()), nullptr);
    // The depth target binds no texture: the chain of binds stops there.
    EXPECT_EQ(effect->BindTextures(), E_FAIL);
    // Scene is declared before Depth, so it was bound before the chain stopped, and E_FAIL does
    // not undo it.
    IGFXTexture* bound = nullptr;
    Parameter(m_Wrapper.Get(), "Scene")->GetTexture(&bound);
    EXPECT_NE(bound, nullptr);
    // GetTexture adds a reference that has to be released. The test for null keeps a failed
    // expectation from turning into a crash.
    if (bound != nullptr) {
        bound->Release();
    }
}

TEST_F(DXSASEffectTest, TheInstallsEffectChainsBindEveryTextureAgainBeforeTheDepthTarget)
{
    // A lost device takes the targets' textures away; the run after it binds
    // the effect's textures again in order and stops at the depth target, so
    // each chain must list every other texture before it.
    struct SCase
    {
        const char* file;
        std::vector<const char*> textures;
    };
    const SCase cases[] = {
        {"Gfx/fx/fxo/Blur.fxo", {"SceneTexture", "HalfTexture"}},
        {"Gfx/fx/fxo/Sepia.fxo", {"SceneTexture", "ToneTexture"}},
        {"Gfx/gfx/fx/fxo/post_bloom.fxo", {"SceneTexture", "BrightTexture", "BlurTexture"}},
        {"Gfx/gfx/fx/fxo/post_hdr.fxo", {"SceneTexture", "GlowTexture", "GlowBlurTexture"}},
        {"Gfx/gfx/fx/fxo/post_radialblur.fxo", {"SceneTexture"}},
        {"Gfx/gfx/fx/fxo/post_camerashake.fxo", {"SceneTexture"}},
        {"Gfx/gfx/fx/fxo/post_sepia.fxo", {"SceneTexture"}},
        {"Gfx/gfx/fx/fxo/QuillaneMap_EdgeDetect.fxo", {"EdgeTexture", "MapTexture", "InkedTexture"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (std::filesystem::path(GetTestDataDir()) / c.file).string();
        IGFXEffect* made = nullptr;
        // An ASSERT ends the whole test, so a file that cannot be loaded also keeps the files
        // after it from being checked.
        ASSERT_EQ(CreateGFXEffectFromFile(device, &made, path.c_str(), nullptr, 0), S_OK);
        SmartPtr<CEffectWrapper> wrapper(new CEffectWrapper());
        wrapper->SetName(path);
        wrapper->SetEffect(made);
        // The wrapper holds its own reference by now, so the one from the creation can go.
        made->Release();
        SmartPtr<CDXSASEffect> effect;
        effect.Attach(CreateDXSASEffect(wrapper.Get()));
        SmartPtr<IGFXEffect> object;
        object.Attach(wrapper->GetEffectObject());
        ASSERT_EQ(effect->LoadTextures(object.Get(), m_Engine.Get()), 1);
        // Takes the textures away as a lost device would. Loading may already have bound them, so
        // without this step the check below would not show that BindTextures did it.
        for (const char* name : c.textures) {
            Parameter(wrapper.Get(), name)->SetTexture(nullptr);
        }
        // The result is ignored on purpose: the chain ends in a failure at the depth target, and
        // what counts is which textures were bound before that.
        effect->BindTextures();
        for (const char* name : c.textures) {
            IGFXTexture* bound = nullptr;
            Parameter(wrapper.Get(), name)->GetTexture(&bound);
            // A texture listed after the depth target would still be null here, and its name
            // appears in the message.
            EXPECT_NE(bound, nullptr) << name;
            if (bound != nullptr) {
                bound->Release();
            }
        }
    }
}

TEST_F(DXSASEffectTest, TheWorldMapViewsValuesReachTheInstallsEffects)
{
    // The world map view sets these by UI name, at the ends of its ranges:
    // a name the file lacks, or a bound that refuses the view's value,
    // would leave the effect at its file's value without a sign on screen.
    enum class EKind
    {
        Bool,
        Float,
        Float3,
        Colour,
        Texture,
    };
    struct SCase
    {
        const char* file;
        // The name the view sets by and the parameter's own name can differ, as with "Blur Width"
        // and BlurWidth. The value is set through the first and read back through the second.
        const char* ui;
        const char* parameter;
        EKind kind;
        // The kind decides how many entries are used: one for Bool and Float, three for Float3,
        // four for Colour, none for Texture. Entries left out of the braces are zero.
        float value[4];
    };
    const char* const blur = "Gfx/gfx/fx/fxo/post_radialblur.fxo";
    const char* const bloom = "Gfx/gfx/fx/fxo/post_bloom.fxo";
    const char* const hdr = "Gfx/gfx/fx/fxo/post_hdr.fxo";
    const char* const shake = "Gfx/gfx/fx/fxo/post_camerashake.fxo";
    const char* const cloth = "Gfx/gfx/fx/fxo/QuillaneMap_EdgeDetect.fxo";
    // Where a value moves over a range, both ends have a case of their own, such as -0.05 and 0.05
    // for the blur width. Bounds are inclusive, so a range that just fits the file's bounds
    // passes.
    std::vector<SCase> cases = {
        {blur, "Blur Width", "BlurWidth", EKind::Float, {-0.05f}},
        {blur, "Blur Width", "BlurWidth", EKind::Float, {0.05f}},
        {hdr, "Softness", "Softness", EKind::Float, {0.75f}},
        {hdr, "MinTone", "MinTone", EKind::Float, {0.0f}},
        {hdr, "MaxTone", "MaxTone", EKind::Float, {0.8f}},
        {hdr, "Stride", "Stride", EKind::Float, {0.3f}},
        {hdr, "BloomIntensity", "BloomIntensity", EKind::Float, {0.6f}},
        {hdr, "SceneSaturation", "SceneSaturation", EKind::Float, {1.0f}},
        {hdr, "BloomSaturation", "BloomSaturation", EKind::Float, {0.95f}},
        {hdr, "Exposure", "Exposure", EKind::Float, {0.05f}},
        {hdr, "Exposure", "Exposure", EKind::Float, {0.85f}},
        {hdr, "Gaussian", "Gaussian", EKind::Float, {0.3f}},
        {hdr, "BrightnessBias", "BrightnessBias", EKind::Float, {0.113f}},
        {shake, "Shakiness", "Shakiness", EKind::Float, {3.0f}},
        {cloth, "Ink Color", "InkColor", EKind::Colour, {0.172f, 0.125f, 0.117f, 0.8f}},
        {cloth, "Threshhold", "Threshhold", EKind::Float, {0.6f}},
        {cloth, "Threshhold", "Threshhold", EKind::Float, {0.95f}},
    };
    // The finish the bloom, the tone map and the cloth map share.
    for (const char* file : {bloom, hdr, cloth}) {
        // Both ends of the fade, fully out and fully in.
        cases.push_back({file, "ScreenAlpha", "ScreenAlpha", EKind::Float, {0.0f}});
        cases.push_back({file, "ScreenAlpha", "ScreenAlpha", EKind::Float, {1.0f}});
        cases.push_back({file, "UseCrossFade", "UseCrossFade", EKind::Bool, {1.0f}});
        cases.push_back({file, "CrossFadeTexture", "CrossFadeTexture", EKind::Texture, {}});
    }
    // The cloth map is left out: these parameters are checked only for the bloom and the tone map.
    for (const char* file : {bloom, hdr}) {
        cases.push_back({file, "FocalPoint1", "FocalPoint1", EKind::Float3, {0.0f, 1.0f, 1.0f}});
        cases.push_back({file, "Brightness", "Brightness", EKind::Float, {-0.02f}});
        cases.push_back({file, "Contrast", "Contrast", EKind::Float, {1.06f}});
        // A view drawn into a texture keeps the scene's transparency.
        cases.push_back({file, "KeepSceneAlpha", "KeepSceneAlpha", EKind::Bool, {1.0f}});
    }
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.ui);
        const std::string path = (std::filesystem::path(GetTestDataDir()) / c.file).string();
        IGFXEffect* made = nullptr;
        ASSERT_EQ(CreateGFXEffectFromFile(device, &made, path.c_str(), nullptr, 0), S_OK);
        // Each case loads its file anew, so a value set by an earlier case cannot make a later one
        // pass.
        m_Wrapper = SmartPtr<CEffectWrapper>(new CEffectWrapper());
        m_Wrapper->SetName(path);
        m_Wrapper->SetEffect(made);
        made->Release();
        SmartPtr<CDXSASEffect> effect;
        effect.Attach(CreateDXSASEffect(m_Wrapper.Get()));
        SmartPtr<IGFXEffect> object;
        object.Attach(m_Wrapper->GetEffectObject());
        ASSERT_EQ(effect->LoadParameters(object.Get(), m_Engine.Get()), 1);
        // Made after the loading, so the text printed on a failure is about the setting of the
        // value alone.
        CTestLog log;
        SmartPtr<IGFXEffectParameter> parameter = Parameter(m_Wrapper.Get(), c.parameter);
        ASSERT_TRUE(parameter);
        // Both holders start at zero, so a non-zero value read back must have come from the
        // parameter.
        float held[4] = {};
        int32_t flag = 0;
        switch (c.kind) {
        case EKind::Bool:
            // The cast picks the integer form of SetUIParameterValue; the bare float would pick
            // the one for float parameters. 1.0f becomes 1.
            ASSERT_EQ(effect->SetUIParameterValue(c.ui, int32_t(c.value[0])), 1) << log.Read();
            parameter->GetBool(&flag);
            EXPECT_EQ(flag, int32_t(c.value[0]));
            break;
        case EKind::Float:
            ASSERT_EQ(effect->SetUIParameterValue(c.ui, c.value[0]), 1) << log.Read();
            parameter->GetFloat(&held[0]);
            EXPECT_FLOAT_EQ(held[0], c.value[0]);
            break;
        case EKind::Float3:
            // The three floats go in as one vector, since the parameter is set as a whole and not
            // column by column.
            ASSERT_EQ(effect->SetUIParameterValue(c.ui, GFXVector3{c.value[0], c.value[1], c.value[2]}), 1)
                << log.Read();
            parameter->GetFloatArray(held, 3);
            // x is left out: its value of 0 equals what held starts with, so comparing it would
            // prove nothing. y and z are 1.
            EXPECT_FLOAT_EQ(held[1], c.value[1]);
            EXPECT_FLOAT_EQ(held[2], c.value[2]);
            break;
        case EKind::Colour: {
            const GFXColorValue colour{c.value[0], c.value[1], c.value[2], c.value[3]};
            ASSERT_EQ(effect->SetUIParameterValue(c.ui, colour), 1) << log.Read();
            parameter->GetFloatArray(held, 4);
            EXPECT_FLOAT_EQ(held[0], c.value[0]);
            // Alpha is compared as well, because a parameter with only three columns would accept
            // the colour and drop it. 0.8 has to arrive in the fourth place.
            EXPECT_FLOAT_EQ(held[3], c.value[3]);
            break;
        }
        case EKind::Texture:
            // Only a texture parameter takes one; any other answers 1 too,
            // so the type is checked apart.
            EXPECT_EQ(parameter->GetParameterType(), GFXPT_TEXTURE2D);
            // The cast selects the form that takes a texture, which a bare nullptr does not name.
            // Null is enough here, as the check concerns the name and the type and not a picture.
            EXPECT_EQ(effect->SetUIParameterValue(c.ui, static_cast<CTextureWrapper*>(nullptr)), 1) << log.Read();
            break;
        }
    }
}
