#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CGameTriggerResult_OpenCampaignBook;

// The campaign details (popup kind 81, "CampaignDetailsWnd"): a campaign
// book during a campaign game. The summary column shows the first page's
// picture and at most two of its objectives and two optional ones, each
// group under its header; the note column shows one page's headers and
// body at a time, with the previous and next page buttons shown only where
// there is a page to turn to. Opening plays the first page's "Sound" (else
// a page turn); closing restarts the map music.
//
// A book without pages shows an empty page with both page buttons hidden
// and the summary empty, with a warning.
//
// Made hidden by the shell's in-game window factory and registered as the
// kind's window; layout "screens/CampaignDetailsWnd.zudedo", texts of the
// tables "CampaignDetailsWnd" and "General"; the six row layouts load with
// it. Ownership: the lists own their rows; one reference on the book while
// shown. Threads: main thread.
class CCampaignDetailsWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CCampaignDetailsWnd";
    static constexpr const char* WINDOW_NAME = "CampaignDetailsWnd";
    static constexpr const char* LAYOUT_FILE = "screens/CampaignDetailsWnd.zudedo";
    static constexpr const char* DEFAULT_PICTURE = "Scroll.png";
    // Objectives shown of each kind, at most.
    static constexpr uint32_t SUMMARY_OBJECTIVES = 2;
    enum EControl : uint32_t
    {
        CONTROL_NOTE_LIST = 0,
        CONTROL_PREVIOUS = 1,
        CONTROL_NEXT = 2,
        CONTROL_IMAGE = 3,
        CONTROL_OBJECTIVE_LIST = 4,
        CONTROL_DONE = 5,
        CONTROL_COUNT = 6
    };

    explicit CCampaignDetailsWnd(MWin* parent);
    ~CCampaignDetailsWnd() override;

    void Initialize() override;
    void LoadResources() override;
    int PollResources() override;
    // A CStoryBookWndMessageData: its book from the first page. Any other
    // record changes nothing.
    void SetMessageData(CMessageData* data) override;
    // The first page's sound, else a page turn; then the base.
    void Show() override;
    // The map music chosen again when a world exists; the rows and the
    // book let go; then the base.
    void Hide(bool notifyParent = false) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The page (from 1, clamped to the book) in the note column.
    void ShowNotesPage(int32_t page);

    int32_t GetCurrentPage() const { return m_CurrentPage; }
    int32_t GetPageCount() const { return m_PageCount; }
    const std::string& GetSoundName() const { return m_SoundName; }
    CCustomListBox* GetNoteList() const { return m_NoteList; }
    CCustomListBox* GetObjectiveList() const { return m_ObjectiveList; }

private:
    void SetUpControls();
    void FillSummary(const class COpenCampaignBookPage* page);

    CCustomListBox* m_NoteList = nullptr;        // control 0
    CCustomListBox* m_ObjectiveList = nullptr;   // control 4
    SmartPtr<CGameTriggerResult_OpenCampaignBook> m_Book;
    std::string m_SoundName;
    int32_t m_PageCount = 1;
    int32_t m_CurrentPage = 1;
    bool m_RowLayoutsQueued = false;
};

// The one window; null before the shell made it and once it is deleted.
CCampaignDetailsWnd* GetCampaignDetailsWnd();
