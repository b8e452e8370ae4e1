#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CMedallionBox;
class CResourceType;

// One city the trophy window offers: the city's medallion, its name and a
// small list with the city's current value of each resource the trophy
// changes. A click anywhere on the row selects it in its list.
//
// Ownership: one reference on the city; the medallion and the small list
// are the row's children. The city list owns the row once added.
//
// Threads: game thread.
class CTrophyEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_MEDALLION = 1;
    static constexpr uint32_t CONTROL_NAME = 2;
    static constexpr uint32_t CONTROL_STATS = 3;
    static constexpr const char* LAYOUT_FILE = "screens//TrophyEntryWnd.zudedo";
    static constexpr const char* MEDALLION_FRAME = "Gfx//Medallions//Medallion_Frame_17.png";

    // The row layout loaded at once; the row takes the size of its back.
    CTrophyEntryWnd(CCustomListBox* list, CCity* city);
    ~CTrophyEntryWnd() override;

    // One value of the small list: the city's amount of the resource, with
    // one decimal, in white beside the type's icon. Nothing without the
    // city, the small list or a type.
    void AddResourceStat(const CResourceType* type);
    // Whether a value of the resource (its internal name) is in the row.
    bool HasResourceStat(const char* internalName) const;

    // Button clicks select the row, as the unit list rows do.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Borrowed; valid while the row lives.
    CCity* GetCity() const { return m_City.Get(); }
    // Borrowed; null with a layout without them.
    CCustomListBox* GetStatList() const { return m_Stats; }
    CMedallionBox* GetMedallion() const { return m_Medallion; }

private:
    SmartPtr<CCity> m_City;
    CMedallionBox* m_Medallion = nullptr;   // control 1
    CCustomListBox* m_Stats = nullptr;      // control 3
    std::vector<std::string> m_StatNames;   // the resources shown, in order
};
