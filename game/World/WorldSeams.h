#pragma once

class CWorld;

// Installs the world's answers to the seams the object classes ask through
// (IGameObjectPlayerQueries, IWorldQueries, IMobileObjectWorld), so that
// players, cities, units and map objects see the real world. What the
// world's own data cannot answer yet keeps the neutral answer of the seam's
// default. CreateWorldObject installs them and DestroyWorldObject removes
// them.
//
// Threads: game thread, while no computer-player thread runs.
void InstallWorldSeams(CWorld* world);
// Puts every seam's default back. Nothing when none is installed.
void RemoveWorldSeams();
