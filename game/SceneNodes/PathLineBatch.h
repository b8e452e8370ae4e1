#pragma once

#include "engine/Batching/BillboardBatch.h"
#include "engine/Core/SmartPtr.h"

#include <atomic>
#include <cstdint>

class IGFXEffectParameter;

// The dots of a movement path line: billboards whose effect runs a pulse
// along the line in time ("PathLineTime"), tints them ("TintColor") and
// stretches them vertically with the camera's zoom ("VertScaleMultiplier").
// The three values are process-wide: the map view and the map objects set
// them through the free functions below, whatever batch is current, and
// every path-line batch writes them into its effect before it draws. The
// fourth value of a dot's billboard is its place along the line, in dots.
//
// Each batch keeps the three parameter handles of its own effect, so that
// destroying one batch leaves the others animating and tinted. A full
// batch chains another path-line batch. Answers what a billboard batch
// answers (58, 70, 69 and 108).
//
// Threads: as CBillboardBatch; the process-wide values are guarded by a
// lock of this module's own, so the game thread's setters and the
// graphics thread's draws may meet.
class CPathLineBatch : public CBillboardBatch
{
public:
    CPathLineBatch();
    // A batch whose effect was set up no longer counts as one.
    ~CPathLineBatch() override;

    // The billboard's set-up, its failure returned unchanged; once it has
    // succeeded the batch counts as set up (AdvancePathLineTime then moves
    // the time).
    HRESULT InitEffect() override;
    // Nothing is drawn, and nothing fails, until the set-up has succeeded:
    // the path line's node makes its batch while it draws, before the
    // batch's set-up task has run.
    HRESULT Render(IScene* scene) override;

    // Borrowed, null before the set-up or where the effect lacks them.
    IGFXEffectParameter* GetTimeParameter() const { return m_TimeParameter.Get(); }
    IGFXEffectParameter* GetTintParameter() const { return m_TintParameter.Get(); }
    IGFXEffectParameter* GetVertScaleParameter() const { return m_VertScaleParameter.Get(); }

protected:
    CSceneNodeBatch* CreateOverflowBatch() override;
    void LookUpParameters(IGFXEffect& effect) override;
    // The billboard's view parameters, then the process-wide time, and the
    // tint and vertical scale once they have been set.
    void SetViewParameters(CRenderStateManager& states) override;

private:
    SmartPtr<IGFXEffectParameter> m_TimeParameter;
    SmartPtr<IGFXEffectParameter> m_TintParameter;
    SmartPtr<IGFXEffectParameter> m_VertScaleParameter;
    // Set by the set-up task and read by the draws, on the thread that draws.
    std::atomic<bool> m_CountedAsSetUp{false};
};

// A new path-line batch drawing with the named effect, with one reference
// for the caller; null when out of memory. Sets the vertical-scale range to
// 7.5 times the base scale.
CPathLineBatch* CreatePathLineBatch(const char* effectName);

// The dot animation's clock: while at least one path-line batch is set up
// it runs 5 units a second; without one the call changes nothing.
void AdvancePathLineTime(float seconds);
float GetPathLineTime();
// The tint (red, green, blue, 0..1) and the vertical scale every path-line
// batch draws with from its next draw on, kept until set again; until
// first set the effect's own values stand.
void SetPathLineTintColor(float red, float green, float blue);
void SetPathLineVertScale(float scale);
// (1 - zoom fraction) x range + base: 6.0 at the nearest zoom and 51.0 at
// the farthest once a batch has been created (range 45.0), 7.0 at the
// farthest before (range 1.0).
float CalcPathLineVertScale(float zoomFraction);
// The id of the game object whose path line is shown, -1 for none; the
// setter returns the id stored.
int32_t SetPathLineOwner(int32_t owner);
int32_t GetPathLineOwner();
// The number of live path-line batches whose effect is set up.
uint32_t GetSetUpPathLineBatchCount();
// Time, range, tint, vertical scale and owner back to their values at
// start (a new world; tests). The set-up batches stay counted.
void ResetPathLineValues();
