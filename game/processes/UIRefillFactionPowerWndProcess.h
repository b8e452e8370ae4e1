#pragma once

#include "engine/Core/Process.h"

// Refills the faction power panel of the main game window once, on the
// shell's next process pass (IGamePresentation::RefillFactionPowerWnd), then
// ends. At most one waits in the shell's list: the player code asks for a
// refill whenever what the panel shows changes, and many asks in one frame
// give one refill.
//
// Threads: the game thread (the shell's process manager).
class CUIRefillFactionPowerWndProcess : public CProcess
{
public:
    CUIRefillFactionPowerWndProcess();

    void OnInitialize() override;
};

// Adds a CUIRefillFactionPowerWndProcess unless one is in the shell's
// processes already (chains searched). Nothing without the shell. Any
// thread: from another thread the check and the add happen on the shell's
// next frame.
void StartRefillFactionPowerWndProcess();
