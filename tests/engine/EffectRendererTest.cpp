#include "engine/EffectRenderer.h"

#include "engine/Camera.h"
#include "engine/Core/EventSem.h"
#include "engine/DrawManagerNode.h"
#include "engine/EffectRenderSet.h"
#include "engine/RecordingEffectManager.h"
#include "engine/Scene.h"
#include "tests/engine/EffectRendererFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Handles of the render sets Render reached, in order.
std::vector<int32_t> RendererTestDrawnHandles(const CEffectRenderer& renderer)
{
    std::vector<int32_t> handles;
    for (const CEffectRenderSet* set : renderer.GetLastDrawOrder()) {
        handles.push_back(set->GetHandle());
    }
    return handles;
}
// The root of the graphics thread's frames: draws the effects of the
// scene-less sets and says when a frame has done so.
class CRendererTestEffectNode : public CDrawManagerNode
{
public:
    explicit CRendererTestEffectNode(CEffectRenderer* renderer) : m_Renderer(renderer) {}
    HRESULT Render(IRenderContext*) override
    {
        m_Renderer->Render(nullptr, 0);
        if (!m_Renderer->GetLastDrawOrder().empty()) {
            ++m_FramesWithSets;
        }
        m_Drawn.Post();
        return S_OK;
    }

    CEffectRenderer* m_Renderer;   // borrowed: the test stops the thread before it goes
    std::atomic<uint32_t> m_FramesWithSets{0};
    EventSem m_Drawn;
};
} // namespace

TEST_F(EffectRendererTest, PoolsAreFilledUpFrontAndCreateTheRestOnFirstHandOut)
{
    StartRenderer();
    EXPECT_EQ(renderer->GetFreeBufferCount(50), 300u);
    EXPECT_EQ(renderer->GetFreeBufferCount(100), 150u);
    EXPECT_EQ(renderer->GetFreeBufferCount(500), 40u);
    EXPECT_EQ(renderer->GetFreeBeamBufferCount(), 50u);
    EXPECT_EQ(renderer->GetParticleRoom(), 50000u);

    // The first 20 large buffers were made at once, the 21st on hand-out.
    std::vector<SmartPtr<CEffectBuffer>> taken;
    for (int i = 0; i < 21; ++i) {
        SmartPtr<CEffectBuffer> buffer;
        buffer.Attach(renderer->GetBuffer(500));
        ASSERT_TRUE(buffer);
        EXPECT_EQ(buffer->IsCreated(), 1);
        taken.push_back(buffer);
    }
    EXPECT_NE(taken.back()->GetDataBuffer(), nullptr);
    EXPECT_EQ(renderer->GetLargeBuffersInUse(), 21u);
    EXPECT_EQ(renderer->GetParticleRoom(), 50000u - 21u * 500u);
    for (const SmartPtr<CEffectBuffer>& buffer : taken) {
        renderer->ReturnBuffer(buffer.Get());
    }
    EXPECT_EQ(renderer->GetLargeBuffersInUse(), 0u);
}

TEST_F(EffectRendererTest, GetBufferFallsBackToTheOtherSizesAndRefusesOthers)
{
    StartRenderer();
    std::vector<SmartPtr<CEffectBuffer>> taken;
    auto take = [&](uint32_t capacity) {
        SmartPtr<CEffectBuffer> buffer;
        buffer.Attach(renderer->GetBuffer(capacity));
        if (buffer) {
            taken.push_back(buffer);
        }
        return buffer ? buffer->GetCapacity() : 0u;
    };
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(take(500), 500u);
    }
    EXPECT_EQ(take(500), 100u);
    for (int i = 1; i < 150; ++i) {
        ASSERT_EQ(take(100), 100u);
    }
    EXPECT_EQ(take(500), 50u);
    EXPECT_EQ(renderer->GetSmallBuffersInUse(), 150u);
    EXPECT_EQ(renderer->GetTinyBuffersInUse(), 1u);

    SmartPtr<CEffectBuffer> odd;
    odd.Attach(renderer->GetBuffer(70));
    EXPECT_FALSE(odd);
    for (int i = 1; i < 300; ++i) {
        ASSERT_EQ(take(50), 50u);
    }
    EXPECT_EQ(take(50), 0u);
    EXPECT_EQ(renderer->GetParticleRoom(), 0u);
    for (const SmartPtr<CEffectBuffer>& buffer : taken) {
        renderer->ReturnBuffer(buffer.Get());
    }
}

TEST_F(EffectRendererTest, AReturnedBufferGoesToTheEndOfItsFreeList)
{
    StartRenderer();
    SmartPtr<CEffectBuffer> first;
    first.Attach(renderer->GetBuffer(50));
    EXPECT_EQ(renderer->GetTinyBuffersInUse(), 1u);
    renderer->ReturnBuffer(first.Get());
    EXPECT_EQ(renderer->GetTinyBuffersInUse(), 0u);
    EXPECT_EQ(renderer->GetFreeBufferCount(50), 300u);
    SmartPtr<CEffectBuffer> next;
    next.Attach(renderer->GetBuffer(50));
    EXPECT_NE(next.Get(), first.Get());
    renderer->ReturnBuffer(next.Get());

    // A buffer the pool did not lend (here: lent before the pools were
    // made again) is never taken into the free list without its reference.
    SmartPtr<CEffectBuffer> beam;
    beam.Attach(renderer->GetBeamBuffer());
    ASSERT_TRUE(beam);
    renderer->Reset();
    renderer->ReturnBuffer(beam.Get());
    EXPECT_EQ(renderer->GetFreeBeamBufferCount(), 50u);
}

TEST_F(EffectRendererTest, ChildrenAreVisitedFarthestQuarterFirst)
{
    struct SCase { const char* name; float x; float z; int order[4]; };
    const SCase cases[] = {
        {"camera low x, low z", -1.0f, -1.0f, {2, 1, 3, 0}},
        {"camera low x, high z", -1.0f, 1.0f, {3, 0, 2, 1}},
        {"camera high x, high z", 1.0f, 1.0f, {0, 1, 3, 2}},
        {"camera high x, low z", 1.0f, -1.0f, {1, 2, 0, 3}},
    };
    SEffectQuadNode node;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        int order[4];
        CEffectRenderer::GetChildDrawOrder(node, c.x, c.z, order);
        EXPECT_EQ(std::vector<int>(order, order + 4), std::vector<int>(c.order, c.order + 4));
    }
}

TEST_F(EffectRendererTest, RenderDrawsTheScenesSetsBackToFront)
{
    StartRenderer();
    renderer->SetBounds(0.0f, 0.0f, 100.0f, 100.0f);
    std::unique_ptr<CScene> scene(CreateScene());
    auto* camera = new CCamera();
    scene->SetActiveCamera(scene->AddCamera(camera));
    camera->SetView({10.0f, 30.0f, 10.0f}, {50.0f, 0.0f, 50.0f}, {0.0f, 1.0f, 0.0f});
    std::unique_ptr<CScene> other(CreateScene());

    // One emitter in each quarter of the ground, and one of another scene.
    const float places[4][2] = {{25.0f, 25.0f}, {25.0f, 75.0f}, {75.0f, 75.0f}, {75.0f, 25.0f}};
    for (int32_t handle = 0; handle < 4; ++handle) {
        SEffectParticleData particle = MakeParticle(handle, places[handle][0], places[handle][1], 0.0f, 5.0f);
        particle.scene = scene.get();
        renderer->SubmitParticles(particle);
    }
    SEffectParticleData elsewhere = MakeParticle(9, 80.0f, 80.0f, 0.0f, 5.0f);
    elsewhere.scene = other.get();
    renderer->SubmitParticles(elsewhere);
    EXPECT_EQ(renderer->Update(0.1f), 5u);

    device->BeginScene();
    EXPECT_EQ(renderer->Render(scene.get(), 0), 0);
    device->EndScene();
    // The camera stands in the low/low quarter: high/high first, its own last.
    EXPECT_EQ(RendererTestDrawnHandles(*renderer), (std::vector<int32_t>{2, 1, 3, 0}));
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, 4u);

    // Disabled: nothing, and 0.
    renderer->SetDisabled(1);
    device->ResetCallRecords();
    EXPECT_EQ(renderer->Render(scene.get(), 0), 0);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, 0u);
}

TEST_F(EffectRendererTest, AnEmittersParticlesShareOneSetAcrossFramesUntilAllHaveDied)
{
    StartRenderer();
    renderer->SetBounds(0.0f, 0.0f, 64.0f, 64.0f);
    SEffectQuadNode* leaf = renderer->FindLeaf(10.0f, 10.0f);
    // The particles are placed by the emitter's origin, wherever they fly.
    SEffectParticleData particle = MakeParticle(0, 10.0f, 10.0f, 0.0f, 1.0f);
    particle.position = {60.0f, 0.0f, 60.0f};
    renderer->SubmitParticles(particle);
    EXPECT_EQ(renderer->Update(0.0f), 1u);
    particle.spawnTime = 0.5f;
    renderer->SubmitParticles(particle);
    SEffectParticleData second = MakeParticle(1, 10.0f, 10.0f, 0.0f, 1.0f);
    renderer->SubmitParticles(second);
    EXPECT_EQ(leaf->renderSets.size(), 2u);
    EXPECT_EQ(renderer->Update(0.25f), 2u);
    EXPECT_EQ(leaf->renderSets.front()->GetBuffers().size(), 1u);
    EXPECT_EQ(renderer->GetTinyBuffersInUse(), 2u);

    // At 1.0 the second emitter's particle and the first's first have died;
    // at 1.5 the last: both sets go and their buffers return.
    EXPECT_EQ(renderer->Update(0.75f), 1u);
    EXPECT_EQ(renderer->Update(0.5f), 0u);
    EXPECT_TRUE(leaf->renderSets.empty());
    EXPECT_EQ(renderer->GetTinyBuffersInUse(), 0u);
}

TEST_F(EffectRendererTest, SetsInALeafKeepTheirRenderOrder)
{
    StartRenderer();
    const int32_t orders[] = {3, 0, 4, 1, 3};
    for (int32_t handle = 0; handle < 5; ++handle) {
        SEffectParticleData particle = MakeParticle(handle, 1.0f, 1.0f, 0.0f, 5.0f);
        particle.renderOrder = orders[handle];
        renderer->SubmitParticles(particle);
    }
    std::vector<int32_t> handles;
    for (const CEffectRenderSet* set : renderer->FindLeaf(1.0f, 1.0f)->renderSets) {
        handles.push_back(set->GetHandle());
    }
    // Ascending; equal orders keep their arrival.
    EXPECT_EQ(handles, (std::vector<int32_t>{1, 3, 0, 4, 2}));
}

namespace
{
class CRendererTestClock : public CRecordingEffectManager
{
public:
    float GetTime() const override { return clock; }
    float clock = 0.0f;
};
} // namespace

TEST_F(EffectRendererTest, TheClockIsTheManagersPausedOrNotAndStandsStillPausedWithoutOne)
{
    StartRenderer();
    renderer->Update(1.0f);
    EXPECT_FLOAT_EQ(renderer->GetTime(), 1.0f);
    renderer->SetPaused(1);
    renderer->Update(1.0f);
    EXPECT_FLOAT_EQ(renderer->GetTime(), 1.0f);
    EXPECT_EQ(renderer->IsPaused(), 1);

    CRendererTestClock manager;
    manager.clock = 7.5f;
    SetEffectManager(&manager);
    renderer->Update(0.1f);
    EXPECT_FLOAT_EQ(renderer->GetTime(), 7.5f);
    renderer->SetPaused(0);
    manager.clock = 7.6f;
    renderer->Update(0.1f);
    EXPECT_FLOAT_EQ(renderer->GetTime(), 7.6f);
    SetEffectManager(nullptr);
}

TEST_F(EffectRendererTest, StatisticsReportTheUploadedShareOfABuffer)
{
    StartRenderer();
    for (int32_t index = 0; index < 25; ++index) {
        renderer->SubmitParticles(MakeParticle(0, 1.0f, 1.0f, 0.0f, 5.0f));
    }
    renderer->Update(0.0f);
    ASSERT_EQ(renderer->GetTinyBuffersInUse(), 1u);
    std::string line = "untouched";
    renderer->FormatTinyBufferStatistics(1, line);
    EXPECT_EQ(line, "untouched");
    renderer->FormatTinyBufferStatistics(0, line);
    EXPECT_EQ(line, "| 25 / 50 - 50 % |");
    // No large buffer in use: the line is left as it was.
    renderer->FormatLargeBufferStatistics(0, line);
    EXPECT_EQ(line, "| 25 / 50 - 50 % |");
}

TEST_F(EffectRendererTest, ResetClearsTheSetsAndMakesThePoolsAgain)
{
    StartRenderer();
    renderer->SubmitParticles(MakeParticle(0, 1.0f, 1.0f, 0.0f, 5.0f));
    renderer->SubmitBeams(MakeSegment(1, 1.0f, 1.0f, 0.0f, 5.0f));
    EXPECT_EQ(renderer->Update(0.0f), 2u);
    EXPECT_EQ(renderer->Reset(), S_OK);
    EXPECT_EQ(renderer->GetTinyBuffersInUse(), 0u);
    EXPECT_EQ(renderer->Update(0.0f), 0u);
    EXPECT_EQ(renderer->GetFreeBufferCount(50), 300u);
    EXPECT_EQ(renderer->GetFreeBeamBufferCount(), 50u);

    // With a graphics thread the restore task only asks: the sets stay
    // until the main thread's next Update makes everything again.
    renderer->SubmitParticles(MakeParticle(0, 1.0f, 1.0f, 0.0f, 5.0f));
    renderer->Update(0.0f);
    HoldTasks();
    EXPECT_EQ(renderer->Reset(), S_OK);
    EXPECT_EQ(renderer->GetTinyBuffersInUse(), 1u);
    EXPECT_EQ(renderer->Update(0.0f), 0u);
    EXPECT_EQ(renderer->GetTinyBuffersInUse(), 0u);
    RunTasks();
    EXPECT_EQ(renderer->GetFreeBufferCount(50), 300u);
}

TEST_F(EffectRendererTest, TheGlobalRendererIsMadeInstalledAndDestroyed)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    EXPECT_EQ(GetEffectRenderer(), nullptr);
    EXPECT_EQ(CreateEffectRenderer(EFFECT_TEST_SHADER, 2.0f), 1);
    IEffectRenderer* made = GetEffectRenderer();
    ASSERT_NE(made, nullptr);
    void* out = nullptr;
    EXPECT_TRUE(made->QueryInterface(IID_EFFECT_RENDERER, &out));
    EXPECT_EQ(out, static_cast<void*>(made));
    made->Release();
    EXPECT_FALSE(made->QueryInterface(103, &out));
    // A second creation replaces the first.
    EXPECT_EQ(CreateEffectRenderer(EFFECT_TEST_SHADER, 0.0f), 1);
    DestroyEffectRenderer();
    EXPECT_EQ(GetEffectRenderer(), nullptr);

    // An installed renderer is borrowed: clearing it releases nothing.
    SmartPtr<CEffectRenderer> own(new CEffectRenderer());
    SetEffectRenderer(own.Get());
    EXPECT_EQ(GetEffectRenderer(), own.Get());
    SetEffectRenderer(nullptr);
    EXPECT_EQ(own->GetRefCount(), 1);
}

TEST_F(EffectRendererTest, TheGraphicsThreadUploadsAndDrawsWhileTheMainThreadFiles)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    // Made as the game makes it with the thread running: the device work
    // of the pools and the shader is queued for the thread.
    renderer.Reset(new CEffectRenderer());
    renderer->Initialize(EFFECT_TEST_SHADER, 0.0f);
    SmartPtr<CRendererTestEffectNode> root(new CRendererTestEffectNode(renderer.Get()));
    drawManager.SetNextRootNode(root.Get());

    // Frames in step with the thread's: each files three emitters' and a
    // beam's records and updates, then waits for a frame to be drawn.
    for (int frame = 0; frame < 60; ++frame) {
        const float clock = float(frame) / 30.0f;
        for (int32_t handle = 0; handle < 3; ++handle) {
            for (int particle = 0; particle < 20; ++particle) {
                renderer->SubmitParticles(MakeParticle(handle, float(handle * 10), 5.0f, clock, 0.4f));
            }
        }
        renderer->SubmitBeams(MakeSegment(3, 1.0f, 1.0f, clock, 0.2f));
        renderer->Update(1.0f / 30.0f);
        ASSERT_EQ(root->m_Drawn.WaitOn(20000), 1);
        root->m_Drawn.Reset();
    }
    drawManager.StopGraphicsThread();
    EXPECT_GT(root->m_FramesWithSets.load(), 0u);
    drawManager.SetNextRootNode(TakeNode());
    // The uploads the thread left queued run here; then everything dies and
    // every buffer goes back.
    drawManager.RunTaskPass();
    renderer->Update(10.0f);
    EXPECT_EQ(renderer->Update(0.0f), 0u);
    EXPECT_EQ(renderer->GetParticleRoom(), 50000u);
    EXPECT_EQ(renderer->GetFreeBeamBufferCount(), 50u);
}
