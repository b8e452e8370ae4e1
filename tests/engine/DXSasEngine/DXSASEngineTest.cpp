/*
 * Drives the engine over a null device and checks the state it keeps: the effects sorted by name,
 * the stack of render target sets, the reset pulse and the list of user commands. Tests that draw,
 * clear or set targets call InitEngine first, because Init supplies the buffers and the bottom set
 * those calls work on; a few leave it out to see how an engine without it answers. Refused calls
 * are checked by return value and often by log line and by the state they must leave unchanged.
 * Where device calls are counted, the records are reset before the call under test.
 */
#include "engine/DXSasEngine/DXSASEngine.h"

#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASRenderTargetSet.h"
#include "engine/DXSasEngine/DXSASTexture.h"
#include "engine/DrawManagerNode.h"
#include "engine/IRenderContext.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Scene.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/DXSasEngine/DXSASEngineFixture.h"

#include <gtest/gtest.h>

namespace
{
// InitEngine is left to the tests rather than called in SetUp, since some check Init itself or an
// engine that has not been through it.
class DXSASEngineTest : public DXSASEngineFixture
{
protected:
    // A colour render target of the engine's effect "Targets" (viewport
    // ratio 0.5: 512 x 384), a plain texture for "Plain", a depth-stencil
    // target for "Depth".
    SmartPtr<CDXSASTexture> Target(const char* parameter)
    {
        // Built on first use and kept, so textures asked for later share one effect wrapper.
        if (!m_Targets) {
            m_Targets = Wrapper(R"(
  <Parameter name="Half" type="texture2D" semantic="RenderColorTarget">
    <Annotation name="ViewportRatio" type="float" value="0.5"/>
  </Parameter>
  <Parameter name="Plain" type="texture2D"/>
  <Parameter name="Depth" type="texture" semantic="RenderDepthStencilTarget"/>)",
                                "Targets");
        }
        SmartPtr<CDXSASTexture> texture;
        texture.Attach(CreateDXSASTexture());
        texture->SetParameter(Parameter(m_Targets.Get(), parameter).Get());
        texture->SetEffectWrapper(m_Targets.Get());
        // Init comes last, once the parameter and the wrapper are in place. The check is an EXPECT
        // because an ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(texture->Init(m_Engine.Get()), S_OK);
        return texture;
    }

    SmartPtr<CEffectWrapper> m_Targets;
};
} // namespace

TEST_F(DXSASEngineTest, InitTakesTheBuffersTheBottomSetAndTheQuad)
{
    InitEngine();
    EXPECT_EQ(m_Engine->IsInitialized(), 1);
    EXPECT_EQ(m_Engine->GetRenderTargetSetCount(), 1u);
    EXPECT_FLOAT_EQ(m_Engine->GetCurrentTargetSize().x, 1024.0f);
    EXPECT_FLOAT_EQ(m_Engine->GetCurrentTargetSize().y, 768.0f);
    device->ResetCallRecords();
    EXPECT_EQ(m_Engine->ResetTargets(), 1);
    EXPECT_GE(device->GetCall(platform::NULL_CALL_SET_RENDER_TARGET).count, 1u);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_DEPTH_STENCIL_SURFACE).count, 1u);
    // A second Init starts a fresh stack rather than nesting the new bottom.
    InitEngine();
    EXPECT_EQ(m_Engine->GetRenderTargetSetCount(), 1u);

    // Clear lets everything go but the viewport and the initialised flag.
    EXPECT_EQ(m_Engine->Clear(0), S_OK);
    EXPECT_EQ(m_Engine->GetRenderTargetSetCount(), 0u);
    // So the flag alone does not show that there are targets to draw to; ResetTargets reports the
    // missing back buffer itself.
    EXPECT_EQ(m_Engine->IsInitialized(), 1);
    CTestLog log;
    EXPECT_EQ(m_Engine->ResetTargets(), 0);
    EXPECT_EQ(log.Count("CDXSASEngine ERROR: ResetTargets failed because there is no back buffer"), 1u);
}

TEST_F(DXSASEngineTest, InitWithoutTheScreenSpaceEffectFails)
{
    // InitEngine is left out, so this test has written and registered no screen-space file for
    // Init to find, and the initialised flag must stay 0.
    CTestLog log;
    GFXViewport viewport;
    EXPECT_EQ(m_Engine->Init(viewport), E_FAIL);
    EXPECT_EQ(log.Count("CDXSASEngine ERROR: Init failed to get screenspace shader"), 1u);
    EXPECT_EQ(m_Engine->IsInitialized(), 0);
}

TEST_F(DXSASEngineTest, EffectsAreOrderedByNameByteByByte)
{
    InitEngine();
    SmartPtr<CEffectWrapper> wrapper = Wrapper("");
    ASSERT_EQ(m_Engine->AddEffectNow(wrapper.Get(), "Sepia", 1), S_OK);
    ASSERT_EQ(m_Engine->AddEffectNow(wrapper.Get(), "Blur", 1), S_OK);
    EXPECT_EQ(EffectNameAt(0), "Blur");
    EXPECT_EQ(EffectNameAt(1), "Sepia");
    // Added under another name, an effect changes its place in the chain;
    // lower case sorts after every capital.
    ASSERT_EQ(m_Engine->AddEffectNow(wrapper.Get(), "blur", 0), S_OK);
    ASSERT_EQ(m_Engine->AddEffectNow(wrapper.Get(), "Amber", 1), S_OK);
    // By first byte the order is A (65), B (66), S (83), b (98), so the two late additions land at
    // the two ends, index 0 and index 3.
    EXPECT_EQ(EffectNameAt(0), "Amber");
    EXPECT_EQ(EffectNameAt(3), "blur");
    EXPECT_EQ(m_Engine->GetEffectByIndex(4), nullptr);
    EXPECT_EQ(m_Engine->GetEffectCount(), 4u);
    EXPECT_EQ(m_Engine->GetEnabledEffectCount(), 3);
    // Lookup compares case too, so BLUR matches neither Blur nor blur.
    EXPECT_EQ(Effect("BLUR").Get(), nullptr);
}

TEST_F(DXSASEngineTest, AnEffectAddedUnderATakenNameReplacesTheOldOneAndItsShare)
{
    InitEngine();
    SmartPtr<CEffectWrapper> wrapper = Wrapper("");
    ASSERT_EQ(m_Engine->AddEffectNow(wrapper.Get(), "Blur", 1), S_OK);
    // Held through the replacement so that its reference count can still be read and its address
    // can't be reused by the new effect, which would upset the comparison below.
    SmartPtr<CDXSASEffect> old = Effect("Blur");
    const int32_t heldByEngine = old->GetRefCount();
    ASSERT_EQ(m_Engine->AddEffectNow(wrapper.Get(), "Blur", 0), S_OK);
    EXPECT_EQ(m_Engine->GetEffectCount(), 1u);
    EXPECT_EQ(m_Engine->GetEnabledEffectCount(), 0);
    EXPECT_NE(Effect("Blur").Get(), old.Get());
    // Exactly one reference goes, the engine's. The enabled count fell from 1 to 0 because the old
    // effect's share is taken off and the new one, added with 0, brings none.
    EXPECT_EQ(old->GetRefCount(), heldByEngine - 1);
}

TEST_F(DXSASEngineTest, EnablingCountsOnlyChangesAndRefusesBadNames)
{
    InitEngine();
    SmartPtr<CEffectWrapper> wrapper = Wrapper("");
    ASSERT_EQ(m_Engine->AddEffectNow(wrapper.Get(), "Blur", 0), S_OK);
    // Any nonzero value is "on": an effect added as 2 is not counted again.
    ASSERT_EQ(m_Engine->AddEffectNow(wrapper.Get(), "Sepia", 2), S_OK);
    ASSERT_EQ(m_Engine->EnableEffectNow("Sepia", 1), S_OK);
    ASSERT_EQ(m_Engine->EnableEffectNow("Sepia", 0), S_OK);
    // The count was 1 after the add. Had the change from 2 to 1 been counted, it would have
    // reached 2, and the disabling would leave 1 instead of 0.
    ASSERT_EQ(m_Engine->GetEnabledEffectCount(), 0);
    // The rows run in order on one engine, so count is the running total after the call, and
    // moving or adding a row can change what later rows expect.
    struct SCase
    {
        const char* name;
        int32_t enabled;
        HRESULT result;
        int32_t count;
        const char* line;
    };
    const SCase cases[] = {
        {"Blur", 1, S_OK, 1, nullptr},
        {"Blur", 1, S_OK, 1, nullptr},   // the value it has: no change
        {"Blur", 0, S_OK, 0, nullptr},
        {"Glow", 1, E_FAIL, 0, "CDXSASEngine ERROR: EnableEffect failed to find effect Glow"},
        {nullptr, 1, E_INVALIDARG, 0, "CDXSASEngine ERROR: EnableEffect failed because effect name was invalid"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "null");
        CTestLog log;
        EXPECT_EQ(m_Engine->EnableEffectNow(c.name, c.enabled), c.result);
        EXPECT_EQ(m_Engine->GetEnabledEffectCount(), c.count);
        EXPECT_EQ(log.Count("ERROR"), c.line != nullptr ? 1u : 0u);
        if (c.line != nullptr) {
            EXPECT_EQ(log.Count(c.line), 1u);
        }
    }
}

TEST_F(DXSASEngineTest, TheResetPulseFallsAtTheEndOfARunAndRisesWithEveryEffect)
{
    InitEngine();
    EXPECT_EQ(m_Engine->GetResetPulse(), 1);
    m_Engine->EndRun();
    EXPECT_EQ(m_Engine->GetResetPulse(), 0);
    SmartPtr<CEffectWrapper> wrapper = Wrapper("");
    ASSERT_EQ(m_Engine->AddEffectNow(wrapper.Get(), "Blur", 1), S_OK);
    EXPECT_EQ(m_Engine->GetResetPulse(), 1);
    m_Engine->EndRun();
    EXPECT_EQ(m_Engine->GetResetPulse(), 0);
}

TEST_F(DXSASEngineTest, TheTargetStackCopiesOnPushAndNeverPopsTheBottom)
{
    InitEngine();
    {
        CTestLog log;
        m_Engine->PopRenderTargetSet();
        EXPECT_EQ(log.Count("CDXSASEngine ERROR: PopRenderTargetSet failed becuase there are no targets to pop"), 1u);
        EXPECT_EQ(m_Engine->GetRenderTargetSetCount(), 1u);
    }
    SmartPtr<CDXSASTexture> half = Target("Half");
    ASSERT_EQ(m_Engine->ScriptCommandSetColorTarget(0, half.Get()), 1);
    EXPECT_FLOAT_EQ(m_Engine->GetCurrentTargetSize().x, 512.0f);
    EXPECT_FLOAT_EQ(m_Engine->GetCurrentTargetSize().y, 384.0f);

    // The pushed set starts as a copy of the one below.
    m_Engine->PushRenderTargetSet();
    ASSERT_EQ(m_Engine->GetRenderTargetSetCount(), 2u);
    SmartPtr<CDXSASRenderTargetSet> top;
    top.Attach(m_Engine->GetCurrentRenderTargetSet());
    SmartPtr<CDXSASTexture> copied;
    copied.Attach(top->GetTextureTarget(0));
    EXPECT_EQ(copied.Get(), half.Get());
    copied.Reset();

    // Null in a nested set takes the target of the set below.
    ASSERT_EQ(m_Engine->ScriptCommandSetColorTarget(0, nullptr), 1);
    // Still 512 and not 1024: null resolves to Half in the bottom set, not to the back buffer.
    EXPECT_FLOAT_EQ(m_Engine->GetCurrentTargetSize().x, 512.0f);
    top.Reset();

    // Popping binds the bottom set's targets again; null in the bottom set
    // is the back buffer, which brings back the screen's size.
    m_Engine->PopRenderTargetSet();
    EXPECT_EQ(m_Engine->GetRenderTargetSetCount(), 1u);
    EXPECT_FLOAT_EQ(m_Engine->GetCurrentTargetSize().x, 512.0f);
    ASSERT_EQ(m_Engine->ScriptCommandSetColorTarget(0, nullptr), 1);
    EXPECT_FLOAT_EQ(m_Engine->GetCurrentTargetSize().x, 1024.0f);
    EXPECT_FLOAT_EQ(m_Engine->GetCurrentTargetSize().y, 768.0f);
}

TEST_F(DXSASEngineTest, DepthTargetsFallBackToTheNearestSetBelowThenTheDepthBuffer)
{
    InitEngine();
    // Reads the top set anew at each call, so one lambda serves before and after a push, a pop or
    // a reset.
    const auto currentDepth = [&]() {
        SmartPtr<CDXSASRenderTargetSet> set;
        set.Attach(m_Engine->GetCurrentRenderTargetSet());
        SmartPtr<CDepthStencilSurfaceWrapper> depth;
        depth.Attach(set->GetDepthTarget());
        return depth;
    };
    SmartPtr<CDepthStencilSurfaceWrapper> own;
    // The test's hold on the texture ends with this statement; the surface stays usable through
    // the reference taken here.
    own.Attach(Target("Depth")->GetDepthStencilSurface());
    ASSERT_TRUE(own);
    ASSERT_EQ(m_Engine->ScriptCommandSetDepthTarget(own.Get()), 1);
    EXPECT_EQ(currentDepth().Get(), own.Get());
    m_Engine->PushRenderTargetSet();
    ASSERT_EQ(m_Engine->ScriptCommandSetDepthTarget(nullptr), 1);
    EXPECT_EQ(currentDepth().Get(), own.Get());
    m_Engine->PopRenderTargetSet();
    // Alone on the stack, null is the engine's depth buffer.
    ASSERT_EQ(m_Engine->ScriptCommandSetDepthTarget(nullptr), 1);
    // Not null and not the surface of Depth, which leaves the engine's own. ResetTargets below
    // then leaves the set with no depth target at all.
    ASSERT_TRUE(currentDepth());
    EXPECT_NE(currentDepth().Get(), own.Get());
    EXPECT_EQ(m_Engine->ResetTargets(), 1);
    EXPECT_FALSE(currentDepth());
}

TEST_F(DXSASEngineTest, ColourTargetsRefuseBadIndexesAndPlainTextures)
{
    InitEngine();
    SmartPtr<CDXSASRenderTargetSet> set;
    set.Attach(m_Engine->GetCurrentRenderTargetSet());
    // Valid indexes run from 0 to count - 1, so count itself is the first bad one. The check
    // against zero matters further down: with no slots, index 0 would be refused for its number
    // rather than for the plain texture.
    const uint32_t count = set->GetTargetCount();
    ASSERT_GT(count, 0u);
    {
        CTestLog log;
        EXPECT_EQ(m_Engine->ScriptCommandSetColorTarget(count, nullptr), 0);
        EXPECT_EQ(log.Count("CDXSASEngine ERROR: Invalid color render target index: " + std::to_string(count)), 1u);
    }
    CTestLog log;
    SmartPtr<CDXSASTexture> plain = Target("Plain");
    EXPECT_EQ(m_Engine->ScriptCommandSetColorTarget(0, plain.Get()), 0);
    EXPECT_EQ(log.Count("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed because target texture is not a "
                        "render target"),
              1u);
    EXPECT_FLOAT_EQ(m_Engine->GetCurrentTargetSize().x, 1024.0f);
}

TEST_F(DXSASEngineTest, TheQuadDrawPutsTheViewportBackOnEveryPath)
{
    InitEngine();
    // Differs from the 1024 x 768 the engine was initialised with, so a viewport left behind by
    // the draw can't be mistaken for the caller's.
    GFXViewport outer;
    outer.x = 10;
    outer.y = 20;
    outer.width = 300;
    outer.height = 200;
    ASSERT_EQ(drawManager.SetViewport(outer), S_OK);
    const auto expectOuter = [&]() {
        GFXViewport now;
        ASSERT_EQ(drawManager.GetViewport(&now), S_OK);
        EXPECT_EQ(now.x, 10u);
        EXPECT_EQ(now.y, 20u);
        EXPECT_EQ(now.width, 300u);
        EXPECT_EQ(now.height, 200u);
    };
    // Drawn inside the frame's scene, as the chain draws.
    ASSERT_EQ(device->BeginScene(), S_OK);
    device->ResetCallRecords();
    EXPECT_EQ(m_Engine->RenderBufferQuad(), S_OK);
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE);
    EXPECT_EQ(draw.count, 1u);
    EXPECT_EQ(draw.args[2], 2u);   // one strip of two triangles
    // One call to choose the draw's viewport and one to put the caller's back.
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_VIEWPORT).count, 2u);
    expectOuter();

    // A quad buffer that lost its device buffer fails at the stream; the
    // viewport the draw chose does not outlive it.
    SmartPtr<CVertexBufferWrapper> buffer;
    {
        CResourceManagerRef guard;
        // Asked for by the name of the engine's quad buffer, so this is the same wrapper, and what
        // is done to it reaches the next draw.
        buffer.Attach(guard.Get()->GetVertexBuffer("DXSASQuadVertBufferWrapper", 80, 0, 0, false, false));
    }
    ASSERT_TRUE(buffer);
    // The mark goes on after the release, so that the wrapper claims to be loaded while it has no
    // device buffer and the draw gets as far as setting the stream.
    buffer->ReleaseResource();
    buffer->SetLoaded(true);
    CTestLog log;
    EXPECT_TRUE(FAILED(m_Engine->RenderBufferQuad()));
    EXPECT_EQ(log.Count("CDXSASEngine ERROR: Failed to set steam source in RenderBufferQuad"), 1u);
    expectOuter();
    device->EndScene();
}

TEST_F(DXSASEngineTest, ClearsPackTheColourAndNeedACurrentSet)
{
    InitEngine();
    GFXVector4 colour;
    colour.x = 1.0f;
    colour.y = 0.5f;
    colour.z = 0.0f;
    colour.w = 2.0f;   // held to 1
    EXPECT_EQ(m_Engine->ClearTarget(colour), 1);
    // Packed as alpha, red, green, blue: w is held to 1 and gives FF, x gives FF, y gives 0.5 *
    // 255 = 127.5, cut to 127 or 7F, and z gives 00.
    EXPECT_EQ(device->GetLastClearColour(), 0xFFFF7F00u);
    EXPECT_EQ(m_Engine->ScriptCommandClearDepth(1.0f), 1);
    EXPECT_EQ(m_Engine->ClearStencil(0), 1);
    // Removes the bottom set, so the depth clear that worked above must now fail.
    m_Engine->Clear(0);
    CTestLog log;
    EXPECT_EQ(m_Engine->ScriptCommandClearDepth(1.0f), 0);
    EXPECT_EQ(log.Count("CDXSASEngine ERROR: ScriptCommandClearDepth failed because there is no current render "
                        "target set"),
              1u);
}

TEST_F(DXSASEngineTest, ADeferredClearWithoutADrawManagerClearsAtOnce)
{
    InitEngine();
    SetDrawManager(nullptr);
    // The 1 asks for a deferred clear, which needs a draw manager to queue it. Without one the
    // clear is not refused: it runs before the call returns and reports S_OK.
    EXPECT_EQ(m_Engine->Clear(1), S_OK);
    SetDrawManager(&drawManager);
    EXPECT_EQ(m_Engine->GetRenderTargetSetCount(), 0u);
}

TEST_F(DXSASEngineTest, UserCommandsKeepTheirOrderAndRefuseIndexesBeyondThem)
{
    // Neither lambda captures, so both convert to plain function pointers; the unary plus in the
    // comparison below forces that conversion.
    const auto update = []() -> int32_t { return 1; };
    const auto execute = [](const char*, uint32_t, CEffectWrapper*, CDrawManagerNode*) -> int32_t { return 1; };
    EXPECT_EQ(m_Engine->AddUserDefinedCommandNow("SetRenderMode", update, execute), 1);
    EXPECT_EQ(m_Engine->AddUserDefinedCommandNow("Other", nullptr, nullptr), 1);
    ASSERT_EQ(m_Engine->GetUserDefinedCommandCount(), 2u);
    EXPECT_STREQ(m_Engine->GetUserDefinedCommandNameByIndex(0), "SetRenderMode");
    EXPECT_EQ(m_Engine->GetUserDefinedCommandUpdateFunctionByIndex(0), +update);
    // Null here is the stored function, not a failed lookup. An index out of bounds returns null
    // too, but also logs an error.
    EXPECT_EQ(m_Engine->GetUserDefinedCommandExecuteFunctionByIndex(1), nullptr);
    CTestLog log;
    EXPECT_EQ(m_Engine->GetUserDefinedCommandNameByIndex(2), nullptr);
    EXPECT_EQ(m_Engine->GetUserDefinedCommandExecuteFunctionByIndex(2), nullptr);
    EXPECT_EQ(log.Count("CDXSASEngine ERROR: GetUserDefinedCommandNameByIndex could not find command 2. Index out of "
                        "bounds."),
              1u);
    EXPECT_EQ(log.Count("ERROR"), 2u);
}

TEST_F(DXSASEngineTest, ExecuteNeedsTheInterpreterANodeAndAScene)
{
    // A render context that is not a CScene: a valid pointer of the wrong kind, which Execute must
    // turn down as it does a null node.
    class CPlainContext : public IRenderContext
    {
    public:
        HRESULT BeginContext() override { return S_OK; }
        HRESULT EndContext() override { return S_OK; }
    };
    CPlainContext plain;
    CScene scene;
    SmartPtr<CDrawManagerNode> node;
    node.Attach(TakeNode());
    {
        CTestLog log;
        EXPECT_EQ(m_Engine->Execute(node.Get(), &scene), 0);
        EXPECT_EQ(log.Count("CDXSASEngine ERROR: Execute failed because script interpreter was not initialized"), 1u);
    }
    InitEngine();
    const char* const invalid = "CDXSASEngine ERROR: Execute failed because one or more parameters was invalid";
    CTestLog log;
    EXPECT_EQ(m_Engine->Execute(nullptr, &scene), 0);
    EXPECT_EQ(m_Engine->Execute(node.Get(), &plain), 0);
    EXPECT_EQ(log.Count(invalid), 2u);
    // A refused run must not leave a node behind in the engine.
    EXPECT_EQ(m_Engine->GetDrawManagerNode(), nullptr);
}
