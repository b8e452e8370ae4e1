#pragma once

#include "platform/os/HResult.h"

class CScene;
class CTextureWrapper;

// Draws a whole scene once into a texture and filters its mip levels, so
// the result is used like any loaded texture (a tile design's shadow is
// made this way, then saved). With *texture null a new blank A8R8G8B8
// texture of width x height is made and stored there (the caller owns that
// reference, and keeps it even when a later step fails); otherwise the
// texture held is drawn into again at its own size.
// E_INVALIDARG for a null texture pointer or scene, before anything is made.
// Graphics thread only: draw-manager tasks call it.
HRESULT CreateTextureFromScene(CTextureWrapper** texture, CScene* scene, int width, int height);
