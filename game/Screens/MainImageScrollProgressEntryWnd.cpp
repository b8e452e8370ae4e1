/*
 * Builds a production queue row from a layout and gives derived rows the means to fill it: a
 * two-slice progress pie, a turns text and a remove button. The constructor names the controls,
 * loads the layout, then looks up the picture and the pie once and keeps the pointers. Either may
 * be null, so the methods test for a control before they use it. The turns text counts as shown
 * only while its back is visible, and that state is read from the control itself instead of a
 * separate flag.
 */
#include "game/Screens/MainImageScrollProgressEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PieGraph.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MedallionBox.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace
{
constexpr const char* PROGRESS_ROW_WINDOW_NAME = "MainImageScrollProgressEntryWnd";
// A name's position is its control id, so the order must follow EControl. The assert below catches
// a wrong number of names but not two that are swapped.
constexpr const char* PROGRESS_ROW_CONTROL_NAMES[] = {
    "Main_Unit_Training_Image",
    "Main_Unit_Training_Button_Back",
    "Main_Unit_Training_Number_Title",
    "Main_Unit_Training_Number_Back",
    "Main_Unit_Training_Remove_Button",
};
static_assert(sizeof(PROGRESS_ROW_CONTROL_NAMES) / sizeof(PROGRESS_ROW_CONTROL_NAMES[0]) ==
              CMainImageScrollProgressEntryWnd::CONTROL_COUNT);
constexpr SPieColour PROGRESS_RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr SPieColour PROGRESS_YELLOW{1.0f, 1.0f, 0.0f, 1.0f};
constexpr SPieColour PROGRESS_BLACK{0.0f, 0.0f, 0.0f, 1.0f};
constexpr int32_t PROGRESS_DONE_SLICE = 0;
constexpr int32_t PROGRESS_LEFT_SLICE = 1;

// Said once for every row made from the layout: the queue rebuilds often.
bool g_ProgressRowControlsWarned = false;
} // namespace

CMainImageScrollProgressEntryWnd::CMainImageScrollProgressEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(PROGRESS_ROW_WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(PROGRESS_ROW_CONTROL_NAMES[index], index);
    }
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    if (!g_ProgressRowControlsWarned) {
        // The flag is set only once something was found missing; with a complete layout the check
        // runs again for the next row.
        if (WarnMissingControls("CMainImageScrollProgressEntryWnd", PROGRESS_ROW_CONTROL_NAMES, CONTROL_COUNT, "the rows leave it out") > 0) {
            g_ProgressRowControlsWarned = true;
        }
    }
    if (const MWin* entry = FindDescendantByName(ENTRY_NAME)) {
        SetSize(uint16_t(entry->GetWidth()), uint16_t(entry->GetHeight()));
    }
    RouteButtonMessagesToSelf();
    // The cast gives null both for an absent control and for one of another class.
    m_Image = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_IMAGE));
    if (m_Image != nullptr) {
        m_Image->Initialize();
    }
    m_Pie = dynamic_cast<CPieGraph*>(GetControl(CONTROL_PIE));
    // The pie shows through the picture's ring: clicks and drags go to the
    // row.
    SetControlMouseTransparent(CONTROL_PIE, true, false);
    SetControlMouseTransparent(CONTROL_TURNS, true, false);
    SetControlMouseTransparent(CONTROL_TURNS_BACK, true, false);
    if (GetControl(CONTROL_REMOVE) != nullptr) {
        SetControlToolTipText(CONTROL_REMOVE, GetString("RemoveTooltip", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
}

CMainImageScrollProgressEntryWnd::~CMainImageScrollProgressEntryWnd() = default;

void CMainImageScrollProgressEntryWnd::SetProgress(float done, float total)
{
    // Done above total, such as 5 of 4, leaves the previous pie standing instead of drawing more
    // than 100 percent.
    if (total < done || m_Pie == nullptr) {
        return;
    }
    m_Pie->ClearSlices();
    HideControl(CONTROL_IMAGE, false, false);
    HideControl(CONTROL_PIE, false, false);
    m_Pie->SetStartAngle(PIE_START_ANGLE);
    m_Pie->RecalculateRects();
    // Avoids dividing by zero: 0 of 0 is worked out as 0 of 1, which is 0 percent.
    const float whole = total == 0.0f ? 1.0f : total;
    // Rounding up makes small progress visible: 1 of 3 is 33.3, so 34 red to yellow and 66 black,
    // and 1 of 1000 still gives 1.
    const int32_t percent = int32_t(std::ceil(done / whole * 100.0f));
    m_Pie->AddSlice(PROGRESS_DONE_SLICE, percent, "", &PROGRESS_RED, &PROGRESS_YELLOW, &PROGRESS_BLACK, false);
    // Taken as the remainder instead of being rounded separately, so the two slices add up to
    // exactly 100.
    m_Pie->AddSlice(PROGRESS_LEFT_SLICE, 100 - percent, "", &PROGRESS_BLACK, &PROGRESS_BLACK, &PROGRESS_BLACK, false);
    m_Pie->LinkSlices(PROGRESS_DONE_SLICE, PROGRESS_LEFT_SLICE);
    m_Pie->RebuildGeometry();
}

void CMainImageScrollProgressEntryWnd::ShowRemoveButton(int32_t hide)
{
    if (GetControl(CONTROL_REMOVE) != nullptr) {
        HideControl(CONTROL_REMOVE, hide != 0, false);
    }
}

void CMainImageScrollProgressEntryWnd::SetHoverHighlight(bool on)
{
    if (m_Pie != nullptr) {
        m_Pie->SetHoverHighlight(on);
    }
}

const char* CMainImageScrollProgressEntryWnd::GetTurnsText() const
{
    // The controls' own state: a row out of its list is hidden as a whole.
    const MWin* back = GetControl(CONTROL_TURNS_BACK);
    if (GetControl(CONTROL_TURNS) == nullptr || back == nullptr || back->IsHidden(false)) {
        return "";
    }
    const char* text = GetStaticText(CONTROL_TURNS);
    return text != nullptr ? text : "";
}

bool CMainImageScrollProgressEntryWnd::IsRemoveButtonShown() const
{
    const MWin* remove = GetControl(CONTROL_REMOVE);
    return remove != nullptr && !remove->IsHidden(false);
}

void CMainImageScrollProgressEntryWnd::SetTurnsText(const char* text)
{
    // Null and "" both mean hidden. The old string then stays in the turns control, which is why
    // GetTurnsText checks the back before it reads the text.
    const bool shown = text != nullptr && text[0] != '\0';
    if (GetControl(CONTROL_TURNS_BACK) != nullptr) {
        HideControl(CONTROL_TURNS_BACK, !shown, false);
    }
    if (shown && GetControl(CONTROL_TURNS) != nullptr) {
        SetStaticText(CONTROL_TURNS, text);
    }
}

const char* CMainImageScrollProgressEntryWnd::FormatTurns(int32_t turns, char* buffer, size_t size)
{
    // Use the returned pointer, not the buffer: below 0 the buffer is left untouched and the
    // result is the table's string or "".
    if (turns < 0) {
        const char* none = GetTableString("BuildListWnd", "NoProductionTurnsSmall", 0, 0);
        return none != nullptr ? none : "";
    }
    // Here the result is the caller's buffer, which must outlive its use. Eleven characters hold
    // the largest value, 2147483647, with its terminator; a smaller buffer cuts the number short.
    std::snprintf(buffer, size, "%" PRId32, turns);
    return buffer;
}

bool CMainImageScrollProgressEntryWnd::IsRemoveClick(uint32_t message) const
{
    // The low 16 bits of the message carry the control id, so clicks on the row's other buttons
    // don't match.
    return GetMWinCode(message) == MWIN_BUTTON_CLICKED && (message & 0xFFFFu) == CONTROL_REMOVE;
}
