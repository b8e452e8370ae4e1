#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CToolTipData;

// One row of the vitals panel's rows list: an icon, a title and a value,
// with a tooltip (an info card or a text) on all three.
//
// Threads: main thread.
class CMainUnitVitalsEntryWnd : public CCustomListBoxEntry
{
public:
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_TITLE = 1,
        CONTROL_VALUE = 2,
        CONTROL_ICON = 3,   // picture frame
        CONTROL_COUNT = 4
    };

    explicit CMainUnitVitalsEntryWnd(CCustomListBox* list);

    // A unit stat row: the stat's display name and icon (the given icon
    // when not empty). An unknown stat empties icon and texts. card (taken
    // over; null allowed) wins over the tooltip text.
    void SetStat(const char* statName, const char* value, const char* toolTip, CToolTipData* card,
                 const char* icon);
    void SetRow(const char* title, const char* value, const char* icon, const char* toolTip);
    const char* GetTitleText() const;
    const char* GetValueText() const;
    const char* GetToolTipText() const;

private:
    void SetTexts(const char* title, const char* value, const char* icon);
    void SetToolTips(const char* toolTip, CToolTipData* card);
};
