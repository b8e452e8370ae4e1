#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CParticleEditorKeyframesSubWnd;

// The keyframes tab's panel ("ParticleEditorKeyframesScalarContextWnd",
// layout ParticalEditorKeyframesScalarSubWnd): the time, value and
// variation of the keyframe the tab has selected, each in a decimal entry
// shown as "%4.2f". The tab loads the three numbers before it shows the
// panel; an accepted entry (Enter) stores the typed number, limited, and
// when that changed the stored number the tab writes the keyframe back.
//
// Limits: time and variation are never negative; with the clamp flag (the
// emitter's direction sets) the value stays within -1..1 and the variation
// at most 1.
//
// Ownership: made by the tab on its settings sheet, which deletes it with
// its children; the parent tab is borrowed.
//
// Threads: main thread.
class CParticleEditorKeyframesScalarSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* STRING_TABLE = "ParticalEditorWnd";

    static constexpr uint32_t CONTROL_TIME_TITLE = 0;
    static constexpr uint32_t CONTROL_VALUE_TITLE = 1;
    static constexpr uint32_t CONTROL_VARIATION_TITLE = 2;
    static constexpr uint32_t CONTROL_TIME_ENTRY = 3;
    static constexpr uint32_t CONTROL_VALUE_ENTRY = 4;
    static constexpr uint32_t CONTROL_VARIATION_ENTRY = 5;
    static constexpr uint32_t CONTROL_COUNT = 6;

    explicit CParticleEditorKeyframesScalarSubWnd(MWin* parent);
    ~CParticleEditorKeyframesScalarSubWnd() override;

    // "screens\\ParticalEditorKeyframesScalarSubWnd.zudedo".
    static const char* GetLayoutName();

    // Once: the controls, the titles, the three entries decimal-only and
    // showing "0.00".
    void Initialize() override;
    // Enter in an entry only (OnEntryChanged); the rest is not handled.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Store the number unchanged and show it in its entry.
    void ShowTime(float time);
    void ShowValue(float value);
    void ShowVariation(float variation);

    // The text of entry 3, 4 or 5 taken as typed.
    void OnEntryChanged(uint32_t control);
    // The same with the text given (null reads as 0): the number limited
    // and stored, shown again, and the tab told when it changed. 1 when the
    // stored number changed; 0 otherwise and for another control.
    int32_t AcceptEntryText(uint32_t control, const char* text);

    // The limits above, for a typed number.
    static float LimitTime(float time);
    static float LimitValue(float value, bool clamped);
    static float LimitVariation(float variation, bool clamped);

    float GetTime() const { return m_Time; }
    float GetValue() const { return m_Value; }
    float GetVariation() const { return m_Variation; }
    void SetClamped(int32_t clamped) { m_Clamped = clamped != 0 ? 1 : 0; }
    int32_t IsClamped() const { return m_Clamped; }
    void SetParentTab(CParticleEditorKeyframesSubWnd* tab) { m_ParentTab = tab; }
    CParticleEditorKeyframesSubWnd* GetParentTab() const { return m_ParentTab; }

private:
    void SetupControls();
    // "%4.2f" into an entry the layout has.
    void ShowNumber(uint32_t control, float number);

    float m_Time = 0.0f;
    float m_Value = 0.0f;
    float m_Variation = 0.0f;
    int32_t m_Clamped = 0;
    CParticleEditorKeyframesSubWnd* m_ParentTab = nullptr;
};
