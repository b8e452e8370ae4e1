#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class CGameTriggerResult_OpenCampaignBook;
class COpenCampaignBookPage;

// What the two windows that turn a campaign book page by page share (the
// campaign details and the campaign scroll): the book, held by a counted
// reference while shown; the page shown (from 1, clamped to the book) with
// the previous and next page buttons shown only where there is a page to
// turn to; Done; and the first page's "Sound" (else a page turn) on opening.
//
// A book without pages shows an empty page with both page buttons hidden,
// with a warning.
//
// The windows say what a page and a new book's summary show. Threads: main
// thread.
class CCampaignBookWnd : public classEditFieldWin
{
public:
    // The page buttons and Done among a window's controls.
    struct SBookButtons
    {
        uint32_t previous = 0;
        uint32_t next = 0;
        uint32_t done = 0;
    };

    void Initialize() override;
    // The first time: the row layouts, then the window's own.
    void LoadResources() override;
    // 0 until the row layouts are in; initialises the window once its
    // layout is in.
    int PollResources() override;
    // A CStoryBookWndMessageData: its book from the first page. Any other
    // record changes nothing.
    void SetMessageData(CMessageData* data) override;
    // The first page's sound, else a page turn; then the base.
    void Show() override;
    // The book let go; then the base.
    void Hide(bool notifyParent = false) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The page (from 1, clamped to the book).
    void ShowPage(int32_t page);

    int32_t GetCurrentPage() const { return m_CurrentPage; }
    int32_t GetPageCount() const { return m_PageCount; }
    const std::string& GetSoundName() const { return m_SoundName; }

protected:
    // className names the window in its warnings; rowLayouts are the
    // layouts of the rows its lists make.
    CCampaignBookWnd(MWin* parent, const char* className, SBookButtons buttons,
                     std::initializer_list<const char*> rowLayouts);

    // The controls from the layout by their names; both page buttons hidden
    // and given their tooltips, Done its text.
    void SetUpBookControls(const char* const* controlNames, uint32_t controlCount, const char* previousTip,
                           const char* nextTip);

    // Once, from Initialize: the controls (SetUpBookControls and the
    // window's own).
    virtual void SetUpControls() = 0;
    // A new book's first page (null for a book without pages).
    virtual void ShowBookSummary(const COpenCampaignBookPage* /*first*/) {}
    // The page's rows in place of the last page's (null: an empty page).
    virtual void ShowPageRows(const COpenCampaignBookPage* page) = 0;

private:
    const char* m_ClassName;
    SBookButtons m_Buttons;
    std::vector<const char*> m_RowLayouts;
    bool m_RowLayoutsQueued = false;
    SmartPtr<CGameTriggerResult_OpenCampaignBook> m_Book;
    std::string m_SoundName;
    int32_t m_PageCount = 1;
    int32_t m_CurrentPage = 1;
};
