/*
 * Wraps one lore book window in a popup frame and forwards requests, page refreshes and resource
 * calls to it. A request arrives as message data, initialises the popup when that has not happened
 * yet, and is then shown by the book. The forwarding methods test m_Book first, since it is
 * allocated with nothrow and may be null for the popup's whole life.
 */
#include "game/Screens/LoreBook/LoreBookPopupWnd.h"

#include "engine/GUI/MWinMessages.h"
#include "game/PopupWindows.h"
#include "game/Screens/BookFramePopup.h"
#include "game/Screens/LoreBook/LoreBookWnd.h"
#include "game/Screens/LoreBookWndMessageData.h"

#include <new>

namespace
{
CLoreBookPopupWnd* g_LoreBookPopupWnd = nullptr;

constexpr const char* LORE_BOOK_POPUP_CONTROL_NAMES[CLoreBookPopupWnd::CONTROL_COUNT] = {
    "Lorelbook_Popup_Container_Back",
    "Lorelbook_Popup_Container",
};
} // namespace

CLoreBookPopupWnd* GetLoreBookPopupWnd()
{
    return g_LoreBookPopupWnd;
}

CLoreBookPopupWnd::CLoreBookPopupWnd(MWin* parent)
    : classEditFieldWin(parent), m_Book(new (std::nothrow) CLoreBookWnd(nullptr))
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    // The destructor passes this handle to DeleteUnattachedBook beside the raw pointer, which
    // alone cannot tell whether the container has already deleted the book.
    m_BookLife.Reset(m_Book);
    RegisterPopupWindow(CLASS_NAME, this);
    // The first popup made keeps the global. A later one leaves it alone, so the destructor clears
    // it only when it points to the popup being destroyed.
    if (g_LoreBookPopupWnd == nullptr) {
        g_LoreBookPopupWnd = this;
    }
}

CLoreBookPopupWnd::~CLoreBookPopupWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_LoreBookPopupWnd == this) {
        g_LoreBookPopupWnd = nullptr;
    }
    DeleteUnattachedBook(m_Book, m_BookLife);
    m_Book = nullptr;
}

void CLoreBookPopupWnd::Initialize()
{
    // Both a request and resource polling can lead here, so a repeated call must not set up the
    // frame and the book again.
    if (IsInitialized()) {
        return;
    }
    BuildControlMap();
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

void CLoreBookPopupWnd::LoadResources()
{
    StartBookFrameResources(m_Book, m_BookResourcesStarted);
    classEditFieldWin::LoadResources();
}

int CLoreBookPopupWnd::PollResources()
{
    return PollBookFrameResources(*this, m_Book);
}

int CLoreBookPopupWnd::AreResourcesReady()
{
    // Without a book the answer stays 0, so such a popup never counts as ready.
    return m_Book != nullptr && m_Book->PollResources() != 0 ? 1 : 0;
}

void CLoreBookPopupWnd::OnFirstShow()
{
    if (IsFirstShowPending() && m_Book != nullptr) {
        m_Book->ShowBookImage();
    }
    classEditFieldWin::OnFirstShow();
}

void CLoreBookPopupWnd::SetFirstShowPending(int pending)
{
    if (m_Book != nullptr) {
        m_Book->SetFirstShowPending(pending);
    }
    classEditFieldWin::SetFirstShowPending(pending);
}

void CLoreBookPopupWnd::ReleaseResources()
{
    if (m_Book != nullptr) {
        m_Book->ReleaseResources();
    }
    classEditFieldWin::ReleaseResources();
}

void CLoreBookPopupWnd::SetMessageData(CMessageData* data)
{
    // The cast gives null for null data and for other message types; both leave the page on show
    // as it is.
    if (auto* request = dynamic_cast<CLoreBookMessages*>(data)) {
        ShowRequest(request);
    }
}

intptr_t CLoreBookPopupWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    switch (GetMWinCode(message)) {
    case MWIN_LEFT_CLICK:
        // A click the book did not take fell on the frame around it.
        Hide(true);
        return 1;
    case MWIN_MOUSE_MOVE:
    case MWIN_RIGHT_CLICK:
    case MWIN_BUTTON_CLICKED:
        return 1;
    default:
        return classEditFieldWin::HandleMessage(window, message, param, data) != 0 ? 1 : 0;
    }
}

void CLoreBookPopupWnd::ShowRequest(CLoreBookMessages* request)
{
    if (request == nullptr) {
        return;
    }
    // A request can come before polling has initialised the popup. Initialize runs
    // BuildControlMap, which puts the book into its container before the book has to show
    // anything.
    if (!IsInitialized()) {
        Initialize();
    }
    if (m_Book != nullptr) {
        m_Book->ShowRequest(request, true);
    }
}

void CLoreBookPopupWnd::PerformEntryAction(int32_t action)
{
    if (m_Book != nullptr) {
        m_Book->PerformEntryAction(action);
    }
}

void CLoreBookPopupWnd::RefreshPage()
{
    if (m_Book != nullptr) {
        m_Book->RefreshPage();
    }
}

bool CLoreBookPopupWnd::HasPageForObjectKind(int32_t kind) const
{
    // The test itself needs no book instance, but without a book there is nowhere to show a page,
    // so the answer is false.
    return m_Book != nullptr && CLoreBookWnd::HasPageForObjectKind(kind);
}

void CLoreBookPopupWnd::ReleaseSubjects()
{
    if (m_Book != nullptr) {
        m_Book->ReleaseSubjects();
    }
}

void CLoreBookPopupWnd::BuildControlMap()
{
    m_Container =
        SetUpBookFrame(*this, CLASS_NAME, LORE_BOOK_POPUP_CONTROL_NAMES, CONTROL_COUNT, CONTROL_CONTAINER, m_Book);
    if (m_Container != nullptr && m_Book != nullptr) {
        m_Book->Show();
    }
}
