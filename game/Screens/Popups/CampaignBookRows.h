#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class COpenCampaignBookPage;

// The rows the campaign book windows share: the three header rows and the
// body row of a page's notes (the campaign details and the campaign
// scroll), and the header and objective rows of a list of objectives (the
// campaign details and the objectives popup).
//
// Each row takes the size of its layout's back object. The body and
// objective rows fit their formatted text to what it holds, up to a
// maximum, and grow their back with it, never below the layout's height.
//
// Ownership: the list owns its rows. Threads: main thread.

// A header row: one static text over its back.
class CCampaignScrollHeaderEntry : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_TEXT = 0;

    // The layout and the row's window name; the text (null: empty).
    CCampaignScrollHeaderEntry(CCustomListBox* list, const char* windowName, const char* layoutFile,
                               const char* text);
    ~CCampaignScrollHeaderEntry() override;
};

class CCampaignScrollLargeHeaderEntry : public CCampaignScrollHeaderEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/CampaignNoteLargeEntryWnd.zudedo";
    CCampaignScrollLargeHeaderEntry(CCustomListBox* list, const char* text);
};

class CCampaignScrollMediumHeaderEntry : public CCampaignScrollHeaderEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/CampaignNoteChapterEntryWnd.zudedo";
    CCampaignScrollMediumHeaderEntry(CCustomListBox* list, const char* text);
};

class CCampaignScrollSmallHeaderEntry : public CCampaignScrollHeaderEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/CampaignNoteTitleEntryWnd.zudedo";
    CCampaignScrollSmallHeaderEntry(CCustomListBox* list, const char* text);
};

// A page's body: formatted text at most 1000 pixels high.
class CCampaignScrollTextEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/CampaignNoteTextEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_TEXT = 0;
    static constexpr int32_t MAX_TEXT_HEIGHT = 1000;

    // maxRowHeight above 0 holds the whole row to it (never below one
    // layout line); the text stays at most MAX_TEXT_HEIGHT.
    CCampaignScrollTextEntry(CCustomListBox* list, const char* text, int32_t maxRowHeight = 0);
    ~CCampaignScrollTextEntry() override;
};

// The header over a list of objectives ("Objectives", "OptionalObjectives").
class CCampaignObjectivesHeaderEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/CampaignSummeryTitleEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_TEXT = 0;

    CCampaignObjectivesHeaderEntry(CCustomListBox* list, const char* text);
    ~CCampaignObjectivesHeaderEntry() override;
};

// An objective: its icon and its text, at most 90 pixels high. An icon the
// data folders do not hold is left out with a warning.
class CCampaignObjectivesTextEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/CampaignSummeryTextEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_ICON = 0;
    static constexpr uint32_t CONTROL_TEXT = 1;
    static constexpr int32_t MAX_TEXT_HEIGHT = 90;

    CCampaignObjectivesTextEntry(CCustomListBox* list, const char* icon, const char* text);
    ~CCampaignObjectivesTextEntry() override;

    const std::string& GetIcon() const { return m_Icon; }

private:
    std::string m_Icon;
};

// The four note layouts and the two objective layouts, for the windows'
// LoadResources and PollResources.
constexpr const char* CAMPAIGN_NOTE_ROW_LAYOUTS[] = {
    CCampaignScrollLargeHeaderEntry::LAYOUT_FILE, CCampaignScrollMediumHeaderEntry::LAYOUT_FILE,
    CCampaignScrollSmallHeaderEntry::LAYOUT_FILE, CCampaignScrollTextEntry::LAYOUT_FILE};
constexpr const char* CAMPAIGN_OBJECTIVE_ROW_LAYOUTS[] = {CCampaignObjectivesHeaderEntry::LAYOUT_FILE,
                                                           CCampaignObjectivesTextEntry::LAYOUT_FILE};

// The page's note rows appended in order: the large, medium and small
// headers, then the body, each only when not empty. Nothing for a null
// list or page. With fitToList the body is held to the height the headers
// leave in the list: a row taller than its list is never shown, so a long
// body shows clipped rather than not at all.
void AddCampaignNoteRows(CCustomListBox* list, const COpenCampaignBookPage* page, bool fitToList);
// The page number a page turn lands on: 1 at the least, the page count at
// the most; 0 for a book without pages.
int32_t ClampCampaignBookPage(int32_t page, int32_t pageCount);
