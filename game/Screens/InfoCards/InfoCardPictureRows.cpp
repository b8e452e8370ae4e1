/*
 * Builds five kinds of picture row from their layouts and puts each back to a neutral state for
 * reuse. Each constructor hands its control names to BuildRow, and the later methods reach those
 * controls by number, testing that a control exists before changing it. The icon and medallion
 * rows clear their image on Reset, while the tint band goes back to black. The tint band and the
 * divider report a content width of 0, so they follow the width of the card and never set it.
 */
#include "game/Screens/InfoCards/InfoCardPictureRows.h"

#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Screens/MedallionBox.h"

namespace
{
constexpr uint32_t OPAQUE_BLACK = 0xFF000000;
} // namespace

// --- line type 8 -----------------------------------------------------------

CInfoCardIconEntryWnd::CInfoCardIconEntryWnd(CCustomListBox* list) : CInfoCardEntryWnd(list, InfoCardLineType::Icon)
{
    // The order of the names gives the control numbers, so it has to agree with CONTROL_BACK = 0
    // and CONTROL_ICON = 1.
    static constexpr const char* NAMES[] = {"InfoCard_Grid_Image_Back", "InfoCard_Grid_Image_Icon"};
    BuildRow("InfoCardIconEntryWnd", LAYOUT, NAMES, 2, nullptr, CONTROL_BACK);
}

CInfoCardIconEntryWnd::~CInfoCardIconEntryWnd() = default;

void CInfoCardIconEntryWnd::Reset()
{
    // A layout without the icon leaves nothing to clear.
    if (GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, nullptr, true);
    }
}

// --- line type 9 -----------------------------------------------------------

CInfoCardBigIconEntryWnd::CInfoCardBigIconEntryWnd(CCustomListBox* list, int32_t width, int32_t height)
    : CInfoCardEntryWnd(list, InfoCardLineType::BigIcon)
{
    static constexpr const char* NAMES[] = {"InfoCard_Grid_Image_Big_Back", "InfoCard_Grid_Image_Big_Icon"};
    BuildRow("InfoCardBigIconEntryWnd", LAYOUT, NAMES, 2, nullptr, CONTROL_BACK);
    // Both sizes must be given: a width of 64 with a height of -1 still keeps the layout's size.
    // The resize comes after BuildRow, which has by then given the row its layout size.
    if (width != -1 && height != -1) {
        SetRectAndRelayout(width, height, GetX(), GetY());
    }
}

CInfoCardBigIconEntryWnd::~CInfoCardBigIconEntryWnd() = default;

void CInfoCardBigIconEntryWnd::Reset()
{
    // Only the picture is cleared; a size passed to the constructor stays with the row.
    if (GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, nullptr, true);
    }
}

// --- line type 12 ----------------------------------------------------------

CInfoCardMedallionEntryWnd::CInfoCardMedallionEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, InfoCardLineType::Medallion)
{
    // The layout names the box by its user type.
    CMedallionBox::RegisterUserType();
    static constexpr const char* NAMES[] = {"InfoCard_Stat_Medallion_Entry", "InfoCard_Stat_Medallion"};
    BuildRow("InfoCardMedallionEntryWnd", LAYOUT, NAMES, 2, nullptr, CONTROL_BACK);
    // Null when the layout has no such control or it is not a medallion box; the row is then left
    // without a portrait.
    if (CMedallionBox* medallion = GetMedallionBox()) {
        medallion->Initialize();
        // The card window passes the mouse through; so does its portrait.
        SetControlMouseTransparent(CONTROL_MEDALLION, true, true);
    }
}

CInfoCardMedallionEntryWnd::~CInfoCardMedallionEntryWnd() = default;

CMedallionBox* CInfoCardMedallionEntryWnd::GetMedallionBox() const
{
    // Cast afresh on each call, so the row holds no second pointer to its child that could go
    // stale.
    return dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION));
}

void CInfoCardMedallionEntryWnd::Reset()
{
    if (CMedallionBox* medallion = GetMedallionBox()) {
        medallion->ClearImage();
    }
}

// --- line type 18 ----------------------------------------------------------

CInfoCardTitleTintEntryWnd::CInfoCardTitleTintEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, InfoCardLineType::TitleTint)
{
    static constexpr const char* NAMES[] = {"Info_Card_Hedder_Entry_Back", "Info_Card_Hedder_Entry_Tint_Back"};
    BuildRow("InfoCardTitleTintEntryWnd", LAYOUT, NAMES, 2, nullptr, CONTROL_BACK);
}

CInfoCardTitleTintEntryWnd::~CInfoCardTitleTintEntryWnd() = default;

void CInfoCardTitleTintEntryWnd::SetTintColor(float red, float green, float blue, float alpha)
{
    if (GetControl(CONTROL_TINT) != nullptr) {
        SetControlTintColor(CONTROL_TINT, InfoCardColourToARGB(red, green, blue, alpha), false);
    }
}

void CInfoCardTitleTintEntryWnd::SetTintColor(const float colour[4])
{
    // A null colour leaves the present tint as it is. Otherwise the array must hold four floats,
    // in the order red, green, blue, alpha.
    if (colour != nullptr) {
        SetTintColor(colour[0], colour[1], colour[2], colour[3]);
    }
}

int16_t CInfoCardTitleTintEntryWnd::GetContentWidth() const
{
    // With 0 here, EqualiseInfoCardRowWidths takes its width from the other rows or the minimum,
    // then stretches this band to it.
    return 0;
}

void CInfoCardTitleTintEntryWnd::Reset()
{
    // Without this, a reused row would show the tint of its previous card until a new one is set.
    if (GetControl(CONTROL_TINT) != nullptr) {
        SetControlTintColor(CONTROL_TINT, OPAQUE_BLACK, false);
    }
}

// --- line type 19 ----------------------------------------------------------

CInfoCardDividerLineEntryWnd::CInfoCardDividerLineEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, InfoCardLineType::DividerLine)
{
    static constexpr const char* NAMES[] = {"Info_Card_Line_Entry_Back", "Info_Card_Line_Entry_Line"};
    BuildRow("InfoCardDividerLineEntryWnd", LAYOUT, NAMES, 2, nullptr, CONTROL_BACK);
}

CInfoCardDividerLineEntryWnd::~CInfoCardDividerLineEntryWnd() = default;

int16_t CInfoCardDividerLineEntryWnd::GetContentWidth() const
{
    // As with the tint band, 0 keeps the line from widening the card.
    return 0;
}

// This class changes no control after the row is built, so there is nothing to put back.
void CInfoCardDividerLineEntryWnd::Reset() {}
