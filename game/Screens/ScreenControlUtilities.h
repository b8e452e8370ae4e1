#pragma once

class CBasicGameObject;
class CCustomListBoxEntry;
class CToolTipData;
class classEditFieldWin;

// Two small steps the screens share on controls by index 1: a window's
// medallion shows a unit, and a list row's tooltip.
//
// Threads: game thread.

// When the window has a control 1 that is a medallion box, the box shows
// the unit (CMedallionBox::SetUnit; null clears it); otherwise nothing.
void ShowUnitInMedallionControl(classEditFieldWin* window, CBasicGameObject* unit);
// The row's control 1 takes the tooltip (classEditFieldWin::SetControlToolTip,
// which holds its own reference); nothing for a null row.
void SetRowToolTip(CCustomListBoxEntry* row, CToolTipData* toolTip);
