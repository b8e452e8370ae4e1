/*
 * Builds the dynasty page's two kinds of list rows, relations and unit stats. Both constructors go
 * through one helper that names the controls, loads the layout and sizes the row, and they fill in
 * texts and pictures only if that worked. A stat row gets its icon and label when made, while its
 * value comes later through SetValue.
 */
#include "game/Screens/DynastyEntries.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Defs/UnitStatTypeRegistry.h"

#include <cstdio>

namespace
{
// Each name's position is its control index, so both arrays must keep the order of their row's
// EControl.
constexpr const char* RELATIONS_ROW_NAMES[CDynastyRelationsEntryWnd::CONTROL_COUNT] = {
    "Dynasty_Relations_Title",
    "Dynasty_Relations_Name_Title",
};
constexpr const char* STATS_ROW_NAMES[CDynastyStatsEntryWnd::CONTROL_COUNT] = {
    "Dynasty_Stat_Title",
    "Dynasty_Stat_Value",
    "Dynasty_Stat_Icon",
};

// The row's layout loaded and the row as large as its back; false when the
// layout is missing (logged by the loader).
bool BuildDynastyRow(CCustomListBoxEntry& row, const char* windowName, const char* layout, const char* sizeControl,
                     const char* const* names, uint32_t count)
{
    row.SetName(windowName);
    for (uint32_t index = 0; index < count; ++index) {
        row.SetControlName(names[index], index);
    }
    // A row that fails here still exists, but without a size from its back or any content.
    if (FAILED(row.LoadRowLayout(layout))) {
        return false;
    }
    row.WarnMissingControls(windowName, names, count);
    if (MWin* back = row.FindDescendantByName(sizeControl)) {
        row.SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    return true;
}
} // namespace

CDynastyRelationsEntryWnd::CDynastyRelationsEntryWnd(CCustomListBox* list, const char* title, const char* names)
    : CCustomListBoxEntry(list)
{
    if (!BuildDynastyRow(*this, WINDOW_NAME, LAYOUT_FILE, SIZE_CONTROL, RELATIONS_ROW_NAMES, CONTROL_COUNT)) {
        return;
    }
    if (title != nullptr && GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title);
    }
    if (names != nullptr && GetControl(CONTROL_NAMES) != nullptr) {
        SetStaticText(CONTROL_NAMES, names);
    }
}

CDynastyRelationsEntryWnd::~CDynastyRelationsEntryWnd() = default;

// The name is kept even if the layout fails to load, so GetStatName still identifies the row. Null
// becomes an empty name.
CDynastyStatsEntryWnd::CDynastyStatsEntryWnd(CCustomListBox* list, const char* statName)
    : CCustomListBoxEntry(list), m_StatName(statName != nullptr ? statName : "")
{
    if (!BuildDynastyRow(*this, WINDOW_NAME, LAYOUT_FILE, SIZE_CONTROL, STATS_ROW_NAMES, CONTROL_COUNT)) {
        return;
    }
    const char* icon = GetUnitStatIcon(m_StatName.c_str());
    // A stat without an icon keeps whatever picture the layout has.
    if (GetControl(CONTROL_ICON) != nullptr && icon != nullptr && icon[0] != '\0') {
        SetPictureFrame(CONTROL_ICON, icon, false);
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, GetUnitStatDisplayName(m_StatName.c_str()));
    }
}

CDynastyStatsEntryWnd::~CDynastyStatsEntryWnd() = default;

void CDynastyStatsEntryWnd::SetValue(float value)
{
    char text[32];
    // The cast cuts toward zero: 12.9 shows as 12 and -3.7 as -3. The longest 64-bit number takes
    // 20 characters and the terminator, so 32 are enough.
    std::snprintf(text, sizeof(text), "%ld", long(value));
    if (GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, text);
    }
}
