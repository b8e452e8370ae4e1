/*
 * Tests the effect system from file text to device state, on a null device that records what it is
 * told. A test typically loads an effect through the fixture, fetches techniques, passes and
 * parameters from it, and then reads back render states, bound textures and uniform words, or
 * counts lines in the captured log. A pass is applied in the order Begin, BeginPass, optionally
 * CommitChanges, EndPass, End, and some tests break that order on purpose. Fetched techniques and
 * parameters are counted references that the test gives back, while passes are used without a
 * release.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXEffect.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffectFactory.h"
#include "engine/Renderer/Direct3D9/GFXEffectFileReader.h"
#include "engine/Renderer/Direct3D9/GFXEffectRuntime.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/GFXMath.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/NullGfxDevice.h"
#include "platform/gfx/NullGfxProgram.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Direct3D9/DeviceTextureDouble.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace
{
// Draws nothing; records states and keeps programs' uniform values.
class GFXEffectTest : public ::testing::Test
{
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so m_Device is assigned
    // before anything can fail.
    void SetUp() override
    {
        m_Device = new platform::CNullGfxDevice();
        bool windowed = true;
        uint32_t samples = 0;
        ASSERT_EQ(m_Device->Create(nullptr, 64, 64, windowed, samples), S_OK);
    }

    // The effect goes before the device it was made on. It may be null, either because the load
    // was meant to fail or because the test has already released it and cleared the pointer.
    void TearDown() override
    {
        if (m_Effect != nullptr) {
            m_Effect->Release();
        }
        m_Device->Release();
    }

    // The name "inline.fx" is what the reader puts in its messages, so expected log lines start
    // with it. The new effect lands in m_Effect; a test that loads again after a success first
    // releases the old one and sets the pointer to null, or TearDown could no longer reach it.
    HRESULT LoadText(const std::string& text, IGFXEffectInclude* include = nullptr)
    {
        return CreateGFXEffectFromText(m_Device, &m_Effect, text.c_str(), text.size(), "inline.fx", include, 0);
    }

    // Loads a sample from the test data folder with no include handler. The name is relative to
    // Gfx/gfx/fx.
    HRESULT LoadSample(const char* name)
    {
        const std::string path = std::string(GetTestDataDir()) + "/Gfx/gfx/fx/" + name;
        return CreateGFXEffectFromFile(m_Device, &m_Effect, path.c_str(), nullptr, 0);
    }

    // The result code is not looked at: a read that writes nothing shows up as 0.
    uint32_t RenderState(uint32_t state) const
    {
        uint32_t value = 0;
        m_Device->GetRenderState(state, &value);
        return value;
    }

    // The uniform's words in the program bound on the device; empty when
    // none is bound or the uniform was never set.
    std::vector<uint32_t> BoundUniform(const char* name)
    {
        // GetProgram hands out a reference, given back below once the words have been copied into
        // the vector. The cast to the null program relies on the fixture's device being the null
        // device.
        platform::IGfxProgram* program = nullptr;
        m_Device->GetProgram(&program);
        if (program == nullptr) {
            return {};
        }
        auto* nullProgram = static_cast<platform::CNullGfxProgram*>(program);
        std::vector<uint32_t> value = nullProgram->GetValue(nullProgram->GetUniformLocation(name));
        program->Release();
        return value;
    }

    platform::CNullGfxDevice* m_Device = nullptr;   // one reference
    IGFXEffect* m_Effect = nullptr;                 // one reference, or null
};

// Turns floats into their bit patterns, since the null program keeps uniforms as 32-bit words:
// 1.0f becomes 0x3F800000. Comparing words makes the check exact, with no tolerance, so a value
// such as 0.8 has to be parsed to the very same float the compiler makes of 0.8f.
std::vector<uint32_t> Words(std::initializer_list<float> values)
{
    std::vector<uint32_t> words;
    for (float value : values) {
        words.push_back(std::bit_cast<uint32_t>(value));
    }
    return words;
}

// A minimal pass program; the null device links any pair with a main.
const char* const PROGRAM_SHADERS = R"(
  <Shader name="V" stage="vertex"><![CDATA[#version 450 core
uniform mat4 u_Matrix;
uniform vec4 u_Colour;
uniform float u_Scale;
void main() { gl_Position = vec4(u_Scale) * u_Matrix + u_Colour; }
]]></Shader>
  <Shader name="F" stage="fragment"><![CDATA[#version 450 core
uniform sampler2D u_Texture;
out vec4 o_Colour;
void main() { o_Colour = texture(u_Texture, vec2(0.0)); }
]]></Shader>)";

std::string EffectText(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<Effect creator=\"test\">\n" + body + "\n</Effect>\n";
}
} // namespace

// A technique that does not validate costs one error line, but the load as a whole succeeds and
// the technique stays in the effect. The search passes over it, while lookup by name or index
// still reaches it.
TEST_F(GFXEffectTest, ThreeTechniquesLogOneValidationErrorAndTheSearchSkipsTheBrokenOne)
{
    CTestLog log;
    ASSERT_EQ(LoadSample("SampleThreeTechniques.fx"), S_OK);
    ASSERT_NE(m_Effect, nullptr);
    // Counting all errors as well as the exact one shows that the broken technique is reported
    // once and that nothing else is.
    EXPECT_EQ(log.Count("ERROR: "), 1u);
    EXPECT_EQ(log.Count("ERROR: Unable to validate technique #1 (Broken) from effect file "), 1u);

    IGFXEffectTechnique* found = nullptr;
    // A null start means from the beginning; a technique as start means the one after it. With
    // First, Broken and Third at indices 0, 1 and 2, the search from First has to step over index
    // 1 and answer Third.
    ASSERT_EQ(m_Effect->FindNextValidTechnique(nullptr, &found), S_OK);
    EXPECT_STREQ(found->GetName(), "First");
    IGFXEffectTechnique* first = found;
    first->AddRef();
    ASSERT_EQ(m_Effect->FindNextValidTechnique(first, &found), S_OK);
    EXPECT_STREQ(found->GetName(), "Third");
    IGFXEffectTechnique* third = m_Effect->GetTechnique(2);
    EXPECT_EQ(found, third);
    // Nothing valid after the last: the value stays as it was.
    EXPECT_EQ(m_Effect->FindNextValidTechnique(third, &found), E_FAIL);
    EXPECT_EQ(found, third);
    EXPECT_EQ(m_Effect->FindNextValidTechnique(nullptr, nullptr), E_INVALIDARG);

    // The name in the file is "Broken"; the lower-case lookup finds it because names are compared
    // without case.
    IGFXEffectTechnique* broken = m_Effect->GetTechniqueByName("broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(FAILED(m_Effect->ValidateTechnique(broken)));
    EXPECT_EQ(m_Effect->ValidateTechnique(first), S_OK);
    for (IGFXEffectTechnique* technique : {found, first, third, broken}) {
        technique->Release();
    }
}

// Walks the whole object tree of one sample: parameters by semantic and by name, then annotations
// on a technique, a parameter, a pass and the effect itself.
TEST_F(GFXEffectTest, SampleTexturedFindsItsPartsBySemanticNameAndIndex)
{
    ASSERT_EQ(LoadSample("SampleTextured.fx"), S_OK);
    // The semantic lookup is called on the engine's class, so the interface pointer is cast down.
    // This holds because the factory makes a CGFXEffect9.
    auto* effect = static_cast<CGFXEffect9*>(m_Effect);

    IGFXEffectParameter* matrix = effect->GetParameterBySemantic("worldviewprojection");
    IGFXEffectParameter* texture = effect->GetParameterBySemantic("DIFFUSEMAP");
    ASSERT_NE(matrix, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(matrix->GetName(), "WorldViewProjection");
    EXPECT_EQ(texture->GetParameterType(), GFXPT_TEXTURE2D);
    GFXParameterDesc desc;
    // The size follows from the shape: 4 rows of 4 columns of 4-byte floats are 64 bytes. The
    // semantic keeps the spelling of the file, although the lookup above found it in lower case.
    ASSERT_EQ(matrix->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.parameterClass, GFXPC_MATRIX_ROWS);
    EXPECT_EQ(desc.rows, 4u);
    EXPECT_EQ(desc.columns, 4u);
    EXPECT_EQ(desc.bytes, 64u);
    EXPECT_EQ(desc.semantic, "WORLDVIEWPROJECTION");

    // Lookups: case-blind names, the count is out of range.
    IGFXEffectParameter* colour = m_Effect->GetParameterByName("materialcolour");
    ASSERT_NE(colour, nullptr);
    EXPECT_STREQ(colour->GetName(), "MaterialColour");
    GFXEffectDesc effectDesc;
    ASSERT_EQ(m_Effect->GetDesc(&effectDesc), S_OK);
    EXPECT_EQ(effectDesc.parameters, 4u);
    EXPECT_EQ(effectDesc.techniques, 1u);
    // Valid indices run from 0 to the count minus 1, so asking for index 4 of 4 parameters gives
    // null rather than a failure code.
    EXPECT_EQ(m_Effect->GetParameter(effectDesc.parameters), nullptr);
    EXPECT_EQ(m_Effect->GetTechnique(1), nullptr);

    // Annotations of the technique, by name and by index, and of a parameter.
    IGFXEffectTechnique* technique = m_Effect->GetTechnique(0);
    ASSERT_NE(technique, nullptr);
    EXPECT_EQ(technique->GetPassCount(), 2u);
    IGFXEffectParameter* script = m_Effect->GetAnnotationByName(technique, "Script");
    ASSERT_NE(script, nullptr);
    const char* text = nullptr;
    ASSERT_EQ(script->GetString(&text), S_OK);
    EXPECT_STREQ(text, "Technique=Technique?Textured;");
    // A string can be read through GetString, yet it has no parameter type of its own and reports
    // the unsupported one.
    EXPECT_EQ(script->GetParameterType(), GFXPT_UNSUPPORTED);
    // Annotation indices start at 0, so this is the second one. Its reported name is made from the
    // index, and its value 2 agrees with the pass count checked above.
    IGFXEffectParameter* passCount = m_Effect->GetAnnotation(technique, 1);
    ASSERT_NE(passCount, nullptr);
    EXPECT_STREQ(passCount->GetName(), "Annotation #1");
    int32_t count = 0;
    ASSERT_EQ(passCount->GetInt(&count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(m_Effect->GetAnnotation(technique, 2), nullptr);
    IGFXEffectParameter* resource = m_Effect->GetAnnotationByName(texture, "ResourceName");
    ASSERT_NE(resource, nullptr);
    ASSERT_EQ(resource->GetString(&text), S_OK);
    EXPECT_STREQ(text, "SampleChecker.png");
    // With null in place of a technique, parameter or pass, the annotation of the effect itself is
    // returned.
    IGFXEffectParameter* description = m_Effect->GetAnnotation(nullptr, 0);
    ASSERT_NE(description, nullptr);
    IGFXEffectPass* glow = technique->GetPass(1, false);
    ASSERT_NE(glow, nullptr);
    // A pass has two names: GetName builds one from the technique and the index, here "Textured"
    // and 1, while the description carries the name "Glow".
    EXPECT_STREQ(glow->GetName(), "Textured - Pass #1");
    GFXPassDesc passDesc;
    ASSERT_EQ(glow->GetDesc(&passDesc), S_OK);
    EXPECT_EQ(passDesc.name, "Glow");
    EXPECT_EQ(passDesc.annotations, 1u);
    IGFXEffectParameter* blended = m_Effect->GetAnnotationByName(glow, "Blended");
    ASSERT_NE(blended, nullptr);
    int32_t flag = 0;
    EXPECT_EQ(blended->GetBool(&flag), S_OK);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(technique->GetPass(2, false), nullptr);

    for (IGFXEffectParameter* parameter : {matrix, texture, colour, script, passCount, resource, description, blended}) {
        parameter->Release();
    }
    technique->Release();
}

// Follows one Begin block through both passes of the sample and checks the device after each step:
// what a pass sets, what waits for CommitChanges, and what End puts back. The texture goes in as
// an engine object and has to arrive as the device texture behind it.
TEST_F(GFXEffectTest, PassesApplyStatesTexturesAndValuesAndEndRestoresThem)
{
    ASSERT_EQ(LoadSample("SampleTextured.fx"), S_OK);
    platform::IGfxTexture* deviceTexture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, platform::D3DFMT_A8R8G8B8, platform::D3DPOOL_MANAGED,
                                      &deviceTexture),
              S_OK);
    auto* texture = new CDeviceTextureDouble(deviceTexture);
    // The test's own reference. It keeps the double alive after the parameter lets go of it, so
    // that the count can be checked at the end.
    texture->AddRef();
    IGFXEffectParameter* textureParameter = m_Effect->GetParameterByName("DiffuseTexture");
    ASSERT_EQ(textureParameter->SetTexture(texture), S_OK);
    IGFXEffectParameter* matrix = m_Effect->GetParameterByName("WorldViewProjection");
    GFXMatrix scale;
    // Set before Begin, so the first BeginPass is what carries the value to the program. The 2 in
    // the first element is looked for in the uniform below.
    scale.m[0] = 2.0f;
    ASSERT_EQ(matrix->SetMatrix(&scale), S_OK);

    IGFXEffectTechnique* technique = m_Effect->GetTechnique(0);
    ASSERT_EQ(technique->Begin(0), S_OK);
    IGFXEffectTechnique* current = m_Effect->GetCurrentTechnique();
    EXPECT_EQ(current, technique);
    current->Release();

    IGFXEffectPass* base = technique->GetPass(0, false);
    ASSERT_EQ(base->BeginPass(), S_OK);
    EXPECT_EQ(RenderState(platform::D3DRS_CULLMODE), 1u);
    uint32_t minFilter = 0;
    m_Device->GetSamplerState(0, platform::D3DSAMP_MINFILTER, &minFilter);
    EXPECT_EQ(minFilter, 2u);
    platform::IGfxBaseTexture* bound = nullptr;
    m_Device->GetTexture(0, &bound);
    // The bound pointer is the device texture itself and not the double, so the effect has
    // unwrapped it. GetTexture adds a reference, which is released at once.
    EXPECT_EQ(bound, deviceTexture);
    if (bound != nullptr) {
        bound->Release();
    }
    EXPECT_EQ(BoundUniform("u_WorldViewProjection")[0], std::bit_cast<uint32_t>(2.0f));
    // A sampler uniform holds a stage number rather than a texture: 0, the same stage the texture
    // was found on.
    EXPECT_EQ(BoundUniform("u_DiffuseTexture"), std::vector<uint32_t>{0u});
    EXPECT_EQ(BoundUniform("u_MaterialColour"), Words({1.0f, 1.0f, 1.0f, 1.0f}));

    // A change inside the pass waits for CommitChanges.
    const GFXVector4 red{1.0f, 0.0f, 0.0f, 1.0f};
    IGFXEffectParameter* colour = m_Effect->GetParameterByName("MaterialColour");
    ASSERT_EQ(colour->SetVector(&red), S_OK);
    // Still white: SetVector has changed the parameter, but the program bound on the device keeps
    // the words it got at BeginPass. CommitChanges sends the new value without leaving the pass.
    EXPECT_EQ(BoundUniform("u_MaterialColour"), Words({1.0f, 1.0f, 1.0f, 1.0f}));
    ASSERT_EQ(technique->CommitChanges(), S_OK);
    EXPECT_EQ(BoundUniform("u_MaterialColour"), Words({1.0f, 0.0f, 0.0f, 1.0f}));
    ASSERT_EQ(base->EndPass(), S_OK);

    IGFXEffectPass* glow = technique->GetPass(1, false);
    ASSERT_EQ(glow->BeginPass(), S_OK);
    EXPECT_EQ(RenderState(platform::D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(RenderState(platform::D3DRS_SRCBLEND), uint32_t(platform::D3DBLEND_SRCALPHA));
    EXPECT_EQ(RenderState(platform::D3DRS_DESTBLEND), 6u);
    EXPECT_EQ(RenderState(platform::D3DRS_ZWRITEENABLE), 0u);
    // These words come straight from the effect's own value, as the test never sets this
    // parameter. The comparison is bit for bit.
    EXPECT_EQ(BoundUniform("u_GlowColour"), Words({1.0f, 0.8f, 0.4f, 0.35f}));
    // Out of order: a second BeginPass inside a pass.
    EXPECT_TRUE(FAILED(base->BeginPass()));
    // The refused BeginPass above must not disturb the open pass, so EndPass on the glow pass
    // still succeeds.
    ASSERT_EQ(glow->EndPass(), S_OK);
    ASSERT_EQ(technique->End(), S_OK);

    // The device is as before the block.
    EXPECT_EQ(RenderState(platform::D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(RenderState(platform::D3DRS_ZWRITEENABLE), 1u);
    // Both passes changed states inside one block, and each state has to return to its value from
    // before Begin, not to what the first pass left. Culling goes back to counter-clockwise
    // although the base pass had set it to 1.
    EXPECT_EQ(RenderState(platform::D3DRS_CULLMODE), uint32_t(platform::D3DCULL_CCW));
    m_Device->GetSamplerState(0, platform::D3DSAMP_MINFILTER, &minFilter);
    EXPECT_EQ(minFilter, platform::GetDefaultSamplerState(platform::D3DSAMP_MINFILTER));
    m_Device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
    platform::IGfxProgram* program = nullptr;
    m_Device->GetProgram(&program);
    EXPECT_EQ(program, nullptr);

    // The texture round trip gives the object set, with a reference.
    IGFXTexture* got = nullptr;
    ASSERT_EQ(textureParameter->GetTexture(&got), S_OK);
    EXPECT_EQ(got, texture);
    got->Release();
    ASSERT_EQ(textureParameter->SetTexture(nullptr), S_OK);
    ASSERT_EQ(textureParameter->GetTexture(&got), S_OK);
    EXPECT_EQ(got, nullptr);
    // One reference is left, the test's own. A higher count would mean that the parameter, the
    // pass or GetTexture had kept one.
    EXPECT_EQ(texture->GetRefCount(), 1);

    for (IGFXEffectParameter* parameter : {textureParameter, matrix, colour}) {
        parameter->Release();
    }
    technique->Release();
    // Releasing the double destroys it, which gives back its reference to the device texture; the
    // creator's reference follows on the next line.
    texture->Release();
    deviceTexture->Release();
}

// Checks which parts of the device state End restores for each save flag. The glow pass suits this
// because it turns alpha blending on and binds a program, so anything not restored stays visible.
TEST_F(GFXEffectTest, BeginFlagsChooseWhatIsSavedAndSetTechniqueOnlyBeginsNothing)
{
    ASSERT_EQ(LoadSample("SampleTextured.fx"), S_OK);
    IGFXEffectTechnique* technique = m_Effect->GetTechnique(0);
    IGFXEffectPass* glow = technique->GetPass(1, false);

    struct SCase
    {
        // Shown through SCOPED_TRACE, so that a failure names its row.
        const char* name;
        uint32_t flags;
        // 0 means End brought back the value set before Begin; 1 means the pass's own value was
        // left on the device.
        uint32_t blendAfter;     // ALPHABLENDENABLE after End
        // Restored means no program is bound, since each row starts with none.
        bool programRestored;
    };
    const SCase cases[] = {
        {"save everything", 0, 0, true},
        {"save nothing", GFXFX_DONOTSAVESTATE, 1, false},
        {"save nothing, second bit", GFXFX_DONOTSAVESTATE2, 1, false},
        {"keep the program", GFXFX_DONOTSAVESHADERSTATE, 0, false},
        {"keep the program, second bit", GFXFX_DONOTSAVESHADERSTATE2, 0, false},
        {"samplers only unsaved", GFXFX_DONOTSAVESAMPLERSTATE, 0, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from blending off and no program. Without this the "save nothing" rows
        // would leave blending at 1 and a program bound, and the rows after them would save and
        // restore those leftovers.
        m_Device->SetRenderState(platform::D3DRS_ALPHABLENDENABLE, 0);
        m_Device->SetProgram(nullptr);
        ASSERT_EQ(technique->Begin(c.flags), S_OK);
        ASSERT_EQ(glow->BeginPass(), S_OK);
        ASSERT_EQ(glow->EndPass(), S_OK);
        ASSERT_EQ(technique->End(), S_OK);
        EXPECT_EQ(RenderState(platform::D3DRS_ALPHABLENDENABLE), c.blendAfter);
        platform::IGfxProgram* program = nullptr;
        m_Device->GetProgram(&program);
        EXPECT_EQ(program == nullptr, c.programRestored);
        if (program != nullptr) {
            program->Release();
        }
    }

    // 0x100 selects the technique and begins no block: the current technique
    // stays the one that began last, and a pass cannot begin.
    CTestLog log;
    // A second effect on the same device, separate from m_Effect, so this test releases it itself.
    IGFXEffect* other = nullptr;
    const std::string path = std::string(GetTestDataDir()) + "/Gfx/gfx/fx/SampleThreeTechniques.fx";
    ASSERT_EQ(CreateGFXEffectFromFile(m_Device, &other, path.c_str(), nullptr, 0), S_OK);
    IGFXEffectTechnique* first = other->GetTechnique(0);
    IGFXEffectTechnique* third = other->GetTechnique(2);
    // A complete Begin and End makes the first technique the current one, which gives the check
    // after the select-only call something to compare with.
    ASSERT_EQ(first->Begin(0), S_OK);
    ASSERT_EQ(first->End(), S_OK);
    ASSERT_EQ(third->Begin(GFXFX_SETTECHNIQUEONLY), S_OK);
    IGFXEffectTechnique* current = other->GetCurrentTechnique();
    EXPECT_EQ(current, first);
    current->Release();
    // With no block open, the pass has nothing to begin in and refuses. The fill mode on the next
    // line is still solid, so the refused call left no other fill mode behind.
    EXPECT_TRUE(FAILED(third->GetPass(0, false)->BeginPass()));
    EXPECT_EQ(RenderState(platform::D3DRS_FILLMODE), uint32_t(platform::D3DFILL_SOLID));
    // A second Begin inside a block is refused and logged.
    ASSERT_EQ(third->Begin(0), S_OK);
    // Blocks do not nest. The refusal leaves the open block alone, as the End on the third
    // technique still succeeds; a second End then has no block to close and logs its own error.
    EXPECT_TRUE(FAILED(first->Begin(0)));
    EXPECT_EQ(log.Count("ERROR: (CGFXEffectTechnique9) Unable to set technique for rendering."), 1u);
    ASSERT_EQ(third->End(), S_OK);
    EXPECT_TRUE(FAILED(third->End()));
    EXPECT_EQ(log.Count("ERROR: (CGFXEffectTechnique9) Unable to end effect rendering block."), 1u);
    first->Release();
    third->Release();
    other->Release();
    technique->Release();
}

// One effect holds a parameter of each shape, and the table sets and reads them through the typed
// calls. The rows share the effect and run in order, so a row that reads a default has to stand
// before any row that writes the same parameter.
TEST_F(GFXEffectTest, ParameterValuesRoundTripAndConvert)
{
    ASSERT_EQ(LoadText(EffectText(R"(
  <Parameter name="Flag" type="bool" value="true"/>
  <Parameter name="Count" type="int" value="7"/>
  <Parameter name="Scale" type="float" value="0.5"/>
  <Parameter name="Colour" type="float" columns="4" value="1 2 3 4"/>
  <Parameter name="Offsets" type="float" columns="2" elements="3"/>
  <Parameter name="Matrix" type="float" rows="4" columns="4"/>
  <Parameter name="Bones" type="float" rows="4" columns="3" elements="2"/>
  <Parameter name="Indices" type="int" elements="3" value="1, 2, 3"/>
  <Parameter name="Label" type="string" value="hello"/>
)")),
              S_OK);
    auto parameter = [&](const char* name) { return m_Effect->GetParameterByName(name); };
    // Filled with 1 to 16, so each element tells its position: m[1] is 2 and m[4] is 5. A
    // transpose swaps exactly those two, which is what the matrix rows look for.
    GFXMatrix a;
    for (int i = 0; i < 16; ++i) {
        a.m[i] = float(i + 1);
    }

    struct SCase
    {
        const char* name;
        const char* parameter;
        // Null for rows that read the default from the file; the loop skips it, because calling an
        // empty std::function throws. In the conversion rows 0.25 becomes true, as it is not zero,
        // and -3.75 becomes -3, cut towards zero and not rounded down.
        std::function<HRESULT(IGFXEffectParameter*)> set;
        std::function<bool(IGFXEffectParameter*)> check;
    };
    const SCase cases[] = {
        {"bool as set", "Flag", [](IGFXEffectParameter* p) { return p->SetBool(0); },
         [](IGFXEffectParameter* p) { int32_t v = 1; return p->GetBool(&v) == S_OK && v == 0; }},
        {"float into bool", "Flag", [](IGFXEffectParameter* p) { return p->SetFloat(0.25f); },
         [](IGFXEffectParameter* p) { int32_t v = 0; return p->GetBool(&v) == S_OK && v == 1; }},
        {"int default", "Count", nullptr,
         [](IGFXEffectParameter* p) { int32_t v = 0; return p->GetInt(&v) == S_OK && v == 7; }},
        {"float into int truncates", "Count", [](IGFXEffectParameter* p) { return p->SetFloat(-3.75f); },
         [](IGFXEffectParameter* p) { int32_t v = 0; return p->GetInt(&v) == S_OK && v == -3; }},
        {"int read as float", "Count", [](IGFXEffectParameter* p) { return p->SetInt(9); },
         [](IGFXEffectParameter* p) { float v = 0; return p->GetFloat(&v) == S_OK && v == 9.0f; }},
        {"float", "Scale", [](IGFXEffectParameter* p) { return p->SetFloat(1.5f); },
         [](IGFXEffectParameter* p) { float v = 0; return p->GetFloat(&v) == S_OK && v == 1.5f; }},
        {"vector default", "Colour", nullptr,
         [](IGFXEffectParameter* p) {
             // Read before the next row overwrites the first two values, so the file's 1 2 3 4 is
             // still in place.
             GFXVector4 v;
             return p->GetVector(&v) == S_OK && v.x == 1.0f && v.w == 4.0f;
         }},
        {"float array part", "Colour",
         [](IGFXEffectParameter* p) { const float v[2] = {8.0f, 9.0f}; return p->SetFloatArray(v, 2); },
         [](IGFXEffectParameter* p) {
             // Only two of the four floats were set, so the value is now 8, 9, 3, 4. The untouched
             // 3 shows that a shorter array leaves the rest alone.
             float v[4] = {};
             return p->GetFloatArray(v, 4) == S_OK && v[0] == 8.0f && v[1] == 9.0f && v[2] == 3.0f;
         }},
        {"vector array of float2", "Offsets",
         [](IGFXEffectParameter* p) {
             // Each element holds two floats, so the 99s have no room and must be dropped. Stored,
             // the three vectors are 1 2 3 4 5 6.
             const GFXVector4 v[3] = {{1, 2, 99, 99}, {3, 4, 99, 99}, {5, 6, 99, 99}};
             return p->SetVectorArray(v, 3);
         },
         [](IGFXEffectParameter* p) {
             // Read as plain floats, the elements lie close together: index 3 is the second half
             // of the second vector, 4. Read as vectors, the parts that were never stored come
             // back as 0, and GetVector on the array gives its first element.
             float v[6] = {};
             GFXVector4 last;
             GFXVector4 all[3];
             return p->GetFloatArray(v, 6) == S_OK && v[3] == 4.0f && v[5] == 6.0f &&
                    p->GetVectorArray(all, 3) == S_OK && all[2].y == 6.0f && all[2].z == 0.0f &&
                    p->GetVector(&last) == S_OK && last.x == 1.0f;
         }},
        {"matrix and its transpose", "Matrix", [&](IGFXEffectParameter* p) { return p->SetMatrix(&a); },
         [&](IGFXEffectParameter* p) {
             GFXMatrix m;
             GFXMatrix t;
             return p->GetMatrix(&m) == S_OK && m == a && p->GetMatrixTranspose(&t) == S_OK && t.m[1] == 5.0f &&
                    t.m[4] == 2.0f;
         }},
        {"transposed set", "Matrix", [&](IGFXEffectParameter* p) { return p->SetMatrixTranspose(&a); },
         [](IGFXEffectParameter* p) { GFXMatrix m; return p->GetMatrix(&m) == S_OK && m.m[1] == 5.0f; }},
        {"4 x 3 matrix array", "Bones",
         [&](IGFXEffectParameter* p) {
             // A matrix of 4 rows and 3 columns stores 12 floats, so two of them fill 24.
             const GFXMatrix both[2] = {a, a};
             return p->SetMatrixArray(both, 2);
         },
         [&](IGFXEffectParameter* p) {
             GFXMatrix m[2];
             // The pointers are in reverse order to show that each matrix goes where its own
             // pointer says. In the packed floats, index 3 is 5 and not 4: the fourth value of the
             // first row is gone and the second row follows directly.
             GFXMatrix* pointers[2] = {&m[1], &m[0]};
             float words[24] = {};
             // Only 3 columns are kept: the fourth comes back 0.
             return p->GetMatrixPointerArray(pointers, 2) == S_OK && m[1].m[2] == 3.0f && m[1].m[3] == 0.0f &&
                    m[0].m[15] == 0.0f && p->GetFloatArray(words, 24) == S_OK && words[3] == 5.0f;
         }},
        {"int array", "Indices",
         [](IGFXEffectParameter* p) { const int32_t v[3] = {4, 5, 6}; return p->SetIntArray(v, 3); },
         [](IGFXEffectParameter* p) { int32_t v[3] = {}; return p->GetIntArray(v, 3) == S_OK && v[2] == 6; }},
        {"raw value", "Indices",
         [](IGFXEffectParameter* p) { const int32_t v[3] = {-1, -2, -3}; return p->SetValue(v, 12); },
         [](IGFXEffectParameter* p) { int32_t v[3] = {}; return p->GetValue(v, 12) == S_OK && v[1] == -2; }},
        {"string", "Label", [](IGFXEffectParameter* p) { return p->SetString("world"); },
         [](IGFXEffectParameter* p) {
             const char* v = nullptr;
             return p->GetString(&v) == S_OK && std::strcmp(v, "world") == 0;
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        IGFXEffectParameter* p = parameter(c.parameter);
        ASSERT_NE(p, nullptr);
        // Rows without a setter go straight to the check.
        if (c.set) {
            EXPECT_EQ(c.set(p), S_OK);
        }
        EXPECT_TRUE(c.check(p));
        p->Release();
    }

    // Refusals change nothing.
    struct SRefusal
    {
        const char* name;
        const char* parameter;
        // Each call asks for something the parameter cannot hold, by size or by kind, and has to
        // answer with the invalid-call code. Colour has 16 bytes, so a raw read into 12 is refused
        // instead of being cut short; Scale has 4, so writing 8 is refused as well.
        std::function<HRESULT(IGFXEffectParameter*)> call;
    };
    const SRefusal refusals[] = {
        {"more floats than the value holds", "Colour",
         [](IGFXEffectParameter* p) { const float v[5] = {}; return p->SetFloatArray(v, 5); }},
        {"a matrix into a vector", "Colour", [&](IGFXEffectParameter* p) { return p->SetMatrix(&a); }},
        {"three matrices into two", "Bones",
         [&](IGFXEffectParameter* p) { const GFXMatrix m[3] = {a, a, a}; return p->SetMatrixArray(m, 3); }},
        {"a string into a number", "Scale", [](IGFXEffectParameter* p) { return p->SetString("x"); }},
        {"a number into a string", "Label", [](IGFXEffectParameter* p) { return p->SetFloat(1.0f); }},
        {"raw bytes beyond the value", "Scale",
         [](IGFXEffectParameter* p) { const float v[2] = {}; return p->SetValue(v, 8); }},
        {"a raw read too small", "Colour", [](IGFXEffectParameter* p) { float v[3]; return p->GetValue(v, 12); }},
        {"a texture into a number", "Scale", [](IGFXEffectParameter* p) { return p->SetTexture(nullptr); }},
    };
    IGFXEffectParameter* colour = parameter("Colour");
    // Taken after the table above, so it holds 8, 9, 3, 4 and not the file's values. A partial
    // copy of the five zeros would turn x into 0, and a matrix written into it would turn x into
    // 1.
    GFXVector4 before;
    colour->GetVector(&before);
    for (const SRefusal& c : refusals) {
        SCOPED_TRACE(c.name);
        IGFXEffectParameter* p = parameter(c.parameter);
        EXPECT_EQ(c.call(p), platform::D3DERR_INVALIDCALL);
        p->Release();
    }
    GFXVector4 after;
    colour->GetVector(&after);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.w, before.w);
    colour->Release();
}

// Each damaged text has to fail the load with one error line that names the file and the line, and
// leave no effect behind. The reader's message follows the general "Failed To Load" line within
// that same error.
TEST_F(GFXEffectTest, MalformedFilesAreRefusedWithTheFileAndLine)
{
    struct SCase
    {
        const char* name;
        std::string text;
        const char* where;   // the reader's message starts with this
    };
    const SCase cases[] = {
        {"broken XML", "<?xml version=\"1.0\"?>\n<Effect>\n<Parameter name=\"A\" type=\"float\">\n</Effect>\n",
         "inline.fx(4): "},
        {"wrong root", "<Shader/>", "inline.fx(1): "},
        {"too few values", EffectText("<Parameter name=\"C\" type=\"float\" columns=\"4\" value=\"1 2 3\"/>"),
         "inline.fx(3): 'C' needs 4 values"},
        {"not a number", EffectText("<Parameter name=\"C\" type=\"int\" value=\"1.5\"/>"), "inline.fx(3): "},
        {"unknown type", EffectText("<Parameter name=\"C\" type=\"half\"/>"), "inline.fx(3): 'C' has an unknown type"},
        {"rows out of range", EffectText("<Parameter name=\"C\" type=\"float\" rows=\"5\"/>"), "inline.fx(3): "},
        {"a second parameter of a name",
         EffectText("<Parameter name=\"C\" type=\"float\"/>\n<Parameter name=\"C\" type=\"int\"/>"),
         "inline.fx(4): a second parameter"},
        {"unknown render state",
         EffectText("<Technique name=\"T\"><Pass><RenderState name=\"NOSUCH\" value=\"1\"/></Pass></Technique>"),
         "inline.fx(3): unknown RenderState"},
        {"stage beyond the samplers",
         EffectText("<Technique name=\"T\"><Pass><SamplerState stage=\"16\" name=\"MINFILTER\" value=\"1\"/>"
                    "</Pass></Technique>"),
         "inline.fx(3): "},
        {"a shader nobody wrote",
         EffectText("<Technique name=\"T\">\n<Pass><Program vertex=\"V\" fragment=\"F\"/></Pass></Technique>"),
         "inline.fx(4): no vertex shader named 'V'"},
        {"a sampler of no texture",
         EffectText(std::string(PROGRAM_SHADERS) +
                    "<Technique name=\"T\"><Pass><Sampler stage=\"0\" texture=\"None\"/></Pass></Technique>"),
         "inline.fx(14): no texture parameter named 'None'"},
        {"include climbing out", EffectText("<Include file=\"../../secret.fx\"/>"),
         "inline.fx(3): include name '../../secret.fx' is not allowed"},
        {"include from the root", EffectText("<Include file=\"/etc/passwd\"/>"), "inline.fx(3): "},
        {"shader file with a drive", EffectText("<Shader name=\"V\" stage=\"vertex\" file=\"C:\\x.glsl\"/>"),
         "inline.fx(3): "},
        {"technique without a name", EffectText("<Technique/>"), "inline.fx(3): "},
        {"zeros beyond the bound",
         EffectText("<Parameter name=\"A\" type=\"float\" rows=\"4\" columns=\"4\" elements=\"65536\"/>\n"
                    "<Parameter name=\"B\" type=\"float\" rows=\"4\" columns=\"4\" elements=\"65536\"/>\n"
                    "<Parameter name=\"C\" type=\"float\" rows=\"4\" columns=\"4\" elements=\"65536\"/>\n"
                    "<Parameter name=\"D\" type=\"float\" rows=\"4\" columns=\"4\" elements=\"65536\"/>\n"
                    "<Parameter name=\"E\" type=\"float\" rows=\"4\" columns=\"4\" elements=\"65536\"/>"),
         "inline.fx(7): 'E': the effect's values exceed"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so the counts below cover this load alone.
        CTestLog log;
        EXPECT_EQ(LoadText(c.text), E_FAIL);
        // After a failed load the pointer is still null, so the next row can use it again and
        // TearDown has nothing to release.
        EXPECT_EQ(m_Effect, nullptr);
        EXPECT_EQ(log.Count("ERROR: "), 1u);
        EXPECT_EQ(log.Count("ERROR: Effect File Failed To Load: \n"), 1u);
        EXPECT_EQ(log.Count(c.where), 1u) << log.Read();
    }

    // The damaged fixture file, and a file that is not there.
    CTestLog log;
    const std::string bad = std::string(GetTestSourceDir()) + "/engine/Renderer/data/effects/BadEffect.fx";
    EXPECT_EQ(CreateGFXEffectFromFile(m_Device, &m_Effect, bad.c_str(), nullptr, 0), E_FAIL);
    EXPECT_EQ(m_Effect, nullptr);
    // The message gives the path as well, so only its end is compared; the folder depends on where
    // the tests are run.
    EXPECT_EQ(log.Count("BadEffect.fx(4): 'Colour' needs 4 values, the file gives 3"), 1u);
    EXPECT_EQ(CreateGFXEffectFromFile(m_Device, &m_Effect, "no/such/effect.fx", nullptr, 0), E_FAIL);
    EXPECT_EQ(log.Count("no/such/effect.fx(0): cannot be read"), 1u);
    // Without a place for the result the call is refused as a bad argument; without a device it
    // fails like a load.
    EXPECT_EQ(CreateGFXEffectFromFile(m_Device, nullptr, bad.c_str(), nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(CreateGFXEffectFromFile(nullptr, &m_Effect, bad.c_str(), nullptr, 0), E_FAIL);
}

TEST_F(GFXEffectTest, UnknownElementsAndAttributesAreSkippedWithAWarning)
{
    CTestLog log;
    ASSERT_EQ(LoadText(EffectText("<Parameter name=\"A\" type=\"float\" colour=\"red\"/>\n<Lighting/>")), S_OK);
    EXPECT_EQ(log.Count("WARNING: Effect file inline.fx line 3: unknown attribute 'colour' of <Parameter>"), 1u);
    EXPECT_EQ(log.Count("WARNING: Effect file inline.fx line 4: unknown element <Lighting> skipped"), 1u);
    EXPECT_EQ(log.Count("ERROR: "), 0u);
}

namespace
{
// Serves files from a table, counting opens and closes.
class CTableInclude final : public IGFXEffectInclude
{
public:
    // The data handed out points into the table's own string and is not a copy, so the table must
    // not change during a load. The name has to match a key exactly; no folder is added or
    // removed.
    HRESULT Open(uint32_t, const char* fileName, const void*, const void** data, uint32_t* bytes) override
    {
        const auto found = files.find(fileName);
        // Noted before the outcome is known, so the list also holds requests that fail, while
        // openCount counts only those that succeed.
        opened.push_back(fileName);
        if (found == files.end()) {
            return E_FAIL;
        }
        *data = found->second.data();
        *bytes = uint32_t(found->second.size());
        ++openCount;
        return S_OK;
    }
    // Nothing to free, as the table owns the text. The count is there to be compared with
    // openCount.
    HRESULT Close(const void*) override
    {
        ++closeCount;
        return S_OK;
    }

    std::map<std::string, std::string> files;
    std::vector<std::string> opened;
    int openCount = 0;
    int closeCount = 0;
};
} // namespace

// Covers the three ways a file can be pulled in: an Include element, an #include inside shader
// text and the file attribute of a Shader. It then checks the nesting bound and a name the handler
// does not know.
TEST_F(GFXEffectTest, IncludesAreResolvedThroughTheHandlerAndBounded)
{
    CTableInclude include;
    // This file sits under "lights" and asks for "Deeper.fx", which the table holds under that
    // bare name. The load works only if the handler is asked for the name as written.
    include.files["lights/Common.fx"] = EffectText("<Parameter name=\"Shared\" type=\"float\" value=\"3\"/>\n"
                                                   "<Include file=\"Deeper.fx\"/>");
    include.files["Deeper.fx"] = EffectText("<Parameter name=\"Deepest\" type=\"int\" value=\"4\"/>");
    include.files["Colour.glsl"] = "uniform vec4 u_Colour;\n#include \"Scale.glsl\"\n";
    include.files["Scale.glsl"] = "uniform float u_Scale;\n";
    const std::string text = EffectText(R"(<Include file="lights/Common.fx"/>
  <Shader name="V" stage="vertex"><![CDATA[#version 450 core
#include "Colour.glsl"
void main() { gl_Position = u_Colour * u_Scale; }
]]></Shader>
  <Shader name="F" stage="fragment" file="Fragment.glsl"/>
  <Technique name="T"><Pass><Program vertex="V" fragment="F"/></Pass></Technique>)");
    // Has to be in the table before the load, as the second shader in the text above names it.
    include.files["Fragment.glsl"] = "#version 450 core\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n";
    ASSERT_EQ(LoadText(text, &include), S_OK);
    // The five are lights/Common.fx, Deeper.fx, Colour.glsl, Scale.glsl and Fragment.glsl. Each
    // successful open has to be matched by one close.
    EXPECT_EQ(include.openCount, 5);
    EXPECT_EQ(include.closeCount, include.openCount);

    IGFXEffectParameter* shared = m_Effect->GetParameterByName("Shared");
    IGFXEffectParameter* deepest = m_Effect->GetParameterByName("Deepest");
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(deepest, nullptr);
    shared->Release();
    deepest->Release();
    // The included uniforms reached the program.
    IGFXEffectTechnique* technique = m_Effect->GetTechnique(0);
    EXPECT_EQ(m_Effect->ValidateTechnique(technique), S_OK);
    ASSERT_EQ(technique->Begin(0), S_OK);
    IGFXEffectParameter* scale = nullptr;
    ASSERT_EQ(technique->GetPass(0, false)->BeginPass(), S_OK);
    platform::IGfxProgram* program = nullptr;
    m_Device->GetProgram(&program);
    ASSERT_NE(program, nullptr);
    // u_Scale is declared only in Scale.glsl, which the vertex shader reaches through Colour.glsl.
    // A location of 0 or more shows that both levels were put into the source.
    EXPECT_GE(program->GetUniformLocation("u_Scale"), 0);
    program->Release();
    technique->End();
    technique->Release();
    (void)scale;

    // A file that includes itself stops at the depth bound with one line.
    m_Effect->Release();
    m_Effect = nullptr;
    CTableInclude loop;
    loop.files["Loop.fx"] = EffectText("<Include file=\"Loop.fx\"/>");
    CTestLog log;
    EXPECT_EQ(LoadText(EffectText("<Include file=\"Loop.fx\"/>"), &loop), E_FAIL);
    EXPECT_EQ(log.Count("includes nested deeper than 8"), 1u);
    EXPECT_EQ(log.Count("ERROR: "), 1u);
    // The failure comes with several files still open, one inside the other; all of them have to
    // be closed on the way out.
    EXPECT_EQ(loop.closeCount, loop.openCount);
    // A missing include is refused, and nothing asked of the handler escapes.
    EXPECT_EQ(LoadText(EffectText("<Include file=\"Missing.fx\"/>"), &loop), E_FAIL);
    EXPECT_EQ(log.Count("include 'Missing.fx' cannot be read"), 1u);
    for (const std::string& name : loop.opened) {
        EXPECT_EQ(name.find(".."), std::string::npos);
    }
}

// Takes the effect through a device loss in the middle of a pass. The order matters: OnLostDevice
// before the loss, then the device's own Reset, then OnResetDevice, after which the technique
// validates and draws again.
TEST_F(GFXEffectTest, LostAndResetKeepValuesAndMakeTheProgramsAgain)
{
    ASSERT_EQ(LoadText(EffectText(std::string(PROGRAM_SHADERS) + R"(
  <Parameter name="Scale" type="float" uniform="u_Scale" value="2"/>
  <Technique name="T"><Pass><Program vertex="V" fragment="F"/></Pass></Technique>)")),
              S_OK);
    IGFXEffectTechnique* technique = m_Effect->GetTechnique(0);
    IGFXEffectParameter* scale = m_Effect->GetParameterByName("Scale");
    // Differs from the file's 2, so a 5 found after the reset can only be the kept value and not
    // the default read again.
    ASSERT_EQ(scale->SetFloat(5.0f), S_OK);
    ASSERT_EQ(technique->Begin(0), S_OK);
    ASSERT_EQ(technique->GetPass(0, false)->BeginPass(), S_OK);
    EXPECT_EQ(BoundUniform("u_Scale"), Words({5.0f}));

    // Lost inside a block: the block ends, the programs go, Reset succeeds.
    ASSERT_EQ(m_Effect->OnLostDevice(), S_OK);
    // While the device counts as lost, the technique neither validates nor begins, and both calls
    // say so with a failure code.
    m_Device->SimulateDeviceLoss(true);
    EXPECT_TRUE(FAILED(m_Effect->ValidateTechnique(technique)));
    EXPECT_TRUE(FAILED(technique->Begin(0)));
    m_Device->SimulateDeviceLoss(false);
    platform::D3DPRESENT_PARAMETERS parameters;
    ASSERT_EQ(m_Device->GetPresentParameters(&parameters), S_OK);
    ASSERT_EQ(m_Device->Reset(&parameters), S_OK);
    ASSERT_EQ(m_Effect->OnResetDevice(), S_OK);

    EXPECT_EQ(m_Effect->ValidateTechnique(technique), S_OK);
    float value = 0.0f;
    ASSERT_EQ(scale->GetFloat(&value), S_OK);
    EXPECT_EQ(value, 5.0f);
    ASSERT_EQ(technique->Begin(0), S_OK);
    // The program here was made after the reset, and a new program knows no uniform values.
    // Finding 5 in it shows that BeginPass sends the kept value again.
    ASSERT_EQ(technique->GetPass(0, false)->BeginPass(), S_OK);
    EXPECT_EQ(BoundUniform("u_Scale"), Words({5.0f}));
    ASSERT_EQ(technique->GetPass(0, false)->EndPass(), S_OK);
    ASSERT_EQ(technique->End(), S_OK);
    scale->Release();
    technique->Release();
}

// Technique and parameter pointers do not keep the effect alive. When its last outside reference
// goes, objects still held stay valid as memory but are cut off from it.
TEST_F(GFXEffectTest, TheLastOutsideReleaseLetsTheComponentsGo)
{
    ASSERT_EQ(LoadSample("SampleTextured.fx"), S_OK);
    IGFXEffectTechnique* technique = m_Effect->GetTechnique(0);
    IGFXEffectParameter* scale = m_Effect->GetParameterByName("MaterialColour");
    // Has to exist before the release, since the leak is reported during that call.
    CTestLog log;
    m_Effect->Release();
    // Cleared so that TearDown does not release the effect a second time.
    m_Effect = nullptr;
    // The held technique outlives its effect, reported as leaked, and
    // answers failure from then on instead of reaching a freed effect.
    EXPECT_EQ(log.Count("leaked technique: Textured   Refs: 1"), 1u);
    EXPECT_EQ(technique->Begin(0), E_FAIL);
    EXPECT_EQ(technique->GetPass(0, false)->BeginPass(), E_FAIL);
    EXPECT_EQ(scale->SetFloat(1.0f), E_FAIL);
    // The effect is gone, so these last references are what keeps the two objects in memory.
    technique->Release();
    scale->Release();
}

// Loads each effect file under the data folder, including subfolders. Each has to offer at least
// one valid technique and log no warning, and errors are allowed in one named sample only.
TEST_F(GFXEffectTest, EveryShippedEffectLoadsAndOnlyTheBrokenTechniqueFails)
{
    const std::filesystem::path folder = std::filesystem::path(GetTestDataDir()) / "Gfx" / "gfx" / "fx";
    size_t effects = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".fx" && extension != ".fxo") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        // One log per file, so a message is counted against the effect that caused it, and the
        // trace above names the path.
        CTestLog log;
        IGFXEffect* effect = nullptr;
        ASSERT_EQ(CreateGFXEffectFromFile(m_Device, &effect, entry.path().string().c_str(), nullptr, 0), S_OK);
        // This sample contains a broken technique on purpose, so exactly one error is expected
        // from it and zero would fail too.
        const bool broken = entry.path().filename() == "SampleThreeTechniques.fx";
        EXPECT_EQ(log.Count("ERROR: "), broken ? 1u : 0u) << log.Read();
        EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
        IGFXEffectTechnique* technique = nullptr;
        EXPECT_EQ(effect->FindNextValidTechnique(nullptr, &technique), S_OK);
        if (technique != nullptr) {
            technique->Release();
        }
        effect->Release();
        // The total is compared with a fixed number below. An effect added to or removed from the
        // folder needs that number changed, and a folder that yields nothing cannot pass
        // unnoticed.
        ++effects;
    }
    // The two samples, the character and game-model effects (skinned, the
    // animation node's, the batch lighting, its pewter and the unlit batch
    // of plain tile-design props), the terrain's
    // two, the water's, the zone of control's, the decals', the merged tile
    // designs', the path lines', the clouds', the leaves', the forest and
    // tactical icons', the billboards', the family tree's quads, the map
    // labels', the editors' two (the tile overlays and the tile builder's
    // plate), the post effects the tile and world map views share (bloom
    // and tone map) and the world map view's own four (radial blur, camera
    // shake, sepia and the cloth map's edges and ink), the selection
    // ring's and the medallion boxes'.
    EXPECT_EQ(effects, 31u);
}

// Builds the effect by hand instead of through the factory: the reader turns text into data, the
// runtime takes the data over, and the effect is put on top of the runtime. No lookup has been
// made at that point, so the first GetTechnique has to fill the tables.
TEST_F(GFXEffectTest, AFreshEffectBuildsItsTablesOnFirstLookup)
{
    CGFXEffectFileReader reader(nullptr);
    SGFXEffectFileData data;
    const std::string text =
        EffectText("<Parameter name=\"Alpha\" type=\"float\"/>\n<Technique name=\"One\"/>\n<Technique name=\"Two\"/>");
    ASSERT_EQ(reader.ReadText(text.c_str(), text.size(), "fresh.fx", data), S_OK);
    CGFXEffectRuntime* runtime = nullptr;
    ASSERT_EQ(CGFXEffectRuntime::Create(m_Device, std::move(data), &runtime), S_OK);
    auto* effect = new CGFXEffect9(runtime);
    // The effect keeps its own reference to the runtime, so this one can go. The pointer is still
    // compared below, which is sound as long as the effect lives.
    runtime->Release();
    // A new effect is not yet counted for its creator, so the test takes the reference that the
    // final Release gives back.
    effect->AddRef();

    IGFXEffectTechnique* second = effect->GetTechnique(1);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetName(), "Two");
    IGFXEffectParameter* alpha = effect->GetParameter(0);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(effect->GetParameter(1), nullptr);
    // Device-side faces: the effect gives its runtime, a component its handle.
    CGFXEffectRuntime* inside = effect->GetD3DXEffect();
    EXPECT_EQ(inside, runtime);
    inside->Release();
    void* face = nullptr;
    // The parameter refuses the technique's interface id and accepts its own. The accepted call
    // comes with a reference, released after the handle has been read.
    EXPECT_FALSE(alpha->QueryInterface(GFXIID_EFFECT_TECHNIQUE9, &face));
    ASSERT_TRUE(alpha->QueryInterface(GFXIID_EFFECT_PARAMETER9, &face));
    EXPECT_NE(static_cast<IGFXEffectParameter9*>(face)->GetD3DXHandle(), 0u);
    static_cast<IGFXEffectParameter9*>(face)->Release();

    // ReleaseComponents detaches what callers still hold; the tables come back on use.
    effect->ReleaseComponents();
    float value = 0.0f;
    EXPECT_EQ(alpha->GetFloat(&value), E_FAIL);
    IGFXEffectParameter* again = effect->GetParameterByName("ALPHA");
    ASSERT_NE(again, nullptr);
    // Comparing addresses means something only because the old object is still held: once freed,
    // its memory could be used for the new one.
    EXPECT_NE(again, alpha);
    EXPECT_EQ(again->GetFloat(&value), S_OK);
    again->Release();
    // The detached objects still count their references and have to be released like attached
    // ones.
    alpha->Release();
    second->Release();
    effect->Release();
}

// A call from the wrong thread is reported but still carried out, so the value has to arrive and
// the log has to hold one warning.
TEST_F(GFXEffectTest, AnotherThreadThanTheGraphicsThreadIsWarnedAndServed)
{
    const CGraphicsThreadFaultsAllowed allowed;
    ASSERT_EQ(LoadSample("SampleTextured.fx"), S_OK);
    IGFXEffectParameter* matrix = static_cast<CGFXEffect9*>(m_Effect)->GetParameterBySemantic("WORLDVIEWPROJECTION");
    ASSERT_NE(matrix, nullptr);
    CTestLog log;
    // Makes the test's own thread the graphics thread, so that the thread started below is the
    // wrong one.
    RecordGraphicsThread();
    GFXMatrix scale;
    scale.m[0] = 2.0f;
    HRESULT setResult = E_FAIL;
    std::thread other([&] { setResult = matrix->SetMatrix(&scale); });
    // The join has to come before setResult is read: it makes the other thread's write visible
    // here and keeps the captured locals alive for as long as that thread uses them.
    other.join();
    EXPECT_EQ(setResult, S_OK);
    EXPECT_EQ(log.Count("GFX-THREAD WARNING: Function marked as gfx thread only is being used in a different thread"),
              1u);
    GFXMatrix readBack;
    ASSERT_EQ(matrix->GetMatrix(&readBack), S_OK);
    EXPECT_EQ(readBack.m[0], 2.0f);
    // Still one: the read just above ran on the recorded thread and added no warning.
    EXPECT_EQ(log.Count("GFX-THREAD WARNING"), 1u);
    matrix->Release();
}
