#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CGameTriggerResult_OpenCampaignBook;

// The campaign scroll (popup kind 79, "CampaignScrollPopupWnd"): the compact
// campaign book, one page's headers and body at a time on a scroll that
// grows with them (never below its layout height), with the previous and
// next page buttons shown only where there is a page to turn to, and Done.
// Opening plays the first page's "Sound" (else a page turn).
//
// A book without pages shows an empty scroll with both page buttons
// hidden, with a warning.
//
// Made hidden by the shell's in-game window factory and registered as the
// kind's window; layout "screens/CampaignScrollPopupWnd.zudedo", the page
// tooltips from the table "CampaignScrollWnd", Done from "General"; the four
// note row layouts load with it. Ownership: the list owns its rows; one
// reference on the book while shown. Threads: main thread.
class CCampaignScrollPopupWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CCampaignScrollPopupWnd";
    static constexpr const char* WINDOW_NAME = "CampaignScrollPopupWnd";
    static constexpr const char* LAYOUT_FILE = "screens/CampaignScrollPopupWnd.zudedo";
    static constexpr const char* TOOLTIP_TABLE = "CampaignScrollWnd";
    static constexpr int32_t LIST_LAYOUT_HEIGHT = 5000;
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_LIST = 1,
        CONTROL_PREVIOUS = 2,
        CONTROL_NEXT = 3,
        CONTROL_DONE = 4,
        CONTROL_COUNT = 5
    };

    explicit CCampaignScrollPopupWnd(MWin* parent);
    ~CCampaignScrollPopupWnd() override;

    void Initialize() override;
    void LoadResources() override;
    int PollResources() override;
    // A CStoryBookWndMessageData: its book from the first page. Any other
    // record changes nothing.
    void SetMessageData(CMessageData* data) override;
    // The first page's sound, else a page turn; then the base.
    void Show() override;
    // The rows and the book let go; then the base.
    void Hide(bool notifyParent = false) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The page (from 1, clamped to the book) on the scroll.
    void ShowScrollPage(int32_t page);

    int32_t GetCurrentPage() const { return m_CurrentPage; }
    int32_t GetPageCount() const { return m_PageCount; }
    const std::string& GetSoundName() const { return m_SoundName; }
    CCustomListBox* GetNoteList() const { return m_List; }
    // The scroll's back (control 0); null before the controls are made.
    MWin* GetBack() const { return m_Back; }
    int32_t GetBackLayoutHeight() const { return m_BackLayoutHeight; }

private:
    void SetUpControls();
    // The back follows the list's rows; the buttons stay at its foot.
    void FitBackToList();

    MWin* m_Back = nullptr;             // control 0
    CCustomListBox* m_List = nullptr;   // control 1
    SmartPtr<CGameTriggerResult_OpenCampaignBook> m_Book;
    std::string m_SoundName;
    int32_t m_BackMargin = 0;           // the back's layout height less the list's
    int32_t m_BackLayoutHeight = 0;
    int32_t m_ButtonsFromBottom[CONTROL_COUNT] = {};   // the back's layout height less each button's top
    int32_t m_PageCount = 1;
    int32_t m_CurrentPage = 1;
    bool m_RowLayoutsQueued = false;
};

// The one popup; null before the shell made it and once it is deleted.
CCampaignScrollPopupWnd* GetCampaignScrollPopupWnd();
