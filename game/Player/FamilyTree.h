#pragma once

class CDynasty;
class CFamilyTreeNode;
class CSceneNode;
class CWorld;

// Builds the family tree of a dynasty for the kingdom window: one node per
// member of the head's line (the head, then its descendants), each reused
// from the node list when the tree was shown before (given the member's
// spouse when it had none and hung in the scene again) or made with its
// graphics under parent (the scene's root for null). The extents are then
// computed from the head's node and the tree laid out from (0, 0).
//
// The head's node with a reference for the caller, whose camera is sized by
// its half extent; null for a dynasty without a head.
//
// Threads: the game thread.
CFamilyTreeNode* BuildFamilyTree(const CWorld& world, const CDynasty& dynasty, CSceneNode* parent);
