#pragma once

#include <cstdint>

class CBasicGameObject;
class CCity;
class CUnit;

// What is selected on the map on screen: the world map, or the tactical
// battle map while the tactical screen is shown. The selection itself lives
// on that map's sector mapper (an object's selected mark and the mapper's
// list), which the cheat commands and the key handlers read; the screens
// follow it through the game presentation (game/Shell/IGamePresentation.h):
// the map view selects and centres, the main game screen refreshes its
// panels. Nothing is selected while the world's auto-turn is on.
//
// Threads: game thread only.

// On the active map: the object loses its selected mark and, with remove,
// leaves the mapper's selection. 1 when it was selected (the view is told),
// else 0.
int32_t DeselectObject(CBasicGameObject* object, int32_t remove);

// On the active map: the object joins the mapper's selection (force: again
// even when selected already). When it is selected, newly or already, the
// view selects it (centring with centre, keeping the object's own look
// with keepSelection) and 0 is answered; else the mapper's answer (0).
// 0 for null and during auto-turn.
int32_t SelectObjectOnMap(CBasicGameObject* object, int32_t centre, int32_t force, int32_t keepSelection);

// The same on the world map only, and only while the tactical screen is
// hidden.
void SelectObjectOnWorldMap(CBasicGameObject* object, int32_t centre, int32_t force, int32_t keepSelection);

// On the active map only that object stays selected; null clears the
// selection. When the selection changed the main game screen's selection
// panel is refreshed.
void SetSelectedObject(CBasicGameObject* object);

// Clears the selection, then selects what stands for the unit: the hub of
// the city it is in, the leader of its army, else the unit itself (the
// view centring on it with centre). 0 during auto-turn, for null or without
// a world map; else 1.
int32_t SelectUnit(CUnit* unit, int32_t centre);
// The hub of the unit's city, selected and centred; the main game screen
// marks the unit in its unit list.
void SelectCityOfUnit(CUnit* unit);
// The army's leader, selected and centred unless it is selected already;
// the main game screen marks the unit chosen in its unit list (the army
// panel's chosen member). Nothing during auto-turn.
void SelectArmyOfUnit(CUnit* unit);
// The city's hub, selected and centred on the world map (value: what the
// hub's own selection is told; the hub does nothing with it).
void SelectCityHub(CCity* city, int32_t value);

// Every city's hub and improvements leave the active map's selection, so
// that no city keeps its selected look; the view is not told (the callers
// clear the screens' selection themselves).
void DeselectCities();

// The object id of the first object selected on the active map; -1 when
// nothing is.
int32_t GetSelectedObjectID();
// Whether the tactical map is the active one (its mapper exists and the
// tactical screen shows).
bool IsTacticalMapActive();

// SelectUnit with centring for the unit of that object id in the world
// (the developer programs' "select UNITID"). 0, with a "WARNING: " line,
// when no unit has the id; else SelectUnit's answer.
int32_t SelectUnitByID(int32_t objectId);
