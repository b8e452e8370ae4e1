#pragma once

#include <cstddef>

class CSceneNode;

// The live scene nodes: every registered node is held with one reference,
// so that a device loss reaches all of them (InvalidateSceneNodes before
// the reset, RestoreSceneNodes after it) and the graphics thread can let
// go of those nobody else holds any more (CollectUnusedSceneNodes).
//
// Threads: Register on any thread; the walks on the graphics thread, or on
// the main thread while it restores a lost device. One lock guards the list;
// no node's operation is called while it is held.

// Null and a node already registered are ignored.
void RegisterSceneNode(CSceneNode* node);
// Releases and forgets the nodes only the registry still holds (every node
// when forced). Returns the number let go.
size_t CollectUnusedSceneNodes(int force);
// Forgets every node: each is taken off its parent, lets go of its
// resources and loses the registry's reference (nodes held elsewhere live
// on, detached). Returns the number forgotten. The world's clear calls it
// once the game is gone.
size_t ReleaseSceneNodeRegistry();
// Each registered node's Invalidate, in the order they were registered.
void InvalidateSceneNodes();
// Each registered node's Restore, in the order they were registered.
void RestoreSceneNodes();
size_t GetRegisteredSceneNodeCount();
