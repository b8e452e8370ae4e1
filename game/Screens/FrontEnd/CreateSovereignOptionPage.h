#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <initializer_list>

class CAbilityBonusOption;
class CCreateSovereignCheckboxEntryWnd;
class CCustomListBoxEntry;
class CUnitType;

// What the sovereign creator's attributes and talents pages share: two
// lists of option rows, each with a title and a details text, on a ground
// that hands the lists' notices on to the page; the creator's unit type the
// rows change; and the way a tick row's click and hover are handled.
//
// Ownership: the unit type is held with a reference; the rows belong to
// the page that makes them.
//
// Threads: main thread.
class CCreateSovereignOptionPageWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_FIRST_TITLE = 0;
    static constexpr uint32_t CONTROL_FIRST_DETAILS = 1;
    static constexpr uint32_t CONTROL_FIRST_LIST = 2;
    static constexpr uint32_t CONTROL_SECOND_TITLE = 3;
    static constexpr uint32_t CONTROL_SECOND_DETAILS = 4;
    static constexpr uint32_t CONTROL_SECOND_LIST = 5;
    // The page's ground; it hands the lists' notices on to the page.
    static constexpr uint32_t CONTROL_BACK = 6;
    static constexpr uint32_t CONTROL_COUNT = 7;

    ~CCreateSovereignOptionPageWnd() override;

    // Initializes when data is given; the data is not read.
    void SetMessageData(CMessageData* data) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Held with a reference; null lets go.
    void SetUnitType(CUnitType* type);
    // Borrowed; null without one.
    CUnitType* GetUnitType() const { return m_UnitType.Get(); }

    // The details control of the row's list shows what the row offers.
    virtual void ShowRowDetails(MWin* row) = 0;
    // A tick row of any list is deselected and made the hot row, so that
    // the tick, not the selection, shows the choice. Nothing for other rows.
    static void ReleaseRowSelection(CCustomListBoxEntry* row);

protected:
    CCreateSovereignOptionPageWnd(MWin* parent, const char* name, const char* layoutFile);

    // Once: the controls named in control order, the two titles from the
    // text table, the lists' settings, then the base.
    void InitializePage(const char* const (&controlNames)[CONTROL_COUNT], const char* firstTitleKey,
                        const char* secondTitleKey);
    // The row layouts queued once, then the base.
    void LoadPageResources(std::initializer_list<const char*> rowLayouts);
    // 0 until the row layouts are ready; initializes once the layout is in.
    int PollPageResources(std::initializer_list<const char*> rowLayouts);
    // A click on an enabled tick row; 1 when the page took it.
    virtual int ApplyTickRow(CCreateSovereignCheckboxEntryWnd& row) = 0;

    // The creator's points remaining; 0 without the creator.
    static int32_t PointsRemaining();
    // The cost of the option of the same bonus the type holds; 0 for none.
    static int32_t HeldCostOfBonus(const CUnitType& type, const CAbilityBonusOption& option);

    SmartPtr<CUnitType> m_UnitType;

private:
    bool m_RowLayoutsQueued = false;
};
