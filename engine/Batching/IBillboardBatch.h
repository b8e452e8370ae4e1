#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

// The adding side of a billboard batch (id 108, 'l'), reached through
// QueryInterface on any batch; the counting is the batch's own.
class IBillboardBatch : public ICoreUnknown
{
public:
    // Refused (nothing added) while the batch is updated, persistent or
    // without a scene, and for a null position. A null size, shade or
    // fourth value stands for 1, 1, 1 and 0. A full batch passes the
    // billboard down its overflow chain.
    virtual void AddBillboard(const float* width, const float* height, const float* shade, const float* fourth,
                              const float position[3]) = 0;
    // Copied and passed down the chain; used from the next Initialize or
    // effect set-up.
    virtual void SetTextureName(const char* name) = 0;
    virtual void SetEffectName(const char* name) = 0;
    // Non-zero: the texture is one another part renders into, looked up
    // among the generated textures instead of loaded from a file.
    virtual void SetUseUnmanagedTexture(int32_t unmanaged) = 0;
    // Non-zero: Render draws nothing and succeeds.
    virtual void SetRenderDisabled(int32_t disabled) = 0;
};
