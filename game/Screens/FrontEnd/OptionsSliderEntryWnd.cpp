// The options screen's slider row and its value labels.
#include "game/Screens/FrontEnd/OptionsEntryWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Slider.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

#include <algorithm>

namespace
{
constexpr const char* SLIDER_ENTRY_TABLE = "OptionsWnd";
constexpr double SLIDER_ENTRY_MS_PER_SECOND = 1000.0;
// The arrows move the thumb a twentieth of the range, a click on the track
// beside the thumb a tenth; at least one each.
constexpr int32_t SLIDER_ENTRY_ARROW_STEPS = 20;
constexpr int32_t SLIDER_ENTRY_PAGE_STEPS = 10;

Slider* AsOptionsSlider(MWin* control)
{
    // The checked cast gives null both for a null control and for a control that is not a Slider,
    // so each caller tests the result before using it.
    return dynamic_cast<Slider*>(control);
}
} // namespace

void FormatToolTipDelayLabel(int32_t value, int32_t /*rangeWord*/, std::string& label)
{
    // The value counts milliseconds: 250 reads "0.250s" and 1500 reads "1.500s".
    FormatString(label, "%0.3fs", double(value) / SLIDER_ENTRY_MS_PER_SECOND);
}

void FormatEdgeScrollDelayLabel(int32_t value, int32_t /*rangeWord*/, std::string& label)
{
    // Here the unit comes from the string table instead of being fixed: 1500 reads "1.50", a space
    // and the unit. A null string leaves the number and the space.
    const char* unit = classEditFieldWin::GetTableString(SLIDER_ENTRY_TABLE, "SecondsUnit", 0, 0);
    FormatString(label, "%0.2lf %s", double(value) / SLIDER_ENTRY_MS_PER_SECOND, unit != nullptr ? unit : "");
}

CSliderOptionsEntryWnd::CSliderOptionsEntryWnd(CCustomListBox* list, FOptionsSliderLabel formatter)
    : COptionsEntryWnd(list), m_Formatter(formatter)
{
    SetName("OptionsSliderEntryWnd");
    SetControlName("Options_Slider_Entry_Back", CONTROL_BACK);
    SetControlName("Options_Slider_Entry_Slider_Back", CONTROL_SLIDER_BACK);
    SetControlName("Options_Slider_Entry_Slider", CONTROL_SLIDER);
    SetControlName("Options_Slider_Entry_Slider_Up", CONTROL_SLIDER_UP);
    SetControlName("Options_Slider_Entry_Slider_Down", CONTROL_SLIDER_DOWN);
    SetControlName("Options_Slider_Entry_Title", CONTROL_TITLE);
    SetControlName("Options_Slider_Entry_Value", CONTROL_VALUE);
    if (BuildFromLayout(OPTIONS_SLIDER_ENTRY_LAYOUT, CONTROL_BACK) == 0) {
        return;
    }
    // The arrows' clicks must reach this row, because HandleMessage is what turns them into slider
    // steps.
    RouteButtonMessagesToSelf();
    m_Control = AsOptionsSlider(GetControl(CONTROL_SLIDER));
}

CSliderOptionsEntryWnd::~CSliderOptionsEntryWnd() = default;

void CSliderOptionsEntryWnd::SetUp(const char* title, const char* tooltip, int32_t value, int32_t maximum,
                                   int32_t step)
{
    Slider* slider = AsOptionsSlider(m_Control);
    // Without a slider the whole setup is skipped, the title and tooltip included.
    if (slider == nullptr) {
        return;
    }
    SetControlToolTipText(CONTROL_BACK, tooltip, TOOLTIP_WINDOW_BASIC);
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title != nullptr ? title : "");
    }
    slider->SetRange(maximum, step);
    // Integer division gives 0 for short ranges, hence the floor of one. A maximum of 100 gives
    // steps of 5 and 10; a maximum of 15 gives 15 / 20 = 0, raised to 1, and 15 / 10 = 1.
    slider->SetLineAmount(std::max(1, maximum / SLIDER_ENTRY_ARROW_STEPS));
    slider->SetPageAmount(std::max(1, maximum / SLIDER_ENTRY_PAGE_STEPS));
    slider->SetValue(value);
    if (GetControl(CONTROL_VALUE) != nullptr) {
        // The label is made from the value read back from the slider, not from the argument, so it
        // shows what the slider holds.
        SetStaticText(CONTROL_VALUE, FormatLabel(slider->GetValue()).c_str());
    }
}

std::string CSliderOptionsEntryWnd::FormatLabel(int32_t value) const
{
    std::string label;
    // A row without a formatter shows the plain decimal number.
    if (m_Formatter != nullptr) {
        m_Formatter(value, GetRangeWord(), label);
    } else {
        FormatString(label, "%ld", long(value));
    }
    return label;
}

intptr_t CSliderOptionsEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    Slider* slider = AsOptionsSlider(m_Control);
    const uint32_t code = GetMWinCode(message);
    if (slider == nullptr) {
        return PassOnMessage(window, message, param, data);
    }
    if (code == MWIN_BUTTON_CLICKED) {
        // The arrows step the thumb; the slider's own report (below) stores
        // and applies the new value.
        const uint32_t control = message & 0xFFFFu;
        // The low 16 bits of the message carry the pressed control's id. A click from another
        // button does nothing here but still counts as handled.
        if (control == CONTROL_SLIDER_UP || control == CONTROL_SLIDER_DOWN) {
            const bool up = control == CONTROL_SLIDER_UP;
            slider->NotifyValueChange(slider->GetId(), up ? Slider::SUB_KEY_RIGHT : Slider::SUB_KEY_LEFT,
                                      Slider::STEP_APPLY | Slider::STEP_LINE |
                                          (up ? Slider::STEP_FORWARD : Slider::STEP_BACKWARD),
                                      0);
        }
        return 1;
    }
    // These three notices are treated alike, because the value is read from the slider and not
    // from the message's arguments.
    if (code != MWIN_VALUE_CHANGED && code != Slider::MSG_CLICKED && code != MWIN_SLIDER_PASSED_ON) {
        return PassOnMessage(window, message, param, data);
    }
    const int32_t value = slider->GetValue();
    if (GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, FormatLabel(value).c_str());
    }
    // The value is stored before the screen applies it. With no preferences only the storing is
    // skipped; the option is still applied.
    if (CPrefs* prefs = GetPrefs()) {
        prefs->SetInt(GetSection(), GetKey(), value);
    }
    // The 1 marks the change as the player's, as the spinner row does for its own steps.
    ApplyThroughScreen(GetId(), 1);
    return 1;
}

int32_t CSliderOptionsEntryWnd::GetRangeWord() const
{
    const Slider* slider = AsOptionsSlider(m_Control);
    if (slider == nullptr) {
        return 0;
    }
    // Packs the maximum into the low 16 bits and the step count into the high 16: maximum 100 with
    // 20 steps gives 0x00140064. Only the low 16 bits of the maximum are kept.
    return int32_t((uint32_t(slider->GetMaximum()) & 0xFFFFu) | (uint32_t(slider->GetSteps()) << 16));
}
