#pragma once

#include "engine/Core/Process.h"

#include <cstdint>

// Starts the map editor's map once its window is ready and shown and the
// game data are loaded, no earlier than the second such update. Input is
// blocked while it waits and freed when the map starts (or the process is
// killed). The map editor window is reached through the presentation.
//
// Threads: the game thread (the shell's process manager).
class CCreateMapEditorWorldProcess : public CProcess
{
public:
    // Prepares the map editor window first.
    CCreateMapEditorWorldProcess();

    // The map editor window's preparation of a new map.
    void OnInitialize() override;
    void OnUpdate(uint32_t elapsedMs) override;
    // Frees input as well, so that an editor start given up leaves no
    // blocked window behind.
    void Kill() override;

    uint32_t GetFrameCounter() const { return m_FrameCounter; }

private:
    uint32_t m_FrameCounter = 0;
};

// One CCreateMapEditorWorldProcess added to the shell's processes. 1 when
// added; 0 without the shell.
int StartCreateMapEditorWorldProcess();
