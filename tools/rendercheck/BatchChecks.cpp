/*
 * Renders one fixed scene twice through the same draw path, with a different vertex shader version
 * forced each time, and compares the two pictures pixel by pixel. Each run builds its own scene,
 * camera and batches, draws three frames and keeps the last one in an SBatchPicture. A run whose
 * batches took another method than the forced version calls for counts as failed, since the
 * comparison would then prove nothing. The forced version is state shared through CSceneNodeBatch,
 * so it is set at the start of each run and forgotten after the second.
 */
#include "tools/rendercheck/BatchChecks.h"

#include "engine/Batching/BillboardBatch.h"
#include "engine/Batching/QuadBatch.h"
#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/IScene.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/Scene.h"
#include "platform/gfx/IGfxDevice.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
const char* const BATCH_BILLBOARD_EFFECT = "Gfx\\fx\\fxo\\BillboardBatch.fxo";
const char* const BATCH_QUAD_EFFECT = "Gfx\\fx\\fxo\\QuadBatch.fxo";
const char* const BATCH_ICON = "Gfx\\Scene\\BillboardIcon.png";
const char* const BATCH_QUAD_PICTURE = "Gfx\\Scene\\QuadTexture.png";
constexpr float BATCH_CLEAR[3] = {0.1f, 0.1f, 0.3f};
// Enough instances that shader instancing ends on a part window (25 = 3 x 7 + 4).
constexpr int BILLBOARD_COLUMNS = 6;
constexpr int BILLBOARD_ROWS = 4;
constexpr int QUAD_COLUMNS = 3;
constexpr int QUAD_ROWS = 3;

struct SBatchPicture
{
    // Four bytes a pixel in the order red, green, blue, alpha, with the rows following each other
    // without padding.
    std::vector<uint8_t> rgba;
    int32_t width = 0;
    int32_t height = 0;
};

// Packs a pixel as 0xRRGGBB and leaves alpha out, so two pixels that differ only in alpha count as
// equal. Bytes 26, 26, 77 give 0x1A1A4D. x and y must lie inside the picture; nothing checks them
// here.
uint32_t BatchPixel(const SBatchPicture& picture, int x, int y)
{
    const size_t at = (size_t(y) * size_t(picture.width) + size_t(x)) * 4;
    return (uint32_t(picture.rgba[at]) << 16) | (uint32_t(picture.rgba[at + 1]) << 8) | picture.rgba[at + 2];
}

// The scene's content, the same for both methods: billboards in a grid at
// depth 0, one in front of the quads' middle, quads behind at depth 3.
void FillBatches(CBillboardBatch& billboards, CQuadBatch& quads)
{
    const float size = 0.8f;
    for (int row = 0; row < BILLBOARD_ROWS; ++row) {
        for (int column = 0; column < BILLBOARD_COLUMNS; ++column) {
            // The grid is centred on the camera's axis: x runs from -2.5 to 2.5 and y from -1.5 to
            // 1.5.
            const float position[3] = {-2.5f + float(column), -1.5f + float(row), 0.0f};
            const float shade = 0.5f + 0.1f * float(row);
            billboards.AddBillboard(&size, &size, &shade, nullptr, position);
        }
    }
    const float front[3] = {0.0f, -3.0f, -1.0f};
    billboards.AddBillboard(&size, &size, nullptr, nullptr, front);
    for (int row = 0; row < QUAD_ROWS; ++row) {
        for (int column = 0; column < QUAD_COLUMNS; ++column) {
            float matrix[16] = {1.6f, 0, 0, 0, 0, 1.6f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            // Matrices are row-vector ones, so the translation sits in elements 12 to 14. Column 2
            // of row 0 lands at (2, -3, 3).
            matrix[12] = -2.0f + 2.0f * float(column);
            matrix[13] = -3.0f + 1.0f * float(row);
            matrix[14] = 3.0f;
            const float colour[4] = {1.0f, 0.6f + 0.2f * float(column), 0.6f + 0.2f * float(row), 1.0f};
            quads.AddQuad(matrix, colour, 0.5f * float(column));
        }
    }
}

// One frame of the scene by the method the shared shader version gives.
bool DrawBatchFrame(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device,
                    uint32_t vertexShaderVersion, SBatchPicture& picture)
{
    // Must come before the batches are made and drawn; the check after the loop asks
    // ChooseRenderMethod about this same version.
    CSceneNodeBatch::SetSharedVertexShaderVersion(vertexShaderVersion);
    std::unique_ptr<CScene> scene(CreateScene());
    auto* camera = new CCamera();
    scene->SetActiveCamera(scene->AddCamera(camera));
    // Free, the camera keeps the pose it is given: 8 in front of the
    // billboards, looking down +z with y up.
    camera->SetYUp(true);
    camera->SetFreeMode(true);
    camera->SetFreePose(GFXVector3{0.0f, 0.0f, -8.0f}, GFXVector3{0.0f, 0.0f, 1.0f});
    camera->SetPerspective(0.7853982f, 1.0f, 1.0f, 100.0f);
    scene->SetFlags(IScene::FLAG_CLEAR);
    scene->SetClearColor(BATCH_CLEAR[0], BATCH_CLEAR[1], BATCH_CLEAR[2], 1.0f);

    SmartPtr<CBillboardBatch> billboards;
    billboards.Attach(CreateBillboardBatch(BATCH_BILLBOARD_EFFECT));
    billboards->SetTextureName(BATCH_ICON);
    billboards->Initialize(scene.get());
    SmartPtr<CQuadBatch> quads;
    quads.Attach(CreateQuadBatch(BATCH_QUAD_EFFECT, BATCH_QUAD_PICTURE, 0));
    quads->Initialize(scene.get());

    // Overwritten by every frame, as the picture is, so only the third frame decides.
    HRESULT read = E_FAIL;
    // Frames as the game draws them: the loads the first asks for run in
    // the task pass before the next.
    for (int frame = 0; frame < 3; ++frame) {
        drawManager.RunTaskPass();
        drawManager.ResetSceneBatches();
        // The whole content is added anew each frame, between ResetSceneBatches and the render, so
        // all three frames are asked for the same instances.
        FillBatches(*billboards, *quads);
        renderer.BeginFrame();
        renderer.BeginScene();
        scene->BeginRender();
        for (int32_t pass : {0, 1}) {
            scene->SetBatchPass(pass);
            scene->RenderModelBatches();
        }
        scene->EndRender();
        renderer.EndScene();
        // Read before Present, because a back buffer's content cannot be relied on once it has
        // been presented.
        read = device.ReadBackBuffer(picture.rgba, picture.width, picture.height);
        renderer.Present(nullptr, nullptr, nullptr, nullptr);
    }
    // Without this test two runs that fell back to one method would agree with each other and
    // pass.
    const bool methodTaken = billboards->GetRenderMethod() == CSceneNodeBatch::ChooseRenderMethod(vertexShaderVersion) &&
                             quads->GetRenderMethod() == billboards->GetRenderMethod();
    // The batches were initialised with the scene, so they let go of it before it is destroyed.
    billboards.Reset();
    quads.Reset();
    scene.reset();
    return SUCCEEDED(read) && methodTaken && picture.width > 0 && picture.height > 0;
}

// Writes the picture as an opaque PNG for a person to look at. A failure here is silent and does
// not change the result of the checks.
void WriteBatchPicture(const SBatchPicture& picture, const char* path)
{
    CImage image;
    if (FAILED(image.Create(platform::D3DRTYPE_TEXTURE, platform::D3DFMT_A8R8G8B8, uint32_t(picture.width),
                            uint32_t(picture.height), 1, 1))) {
        return;
    }
    SImageLevel level = image.GetLevel(0, 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* from = &picture.rgba[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
            // Rows of the image may be longer than width * 4 bytes, so each one is found through
            // rowPitch.
            uint8_t* to = level.data + size_t(y) * level.rowPitch + size_t(x) * 4;
            // A8R8G8B8 lies in memory as blue, green, red, alpha, hence the swap of bytes 0 and 2.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 255;
        }
    }
    WriteImageToFile(path, image, IMAGE_FILE_PNG);
}
} // namespace

int RunBatchChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device)
{
    SBatchPicture hardware;
    SBatchPicture shader;
    // 0xFFFE0300 is vertex shader 3.0 in Direct3D's encoding and 0xFFFE02FF the value just below
    // it, so the two runs stand on either side of that version.
    const bool drawnHardware = DrawBatchFrame(drawManager, renderer, device, 0xFFFE0300u, hardware);
    const bool drawnShader = DrawBatchFrame(drawManager, renderer, device, 0xFFFE02FFu, shader);
    // Stands before the early return, so it runs whether or not the frames were drawn.
    CSceneNodeBatch::ForgetSharedDeviceCaps();
    if (!drawnHardware || !drawnShader || hardware.width != shader.width || hardware.height != shader.height) {
        std::printf("FAIL: the batch frames were not drawn by both methods and read back\n");
        return 1;
    }
    if (const char* path = std::getenv("SUNDERMOOR_BATCHCHECK_PNG")) {
        WriteBatchPicture(hardware, path);
    }
    int failures = 0;

    // The clear colour as BatchPixel would pack it: 0.1 * 255 = 25.5 rounds to 26 and 0.3 * 255 =
    // 76.5 to 77, which gives 0x1A1A4D.
    const uint32_t clear = (uint32_t(std::lround(BATCH_CLEAR[0] * 255)) << 16) |
                           (uint32_t(std::lround(BATCH_CLEAR[1] * 255)) << 8) |
                           uint32_t(std::lround(BATCH_CLEAR[2] * 255));
    // Counted on the hardware picture alone. A quarter of the frame is enough: of 640x480, that is
    // 76800 of 307200 pixels.
    size_t drawn = 0;
    size_t differing = 0;
    for (int y = 0; y < hardware.height; ++y) {
        for (int x = 0; x < hardware.width; ++x) {
            const uint32_t pixel = BatchPixel(hardware, x, y);
            drawn += pixel != clear ? 1 : 0;
            if (pixel != BatchPixel(shader, x, y)) {
                // Prints the first four differences only, but goes on counting.
                if (differing < 4) {
                    std::printf("FAIL: pixel (%d, %d) is 0x%06X by hardware and 0x%06X by shader instancing\n", x, y,
                                pixel, BatchPixel(shader, x, y));
                }
                ++differing;
            }
        }
    }
    const size_t total = size_t(hardware.width) * size_t(hardware.height);
    if (differing == 0) {
        std::printf("OK: hardware and shader instancing draw the same picture (%zu pixels)\n", total);
    } else {
        // However many pixels differ, they add one failure; their FAIL lines are already printed.
        ++failures;
    }
    // The batches cover a good part of the frame, not a stray corner.
    if (drawn * 4 >= total) {
        std::printf("OK: the batches drew %zu of %zu pixels\n", drawn, total);
    } else {
        std::printf("FAIL: the batches drew only %zu of %zu pixels\n", drawn, total);
        ++failures;
    }
    return failures;
}
