// The keyframes tab's panel: the selected keyframe's time, value and
// variation typed in, limited and handed back to the tab.

#include "game/Editors/ParticleEditor/ParticleEditorKeyframesScalarSubWnd.h"

#include "engine/GUI/EntryField.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Editors/MapEditor/MapEditorControlNames.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeyframesSubWnd.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Typing reaches the stored numbers along one path: Enter arrives in HandleMessage, OnEntryChanged
// reads the field's text, and AcceptEntryText parses, limits, stores and shows it again before it
// calls the parent tab. The other direction runs through ShowTime, ShowValue and ShowVariation,
// which store without limiting and do not call the tab, so loading a keyframe does not write it
// back. The tab reads all three numbers through the getters, so all three must belong to the shown
// keyframe before an entry is accepted.
constexpr const char* KEYFRAME_PANEL_CLASS = "CParticleEditorKeyframesScalarSubWnd";

constexpr SMapEditorControlName KEYFRAME_PANEL_CONTROL_NAMES[] = {
    {"Partical_Scalar_Time_Title", CParticleEditorKeyframesScalarSubWnd::CONTROL_TIME_TITLE},
    {"Partical_Scalar_Value_Title", CParticleEditorKeyframesScalarSubWnd::CONTROL_VALUE_TITLE},
    {"Partical_Scalar_Variation_Title", CParticleEditorKeyframesScalarSubWnd::CONTROL_VARIATION_TITLE},
    {"Partical_Scalar_Time_Entry_Text", CParticleEditorKeyframesScalarSubWnd::CONTROL_TIME_ENTRY},
    {"Partical_Scalar_Value_Entry_Text", CParticleEditorKeyframesScalarSubWnd::CONTROL_VALUE_ENTRY},
    {"Partical_Scalar_Variation_Entry_Text", CParticleEditorKeyframesScalarSubWnd::CONTROL_VARIATION_ENTRY},
};

constexpr SMapEditorControlName KEYFRAME_PANEL_TITLES[] = {
    {"ParticleEditor_KeyframesScalarSubWnd_Time", CParticleEditorKeyframesScalarSubWnd::CONTROL_TIME_TITLE},
    {"ParticleEditor_KeyframesScalarSubWnd_Value", CParticleEditorKeyframesScalarSubWnd::CONTROL_VALUE_TITLE},
    {"ParticleEditor_KeyframesScalarSubWnd_Variation",
     CParticleEditorKeyframesScalarSubWnd::CONTROL_VARIATION_TITLE},
};

constexpr uint32_t KEYFRAME_PANEL_ENTRIES[] = {
    CParticleEditorKeyframesScalarSubWnd::CONTROL_TIME_ENTRY,
    CParticleEditorKeyframesScalarSubWnd::CONTROL_VALUE_ENTRY,
    CParticleEditorKeyframesScalarSubWnd::CONTROL_VARIATION_ENTRY,
};
} // namespace

CParticleEditorKeyframesScalarSubWnd::CParticleEditorKeyframesScalarSubWnd(MWin* parent)
    : classEditFieldWin(parent)
{
    SetName("ParticleEditorKeyframesScalarContextWnd");
    SetLayoutFile(GetLayoutName());
}

CParticleEditorKeyframesScalarSubWnd::~CParticleEditorKeyframesScalarSubWnd() = default;

const char* CParticleEditorKeyframesScalarSubWnd::GetLayoutName()
{
    static const std::string name = "screens\\ParticalEditorKeyframesScalarSubWnd.zudedo";
    return name.c_str();
}

void CParticleEditorKeyframesScalarSubWnd::Initialize()
{
    // A second pass would put "0.00" back into the entries while m_Time, m_Value and m_Variation
    // kept their numbers.
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

intptr_t CParticleEditorKeyframesScalarSubWnd::HandleMessage(MWin* /*window*/, uint32_t message,
                                                             uintptr_t /*param*/, uintptr_t /*data*/)
{
    if (GetMWinCode(message) != EntryField::MSG_ENTER) {
        return 0;
    }
    // The low 16 bits carry the control's id, for instance 4 for the value entry. The message
    // counts as handled even when the text changes nothing.
    OnEntryChanged(message & 0xFFFFu);
    return 1;
}

void CParticleEditorKeyframesScalarSubWnd::ShowTime(float time)
{
    m_Time = time;
    ShowNumber(CONTROL_TIME_ENTRY, m_Time);
}

void CParticleEditorKeyframesScalarSubWnd::ShowValue(float value)
{
    m_Value = value;
    ShowNumber(CONTROL_VALUE_ENTRY, m_Value);
}

void CParticleEditorKeyframesScalarSubWnd::ShowVariation(float variation)
{
    m_Variation = variation;
    ShowNumber(CONTROL_VARIATION_ENTRY, m_Variation);
}

void CParticleEditorKeyframesScalarSubWnd::OnEntryChanged(uint32_t control)
{
    // Null both for a control the layout lacks and for one that is no entry field; such an Enter
    // is dropped.
    const auto* field = dynamic_cast<const EntryField*>(GetControl(control));
    if (field == nullptr) {
        return;
    }
    // A copy: showing the stored number rewrites the field's buffer.
    const std::string text = field->GetBuffer();
    AcceptEntryText(control, text.c_str());
}

int32_t CParticleEditorKeyframesScalarSubWnd::AcceptEntryText(uint32_t control, const char* text)
{
    float* stored = nullptr;
    if (control == CONTROL_TIME_ENTRY) {
        stored = &m_Time;
    } else if (control == CONTROL_VALUE_ENTRY) {
        stored = &m_Value;
    } else if (control == CONTROL_VARIATION_ENTRY) {
        stored = &m_Variation;
    } else {
        return 0;
    }
    // Text that is no number reads as 0, as the decimal entry's leftovers
    // ("", "-", ".") would.
    const float typed = float(std::strtod(text != nullptr ? text : "", nullptr));
    // An equal number ends here without a rewrite of the text: "0.5" typed over a stored 0.5 stays
    // "0.5" and does not become "0.50".
    if (typed == *stored) {
        return 0;
    }
    const bool clamped = m_Clamped != 0;
    float limited = typed;
    if (control == CONTROL_TIME_ENTRY) {
        limited = LimitTime(typed);
    } else if (control == CONTROL_VALUE_ENTRY) {
        limited = LimitValue(typed, clamped);
    } else {
        limited = LimitVariation(typed, clamped);
    }
    // With the clamp on and a stored value of 1, typing 5 gives limited 1 and changed false: the
    // entry goes back to "1.00" and the tab is not told. Typing -0.5 gives limited -0.5 and
    // changed true, and the tab is called.
    const bool changed = limited != *stored;
    *stored = limited;
    // The entry shows what was kept, also when the limit undid the typing.
    ShowNumber(control, *stored);
    if (!changed) {
        return 0;
    }
    // The number has to be stored by now, since ApplyKeyframe reads it back through the getters. A
    // new time makes the tab sort the set and load this panel again, so the three Show methods may
    // run inside this call.
    if (m_ParentTab != nullptr) {
        m_ParentTab->ApplyKeyframe();
    }
    return 1;
}

float CParticleEditorKeyframesScalarSubWnd::LimitTime(float time)
{
    return time < 0.0f ? 0.0f : time;
}

float CParticleEditorKeyframesScalarSubWnd::LimitValue(float value, bool clamped)
{
    if (!clamped) {
        return value;
    }
    if (value < -1.0f) {
        return -1.0f;
    }
    return value > 1.0f ? 1.0f : value;
}

float CParticleEditorKeyframesScalarSubWnd::LimitVariation(float variation, bool clamped)
{
    if (variation < 0.0f) {
        return 0.0f;
    }
    // The upper limit depends on the flag, the lower one above does not: 1.5 becomes 1 when
    // clamped and stays 1.5 otherwise, while -0.5 becomes 0 in both cases.
    return clamped && variation > 1.0f ? 1.0f : variation;
}

void CParticleEditorKeyframesScalarSubWnd::SetupControls()
{
    MakeMapEditorControls(*this, KEYFRAME_PANEL_CONTROL_NAMES, KEYFRAME_PANEL_CLASS);
    for (const SMapEditorControlName& title : KEYFRAME_PANEL_TITLES) {
        if (GetControl(title.id) != nullptr) {
            SetStaticText(title.id, GetTableString(STRING_TABLE, title.name, 0, 0));
        }
    }
    for (uint32_t control : KEYFRAME_PANEL_ENTRIES) {
        if (auto* field = dynamic_cast<EntryField*>(GetControl(control))) {
            field->SetDecimalOnly(true);
            // The panel hears Enter in its entries.
            field->SetOwner(this);
        }
        // Matches the members' starting value of 0, so entries and stored numbers agree before the
        // tab loads a keyframe.
        ShowNumber(control, 0.0f);
    }
}

void CParticleEditorKeyframesScalarSubWnd::ShowNumber(uint32_t control, float number)
{
    if (dynamic_cast<EntryField*>(GetControl(control)) == nullptr) {
        return;
    }
    char text[32];
    // Only the text is rounded: 0.256 shows as "0.26" while the member keeps 0.256.
    std::snprintf(text, sizeof(text), "%4.2f", double(number));
    SetEntryField(control, text, 0);
}
