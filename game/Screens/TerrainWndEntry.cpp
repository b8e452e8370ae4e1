#include "game/Screens/TerrainWndEntry.h"

#include "engine/Core/DebugLog.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

namespace
{
constexpr const char* TERRAIN_ENTRY_LAYOUT = "screens/TerrainWndEntry.zudedo";
constexpr const char* TERRAIN_ENTRY_SIZE_CONTROL = "Terrain_Movement_Entry_Back";
constexpr const char* TERRAIN_ENTRY_CONTROL_NAMES[] = {"Terrain_Movement_Entry_Image", "Terrain_Movement_Entry_Title"};
} // namespace

CTerrainWndEntry::CTerrainWndEntry(CCustomListBox* list, const char* title, const char* image, const char* toolTip)
    : CCustomListBoxEntry(list)
{
    SetName("TerrainWndEntry");
    SetControlName(TERRAIN_ENTRY_CONTROL_NAMES[CONTROL_IMAGE], CONTROL_IMAGE);
    SetControlName(TERRAIN_ENTRY_CONTROL_NAMES[CONTROL_TITLE], CONTROL_TITLE);
    // A row whose layout is missing stays empty: the row loader has said why.
    if (FAILED(LoadRowLayout(TERRAIN_ENTRY_LAYOUT))) {
        return;
    }
    // Said once here; every later use tests the control, so a layout
    // without one gives this one line and an emptier row.
    for (uint32_t index : {CONTROL_IMAGE, CONTROL_TITLE}) {
        if (GetControl(index) == nullptr) {
            EchoDebugMessage("WARNING: CTerrainWndEntry: the layout has no control '%s'",
                             TERRAIN_ENTRY_CONTROL_NAMES[index]);
        }
    }
    if (MWin* back = FindDescendantByName(TERRAIN_ENTRY_SIZE_CONTROL)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    SetText(title);
    // The picture is the screen's own, not data: it needs no check.
    if (image != nullptr && GetControl(CONTROL_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_IMAGE, image, false);
    }
    if (toolTip != nullptr && GetControl(CONTROL_IMAGE) != nullptr) {
        SetControlToolTipText(CONTROL_IMAGE, toolTip, TOOLTIP_WINDOW_BASIC);
    }
}

void CTerrainWndEntry::SetText(const char* text)
{
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
    }
}
