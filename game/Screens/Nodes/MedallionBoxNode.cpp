/*
 * Composes a box's picture, frame and mask in one effect draw over a four-corner strip. The
 * setters write the pending state, OnDrawTreeHandedOver copies it to the published one, and
 * OnDrawTreeSwappedIn copies that to the drawn one, from which Render takes the box's state. Only
 * those two copies meet on shared data, so they alone take m_MedallionLock. Render checks what it
 * needs before it changes any device state, then sets the parameters, picks the technique and runs
 * its passes.
 */
#include "game/Screens/Nodes/MedallionBoxNode.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "game/Screens/Nodes/MedallionBoxVertex.h"
#include "game/Screens/Nodes/ToolTipWndNode.h"

const char* const MEDALLION_PARAMETER_NAMES[MEDALLION_PARAMETER_COUNT] = {
    "texImage", "texBorder", "texMask", "fHalfViewportWidth", "fHalfViewportHeight",
    "fAlpha",   "matWorldViewProj", "fTintColor",
};

namespace
{
// Shared by every medallion node through the resource manager.
constexpr const char* MEDALLION_CLEAR_FRAME = "MedallionBoxClearFrame";
constexpr const char* MEDALLION_OPAQUE_MASK = "MedallionBoxOpaqueMask";

// The texture's device object, or null for no texture or one still loading.
IGFXTexture* DeviceTextureOf(CTextureWrapper* texture)
{
    // The result carries a reference: Render takes it over with Attach, which adds none of its
    // own. A caller that kept the bare pointer would leak it.
    return texture != nullptr && texture->IsLoaded() ? texture->GetTexture() : nullptr;
}

// The device object of texture, or of the fallback when texture has none
// yet; a reference for the caller, or null.
IGFXTexture* DeviceTextureOr(CTextureWrapper* texture, CWhiteFallbackTexture& fallback)
{
    IGFXTexture* device = DeviceTextureOf(texture);
    if (device == nullptr) {
        CTextureWrapper* blank = fallback.Get();
        device = blank != nullptr ? blank->GetTexture() : nullptr;
    }
    return device;
}
} // namespace

// The two fallbacks differ in their fill: 0x00 for the frame, 0xFF for the mask.
CMedallionBoxNode::CMedallionBoxNode()
    : m_ClearFrame(MEDALLION_CLEAR_FRAME, 0x00), m_OpaqueMask(MEDALLION_OPAQUE_MASK, 0xFF)
{
}

CMedallionBoxNode::~CMedallionBoxNode() = default;

void CMedallionBoxNode::SetTextures(CTextureWrapper* picture, CTextureWrapper* frame, CTextureWrapper* mask)
{
    // Only the pending state changes here, so a frame being drawn keeps its old textures until the
    // next hand-over and swap.
    m_Pending.picture.Reset(picture);
    m_Pending.frame.Reset(frame);
    m_Pending.mask.Reset(mask);
}

void CMedallionBoxNode::SetVertexBuffer(CVertexBufferWrapper* buffer)
{
    m_Pending.quad.Reset(buffer);
}

void CMedallionBoxNode::SetEffectHandles(const SMedallionEffectHandles& handles)
{
    m_Pending.handles = handles;
}

void CMedallionBoxNode::SetGreyed(bool greyed)
{
    m_Pending.greyed = greyed;
}

void CMedallionBoxNode::SetTint(float red, float green, float blue, float alpha)
{
    m_Pending.tint[0] = red;
    m_Pending.tint[1] = green;
    m_Pending.tint[2] = blue;
    m_Pending.tint[3] = alpha;
}

HRESULT CMedallionBoxNode::PreRender(IRenderContext* /*context*/)
{
    FlushBatchedGui();
    return S_OK;
}

HRESULT CMedallionBoxNode::Render(IRenderContext* /*context*/)
{
    GFX_THREAD_ONLY();
    const SMedallionDraw& draw = m_Drawn;
    if (IsHidden() || !draw.quad || !draw.picture || !draw.handles.screenTechnique) {
        return S_OK;
    }
    for (uint32_t index = 0; index < MEDALLION_PARAMETER_COUNT; ++index) {
        // The matrix may be missing because only the scene technique takes it; it is tested again
        // where that technique is chosen. The other parameters are used below without a null test.
        if (index != MEDALLION_PARAMETER_WORLD_VIEW_PROJ && !draw.handles.parameters[index]) {
            return S_OK;
        }
    }
    // A picture still loading draws nothing rather than an empty sampler.
    SmartPtr<IGFXTexture> picture;
    picture.Attach(DeviceTextureOf(draw.picture.Get()));
    CDrawManager* drawManager = GetDrawManager();
    if (!picture || !draw.quad->IsLoaded() || drawManager == nullptr) {
        return S_OK;
    }
    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager->GetRenderer());
    if (!renderer) {
        return S_OK;
    }
    SmartPtr<CInputLayoutWrapper> layout;
    layout.Attach(GetMedallionBoxInputLayout());
    if (!layout || !layout->IsLoaded()) {
        return S_OK;
    }
    drawManager->SetInputLayout(layout.Get());
    layout.Reset();
    drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
    drawManager->SetVertexBuffer(0, draw.quad.Get(), 0, MEDALLION_BOX_VERTEX_BYTES);

    IGFXEffectParameter* parameters[MEDALLION_PARAMETER_COUNT] = {};
    for (uint32_t index = 0; index < MEDALLION_PARAMETER_COUNT; ++index) {
        // Borrowed pointers: m_Drawn holds the references for the whole draw. The matrix entry can
        // be null.
        parameters[index] = draw.handles.parameters[index].Get();
    }
    int32_t width = 0;
    int32_t height = 0;
    drawManager->GetScreenSize(width, height);
    // A 1920 by 1080 screen gives 960 and 540.
    parameters[MEDALLION_PARAMETER_HALF_WIDTH]->SetFloat(float(width) * 0.5f);
    parameters[MEDALLION_PARAMETER_HALF_HEIGHT]->SetFloat(float(height) * 0.5f);

    // Every texture is bound for this box: the effect is shared, and what an
    // earlier box left in it (its frame) must not show through here.
    SmartPtr<IGFXTexture> frame;
    frame.Attach(DeviceTextureOr(draw.frame.Get(), m_ClearFrame));
    SmartPtr<IGFXTexture> mask;
    mask.Attach(DeviceTextureOr(draw.mask.Get(), m_OpaqueMask));
    parameters[MEDALLION_PARAMETER_IMAGE]->SetTexture(picture.Get());
    parameters[MEDALLION_PARAMETER_BORDER]->SetTexture(frame.Get());
    parameters[MEDALLION_PARAMETER_MASK]->SetTexture(mask.Get());
    parameters[MEDALLION_PARAMETER_TINT]->SetFloatArray(draw.tint, 4);
    parameters[MEDALLION_PARAMETER_ALPHA]->SetFloat(draw.greyed ? MEDALLION_GREYED_ALPHA : MEDALLION_NORMAL_ALPHA);

    IGFXEffectTechnique* technique = draw.handles.screenTechnique.Get();
    IGFXEffectParameter* matrix = parameters[MEDALLION_PARAMETER_WORLD_VIEW_PROJ];
    // If the scene technique or the matrix is missing, the box falls back to the screen technique
    // even in a 3D window.
    if (drawManager->IsWindowIn3D() && draw.handles.sceneTechnique && matrix != nullptr) {
        technique = draw.handles.sceneTechnique.Get();
        if (CRenderStateManager* states = GetRenderStateManager()) {
            matrix->SetMatrix(states->GetWorldViewProjection());
        }
    }
    HRESULT hr = S_OK;
    if (FAILED(technique->Begin(0))) {
        EchoDebugMessage("ERROR: (CDrawManager) Failed to begin the rendering passes for screen-space rendering.");
        hr = E_FAIL;
    } else {
        for (uint32_t pass = 0; pass < technique->GetPassCount(); ++pass) {
            IGFXEffectPass* effectPass = technique->GetPass(pass, false);
            // A pass that cannot begin is skipped without EndPass; the remaining passes still draw
            // and the result stays S_OK.
            if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
                continue;
            }
            renderer->Draw(MEDALLION_BOX_VERTEX_COUNT, 0);
            effectPass->EndPass();
        }
        // End pairs with a Begin that succeeded, so the failed branch above does not call it.
        technique->End();
    }
    // The textures stay bound until the next box draws: the effect's handle
    // unbinds them itself at a device loss.
    return hr;
}

void CMedallionBoxNode::OnDrawTreeHandedOver()
{
    CMWinNode::OnDrawTreeHandedOver();
    std::lock_guard<std::mutex> hold(m_MedallionLock);
    // A copy, not a move: the pending state stays whole, so a value set once is handed over again
    // each time without a new setter call.
    m_Published = m_Pending;
}

void CMedallionBoxNode::OnDrawTreeSwappedIn()
{
    CMWinNode::OnDrawTreeSwappedIn();
    std::lock_guard<std::mutex> hold(m_MedallionLock);
    // The published state is kept as well, so a swap without a new hand-over draws the same box
    // again. Render can then read m_Drawn without the lock, since only the drawing thread touches
    // it.
    m_Drawn = m_Published;
}
