/*
 * Shows a campaign book one page at a time. SetMessageData takes the book from a request, and
 * ShowPage rebuilds the whole page from m_Book and m_PageIndex; TurnPage moves the index and calls
 * ShowPage again. PollResources waits for the row layout before it initialises the window, since
 * the body text is put into such rows. The window counts one reference to its book, which changes
 * hands in SetBook and is dropped on Hide or destruction.
 */
#include "game/Screens/Popups/StoryBookWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/LoreBook/LoreBookTextEntryWnd.h"
#include "game/Screens/Popups/StoryBookWndMessageData.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Triggers/CampaignBookPage.h"
#include "game/Triggers/TriggerResultCampaignBook.h"
#include "game/World/IGameContext.h"

#include <algorithm>
#include <new>

namespace
{
// Does not own the window: the constructor sets it and the destructor clears it.
CStoryBookWnd* g_StoryBookWnd = nullptr;

// Initialize uses the position as the control's index, so the order must follow EControl: entry 10
// is the main list.
constexpr const char* STORY_BOOK_CONTROL_NAMES[CStoryBookWnd::CONTROL_COUNT] = {
    "Lorelbook_Screen_Back",       "Lorelbook_Book_Image",      "Lorelbook_Context_Image",
    "Lorelbook_Iamge_Frame",       "Lorelbook_Page_Title_1",    "Lorelbook_Page_Title_2",
    "Lorelbook_Overflow_Gridlist", "Lorelbook_Stat_Gridlist",   "Lorelbook_Right_Button",
    "Lorelbook_Left_Button",       "Lorelbook_Main_Gridlist",   "Lorelbook_Object_Title",
    "Lorelbook_Book_Title",        "Lorelbook_Close_Button",
};

#define STORY_BOOK_ROW_LAYOUTS {CLoreBookTextEntryWnd::LAYOUT_FILE}

int32_t StoryBookPageCount(const CGameTriggerResult_OpenCampaignBook* book)
{
    return book != nullptr ? int32_t(book->GetPageCount()) : 0;
}

// The wrapped lines of the text control past the ones it shows, joined
// again; empty when all of it shows (or it was never measured, without a
// font).
std::string StoryBookOverflowText(const MWin* control)
{
    // The cast also yields null for a null control, so a row without its text control reports no
    // overflow.
    const auto* text = dynamic_cast<const FormattedTextWin*>(control);
    if (text == nullptr || text->GetFirstLine() != 0) {
        return std::string();
    }
    const std::string& wrapped = text->GetWrappedText();
    const std::string& visible = text->GetVisibleText();
    // Cutting off the front works only while the visible text is a true prefix of the wrapped one.
    // With "ab\ncd\nef" wrapped and "ab" visible, the rest "\ncd\nef" becomes " cd ef" and is
    // returned as "cd ef".
    if (visible.empty() || wrapped.size() <= visible.size() || wrapped.compare(0, visible.size(), visible) != 0) {
        return std::string();
    }
    std::string rest = wrapped.substr(visible.size());
    // The wrap's own line ends become spaces again: the next list wraps the
    // rest to its own width.
    for (char& c : rest) {
        if (c == '\n') {
            c = ' ';
        }
    }
    const size_t first = rest.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : rest.substr(first);
}
} // namespace

CStoryBookWnd* GetStoryBookWnd()
{
    return g_StoryBookWnd;
}

CStoryBookWnd::CStoryBookWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    RegisterPopupWindow(CLASS_NAME, this);
    g_StoryBookWnd = this;
}

CStoryBookWnd::~CStoryBookWnd()
{
    SetBook(nullptr);
    UnregisterPopupWindow(CLASS_NAME, this);
    // Another window may have been made since and taken the pointer over; that one must stay
    // registered here.
    if (g_StoryBookWnd == this) {
        g_StoryBookWnd = nullptr;
    }
}

void CStoryBookWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(STORY_BOOK_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls("CStoryBookWnd", STORY_BOOK_CONTROL_NAMES, CONTROL_COUNT);
    UseDefaultKeyMap(1);
    // A list stays null when its control is missing or of another type, so its later uses check
    // for null.
    auto list = [this](uint32_t index) { return dynamic_cast<CCustomListBox*>(GetControl(index)); };
    m_MainList = list(CONTROL_MAIN_LIST);
    m_StatList = list(CONTROL_STAT_LIST);
    m_OverflowList = list(CONTROL_OVERFLOW_LIST);
    // The lists' frames pass the rows' clicks up to the window.
    for (CCustomListBox* box : {m_MainList, m_StatList, m_OverflowList}) {
        // Climbs from the list's parent to the last frame below this window; the window's own
        // callback is left alone.
        for (MWin* up = box != nullptr ? box->GetParent() : nullptr; up != nullptr && up != this;
             up = up->GetParent()) {
            up->SetMessageCallback(&NotifyParent);
        }
    }
    SetControlMouseTransparent(CONTROL_SCREEN_BACK, false, false);
    if (MWin* picture = GetControl(CONTROL_PICTURE)) {
        picture->Initialize();
        SetMultilayerPictureFrameNumLayers(CONTROL_PICTURE, 2);
    }
    // The turning buttons come back in ShowPage when there is a page to turn to. The two page
    // titles stay hidden, as the headers go to other controls.
    for (uint32_t index : {CONTROL_PAGE_TITLE_1, CONTROL_PAGE_TITLE_2, CONTROL_NEXT, CONTROL_PREVIOUS}) {
        HideControl(index, true, false);
    }
    classEditFieldWin::Initialize();
}

void CStoryBookWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutQueued, STORY_BOOK_ROW_LAYOUTS);
    classEditFieldWin::LoadResources();
}

int CStoryBookWnd::PollResources()
{
    if (!AreExtraLayoutsReady(STORY_BOOK_ROW_LAYOUTS)) {
        return 0;
    }
    if (HasLayout() && !IsInitialized()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CStoryBookWnd::SetMessageData(CMessageData* data)
{
    auto* payload = dynamic_cast<CStoryBookWndMessageData*>(data);
    if (payload == nullptr) {
        return;
    }
    // A request can come before PollResources has initialised the window, and ShowPage needs the
    // lists that Initialize looks up.
    if (!IsInitialized()) {
        Initialize();
    }
    CGameTriggerResult_OpenCampaignBook* book = payload->GetBook();
    // A different book opens on its first page; the same one again stays
    // where the reader was, inside the book.
    if (book != m_Book) {
        // The comparison has to come before SetBook replaces m_Book. Hide sets m_Book to null, so
        // a book opened again after closing starts here too.
        m_PageIndex = 0;
    }
    SetBook(book);
    if (StoryBookPageCount(m_Book) == 0) {
        EchoDebugMessage("WARNING: CStoryBookWnd: the book has no pages; an empty page is shown");
    }
    // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; std::max lifts it to 0. An index of 7 in a book of three pages becomes 2.
    m_PageIndex = std::clamp(m_PageIndex, 0, std::max(StoryBookPageCount(m_Book) - 1, 0));
    ShowPage();
}

void CStoryBookWnd::Hide(bool notifyParent)
{
    classEditFieldWin::Hide(notifyParent);
    // ClearPage works on the controls, which are made in Initialize.
    if (IsInitialized()) {
        ClearPage();
    }
    SetBook(nullptr);
}

intptr_t CStoryBookWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits carry the control's index, so 0 in a left click means CONTROL_SCREEN_BACK.
    const uint32_t low = message & 0xFFFFu;
    switch (code) {
    case MWIN_LEFT_CLICK:
        // A campaign's book stays until Close: a stray click must not skip
        // the chapter's story.
        if (low == 0 && !GetGameContext().IsCampaign()) {
            Hide(true);
        }
        return 1;
    // Returning 1 ends the handling here, before the base class gets to see the message.
    case MWIN_MOUSE_MOVE:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        if (low == CONTROL_NEXT) {
            TurnPage(1);
            return 1;
        }
        if (low == CONTROL_PREVIOUS) {
            TurnPage(-1);
            return 1;
        }
        if (low == CONTROL_CLOSE) {
            PlayButtonClickSound();
            Hide(true);
            return 1;
        }
        break;
    default:
        break;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CStoryBookWnd::TurnPage(int32_t delta)
{
    const int32_t last = std::max(StoryBookPageCount(m_Book) - 1, 0);
    // Turning back from page 0 gives -1, which is clamped to 0, so the same page is drawn again.
    m_PageIndex = std::clamp(m_PageIndex + delta, 0, last);
    ShowPage();
}

void CStoryBookWnd::ShowPage()
{
    // Starting from a hidden, empty page means that each part below only has to be shown when the
    // page has it. Otherwise the last page's picture would remain beside a page that has none.
    ClearPage();
    SmartPtr<COpenCampaignBookPage> page;
    if (m_Book != nullptr) {
        page.Attach(m_Book->GetPage(size_t(std::max(m_PageIndex, 0))));
    }
    // Without a book or a page the cleared state stands, with both turning buttons hidden.
    if (!page) {
        return;
    }
    if (!page->GetLargeHeaderText().empty()) {
        HideControl(CONTROL_LARGE_HEADER, false, false);
        SetStaticText(CONTROL_LARGE_HEADER, page->GetLargeHeaderText().c_str());
    }
    if (!page->GetSmallHeaderText().empty()) {
        HideControl(CONTROL_SMALL_HEADER, false, false);
        SetStaticText(CONTROL_SMALL_HEADER, page->GetSmallHeaderText().c_str());
    }
    if (!page->GetBodyText().empty()) {
        AddBodyRow(page->GetBodyText().c_str());
    }
    if (!page->GetImagePath().empty()) {
        // Layer 1 is there because Initialize asked for two layers.
        SetMultilayerPictureFrame(CONTROL_PICTURE, 1, page->GetImagePath().c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
        HideControl(CONTROL_PICTURE, false, false);
        HideControl(CONTROL_PICTURE_FRAME, false, false);
    }
    // In a book of three pages, page 0 offers only Next, page 1 both buttons and page 2 only
    // Previous. A single page offers neither.
    HideControl(CONTROL_PREVIOUS, m_PageIndex <= 0, false);
    HideControl(CONTROL_NEXT, m_PageIndex >= StoryBookPageCount(m_Book) - 1, false);
}

void CStoryBookWnd::SetBook(CGameTriggerResult_OpenCampaignBook* book)
{
    if (book == m_Book) {
        return;
    }
    // The new book gains its reference before the old one loses its own, so a book kept alive only
    // through the old one survives the change.
    if (book != nullptr) {
        book->AddRef();
    }
    if (m_Book != nullptr) {
        m_Book->Release();
    }
    m_Book = book;
}

void CStoryBookWnd::ClearPage()
{
    // AddTextRow shows a list again when it gives it a row, so a list without text stays hidden.
    for (CCustomListBox* box : {m_MainList, m_StatList, m_OverflowList}) {
        if (box != nullptr) {
            box->RemoveAllEntries();
            box->Hide();
        }
    }
    if (GetControl(CONTROL_PICTURE) != nullptr) {
        ClearMultilayerPictureFrameLayers(CONTROL_PICTURE);
    }
    for (uint32_t index : {CONTROL_PICTURE, CONTROL_PICTURE_FRAME, CONTROL_LARGE_HEADER, CONTROL_SMALL_HEADER,
                           CONTROL_PREVIOUS, CONTROL_NEXT}) {
        HideControl(index, true, false);
    }
    // The open book remains as the ground of an empty page, so its picture is set again instead of
    // hidden.
    if (GetControl(CONTROL_BOOK_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_BOOK_IMAGE, BOOK_PICTURE, false);
    }
}

void CStoryBookWnd::AddBodyRow(const char* text)
{
    const std::string rest = AddTextRow(m_MainList, text);
    // A body longer than the left page goes on over the right one, so that
    // every word of it is read.
    if (!rest.empty()) {
        AddTextRow(m_OverflowList, rest.c_str());
    }
}

std::string CStoryBookWnd::AddTextRow(CCustomListBox* list, const char* text)
{
    if (list == nullptr) {
        return std::string();
    }
    auto* row = new (std::nothrow) CLoreBookTextEntryWnd(list);
    if (row == nullptr) {
        return std::string();
    }
    // The fit first: the text then sizes the row up to the list's height.
    // The row adds the text's margins above and below it, and a row taller
    // than its list is not shown at all: the text fits inside them.
    const MWin* textControl = row->GetControl(CLoreBookTextEntryWnd::CONTROL_TEXT);
    const int32_t margins = textControl != nullptr ? 2 * int32_t(textControl->GetY()) : 0;
    // With the text control at y 6 in a list 300 high, the margins are 12 and the text may take
    // 288. The lower limit of 1 covers a list no higher than its margins.
    row->SetFitHeight(std::max(int32_t(list->GetHeight()) - margins, 1));
    row->SetText(text);
    list->AddEntry(row, 0, false);
    list->Show();
    list->LayoutRows();
    return StoryBookOverflowText(textControl);
}
