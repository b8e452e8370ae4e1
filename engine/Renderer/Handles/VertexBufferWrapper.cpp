/*
 * Makes a vertex buffer again from the size, access and usage stored in the handle, unless it is
 * already loaded.
 */
#include "engine/Renderer/Handles/VertexBufferWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"

HRESULT CVertexBufferWrapper::CreateResource()
{
    if (IsLoaded()) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: CVertexBufferWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    // The call takes the address of a handle pointer, which this itself cannot supply.
    CVertexBufferWrapper* self = this;
    return drawManager->CreateVertexBuffer(GetName().c_str(), &self, GetSize(), GetAccess(), GetUsage(), false);
}
