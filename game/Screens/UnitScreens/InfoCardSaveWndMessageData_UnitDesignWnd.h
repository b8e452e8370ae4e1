#pragma once

#include "game/Screens/UnitScreens/InfoCardSaveWndMessageData.h"

#include <cstdint>

class MWin;

// The card editor's payload when the design page opens it for its design:
// the editor's save hands the typed name to the page, which makes the
// design's internal name from it and saves the design (its file, the
// registry and, networked, the other players); the page then returns to
// the designs list. Cancel leaves the page as it was.
//
// Ownership and threads as CInfoCardSaveWndMessageData's.
class CInfoCardSaveWndMessageData_UnitDesignWnd : public CInfoCardSaveWndMessageData
{
public:
    CInfoCardSaveWndMessageData_UnitDesignWnd(CPlayer* player, CUnitType* design);
    ~CInfoCardSaveWndMessageData_UnitDesignWnd() override;

    // Nothing without the design page or a unit type; a failed save keeps
    // the page open on the design (the page has told the player).
    void OnResult(MWin* window, int32_t result) override;
};
