#pragma once

#include <cstdint>

// The settings' device-specific face, answered for GFXIID_RENDERER_SETTINGS9:
// the window rectangle and the device's creation and present flags. Not
// reference counted: the renderer owns the settings.
class ID3D9RendererSettings
{
public:
    // In the window's client coordinates.
    virtual void SetWindowRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // Replaces the creation flags with those of the true arguments.
    virtual void SetCreateFlags(bool pureDevice, bool multithreaded, bool noWindowChanges, bool adapterGroupDevice,
                                bool disableDriverManagement, bool disableDriverManagementEx,
                                bool preserveFpu) = 0;
    virtual void GetCreateFlags(bool* pureDevice, bool* multithreaded, bool* noWindowChanges,
                                bool* adapterGroupDevice, bool* disableDriverManagement,
                                bool* disableDriverManagementEx, bool* preserveFpu) const = 0;
    virtual void GetCreateFlags(bool* pureDevice, bool* multithreaded, bool* noWindowChanges,
                                bool* adapterGroupDevice) const = 0;
    virtual void GetCreateFlags(bool* pureDevice, bool* multithreaded) const = 0;
    // The D3DCREATE bits.
    virtual uint32_t GetCreateFlagsWord() const = 0;
    // Replaces the present flags with those of the true arguments.
    virtual void SetPresentFlags(bool deviceClip, bool discardDepthStencil, bool lockableBackBuffer,
                                 bool video) = 0;
    virtual void GetPresentFlags(bool* deviceClip, bool* discardDepthStencil, bool* lockableBackBuffer,
                                 bool* video) const = 0;
    virtual void GetPresentFlags(bool* deviceClip, bool* discardDepthStencil) const = 0;
    // The D3DPRESENTFLAG bits.
    virtual uint32_t GetPresentFlagsWord() const = 0;

protected:
    ~ID3D9RendererSettings() = default;
};
