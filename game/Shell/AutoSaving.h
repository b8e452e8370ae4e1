#pragma once

#include <cstdint>

// The autosave at the end of a turn, before the computer players move.
// A standard game saves when the option "AutoSave" (8) is on and at least
// "AutoSaveTurns" (9) turns passed since the last autosave, through the
// manager's autosave (the old one kept as the previous autosave); a
// campaign saves at every end of turn whatever the options say, under its
// own names (AutoSaveCampaignGame). A machine that joined a networked game
// without hosting it never autosaves. Every save goes through the manager's
// crash-safe steps.
//
// Threads: the computer-player thread (the game thread with inline turns).
// A due save is written under the save write hold (SaveWriteHold.h) and the
// world's save and turn locks: meanwhile the game thread's frames draw but
// deliver no event and leave the world as it is; they catch up after.

constexpr int32_t OPTION_AUTOSAVE = 8;
constexpr int32_t OPTION_AUTOSAVE_TURNS = 9;

// 1 when a save was written; 0 when none was due (nothing logged) or the
// save failed (the manager logged it). When a save is due the world's last
// autosave turn becomes the current turn, whether it succeeds or not, and
// "AutoSaving - Begin" and "AutoSaving - Complete" frame it in the log.
int AutoSaving();
