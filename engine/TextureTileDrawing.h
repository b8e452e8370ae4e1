#pragma once

#include "platform/os/HResult.h"

#include <cstdint>

class CIndexBufferWrapper;
class CTextureWrapper;
class CVertexBufferWrapper;

// Draws the tile strip of an image state from the buffers its
// CalcPrimitives filled: one indexed triangle strip in screen space through
// the draw manager's screen-space effect, without depth writes (the depth
// write state is put back after), textured by texture and, when given,
// masked by mask. Does nothing and returns E_FAIL while the shared tile
// layout or a buffer is not loaded yet (a deferred load: try again next
// frame), without a draw manager or renderer, or for 0 primitives;
// otherwise the draw's result. in3D draws with the 3D screen-space
// techniques (a window tree shown in the 3D scene). Graphics thread.
HRESULT DrawTextureTiles(CVertexBufferWrapper* vertexBuffer, CIndexBufferWrapper* indexBuffer,
                         uint32_t primitiveCount, CTextureWrapper* texture, CTextureWrapper* mask,
                         bool in3D = false);
