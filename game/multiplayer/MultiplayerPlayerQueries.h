#pragma once

class CPlayer;

// The world's and the players' question to the multiplayer client: true when
// a client exists and lists the player neither as its own nor as a
// connected player of the game (a human whose connection was lost). False
// without a client.
//
// Threads: the game thread.
bool IsPlayerDisconnected(const CPlayer* player);
