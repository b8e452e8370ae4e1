#include "engine/GUI/RenderMWinTextureTask.h"

#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinNode.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/Handles/RenderTargetSurfaceWrapper.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXSurface.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

namespace
{
const char* const TEXTURE_TASK_PACK = "Screens/TextureTaskTest.zudedo";
const char* const TEXTURE_TASK_ATLAS = "Panel.png Atlas.png 0 0 32 32 64 64 0.0 0.0 0 0.5 0.5\n";

// What the window's node saw when it was drawn.
struct STextureProbe
{
    int drawn = 0;
    bool text = true;
    bool statistics = true;
    uint32_t targetWidth = 0;
    uint32_t targetHeight = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    float textX = 0.0f;
    float textY = 0.0f;
    int built = 0;
    std::thread::id builtOn;
    // The image of the window's node was there when drawn: its texture
    // loaded and its tiles built.
    bool imageReady = false;
    float imageRed = -1.0f;   // of the image's first tile vertex
};

class CTextureProbeNode : public CMWinNode
{
public:
    explicit CTextureProbeNode(STextureProbe& probe) : m_Probe(probe) {}

    HRESULT Render(IRenderContext* context) override
    {
        CDrawManager* drawManager = GetDrawManager();
        ++m_Probe.drawn;
        m_Probe.text = drawManager->IsTextEnabled();
        m_Probe.statistics = drawManager->IsDebugStatisticsEnabled();
        drawManager->GetScreenSize(m_Probe.screenWidth, m_Probe.screenHeight);
        if (CDeferredTextRenderer* text = GetDeferredTextRenderer()) {
            text->GetOffset(m_Probe.textX, m_Probe.textY);
        }
        SmartPtr<IRenderer> renderer;
        renderer.Attach(drawManager->GetRenderer());
        IGFXSurface* target = nullptr;
        if (SUCCEEDED(renderer->GetRenderTarget(0, &target)) && target != nullptr) {
            GFXSurfaceDesc desc;
            target->GetDesc(&desc);
            m_Probe.targetWidth = desc.width;
            m_Probe.targetHeight = desc.height;
            target->Release();
        }
        const SMWinNodeState& image = GetDrawnState();
        m_Probe.imageReady = image.texture && image.texture->IsLoaded() && image.tileStrip &&
                             image.tileStrip->GetVertexCount() > 0;
        if (m_Probe.imageReady && !image.tileStrip->GetStrip()->vertices.empty()) {
            m_Probe.imageRed = image.tileStrip->GetStrip()->vertices[0].r;
        }
        return CMWinNode::Render(context);
    }

private:
    STextureProbe& m_Probe;
};

// A window whose node reports how and where it was drawn and built.
class CTextureProbeWindow : public MWin
{
public:
    explicit CTextureProbeWindow(MWin* parent, STextureProbe& probe) : MWin(parent), m_Probe(probe) {}

    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override
    {
        ++m_Probe.built;
        m_Probe.builtOn = std::this_thread::get_id();
        MWin::UpdateNodeTree(parentNode, force);
    }

protected:
    CMWinNode* MakeNode() override { return new CTextureProbeNode(m_Probe); }

private:
    STextureProbe& m_Probe;
};

// A window with one image of the test pack. A screen makes its controls,
// and with them their images, in its first node update (Initialize); so
// does this window when asked to.
class CImageProbeWindow : public CTextureProbeWindow
{
public:
    CImageProbeWindow(MWin* parent, STextureProbe& probe, bool imageAtFirstDraw)
        : CTextureProbeWindow(parent, probe), m_ImageAtFirstDraw(imageAtFirstDraw)
    {
    }

    void Initialize() override
    {
        if (m_ImageAtFirstDraw && GetPainter() == nullptr) {
            MakeImage();
        }
        CTextureProbeWindow::Initialize();
    }

    void MakeImage()
    {
        SmartPtr<CTexturePainter> painter(new CTexturePainter());
        painter->SetName(GetName().c_str());
        painter->SetImageFile(TEXTURE_TASK_PACK);
        SetPainter(painter.Get());
        RecalculateRects();
        painter->AddState("Panel.png", 1, 0xFFFFFFFFu);
    }

private:
    bool m_ImageAtFirstDraw;
};

// Holds the graphics thread inside a task pass until opened, as a thread
// busy compiling its shaders for seconds: no task pass runs meanwhile.
class CGraphicsThreadGateTask : public CDrawManagerTask
{
public:
    CGraphicsThreadGateTask() : m_Opened(m_Open.get_future().share()) {}

    bool PerformTask() override
    {
        m_Entered.set_value();
        m_Opened.wait();
        return true;
    }

    bool WaitUntilEntered()
    {
        return m_Entered.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }

    void Open()
    {
        if (!m_IsOpen.exchange(true)) {
            m_Open.set_value();
        }
    }

private:
    std::promise<void> m_Entered;
    std::promise<void> m_Open;
    std::shared_future<void> m_Opened;
    std::atomic<bool> m_IsOpen{false};
};

// Tells when the task pass that performs it has performed everything
// queued before it.
class CTaskPassMarkTask : public CDrawManagerTask
{
public:
    std::future<void> GetPerformed() { return m_Performed.get_future(); }

    bool PerformTask() override
    {
        m_Performed.set_value();
        return true;
    }

private:
    std::promise<void> m_Performed;
};

// The draw manager over the null device with no scene begun: the task
// begins its own.
class RenderMWinTextureTaskTest : public GuiDrawTest
{
protected:
    RenderMWinTextureTaskTest()
    {
        renderer->EndScene();
        EXPECT_EQ(CreateDeferredTextRenderer(100), S_OK);
        CResourceManager::GetGlobal()->LoadTextureAtlas(TEXTURE_TASK_PACK, TEXTURE_TASK_ATLAS, std::strlen(TEXTURE_TASK_ATLAS));
        anchor.SetSize(400, 300);
        label = new CTextureProbeWindow(&anchor, probe);
        label->SetName("Label");
        label->SetPosition(40, 30);
        label->SetSize(48, 20);
        anchor.RecalculateRects();
    }

    ~RenderMWinTextureTaskTest() override
    {
        // Tasks of windows gone leave the list.
        delete label;
        CRenderMWinTextureTask::PrepareWindowTextures();
        EXPECT_EQ(CRenderMWinTextureTask::GetPreparingCount(), 0u);
        ReleaseDeferredTextRenderer();
        renderer->BeginScene();
    }

    SmartPtr<CRenderMWinTextureTask> Queue(const char* saveFile = nullptr, uint32_t renderTexts = 1)
    {
        SmartPtr<CRenderMWinTextureTask> task(new CRenderMWinTextureTask(label, saveFile, 1));
        task->SetRenderTexts(renderTexts);
        drawManager.AddTask(task.Get());
        return task;
    }

    // One frame of the shell with the graphics thread: the windows' half,
    // then a task pass of the graphics thread, waited for. False when the
    // pass did not come.
    bool RunThreadedFrame()
    {
        CRenderMWinTextureTask::PrepareWindowTextures();
        SmartPtr<CTaskPassMarkTask> mark(new CTaskPassMarkTask());
        std::future<void> performed = mark->GetPerformed();
        drawManager.AddTask(mark.Get());
        return performed.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }

    MWin anchor;
    CTextureProbeWindow* label = nullptr;   // owned here; deleted before the anchor
    STextureProbe probe;
};

TEST_F(RenderMWinTextureTaskTest, AWindowIsDrawnIntoATextureOfItsSizeNamedAfterIt)
{
    SmartPtr<CRenderMWinTextureTask> task = Queue();
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_TRUE(task->HasRendered());
    EXPECT_STREQ(task->GetTaskName(), "CRenderMWinTextureTask");
    EXPECT_EQ(task->GetTextureName(), label->GetUniqueName());
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(task->GetTexture());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetDescription().width, 48u);
    EXPECT_EQ(texture->GetDescription().height, 20u);
    EXPECT_EQ(probe.drawn, 1);
    EXPECT_EQ(probe.targetWidth, 48u);
    EXPECT_EQ(probe.targetHeight, 20u);
    EXPECT_EQ(probe.screenWidth, 48);
    EXPECT_EQ(probe.screenHeight, 20);
    // The texts move with the images: the window's corner onto the origin.
    EXPECT_FLOAT_EQ(probe.textX, 1.0f - 40.0f);
    EXPECT_FLOAT_EQ(probe.textY, 1.0f - 30.0f);
    float textX = 0.0f;
    float textY = 0.0f;
    GetDeferredTextRenderer()->GetOffset(textX, textY);
    EXPECT_FLOAT_EQ(textX, 1.0f);
    EXPECT_FLOAT_EQ(textY, 1.0f);
    // Afterwards: the screen, its size and the window as they were.
    int32_t width = 0;
    int32_t height = 0;
    drawManager.GetScreenSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    IGFXSurface* target = nullptr;
    ASSERT_EQ(renderer->GetRenderTarget(0, &target), S_OK);
    GFXSurfaceDesc desc;
    target->GetDesc(&desc);
    target->Release();
    EXPECT_EQ(desc.width, 1024u);
    SmartPtr<CTextureWrapper> held;
    held.Attach(label->GetRenderTexture());
    EXPECT_FALSE(held);
    EXPECT_EQ(CRenderMWinTextureTask::GetPreparingCount(), 0u);

    // A second task for the window draws into the same texture.
    SmartPtr<CRenderMWinTextureTask> again = Queue();
    SmartPtr<CTextureWrapper> second;
    second.Attach(again->GetTexture());
    EXPECT_EQ(second.Get(), texture.Get());
    EXPECT_EQ(probe.drawn, 2);
}

TEST_F(RenderMWinTextureTaskTest, TheTextAndStatisticsSwitchesAreOffOnlyWhileTheTaskDraws)
{
    struct SCase
    {
        uint32_t renderTexts;
        bool textBefore;
        bool textWhileDrawn;
    };
    const SCase cases[] = {{1, true, true}, {0, true, false}, {1, false, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.renderTexts * 10 + (c.textBefore ? 1 : 0));
        drawManager.SetTextEnabled(c.textBefore);
        drawManager.SetDebugStatisticsEnabled(true);
        SmartPtr<CRenderMWinTextureTask> task = Queue(nullptr, c.renderTexts);
        ASSERT_TRUE(task->HasRendered());
        EXPECT_EQ(probe.text, c.textWhileDrawn);
        EXPECT_FALSE(probe.statistics);
        EXPECT_EQ(drawManager.IsTextEnabled(), c.textBefore);
        EXPECT_TRUE(drawManager.IsDebugStatisticsEnabled());
    }
    drawManager.SetTextEnabled(true);
}

TEST_F(RenderMWinTextureTaskTest, AHiddenWindowIsDrawnAndHiddenAgain)
{
    label->Hide(false);
    SmartPtr<CRenderMWinTextureTask> task = Queue();
    EXPECT_TRUE(task->HasRendered());
    EXPECT_EQ(probe.drawn, 1);
    EXPECT_TRUE(label->IsHidden(false));

    // Under a hidden parent the window is drawn and keeps its own flag.
    label->Show();
    anchor.Hide(false);
    SmartPtr<CRenderMWinTextureTask> underHidden = Queue();
    EXPECT_TRUE(underHidden->HasRendered());
    EXPECT_EQ(probe.drawn, 2);
    EXPECT_FALSE(label->IsHidden(false));
    EXPECT_TRUE(label->IsHidden(true));
}

// A window whose size changed (a banner widened by a long name) is drawn
// at its new size and stretched into the texture, which keeps its first.
TEST_F(RenderMWinTextureTaskTest, AWindowDrawnAgainAtAnotherSizeStillReachesItsTexture)
{
    SmartPtr<CRenderMWinTextureTask> first = Queue();
    ASSERT_TRUE(first->HasRendered());
    label->SetSize(96, 20);
    SmartPtr<CRenderMWinTextureTask> wider = Queue();
    EXPECT_TRUE(wider->HasRendered());
    EXPECT_EQ(probe.targetWidth, 96u);
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(wider->GetTexture());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetDescription().width, 48u);
}

// The task draws the window whatever its ancestors say, but not the
// controls the window hides.
TEST_F(RenderMWinTextureTaskTest, HiddenControlsOfTheWindowAreNotDrawn)
{
    STextureProbe shownProbe;
    STextureProbe hiddenProbe;
    auto* shown = new CTextureProbeWindow(label, shownProbe);
    auto* hidden = new CTextureProbeWindow(label, hiddenProbe);
    shown->SetSize(8, 8);
    hidden->SetSize(8, 8);
    hidden->Hide(false);
    label->Hide(false);
    anchor.Hide(false);
    SmartPtr<CRenderMWinTextureTask> task = Queue();
    EXPECT_TRUE(task->HasRendered());
    EXPECT_EQ(shownProbe.drawn, 1);
    EXPECT_EQ(hiddenProbe.drawn, 0);
    label->DeleteAllChildren();
}

TEST_F(RenderMWinTextureTaskTest, TheTaskWaitsForTheWindowsImagesAndItsTexture)
{
    SmartPtr<CTexturePainter> painter(new CTexturePainter());
    painter->SetName("Label");
    painter->SetImageFile(TEXTURE_TASK_PACK);
    label->SetPainter(painter.Get());
    label->RecalculateRects();
    painter->AddState("Panel.png", 1, 0xFFFFFFFFu);
    ASSERT_TRUE(label->HasPendingPainterWork());

    SmartPtr<CRenderMWinTextureTask> task = Queue();
    drawManager.RunTaskPass();
    EXPECT_FALSE(task->IsCompleted());
    EXPECT_EQ(probe.drawn, 0);
    EXPECT_GT(task->GetAttempts(), 0u);

    // The image comes in: its tiles are built, then the window is drawn.
    SmartPtr<CTextureWrapper> image;
    image.Attach(painter->GetStateTexture(1));
    ASSERT_TRUE(image);
    SmartPtr<CTextureWrapper> blank = MakeTexture();
    SmartPtr<IGFXTexture> object;
    object.Attach(blank->GetTexture());
    image->SetTexture(object.Get());
    image->SetImageSize(64, 64);
    for (int pass = 0; pass < 5 && !task->IsCompleted(); ++pass) {
        drawManager.RunTaskPass();
    }
    EXPECT_TRUE(task->HasRendered());
    EXPECT_EQ(probe.drawn, 1);

    // With the graphics thread's queuing a new texture is made by a task of
    // its own: the window's task waits for it.
    drawManager.SetGraphicsThreadEnabled(true);
    SmartPtr<CRenderMWinTextureTask> named(new CRenderMWinTextureTask(label, "LabelCard", nullptr, 1));
    EXPECT_FALSE(named->PerformTask());
    drawManager.AddTask(named.Get());
    drawManager.RunTaskPass();
    EXPECT_TRUE(named->HasRendered());
    EXPECT_EQ(probe.drawn, 2);
    drawManager.SetGraphicsThreadEnabled(false);
    label->SetPainter(nullptr);
}

// An image that never becomes ready holds the task only for a bounded
// number of passes; then the window is drawn without it.
TEST_F(RenderMWinTextureTaskTest, AnImageThatNeverComesDelaysTheTaskOnlySoLong)
{
    SmartPtr<CTexturePainter> painter(new CTexturePainter());
    painter->SetName("Label");
    painter->SetImageFile(TEXTURE_TASK_PACK);
    label->SetPainter(painter.Get());
    label->RecalculateRects();
    painter->AddState("Panel.png", 1, 0xFFFFFFFFu);
    ASSERT_TRUE(label->HasPendingPainterWork());

    SmartPtr<CRenderMWinTextureTask> task = Queue();
    for (int pass = 0; pass < 100; ++pass) {
        drawManager.RunTaskPass();
    }
    EXPECT_FALSE(task->IsCompleted()) << "a slow image is still waited for";
    for (int pass = 0; pass < 1000 && !task->IsCompleted(); ++pass) {
        drawManager.RunTaskPass();
    }
    EXPECT_TRUE(task->HasRendered());
    EXPECT_TRUE(label->HasPendingPainterWork());
    label->SetPainter(nullptr);
}

TEST_F(RenderMWinTextureTaskTest, AWindowDeletedOrClosedCompletesTheTaskWithoutDrawing)
{
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "deleted");
        auto* card = new CTextureProbeWindow(&anchor, probe);
        card->SetSize(30, 30);
        SmartPtr<CRenderMWinTextureTask> task(new CRenderMWinTextureTask(card, nullptr, 0));
        if (closed) {
            card->Close();
        } else {
            delete card;
        }
        const int drawn = probe.drawn;
        drawManager.AddTask(task.Get());
        EXPECT_TRUE(task->IsCompleted());
        EXPECT_FALSE(task->HasRendered());
        EXPECT_EQ(probe.drawn, drawn);
        RunDeferredDeletion(1);
    }
    // A task the draw manager let go of unperformed leaves the list too.
    SmartPtr<CRenderMWinTextureTask> dropped(new CRenderMWinTextureTask(label, nullptr, 0));
    dropped.Reset();
    CRenderMWinTextureTask::PrepareWindowTextures();
    EXPECT_EQ(CRenderMWinTextureTask::GetPreparingCount(), 0u);
}

TEST_F(RenderMWinTextureTaskTest, ASavedTextureIsFoundByItsFileName)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "RenderMWinTextureTaskTest";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "SavedLabel.png").string();
    std::filesystem::remove(path);
    SmartPtr<CRenderMWinTextureTask> task = Queue(path.c_str());
    ASSERT_TRUE(task->HasRendered());
    EXPECT_TRUE(std::filesystem::exists(path));
    const char* found = FindResourceFilePath("SavedLabel.png");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::filesystem::path(found), std::filesystem::path(path));
    SmartPtr<CTextureWrapper> loaded;
    loaded.Attach(CResourceManager::GetGlobal()->GetTexture("SavedLabel.png", true, false));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsLoaded());
    std::filesystem::remove_all(folder);
}

// With the graphics thread the window's images load in the task passes
// while the main thread prepares the window every frame, unthrottled: the
// window is drawn once they are there, also when it makes them only at its
// first draw, however many frames pass while the graphics thread is busy.
TEST_F(RenderMWinTextureTaskTest, WithTheGraphicsThreadTheWindowIsDrawnWithItsImages)
{
    struct SCase { const char* name; bool imageAtFirstDraw; int busyFrames; };
    const SCase cases[] = {
        {"images made at the window's first draw", true, 1},
        {"frames while the graphics thread is busy", false, 1000},
    };
    // Made while the device is still this thread's.
    SmartPtr<CTextureWrapper> blank = MakeTexture();
    SmartPtr<IGFXTexture> object;
    object.Attach(blank->GetTexture());
    RecordGraphicsThread();
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        STextureProbe cardProbe;
        auto* card = new CImageProbeWindow(&anchor, cardProbe, c.imageAtFirstDraw);
        card->SetName("Card");
        card->SetPosition(10, 10);
        card->SetSize(48, 20);
        SmartPtr<CGraphicsThreadGateTask> gate(new CGraphicsThreadGateTask());
        drawManager.AddTask(gate.Get());
        EXPECT_TRUE(gate->WaitUntilEntered());
        SmartPtr<CRenderMWinTextureTask> task(new CRenderMWinTextureTask(card, nullptr, 1));
        drawManager.AddTask(task.Get());
        // The image's tiles are asked for after the task: the pass that
        // builds them draws the window first.
        if (c.imageAtFirstDraw) {
            EXPECT_EQ(card->GetPainter(), nullptr);
        } else {
            card->MakeImage();
        }
        for (int frame = 0; frame < c.busyFrames; ++frame) {
            CRenderMWinTextureTask::PrepareWindowTextures();
        }
        // The image's texture is there for the thread's next pass (the pack
        // is no file to load it from).
        SmartPtr<CTextureWrapper> image;
        if (CTexturePainter* painter = card->GetPainter()) {
            image.Attach(painter->GetStateTexture(1));
        }
        EXPECT_TRUE(image);
        if (image) {
            image->SetTexture(object.Get());
            image->SetImageSize(64, 64);
        }
        gate->Open();
        for (int frame = 0; frame < 20 && !task->IsCompleted(); ++frame) {
            ASSERT_TRUE(RunThreadedFrame());
        }
        EXPECT_TRUE(task->HasRendered());
        EXPECT_EQ(cardProbe.drawn, 1);
        EXPECT_TRUE(cardProbe.imageReady);
        delete card;
    }
    drawManager.StopGraphicsThread();
    RecordGraphicsThread();
}

// A shared window filled with the next object's data is recoloured by a
// tile update the graphics thread runs later: the window is drawn once that
// has run, in the new colour, not in the last object's.
TEST_F(RenderMWinTextureTaskTest, WithTheGraphicsThreadARecolouredWindowIsDrawnInItsNewColour)
{
    STextureProbe cardProbe;
    auto* card = new CImageProbeWindow(&anchor, cardProbe, false);
    card->SetName("Card");
    card->SetPosition(10, 10);
    card->SetSize(48, 20);
    card->MakeImage();
    SmartPtr<CTextureWrapper> blank = MakeTexture();
    SmartPtr<IGFXTexture> object;
    object.Attach(blank->GetTexture());
    SmartPtr<CTextureWrapper> image;
    image.Attach(card->GetPainter()->GetStateTexture(1));
    ASSERT_TRUE(image);
    image->SetTexture(object.Get());
    image->SetImageSize(64, 64);
    drawManager.RunTaskPass();
    card->GetPainter()->SetTint(0xFF00FF00u, false);

    RecordGraphicsThread();
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    SmartPtr<CRenderMWinTextureTask> task(new CRenderMWinTextureTask(card, nullptr, 1));
    drawManager.AddTask(task.Get());
    for (int frame = 0; frame < 20 && !task->IsCompleted(); ++frame) {
        ASSERT_TRUE(RunThreadedFrame());
    }
    drawManager.StopGraphicsThread();
    RecordGraphicsThread();
    EXPECT_TRUE(task->HasRendered());
    EXPECT_TRUE(cardProbe.imageReady);
    EXPECT_FLOAT_EQ(cardProbe.imageRed, 0.0f);
    delete card;
}

TEST_F(RenderMWinTextureTaskTest, WithTheGraphicsThreadTheWindowIsOnlyTouchedOnTheMainThread)
{
    RecordGraphicsThread();
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    SmartPtr<CRenderMWinTextureTask> task = Queue();
    // The shell's frame: the window's half once a frame.
    for (int frame = 0; frame < 2000 && !task->IsCompleted(); ++frame) {
        CRenderMWinTextureTask::PrepareWindowTextures();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    drawManager.StopGraphicsThread();
    RecordGraphicsThread();
    EXPECT_TRUE(task->HasRendered());
    EXPECT_EQ(probe.builtOn, std::this_thread::get_id());
    // The window holds the task's texture until a main-thread pass after
    // the task completed takes it back; the loop may have run that pass
    // already, when the graphics thread completed the task just before it.
    SmartPtr<CTextureWrapper> held;
    held.Attach(label->GetRenderTexture());
    SmartPtr<CTextureWrapper> drawn;
    drawn.Attach(task->GetTexture());
    EXPECT_TRUE(drawn);
    if (held) {
        EXPECT_EQ(held.Get(), drawn.Get());
    }
    held.Reset();
    CRenderMWinTextureTask::PrepareWindowTextures();
    held.Attach(label->GetRenderTexture());
    EXPECT_FALSE(held);
    EXPECT_EQ(CRenderMWinTextureTask::GetPreparingCount(), 0u);
}
} // namespace
