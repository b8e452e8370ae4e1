/*
 * Builds one row of an article from a layout and answers clicks on it. The constructor names the
 * controls, loads the layout and fills the row through SetContents, which a subclass can call
 * again for parts it works out later. A click goes from HandleMessage through IsHelpRowClick to
 * the virtual OpenArticle. Tooltips, whether text or a unit's, sit on the back control.
 */
#include "game/Screens/LoreBook/HelpStatEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"

#include <new>
#include <string>

namespace
{
constexpr const char* HELP_STAT_NAMES[CHelpStatEntryWnd::CONTROL_COUNT] = {
    "Help_Stat_Entry_Back", "Help_Stat_Image", "Help_Stat_Title", "Help_Stat_Value"};
// A static text's click, as the GUI library sends it.
constexpr uint32_t HELP_ROW_TEXT_CLICKED = 0x8036;
} // namespace

bool IsHelpRowClick(uint32_t message)
{
    // The message carries more than its kind, so the code is taken out before comparing.
    const uint32_t code = GetMWinCode(message);
    return code == MWIN_LEFT_CLICK || code == HELP_ROW_TEXT_CLICKED;
}

CHelpStatEntryWnd::CHelpStatEntryWnd(CCustomListBox* list, const char* picture, const char* title,
                                     const char* value, const char* toolTip)
    : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(HELP_STAT_NAMES[index], index);
    }
    // Without its layout the row stays empty; later writes through SetContents or SetUnitToolTip
    // test for their control first.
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
    }
    // Picture and texts let the pointer through, so hovering reaches the back, which holds the
    // tooltip.
    for (uint32_t index : {CONTROL_IMAGE, CONTROL_TITLE, CONTROL_VALUE}) {
        SetControlMouseTransparent(index, true, false);
    }
    if (GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, "");
    }
    SetContents(picture, title, value, toolTip);
}

CHelpStatEntryWnd::~CHelpStatEntryWnd() = default;

// Null leaves a part alone, but an empty string differs by part: an empty title or value is
// written and clears the text, while an empty picture or tooltip is ignored and the former one
// stays.
void CHelpStatEntryWnd::SetContents(const char* picture, const char* title, const char* value,
                                    const char* toolTip)
{
    if (picture != nullptr && picture[0] != '\0' && GetControl(CONTROL_IMAGE) != nullptr) {
        SetMultilayerPictureFrame(CONTROL_IMAGE, 0, picture, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    if (title != nullptr && GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title);
    }
    if (value != nullptr && GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, value);
    }
    if (toolTip != nullptr && toolTip[0] != '\0' && GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTipText(CONTROL_BACK, toolTip, TOOLTIP_WINDOW_BASIC);
    }
}

intptr_t CHelpStatEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                          uintptr_t /*data*/)
{
    if (!IsHelpRowClick(message)) {
        return 0;
    }
    OpenArticle();
    return 1;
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
