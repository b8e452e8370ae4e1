#pragma once

// Installs the answers of the loaded definitions behind the improvement
// types' art seam and the unit types' animation-pack seam, so that
// improvements read the real art and unit types the real packs. The game start
// calls Install once definitions are loaded; Uninstall restores the default
// before they are unloaded. Both are idempotent.
//
// Threads: the game thread, while no improvement asks.
void InstallGameDefinitionSeams();
void UninstallGameDefinitionSeams();
