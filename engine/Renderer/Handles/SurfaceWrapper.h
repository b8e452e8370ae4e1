#pragma once

#include "engine/Renderer/Handles/GraphicWrapper.h"

#include <cstdint>
#include <string>

class IGFXSurface;
struct GFXSurfaceDesc;

// The handle of a device surface, and the base of the render-target and
// depth-stencil handles: the surface and what it is made from (size,
// format, multisampling). A plain surface is dropped at a loss and made
// again after the reset, refilled from its image when it has one; one
// standing for the device's back buffer lets it go at the loss and takes
// the new one after the reset.
class CSurfaceWrapper : public CGraphicWrapper
{
public:
    CSurfaceWrapper() = default;
    ~CSurfaceWrapper() override;

    void ResetDescription() override;
    void Unload() override;
    // Makes the surface again unless loaded.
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
    // A surface of an image in a texture pack (a ZIP archive): the name is
    // the entry's, read again each time the surface is made. Empty for a
    // loose file or a blank surface.
    void SetPackPath(const std::string& packPath) { m_PackPath = packPath; }
    const std::string& GetPackPath() const { return m_PackPath; }
    // The surface is filled from the image its name (or pack entry) names,
    // and takes the image's size and format each time it is made: a reload
    // after a loss refills it instead of leaving it blank.
    void SetImageFile(bool imageFile) { m_ImageFile = imageFile; }
    bool IsImageFile() const { return m_ImageFile; }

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
    bool m_ImageFile = false;
    std::string m_PackPath;
};
