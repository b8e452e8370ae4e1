#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCampaignDef;
class CCustomListBox;

// One campaign of the campaign screen's list: its wide picture ("Image_Wide")
// over its display name. The row takes the size of its layout object
// "Load_Campaign_Book_Entry_Back".
//
// Layout "screens/CampaignBookEntryWnd.zudedo", loaded ahead by the screen.
// Ownership: the list owns the row; the definition is borrowed (the
// campaign list keeps its definitions while the screen shows, and the
// screen drops its rows when it hides). Threads: main thread.
class CCampaignBookEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/CampaignBookEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_IMAGE = 0;
    static constexpr uint32_t CONTROL_NAME = 1;

    // A null campaign makes an empty row.
    CCampaignBookEntryWnd(CCustomListBox* list, CCampaignDef* campaign);
    ~CCampaignBookEntryWnd() override;

    // With a reference for the caller; null for an empty row.
    CCampaignDef* GetCampaign() const;

private:
    CCampaignDef* m_Campaign = nullptr;   // borrowed
};
