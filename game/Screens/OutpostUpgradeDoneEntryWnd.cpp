/*
 * Builds a picture-only row for the built list, entirely in its constructor: layout, size,
 * picture, then the info card as tooltip. Its art comes from OutpostUpgradePicture, shared with
 * the row of offered upgrades, so both choose a picture by the same rule.
 */
#include "game/Screens/OutpostUpgradeDoneEntryWnd.h"

#include "game/Defs/ImprovementType.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/OutpostUpgradeEntryWnd.h"

#include <string>

namespace
{
constexpr const char* DONE_BACK = "Outpost_Upgrade_Done_Entry_Back";
constexpr const char* DONE_FRAME = "Outpost_Upgrade_Done_Entry_Frame";
constexpr const char* DONE_IMAGE = "Outpost_Upgrade_Done_Entry_Image";
} // namespace

COutpostUpgradeDoneEntryWnd::COutpostUpgradeDoneEntryWnd(CCustomListBox* list, CImprovementType* type,
                                                         const char* buildingStyle)
    : CCustomListBoxEntry(list), m_Type(type)
{
    SetName("OutpostUpgradeDoneEntryWnd");
    SetControlName(DONE_BACK, CONTROL_BACK);
    SetControlName(DONE_FRAME, CONTROL_FRAME);
    SetControlName(DONE_IMAGE, CONTROL_IMAGE);
    // After a failed load the row still holds its type, but gets no size, picture or tooltip from
    // here.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    SetControlMouseTransparent(CONTROL_FRAME, true, false);
    if (!m_Type) {
        return;
    }
    const std::string picture = OutpostUpgradePicture(*m_Type.Get(), buildingStyle, "COutpostUpgradeDoneEntryWnd");
    if (!picture.empty()) {
        SetPictureFrame(CONTROL_IMAGE, picture.c_str(), true);
    }
    // Only the frame lets the mouse through, so the image can take the hover itself; it therefore
    // carries the same card as the back.
    SmartPtr<CImprovementTypeInfoCard> card(new CImprovementTypeInfoCard(m_Type.Get(), true, true, nullptr));
    SetControlToolTip(CONTROL_BACK, card.Get());
    SetControlToolTip(CONTROL_IMAGE, card.Get());
}

COutpostUpgradeDoneEntryWnd::~COutpostUpgradeDoneEntryWnd() = default;
