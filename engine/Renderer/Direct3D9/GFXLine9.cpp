/*
 * Draws polylines as flat-coloured triangle strips in window coordinates, through a device
 * reference the line object holds. Begin saves the device states the drawing changes and sets its
 * own, and End puts them back; a draw made outside a block opens and closes one for itself. Draw
 * passes its 2D points straight on, while DrawTransform projects 3D points and splits the line
 * wherever a point falls behind the eye. Both end in DrawStrip, which has BuildGFXLineStrip widen
 * the points and hands the result to the device. Between a lost device and its reset, Begin and
 * both draws are refused.
 */
#include "engine/Renderer/Direct3D9/GFXLine9.h"

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/IGFXLine.h"
#include "platform/gfx/GfxRenderStates.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/GfxTextureStates.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/gfx/IGfxResources.h"

#include <cmath>
#include <new>

namespace
{
// A direction shorter than this is no direction: the point repeats.
constexpr float MIN_SEGMENT_LENGTH = 1e-4f;
// Points this close to the eye (w) count as behind it.
constexpr float MIN_CLIP_W = 1e-5f;

struct SDirection
{
    float x = 0.0f;
    float y = 0.0f;
    // False in the default value that stands for a repeated point; x and y mean nothing then.
    bool valid = false;
};

SDirection DirectionBetween(const GFXVector2& from, const GFXVector2& to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Testing before the division keeps a zero length from producing NaN. From (0, 0) to (3, 4)
    // the length is 5 and the result (0.6, 0.8).
    if (length < MIN_SEGMENT_LENGTH) {
        return {};
    }
    return {dx / length, dy / length, true};
}

// The render and stage states a block changes, with the values it sets.
struct SLineState
{
    platform::D3DRENDERSTATETYPE state;
    uint32_t value;
};
// Begin and End walk this table by index, and m_SavedRenderStates[i] holds the old value of row i.
// With ZENABLE at 0 the depth in the vertices is not tested, so lines cover what was drawn before
// them. With culling on, a line that doubles back would lose triangles, since its strip twists
// there and part of it winds the other way.
constexpr SLineState LINE_RENDER_STATES[] = {
    {platform::D3DRS_ZENABLE, 0},
    {platform::D3DRS_CULLMODE, platform::D3DCULL_NONE},
    {platform::D3DRS_ALPHABLENDENABLE, 1},
    {platform::D3DRS_SRCBLEND, platform::D3DBLEND_SRCALPHA},
    {platform::D3DRS_DESTBLEND, platform::D3DBLEND_INVSRCALPHA},
    {platform::D3DRS_LIGHTING, 0},
};
struct SLineStageState
{
    platform::D3DTEXTURESTAGESTATETYPE type;
    uint32_t value;
};
// Stage 0 passes the vertex colour and alpha through unchanged, so the colour argument reaches the
// blend as given.
constexpr SLineStageState LINE_STAGE_STATES[] = {
    {platform::D3DTSS_COLOROP, platform::D3DTOP_SELECTARG1},
    {platform::D3DTSS_COLORARG1, platform::D3DTA_DIFFUSE},
    {platform::D3DTSS_ALPHAOP, platform::D3DTOP_SELECTARG1},
    {platform::D3DTSS_ALPHAARG1, platform::D3DTA_DIFFUSE},
};
// Both counts follow from the tables and size the saved-value arrays, so a new row is saved and
// restored without further change.
constexpr size_t RENDER_STATE_COUNT = sizeof(LINE_RENDER_STATES) / sizeof(LINE_RENDER_STATES[0]);
constexpr size_t STAGE_STATE_COUNT = sizeof(LINE_STAGE_STATES) / sizeof(LINE_STAGE_STATES[0]);

// Draws through the device's pretransformed path: no program or buffer of
// its own, so nothing to lose but the block's saved states.
class CGFXLine9 final : public CCoreUnknownImpl<IGFXLine>
{
public:
    explicit CGFXLine9(platform::IGfxDevice* device) : m_Device(device) { m_Device->AddRef(); }
    ~CGFXLine9() override
    {
        // An open block is closed while the device reference is still held, so the device does not
        // keep the line's states.
        if (m_InBlock) {
            End();
        }
        m_Device->Release();
    }

    bool QueryInterface(uint32_t /*interfaceId*/, void** out) override
    {
        if (out != nullptr) {
            *out = nullptr;
        }
        return false;
    }

    HRESULT SetWidth(float width) override
    {
        // The negated test also turns away NaN, which a plain width <= 0 would let through.
        if (!(width > 0.0f)) {
            return E_INVALIDARG;
        }
        // Read when a strip is built, so a change inside a block applies from the next draw.
        m_Width = width;
        return S_OK;
    }
    float GetWidth() const override { return m_Width; }

    HRESULT Begin() override;
    HRESULT Draw(const GFXVector2* points, uint32_t count, uint32_t colour) override;
    HRESULT DrawTransform(const GFXVector3* points, uint32_t count, const GFXMatrix& transform,
                          uint32_t colour) override;
    HRESULT End() override;

    HRESULT OnLostDevice() override
    {
        // The saved states belong to the device being reset: they are not
        // put back, the reset sets its own.
        ReleaseSaved();
        m_InBlock = false;
        m_Lost = true;
        return S_OK;
    }
    HRESULT OnResetDevice() override
    {
        m_Lost = false;
        return S_OK;
    }

private:
    HRESULT DrawStrip(const GFXVector2* points, uint32_t count, uint32_t colour, const float* depths,
                      const float* rhws);
    void ReleaseSaved();

    platform::IGfxDevice* m_Device;   // one reference
    float m_Width = 1.0f;
    bool m_InBlock = false;
    bool m_Lost = false;
    // Scratch storage kept between draws so that its capacity is reused. The three projected lists
    // below grow and empty together, one entry a point.
    std::vector<SGFXLineVertex> m_Strip;
    std::vector<GFXVector2> m_Projected;
    std::vector<float> m_Depths;
    std::vector<float> m_Rhws;

    uint32_t m_SavedFVF = 0;
    platform::IGfxVertexDeclaration* m_SavedDeclaration = nullptr;   // one reference
    platform::IGfxProgram* m_SavedProgram = nullptr;                 // one reference
    platform::IGfxBaseTexture* m_SavedTexture = nullptr;             // one reference
    uint32_t m_SavedRenderStates[RENDER_STATE_COUNT] = {};
    uint32_t m_SavedStageStates[STAGE_STATE_COUNT] = {};
};

// Nulling each pointer lets this run twice without a double release and leaves Begin empty slots
// to fill.
void CGFXLine9::ReleaseSaved()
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
}

HRESULT CGFXLine9::Begin()
{
    GFX_THREAD_ONLY();
    // A nested Begin would overwrite the saved states with the line's own, and End could no longer
    // restore the caller's.
    if (m_InBlock || m_Lost) {
        return platform::D3DERR_INVALIDCALL;
    }
    m_Device->GetFVF(&m_SavedFVF);
    m_Device->GetVertexDeclaration(&m_SavedDeclaration);
    m_Device->GetProgram(&m_SavedProgram);
    m_Device->GetTexture(0, &m_SavedTexture);
    for (size_t index = 0; index < RENDER_STATE_COUNT; ++index) {
        m_Device->GetRenderState(LINE_RENDER_STATES[index].state, &m_SavedRenderStates[index]);
        m_Device->SetRenderState(LINE_RENDER_STATES[index].state, LINE_RENDER_STATES[index].value);
    }
    for (size_t index = 0; index < STAGE_STATE_COUNT; ++index) {
        m_Device->GetTextureStageState(0, LINE_STAGE_STATES[index].type, &m_SavedStageStates[index]);
        m_Device->SetTextureStageState(0, LINE_STAGE_STATES[index].type, LINE_STAGE_STATES[index].value);
    }
    m_Device->SetProgram(nullptr);
    m_Device->SetTexture(0, nullptr);
    // The format matches the member order of SGFXLineVertex, position with rhw and then colour;
    // the two must change together.
    m_Device->SetFVF(platform::D3DFVF_XYZRHW | platform::D3DFVF_DIFFUSE);
    m_InBlock = true;
    return S_OK;
}

HRESULT CGFXLine9::End()
{
    GFX_THREAD_ONLY();
    if (!m_InBlock) {
        return platform::D3DERR_INVALIDCALL;
    }
    for (size_t index = 0; index < RENDER_STATE_COUNT; ++index) {
        m_Device->SetRenderState(LINE_RENDER_STATES[index].state, m_SavedRenderStates[index]);
    }
    for (size_t index = 0; index < STAGE_STATE_COUNT; ++index) {
        m_Device->SetTextureStageState(0, LINE_STAGE_STATES[index].type, m_SavedStageStates[index]);
    }
    m_Device->SetTexture(0, m_SavedTexture);
    m_Device->SetProgram(m_SavedProgram);
    // A declaration and an FVF replace one another on the device, so just one is put back, the
    // declaration if there was one.
    if (m_SavedDeclaration != nullptr) {
        m_Device->SetVertexDeclaration(m_SavedDeclaration);
    } else {
        m_Device->SetFVF(m_SavedFVF);
    }
    ReleaseSaved();
    m_InBlock = false;
    return S_OK;
}

HRESULT CGFXLine9::DrawStrip(const GFXVector2* points, uint32_t count, uint32_t colour, const float* depths,
                             const float* rhws)
{
    BuildGFXLineStrip(points, count, m_Width, colour, m_Strip);
    if (m_Strip.empty()) {
        return S_OK;
    }
    // BuildGFXLineStrip leaves z at 0 and rhw at 1. Vertices 2k and 2k + 1 both come from point k,
    // so index / 2 finds the point: vertices 4 and 5 take depths[2].
    if (depths != nullptr) {
        for (size_t index = 0; index < m_Strip.size(); ++index) {
            m_Strip[index].z = depths[index / 2];
            m_Strip[index].rhw = rhws[index / 2];
        }
    }
    // Noted before Begin changes m_InBlock, so that a block opened by the caller stays open after
    // the draw.
    const bool bracket = !m_InBlock;
    if (bracket) {
        const HRESULT begun = Begin();
        if (FAILED(begun)) {
            return begun;
        }
    }
    // A strip of n vertices makes n - 2 triangles: 3 points give 6 vertices and 4 triangles.
    const HRESULT drawn = m_Device->DrawPrimitiveUP(platform::D3DPT_TRIANGLESTRIP, uint32_t(m_Strip.size() - 2),
                                                    m_Strip.data(), sizeof(SGFXLineVertex));
    if (bracket) {
        End();
    }
    return drawn;
}

HRESULT CGFXLine9::Draw(const GFXVector2* points, uint32_t count, uint32_t colour)
{
    GFX_THREAD_ONLY();
    if (points == nullptr || count < 2 || m_Lost) {
        return platform::D3DERR_INVALIDCALL;
    }
    return DrawStrip(points, count, colour, nullptr, nullptr);
}

HRESULT CGFXLine9::DrawTransform(const GFXVector3* points, uint32_t count, const GFXMatrix& transform,
                                 uint32_t colour)
{
    GFX_THREAD_ONLY();
    if (points == nullptr || count < 2 || m_Lost) {
        return platform::D3DERR_INVALIDCALL;
    }
    platform::D3DVIEWPORT9 viewport;
    if (FAILED(m_Device->GetViewport(&viewport))) {
        return E_FAIL;
    }
    HRESULT result = S_OK;
    m_Projected.clear();
    m_Depths.clear();
    m_Rhws.clear();
    // Draws the run of points gathered so far and starts a new one; a run of one point has no
    // segment and is dropped. A failure does not stop later runs, and the last failure is the one
    // returned.
    const auto flush = [&]() {
        if (m_Projected.size() >= 2) {
            const HRESULT drawn =
                DrawStrip(m_Projected.data(), uint32_t(m_Projected.size()), colour, m_Depths.data(), m_Rhws.data());
            if (FAILED(drawn)) {
                result = drawn;
            }
        }
        m_Projected.clear();
        m_Depths.clear();
        m_Rhws.clear();
    };
    const float* m = transform.m;
    for (uint32_t index = 0; index < count; ++index) {
        const GFXVector3& p = points[index];
        // Points are row vectors, so the translation sits in m[12] to m[14] and w comes from m[3],
        // m[7], m[11] and m[15].
        const float x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
        const float y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
        const float z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
        const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
        // Dividing by a w near or below zero would throw the point across the screen. The line is
        // cut here, not clipped: of five points with the third behind the eye, the first two and
        // the last two are drawn as separate strips, and both segments touching the third vanish.
        if (w < MIN_CLIP_W) {
            flush();
            continue;
        }
        // The viewport transform as the device applies it to clip space:
        // -1 lands on the centre of the viewport's first pixel.
        m_Projected.push_back(GFXVector2{float(viewport.X) + (x / w + 1.0f) * 0.5f * float(viewport.Width),
                                         float(viewport.Y) + (1.0f - y / w) * 0.5f * float(viewport.Height)});
        // z / w from 0 to 1 is spread over the viewport's depth range: 0.5 in a range of 0.2 to
        // 0.6 gives 0.4.
        m_Depths.push_back(viewport.MinZ + z / w * (viewport.MaxZ - viewport.MinZ));
        m_Rhws.push_back(1.0f / w);
    }
    // The last run has no hidden point after it to flush it.
    flush();
    return result;
}
} // namespace

void BuildGFXLineStrip(const GFXVector2* points, uint32_t count, float width, uint32_t colour,
                       std::vector<SGFXLineVertex>& strip)
{
    strip.clear();
    if (points == nullptr || count < 2) {
        return;
    }
    // The direction leaving each point; a repeated point borrows the next
    // one's, the last point the one before.
    std::vector<SDirection> directions(count);
    for (uint32_t index = 0; index + 1 < count; ++index) {
        directions[index] = DirectionBetween(points[index], points[index + 1]);
    }
    // Going backwards lets a whole group of repeats pick up the next real direction. For points A,
    // A, B, B the slots start as none, AB, none, none: this pass fills slot 0, and the forward
    // pass below fills slot 2 from slot 1. Slot 3 stays unset and is not read, as the last point
    // uses its incoming direction.
    for (uint32_t index = count - 1; index-- > 0;) {
        if (!directions[index].valid) {
            directions[index] = directions[index + 1];
        }
    }
    // After the backward pass slot 0 is unset only when no segment has a direction.
    if (!directions[0].valid) {
        return;
    }
    for (uint32_t index = 1; index + 1 < count; ++index) {
        if (!directions[index].valid) {
            directions[index] = directions[index - 1];
        }
    }
    const float half = width * 0.5f;
    strip.reserve(size_t(count) * 2);
    for (uint32_t index = 0; index < count; ++index) {
        const SDirection in = index > 0 ? directions[index - 1] : directions[0];
        const SDirection out = index + 1 < count ? directions[index] : in;
        // The side of each segment is its direction turned a quarter.
        const float inX = -in.y;
        const float inY = in.x;
        float sideX = inX;
        float sideY = inY;
        float scale = half;
        const float sumX = inX - out.y;
        const float sumY = inY + out.x;
        const float sumLength = std::sqrt(sumX * sumX + sumY * sumY);
        // Where the line turns straight back the two sides cancel and the sum has no direction;
        // the incoming side at half the width is kept.
        if (sumLength > MIN_SEGMENT_LENGTH) {
            // The mitre: along the mean of the two sides, long enough that
            // both edges keep half the width from their segments.
            sideX = sumX / sumLength;
            sideY = sumY / sumLength;
            const float cosine = sideX * inX + sideY * inY;
            // half cancels in the test, which compares the cosine with 1 / 4. With width 2, a
            // corner from direction (1, 0) to (0, 1) has the side (-0.707, 0.707), cosine 0.707
            // and scale 1.414, so its vertices move by (-1, 1) and (1, -1).
            scale = cosine > half / (half * GFX_LINE_MITRE_LIMIT) ? half / cosine : half * GFX_LINE_MITRE_LIMIT;
        }
        const float x = points[index].x + 0.5f;
        const float y = points[index].y + 0.5f;
        // The plus side comes first at each point, so the pairs of neighbouring points join into
        // quads.
        strip.push_back(SGFXLineVertex{x + sideX * scale, y + sideY * scale, 0.0f, 1.0f, colour});
        strip.push_back(SGFXLineVertex{x - sideX * scale, y - sideY * scale, 0.0f, 1.0f, colour});
    }
}

HRESULT CreateGFXLine(platform::IGfxDevice* device, IGFXLine** line)
{
    if (line == nullptr) {
        return E_INVALIDARG;
    }
    *line = nullptr;
    if (device == nullptr) {
        return E_INVALIDARG;
    }
    auto* made = new (std::nothrow) CGFXLine9(device);
    if (made == nullptr) {
        return E_OUTOFMEMORY;
    }
    made->AddRef();
    *line = made;
    return S_OK;
}
