#pragma once

#include "engine/GUI/MWinHandle.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "game/hud/HUDManager.h"

#include <atomic>
#include <cstdint>
#include <string>

class CCity;
class CCityHUDWnd;
class CPlayer;
class CStackedUnitHudWnd;
class CTacticalHudWnd;
class CTacticalUnit;
class CTileYieldHUDWnd;
class CUnitHPHUDWnd;

// The six tasks that fill one of the HUD's shared windows with their
// object's data and draw it into that object's texture. A shared window
// holds one object's data at a time: its busy flag is taken by the task that
// fills it and given back once that task has drawn (or given up), so a task
// whose window is busy waits, queued, and every texture gets its own
// object's picture.
//
// The fill happens in the main thread's half of the window texture task
// (PrepareWindow), because windows are only touched there: inside the task
// pass without the graphics thread, in the frame's preparation with it. The
// city, stacked, immobilized and combat-text tasks then give the filled
// window one more preparation to lay out and load its images before they
// draw; the hit-point and tile yield tasks draw at once.
//
// Threads: built and filled on the main thread; drawn where the draw manager
// performs its tasks. The busy flags are atomics: taken on the main thread,
// given back on the drawing one.
class CHUDRenderTask : public CRenderMWinTextureTask
{
public:
    ~CHUDRenderTask() override;

    bool IsFilled() const { return m_Filled; }

    // The busy flags of the shared windows, one each; the stacked-unit
    // window's is shared by the stacked and the immobilized tasks.
    enum EWindowFlag
    {
        FLAG_CITY,
        FLAG_TACTICAL,
        FLAG_STACKED,
        FLAG_TILE_YIELD,
        FLAG_UNIT_HP,
        FLAG_COUNT
    };
    static bool IsWindowBusy(EWindowFlag flag);
    static uint32_t GetWaitingCount();

protected:
    // counterStart: -1 waits one preparation before filling, 0 draws on the
    // preparation after the filling one; NO_COUNTER draws in the filling one.
    static constexpr int32_t NO_COUNTER = 1000;
    CHUDRenderTask(MWin* window, MWin* baseWindow, const char* textureName, EWindowFlag flag,
                   int32_t counterStart);

    // Sets the window from the task's data. Main thread.
    virtual void FillWindow() = 0;
    // Right after FillWindow. Main thread.
    virtual void AfterFill() {}
    // Once the window's half is over and the texture was drawn. Main thread.
    virtual void OnDrawn() {}

    // Null once the window is deleted. Main thread.
    MWin* GetHUDWindow() const { return m_HUDWindow.Get(); }

private:
    bool PrepareWindow() final;
    void AfterRender() final;
    void OnWindowHalfFinished(bool rendered) final;
    void OnComplete() final;
    void ReleaseWindow();
    void StopWaiting();

    CMWinHandle m_HUDWindow;
    EWindowFlag m_Flag;
    int32_t m_PassCounter;
    bool m_Filled = false;              // main thread
    bool m_Waiting = false;             // counted in the waiting tasks; main thread
    std::atomic<bool> m_HoldsWindow{false};
};

class CRenderCityHUDTextureTask final : public CHUDRenderTask
{
public:
    // The texture at the window's size; the task holds the city until it
    // ends or ReleaseCities lets it go.
    CRenderCityHUDTextureTask(CCityHUDWnd* window, CCity* city, const char* textureName);
    ~CRenderCityHUDTextureTask() override;

    // Every city task still alive lets its city go, for the world's clearing:
    // a city a task kept past it would be destroyed later, after the
    // definitions its buildings and units hold. Such a task fills nothing.
    // Main thread.
    static void ReleaseCities();
    // True while a task of the city for that texture waits to fill the
    // window: it will show the city as it is then. Any thread.
    static bool IsWaitingToFill(const CCity* city, const std::string& textureName);

private:
    void FillWindow() override;
    void OnDrawn() override;
    // The city with a reference for the caller, or null once let go;
    // filling also marks the task as having filled its window.
    CCity* HoldCity(bool filling);

    // One reference; null once let go. Read and written under the tasks'
    // list lock: the drawing thread fills and ends the task while the main
    // thread may let the city go early (the last release may then come on
    // the drawing thread).
    CCity* m_City;
    bool m_Filling = false;   // under the tasks' list lock
};

class CRenderStackedUnitHUDTextureTask final : public CHUDRenderTask
{
public:
    // The player is borrowed: players live as long as the world.
    CRenderStackedUnitHUDTextureTask(CStackedUnitHudWnd* window, uint32_t unitCount, CPlayer* player,
                                     const char* textureName);

private:
    void FillWindow() override;

    uint32_t m_UnitCount;
    CPlayer* m_Player;
};

class CRenderImmobilizedUnitHUDTextureTask final : public CHUDRenderTask
{
public:
    CRenderImmobilizedUnitHUDTextureTask(CStackedUnitHudWnd* window, const char* textureName);

private:
    void FillWindow() override;

};

class CRenderUnitHPHUDTextureTask final : public CHUDRenderTask
{
public:
    // The texture at the unit's bar width by the window's height. The task
    // holds the unit, which may leave the battle before its turn comes.
    CRenderUnitHPHUDTextureTask(CUnitHPHUDWnd* window, CTacticalUnit* unit, const char* textureName);
    ~CRenderUnitHPHUDTextureTask() override;

private:
    void FillWindow() override;

    CTacticalUnit* m_Unit;   // one reference
};

class CRenderCombatTextTextureTask final : public CHUDRenderTask
{
public:
    CRenderCombatTextTextureTask(CTacticalHudWnd* window, const char* text, const char* textureName);

private:
    void FillWindow() override;

    std::string m_Text;
};

class CRenderTileYieldHUDTextureTask final : public CHUDRenderTask
{
public:
    // The texture is asked for once the window is filled, at its size then.
    CRenderTileYieldHUDTextureTask(CTileYieldHUDWnd* window, const HUDYieldMap& yields, const char* textureName);

private:
    void FillWindow() override;
    void AfterFill() override;

    HUDYieldMap m_Yields;
};
