#pragma once

#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>
#include <string>

class CUnit;

// The card of one stat of an army (kind 13): the army's total under the
// stat's icon, each member's share ("7/10" of hit points, a bare value for
// moves and sight, "+3" for a summed stat) and the stat's description.
// Keyed "<leader id>_<stat>_Army".
//
// The leader is kept by id and looked up each time the card is shown: a
// card of an army gone writes nothing.
//
// Threads: main thread.
class CArmyStatBreakdownInfoCard : public CInfoCardToolTipBase
{
public:
    // armyUnit null: id -1 (a card that writes nothing). statName: a unit
    // stat type's internal name; null counts as "".
    CArmyStatBreakdownInfoCard(const CUnit* armyUnit, const char* statName);
    CArmyStatBreakdownInfoCard(const CArmyStatBreakdownInfoCard& other) = default;
    ~CArmyStatBreakdownInfoCard() override;

    // Id -1, the stat name emptied.
    void Clear() override;
    // Nothing without a window, a world, the leader or the grid; a stat
    // name that names no stat type logs a warning and leaves the grid empty.
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return false; }
    bool FitWidthToRows() const override { return true; }

    int32_t GetArmyUnitId() const { return m_ArmyUnitId; }
    const std::string& GetStatName() const { return m_StatName; }

private:
    int32_t m_ArmyUnitId = -1;
    std::string m_StatName;
};
