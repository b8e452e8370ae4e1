#include "game/Tasks/RenderInfoCardTextureTask.h"

#include "engine/DrawManager.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinNode.h"
#include "engine/Renderer/GFXTypes.h"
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

TEST_F(RenderInfoCardTextureTaskTest, WithoutAWindowItCompletesAtOnce)
{
    SmartPtr<CRenderInfoCardTextureTask> task(new CRenderInfoCardTextureTask(nullptr, nullptr, 0));
    drawManager.AddTask(task.Get());
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_FALSE(task->HasRendered());
}
} // namespace
