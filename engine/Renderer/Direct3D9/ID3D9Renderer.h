#pragma once

#include "engine/Core/ICoreUnknown.h"

// The renderer's device-specific face, answered for GFXIID_RENDERER9. It adds
// nothing: asking for it tells the caller that the renderer draws through
// the Direct3D-shaped device of platform/gfx.
class ID3D9Renderer : public ICoreUnknown
{
};
