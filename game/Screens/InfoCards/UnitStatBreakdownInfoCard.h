#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>
#include <string>

class CCustomListGrid;
class CInfoCardWnd;
class CUnit;
class CUnitStatType;

namespace UnitStatCalcHelpers
{
class CUnitStatCalcInfo;
}

// The card of one stat of a unit (kind 9), the tooltip of a stat row on the
// unit screens: the stat's total, every source the stat calculation records
// for it in the calculation's order, the stat's description and, for the
// five attributes, what the attribute adds to other stats. The physical
// defence ("UnitStat_CombinedPhysicalDefense", "UnitStat_DefenseDisplay")
// is a table with one column per defence type against the pierce defence,
// the combined attack ("UnitStat_CombinedAttack", and over the physical
// attacks only "UnitStat_CombinedPhysicalAttack") one line per source with
// an indented line per attack type it adds to.
//
// The key is "<unit id>_<stat>_<card serial>": two cards are never the same
// tooltip, so the rows are built anew for whichever card is shown (the
// figures behind a stat change while its name stays). A card made without
// a unit keeps an empty key and shows nothing.
//
// Holds a reference on its unit; a copy takes its own.
//
// Threads: main thread.
class CUnitStatBreakdownInfoCard : public CInfoCardToolTipBase
{
public:
    // unit null: an empty card. statName: a unit stat type's internal name
    // ("UnitStat_Strength"); null counts as "".
    CUnitStatBreakdownInfoCard(const CUnit* unit, const char* statName);
    CUnitStatBreakdownInfoCard(const CUnitStatBreakdownInfoCard& other);
    CUnitStatBreakdownInfoCard& operator=(const CUnitStatBreakdownInfoCard&) = delete;
    ~CUnitStatBreakdownInfoCard() override;
    // The unit goes (the world is clearing).
    void DropGameObjects() override;

    // The stat name emptied; the unit stays held until destruction.
    void Clear() override;
    // Nothing without a unit, a window or its grid; a stat name that names
    // no stat type logs a warning and leaves the grid empty.
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return false; }
    bool FitWidthToRows() const override { return true; }

    // The description row, then for an attribute its lines of what it adds
    // to other stats (melee attack, weight capacity, magic, ...).
    void AddAttributeLines(const CUnitStatType& statType, UnitStatCalcHelpers::CUnitStatCalcInfo& subject,
                           CInfoCardWnd& window, CCustomListGrid& listGrid);
    // The defence table and the attack lines (UnitStatBreakdownTables.cpp).
    void SetupInfoCard_PhysicalDefense(CInfoCardWnd* window);
    void SetupInfoCard_CombinedAttack(CInfoCardWnd* window);

    // Borrowed; null for an empty card.
    CUnit* GetUnit() const { return m_Unit.Get(); }
    const std::string& GetStatName() const { return m_StatName; }

private:
    SmartPtr<CUnit> m_Unit;
    std::string m_StatName;
};
