#pragma once

#include <cstdint>

// The cheat and debug commands of the world map: resources, levels, items,
// clones, owners, relations, the whole map revealed, winning or losing at
// once and a few diagnostic reports. They act only when the program was
// started with the switch "CHEAT"; every command logs
// "CHEAT KEY COMBO <n> PRESSED" once it passes that guard.
//
// The subject of a command is the local player's selected unit on the world
// map's sector mapper, or the city of its selected improvement; the subject
// player is that unit's owner, else the local player. A command whose
// subject or objects are missing does nothing. Commands 5, 31, 36 and 37
// post a cheat event, which the cheat listener applies at the next event
// delivery; the others act at once.
//
// The key table that binds Ctrl/Shift letters to these numbers belongs to
// the world-map view; the developer programs call RunCheatCommand.
//
// Threads: game thread only.

constexpr int32_t CHEAT_COMMAND_FIRST = 1;
constexpr int32_t CHEAT_COMMAND_LAST = 44;

// Called by the key-map manager (command -1 once at registration, which the
// guard's range test ends). 1 when the command acted; 0 when the switch is
// off, pressed is not 1, the command is unknown or has nothing to act on.
// During a save's write the command waits for the write's end and 1 is
// answered (KeyCommandPass.h).
int32_t Main3DMapCheatKeyHandler(void* userData, int32_t command, int32_t pressed);

// The same in the key-map manager's callback form (KeyMapManager.h).
int Main3DMapCheatKeysCallback(void* userData, int32_t command, intptr_t pressed);

// The command as a press of its key.
int32_t RunCheatCommand(int32_t command);

// The two debug switches that commands 35 and 39 invert; off at start, kept
// for the run of the program. The improvement switch lets the players'
// lists of buildable improvements show every type; the unit-type switch
// lifts the limits on limited unit types.
bool IsCheatImprovementSwitchOn();
bool IsCheatUnitTypeSwitchOn();
