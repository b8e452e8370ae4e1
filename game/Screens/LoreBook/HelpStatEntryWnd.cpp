#include "game/Screens/LoreBook/HelpStatEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"

#include <new>
#include <string>

namespace
{
constexpr const char* HELP_STAT_NAMES[CHelpStatEntryWnd::CONTROL_COUNT] = {
    "Help_Stat_Entry_Back", "Help_Stat_Entry_Image", "Help_Stat_Entry_Title", "Help_Stat_Entry_Value"};
} // namespace

CHelpStatEntryWnd::CHelpStatEntryWnd(CCustomListBox* list, const char* picture, const char* title,
                                     const char* value, const char* toolTip)
    : CCustomListBoxEntry(list)
{
    SetName("HelpStatEntryWnd");
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(HELP_STAT_NAMES[index], index);
    }
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CHelpStatEntryWnd", HELP_STAT_NAMES, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (MWin* image = GetControl(CONTROL_IMAGE)) {
        image->Initialize();
        SetMultilayerPictureFrameNumLayers(CONTROL_IMAGE, 1);
        SetControlMouseTransparent(CONTROL_IMAGE, true, false);
        if (picture != nullptr && picture[0] != '\0') {
            SetMultilayerPictureFrame(CONTROL_IMAGE, 0, picture, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
        }
    }
    if (title != nullptr && GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title);
    }
    if (GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, value != nullptr ? value : "");
    }
    if (toolTip != nullptr && toolTip[0] != '\0' && GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTipText(CONTROL_BACK, toolTip, TOOLTIP_WINDOW_BASIC);
    }
}

CHelpStatEntryWnd::~CHelpStatEntryWnd() = default;

intptr_t CHelpStatEntryWnd::HandleMessage(MWin* /*window*/, uint32_t /*message*/, uintptr_t /*param*/,
                                          uintptr_t /*data*/)
{
    return 0;
}

void CHelpStatEntryWnd::SetUnitToolTip(const CUnit* unit)
{
    if (unit == nullptr || GetControl(CONTROL_BACK) == nullptr) {
        return;
    }
    SmartPtr<CUnitToolTipData> toolTip(new (std::nothrow) CUnitToolTipData(unit, 0));
    if (toolTip) {
        SetControlToolTip(CONTROL_BACK, toolTip.Get());
    }
}
