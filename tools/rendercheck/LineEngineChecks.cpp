/*
 * Four line engines draw fixed shapes into one cleared frame, and the back buffer is read back and
 * compared with lists of expected pixels. CLineCheckCanvas turns pixel positions into the
 * coordinates the engines take, while AddLineRun builds the expected lists from the same pixel
 * positions, so drawing and checking share one coordinate system. Setup failures return 1 before a
 * frame is begun; after that the frame runs through to Present whatever happens, and only then are
 * the results judged. CheckLinePixels reduces each list to a single pass or failure.
 */
#include "tools/rendercheck/LineEngineChecks.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/LineEngine.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/IGfxDevice.h"

#include <cstdio>
#include <vector>

namespace
{
const char* const LINE_CHECK_EFFECT = "Gfx\\fx\\fxo\\BoundBox.fxo";
// Has no alpha byte, so it compares directly with what LinePixelAt returns; the line colours carry
// alpha and are masked in AddLineRun.
constexpr uint32_t LINE_CHECK_BACKGROUND = 0x203040;
constexpr uint32_t LINE_RED = 0xFFFF0000;
constexpr uint32_t LINE_GREEN = 0xFF00FF00;
constexpr uint32_t LINE_BLUE = 0xFF0000FF;
constexpr uint32_t LINE_WHITE = 0xFFFFFFFF;
constexpr uint32_t LINE_YELLOW = 0xFFFFFF00;

struct SLinePixel
{
    int x, y;
    uint32_t colour;   // RGB
    const char* what;
};

// Takes rows as tightly packed RGBA from the top and drops alpha. With a width of 128, pixel (8,
// 16) starts at byte (16 * 128 + 8) * 4 = 8224. Nothing is range checked, so the caller must have
// checked the picture's size.
uint32_t LinePixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return (uint32_t(rgba[at]) << 16) | (uint32_t(rgba[at + 1]) << 8) | rgba[at + 2];
}

// Counts each wrong pixel but prints the first eight at most, and returns 1 however many differ,
// so the caller's total counts checks and not pixels.
int CheckLinePixels(const std::vector<uint8_t>& rgba, int width, const std::vector<SLinePixel>& expected,
                    const char* check)
{
    int failures = 0;
    for (const SLinePixel& e : expected) {
        const uint32_t actual = LinePixelAt(rgba, width, e.x, e.y);
        if (actual != e.colour) {
            if (failures < 8) {
                std::printf("FAIL: %s: pixel (%d, %d), %s: 0x%06X, expected 0x%06X\n", check, e.x, e.y, e.what,
                            actual, e.colour);
            }
            ++failures;
        }
    }
    if (failures == 0) {
        std::printf("OK: %s (%zu pixels exact)\n", check, expected.size());
    }
    return failures == 0 ? 0 : 1;
}

// Points given in pixels land on the pixels' centres: with identity matrices
// the engine's positions are clip space.
class CLineCheckCanvas
{
public:
    CLineCheckCanvas(int width, int height) : m_Width(float(width)), m_Height(float(height)) {}

    // The half-pixel offset puts the point on a centre, not on the border between two pixels: x =
    // 8 of 128 becomes 17 / 128 - 1 = -0.867. Y is flipped because clip space points up while rows
    // count down.
    HRESULT Add(PM::CLineEngine& engine, int x, int y) const
    {
        return engine.AddPoint((2.0f * float(x) + 1.0f) / m_Width - 1.0f, 1.0f - (2.0f * float(y) + 1.0f) / m_Height,
                               0.5f);
    }

private:
    float m_Width;
    float m_Height;
};

// The row of pixels from (x0, y) to (x1, y), or the column from (x, y0) to
// (x, y1), ends included.
void AddLineRun(std::vector<SLinePixel>& pixels, int x0, int y0, int x1, int y1, uint32_t colour, const char* what)
{
    // Both ends are included, so 12 to 36 gives 25 pixels; a run whose end lies before its start
    // adds nothing.
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            pixels.push_back({x, y, colour & 0xFFFFFF, what});
        }
    }
}
} // namespace

int RunLineEngineChecks(CDrawManager& /*drawManager*/, IRenderer& renderer, platform::IGfxDevice& device)
{
    // The shapes stand at fixed pixels reaching x = 120 and y = 120, so a smaller back buffer
    // would cut them off.
    platform::D3DPRESENT_PARAMETERS parameters;
    if (FAILED(device.GetPresentParameters(&parameters)) || parameters.BackBufferWidth < 128 ||
        parameters.BackBufferHeight < 128) {
        std::printf("FAIL: the line engine checks need a back buffer of 128 x 128 at least\n");
        return 1;
    }
    const CLineCheckCanvas canvas(int(parameters.BackBufferWidth), int(parameters.BackBufferHeight));
    CResourceManager* resources = CResourceManager::GetGlobal();
    SmartPtr<CEffectWrapper> effectHandle;
    if (resources != nullptr) {
        effectHandle.Attach(resources->GetEffect(LINE_CHECK_EFFECT, true, false));
    }
    SmartPtr<IGFXEffect> effect;
    if (effectHandle && effectHandle->IsLoaded()) {
        effect.Attach(effectHandle->GetEffectObject());
    }
    SmartPtr<IGFXEffectTechnique> technique;
    SmartPtr<IGFXEffectParameter> worldViewProjection;
    if (effect) {
        technique.Attach(effect->GetTechniqueByName("BoundBoxShader"));
        worldViewProjection.Attach(effect->GetParameterByName("matWorldViewProj"));
    }
    if (!technique || !worldViewProjection) {
        std::printf("FAIL: %s did not load with its technique and matrix\n", LINE_CHECK_EFFECT);
        return 1;
    }
    // Sixteen points are ample for the first three engines, which get four at most. The last holds
    // just three, so that the square below overflows it.
    PM::CLineEngine strip;
    PM::CLineEngine list;
    PM::CLineEngine points;
    PM::CLineEngine small;
    if (FAILED(strip.Create(16, false)) || FAILED(list.Create(16, false)) || FAILED(points.Create(16, true)) ||
        FAILED(small.Create(3, false))) {
        std::printf("FAIL: the line engines were not made\n");
        return 1;
    }

    // Relies on a default-constructed GFXMatrix being the identity; any other matrix would move
    // the points off their pixel centres.
    const GFXMatrix identity;
    worldViewProjection->SetMatrix(&identity);
    renderer.BeginFrame();
    renderer.BeginScene();
    // Each background byte is divided by 255 so that it reads back unchanged: 0x20 is cleared as
    // 32 / 255 and returns as 32.
    renderer.Clear(float((LINE_CHECK_BACKGROUND >> 16) & 0xFF) / 255.0f,
                   float((LINE_CHECK_BACKGROUND >> 8) & 0xFF) / 255.0f, float(LINE_CHECK_BACKGROUND & 0xFF) / 255.0f,
                   1.0f, 1.0f, 0, true, true, false);
    HRESULT drawn = technique->Begin(0);
    // A failed Begin leaves the pass null, which the next line turns into E_FAIL, so one result
    // covers both steps.
    IGFXEffectPass* pass = SUCCEEDED(drawn) ? technique->GetPass(0, false) : nullptr;
    drawn = pass != nullptr ? pass->BeginPass() : E_FAIL;
    int refused = 0;
    if (SUCCEEDED(drawn)) {
        // A strip that turns a corner.
        strip.Begin(PM::CLineEngine::KIND_LINE_STRIP, 0);
        strip.SetColor(LINE_RED);
        canvas.Add(strip, 8, 96);
        canvas.Add(strip, 40, 96);
        canvas.Add(strip, 40, 120);
        // Two pairs of a list, coloured apart: no line joins them.
        list.Begin(PM::CLineEngine::KIND_LINE_LIST, 0);
        list.SetColor(LINE_GREEN);
        canvas.Add(list, 56, 96);
        canvas.Add(list, 88, 96);
        list.SetColor(LINE_BLUE);
        canvas.Add(list, 56, 112);
        canvas.Add(list, 88, 112);
        points.Begin(0, 0);
        points.SetColor(LINE_WHITE);
        canvas.Add(points, 100, 96);
        canvas.Add(points, 110, 104);
        canvas.Add(points, 120, 112);
        // A square in an engine of three points: two sides, the rest refused.
        small.Begin(PM::CLineEngine::KIND_LINE_STRIP, 0);
        small.SetColor(LINE_YELLOW);
        // Five corners close the square by repeating the first. The engine takes (8, 16), (40, 16)
        // and (40, 40) and should answer E_OUTOFMEMORY to the other two, which makes refused 2.
        const int square[5][2] = {{8, 16}, {40, 16}, {40, 40}, {8, 40}, {8, 16}};
        for (const int* corner : square) {
            refused += canvas.Add(small, corner[0], corner[1]) == E_OUTOFMEMORY ? 1 : 0;
        }
        // The engines are ended before EndPass so that their drawing falls under this pass's
        // shaders and matrix. A failure stays in drawn even when a later engine succeeds.
        for (PM::CLineEngine* engine : {&strip, &list, &points, &small}) {
            const HRESULT hr = engine->End(true);
            if (FAILED(hr)) {
                drawn = hr;
            }
        }
        pass->EndPass();
    }
    technique->End();
    renderer.EndScene();
    std::vector<uint8_t> rgba;
    int32_t width = 0;
    int32_t height = 0;
    // Read before Present, because a back buffer's contents need not survive being presented.
    const HRESULT read = device.ReadBackBuffer(rgba, width, height);
    renderer.Present(nullptr, nullptr, nullptr, nullptr);
    // The size is tested again on the picture actually read, since the pixel lookups below index
    // it unchecked.
    if (FAILED(drawn) || FAILED(read) || width < 128 || height < 128) {
        std::printf("FAIL: the line engines did not draw (draw 0x%08X, read 0x%08X, %dx%d)\n", uint32_t(drawn),
                    uint32_t(read), width, height);
        return 1;
    }

    // Inner pixels only: where a line's last pixel falls is the rasteriser's.
    std::vector<SLinePixel> kinds;
    // Four pixels are left out at each end: the leg drawn from x = 8 to 40 is checked from 12 to
    // 36.
    AddLineRun(kinds, 12, 96, 36, 96, LINE_RED, "the strip's first leg");
    AddLineRun(kinds, 40, 100, 40, 116, LINE_RED, "the strip's second leg");
    AddLineRun(kinds, 60, 96, 84, 96, LINE_GREEN, "the list's first pair");
    AddLineRun(kinds, 60, 112, 84, 112, LINE_BLUE, "the list's second pair");
    for (const SLinePixel& point : {SLinePixel{100, 96, 0xFFFFFF, "point"}, SLinePixel{110, 104, 0xFFFFFF, "point"},
                                    SLinePixel{120, 112, 0xFFFFFF, "point"}}) {
        kinds.push_back(point);
    }
    // Two of these sit where a wrong join would pass: (72, 104) is midway between (88, 96) and
    // (56, 112), the list's second and third points, and (105, 100) is midway between the first
    // two points of the point engine.
    for (const SLinePixel& clear :
         {SLinePixel{24, 95, LINE_CHECK_BACKGROUND, "above the strip"},
          SLinePixel{24, 97, LINE_CHECK_BACKGROUND, "below the strip"},
          SLinePixel{36, 108, LINE_CHECK_BACKGROUND, "inside the strip's corner"},
          SLinePixel{72, 104, LINE_CHECK_BACKGROUND, "between the list's pairs"},
          SLinePixel{105, 100, LINE_CHECK_BACKGROUND, "between the points"},
          SLinePixel{101, 96, LINE_CHECK_BACKGROUND, "beside a point"}}) {
        kinds.push_back(clear);
    }
    int failures = CheckLinePixels(rgba, width, kinds,
                                   "a line engine draws its strip, its list's pairs and its points in their colours");

    std::vector<SLinePixel> capacity;
    AddLineRun(capacity, 12, 16, 36, 16, LINE_YELLOW, "first side");
    AddLineRun(capacity, 40, 20, 40, 36, LINE_YELLOW, "second side");
    // The midpoints of the two sides that need a refused corner, (40, 40) to (8, 40) and (8, 40)
    // to (8, 16).
    for (const SLinePixel& clear : {SLinePixel{24, 40, LINE_CHECK_BACKGROUND, "refused third side"},
                                    SLinePixel{8, 28, LINE_CHECK_BACKGROUND, "refused fourth side"}}) {
        capacity.push_back(clear);
    }
    // The pixels are compared only when the refusal count is right, so this part adds one failure
    // at most and the function returns 0, 1 or 2 from here.
    if (refused != 2) {
        std::printf("FAIL: an engine of 3 points refused %d of 5, not 2\n", refused);
        ++failures;
    } else {
        failures += CheckLinePixels(rgba, width, capacity,
                                    "a line engine given more points than it holds draws those that fit");
    }
    return failures;
}
