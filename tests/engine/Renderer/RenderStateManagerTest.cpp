/*
 * Tests the render state manager against a recording renderer, looking both at what the manager
 * answers and at which sets reach the device. Two tests work on the shared manager behind the free
 * functions and destroy it when done; the others use a fixture with its own renderer and manager.
 * Render states are checked as one stack per state, world matrices as a stack whose bottom entry
 * stays. The derived matrices are checked through their dirty bits and by comparison with products
 * computed in the test.
 */
#include "engine/Renderer/RenderStateManager.h"

#include "engine/Renderer/GFXTextureStages.h"
#include "tests/engine/Renderer/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Counts its own destructions. The counter belongs to the test and must outlive the manager, since
// the destructor writes through the pointer.
class CTrackedManager : public CRenderStateManager
{
public:
    explicit CTrackedManager(int* deletions) : m_Deletions(deletions) {}
    ~CTrackedManager() override { ++*m_Deletions; }

private:
    int* m_Deletions;
};

GFXMatrix MakeMatrix(float seed)
{
    // Invertible, not symmetric, every entry distinct: a transpose or a
    // product in the wrong order shows.
    GFXMatrix m;
    for (int i = 0; i < 16; ++i) {
        // Entries 0, 5, 10 and 15 are the diagonal and get the extra 4. With seed 1 the first
        // entry is 4.1, the second 0.2 and the last 5.6, so the diagonal dominates.
        m.m[i] = (i % 5 == 0 ? 4.0f : 0.0f) + seed * float(i + 1) * 0.1f;
    }
    return m;
}

GFXMatrix MakeTranslation(float x, float y, float z)
{
    // Relies on a default GFXMatrix being the identity. Entries 12 to 14 are the last row, which
    // is where a translation goes when vectors multiply from the left.
    GFXMatrix m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

void ExpectNear(const GFXMatrix& actual, const GFXMatrix& expected)
{
    for (int i = 0; i < 16; ++i) {
        // The tolerance grows with the size of the entry: 0.001 around an expected 0, and 0.1
        // around 99. Products of three matrices in float would not meet one small fixed limit.
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-3f * (1.0f + std::fabs(expected.m[i]))) << "entry " << i;
    }
}

// Every lazy matrix fetched once, so each dirty bit is clear.
void FetchAll(CRenderStateManager& manager)
{
    // Only the ends of the chains are fetched. Each call also refreshes the stale matrices it is
    // computed from, so these six are enough to bring the flags to zero.
    manager.GetWorldViewProjectionInverseTranspose();
    manager.GetWorldViewProjectionTranspose();
    manager.GetWorldViewInverseTranspose();
    manager.GetWorldViewTranspose();
    manager.GetWorldInverseTranspose();
    manager.GetWorldTranspose();
}

class RenderStateManagerOnRenderer : public ::testing::Test
{
protected:
    // Declared before the manager, which takes its address. Members are destroyed in reverse
    // order, so the manager goes first.
    CRecordingRenderer renderer;
    CRenderStateManager manager{&renderer};
};
} // namespace

TEST(RenderStateManager, DestroyDeletesOnceAndIsSafeWithoutOne)
{
    DestroyRenderStateManager();   // none: nothing happens
    int deletions = 0;
    SetRenderStateManager(new CTrackedManager(&deletions));
    SetRenderStateManager(new CTrackedManager(&deletions));   // replaces: the first goes
    EXPECT_EQ(deletions, 1);
    // Must happen before the test returns, because the remaining manager points at the local
    // counter.
    DestroyRenderStateManager();
    EXPECT_EQ(deletions, 2);
    DestroyRenderStateManager();
    EXPECT_EQ(deletions, 2);
}

TEST(RenderStateManager, IsMadeOnFirstUseAndTakesTheRendererLater)
{
    // The manager is shared by the whole process, so one left by an earlier test is removed first.
    // Otherwise the null renderer expected below could not be relied on.
    DestroyRenderStateManager();
    CRenderStateManager* first = GetRenderStateManager();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetRenderStateManager(), first);
    EXPECT_EQ(first->GetRenderer(), nullptr);
    // Without a renderer nothing reaches a device and nothing is saved.
    EXPECT_EQ(first->PushRenderState(GFXRS_ZENABLE, GFXZB_FALSE), E_FAIL);
    EXPECT_EQ(first->GetRenderStateDepth(GFXRS_ZENABLE), 0u);

    CRecordingRenderer renderer;
    // With a manager already present, this hands it the renderer and returns the same object, so
    // pointers callers already hold stay valid.
    EXPECT_EQ(CreateRenderStateManager(&renderer), first);
    EXPECT_EQ(first->GetRenderer(), &renderer);
    // The local renderer is about to go out of scope while the shared manager still holds its
    // address.
    DestroyRenderStateManager();
}

TEST_F(RenderStateManagerOnRenderer, PopWithoutPushIsRefusedAndSetsNothing)
{
    EXPECT_EQ(manager.PopRenderState(GFXRS_CULLMODE), E_INVALIDARG);
    ASSERT_EQ(manager.PushRenderState(GFXRS_CULLMODE, GFXCULL_NONE), S_OK);
    ASSERT_EQ(manager.PopRenderState(GFXRS_CULLMODE), S_OK);
    // Drops the sets made by the push and pop above, so the final check concerns the refused pop
    // alone.
    renderer.m_StateSets.clear();
    // Emptied again by the pop.
    EXPECT_EQ(manager.PopRenderState(GFXRS_CULLMODE), E_INVALIDARG);
    EXPECT_TRUE(renderer.m_StateSets.empty());
}

TEST_F(RenderStateManagerOnRenderer, PushOfTheCurrentValueSetsNothingButItsPopStillSets)
{
    // A preset leaves no entry in the history, so the emptiness check below sees just what the
    // push did.
    renderer.PresetRenderState(GFXRS_ZENABLE, GFXZB_FALSE);
    EXPECT_EQ(manager.PushRenderState(GFXRS_ZENABLE, GFXZB_FALSE), S_OK);
    EXPECT_TRUE(renderer.m_StateSets.empty());
    EXPECT_EQ(manager.PopRenderState(GFXRS_ZENABLE), S_OK);
    // The push saved an entry even though it sent nothing, and its pop writes the saved value
    // without comparing. Code in between may have changed the device directly.
    ASSERT_EQ(renderer.m_StateSets.size(), 1u);
    EXPECT_EQ(renderer.m_StateSets[0].state, GFXRS_ZENABLE);
    EXPECT_EQ(renderer.m_StateSets[0].value, GFXZB_FALSE);
}

TEST_F(RenderStateManagerOnRenderer, NestedPushesUnwindToTheValueBeforeTheFirst)
{
    renderer.PresetRenderState(GFXRS_SRCBLEND, GFXBLEND_ONE);
    renderer.PresetRenderState(GFXRS_DESTBLEND, GFXBLEND_ZERO);
    ASSERT_EQ(manager.PushRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA), S_OK);
    ASSERT_EQ(manager.PushRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA), S_OK);   // stacks are per state
    ASSERT_EQ(manager.PushRenderState(GFXRS_SRCBLEND, GFXBLEND_DESTCOLOR), S_OK);
    EXPECT_EQ(renderer.GetPresetRenderState(GFXRS_SRCBLEND), GFXBLEND_DESTCOLOR);
    // Depth counts saved values, here ONE and then SRCALPHA, while DESTCOLOR is on the device. The
    // pop of SRCBLEND below must not disturb DESTBLEND, although that was pushed in between.
    EXPECT_EQ(manager.GetRenderStateDepth(GFXRS_SRCBLEND), 2u);

    ASSERT_EQ(manager.PopRenderState(GFXRS_SRCBLEND), S_OK);
    EXPECT_EQ(renderer.GetPresetRenderState(GFXRS_SRCBLEND), GFXBLEND_SRCALPHA);
    ASSERT_EQ(manager.PopRenderState(GFXRS_SRCBLEND), S_OK);
    EXPECT_EQ(renderer.GetPresetRenderState(GFXRS_SRCBLEND), GFXBLEND_ONE);
    EXPECT_EQ(renderer.GetPresetRenderState(GFXRS_DESTBLEND), GFXBLEND_INVSRCALPHA);
    ASSERT_EQ(manager.PopRenderState(GFXRS_DESTBLEND), S_OK);
    EXPECT_EQ(renderer.GetPresetRenderState(GFXRS_DESTBLEND), GFXBLEND_ZERO);
}

TEST_F(RenderStateManagerOnRenderer, FailedReadPushesNothing)
{
    // A push has to read the old value before it can save it, so a failed read must leave the
    // stack and the device untouched.
    renderer.m_GetResult = E_FAIL;
    EXPECT_EQ(manager.PushRenderState(GFXRS_FOGENABLE, 1), E_FAIL);
    EXPECT_EQ(manager.GetRenderStateDepth(GFXRS_FOGENABLE), 0u);
    EXPECT_TRUE(renderer.m_StateSets.empty());
    // Reads work again here, so the refusal of the pop comes from the empty stack and not from the
    // failing device.
    renderer.m_GetResult = S_OK;
    EXPECT_EQ(manager.PopRenderState(GFXRS_FOGENABLE), E_INVALIDARG);
}

TEST_F(RenderStateManagerOnRenderer, ViewProjectionMarksOnlyTheViewDependentMatricesStale)
{
    // A new manager has computed nothing, so all matrices start out stale.
    EXPECT_EQ(manager.GetDirtyFlags(), CRenderStateManager::DIRTY_ALL);
    FetchAll(manager);
    EXPECT_EQ(manager.GetDirtyFlags(), 0u);

    ASSERT_EQ(manager.SetViewProjection(MakeMatrix(1.0f), MakeMatrix(2.0f)), S_OK);
    // The bits missing from 0x7E3 belong to matrices that depend on the world alone, which stay
    // valid when the view or projection changes.
    EXPECT_EQ(manager.GetDirtyFlags(), 0x7E3u);
    // The chain refreshes every stale link it reads, and only those.
    manager.GetWorldViewProjectionInverseTranspose();
    // The fetch clears 0x1, 0x80 and 0x100, leaving 0x662. The next one clears 0x2, 0x20 and 0x40,
    // leaving 0x600.
    EXPECT_EQ(manager.GetDirtyFlags(), 0x7E3u & ~(0x1u | 0x80u | 0x100u));
    manager.GetWorldViewInverseTranspose();
    EXPECT_EQ(manager.GetDirtyFlags(), 0x7E3u & ~(0x1u | 0x80u | 0x100u | 0x2u | 0x20u | 0x40u));

    EXPECT_TRUE(renderer.m_TransformSets.empty());   // the device never sees the view or projection here
}

TEST_F(RenderStateManagerOnRenderer, DerivedMatricesFollowWorldViewAndProjection)
{
    const GFXMatrix world = MakeMatrix(0.5f);
    const GFXMatrix view = MakeMatrix(1.0f);
    const GFXMatrix projection = MakeMatrix(2.0f);
    ASSERT_EQ(manager.PushWorldMatrix(&world, false), S_OK);
    ASSERT_EQ(manager.SetViewProjection(view, projection), S_OK);

    // The order is world, then view, then projection. The test matrices do not commute, so a
    // swapped product would fail the comparison.
    const GFXMatrix worldView = GFXMatrixMultiply(world, view);
    const GFXMatrix wvp = GFXMatrixMultiply(worldView, projection);
    GFXMatrix wvpInverse;
    ASSERT_TRUE(GFXMatrixInverse(&wvpInverse, wvp));
    GFXMatrix viewInverse;
    ASSERT_TRUE(GFXMatrixInverse(&viewInverse, view));

    ExpectNear(*manager.GetViewProjection(), GFXMatrixMultiply(view, projection));
    ExpectNear(*manager.GetViewInverseTranspose(), GFXMatrixTranspose(viewInverse));
    ExpectNear(*manager.GetWorldView(), worldView);
    ExpectNear(*manager.GetWorldViewProjection(), wvp);
    ExpectNear(*manager.GetWorldViewProjectionTranspose(), GFXMatrixTranspose(wvp));
    ExpectNear(*manager.GetWorldViewProjectionInverseTranspose(), GFXMatrixTranspose(wvpInverse));
    // Multiplying the inverse by the world must give the identity, which checks it without
    // computing an inverse here.
    ExpectNear(GFXMatrixMultiply(*manager.GetWorldInverse(), world), GFXMatrix{});

    // A new view reaches the matrices already fetched once.
    const GFXMatrix otherView = MakeMatrix(3.0f);
    ASSERT_EQ(manager.SetViewProjection(otherView, projection), S_OK);
    ExpectNear(*manager.GetWorldViewProjection(),
               GFXMatrixMultiply(GFXMatrixMultiply(world, otherView), projection));
}

TEST_F(RenderStateManagerOnRenderer, WorldPushComposesOverTheOldTopAndPopRestoresIt)
{
    const GFXMatrix world = MakeTranslation(1.0f, 2.0f, 3.0f);
    const GFXMatrix view = MakeMatrix(1.0f);
    const GFXMatrix projection = MakeMatrix(2.0f);
    ASSERT_EQ(manager.PushWorldMatrix(&world, false), S_OK);
    ASSERT_EQ(manager.SetViewProjection(view, projection), S_OK);
    // Copied by value, because the getter returns a pointer and the matrix behind it is recomputed
    // after the next push.
    const GFXMatrix before = *manager.GetWorldViewProjection();

    const GFXMatrix local = MakeMatrix(0.25f);
    ASSERT_EQ(manager.PushWorldMatrix(&local, false), S_OK);
    // A new world affects all the derived matrices, unlike a new view or projection. The composed
    // top is local * world, so the local transform applies first.
    EXPECT_EQ(manager.GetDirtyFlags(), CRenderStateManager::DIRTY_ALL);
    ExpectNear(*manager.GetWorldViewProjection(),
               GFXMatrixMultiply(GFXMatrixMultiply(GFXMatrixMultiply(local, world), view), projection));
    EXPECT_TRUE(renderer.m_TransformSets.empty());   // not applied

    ASSERT_EQ(manager.PopWorldMatrix(false), S_OK);
    ExpectNear(*manager.GetWorldViewProjection(), before);
    // The bottom matrix counts too: bottom plus world is 2.
    EXPECT_EQ(manager.GetWorldStackDepth(), 2u);
}

TEST_F(RenderStateManagerOnRenderer, AppliedPushAndPopSetTheDeviceWorld)
{
    const GFXMatrix world = MakeTranslation(5.0f, 0.0f, 0.0f);
    ASSERT_EQ(manager.PushWorldMatrix(&world, false), S_OK);
    ASSERT_EQ(manager.PushWorldMatrix(nullptr, true), S_OK);
    // The first push was not applied, so the one recorded set comes from the second.
    ASSERT_EQ(renderer.m_TransformSets.size(), 1u);
    EXPECT_EQ(renderer.m_TransformSets[0].type, GFXTS_WORLD);
    EXPECT_EQ(renderer.m_TransformSets[0].matrix, GFXMatrix{});   // null pushes identity, not the old top

    ASSERT_EQ(manager.PopWorldMatrix(true), S_OK);
    ASSERT_EQ(renderer.m_TransformSets.size(), 2u);
    // An applied pop sends the matrix that is on top afterwards, not the one removed.
    EXPECT_EQ(renderer.m_TransformSets[1].matrix, world);

    // A failing device is reported; the stack still moved, as the caller asked.
    renderer.m_SetResult = E_FAIL;
    EXPECT_EQ(manager.PushWorldMatrix(&world, true), E_FAIL);
    // The depth was 2 after the pop and is 3 now. The caller has to pop this entry even though the
    // push reported a failure.
    EXPECT_EQ(manager.GetWorldStackDepth(), 3u);
}

TEST_F(RenderStateManagerOnRenderer, TheBottomWorldIsNeverPopped)
{
    // Refused before the device is touched, so even an applied pop records no transform here.
    EXPECT_EQ(manager.PopWorldMatrix(true), E_FAIL);
    EXPECT_EQ(manager.GetWorldStackDepth(), 1u);
    EXPECT_EQ(*manager.GetWorld(), GFXMatrix{});
    EXPECT_TRUE(renderer.m_TransformSets.empty());

    // Without a renderer an applied push or pop changes nothing.
    const GFXMatrix world = MakeTranslation(1.0f, 1.0f, 1.0f);
    manager.SetRenderer(nullptr);
    // A missing renderer is found before the stack moves, unlike a device that fails the set,
    // where the push stays in place.
    EXPECT_EQ(manager.PushWorldMatrix(&world, true), E_FAIL);
    EXPECT_EQ(manager.GetWorldStackDepth(), 1u);
    manager.SetRenderer(&renderer);
    // Pushed without applying, to give the pop below something it could remove. The depth staying
    // at 2 then shows that the missing renderer stopped it.
    ASSERT_EQ(manager.PushWorldMatrix(&world, false), S_OK);
    manager.SetRenderer(nullptr);
    EXPECT_EQ(manager.PopWorldMatrix(true), E_FAIL);
    EXPECT_EQ(manager.GetWorldStackDepth(), 2u);
}

TEST_F(RenderStateManagerOnRenderer, StageOperationsSetTheirThreeStatesOnTheirStageOnly)
{
    ASSERT_EQ(manager.SetAlphaOperation(1, GFXTOP_MODULATE, GFXTA_TEXTURE, GFXTA_DIFFUSE), S_OK);
    ASSERT_EQ(manager.SetColorOperation(0, GFXTOP_SELECTARG1, GFXTA_CURRENT, GFXTA_TFACTOR), S_OK);
    ASSERT_EQ(renderer.m_StageSets.size(), 6u);
    // The history keeps call order, so this also fixes the sequence of operation, first argument,
    // second argument, with stage 1 before stage 0 as called.
    const CRecordingRenderer::SStageSet expected[] = {
        {1, GFXTSS_ALPHAOP, GFXTOP_MODULATE},    {1, GFXTSS_ALPHAARG1, GFXTA_TEXTURE},
        {1, GFXTSS_ALPHAARG2, GFXTA_DIFFUSE},    {0, GFXTSS_COLOROP, GFXTOP_SELECTARG1},
        {0, GFXTSS_COLORARG1, GFXTA_CURRENT},    {0, GFXTSS_COLORARG2, GFXTA_TFACTOR},
    };
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(renderer.m_StageSets[i].stage, expected[i].stage);
        EXPECT_EQ(renderer.m_StageSets[i].type, expected[i].type);
        EXPECT_EQ(renderer.m_StageSets[i].value, expected[i].value);
    }

    // A failure is not reported as success.
    renderer.m_SetResult = E_INVALIDARG;
    EXPECT_EQ(manager.SetColorOperation(2, GFXTOP_ADD, GFXTA_TEXTURE, GFXTA_CURRENT), E_INVALIDARG);
}
