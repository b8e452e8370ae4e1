#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CUnit;

// A unit's line of the battle resolution's experience sheet: its portrait,
// name and level, the change of its hit points, the damage it dealt and the
// experience it gained, or the dead overlay over the portrait for a unit
// that fell.
//
// Layout "screens/BattleResolutionXPEntryWnd.zudedo", loaded ahead by the
// sheet. Ownership: the list owns the row; the unit is only read. Threads:
// game thread.
class CBattleResolutionXPEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/BattleResolutionXPEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_MEDALLION = 1,
        CONTROL_DEAD = 2,
        CONTROL_LEVEL = 3,
        CONTROL_HP_STATUS = 4,
        CONTROL_NAME = 5,
        CONTROL_HP_IMAGE = 6,
        CONTROL_HP_VALUE = 7,
        CONTROL_DAMAGE_IMAGE = 8,
        CONTROL_DAMAGE_VALUE = 9,
        CONTROL_XP_IMAGE = 10,
        CONTROL_XP_VALUE = 11,
        CONTROL_COUNT = 12
    };

    explicit CBattleResolutionXPEntryWnd(CCustomListBox* list);
    ~CBattleResolutionXPEntryWnd() override;

    // A unit whose final hit points are 0 or less fell: the dead overlay
    // shows and no experience is listed. Nothing for a null unit.
    void SetUnit(CUnit* unit, int32_t startHitPoints, int32_t finalHitPoints, int32_t experience);
};
