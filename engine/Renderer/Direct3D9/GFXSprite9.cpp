/*
 * Draws textured, coloured quads through Direct3D 9 by queueing them on the CPU and sending each
 * run that shares a texture as one triangle list. Begin opens a batch and, unless told not to,
 * records the device states it will change; Draw queues a quad, SetTransform switches between
 * screen pixels and a projected plane, and End flushes and puts the recorded states back. Flush
 * sets the states and draws with the mode and texture current at that moment, so both change only
 * once the queue has been flushed or dropped.
 */
#include "engine/Renderer/Direct3D9/GFXSprite9.h"

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXSprite.h"
#include "platform/gfx/GfxRenderStates.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/GfxTextureStates.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/gfx/IGfxResources.h"

#include <new>
#include <vector>

namespace
{
// Field order must match the vertex format set in SetStates: position with rhw, diffuse colour,
// one texture coordinate pair. Flush passes the size of this struct as the stride, so a member
// inserted in between would make the device read the wrong bytes.
struct SSpriteVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t colour = 0;
    float u = 0.0f;
    float v = 0.0f;
};

struct SSpriteRenderState
{
    platform::D3DRENDERSTATETYPE state;
    uint32_t value;
};
// SaveStates and RestoreStates walk this table by index, so a row added here is saved and restored
// too. SetStates overrides two rows: blending follows the Begin flags and the depth test follows
// the 3D mode.
constexpr SSpriteRenderState SPRITE_RENDER_STATES[] = {
    {platform::D3DRS_ZENABLE, 0},
    {platform::D3DRS_ZWRITEENABLE, 0},
    {platform::D3DRS_CULLMODE, platform::D3DCULL_NONE},
    {platform::D3DRS_ALPHABLENDENABLE, 1},
    {platform::D3DRS_SRCBLEND, platform::D3DBLEND_SRCALPHA},
    {platform::D3DRS_DESTBLEND, platform::D3DBLEND_INVSRCALPHA},
    {platform::D3DRS_ALPHATESTENABLE, 0},
    {platform::D3DRS_LIGHTING, 0},
};
struct SSpriteStageState
{
    uint32_t stage;
    platform::D3DTEXTURESTAGESTATETYPE type;
    uint32_t value;
};
// Stage 0 multiplies texel by vertex colour, in colour and alpha alike, so opaque white leaves the
// texture unchanged. Disabling stage 1 ends the cascade there, whatever an earlier draw left in
// it.
constexpr SSpriteStageState SPRITE_STAGE_STATES[] = {
    {0, platform::D3DTSS_COLOROP, platform::D3DTOP_MODULATE},
    {0, platform::D3DTSS_COLORARG1, platform::D3DTA_TEXTURE},
    {0, platform::D3DTSS_COLORARG2, platform::D3DTA_DIFFUSE},
    {0, platform::D3DTSS_ALPHAOP, platform::D3DTOP_MODULATE},
    {0, platform::D3DTSS_ALPHAARG1, platform::D3DTA_TEXTURE},
    {0, platform::D3DTSS_ALPHAARG2, platform::D3DTA_DIFFUSE},
    {1, platform::D3DTSS_COLOROP, platform::D3DTOP_DISABLE},
};
struct SSpriteSamplerState
{
    platform::D3DSAMPLERSTATETYPE type;
    uint32_t value;
};
// Glyphs are drawn texel for pixel: no filtering blurs them.
constexpr SSpriteSamplerState SPRITE_SAMPLER_STATES[] = {
    {platform::D3DSAMP_MINFILTER, platform::D3DTEXF_POINT},
    {platform::D3DSAMP_MAGFILTER, platform::D3DTEXF_POINT},
    {platform::D3DSAMP_ADDRESSU, platform::D3DTADDRESS_CLAMP},
    {platform::D3DSAMP_ADDRESSV, platform::D3DTADDRESS_CLAMP},
};
constexpr size_t SPRITE_RENDER_STATE_COUNT = sizeof(SPRITE_RENDER_STATES) / sizeof(SPRITE_RENDER_STATES[0]);
constexpr size_t SPRITE_STAGE_STATE_COUNT = sizeof(SPRITE_STAGE_STATES) / sizeof(SPRITE_STAGE_STATES[0]);
constexpr size_t SPRITE_SAMPLER_STATE_COUNT = sizeof(SPRITE_SAMPLER_STATES) / sizeof(SPRITE_SAMPLER_STATES[0]);

class CGFXSprite9 final : public CCoreUnknownImpl<IGFXSprite>
{
public:
    explicit CGFXSprite9(platform::IGfxDevice* device) : m_Device(device) { m_Device->AddRef(); }
    ~CGFXSprite9() override
    {
        // Ending an open batch draws its queued quads and restores the device, so it has to come
        // before the references below are dropped.
        if (m_InBatch) {
            End();
        }
        ReleaseSaved();
        SetBatchTexture(nullptr);
        m_Device->Release();
    }

    bool QueryInterface(uint32_t /*interfaceId*/, void** out) override
    {
        if (out != nullptr) {
            *out = nullptr;
        }
        return false;
    }

    HRESULT Begin(uint32_t flags) override;
    HRESULT Draw(platform::IGfxTexture* texture, const GFXRect* source, float x, float y, uint32_t colour) override;
    HRESULT SetTransform(const GFXMatrix* worldViewProjection) override;
    HRESULT Flush() override;
    HRESULT End() override;
    bool IsInBatch() const override { return m_InBatch; }
    HRESULT OnLostDevice() override
    {
        // The queued quads and saved states belong to the device being reset.
        m_Vertices.clear();
        SetBatchTexture(nullptr);
        ReleaseSaved();
        // With the batch closed, Draw, SetTransform, Flush and End are refused too, and m_Lost
        // makes Begin refuse until OnResetDevice.
        m_InBatch = false;
        m_Lost = true;
        return S_OK;
    }
    HRESULT OnResetDevice() override
    {
        m_Lost = false;
        return S_OK;
    }
    uint32_t GetDrawCallCount() const override { return m_DrawCalls; }

private:
    void SaveStates();
    void RestoreStates();
    void SetStates();
    void ReleaseSaved();
    void SetBatchTexture(platform::IGfxTexture* texture);
    // The corner through the transform to target pixels; false behind the eye.
    bool PlaceIn3D(float x, float y, SSpriteVertex& corner) const;

    platform::IGfxDevice* m_Device;   // one reference
    bool m_InBatch = false;
    bool m_Lost = false;
    uint32_t m_Flags = 0;
    // Counts the draws Flush has issued since construction, failed ones included.
    uint32_t m_DrawCalls = 0;
    platform::IGfxTexture* m_Texture = nullptr;   // the queued quads' texture; a reference
    std::vector<SSpriteVertex> m_Vertices;
    bool m_In3D = false;
    GFXMatrix m_Transform;
    platform::D3DVIEWPORT9 m_Viewport{};

    // True from a state-saving Begin until the states are restored or dropped; the saved values
    // below have meaning only in that time.
    bool m_Saved = false;
    uint32_t m_SavedFVF = 0;
    platform::IGfxVertexDeclaration* m_SavedDeclaration = nullptr;   // one reference
    platform::IGfxProgram* m_SavedProgram = nullptr;                 // one reference
    platform::IGfxBaseTexture* m_SavedTexture = nullptr;             // one reference
    uint32_t m_SavedRenderStates[SPRITE_RENDER_STATE_COUNT] = {};
    uint32_t m_SavedStageStates[SPRITE_STAGE_STATE_COUNT] = {};
    uint32_t m_SavedSamplerStates[SPRITE_SAMPLER_STATE_COUNT] = {};
};

// The new reference is taken before the old one is released, so passing the texture already held
// cannot destroy it in between.
void CGFXSprite9::SetBatchTexture(platform::IGfxTexture* texture)
{
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (m_Texture != nullptr) {
        m_Texture->Release();
    }
    m_Texture = texture;
}

// Drops the references without touching device states, which is what a lost device needs;
// RestoreStates calls it last, after handing the saved objects back.
void CGFXSprite9::ReleaseSaved()
{
    if (m_SavedDeclaration != nullptr) {
        m_SavedDeclaration->Release();
        m_SavedDeclaration = nullptr;
    }
    if (m_SavedProgram != nullptr) {
        m_SavedProgram->Release();
        m_SavedProgram = nullptr;
    }
    if (m_SavedTexture != nullptr) {
        m_SavedTexture->Release();
        m_SavedTexture = nullptr;
    }
    m_Saved = false;
}

// Records the tables' states plus the vertex format, program and stage 0 texture. Anything else
// SetStates or Flush might change would stay changed after End.
void CGFXSprite9::SaveStates()
{
    m_Device->GetFVF(&m_SavedFVF);
    m_Device->GetVertexDeclaration(&m_SavedDeclaration);
    m_Device->GetProgram(&m_SavedProgram);
    m_Device->GetTexture(0, &m_SavedTexture);
    for (size_t index = 0; index < SPRITE_RENDER_STATE_COUNT; ++index) {
        m_Device->GetRenderState(SPRITE_RENDER_STATES[index].state, &m_SavedRenderStates[index]);
    }
    for (size_t index = 0; index < SPRITE_STAGE_STATE_COUNT; ++index) {
        m_Device->GetTextureStageState(SPRITE_STAGE_STATES[index].stage, SPRITE_STAGE_STATES[index].type,
                                       &m_SavedStageStates[index]);
    }
    for (size_t index = 0; index < SPRITE_SAMPLER_STATE_COUNT; ++index) {
        m_Device->GetSamplerState(0, SPRITE_SAMPLER_STATES[index].type, &m_SavedSamplerStates[index]);
    }
    m_Saved = true;
}

void CGFXSprite9::RestoreStates()
{
    if (!m_Saved) {
        return;
    }
    for (size_t index = 0; index < SPRITE_RENDER_STATE_COUNT; ++index) {
        m_Device->SetRenderState(SPRITE_RENDER_STATES[index].state, m_SavedRenderStates[index]);
    }
    for (size_t index = 0; index < SPRITE_STAGE_STATE_COUNT; ++index) {
        m_Device->SetTextureStageState(SPRITE_STAGE_STATES[index].stage, SPRITE_STAGE_STATES[index].type,
                                       m_SavedStageStates[index]);
    }
    for (size_t index = 0; index < SPRITE_SAMPLER_STATE_COUNT; ++index) {
        m_Device->SetSamplerState(0, SPRITE_SAMPLER_STATES[index].type, m_SavedSamplerStates[index]);
    }
    m_Device->SetTexture(0, m_SavedTexture);
    m_Device->SetProgram(m_SavedProgram);
    // A declaration, if one was bound, is restored instead of the FVF code, because setting an FVF
    // replaces the current declaration.
    if (m_SavedDeclaration != nullptr) {
        m_Device->SetVertexDeclaration(m_SavedDeclaration);
    } else {
        m_Device->SetFVF(m_SavedFVF);
    }
    ReleaseSaved();
}

// Runs at each flush that draws, so states changed by other code between two flushes do not affect
// the sprite's quads.
void CGFXSprite9::SetStates()
{
    for (const SSpriteRenderState& state : SPRITE_RENDER_STATES) {
        uint32_t value = state.value;
        if (state.state == platform::D3DRS_ALPHABLENDENABLE) {
            value = (m_Flags & BEGIN_ALPHABLEND) != 0 ? 1u : 0u;
        } else if (state.state == platform::D3DRS_ZENABLE && m_In3D) {
            // As the window's pictures: hidden by the scene in front, not
            // hiding what is drawn after on the same quad.
            value = 1u;
        }
        m_Device->SetRenderState(state.state, value);
    }
    for (const SSpriteStageState& state : SPRITE_STAGE_STATES) {
        m_Device->SetTextureStageState(state.stage, state.type, state.value);
    }
    for (const SSpriteSamplerState& state : SPRITE_SAMPLER_STATES) {
        const bool filter = state.type == platform::D3DSAMP_MINFILTER || state.type == platform::D3DSAMP_MAGFILTER;
        // Turned text has no texel-for-pixel place: point sampling would tear it.
        m_Device->SetSamplerState(0, state.type, filter && m_In3D ? uint32_t(platform::D3DTEXF_LINEAR) : state.value);
    }
    // The XYZRHW format marks positions as already in target pixels, so the device applies no
    // transform of its own; PlaceIn3D has done that work for 3D quads.
    m_Device->SetProgram(nullptr);
    m_Device->SetFVF(platform::D3DFVF_XYZRHW | platform::D3DFVF_DIFFUSE | platform::D3DFVF_TEX1);
}

HRESULT CGFXSprite9::Begin(uint32_t flags)
{
    GFX_THREAD_ONLY();
    // A nested Begin is refused: saving again would overwrite the saved pointers without releasing
    // them and record the sprite's own states.
    if (m_InBatch || m_Lost) {
        return platform::D3DERR_INVALIDCALL;
    }
    m_Flags = flags;
    if ((flags & BEGIN_DONOTSAVESTATE) == 0) {
        SaveStates();
    }
    m_InBatch = true;
    return S_OK;
}

HRESULT CGFXSprite9::Draw(platform::IGfxTexture* texture, const GFXRect* source, float x, float y, uint32_t colour)
{
    GFX_THREAD_ONLY();
    if (!m_InBatch || texture == nullptr) {
        return platform::D3DERR_INVALIDCALL;
    }
    platform::D3DSURFACE_DESC desc;
    if (FAILED(texture->GetLevelDesc(0, &desc)) || desc.Width == 0 || desc.Height == 0) {
        return platform::D3DERR_INVALIDCALL;
    }
    // Flush binds m_Texture, so quads queued for the previous texture must be drawn before it is
    // swapped.
    if (texture != m_Texture) {
        Flush();
        SetBatchTexture(texture);
    }
    GFXRect rect;
    if (source != nullptr) {
        rect = *source;
    } else {
        // Only right and bottom are assigned, so the whole-texture case relies on GFXRect's
        // default left and top.
        rect.right = int32_t(desc.Width);
        rect.bottom = int32_t(desc.Height);
    }
    const float width = float(rect.right - rect.left);
    const float height = float(rect.bottom - rect.top);
    // Source pixels become fractions of the texture. In a 256 by 128 texture, a rectangle from 64,
    // 32 to 128, 64 gives u from 0.25 to 0.5 and v from 0.25 to 0.5, on a quad 64 wide and 32
    // high.
    const float u0 = float(rect.left) / float(desc.Width);
    const float v0 = float(rect.top) / float(desc.Height);
    const float u1 = float(rect.right) / float(desc.Width);
    const float v1 = float(rect.bottom) / float(desc.Height);
    // The device's pixel centres lie at +0.5: a quad from whole pixel
    // corners puts each texel on one pixel.
    const float left = x;
    const float top = y;
    SSpriteVertex corners[4] = {
        {left, top, 0.0f, 1.0f, colour, u0, v0},
        {left + width, top, 0.0f, 1.0f, colour, u1, v0},
        {left, top + height, 0.0f, 1.0f, colour, u0, v1},
        {left + width, top + height, 0.0f, 1.0f, colour, u1, v1},
    };
    if (m_In3D) {
        for (SSpriteVertex& corner : corners) {
            // The x and y arguments are copies, so the corner can be overwritten in place. One
            // corner behind the eye drops the whole quad, and the call still succeeds.
            if (!PlaceIn3D(corner.x, corner.y, corner)) {
                return S_OK;
            }
        }
    }
    // The triangles 0-1-2 and 2-1-3 share the diagonal from top right to bottom left. Three quads
    // queue 18 vertices, which Flush sends as 6 triangles.
    for (int index : {0, 1, 2, 2, 1, 3}) {
        m_Vertices.push_back(corners[index]);
    }
    return S_OK;
}

bool CGFXSprite9::PlaceIn3D(float x, float y, SSpriteVertex& corner) const
{
    const float* m = m_Transform.m;
    // Multiplies the row vector (x, y, 0, 1) by the matrix; with z at 0, elements 8 to 11 play no
    // part.
    const float clipX = x * m[0] + y * m[4] + m[12];
    const float clipY = x * m[1] + y * m[5] + m[13];
    const float clipZ = x * m[2] + y * m[6] + m[14];
    const float clipW = x * m[3] + y * m[7] + m[15];
    // The negated comparison also rejects a NaN w, and keeps the division below away from zero.
    if (!(clipW > 1e-6f)) {
        return false;
    }
    const float rhw = 1.0f / clipW;
    // Maps -1..1 onto the viewport, with y turned to run downwards. In an 800 by 600 viewport at
    // 0, 0, clipX = 1, clipY = 1 and clipW = 2 give rhw 0.5, x = 1.5 * 0.5 * 800 = 600 and y = 0.5
    // * 0.5 * 600 = 150.
    corner.x = float(m_Viewport.X) + (clipX * rhw + 1.0f) * 0.5f * float(m_Viewport.Width);
    corner.y = float(m_Viewport.Y) + (1.0f - clipY * rhw) * 0.5f * float(m_Viewport.Height);
    corner.z = clipZ * rhw;
    // The device needs the real 1/w to interpolate the texture coordinates in perspective.
    corner.rhw = rhw;
    return true;
}

HRESULT CGFXSprite9::SetTransform(const GFXMatrix* worldViewProjection)
{
    GFX_THREAD_ONLY();
    if (!m_InBatch) {
        return platform::D3DERR_INVALIDCALL;
    }
    const bool in3D = worldViewProjection != nullptr;
    if (in3D != m_In3D) {
        // The queued quads were placed for the other mode's states.
        Flush();
        m_In3D = in3D;
    }
    // Going from one matrix to another needs no flush, because queued corners are already in
    // target pixels. The viewport is read here and not in Draw, so a later viewport change counts
    // only after another SetTransform.
    if (in3D) {
        m_Transform = *worldViewProjection;
        m_Device->GetViewport(&m_Viewport);
    }
    return S_OK;
}

HRESULT CGFXSprite9::Flush()
{
    GFX_THREAD_ONLY();
    if (!m_InBatch) {
        return platform::D3DERR_INVALIDCALL;
    }
    if (m_Vertices.empty() || m_Texture == nullptr) {
        return S_OK;
    }
    SetStates();
    m_Device->SetTexture(0, m_Texture);
    const HRESULT drawn = m_Device->DrawPrimitiveUP(platform::D3DPT_TRIANGLELIST, uint32_t(m_Vertices.size() / 3),
                                                    m_Vertices.data(), sizeof(SSpriteVertex));
    ++m_DrawCalls;
    // The queue is emptied even when the draw failed, so the same quads are not sent again.
    m_Vertices.clear();
    return drawn;
}

HRESULT CGFXSprite9::End()
{
    GFX_THREAD_ONLY();
    if (!m_InBatch) {
        return platform::D3DERR_INVALIDCALL;
    }
    // m_InBatch must still be true here, as Flush refuses to run without it. A failed flush is
    // reported only after the device has been put back.
    const HRESULT flushed = Flush();
    // The batch does not keep its textures past its end (so a font's atlas
    // may go while the sprite stays cached).
    SetBatchTexture(nullptr);
    if (m_Saved) {
        RestoreStates();
    } else {
        // With nothing recorded to restore, stage 0 is unbound so that the batch's last texture
        // does not stay on the device.
        m_Device->SetTexture(0, nullptr);
    }
    m_InBatch = false;
    m_In3D = false;
    return flushed;
}
} // namespace

HRESULT CreateGFXSprite(platform::IGfxDevice* device, IGFXSprite** sprite)
{
    if (sprite == nullptr) {
        return E_INVALIDARG;
    }
    *sprite = nullptr;
    if (device == nullptr) {
        return E_INVALIDARG;
    }
    auto* made = new (std::nothrow) CGFXSprite9(device);
    if (made == nullptr) {
        return E_OUTOFMEMORY;
    }
    made->AddRef();
    *sprite = made;
    return S_OK;
}
