#include "tools/rendercheck/ModelPictures.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IRenderer.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/window/Window.h"
#include "tools/rendercheck/CratePicture.h"
#include "tools/rendercheck/StripPicture.h"

#include <filesystem>
#include <functional>

namespace
{
// The background: a dark slate, so that neither the crate's iron nor the
// strip's checker melts into it.
constexpr float BACKGROUND[3] = {0.16f, 0.19f, 0.24f};

intptr_t PictureWindowProc(platform::SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// The game's draw manager with the capability report's length chosen: it
// must reach the renderer between its making and its device.
class CCheckDrawManager : public CDrawManager
{
public:
    explicit CCheckDrawManager(bool verboseCaps) : m_VerboseCaps(verboseCaps) {}

protected:
    HRESULT CreateRenderer(platform::SWindow* window, IRenderer** renderer) override
    {
        const HRESULT hr = CDrawManager::CreateRenderer(window, renderer);
        if (SUCCEEDED(hr) && *renderer != nullptr) {
            (*renderer)->SetVerboseCapsReport(m_VerboseCaps);
        }
        return hr;
    }

private:
    bool m_VerboseCaps;
};

// One frame: cleared, drawn, its back buffer saved as a PNG before the
// present (after it the back buffer's contents are undefined), presented.
HRESULT DrawAndSave(IRenderer& renderer, const std::function<HRESULT()>& draw, const std::string& path)
{
    renderer.BeginFrame();
    HRESULT hr = renderer.BeginScene();
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: rendercheck: the scene for %s did not begin (0x%08X)", path.c_str(), uint32_t(hr));
        return hr;
    }
    GFXViewport viewport;
    viewport.width = CHECK_WIDTH;
    viewport.height = CHECK_HEIGHT;
    renderer.SetViewport(viewport);
    renderer.Clear(BACKGROUND[0], BACKGROUND[1], BACKGROUND[2], 1.0f, 1.0f, 0, true, true, false);
    hr = draw();
    renderer.EndScene();
    if (FAILED(hr)) {
        return hr;
    }
    IGFXSurface* backBuffer = nullptr;
    hr = renderer.GetBackBuffer(&backBuffer, 0, 0);
    if (SUCCEEDED(hr) && backBuffer != nullptr) {
        hr = renderer.SaveSurfaceToFile(path.c_str(), backBuffer, GFXIFF_PNG);
        // Held past the frame, it would make the device refuse a reset.
        backBuffer->Release();
    }
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: rendercheck: the back buffer was not saved as %s (0x%08X)", path.c_str(),
                         uint32_t(hr));
        return FAILED(hr) ? hr : E_FAIL;
    }
    hr = renderer.Present(nullptr, nullptr, nullptr, nullptr);
    renderer.EndFrameStatistics();
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: rendercheck: the frame of %s was not presented (%s)", path.c_str(),
                         platform::GetGfxResultName(hr));
        return hr;
    }
    DebugMessage("rendercheck: saved %s", path.c_str());
    return S_OK;
}

// The back buffer is the size asked for, windowed or not: the references
// are compared pixel for pixel.
HRESULT CheckBackBufferSize(IRenderer& renderer)
{
    IGFXSurface* backBuffer = nullptr;
    GFXSurfaceDesc desc;
    HRESULT hr = renderer.GetBackBuffer(&backBuffer, 0, 0);
    if (SUCCEEDED(hr) && backBuffer != nullptr) {
        hr = backBuffer->GetDesc(&desc);
        backBuffer->Release();
    }
    if (FAILED(hr) || desc.width != uint32_t(CHECK_WIDTH) || desc.height != uint32_t(CHECK_HEIGHT)) {
        EchoDebugMessage("ERROR: rendercheck: the back buffer is %ux%u, not %dx%d", desc.width, desc.height,
                         CHECK_WIDTH, CHECK_HEIGHT);
        return E_FAIL;
    }
    return S_OK;
}

// The loss as a switch away from the game would cause it, noticed by the
// draw manager's frame and restored by its validation: every handle drops
// its resource, the device is reset, the handles make theirs again; the
// effect lets go of and remakes its device objects around it, and the
// textures are filled again.
HRESULT LoseAndRestore(CCheckDrawManager& drawManager, IRenderer& renderer, CCratePicture& crate,
                       CStripPicture& strip)
{
    platform::IGfxDevice* device = drawManager.GetD3DDevice();
    if (device == nullptr) {
        EchoDebugMessage("ERROR: rendercheck: the draw manager holds no device to lose");
        return E_FAIL;
    }
    device->SimulateDeviceLoss(true);
    // An empty tree: the frame needs a root to reach its present.
    drawManager.SetNextRootNode(TakeNode());
    drawManager.Render();
    if (!drawManager.IsDeviceLost()) {
        EchoDebugMessage("ERROR: rendercheck: the draw manager did not notice the lost device");
        return E_FAIL;
    }
    crate.OnDeviceLost();
    if (SUCCEEDED(drawManager.ValidateDevice())) {
        EchoDebugMessage("ERROR: rendercheck: the device was taken as restored while still lost");
        return E_FAIL;
    }
    device->SimulateDeviceLoss(false);
    HRESULT hr = drawManager.ValidateDevice();
    if (FAILED(hr) || drawManager.IsDeviceLost()) {
        EchoDebugMessage("ERROR: rendercheck: the device was not restored after the loss (0x%08X)", uint32_t(hr));
        return FAILED(hr) ? hr : E_FAIL;
    }
    hr = crate.OnDeviceReset(renderer);
    if (SUCCEEDED(hr)) {
        hr = strip.OnDeviceReset(renderer);
    }
    return hr;
}

HRESULT DrawPictures(CCheckDrawManager& drawManager, IRenderer& renderer, const SModelPictureOptions& options)
{
    const float aspect = float(CHECK_WIDTH) / float(CHECK_HEIGHT);
    const std::filesystem::path out(options.outFolder);
    CCratePicture crate;
    CStripPicture strip;
    HRESULT hr = crate.Load(drawManager, renderer, options.installFolder);
    if (SUCCEEDED(hr)) {
        hr = strip.Load(drawManager, renderer, options.installFolder);
    }
    const auto drawCrate = [&]() { return crate.Draw(renderer, aspect); };
    if (SUCCEEDED(hr)) {
        hr = DrawAndSave(renderer, drawCrate, (out / "cube.png").string());
    }
    if (SUCCEEDED(hr)) {
        hr = DrawAndSave(renderer, [&]() { return strip.Draw(renderer, aspect); }, (out / "skinned.png").string());
    }
    // The same pose skinned by the device, to be compared with the CPU's.
    if (SUCCEEDED(hr)) {
        hr = DrawAndSave(renderer, [&]() { return strip.DrawOnDevice(renderer, aspect); },
                         (out / "skinned_device.png").string());
    }
    if (SUCCEEDED(hr) && options.loseDevice) {
        hr = LoseAndRestore(drawManager, renderer, crate, strip);
        if (SUCCEEDED(hr)) {
            hr = DrawAndSave(renderer, drawCrate, (out / "restored.png").string());
        }
    }
    return hr;
}
} // namespace

int RunModelPictures(const SModelPictureOptions& options)
{
    RecordGraphicsThread();
    if (!platform::InitializeWindowSystem()) {
        EchoDebugMessage("ERROR: rendercheck: no window system: %s", platform::GetWindowSystemError().c_str());
        return 1;
    }
    platform::SWindow* window =
        platform::CreateMainWindow("rendercheck", 0, 0, CHECK_WIDTH, CHECK_HEIGHT, PictureWindowProc);
    if (window == nullptr) {
        EchoDebugMessage("ERROR: rendercheck: no window: %s", platform::GetWindowSystemError().c_str());
        platform::ShutdownWindowSystem();
        return 1;
    }
    platform::ShowMainWindow(window, true);

    HRESULT hr = S_OK;
    {
        CCheckDrawManager drawManager(options.verboseCaps);
        // The handles reach the draw manager through the global.
        SetDrawManager(&drawManager);
        bool windowed = true;
        uint32_t samples = 0;
        // Windowed, the settings take a size that is one of the desktop's
        // display modes, else the desktop's own (1280 x 1024 under Xvfb);
        // 0 x 0 is always listed and makes a back buffer of the window's
        // client area, which is the check's fixed size on every display.
        hr = drawManager.Initialize(window, 0, 0, windowed, samples);
        IRenderer* renderer = SUCCEEDED(hr) ? drawManager.GetRenderer() : nullptr;
        if (renderer == nullptr) {
            EchoDebugMessage("ERROR: rendercheck: the draw manager made no renderer (0x%08X)", uint32_t(hr));
            hr = FAILED(hr) ? hr : E_FAIL;
        } else {
            hr = CheckBackBufferSize(*renderer);
            if (SUCCEEDED(hr)) {
                hr = DrawPictures(drawManager, *renderer, options);
            }
            renderer->Release();
        }
        drawManager.Uninitialize();
        SetDrawManager(nullptr);
    }
    platform::SMessage message;
    while (platform::PeekMessage(message, true)) {
        platform::DispatchMessage(message);
    }
    platform::DestroyMainWindow(window);
    platform::ShutdownWindowSystem();
    return FAILED(hr) ? 1 : 0;
}
