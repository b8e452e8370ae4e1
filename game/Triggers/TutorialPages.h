#pragma once

#include <cstdint>

class CBasicGameObject;

// When a tutorial page opens: at most once per player, only with the
// tutorial option on, only for the local player. The seen marks live in the
// player's list of first-time events ("TUTORIAL_TRIGGER_" and the trigger
// name), which the player's saved game carries, so a loaded game does not
// show a lesson again.
//
// Threads: game thread only.

// The preferences option that switches tutorial pages on.
constexpr int32_t TUTORIAL_PAGES_OPTION = 28;

// Whether the local player has seen the trigger's tutorial; 1 when there is
// no world or no local player (nothing to show it to).
int32_t IsTutorialTriggerSeen(const char* trigger);
// Marks the trigger's tutorial seen for the local player; nothing without a
// world or a local player.
void MarkTutorialTriggerSeen(const char* trigger);

// Offers the tutorial of the trigger name (exact letter case) to the player
// (-1: no player named, the local player's game) about the object (may be
// null). Nothing, and 0, in the tutorial campaign, with option 28 off or
// absent, for a player that is not the local one, for a
// trigger seen already or one no tutorial names. Otherwise the trigger is
// marked seen, the lore book opens on the tutorial's page and, when the
// tutorial has a report line and an object is given, a turn report is
// posted at the object's tile; 1.
int32_t OpenTutorialPage(const char* trigger, int32_t playerIndex, CBasicGameObject* subject);
