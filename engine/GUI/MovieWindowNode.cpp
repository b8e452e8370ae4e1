#include "engine/GUI/MovieWindowNode.h"

#include "engine/DrawManager.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/TextureTileVertex.h"
#include "engine/UntexturedDrawing.h"

namespace
{
constexpr uint32_t VERTICES_PER_TILE = 4;
constexpr uint32_t PRIMITIVES_PER_TILE = 2;

// A render state pushed for the movie's draws and popped when the scope
// ends, when the push took.
class CPushedState
{
public:
    CPushedState(CRenderStateManager* states, uint32_t state, uint32_t value) : m_States(states), m_State(state)
    {
        m_Pushed = m_States != nullptr && SUCCEEDED(m_States->PushRenderState(state, value));
    }
    ~CPushedState()
    {
        if (m_Pushed) {
            m_States->PopRenderState(m_State);
        }
    }
    CPushedState(const CPushedState&) = delete;
    CPushedState& operator=(const CPushedState&) = delete;

private:
    CRenderStateManager* m_States;
    uint32_t m_State;
    bool m_Pushed = false;
};

// Stage 0's addressing clamped on one axis while it lasts, put back after.
class CClampedSampler
{
public:
    CClampedSampler(IRenderer* renderer, uint32_t type) : m_Renderer(renderer), m_Type(type)
    {
        m_Saved = m_Renderer != nullptr && SUCCEEDED(m_Renderer->GetSamplerState(0, type, &m_Value));
        if (m_Renderer != nullptr) {
            m_Renderer->SetSamplerState(0, type, GFXTADDRESS_CLAMP);
        }
    }
    ~CClampedSampler()
    {
        if (m_Saved) {
            m_Renderer->SetSamplerState(0, m_Type, m_Value);
        }
    }
    CClampedSampler(const CClampedSampler&) = delete;
    CClampedSampler& operator=(const CClampedSampler&) = delete;

private:
    IRenderer* m_Renderer;
    uint32_t m_Type;
    uint32_t m_Value = GFXTADDRESS_CLAMP;
    bool m_Saved = false;
};
} // namespace

void CMovieWindowNode::SetTiles(CVertexBufferWrapper* quads, const std::vector<SmartPtr<CTextureWrapper>>& textures)
{
    m_Pending.quads.Reset(textures.empty() ? nullptr : quads);
    m_Pending.textures = textures;
}

void CMovieWindowNode::SetWindowQuad(CVertexBufferWrapper* quad)
{
    m_Pending.windowQuad.Reset(quad);
}

void CMovieWindowNode::ReleaseGeometry()
{
    CMWinNode::ReleaseGeometry();
    m_Pending = SMovieDraw();
}

HRESULT CMovieWindowNode::PreRender(IRenderContext* /*context*/)
{
    if (CMWinStripEngine* strips = GetMWinStripEngine()) {
        strips->Flush(true);
    }
    if (CDeferredTextRenderer* text = GetDeferredTextRenderer()) {
        text->RenderText();
        text->BeginFrame();
    }
    return S_OK;
}

HRESULT CMovieWindowNode::Render(IRenderContext* context)
{
    if (IsHidden()) {
        return S_OK;
    }
    const CDrawManager* drawManager = GetDrawManager();
    const bool in3D = drawManager != nullptr && drawManager->IsWindowIn3D();
    HRESULT hr = S_OK;
    if (m_Drawn.windowQuad) {
        hr = DrawUntexturedVertices(m_Drawn.windowQuad.Get(), GFXTOPOLOGY_TRIANGLESTRIP, in3D);
    }
    if (m_Drawn.textures.empty()) {
        return CMWinNode::Render(context);
    }
    hr = RenderTiles();
    if (GetDrawnState().textSprite) {
        QueueText();
    }
    return hr;
}

HRESULT CMovieWindowNode::RenderTiles()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || !m_Drawn.quads || !m_Drawn.quads->IsLoaded()) {
        return E_FAIL;
    }
    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager->GetRenderer());
    SmartPtr<CInputLayoutWrapper> layout;
    layout.Attach(GetTextureTileInputLayout());
    if (!renderer || !layout || !layout->IsLoaded()) {
        return E_FAIL;
    }
    CRenderStateManager* states = GetRenderStateManager();
    const CPushedState depthTest(states, GFXRS_ZENABLE, 0);
    const CPushedState depthWrite(states, GFXRS_ZWRITEENABLE, 0);
    const CPushedState lighting(states, GFXRS_LIGHTING, 0);
    const CPushedState blending(states, GFXRS_ALPHABLENDENABLE, 1);
    const CPushedState antialiasing(states, GFXRS_MULTISAMPLEANTIALIAS, 0);
    const CClampedSampler clampU(renderer.Get(), GFXSAMP_ADDRESSU);
    const CClampedSampler clampV(renderer.Get(), GFXSAMP_ADDRESSV);

    drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
    drawManager->SetInputLayout(layout.Get());
    drawManager->SetVertexBuffer(0, m_Drawn.quads.Get(), 0, TEXTURE_TILE_VERTEX_BYTES);
    const bool in3D = drawManager->IsWindowIn3D();
    const uint32_t room = m_Drawn.quads->GetUsedCount() / VERTICES_PER_TILE;
    HRESULT hr = S_OK;
    for (uint32_t tile = 0; tile < m_Drawn.textures.size() && tile < room; ++tile) {
        CTextureWrapper* texture = m_Drawn.textures[tile].Get();
        if (texture == nullptr || !texture->IsLoaded()) {
            continue;   // a missing tile leaves its part of the window empty
        }
        const uint32_t first = tile * VERTICES_PER_TILE;
        hr = in3D ? drawManager->DrawScreenSpace3D(PRIMITIVES_PER_TILE, first, texture, nullptr)
                  : drawManager->DrawScreenSpace(PRIMITIVES_PER_TILE, first, texture, nullptr, false);
    }
    return hr;
}

void CMovieWindowNode::OnDrawTreeHandedOver()
{
    CMWinNode::OnDrawTreeHandedOver();
    std::lock_guard<std::mutex> hold(m_MovieLock);
    m_Published = m_Pending;
}

void CMovieWindowNode::OnDrawTreeSwappedIn()
{
    CMWinNode::OnDrawTreeSwappedIn();
    std::lock_guard<std::mutex> hold(m_MovieLock);
    m_Drawn = m_Published;
}
