#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCity;
class CCustomListBox;
class CImprovementType;

// A building of the city details screen's building list: the type's
// picture in the owner's style, its name, its upkeep as small stat rows
// (right-aligned) and the demolish button. The row's user value is the
// object id of the building.
//
// Only the demolish button (control 4) reports: its click goes to the list
// as ROW_CLICK_MESSAGE with the row's value, and the screen asks to
// demolish that building.
//
// Layout "screens//CityDetailsImprovementEntryWnd.zudedo", loaded ahead by
// the screen.
//
// Ownership: the small list is a control of the row.
//
// Threads: main thread.
class CCityDetailsImprovementEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens//CityDetailsImprovementEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_PICTURE = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;
    static constexpr uint32_t CONTROL_COSTS = 3;
    static constexpr uint32_t CONTROL_DEMOLISH = 4;

    explicit CCityDetailsImprovementEntryWnd(CCustomListBox* list);

    // Picture (in the building style; null or "" the type's plain one),
    // name, the upkeep of a built one and the type's card for the city (may
    // be null); nothing for a null type.
    void SetImprovementType(const CImprovementType* type, const char* buildingStyle, CCity* city = nullptr);
    // Null when the layout lacks it.
    CCustomListBox* GetCostList() const { return m_CostList; }

    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    CCustomListBox* m_CostList = nullptr;   // control 3
};
