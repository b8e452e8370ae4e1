// The draw manager's frame around the drawing: the default states every
// frame starts from, viewport, projection and clears, the GUI's steps around
// the root's tree, the point lights, the periodic collections after a
// present and the shutdown callbacks.

#include "engine/DrawManager.h"

#include "platform/gfx/GfxResult.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/GFXTextureStages.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>

namespace
{
// Effect-script objects only their registries hold go every this many
// frames, the resource cache's every RESOURCE_COLLECTION_FRAMES.
constexpr uint32_t SCRIPT_COLLECTION_FRAMES = 30;
constexpr uint32_t RESOURCE_COLLECTION_FRAMES = 60;

// The projection uses half this angle: 1 / tan(pi/8) is about 2.414, the vertical scale.
constexpr float PROJECTION_FIELD_OF_VIEW = 0.7853982f;   // pi/4, vertical
constexpr float PROJECTION_NEAR = 1.0f;
constexpr float PROJECTION_FAR = 1000.0f;

// Presents in a row the driver failed: process-wide, as the driver is.
std::atomic<uint32_t> g_DriverErrors{0};

// Keeps the first failure of a run of calls that all go ahead.
void KeepFirstFailure(HRESULT& first, HRESULT hr)
{
    // Once a failure is stored, later ones are ignored. Success codes other than S_OK do not count
    // as failures and are not passed on.
    if (FAILED(hr) && SUCCEEDED(first)) {
        first = hr;
    }
}

// Takes one byte of a packed colour and maps 0..255 to 0..1: for 0xFF804020 and shift 16 the byte
// is 0x80, so the result is 128 / 255, about 0.502.
float ChannelOf(uint32_t colour, uint32_t shift)
{
    return float((colour >> shift) & 0xFFu) / 255.0f;
}
} // namespace

// One refused state does not stop the rest: each call is made whatever the earlier ones returned,
// so the device gets as much of the default setup as it accepts. The result is the first failure,
// or S_OK.
HRESULT CDrawManager::SetDefaultRenderStates()
{
    if (m_Renderer == nullptr) {
        return E_FAIL;
    }
    IRenderer& renderer = *m_Renderer;
    HRESULT first = S_OK;
    struct SState { uint32_t state; uint32_t value; };
    const SState before[] = {
        {GFXRS_DITHERENABLE, 1},
        {GFXRS_ZENABLE, GFXZB_TRUE},
        {GFXRS_LIGHTING, 1},
        {GFXRS_NORMALIZENORMALS, 1},
        {GFXRS_CULLMODE, GFXCULL_NONE},
    };
    for (const SState& s : before) {
        KeepFirstFailure(first, renderer.SetRenderState(s.state, s.value));
    }
    // One choice serves magnification, minification and mip selection alike, so m_LinearFiltering
    // switches all three together.
    const uint32_t filter = m_LinearFiltering ? GFXTEXF_LINEAR : GFXTEXF_POINT;
    for (uint32_t type : {GFXSAMP_MAGFILTER, GFXSAMP_MINFILTER, GFXSAMP_MIPFILTER}) {
        KeepFirstFailure(first, renderer.SetSamplerState(0, type, filter));
    }
    // With clamping, coordinates outside 0..1 take the edge texel, so filtering at an image's
    // border does not pull in the opposite side.
    for (uint32_t type : {GFXSAMP_ADDRESSU, GFXSAMP_ADDRESSV}) {
        KeepFirstFailure(first, renderer.SetSamplerState(0, type, GFXTADDRESS_CLAMP));
    }
    // The blend pair is ordinary transparency: a source alpha of 0.25 gives a quarter of the new
    // colour plus three quarters of what is already in the target.
    const SState after[] = {
        {GFXRS_MULTISAMPLEANTIALIAS, m_Antialiasing ? 1u : 0u},
        {GFXRS_FILLMODE, GFXFILL_SOLID},
        {GFXRS_ALPHABLENDENABLE, 1},
        {GFXRS_SRCBLEND, GFXBLEND_SRCALPHA},
        {GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA},
    };
    for (const SState& s : after) {
        KeepFirstFailure(first, renderer.SetRenderState(s.state, s.value));
    }
    // Stage 0 multiplies texture by diffuse for colour and alpha alike: a texel alpha of 0.5 under
    // a diffuse alpha of 0.5 comes out as 0.25.
    const SState stage[] = {
        {GFXTSS_COLOROP, GFXTOP_MODULATE}, {GFXTSS_COLORARG1, GFXTA_TEXTURE}, {GFXTSS_COLORARG2, GFXTA_DIFFUSE},
        {GFXTSS_ALPHAOP, GFXTOP_MODULATE}, {GFXTSS_ALPHAARG1, GFXTA_TEXTURE}, {GFXTSS_ALPHAARG2, GFXTA_DIFFUSE},
    };
    for (const SState& s : stage) {
        KeepFirstFailure(first, renderer.SetTextureStageState(0, s.state, s.value));
    }
    KeepFirstFailure(first, renderer.SetAmbientColor(0xFFFFFFFFu));
    GFXLight light;
    light.type = GFXLIGHT_DIRECTIONAL;
    light.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    light.direction = {0.0f, 0.0f, 1.0f};
    KeepFirstFailure(first, renderer.SetLight(0, &light));
    KeepFirstFailure(first, renderer.EnableLight(0, true));
    return first;
}

HRESULT CDrawManager::ResetViewport()
{
    GFX_THREAD_ONLY();
    GFXViewport viewport;
    // Clamped before the cast, since a negative size turned unsigned would become a huge one: -1
    // would be 4294967295.
    viewport.width = uint32_t(std::max(m_ScreenWidth, 0));
    viewport.height = uint32_t(std::max(m_ScreenHeight, 0));
    viewport.minZ = 0.0f;
    viewport.maxZ = 1.0f;
    return SetViewport(viewport);
}

// Builds a left-handed perspective matrix for row vectors in m_Projection, then hands a copy to
// the renderer. The member keeps the new values even when the renderer refuses them.
HRESULT CDrawManager::SetDefaultProjection()
{
    GFX_THREAD_ONLY();
    if (m_Renderer == nullptr) {
        return E_FAIL;
    }
    // Five elements are written below; the other eleven must be zero, whatever an earlier
    // projection left there.
    std::fill(std::begin(m_Projection), std::end(m_Projection), 0.0f);
    // A screen without a height would divide by zero: square it.
    const float aspect = m_ScreenHeight > 0 ? float(m_ScreenWidth) / float(m_ScreenHeight) : 1.0f;
    const float yScale = 1.0f / std::tan(PROJECTION_FIELD_OF_VIEW / 2.0f);
    // Together with element 14 this maps view depth to 0..1. With near 1 and far 1000 it is about
    // 1.001: depth 1 gives (1.001 - 1.001) / 1 = 0, depth 1000 gives (1001.001 - 1.001) / 1000 =
    // 1.
    const float depth = PROJECTION_FAR / (PROJECTION_FAR - PROJECTION_NEAR);
    // A width of zero makes the aspect 0, which must not be divided by. At 1280 x 720 the aspect
    // is 1.778 and the horizontal scale 2.414 / 1.778, about 1.358.
    m_Projection[0] = aspect > 0.0f ? yScale / aspect : yScale;
    m_Projection[5] = yScale;
    m_Projection[10] = depth;
    // Copies view depth into w, which the perspective divide then uses.
    m_Projection[11] = 1.0f;
    m_Projection[14] = -PROJECTION_NEAR * depth;
    GFXMatrix projection;
    std::copy(std::begin(m_Projection), std::end(m_Projection), projection.m);
    const HRESULT hr = m_Renderer->SetTransform(GFXTS_PROJECTION, projection);
    if (FAILED(hr)) {
        DebugMessage("Failed to set projection matrix.");
    }
    return hr;
}

void CDrawManager::RenderRootWithGui()
{
    GFX_THREAD_ONLY();
    RenderTreeWithGui(m_RootNode);
}

// Draws a given tree in full but leaves presenting to the caller. S_OK says the steps were run;
// failures from the states or the drawing are not passed on.
HRESULT CDrawManager::RenderTreeWithoutPresent(CDrawManagerNode* root)
{
    GFX_THREAD_ONLY();
    if (!m_DeviceReady || m_Renderer == nullptr || root == nullptr) {
        return E_FAIL;
    }
    // The scene nodes must hear of the swap before any of them is drawn, and the default states
    // must be set before the tree changes them. The overlay goes last, on top of everything.
    root->SwapInTree();
    SetDefaultRenderStates();
    RenderTreeWithGui(root);
    DrawDebugOverlay();
    return S_OK;
}

// Brackets the tree with the GUI's batching. The text renderer starts its frame before nodes can
// queue text; after the walk the strips still pending are flushed, and then the queued text is
// drawn, so it lands over them. A null root still runs these steps and gives S_OK.
HRESULT CDrawManager::RenderTreeWithGui(CDrawManagerNode* root)
{
    CDeferredTextRenderer* text = GetDeferredTextRenderer();
    if (text != nullptr) {
        text->BeginFrame();
    }
    const HRESULT drawn = root != nullptr ? root->Render(nullptr) : S_OK;
    if (CMWinStripEngine* strips = GetMWinStripEngine()) {
        strips->Flush(true);
    }
    if (text != nullptr) {
        text->RenderText();
    }
    return drawn;
}

void CDrawManager::DrawDebugOverlay()
{
    // Needs both a callback and the statistics switch; the flag is read anew on each call, so
    // turning it off takes effect at the next draw.
    if (m_Overlay != nullptr && m_DebugStatisticsEnabled.load()) {
        m_Overlay(m_OverlayContext);
    }
}

HRESULT CDrawManager::ClearTarget(uint32_t colour)
{
    GFX_THREAD_ONLY();
    if (m_Renderer == nullptr) {
        return E_FAIL;
    }
    // The colour is packed as alpha, red, green, blue from the top byte down. The three flags at
    // the end pick target, depth and stencil, so the depth and stencil values given here are not
    // used.
    return m_Renderer->Clear(ChannelOf(colour, 16), ChannelOf(colour, 8), ChannelOf(colour, 0),
                             ChannelOf(colour, 24), 0.0f, 0, true, false, false);
}

HRESULT CDrawManager::ClearDepth(float depth)
{
    GFX_THREAD_ONLY();
    return m_Renderer != nullptr ? m_Renderer->Clear(0.0f, 0.0f, 0.0f, 0.0f, depth, 0, false, true, false)
                                 : E_FAIL;
}

HRESULT CDrawManager::ClearStencil(uint32_t value)
{
    GFX_THREAD_ONLY();
    return m_Renderer != nullptr ? m_Renderer->Clear(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, value, false, false, true)
                                 : E_FAIL;
}

HRESULT CDrawManager::GetViewport(GFXViewport* viewport)
{
    GFX_THREAD_ONLY();
    return m_Renderer != nullptr && viewport != nullptr ? m_Renderer->GetViewport(viewport) : E_FAIL;
}

HRESULT CDrawManager::SetViewport(const GFXViewport& viewport)
{
    GFX_THREAD_ONLY();
    return m_Renderer != nullptr ? m_Renderer->SetViewport(viewport) : E_FAIL;
}

// Counts driver failures since the last successful present, as NotePresentResult keeps them.
uint32_t CDrawManager::GetDriverErrorCount()
{
    return g_DriverErrors.load();
}

void CDrawManager::AddPointLight(const float position[3], const float colour[4], float range)
{
    if (position == nullptr || colour == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_PointLightLock);
    // Checked under the same lock as the push, so two threads cannot both see the last free place.
    // A light beyond the limit is dropped without notice.
    if (m_PointLights.size() >= MAX_POINT_LIGHTS) {
        return;
    }
    SPointLight light;
    std::copy(position, position + 3, light.position);
    std::copy(colour, colour + 4, light.colour);
    light.range = range;
    m_PointLights.push_back(light);
}

void CDrawManager::ClearPointLights()
{
    std::lock_guard<std::mutex> hold(m_PointLightLock);
    m_PointLights.clear();
}

// The count can be out of date as soon as the lock is released, which is why GetPointLight checks
// its index itself.
uint32_t CDrawManager::GetPointLightCount()
{
    std::lock_guard<std::mutex> hold(m_PointLightLock);
    return uint32_t(m_PointLights.size());
}

bool CDrawManager::GetPointLight(uint32_t index, SPointLight& light)
{
    std::lock_guard<std::mutex> hold(m_PointLightLock);
    if (index >= m_PointLights.size()) {
        return false;
    }
    // Copied out under the lock, so the caller's light stays valid after the list is cleared. On
    // false it is left untouched.
    light = m_PointLights[index];
    return true;
}

void CDrawManager::ResetPerGameData()
{
    ClearPointLights();
}

// A callback added twice runs twice; they run in the order added.
void CDrawManager::AddShutdownCallback(void (*callback)())
{
    if (callback != nullptr) {
        m_ShutdownCallbacks.push_back(callback);
    }
}

void CDrawManager::RunShutdownCallbacks()
{
    std::vector<void (*)()> callbacks;
    // The list is emptied before the first call, so a callback that registers another does not
    // disturb the loop, and a second run does not repeat the old ones.
    callbacks.swap(m_ShutdownCallbacks);
    for (void (*callback)() : callbacks) {
        callback();
    }
}

// Just the driver's internal error counts, and just success resets. Two such errors, then a
// different failure, leave the count at 2; the next good present makes it 0.
void CDrawManager::NotePresentResult(HRESULT presented)
{
    if (presented == platform::D3DERR_DRIVERINTERNALERROR) {
        ++g_DriverErrors;
    } else if (SUCCEEDED(presented)) {
        g_DriverErrors = 0;
    }
}

void CDrawManager::CountDrawnFrame()
{
    ++m_FramesRendered;
    CollectTexturePainterBuffers();
    // Incremented before the test: from zero, calls 1 to 29 only count, and the 30th collects and
    // starts again.
    if (++m_ScriptCollectionFrames >= SCRIPT_COLLECTION_FRAMES) {
        m_ScriptCollectionFrames = 0;
        ReleaseUnusedDXSASObjects();
    }
    if (++m_CollectionFrames >= RESOURCE_COLLECTION_FRAMES) {
        m_CollectionFrames = 0;
        if (CResourceManager* resources = CResourceManager::GetGlobal()) {
            resources->ReleaseUnusedResources();
        }
        // Held for the upkeep; the core locks its caches against the game
        // thread's loads while it releases.
        SmartPtr<IAnimationCore> core;
        core.Attach(GetAnimationCore());
        if (core) {
            core->ReleaseUnusedObjects();
        }
    }
}
