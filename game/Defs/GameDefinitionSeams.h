#pragma once

// Installs the answers of the loaded definitions behind the improvement
// types' art seam, so that improvements read the real art. The game start
// calls Install once definitions are loaded; Uninstall restores the default
// before they are unloaded. Both are idempotent.
//
// Threads: the game thread, while no improvement asks.
void InstallGameDefinitionSeams();
void UninstallGameDefinitionSeams();
