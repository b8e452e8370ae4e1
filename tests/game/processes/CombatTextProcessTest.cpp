#include "game/processes/CombatTextProcess.h"

#include "engine/Core/ProcessManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Scene.h"
#include "game/Objects/MobileObject.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/World.h"
#include "game/hud/HUDGraphic.h"
#include "game/processes/ProcessTypes.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/GuiDrawFixture.h"
#include "tests/game/processes/CombatTextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
// What one text did over its life, stepped at a fixed frame time.
struct STextRun
{
    int32_t lifeMs = 0;          // the counted time when it ended
    float sumX = 0.0f;           // the displacements added up
    float sumY = 0.0f;
    float finalScale = 0.0f;
    float maxAlpha = 0.0f;
    bool ended = false;
};

STextRun RunText(CCombatTextProcess& text, uint32_t frameMs, int32_t maxFrames = 1000)
{
    STextRun run;
    for (int32_t frame = 0; frame < maxFrames && !text.IsDead(); ++frame) {
        text.OnUpdate(frameMs);
        run.sumX += text.GetDisplacementX();
        run.sumY += text.GetDisplacementY();
        run.maxAlpha = std::fmax(run.maxAlpha, text.GetAlpha());
    }
    run.lifeMs = text.GetElapsed();
    run.finalScale = text.GetScale();
    run.ended = text.IsDead();
    return run;
}
} // namespace

using CombatTextProcessTest = CombatTextWithoutDrawingTest;

// The kinds' moves, totalled over the life at 10 ms a frame. A drift moves
// only while t is below its duration, so the frame that reaches it adds
// nothing (kind 4: 24 of 25 frames of 4 px); kinds 5 and 7 mirror kind 4's
// drift; kind 6 falls only until its life ends at 1000.
TEST_F(CombatTextProcessTest, EachKindMovesItsDistanceAndEndsAtItsLifeEnd)
{
    struct SCase { int32_t kind; int32_t lifeMs; float sumX; float sumY; float finalScale; };
    const SCase cases[] = {
        {0, 2000, 0.0f, -100.0f, 1.0f},
        {1, 2000, 0.0f, 100.0f, 1.0f},
        {4, 1450, 96.0f, 100.0f, 1.0f},
        {5, 1450, -192.0f, 0.0f, 1.0f},
        {6, 1000, 72.0f, 25.0f, 1.0f},
        {7, 1450, -96.0f, 0.0f, 1.0f},
        {8, 1500, 0.0f, 0.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        SmartPtr<CCombatTextProcess> text(new CCombatTextProcess(MakeCombatTextRecord(1, c.kind)));
        EXPECT_EQ(text->GetType(), ProcessType::TACTICAL_BATTLE);
        const STextRun run = RunText(*text, 10);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.lifeMs, c.lifeMs);
        EXPECT_NEAR(run.sumX, c.sumX, 0.01f);
        EXPECT_NEAR(run.sumY, c.sumY, 0.01f);
        EXPECT_NEAR(run.finalScale, c.finalScale, 0.0001f);
        EXPECT_FLOAT_EQ(run.maxAlpha, 1.0f);
    }
}

// The bouncing kinds: the bounces end with their duration, the random
// drift goes its distance to one side or the other, and the scale ramps
// stop at their ends.
TEST_F(CombatTextProcessTest, BouncingKindsDriftToOneSideAndSettle)
{
    struct SCase { int32_t kind; int32_t lifeMs; float drift; float finalScale; };
    const SCase cases[] = {
        {2, 1500, 0.0f, 0.6f},
        {3, 1750, 20.0f * 1750.0f / 1800.0f, 1.0f},
        {10, 1750, 30.0f * 1750.0f / 1800.0f, 1.5f},
        {11, 1750, 20.0f * 890.0f / 900.0f, 0.9f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        SmartPtr<CCombatTextProcess> text(new CCombatTextProcess(MakeCombatTextRecord(1, c.kind)));
        const STextRun run = RunText(*text, 10);
        EXPECT_EQ(run.lifeMs, c.lifeMs);
        EXPECT_NEAR(std::fabs(run.sumX), c.drift, 0.01f);
        // A ramp overshoots its end by at most one frame's step.
        EXPECT_NEAR(run.finalScale, c.finalScale, 0.02f);
    }
}

// Kind 8 is fully opaque only at 500 and 501 ms and shrinks to nothing by
// 1500; kind 9 holds still and stops growing at 1.3 after about 150 ms.
TEST_F(CombatTextProcessTest, KindEightAndNineCurves)
{
    SmartPtr<CCombatTextProcess> shrinking(new CCombatTextProcess(MakeCombatTextRecord(1, 8)));
    float lastScale = 3.0f;
    while (!shrinking->IsDead()) {
        shrinking->OnUpdate(1);
        const int32_t t = shrinking->GetElapsed();
        EXPECT_EQ(shrinking->GetAlpha() == 1.0f, t == 500 || t == 501) << t;
        EXPECT_LT(shrinking->GetScale(), lastScale) << t;
        lastScale = shrinking->GetScale();
    }
    EXPECT_EQ(shrinking->GetElapsed(), 1500);
    EXPECT_NEAR(shrinking->GetScale(), 0.0f, 0.0001f);

    SmartPtr<CCombatTextProcess> growing(new CCombatTextProcess(MakeCombatTextRecord(1, 9)));
    float grownAt150 = 0.0f;
    while (!growing->IsDead()) {
        growing->OnUpdate(16);
        EXPECT_EQ(growing->GetDisplacementX(), 0.0f);
        EXPECT_EQ(growing->GetDisplacementY(), 0.0f);
        if (growing->GetElapsed() == 160) {
            grownAt150 = growing->GetScale();
        }
    }
    EXPECT_GE(grownAt150, 1.3f);
    EXPECT_LT(grownAt150, 1.3f + 0.4f * 16.0f / 150.0f);
    EXPECT_EQ(growing->GetScale(), grownAt150) << "no growth after the ramp passed its end";
    EXPECT_EQ(growing->GetElapsed(), 1504);
}

// The colour goes evenly from start to end over the life.
TEST_F(CombatTextProcessTest, TheColourBlendsOverTheLife)
{
    SCombatTextRecord record = MakeCombatTextRecord(1, 0);
    record.second[0] = 0.0f;
    record.second[2] = 0.0f;
    record.second[1] = 0.5f;
    SmartPtr<CCombatTextProcess> text(new CCombatTextProcess(record));
    EXPECT_FLOAT_EQ(text->GetColor()[0], 1.0f);
    text->OnUpdate(1000);
    EXPECT_FLOAT_EQ(text->GetColor()[0], 0.5f);
    EXPECT_FLOAT_EQ(text->GetColor()[1], 0.75f);
    EXPECT_FLOAT_EQ(text->GetColor()[2], 0.5f);
    EXPECT_FLOAT_EQ(text->GetColor()[3], 1.0f);
}

// A kind outside 0 to 11 has no motion and no fade: one warning, and the
// text ends in its first counted update.
TEST_F(CombatTextProcessTest, AKindOutOfRangeWarnsAndEndsAtOnce)
{
    for (int32_t kind : {12, -1}) {
        SCOPED_TRACE(kind);
        CTestLog log;
        SmartPtr<CCombatTextProcess> text(new CCombatTextProcess(MakeCombatTextRecord(1, kind, "Odd")));
        text->OnUpdate(16);
        EXPECT_TRUE(text->IsDead());
        EXPECT_FLOAT_EQ(text->GetAlpha(), 0.0f);
        EXPECT_NE(log.Read().find("WARNING: CCombatTextProcess - motion kind " + std::to_string(kind) +
                                  " is not one of 0 to 11: the text \"Odd\" ends at once"),
                  std::string::npos)
            << log.Read();
    }
}

namespace
{
// A battle unit standing where the test puts it.
class CStandingUnit : public CMobileGameObject
{
public:
    CStandingUnit(int32_t id, float x, float y)
    {
        SetObjectID(id);
        SetPosition(x, y, 0.0f);
    }
};
} // namespace

// The draw manager over the null device, the install's HUD layouts, a world
// with one tactical unit (id 5 at 250, 350) and the tactical map view's
// scene answered by the recording presentation.
class CombatTextQuadTest : public GuiDrawTest
{
protected:
    void SetUp() override
    {
        renderer->EndScene();
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str());
        CreateWorldObject();
        // Made at count 0: the world's reference is the one that keeps it.
        GetWorld()->AddTacticalUnit(new CStandingUnit(5, 250.0f, 350.0f));
        scene.reset(CreateScene());
        recording.m_Presentation.m_TacticalMapViewScene = scene.get();
    }

    void TearDown() override
    {
        recording.m_Presentation.m_TacticalMapViewScene = nullptr;
        scene.reset();
        CHUDManager::ReleaseAllHUDs();
        RunFrames(4);
        drawManager.ReleaseAllTasks();
        CHUDManager::DestroyHUDWindows();
        RunDeferredDeletion(1);
        CRenderMWinTextureTask::PrepareWindowTextures();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        DestroyWorldObject();
        renderer->BeginScene();
    }

    // The shell's frame without the graphics thread.
    void RunFrames(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            CRenderMWinTextureTask::PrepareWindowTextures();
            drawManager.RunTaskPass();
        }
    }

    // Frames until the text's texture task has drawn; false when it has
    // not after maxFrames.
    bool DrawTexture(const CCombatTextProcess& text, int maxFrames = 2000)
    {
        for (int frame = 0; frame < maxFrames && !text.GetTextureTask()->IsCompleted(); ++frame) {
            RunFrames(1);
        }
        return text.GetTextureTask()->IsCompleted();
    }

    CScopedRecordingPresentation recording;
    std::unique_ptr<CScene> scene;
};

// Until its texture is drawn the text neither counts nor shows; then its quad
// hangs in the view's scene 100 units above the unit, and its kill takes the
// quad down.
TEST_F(CombatTextQuadTest, TheQuadIsMadeOnlyOnceTheTextureIsDrawn)
{
    SmartPtr<CCombatTextProcess> text(new CCombatTextProcess(MakeCombatTextRecord(5, 0)));
    ASSERT_NE(text->GetTextureTask(), nullptr);
    CProcessManager texts;
    texts.AddProcess(text);
    texts.Update(16);
    EXPECT_FALSE(text->GetTextureTask()->IsCompleted()) << "no frame has run the task yet";
    EXPECT_EQ(text->GetElapsed(), 0);
    EXPECT_FALSE(text->IsQuadMade());
    EXPECT_EQ(text->GetQuad(), nullptr);

    ASSERT_TRUE(DrawTexture(*text));
    texts.Update(16);
    EXPECT_EQ(text->GetElapsed(), 16);
    SmartPtr<CHUDGraphic> quad(text->GetQuad());
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->GetParent(), scene->GetRoot());
    GFXMatrix matrix;
    quad->GetWorldMatrix(&matrix);
    EXPECT_FLOAT_EQ(matrix.m[12], 250.0f);
    EXPECT_FLOAT_EQ(matrix.m[13], 100.0f);
    EXPECT_FLOAT_EQ(matrix.m[14], 350.0f);
    EXPECT_FLOAT_EQ(quad->GetAlpha(), 16.0f / 750.0f);
    EXPECT_NE(quad->GetTexture(), nullptr);
    EXPECT_LT(quad->GetScreenOffsetY(), 0.0f) << "kind 0 rises";

    text->Kill();
    EXPECT_EQ(quad->GetParent(), nullptr);
    EXPECT_EQ(scene->GetRoot()->GetChildCount(), 0);
    EXPECT_EQ(text->GetQuad(), nullptr);
    EXPECT_EQ(text->GetTextureTask(), nullptr);
}

// Kinds 6 and 7 start off to one side and drift back towards the unit (to
// one frame's drift short of it, as above); kind 4 drifts right and falls.
TEST_F(CombatTextQuadTest, TheQuadEndsWhereItsKindTakesIt)
{
    struct SCase { int32_t kind; float endX; float endY; };
    const SCase cases[] = {
        {6, -80.0f + 72.0f, 25.0f},
        {7, 100.0f - 96.0f, 0.0f},
        {4, 96.0f, 100.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        SmartPtr<CCombatTextProcess> text(new CCombatTextProcess(MakeCombatTextRecord(5, c.kind)));
        ASSERT_TRUE(DrawTexture(*text));
        text->OnUpdate(10);
        SmartPtr<CHUDGraphic> quad(text->GetQuad());
        ASSERT_TRUE(quad);
        RunText(*text, 10);
        EXPECT_TRUE(text->IsDead());
        EXPECT_NEAR(quad->GetScreenOffsetX(), c.endX, 0.01f);
        EXPECT_NEAR(quad->GetScreenOffsetY(), c.endY, 0.01f);
    }
}

// A target that is no longer in the battle: one warning, no quad, and the
// text still runs to its life end.
TEST_F(CombatTextQuadTest, AMissingTargetShowsNothingButStillEnds)
{
    CTestLog log;
    SmartPtr<CCombatTextProcess> text(new CCombatTextProcess(MakeCombatTextRecord(99, 0, "Gone")));
    ASSERT_TRUE(DrawTexture(*text));
    const STextRun run = RunText(*text, 10);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.lifeMs, 2000);
    EXPECT_EQ(scene->GetRoot()->GetChildCount(), 0);
    EXPECT_NE(log.Read().find("WARNING: CCombatTextProcess - no tactical unit 99 for the text \"Gone\""),
              std::string::npos)
        << log.Read();
}
