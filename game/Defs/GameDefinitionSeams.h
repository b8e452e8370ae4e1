#pragma once

// Installs the answers of the loaded definitions (unit types and what units
// read of items, sound packs, groupings and formations) behind the unit's
// definition seam (SetUnitDefinitions) and the improvement types' art seam,
// so that units read the real definitions. The game start calls Install
// once definitions are loaded; Uninstall restores the defaults (nothing
// found) before they are unloaded. Both are idempotent.
//
// Threads: the game thread, while no unit asks.
void InstallGameDefinitionSeams();
void UninstallGameDefinitionSeams();
