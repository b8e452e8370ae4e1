#pragma once

#include <cstdint>
#include <vector>

class CDrawManagerNode;
class CSceneNode;
class IRenderContext;
struct CFrustum;

// Turns a scene-node tree into draw-manager nodes under parent, one pooled
// node per scene node drawn. Hidden nodes and, with a frustum, nodes whose
// box in world space lies outside it are skipped with their whole subtree.
// Every node visited is marked clean and initialised (with initArgument,
// borrowed) when it is not yet. Deferred nodes are also appended to
// collected (borrowed pointers) when it is given, for the back-to-front pass.
//
// Returns the number of draw nodes made; 0 for a null scene node, and for a
// null parent (a tree without a parent would go straight back to the pool).
// culled, when given, grows by the subtrees skipped by the frustum.
//
// Threads: the thread that builds the frame's tree; the pool locks itself.
int BuildDrawTree(CSceneNode* sceneNode, std::vector<CSceneNode*>* collected, CDrawManagerNode* parent,
                  IRenderContext* initArgument, const CFrustum* frustum, uint32_t* culled = nullptr);
