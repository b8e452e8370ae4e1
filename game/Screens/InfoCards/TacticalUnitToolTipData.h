#pragma once

#include "game/Screens/InfoCards/MapObjectToolTips.h"

class CTacticalUnit;

// A unit on the battlefield: its name, its side and its health in the
// battle, read when the tooltip is made. Shown as text in the generic
// tooltip window, like the world map's unit tooltip; the battle screen keeps
// the one it shows and makes a new one only when the content differs.
// Waits for: CInfoCardWnd (the tactical unit card with its pictures)
//
// The unit is not held, only what was read from it.
//
// Threads: main thread.
class CTacticalUnitToolTipData : public CMapObjectToolTipData
{
public:
    // A null unit gives an empty card (no title, no lines).
    explicit CTacticalUnitToolTipData(CTacticalUnit* unit);
    CMapObjectToolTipData* Clone() const override;
};
