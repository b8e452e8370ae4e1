#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// The commands that keys give the model (cheats, the selected object's
// keys) run inside the world's update pass (game/World/SaveWriteHold.h), as
// event delivery and the game update do: a command carried out half-way
// through the write of a save (the autosave on the computer-player thread)
// would leave the save with half of its change. While a save is written
// the command waits, queued in the order given, and the first game update
// after the write (GameUpdate, GameGlobals.h) carries it out. A command
// held for a world that has gone by then is dropped with a "WARNING: ".
//
// Threads: game thread only.

// The command's answer when it ran now; 1 when it was held (the key was
// taken and the command will run).
int32_t RunKeyCommandInWorldPass(std::function<int32_t()> command);

// Carries out the held commands, oldest first, inside one pass. The number
// carried out; 0 while a save is still written.
int32_t RunHeldKeyCommands();

// How many commands wait.
size_t GetHeldKeyCommandCount();
