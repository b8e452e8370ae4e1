#pragma once

class CWorld;

// Installs the world's answers to the two interfaces that layers below the
// world ask through: the engine's objects (IGameObjectPlayerQueries) and the
// mobile objects, which the map editor's own map also answers
// (IMobileObjectWorld). CreateWorldObject installs them and
// DestroyWorldObject removes them.
//
// Threads: game thread, while no computer-player thread runs.
void InstallWorldSeams(CWorld* world);
// Puts every seam's default back. Nothing when none is installed.
void RemoveWorldSeams();
