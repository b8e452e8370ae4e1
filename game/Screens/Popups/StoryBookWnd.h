#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CGameTriggerResult_OpenCampaignBook;
class CMessageData;

// The story book (popup kind 54, "StoryBookWnd"): a campaign book's pages
// one at a time on the open book, with its headers, its body as one text
// row, its picture in a frame, the page-turn buttons and Close. Outside a
// campaign a click on the book's background closes it too.
//
// A new book opens on its first page; the same book again keeps its page
// (clamped to the book). A body of any length is shown whole: what the
// left page cannot hold goes on over the right one. A book
// without pages shows an empty page without turning buttons.
//
// Made hidden under the root window by the shell and registered as the
// kind's window; the layouts load when the popup manager first needs them.
// The book is held by a counted reference while the window shows it.
// Threads: main thread.
class CStoryBookWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CStoryBookWnd";
    static constexpr const char* WINDOW_NAME = "StoryBookWnd";
    static constexpr const char* LAYOUT_FILE = "screens/StoryBookWnd.zudedo";
    static constexpr const char* BOOK_PICTURE = "Spell_Book_Image.png";
    enum EControl : uint32_t
    {
        CONTROL_SCREEN_BACK = 0,     // "Lorelbook_Screen_Back"
        CONTROL_BOOK_IMAGE = 1,      // "Lorelbook_Book_Image"
        CONTROL_PICTURE = 2,         // "Lorelbook_Context_Image", layer 1 the page's picture
        CONTROL_PICTURE_FRAME = 3,   // "Lorelbook_Iamge_Frame"
        CONTROL_PAGE_TITLE_1 = 4,    // "Lorelbook_Page_Title_1"
        CONTROL_PAGE_TITLE_2 = 5,    // "Lorelbook_Page_Title_2"
        CONTROL_OVERFLOW_LIST = 6,   // "Lorelbook_Overflow_Gridlist"
        CONTROL_STAT_LIST = 7,       // "Lorelbook_Stat_Gridlist"
        CONTROL_NEXT = 8,            // "Lorelbook_Right_Button"
        CONTROL_PREVIOUS = 9,        // "Lorelbook_Left_Button"
        CONTROL_MAIN_LIST = 10,      // "Lorelbook_Main_Gridlist"
        CONTROL_SMALL_HEADER = 11,   // "Lorelbook_Object_Title"
        CONTROL_LARGE_HEADER = 12,   // "Lorelbook_Book_Title"
        CONTROL_CLOSE = 13,          // "Lorelbook_Close_Button"
        CONTROL_COUNT = 14
    };

    explicit CStoryBookWnd(MWin* parent);
    ~CStoryBookWnd() override;

    void Initialize() override;
    void LoadResources() override;
    // Ready once the text row's layout is in too; initialises the window
    // at its first use.
    int PollResources() override;
    // A CStoryBookWndMessageData; anything else changes nothing.
    void SetMessageData(CMessageData* data) override;
    // Lets the book go as the window closes.
    void Hide(bool notifyParent = false) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The page at the current index, with the turning buttons it allows.
    void ShowPage();
    // One page on (delta 1) or back (-1), kept inside the book.
    void TurnPage(int32_t delta);

    int32_t GetPageIndex() const { return m_PageIndex; }
    // Borrowed; null while no book is shown.
    CGameTriggerResult_OpenCampaignBook* GetBook() const { return m_Book; }
    CCustomListBox* GetMainList() const { return m_MainList; }

private:
    void SetBook(CGameTriggerResult_OpenCampaignBook* book);
    void ClearPage();
    void AddBodyRow(const char* text);
    // One text row at the list's height; the text that did not fit.
    std::string AddTextRow(CCustomListBox* list, const char* text);

    CCustomListBox* m_MainList = nullptr;       // control 10, the window's tree owns it
    CCustomListBox* m_StatList = nullptr;       // control 7
    CCustomListBox* m_OverflowList = nullptr;   // control 6
    CGameTriggerResult_OpenCampaignBook* m_Book = nullptr;   // one reference
    int32_t m_PageIndex = 0;
    bool m_RowLayoutQueued = false;
};

// The one window; null before the shell made it and once it is deleted.
CStoryBookWnd* GetStoryBookWnd();
