#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

// The adding side of a quad batch (id 107, 'k'), reached through
// QueryInterface on any batch; the counting is the batch's own.
class IQuadBatch : public ICoreUnknown
{
public:
    // 1 when this batch or its overflow chain took the quad; 0 when it is
    // refused (updated, persistent, without a scene, a null matrix) or no
    // overflow batch could be made. A null colour stands for opaque white.
    virtual int32_t AddQuad(const float matrix[16], const float colour[4], float saturation) = 0;
    // Copied and passed down the chain; used from the next effect set-up.
    virtual void SetTextureName(const char* name) = 0;
    virtual void SetEffectName(const char* name) = 0;
    // Zero draws the quads in the order they were added.
    virtual void SetSortInstances(int32_t sort) = 0;
};
