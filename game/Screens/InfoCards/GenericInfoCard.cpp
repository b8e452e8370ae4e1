/*
 * Fills an info card window with either a subject's own rows or a fixed layout of heading, divider
 * and text. The constructors settle which: the first stores a borrowed subject, the other two
 * store strings. SetupInfoCard empties the grid, takes one of the two paths and finishes with the
 * row widths, so a subject only appends rows and leaves the sizing to the card.
 */
#include "game/Screens/InfoCards/GenericInfoCard.h"

#include "engine/GUI/CustomListGrid.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardTextRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"

CGenericInfoCard::CGenericInfoCard(IGenericInfoCardSubject* subject, int32_t titleTint, int32_t fitWidth)
    : CInfoCardToolTipBase(INFO_CARD_GENERIC), m_Subject(subject), m_TitleTint(titleTint), m_FitWidth(fitWidth)
{
    // Marks the card for a rebuild at each showing; the key stays empty, so it cannot tell that a
    // subject's figures have changed.
    SetRefresh(1);
}

// The empty icon passed on here is what makes SetupInfoCard choose the Title row over the large
// stat row.
CGenericInfoCard::CGenericInfoCard(const char* title, const char* text, int32_t fitWidth)
    : CGenericInfoCard("", title, text, fitWidth)
{
}

CGenericInfoCard::CGenericInfoCard(const char* icon, const char* title, const char* text, int32_t fitWidth)
    : CInfoCardToolTipBase(INFO_CARD_GENERIC),
      m_Title(title != nullptr ? title : ""),
      m_Description(text != nullptr ? text : ""),
      m_Icon(icon != nullptr ? icon : ""),
      m_FitWidth(fitWidth)
{
    SetRefresh(1);
}

CGenericInfoCard::~CGenericInfoCard() = default;

void CGenericInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    if (grid == nullptr) {
        return;
    }
    grid->RemoveAllEntries();
    // A subject replaces the whole layout: the card's title, text and icon are not read on this
    // path.
    if (m_Subject != nullptr) {
        m_Subject->SetupGenericInfoCard(window, grid);
    } else {
        if (!m_Icon.empty()) {
            if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(LargeSingleStat)) {
                SetInfoCardRowTexts(row, m_Icon.c_str(), m_Title.c_str(), nullptr);
                grid->AddEntry(row, 0, false);
            }
        } else if (auto* row = dynamic_cast<CInfoCardTitleEntryWnd*>(window->AcquireEntryWnd(Title))) {
            row->SetFittedText(m_Title.c_str(), grid->GetWidth(), INFO_CARD_DEFAULT_COLOUR);
            grid->AddEntry(row, 0, false);
        }
        // The divider belongs to the text, so a card with only a title ends without one.
        if (!m_Description.empty()) {
            if (CInfoCardEntryWnd* divider = window->AcquireEntryWnd(DividerLine)) {
                grid->AddEntry(divider, 0, false);
            }
            if (CInfoCardEntryWnd* text = window->AcquireEntryWnd(Text)) {
                text->SetText(m_Description.c_str());
                grid->AddEntry(text, 0, false);
            }
        }
    }
    if (m_FitWidth != 0) {
        EqualiseInfoCardRowWidths(grid, m_MinWidth);
    } else {
        grid->LayoutRows();
    }
}

void CGenericInfoCard::GetTitleTintColor(float colour[4]) const
{
    colour[0] = 0.0f;
    colour[1] = 0.0f;
    colour[2] = 0.0f;
    colour[3] = 1.0f;
}
