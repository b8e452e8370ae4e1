#pragma once

// The game's hold on the live scene-node registry and the draw manager's
// per-game data: at the end of every turn the nodes nobody holds go; when
// the world empties itself between games every node leaves the registry
// (those still held elsewhere live on, detached), the decal batches and the
// decals' shared index buffers are emptied and the draw manager forgets
// what the game gave it. The walks run where the draw tasks run
// (SceneNodeRegistryTask.h).
//
// Threads: the game thread; installed and removed outside a world clear.

// Hears the world's clear from now on; a second install changes nothing.
void InstallSceneGraphicsCleanups();
void RemoveSceneGraphicsCleanups();
// The turn flow's end-of-turn step: the cloth map's empty icon sets are
// pruned, then the nodes only the registry holds go.
void RunSceneGraphicsTurnCleanup();
