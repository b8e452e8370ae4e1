/*
 * Shared behaviour of windows that page through a campaign book. SetMessageData takes the book
 * from a request and opens its first page, ShowPage picks a page and hands it to ShowPageRows, and
 * button clicks reach ShowPage through HandleMessage. Control ids, class name and row layouts come
 * in through the constructor. Page numbers count from 1 here, while the book's own pages are
 * indexed from 0.
 */
#include "game/Screens/Popups/CampaignBookWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/Popups/CampaignBookRows.h"
#include "game/Screens/Popups/StoryBookWndMessageData.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Triggers/CampaignBookPage.h"
#include "game/Triggers/TriggerResultCampaignBook.h"

CCampaignBookWnd::CCampaignBookWnd(MWin* parent, const char* className, SBookButtons buttons,
                                   std::initializer_list<const char*> rowLayouts)
    : classEditFieldWin(parent), m_ClassName(className), m_Buttons(buttons), m_RowLayouts(rowLayouts)
{
}

void CCampaignBookWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    classEditFieldWin::Initialize();
}

void CCampaignBookWnd::LoadResources()
{
    if (!m_RowLayoutsQueued) {
        // Limits the queueing to the first call; the base load runs on each call.
        m_RowLayoutsQueued = true;
        for (const char* layout : m_RowLayouts) {
            QueueExtraLayout(layout);
        }
    }
    classEditFieldWin::LoadResources();
}

int CCampaignBookWnd::PollResources()
{
    for (const char* layout : m_RowLayouts) {
        if (!IsExtraLayoutReady(layout)) {
            return 0;
        }
    }
    // Reached only when all row layouts are ready, so a window whose own layout is present gets
    // its controls here without waiting for a request.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CCampaignBookWnd::SetUpBookControls(const char* const* controlNames, uint32_t controlCount,
                                         const char* previousTip, const char* nextTip)
{
    // A control's id is its index in controlNames, so the ids in m_Buttons must be positions in
    // that same table.
    for (uint32_t index = 0; index < controlCount; ++index) {
        SetControlName(controlNames[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(m_ClassName, controlNames, controlCount);
    RouteButtonMessagesToSelf();
    // Both page buttons start hidden; ShowPage reveals them as the page number allows.
    HideControl(m_Buttons.previous, true, false);
    HideControl(m_Buttons.next, true, false);
    if (GetControl(m_Buttons.previous) != nullptr) {
        SetControlToolTipText(m_Buttons.previous, previousTip, TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(m_Buttons.next) != nullptr) {
        SetControlToolTipText(m_Buttons.next, nextTip, TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(m_Buttons.done) != nullptr) {
        SetButtonText(m_Buttons.done, GetTableString("General", "Done", 0, 0));
    }
}

void CCampaignBookWnd::SetMessageData(CMessageData* data)
{
    const auto* request = dynamic_cast<const CStoryBookWndMessageData*>(data);
    // Null or data of another kind leaves the current book and page as they are.
    if (request == nullptr) {
        return;
    }
    // The controls have to exist before a page is shown; a window already initialized returns at
    // once.
    Initialize();
    // Cleared up front so that a book without a first page does not keep the previous book's
    // sound.
    m_SoundName.clear();
    m_Book.Reset(request->GetBook());
    m_PageCount = m_Book ? int32_t(m_Book->GetPageCount()) : 0;
    SmartPtr<COpenCampaignBookPage> first;
    if (m_Book) {
        first.Attach(m_Book->GetPage(0));
    }
    if (!first) {
        EchoDebugMessage("WARNING: %s: the campaign book '%s' has no page; an empty page is shown", m_ClassName,
                         m_Book ? m_Book->GetInternalName() : "");
    } else {
        m_SoundName = first->GetSound();
    }
    // Null when the book has no first page, so ShowBookSummary has to accept it, as ShowPageRows
    // must below.
    ShowBookSummary(first.Get());
    // A new book opens at its first page, whatever page the last one was at.
    ShowPage(1);
}

void CCampaignBookWnd::ShowPage(int32_t page)
{
    m_CurrentPage = ClampCampaignBookPage(page, m_PageCount);
    // Without pages neither button has a page to turn to.
    HideControl(m_Buttons.previous, m_CurrentPage <= 1, false);
    // On page 1 of 3 only the next button shows, on page 2 both, on page 3 only the previous one.
    HideControl(m_Buttons.next, m_CurrentPage >= m_PageCount, false);
    SmartPtr<COpenCampaignBookPage> shown;
    if (m_Book && m_CurrentPage > 0) {
        // The page number is at least 1 here, so the subtraction cannot wrap when converted to
        // size_t.
        shown.Attach(m_Book->GetPage(size_t(m_CurrentPage - 1)));
    }
    ShowPageRows(shown.Get());
}

void CCampaignBookWnd::Show()
{
    // The first page's sound, if it names one, replaces the page-turn sound, so SetMessageData has
    // to come before Show for it to be heard.
    if (!m_SoundName.empty()) {
        PlayNamedSound(m_SoundName.c_str());
    } else {
        PlayTurnPageSound();
    }
    classEditFieldWin::Show();
}

void CCampaignBookWnd::Hide(bool notifyParent)
{
    // Once the book is released, SetMessageData must supply one before pages can be shown again.
    m_Book.Reset();
    classEditFieldWin::Hide(notifyParent);
}

intptr_t CCampaignBookWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                         uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED: {
        // The low 16 bits of the message carry the id of the clicked control.
        const uint32_t control = message & 0xFFFFu;
        if (control == m_Buttons.previous || control == m_Buttons.next) {
            // ShowPage clamps the number, so a step past either end stays on the nearest page.
            ShowPage(control == m_Buttons.previous ? m_CurrentPage - 1 : m_CurrentPage + 1);
            PlayTurnPageSound();
        } else if (control == m_Buttons.done) {
            PlayButtonClickSound();
            Hide(true);
        }
        return 1;
    }
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}
