// The scene's ray tests: boxes only, each node tested in its own space.

#include "engine/Scene.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/SceneNode.h"

#include <cmath>

namespace
{
// The ray carried into the node's space by the inverse of its world
// matrix; false when that matrix is singular (the node is missed).
bool RayInNodeSpace(CSceneNode* node, const GFXVector3& origin, const GFXVector3& direction, GFXVector3& localOrigin,
                    GFXVector3& localDirection)
{
    GFXMatrix world;
    GFXMatrix inverse;
    node->GetWorldMatrix(&world);
    if (!GFXMatrixInverse(&inverse, world)) {
        return false;
    }
    localOrigin = TransformCoord(origin, inverse);
    const SVector3 turned = TransformNormal(inverse.m, SVector3{direction.x, direction.y, direction.z});
    const float length = std::sqrt(turned.x * turned.x + turned.y * turned.y + turned.z * turned.z);
    // A zero direction stays zero, as the normalisation of D3DX leaves it.
    const float scale = length > 0.0f ? 1.0f / length : 0.0f;
    localDirection = {turned.x * scale, turned.y * scale, turned.z * scale};
    return true;
}
} // namespace

int32_t CScene::PickNodes(GFXVector3 origin, GFXVector3 direction, std::vector<CSceneNode*>& nodes)
{
    return PickWalk(m_Root, origin, direction, nodes);
}

int32_t CScene::PickWalk(CSceneNode* node, const GFXVector3& origin, const GFXVector3& direction,
                         std::vector<CSceneNode*>& nodes)
{
    if (node == nullptr || node->IsHidden()) {
        return 0;
    }
    int32_t count = 0;
    // The root is never a hit of its own: it holds the whole scene.
    if (node->GetParent() != nullptr) {
        GFXVector3 localOrigin;
        GFXVector3 localDirection;
        if (!RayInNodeSpace(node, origin, direction, localOrigin, localDirection) ||
            !node->GetBoundingBox(nullptr)->IntersectsRay(localOrigin, localDirection)) {
            return 0;
        }
        nodes.push_back(node);
        count = 1;
    }
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        count += PickWalk(node->GetChild(i), origin, direction, nodes);
    }
    return count;
}

bool CScene::IntersectNode(GFXVector3 origin, GFXVector3 direction, CSceneNode* node, std::vector<GFXVector3>& points)
{
    if (node == nullptr || node->IsHidden()) {
        return false;
    }
    GFXVector3 localOrigin;
    GFXVector3 localDirection;
    if (!RayInNodeSpace(node, origin, direction, localOrigin, localDirection)) {
        return true;
    }
    node->GetBoundingBox(nullptr)->GetRayIntersections(localOrigin, localDirection, points);
    GFXMatrix world;
    node->GetWorldMatrix(&world);
    for (GFXVector3& point : points) {
        point = TransformCoord(point, world);
    }
    return true;
}
