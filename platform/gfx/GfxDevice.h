#pragma once

#include "platform/gfx/GfxDeviceCore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform
{
struct SWindow;
class CGlPipeline;

// The display device over an OpenGL 4.5 core context (libepoxy, SDL2).
//
// The back buffer is an offscreen framebuffer of the size asked for
// (multisampled when asked for); Present resolves and scales it onto the
// window and swaps, so the back buffer keeps its size whatever the window's
// size, full screen too. glClipControl gives depth from 0 to 1 and the
// upper-left origin: memory rows, viewports, scissor rectangles and texture
// coordinates all run top down as the renderer expects, and the picture is
// turned the right way up only when it reaches the window.
//
// Resources keep a memory copy that locks work on; an Unlock uploads the
// part that changed. Render targets live on the GPU and are read back when
// locked. Without a program, one built-in GLSL program draws the
// fixed-pipeline states (transforms, eight lights, material sources, texture
// stages with the common operations, alpha test, fog); a state value it
// cannot draw gets one "WARNING: " line, once.
//
// Threads: the context is current on the thread that created the device;
// every call but the plain queries belongs to that thread.
class CGfxDevice : public CGfxDeviceCore
{
public:
    CGfxDevice();
    ~CGfxDevice() override;

    // The window must come from CreateMainWindow on a driver with OpenGL.
    // Full screen is desktop full screen; the back buffer is scaled onto it.
    HRESULT Create(SWindow* window, int32_t width, int32_t height, bool& windowed,
                   uint32_t& multisampleCount) override;
    // The adapter's way. Sample counts are taken exactly or refused with
    // D3DERR_NOTAVAILABLE.
    HRESULT CreateWithParameters(D3DPRESENT_PARAMETERS& parameters, uint32_t behaviorFlags);
    // Needs only the window system, not a device.
    std::vector<std::pair<uint32_t, uint32_t>> GetDisplayModes() const override;
    // "GL_RENDERER / GL_VERSION".
    std::string GetRendererDescription() const override;
    // The OpenGL context is current on one thread at a time.
    HRESULT AttachToCallingThread() override;
    HRESULT DetachFromCallingThread() override;
    HRESULT CreateProgram(const char* vertexSource, const char* fragmentSource, IGfxProgram** program,
                          std::string* errors) override;
    HRESULT ReadBackBuffer(std::vector<uint8_t>& rgba, int32_t& width, int32_t& height) override;
    // The image becomes the window system's colour cursor; the position
    // follows the mouse, so SetCursorPosition changes nothing.
    HRESULT SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, IGfxSurface* image) override;
    int32_t ShowCursor(int32_t show) override;
    // The ramp goes to the display through the window system while the
    // window has the focus, as a full-screen device's does; a window system
    // without gamma control keeps the display as it is (warned once), and
    // the ramp is still kept.
    HRESULT SetGammaRamp(uint32_t swapChain, uint32_t flags, const D3DGAMMARAMP* ramp) override;
    // True when the driver holds DXT textures itself; without it DXT
    // textures are refused with D3DERR_NOTAVAILABLE.
    bool HasS3TC() const { return m_HasS3TC; }
    // The most samples a surface can have here, measured at creation.
    uint32_t GetMaxSamplesMeasured() const { return m_MaxSamples; }

protected:
    bool SupportsBlockCompression() const override;
    uint32_t GetMaxSamples() const override { return m_MaxSamples; }
    HRESULT OnCreateResource(CGfxResourceBase& resource) override;
    void OnDestroyResource(CGfxResourceBase& resource) override;
    void OnUploadResource(CGfxResourceBase& resource, uint32_t face, uint32_t level) override;
    void OnReadResource(CGfxResourceBase& resource, uint32_t face, uint32_t level) override;
    void OnGenerateMips(CGfxTextureBase& texture) override;
    HRESULT OnDraw(const SGfxDrawCall& call) override;
    HRESULT OnClear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour, float z,
                    uint32_t stencil) override;
    HRESULT OnPresent() override;
    HRESULT OnStretchRect(CGfxSurface& source, const RECT& sourceRect, CGfxSurface& dest, const RECT& destRect,
                          D3DTEXTUREFILTERTYPE filter) override;
    HRESULT OnColorFill(CGfxSurface& surface, const RECT& rect, D3DCOLOR colour) override;
    HRESULT OnReset(const D3DPRESENT_PARAMETERS& parameters) override;
    void OnDeviceLost() override;

private:
    HRESULT CreateContext(SWindow* window);
    void DestroyContext();
    // The framebuffer that draws into the bound render targets.
    uint32_t BindDrawFramebuffer();
    // A framebuffer holding only the surface, made once for it.
    uint32_t GetSurfaceFramebuffer(CGfxSurface& surface);
    // Makes the GL object of a resource the memory copy has outlived (after
    // a loss or for a system-memory buffer drawn from).
    bool EnsureResident(CGfxResourceBase& resource);
    void UploadLevel(CGfxTextureBase& texture, uint32_t face, uint32_t level);
    void ApplyRenderStates();
    void BindTextures(uint32_t* stageKinds);
    HRESULT SetUpVertexInput(const SGfxDrawCall& call, bool* hasUsage);
    D3DCAPS9 QueryCaps() const;
    void ResolveBackBuffer(uint32_t& framebuffer);

    SWindow* m_Window = nullptr;   // borrowed; the shell keeps the window
    void* m_Context = nullptr;     // the SDL_GLContext
    std::string m_Renderer;
    bool m_HasS3TC = false;
    uint32_t m_DrawFramebuffer = 0;     // render targets attached per draw
    uint32_t m_StreamBuffer = 0;        // user-pointer draws
    uint32_t m_StreamIndexBuffer = 0;
    uint32_t m_VertexArray = 0;
    uint32_t m_Samplers[MAX_SAMPLERS] = {};
    uint32_t m_ResolveFramebuffer = 0;   // the back buffer resolved, when multisampled
    uint32_t m_ResolveColour = 0;
    uint32_t m_MaxSamples = 0;
    mutable bool m_S3TCReported = false;
    void* m_Cursor = nullptr;   // the SDL_Cursor made from the last cursor image
    std::unique_ptr<CGlPipeline> m_Pipeline;
    std::shared_ptr<bool> m_ContextAlive;   // shared with the programs made here
};
} // namespace platform
