#pragma once

#include "engine/Core/Process.h"

#include <cstdint>

// The three processes a map view adds at the end of its InitMapGfx: each
// asks its view to finish its map graphics (FinishInitMapGfx) every frame
// until it succeeds, then ends. A view that does not exist ends it at once.
// The world map view cannot finish before every terrain graphic of its grid
// has, so its process outlives the terrains' finishing processes.
//
// Threads: the game thread (the shell's process manager).

// The world map view; once it has finished, the world lets go of the image
// its map was read from.
class CFinishInitMapGfxProcess : public CProcess
{
public:
    CFinishInitMapGfxProcess();
    void OnUpdate(uint32_t elapsedMs) override;
};

// The tactical map view.
class CFinishInitTacticalMapGfxProcess : public CProcess
{
public:
    CFinishInitTacticalMapGfxProcess();
    void OnUpdate(uint32_t elapsedMs) override;
};

// The map editor's view.
class CFinishMapEditorInitMapGfxProcess : public CProcess
{
public:
    CFinishMapEditorInitMapGfxProcess();
    void OnUpdate(uint32_t elapsedMs) override;
};
