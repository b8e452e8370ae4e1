#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CTreaty;
class CUnit;

// The rows of the economy ledger (CEconomyLedgerWnd): group headers, item
// rows (a unit or army, a city, a treaty) and the members of an unfolded
// army. Every row shows its value in control 4: one decimal, "+" before a
// value not below zero, red below zero.
//
// Rows hold the objects they show by id and look them up at use: a unit or
// city gone by then makes its action do nothing.
//
// Threads: main (game) thread.
class CEconomyLedgerBaseEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_VALUE = 4;

    explicit CEconomyLedgerBaseEntryWnd(CCustomListBox* list);
    ~CEconomyLedgerBaseEntryWnd() override;

    virtual bool IsExpanded() const = 0;
    // The unit id an unfolded row is remembered by across a rebuild; -1
    // for rows not kept.
    virtual int32_t GetExpandKey() const = 0;

    void SetValue(float value);
    float GetValue() const { return m_Value; }

protected:
    // The row's layout loaded with the names given (index = position), its
    // size taken from control 0, the laid-out colour of the value kept.
    // S_OK or the loader's failure.
    HRESULT LoadEntryLayout(const char* name, const char* layoutFile, const char* const* controlNames,
                            uint32_t count);

    uint32_t m_ValueColour = 0xFFFFFFFFu;   // control 4 as laid out

private:
    float m_Value = 0.0f;
};

// A group's header: picture, title, description, the subtotal (hidden
// while unfolded) and the fold buttons, which add or remove the group from
// the list's filter.
class CEconomyLedgerHeaderEntryWnd : public CEconomyLedgerBaseEntryWnd
{
public:
    static constexpr const char* LAYOUT_FILE = "screens//EconomicsHeaderEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_PICTURE = 1,
        CONTROL_TITLE = 2,
        CONTROL_DESCRIPTION = 3,
        CONTROL_EXPAND = 5,
        CONTROL_COLLAPSE = 6,
        CONTROL_COUNT = 7
    };

    // group: 2, 3 or 4 (the filter key of its rows).
    CEconomyLedgerHeaderEntryWnd(CCustomListBox* list, uint32_t group, bool expanded, const char* title,
                                 const char* description, const char* picture);
    ~CEconomyLedgerHeaderEntryWnd() override;

    bool IsExpanded() const override { return m_Expanded; }
    int32_t GetExpandKey() const override { return -1; }
    uint32_t GetGroup() const { return m_Group; }

    // Folds or unfolds the group (the filter follows, the list laid out).
    void ToggleExpanded();

    // 0x8020 from control 5 or 6 toggles; every 0x8020 is consumed.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    void ShowExpandedState();

    bool m_Expanded = false;
    uint32_t m_Group = 0;
};

// A unit or army, a city or a treaty. An army unfolds into its members
// (sub-items inserted right below it, made once).
class CEconomyLedgerItemEntryWnd : public CEconomyLedgerBaseEntryWnd
{
public:
    static constexpr const char* LAYOUT_FILE = "screens//EconomicsItemEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_PICTURE = 1,
        CONTROL_NAME = 2,
        CONTROL_DETAILS = 3,
        CONTROL_ACTION = 5,
        CONTROL_EXPAND = 6,
        CONTROL_COLLAPSE = 7,
        CONTROL_COUNT = 8
    };

    explicit CEconomyLedgerItemEntryWnd(CCustomListBox* list);
    ~CEconomyLedgerItemEntryWnd() override;

    bool IsExpanded() const override { return m_Expanded; }
    int32_t GetExpandKey() const override { return m_UnitId; }

    void SetUnit(CUnit* unit, float value, const char* resource);
    void SetCity(CCity* city, float value, const char* resource);
    void SetTreaty(CTreaty* treaty, float value);

    // Unfolds or folds: the members take the row's filter key when
    // unfolded, 5 when folded.
    void ToggleExpanded();

    int32_t GetUnitId() const { return m_UnitId; }
    int32_t GetCityId() const { return m_CityId; }
    size_t GetSubItemCount() const { return m_SubItems.size(); }

    // 0x8020: control 5 the row's action (disband the unit through its own
    // order, or go to the city), 6 and 7 fold; every 0x8020 is consumed.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    void CreateSubItems();
    void ShowExpandedState();
    void RunAction();

    bool m_Expanded = false;
    int32_t m_UnitId = -1;
    int32_t m_CityId = -1;
    std::string m_Resource;
    // Borrowed: the list owns them (the page empties the list as a whole).
    std::vector<CCustomListBoxEntry*> m_SubItems;
};

// One member (or the leader) of an unfolded army.
class CEconomyLedgerSubItemEntryWnd : public CEconomyLedgerBaseEntryWnd
{
public:
    static constexpr const char* LAYOUT_FILE = "screens//EconomicsSubItemEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_PICTURE = 1,
        CONTROL_NAME = 2,
        CONTROL_DETAILS = 3,
        CONTROL_ACTION = 5,
        CONTROL_COUNT = 6
    };

    explicit CEconomyLedgerSubItemEntryWnd(CCustomListBox* list);
    ~CEconomyLedgerSubItemEntryWnd() override;

    bool IsExpanded() const override { return false; }
    int32_t GetExpandKey() const override { return m_UnitId; }

    void SetUnit(CUnit* unit, float value);

    // 0x8020 from control 5 disbands the unit; every 0x8020 is consumed.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    int32_t m_UnitId = -1;
};

// A unit's part of the gold per turn: its production of the resource less
// its upkeep of it.
float GetEconomyLedgerUnitPart(const CUnit& unit, const char* resource);
// Disband (unit action 27) through the unit's own order, which checks the
// local player owns it; nothing for a unit gone.
void DisbandEconomyLedgerUnit(int32_t unitId);
