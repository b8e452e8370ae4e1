/*
 * Keeps the memory side of a Direct3D 9 style display device: bindings, transforms, lights,
 * fixed-pipeline states and the registry of the resources it makes. Calls are checked here first,
 * then work for the GPU goes to the On... hooks, which a derived device overrides. InitializeCore
 * makes the back buffer and the optional depth surface and has to run before resources or draws
 * are accepted; draws also need BeginScene. Setters store values for a later draw, and PrepareDraw
 * checks the layout and buffers just before OnDraw. m_LossState goes from none to lost to
 * not-reset and returns to none through Reset; drawing is skipped meanwhile.
 */
#include "platform/gfx/GfxDeviceCore.h"

#include "platform/gfx/GfxAdapter.h"
#include "platform/gfx/GfxLog.h"
#include "platform/gfx/GfxResourceObjects.h"
#include "platform/gfx/GfxResult.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace platform
{
namespace
{
// Larger single resources are refused as out of memory: a count read from a
// damaged file must not become a many-gigabyte allocation.
constexpr uint64_t MAX_RESOURCE_BYTES = uint64_t(1) << 30;

// Replaces a counted reference in a binding slot. Passing a null object empties the slot, which is
// how ReleaseBindings uses it.
template <typename T>
void Hold(T*& slot, T* object)
{
    // The new object is counted before the old one is released. If both are the same object with a
    // count of 1, the count goes 1, 2, 1; the other order would reach 0 and destroy the object
    // while it is being bound.
    if (object != nullptr) {
        object->AddRef();
    }
    if (slot != nullptr) {
        slot->Release();
    }
    slot = object;
}

// Hands a held object to a caller with a reference of its own, which the caller must release. A
// null object is a valid answer: the caller receives null with S_OK, as for a texture stage with
// nothing bound.
template <typename T>
HRESULT Give(T* object, T** out)
{
    if (out == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *out = object;
    if (object != nullptr) {
        object->AddRef();
    }
    return S_OK;
}

// A new resource goes to the caller once the device registered it; a failed
// registration has already dropped it.
template <typename TObject, typename TInterface>
HRESULT HandOut(HRESULT registered, TObject* object, TInterface** out)
{
    // When the allocation failed, object is null and RegisterResource has answered E_OUTOFMEMORY,
    // so the null pointer is not handed out as a success. On failure the out pointer keeps the
    // null that the Create methods stored first. The new object's first reference passes to the
    // caller without another AddRef.
    if (SUCCEEDED(registered)) {
        *out = object;
    }
    return registered;
}

// False for a vertex or index buffer that is empty, outside the default,
// managed and system-memory pools, asked for with a texture's usage, or
// dynamic and managed at once.
bool IsBufferRequestValid(uint32_t length, uint32_t usage, D3DPOOL pool)
{
    // The pool comparison relies on the enum order default, managed, system memory, scratch, so it
    // is the scratch pool that falls outside.
    return length > 0 && pool <= D3DPOOL_SYSTEMMEM &&
           (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_AUTOGENMIPMAP)) == 0 &&
           !((usage & D3DUSAGE_DYNAMIC) != 0 && pool == D3DPOOL_MANAGED);
}

// Right and bottom are exclusive, as in the rest of the rectangle code: a 640 by 480 image gives
// {0, 0, 640, 480}.
RECT WholeRect(const SGfxImage& image)
{
    return RECT{0, 0, int32_t(image.width), int32_t(image.height)};
}

// Accepts a rectangle that has an area and lies within the image. Empty and inverted rectangles
// fail, so callers can use the width and height as positive numbers.
bool RectInside(const RECT& rect, const SGfxImage& image)
{
    // The sign checks come before the casts: with left at least 0 and right greater than left,
    // right is positive and converts to unsigned without wrapping. The same holds for top and
    // bottom.
    return rect.left >= 0 && rect.top >= 0 && rect.right > rect.left && rect.bottom > rect.top &&
           uint32_t(rect.right) <= image.width && uint32_t(rect.bottom) <= image.height;
}

// Turns a colour channel into a byte, clamping outside 0 to 1 and rounding to nearest: 0.5 gives
// 127.5 + 0.5, so 128.
uint8_t ToByte(float value)
{
    if (value >= 1.0f) {
        return 255;
    }
    if (value <= 0.0f) {
        return 0;
    }
    return uint8_t(value * 255.0f + 0.5f);
}
} // namespace

// Clears the whole of render target 0 and, when one is bound, the depth surface, whatever viewport
// the caller has set. It is built on the interface's own methods and ends in the longer Clear with
// depth 1 and stencil 0.
void IGfxDevice::Clear(float red, float green, float blue, float alpha)
{
    uint32_t flags = D3DCLEAR_TARGET;
    IGfxSurface* depth = nullptr;
    // With no depth surface bound the getter fails and only the colour flag remains. Asking for a
    // depth clear then would make the longer Clear refuse the call, colour included.
    if (SUCCEEDED(GetDepthStencilSurface(&depth)) && depth != nullptr) {
        D3DSURFACE_DESC desc;
        depth->GetDesc(&desc);
        flags |= D3DCLEAR_ZBUFFER;
        // Stencil is cleared just for the formats listed here, which carry stencil bits beside the
        // depth.
        if (desc.Format == D3DFMT_D24S8 || desc.Format == D3DFMT_D24FS8 || desc.Format == D3DFMT_D15S1 ||
            desc.Format == D3DFMT_D24X4S4) {
            flags |= D3DCLEAR_STENCIL;
        }
        // Balances the reference that GetDepthStencilSurface added; without it a depth surface
        // would look held by a caller at the next Reset.
        depth->Release();
    }
    // The viewport limits clears; a whole clear covers the whole target.
    D3DVIEWPORT9 saved;
    // The caller's viewport is put back after the clear, so this method leaves no lasting change
    // in the device state.
    GetViewport(&saved);
    IGfxSurface* target = nullptr;
    if (SUCCEEDED(GetRenderTarget(0, &target)) && target != nullptr) {
        D3DSURFACE_DESC desc;
        target->GetDesc(&desc);
        D3DVIEWPORT9 whole;
        whole.Width = desc.Width;
        whole.Height = desc.Height;
        SetViewport(&whole);
        target->Release();
    }
    Clear(0, nullptr, flags, D3DCOLOR_ARGB(ToByte(alpha), ToByte(red), ToByte(green), ToByte(blue)), 1.0f, 0);
    SetViewport(&saved);
}

// The world matrices are sized once here, so SetTransform can index them after its range check
// without growing the vector. ResetStates then fills the tables with defaults; no surfaces exist
// yet, so the target slots are left empty.
CGfxDeviceCore::CGfxDeviceCore() : m_WorldMatrices(MAX_WORLD_MATRICES, MakeIdentityMatrix())
{
    ResetStates();
}

CGfxDeviceCore::~CGfxDeviceCore()
{
    // The derived device has already ended its back end; only the memory
    // side and the registry remain.
    ShutdownCore();
}

uint32_t CGfxDeviceCore::AddRef()
{
    return ++m_RefCount;
}

uint32_t CGfxDeviceCore::Release()
{
    // The check comes before the decrement because an unsigned count of 0 would wrap to the
    // largest value and the device would then seem to be held.
    if (m_RefCount.load() == 0) {
        GfxLog("ERROR: display device: released once more than it was held");
        return 0;
    }
    // The new count is kept in a local because the members are gone once the object has deleted
    // itself.
    const uint32_t count = --m_RefCount;
    if (count == 0) {
        delete this;
    }
    return count;
}

// Stores the parameters and makes the device's own surfaces, both at first creation and again from
// Reset. m_BackBuffer and m_AutoDepth must be null on entry, since they are overwritten without a
// release; Reset sees to that before it calls.
HRESULT CGfxDeviceCore::InitializeCore(const D3DPRESENT_PARAMETERS& parameters, uint32_t behaviorFlags,
                                       const D3DCAPS9& caps)
{
    m_Parameters = parameters;
    m_BehaviorFlags = behaviorFlags;
    m_Caps = caps;
    // The device counts as created and not lost before the surfaces are registered, so code
    // reached from the registration sees a working state.
    m_Created = true;
    m_LossState = LOSS_NONE;
    m_InScene = false;
    // A multisampled back buffer is not made lockable even when the flag asks for it; the request
    // is not refused, the lock ability is just left out.
    const bool lockable = (parameters.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0 &&
                          parameters.MultiSampleType == D3DMULTISAMPLE_NONE;
    m_BackBuffer = new (std::nothrow)
        CGfxSurface(this, parameters.BackBufferWidth, parameters.BackBufferHeight, parameters.BackBufferFormat,
                    D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, parameters.MultiSampleType,
                    parameters.MultiSampleQuality, lockable);
    if (m_BackBuffer == nullptr) {
        return E_OUTOFMEMORY;
    }
    // Marking the surface as the device's own keeps CountHeldDefaultPoolResources from counting
    // the device's references as a caller's, and DropDefaultPoolResources from marking it lost.
    m_BackBuffer->SetImplicit(true);
    HRESULT result = RegisterResource(m_BackBuffer);
    if (FAILED(result)) {
        // RegisterResource has already given up the reference on failure, so the pointer is
        // cleared and not released a second time.
        m_BackBuffer = nullptr;
        return result;
    }
    // Without the automatic depth surface m_AutoDepth stays null, and ResetStates then binds no
    // depth surface and turns the depth test off.
    if (parameters.EnableAutoDepthStencil != 0) {
        m_AutoDepth = new (std::nothrow)
            CGfxSurface(this, parameters.BackBufferWidth, parameters.BackBufferHeight,
                        parameters.AutoDepthStencilFormat, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT,
                        parameters.MultiSampleType, parameters.MultiSampleQuality, false);
        if (m_AutoDepth == nullptr) {
            return E_OUTOFMEMORY;
        }
        m_AutoDepth->SetImplicit(true);
        result = RegisterResource(m_AutoDepth);
        if (FAILED(result)) {
            m_AutoDepth = nullptr;
            return result;
        }
    }
    // Has to follow the creation of both surfaces, because it binds them as render target 0 and
    // depth surface and sizes the viewport from the stored parameters.
    ResetStates();
    return S_OK;
}

// Drops the device's references first and cuts off the remaining resources afterwards. It can run
// on a device that was not fully created, since the null surfaces are skipped and the registry may
// be empty.
void CGfxDeviceCore::ShutdownCore()
{
    // Bindings and own surfaces go before the walk over the registry. Losing a last reference can
    // take a resource out of m_Resources through ForgetResource, and the container must not change
    // while the loop below iterates it.
    ReleaseBindings();
    if (m_BackBuffer != nullptr) {
        m_BackBuffer->Release();
        m_BackBuffer = nullptr;
    }
    if (m_AutoDepth != nullptr) {
        m_AutoDepth->Release();
        m_AutoDepth = nullptr;
    }
    // What callers still hold outlives the device as lost objects.
    for (CGfxResourceBase* resource : m_Resources) {
        OnDestroyResource(*resource);
        resource->Orphan();
    }
    m_Resources.clear();
    m_Created = false;
    m_LossState = LOSS_NONE;
    m_InScene = false;
}

// Brings the whole device state to its defaults and binds the device's own surfaces again. Stored
// values from before, lights and vertex layout included, are lost, so a caller has to set its
// states anew after a Reset.
void CGfxDeviceCore::ResetStates()
{
    for (uint32_t state = 0; state < D3DRS_TABLE_SIZE; ++state) {
        m_RenderStates[state] = GetDefaultRenderState(state);
    }
    // The default for the depth test depends on the parameters and not on the table, so it is
    // written after the loop that fills in the general defaults.
    m_RenderStates[D3DRS_ZENABLE] = m_Parameters.EnableAutoDepthStencil != 0 ? D3DZB_TRUE : D3DZB_FALSE;
    for (auto& sampler : m_SamplerStates) {
        for (uint32_t type = 0; type < D3DSAMP_TABLE_SIZE; ++type) {
            sampler[type] = GetDefaultSamplerState(type);
        }
    }
    for (uint32_t stage = 0; stage < MAX_TEXTURE_STAGES; ++stage) {
        for (uint32_t type = 0; type < D3DTSS_TABLE_SIZE; ++type) {
            m_StageStates[stage][type] = GetDefaultTextureStageState(stage, type);
        }
    }
    std::fill(m_WorldMatrices.begin(), m_WorldMatrices.end(), MakeIdentityMatrix());
    m_View = MakeIdentityMatrix();
    m_Projection = MakeIdentityMatrix();
    for (D3DMATRIX& matrix : m_TextureMatrices) {
        matrix = MakeIdentityMatrix();
    }
    m_Lights.clear();
    m_Material = D3DMATERIAL9();
    // The default material reflects diffuse light fully in white; the other colours keep what the
    // value-initialised structure gives them.
    m_Material.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    // The divider is reset here because ReleaseBindings clears buffer, offset and stride but
    // leaves the frequency alone. The value 1 means one pass without instancing, and 0 is a count
    // SetStreamSourceFreq refuses.
    for (SStream& stream : m_Streams) {
        stream.frequency = 1;
    }
    m_FVF = 0;
    m_FVFElements.clear();
    // Must come before the two Hold calls below, as it also empties the render target and depth
    // slots they fill.
    ReleaseBindings();
    Hold(m_RenderTargets[0], static_cast<IGfxSurface*>(m_BackBuffer));
    Hold(m_DepthStencil, static_cast<IGfxSurface*>(m_AutoDepth));
    m_Viewport = D3DVIEWPORT9();
    m_Viewport.Width = m_Parameters.BackBufferWidth;
    m_Viewport.Height = m_Parameters.BackBufferHeight;
    m_Scissor = RECT{0, 0, int32_t(m_Parameters.BackBufferWidth), int32_t(m_Parameters.BackBufferHeight)};
}

// Empties the binding slots and gives back their references. Reset calls it before it counts held
// resources; otherwise a default-pool texture still bound to a stage would be kept alive by the
// device itself.
void CGfxDeviceCore::ReleaseBindings()
{
    for (IGfxBaseTexture*& texture : m_Textures) {
        Hold(texture, static_cast<IGfxBaseTexture*>(nullptr));
    }
    for (SStream& stream : m_Streams) {
        Hold(stream.buffer, static_cast<IGfxVertexBuffer*>(nullptr));
        // The object pointers beside the interface pointers carry no reference of their own. They
        // are valid just as long as the slot holds the interface, so both are cleared together.
        stream.object = nullptr;
        stream.offset = 0;
        stream.stride = 0;
    }
    Hold(m_Indices, static_cast<IGfxIndexBuffer*>(nullptr));
    m_IndexObject = nullptr;
    Hold(m_Declaration, static_cast<IGfxVertexDeclaration*>(nullptr));
    m_DeclarationObject = nullptr;
    Hold(m_Program, static_cast<IGfxProgram*>(nullptr));
    for (IGfxSurface*& target : m_RenderTargets) {
        Hold(target, static_cast<IGfxSurface*>(nullptr));
    }
    Hold(m_DepthStencil, static_cast<IGfxSurface*>(nullptr));
}

// Enters a new resource in the registry and lets the back end make its GPU object. On failure it
// consumes the caller's reference, so the caller must not touch the pointer again.
HRESULT CGfxDeviceCore::RegisterResource(CGfxResourceBase* resource)
{
    // The Create methods allocate with nothrow new and pass the result straight in, so this one
    // check covers their out-of-memory case.
    if (resource == nullptr) {
        return E_OUTOFMEMORY;
    }
    m_Resources.insert(resource);
    const HRESULT result = OnCreateResource(*resource);
    if (FAILED(result)) {
        // The entry is erased before the reference is dropped, so a later ForgetResource for the
        // same object finds nothing and does not destroy the GPU side twice. OnDestroyResource
        // also runs after a failed creation, so it has to cope with a resource that is only partly
        // made.
        m_Resources.erase(resource);
        OnDestroyResource(*resource);
        resource->Orphan();
        resource->ReleaseReference();
    }
    return result;
}

// Takes a resource out of the registry. The GPU side is destroyed just when the entry was still
// there, which makes a second call harmless.
void CGfxDeviceCore::ForgetResource(CGfxResourceBase* resource)
{
    if (m_Resources.erase(resource) > 0) {
        OnDestroyResource(*resource);
    }
}

// Passes the changed image on to the GPU. During a loss the upload is skipped and the change stays
// in the memory copy.
void CGfxDeviceCore::OnResourceUnlocked(CGfxResourceBase* resource, uint32_t face, uint32_t level)
{
    if (m_LossState == LOSS_NONE) {
        OnUploadResource(*resource, face, level);
    }
}

// Lets the back end refresh the memory copy before a lock exposes it. During a loss nothing is
// read, so the lock works on the bytes already in memory.
void CGfxDeviceCore::OnResourceLocking(CGfxResourceBase* resource, uint32_t face, uint32_t level)
{
    if (m_LossState == LOSS_NONE) {
        OnReadResource(*resource, face, level);
    }
}

void CGfxDeviceCore::OnTextureMipsRequested(CGfxTextureBase* texture)
{
    if (m_LossState == LOSS_NONE) {
        OnGenerateMips(*texture);
    }
}

// Counts the default-pool resources that stand in the way of a Reset. Resources of other pools do
// not count.
uint32_t CGfxDeviceCore::CountHeldDefaultPoolResources() const
{
    uint32_t held = 0;
    for (const CGfxResourceBase* resource : m_Resources) {
        if (resource->GetResourcePool() != D3DPOOL_DEFAULT) {
            continue;
        }
        // The cast gives null for buffers and textures, which then fall through to the plain count
        // at the end of the loop.
        const CGfxSurface* surface = dynamic_cast<const CGfxSurface*>(resource);
        // The device's own surfaces count only for references beyond its own.
        if (surface != nullptr && surface->IsImplicit()) {
            // Starts at 1 for the reference in m_BackBuffer or m_AutoDepth, plus one for each slot
            // the surface is bound to. A back buffer bound as target 0 is expected to have 2; a
            // caller who keeps the result of GetBackBuffer makes it 3, and the surface counts as
            // held.
            uint32_t own = 1;
            for (const IGfxSurface* target : m_RenderTargets) {
                own += target == static_cast<const IGfxSurface*>(surface) ? 1 : 0;
            }
            own += m_DepthStencil == static_cast<const IGfxSurface*>(surface) ? 1 : 0;
            if (resource->GetReferenceCount() > own) {
                ++held;
            }
            continue;
        }
        ++held;
    }
    return held;
}

// Marks default-pool resources lost but leaves them in the registry and in their holders' hands.
// The device's own surfaces are passed over, because Reset replaces them itself.
void CGfxDeviceCore::DropDefaultPoolResources()
{
    for (CGfxResourceBase* resource : m_Resources) {
        const CGfxSurface* surface = dynamic_cast<const CGfxSurface*>(resource);
        if (resource->GetResourcePool() == D3DPOOL_DEFAULT && (surface == nullptr || !surface->IsImplicit())) {
            resource->MarkLost();
        }
    }
}

// Drives the loss states by hand. A loss is accepted only from the working state and its end only
// from the lost state, so repeated calls with the same value do nothing.
void CGfxDeviceCore::SimulateDeviceLoss(bool lost)
{
    if (!m_Created) {
        return;
    }
    if (lost && m_LossState == LOSS_NONE) {
        m_LossState = LOSS_LOST;
        DropDefaultPoolResources();
        OnDeviceLost();
    } else if (!lost && m_LossState == LOSS_LOST) {
        // The end of a loss does not bring the device back to work: it goes to not-reset, and a
        // successful Reset is what returns it to LOSS_NONE.
        m_LossState = LOSS_NOTRESET;
    }
}

// A caller polls this: D3DERR_DEVICELOST means wait, D3DERR_DEVICENOTRESET means release the
// default-pool resources and call Reset.
HRESULT CGfxDeviceCore::TestCooperativeLevel() const
{
    if (!m_Created) {
        return E_FAIL;
    }
    switch (m_LossState) {
    case LOSS_LOST: return D3DERR_DEVICELOST;
    case LOSS_NOTRESET: return D3DERR_DEVICENOTRESET;
    default: return S_OK;
    }
}

// Rebuilds the device with new parameters. It works from the normal and the not-reset state and is
// refused while the device is still lost. Any failure from the count of held resources onward
// leaves the device in not-reset, so drawing stays off until a later Reset succeeds.
HRESULT CGfxDeviceCore::Reset(D3DPRESENT_PARAMETERS* presentParameters)
{
    if (!m_Created || presentParameters == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (m_LossState == LOSS_LOST) {
        return D3DERR_DEVICELOST;
    }
    // Bindings go before the count so that the device's own references are not mistaken for a
    // caller's. They are not restored if the Reset is refused further down.
    ReleaseBindings();
    m_InScene = false;
    const uint32_t held = CountHeldDefaultPoolResources();
    if (held > 0) {
        // m_ResetRefusesHeld chooses between two behaviours: refuse while something is held, or go
        // on and leave the held resources lost.
        if (m_ResetRefusesHeld) {
            GfxLog("ERROR: display device: Reset refused, %u default-pool resources are still held", held);
            m_LossState = LOSS_NOTRESET;
            return D3DERR_INVALIDCALL;
        }
        GfxLog("WARNING: display device: Reset with %u default-pool resources still held; they stay lost", held);
        DropDefaultPoolResources();
    }
    // Works on a copy, so the caller's structure changes only on success and then holds the values
    // really used.
    D3DPRESENT_PARAMETERS parameters = *presentParameters;
    // If either side is 0, both come from the previous parameters: asking for 1280 by 0 on an 800
    // by 600 device gives 800 by 600, not 1280 by 600.
    if (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0) {
        parameters.BackBufferWidth = m_Parameters.BackBufferWidth;
        parameters.BackBufferHeight = m_Parameters.BackBufferHeight;
    }
    if (parameters.BackBufferFormat == D3DFMT_UNKNOWN) {
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    }
    if (parameters.hDeviceWindow == nullptr) {
        parameters.hDeviceWindow = m_Parameters.hDeviceWindow;
    }
    // The device's own surfaces are made again at the new size.
    for (CGfxSurface** implicit : {&m_BackBuffer, &m_AutoDepth}) {
        // A caller may still hold one of these surfaces when held resources are tolerated.
        // Clearing the implicit mark makes such a leftover count as an ordinary held resource at
        // the next Reset, and marking it lost shows it is out of use. The null pointer meets
        // InitializeCore's precondition.
        if (*implicit != nullptr) {
            (*implicit)->SetImplicit(false);
            (*implicit)->MarkLost();
            (*implicit)->Release();
            *implicit = nullptr;
        }
    }
    // The back end adapts to the new parameters after the old surfaces are given up and before new
    // ones are registered with it.
    HRESULT result = OnReset(parameters);
    if (FAILED(result)) {
        m_LossState = LOSS_NOTRESET;
        return result;
    }
    result = InitializeCore(parameters, m_BehaviorFlags, m_Caps);
    if (FAILED(result)) {
        m_LossState = LOSS_NOTRESET;
        return result;
    }
    *presentParameters = parameters;
    return S_OK;
}

HRESULT CGfxDeviceCore::GetPresentParameters(D3DPRESENT_PARAMETERS* presentParameters) const
{
    if (presentParameters == nullptr || !m_Created) {
        return D3DERR_INVALIDCALL;
    }
    *presentParameters = m_Parameters;
    return S_OK;
}

// Reports a loss in both the lost and the not-reset state. Draws and clears answer S_OK during a
// loss, so a frame loop learns of it here or from TestCooperativeLevel. The rectangles and the
// window are ignored: the whole back buffer is shown.
HRESULT CGfxDeviceCore::Present(const RECT*, const RECT*, SWindow*)
{
    if (!m_Created) {
        return E_FAIL;
    }
    if (m_LossState != LOSS_NONE) {
        return D3DERR_DEVICELOST;
    }
    return OnPresent();
}

HRESULT CGfxDeviceCore::GetDeviceCaps(D3DCAPS9* caps) const
{
    if (caps == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *caps = m_Caps;
    return S_OK;
}

// Answers from the present parameters, so the size is the back buffer's and can differ from the
// monitor's mode.
HRESULT CGfxDeviceCore::GetDisplayMode(uint32_t swapChain, D3DDISPLAYMODE* mode) const
{
    if (mode == nullptr || swapChain != 0 || !m_Created) {
        return D3DERR_INVALIDCALL;
    }
    mode->Width = m_Parameters.BackBufferWidth;
    mode->Height = m_Parameters.BackBufferHeight;
    mode->RefreshRate = m_Parameters.FullScreen_RefreshRateInHz;
    mode->Format = m_Parameters.BackBufferFormat;
    return S_OK;
}

uint32_t CGfxDeviceCore::GetAvailableTextureMem() const
{
    // GL does not say; a figure the renderer's budget checks accept.
    return 512u * 1024u * 1024u;
}

// Nothing is evicted; the result just tells whether the device exists.
HRESULT CGfxDeviceCore::EvictManagedResources()
{
    return m_Created ? S_OK : D3DERR_INVALIDCALL;
}

// Opens the scene that PrepareDraw asks for. Scenes do not nest, so a second call before EndScene
// fails. A loss does not matter here, which lets a frame loop run through unchanged.
HRESULT CGfxDeviceCore::BeginScene()
{
    if (!m_Created || m_InScene) {
        return D3DERR_INVALIDCALL;
    }
    m_InScene = true;
    return S_OK;
}

HRESULT CGfxDeviceCore::EndScene()
{
    if (!m_Created || !m_InScene) {
        return D3DERR_INVALIDCALL;
    }
    m_InScene = false;
    return S_OK;
}

// Checks the request, then leaves the work to OnClear. The checks come before the loss test, so a
// wrong call fails in the same way whether or not the device is lost.
HRESULT CGfxDeviceCore::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour, float z,
                              uint32_t stencil)
{
    // Flags outside the three known bits are refused, and so is an empty set. A rectangle count
    // without a list would make the back end read from null.
    if (!m_Created || flags == 0 || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 ||
        (count > 0 && rects == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    // A depth or stencil clear without a depth surface fails as a whole; the colour part is not
    // done either.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && m_DepthStencil == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (m_LossState != LOSS_NONE) {
        return S_OK;
    }
    return OnClear(count, rects, flags, colour, std::clamp(z, 0.0f, 1.0f), stencil);
}

// There is one swap chain with one back buffer, so other indices fail. The pointer can be null on
// a created device after a Reset that failed midway, hence the check.
HRESULT CGfxDeviceCore::GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE type,
                                      IGfxSurface** surface)
{
    if (surface == nullptr || swapChain != 0 || index != 0 || type != D3DBACKBUFFER_TYPE_MONO ||
        m_BackBuffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    return Give(static_cast<IGfxSurface*>(m_BackBuffer), surface);
}

HRESULT CGfxDeviceCore::GetDepthStencilSurface(IGfxSurface** surface)
{
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The out pointer is set to null before the error is returned, so a caller that tests just the
    // pointer is also served.
    if (m_DepthStencil == nullptr) {
        *surface = nullptr;
        return D3DERR_NOTFOUND;
    }
    return Give(m_DepthStencil, surface);
}

// Binds a colour target. Slot 0 cannot be emptied; the others can, by passing null.
HRESULT CGfxDeviceCore::SetRenderTarget(uint32_t index, IGfxSurface* surface)
{
    if (index >= MAX_RENDER_TARGETS || (index == 0 && surface == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    CGfxSurface* object = GetSurfaceObject(surface);
    // A surface that is not one of this device family's objects, or was made without render-target
    // usage, is refused before the slot changes.
    if (surface != nullptr && (object == nullptr || (object->GetUsage() & D3DUSAGE_RENDERTARGET) == 0)) {
        return D3DERR_INVALIDCALL;
    }
    Hold(m_RenderTargets[index], surface);
    // A new main target resets viewport and scissor to its full size, so a caller that wants a
    // smaller viewport must set it after this call. object cannot be null here, because a null
    // surface for slot 0 was refused above.
    if (index == 0) {
        const SGfxImage& image = object->Image();
        m_Viewport = D3DVIEWPORT9();
        m_Viewport.Width = image.width;
        m_Viewport.Height = image.height;
        m_Scissor = WholeRect(image);
    }
    return S_OK;
}

HRESULT CGfxDeviceCore::GetRenderTarget(uint32_t index, IGfxSurface** surface)
{
    if (surface == nullptr || index >= MAX_RENDER_TARGETS) {
        return D3DERR_INVALIDCALL;
    }
    if (m_RenderTargets[index] == nullptr) {
        *surface = nullptr;
        return D3DERR_NOTFOUND;
    }
    return Give(m_RenderTargets[index], surface);
}

// Passing null unbinds the depth surface; Clear then refuses depth and stencil flags. Viewport and
// scissor stay as they are.
HRESULT CGfxDeviceCore::SetDepthStencilSurface(IGfxSurface* surface)
{
    CGfxSurface* object = GetSurfaceObject(surface);
    if (surface != nullptr && (object == nullptr || (object->GetUsage() & D3DUSAGE_DEPTHSTENCIL) == 0)) {
        return D3DERR_INVALIDCALL;
    }
    Hold(m_DepthStencil, surface);
    return S_OK;
}

// Copies between two different default-pool surfaces. Null rectangles mean the whole surface, and
// a depth surface cannot be the destination.
HRESULT CGfxDeviceCore::StretchRect(IGfxSurface* source, const RECT* sourceRect, IGfxSurface* dest,
                                    const RECT* destRect, D3DTEXTUREFILTERTYPE filter)
{
    CGfxSurface* from = GetSurfaceObject(source);
    CGfxSurface* to = GetSurfaceObject(dest);
    if (!m_Created || from == nullptr || to == nullptr || from == to || from->GetPool() != D3DPOOL_DEFAULT ||
        to->GetPool() != D3DPOOL_DEFAULT || (to->GetUsage() & D3DUSAGE_DEPTHSTENCIL) != 0 ||
        (filter != D3DTEXF_NONE && filter != D3DTEXF_POINT && filter != D3DTEXF_LINEAR)) {
        return D3DERR_INVALIDCALL;
    }
    // Only render targets take a stretched copy; plain surfaces take one of
    // the same size.
    const RECT fromRect = sourceRect != nullptr ? *sourceRect : WholeRect(from->Image());
    const RECT toRect = destRect != nullptr ? *destRect : WholeRect(to->Image());
    if (!RectInside(fromRect, from->Image()) || !RectInside(toRect, to->Image())) {
        return D3DERR_INVALIDCALL;
    }
    // For a destination without render-target usage the two sizes must match: 64 by 64 to 64 by 64
    // passes, 64 by 64 to 128 by 128 does not.
    if ((to->GetUsage() & D3DUSAGE_RENDERTARGET) == 0 &&
        (fromRect.right - fromRect.left != toRect.right - toRect.left ||
         fromRect.bottom - fromRect.top != toRect.bottom - toRect.top)) {
        return D3DERR_INVALIDCALL;
    }
    if (m_LossState != LOSS_NONE) {
        return S_OK;
    }
    return OnStretchRect(*from, fromRect, *to, toRect, filter);
}

// Reads a render target back into a system-memory surface. Format and size must match and the
// source must not be multisampled, so the bytes can be taken over as a whole.
HRESULT CGfxDeviceCore::GetRenderTargetData(IGfxSurface* renderTarget, IGfxSurface* dest)
{
    CGfxSurface* from = GetSurfaceObject(renderTarget);
    CGfxSurface* to = GetSurfaceObject(dest);
    if (from == nullptr || to == nullptr || (from->GetUsage() & D3DUSAGE_RENDERTARGET) == 0 ||
        to->GetPool() != D3DPOOL_SYSTEMMEM || from->GetFormat() != to->GetFormat() ||
        from->Image().width != to->Image().width || from->Image().height != to->Image().height ||
        from->GetSamples() != D3DMULTISAMPLE_NONE) {
        return D3DERR_INVALIDCALL;
    }
    if (m_LossState != LOSS_NONE) {
        return D3DERR_DEVICELOST;
    }
    // A surface may be one level of a texture. The back end works on the resource that owns the
    // pixels, so the container is passed with the face and level that pick out the image.
    CGfxResourceBase* owner = from->GetContainer() != nullptr ? static_cast<CGfxResourceBase*>(from->GetContainer())
                                                              : static_cast<CGfxResourceBase*>(from);
    OnReadResource(*owner, from->GetFace(), from->GetLevel());
    // Runs after the read because OnReadResource is what brings the source's memory copy up to
    // date.
    to->Image().bytes = from->Image().bytes;
    return S_OK;
}

// Copies a rectangle from a system-memory surface into a default-pool one by way of the memory
// copies, then uploads the result. Block-compressed formats are refused because the row arithmetic
// below counts whole pixels.
HRESULT CGfxDeviceCore::UpdateSurface(IGfxSurface* source, const RECT* sourceRect, IGfxSurface* dest,
                                      const int32_t* destPoint)
{
    CGfxSurface* from = GetSurfaceObject(source);
    CGfxSurface* to = GetSurfaceObject(dest);
    if (from == nullptr || to == nullptr || from->GetPool() != D3DPOOL_SYSTEMMEM ||
        to->GetPool() != D3DPOOL_DEFAULT || from->GetFormat() != to->GetFormat() ||
        IsBlockCompressedFormat(from->GetFormat()) || IsDepthStencilFormat(from->GetFormat())) {
        return D3DERR_INVALIDCALL;
    }
    const RECT fromRect = sourceRect != nullptr ? *sourceRect : WholeRect(from->Image());
    // destPoint holds x and then y. Without it the copy lands at the source rectangle's own
    // position: a source of (16, 8) to (48, 24) goes to the same coordinates in the destination.
    const int32_t x = destPoint != nullptr ? destPoint[0] : fromRect.left;
    const int32_t y = destPoint != nullptr ? destPoint[1] : fromRect.top;
    const RECT toRect{x, y, x + (fromRect.right - fromRect.left), y + (fromRect.bottom - fromRect.top)};
    if (!RectInside(fromRect, from->Image()) || !RectInside(toRect, to->Image())) {
        return D3DERR_INVALIDCALL;
    }
    if (m_LossState != LOSS_NONE || to->IsLost()) {
        return D3DERR_DEVICELOST;
    }
    const uint32_t bytes = GetFormatBytesPerPixel(from->GetFormat());
    const SGfxImage& fromImage = from->Image();
    SGfxImage& toImage = to->Image();
    const size_t rowBytes = size_t(fromRect.right - fromRect.left) * bytes;
    // Rows are copied one at a time because the two pitches may differ. With 4 bytes per pixel and
    // a pitch of 256, a rectangle starting at left 16, top 8 begins at byte 8 * 256 + 16 * 4 =
    // 2112.
    for (int32_t row = 0; row < fromRect.bottom - fromRect.top; ++row) {
        std::memcpy(toImage.bytes.data() + size_t(toRect.top + row) * toImage.pitch + size_t(toRect.left) * bytes,
                    fromImage.bytes.data() + size_t(fromRect.top + row) * fromImage.pitch +
                        size_t(fromRect.left) * bytes,
                    rowBytes);
    }
    // The upload also goes through the owning texture when the destination is one of its levels.
    CGfxResourceBase* owner = to->GetContainer() != nullptr ? static_cast<CGfxResourceBase*>(to->GetContainer())
                                                            : static_cast<CGfxResourceBase*>(to);
    OnUploadResource(*owner, to->GetFace(), to->GetLevel());
    return S_OK;
}

// Copies a system-memory texture into a default-pool one of the same kind and format, level by
// level and face by face, and uploads each level as it is copied.
HRESULT CGfxDeviceCore::UpdateTexture(IGfxBaseTexture* source, IGfxBaseTexture* dest)
{
    CGfxTextureBase* from = GetTextureBase(source);
    CGfxTextureBase* to = GetTextureBase(dest);
    if (from == nullptr || to == nullptr || from->GetResourcePool() != D3DPOOL_SYSTEMMEM ||
        to->GetResourcePool() != D3DPOOL_DEFAULT || from->GetResourceType() != to->GetResourceType() ||
        from->GetFormat() != to->GetFormat() || from->GetBaseWidth() < to->GetBaseWidth() ||
        from->GetBaseHeight() < to->GetBaseHeight()) {
        return D3DERR_INVALIDCALL;
    }
    if (m_LossState != LOSS_NONE || to->IsResourceLost()) {
        return D3DERR_DEVICELOST;
    }
    // The source may carry more levels than the destination: its levels of
    // the destination's sizes are copied.
    uint32_t skip = 0;
    // Finds the source level that matches the destination's top level by width. A 256 wide source
    // for a 64 wide destination skips 256 and 128 and starts at level 2.
    while (skip < from->GetLevels() && from->GetImage(0, skip).width > to->GetBaseWidth()) {
        ++skip;
    }
    for (uint32_t face = 0; face < to->GetFaceCount(); ++face) {
        for (uint32_t level = 0; level < to->GetLevels() && level + skip < from->GetLevels(); ++level) {
            const SGfxImage& fromImage = from->GetImage(face, level + skip);
            SGfxImage& toImage = to->GetImage(face, level);
            // Equal byte counts are required before a level is taken over, so the destination's
            // storage keeps the size its own dimensions call for.
            if (fromImage.bytes.size() != toImage.bytes.size()) {
                return D3DERR_INVALIDCALL;
            }
            toImage.bytes = fromImage.bytes;
            OnUploadResource(*to, face, level);
        }
    }
    // A texture that generates its own mips gets them rebuilt from the level just uploaded.
    if ((to->GetUsage() & D3DUSAGE_AUTOGENMIPMAP) != 0) {
        OnGenerateMips(*to);
    }
    return S_OK;
}

// Fills a rectangle of a default-pool surface, or the whole surface when rect is null. Depth and
// block-compressed surfaces are refused.
HRESULT CGfxDeviceCore::ColorFill(IGfxSurface* surface, const RECT* rect, D3DCOLOR colour)
{
    CGfxSurface* object = GetSurfaceObject(surface);
    if (object == nullptr || object->GetPool() != D3DPOOL_DEFAULT ||
        (object->GetUsage() & D3DUSAGE_DEPTHSTENCIL) != 0 || IsBlockCompressedFormat(object->GetFormat())) {
        return D3DERR_INVALIDCALL;
    }
    const RECT region = rect != nullptr ? *rect : WholeRect(object->Image());
    if (!RectInside(region, object->Image())) {
        return D3DERR_INVALIDCALL;
    }
    if (m_LossState != LOSS_NONE) {
        return S_OK;
    }
    return OnColorFill(*object, region, colour);
}

// The version for memory images: it writes the four bytes of the D3DCOLOR into each pixel as they
// are, so it acts on formats of 4 bytes per pixel and leaves others unchanged with S_OK.
HRESULT CGfxDeviceCore::OnColorFill(CGfxSurface& surface, const RECT& rect, D3DCOLOR colour)
{
    const uint32_t bytes = GetFormatBytesPerPixel(surface.GetFormat());
    if (bytes != 4) {
        return S_OK;
    }
    SGfxImage& image = surface.Image();
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            std::memcpy(image.bytes.data() + size_t(y) * image.pitch + size_t(x) * 4, &colour, 4);
        }
    }
    return S_OK;
}

// Sorts a transform id into view, projection, eight texture matrices or the world palette. World
// ids count up from D3DTS_WORLD, so D3DTS_WORLD + 2 goes to m_WorldMatrices[2]. An id outside
// these groups is refused and changes nothing.
HRESULT CGfxDeviceCore::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    if (matrix == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (state == D3DTS_VIEW) {
        m_View = *matrix;
    } else if (state == D3DTS_PROJECTION) {
        m_Projection = *matrix;
    } else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) {
        m_TextureMatrices[state - D3DTS_TEXTURE0] = *matrix;
    } else if (state >= D3DTS_WORLD && state < D3DTS_WORLD + MAX_WORLD_MATRICES) {
        m_WorldMatrices[state - D3DTS_WORLD] = *matrix;
    } else {
        return D3DERR_INVALIDCALL;
    }
    return S_OK;
}

HRESULT CGfxDeviceCore::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const
{
    if (matrix == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (state == D3DTS_VIEW) {
        *matrix = m_View;
    } else if (state == D3DTS_PROJECTION) {
        *matrix = m_Projection;
    } else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) {
        *matrix = m_TextureMatrices[state - D3DTS_TEXTURE0];
    } else if (state >= D3DTS_WORLD && state < D3DTS_WORLD + MAX_WORLD_MATRICES) {
        *matrix = m_WorldMatrices[state - D3DTS_WORLD];
    } else {
        return D3DERR_INVALIDCALL;
    }
    return S_OK;
}

// Puts the given matrix in front of the stored one, so under Direct3D's row-vector convention it
// acts on a vertex before the existing transform. GetTransform also serves as the check of the id.
HRESULT CGfxDeviceCore::MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    D3DMATRIX current;
    if (matrix == nullptr || FAILED(GetTransform(state, &current))) {
        return D3DERR_INVALIDCALL;
    }
    const D3DMATRIX product = MultiplyMatrices(*matrix, current);
    // The qualified name calls this class's version directly, past any override in a derived
    // class.
    return CGfxDeviceCore::SetTransform(state, &product);
}

// Refuses a viewport without area, with a depth range outside 0 to 1 or reversed, or reaching
// beyond render target 0. The old viewport then stays in force.
HRESULT CGfxDeviceCore::SetViewport(const D3DVIEWPORT9* viewport)
{
    if (viewport == nullptr || viewport->Width == 0 || viewport->Height == 0 || viewport->MinZ < 0.0f ||
        viewport->MaxZ > 1.0f || viewport->MinZ > viewport->MaxZ) {
        return D3DERR_INVALIDCALL;
    }
    const CGfxSurface* target = GetSurfaceObject(m_RenderTargets[0]);
    // The sums are made in 64 bits because 32-bit ones could wrap: X = 4294967295 with Width = 2
    // would come to 1 and pass. With no target bound the size is not checked.
    if (target != nullptr && (uint64_t(viewport->X) + viewport->Width > target->Image().width ||
                              uint64_t(viewport->Y) + viewport->Height > target->Image().height)) {
        return D3DERR_INVALIDCALL;
    }
    m_Viewport = *viewport;
    return S_OK;
}

HRESULT CGfxDeviceCore::GetViewport(D3DVIEWPORT9* viewport) const
{
    if (viewport == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *viewport = m_Viewport;
    return S_OK;
}

// An empty rectangle is accepted and an inverted one refused. It is not compared with the target's
// size.
HRESULT CGfxDeviceCore::SetScissorRect(const RECT* rect)
{
    if (rect == nullptr || rect->right < rect->left || rect->bottom < rect->top) {
        return D3DERR_INVALIDCALL;
    }
    m_Scissor = *rect;
    return S_OK;
}

HRESULT CGfxDeviceCore::GetScissorRect(RECT* rect) const
{
    if (rect == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *rect = m_Scissor;
    return S_OK;
}

// Stores a light under an index the caller chooses; indices may have gaps, since the lights live
// in a map. Point, spot and directional lights with a finite range of at least 0 are accepted.
HRESULT CGfxDeviceCore::SetLight(uint32_t index, const D3DLIGHT9* light)
{
    if (light == nullptr || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL ||
        light->Range < 0.0f || !std::isfinite(light->Range)) {
        return D3DERR_INVALIDCALL;
    }
    // Only the description is replaced, so an enabled light stays enabled when its values change.
    // A new index gets a fresh slot.
    m_Lights[index].light = *light;
    return S_OK;
}

HRESULT CGfxDeviceCore::GetLight(uint32_t index, D3DLIGHT9* light) const
{
    const auto found = m_Lights.find(index);
    if (light == nullptr || found == m_Lights.end()) {
        return D3DERR_INVALIDCALL;
    }
    *light = found->second.light;
    return S_OK;
}

HRESULT CGfxDeviceCore::LightEnable(uint32_t index, int32_t enable)
{
    auto found = m_Lights.find(index);
    // The slot is made even when enable is 0, so GetLight and GetLightEnable succeed for this
    // index afterwards.
    if (found == m_Lights.end()) {
        // A light enabled before it was set shines white along +z.
        SLightSlot slot;
        slot.light.Type = D3DLIGHT_DIRECTIONAL;
        slot.light.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
        slot.light.Direction = D3DVECTOR{0.0f, 0.0f, 1.0f};
        found = m_Lights.emplace(index, slot).first;
    }
    found->second.enabled = enable != 0;
    return S_OK;
}

HRESULT CGfxDeviceCore::GetLightEnable(uint32_t index, int32_t* enable) const
{
    const auto found = m_Lights.find(index);
    if (enable == nullptr || found == m_Lights.end()) {
        return D3DERR_INVALIDCALL;
    }
    *enable = found->second.enabled ? 1 : 0;
    return S_OK;
}

HRESULT CGfxDeviceCore::SetMaterial(const D3DMATERIAL9* material)
{
    if (material == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    m_Material = *material;
    return S_OK;
}

HRESULT CGfxDeviceCore::GetMaterial(D3DMATERIAL9* material) const
{
    if (material == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *material = m_Material;
    return S_OK;
}

// The id is checked because it indexes the table directly. The value is stored unchecked, so it
// has to be judged when a draw uses it.
HRESULT CGfxDeviceCore::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value)
{
    if (!IsRenderStateId(state)) {
        return D3DERR_INVALIDCALL;
    }
    m_RenderStates[state] = value;
    return S_OK;
}

HRESULT CGfxDeviceCore::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) const
{
    if (value == nullptr || !IsRenderStateId(state)) {
        return D3DERR_INVALIDCALL;
    }
    *value = m_RenderStates[state];
    return S_OK;
}

HRESULT CGfxDeviceCore::SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value)
{
    // The accepted types start at D3DSAMP_ADDRESSU, so lower slots of the table cannot be reached
    // through this method.
    if (sampler >= MAX_SAMPLERS || type < D3DSAMP_ADDRESSU || type >= D3DSAMP_TABLE_SIZE) {
        return D3DERR_INVALIDCALL;
    }
    m_SamplerStates[sampler][type] = value;
    return S_OK;
}

HRESULT CGfxDeviceCore::GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) const
{
    if (value == nullptr || sampler >= MAX_SAMPLERS || type < D3DSAMP_ADDRESSU || type >= D3DSAMP_TABLE_SIZE) {
        return D3DERR_INVALIDCALL;
    }
    *value = m_SamplerStates[sampler][type];
    return S_OK;
}

HRESULT CGfxDeviceCore::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value)
{
    if (stage >= MAX_TEXTURE_STAGES || !IsTextureStageStateType(type)) {
        return D3DERR_INVALIDCALL;
    }
    m_StageStates[stage][type] = value;
    return S_OK;
}

HRESULT CGfxDeviceCore::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t* value) const
{
    if (value == nullptr || stage >= MAX_TEXTURE_STAGES || !IsTextureStageStateType(type)) {
        return D3DERR_INVALIDCALL;
    }
    *value = m_StageStates[stage][type];
    return S_OK;
}

// Binds a texture and keeps a reference to it until it is replaced or the bindings are released;
// null empties the stage. An object GetTextureBase does not recognise is refused, because later
// code needs the concrete class.
HRESULT CGfxDeviceCore::SetTexture(uint32_t stage, IGfxBaseTexture* texture)
{
    if (stage >= MAX_SAMPLERS || (texture != nullptr && GetTextureBase(texture) == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    Hold(m_Textures[stage], texture);
    return S_OK;
}

HRESULT CGfxDeviceCore::GetTexture(uint32_t stage, IGfxBaseTexture** texture)
{
    if (stage >= MAX_SAMPLERS) {
        return D3DERR_INVALIDCALL;
    }
    return Give(m_Textures[stage], texture);
}

HRESULT CGfxDeviceCore::SetGammaRamp(uint32_t swapChain, uint32_t, const D3DGAMMARAMP* ramp)
{
    if (ramp == nullptr || swapChain != 0) {
        return D3DERR_INVALIDCALL;
    }
    // Kept for GetGammaRamp-style queries; the display device hands it to
    // the window system.
    m_GammaRamp = *ramp;
    return S_OK;
}

HRESULT CGfxDeviceCore::SetDialogBoxMode(int32_t)
{
    return m_Created ? S_OK : D3DERR_INVALIDCALL;
}

// Binds a vertex buffer to a stream. Offset and stride are not judged here, since the layout that
// gives them meaning may be set later; PrepareDraw checks them against the buffer's length.
HRESULT CGfxDeviceCore::SetStreamSource(uint32_t stream, IGfxVertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    CGfxBuffer* object = buffer != nullptr ? GetBufferObject(buffer) : nullptr;
    if (stream >= MAX_STREAMS || (buffer != nullptr && object == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    Hold(m_Streams[stream].buffer, buffer);
    // Kept beside the interface pointer so that a draw need not look up the concrete class again.
    // Hold keeps it alive, so the two must change together.
    m_Streams[stream].object = object;
    m_Streams[stream].offset = offset;
    m_Streams[stream].stride = stride;
    return S_OK;
}

HRESULT CGfxDeviceCore::GetStreamSource(uint32_t stream, IGfxVertexBuffer** buffer, uint32_t* offset,
                                        uint32_t* stride)
{
    if (stream >= MAX_STREAMS || offset == nullptr || stride == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *offset = m_Streams[stream].offset;
    *stride = m_Streams[stream].stride;
    return Give(m_Streams[stream].buffer, buffer);
}

// The setting packs a count in the low 30 bits and two flags above them. Stream 0 cannot be the
// per-instance stream, and one stream cannot carry both flags.
HRESULT CGfxDeviceCore::SetStreamSourceFreq(uint32_t stream, uint32_t setting)
{
    const uint32_t count = setting & 0x3FFFFFFF;
    if (stream >= MAX_STREAMS || count == 0 || (stream == 0 && (setting & D3DSTREAMSOURCE_INSTANCEDATA) != 0) ||
        ((setting & D3DSTREAMSOURCE_INDEXEDDATA) != 0 && (setting & D3DSTREAMSOURCE_INSTANCEDATA) != 0)) {
        return D3DERR_INVALIDCALL;
    }
    // The packed value is stored whole. With D3DSTREAMSOURCE_INDEXEDDATA | 100 on stream 0,
    // PrepareDraw later takes out 100 as the instance count.
    m_Streams[stream].frequency = setting;
    return S_OK;
}

HRESULT CGfxDeviceCore::GetStreamSourceFreq(uint32_t stream, uint32_t* setting) const
{
    if (stream >= MAX_STREAMS || setting == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *setting = m_Streams[stream].frequency;
    return S_OK;
}

HRESULT CGfxDeviceCore::SetIndices(IGfxIndexBuffer* buffer)
{
    CGfxBuffer* object = buffer != nullptr ? GetBufferObject(buffer) : nullptr;
    if (buffer != nullptr && object == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    Hold(m_Indices, buffer);
    m_IndexObject = object;
    return S_OK;
}

HRESULT CGfxDeviceCore::GetIndices(IGfxIndexBuffer** buffer)
{
    return Give(m_Indices, buffer);
}

// Binds a declaration as the vertex layout. Declaration and FVF replace each other: the last one
// set wins, and setting null here leaves no layout, so draws are refused.
HRESULT CGfxDeviceCore::SetVertexDeclaration(IGfxVertexDeclaration* declaration)
{
    const CGfxVertexDeclaration* object =
        declaration != nullptr ? dynamic_cast<CGfxVertexDeclaration*>(declaration) : nullptr;
    if (declaration != nullptr && object == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    Hold(m_Declaration, declaration);
    m_DeclarationObject = object;
    m_FVF = 0;
    m_FVFElements.clear();
    return S_OK;
}

HRESULT CGfxDeviceCore::GetVertexDeclaration(IGfxVertexDeclaration** declaration)
{
    return Give(m_Declaration, declaration);
}

// Translates the FVF code into vertex elements once, so a draw reads the same kind of list as with
// a declaration. A code that cannot be translated leaves the current layout untouched; 0 clears
// it.
HRESULT CGfxDeviceCore::SetFVF(uint32_t fvf)
{
    std::vector<D3DVERTEXELEMENT9> elements;
    if (fvf != 0 && !MakeDeclarationFromFVF(fvf, elements)) {
        return D3DERR_INVALIDCALL;
    }
    // PrepareDraw walks the whole list, so the end marker must not stay in it: its stream number
    // is not a real stream.
    if (!elements.empty()) {
        elements.pop_back();   // the end element
    }
    m_FVF = fvf;
    m_FVFElements = std::move(elements);
    // The bound declaration has to go, because PrepareDraw prefers it to the FVF elements.
    Hold(m_Declaration, static_cast<IGfxVertexDeclaration*>(nullptr));
    m_DeclarationObject = nullptr;
    return S_OK;
}

HRESULT CGfxDeviceCore::GetFVF(uint32_t* fvf) const
{
    if (fvf == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *fvf = m_FVF;
    return S_OK;
}

// Null is allowed and returns drawing to the fixed pipeline.
HRESULT CGfxDeviceCore::SetProgram(IGfxProgram* program)
{
    Hold(m_Program, program);
    return S_OK;
}

HRESULT CGfxDeviceCore::GetProgram(IGfxProgram** program)
{
    return Give(m_Program, program);
}

// Checks a draw against the current bindings and fills in the fields derived from them: the
// layout, the vertex count and the instance count. The caller must have set the draw's own fields
// before, since those choose the checks. Nothing in the device changes.
HRESULT CGfxDeviceCore::PrepareDraw(SGfxDrawCall& call)
{
    if (!m_Created || !m_InScene || call.type < D3DPT_POINTLIST || call.type > D3DPT_TRIANGLEFAN) {
        return D3DERR_INVALIDCALL;
    }
    const CGfxVertexDeclaration* declaration = m_DeclarationObject;
    // The call points into the bound declaration or into m_FVFElements and does not copy the list,
    // so the layout must not change before OnDraw is done with it.
    call.elements = declaration != nullptr ? &declaration->GetElements() : &m_FVFElements;
    if (call.elements->empty()) {
        return D3DERR_INVALIDCALL;
    }
    // For an indexed draw this is the number of indices, not of distinct vertices: ten triangles
    // of a list make 30.
    call.vertexCount = GetPrimitiveVertexCount(call.type, call.primitiveCount);
    if ((m_Streams[0].frequency & D3DSTREAMSOURCE_INDEXEDDATA) != 0) {
        call.instanceCount = m_Streams[0].frequency & 0x3FFFFFFF;
    }
    // Vertices from a caller's pointer have no buffer whose length could be checked, so the stream
    // and index checks do not apply.
    if (call.userVertices != nullptr) {
        return S_OK;
    }
    // Every stream the layout reads must be bound and hold the vertices the
    // draw reaches, so that no draw reads past a buffer.
    uint32_t lastVertex = call.indexed ? uint32_t(std::max<int64_t>(0, int64_t(call.baseVertexIndex) +
                                                                        call.minVertexIndex + call.numVertices))
                                       : call.startVertex + call.vertexCount;
    for (const D3DVERTEXELEMENT9& element : *call.elements) {
        // CreateVertexDeclaration refuses stream numbers from MAX_STREAMS up, which keeps this
        // index within the array for declarations made there.
        const SStream& stream = m_Streams[element.Stream];
        const CGfxBuffer* buffer = stream.object;
        if (buffer == nullptr || stream.stride == 0) {
            return D3DERR_INVALIDCALL;
        }
        if (buffer->IsResourceLost()) {
            return D3DERR_INVALIDCALL;
        }
        const bool perInstance = (stream.frequency & D3DSTREAMSOURCE_INSTANCEDATA) != 0;
        const uint64_t count = perInstance ? call.instanceCount : lastVertex;
        // Counts up to the last byte this element reads, not to a full stride. For 100 vertices of
        // stride 32 and a 12-byte element at offset 12 that is 99 * 32 + 12 + 12 = 3192 bytes, so
        // the last vertex may be cut short after its last used element.
        const uint64_t needed = uint64_t(stream.offset) + (count > 0 ? (count - 1) * stream.stride : 0) +
                                element.Offset + GetDeclTypeSize(element.Type);
        if (count > 0 && needed > buffer->GetLength()) {
            return D3DERR_INVALIDCALL;
        }
    }
    if (call.indexed) {
        const CGfxBuffer* indices = m_IndexObject;
        if (indices == nullptr || indices->IsResourceLost()) {
            return D3DERR_INVALIDCALL;
        }
        const uint32_t indexSize = indices->GetFormat() == D3DFMT_INDEX32 ? 4 : 2;
        // The range is measured in bytes: start index 6 and 30 indices of 2 bytes need 72. The
        // 64-bit sum cannot wrap for large start values.
        if ((uint64_t(call.startIndex) + call.vertexCount) * indexSize > indices->GetLength()) {
            return D3DERR_INVALIDCALL;
        }
    }
    return S_OK;
}

HRESULT CGfxDeviceCore::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount)
{
    // During a loss draws succeed without effect and without checks. On a device that was not
    // created the test is passed by, and PrepareDraw returns the error.
    if (m_Created && m_LossState != LOSS_NONE) {
        return S_OK;
    }
    SGfxDrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.startVertex = startVertex;
    HRESULT result = PrepareDraw(call);
    // A draw of no primitives is still checked, but it does not reach the back end and does not
    // add to m_DrawCalls.
    if (FAILED(result) || primitiveCount == 0) {
        return result;
    }
    ++m_DrawCalls;
    return OnDraw(call);
}

HRESULT CGfxDeviceCore::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertexIndex,
                                             uint32_t minVertexIndex, uint32_t numVertices, uint32_t startIndex,
                                             uint32_t primitiveCount)
{
    if (m_Created && m_LossState != LOSS_NONE) {
        return S_OK;
    }
    SGfxDrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.indexed = true;
    call.baseVertexIndex = baseVertexIndex;
    call.minVertexIndex = minVertexIndex;
    call.numVertices = numVertices;
    call.startIndex = startIndex;
    HRESULT result = PrepareDraw(call);
    if (FAILED(result) || primitiveCount == 0) {
        return result;
    }
    ++m_DrawCalls;
    return OnDraw(call);
}

// Draws from the caller's memory, which has to stay valid until OnDraw returns. Success leaves
// stream 0 unbound, so a caller that mixes this with buffer draws must bind its buffer again.
HRESULT CGfxDeviceCore::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                                        uint32_t stride)
{
    if (m_Created && m_LossState != LOSS_NONE) {
        return S_OK;
    }
    if (vertices == nullptr || stride == 0) {
        return D3DERR_INVALIDCALL;
    }
    SGfxDrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    // Has to be set before PrepareDraw, which takes the user pointer as the sign to skip the
    // stream checks.
    call.userVertices = vertices;
    call.userStride = stride;
    HRESULT result = PrepareDraw(call);
    if (FAILED(result)) {
        return result;
    }
    // Follows PrepareDraw because vertexCount is worked out there.
    call.userVertexBytes = call.vertexCount * stride;
    // Done after the checks, so a refused draw leaves the binding alone, and before OnDraw, which
    // must therefore take its vertices from the call and not from stream 0. It also happens for a
    // draw of no primitives.
    CGfxDeviceCore::SetStreamSource(0, nullptr, 0, 0);
    if (primitiveCount == 0) {
        return S_OK;
    }
    ++m_DrawCalls;
    return OnDraw(call);
}

// The indexed counterpart for caller-owned memory. On success it unbinds both stream 0 and the
// index buffer. The index format is checked because no buffer object states it.
HRESULT CGfxDeviceCore::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minVertexIndex,
                                               uint32_t numVertices, uint32_t primitiveCount, const void* indices,
                                               D3DFORMAT indexFormat, const void* vertices, uint32_t stride)
{
    if (m_Created && m_LossState != LOSS_NONE) {
        return S_OK;
    }
    if (vertices == nullptr || indices == nullptr || stride == 0 ||
        (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)) {
        return D3DERR_INVALIDCALL;
    }
    SGfxDrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.indexed = true;
    call.minVertexIndex = minVertexIndex;
    call.numVertices = numVertices;
    call.userVertices = vertices;
    call.userStride = stride;
    call.userIndices = indices;
    call.userIndexFormat = indexFormat;
    HRESULT result = PrepareDraw(call);
    if (FAILED(result)) {
        return result;
    }
    // Indices count from the start of the caller's array, so the size includes the vertices before
    // minVertexIndex: minimum 4, number 20 and stride 16 give 384 bytes, not 320.
    call.userVertexBytes = (minVertexIndex + numVertices) * stride;
    CGfxDeviceCore::SetStreamSource(0, nullptr, 0, 0);
    CGfxDeviceCore::SetIndices(nullptr);
    if (primitiveCount == 0) {
        return S_OK;
    }
    ++m_DrawCalls;
    return OnDraw(call);
}

// The shared gate of the Create methods. It looks at creation alone, so resources may also be
// asked for during a loss.
HRESULT CGfxDeviceCore::CheckCreation(const char*) const
{
    return m_Created ? S_OK : D3DERR_INVALIDCALL;
}

// Clears the out pointer first, so it is null after any later failure. A wrong request gives
// D3DERR_INVALIDCALL, while a length above MAX_RESOURCE_BYTES counts as lack of memory.
HRESULT CGfxDeviceCore::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                           IGfxVertexBuffer** buffer)
{
    if (buffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = nullptr;
    if (FAILED(CheckCreation("vertex buffer")) || !IsBufferRequestValid(length, usage, pool)) {
        return D3DERR_INVALIDCALL;
    }
    if (length > MAX_RESOURCE_BYTES) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    CGfxVertexBuffer* object = new (std::nothrow) CGfxVertexBuffer(this, length, usage, fvf, pool);
    return HandOut(RegisterResource(object), object, buffer);
}

HRESULT CGfxDeviceCore::CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                          IGfxIndexBuffer** buffer)
{
    if (buffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = nullptr;
    // An index buffer takes one of the two index formats; PrepareDraw later derives 2 or 4 bytes
    // per index from it.
    if (FAILED(CheckCreation("index buffer")) || !IsBufferRequestValid(length, usage, pool) ||
        (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
        return D3DERR_INVALIDCALL;
    }
    if (length > MAX_RESOURCE_BYTES) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    CGfxIndexBuffer* object = new (std::nothrow) CGfxIndexBuffer(this, length, usage, format, pool);
    return HandOut(RegisterResource(object), object, buffer);
}

namespace
{
// The checks every texture kind shares; S_OK when the texture may be made.
HRESULT CheckTexture(const D3DCAPS9& caps, D3DRESOURCETYPE type, uint32_t width, uint32_t height, uint32_t depth,
                     uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool, bool hasS3TC)
{
    // Volumes have a limit of their own, which holds for all three sides. For the other kinds
    // MaxTextureWidth limits the height too, and depth is passed as 1.
    const uint32_t limit = type == D3DRTYPE_VOLUMETEXTURE ? caps.MaxVolumeExtent : caps.MaxTextureWidth;
    if (width == 0 || height == 0 || depth == 0 || width > limit || height > limit || depth > limit ||
        pool > D3DPOOL_SCRATCH) {
        return D3DERR_INVALIDCALL;
    }
    // Textures the GPU renders into must be in the default pool. Dynamic use excludes the managed
    // pool, and a texture that generates its mips may ask for 0 or 1 levels but not for more.
    const bool gpuOnly = (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0;
    if ((gpuOnly && pool != D3DPOOL_DEFAULT) || ((usage & D3DUSAGE_DYNAMIC) != 0 && pool == D3DPOOL_MANAGED) ||
        ((usage & D3DUSAGE_AUTOGENMIPMAP) != 0 && levels > 1)) {
        return D3DERR_INVALIDCALL;
    }
    // The mip-generation flag is taken out because it was dealt with above and the format check is
    // asked about the remaining usage.
    const HRESULT check = CheckGfxDeviceFormat(usage & ~D3DUSAGE_AUTOGENMIPMAP, type, format, hasS3TC);
    if (FAILED(check)) {
        return check;
    }
    uint64_t bytes = 0;
    // Sums the full mip chain whatever number of levels was asked for, so the estimate leans high.
    // A 16384 by 16384 texture with 4 bytes per pixel fills the limit of 2^30 bytes with its top
    // level alone, so the smaller levels push it over and it is refused.
    for (uint32_t level = 0; level < GetFullMipLevelCount(width, height, depth); ++level) {
        // Sides stop at 1 while the others go on shrinking: 256 by 64 reaches 4 by 1, then 2 by 1
        // and 1 by 1. Without the maximum a side would become 0 and its level would count as
        // empty.
        bytes += uint64_t(GetFormatLevelSize(format, std::max(1u, width >> level), std::max(1u, height >> level))) *
                 std::max(1u, depth >> level);
    }
    if (type == D3DRTYPE_CUBETEXTURE) {
        // The sum so far covers one face of the cube.
        bytes *= 6;
    }
    return bytes > MAX_RESOURCE_BYTES ? D3DERR_OUTOFVIDEOMEMORY : S_OK;
}
} // namespace

// The creation check runs first because CheckTexture reads m_Caps, which InitializeCore fills. The
// object is built only after the size has been judged, so an oversized request does not reach the
// allocation.
HRESULT CGfxDeviceCore::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                      D3DFORMAT format, D3DPOOL pool, IGfxTexture** texture)
{
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    HRESULT result = CheckCreation("texture");
    if (SUCCEEDED(result)) {
        result = CheckTexture(m_Caps, D3DRTYPE_TEXTURE, width, height, 1, levels, usage, format, pool,
                              SupportsBlockCompression());
    }
    if (FAILED(result)) {
        return result;
    }
    CGfxTexture* object = new (std::nothrow) CGfxTexture(this, width, height, levels, usage, format, pool);
    return HandOut(RegisterResource(object), object, texture);
}

HRESULT CGfxDeviceCore::CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, D3DFORMAT format,
                                          D3DPOOL pool, IGfxCubeTexture** texture)
{
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    HRESULT result = CheckCreation("cube texture");
    if (SUCCEEDED(result)) {
        // The edge length serves as both width and height, since cube faces are square.
        result = CheckTexture(m_Caps, D3DRTYPE_CUBETEXTURE, edgeLength, edgeLength, 1, levels, usage, format, pool,
                              SupportsBlockCompression());
    }
    if (FAILED(result)) {
        return result;
    }
    CGfxCubeTexture* object = new (std::nothrow) CGfxCubeTexture(this, edgeLength, levels, usage, format, pool);
    return HandOut(RegisterResource(object), object, texture);
}

HRESULT CGfxDeviceCore::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                            uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                            IGfxVolumeTexture** texture)
{
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    HRESULT result = CheckCreation("volume texture");
    if (SUCCEEDED(result)) {
        // Volumes are the one kind that passes a real depth, and the size estimate multiplies each
        // level by it.
        result = CheckTexture(m_Caps, D3DRTYPE_VOLUMETEXTURE, width, height, depth, levels, usage, format, pool,
                              SupportsBlockCompression());
    }
    if (FAILED(result)) {
        return result;
    }
    CGfxVolumeTexture* object =
        new (std::nothrow) CGfxVolumeTexture(this, width, height, depth, levels, usage, format, pool);
    return HandOut(RegisterResource(object), object, texture);
}

// Makes a render target outside any texture, in the default pool. A sample type beyond the enum's
// 16 is a wrong call, while a count above what GetMaxSamples reports is D3DERR_NOTAVAILABLE, so a
// caller can tell a mistake from a limit and try fewer samples.
HRESULT CGfxDeviceCore::CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format,
                                           D3DMULTISAMPLE_TYPE multiSample, uint32_t multisampleQuality,
                                           int32_t lockable, IGfxSurface** surface)
{
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    if (FAILED(CheckCreation("render target")) || width == 0 || height == 0 || width > m_Caps.MaxTextureWidth ||
        height > m_Caps.MaxTextureHeight || multiSample > D3DMULTISAMPLE_16_SAMPLES) {
        return D3DERR_INVALIDCALL;
    }
    HRESULT result = CheckGfxDeviceFormat(D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, format, false);
    if (FAILED(result)) {
        return result;
    }
    // The comparison works because the enum values equal the sample counts:
    // D3DMULTISAMPLE_4_SAMPLES is 4.
    if (multiSample > GetMaxSamples()) {
        return D3DERR_NOTAVAILABLE;
    }
    // A lockable request together with multisampling is not refused; the surface is made without
    // the lock ability, as for the back buffer.
    CGfxSurface* object = new (std::nothrow)
        CGfxSurface(this, width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, multiSample,
                    multisampleQuality, lockable != 0 && multiSample == D3DMULTISAMPLE_NONE);
    return HandOut(RegisterResource(object), object, surface);
}

// Follows the same steps as CreateRenderTarget with depth usage. The unnamed discard argument has
// no effect, and the surface is not lockable.
HRESULT CGfxDeviceCore::CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                                  D3DMULTISAMPLE_TYPE multiSample, uint32_t multisampleQuality,
                                                  int32_t, IGfxSurface** surface)
{
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    if (FAILED(CheckCreation("depth-stencil surface")) || width == 0 || height == 0 ||
        width > m_Caps.MaxTextureWidth || height > m_Caps.MaxTextureHeight ||
        multiSample > D3DMULTISAMPLE_16_SAMPLES) {
        return D3DERR_INVALIDCALL;
    }
    HRESULT result = CheckGfxDeviceFormat(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format, false);
    if (FAILED(result)) {
        return result;
    }
    if (multiSample > GetMaxSamples()) {
        return D3DERR_NOTAVAILABLE;
    }
    CGfxSurface* object = new (std::nothrow) CGfxSurface(this, width, height, format, D3DUSAGE_DEPTHSTENCIL,
                                                         D3DPOOL_DEFAULT, multiSample, multisampleQuality, false);
    return HandOut(RegisterResource(object), object, surface);
}

// Makes a plain lockable surface without multisampling. The managed pool and depth formats are
// refused; system memory is the pool that UpdateSurface and GetRenderTargetData need on their
// memory side.
HRESULT CGfxDeviceCore::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                                    D3DPOOL pool, IGfxSurface** surface)
{
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    if (FAILED(CheckCreation("offscreen surface")) || width == 0 || height == 0 || pool == D3DPOOL_MANAGED ||
        pool > D3DPOOL_SCRATCH || width > m_Caps.MaxTextureWidth || height > m_Caps.MaxTextureHeight ||
        IsDepthStencilFormat(format)) {
        return D3DERR_INVALIDCALL;
    }
    HRESULT result = CheckGfxDeviceFormat(0, D3DRTYPE_SURFACE, format, SupportsBlockCompression());
    if (FAILED(result)) {
        return result;
    }
    CGfxSurface* object =
        new (std::nothrow) CGfxSurface(this, width, height, format, 0, pool, D3DMULTISAMPLE_NONE, 0, true);
    return HandOut(RegisterResource(object), object, surface);
}

// Copies the caller's element list after checking it. The declaration is not entered in
// m_Resources, so it has no part in device loss and does not hold up a Reset.
HRESULT CGfxDeviceCore::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                                IGfxVertexDeclaration** declaration)
{
    if (declaration == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *declaration = nullptr;
    if (elements == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    std::vector<D3DVERTEXELEMENT9> list;
    for (uint32_t index = 0;; ++index) {
        // The list carries no length, so the search for its end marker is bounded; a list without
        // one would otherwise be read past its end.
        if (index >= MAXD3DDECLLENGTH) {
            GfxLog("ERROR: display device: vertex declaration without an end among its first %u elements",
                   MAXD3DDECLLENGTH);
            return D3DERR_INVALIDCALL;
        }
        const D3DVERTEXELEMENT9& element = elements[index];
        // The end marker is recognised by both its stream 0xFF and its unused type, and it is not
        // stored. PrepareDraw can thus treat every stored element as real. An empty list is
        // accepted here and refused at the draw.
        if (element.Stream == 0xFF && element.Type == D3DDECLTYPE_UNUSED) {
            break;
        }
        if (element.Stream >= MAX_STREAMS || element.Type >= D3DDECLTYPE_UNUSED ||
            element.Method > D3DDECLMETHOD_LOOKUPPRESAMPLED || element.Usage > D3DDECLUSAGE_SAMPLE) {
            GfxLog("ERROR: display device: vertex element %u refused (stream %u, type %u, usage %u)", index,
                   element.Stream, element.Type, element.Usage);
            return D3DERR_INVALIDCALL;
        }
        // A usage with its index must be unique, for example one TEXCOORD 0, since it is what
        // names an attribute to the vertex stage; two sources for one name would be ambiguous.
        for (const D3DVERTEXELEMENT9& other : list) {
            if (other.Usage == element.Usage && other.UsageIndex == element.UsageIndex) {
                GfxLog("ERROR: display device: vertex usage %u index %u given twice", element.Usage,
                       element.UsageIndex);
                return D3DERR_INVALIDCALL;
            }
        }
        list.push_back(element);
    }
    CGfxVertexDeclaration* object = new (std::nothrow) CGfxVertexDeclaration(std::move(list), 0);
    if (object == nullptr) {
        return E_OUTOFMEMORY;
    }
    *declaration = object;
    return S_OK;
}

// Takes a private copy of the cursor image, so the caller may change or release the surface
// afterwards. The image is A8R8G8B8 and at most 32 by 32, and the hot spot must lie inside it. A
// refused image leaves the previous cursor in place.
HRESULT CGfxDeviceCore::SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, IGfxSurface* image)
{
    CGfxSurface* object = GetSurfaceObject(image);
    if (object == nullptr || object->GetFormat() != D3DFMT_A8R8G8B8 || object->Image().width > 32 ||
        object->Image().height > 32 || hotSpotX >= object->Image().width || hotSpotY >= object->Image().height) {
        return D3DERR_INVALIDCALL;
    }
    const SGfxImage& pixels = object->Image();
    const size_t rowBytes = size_t(pixels.width) * 4;
    // Makes sure the memory copy covers the rows read below before any byte is touched.
    if (pixels.pitch < rowBytes || pixels.bytes.size() < size_t(pixels.pitch) * pixels.height) {
        // A surface whose pixels live only on the GPU has no copy here.
        return D3DERR_INVALIDCALL;
    }
    m_CursorImage.width = pixels.width;
    m_CursorImage.height = pixels.height;
    m_CursorImage.hotSpotX = hotSpotX;
    m_CursorImage.hotSpotY = hotSpotY;
    m_CursorImage.argb.resize(rowBytes * pixels.height);
    // Rows are packed without the pitch padding: a 32 pixel row takes 128 bytes here, whatever the
    // surface's pitch is.
    for (uint32_t row = 0; row < pixels.height; ++row) {
        const uint8_t* from = pixels.bytes.data() + size_t(row) * pixels.pitch;
        std::copy(from, from + rowBytes, m_CursorImage.argb.data() + size_t(row) * rowBytes);
    }
    // Counts accepted images, so a reader can tell a new image from the one it saw before even
    // when the size is the same.
    ++m_CursorImage.updates;
    return S_OK;
}

void CGfxDeviceCore::SetCursorPosition(int32_t, int32_t, uint32_t) {}

// Returns the state before the call, 1 for shown and 0 for hidden, so a caller can put it back
// later. It is a plain switch and not a counter: hiding twice needs just one call to show again.
int32_t CGfxDeviceCore::ShowCursor(int32_t show)
{
    const int32_t previous = m_CursorShown ? 1 : 0;
    m_CursorShown = show != 0;
    return previous;
}
} // namespace platform
