/*
 * Holds one counted reference to a device surface and pairs it with the loaded flag, which decides
 * what the other steps do. A loss releases the surface and clears the flag; the reset finds it
 * clear and has the draw manager make the surface from this handle. SetSurface sets the flag again
 * once a surface is there.
 */
#include "engine/Renderer/Handles/SurfaceWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXSurface.h"

CSurfaceWrapper::~CSurfaceWrapper()
{
    // Goes by the pointer and not by the loaded flag, so a surface is given back even on a handle
    // marked unloaded.
    if (m_Surface != nullptr) {
        m_Surface->Release();
    }
}

void CSurfaceWrapper::ResetSurfaceValues()
{
    // ResetDescription comes here without ReleaseResource, so the reference has to be given back
    // before the pointer is cleared.
    if (m_Surface != nullptr) {
        m_Surface->Release();
        m_Surface = nullptr;
    }
    m_Format = GFXFMT_A8R8G8B8;
    m_MultisampleType = 0;
    m_BackBuffer = false;
    m_ImageFile = false;
    m_PackPath.clear();
}

void CSurfaceWrapper::ResetDescription()
{
    CGraphicWrapper::ResetDescription();
    ResetSurfaceValues();
}

void CSurfaceWrapper::Unload()
{
    // Runs first, while name, flag and back-buffer mark are still set: ReleaseSurface needs all
    // three.
    ReleaseResource();
    CGraphicWrapper::Unload();
    ResetSurfaceValues();
}

HRESULT CSurfaceWrapper::OnDeviceReset()
{
    return IsLoaded() ? S_OK : CreateResource();
}

HRESULT CSurfaceWrapper::OnDeviceLost()
{
    ReleaseResource();
    return S_OK;
}

void CSurfaceWrapper::ReleaseSurface(const char* kind)
{
    if (!IsLoaded()) {
        return;
    }
    if (m_Surface != nullptr) {
        // A count of 1 is this handle's own reference; a count of 3 means two other holders.
        if (m_Surface->GetRefCount() != 1 && !m_BackBuffer) {
            DebugMessage("The %s in %s wrapper %s was not fully released before resetting the device", kind, kind,
                         GetName().c_str());
        }
        m_Surface->Release();
        m_Surface = nullptr;
    }
    // CreateResource returns early on a loaded handle, so without this the reset would make
    // nothing.
    SetLoaded(false);
}

void CSurfaceWrapper::ReleaseResource()
{
    ReleaseSurface("surface");
}

HRESULT CSurfaceWrapper::CreateResource()
{
    if (IsLoaded()) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: CSurfaceWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    return drawManager->CreateSurface(this);
}

void CSurfaceWrapper::SetSurface(IGFXSurface* surface)
{
    // The new reference is taken before the old one is dropped: passing the surface already held
    // could otherwise destroy it in between.
    if (surface != nullptr) {
        surface->AddRef();
    }
    if (m_Surface != nullptr) {
        m_Surface->Release();
    }
    m_Surface = surface;
    if (surface != nullptr) {
        SetLoaded(true);
    }
}

IGFXSurface* CSurfaceWrapper::GetSurface() const
{
    if (m_Surface != nullptr) {
        m_Surface->AddRef();
    }
    return m_Surface;
}

void CSurfaceWrapper::SetDescription(const GFXSurfaceDesc* description)
{
    if (description == nullptr) {
        m_Width = 0;
        m_Height = 0;
        m_Format = 0;
        m_MultisampleType = 0;
        m_MultisampleQuality = 0;
        return;
    }
    m_Width = description->width;
    m_Height = description->height;
    m_Format = description->format;
    m_MultisampleType = description->multisampleType;
    m_MultisampleQuality = description->multisampleQuality;
}

void CSurfaceWrapper::SetSize(uint32_t width, uint32_t height)
{
    m_Width = width;
    m_Height = height;
}

void CSurfaceWrapper::SetMultisample(uint32_t type, uint32_t quality)
{
    m_MultisampleType = type;
    m_MultisampleQuality = quality;
}
