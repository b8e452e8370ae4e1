/*
 * Provides what the card rows share: a row's constructor calls BuildRow to name its controls, load
 * its layout and take a size, and later calls set texts and colours by control index. Fitting goes
 * through the virtual GetContentWidth and Relayout, so a row class changes how it fits by
 * overriding them. The colour and flag setters do nothing when the control is absent.
 */
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"

#include "engine/DrawManager.h"
#include "engine/GUI/FontManager.h"

CInfoCardEntryWnd::CInfoCardEntryWnd(CCustomListBox* list, int32_t lineType)
    : CCustomListBoxEntry(list), m_LineType(lineType)
{
    // A card hiding under the mouse must not send a fresh hover to the
    // window below it: that would ask for the card again.
    SetRefreshHoverOnHide(false);
}

CInfoCardEntryWnd::~CInfoCardEntryWnd() = default;

HRESULT CInfoCardEntryWnd::BuildRow(const char* windowName, const char* layoutFile,
                                    const char* const* controlNames, uint32_t controlCount,
                                    const char* sizeControlName, uint32_t sizeControl)
{
    SetName(windowName);
    // The position in controlNames becomes the control's index, which the setters below rely on: 0
    // and 1 for the texts, 2 for the stat title.
    for (uint32_t index = 0; index < controlCount; ++index) {
        SetControlName(controlNames[index], index);
    }
    const HRESULT hr = LoadRowLayout(layoutFile);
    if (FAILED(hr)) {
        return hr;
    }
    // A given name wins outright: if no descendant has it the result is null, with no fall back to
    // sizeControl.
    const MWin* sizeSource = sizeControlName != nullptr ? FindDescendantByName(sizeControlName) : GetControl(sizeControl);
    // A row whose layout lacks its back keeps the layout's size.
    if (sizeSource != nullptr && sizeSource->GetWidth() > 0 && sizeSource->GetHeight() > 0) {
        SetSize(uint16_t(sizeSource->GetWidth()), uint16_t(sizeSource->GetHeight()));
    }
    return S_OK;
}

int16_t CInfoCardEntryWnd::GetContentWidth() const
{
    return GetWidth();
}

void CInfoCardEntryWnd::RestoreDefaultSize()
{
    // -1 marks a side that was not set; one such side is enough to leave the row as it is.
    if (m_DefaultWidth == -1 || m_DefaultHeight == -1) {
        return;
    }
    SetRectAndRelayout(m_DefaultWidth, m_DefaultHeight, GetX(), GetY());
    Relayout();
}

void CInfoCardEntryWnd::FitWidthToContent()
{
    // With the base GetContentWidth the width stays as it was.
    SetRectAndRelayout(GetContentWidth(), GetHeight(), GetX(), GetY());
}

void CInfoCardEntryWnd::SetTextFormatFlags(int32_t flags)
{
    if (MWin* control = GetControl(0)) {
        control->SetTextFormatFlags(flags);
    }
}

void CInfoCardEntryWnd::SetTextColor(uint32_t argb)
{
    if (GetControl(0) != nullptr) {
        SetControlTextColor(0, argb);
    }
}

void CInfoCardEntryWnd::SetStatTitleColor(uint32_t argb)
{
    if (GetControl(2) != nullptr) {
        SetControlTextColor(2, argb);
    }
}

void CInfoCardEntryWnd::SetTitleAndValue(const char* title, const char* value)
{
    SetStaticText(0, title != nullptr ? title : "");
    SetStaticText(1, value != nullptr ? value : "");
}

int32_t CInfoCardEntryWnd::MeasureControlText(const MWin* control, const char* text)
{
    if (control == nullptr || text == nullptr || text[0] == '\0') {
        return 0;
    }
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    return fonts != nullptr ? fonts->MeasureText(control->GetFontName(), text) : 0;
}
