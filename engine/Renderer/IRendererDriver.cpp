/*
 * Keeps a driver's device reference, name, description, type and log flag for derived classes,
 * which create the device and store it in m_Device; the destructor gives back a reference still
 * held.
 */
#include "engine/Renderer/IRendererDriver.h"

#include "engine/Renderer/IGFXDevice.h"

IRendererDriver::~IRendererDriver()
{
    if (m_Device != nullptr) {
        IGFXDevice* device = m_Device;
        // Cleared before the release, so code that runs during Release and asks GetDeviceObject
        // finds null.
        m_Device = nullptr;
        device->Release();
    }
}

HRESULT IRendererDriver::AfterCreateDevice()
{
    return S_OK;
}

void IRendererDriver::SetName(const char* name)
{
    m_Name = name != nullptr ? name : "";
}

const char* IRendererDriver::GetName() const
{
    return m_Name.c_str();
}

void IRendererDriver::SetDriverType(uint32_t driverType)
{
    m_DriverType = driverType;
}

uint32_t IRendererDriver::GetDriverType() const
{
    return m_DriverType;
}

void IRendererDriver::SetDescription(const char* description)
{
    m_Description = description != nullptr ? description : "";
}

const char* IRendererDriver::GetDescription() const
{
    return m_Description.c_str();
}

void IRendererDriver::SetVerboseCapsReport(bool verbose)
{
    m_VerboseCapsReport = verbose;
}
