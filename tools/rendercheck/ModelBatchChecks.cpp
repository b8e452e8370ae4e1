/*
 * Draws one fixed scene of trees twice, with a different vertex shader version forced on the
 * batches each time, and compares the two back buffers in memory. Each draw builds its own scene,
 * camera and batch and fills a picture, so the forced version is the only input that differs. That
 * version is state shared by the batches: it has to be set before a batch is made and is dropped
 * after both draws. The pictures are compared only once both draws report the expected method and
 * equal sizes.
 */
#include "tools/rendercheck/ModelBatchChecks.h"

#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/Scene.h"
#include "platform/gfx/IGfxDevice.h"
#include "tools/animcheck/AnimCheckModelBatch.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
const char* const GROVE_EFFECT = "ModelBatch.fxo";
const char* const GROVE_TREE = "Gfx\\Models\\Tree.hkb";
// Serves both as the scene's clear color and as the color that counts as "no tree" in the pixel
// count, so the two can't drift apart.
constexpr float GROVE_CLEAR[3] = {0.2f, 0.25f, 0.35f};
constexpr int GROVE_COLUMNS = 8;
constexpr int GROVE_ROWS = 5;

struct SGrovePicture
{
    // Four bytes a pixel, red first, rows packed with no padding: pixel (5, 2) of a picture 100
    // wide starts at byte (2 * 100 + 5) * 4 = 820.
    std::vector<uint8_t> rgba;
    int32_t width = 0;
    int32_t height = 0;
};

// Packs a pixel as 0xRRGGBB and leaves alpha out, so a difference in alpha alone is not a
// difference. The caller keeps x and y inside the picture; nothing is checked here.
uint32_t GrovePixel(const SGrovePicture& picture, int x, int y)
{
    const size_t at = (size_t(y) * size_t(picture.width) + size_t(x)) * 4;
    return (uint32_t(picture.rgba[at]) << 16) | (uint32_t(picture.rgba[at + 1]) << 8) | picture.rgba[at + 2];
}

// The grove: rows going away from the camera, each tree turned a little
// about y and a little smaller the further back, so that a copy drawn with
// another's values would show.
void PlantGrove(CAnimCheckModelBatch& batch)
{
    for (int row = 0; row < GROVE_ROWS; ++row) {
        for (int column = 0; column < GROVE_COLUMNS; ++column) {
            // The angle grows across the whole grove, from 0 to 0.3 * 39 = 11.7 radians, so
            // neighbors in a row and in a column both differ. The scale falls from 1.0 in the
            // first row to 0.8 in the last.
            const float angle = 0.3f * float(row * GROVE_COLUMNS + column);
            const float scale = 1.0f - 0.05f * float(row);
            GFXMatrix world;
            world.m[0] = scale * std::cos(angle);
            world.m[2] = -scale * std::sin(angle);
            world.m[5] = scale;
            world.m[8] = scale * std::sin(angle);
            world.m[10] = scale * std::cos(angle);
            // Translation sits in m[12] to m[14]. Columns run from x = -7 to 7, centered on the
            // camera, and rows from z = 0 to 8, which is 9 to 17 units in front of it.
            world.m[12] = -7.0f + 2.0f * float(column);
            world.m[13] = -1.5f;
            world.m[14] = 2.0f * float(row);
            batch.AddInstance(world, 1.0f);
        }
    }
}

// Fills the picture with the last frame drawn under the given version. Returns false if that
// frame's read failed, the picture is empty, or the batch didn't end up as expected.
bool DrawGroveFrame(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device,
                    uint32_t vertexShaderVersion, SGrovePicture& picture)
{
    CSceneNodeBatch::SetSharedVertexShaderVersion(vertexShaderVersion);
    std::unique_ptr<CScene> scene(CreateScene());
    auto* camera = new CCamera();
    scene->SetActiveCamera(scene->AddCamera(camera));
    camera->SetYUp(true);
    camera->SetFreeMode(true);
    camera->SetFreePose(GFXVector3{0.0f, 1.5f, -9.0f}, GFXVector3{0.0f, -0.1f, 1.0f});
    camera->SetPerspective(0.7853982f, 1.0f, 1.0f, 100.0f);
    scene->SetFlags(IScene::FLAG_CLEAR);
    scene->SetClearColor(GROVE_CLEAR[0], GROVE_CLEAR[1], GROVE_CLEAR[2], 1.0f);

    SmartPtr<CAnimCheckModelBatch> grove;
    grove.Attach(CAnimCheckModelBatch::Create(GROVE_EFFECT));
    grove->SetHKBFileName(GROVE_TREE);
    const float light[3] = {0.4f, -1.0f, 0.6f};
    grove->SetLightDir(light);
    grove->SetLightAmbient(0.35f, 0.35f, 0.35f, 1.0f);
    grove->SetLightDiffuse(0.8f, 0.8f, 0.75f, 1.0f);
    grove->Initialize(scene.get());

    HRESULT read = E_FAIL;
    // Frames as the game draws them: the loads the first asks for run in
    // the task pass before the next.
    for (int frame = 0; frame < 3; ++frame) {
        drawManager.RunTaskPass();
        // Instances are added anew each frame, after the reset and before the scene renders its
        // batches.
        drawManager.ResetSceneBatches();
        PlantGrove(*grove);
        renderer.BeginFrame();
        renderer.BeginScene();
        scene->BeginRender();
        scene->RenderModelBatches();
        scene->EndRender();
        renderer.EndScene();
        // Has to come before the present, after which the back buffer's contents are undefined.
        // Each pass overwrites the result and the picture, so only the third frame counts.
        read = device.ReadBackBuffer(picture.rgba, picture.width, picture.height);
        renderer.Present(nullptr, nullptr, nullptr, nullptr);
    }
    // Without this, two runs that fell back to the same method would match and prove nothing. The
    // overflow count of exactly 1 also ties the tree count to the batch's capacity: change the
    // rows or columns and this may fail.
    const bool methodTaken = grove->GetRenderMethod() == CSceneNodeBatch::ChooseRenderMethod(vertexShaderVersion) &&
                             grove->IsReady() != 0 && grove->GetOverflowCount() == 1;
    if (!methodTaken) {
        std::printf("FAIL: the grove by method %d is not ready (method %d, ready %d, overflow %d)\n",
                    CSceneNodeBatch::ChooseRenderMethod(vertexShaderVersion), grove->GetRenderMethod(),
                    grove->IsReady(), grove->GetOverflowCount());
    }
    // The batch was initialized with a plain pointer to the scene, so it is let go first.
    grove.Reset();
    scene.reset();
    return SUCCEEDED(read) && methodTaken && picture.width > 0 && picture.height > 0;
}

void WriteGrovePicture(const SGrovePicture& picture, const char* path)
{
    CImage image;
    // The picture is only an aid for looking, so failing to make it leaves the check's result
    // alone.
    if (FAILED(image.Create(platform::D3DRTYPE_TEXTURE, platform::D3DFMT_A8R8G8B8, uint32_t(picture.width),
                            uint32_t(picture.height), 1, 1))) {
        return;
    }
    SImageLevel level = image.GetLevel(0, 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* from = &picture.rgba[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
            // Steps by the image's own row pitch, which may be wider than width * 4.
            uint8_t* to = level.data + size_t(y) * level.rowPitch + size_t(x) * 4;
            // A8R8G8B8 lies in memory as blue, green, red, alpha, so red and blue trade places.
            // Alpha is forced opaque, whatever the back buffer held.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 255;
        }
    }
    WriteImageToFile(path, image, IMAGE_FILE_PNG);
}
} // namespace

int RunModelBatchChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device)
{
    SGrovePicture hardware;
    SGrovePicture shader;
    // 0xFFFE0300 is Direct3D's token for vertex shader 3.0 and 0xFFFE02FF the value just below it,
    // so the two runs fall on either side of that version.
    const bool drawnHardware = DrawGroveFrame(drawManager, renderer, device, 0xFFFE0300u, hardware);
    const bool drawnShader = DrawGroveFrame(drawManager, renderer, device, 0xFFFE02FFu, shader);
    // Stands ahead of the first return, so it runs even when a draw failed.
    CSceneNodeBatch::ForgetSharedDeviceCaps();
    if (!drawnHardware || !drawnShader || hardware.width != shader.width || hardware.height != shader.height) {
        std::printf("FAIL: the grove was not drawn by both methods and read back\n");
        return 1;
    }
    if (const char* path = std::getenv("SUNDERMOOR_MODELBATCHCHECK_PNG")) {
        WriteGrovePicture(hardware, path);
    }
    int failures = 0;
    // Rounded to the nearest byte: 0.2 gives 51, 0.25 gives 64 (from 63.75) and 0.35 gives 89
    // (from 89.25), so 0x334059. It must equal what the device stores, or the background would
    // count as trees.
    const uint32_t clear = (uint32_t(std::lround(GROVE_CLEAR[0] * 255)) << 16) |
                           (uint32_t(std::lround(GROVE_CLEAR[1] * 255)) << 8) |
                           uint32_t(std::lround(GROVE_CLEAR[2] * 255));
    size_t drawn = 0;
    size_t differing = 0;
    for (int y = 0; y < hardware.height; ++y) {
        for (int x = 0; x < hardware.width; ++x) {
            const uint32_t pixel = GrovePixel(hardware, x, y);
            drawn += pixel != clear ? 1 : 0;
            if (pixel != GrovePixel(shader, x, y)) {
                // Only the first four differences are printed, but all are counted, and together
                // they make one failure.
                if (differing < 4) {
                    std::printf("FAIL: pixel (%d, %d) is 0x%06X by hardware and 0x%06X by shader instancing\n", x, y,
                                pixel, GrovePixel(shader, x, y));
                }
                ++differing;
            }
        }
    }
    const size_t total = size_t(hardware.width) * size_t(hardware.height);
    if (differing == 0) {
        std::printf("OK: a grove of model batches draws the same by hardware and shader instancing (%zu pixels)\n",
                    total);
    } else {
        ++failures;
    }
    // Two blank pictures would also match, so at least an eighth of the pixels must differ from
    // the clear color: of 800 x 600, that is 60000.
    if (drawn * 8 >= total) {
        std::printf("OK: the grove drew %zu of %zu pixels\n", drawn, total);
    } else {
        std::printf("FAIL: the grove drew only %zu of %zu pixels\n", drawn, total);
        ++failures;
    }
    return failures;
}
