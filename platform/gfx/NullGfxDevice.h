#pragma once

#include "platform/gfx/IGfxDevice.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform
{
// A display device that draws nothing and records what it was asked, for
// tests of the code above the device and for runs without a display.
//
// Threads: one thread at a time.
class CNullGfxDevice : public IGfxDevice
{
public:
    CNullGfxDevice();

    // Answers the result set by SetCreateResult; the samples obtained are the
    // ones asked for, capped at SetMaxMultisampleCount.
    HRESULT Create(SWindow* window, int32_t width, int32_t height, bool& windowed,
                   uint32_t& multisampleCount) override;
    void Clear(float red, float green, float blue, float alpha) override;
    HRESULT Present() override;
    bool IsLost() const override;
    HRESULT TestCooperativeLevel() const override;
    void SimulateDeviceLoss(bool lost) override;
    std::vector<std::pair<uint32_t, uint32_t>> GetDisplayModes() const override;
    std::string GetRendererDescription() const override;
    std::string GetLastError() const override;
    void Release() override;

    void SetCreateResult(HRESULT result) { m_CreateResult = result; }
    void SetMaxMultisampleCount(uint32_t count) { m_MaxMultisampleCount = count; }
    void SetDisplayModes(const std::vector<std::pair<uint32_t, uint32_t>>& modes) { m_Modes = modes; }

    bool IsCreated() const { return m_Created; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    uint32_t GetClearCount() const { return m_ClearCount; }
    uint32_t GetPresentCount() const { return m_PresentCount; }
    // Red, green, blue, alpha of the last Clear.
    const float* GetLastClearColour() const { return m_LastClearColour; }

private:
    HRESULT m_CreateResult = S_OK;
    uint32_t m_MaxMultisampleCount = 16;
    std::vector<std::pair<uint32_t, uint32_t>> m_Modes;
    std::string m_Error;
    bool m_Created = false;
    bool m_Lost = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    uint32_t m_ClearCount = 0;
    uint32_t m_PresentCount = 0;   // successful presents only
    float m_LastClearColour[4] = {};
};
} // namespace platform
