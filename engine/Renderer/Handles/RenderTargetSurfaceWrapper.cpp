#include "engine/Renderer/Handles/RenderTargetSurfaceWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"

HRESULT CRenderTargetSurfaceWrapper::OnDeviceReset()
{
    return CreateResource();
}

HRESULT CRenderTargetSurfaceWrapper::OnDeviceLost()
{
    ReleaseResource();
    return S_OK;
}

void CRenderTargetSurfaceWrapper::ReleaseResource()
{
    ReleaseSurface("render target");
}

HRESULT CRenderTargetSurfaceWrapper::CreateResource()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: CRenderTargetSurfaceWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    return drawManager->CreateRenderTarget(this);
}
