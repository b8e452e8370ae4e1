#include "game/Screens/Popups/CampaignScrollPopupWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/Popups/CampaignBookRows.h"
#include "game/Screens/Popups/StoryBookWndMessageData.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Triggers/CampaignBookPage.h"
#include "game/Triggers/TriggerResultCampaignBook.h"

namespace
{
CCampaignScrollPopupWnd* g_CampaignScrollPopupWnd = nullptr;

constexpr const char* CAMPAIGN_SCROLL_CONTROL_NAMES[CCampaignScrollPopupWnd::CONTROL_COUNT] = {
    "Campaign_Note_Back", "Campaign_Note_Gridlist", "Campaign_Note_Scroll_Bottom", "Campaign_Note_Scroll_Top",
    "Campaign_Note_Button",
};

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

CCampaignScrollPopupWnd::CCampaignScrollPopupWnd(MWin* parent) : classEditFieldWin(parent)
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

void CCampaignScrollPopupWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    classEditFieldWin::Initialize();
}

void CCampaignScrollPopupWnd::SetUpControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CAMPAIGN_SCROLL_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, CAMPAIGN_SCROLL_CONTROL_NAMES, CONTROL_COUNT);
    RouteButtonMessagesToSelf();
    HideControl(CONTROL_PREVIOUS, true, false);
    HideControl(CONTROL_NEXT, true, false);
    if (GetControl(CONTROL_PREVIOUS) != nullptr) {
        SetControlToolTipText(CONTROL_PREVIOUS, GetTableString(TOOLTIP_TABLE, "PreviousPage", 0, 0),
                              TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(CONTROL_NEXT) != nullptr) {
        SetControlToolTipText(CONTROL_NEXT, GetTableString(TOOLTIP_TABLE, "NextPage", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(CONTROL_DONE) != nullptr) {
        SetButtonText(CONTROL_DONE, GetTableString("General", "Done", 0, 0));
    }
    m_Back = GetControl(CONTROL_BACK);
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    if (m_List == nullptr || m_Back == nullptr) {
        return;
    }
    m_BackLayoutHeight = m_Back->GetHeight();
    m_BackMargin = m_BackLayoutHeight - m_List->GetHeight();
    for (uint32_t control : CAMPAIGN_SCROLL_FOOT_CONTROLS) {
        if (const MWin* button = GetControl(control)) {
            m_ButtonsFromBottom[control] = m_BackLayoutHeight - button->GetY();
        }
    }
}

void CCampaignScrollPopupWnd::LoadResources()
{
    if (!m_RowLayoutsQueued) {
        m_RowLayoutsQueued = true;
        for (const char* layout : CAMPAIGN_NOTE_ROW_LAYOUTS) {
            QueueExtraLayout(layout);
        }
    }
    classEditFieldWin::LoadResources();
}

int CCampaignScrollPopupWnd::PollResources()
{
    for (const char* layout : CAMPAIGN_NOTE_ROW_LAYOUTS) {
        if (!IsExtraLayoutReady(layout)) {
            return 0;
        }
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CCampaignScrollPopupWnd::SetMessageData(CMessageData* data)
{
    const auto* request = dynamic_cast<const CStoryBookWndMessageData*>(data);
    if (request == nullptr) {
        return;
    }
    Initialize();
    m_SoundName.clear();
    m_Book.Reset(request->GetBook());
    m_PageCount = m_Book ? int32_t(m_Book->GetPageCount()) : 0;
    SmartPtr<COpenCampaignBookPage> first;
    if (m_Book) {
        first.Attach(m_Book->GetPage(0));
    }
    if (!first) {
        EchoDebugMessage("WARNING: %s: the campaign book '%s' has no page; an empty scroll is shown", CLASS_NAME,
                         m_Book ? m_Book->GetInternalName() : "");
    } else {
        m_SoundName = first->GetSound();
    }
    // A new book opens at its first page, whatever page the last one was at.
    m_CurrentPage = 1;
    ShowScrollPage(1);
}

void CCampaignScrollPopupWnd::ShowScrollPage(int32_t page)
{
    m_CurrentPage = ClampCampaignBookPage(page, m_PageCount);
    HideControl(CONTROL_PREVIOUS, m_CurrentPage <= 1, false);
    HideControl(CONTROL_NEXT, m_CurrentPage >= m_PageCount, false);
    if (m_List == nullptr) {
        return;
    }
    SetCampaignScrollHeight(m_List, LIST_LAYOUT_HEIGHT);
    m_List->RemoveAllEntries();
    SmartPtr<COpenCampaignBookPage> shown;
    if (m_Book && m_CurrentPage > 0) {
        shown.Attach(m_Book->GetPage(size_t(m_CurrentPage - 1)));
    }
    AddCampaignNoteRows(m_List, shown.Get(), false);
    FitBackToList();
}

void CCampaignScrollPopupWnd::FitBackToList()
{
    m_List->LayoutRows();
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
    m_List->LayoutRows();
}

void CCampaignScrollPopupWnd::Show()
{
    if (!m_SoundName.empty()) {
        PlayNamedSound(m_SoundName.c_str());
    } else {
        PlayTurnPageSound();
    }
    classEditFieldWin::Show();
}

void CCampaignScrollPopupWnd::Hide(bool notifyParent)
{
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    m_Book.Reset();
    classEditFieldWin::Hide(notifyParent);
}

intptr_t CCampaignScrollPopupWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        switch (message & 0xFFFFu) {
        case CONTROL_PREVIOUS:
            ShowScrollPage(m_CurrentPage - 1);
            PlayTurnPageSound();
            break;
        case CONTROL_NEXT:
            ShowScrollPage(m_CurrentPage + 1);
            PlayTurnPageSound();
            break;
        case CONTROL_DONE:
            PlayButtonClickSound();
            Hide(true);
            break;
        default:
            break;
        }
        return 1;
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}
