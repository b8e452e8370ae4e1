#pragma once

class CEventListener;
class CUnit;

// Makes the event listener of a unit: a new listener of that name that
// handles the unit's order events. The unit's listener class installs its
// maker at start-up; until then units get no listener and their orders go
// nowhere.
using UnitListenerMaker = CEventListener* (*)(const char* name, CUnit* unit);

// Null removes the maker.
void SetUnitListenerMaker(UnitListenerMaker maker);
UnitListenerMaker GetUnitListenerMaker();
