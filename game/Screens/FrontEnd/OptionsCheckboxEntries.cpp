// The two checkbox kinds of the options screen's rows: one switch, and the
// HUD row's six.
#include "game/Screens/FrontEnd/OptionsEntryWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

namespace
{
// GetBoxSection and GetBoxKey return references, so an index outside the row needs a string that
// outlives the call. A temporary would leave the caller with a dangling reference.
const std::string OPTIONS_NO_BOX_TEXT;

// Guards both a null array and a null entry, because assigning a null pointer to a std::string is
// undefined. SetUp can therefore be given no tooltips at all, or just some of the six.
const char* OptionsBoxText(const char* const texts[], uint32_t index)
{
    return texts != nullptr && texts[index] != nullptr ? texts[index] : "";
}
} // namespace

// ---- One checkbox ----

CCheckboxOptionsEntryWnd::CCheckboxOptionsEntryWnd(CCustomListBox* list) : COptionsEntryWnd(list)
{
    SetName("OptionsCheckboxEntryWnd");
    SetControlName("Options_CheckBox_Entry_Back", CONTROL_BACK);
    SetControlName("Options_CheckBox_Entry_Checkbox", CONTROL_CHECKBOX);
    SetControlName("Options_CheckBox_Entry_Title", CONTROL_TITLE);
    // On failure m_Control stays null. Refresh and HandleMessage test for that, so the row then
    // shows nothing and stores nothing.
    if (BuildFromLayout(OPTIONS_CHECKBOX_ENTRY_LAYOUT, CONTROL_BACK) == 0) {
        return;
    }
    RouteButtonMessagesToSelf();
    m_Control = GetControl(CONTROL_CHECKBOX);
    SetControlHoverImage(CONTROL_CHECKBOX, false);
}

CCheckboxOptionsEntryWnd::~CCheckboxOptionsEntryWnd() = default;

void CCheckboxOptionsEntryWnd::SetUp(const char* title, const char* tooltip, int32_t checked)
{
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title != nullptr ? title : "");
    }
    // Needs no null test: ShowBoxChecked casts the control dynamically and returns when the result
    // is null.
    ShowBoxChecked(m_Control, checked);
    SetControlToolTipText(CONTROL_CHECKBOX, tooltip, TOOLTIP_WINDOW_BASIC);
    // The title carries the same tooltip as the box, so pointing at either one explains the
    // option.
    SetControlToolTipText(CONTROL_TITLE, tooltip, TOOLTIP_WINDOW_BASIC);
}

// Brings the box back in line with the preference after a change made elsewhere. It does not apply
// the option, and without a store the box keeps its present look.
void CCheckboxOptionsEntryWnd::Refresh()
{
    CPrefs* prefs = GetPrefs();
    if (m_Control != nullptr && prefs != nullptr) {
        ShowBoxChecked(m_Control, prefs->GetInt(GetSection(), GetKey(), 0));
    }
}

intptr_t CCheckboxOptionsEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        if (m_Control != nullptr) {
            // The new value is the inverse of the stored one, not of the box's look. If another
            // place has changed the preference without a Refresh, the click still flips what is
            // stored.
            ToggleStoredBox(m_Control, GetSection(), GetKey(), GetId());
        }
        // The click counts as taken even when the layout gave no checkbox.
        return 1;
    }
    return PassOnMessage(window, message, param, data);
}

// ---- Six checkboxes ----

CMultiCheckboxOptionsEntryWnd::CMultiCheckboxOptionsEntryWnd(CCustomListBox* list) : COptionsEntryWnd(list)
{
    static const char* const BOX_NAMES[BOX_COUNT] = {
        "Options_HUD_Entry_Checkbox_1", "Options_HUD_Entry_Checkbox_2", "Options_HUD_Entry_Checkbox_3",
        "Options_HUD_Entry_Checkbox_4", "Options_HUD_Entry_Checkbox_5", "Options_HUD_Entry_Checkbox_6",
    };
    static const char* const IMAGE_NAMES[BOX_COUNT] = {
        "Options_HUD_Image_1", "Options_HUD_Image_2", "Options_HUD_Image_3",
        "Options_HUD_Image_4", "Options_HUD_Image_5", "Options_HUD_Image_6",
    };
    SetName("OptionsMultiCheckboxEntryWnd");
    // Boxes and pictures are numbered in parallel: i = 2 names box control 2 and picture control
    // 8. The boxes must keep starting at 0, because HandleMessage uses the clicked control's index
    // as the box index.
    for (uint32_t i = 0; i < BOX_COUNT; ++i) {
        SetControlName(BOX_NAMES[i], CONTROL_FIRST_BOX + i);
        SetControlName(IMAGE_NAMES[i], CONTROL_FIRST_IMAGE + i);
    }
    SetControlName("Options_HUD_Entry_Back", CONTROL_BACK);
    SetControlName("Options_HUD_Entry_Title", CONTROL_TITLE);
    if (BuildFromLayout(OPTIONS_MULTI_CHECKBOX_ENTRY_LAYOUT, CONTROL_BACK) == 0) {
        return;
    }
    RouteButtonMessagesToSelf();
    for (uint32_t i = 0; i < BOX_COUNT; ++i) {
        m_Boxes[i] = GetControl(CONTROL_FIRST_BOX + i);
        SetControlHoverImage(CONTROL_FIRST_BOX + i, false);
    }
    // The inherited SetChecked and GetValue work on m_Control, so on this row they reach the first
    // box and none of the other five.
    m_Control = m_Boxes[0];
}

CMultiCheckboxOptionsEntryWnd::~CMultiCheckboxOptionsEntryWnd() = default;

void CMultiCheckboxOptionsEntryWnd::SetUp(const char* title, const int32_t checked[BOX_COUNT],
                                          const char* const sections[BOX_COUNT], const char* const keys[BOX_COUNT],
                                          const int16_t ids[BOX_COUNT], const char* const tooltips[BOX_COUNT])
{
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title != nullptr ? title : "");
    }
    for (uint32_t i = 0; i < BOX_COUNT; ++i) {
        // Without an array of values the boxes start unchecked. A box missing from the layout is
        // skipped inside ShowBoxChecked, but its section, key and id are still recorded below.
        ShowBoxChecked(m_Boxes[i], checked != nullptr ? checked[i] : 0);
        SetControlToolTipText(CONTROL_FIRST_BOX + i, OptionsBoxText(tooltips, i), TOOLTIP_WINDOW_BASIC);
        SetControlToolTipText(CONTROL_FIRST_IMAGE + i, OptionsBoxText(tooltips, i), TOOLTIP_WINDOW_BASIC);
        // The texts are copied into the row's own strings, so the caller may pass arrays that live
        // on its stack, as AddMultiCheckboxEntry does.
        m_Sections[i] = OptionsBoxText(sections, i);
        m_Keys[i] = OptionsBoxText(keys, i);
        m_Ids[i] = ids != nullptr ? ids[i] : int16_t(-1);
    }
    // The row stands for its first box, whose control is the main one: the
    // screen finds the row by that box's id.
    SetSectionAndKey(m_Sections[0].c_str(), m_Keys[0].c_str());
    SetId(m_Ids[0]);
}

void CMultiCheckboxOptionsEntryWnd::ToggleBox(int32_t index)
{
    // GetBox also does the range check for the three array accesses below: index -1 or 6 comes
    // back as null, and the method returns before using it.
    MWin* box = GetBox(index);
    if (box == nullptr) {
        return;
    }
    ToggleStoredBox(box, m_Sections[index], m_Keys[index], m_Ids[index]);
}

MWin* CMultiCheckboxOptionsEntryWnd::GetBox(int32_t index) const
{
    return index >= 0 && uint32_t(index) < BOX_COUNT ? m_Boxes[index] : nullptr;
}

const std::string& CMultiCheckboxOptionsEntryWnd::GetBoxSection(int32_t index) const
{
    return index >= 0 && uint32_t(index) < BOX_COUNT ? m_Sections[index] : OPTIONS_NO_BOX_TEXT;
}

const std::string& CMultiCheckboxOptionsEntryWnd::GetBoxKey(int32_t index) const
{
    return index >= 0 && uint32_t(index) < BOX_COUNT ? m_Keys[index] : OPTIONS_NO_BOX_TEXT;
}

int16_t CMultiCheckboxOptionsEntryWnd::GetBoxId(int32_t index) const
{
    return index >= 0 && uint32_t(index) < BOX_COUNT ? m_Ids[index] : int16_t(-1);
}

void CMultiCheckboxOptionsEntryWnd::Refresh()
{
    CPrefs* prefs = GetPrefs();
    if (prefs == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < BOX_COUNT; ++i) {
        if (m_Boxes[i] != nullptr) {
            // A preference that was never stored reads as 0, so its box is shown unchecked.
            ShowBoxChecked(m_Boxes[i], prefs->GetInt(m_Sections[i], m_Keys[i], 0));
        }
    }
}

intptr_t CMultiCheckboxOptionsEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                      uintptr_t data)
{
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        // The low word holds the control index, which for a box equals its box index: 0x0003
        // toggles the fourth box. A picture's index, 6 to 11, is outside the boxes and ToggleBox
        // ignores it.
        ToggleBox(int32_t(message & 0xFFFFu));
        return 1;
    }
    return PassOnMessage(window, message, param, data);
}
