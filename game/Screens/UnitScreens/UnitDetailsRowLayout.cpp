/*
 * Loads and sizes the unit details rows and sets the heights of their controls.
 */
#include "game/Screens/UnitScreens/UnitDetailsRowLayout.h"

#include "engine/GUI/CustomListBoxEntry.h"

#include <algorithm>

bool LoadUnitDetailsRow(CCustomListBoxEntry& row, const char* owner, const char* layoutFile,
                        const char* const* controlNames, uint32_t controlCount, const char* sizedFrom)
{
    for (uint32_t index = 0; index < controlCount; ++index) {
        // The array position becomes the control index, so names must stand in the order of the
        // caller's EControl values.
        row.SetControlName(controlNames[index], index);
    }
    if (FAILED(row.LoadRowLayout(layoutFile))) {
        return false;
    }
    row.WarnMissingControls(owner, controlNames, controlCount);
    if (const MWin* sizer = row.FindDescendantByName(sizedFrom)) {
        row.SetSize(uint16_t(sizer->GetWidth()), uint16_t(sizer->GetHeight()));
    }
    return true;
}

int32_t ClampUnitDetailsRowHeight(int32_t height)
{
    return std::clamp(height, 0, 32767);
}

void SetUnitDetailsControlHeight(MWin& control, int32_t height)
{
    // For example, 40000 becomes 32767, while -5 becomes 0 and hides the control.
    const int32_t clamped = ClampUnitDetailsRowHeight(height);
    if (clamped == 0) {
        control.Hide();
        return;
    }
    control.SetPositionAndSize(control.GetWidth(), clamped, control.GetX(), control.GetY(), true);
    // Shown after the resize, so the control does not reappear at its old height.
    if (control.IsHidden(false)) {
        control.Show();
    }
}
