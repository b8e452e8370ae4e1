/*
 * Checks how the engine fills an effect's parameters by their semantics before the effect is
 * rendered. SetUp loads a set of parameters covering many semantics, and most tests call
 * PreEffectRender and read the parameters back from the effect object. The values come from
 * several sources that a test has to prepare first: the world matrix stack, the scene and its
 * camera, the viewport, the game shell and the semantics the application registers. Failures are
 * judged by the result, by the log and by which parameters kept the value of the file.
 */
#include "engine/DXSasEngine/DXSASEngine.h"

#include "engine/BoundingBox.h"
#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASParamInfo.h"
#include "engine/DXSasEngine/DXSASUserDefinedSemantic.h"
#include "engine/ICamera.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/DXSasEngine/DXSASEngineFixture.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// One parameter of every kind of value the engine supplies, in the order
// they are filled; "Mine" has a semantic nobody knows, "Tint" the
// application's own.
const char* const DXSAS_SEMANTIC_PARAMETERS = R"(
  <Parameter name="World" type="float" rows="4" columns="4" semantic="World"/>
  <Parameter name="Pixel" type="float" columns="2" semantic="viewportPIXELsize"/>
  <Parameter name="Clip" type="float" columns="4" semantic="ViewportClipping"/>
  <Parameter name="Time" type="float" semantic="Time"/>
  <Parameter name="Last" type="float" semantic="LastTime"/>
  <Parameter name="Elapsed" type="float" semantic="ElapsedTime"/>
  <Parameter name="Flag" type="bool" value="false"/>
  <Parameter name="Units" type="float" semantic="UnitsScale" value="3"/>
  <Parameter name="Noise" type="float" columns="4" semantic="Random"/>
  <Parameter name="Eye" type="float" columns="3" semantic="CameraPosition"/>
  <Parameter name="Mouse" type="float" columns="3" semantic="MousePosition"/>
  <Parameter name="Pulse" type="bool" semantic="FXComposer_ResetPulse"/>
  <Parameter name="Mine" type="float" semantic="myvalue" value="5"/>
  <Parameter name="Tint" type="float" columns="3" semantic="TintColour"/>)";

// The reading helpers look parameters up in m_Wrapper. A test that replaces the wrapper therefore
// reads from its own effect from then on, while m_Effect still stands for the one loaded in SetUp.
class DXSASSemanticsTest : public DXSASEngineFixture
{
protected:
    void SetUp() override
    {
        DXSASEngineFixture::SetUp();
        InitEngine();
        GFXVector4 tint;
        tint.x = 0.25f;
        tint.y = 0.5f;
        tint.z = 0.75f;
        SmartPtr<CDXSASUserDefinedSemantic> semantic;
        // Registered in lower case, while the parameter asks for "TintColour": the match ignores
        // case. The kind says that three floats are to be set.
        semantic.Attach(
            CreateDXSASUserDefinedSemantic("tintcolour", tint, CDXSASUserDefinedSemantic::VALUE_FLOAT3));
        m_Engine->AddUserDefinedSemantic(semantic.Get());
        m_Wrapper = Wrapper(DXSAS_SEMANTIC_PARAMETERS);
        // Only the parameters: the scripts are no business of the semantics.
        m_Effect.Attach(CreateDXSASEffect(m_Wrapper.Get()));
        SmartPtr<IGFXEffect> object;
        object.Attach(m_Wrapper->GetEffectObject());
        CTestLog log;
        // Parameters are filled in the order of the text, and tests address them by position:
        // World is 0, Flag 6 and Units 7. A new parameter belongs at the end, or those numbers
        // shift.
        ASSERT_EQ(m_Effect->LoadParameters(object.Get(), m_Engine.Get()), 1) << log.Read();
        m_Scene = std::make_unique<CScene>();
        // The shell is where the mouse position comes from. It is registered globally, as a
        // pointer to a member of this fixture.
        SetBasicGameShell(&m_Shell);
    }

    void TearDown() override
    {
        // Must happen before the fixture goes away, or the global pointer would outlive the shell
        // it points to.
        SetBasicGameShell(nullptr);
        m_Effect.Reset();
        m_Scene.reset();
        DXSASEngineFixture::TearDown();
    }

    // The start value of -1 is one no test expects, so a read that sets nothing cannot pass for a
    // result.
    float Float(const char* name)
    {
        float value = -1.0f;
        Parameter(m_Wrapper.Get(), name)->GetFloat(&value);
        return value;
    }

    // As many floats as the parameter has columns; the rest 0.
    GFXVector4 Vector(const char* name)
    {
        GFXVector4 value;
        SmartPtr<IGFXEffectParameter> parameter = Parameter(m_Wrapper.Get(), name);
        GFXParameterDesc description;
        parameter->GetDesc(&description);
        // The floats are written one after another from x on, so this works for up to four
        // columns.
        parameter->GetFloatArray(&value.x, description.columns);
        return value;
    }

    int32_t Bool(const char* name)
    {
        // Starts at -1, which is neither true nor false, so a read that sets nothing shows up in
        // both checks.
        int32_t value = -1;
        Parameter(m_Wrapper.Get(), name)->GetBool(&value);
        return value;
    }

    // The parameter's info now answers another semantic, as if the file had
    // named it.
    void GiveSemantic(uint32_t index, int32_t semantic)
    {
        SmartPtr<CDXSASParamInfo> info;
        info.Attach(m_Effect->GetParamInfo(index));
        // In a helper this leaves only the helper; the calling test goes on and reports its own
        // failures.
        ASSERT_TRUE(info);
        info->SetSemantic(semantic);
    }

    CEmptyGameShell m_Shell;
    SmartPtr<CEffectWrapper> m_Wrapper;
    SmartPtr<CDXSASEffect> m_Effect;
    std::unique_ptr<CScene> m_Scene;
};
} // namespace

TEST_F(DXSASSemanticsTest, EveryKnownSemanticGetsItsValue)
{
    GFXMatrix moved;
    moved.m[12] = 4.0f;
    moved.m[13] = 5.0f;
    CRenderStateManager* states = GetRenderStateManager();
    // The World semantic reads the matrix that is current when PreEffectRender is called, so it
    // stays pushed until after that call and is popped straight afterwards.
    ASSERT_EQ(states->PushWorldMatrix(&moved, false), S_OK);
    ICamera* camera = m_Scene->GetCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetPerspective(1.0f, 2.0f, 1.0f, 100.0f);
    // Two steps of different length keep the three times apart: the sum 0.75 is Time, the 0.5
    // before the second step is LastTime, and the 0.25 of that step is ElapsedTime.
    m_Scene->Update(0.5f);
    m_Scene->Update(0.25f);
    // Expected as fractions of the 1024 x 768 viewport: 512 / 1024 is 0.5 and 192 / 768 is 0.25.
    m_Shell.SetMousePosition(512, 192);

    CTestLog log;
    ASSERT_EQ(m_Engine->PreEffectRender(m_Scene.get(), m_Effect.Get()), 1) << log.Read();
    states->PopWorldMatrix(false);
    EXPECT_EQ(log.Read(), "");

    GFXMatrix world;
    Parameter(m_Wrapper.Get(), "World")->GetMatrix(&world);
    EXPECT_FLOAT_EQ(world.m[12], 4.0f);
    EXPECT_FLOAT_EQ(world.m[13], 5.0f);
    EXPECT_FLOAT_EQ(Vector("Pixel").x, 1024.0f);
    EXPECT_FLOAT_EQ(Vector("Pixel").y, 768.0f);
    // The four parts are near plane, far plane, field of view, and the aspect ratio times the
    // field of view. They are compared with what the camera reports, not with the numbers passed
    // to it.
    const GFXVector4 clip = Vector("Clip");
    EXPECT_FLOAT_EQ(clip.x, camera->GetNearPlane());
    EXPECT_FLOAT_EQ(clip.y, camera->GetFarPlane());
    EXPECT_FLOAT_EQ(clip.z, camera->GetFieldOfView());
    EXPECT_FLOAT_EQ(clip.w, camera->GetAspectRatio() * camera->GetFieldOfView());
    EXPECT_FLOAT_EQ(Float("Time"), 0.75f);
    EXPECT_FLOAT_EQ(Float("Last"), 0.5f);
    EXPECT_FLOAT_EQ(Float("Elapsed"), 0.25f);
    // The file gave 3, so reading 1 shows that the engine replaced it.
    EXPECT_FLOAT_EQ(Float("Units"), 1.0f);
    const GFXVector4 noise = Vector("Noise");
    // Random values cannot be compared with a number, so only their range is checked, both ends
    // included.
    for (float value : {noise.x, noise.y, noise.z, noise.w}) {
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
    GFXVector3 eye;
    camera->GetEye(&eye);
    EXPECT_FLOAT_EQ(Vector("Eye").x, eye.x);
    EXPECT_FLOAT_EQ(Vector("Eye").z, eye.z);
    EXPECT_FLOAT_EQ(Vector("Mouse").x, 0.5f);
    EXPECT_FLOAT_EQ(Vector("Mouse").y, 0.25f);
    EXPECT_EQ(Bool("Pulse"), 1);
    // A semantic that nobody knows is no error: the parameter keeps the 5 of the file and the log
    // stays empty.
    EXPECT_FLOAT_EQ(Float("Mine"), 5.0f);
    EXPECT_FLOAT_EQ(Vector("Tint").y, 0.5f);
    EXPECT_FLOAT_EQ(Vector("Tint").z, 0.75f);

    // The pulse reads true in the first run only.
    m_Engine->EndRun();
    ASSERT_EQ(m_Engine->PreEffectRender(m_Scene.get(), m_Effect.Get()), 1);
    EXPECT_EQ(Bool("Pulse"), 0);
}

TEST_F(DXSASSemanticsTest, TheViewportPixelSizeOverridesTheTargetSize)
{
    GFXViewport viewport;
    viewport.width = 640;
    viewport.height = 480;
    // Set after the engine's Init, this size must win over the 1024 x 768 that the test above
    // reads from the same parameter.
    m_Engine->SetViewport(viewport);
    ASSERT_EQ(m_Engine->PreEffectRender(m_Scene.get(), m_Effect.Get()), 1);
    EXPECT_FLOAT_EQ(m_Engine->GetCurrentTargetSize().x, 640.0f);
    EXPECT_FLOAT_EQ(m_Engine->GetCurrentTargetSize().y, 480.0f);
    EXPECT_FLOAT_EQ(Vector("Pixel").x, 640.0f);
}

TEST_F(DXSASSemanticsTest, AParameterThatCannotTakeItsValueStopsTheRest)
{
    // Flag (index 6) is a bool: no random value fits it. Units, after it,
    // keeps the value the file gave.
    struct SCase
    {
        const char* name;
        // The number GiveSemantic puts in place of Flag's own semantic.
        int32_t semantic;
        bool shell;
        // A value that could not be set ends in 0, a missing shell in E_FAIL, so callers have to
        // tell 1 from both.
        int result;
        const char* line;
    };
    // The effect had only its parameters loaded in SetUp, so it has no script class to say whose
    // bounds are meant. That makes the third row fail.
    const SCase cases[] = {
        {"random on a bool", 47, true, 0,
         "CDXSASEngine ERROR: PreEffectRender failed to set random value for parameter Flag"},
        {"mouse without a shell", 58, false, E_FAIL,
         "CDXSASEngine ERROR: PreEffectRender failed to set mouse position vector for parameter Flag"},
        {"bounds without a script class", 38, true, 0,
         "CDXSASEngine ERROR: PreEffectRender failed to set bounding box size for parameter Flag"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round overwrites the semantic of the round before, so one parameter serves all
        // three cases.
        GiveSemantic(6, c.semantic);
        SetBasicGameShell(c.shell ? &m_Shell : nullptr);
        CTestLog log;
        EXPECT_EQ(m_Engine->PreEffectRender(m_Scene.get(), m_Effect.Get()), c.result);
        EXPECT_EQ(log.Count(c.line), 1u);
        // One error in all means that the parameters behind Flag were not tried after the failure.
        EXPECT_EQ(log.Count("ERROR"), 1u);
        // Units comes right after Flag and would read 1 if the filling had gone on.
        EXPECT_FLOAT_EQ(Float("Units"), 3.0f);
    }
    EXPECT_EQ(m_Engine->PreEffectRender(nullptr, m_Effect.Get()), E_INVALIDARG);
}

TEST_F(DXSASSemanticsTest, UserSemanticsSetAsMuchAsTheirKindSays)
{
    // Takes the place of the wrapper from SetUp, so that Parameter and Vector read these three
    // parameters.
    m_Wrapper = Wrapper(R"(
  <Parameter name="B" type="bool"/>
  <Parameter name="I" type="int"/>
  <Parameter name="F" type="float" columns="4" value="9 9 9 9"/>)",
                        "Kinds");
    SmartPtr<IGFXEffect> object;
    object.Attach(m_Wrapper->GetEffectObject());
    struct SCase
    {
        int32_t kind;
        const char* parameter;
        int result;
        GFXVector4 expected;
    };
    // The rows build on each other and must keep their order. FLOAT2 changes x and y and leaves
    // the two 9s of the file, FLOAT4 then sets all four, and the unknown kind has to find those
    // four untouched. It still returns 1. For the bool any x other than 0 counts as true, and for
    // the int 2.5 is cut to 2.
    const SCase cases[] = {
        {CDXSASUserDefinedSemantic::VALUE_BOOL, "B", 1, {1, 0, 0, 0}},
        {CDXSASUserDefinedSemantic::VALUE_INT, "I", 1, {2, 0, 0, 0}},
        {CDXSASUserDefinedSemantic::VALUE_FLOAT2, "F", 1, {2.5f, -1, 9, 9}},
        {CDXSASUserDefinedSemantic::VALUE_FLOAT4, "F", 1, {2.5f, -1, 0.5f, 7}},
        {99, "F", 1, {2.5f, -1, 0.5f, 7}},   // unknown kind: nothing set
    };
    GFXVector4 value;
    value.x = 2.5f;
    value.y = -1.0f;
    value.z = 0.5f;
    value.w = 7.0f;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        SmartPtr<CDXSASUserDefinedSemantic> semantic;
        semantic.Attach(CreateDXSASUserDefinedSemantic("Mine", value, c.kind));
        SmartPtr<IGFXEffectParameter> parameter = Parameter(m_Wrapper.Get(), c.parameter);
        EXPECT_EQ(m_Engine->ApplyUserDefinedSemantic(semantic.Get(), object.Get(), parameter.Get()), c.result);
        // Starts as zeros, so for the bool and the int the expected y, z and w are 0.
        GFXVector4 read;
        if (std::string(c.parameter) == "B") {
            int32_t flag = 0;
            parameter->GetBool(&flag);
            read.x = float(flag);
        } else if (std::string(c.parameter) == "I") {
            int32_t number = 0;
            parameter->GetInt(&number);
            read.x = float(number);
        } else {
            read = Vector(c.parameter);
        }
        EXPECT_FLOAT_EQ(read.x, c.expected.x);
        EXPECT_FLOAT_EQ(read.y, c.expected.y);
        EXPECT_FLOAT_EQ(read.z, c.expected.z);
        EXPECT_FLOAT_EQ(read.w, c.expected.w);
    }
    // Without a semantic nothing can be applied, and the result is 0 instead of 1.
    EXPECT_EQ(m_Engine->ApplyUserDefinedSemantic(nullptr, object.Get(), nullptr), 0);
}

TEST_F(DXSASSemanticsTest, ASceneClassEffectReadsTheBoundsOfTheScenesRoot)
{
    m_Wrapper = Wrapper(R"(
  <Parameter name="Global" type="float" semantic="STANDARDSGLOBAL" value="0.8">
    <Annotation name="ScriptClass" type="string" value="scene"/>
    <Annotation name="Script" type="string" value="Technique=Main;"/>
  </Parameter>
  <Parameter name="Center" type="float" columns="3" semantic="BoundingCenter"/>
  <Parameter name="Size" type="float" columns="3" semantic="BoundingBoxSize"/>
  <Parameter name="Low" type="float" columns="3" semantic="BoundingBoxMin"/>
  <Parameter name="Radius" type="float" semantic="BoundingSphereRadius"/>
  <Parameter name="Pair" type="float" columns="2" value="7 7"/>)",
                        "Bounds");
    CTestLog log;
    // Added to the engine as a whole, not just loaded for its parameters: the bounds semantics
    // need the script class that comes with the global script.
    ASSERT_EQ(m_Engine->AddEffectNow(m_Wrapper.Get(), "Bounds", 1), S_OK);
    SmartPtr<CDXSASEffect> effect = Effect("Bounds");
    ASSERT_EQ(effect->GetParameterCount(), 6u) << log.Read();
    // A float2 radius fits no rule: it is passed over without a line.
    SmartPtr<CDXSASParamInfo> pair;
    // Index 5 is Pair, counted from Global at 0. Its semantic is changed by hand because the text
    // declares it without one.
    pair.Attach(effect->GetParamInfo(5));
    pair->SetSemantic(39);
    SmartPtr<CSceneNode> node(new CSceneNode());
    CBoundingBox box;
    // From these corners the center is (1, 0, 3) and the size (2, 4, 6). The three extents differ,
    // so a mix-up of axes would show.
    box.InitFromMinMax({0.0f, -2.0f, 0.0f}, {2.0f, 2.0f, 6.0f});
    node->SetLocalBoundingBox(&box);
    // The bounds are read from the scene's nodes, so the node has to be in the scene, box
    // included, before PreEffectRender.
    ASSERT_EQ(m_Scene->AddNode(node.Get()), S_OK);

    ASSERT_EQ(m_Engine->PreEffectRender(m_Scene.get(), effect.Get()), 1) << log.Read();
    EXPECT_EQ(log.Count("ERROR"), 0u);
    const GFXVector4 center = Vector("Center");
    EXPECT_FLOAT_EQ(center.x, 1.0f);
    EXPECT_FLOAT_EQ(center.y, 0.0f);
    EXPECT_FLOAT_EQ(center.z, 3.0f);
    EXPECT_FLOAT_EQ(Vector("Size").y, 4.0f);
    EXPECT_FLOAT_EQ(Vector("Low").y, -2.0f);
    // The largest extent, not half of it.
    EXPECT_FLOAT_EQ(Float("Radius"), 6.0f);
    // Still the value of the file: the float2 was passed over, and the run as a whole returned 1.
    EXPECT_FLOAT_EQ(Vector("Pair").x, 7.0f);
}
