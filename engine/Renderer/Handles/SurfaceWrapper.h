#pragma once

#include "engine/Renderer/Handles/GraphicWrapper.h"

#include <cstdint>

class IGFXSurface;
struct GFXSurfaceDesc;

// The handle of a device surface, and the base of the render-target and
// depth-stencil handles: the surface and what it is made from (size,
// format, multisampling). A plain surface is dropped at a loss and left for
// its user to make again; one standing for the device's back buffer lets it
// go at the loss and takes the new one after the reset.
class CSurfaceWrapper : public CGraphicWrapper
{
public:
    CSurfaceWrapper() = default;
    ~CSurfaceWrapper() override;

    void ResetDescription() override;
    void Unload() override;
    // Only a back-buffer handle has anything to take again.
    HRESULT OnDeviceReset() override;
    HRESULT OnDeviceLost() override;
    // Only while loaded; logs a reference still held elsewhere (the back
    // buffer is shared with the draw manager by design: never logged).
    void ReleaseResource() override;
    // S_OK without work when loaded.
    HRESULT CreateResource() override;

    // Keeps surface with a reference (releasing the old one); a non-null
    // surface marks the handle loaded.
    void SetSurface(IGFXSurface* surface);
    // With a reference for the caller; null when unloaded.
    IGFXSurface* GetSurface() const;

    // Copies size, format and multisampling; null zeroes them.
    void SetDescription(const GFXSurfaceDesc* description);
    void SetSize(uint32_t width, uint32_t height);
    void SetFormat(uint32_t format) { m_Format = format; }
    void SetMultisample(uint32_t type, uint32_t quality);
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    // A GFXFORMAT; GFXFMT_A8R8G8B8 until set.
    uint32_t GetFormat() const { return m_Format; }
    uint32_t GetMultisampleType() const { return m_MultisampleType; }
    uint32_t GetMultisampleQuality() const { return m_MultisampleQuality; }
    // The handle stands for the device's back buffer 0: it is taken from
    // the device, never made.
    void SetBackBuffer(bool backBuffer) { m_BackBuffer = backBuffer; }
    bool IsBackBuffer() const { return m_BackBuffer; }

protected:
    void ResetSurfaceValues();
    void ReleaseSurface(const char* kind);

private:
    IGFXSurface* m_Surface = nullptr;   // one reference
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Format = 21;             // GFXFMT_A8R8G8B8
    uint32_t m_MultisampleType = 0;
    uint32_t m_MultisampleQuality = 0;
    bool m_BackBuffer = false;
};
