#include "tools/rendercheck/BackgroundChecks.h"

#include "engine/BackgroundNode.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/TiledBackgroundNode.h"
#include "platform/gfx/IGfxDevice.h"

#include <cstdio>
#include <vector>

namespace
{
const char* const PICTURE = "Gfx\\Scene\\QuadTexture.png";   // 64 x 64, opaque
constexpr int PICTURE_SIZE = 64;
constexpr float CLEAR_RED = 0.9f;   // magenta: the picture has none
constexpr uint32_t CLEAR = 0xE600E6;
// The tiled strip: 64 + 36 across, one row of 40 (the picture is taller).
constexpr GFXRect TILED{0, 0, 100, 40};
// Below it, the picture upright on the left and mirrored on the right.
constexpr GFXRect UPRIGHT{0, 64, 64, 128};
constexpr GFXRect MIRRORED{64, 64, 128, 128};

uint32_t PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return (uint32_t(rgba[at]) << 16) | (uint32_t(rgba[at + 1]) << 8) | rgba[at + 2];
}

// Pixel (x, y) must equal pixel (sameX, sameY), or the clear colour when
// sameX is negative.
struct SPixelPair
{
    int x, y;
    int sameX, sameY;
};

int CheckPairs(const std::vector<uint8_t>& rgba, int width, const std::vector<SPixelPair>& pairs, const char* check)
{
    int failures = 0;
    for (const SPixelPair& pair : pairs) {
        const uint32_t actual = PixelAt(rgba, width, pair.x, pair.y);
        const uint32_t expected = pair.sameX < 0 ? CLEAR : PixelAt(rgba, width, pair.sameX, pair.sameY);
        // A pixel left clear would match a clear twin: the twin must be drawn.
        const bool undrawn = pair.sameX >= 0 && expected == CLEAR;
        if (actual != expected || undrawn) {
            if (failures < 8) {
                std::printf("FAIL: %s: pixel (%d, %d) is 0x%06X, expected 0x%06X%s\n", check, pair.x, pair.y, actual,
                            expected, undrawn ? " (left clear)" : "");
            }
            ++failures;
        }
    }
    if (failures == 0) {
        std::printf("OK: %s (%zu pixels exact)\n", check, pairs.size());
    }
    return failures == 0 ? 0 : 1;
}

// One frame's drawing, in the order a scene draws its nodes.
void DrawScene(IRenderer& renderer, CSceneNode* const* nodes, int count)
{
    renderer.BeginScene();
    renderer.Clear(CLEAR_RED, 0.0f, CLEAR_RED, 1.0f, 1.0f, 0, true, true, false);
    for (int i = 0; i < count; ++i) {
        nodes[i]->Render(nullptr);
    }
    renderer.EndScene();
}
} // namespace

int RunBackgroundChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device)
{
    SmartPtr<CTiledBackgroundNode> tiled(new CTiledBackgroundNode());
    SmartPtr<CBackgroundNode> upright(new CBackgroundNode());
    SmartPtr<CBackgroundNode> mirrored(new CBackgroundNode());
    tiled->Set(&TILED, PICTURE);
    upright->Set(&UPRIGHT, PICTURE, 1);
    upright->SetUpright(1);
    mirrored->Set(&MIRRORED, PICTURE, 1);
    if (tiled->GetTexture() == nullptr || upright->GetTexture() == nullptr) {
        std::printf("FAIL: the background picture %s was not found\n", PICTURE);
        return 1;
    }
    CSceneNode* const nodes[] = {tiled.Get(), upright.Get(), mirrored.Get()};
    std::vector<uint8_t> rgba;
    int32_t width = 0;
    int32_t height = 0;
    HRESULT read = E_FAIL;
    // Frames as the game draws them: the loads the first draw asks for run
    // in the task pass before the next.
    for (int frame = 0; frame < 3; ++frame) {
        drawManager.RunTaskPass();
        renderer.BeginFrame();
        DrawScene(renderer, nodes, 3);
        read = device.ReadBackBuffer(rgba, width, height);
        renderer.Present(nullptr, nullptr, nullptr, nullptr);
    }
    if (FAILED(read) || width < 128 || height < 128) {
        std::printf("FAIL: the background frame was not read back (0x%08X, %dx%d)\n", uint32_t(read), width, height);
        return 1;
    }

    std::vector<SPixelPair> tiles;
    for (int y : {0, 13, 39}) {
        for (int k = 0; k < 36; ++k) {
            tiles.push_back({PICTURE_SIZE + k, y, k, y});   // the second column starts the picture again
        }
        tiles.push_back({100, y, -1, 0});   // where the rectangle ends
    }
    for (int x : {0, 50, 99}) {
        tiles.push_back({x, 40, -1, 0});
    }
    int failures = CheckPairs(rgba, width, tiles, "a tiled background repeats at 1:1 and cuts its last column at 36");

    std::vector<SPixelPair> plain;
    for (int y = 0; y < PICTURE_SIZE; ++y) {
        for (int k = 0; k < PICTURE_SIZE; ++k) {
            // Upright, the picture at 1:1: its top rows equal the tiled
            // strip's first column, its last column and row are drawn.
            if (y < 40) {
                plain.push_back({k, UPRIGHT.top + y, k, y});
            }
            plain.push_back({MIRRORED.left + k, MIRRORED.top + y, PICTURE_SIZE - 1 - k, UPRIGHT.top + y});
        }
    }
    plain.push_back({PICTURE_SIZE - 1, 127, PICTURE_SIZE - 1, 127});   // drawn, not clear
    failures += CheckPairs(rgba, width, plain,
                           "a background fills its rectangle to the last pixel, its mirror turned left for right");
    return failures;
}
