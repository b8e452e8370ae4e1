#pragma once

#include "game/Screens/Popups/CampaignBookWnd.h"

#include <cstdint>

class CCustomListBox;

// The campaign details (popup kind 81, "CampaignDetailsWnd"): a campaign
// book during a campaign game. The summary column shows the first page's
// picture and at most two of its objectives and two optional ones, each
// group under its header; the note column shows one page's headers and
// body at a time, turned as CCampaignBookWnd says. Closing restarts the map
// music. A book without pages leaves the summary empty.
//
// Made hidden by the shell's in-game window factory and registered as the
// kind's window; layout "screens/CampaignDetailsWnd.zudedo", texts of the
// tables "CampaignDetailsWnd" and "General"; the six row layouts load with
// it. Ownership: the lists own their rows; one reference on the book while
// shown. Threads: main thread.
class CCampaignDetailsWnd : public CCampaignBookWnd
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

    // The map music chosen again when a world exists; the rows let go; then
    // the base.
    void Hide(bool notifyParent = false) override;

    CCustomListBox* GetNoteList() const { return m_NoteList; }
    CCustomListBox* GetObjectiveList() const { return m_ObjectiveList; }

protected:
    void SetUpControls() override;
    // The first page's picture and objectives.
    void ShowBookSummary(const COpenCampaignBookPage* first) override;
    // The page's notes in the note column.
    void ShowPageRows(const COpenCampaignBookPage* page) override;

private:
    CCustomListBox* m_NoteList = nullptr;        // control 0
    CCustomListBox* m_ObjectiveList = nullptr;   // control 4
};

// The one window; null before the shell made it and once it is deleted.
CCampaignDetailsWnd* GetCampaignDetailsWnd();
