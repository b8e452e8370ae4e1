#pragma once

#include "engine/Renderer/Handles/SurfaceWrapper.h"

// The handle of a depth-stencil surface: made from the stored parameters,
// or, with the device-surface flag, the device's own depth-stencil surface
// taken as it is. Dropped at every loss and taken or made again after the reset.
class CDepthStencilSurfaceWrapper : public CSurfaceWrapper
{
public:
    HRESULT OnDeviceReset() override;
    HRESULT OnDeviceLost() override;
    void ReleaseResource() override;
    HRESULT CreateResource() override;

    void SetDiscard(bool discard) { m_Discard = discard; }
    bool GetDiscard() const { return m_Discard; }
    void SetUsesDeviceSurface(bool uses) { m_UsesDeviceSurface = uses; }
    bool UsesDeviceSurface() const { return m_UsesDeviceSurface; }

private:
    bool m_Discard = false;
    bool m_UsesDeviceSurface = false;
};
