/*
 * Passes changes in units, cities, quests and wildlands on to the main game window, which holds
 * the empire tree. The tree functions look the window up on each call and use it at once; without
 * one the notice is lost, as nothing is kept for later. RequestEmpireTreeRefresh instead leaves a
 * flag on the world and does not touch the window.
 */
#include "game/Shell/EmpireTreeNotifications.h"

#include "game/Screens/MainGameWnd.h"
#include "game/World/World.h"

void EmpireTreeAddUnit(CUnit* unit)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->AddEmpireTreeUnit(unit, 1);
    }
}

void EmpireTreeAddArmyMember(CUnit* unit, CUnit* armyLeader)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->AddEmpireTreeArmyMember(unit, armyLeader);
    }
}

void EmpireTreeAddCityUnit(CUnit* unit, CCity* city)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->AddEmpireTreeCityUnit(unit, city, 1);
    }
}

void EmpireTreeAddCity(CCity* city)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->AddEmpireTreeCity(city, 1);
    }
}

void EmpireTreeAddQuest(CQuestData* quest)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->AddEmpireTreeQuest(quest, 1);
    }
}

void EmpireTreeAddWildlands(CWildlandsInstance* area)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->AddEmpireTreeWildlands(area, 1);
    }
}

void EmpireTreeRemoveUnit(CUnit* unit)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->RemoveEmpireTreeUnit(unit);
    }
}

void EmpireTreeRemoveCity(CCity* city)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->RemoveEmpireTreeCity(city);
    }
}

void EmpireTreeRemoveQuest(CQuestData* quest)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->RemoveEmpireTreeQuest(quest);
    }
}

// Takes a key where the other removals take the object, so the caller needs no area instance at
// hand.
void EmpireTreeRemoveWildlands(int32_t areaKey)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->RemoveEmpireTreeWildlands(areaKey);
    }
}

// The window refreshes within this call, on the caller's thread, unlike the flag set by
// RequestEmpireTreeRefresh.
void EmpireTreeRefresh()
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->RefreshEmpireTree();
    }
}

void EmpireTreeResetCityBonus(CCity* city)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->ResetEmpireTreeCityBonus(city);
    }
}

void RequestEmpireTreeRefresh(int32_t flag)
{
    if (CWorld* world = GetWorld()) {
        // The store replaces the earlier value, so of two requests made before the flag is read
        // only the later one's value remains.
        world->TreeRefreshRequested.store(flag);
    }
}
