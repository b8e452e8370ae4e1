#pragma once

#include "engine/Core/ICoreUnknown.h"

namespace platform
{
class IGfxVertexDeclaration;
} // namespace platform

// An input layout's device-specific face, answered for GFXIID_INPUT_LAYOUT9.
class IGFXInputLayout9 : public ICoreUnknown
{
public:
    // With a reference for the caller, or null.
    virtual platform::IGfxVertexDeclaration* GetD3DVertexDeclaration() = 0;
};
