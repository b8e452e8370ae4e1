#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

class IGFXDevice;
class IRendererSettings;
struct GFXPresentParameters;

// Owns the device: makes it from the renderer settings (with fewer samples
// until creation succeeds), describes it in the log and builds the present
// parameters for creation and reset. The renderer reaches the device only
// through its driver.
//
// Threads: graphics thread only.
class IRendererDriver : public ICoreUnknown
{
public:
    IRendererDriver() = default;
    // Releases the device object when the derived driver has not.
    ~IRendererDriver() override;
    IRendererDriver(const IRendererDriver&) = delete;
    IRendererDriver& operator=(const IRendererDriver&) = delete;

    // Makes the device once; E_FAIL while one exists or without settings.
    virtual HRESULT CreateDevice(IRendererSettings* settings, bool multithreaded) = 0;
    // Does nothing and answers S_OK: a slot kept for drivers that need a
    // step after creation.
    virtual HRESULT AfterCreateDevice();
    // Writes the device's capabilities to the log, in full when verbose.
    virtual HRESULT ReportDeviceCaps(bool verbose) = 0;
    virtual void SetName(const char* name);
    virtual const char* GetName() const;
    // 0 here; 1 for the device driver.
    virtual void SetDriverType(uint32_t driverType);
    virtual uint32_t GetDriverType() const;
    virtual void SetDescription(const char* description);
    virtual const char* GetDescription() const;
    // The record zeroed, then filled from the settings; left zero without them.
    virtual void GetPresentParameters(GFXPresentParameters* parameters, IRendererSettings* settings) = 0;
    virtual void SetVerboseCapsReport(bool verbose);

    // Borrowed; null until CreateDevice succeeds.
    IGFXDevice* GetDeviceObject() const { return m_Device; }

protected:
    std::string m_Name;
    std::string m_Description;
    uint32_t m_DriverType = 0;
    IGFXDevice* m_Device = nullptr;   // one reference
    bool m_VerboseCapsReport = false;
};
