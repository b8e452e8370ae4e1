#include "game/Tasks/RenderInfoCardTextureTask.h"

#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DrawManager.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinNode.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/SceneNode.h"
#include "game/Screens/CutSceneViewWindow.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

namespace
{
// Records the device viewport the window is drawn in.
class CViewportProbeNode : public CMWinNode
{
public:
    explicit CViewportProbeNode(GFXViewport& seen) : m_Seen(seen) {}

    HRESULT Render(IRenderContext* context) override
    {
        GetDrawManager()->GetViewport(&m_Seen);
        return CMWinNode::Render(context);
    }

private:
    GFXViewport& m_Seen;
};

class CViewportProbeWindow : public MWin
{
public:
    CViewportProbeWindow(MWin* parent, GFXViewport& seen) : MWin(parent), m_Seen(seen) {}

protected:
    CMWinNode* MakeNode() override { return new CViewportProbeNode(m_Seen); }

private:
    GFXViewport& m_Seen;
};

// Records the cut-scene view's engine viewport each time the scene is drawn.
class CEngineViewportProbe : public CSceneNode
{
public:
    CEngineViewportProbe(const CCutSceneViewWindow& view, GFXViewport& seen, int& draws)
        : m_View(view), m_Seen(seen), m_Draws(draws)
    {
    }

    HRESULT Render(IRenderContext* /*context*/) override
    {
        m_View.GetEngineViewport(&m_Seen);
        ++m_Draws;
        return S_OK;
    }

private:
    const CCutSceneViewWindow& m_View;
    GFXViewport& m_Seen;
    int& m_Draws;
};

// Where the cut-scene view's effects would finish while its scene draws
// into the texture: the engine's targets reset to its output surfaces
// (what an effect's last pass draws into) and measured on the device, then
// the task's own targets put back. The device hands out a new wrapper per
// query: the surfaces are told apart by their size.
struct SEngineOutput
{
    GFXSurfaceDesc drawnInto;   // the task's colour target
    GFXSurfaceDesc output;      // the engine's colour output
    GFXSurfaceDesc outputDepth;
    int reset = 0;
};

GFXSurfaceDesc DescribeTarget(IRenderer& device, bool depth)
{
    GFXSurfaceDesc description;
    IGFXSurface* surface = nullptr;
    const HRESULT hr = depth ? device.GetDepthStencilSurface(&surface) : device.GetRenderTarget(0, &surface);
    if (SUCCEEDED(hr) && surface != nullptr) {
        surface->GetDesc(&description);
        surface->Release();
    }
    return description;
}

class CEngineOutputProbe : public CSceneNode
{
public:
    CEngineOutputProbe(const CCutSceneViewWindow& view, SEngineOutput& seen) : m_View(view), m_Seen(seen) {}

    HRESULT Render(IRenderContext* /*context*/) override
    {
        CDrawManager* drawManager = GetDrawManager();
        SmartPtr<IRenderer> device;
        device.Attach(drawManager->GetRenderer());
        IGFXSurface* target = nullptr;
        IGFXSurface* depth = nullptr;
        device->GetRenderTarget(0, &target);
        device->GetDepthStencilSurface(&depth);
        m_Seen.drawnInto = DescribeTarget(*device, false);
        m_Seen.reset = m_View.GetDXSASEngine()->ResetTargets();
        m_Seen.output = DescribeTarget(*device, false);
        m_Seen.outputDepth = DescribeTarget(*device, true);
        drawManager->SetRenderTarget(0, target);
        drawManager->SetDepthStencilSurface(depth);
        for (IGFXSurface* held : {target, depth}) {
            if (held != nullptr) {
                held->Release();
            }
        }
        return S_OK;
    }

private:
    const CCutSceneViewWindow& m_View;
    SEngineOutput& m_Seen;
};

class RenderInfoCardTextureTaskTest : public GuiDrawTest
{
protected:
    RenderInfoCardTextureTaskTest()
    {
        renderer->EndScene();
        EXPECT_EQ(CreateDeferredTextRenderer(100), S_OK);
        anchor.SetSize(400, 300);
        card = new CViewportProbeWindow(&anchor, seen);
        card->SetName("InfoCard");
        card->SetPosition(40, 30);
        card->SetSize(96, 64);
        anchor.RecalculateRects();
    }

    ~RenderInfoCardTextureTaskTest() override
    {
        delete card;
        CRenderMWinTextureTask::PrepareWindowTextures();
        ReleaseDeferredTextRenderer();
        renderer->BeginScene();
    }

    MWin anchor;
    CViewportProbeWindow* card = nullptr;   // owned here; deleted before the anchor
    GFXViewport seen;
};

TEST_F(RenderInfoCardTextureTaskTest, TheCardDrawsInItsOwnViewportAndTheDevicesComesBack)
{
    GFXViewport before;
    before.x = 10;
    before.y = 20;
    before.width = 300;
    before.height = 200;
    before.minZ = 0.25f;
    before.maxZ = 0.75f;
    ASSERT_EQ(drawManager.SetViewport(before), S_OK);

    SmartPtr<CRenderInfoCardTextureTask> task(new CRenderInfoCardTextureTask(card, nullptr, 1));
    drawManager.AddTask(task.Get());
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_TRUE(task->HasRendered());
    EXPECT_STREQ(task->GetTaskName(), "CRenderMWinTextureTask");
    // The window's size at the origin, the depth range kept.
    EXPECT_EQ(seen.x, 0u);
    EXPECT_EQ(seen.y, 0u);
    EXPECT_EQ(seen.width, 96u);
    EXPECT_EQ(seen.height, 64u);
    EXPECT_FLOAT_EQ(seen.minZ, 0.25f);
    EXPECT_FLOAT_EQ(seen.maxZ, 0.75f);

    GFXViewport after;
    ASSERT_EQ(drawManager.GetViewport(&after), S_OK);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_FLOAT_EQ(after.minZ, before.minZ);
    EXPECT_FLOAT_EQ(after.maxZ, before.maxZ);
}

// The view's post effects size their targets by the engine's viewport: the
// texture's while the card draws, the view's own again afterwards.
TEST_F(RenderInfoCardTextureTaskTest, ACutSceneViewsEngineDrawsInTheTexturesViewportAndGetsItsOwnBack)
{
    auto* view = new CCutSceneViewWindow(&anchor);
    view->SetPosition(20, 10);
    view->SetSize(128, 96);
    anchor.RecalculateRects();
    view->Show();
    ASSERT_NE(view->GetDXSASEngine(), nullptr);
    const GFXViewport onScreen{20, 10, 128, 96, 0.0f, 1.0f};
    ASSERT_EQ(view->SetEngineViewport(&onScreen), nullptr);
    GFXViewport seen;
    int draws = 0;
    SmartPtr<CSceneNode> probe(new CEngineViewportProbe(*view, seen, draws));
    ASSERT_EQ(view->AddSceneNode(probe.Get()), S_OK);

    SmartPtr<CRenderInfoCardTextureTask> task(new CRenderInfoCardTextureTask(view, nullptr, 1));
    drawManager.AddTask(task.Get());
    EXPECT_TRUE(task->HasRendered());
    ASSERT_GE(draws, 1);
    EXPECT_EQ(seen.x, 0u);
    EXPECT_EQ(seen.y, 0u);
    EXPECT_EQ(seen.width, 128u);
    EXPECT_EQ(seen.height, 96u);
    GFXViewport after;
    ASSERT_EQ(view->GetEngineViewport(&after), S_OK);
    EXPECT_EQ(after.x, 20u);
    EXPECT_EQ(after.y, 10u);
    EXPECT_EQ(after.width, 128u);
    EXPECT_EQ(after.height, 96u);
    view->RemoveSceneNode(probe.Get());
    delete view;
}

// A view's effects end by drawing into the engine's output: while the card
// draws, that must be the texture's surfaces, or the texture keeps only the
// clear (a blank portrait) and the picture lands on the screen.
TEST_F(RenderInfoCardTextureTaskTest, ACutSceneViewsEffectsFinishInTheTexturesSurfaces)
{
    auto* view = new CCutSceneViewWindow(&anchor);
    view->SetSize(128, 96);
    anchor.RecalculateRects();
    view->Show();
    ASSERT_NE(view->GetDXSASEngine(), nullptr);
    SEngineOutput seen;
    SmartPtr<CSceneNode> probe(new CEngineOutputProbe(*view, seen));
    ASSERT_EQ(view->AddSceneNode(probe.Get()), S_OK);
    const GFXSurfaceDesc screen = DescribeTarget(*renderer, false);
    ASSERT_NE(screen.width, 128u);

    SmartPtr<CRenderInfoCardTextureTask> task(new CRenderInfoCardTextureTask(view, nullptr, 0));
    drawManager.AddTask(task.Get());
    EXPECT_TRUE(task->HasRendered());
    ASSERT_EQ(seen.reset, 1);
    EXPECT_EQ(seen.drawnInto.width, 128u);
    EXPECT_EQ(seen.drawnInto.height, 96u);
    EXPECT_EQ(seen.output.width, 128u);
    EXPECT_EQ(seen.output.height, 96u);
    EXPECT_EQ(seen.outputDepth.width, 128u);
    EXPECT_EQ(seen.outputDepth.height, 96u);
    view->RemoveSceneNode(probe.Get());
    delete view;
}

TEST_F(RenderInfoCardTextureTaskTest, WithoutAWindowItCompletesAtOnce)
{
    SmartPtr<CRenderInfoCardTextureTask> task(new CRenderInfoCardTextureTask(nullptr, nullptr, 0));
    drawManager.AddTask(task.Get());
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_FALSE(task->HasRendered());
}
} // namespace
