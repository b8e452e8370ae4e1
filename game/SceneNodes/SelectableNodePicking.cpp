/*
 * Finds the nearest selectable node along a ray by narrowing the scene's bounds hits down to
 * geometry hits. Each candidate's world matrix, altered by the optional transform, is inverted to
 * take the ray into the node's space, and the hits it reports are brought back to world units for
 * comparison. The winner is held by a reference that passes to the caller through out.
 */
#include "game/SceneNodes/SelectableNodePicking.h"

#include "engine/BoundingBox.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/SelectableObjectNode.h"

#include <cmath>
#include <vector>

bool PickSelectableNode(IScene& scene, const GFXVector3& origin, const GFXVector3& direction,
                        SSelectableNodePick& out, SelectablePickTransform transform)
{
    std::vector<CSceneNode*> candidates;
    scene.PickNodes(origin, direction, candidates);
    float best = SELECTABLE_PICK_MAX_DISTANCE;
    CSceneNode* bestNode = nullptr;
    CSelectableObjectNode* bestFace = nullptr;
    // One list for every candidate, as the graphics append to what they are
    // given; each candidate is judged only by the hits it added.
    std::vector<SRayHit> hits;
    for (CSceneNode* candidate : candidates) {
        void* face = nullptr;
        if (!candidate->QueryInterface(IID_SELECTABLE_OBJECT_NODE, &face) || face == nullptr) {
            continue;
        }
        auto* selectable = static_cast<CSelectableObjectNode*>(face);
        GFXMatrix world;
        candidate->GetWorldMatrix(&world);
        if (transform != nullptr) {
            transform(candidate, world);
        }
        GFXMatrix inverse;
        // A matrix that cannot be inverted gives the candidate no hits, but the reference from its
        // interface query is still released below.
        if (GFXMatrixInverse(&inverse, world)) {
            const GFXVector3 localOrigin = TransformCoord(origin, inverse);
            // Normalising drops the matrix's scale, so local distances do not compare between
            // nodes: under a uniform scale of 2, a hit 5 units along the local ray lies 10 world
            // units away.
            const GFXVector3 localDirection = GFXVec3Normalize(GFXVec3TransformNormal(direction, inverse));
            const size_t before = hits.size();
            selectable->IntersectRay(localOrigin, localDirection, hits);
            for (size_t index = before; index < hits.size(); ++index) {
                const GFXVector3 point = TransformCoord(GFXVector3{hits[index].x, hits[index].y, hits[index].z}, world);
                const float distance = GFXVec3Length(GFXVec3Subtract(point, origin));
                if (distance < best) {
                    best = distance;
                    // The held reference moves only when the winner changes; a nearer hit on the
                    // same candidate just lowers best.
                    if (bestNode != candidate) {
                        if (bestNode != nullptr) {
                            bestNode->Release();
                        }
                        bestNode = candidate;
                        bestNode->AddRef();
                    }
                    bestFace = selectable;
                }
            }
        }
        // The interface's reference is the candidate's own.
        candidate->Release();
    }
    if (bestNode == nullptr) {
        return false;
    }
    out.node = bestNode;
    out.objectKind = bestFace->GetObjectKind();
    out.objectId = bestFace->GetObjectID();
    out.distance = best;
    return true;
}
