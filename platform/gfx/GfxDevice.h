#pragma once

#include "platform/gfx/IGfxDevice.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform
{
struct SWindow;

// The display device over an OpenGL 4.5 core context. The back buffer is an
// offscreen framebuffer of the size given to Create (multisampled when asked
// for); Present resolves and scales it onto the window and swaps, so the
// back buffer keeps its size whatever the window's size, full screen too.
// Depth runs from 0 to 1 as the renderer's projections expect.
//
// Threads: the context is current on the thread that called Create; every
// call but the queries belongs to that thread.
class CGfxDevice : public IGfxDevice
{
public:
    CGfxDevice() = default;
    ~CGfxDevice() override;
    CGfxDevice(const CGfxDevice&) = delete;
    CGfxDevice& operator=(const CGfxDevice&) = delete;

    // The window must come from CreateMainWindow on a driver with OpenGL.
    // Full screen is desktop full screen; the back buffer is scaled onto it.
    HRESULT Create(SWindow* window, int32_t width, int32_t height, bool& windowed,
                   uint32_t& multisampleCount) override;
    void Clear(float red, float green, float blue, float alpha) override;
    HRESULT Present() override;
    bool IsLost() const override;
    HRESULT TestCooperativeLevel() const override;
    void SimulateDeviceLoss(bool lost) override;
    // Needs only the window system, not a device.
    std::vector<std::pair<uint32_t, uint32_t>> GetDisplayModes() const override;
    // "GL_RENDERER / GL_VERSION".
    std::string GetRendererDescription() const override;
    std::string GetLastError() const override;
    void Release() override;

    // The back buffer as it stands (before Present), rows top first, 4 bytes
    // a pixel in red, green, blue, alpha order. For screenshots and checks.
    HRESULT ReadBackBuffer(std::vector<uint8_t>& rgba, int32_t& width, int32_t& height);

private:
    HRESULT CreateBackBuffer(uint32_t& multisampleCount);
    void DeleteBackBuffer();
    // The single-sample framebuffer holding the back buffer's finished
    // image: the back buffer itself, or its resolved copy when multisampled.
    uint32_t ResolveBackBuffer();

    SWindow* m_Window = nullptr;        // borrowed; the shell keeps the window
    void* m_Context = nullptr;          // the SDL_GLContext
    std::string m_Renderer;
    std::string m_Error;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    uint32_t m_Samples = 0;
    uint32_t m_Framebuffer = 0;         // the back buffer
    uint32_t m_ColourBuffer = 0;
    uint32_t m_DepthBuffer = 0;
    uint32_t m_ResolveFramebuffer = 0;  // only when multisampled
    uint32_t m_ResolveColourBuffer = 0;
    bool m_Lost = false;
};
} // namespace platform
