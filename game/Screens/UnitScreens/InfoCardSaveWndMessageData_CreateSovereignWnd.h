#pragma once

#include "game/Screens/UnitScreens/InfoCardSaveWndMessageData.h"

#include <cstdint>

class MWin;

// The card editor's payload when the sovereign creator opens it for its
// sovereign: the editor's Save names the card, then this record hands the
// sovereign back to the creator, which makes its internal name unique,
// writes it to the user's "Units" folder, makes it known and returns to the
// choose-sovereign screen. Cancel leaves the creator as it was.
//
// Ownership and threads as CInfoCardSaveWndMessageData's.
class CInfoCardSaveWndMessageData_CreateSovereignWnd : public CInfoCardSaveWndMessageData
{
public:
    explicit CInfoCardSaveWndMessageData_CreateSovereignWnd(CUnitType* sovereign);
    ~CInfoCardSaveWndMessageData_CreateSovereignWnd() override;

    // A sovereign being made has no training costs.
    bool ShowsCosts() const override;
    // Nothing without the creator or a unit type.
    void OnResult(MWin* window, int32_t result) override;
};
