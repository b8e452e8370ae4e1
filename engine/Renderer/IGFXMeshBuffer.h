#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

// A block of bytes a mesh operation hands out: a vertex remap, a bone-
// combination table (GFXBoneCombination records), the hits of a ray test
// (GFXIntersectInfo records).
class IGFXMeshBuffer : public ICoreUnknown
{
public:
    // Valid while the buffer lives; null when it holds nothing.
    virtual void* GetBufferPointer() = 0;
    // Bytes; 0 when it holds nothing.
    virtual uint32_t GetBufferSize() const = 0;
};
