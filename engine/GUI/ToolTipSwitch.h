#pragma once

// The game's "EnableToolTips" preference as the controls consult it before
// passing a hover message (0x8500) on to their parents. On until the shell
// reads the preference.
//
// Threads: set by the shell at start-up and by the options screen, read by
// the controls; all on the main thread.
bool AreGuiToolTipsEnabled();
void SetGuiToolTipsEnabled(bool enabled);
