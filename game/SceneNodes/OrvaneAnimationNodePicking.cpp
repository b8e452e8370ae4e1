/*
 * Tests a picking ray against a model by carrying the ray into the model's own space, so no mesh
 * has to be moved.
 */
#include "game/SceneNodes/OrvaneAnimationNode.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/IMesh.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"

bool COrvaneAnimationNode::HitTestModel(const GFXVector3& origin, const GFXVector3& direction,
                                        std::vector<SMeshRayHit>& results)
{
    CAnimationHKBFileData* model = GetFileData();
    if (model == nullptr) {
        // The hits already in results count too: a list that came in filled gives true even
        // without a model.
        return !results.empty();
    }
    // Into the model's own space: the inverse of the node's placement.
    GFXMatrix local;
    GetLocalMatrix(&local);
    float inverse[16];
    if (!InvertMatrix(inverse, local.m)) {
        return !results.empty();
    }
    // The origin is a point and takes the translation as well; the direction does not, and it is
    // not normalised again.
    const SVector3 from = TransformCoord(inverse, SVector3{origin.x, origin.y, origin.z});
    const SVector3 along = TransformNormal(inverse, SVector3{direction.x, direction.y, direction.z});
    const float rayOrigin[3] = {from.x, from.y, from.z};
    const float rayDirection[3] = {along.x, along.y, along.z};
    for (uint32_t index = 0; index < model->GetMeshCount(); ++index) {
        SmartPtr<IMesh> mesh;
        mesh.Attach(model->GetMesh(index));
        if (mesh) {
            mesh->IntersectRay(rayOrigin, rayDirection, results);
        }
    }
    return !results.empty();
}
