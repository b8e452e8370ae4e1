#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CToolTipData;

// The wide stat row of the city details statistics: an icon, a label and a
// value in plain texts. The screen attaches a breakdown card (or a text
// tooltip) to the row's back.
//
// Layout "screens/InfoCardLongStatTitleEntryWnd.zudedo"; the row takes the
// size of control 0. A row whose layout is missing stays empty (logged once
// by the layout loader) and every setter is then a no-op.
//
// Ownership: the list the row is added to owns it (unless told otherwise);
// tooltip records are referenced by the controls that show them.
//
// Threads: main thread.
class CInfoCardStatTitleLongEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "InfoCardStatTitleLongEntryWnd";
    static constexpr const char* LAYOUT = "screens/InfoCardLongStatTitleEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_ICON = 1;
    static constexpr uint32_t CONTROL_LABEL = 2;   // "InfoCard_Stat_Entry_Value"
    static constexpr uint32_t CONTROL_VALUE = 3;   // "InfoCard_Stat_Entry_Title"
    static constexpr uint32_t CONTROL_COUNT = 4;

    explicit CInfoCardStatTitleLongEntryWnd(CCustomListBox* list);
    ~CInfoCardStatTitleLongEntryWnd() override;

    // icon: a picture name from data (checked with ResolveScreenPicture; null
    // or empty leaves the icon empty); null texts are empty.
    void SetStat(const char* icon, const char* label, const char* valueText);
    // On the back (a reference); null removes it.
    void SetToolTipData(CToolTipData* toolTip);
    // A plain text tooltip on the back; null or empty removes it.
    void SetToolTipText(const char* text);

    bool IsLayoutLoaded() const { return m_LayoutLoaded; }

private:
    bool m_LayoutLoaded = false;
};
