#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

// One row of a list of keyframe sets ("ParticalEditorKeyframesSetsEntryWnd"):
// a label and the row's number. The trigger details list the results of a
// trigger with it as well.
//
// Threads: main thread.
class CParticleEditorKeyframesSetsEntryWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_LABEL = 0;

    // Starts loading its layout at once.
    explicit CParticleEditorKeyframesSetsEntryWnd(MWin* parent);
    ~CParticleEditorKeyframesSetsEntryWnd() override;

    // Once: the label control, showing the label set before.
    void Initialize() override;

    // The row's text; shown at once on an initialised row.
    void SetLabel(const char* label);
    const std::string& GetLabel() const { return m_Label; }
    void SetNumber(int32_t number) { m_Number = number; }
    int32_t GetNumber() const { return m_Number; }

private:
    void SetupControls();

    std::string m_Label;
    int32_t m_Number = -1;
    bool m_ControlsMade = false;
};
