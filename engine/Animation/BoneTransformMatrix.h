#pragma once

#include "engine/Animation/AnimationTypes.h"

struct GFXMatrix;

// A bone transform as a row-vector matrix: rows 0-2 the rotation of its
// quaternion (scaled per axis when withScale), row 3 its translation. Both
// the skinning palettes and the bone matrices of attachments use it, so a
// vertex skinned by a palette and a prop carried by the same bone move
// alike.
void BoneTransformToMatrix(const SBoneTransform& transform, bool withScale, GFXMatrix& out);
