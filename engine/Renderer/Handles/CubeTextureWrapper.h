#pragma once

#include "engine/Renderer/Handles/TextureWrapper.h"

// The handle of a cube texture (the description's width is the edge
// length). It lives in the default pool: dropped at every loss, made again
// after the reset whatever the recreate flag says.
class CCubeTextureWrapper : public CTextureWrapper
{
public:
    void ResetDescription() override;
    void Unload() override;
    HRESULT OnDeviceReset() override;
    HRESULT OnDeviceLost() override;
    void ReleaseResource() override;
    HRESULT CreateResource() override;
};
