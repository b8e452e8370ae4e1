#pragma once

#include <cstdint>

// The steps of the tutorial campaign. Each of steps 0 to 11 shows its
// objective in the main game screen's status line and the adviser's message
// (title, text, picture, and the help page its link opens; step 7 has no
// link), all texts from the string table "Tutorial". Steps 8, 10 and 11 also
// point at a place of the tutorial map with a turn-report entry; 10 and 11
// uncover that place for the local player, and 10 clears its environment.
// Any other step hides the status line and shows nothing.
//
// The world calls it when the phases the local player reached give a new
// step (CWorld::OnTutorialPhase); the main game screen calls it again to
// show the current step anew.
//
// Threads: game thread only.

constexpr int32_t TUTORIAL_STEP_COUNT = 12;

void ShowTutorialStep(int32_t step);
