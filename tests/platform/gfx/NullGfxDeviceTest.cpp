/*
 * Drives the null graphics device through its public calls and checks two things: the code a call
 * returns and the record the device keeps of it. GetCall holds a running count with the latest
 * arguments and result for one kind of call, refused calls included. The fixture builds a new
 * device for each test, so counts and states start from the defaults. Draws depend on order: a
 * scene must be open, then a vertex layout set, then a stream bound. Objects made by the device
 * are reference counted and given back with Release before the fixture releases the device.
 */
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/NullGfxDevice.h"
#include "platform/gfx/NullGfxProgram.h"
#include "tests/platform/gfx/GfxLogCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

using namespace platform;

namespace
{
// Must match D3DFVF_XYZ | D3DFVF_DIFFUSE field for field: 12 bytes of position and 4 of colour, 16
// in all. The draw tests pass its size as the stride.
struct SVertex
{
    float x, y, z;
    D3DCOLOR colour;
};

// A created null device with a small back buffer and a depth-stencil surface.
class NullGfxDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Device = new CNullGfxDevice();
        D3DPRESENT_PARAMETERS parameters;
        parameters.BackBufferWidth = 64;
        parameters.BackBufferHeight = 32;
        parameters.EnableAutoDepthStencil = 1;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        // If this fails, GoogleTest skips the test body but still calls TearDown, so the device is
        // released either way.
        ASSERT_EQ(m_Device->CreateWithParameters(parameters, D3DCREATE_HARDWARE_VERTEXPROCESSING), S_OK);
    }
    void TearDown() override { m_Device->Release(); }

    // The size is given in vertices, so 7 makes a buffer of 7 * 16 = 112 bytes. The caller owns
    // the reference and must call Release. EXPECT_EQ does not stop the test, so after a failed
    // creation the caller goes on with whatever pointer the call left.
    IGfxVertexBuffer* MakeTriangleBuffer(uint32_t vertices, D3DPOOL pool = D3DPOOL_MANAGED, uint32_t usage = 0)
    {
        IGfxVertexBuffer* buffer = nullptr;
        EXPECT_EQ(m_Device->CreateVertexBuffer(vertices * sizeof(SVertex), usage, 0, pool, &buffer), S_OK);
        return buffer;
    }

    CNullGfxDevice* m_Device = nullptr;
};
} // namespace

TEST_F(NullGfxDeviceTest, ClearRecordsFlagsColourDepthAndStencil)
{
    EXPECT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF8000u, 0.5f, 3), S_OK);
    const SNullGfxCallRecord& clear = m_Device->GetCall(NULL_CALL_CLEAR);
    EXPECT_EQ(clear.count, 1u);
    EXPECT_EQ(clear.args[1], D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
    EXPECT_EQ(m_Device->GetLastClearColour(), 0xFFFF8000u);
    // Record arguments are integers, so the depth is kept as the float's bit pattern. Without the
    // cast, 0x3F000000 would be compared with 0.5.
    EXPECT_EQ(std::bit_cast<float>(clear.args[3]), 0.5f);
    EXPECT_EQ(clear.args[4], 3u);

    // Bad flags and rectangles without a list are refused, and still recorded.
    EXPECT_EQ(m_Device->Clear(0, nullptr, 0x8, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->Clear(2, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    // One accepted call and two refused ones; the result field belongs to the latest.
    EXPECT_EQ(m_Device->GetCall(NULL_CALL_CLEAR).count, 3u);
    EXPECT_EQ(m_Device->GetCall(NULL_CALL_CLEAR).result, D3DERR_INVALIDCALL);
}

TEST_F(NullGfxDeviceTest, FloatClearRoundsToTheNearestLevelAndClampsEachChannel)
{
    // The order is red, green, blue, alpha. 1.2 clamps to 0xFF and -0.3 to 0x00, while 0.5 * 255 =
    // 127.5 rounds up to 0x80; cutting it off would give 0x7F.
    m_Device->Clear(1.2f, 0.5f, -0.3f, 1.0f);
    EXPECT_EQ(m_Device->GetLastClearColour(), 0xFFFF8000u);
    // This overload takes no flags, yet it is recorded as a clear of all three surfaces, in the
    // same record as the overload with flags.
    EXPECT_EQ(m_Device->GetCall(NULL_CALL_CLEAR).args[1], D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
}

TEST_F(NullGfxDeviceTest, DrawsAreCheckedAgainstSceneLayoutAndBufferSize)
{
    // Seven is one more than two triangles need, so a list of two still fits from vertex 1 but not
    // from vertex 2.
    IGfxVertexBuffer* buffer = MakeTriangleBuffer(7);
    const uint32_t fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    ASSERT_EQ(GetFVFVertexSize(fvf), sizeof(SVertex));
    EXPECT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);   // outside a scene
    ASSERT_EQ(m_Device->BeginScene(), S_OK);
    // A scene cannot be nested. The refusal leaves the first one open, which the accepted draws
    // below rely on.
    EXPECT_EQ(m_Device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);   // no layout
    ASSERT_EQ(m_Device->SetFVF(fvf), S_OK);
    EXPECT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);   // no stream
    ASSERT_EQ(m_Device->SetStreamSource(0, buffer, 0, sizeof(SVertex)), S_OK);

    struct SCase { D3DPRIMITIVETYPE type; uint32_t start; uint32_t count; HRESULT result; };
    // A draw fits when its start plus the vertices it uses is at most 7. A triangle list uses 3
    // per primitive, a line strip count + 1 and a triangle strip count + 2.
    const SCase cases[] = {
        {D3DPT_TRIANGLELIST, 0, 2, S_OK},           // 6 of 7 vertices
        {D3DPT_LINESTRIP, 0, 6, S_OK},              // 7 of 7
        {D3DPT_TRIANGLELIST, 1, 2, S_OK},           // 1..6
        {D3DPT_TRIANGLELIST, 2, 2, D3DERR_INVALIDCALL},   // 2..7: one past the end
        {D3DPT_TRIANGLESTRIP, 0, 6, D3DERR_INVALIDCALL},  // 8 vertices
        {7, 0, 1, D3DERR_INVALIDCALL},              // no such primitive type
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " start " << c.start << " count " << c.count);
        EXPECT_EQ(m_Device->DrawPrimitive(c.type, c.start, c.count), c.result);
        // Read inside the loop because refused draws must leave their arguments in the record too.
        const SNullGfxCallRecord& draw = m_Device->GetCall(NULL_CALL_DRAW_PRIMITIVE);
        EXPECT_EQ(draw.args[0], c.type);
        EXPECT_EQ(draw.args[2], c.count);
    }
    // Counts accepted draws: three cases return S_OK, while the three early refusals and the three
    // refused cases add nothing.
    EXPECT_EQ(m_Device->GetDrawCallCount(), 3u);
    EXPECT_EQ(m_Device->EndScene(), S_OK);
    buffer->Release();
}

TEST_F(NullGfxDeviceTest, UserPointerDrawUnsetsStreamZero)
{
    IGfxVertexBuffer* buffer = MakeTriangleBuffer(3);
    const SVertex vertices[3] = {};
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // Bound first, so that a null stream afterwards can be put down to the user-pointer draw.
    m_Device->SetStreamSource(0, buffer, 0, sizeof(SVertex));
    m_Device->BeginScene();
    EXPECT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, sizeof(SVertex)), S_OK);
    // The outputs start with values other than the expected ones, so a GetStreamSource that wrote
    // nothing would fail the checks.
    IGfxVertexBuffer* bound = buffer;
    uint32_t offset = 1;
    uint32_t stride = 1;
    EXPECT_EQ(m_Device->GetStreamSource(0, &bound, &offset, &stride), S_OK);
    EXPECT_EQ(bound, nullptr);
    EXPECT_EQ(stride, 0u);
    const uint16_t indices[3] = {0, 1, 2};
    EXPECT_EQ(m_Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, indices, D3DFMT_INDEX16, vertices,
                                               sizeof(SVertex)),
              S_OK);
    // Same call as the one above but for the format: a colour format cannot describe indices.
    EXPECT_EQ(m_Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, indices, D3DFMT_A8R8G8B8, vertices,
                                               sizeof(SVertex)),
              D3DERR_INVALIDCALL);
    m_Device->EndScene();
    buffer->Release();
}

TEST_F(NullGfxDeviceTest, StatesOutsideTheirListsAreRefusedAndRecorded)
{
    EXPECT_EQ(m_Device->SetRenderState(D3DRS_CCW_STENCILFUNC, D3DCMP_GREATER), S_OK);
    uint32_t value = 0;
    EXPECT_EQ(m_Device->GetRenderState(D3DRS_CCW_STENCILFUNC, &value), S_OK);
    EXPECT_EQ(value, D3DCMP_GREATER);
    // 103 lies between two ids; 0x7FFFFFFF is the end value of a list.
    for (uint32_t state : {103u, 0u, 210u, 0x7FFFFFFFu}) {
        SCOPED_TRACE(state);
        EXPECT_EQ(m_Device->SetRenderState(state, 1), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_Device->GetCall(NULL_CALL_SET_RENDER_STATE).args[0], state);
    }
    EXPECT_EQ(m_Device->SetTextureStageState(0, 19, 5), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->SetTextureStageState(0, 0x7FFFFFFF, 5), D3DERR_INVALIDCALL);
    // The state and value are valid here; the stage is what gets refused, as stages run from 0 to
    // 7. Being the last of three refused calls, it is the one the record shows.
    EXPECT_EQ(m_Device->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_ADD), D3DERR_INVALIDCALL);
    const SNullGfxCallRecord& stage = m_Device->GetCall(NULL_CALL_SET_TEXTURE_STAGE_STATE);
    EXPECT_EQ(stage.count, 3u);
    EXPECT_EQ(stage.args[0], 8u);
    EXPECT_EQ(stage.args[1], D3DTSS_COLOROP);
    EXPECT_EQ(m_Device->SetSamplerState(0, 14, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->SetTransform(D3DTS_VIEW, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(NullGfxDeviceTest, DefaultsAreTheLongStandingOnes)
{
    struct SCase { uint32_t state; uint32_t value; };
    // Render states are 32-bit words, so a float state such as D3DRS_FOGEND is compared by its
    // bits, 0x3F800000 for 1.0f.
    const SCase cases[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},          // auto depth-stencil present
        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_LIGHTING, 1},
        {D3DRS_FOGEND, std::bit_cast<uint32_t>(1.0f)},
        {D3DRS_COLORWRITEENABLE, 0xF},
        {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRS_STENCILMASK, 0xFFFFFFFFu},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(GetRenderStateName(c.state));
        uint32_t value = 0;
        EXPECT_EQ(m_Device->GetRenderState(c.state, &value), S_OK);
        EXPECT_EQ(value, c.value);
    }
    uint32_t op = 0;
    // Stage 0 modulates by default and stage 1 is disabled, which ends the texture cascade after
    // the first stage.
    m_Device->GetTextureStageState(0, D3DTSS_COLOROP, &op);
    EXPECT_EQ(op, D3DTOP_MODULATE);
    m_Device->GetTextureStageState(1, D3DTSS_COLOROP, &op);
    EXPECT_EQ(op, D3DTOP_DISABLE);
    // The default coordinate set of a stage is its own number, so a high stage is read to tell
    // this from a plain zero.
    m_Device->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &op);
    EXPECT_EQ(op, 3u);
}

TEST_F(NullGfxDeviceTest, TransformsLightsAndViewportKeepWhatWasSet)
{
    D3DMATRIX world = MakeIdentityMatrix();
    // Vectors are rows here, so the translation lies in the fourth row.
    world.m[3][0] = 5.0f;
    EXPECT_EQ(m_Device->SetTransform(D3DTS_WORLD, &world), S_OK);
    D3DMATRIX view = MakeIdentityMatrix();
    m_Device->GetTransform(D3DTS_VIEW, &view);
    EXPECT_EQ(view.m[3][0], 0.0f);   // only the world changed
    D3DMATRIX scale = MakeIdentityMatrix();
    scale.m[0][0] = 2.0f;
    // The new matrix goes on the left: scale * world keeps the translation at 5. The other order,
    // world * scale, would scale it to 5 * 2 = 10.
    EXPECT_EQ(m_Device->MultiplyTransform(D3DTS_WORLD, &scale), S_OK);
    D3DMATRIX product;
    m_Device->GetTransform(D3DTS_WORLD, &product);
    EXPECT_EQ(product.m[0][0], 2.0f);
    EXPECT_EQ(product.m[3][0], 5.0f);   // scale first, then the translation
    EXPECT_EQ(m_Device->SetTransform(1, &world), D3DERR_INVALIDCALL);

    D3DLIGHT9 light;
    // A light that was neither set nor enabled does not exist yet, so there is nothing to read.
    EXPECT_EQ(m_Device->GetLight(9, &light), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->LightEnable(9, 1), S_OK);   // gets the default light
    EXPECT_EQ(m_Device->GetLight(9, &light), S_OK);
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    // The rest of the light is what GetLight returned, so the type is the one bad field.
    light.Type = 7;
    EXPECT_EQ(m_Device->SetLight(9, &light), D3DERR_INVALIDCALL);

    D3DVIEWPORT9 viewport;
    // The right edge is X + Width: 10 + 54 = 64 just fits the back buffer, and a width of 55 ends
    // at 65.
    viewport.X = 10;
    viewport.Width = 54;
    viewport.Height = 32;
    EXPECT_EQ(m_Device->SetViewport(&viewport), S_OK);
    viewport.Width = 55;   // past the 64-pixel target
    EXPECT_EQ(m_Device->SetViewport(&viewport), D3DERR_INVALIDCALL);
}

TEST_F(NullGfxDeviceTest, DeclarationsMustEndAndNameEachUsageOnce)
{
    // Must exist before the first declaration is created, so that the count at the end covers all
    // three attempts: none for the good one and one error for each refused one.
    CGfxLogCapture log;
    const D3DVERTEXELEMENT9 good[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                      {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                      D3DDECL_END()};
    IGfxVertexDeclaration* declaration = nullptr;
    ASSERT_EQ(m_Device->CreateVertexDeclaration(good, &declaration), S_OK);
    uint32_t count = 0;
    // A null array asks for the count alone, and the count includes the end marker: two elements
    // and D3DDECL_END.
    EXPECT_EQ(declaration->GetDeclaration(nullptr, &count), S_OK);
    EXPECT_EQ(count, 3u);
    declaration->Release();

    // The offsets differ, but usage and usage index are the same, and that pair must be unique.
    const D3DVERTEXELEMENT9 twice[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                       {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                       D3DDECL_END()};
    EXPECT_EQ(m_Device->CreateVertexDeclaration(twice, &declaration), D3DERR_INVALIDCALL);
    // The variable still held the address released above, so null shows that a refused call
    // overwrites its output.
    EXPECT_EQ(declaration, nullptr);
    // One element more than the limit and no end marker. The search for the end has to stop at the
    // limit, or it would run off the vector. Each element has its own usage index, so no usage
    // appears twice.
    std::vector<D3DVERTEXELEMENT9> endless(MAXD3DDECLLENGTH + 1);
    for (uint32_t index = 0; index < endless.size(); ++index) {
        endless[index] = D3DVERTEXELEMENT9{0, 0, D3DDECLTYPE_FLOAT1, 0, D3DDECLUSAGE_TEXCOORD, uint8_t(index)};
    }
    EXPECT_EQ(m_Device->CreateVertexDeclaration(endless.data(), &declaration), D3DERR_INVALIDCALL);
    EXPECT_EQ(log.CountStartingWith("ERROR: "), 2u);
}

TEST_F(NullGfxDeviceTest, FvfCodesBecomeTheirDeclarations)
{
    struct SCase { uint32_t fvf; uint32_t size; uint32_t elements; };
    // Sizes add up by part: the second case is 16 for XYZRHW, 4 for the colour and 8 for two
    // texture floats, 28 in all. In the third, the second texture set has three floats: 12 + 12 +
    // 8 + 12 = 44. A code without a position gives size 0.
    const SCase cases[] = {
        {D3DFVF_XYZ, 12, 1},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, 28, 3},
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(1), 44, 4},
        {D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL, 36, 4},   // two weights and indices
        {D3DFVF_XYZB1 | D3DFVF_SPECULAR, 20, 3},
        {D3DFVF_NORMAL, 0, 0},   // no position
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.fvf);
        EXPECT_EQ(GetFVFVertexSize(c.fvf), c.size);
        std::vector<D3DVERTEXELEMENT9> elements;
        EXPECT_EQ(MakeDeclarationFromFVF(c.fvf, elements), c.elements > 0);
        // The vector also holds the end marker, hence the minus one. The test for empty keeps the
        // unsigned subtraction from wrapping to 4294967295.
        EXPECT_EQ(elements.empty() ? 0u : uint32_t(elements.size()) - 1, c.elements);
    }
}

TEST_F(NullGfxDeviceTest, ProgramsFindTheirDeclaredUniforms)
{
    const char* vertex = "uniform mat4 u_WorldViewProj;\nuniform vec4 u_Colours[3];\nvoid main() {}\n";
    const char* fragment = "uniform sampler2D u_Diffuse;\nvoid main() {}\n";
    IGfxProgram* program = nullptr;
    ASSERT_EQ(m_Device->CreateProgram(vertex, fragment, &program, nullptr), S_OK);
    // Uniforms of both sources are counted together, and an array counts once: two from the vertex
    // source and one from the fragment source.
    EXPECT_EQ(program->GetUniformCount(), 3u);
    SGfxUniformDesc desc;
    ASSERT_EQ(program->GetUniformDesc(1, &desc), S_OK);
    EXPECT_STREQ(desc.Name, "u_Colours");
    EXPECT_EQ(desc.ArraySize, 3u);
    EXPECT_EQ(program->SetSamplerStageByName("u_Diffuse", 2), S_OK);
    EXPECT_EQ(program->SetFloatsByName("u_Missing", nullptr, 0), D3DERR_NOTFOUND);
    // Sixteen floats are offered to a uniform that holds 3 * 4 = 12; the excess is dropped and the
    // call still succeeds.
    const float colours[16] = {1, 2, 3, 4};
    EXPECT_EQ(program->SetFloatsByName("u_Colours", colours, 16), S_OK);
    // The cast to the null program holds because the null device created it; the stored values are
    // read through that class.
    const auto& stored = static_cast<CNullGfxProgram*>(program)->GetValue(program->GetUniformLocation("u_Colours"));
    EXPECT_EQ(stored.size(), 12u);   // cut to the three vec4s declared
    program->Release();

    std::string errors;
    // This vertex source has no main function, while the fragment source is the one accepted
    // above.
    EXPECT_EQ(m_Device->CreateProgram("uniform float x;", fragment, &program, &errors), D3DERR_INVALIDCALL);
    EXPECT_EQ(program, nullptr);
    EXPECT_FALSE(errors.empty());
}
