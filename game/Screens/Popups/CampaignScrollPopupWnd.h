#pragma once

#include "game/Screens/Popups/CampaignBookWnd.h"

#include <cstdint>

class CCustomListBox;

// The campaign scroll (popup kind 79, "CampaignScrollPopupWnd"): the compact
// campaign book, one page's headers and body at a time on a scroll that
// grows with them (never below its layout height), turned as
// CCampaignBookWnd says.
//
// Made hidden by the shell's in-game window factory and registered as the
// kind's window; layout "screens/CampaignScrollPopupWnd.zudedo", the page
// tooltips from the table "CampaignScrollWnd", Done from "General"; the four
// note row layouts load with it. Ownership: the list owns its rows; one
// reference on the book while shown. Threads: main thread.
class CCampaignScrollPopupWnd : public CCampaignBookWnd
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

    // The rows let go; then the base.
    void Hide(bool notifyParent = false) override;

    CCustomListBox* GetNoteList() const { return m_List; }
    // The scroll's back (control 0); null before the controls are made.
    MWin* GetBack() const { return m_Back; }
    int32_t GetBackLayoutHeight() const { return m_BackLayoutHeight; }

protected:
    void SetUpControls() override;
    // The page's notes on the scroll, fitted to them.
    void ShowPageRows(const COpenCampaignBookPage* page) override;

private:
    // The back follows the list's rows; the buttons stay at its foot.
    void FitBackToList();

    MWin* m_Back = nullptr;             // control 0
    CCustomListBox* m_List = nullptr;   // control 1
    int32_t m_BackMargin = 0;           // the back's layout height less the list's
    int32_t m_BackLayoutHeight = 0;
    int32_t m_ButtonsFromBottom[CONTROL_COUNT] = {};   // the back's layout height less each button's top
};

// The one popup; null before the shell made it and once it is deleted.
CCampaignScrollPopupWnd* GetCampaignScrollPopupWnd();
