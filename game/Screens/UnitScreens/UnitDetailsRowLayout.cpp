#include "game/Screens/UnitScreens/UnitDetailsRowLayout.h"

#include "engine/GUI/CustomListBoxEntry.h"

#include <algorithm>

bool LoadUnitDetailsRow(CCustomListBoxEntry& row, const char* owner, const char* layoutFile,
                        const char* const* controlNames, uint32_t controlCount, const char* sizedFrom)
{
    for (uint32_t index = 0; index < controlCount; ++index) {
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

void SetUnitDetailsRowHeight(MWin& window, int32_t height)
{
    const int32_t clamped = std::clamp(height, 0, 32767);
    if (auto* layoutWindow = dynamic_cast<classEditFieldWin*>(&window)) {
        layoutWindow->SetRectAndRelayout(window.GetWidth(), clamped, window.GetX(), window.GetY());
        return;
    }
    window.SetPositionAndSize(window.GetWidth(), clamped, window.GetX(), window.GetY(), true);
}
