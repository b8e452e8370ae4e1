#pragma once

#include "engine/Core/ICoreUnknown.h"

namespace platform
{
class IGfxIndexBuffer;
class IGfxVertexBuffer;
} // namespace platform

// A buffer object's device-specific face, answered for GFXIID_BUFFER9.
class IGFXBuffer9 : public ICoreUnknown
{
public:
    // With a reference for the caller; null for a buffer of the other type.
    virtual platform::IGfxVertexBuffer* GetD3DVertexBuffer() = 0;
    virtual platform::IGfxIndexBuffer* GetD3DIndexBuffer() = 0;
};
