#pragma once

#include <cstdint>

class CCity;
class CQuestData;
class CUnit;
class CWildlandsInstance;

// The game model's notices into the main game screen's empire tree
// (CMainGameWnd's tree operations, MainGameWndEmpireTree.cpp). Each does
// nothing while there is no main game window; the window's own tests
// decide what the tree takes (the local player's, not while a saved game
// loads, no caravans or city-defence summons).
//
// Threads: game thread, but for RequestEmpireTreeRefresh (any thread: it
// only raises the world's flag, which the window's frame update honours).

// A unit's card (with its army's rows), or the row under its city's card.
void EmpireTreeAddUnit(CUnit* unit);
// A row for a unit that joined the army the leader's card shows.
void EmpireTreeAddArmyMember(CUnit* unit, CUnit* armyLeader);
// A row for a unit stationed in the city under the city's card.
void EmpireTreeAddCityUnit(CUnit* unit, CCity* city);
void EmpireTreeAddCity(CCity* city);
void EmpireTreeAddQuest(CQuestData* quest);
void EmpireTreeAddWildlands(CWildlandsInstance* area);
// The entry showing the object leaves the tree.
void EmpireTreeRemoveUnit(CUnit* unit);
void EmpireTreeRemoveCity(CCity* city);
void EmpireTreeRemoveQuest(CQuestData* quest);
void EmpireTreeRemoveWildlands(int32_t areaKey);
// Every entry refreshed, the invalid ones removed.
void EmpireTreeRefresh();
// The city card's idle bonuses are computed again.
void EmpireTreeResetCityBonus(CCity* city);
// The world's tree-refresh request flag set to flag; nothing without a
// world.
void RequestEmpireTreeRefresh(int32_t flag);
