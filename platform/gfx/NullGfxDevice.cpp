#include "platform/gfx/NullGfxDevice.h"

#include "platform/gfx/GfxResult.h"

#include <algorithm>

namespace platform
{
CNullGfxDevice::CNullGfxDevice()
    : m_Modes{{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}}
{
}

HRESULT CNullGfxDevice::Create(SWindow* window, int32_t width, int32_t height, bool& windowed,
                               uint32_t& multisampleCount)
{
    Release();
    if (width <= 0 || height <= 0) {
        m_Error = "back buffer size " + std::to_string(width) + " x " + std::to_string(height);
        return E_INVALIDARG;
    }
    if (FAILED(m_CreateResult)) {
        m_Error = "device creation refused (simulated)";
        return m_CreateResult;
    }
    multisampleCount = std::min(multisampleCount, m_MaxMultisampleCount);
    m_Created = true;
    m_Width = width;
    m_Height = height;
    m_Error.clear();
    return S_OK;
}

void CNullGfxDevice::Clear(float red, float green, float blue, float alpha)
{
    if (!m_Created) {
        return;
    }
    ++m_ClearCount;
    m_LastClearColour[0] = red;
    m_LastClearColour[1] = green;
    m_LastClearColour[2] = blue;
    m_LastClearColour[3] = alpha;
}

HRESULT CNullGfxDevice::Present()
{
    if (m_Lost) {
        return D3DERR_DEVICELOST;
    }
    if (!m_Created) {
        return E_FAIL;
    }
    ++m_PresentCount;
    return S_OK;
}

bool CNullGfxDevice::IsLost() const
{
    return m_Lost;
}

HRESULT CNullGfxDevice::TestCooperativeLevel() const
{
    if (!m_Created) {
        return E_FAIL;
    }
    return m_Lost ? D3DERR_DEVICELOST : S_OK;
}

void CNullGfxDevice::SimulateDeviceLoss(bool lost)
{
    m_Lost = lost;
}

std::vector<std::pair<uint32_t, uint32_t>> CNullGfxDevice::GetDisplayModes() const
{
    return m_Modes;
}

std::string CNullGfxDevice::GetRendererDescription() const
{
    return m_Created ? "null device" : "";
}

std::string CNullGfxDevice::GetLastError() const
{
    return m_Error;
}

void CNullGfxDevice::Release()
{
    m_Created = false;
    m_Lost = false;
    m_Width = 0;
    m_Height = 0;
}
} // namespace platform
