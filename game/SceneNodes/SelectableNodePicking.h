#pragma once

#include "engine/Renderer/GFXMath.h"

#include <cstdint>

class CSceneNode;
class IScene;

// The pickable node nearest along a ray: the node (one reference for the
// caller, or null), the kind and id of the game object it draws (-1 when
// unbound) and the hit's distance from the ray's origin in world units.
struct SSelectableNodePick
{
    CSceneNode* node = nullptr;
    int32_t objectKind = -1;
    int32_t objectId = -1;
    float distance = 0.0f;
};

// A further transform of a candidate's world matrix before the ray is taken
// into its space (the tactical view puts in its animated model's own);
// nothing by default.
using SelectablePickTransform = void (*)(CSceneNode* node, GFXMatrix& world);

// The farthest a hit may be and still count, in world units.
constexpr float SELECTABLE_PICK_MAX_DISTANCE = 9999999.0f;

// How the map views pick: the scene's nodes whose bounds the world-space
// ray meets, of them those answering the selectable interface, each asked
// for its hits with the ray in its own space; the candidate with the
// nearest hit of its own wins, and of two hits at one distance the one
// found first (the scene's order) stays. Distances are measured in world
// units, so graphics of different scales compare fairly. false, out
// untouched, when nothing pickable was hit.
//
// Threads: the thread that owns the scene.
bool PickSelectableNode(IScene& scene, const GFXVector3& origin, const GFXVector3& direction,
                        SSelectableNodePick& out, SelectablePickTransform transform = nullptr);
