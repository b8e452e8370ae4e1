#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;

// The rows of the dynasty page (FamilyTreeSubWnd.h): a relations row (a
// title and the names of the relatives) and a stat row of the selected
// member's unit. Each loads its own layout (loaded ahead by the page).
//
// Ownership: the relations list owns its rows; the page owns the stat rows.
// Threads: game thread.

// "Parents", "Married to" or "Children" and the names.
class CDynastyRelationsEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "DynastyRelationsEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/DynastyRelationsEntryWnd.zudedo";
    static constexpr const char* SIZE_CONTROL = "Dynasty_Relations_Back";
    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,   // "Dynasty_Relations_Title"
        CONTROL_NAMES = 1,   // "Dynasty_Relations_Name_Title"
        CONTROL_COUNT = 2
    };

    // Null texts leave the layout's.
    CDynastyRelationsEntryWnd(CCustomListBox* list, const char* title, const char* names);
    ~CDynastyRelationsEntryWnd() override;
};

// One unit stat: its icon, display name and value. Keeps the stat's
// internal name.
class CDynastyStatsEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "DynastyStatsEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/DynastyStatsEntryWnd.zudedo";
    static constexpr const char* SIZE_CONTROL = "Dynasty_Stat_Back";
    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,   // "Dynasty_Stat_Title"
        CONTROL_VALUE = 1,   // "Dynasty_Stat_Value"
        CONTROL_ICON = 2,    // "Dynasty_Stat_Icon"
        CONTROL_COUNT = 3
    };

    // The stat's icon and label from the unit stat's type.
    CDynastyStatsEntryWnd(CCustomListBox* list, const char* statName);
    ~CDynastyStatsEntryWnd() override;

    const std::string& GetStatName() const { return m_StatName; }
    // "%ld" of the value, truncated.
    void SetValue(float value);

private:
    std::string m_StatName;
};
