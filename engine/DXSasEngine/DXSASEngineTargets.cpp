// The engine's render targets, clears and draws: what the script commands
// ask of it while a chain runs.

#include "engine/DXSasEngine/DXSASEngine.h"

#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DXSasEngine/DXSASGeometryRenderer.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DXSasEngine/DXSASRenderTargetSet.h"
#include "engine/DXSasEngine/DXSASTexture.h"
#include "engine/DXSasEngine/DXSASUtility.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/Handles/CubeTextureWrapper.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/RenderTargetSurfaceWrapper.h"
#include "engine/Renderer/Handles/SurfaceWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/Handles/VolumeTextureWrapper.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/RenderStateManager.h"

#include <algorithm>

namespace
{
// A texture size in pixels as the viewport takes it: the fraction dropped,
// and a size that is unset, negative or not a number gives 0 rather than an
// undefined conversion.
uint32_t DXSASTargetPixels(float size)
{
    // Written as a negated test because every comparison with NaN is false: NaN fails size > 0 and
    // lands here, where size <= 0 would let it through to the cast.
    if (!(size > 0.0f)) {
        return 0;
    }
    // As a float the constant rounds up to 4294967296, one past the largest uint32_t, so every
    // size the cast could not hold stops here. The next float below it, 4294967040, still converts
    // exactly.
    if (size >= 4294967295.0f) {
        return 0xFFFFFFFFu;
    }
    return uint32_t(size);
}

// One colour channel 0..1 as a byte, the fraction of channel * 255 dropped;
// values outside 0..1 are held to it.
uint32_t DXSASColourByte(float channel)
{
    const float scaled = channel * 255.0f;
    // The same negated form as above: NaN, zero and negative channels all give 0 before the cast.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    // The fraction is cut, not rounded: 0.5 scales to 127.5 and gives 127, and only a channel of
    // about 1 or more reaches 255.
    return scaled >= 255.0f ? 255u : uint32_t(scaled);
}
} // namespace

// Gives the top of m_TargetSets with a reference added for the caller, who must release it; the
// callers here do so by attaching the result to a SmartPtr. Null means the stack is empty or its
// top entry is null.
CDXSASRenderTargetSet* CDXSASEngine::GetCurrentRenderTargetSet() const
{
    if (m_TargetSets.empty() || !m_TargetSets.back()) {
        return nullptr;
    }
    CDXSASRenderTargetSet* set = m_TargetSets.back().Get();
    set->AddRef();
    return set;
}

// Starts a nested level whose set is filled from the current one, so at least one set must already
// be on the stack. Nothing is bound through the draw manager here: later target commands work on
// the new set, and PopRenderTargetSet goes back to the old one. On failure the stack is unchanged.
void CDXSASEngine::PushRenderTargetSet()
{
    SmartPtr<CDXSASRenderTargetSet> current;
    current.Attach(GetCurrentRenderTargetSet());
    if (!current) {
        DXSASLogMessage("CDXSASEngine ERROR: Failed to get current render target set in PushRenderTargetSet");
        return;
    }
    SmartPtr<CDXSASRenderTargetSet> set;
    set.Attach(CreateDXSASRenderTargetSet());
    if (!set) {
        DXSASLogMessage("CDXSASEngine ERROR: Failed to allocate render target set - out of memory");
        return;
    }
    set->CopyFrom(current.Get());
    m_TargetSets.push_back(set);
}

// Leaves the nested level and binds again what the set below records. The bottom set is never
// popped, since the target commands need a current set to work on. The results of the rebinding
// commands are not passed on; their failures show only in the log.
void CDXSASEngine::PopRenderTargetSet()
{
    if (m_TargetSets.size() < 2) {
        DXSASLogMessage("CDXSASEngine ERROR: PopRenderTargetSet failed becuase there are no targets to pop");
        return;
    }
    // This reference keeps the set alive past pop_back, so its targets can still be released
    // through it.
    SmartPtr<CDXSASRenderTargetSet> popped = m_TargetSets.back();
    m_TargetSets.pop_back();
    if (popped) {
        popped->ReleaseTargets();
    }
    popped.Reset();
    // Fetched only after the pop, because the set commands called below act on whatever is then at
    // the back of the stack.
    SmartPtr<CDXSASRenderTargetSet> top;
    top.Attach(GetCurrentRenderTargetSet());
    if (!top) {
        return;
    }
    // A slot recorded as null is passed on as null, which makes ScriptCommandSetColorTarget choose
    // the fallback: the slot of the set below if there is one, otherwise the back buffer for slot
    // 0 and no target for the others.
    for (uint32_t i = 0; i < top->GetTargetCount(); ++i) {
        SmartPtr<CDXSASTexture> target;
        target.Attach(top->GetTextureTarget(i));
        ScriptCommandSetColorTarget(i, target.Get());
    }
    SmartPtr<CDepthStencilSurfaceWrapper> depth;
    depth.Attach(top->GetDepthTarget());
    ScriptCommandSetDepthTarget(depth.Get());
}

// Puts the current set and the device back to the engine's own buffers: back buffer in slot 0,
// nothing in the higher slots, m_DepthBuffer for depth. Unlike the ScriptCommandSet methods it
// takes nothing from the sets below. Returns 1 on success and 0 on the first failure, which leaves
// the slots handled before it already changed.
int CDXSASEngine::ResetTargets()
{
    if (!m_BackBuffer) {
        DXSASLogMessage("CDXSASEngine ERROR: ResetTargets failed because there is no back buffer");
        return 0;
    }
    if (!m_DepthBuffer) {
        DXSASLogMessage("CDXSASEngine ERROR: ResetTargets failed because there is no depth buffer");
        return 0;
    }
    SmartPtr<CDXSASRenderTargetSet> set;
    set.Attach(GetCurrentRenderTargetSet());
    if (!set) {
        DXSASLogMessage("CDXSASEngine ERROR: ResetTargets failed because there is no current render target set");
        return 0;
    }
    CDrawManager* drawManager = GetDrawManager();
    // Null in the set stands for the default, while the device is given the real depth surface at
    // the end. A nested set's search in ScriptCommandSetDepthTarget passes over a null entry and
    // goes on to the sets below.
    set->SetDepthTarget(nullptr);
    for (uint32_t i = 0; i < set->GetTargetCount(); ++i) {
        // Null in slot 0 is how the set says "back buffer"; RenderScene and RenderBufferQuad both
        // choose their viewport by it. m_CurrentTargetSize is not updated here, and the quad does
        // not use it while slot 0 is null.
        set->SetTextureTarget(i, nullptr);
        if (i > 0) {
            if (drawManager == nullptr || FAILED(drawManager->SetRenderTarget(i, nullptr))) {
                DXSASLogMessage("CDXSASEngine ERROR: ResetTargets failed to set render target %u in the device", i);
                return 0;
            }
            continue;
        }
        SmartPtr<IGFXSurface> surface;
        surface.Attach(m_BackBuffer->GetSurface());
        if (!surface || drawManager == nullptr || FAILED(drawManager->SetRenderTarget(0, surface.Get()))) {
            DXSASLogMessage("CDXSASEngine ERROR: ResetTargets failed to set render target 0 to back buffer in the "
                            "device");
            return 0;
        }
    }
    SmartPtr<IGFXSurface> depth;
    depth.Attach(m_DepthBuffer->GetSurface());
    if (drawManager == nullptr || FAILED(drawManager->SetDepthStencilSurface(depth.Get()))) {
        DXSASLogMessage("CDXSASEngine ERROR: ResetTargets failed to set depth stencil surface in device");
        return 0;
    }
    return 1;
}

// Finds the surface to bind for a texture, which must not be null. A non-null out carries a
// reference that the caller must release. Returning 1 does not promise a surface: volume and cube
// textures succeed with out still null, so callers must allow for that.
int CDXSASEngine::FindColorTargetSurface(CDXSASTexture* texture, IGFXSurface*& out) const
{
    out = nullptr;
    const GFXPARAMETERTYPE type = GFXPARAMETERTYPE(texture->GetTextureType());
    if (type == GFXPT_TEXTURE || type == GFXPT_TEXTURE2D) {
        // A multisampled texture is drawn through a separate render target surface, and its
        // contents reach the texture only when ResolveMultisample runs. Other 2D textures are
        // drawn into directly.
        if (texture->IsMultisampled() != 0) {
            SmartPtr<CRenderTargetSurfaceWrapper> wrapper;
            wrapper.Attach(texture->GetRenderTargetSurface());
            if (!wrapper) {
                DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to get target surface wrapper "
                                "from target DXSAS texture");
                return 0;
            }
            out = wrapper->GetSurface();
            if (out == nullptr) {
                DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to get surface level from "
                                "target surface");
                return 0;
            }
            return 1;
        }
        SmartPtr<CTextureWrapper> wrapper;
        wrapper.Attach(texture->GetTextureWrapper());
        if (!wrapper) {
            DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to get target texture wrapper from "
                            "target DXSAS texture");
            return 0;
        }
        SmartPtr<IGFXTexture> object;
        object.Attach(wrapper->GetTexture());
        if (!object) {
            DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to get texture from wrapper");
            return 0;
        }
        // Level 0 is the full-size mip level; the smaller levels are not bound by this path.
        out = object->GetTextureSurfaceLevel(0);
        if (out == nullptr) {
            DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to get surface level from target "
                            "texture");
            return 0;
        }
        return 1;
    }
    if (type == GFXPT_TEXTURE3D) {
        SmartPtr<CVolumeTextureWrapper> wrapper;
        wrapper.Attach(texture->GetVolumeTexture());
        if (!wrapper) {
            DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to get target texture wrapper from "
                            "target DXSAS texture");
            return 0;
        }
        if (wrapper->GetVolumeTexture(false) == nullptr) {
            DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to get volume texture from wrapper");
            return 0;
        }
        // A volume's level is no surface the device can draw into: the
        // target is unbound, as for a cube.
        return 1;
    }
    if (type == GFXPT_TEXTURECUBE) {
        SmartPtr<CCubeTextureWrapper> wrapper;
        wrapper.Attach(texture->GetCubeTexture());
        if (!wrapper) {
            DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to get target texture wrapper from "
                            "target DXSAS texture");
            return 0;
        }
        SmartPtr<IGFXTexture> object;
        object.Attach(wrapper->GetTexture());
        if (!object) {
            DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to get cube texture from wrapper");
            return 0;
        }
        return 1;
    }
    DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed because target texture is an unknown type");
    return 0;
}

// Binds a texture to one colour slot, first in the device and then in the current set. Null asks
// for a fallback: the same slot of the set directly below, then the back buffer for slot 0 or no
// target for higher slots. Returns 1 on success and 0 on failure. PopRenderTargetSet also uses it
// to restore a level.
int CDXSASEngine::ScriptCommandSetColorTarget(uint32_t index, CDXSASTexture* given)
{
    SmartPtr<CDXSASTexture> texture(given);
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed because draw manager was NULL");
        return 0;
    }
    SmartPtr<CDXSASRenderTargetSet> set;
    set.Attach(GetCurrentRenderTargetSet());
    if (!set) {
        DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed because there is no current render "
                        "target set");
        return 0;
    }
    if (index >= set->GetTargetCount()) {
        DXSASLogMessage("CDXSASEngine ERROR: Invalid color render target index: %u", index);
        return 0;
    }
    // What a multisampled target drew must reach its texture before the
    // target is replaced, or the texture never sees it.
    SmartPtr<CDXSASTexture> held;
    held.Attach(set->GetTextureTarget(index));
    // This runs before the new texture is checked, so the old target is resolved even when the
    // command goes on to fail.
    if (held && held->IsRenderTarget() != 0 && held->IsMultisampled() != 0) {
        held->ResolveMultisample();
    }
    // Only the set directly below is asked. With three sets on the stack, m_TargetSets[1] is read;
    // if its slot is null the defaults apply, even if m_TargetSets[0] has a texture there. The
    // depth command differs in that it searches all the way down.
    if (!texture && m_TargetSets.size() >= 2 && m_TargetSets[m_TargetSets.size() - 2]) {
        texture.Attach(m_TargetSets[m_TargetSets.size() - 2]->GetTextureTarget(index));
    }
    if (!texture) {
        // Higher slots have no default surface, so they are unbound and recorded as null.
        if (index > 0) {
            if (FAILED(drawManager->SetRenderTarget(index, nullptr))) {
                DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to set render target %u in "
                                "the device",
                                index);
                return 0;
            }
            if (!set->SetTextureTarget(index, nullptr)) {
                DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to set texture target in "
                                "render target set");
                return 0;
            }
            return 1;
        }
        if (!m_BackBuffer) {
            DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to set target to back buffer "
                            "because back buffer was NULL");
            return 0;
        }
        SmartPtr<IGFXSurface> surface;
        surface.Attach(m_BackBuffer->GetSurface());
        if (!surface || FAILED(drawManager->SetRenderTarget(0, surface.Get()))) {
            DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to set render target %u in the "
                            "device to the back buffer",
                            0u);
            return 0;
        }
        // The null entry makes RenderScene take its viewport from the back buffer and
        // RenderBufferQuad use m_Viewport.
        set->SetTextureTarget(0, nullptr);
        m_CurrentTargetSize.x = float(m_BackBuffer->GetWidth());
        m_CurrentTargetSize.y = float(m_BackBuffer->GetHeight());
        return 1;
    }
    // Applies to a texture taken from the set below as well as to one the caller gave.
    if (texture->IsRenderTarget() == 0) {
        DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed because target texture is not a "
                        "render target");
        return 0;
    }
    IGFXSurface* found = nullptr;
    if (!FindColorTargetSurface(texture.Get(), found)) {
        return 0;
    }
    SmartPtr<IGFXSurface> surface;
    surface.Attach(found);
    // The surface is null for volume and cube textures, so the slot is unbound in the device
    // although the set goes on to record the texture.
    if (FAILED(drawManager->SetRenderTarget(index, surface.Get()))) {
        DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to set render target %u in the device",
                        index);
        return 0;
    }
    GFXSurfaceDesc description;
    // Only slot 0 decides the size that RenderBufferQuad draws with. When there is no surface, or
    // its description cannot be read, the previous size stays.
    if (index == 0 && surface && SUCCEEDED(surface->GetDesc(&description))) {
        m_CurrentTargetSize.x = float(description.width);
        m_CurrentTargetSize.y = float(description.height);
    }
    // Recorded only after the device has accepted the surface, so a refused bind leaves the set's
    // entry as it was.
    if (!set->SetTextureTarget(index, texture.Get())) {
        DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetColorTarget failed to set texture target in render "
                        "target set");
        return 0;
    }
    return 1;
}

// Binds a depth surface in the device and records it in the current set. The order of choice is
// the wrapper given, then the nearest lower set that has one, then m_DepthBuffer. Returns 1 on
// success and 0 on failure; the device is bound before the current set is looked up, so a missing
// set is reported after the device has changed.
int CDXSASEngine::ScriptCommandSetDepthTarget(CDepthStencilSurfaceWrapper* given)
{
    SmartPtr<CDepthStencilSurfaceWrapper> depth(given);
    // Without a surface of its own a nested set draws with the depth target
    // of the nearest set below that has one.
    if (!depth && m_TargetSets.size() >= 2) {
        // Starts just below the current set and counts down to the bottom one. With three sets i
        // begins at 2, and the test lowers it before the body runs, so the body sees 1 and then 0.
        // Testing before the decrement matters because size_t is unsigned and i >= 0 would always
        // hold.
        for (size_t i = m_TargetSets.size() - 1; i-- > 0;) {
            if (!m_TargetSets[i]) {
                DXSASLogMessage("CDXASEngine ERROR: ScriptCommandSetDepthTarget failed to find render target set");
                return 0;
            }
            depth.Attach(m_TargetSets[i]->GetDepthTarget());
            if (depth) {
                break;
            }
        }
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CDXSASRenderTargetSet> set;
    if (!depth) {
        SmartPtr<IGFXSurface> surface;
        if (m_DepthBuffer) {
            surface.Attach(m_DepthBuffer->GetSurface());
        }
        if (!surface || drawManager == nullptr || FAILED(drawManager->SetDepthStencilSurface(surface.Get()))) {
            DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetDepthTarget failed to set depth stencil to default "
                            "depth buffer in device");
            return 0;
        }
        set.Attach(GetCurrentRenderTargetSet());
        if (!set) {
            DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetDepthTarget failed because there is no current "
                            "render target set");
            return 0;
        }
        // The default buffer itself is recorded, not null as in ResetTargets, so a set nested
        // above this one finds it here and searches no further.
        set->SetDepthTarget(m_DepthBuffer.Get());
        return 1;
    }
    SmartPtr<IGFXSurface> surface;
    surface.Attach(depth->GetSurface());
    if (!surface || drawManager == nullptr || FAILED(drawManager->SetDepthStencilSurface(surface.Get()))) {
        DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetDepthTarget failed to set depth stencil in the device");
        return 0;
    }
    set.Attach(GetCurrentRenderTargetSet());
    if (!set) {
        DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandSetDepthTarget failed because there is no current render "
                        "target set");
        return 0;
    }
    set->SetDepthTarget(depth.Get());
    return 1;
}

// Packs the colour into 32 bits with alpha on top: w, x, y, z go to bits 24, 16, 8 and 0. For
// example x 1, y 0.5, z 0, w 1 gives 0xFFFF7F00. Returns 1 on success and 0 on failure.
int CDXSASEngine::ClearTarget(const GFXVector4& colour)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        DXSASLogMessage("CDXSASEngine ERROR: Could not clear target because draw manager was NULL");
        return 0;
    }
    const uint32_t packed = (DXSASColourByte(colour.w) << 24) | (DXSASColourByte(colour.x) << 16) |
                            (DXSASColourByte(colour.y) << 8) | DXSASColourByte(colour.z);
    if (FAILED(drawManager->ClearTarget(packed))) {
        DXSASLogMessage("CDXSASEngine ERROR: Failed to clear target");
        return 0;
    }
    return 1;
}

// Returns 0 when the draw manager or the current set is missing or the clear fails. A 1 does not
// always mean that a clear was made: with a depth target in the set but no m_DepthBuffer, the
// method returns before clearing.
int CDXSASEngine::ScriptCommandClearDepth(float depth)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandClearDepth failed because draw manager was NULL");
        return 0;
    }
    SmartPtr<CDXSASRenderTargetSet> set;
    set.Attach(GetCurrentRenderTargetSet());
    if (!set) {
        DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandClearDepth failed because there is no current render "
                        "target set");
        return 0;
    }
    SmartPtr<CDepthStencilSurfaceWrapper> target;
    target.Attach(set->GetDepthTarget());
    if (target && !m_DepthBuffer) {
        return 1;
    }
    if (FAILED(drawManager->ClearDepth(depth))) {
        DXSASLogMessage("CDXSASEngine ERROR: ScriptCommandClearDepth failed to clear depth buffer");
        return 0;
    }
    return 1;
}

int CDXSASEngine::ClearStencil(int32_t value)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        DXSASLogMessage("CDXSASEngine ERROR: Could not clear stencil because draw manager was NULL");
        return 0;
    }
    // The cast wraps a negative value modulo 2^32, so -1 is passed as 0xFFFFFFFF.
    if (FAILED(drawManager->ClearStencil(uint32_t(value)))) {
        DXSASLogMessage("CDXSASEngine ERROR: Failed to clear stencil");
        return 0;
    }
    return 1;
}

// Sizes the viewport to the target in slot 0 and then has the current node draw its contents.
// m_CurrentNode and m_CurrentContext must be set beforehand. The size comes from the slot 0
// texture, else the back buffer, else the screen.
HRESULT CDXSASEngine::RenderScene()
{
    if (!m_CurrentNode) {
        DXSASLogMessage("CDXSASEngine ERROR: RenderScene failed because draw manager node was NULL");
        return E_FAIL;
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CDXSASRenderTargetSet> set;
    set.Attach(GetCurrentRenderTargetSet());
    if (set) {
        GFXViewport viewport;
        viewport.minZ = 0.0f;
        viewport.maxZ = 1.0f;
        SmartPtr<CDXSASTexture> target;
        target.Attach(set->GetTextureTarget(0));
        if (target) {
            viewport.width = DXSASTargetPixels(target->GetWidth());
            viewport.height = DXSASTargetPixels(target->GetHeight());
        } else if (m_BackBuffer) {
            viewport.width = m_BackBuffer->GetWidth();
            viewport.height = m_BackBuffer->GetHeight();
        } else if (drawManager != nullptr) {
            int32_t width = 0;
            int32_t height = 0;
            drawManager->GetScreenSize(width, height);
            // A negative size is raised to 0 before the cast; otherwise -1 would become a width of
            // 4294967295.
            viewport.width = uint32_t(std::max(width, 0));
            viewport.height = uint32_t(std::max(height, 0));
        } else {
            DXSASLogMessage("CDXSASEngine ERROR: RenderScene failed to get viewport size because draw manager is "
                            "invalid");
            return E_FAIL;
        }
        // Still needed after the size is chosen: the texture and back buffer branches do not touch
        // the draw manager, so it can be null here.
        if (drawManager == nullptr) {
            DXSASLogMessage("CDXSASEngine ERROR: RenderScene failed because draw manager is invalid");
            return E_FAIL;
        }
        drawManager->SetViewport(viewport);
    } else {
        // A missing set is logged but does not stop the draw; the contents are drawn with whatever
        // viewport is already set.
        DXSASLogMessage("CDXSASEngine ERROR: RenderScene failed because there is no current render target set");
    }
    // The contents of the view's node with the context Execute was given:
    // a derived view's own version when it has one.
    auto* view = dynamic_cast<CDXSASDrawManagerNode*>(m_CurrentNode.Get());
    // The cast gives null when the node is not a CDXSASDrawManagerNode, and RenderContents is
    // called through that type.
    if (view == nullptr) {
        DXSASLogMessage("CDXSASEngine ERROR: RenderScene cannot draw the contents of a plain draw-manager node");
        return E_FAIL;
    }
    return view->RenderContents(m_CurrentContext);
}

// Draws the four-vertex quad in m_QuadBuffer over the current target with solid fill, then puts
// the viewport and fill mode back. The layout and buffer must have been made beforehand. If the
// buffer is missing or not loaded, nothing is drawn and the result is the one SetInputLayout gave.
HRESULT CDXSASEngine::RenderBufferQuad()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || drawManager->GetD3DDevice() == nullptr) {
        DXSASLogMessage("CDXSASEngine ERROR: Could not get device from draw manager");
        return E_FAIL;
    }
    CRenderStateManager* states = GetRenderStateManager();
    if (states == nullptr) {
        DXSASLogMessage("CDXSASEngine ERROR: Failed to get the global render state manager.");
        return E_FAIL;
    }
    // Popped only when pushed: a failed push saved nothing, and popping then
    // would put back a value some outer draw saved.
    const bool pushed = SUCCEEDED(states->PushRenderState(GFXRS_FILLMODE, GFXFILL_SOLID));
    HRESULT result = S_OK;
    if (!m_QuadLayout || !m_QuadLayout->IsLoaded()) {
        DXSASLogMessage("CDXSASEngine ERROR: Failed to get vertex declaration from wrapper in RenderBufferQuad");
        result = E_FAIL;
    } else if (FAILED(result = drawManager->SetInputLayout(m_QuadLayout.Get()))) {
        DXSASLogMessage("CDXSASEngine ERROR: Failed to set vertex declaration in RenderBufferQuad");
        // A later Init makes the layout again.
        m_QuadLayout.Reset();
    } else if (m_QuadBuffer && m_QuadBuffer->IsLoaded()) {
        // m_Viewport holds only when there is a current set with no texture in slot 0, which means
        // the back buffer is the target. With a texture there, or with no set at all, the viewport
        // is built from m_CurrentTargetSize instead.
        GFXViewport chosen = m_Viewport;
        SmartPtr<CDXSASRenderTargetSet> set;
        set.Attach(GetCurrentRenderTargetSet());
        SmartPtr<CDXSASTexture> target;
        if (set) {
            target.Attach(set->GetTextureTarget(0));
        }
        if (!set || target) {
            chosen = GFXViewport();
            chosen.width = DXSASTargetPixels(m_CurrentTargetSize.x);
            chosen.height = DXSASTargetPixels(m_CurrentTargetSize.y);
        }
        GFXViewport saved;
        // Remembers whether the read worked, because restoring after a failed read would set a
        // viewport that was never the device's.
        const bool haveSaved = SUCCEEDED(drawManager->GetViewport(&saved));
        drawManager->SetViewport(chosen);
        if (FAILED(result = drawManager->SetVertexBuffer(0, m_QuadBuffer.Get(), 0, QUAD_VERTEX_BYTES))) {
            DXSASLogMessage("CDXSASEngine ERROR: Failed to set steam source in RenderBufferQuad");
        } else {
            // In a strip each vertex after the second adds a triangle, so the four vertices make
            // two triangles that share an edge.
            drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
            if (FAILED(result = drawManager->Draw(4, 0))) {
                DXSASLogMessage("CDXSASEngine ERROR: Failed to render quad in RenderBufferQuad");
            }
        }
        // Put back on every path: a failed draw must not leave the next
        // draw of the frame with the quad's viewport.
        if (haveSaved) {
            drawManager->SetViewport(saved);
        }
    }
    // Reached from every branch above, including the failed ones, because none of them returns
    // early; an early return added there would leave the fill mode pushed.
    if (pushed) {
        states->PopRenderState(GFXRS_FILLMODE);
    }
    return result;
}

// Hands the current scene to the geometry renderer. It returns S_OK in every case, even with no
// renderer to draw, so callers cannot learn from the result whether anything was drawn.
HRESULT CDXSASEngine::DrawGeometry()
{
    if (m_GeometryRenderer) {
        m_GeometryRenderer->Draw(m_CurrentScene);
    }
    return S_OK;
}
