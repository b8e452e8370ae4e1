#pragma once

#include "engine/Core/Process.h"

#include <cstdint>

// Starts the tile editor once its window exists (shown or not) and the game
// data are loaded, no earlier than the second such update. Input is blocked
// while it waits and freed when the editor starts (or the process is
// killed). The tile editor window is reached through the presentation.
//
// Threads: the game thread (the shell's process manager).
class CStartUpTileEditorProcess : public CProcess
{
public:
    CStartUpTileEditorProcess();

    void OnUpdate(uint32_t elapsedMs) override;
    void Kill() override;

    uint32_t GetFrameCounter() const { return m_FrameCounter; }

private:
    uint32_t m_FrameCounter = 0;
};

// One CStartUpTileEditorProcess added to the shell's processes (popup kind
// 32 opens the tile editor this way). 1 when added; 0 without the shell.
int StartTileEditorProcess();
