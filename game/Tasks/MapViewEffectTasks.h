#pragma once

#include "engine/DrawManagerTask.h"

#include <cstdint>

// The map views' effect set-up and cloth-map switches, queued behind the
// effect engine's own tasks so that they follow the engine's start. The
// map editor's wait in the queue, attempted every pass, until its view
// exists.
//
// Threads: queued by the views on the main thread; performed by the
// draw-task pass.

// The main map view's DXSAS effects.
class CMainMapInitDXSASEffectsTask : public CDrawManagerTask
{
public:
    const char* GetTaskName() const override { return "MainMapInitDXSASEffectsTask"; }
    bool PerformTask() override;
};

// The tactical map view's DXSAS effects; done at once, with or without a
// view (a battle closed before the task ran has nothing left to set up).
class CTacticalMapInitDXSASEffectsTask : public CDrawManagerTask
{
public:
    const char* GetTaskName() const override { return "TacticalMapInitDXSASEffectsTask"; }
    bool PerformTask() override;
};

// The cloth-map mode (0 or 1) applied to the world map: the terrain's draw
// variants, then the cloth-map look of the map's objects.
class CMainMapUpdateClothMapModeTask : public CDrawManagerTask
{
public:
    explicit CMainMapUpdateClothMapModeTask(int32_t mode) : m_Mode(mode) {}

    const char* GetTaskName() const override { return "MainMapInitClothMapModeTask"; }
    bool PerformTask() override;
    int32_t GetMode() const { return m_Mode; }

private:
    int32_t m_Mode;
};

// The map editor view's DXSAS effects.
class CMapEditorInitDXSASEffectsTask : public CDrawManagerTask
{
public:
    const char* GetTaskName() const override { return "MapEditorInitDXSASEffectsTask"; }
    bool PerformTask() override;
};

// The tile-design editor view's DXSAS post effects (bloom and HDR
// lighting), queued right after the view makes its graphics: the view's
// InitDXSASEffects (CurrentTileEditorView), or else the open editor's
// effects (GetTileEditorViewEffects); it waits while there is neither.
class CTileEditorInitDXSASEffectsTask : public CDrawManagerTask
{
public:
    const char* GetTaskName() const override { return "TileEditorInitDXSASEffectsTask"; }
    bool PerformTask() override;
};

// The map editor view's cloth-map mode.
class CMapEditorUpdateClothMapModeTask : public CDrawManagerTask
{
public:
    explicit CMapEditorUpdateClothMapModeTask(int32_t mode) : m_Mode(mode) {}

    const char* GetTaskName() const override { return "MapEditorInitClothMapModeTask"; }
    bool PerformTask() override;
    int32_t GetMode() const { return m_Mode; }

private:
    int32_t m_Mode;
};
