#include "platform/gfx/GfxDevice.h"

#include "platform/gfx/GfxResult.h"
#include "platform/window/Window.h"
#include "platform/window/WindowNative.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>

namespace platform
{
namespace
{
std::string GetGlString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string("?");
}

void SetContextAttributes()
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The window's own buffer only receives the finished picture; depth,
    // stencil and samples live in the offscreen back buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}
} // namespace

CGfxDevice::~CGfxDevice()
{
    Release();
}

HRESULT CGfxDevice::Create(SWindow* window, int32_t width, int32_t height, bool& windowed,
                           uint32_t& multisampleCount)
{
    Release();
    SDL_Window* native = GetNativeWindow(window);
    if (native == nullptr) {
        m_Error = "no window for the display device";
        return E_INVALIDARG;
    }
    if (width <= 0 || height <= 0) {
        m_Error = "back buffer size " + std::to_string(width) + " x " + std::to_string(height);
        return E_INVALIDARG;
    }
    if (!IsOpenGLWindow(window)) {
        m_Error = "the video driver gave the window no OpenGL";
        return E_FAIL;
    }
    SetContextAttributes();
    SDL_GLContext context = SDL_GL_CreateContext(native);
    if (context == nullptr) {
        m_Error = std::string("OpenGL 4.5 core context not created: ") + SDL_GetError();
        return E_FAIL;
    }
    if (SDL_GL_MakeCurrent(native, context) != 0) {
        m_Error = std::string("OpenGL context not made current: ") + SDL_GetError();
        SDL_GL_DeleteContext(context);
        return E_FAIL;
    }
    if (epoxy_gl_version() < 45) {
        m_Error = "OpenGL 4.5 needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                  std::to_string(epoxy_gl_version() % 10);
        SDL_GL_DeleteContext(context);
        return E_FAIL;
    }
    m_Context = context;
    m_Window = window;
    m_Width = width;
    m_Height = height;
    m_Renderer = GetGlString(GL_RENDERER) + " / " + GetGlString(GL_VERSION);

    HRESULT result = CreateBackBuffer(multisampleCount);
    if (FAILED(result)) {
        Release();
        return result;
    }
    // Depth from 0 to 1, as the projections the renderer builds assume.
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    // Presents wait for the display's refresh, which the frame pacing assumes;
    // drivers that cannot simply do not wait.
    SDL_GL_SetSwapInterval(1);
    if (!windowed) {
        SetFullscreen(window, true);
        windowed = (SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN_DESKTOP) != SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    m_Lost = false;
    m_Error.clear();
    return S_OK;
}

HRESULT CGfxDevice::CreateBackBuffer(uint32_t& multisampleCount)
{
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    uint32_t samples = std::min(multisampleCount, uint32_t(std::max(maxSamples, 0)));
    if (samples == 1) {
        samples = 0;   // one sample is no multisampling
    }
    for (;;) {
        glCreateRenderbuffers(1, &m_ColourBuffer);
        glCreateRenderbuffers(1, &m_DepthBuffer);
        glCreateFramebuffers(1, &m_Framebuffer);
        glNamedRenderbufferStorageMultisample(m_ColourBuffer, GLsizei(samples), GL_RGBA8, m_Width, m_Height);
        glNamedRenderbufferStorageMultisample(m_DepthBuffer, GLsizei(samples), GL_DEPTH24_STENCIL8, m_Width,
                                              m_Height);
        glNamedFramebufferRenderbuffer(m_Framebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColourBuffer);
        glNamedFramebufferRenderbuffer(m_Framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
        bool complete = glCheckNamedFramebufferStatus(m_Framebuffer, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete && samples > 0) {
            glCreateRenderbuffers(1, &m_ResolveColourBuffer);
            glCreateFramebuffers(1, &m_ResolveFramebuffer);
            glNamedRenderbufferStorage(m_ResolveColourBuffer, GL_RGBA8, m_Width, m_Height);
            glNamedFramebufferRenderbuffer(m_ResolveFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                           m_ResolveColourBuffer);
            complete = glCheckNamedFramebufferStatus(m_ResolveFramebuffer, GL_FRAMEBUFFER) ==
                       GL_FRAMEBUFFER_COMPLETE;
        }
        if (complete) {
            break;
        }
        DeleteBackBuffer();
        if (samples == 0) {
            m_Error = "back buffer of " + std::to_string(m_Width) + " x " + std::to_string(m_Height) +
                      " not created";
            return E_FAIL;
        }
        // Multisampling is a wish, not a need: without it the game still runs.
        samples = 0;
    }
    if (samples > 0) {
        GLint obtained = 0;
        glGetNamedRenderbufferParameteriv(m_ColourBuffer, GL_RENDERBUFFER_SAMPLES, &obtained);
        samples = uint32_t(std::max(obtained, 0));
    }
    m_Samples = samples;
    multisampleCount = samples;
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glViewport(0, 0, m_Width, m_Height);
    return S_OK;
}

void CGfxDevice::DeleteBackBuffer()
{
    const GLuint framebuffers[] = {m_Framebuffer, m_ResolveFramebuffer};
    const GLuint renderbuffers[] = {m_ColourBuffer, m_DepthBuffer, m_ResolveColourBuffer};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    m_Framebuffer = 0;
    m_ResolveFramebuffer = 0;
    m_ColourBuffer = 0;
    m_DepthBuffer = 0;
    m_ResolveColourBuffer = 0;
    m_Samples = 0;
}

uint32_t CGfxDevice::ResolveBackBuffer()
{
    if (m_Samples == 0) {
        return m_Framebuffer;
    }
    glBlitNamedFramebuffer(m_Framebuffer, m_ResolveFramebuffer, 0, 0, m_Width, m_Height, 0, 0, m_Width, m_Height,
                           GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return m_ResolveFramebuffer;
}

void CGfxDevice::Clear(float red, float green, float blue, float alpha)
{
    if (m_Context == nullptr) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glViewport(0, 0, m_Width, m_Height);
    // The clears obey the write masks; a frame must start from a whole clear.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(red, green, blue, alpha);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

HRESULT CGfxDevice::Present()
{
    if (m_Lost) {
        return D3DERR_DEVICELOST;
    }
    SDL_Window* native = GetNativeWindow(m_Window);
    if (m_Context == nullptr || native == nullptr) {
        return E_FAIL;
    }
    const GLuint source = ResolveBackBuffer();
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(native, &windowWidth, &windowHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const bool sameSize = windowWidth == m_Width && windowHeight == m_Height;
    glBlitNamedFramebuffer(source, 0, 0, 0, m_Width, m_Height, 0, 0, windowWidth, windowHeight,
                           GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(native);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    return S_OK;
}

bool CGfxDevice::IsLost() const
{
    return m_Lost;
}

HRESULT CGfxDevice::TestCooperativeLevel() const
{
    if (m_Context == nullptr) {
        return E_FAIL;
    }
    return m_Lost ? D3DERR_DEVICELOST : S_OK;
}

void CGfxDevice::SimulateDeviceLoss(bool lost)
{
    m_Lost = lost;
}

std::vector<std::pair<uint32_t, uint32_t>> CGfxDevice::GetDisplayModes() const
{
    std::vector<std::pair<uint32_t, uint32_t>> modes;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return modes;
    }
    int display = 0;
    SDL_Window* native = GetNativeWindow(m_Window);
    if (native != nullptr) {
        display = std::max(0, SDL_GetWindowDisplayIndex(native));
    }
    const int count = SDL_GetNumDisplayModes(display);
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, index, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
            continue;
        }
        // The game only runs in true-colour modes.
        if (SDL_BYTESPERPIXEL(mode.format) != 4 && SDL_BITSPERPIXEL(mode.format) < 24) {
            continue;
        }
        modes.emplace_back(uint32_t(mode.w), uint32_t(mode.h));
    }
    // Virtual displays report their one mode without a pixel format; the
    // desktop's size is then the one mode there is.
    SDL_DisplayMode desktop;
    if (modes.empty() && SDL_GetDesktopDisplayMode(display, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        modes.emplace_back(uint32_t(desktop.w), uint32_t(desktop.h));
    }
    std::sort(modes.begin(), modes.end());
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

std::string CGfxDevice::GetRendererDescription() const
{
    return m_Renderer;
}

std::string CGfxDevice::GetLastError() const
{
    return m_Error;
}

void CGfxDevice::Release()
{
    if (m_Context == nullptr) {
        return;
    }
    // The objects go with the context; deleting them needs it current, which
    // it no longer can be once its window is gone.
    SDL_Window* native = GetNativeWindow(m_Window);
    if (native != nullptr && SDL_GL_MakeCurrent(native, m_Context) == 0) {
        DeleteBackBuffer();
    }
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(m_Context);
    m_Context = nullptr;
    m_Window = nullptr;
    m_Renderer.clear();
    m_Width = 0;
    m_Height = 0;
    m_Samples = 0;
    m_Framebuffer = 0;
    m_ColourBuffer = 0;
    m_DepthBuffer = 0;
    m_ResolveFramebuffer = 0;
    m_ResolveColourBuffer = 0;
    m_Lost = false;
}

HRESULT CGfxDevice::ReadBackBuffer(std::vector<uint8_t>& rgba, int32_t& width, int32_t& height)
{
    if (m_Context == nullptr) {
        return E_FAIL;
    }
    const GLuint source = ResolveBackBuffer();
    rgba.assign(size_t(m_Width) * size_t(m_Height) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
    // OpenGL's rows run bottom up; pictures are stored top down.
    const size_t rowBytes = size_t(m_Width) * 4;
    for (int32_t row = 0; row < m_Height / 2; ++row) {
        std::swap_ranges(rgba.begin() + std::ptrdiff_t(size_t(row) * rowBytes),
                         rgba.begin() + std::ptrdiff_t(size_t(row + 1) * rowBytes),
                         rgba.begin() + std::ptrdiff_t(size_t(m_Height - 1 - row) * rowBytes));
    }
    width = m_Width;
    height = m_Height;
    return S_OK;
}
} // namespace platform
