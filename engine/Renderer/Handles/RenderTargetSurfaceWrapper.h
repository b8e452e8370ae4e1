#pragma once

#include "engine/Renderer/Handles/SurfaceWrapper.h"

// The handle of a render target: always in the default pool, so dropped at
// every loss and made again, from the stored size, format and multisampling,
// after every reset.
class CRenderTargetSurfaceWrapper : public CSurfaceWrapper
{
public:
    HRESULT OnDeviceReset() override;
    HRESULT OnDeviceLost() override;
    void ReleaseResource() override;
    HRESULT CreateResource() override;
};
