#pragma once

class CWorld;

// Installs the world's answers to the interface the engine's objects, a
// layer below the world, ask through (IGameObjectPlayerQueries).
// CreateWorldObject installs them and DestroyWorldObject removes them.
//
// Threads: game thread, while no computer-player thread runs.
void InstallWorldSeams(CWorld* world);
// Puts every seam's default back. Nothing when none is installed.
void RemoveWorldSeams();
