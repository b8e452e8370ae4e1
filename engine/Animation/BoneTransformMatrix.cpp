/*
 * Builds the matrix in place: rotation first, then optional scale on its rows, then translation in
 * the last row.
 */
#include "engine/Animation/BoneTransformMatrix.h"

#include "engine/Core/Quaternion.h"
#include "engine/Renderer/GFXMath.h"

void BoneTransformToMatrix(const SBoneTransform& transform, bool withScale, GFXMatrix& out)
{
    const SQuaternion rotation{transform.rotation.x, transform.rotation.y, transform.rotation.z,
                               transform.rotation.w};
    SetRotationQuaternionMatrix(out.m, NormalizeQuaternion(rotation));
    if (withScale) {
        const float scale[3] = {transform.scale.x, transform.scale.y, transform.scale.z};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Scaling whole rows applies the scale before the rotation for row vectors: scale
                // (2, 1, 1) doubles m[0] to m[2] only.
                out.m[row * 4 + column] *= scale[row];
            }
        }
    }
    out.m[12] = transform.translation.x;
    out.m[13] = transform.translation.y;
    out.m[14] = transform.translation.z;
    out.m[15] = 1.0f;
}
