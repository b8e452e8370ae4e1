#pragma once

class CPlayer;

// The per-frame update of one player (its movement and orders), which the
// world's UpdatePlayers calls in its fixed order. The player part installs
// it; without one the update does nothing.
using PlayerFrameUpdateFn = void (*)(CPlayer& player, float frameTime);

// Null puts the no-op back.
void SetPlayerFrameUpdate(PlayerFrameUpdateFn update);
// Calls the installed update.
void RunPlayerFrameUpdate(CPlayer& player, float frameTime);
