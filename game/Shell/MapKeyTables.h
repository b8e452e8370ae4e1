#pragma once

struct SKeyBinding;

// The world map's key sets as the world map view registers them: each a
// table of bindings (key code, modifiers 0x4000 Ctrl and 0x8000 Shift,
// command, event mask 1, state bits equal to the command) closed by the
// end row. Letters and digits are their virtual-key codes, the named keys
// the shell's codes (Escape 0x100 .. Shift 0x11D).

// "Main3DMapKeys": 50 bindings, for Main3DMapKeyHandler.
const SKeyBinding* GetMain3DMapKeys();
// "Main3DMapCheatKeys": 41 Ctrl, Shift and Ctrl+Shift letters, for
// Main3DMapCheatKeyHandler (CheatCommands.h).
const SKeyBinding* GetMain3DMapCheatKeys();
// "UnitKeys" (14), "CityKeys" (4), "ImprovementKeys" (1) and
// "CityBuildModeKeys" (1), for the object key handlers (ObjectKeyHandlers.h).
const SKeyBinding* GetUnitKeys();
const SKeyBinding* GetCityKeys();
const SKeyBinding* GetImprovementKeys();
const SKeyBinding* GetCityBuildModeKeys();
// "CreateSovereignWndKeys" (3): the sovereign creator's developer switches
// Ctrl+I (1), Ctrl+U (0) and Ctrl+P (2), for OnCreateSovereignKey; unlike
// the world map's rows these hold no state bits.
const SKeyBinding* GetCreateSovereignWndKeys();
