#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"

HRESULT CDepthStencilSurfaceWrapper::OnDeviceReset()
{
    return CreateResource();
}

HRESULT CDepthStencilSurfaceWrapper::OnDeviceLost()
{
    ReleaseResource();
    return S_OK;
}

void CDepthStencilSurfaceWrapper::ReleaseResource()
{
    ReleaseSurface("depth stencil surface");
}

HRESULT CDepthStencilSurfaceWrapper::CreateResource()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: CDepthStencilSurfaceWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    return drawManager->CreateDepthStencilSurface(this);
}
