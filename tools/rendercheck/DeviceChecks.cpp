/*
 * Opens a window, creates a device on it, clears one frame and checks the colour of its centre
 * pixel, then hands the window to the draw checks. Each stage runs only if the one before it
 * worked, and the result is an exit code: 0 if everything passed, otherwise 1. The device is
 * released before the draw checks start, and the window outlives both.
 */
#include "tools/rendercheck/DeviceChecks.h"

#include "platform/gfx/GfxDevice.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "tools/rendercheck/DrawChecks.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
intptr_t CheckWindowProc(platform::SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// Allows two steps either way for rounding, so 49 to 53 pass for 51.
bool IsNear(int value, int expected)
{
    return std::abs(value - expected) <= 2;
}
} // namespace

int RunDeviceChecks()
{
    if (!platform::InitializeWindowSystem()) {
        std::printf("FAIL: %s\n", platform::GetWindowSystemError().c_str());
        return 1;
    }
    for (const platform::SMonitor& monitor : platform::EnumerateMonitors()) {
        std::printf("monitor %d,%d - %d,%d\n", monitor.area.left, monitor.area.top, monitor.area.right,
                    monitor.area.bottom);
    }
    platform::SWindow* window = platform::CreateMainWindow("rendercheck", 0, 0, 640, 480, CheckWindowProc);
    if (window == nullptr) {
        std::printf("FAIL: %s\n", platform::GetWindowSystemError().c_str());
        platform::ShutdownWindowSystem();
        return 1;
    }
    platform::ShowMainWindow(window, true);

    int exitCode = 1;
    {
        // Reference counted, so it is made with new and ended by Release below, also when Create
        // failed.
        platform::CGfxDevice& device = *new platform::CGfxDevice();
        bool windowed = true;
        uint32_t samples = 4;
        const HRESULT created = device.Create(window, 640, 480, windowed, samples);
        if (FAILED(created)) {
            std::printf("FAIL: device: %s\n", device.GetLastError().c_str());
        } else {
            std::printf("renderer: %s\nsamples: %u\n", device.GetRendererDescription().c_str(), samples);
            std::printf("display modes:");
            for (const auto& mode : device.GetDisplayModes()) {
                std::printf(" %ux%u", mode.first, mode.second);
            }
            std::printf("\n");
            device.Clear(0.2f, 0.4f, 0.6f, 1.0f);
            std::vector<uint8_t> pixels;
            int32_t width = 0;
            int32_t height = 0;
            // Read before Present, while the back buffer still holds the cleared frame.
            const HRESULT read = device.ReadBackBuffer(pixels, width, height);
            const HRESULT presented = device.Present();
            // Byte offset of the middle pixel: at 640x480, (240 * 640 + 320) * 4 = 615680.
            const size_t centre = (size_t(height / 2) * size_t(width) + size_t(width / 2)) * 4;
            // The size test comes before the indexing, so an empty or short read fails instead of
            // reading past the end. The expected bytes are the clear colour times 255: 51, 102 and
            // 153.
            if (SUCCEEDED(read) && SUCCEEDED(presented) && pixels.size() > centre + 2 &&
                IsNear(pixels[centre], 51) && IsNear(pixels[centre + 1], 102) && IsNear(pixels[centre + 2], 153)) {
                std::printf("OK: frame presented, back buffer %dx%d holds the clear colour\n", width, height);
                exitCode = 0;
            } else {
                std::printf("FAIL: read 0x%08X present 0x%08X\n", uint32_t(read), uint32_t(presented));
            }
        }
        platform::SMessage message;
        // Handles the messages that have gathered so far, while the device still exists.
        while (platform::PeekMessage(message, true)) {
            platform::DispatchMessage(message);
        }
        device.Release();
    }
    if (exitCode == 0 && RunDrawChecks(window) > 0) {
        exitCode = 1;
    }
    platform::DestroyMainWindow(window);
    platform::ShutdownWindowSystem();
    return exitCode;
}
