/*
 * Wraps the spell book in a popup window and passes showing, hiding, messages and resource calls
 * on to it. The constructor creates the book, but the book joins the popup's container only when
 * SetupControls runs during Initialize. Most calls check that the book exists, and show, hide and
 * first-show calls then go on to the base window. A file-wide pointer lets other code find the
 * popup.
 */
#include "game/Screens/SpellBook/SpellBookPopupWnd.h"

#include "game/PopupWindows.h"
#include "game/Screens/BookFramePopup.h"
#include "game/Screens/SpellBook/SpellBookWnd.h"

namespace
{
CSpellBookPopupWnd* g_SpellBookPopupWnd = nullptr;

constexpr const char* SPELL_BOOK_POPUP_CONTROL_NAMES[CSpellBookPopupWnd::CONTROL_COUNT] = {
    "Lorelbook_Popup_Container_Back",
    "Lorelbook_Popup_Container",
};
} // namespace

CSpellBookPopupWnd* GetSpellBookPopupWnd()
{
    return g_SpellBookPopupWnd;
}

CSpellBookPopupWnd::CSpellBookPopupWnd(MWin* parent) : classEditFieldWin(parent), m_Book(new CSpellBookWnd())
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    // The book already exists at this point, made in the initializer list, so this hides both the
    // popup and the book.
    Hide();
    m_BookLife.Reset(m_Book);
    RegisterPopupWindow(CLASS_NAME, this);
    // The first popup built keeps this place while it lives, and a second one does not replace it.
    // The destructor clears the pointer only for the popup that holds it, so destroying a second
    // popup leaves the first reachable.
    if (g_SpellBookPopupWnd == nullptr) {
        g_SpellBookPopupWnd = this;
    }
}

CSpellBookPopupWnd::~CSpellBookPopupWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_SpellBookPopupWnd == this) {
        g_SpellBookPopupWnd = nullptr;
    }
    // An attached book goes with the container's children.
    DeleteUnattachedBook(m_Book, m_BookLife);
    m_Book = nullptr;
}

void CSpellBookPopupWnd::Initialize()
{
    // Makes repeated calls harmless, since SetMessageData may already have initialized the popup
    // before its usual turn.
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

void CSpellBookPopupWnd::Hide(bool notifyParent)
{
    // Always asked: hiding drops the book's tactical caster even when the
    // book is hidden already.
    if (m_Book != nullptr) {
        m_Book->Hide(false);
    }
    classEditFieldWin::Hide(notifyParent);
}

void CSpellBookPopupWnd::Show()
{
    // The book is shown before the popup, so it is already visible inside when the window appears.
    if (m_Book != nullptr) {
        m_Book->Show();
    }
    classEditFieldWin::Show();
}

void CSpellBookPopupWnd::LoadResources()
{
    StartBookFrameResources(m_Book, m_BookResourcesStarted);
    classEditFieldWin::LoadResources();
}

int CSpellBookPopupWnd::PollResources()
{
    // The popup's controls first: setting them up initialises the book,
    // whose resources are ready only once its controls are made.
    return PollBookFrameResources(*this, m_Book);
}

void CSpellBookPopupWnd::SetMessageData(CMessageData* data)
{
    if (data == nullptr || m_Book == nullptr) {
        return;
    }
    // A message can come before the popup was ever set up, so the controls and the book's frame
    // are made first.
    if (!IsInitialized()) {
        Initialize();
    }
    m_Book->SetMessageData(data);
}

void CSpellBookPopupWnd::Refresh()
{
    if (m_Book != nullptr) {
        m_Book->Refresh();
    }
}

void CSpellBookPopupWnd::OnFirstShow()
{
    // The base's first-show work runs only while it is still pending, so calls at other times do
    // nothing.
    if (IsFirstShowPending()) {
        classEditFieldWin::OnFirstShow();
    }
}

void CSpellBookPopupWnd::SetFirstShowPending(int pending)
{
    if (m_Book != nullptr) {
        m_Book->SetFirstShowPending(pending);
    }
    classEditFieldWin::SetFirstShowPending(pending);
}

void CSpellBookPopupWnd::ReleaseResources()
{
    if (m_Book != nullptr) {
        m_Book->ReleaseResources();
    }
    // Calls the base version directly, because this class's own SetFirstShowPending would pass the
    // 0 on to the book as well.
    classEditFieldWin::SetFirstShowPending(0);
}

void CSpellBookPopupWnd::SetupControls()
{
    m_Container =
        SetUpBookFrame(*this, CLASS_NAME, SPELL_BOOK_POPUP_CONTROL_NAMES, CONTROL_COUNT, CONTROL_CONTAINER, m_Book);
    // The book's own close button is hidden while it sits in the frame. The constructor hid the
    // book together with the popup, so it is shown again here; the popup itself stays as it was.
    if (m_Container != nullptr && m_Book != nullptr) {
        m_Book->HideControl(BOOK_CLOSE_BUTTON, false, false);
        m_Book->Show();
    }
}
