#pragma once

#include "platform/os/HResult.h"

class CImage;

namespace platform
{
class IGfxBaseTexture;
class IGfxDevice;
class IGfxSurface;
} // namespace platform

// Moves CPU images (engine/Renderer/Image) into and out of device textures
// and surfaces through the device's locks. Resources the CPU cannot lock
// (render targets and other default-pool objects without DYNAMIC) go through
// a system-memory copy: UpdateTexture / UpdateSurface on the way in,
// GetRenderTargetData on the way out.
//
// The image must match the resource: same kind, format and size, and at
// least as many levels (extra image levels are ignored). E_FAIL on a
// mismatch or a refused lock; the device's result otherwise.
//
// Threads: the graphics thread.
HRESULT UploadImageToTexture(platform::IGfxDevice* device, platform::IGfxBaseTexture* texture, const CImage& image);
// image is replaced by the texture's kind, format, size and every level.
HRESULT ReadTextureToImage(platform::IGfxDevice* device, platform::IGfxBaseTexture* texture, CImage& image);
HRESULT UploadImageToSurface(platform::IGfxDevice* device, platform::IGfxSurface* surface, const CImage& image);
// image becomes a one-level 2D image of the surface.
HRESULT ReadSurfaceToImage(platform::IGfxDevice* device, platform::IGfxSurface* surface, CImage& image);
