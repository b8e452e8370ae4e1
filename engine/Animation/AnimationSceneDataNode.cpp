/*
 * Copies a mesh node's sixteen-float matrix in and out by value, so callers keep their own
 * buffers.
 */
#include "engine/Animation/AnimationSceneDataNode.h"

#include <cstring>

void CAnimationSceneDataNode::GetMatrix(float* out16) const
{
    if (out16 != nullptr) {
        std::memcpy(out16, m_Matrix, sizeof(m_Matrix));
    }
}

void CAnimationSceneDataNode::SetMatrix(const float* matrix16)
{
    if (matrix16 != nullptr) {
        std::memcpy(m_Matrix, matrix16, sizeof(m_Matrix));
    }
}
