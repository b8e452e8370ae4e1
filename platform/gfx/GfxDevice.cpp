#include "platform/gfx/GfxDevice.h"

#include "platform/gfx/GfxLog.h"
#include "platform/gfx/GfxResourceObjects.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/GlFormats.h"
#include "platform/gfx/GlPipeline.h"
#include "platform/gfx/GlProgram.h"
#include "platform/window/Window.h"
#include "platform/window/WindowNative.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform
{
namespace
{
// Facing is decided as if the origin were lower left, where a triangle
// wound clockwise on screen, the renderer's front face, is clockwise too.
constexpr GLenum FRONT_FACE = GL_CW;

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

GLenum GetCompare(uint32_t value)
{
    static const GLenum TABLE[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return value >= 1 && value <= 8 ? TABLE[value - 1] : GL_ALWAYS;
}

GLenum GetStencilOp(uint32_t value)
{
    static const GLenum TABLE[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return value >= 1 && value <= 8 ? TABLE[value - 1] : GL_KEEP;
}

GLenum GetBlend(uint32_t value)
{
    switch (value) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
    }
}

// The two "both" factors set source and destination together.
void GetBlendPair(uint32_t source, uint32_t dest, GLenum& glSource, GLenum& glDest)
{
    if (source == D3DBLEND_BOTHSRCALPHA) {
        glSource = GL_SRC_ALPHA;
        glDest = GL_ONE_MINUS_SRC_ALPHA;
    } else if (source == D3DBLEND_BOTHINVSRCALPHA) {
        glSource = GL_ONE_MINUS_SRC_ALPHA;
        glDest = GL_SRC_ALPHA;
    } else {
        glSource = GetBlend(source);
        glDest = GetBlend(dest);
    }
}

GLenum GetBlendOp(uint32_t value)
{
    switch (value) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum GetAddress(uint32_t value)
{
    switch (value) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

GLenum GetPrimitive(D3DPRIMITIVETYPE type)
{
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// GL's description of a vertex element type: components, type, normalised.
bool GetAttributeFormat(D3DDECLTYPE type, GLint& size, GLenum& glType, GLboolean& normalized)
{
    normalized = GL_FALSE;
    switch (type) {
    case D3DDECLTYPE_FLOAT1: size = 1; glType = GL_FLOAT; return true;
    case D3DDECLTYPE_FLOAT2: size = 2; glType = GL_FLOAT; return true;
    case D3DDECLTYPE_FLOAT3: size = 3; glType = GL_FLOAT; return true;
    case D3DDECLTYPE_FLOAT4: size = 4; glType = GL_FLOAT; return true;
    // Bytes blue, green, red, alpha: GL's BGRA size reorders them.
    case D3DDECLTYPE_D3DCOLOR: size = GL_BGRA; glType = GL_UNSIGNED_BYTE; normalized = GL_TRUE; return true;
    case D3DDECLTYPE_UBYTE4: size = 4; glType = GL_UNSIGNED_BYTE; return true;
    case D3DDECLTYPE_UBYTE4N: size = 4; glType = GL_UNSIGNED_BYTE; normalized = GL_TRUE; return true;
    case D3DDECLTYPE_SHORT2: size = 2; glType = GL_SHORT; return true;
    case D3DDECLTYPE_SHORT4: size = 4; glType = GL_SHORT; return true;
    case D3DDECLTYPE_SHORT2N: size = 2; glType = GL_SHORT; normalized = GL_TRUE; return true;
    case D3DDECLTYPE_SHORT4N: size = 4; glType = GL_SHORT; normalized = GL_TRUE; return true;
    case D3DDECLTYPE_USHORT2N: size = 2; glType = GL_UNSIGNED_SHORT; normalized = GL_TRUE; return true;
    case D3DDECLTYPE_USHORT4N: size = 4; glType = GL_UNSIGNED_SHORT; normalized = GL_TRUE; return true;
    case D3DDECLTYPE_UDEC3: size = 4; glType = GL_UNSIGNED_INT_2_10_10_10_REV; return true;
    case D3DDECLTYPE_DEC3N: size = 4; glType = GL_INT_2_10_10_10_REV; normalized = GL_TRUE; return true;
    case D3DDECLTYPE_FLOAT16_2: size = 2; glType = GL_HALF_FLOAT; return true;
    case D3DDECLTYPE_FLOAT16_4: size = 4; glType = GL_HALF_FLOAT; return true;
    default: return false;
    }
}

struct SAttachment
{
    GLuint name = 0;
    bool renderbuffer = false;
    GLint level = 0;
    GLint layer = -1;   // the cube face, -1 for 2D
};

SAttachment GetAttachment(CGfxSurface& surface)
{
    SAttachment attachment;
    CGfxTextureBase* container = surface.GetContainer();
    if (container != nullptr) {
        attachment.name = container->Backend().name;
        attachment.level = GLint(surface.GetLevel());
        if (container->GetResourceType() == D3DRTYPE_CUBETEXTURE) {
            attachment.layer = GLint(surface.GetFace());
        }
        return attachment;
    }
    attachment.name = surface.Backend().name;
    attachment.renderbuffer = surface.Backend().renderbuffer;
    return attachment;
}

void Attach(GLuint framebuffer, GLenum point, const SAttachment& attachment)
{
    if (attachment.name == 0) {
        glNamedFramebufferTexture(framebuffer, point, 0, 0);
    } else if (attachment.renderbuffer) {
        glNamedFramebufferRenderbuffer(framebuffer, point, GL_RENDERBUFFER, attachment.name);
    } else if (attachment.layer >= 0) {
        glNamedFramebufferTextureLayer(framebuffer, point, attachment.name, attachment.level, attachment.layer);
    } else {
        glNamedFramebufferTexture(framebuffer, point, attachment.name, attachment.level);
    }
}

void DeleteBackend(SGfxBackendObject& backend, void*)
{
    if (backend.framebuffer != 0) {
        glDeleteFramebuffers(1, &backend.framebuffer);
    }
    if (backend.name != 0) {
        if (backend.renderbuffer) {
            glDeleteRenderbuffers(1, &backend.name);
        } else if (backend.target != 0) {
            glDeleteTextures(1, &backend.name);
        } else {
            glDeleteBuffers(1, &backend.name);
        }
    }
    backend = SGfxBackendObject();
}
} // namespace

CGfxDevice::CGfxDevice() : m_Pipeline(std::make_unique<CGlPipeline>()), m_ContextAlive(std::make_shared<bool>(false))
{
}

CGfxDevice::~CGfxDevice()
{
    DestroyContext();
}

HRESULT CGfxDevice::CreateContext(SWindow* window)
{
    SDL_Window* native = GetNativeWindow(window);
    if (native == nullptr) {
        SetError("no window for the display device");
        return E_INVALIDARG;
    }
    if (!IsOpenGLWindow(window)) {
        SetError("the video driver gave the window no OpenGL");
        return D3DERR_NOTAVAILABLE;
    }
    SetContextAttributes();
    SDL_GLContext context = SDL_GL_CreateContext(native);
    if (context == nullptr) {
        SetError(std::string("OpenGL 4.5 core context not created: ") + SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    if (SDL_GL_MakeCurrent(native, context) != 0) {
        SetError(std::string("OpenGL context not made current: ") + SDL_GetError());
        SDL_GL_DeleteContext(context);
        return D3DERR_NOTAVAILABLE;
    }
    if (epoxy_gl_version() < 45) {
        SetError("OpenGL 4.5 needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                 std::to_string(epoxy_gl_version() % 10));
        SDL_GL_DeleteContext(context);
        return D3DERR_NOTAVAILABLE;
    }
    m_Context = context;
    m_Window = window;
    *m_ContextAlive = true;
    m_Renderer = GetGlString(GL_RENDERER) + " / " + GetGlString(GL_VERSION);
    m_HasS3TC = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    m_MaxSamples = uint32_t(std::clamp(samples, 0, 16));
    // Depth from 0 to 1 and row 0 at the top, as the renderer's projections
    // and surfaces assume.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glCreateFramebuffers(1, &m_DrawFramebuffer);
    glCreateBuffers(1, &m_StreamBuffer);
    glCreateBuffers(1, &m_StreamIndexBuffer);
    glCreateVertexArrays(1, &m_VertexArray);
    glCreateSamplers(GLsizei(MAX_SAMPLERS), m_Samplers);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glFrontFace(FRONT_FACE);
    // Presents wait for the display's refresh, which the frame pacing assumes;
    // drivers that cannot simply do not wait.
    SDL_GL_SetSwapInterval(1);
    return S_OK;
}

HRESULT CGfxDevice::AttachToCallingThread()
{
    SDL_Window* native = GetNativeWindow(m_Window);
    if (m_Context == nullptr || native == nullptr) {
        return E_FAIL;
    }
    if (SDL_GL_MakeCurrent(native, m_Context) != 0) {
        SetError(std::string("OpenGL context not made current: ") + SDL_GetError());
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CGfxDevice::DetachFromCallingThread()
{
    if (m_Context == nullptr) {
        return E_FAIL;
    }
    SDL_GL_MakeCurrent(GetNativeWindow(m_Window), nullptr);
    return S_OK;
}

void CGfxDevice::DestroyContext()
{
    if (m_Context == nullptr) {
        ShutdownCore();
        return;
    }
    // The objects go with the context; deleting them needs it current, which
    // it no longer can be once its window is gone.
    SDL_Window* native = GetNativeWindow(m_Window);
    const bool current = native != nullptr && SDL_GL_MakeCurrent(native, m_Context) == 0;
    if (current) {
        ShutdownCore();
        m_Pipeline->Release();
        glDeleteFramebuffers(1, &m_DrawFramebuffer);
        glDeleteFramebuffers(1, &m_ResolveFramebuffer);
        glDeleteRenderbuffers(1, &m_ResolveColour);
        glDeleteBuffers(1, &m_StreamBuffer);
        glDeleteBuffers(1, &m_StreamIndexBuffer);
        glDeleteVertexArrays(1, &m_VertexArray);
        glDeleteSamplers(GLsizei(MAX_SAMPLERS), m_Samplers);
    } else {
        *m_ContextAlive = false;
        ShutdownCore();
    }
    *m_ContextAlive = false;
    if (m_Cursor != nullptr) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(static_cast<SDL_Cursor*>(m_Cursor));
        m_Cursor = nullptr;
    }
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(m_Context);
    m_Context = nullptr;
    m_Window = nullptr;
    m_Renderer.clear();
    m_DrawFramebuffer = 0;
    m_ResolveFramebuffer = 0;
    m_ResolveColour = 0;
    m_StreamBuffer = 0;
    m_StreamIndexBuffer = 0;
    m_VertexArray = 0;
    std::fill(std::begin(m_Samplers), std::end(m_Samplers), 0u);
}

HRESULT CGfxDevice::Create(SWindow* window, int32_t width, int32_t height, bool& windowed,
                           uint32_t& multisampleCount)
{
    DestroyContext();
    if (GetNativeWindow(window) == nullptr) {
        SetError("no window for the display device");
        return E_INVALIDARG;
    }
    if (width <= 0 || height <= 0) {
        SetError("back buffer size " + std::to_string(width) + " x " + std::to_string(height));
        return E_INVALIDARG;
    }
    HRESULT result = CreateContext(window);
    if (FAILED(result)) {
        return result == E_INVALIDARG ? E_INVALIDARG : E_FAIL;
    }
    // The draw manager asks for samples and takes what there is.
    uint32_t samples = std::min(multisampleCount, m_MaxSamples);
    D3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = uint32_t(width);
    parameters.BackBufferHeight = uint32_t(height);
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.hDeviceWindow = window;
    parameters.Windowed = windowed ? 1 : 0;
    parameters.EnableAutoDepthStencil = 1;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    for (;;) {
        parameters.MultiSampleType = samples > 1 ? samples : D3DMULTISAMPLE_NONE;
        result = InitializeCore(parameters, D3DCREATE_HARDWARE_VERTEXPROCESSING, QueryCaps());
        if (SUCCEEDED(result) || samples <= 1) {
            break;
        }
        ShutdownCore();
        // Multisampling is a wish, not a need: without it the game still runs.
        samples = 0;
    }
    if (FAILED(result)) {
        SetError("back buffer of " + std::to_string(width) + " x " + std::to_string(height) + " not created");
        DestroyContext();
        return E_FAIL;
    }
    multisampleCount = parameters.MultiSampleType;
    if (!windowed) {
        SDL_Window* native = GetNativeWindow(window);
        SetFullscreen(window, true);
        windowed = (SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN_DESKTOP) != SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SetError("");
    return S_OK;
}

HRESULT CGfxDevice::CreateWithParameters(D3DPRESENT_PARAMETERS& parameters, uint32_t behaviorFlags)
{
    DestroyContext();
    HRESULT result = CreateContext(parameters.hDeviceWindow);
    if (FAILED(result)) {
        return result == E_INVALIDARG ? D3DERR_INVALIDCALL : result;
    }
    if (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0) {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(GetNativeWindow(parameters.hDeviceWindow), &width, &height);
        parameters.BackBufferWidth = uint32_t(std::max(width, 1));
        parameters.BackBufferHeight = uint32_t(std::max(height, 1));
    }
    if (parameters.BackBufferFormat == D3DFMT_UNKNOWN) {
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    }
    if (parameters.MultiSampleType > m_MaxSamples || parameters.MultiSampleType == D3DMULTISAMPLE_NONMASKABLE) {
        SetError(std::to_string(parameters.MultiSampleType) + " samples not available (at most " +
                 std::to_string(m_MaxSamples) + ")");
        DestroyContext();
        return D3DERR_NOTAVAILABLE;
    }
    if (parameters.EnableAutoDepthStencil != 0 && !IsDepthStencilFormat(parameters.AutoDepthStencilFormat)) {
        SetError("auto depth-stencil without a depth format");
        DestroyContext();
        return D3DERR_INVALIDCALL;
    }
    result = InitializeCore(parameters, behaviorFlags, QueryCaps());
    if (FAILED(result)) {
        DestroyContext();
        return result;
    }
    if (parameters.Windowed == 0) {
        SetFullscreen(parameters.hDeviceWindow, true);
    }
    SDL_GL_SetSwapInterval(parameters.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    return S_OK;
}

D3DCAPS9 CGfxDevice::QueryCaps() const
{
    GLint textureSize = 0;
    GLint volumeSize = 0;
    GLint units = 0;
    GLfloat anisotropy = 1.0f;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &volumeSize);
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    }
    D3DCAPS9 caps = MakeGl45Caps(uint32_t(std::max(textureSize, 1)), uint32_t(std::max(volumeSize, 1)),
                                 uint32_t(std::max(anisotropy, 1.0f)));
    caps.MaxUserClipPlanes = 0;   // the built-in program writes no clip distances
    GLint stride = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIB_STRIDE, &stride);
    caps.MaxStreamStride = uint32_t(std::max(stride, 0));
    GLint vertexUniforms = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &vertexUniforms);
    caps.MaxVertexShaderConst = uint32_t(std::max(vertexUniforms, 0));
    // The built-in program's indexed vertex blending reaches this far.
    caps.MaxVertexBlendMatrixIndex = GetGlBlendPaletteSize() - 1;
    GLint maxVertices = 0;
    glGetIntegerv(GL_MAX_ELEMENTS_VERTICES, &maxVertices);
    if (maxVertices > 0) {
        caps.MaxVertexIndex = std::max(caps.MaxVertexIndex, uint32_t(maxVertices));
    }
    if (units < 16) {
        caps.MaxSimultaneousTextures = uint32_t(std::max(units, 1));
    }
    caps.MaxAnisotropy = uint32_t(std::max(anisotropy, 1.0f));
    return caps;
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

bool CGfxDevice::SupportsBlockCompression() const
{
    if (!m_HasS3TC && !m_S3TCReported) {
        m_S3TCReported = true;
        GfxLog("ERROR: display device: the driver has no S3TC, DXT textures cannot be made");
    }
    return m_HasS3TC;
}

HRESULT CGfxDevice::CreateProgram(const char* vertexSource, const char* fragmentSource, IGfxProgram** program,
                                  std::string* errors)
{
    if (program == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *program = nullptr;
    if (m_Context == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    std::string log;
    *program = CGlProgram::Create(vertexSource, fragmentSource, m_ContextAlive, log);
    if (*program == nullptr) {
        if (errors != nullptr) {
            *errors = log;
        }
        return D3DERR_INVALIDCALL;
    }
    return S_OK;
}

// --- Resources

HRESULT CGfxDevice::OnCreateResource(CGfxResourceBase& resource)
{
    if (m_Context == nullptr) {
        return S_OK;
    }
    // System-memory and scratch resources live in memory only; a drawn
    // system-memory buffer gets its GL copy when drawn (EnsureResident).
    if (resource.GetResourcePool() == D3DPOOL_SCRATCH ||
        (resource.GetResourcePool() == D3DPOOL_SYSTEMMEM && resource.GetResourceType() != D3DRTYPE_VERTEXBUFFER &&
         resource.GetResourceType() != D3DRTYPE_INDEXBUFFER)) {
        return S_OK;
    }
    SGfxBackendObject& backend = resource.Backend();
    if (CGfxBuffer* buffer = dynamic_cast<CGfxBuffer*>(&resource)) {
        glCreateBuffers(1, &backend.name);
        glNamedBufferData(backend.name, GLsizeiptr(buffer->GetLength()), buffer->Bytes().data(),
                          (buffer->GetUsage() & D3DUSAGE_DYNAMIC) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        backend.dirty = false;
        return glGetError() == GL_OUT_OF_MEMORY ? D3DERR_OUTOFVIDEOMEMORY : S_OK;
    }
    SGlFormat format;
    if (!GetGlFormat(resource.GetFormat(), format)) {
        GfxLog("ERROR: display device: format %u has no GL form", resource.GetFormat());
        return D3DERR_NOTAVAILABLE;
    }
    if (format.compressed && !m_HasS3TC) {
        SupportsBlockCompression();
        return D3DERR_NOTAVAILABLE;
    }
    if (CGfxTextureBase* texture = dynamic_cast<CGfxTextureBase*>(&resource)) {
        const D3DRESOURCETYPE type = texture->GetResourceType();
        backend.target = type == D3DRTYPE_CUBETEXTURE ? GL_TEXTURE_CUBE_MAP
                         : type == D3DRTYPE_VOLUMETEXTURE ? GL_TEXTURE_3D
                                                          : GL_TEXTURE_2D;
        glCreateTextures(backend.target, 1, &backend.name);
        const bool autoMips = (texture->GetUsage() & D3DUSAGE_AUTOGENMIPMAP) != 0;
        const GLsizei levels = GLsizei(autoMips ? GetFullMipLevelCount(texture->GetBaseWidth(),
                                                                       texture->GetBaseHeight(),
                                                                       texture->GetBaseDepth())
                                                : texture->GetLevels());
        if (backend.target == GL_TEXTURE_3D) {
            glTextureStorage3D(backend.name, levels, format.internalFormat, GLsizei(texture->GetBaseWidth()),
                               GLsizei(texture->GetBaseHeight()), GLsizei(texture->GetBaseDepth()));
        } else {
            glTextureStorage2D(backend.name, levels, format.internalFormat, GLsizei(texture->GetBaseWidth()),
                               GLsizei(texture->GetBaseHeight()));
        }
        glTextureParameteri(backend.name, GL_TEXTURE_MAX_LEVEL, levels - 1);
        glTextureParameteri(backend.name, GL_TEXTURE_BASE_LEVEL, GLint(texture->GetLevelOfDetail()));
        if (format.swizzle[0] != 0) {
            glTextureParameteriv(backend.name, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
        }
        if (glGetError() == GL_OUT_OF_MEMORY) {
            return D3DERR_OUTOFVIDEOMEMORY;
        }
        // Render targets and depth textures start on the GPU; the rest get
        // their memory copy (zeros, or what a lost texture kept).
        if ((texture->GetUsage() & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) == 0) {
            for (uint32_t face = 0; face < texture->GetFaceCount(); ++face) {
                for (uint32_t level = 0; level < texture->GetLevels(); ++level) {
                    UploadLevel(*texture, face, level);
                }
            }
            if (autoMips) {
                glGenerateTextureMipmap(backend.name);
            }
        }
        backend.dirty = false;
        return S_OK;
    }
    CGfxSurface* surface = dynamic_cast<CGfxSurface*>(&resource);
    if (surface == nullptr) {
        return S_OK;
    }
    const SGfxImage& image = surface->Image();
    const bool target = (surface->GetUsage() & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0;
    if (surface->GetSamples() != D3DMULTISAMPLE_NONE || (surface->GetUsage() & D3DUSAGE_DEPTHSTENCIL) != 0) {
        backend.renderbuffer = true;
        glCreateRenderbuffers(1, &backend.name);
        glNamedRenderbufferStorageMultisample(backend.name,
                                              GLsizei(surface->GetSamples() > 1 ? surface->GetSamples() : 0),
                                              format.internalFormat, GLsizei(image.width), GLsizei(image.height));
    } else if (target || !format.compressed) {
        backend.target = GL_TEXTURE_2D;
        glCreateTextures(GL_TEXTURE_2D, 1, &backend.name);
        glTextureStorage2D(backend.name, 1, format.internalFormat, GLsizei(image.width), GLsizei(image.height));
        if (!target) {
            glTextureSubImage2D(backend.name, 0, 0, 0, GLsizei(image.width), GLsizei(image.height), format.format,
                                format.type, image.bytes.data());
        }
    }
    backend.dirty = false;
    return glGetError() == GL_OUT_OF_MEMORY ? D3DERR_OUTOFVIDEOMEMORY : S_OK;
}

void CGfxDevice::OnDestroyResource(CGfxResourceBase& resource)
{
    if (m_Context == nullptr || !*m_ContextAlive) {
        return;
    }
    resource.ForEachBackend(DeleteBackend, nullptr);
}

bool CGfxDevice::EnsureResident(CGfxResourceBase& resource)
{
    if (resource.Backend().name != 0) {
        return true;
    }
    if (resource.IsResourceLost()) {
        return false;
    }
    // Memory-only pools never get GL storage by creation; a drawn
    // system-memory buffer gets it here.
    const D3DPOOL pool = resource.GetResourcePool();
    if (pool == D3DPOOL_SCRATCH) {
        return false;
    }
    SGfxBackendObject& backend = resource.Backend();
    if (CGfxBuffer* buffer = dynamic_cast<CGfxBuffer*>(&resource)) {
        glCreateBuffers(1, &backend.name);
        glNamedBufferData(backend.name, GLsizeiptr(buffer->GetLength()), buffer->Bytes().data(), GL_DYNAMIC_DRAW);
        backend.dirty = false;
        return true;
    }
    return SUCCEEDED(OnCreateResource(resource)) && backend.name != 0;
}

void CGfxDevice::UploadLevel(CGfxTextureBase& texture, uint32_t face, uint32_t level)
{
    SGlFormat format;
    const GLuint name = texture.Backend().name;
    if (name == 0 || !GetGlFormat(texture.GetFormat(), format)) {
        return;
    }
    const SGfxImage& image = texture.GetImage(face, level);
    const GLsizei width = GLsizei(image.width);
    const GLsizei height = GLsizei(image.height);
    if (texture.GetResourceType() == D3DRTYPE_TEXTURE) {
        if (format.compressed) {
            glCompressedTextureSubImage2D(name, GLint(level), 0, 0, width, height, format.internalFormat,
                                          GLsizei(image.bytes.size()), image.bytes.data());
        } else {
            glTextureSubImage2D(name, GLint(level), 0, 0, width, height, format.format, format.type,
                                image.bytes.data());
        }
        return;
    }
    // Cube faces are the layers of the cube texture; volumes their slices.
    const GLint zOffset = texture.GetResourceType() == D3DRTYPE_CUBETEXTURE ? GLint(face) : 0;
    const GLsizei depth = texture.GetResourceType() == D3DRTYPE_CUBETEXTURE ? 1 : GLsizei(image.depth);
    if (format.compressed) {
        glCompressedTextureSubImage3D(name, GLint(level), 0, 0, zOffset, width, height, depth, format.internalFormat,
                                      GLsizei(image.bytes.size()), image.bytes.data());
    } else {
        glTextureSubImage3D(name, GLint(level), 0, 0, zOffset, width, height, depth, format.format, format.type,
                            image.bytes.data());
    }
}

void CGfxDevice::OnUploadResource(CGfxResourceBase& resource, uint32_t face, uint32_t level)
{
    if (m_Context == nullptr) {
        return;
    }
    SGfxBackendObject& backend = resource.Backend();
    if (backend.name == 0) {
        // Made on first use, from the whole memory copy.
        backend.dirty = true;
        return;
    }
    if (CGfxBuffer* buffer = dynamic_cast<CGfxBuffer*>(&resource)) {
        // Only what the lock covered: a dynamic buffer filled piece by piece
        // must not send the whole buffer for each piece.
        const uint32_t offset = std::min(buffer->GetLastLockOffset(), buffer->GetLength());
        const uint32_t size = std::min(buffer->GetLastLockSize(), buffer->GetLength() - offset);
        glNamedBufferSubData(backend.name, GLintptr(offset), GLsizeiptr(size), buffer->Bytes().data() + offset);
    } else if (CGfxTextureBase* texture = dynamic_cast<CGfxTextureBase*>(&resource)) {
        UploadLevel(*texture, face, level);
    } else if (CGfxSurface* surface = dynamic_cast<CGfxSurface*>(&resource)) {
        SGlFormat format;
        const SGfxImage& image = surface->Image();
        if (!backend.renderbuffer && GetGlFormat(surface->GetFormat(), format) && !format.compressed) {
            glTextureSubImage2D(backend.name, 0, 0, 0, GLsizei(image.width), GLsizei(image.height), format.format,
                                format.type, image.bytes.data());
        }
    }
    backend.dirty = false;
}

void CGfxDevice::OnReadResource(CGfxResourceBase& resource, uint32_t face, uint32_t level)
{
    if (m_Context == nullptr) {
        return;
    }
    CGfxSurface* surface = dynamic_cast<CGfxSurface*>(&resource);
    CGfxTextureBase* texture = dynamic_cast<CGfxTextureBase*>(&resource);
    if (texture != nullptr) {
        surface = texture->GetLevelSurface(face, level);
    }
    SGlFormat format;
    if (surface == nullptr || !GetGlFormat(surface->GetFormat(), format) || format.compressed || format.depth) {
        return;
    }
    const GLuint framebuffer = GetSurfaceFramebuffer(*surface);
    if (framebuffer == 0) {
        return;
    }
    SGfxImage& image = surface->Image();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, GLsizei(image.width), GLsizei(image.height), format.format, format.type,
                 image.bytes.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void CGfxDevice::OnGenerateMips(CGfxTextureBase& texture)
{
    if (m_Context != nullptr && EnsureResident(texture)) {
        glGenerateTextureMipmap(texture.Backend().name);
    }
}

uint32_t CGfxDevice::GetSurfaceFramebuffer(CGfxSurface& surface)
{
    CGfxTextureBase* container = surface.GetContainer();
    if (container != nullptr && !EnsureResident(*container)) {
        return 0;
    }
    SGfxBackendObject& backend = container != nullptr ? surface.Image().backend : surface.Backend();
    if (backend.framebuffer != 0) {
        return backend.framebuffer;
    }
    const SAttachment attachment = GetAttachment(surface);
    if (attachment.name == 0) {
        return 0;
    }
    glCreateFramebuffers(1, &backend.framebuffer);
    SGlFormat format;
    GetGlFormat(surface.GetFormat(), format);
    const GLenum point = format.depth ? (format.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT)
                                      : GL_COLOR_ATTACHMENT0;
    Attach(backend.framebuffer, point, attachment);
    if (glCheckNamedFramebufferStatus(backend.framebuffer, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &backend.framebuffer);
        backend.framebuffer = 0;
    }
    return backend.framebuffer;
}

uint32_t CGfxDevice::BindDrawFramebuffer()
{
    GLenum buffers[MAX_RENDER_TARGETS];
    for (uint32_t index = 0; index < MAX_RENDER_TARGETS; ++index) {
        CGfxSurface* target = GetSurfaceObject(m_RenderTargets[index]);
        SAttachment attachment;
        if (target != nullptr && !target->IsLost()) {
            if (target->GetContainer() != nullptr) {
                EnsureResident(*target->GetContainer());
            }
            attachment = GetAttachment(*target);
        }
        Attach(m_DrawFramebuffer, GL_COLOR_ATTACHMENT0 + index, attachment);
        buffers[index] = attachment.name != 0 ? GL_COLOR_ATTACHMENT0 + index : GL_NONE;
    }
    glNamedFramebufferDrawBuffers(m_DrawFramebuffer, GLsizei(MAX_RENDER_TARGETS), buffers);
    CGfxSurface* depth = GetSurfaceObject(m_DepthStencil);
    SAttachment depthAttachment;
    bool stencil = false;
    if (depth != nullptr && !depth->IsLost()) {
        depthAttachment = GetAttachment(*depth);
        SGlFormat format;
        stencil = GetGlFormat(depth->GetFormat(), format) && format.stencil;
    }
    Attach(m_DrawFramebuffer, GL_DEPTH_ATTACHMENT, SAttachment());
    Attach(m_DrawFramebuffer, GL_STENCIL_ATTACHMENT, SAttachment());
    Attach(m_DrawFramebuffer, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, depthAttachment);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_DrawFramebuffer);
    return m_DrawFramebuffer;
}

// --- Drawing

void CGfxDevice::ApplyRenderStates()
{
    const uint32_t* rs = m_RenderStates;
    glViewport(GLint(m_Viewport.X), GLint(m_Viewport.Y), GLsizei(m_Viewport.Width), GLsizei(m_Viewport.Height));
    glDepthRangef(m_Viewport.MinZ, m_Viewport.MaxZ);
    const bool depth = rs[D3DRS_ZENABLE] != D3DZB_FALSE && m_DepthStencil != nullptr;
    if (rs[D3DRS_ZENABLE] == D3DZB_USEW) {
        WarnOnce(m_Warned, "display device: ZENABLE USEW drawn as a z-buffer");
    }
    if (depth) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthFunc(GetCompare(rs[D3DRS_ZFUNC]));
    glDepthMask(rs[D3DRS_ZWRITEENABLE] != 0 ? GL_TRUE : GL_FALSE);
    switch (rs[D3DRS_CULLMODE]) {
    case D3DCULL_NONE: glDisable(GL_CULL_FACE); break;
    case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    default:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    }
    switch (rs[D3DRS_FILLMODE]) {
    case D3DFILL_POINT: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
    case D3DFILL_WIREFRAME: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
    default: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    }
    if (rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT) {
        WarnOnce(m_Warned, "display device: SHADEMODE FLAT drawn with Gouraud shading");
    }
    if (rs[D3DRS_ALPHABLENDENABLE] != 0) {
        glEnable(GL_BLEND);
        GLenum source = GL_ONE;
        GLenum dest = GL_ZERO;
        GetBlendPair(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND], source, dest);
        GLenum sourceAlpha = source;
        GLenum destAlpha = dest;
        GLenum opAlpha = GetBlendOp(rs[D3DRS_BLENDOP]);
        if (rs[D3DRS_SEPARATEALPHABLENDENABLE] != 0) {
            GetBlendPair(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA], sourceAlpha, destAlpha);
            opAlpha = GetBlendOp(rs[D3DRS_BLENDOPALPHA]);
        }
        glBlendFuncSeparate(source, dest, sourceAlpha, destAlpha);
        glBlendEquationSeparate(GetBlendOp(rs[D3DRS_BLENDOP]), opAlpha);
        const D3DCOLOR factor = rs[D3DRS_BLENDFACTOR];
        glBlendColor(float((factor >> 16) & 0xFF) / 255.0f, float((factor >> 8) & 0xFF) / 255.0f,
                     float(factor & 0xFF) / 255.0f, float(factor >> 24) / 255.0f);
    } else {
        glDisable(GL_BLEND);
    }
    const uint32_t writeStates[MAX_RENDER_TARGETS] = {rs[D3DRS_COLORWRITEENABLE], rs[D3DRS_COLORWRITEENABLE1],
                                                      rs[D3DRS_COLORWRITEENABLE2], rs[D3DRS_COLORWRITEENABLE3]};
    for (uint32_t index = 0; index < MAX_RENDER_TARGETS; ++index) {
        const uint32_t mask = writeStates[index];
        glColorMaski(index, (mask & D3DCOLORWRITEENABLE_RED) != 0, (mask & D3DCOLORWRITEENABLE_GREEN) != 0,
                     (mask & D3DCOLORWRITEENABLE_BLUE) != 0, (mask & D3DCOLORWRITEENABLE_ALPHA) != 0);
    }
    if (rs[D3DRS_STENCILENABLE] != 0 && m_DepthStencil != nullptr) {
        glEnable(GL_STENCIL_TEST);
        // Front faces take the plain states; back faces the CCW ones when
        // two-sided stencil is on.
        const bool twoSided = rs[D3DRS_TWOSIDEDSTENCILMODE] != 0;
        const GLint reference = GLint(rs[D3DRS_STENCILREF] & 0xFF);
        glStencilFuncSeparate(GL_FRONT, GetCompare(rs[D3DRS_STENCILFUNC]), reference, rs[D3DRS_STENCILMASK]);
        glStencilOpSeparate(GL_FRONT, GetStencilOp(rs[D3DRS_STENCILFAIL]), GetStencilOp(rs[D3DRS_STENCILZFAIL]),
                            GetStencilOp(rs[D3DRS_STENCILPASS]));
        glStencilFuncSeparate(GL_BACK, GetCompare(rs[twoSided ? D3DRS_CCW_STENCILFUNC : D3DRS_STENCILFUNC]),
                              reference, rs[D3DRS_STENCILMASK]);
        glStencilOpSeparate(GL_BACK, GetStencilOp(rs[twoSided ? D3DRS_CCW_STENCILFAIL : D3DRS_STENCILFAIL]),
                            GetStencilOp(rs[twoSided ? D3DRS_CCW_STENCILZFAIL : D3DRS_STENCILZFAIL]),
                            GetStencilOp(rs[twoSided ? D3DRS_CCW_STENCILPASS : D3DRS_STENCILPASS]));
        glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    if (rs[D3DRS_SCISSORTESTENABLE] != 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(m_Scissor.left, m_Scissor.top, std::max(0, m_Scissor.right - m_Scissor.left),
                  std::max(0, m_Scissor.bottom - m_Scissor.top));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    const float bias = std::bit_cast<float>(rs[D3DRS_DEPTHBIAS]);
    const float slope = std::bit_cast<float>(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
    if (bias != 0.0f || slope != 0.0f) {
        // The bias is in depth units of 0..1; GL's units are the smallest
        // step of a 24-bit buffer.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        glPolygonOffset(slope, bias * 16777215.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
    if (rs[D3DRS_MULTISAMPLEANTIALIAS] != 0) {
        glEnable(GL_MULTISAMPLE);
    } else {
        glDisable(GL_MULTISAMPLE);
    }
    if (rs[D3DRS_ANTIALIASEDLINEENABLE] != 0) {
        glEnable(GL_LINE_SMOOTH);
    } else {
        glDisable(GL_LINE_SMOOTH);
    }
    if (rs[D3DRS_SRGBWRITEENABLE] != 0) {
        glEnable(GL_FRAMEBUFFER_SRGB);
    } else {
        glDisable(GL_FRAMEBUFFER_SRGB);
    }
    if (rs[D3DRS_DITHERENABLE] != 0) {
        glEnable(GL_DITHER);
    } else {
        glDisable(GL_DITHER);
    }
    if (rs[D3DRS_CLIPPLANEENABLE] != 0) {
        WarnOnce(m_Warned, "display device: CLIPPLANEENABLE: user clip planes are not drawn");
    }
    for (uint32_t wrap = 0; wrap < 16; ++wrap) {
        const uint32_t state = wrap < 8 ? D3DRS_WRAP0 + wrap : D3DRS_WRAP8 + (wrap - 8);
        if (rs[state] != 0) {
            WarnOnce(m_Warned, std::string("display device: ") + GetRenderStateName(state) +
                                   ": cylindrical wrapping is not drawn");
        }
    }
    if (rs[D3DRS_POINTSPRITEENABLE] != 0 || rs[D3DRS_POINTSCALEENABLE] != 0) {
        WarnOnce(m_Warned, "display device: point sprites and point scaling are not drawn");
    }
    if (rs[D3DRS_PATCHEDGESTYLE] != D3DPATCHEDGE_DISCRETE || rs[D3DRS_ENABLEADAPTIVETESSELLATION] != 0) {
        WarnOnce(m_Warned, "display device: patch and tessellation states are not drawn");
    }
}

void CGfxDevice::BindTextures(uint32_t* stageKinds)
{
    for (uint32_t stage = 0; stage < MAX_SAMPLERS; ++stage) {
        CGfxTextureBase* texture = GetTextureBase(m_Textures[stage]);
        GLuint name = 0;
        uint32_t kind = 0;
        if (texture != nullptr && EnsureResident(*texture)) {
            name = texture->Backend().name;
            kind = texture->GetResourceType() == D3DRTYPE_CUBETEXTURE     ? 2
                   : texture->GetResourceType() == D3DRTYPE_VOLUMETEXTURE ? 3
                                                                          : 1;
            glTextureParameteri(name, GL_TEXTURE_BASE_LEVEL, GLint(texture->GetLevelOfDetail()));
        }
        if (stage < MAX_TEXTURE_STAGES) {
            stageKinds[stage] = kind;
        }
        glBindTextureUnit(stage, name);
        if (name == 0) {
            continue;
        }
        const uint32_t* ss = m_SamplerStates[stage];
        const GLuint sampler = m_Samplers[stage];
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(GetAddress(ss[D3DSAMP_ADDRESSU])));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(GetAddress(ss[D3DSAMP_ADDRESSV])));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLint(GetAddress(ss[D3DSAMP_ADDRESSW])));
        const D3DCOLOR border = ss[D3DSAMP_BORDERCOLOR];
        const float borderColour[4] = {float((border >> 16) & 0xFF) / 255.0f, float((border >> 8) & 0xFF) / 255.0f,
                                       float(border & 0xFF) / 255.0f, float(border >> 24) / 255.0f};
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, borderColour);
        const uint32_t minFilter = ss[D3DSAMP_MINFILTER];
        const uint32_t mipFilter = ss[D3DSAMP_MIPFILTER];
        const bool minLinear = minFilter != D3DTEXF_POINT && minFilter != D3DTEXF_NONE;
        GLenum glMin = minLinear ? GL_LINEAR : GL_NEAREST;
        if (mipFilter == D3DTEXF_POINT) {
            glMin = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        } else if (mipFilter != D3DTEXF_NONE) {
            glMin = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        }
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(glMin));
        const uint32_t magFilter = ss[D3DSAMP_MAGFILTER];
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                            magFilter == D3DTEXF_POINT || magFilter == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR);
        if (minFilter == D3DTEXF_ANISOTROPIC || magFilter == D3DTEXF_ANISOTROPIC) {
            glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                                float(std::clamp(ss[D3DSAMP_MAXANISOTROPY], 1u, std::max(1u, m_Caps.MaxAnisotropy))));
        } else if (m_Caps.MaxAnisotropy > 1) {
            glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f);
        }
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, std::bit_cast<float>(ss[D3DSAMP_MIPMAPLODBIAS]));
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(ss[D3DSAMP_MAXMIPLEVEL]));
        if (ss[D3DSAMP_SRGBTEXTURE] != 0) {
            WarnOnce(m_Warned, "display device: SRGBTEXTURE: textures are read without sRGB conversion");
        }
        if (minFilter > D3DTEXF_ANISOTROPIC || magFilter > D3DTEXF_ANISOTROPIC) {
            WarnOnce(m_Warned, "display device: texture filter " + std::to_string(std::max(minFilter, magFilter)) +
                                   " drawn as linear");
        }
        glBindSampler(stage, sampler);
    }
}

HRESULT CGfxDevice::SetUpVertexInput(const SGfxDrawCall& call, bool* hasUsage)
{
    for (int32_t location = 0; location < VERTEX_ATTRIBUTE_COUNT; ++location) {
        glDisableVertexArrayAttrib(m_VertexArray, GLuint(location));
    }
    uint32_t streamsUsed = 0;
    for (const D3DVERTEXELEMENT9& element : *call.elements) {
        const int32_t location = GetVertexAttributeLocation(element.Usage, element.UsageIndex);
        GLint size = 0;
        GLenum type = 0;
        GLboolean normalized = GL_FALSE;
        if (location < 0 || !GetAttributeFormat(element.Type, size, type, normalized)) {
            WarnOnce(m_Warned, "display device: vertex usage " + std::to_string(element.Usage) + " index " +
                                   std::to_string(element.UsageIndex) + " is not read");
            continue;
        }
        hasUsage[location] = true;
        glEnableVertexArrayAttrib(m_VertexArray, GLuint(location));
        glVertexArrayAttribFormat(m_VertexArray, GLuint(location), size, type, normalized, element.Offset);
        glVertexArrayAttribBinding(m_VertexArray, GLuint(location), element.Stream);
        streamsUsed |= 1u << element.Stream;
    }
    for (uint32_t stream = 0; stream < MAX_STREAMS; ++stream) {
        if ((streamsUsed & (1u << stream)) == 0) {
            continue;
        }
        if (call.userVertices != nullptr) {
            glVertexArrayVertexBuffer(m_VertexArray, stream, m_StreamBuffer, 0, GLsizei(call.userStride));
            glVertexArrayBindingDivisor(m_VertexArray, stream, 0);
            continue;
        }
        CGfxBuffer* buffer = m_Streams[stream].object;
        if (buffer == nullptr || !EnsureResident(*buffer)) {
            return D3DERR_INVALIDCALL;
        }
        glVertexArrayVertexBuffer(m_VertexArray, stream, buffer->Backend().name, GLintptr(m_Streams[stream].offset),
                                  GLsizei(m_Streams[stream].stride));
        glVertexArrayBindingDivisor(m_VertexArray, stream,
                                    (m_Streams[stream].frequency & D3DSTREAMSOURCE_INSTANCEDATA) != 0 ? 1 : 0);
    }
    return S_OK;
}

HRESULT CGfxDevice::OnDraw(const SGfxDrawCall& call)
{
    if (m_Context == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    BindDrawFramebuffer();
    ApplyRenderStates();
    SGlFixedState fixed;
    BindTextures(fixed.stageKinds);
    bool hasUsage[VERTEX_ATTRIBUTE_COUNT] = {};
    if (call.userVertices != nullptr) {
        glNamedBufferData(m_StreamBuffer, GLsizeiptr(call.userVertexBytes), call.userVertices, GL_STREAM_DRAW);
    }
    HRESULT result = SetUpVertexInput(call, hasUsage);
    if (FAILED(result)) {
        return result;
    }
    CGlProgram* program = dynamic_cast<CGlProgram*>(m_Program);
    if (program != nullptr && program->GetName() != 0) {
        glUseProgram(program->GetName());
        // The states GL has no fixed stage for reach the programs that ask.
        const int32_t alphaFunc = m_RenderStates[D3DRS_ALPHATESTENABLE] != 0
                                      ? int32_t(m_RenderStates[D3DRS_ALPHAFUNC])
                                      : 0;
        const float alphaRef = float(m_RenderStates[D3DRS_ALPHAREF] & 0xFF);
        program->SetIntsByName("u_GfxAlphaFunc", &alphaFunc, 1);
        program->SetFloatsByName("u_GfxAlphaRef", &alphaRef, 1);
        const int32_t fogMode = m_RenderStates[D3DRS_FOGENABLE] != 0
                                    ? int32_t(m_RenderStates[D3DRS_FOGTABLEMODE] != D3DFOG_NONE
                                                  ? m_RenderStates[D3DRS_FOGTABLEMODE]
                                                  : m_RenderStates[D3DRS_FOGVERTEXMODE])
                                    : 0;
        program->SetIntsByName("u_GfxFogMode", &fogMode, 1);
        const D3DCOLOR fog = m_RenderStates[D3DRS_FOGCOLOR];
        const float fogValues[7] = {float((fog >> 16) & 0xFF) / 255.0f, float((fog >> 8) & 0xFF) / 255.0f,
                                    float(fog & 0xFF) / 255.0f, 1.0f,
                                    std::bit_cast<float>(m_RenderStates[D3DRS_FOGSTART]),
                                    std::bit_cast<float>(m_RenderStates[D3DRS_FOGEND]),
                                    std::bit_cast<float>(m_RenderStates[D3DRS_FOGDENSITY])};
        program->SetFloatsByName("u_GfxFogColour", fogValues, 4);
        program->SetFloatsByName("u_GfxFogParameters", fogValues + 4, 3);
    } else {
        fixed.renderStates = m_RenderStates;
        fixed.stageStates = m_StageStates;
        fixed.world = m_WorldMatrices.data();
        fixed.view = &m_View;
        fixed.projection = &m_Projection;
        fixed.textureMatrices = m_TextureMatrices;
        for (const auto& entry : m_Lights) {
            if (entry.second.enabled && fixed.lights.size() < MAX_ACTIVE_LIGHTS) {
                fixed.lights.push_back(entry.second.light);
            }
        }
        fixed.material = m_Material;
        fixed.viewport = m_Viewport;
        fixed.hasNormal = hasUsage[GetVertexAttributeLocation(D3DDECLUSAGE_NORMAL, 0)];
        fixed.hasColor0 = hasUsage[GetVertexAttributeLocation(D3DDECLUSAGE_COLOR, 0)];
        fixed.hasColor1 = hasUsage[GetVertexAttributeLocation(D3DDECLUSAGE_COLOR, 1)];
        fixed.hasPointSize = hasUsage[GetVertexAttributeLocation(D3DDECLUSAGE_PSIZE, 0)];
        for (const D3DVERTEXELEMENT9& element : *call.elements) {
            if (element.Usage == D3DDECLUSAGE_POSITIONT) {
                fixed.pretransformed = true;
            }
            if (element.Usage == D3DDECLUSAGE_BLENDWEIGHT) {
                fixed.blendWeights = element.Type <= D3DDECLTYPE_FLOAT4 ? uint32_t(element.Type) + 1 : 1;
            }
            if (element.Usage == D3DDECLUSAGE_BLENDINDICES && element.UsageIndex == 0) {
                fixed.blendIndexKind = element.Type == D3DDECLTYPE_D3DCOLOR ? 2u : 1u;
            }
        }
        fixed.blendWeights = std::min(fixed.blendWeights, 3u);
        if (m_Pipeline->Prepare(fixed, m_Warned) == 0) {
            return D3DERR_DRIVERINTERNALERROR;
        }
    }
    glBindVertexArray(m_VertexArray);
    const GLenum mode = GetPrimitive(call.type);
    const GLsizei instances = GLsizei(std::max(1u, call.instanceCount));
    if (!call.indexed) {
        glDrawArraysInstanced(mode, call.userVertices != nullptr ? 0 : GLint(call.startVertex),
                              GLsizei(call.vertexCount), instances);
        return S_OK;
    }
    GLenum indexType = GL_UNSIGNED_SHORT;
    uintptr_t offset = 0;
    if (call.userIndices != nullptr) {
        const uint32_t indexSize = call.userIndexFormat == D3DFMT_INDEX32 ? 4 : 2;
        indexType = indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        glNamedBufferData(m_StreamIndexBuffer, GLsizeiptr(call.vertexCount * indexSize), call.userIndices,
                          GL_STREAM_DRAW);
        glVertexArrayElementBuffer(m_VertexArray, m_StreamIndexBuffer);
    } else {
        CGfxBuffer* indices = m_IndexObject;
        if (indices == nullptr || !EnsureResident(*indices)) {
            return D3DERR_INVALIDCALL;
        }
        const uint32_t indexSize = indices->GetFormat() == D3DFMT_INDEX32 ? 4 : 2;
        indexType = indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        offset = uintptr_t(call.startIndex) * indexSize;
        glVertexArrayElementBuffer(m_VertexArray, indices->Backend().name);
    }
    glDrawElementsInstancedBaseVertex(mode, GLsizei(call.vertexCount), indexType,
                                      reinterpret_cast<const void*>(offset), instances, call.baseVertexIndex);
    return S_OK;
}

HRESULT CGfxDevice::OnClear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour, float z,
                            uint32_t stencil)
{
    if (m_Context == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const GLuint framebuffer = BindDrawFramebuffer();
    // A clear covers the viewport (and the scissor rectangle while its test
    // is on), and only the given rectangles within it.
    RECT area{int32_t(m_Viewport.X), int32_t(m_Viewport.Y), int32_t(m_Viewport.X + m_Viewport.Width),
              int32_t(m_Viewport.Y + m_Viewport.Height)};
    if (m_RenderStates[D3DRS_SCISSORTESTENABLE] != 0) {
        area.left = std::max(area.left, m_Scissor.left);
        area.top = std::max(area.top, m_Scissor.top);
        area.right = std::min(area.right, m_Scissor.right);
        area.bottom = std::min(area.bottom, m_Scissor.bottom);
    }
    std::vector<RECT> regions;
    if (count == 0) {
        regions.push_back(area);
    }
    for (uint32_t index = 0; index < count; ++index) {
        RECT region{std::max(area.left, rects[index].x1), std::max(area.top, rects[index].y1),
                    std::min(area.right, rects[index].x2), std::min(area.bottom, rects[index].y2)};
        regions.push_back(region);
    }
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const float values[4] = {float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                             float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f};
    CGfxSurface* depth = GetSurfaceObject(m_DepthStencil);
    SGlFormat depthFormat;
    const bool hasStencil = depth != nullptr && GetGlFormat(depth->GetFormat(), depthFormat) && depthFormat.stencil;
    for (const RECT& region : regions) {
        if (region.right <= region.left || region.bottom <= region.top) {
            continue;
        }
        glScissor(region.left, region.top, region.right - region.left, region.bottom - region.top);
        if ((flags & D3DCLEAR_TARGET) != 0) {
            for (uint32_t index = 0; index < MAX_RENDER_TARGETS; ++index) {
                if (m_RenderTargets[index] != nullptr) {
                    glClearNamedFramebufferfv(framebuffer, GL_COLOR, GLint(index), values);
                }
            }
        }
        const bool clearDepth = (flags & D3DCLEAR_ZBUFFER) != 0;
        const bool clearStencil = (flags & D3DCLEAR_STENCIL) != 0 && hasStencil;
        if (clearDepth && clearStencil) {
            glClearNamedFramebufferfi(framebuffer, GL_DEPTH_STENCIL, 0, z, GLint(stencil & 0xFF));
        } else if (clearDepth) {
            glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &z);
        } else if (clearStencil) {
            const GLint value = GLint(stencil & 0xFF);
            glClearNamedFramebufferiv(framebuffer, GL_STENCIL, 0, &value);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    return S_OK;
}

void CGfxDevice::ResolveBackBuffer(uint32_t& framebuffer)
{
    framebuffer = m_BackBuffer != nullptr ? GetSurfaceFramebuffer(*m_BackBuffer) : 0;
    if (m_BackBuffer == nullptr || m_BackBuffer->GetSamples() == D3DMULTISAMPLE_NONE || framebuffer == 0) {
        return;
    }
    const GLsizei width = GLsizei(m_Parameters.BackBufferWidth);
    const GLsizei height = GLsizei(m_Parameters.BackBufferHeight);
    if (m_ResolveFramebuffer == 0) {
        glCreateRenderbuffers(1, &m_ResolveColour);
        glNamedRenderbufferStorage(m_ResolveColour, GL_RGBA8, width, height);
        glCreateFramebuffers(1, &m_ResolveFramebuffer);
        glNamedFramebufferRenderbuffer(m_ResolveFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ResolveColour);
    }
    glDisable(GL_SCISSOR_TEST);
    glBlitNamedFramebuffer(framebuffer, m_ResolveFramebuffer, 0, 0, width, height, 0, 0, width, height,
                           GL_COLOR_BUFFER_BIT, GL_NEAREST);
    framebuffer = m_ResolveFramebuffer;
}

HRESULT CGfxDevice::OnPresent()
{
    SDL_Window* native = GetNativeWindow(m_Window);
    if (m_Context == nullptr || native == nullptr) {
        return E_FAIL;
    }
    uint32_t source = 0;
    ResolveBackBuffer(source);
    if (source == 0) {
        return D3DERR_DRIVERINTERNALERROR;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(native, &windowWidth, &windowHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const GLint width = GLint(m_Parameters.BackBufferWidth);
    const GLint height = GLint(m_Parameters.BackBufferHeight);
    const bool sameSize = windowWidth == width && windowHeight == height;
    // Memory rows run top down; the window's run bottom up.
    glBlitNamedFramebuffer(source, 0, 0, 0, width, height, 0, windowHeight, windowWidth, 0, GL_COLOR_BUFFER_BIT,
                           sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(native);
    return S_OK;
}

HRESULT CGfxDevice::OnStretchRect(CGfxSurface& source, const RECT& sourceRect, CGfxSurface& dest,
                                  const RECT& destRect, D3DTEXTUREFILTERTYPE filter)
{
    const GLuint from = GetSurfaceFramebuffer(source);
    const GLuint to = GetSurfaceFramebuffer(dest);
    if (from == 0 || to == 0) {
        return D3DERR_INVALIDCALL;
    }
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlitNamedFramebuffer(from, to, sourceRect.left, sourceRect.top, sourceRect.right, sourceRect.bottom,
                           destRect.left, destRect.top, destRect.right, destRect.bottom, GL_COLOR_BUFFER_BIT,
                           filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    // A plain surface (a dynamic texture's level) is read and locked from
    // its memory copy, never from the GPU: the copy must hold what landed,
    // or a lock would see the old pixels and the next upload put them back.
    if ((dest.GetUsage() & D3DUSAGE_RENDERTARGET) == 0) {
        CGfxResourceBase* owner = dest.GetContainer() != nullptr ? static_cast<CGfxResourceBase*>(dest.GetContainer())
                                                                 : static_cast<CGfxResourceBase*>(&dest);
        OnReadResource(*owner, dest.GetFace(), dest.GetLevel());
    }
    return S_OK;
}

HRESULT CGfxDevice::OnColorFill(CGfxSurface& surface, const RECT& rect, D3DCOLOR colour)
{
    const GLuint framebuffer = GetSurfaceFramebuffer(surface);
    if (framebuffer == 0) {
        return D3DERR_INVALIDCALL;
    }
    const float values[4] = {float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                             float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f};
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, values);
    glDisable(GL_SCISSOR_TEST);
    return S_OK;
}

HRESULT CGfxDevice::OnReset(const D3DPRESENT_PARAMETERS& parameters)
{
    if (m_Context == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (parameters.MultiSampleType > m_MaxSamples) {
        return D3DERR_NOTAVAILABLE;
    }
    glDeleteFramebuffers(1, &m_ResolveFramebuffer);
    glDeleteRenderbuffers(1, &m_ResolveColour);
    m_ResolveFramebuffer = 0;
    m_ResolveColour = 0;
    SDL_GL_SetSwapInterval(parameters.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    return S_OK;
}

void CGfxDevice::OnDeviceLost()
{
    if (m_Context == nullptr) {
        return;
    }
    // Every GL copy goes, as the driver's memory does in a real loss: the
    // default pool's for good, the managed ones' until they are next used.
    for (CGfxResourceBase* resource : m_Resources) {
        const CGfxSurface* surface = dynamic_cast<const CGfxSurface*>(resource);
        if (surface != nullptr && surface->IsImplicit()) {
            continue;
        }
        resource->ForEachBackend(DeleteBackend, nullptr);
    }
}

HRESULT CGfxDevice::SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, IGfxSurface* image)
{
    if (m_Context == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // A render target's pixels are read back first, so the check and the
    // copy the core keeps see what was drawn.
    CGfxSurface* surface = GetSurfaceObject(image);
    if (surface != nullptr && (surface->GetUsage() & D3DUSAGE_RENDERTARGET) != 0) {
        CGfxResourceBase* owner = surface->GetContainer() != nullptr
                                      ? static_cast<CGfxResourceBase*>(surface->GetContainer())
                                      : static_cast<CGfxResourceBase*>(surface);
        OnReadResource(*owner, surface->GetFace(), surface->GetLevel());
    }
    const HRESULT checked = CGfxDeviceCore::SetCursorProperties(hotSpotX, hotSpotY, image);
    if (FAILED(checked)) {
        return checked;
    }
    SGfxImage& pixels = surface->Image();
    // A8R8G8B8 memory is SDL's ARGB8888 on a little-endian machine.
    SDL_Surface* sdlSurface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.bytes.data(), int(pixels.width),
                                                                 int(pixels.height), 32, int(pixels.pitch),
                                                                 SDL_PIXELFORMAT_ARGB8888);
    if (sdlSurface == nullptr) {
        GfxLog("ERROR: display device: cursor image not made: %s", SDL_GetError());
        return D3DERR_INVALIDCALL;
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(sdlSurface, int(hotSpotX), int(hotSpotY));
    SDL_FreeSurface(sdlSurface);
    if (cursor == nullptr) {
        // Drivers without colour cursors (the dummy and offscreen ones) keep
        // the system cursor; the game goes on.
        WarnOnce(m_Warned, std::string("display device: colour cursor not available: ") + SDL_GetError());
        return S_OK;
    }
    SDL_SetCursor(cursor);
    if (m_Cursor != nullptr) {
        SDL_FreeCursor(static_cast<SDL_Cursor*>(m_Cursor));
    }
    m_Cursor = cursor;
    return S_OK;
}

int32_t CGfxDevice::ShowCursor(int32_t show)
{
    const int32_t previous = CGfxDeviceCore::ShowCursor(show);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(show != 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return previous;
}

HRESULT CGfxDevice::SetGammaRamp(uint32_t swapChain, uint32_t flags, const D3DGAMMARAMP* ramp)
{
    const HRESULT kept = CGfxDeviceCore::SetGammaRamp(swapChain, flags, ramp);
    if (FAILED(kept)) {
        return kept;
    }
    if (!platform::SetWindowGammaRamp(m_Window, ramp->red, ramp->green, ramp->blue)) {
        WarnOnce(m_Warned, std::string("display device: the display's gamma ramp cannot be set: ") + SDL_GetError());
    }
    return S_OK;
}

HRESULT CGfxDevice::ReadBackBuffer(std::vector<uint8_t>& rgba, int32_t& width, int32_t& height)
{
    if (m_Context == nullptr) {
        return E_FAIL;
    }
    uint32_t source = 0;
    ResolveBackBuffer(source);
    if (source == 0) {
        return E_FAIL;
    }
    width = int32_t(m_Parameters.BackBufferWidth);
    height = int32_t(m_Parameters.BackBufferHeight);
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // With the upper-left origin the first row read is the picture's top.
    return S_OK;
}
} // namespace platform
