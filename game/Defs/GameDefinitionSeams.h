#pragma once

// Installs the answers of the loaded definitions (resource types, unit
// types, factions) behind the player's and the unit's definition seams
// (SetPlayerDefinitions, SetUnitDefinitions), so that players and units read
// the real definitions. The game start calls Install once definitions are
// loaded; Uninstall restores the defaults (nothing found) before they are
// unloaded. Both are idempotent.
//
// Threads: the game thread, while no player or unit asks.
void InstallGameDefinitionSeams();
void UninstallGameDefinitionSeams();
