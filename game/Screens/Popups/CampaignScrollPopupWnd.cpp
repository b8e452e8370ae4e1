/*
 * Shows one campaign page at a time as note rows and sizes the scroll around them. SetUpControls
 * must run first: it measures the layout's heights while they are untouched, and each later fit is
 * computed from those figures rather than from the current size, so turning pages never adds up
 * errors. ShowPageRows then refills the list for a page and hands over to FitBackToList, which
 * sets the back, the list and the foot buttons from the rows' height.
 */
#include "game/Screens/Popups/CampaignScrollPopupWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/PopupWindows.h"
#include "game/Screens/Popups/CampaignBookRows.h"

namespace
{
CCampaignScrollPopupWnd* g_CampaignScrollPopupWnd = nullptr;

// Indexed by control id, so the order must follow EControl; these names go to SetUpBookControls
// together with the count.
constexpr const char* CAMPAIGN_SCROLL_CONTROL_NAMES[CCampaignScrollPopupWnd::CONTROL_COUNT] = {
    "Campaign_Note_Back", "Campaign_Note_Gridlist", "Campaign_Note_Scroll_Bottom", "Campaign_Note_Scroll_Top",
    "Campaign_Note_Button",
};

// The buttons that move down as the back grows; their ids also index m_ButtonsFromBottom.
constexpr uint32_t CAMPAIGN_SCROLL_FOOT_CONTROLS[] = {CCampaignScrollPopupWnd::CONTROL_PREVIOUS,
                                                      CCampaignScrollPopupWnd::CONTROL_NEXT,
                                                      CCampaignScrollPopupWnd::CONTROL_DONE};

void SetCampaignScrollHeight(MWin* window, int32_t height)
{
    if (window != nullptr) {
        window->SetPositionAndSize(window->GetWidth(), height, window->GetX(), window->GetY(), true);
    }
}
} // namespace

CCampaignScrollPopupWnd* GetCampaignScrollPopupWnd()
{
    return g_CampaignScrollPopupWnd;
}

CCampaignScrollPopupWnd::CCampaignScrollPopupWnd(MWin* parent)
    : CCampaignBookWnd(parent, CLASS_NAME, {CONTROL_PREVIOUS, CONTROL_NEXT, CONTROL_DONE},
                       {CAMPAIGN_NOTE_ROW_LAYOUTS[0], CAMPAIGN_NOTE_ROW_LAYOUTS[1], CAMPAIGN_NOTE_ROW_LAYOUTS[2],
                        CAMPAIGN_NOTE_ROW_LAYOUTS[3]})
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    classEditFieldWin::Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    if (g_CampaignScrollPopupWnd == nullptr) {
        g_CampaignScrollPopupWnd = this;
    }
}

CCampaignScrollPopupWnd::~CCampaignScrollPopupWnd()
{
    // The lists go with the window's tree, and their rows with them.
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_CampaignScrollPopupWnd == this) {
        g_CampaignScrollPopupWnd = nullptr;
    }
}

void CCampaignScrollPopupWnd::SetUpControls()
{
    SetUpBookControls(CAMPAIGN_SCROLL_CONTROL_NAMES, CONTROL_COUNT, GetTableString(TOOLTIP_TABLE, "PreviousPage", 0, 0),
                      GetTableString(TOOLTIP_TABLE, "NextPage", 0, 0));
    m_Back = GetControl(CONTROL_BACK);
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    if (m_List == nullptr || m_Back == nullptr) {
        return;
    }
    m_BackLayoutHeight = m_Back->GetHeight();
    // With a back of 600 and a list of 450 in the layout the margin is 150, and a button at 540 is
    // kept as 60 from the bottom.
    m_BackMargin = m_BackLayoutHeight - m_List->GetHeight();
    for (uint32_t control : CAMPAIGN_SCROLL_FOOT_CONTROLS) {
        if (const MWin* button = GetControl(control)) {
            m_ButtonsFromBottom[control] = m_BackLayoutHeight - button->GetY();
        }
    }
}

void CCampaignScrollPopupWnd::ShowPageRows(const COpenCampaignBookPage* page)
{
    if (m_List == nullptr) {
        return;
    }
    // The last page may have left the list short, so it gets its full working height again before
    // the new rows go in; FitBackToList cuts it down afterwards.
    SetCampaignScrollHeight(m_List, LIST_LAYOUT_HEIGHT);
    m_List->RemoveAllEntries();
    AddCampaignNoteRows(m_List, page, false);
    FitBackToList();
}

void CCampaignScrollPopupWnd::FitBackToList()
{
    m_List->LayoutRows();
    // With a margin of 150 and a layout height of 600, rows of 300 give 450, raised to 600 with a
    // list of 450; rows of 700 give a back of 850 and a list of 700.
    int32_t height = m_List->GetRowsHeight() + m_BackMargin;
    if (height < m_BackLayoutHeight) {
        height = m_BackLayoutHeight;
    }
    if (m_Back != nullptr) {
        SetCampaignScrollHeight(m_Back, height);
        SetCampaignScrollHeight(m_List, height - m_BackMargin);
        for (uint32_t control : CAMPAIGN_SCROLL_FOOT_CONTROLS) {
            if (MWin* button = GetControl(control)) {
                button->SetPositionAndSize(button->GetWidth(), button->GetHeight(), button->GetX(),
                                           height - m_ButtonsFromBottom[control], true);
            }
        }
    }
    // The list's height has changed since the first pass, so its rows are laid out again for the
    // final size.
    m_List->LayoutRows();
}

void CCampaignScrollPopupWnd::Hide(bool notifyParent)
{
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    CCampaignBookWnd::Hide(notifyParent);
}
