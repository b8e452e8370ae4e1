/*
 * Turns one texture parameter of an effect into live device objects, guided by the annotations on
 * that parameter. Init reads the annotations into fields and then runs InitTargets, which settles
 * the size and either loads a named resource, fills a texture from a shader function, or creates a
 * render or depth target. The resource cache supplies the objects, and this class holds them as
 * counted references that ReleaseDeviceObjects gives back. The parameter and effect wrapper must
 * both be set before Init, because nearly every later step asks them for the effect or the
 * parameter's name. After that, BindToEffect sets the current texture again without rebuilding it,
 * and ResolveMultisample copies multisampled drawing into the texture the effect reads.
 */
#include "engine/DXSasEngine/DXSASTexture.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASUtility.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/Handles/CubeTextureWrapper.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/RenderTargetSurfaceWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VolumeTextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"

#include <strings.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace
{
// Generated volume and cube textures live where the device can refill
// them; nothing here runs on a system whose drivers need the managed pool.
// A flat one is filled by drawing its function into it, so it is a render
// target.
constexpr uint32_t DXSAS_GENERATED_POOL = GFXACCESS_DYNAMIC;
constexpr uint32_t DXSAS_GENERATED_FLAT_POOL = GFXACCESS_RENDERTARGET;

// Init uses this to decide whether a depth target may keep the format from its annotation.
// Anything outside this list, including a format of 0, gives false and is replaced there by D24S8.
bool IsDXSASDepthFormat(uint32_t format)
{
    switch (format) {
    case GFXFMT_D16_LOCKABLE:
    case GFXFMT_D32:
    case GFXFMT_D15S1:
    case GFXFMT_D24S8:
    case GFXFMT_D24X8:
    case GFXFMT_D24X4S4:
    case GFXFMT_D16:
    case GFXFMT_D32F_LOCKABLE:
        return true;
    default:
        return false;
    }
}

// Every size handed to the cache is the float with its fraction dropped.
uint32_t DXSASTexels(float size)
{
    // Written as a negated test so that NaN, which fails every comparison, lands here with zero
    // and the negative sizes.
    if (!(size > 0.0f)) {
        return 0;
    }
    // Converting a float that does not fit in 32 bits is undefined behaviour, so large values are
    // capped first. The constant rounds to 4294967296 as a float, so every value below it does
    // fit. As an example, 255.9 passes both tests and becomes 255.
    if (size >= 4294967295.0f) {
        return 0xFFFFFFFFu;
    }
    return uint32_t(size);
}

// Builds the names under which the cache is asked for objects. The attribute makes the compiler
// check the arguments against the format string, which a plain variadic function would not get.
std::string FormatDXSASName(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatDXSASName(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    // vsnprintf never writes past the buffer and ends the text with a zero, so a longer name is
    // cut to 511 characters.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Takes the pointer by reference so that the caller's field becomes null along with the release. A
// second call on the same field then does nothing, which lets error paths and ReleaseDeviceObjects
// both release the same member.
template <class T>
void ReleaseDXSASHeld(T*& object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// Returns its argument so that a getter can add the reference and hand out the pointer in one
// expression. Null passes through unchanged.
template <class T>
T* AddDXSASReference(T* object)
{
    if (object != nullptr) {
        object->AddRef();
    }
    return object;
}

// The renderer texture of a handle, with a reference, or null.
SmartPtr<IGFXTexture> DXSASDeviceTexture(CTextureWrapper* handle)
{
    SmartPtr<IGFXTexture> texture;
    if (handle != nullptr) {
        // Attach takes over the reference that GetTexture returns instead of adding another, so
        // the smart pointer's own release balances it.
        texture.Attach(handle->GetTexture());
    }
    return texture;
}
} // namespace

CDXSASTexture::~CDXSASTexture()
{
    ReleaseDXSASHeld(m_Parameter);
    ReleaseDXSASHeld(m_EffectWrapper);
    ReleaseDeviceObjects();
}

// The new parameter gains its reference before the old one is released. If both are the same
// object and this class holds the last reference, the opposite order would destroy it before it
// could be kept.
void CDXSASTexture::SetParameter(IGFXEffectParameter* parameter)
{
    AddDXSASReference(parameter);
    ReleaseDXSASHeld(m_Parameter);
    m_Parameter = parameter;
}

// Keeps the same order as SetParameter, for the same reason. Passing null just drops the wrapper,
// after which Init and InitTargets refuse to run.
void CDXSASTexture::SetEffectWrapper(CEffectWrapper* wrapper)
{
    AddDXSASReference(wrapper);
    ReleaseDXSASHeld(m_EffectWrapper);
    m_EffectWrapper = wrapper;
}

// Gives back everything InitTargets can create or load but keeps the parameter, the wrapper and
// the settings read by Init, so InitTargets can be run again afterwards.
void CDXSASTexture::ReleaseDeviceObjects()
{
    ReleaseDXSASHeld(m_Texture);
    ReleaseDXSASHeld(m_MultisampleSurface);
    ReleaseDXSASHeld(m_VolumeTexture);
    ReleaseDXSASHeld(m_CubeTexture);
    ReleaseDXSASHeld(m_DepthSurface);
}

// Reads every setting first and creates device objects only in the last step, so a bad annotation
// fails before anything is allocated. The order of the reads matters, since later annotations
// override earlier ones and the depth format check needs the format already parsed.
HRESULT CDXSASTexture::Init(CDXSASEngine* engine)
{
    if (m_Parameter == nullptr || m_EffectWrapper == nullptr) {
        DXSASLogMessage("CDXSASTexture ERROR: Texture failed to initialize in Init because parameters were invalid");
        return E_FAIL;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_EffectWrapper->GetEffectObject());
    if (!effect) {
        DXSASLogMessage("CDXSASTexture ERROR: Could not get the effect from the effect wrapper in Init");
        return E_FAIL;
    }
    IGFXEffect* fx = effect.Get();
    GFXParameterDesc description;
    if (FAILED(fx->GetParameterDesc(m_Parameter, &description))) {
        DXSASLogMessage("CDXSASTexture ERROR: Could not get parameter description in Init");
        return E_FAIL;
    }

    std::string text;
    // A missing "format" annotation leaves m_Format as it was, while one that is present but not
    // recognised is an error.
    if (FindAnnotationString(fx, m_Parameter, "format", text)) {
        m_Format = GetDXSASTextureFormatFromString(text.c_str());
        if (m_Format == 0) {
            DXSASLogMessage("CDXSASTexture ERROR: Could not find texture format for parameter in Init: %s",
                            description.name.c_str());
            return E_FAIL;
        }
    }

    m_TextureType = int32_t(description.type);
    // A parameter declared with a specific texture type keeps it. Only the generic type needs an
    // annotation to tell flat, volume and cube apart, with "resourcetype" tried before
    // "texturetype".
    if (m_TextureType == int32_t(GFXPT_TEXTURE)) {
        // The string may still hold the format name read above. Without the clear, a parameter
        // with no type annotation could have that name compared as a type and be rejected.
        text.clear();
        if (!FindAnnotationString(fx, m_Parameter, "resourcetype", text)) {
            FindAnnotationString(fx, m_Parameter, "texturetype", text);
        }
        if (strcasecmp(text.c_str(), "3d") == 0 || strcasecmp(text.c_str(), "volume") == 0) {
            m_TextureType = int32_t(GFXPT_TEXTURE3D);
        } else if (strcasecmp(text.c_str(), "cube") == 0) {
            m_TextureType = int32_t(GFXPT_TEXTURECUBE);
        } else if (strcasecmp(text.c_str(), "1d") == 0) {
            m_TextureType = int32_t(GFXPT_TEXTURE1D);
        } else if (strcasecmp(text.c_str(), "2d") == 0) {
            // When neither annotation gives any text, the type stays generic, and the later steps
            // handle it as a flat texture.
            m_TextureType = int32_t(GFXPT_TEXTURE2D);
        } else if (!text.empty()) {
            DXSASLogMessage("CDXSASTexture ERROR: Could not determine texture type for parameter: %s",
                            description.name.c_str());
            return E_FAIL;
        }
    }

    if (strcasecmp(description.semantic.c_str(), "rendercolortarget") == 0) {
        m_ColorTarget = 1;
    } else if (strcasecmp(description.semantic.c_str(), "renderdepthstenciltarget") == 0) {
        m_DepthTarget = 1;
        // A depth target cannot use a colour format, so a missing or unsuitable one is replaced
        // here instead of failing.
        if (!IsDXSASDepthFormat(m_Format)) {
            m_Format = GFXFMT_D24S8;
        }
    }

    FindAnnotationString(fx, m_Parameter, "resourcename", m_ResourceName);
    FindAnnotationString(fx, m_Parameter, "function", m_FunctionName);

    // Absent sizes are 0 here; only "dimensions" can leave one unset.
    FindAnnotationValue(fx, m_Parameter, "width", m_Width, 0.0f);
    FindAnnotationValue(fx, m_Parameter, "height", m_Height, 0.0f);
    FindAnnotationValue(fx, m_Parameter, "depth", m_Depth, 0.0f);
    // "levels" wins when both are given.
    FindAnnotationValue(fx, m_Parameter, "miplevels", m_MipLevels, m_MipLevels);
    // The current value doubles as the default, so a missing "levels" keeps what "miplevels"
    // supplied, and when both are missing the earlier value stands.
    FindAnnotationValue(fx, m_Parameter, "levels", m_MipLevels, m_MipLevels);

    m_Multisampled = 1;
    // The annotation is consulted only when there is no engine or the engine has multisampling
    // off. With it on, the flag stays 1 whatever the effect says. This is only a request:
    // FindMultisampleSettings can still clear it.
    if (engine == nullptr || engine->IsMultisampleEnabled() == 0) {
        float multisampled = 1.0f;
        if (FindAnnotationValue(fx, m_Parameter, "multisampled", multisampled, 1.0f)) {
            m_Multisampled = std::fabs(multisampled) > 0.001f ? 1 : 0;
        }
    }

    // UNSET_SIZE in the first two components stands for "no limit", which ApplySizeLimits tests
    // for before it compares sizes.
    const GFXVector4 unlimited{UNSET_SIZE, UNSET_SIZE, 0.0f, 0.0f};
    GFXVector4 maxSize = unlimited;
    FindAnnotationValue(fx, m_Parameter, "maxsize", maxSize, unlimited);
    m_MaxWidth = maxSize.x;
    m_MaxHeight = maxSize.y;

    // Read after the single size annotations, so "dimensions" replaces width, height and depth
    // together when an effect gives both kinds.
    GFXVector4 dimensions{UNSET_SIZE, UNSET_SIZE, UNSET_SIZE, UNSET_SIZE};
    if (FindAnnotationValue(fx, m_Parameter, "dimensions", dimensions, GFXVector4{})) {
        m_Width = dimensions.x;
        m_Height = dimensions.y;
        m_Depth = dimensions.z;
    }

    GFXVector4 ratio{1.0f, 1.0f, 0.0f, 0.0f};
    if (FindAnnotationValue(fx, m_Parameter, "viewportratio", ratio, GFXVector4{})) {
        m_ViewportRatio = 1;
        // A ratio of zero or below would give an empty target, so it counts as 1, the full
        // viewport side.
        m_ViewportRatioX = ratio.x > 0.0f ? ratio.x : 1.0f;
        m_ViewportRatioY = ratio.y > 0.0f ? ratio.y : 1.0f;
    }

    if (InitTargets(engine) == 0) {
        DXSASLogMessage("CDXSASTexture ERROR: InitTargets failed for parameter: %s", description.name.c_str());
        return E_FAIL;
    }
    return S_OK;
}

// Rebuilds the device objects from the stored settings. Old objects go first, so the steps below
// start with null handles and whatever is set afterwards belongs to this run. Returns 1 on success
// and 0 on failure.
int CDXSASTexture::InitTargets(CDXSASEngine* engine)
{
    if (m_EffectWrapper == nullptr) {
        DXSASLogMessage("CDXSASTexture ERROR: InitTargets failed because Effect Wrapper is NULL");
        return 0;
    }
    ReleaseDeviceObjects();
    // The cache stays alive for the call, whoever else lets it go.
    CResourceManagerRef resources;
    // The chain stops at the first step that fails, and its order is fixed. Limits come before the
    // device check because they can change the size, and the last step needs the final size. A
    // function name takes priority over creating targets, so a parameter goes through only one of
    // the two.
    const int made = resources.Get() != nullptr && ApplySizeLimits(engine) && LoadResource(engine) &&
                     CheckTextureSize() &&
                     (!m_FunctionName.empty() ? GenerateFromFunction() : CreateTargets(engine));
    if (!made) {
        // A step may fail after an earlier one has stored a handle, for example when the size
        // check fails after a resource was loaded. Releasing here means a failed call leaves no
        // half-built set behind.
        ReleaseDeviceObjects();
        return 0;
    }
    return 1;
}

// Settles width and height before any object is made. Both caps scale the other side too, so the
// proportions survive. For example, 2048 x 1024 with a maximum of 1024 x 256 first becomes 1024 x
// 512, then 512 x 256.
int CDXSASTexture::ApplySizeLimits(CDXSASEngine* engine)
{
    // The ratio replaces any width and height given by annotation and is worked out afresh on each
    // call, so running InitTargets after a viewport change follows the new size. Ratios of 0.5 on
    // a 1280 x 720 viewport give 640 x 360.
    if (m_ViewportRatio) {
        GFXViewport viewport;
        if (engine == nullptr || FAILED(engine->GetViewport(&viewport))) {
            DXSASLogMessage("CDXSASTexture ERROR: Failed to get the device viewport to apply viewport ratio");
            return 0;
        }
        m_Width = m_ViewportRatioX * float(viewport.width);
        m_Height = m_ViewportRatioY * float(viewport.height);
    }
    if (std::fabs(m_MaxWidth - UNSET_SIZE) > 0.001f && m_MaxWidth < m_Width) {
        const float aspect = m_Height / m_Width;
        DXSASDebugTrace("CDXSASTexture MESSAGE: Resizing target width from: %f to %f.  New height is %f",
                        double(m_Width), double(m_MaxWidth), double(m_MaxWidth * aspect));
        m_Width = m_MaxWidth;
        m_Height = m_MaxWidth * aspect;
    }
    // Tested against the height the width cap may just have reduced, so a target that already fits
    // after the first step is not shrunk again.
    if (std::fabs(m_MaxHeight - UNSET_SIZE) > 0.001f && m_MaxHeight < m_Height) {
        const float aspect = m_Width / m_Height;
        DXSASDebugTrace("CDXSASTexture MESSAGE: Resizing target height from %f to %f.  New width is %f",
                        double(m_Height), double(m_MaxHeight), double(m_MaxHeight * aspect));
        m_Height = m_MaxHeight;
        m_Width = m_MaxHeight * aspect;
    }
    return 1;
}

// Having no resource name is success, not failure, because targets and generated textures have
// nothing to load. Otherwise the texture type chooses which one of the three handles is filled.
int CDXSASTexture::LoadResource(CDXSASEngine* engine)
{
    if (m_ResourceName.empty()) {
        return 1;
    }
    // The pointer is not tested here. InitTargets holds a CResourceManagerRef around this call and
    // stops earlier when that is empty.
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (engine != nullptr) {
        m_ResourceName = engine->GetBasePath() + m_ResourceName;
    }
    const char* name = m_ResourceName.c_str();
    switch (m_TextureType) {
    case GFXPT_TEXTURE:
    case GFXPT_TEXTURE1D:
    case GFXPT_TEXTURE2D:
        m_Texture = resources->GetTexture(name, true, false, true, int32_t(DXSASTexels(m_MipLevels)));
        if (m_Texture == nullptr) {
            DXSASLogMessage("CDXSASTexture ERROR: Failed to load texture specified by resource name: %s", name);
            return 0;
        }
        return 1;
    case GFXPT_TEXTURE3D:
        m_VolumeTexture = resources->GetVolumeTexture(name, true, false);
        if (m_VolumeTexture == nullptr) {
            DXSASLogMessage("CDXSASTexture ERROR: Failed to load volume texture specified by resource name: %s", name);
            return 0;
        }
        return 1;
    case GFXPT_TEXTURECUBE:
        m_CubeTexture = resources->GetCubeTexture(name, true, false);
        if (m_CubeTexture == nullptr) {
            DXSASLogMessage("CDXSASTexture ERROR: Failed to load cube target texture specified by resource name: %s",
                            name);
            return 0;
        }
        return 1;
    // Reached when the parameter is not of a texture type at all, since Init copies the declared
    // type without checking it.
    default:
        DXSASLogMessage("CDXSASTexture ERROR: Failed to determine type of resource specified by resourcename "
                        "annotation");
        return 0;
    }
}

// Fits width and height to the device and stores them back as whole numbers of at least 1. Depth
// is not touched, so the code that makes volumes has to deal with an unset or zero depth itself.
int CDXSASTexture::CheckTextureSize()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || drawManager->GetD3DDevice() == nullptr) {
        DXSASLogMessage("CDXSASTexture ERROR: Failed to get texture reqiuirements");
        return 0;
    }
    // What the device takes: at least one texel, at most its largest
    // texture. Sizes need not be powers of two here.
    const GFXCaps& caps = drawManager->GetDeviceCaps();
    // With a limit of 4096, a size of 0 becomes 1, 300.7 becomes 300 and 5000 becomes 4096. A
    // reported limit of 0 means no upper bound. Each side is fitted on its own, so unlike in
    // ApplySizeLimits the proportions can change.
    auto fit = [](float size, uint32_t limit) {
        uint32_t texels = DXSASTexels(size);
        texels = texels == 0 ? 1 : texels;
        return limit != 0 && texels > limit ? limit : texels;
    };
    const uint32_t width = fit(m_Width, caps.maxTextureWidth);
    const uint32_t height = fit(m_Height, caps.maxTextureHeight);
    // Compares with the truncated old size, so losing only a fraction is not reported as an
    // adjustment.
    if (width != DXSASTexels(m_Width) || height != DXSASTexels(m_Height)) {
        DXSASDebugTrace("CDXSASTexture WARNING: Target texture (%s) size has been adjusted by hardware.  Old Size:  "
                        "%u x %u  New Size: %u x %u",
                        m_ResourceName.c_str(), DXSASTexels(m_Width), DXSASTexels(m_Height), width, height);
    }
    m_Width = float(width);
    m_Height = float(height);
    return 1;
}

// Fills a texture by running a shader function from the effect's own file. It compiles the
// function, creates a volume, cube or flat texture to suit the type, fills it and sets it on the
// parameter. It uses the draw manager without a test because CheckTextureSize has already required
// one.
int CDXSASTexture::GenerateFromFunction()
{
    CDrawManager* drawManager = GetDrawManager();
    CResourceManager* resources = CResourceManager::GetGlobal();
    const char* file = m_EffectWrapper->GetName().c_str();
    std::string code;
    // Compiling first means a broken function fails before any texture is requested. The tx_1_0
    // profile is the Direct3D target for functions that compute texture contents.
    if (FAILED(drawManager->CompileShaderFromFile(file, m_FunctionName.c_str(), "tx_1_0", 0, &code, true))) {
        DXSASLogMessage("CDXSASTexture ERROR: Failed to compile shader: %s", file);
        return 0;
    }
    if (m_Width == UNSET_SIZE) {
        m_Width = 64.0f;
    }
    if (m_Height == UNSET_SIZE) {
        m_Height = 64.0f;
    }
    // CheckTextureSize leaves the depth alone, so an unset one can still arrive here and becomes
    // 64 slices. A depth of 0 is different: it is raised to a single slice below.
    if (m_Depth == UNSET_SIZE) {
        m_Depth = 64.0f;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_EffectWrapper->GetEffectObject());
    if (!effect) {
        DXSASLogMessage("CDXSASTexture ERROR: Could not get effect from effect wrapper in InitTargets");
        return 0;
    }
    GFXParameterDesc description;
    if (FAILED(effect->GetParameterDesc(m_Parameter, &description))) {
        DXSASLogMessage("CDXSASTexture ERROR: Could not get parameter description in InitTargets");
        return 0;
    }
    const char* title = m_EffectWrapper->GetFileTitle().c_str();
    const char* parameter = description.name.c_str();
    const uint32_t width = DXSASTexels(m_Width);
    const uint32_t height = DXSASTexels(m_Height);
    // A volume needs at least one slice.
    const uint32_t depth = DXSASTexels(m_Depth) == 0 ? 1 : DXSASTexels(m_Depth);
    const uint32_t levels = DXSASTexels(m_MipLevels);
    CTextureWrapper* made = nullptr;
    const char* fillFailure = nullptr;
    if (m_TextureType == int32_t(GFXPT_TEXTURE3D)) {
        // Size, levels and format are all part of the name, so the same parameter rebuilt at
        // another size asks the cache for a different entry. The file title and parameter name
        // keep effects with equal sizes apart.
        const std::string name = FormatDXSASName("DXSASVolumeTexture_%s_%s_%u_%u_%u_%u_%u", title, parameter, width,
                                                 height, depth, levels, m_Format);
        m_VolumeTexture = resources->GetGeneratedVolumeTexture(name.c_str(), width, height, depth, levels, m_Format,
                                                               DXSAS_GENERATED_POOL, true, false);
        if (m_VolumeTexture == nullptr) {
            DXSASLogMessage("CDXSASTexture ERROR: Could not create volume texture for parameter: %s", parameter);
            return 0;
        }
        // The wrapper can exist without a device texture behind it. Checking now gives a message
        // of its own instead of a misleading fill error later.
        if (!DXSASDeviceTexture(m_VolumeTexture)) {
            DXSASLogMessage("CDXSASTexture ERROR: Could not get volume texture from wrapper for parameter: %s",
                            parameter);
            return 0;
        }
        // Keeping the handle as the common base type lets the three branches share the fill and
        // bind code below, with fillFailure carrying the message that fits the branch.
        made = m_VolumeTexture;
        fillFailure = "CDXSASTexture ERROR: Could not fill volume texture for parameter: %s  Does function have both "
                      "POSITION and PSIZE input and return COLOR output";
    } else if (m_TextureType == int32_t(GFXPT_TEXTURECUBE)) {
        // Cube faces are square, so only the width goes into the name and the request, and the
        // height is ignored.
        const std::string name =
            FormatDXSASName("DXSASCubeTexture_%s_%s_%u_%u_%u", title, parameter, width, levels, m_Format);
        m_CubeTexture = resources->GetGeneratedCubeTexture(name.c_str(), width, levels, m_Format,
                                                           DXSAS_GENERATED_POOL, true, false);
        if (m_CubeTexture == nullptr) {
            DXSASLogMessage("CDXSASTexture ERROR: Failed to create cube texture for parameter: %s", parameter);
            return 0;
        }
        if (!DXSASDeviceTexture(m_CubeTexture)) {
            return 0;
        }
        made = m_CubeTexture;
        fillFailure = "CDXSASTexture ERROR: Could not fill cube texture for parameter: %s Does function have both "
                      "POSITION and PSIZE input and return COLOR output";
    } else {
        const std::string name = FormatDXSASName("DXSASTexture_%s_%s_%u_%u_%u_%u", title, parameter, width, height,
                                                 levels, m_Format);
        m_Texture = resources->GetUnmanagedTexture(name.c_str(), width, height, levels, m_Format,
                                                   DXSAS_GENERATED_FLAT_POOL, true, false);
        if (m_Texture == nullptr) {
            return 0;
        }
        if (!DXSASDeviceTexture(m_Texture)) {
            DXSASLogMessage("CDXSASTexture ERROR: Failed to get texture from texture wrapper for parameter: %s",
                            parameter);
            return 0;
        }
        made = m_Texture;
        fillFailure = "CDXSASTexture ERROR: Failed to fill texture for parameter: %s Does function have both "
                      "POSITION and PSIZE input and return COLOR output?";
    }
    // Held in a local smart pointer so that the texture stays alive through both the fill and the
    // call that sets it on the parameter.
    SmartPtr<IGFXTexture> texture = DXSASDeviceTexture(made);
    if (FAILED(drawManager->FillTextureTX(texture.Get(), code.c_str(), m_FunctionName.c_str()))) {
        DXSASLogMessage(fillFailure, parameter);
        return 0;
    }
    m_Parameter->SetTexture(texture.Get());
    return 1;
}

// Reports the sample type and quality to use, with 0 and 0 meaning none. It also clears
// m_Multisampled when no multisampling can be had, so callers must look at the flag again after
// the call. Failure to reach the renderer is a warning and not an error, and the target is then
// made without multisampling.
void CDXSASTexture::FindMultisampleSettings(CDXSASEngine* engine, uint32_t& type, uint32_t& quality)
{
    type = 0;
    quality = 0;
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        DXSASLogMessage("CDXSASTexture WARNING: Failed to get draw manager when inquiring for multisample settings.  "
                        "No multisampling is being used as default.");
        m_Multisampled = 0;
        return;
    }
    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager->GetRenderer());
    if (!renderer) {
        DXSASLogMessage("CDXSASTexture WARNING: Failed to get renderer when inquiring for multisample settings.  No "
                        "multisampling is being used as default.");
        m_Multisampled = 0;
        return;
    }
    type = renderer->GetMultisampleType();
    quality = renderer->GetMultisampleQuality();
    // The engine can raise the sample type but not lower it. If the renderer reports 2 and the
    // engine 4, the result is 4; with 8 and 4 it stays 8.
    if (engine != nullptr && engine->IsMultisampleEnabled() != 0 && engine->GetMultisampleType() > int32_t(type)) {
        type = uint32_t(engine->GetMultisampleType());
    }
    if (type == 0) {
        m_Multisampled = 0;
    }
}

// Has three outcomes, tested in this order: a depth surface, a colour target, or no new object,
// where the texture from LoadResource is simply bound. Depth surfaces are only stored for
// GetDepthStencilSurface and never set on the effect parameter.
int CDXSASTexture::CreateTargets(CDXSASEngine* engine)
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_EffectWrapper->GetEffectObject());
    if (!effect) {
        DXSASLogMessage("CDXSASTexture ERROR: Failed to get effect from effect wrapper in InitTargets");
        return 0;
    }
    GFXParameterDesc description;
    if (FAILED(effect->GetParameterDesc(m_Parameter, &description))) {
        DXSASLogMessage("CDXSASTexture ERROR: Failed to get parameter description in InitTargets");
        return 0;
    }
    const char* title = m_EffectWrapper->GetFileTitle().c_str();
    const char* parameter = description.name.c_str();
    const uint32_t width = DXSASTexels(m_Width);
    const uint32_t height = DXSASTexels(m_Height);
    const uint32_t levels = DXSASTexels(m_MipLevels);

    if (m_DepthTarget) {
        if (!m_Multisampled) {
            // This name holds only size and format, without file title or parameter, so depth
            // targets that match in both ask the cache for the same entry. A 1024 x 768 target has
            // "1024.000000_768.000000" in its name.
            const std::string name = FormatDXSASName("%s_NoMultiSampling_%f_%f_%u", "DXSASDepthStencilSurface",
                                                     double(m_Width), double(m_Height), m_Format);
            m_DepthSurface =
                resources->GetDepthStencilSurface(name.c_str(), m_Width, m_Height, m_Format, 0, 0, false, true);
            if (m_DepthSurface == nullptr) {
                DXSASLogMessage("CDXSASTexture ERROR: Failed to get depth stencil surface.  Size: %f x %f  Format: %u "
                                "- Forcing no multisamples",
                                double(m_Width), double(m_Height), m_Format);
                return 0;
            }
            return 1;
        }
        uint32_t type = 0;
        uint32_t quality = 0;
        FindMultisampleSettings(engine, type, quality);
        // Built after the settings are known, because the call above may have cleared the flag. In
        // that case the name is the same as in the branch for targets without multisampling, and
        // both lead to one cache entry.
        std::string name = FormatDXSASName("%s_NoMultiSampling_%f_%f_%u", "DXSASDepthStencilSurface",
                                           double(m_Width), double(m_Height), m_Format);
        if (m_Multisampled) {
            // Type and quality join the name here, so surfaces that differ only in sampling get
            // separate entries.
            name = FormatDXSASName("%s_MultiSampled_%f_%f_%u_%u_%u", "DXSASDepthStencilSurface", double(m_Width),
                                   double(m_Height), m_Format, type, quality);
        }
        m_DepthSurface =
            resources->GetDepthStencilSurface(name.c_str(), m_Width, m_Height, m_Format, type, quality, false, true);
        if (m_DepthSurface == nullptr) {
            DXSASLogMessage("CDXSASTexture ERROR: Failed to get depth stencil surface.  Size: %f x %f  Format: %u",
                            double(m_Width), double(m_Height), m_Format);
            return 0;
        }
        return 1;
    }

    if (m_ColorTarget) {
        if (m_TextureType == int32_t(GFXPT_TEXTURECUBE)) {
            const std::string name =
                FormatDXSASName("DXSASCubeTexture_%s_%s_%u_%u_%u", title, parameter, width, levels, m_Format);
            m_CubeTexture = resources->GetGeneratedCubeTexture(name.c_str(), width, levels, m_Format,
                                                               GFXACCESS_RENDERTARGET, true, false);
            if (m_CubeTexture == nullptr) {
                DXSASLogMessage("CDXSASTexture ERROR: Failed to create target cube texture");
                return 0;
            }
            // The temporary smart pointer lives until the end of the full expression, so the
            // texture is still referenced while SetTexture runs.
            if (FAILED(m_Parameter->SetTexture(DXSASDeviceTexture(m_CubeTexture).Get()))) {
                DXSASLogMessage("CDXSASTexture ERROR: Could not set texture in effect to target cube texture");
                // Nulls the field as well, so the clean-up in InitTargets that follows the failure
                // does not release it twice.
                ReleaseDXSASHeld(m_CubeTexture);
                return 0;
            }
            return 1;
        }
        if (m_TextureType == int32_t(GFXPT_TEXTURE3D)) {
            // A volume target without a depth of its own has one slice.
            if (m_Depth < 1.0f || m_Depth == UNSET_SIZE) {
                // Init gives a missing "depth" the value 0, which would mean no slices. The field
                // itself is changed, so later readers see the same depth as the texture.
                m_Depth = 1.0f;
            }
            const uint32_t depth = DXSASTexels(m_Depth);
            const std::string name = FormatDXSASName("DXSASVolumeTexture_%s_%s_%u_%u_%u_%u_%u", title, parameter,
                                                     width, height, depth, levels, m_Format);
            m_VolumeTexture = resources->GetGeneratedVolumeTexture(name.c_str(), width, height, depth, levels,
                                                                   m_Format, GFXACCESS_RENDERTARGET, true, false);
            if (m_VolumeTexture == nullptr) {
                DXSASLogMessage("CDXSASTexture ERROR: Failed to create volume target texture");
                return 0;
            }
            if (FAILED(m_Parameter->SetTexture(DXSASDeviceTexture(m_VolumeTexture).Get()))) {
                DXSASLogMessage("CDXSASTexture ERROR: Could not set texture in effect to target volume texture");
                ReleaseDXSASHeld(m_VolumeTexture);
                return 0;
            }
            return 1;
        }
        const std::string name =
            FormatDXSASName("DXSASTexture_%s_%s_%u_%u_%u_%u", title, parameter, width, height, levels, m_Format);
        m_Texture = resources->GetUnmanagedTexture(name.c_str(), width, height, levels, m_Format,
                                                   GFXACCESS_RENDERTARGET, true, false);
        if (m_Texture == nullptr) {
            DXSASLogMessage("CDXSASTexture ERROR: Failed to create target texture");
            return 0;
        }
        // A multisampled colour target comes as a pair: a surface to draw into and the plain
        // texture made above, which receives the result through ResolveMultisample. Both use the
        // same width, height and format, so the copy needs no scaling.
        if (m_Multisampled) {
            uint32_t type = 0;
            uint32_t quality = 0;
            FindMultisampleSettings(engine, type, quality);
            // With type 0 no surface is made, and drawing has to go to the texture itself. The
            // null m_MultisampleSurface is how other code can tell.
            if (type != 0) {
                const std::string surfaceName = FormatDXSASName("DXSASRenderTarget_%s_%s_%u_%u_%u_%u", title,
                                                                parameter, width, height, levels, m_Format);
                m_MultisampleSurface = resources->GetRenderTargetSurface(surfaceName.c_str(), width, height,
                                                                         m_Format, type, quality, true, false);
                if (m_MultisampleSurface == nullptr) {
                    DXSASLogMessage("CDXSASTexture ERROR: Failed to create render target surface");
                    ReleaseDXSASHeld(m_Texture);
                    return 0;
                }
            }
        }
        // The parameter gets the plain texture and not the surface, so the effect sees
        // multisampled drawing only after it has been resolved.
        if (FAILED(m_Parameter->SetTexture(DXSASDeviceTexture(m_Texture).Get()))) {
            DXSASLogMessage("CDXSASTexture ERROR: Could not set texture in effect to target texture");
            ReleaseDXSASHeld(m_Texture);
            return 0;
        }
        return 1;
    }

    // Neither kind of target was asked for, so nothing is created. Without a resource name
    // m_Texture is null here, since InitTargets released it at the start, and the parameter is
    // given a null texture.
    if (FAILED(m_Parameter->SetTexture(DXSASDeviceTexture(m_Texture).Get()))) {
        DXSASLogMessage("CDXSASTexture ERROR: Could not set texture in effect to texture");
        return 0;
    }
    return 1;
}

// Sets the existing texture on the parameter again without rebuilding anything. A volume is
// preferred to a cube, and a cube to a flat texture. It fails when there is none, which includes
// depth targets, as their surface is not a texture.
HRESULT CDXSASTexture::BindToEffect()
{
    if (m_Parameter == nullptr) {
        return E_FAIL;
    }
    CTextureWrapper* handle = m_VolumeTexture != nullptr ? static_cast<CTextureWrapper*>(m_VolumeTexture)
                              : m_CubeTexture != nullptr ? static_cast<CTextureWrapper*>(m_CubeTexture)
                                                         : m_Texture;
    if (handle == nullptr) {
        return E_FAIL;
    }
    return m_Parameter->SetTexture(DXSASDeviceTexture(handle).Get());
}

// Copies the multisampled surface into the top level of the texture; smaller mip levels are not
// written. It has to run after drawing and before the effect samples the texture. E_FAIL is also
// the answer for a target without multisampling, so a caller should not read it as a device error.
HRESULT CDXSASTexture::ResolveMultisample()
{
    if (m_MultisampleSurface == nullptr || m_Texture == nullptr) {
        return E_FAIL;
    }
    SmartPtr<IGFXTexture> texture = DXSASDeviceTexture(m_Texture);
    SmartPtr<IGFXSurface> level;
    if (texture) {
        // The surface level comes with its own reference, which the smart pointer takes over and
        // drops when the function returns.
        level.Attach(texture->GetTextureSurfaceLevel(0));
    }
    if (!level) {
        return E_FAIL;
    }
    SmartPtr<IGFXSurface> source;
    source.Attach(m_MultisampleSurface->GetSurface());
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    if (!renderer) {
        return E_FAIL;
    }
    // Null rectangles select the whole of both surfaces. Point filtering is enough because they
    // are the same size.
    return renderer->StretchRect(source.Get(), nullptr, level.Get(), nullptr, GFXTEXF_POINT);
}

// As with the other getters below, the result carries an added reference that the caller must
// release, and it is null when this parameter has no such object.
CTextureWrapper* CDXSASTexture::GetTextureWrapper() const
{
    return AddDXSASReference(m_Texture);
}

// Null unless a multisampled colour target was made, so the result also tells a caller whether
// ResolveMultisample has anything to copy.
CRenderTargetSurfaceWrapper* CDXSASTexture::GetRenderTargetSurface() const
{
    return AddDXSASReference(m_MultisampleSurface);
}

// The cube may have been loaded, generated or created as a target; the handle does not tell which.
CCubeTextureWrapper* CDXSASTexture::GetCubeTexture() const
{
    return AddDXSASReference(m_CubeTexture);
}

CVolumeTextureWrapper* CDXSASTexture::GetVolumeTexture() const
{
    return AddDXSASReference(m_VolumeTexture);
}

// Set only for depth targets. The surface may be shared with other parameters through its cache
// name, so its contents should not be assumed private to this one.
CDepthStencilSurfaceWrapper* CDXSASTexture::GetDepthStencilSurface() const
{
    return AddDXSASReference(m_DepthSurface);
}
