/*
 * Opens a small window, makes a draw manager on it and draws one frame of images, lines, a box and
 * a grid whose pixels are worked out beforehand. The back buffer is read before the frame is
 * presented, and chosen pixels are compared with no tolerance. The other check groups then run one
 * after another on the same draw manager, renderer and device. Each group hands back its number of
 * failures, and the sum is the result, so 0 means that everything passed. Teardown follows the
 * reverse of setup: renderer, draw manager, window, window system, working folder.
 */
#include "tools/rendercheck/ScreenSpaceChecks.h"

#include "tools/rendercheck/BackgroundChecks.h"
#include "tools/rendercheck/BatchChecks.h"
#include "tools/rendercheck/EffectChainChecks.h"
#include "tools/rendercheck/EffectRendererChecks.h"
#include "tools/rendercheck/LineEngineChecks.h"
#include "tools/rendercheck/MapEffectChecks.h"
#include "tools/rendercheck/ModelBatchChecks.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Grid.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IGFXLine.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// One unit of clip space is 64 pixels at this size. The box and the grid are placed in clip space
// but checked at fixed pixels, so another size here needs new expected pixels for both.
constexpr int SCREEN_WINDOW_SIZE = 128;
// The clear colour: no texel or line takes it.
constexpr uint32_t SCREEN_BACKGROUND = 0x102030;
// Where the 4 x 4 images land, their top-left pixel.
constexpr int IMAGE_X = 20;
constexpr int IMAGE_Y = 30;
// Each image is checked with a border one pixel wide. The plain image's border ends at column 24
// and this one's starts at 39, so neither sees the other.
constexpr int MASKED_X = 40;
// The image a texture function draws: the check image's texels again.
constexpr int FUNCTION_X = 20;
constexpr int FUNCTION_Y = 60;
// Dividing by the texel size turns the position into texel units, and floor drops the fraction, so
// a whole texel gets one colour. Column 2 gives 160/255 in red, the same byte that CheckTexel
// computes. The two formulas must change together.
const char* const CHECK_FUNCTION = R"(
vec4 CheckPattern(vec3 position, vec3 texelSize)
{
    vec2 texel = floor(position.xy / texelSize.xy);
    return vec4((40.0 + 60.0 * texel.x) / 255.0, (40.0 + 60.0 * texel.y) / 255.0, 200.0 / 255.0, 1.0);
}
)";

intptr_t ScreenSpaceWindowProc(platform::SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// The layout screen-space quads are drawn with: position, colour, texture
// coordinate.
struct SCheckTileVertex
{
    float x, y, z, w;
    float r, g, b, a;
    float u, v;
};
// The offsets must follow SCheckTileVertex: x starts at byte 0, r at 16 and u at 32, and one
// vertex is 40 bytes long.
const GFXInputElement CHECK_TILE_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT4, 0),
    MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_FLOAT4, 16),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 32),
    GFXInputElementEnd(),
};

// Texel (x, y) of the check image: every texel its own colour.
uint32_t CheckTexel(int x, int y)
{
    // Red tells the column and green the row, so a shifted, mirrored or transposed image shows up
    // as wrong colours. Texel (1, 2) is 0xFF64A0C8: 100, 160 and 200. The largest value, 40 + 60 *
    // 3 = 220, still fits a byte.
    return 0xFF000000u | (uint32_t(40 + 60 * x) << 16) | (uint32_t(40 + 60 * y) << 8) | 0xC8u;
}

// The check image drawn by a texture function into a render-target texture.
SmartPtr<CTextureWrapper> MakeFunctionImage(CDrawManager& drawManager, IRenderer& renderer)
{
    IGFXTexture* texture = nullptr;
    if (FAILED(renderer.CreateTexture(&texture, 4, 4, 1, GFXFMT_A8R8G8B8, GFXACCESS_RENDERTARGET)) ||
        texture == nullptr) {
        return nullptr;
    }
    // The result is kept and judged only at the end, so a failed fill takes the same path through
    // the handle and the release, and the texture is not leaked.
    const HRESULT filled = drawManager.FillTextureTX(texture, CHECK_FUNCTION, "CheckPattern");
    SmartPtr<CTextureWrapper> handle(new CTextureWrapper());
    handle->SetTexture(texture);
    // Drops the reference that CreateTexture gave. From here on the texture lives through the
    // handle alone.
    texture->Release();
    return SUCCEEDED(filled) ? handle : nullptr;
}

// Makes the 4 x 4 check image, or with mask set a white image of the same size whose alpha alone
// differs between its halves. Null when the texture cannot be created.
SmartPtr<CTextureWrapper> MakeCheckImage(IRenderer& renderer, bool mask)
{
    IGFXTexture* texture = nullptr;
    if (FAILED(renderer.CreateTexture(&texture, 4, 4, 1, GFXFMT_A8R8G8B8, GFXACCESS_MANAGED)) ||
        texture == nullptr) {
        return nullptr;
    }
    GFXLockedRect locked;
    if (SUCCEEDED(texture->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr))) {
        for (int y = 0; y < 4; ++y) {
            // Rows are locked.pitch bytes apart, which may be more than the 16 bytes of four
            // texels, so the row address is stepped in bytes and only then cast.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
            for (int x = 0; x < 4; ++x) {
                // The mask shows the left half only.
                row[x] = mask ? (x < 2 ? 0xFFFFFFFFu : 0x00FFFFFFu) : CheckTexel(x, y);
            }
        }
        texture->UnlockRect(0);
    }
    SmartPtr<CTextureWrapper> handle(new CTextureWrapper());
    handle->SetTexture(texture);
    texture->Release();
    return handle;
}

// Reads one pixel as 0xRRGGBB from tightly packed rows of four bytes per pixel; alpha is dropped.
// The width must be the back buffer's own: at width 128, pixel (20, 30) starts at byte (30 * 128 +
// 20) * 4 = 15440. There is no range check, so callers keep to pixels inside the picture.
uint32_t ScreenPixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return (uint32_t(rgba[at]) << 16) | (uint32_t(rgba[at + 1]) << 8) | rgba[at + 2];
}

struct SExpectedPixel
{
    int x, y;
    // Without alpha bits, as ScreenPixelAt returns it. A colour from CheckTexel has to be masked
    // with 0xFFFFFF first, or it would never match.
    uint32_t colour;
    // Only the pointer is kept, so the text must outlive the list; string literals do.
    const char* what;
};

// Prints a line for every pixel that differs and returns how many did. The OK line appears only
// when none differed.
int CheckScreenPixels(const std::vector<uint8_t>& rgba, int width, const std::vector<SExpectedPixel>& expected,
                const char* check)
{
    int failures = 0;
    for (const SExpectedPixel& e : expected) {
        const uint32_t actual = ScreenPixelAt(rgba, width, e.x, e.y);
        if (actual != e.colour) {
            std::printf("FAIL: %s: pixel (%d, %d), %s: 0x%06X, expected 0x%06X\n", check, e.x, e.y, e.what, actual,
                        e.colour);
            ++failures;
        }
    }
    if (failures == 0) {
        std::printf("OK: %s (%zu pixels exact)\n", check, expected.size());
    }
    return failures;
}

// The quad of a 4 x 4 image at 1:1 with its top-left pixel at (left, top),
// as the tiles place it: corners on pixel centres minus a half.
void FillImageQuad(SCheckTileVertex* quad, int left, int top)
{
    // For left = 20 the quad spans 19.5 to 23.5, so pixel centres 20 to 23 lie inside it. Pixel 20
    // gets the texture coordinate 0.5 / 4 = 0.125, the middle of texel 0, and so filtering cannot
    // blend in a neighbour.
    const float l = float(left) - 0.5f;
    const float t = float(top) - 0.5f;
    const float r = l + 4.0f;
    const float b = t + 4.0f;
    // The corners go top left, top right, bottom left, bottom right, the order in which a triangle
    // strip makes two triangles of them. The vertex colour is white, so the texels are expected
    // back unchanged.
    quad[0] = {l, t, 0, 1, 1, 1, 1, 1, 0, 0};
    quad[1] = {r, t, 0, 1, 1, 1, 1, 1, 1, 0};
    quad[2] = {l, b, 0, 1, 1, 1, 1, 1, 0, 1};
    quad[3] = {r, b, 0, 1, 1, 1, 1, 1, 1, 1};
}

// Draws the whole frame first and compares afterwards. A missing object that the drawing depends
// on ends the function early with the failures so far plus one; smaller failures are counted and
// the rest goes on.
int RunScreenChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device)
{
    int failures = 0;
    CEffectWrapper* effectHandle = drawManager.GetScreenSpaceEffect();
    if (effectHandle == nullptr || !effectHandle->IsLoaded()) {
        std::printf("FAIL: the screen-space effect did not load\n");
        return 1;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(effectHandle->GetEffectObject());
    // The loop has no bound of its own: it ends at the first index without a technique, and that
    // index is then the number of techniques. Each one found is also validated against this
    // device.
    for (uint32_t index = 0;; ++index) {
        SmartPtr<IGFXEffectTechnique> technique;
        technique.Attach(effect->GetTechnique(index));
        if (!technique) {
            if (index != 7) {
                std::printf("FAIL: the screen-space effect has %u techniques, not 7\n", index);
                ++failures;
            }
            break;
        }
        if (FAILED(effect->ValidateTechnique(technique.Get()))) {
            std::printf("FAIL: technique %s does not run on this device\n", technique->GetName());
            ++failures;
        }
    }
    if (failures == 0) {
        std::printf("OK: the screen-space effect's seven techniques run here\n");
    }

    SmartPtr<CTextureWrapper> image = MakeCheckImage(renderer, false);
    SmartPtr<CTextureWrapper> mask = MakeCheckImage(renderer, true);
    SmartPtr<CTextureWrapper> function = MakeFunctionImage(drawManager, renderer);
    // Counted here once, without giving up: the other images do not need this one. The draw is
    // skipped below and the failure is not counted a second time.
    if (!function) {
        std::printf("FAIL: the texture function did not fill its texture\n");
        ++failures;
    }
    IGFXInputLayout* layout = nullptr;
    IGFXBuffer* vertices = nullptr;
    renderer.CreateInputLayout(&layout, CHECK_TILE_ELEMENTS, -1);
    // Room for three quads of four vertices, which start at vertices 0, 4 and 8. The draws below
    // pass the same numbers.
    renderer.CreateVertexBuffer(&vertices, 12 * sizeof(SCheckTileVertex), 0, 0);
    void* data = nullptr;
    if (!image || !mask || layout == nullptr || vertices == nullptr ||
        FAILED(vertices->Map(GFXLOCK_WRITE, &data))) {
        std::printf("FAIL: the check's textures or buffers were not made\n");
        return failures + 1;
    }
    FillImageQuad(static_cast<SCheckTileVertex*>(data), IMAGE_X, IMAGE_Y);
    FillImageQuad(static_cast<SCheckTileVertex*>(data) + 4, MASKED_X, IMAGE_Y);
    FillImageQuad(static_cast<SCheckTileVertex*>(data) + 8, FUNCTION_X, FUNCTION_Y);
    vertices->Unmap();

    IGFXLine* thinLine = nullptr;
    IGFXLine* wideLine = nullptr;
    CResourceManager* resources = CResourceManager::GetGlobal();
    // Two names are used so that the width set on one line object does not reach the other. The
    // thin line keeps the width it comes with, and the pixel check expects that to be 1.
    resources->GetD3DXLine("CheckThinLine", &thinLine);
    resources->GetD3DXLine("CheckWideLine", &wideLine);
    SmartPtr<IGFXLine> thin;
    thin.Attach(thinLine);
    SmartPtr<IGFXLine> wide;
    wide.Attach(wideLine);
    if (!thin || !wide) {
        std::printf("FAIL: no line object\n");
        return failures + 1;
    }
    wide->SetWidth(3.0f);

    // Results inside the frame are stored instead of acted on, so that the scene is ended, the
    // frame presented and the buffers released whichever draw fails.
    renderer.BeginFrame();
    renderer.BeginScene();
    renderer.Clear(float((SCREEN_BACKGROUND >> 16) & 0xFF) / 255.0f, float((SCREEN_BACKGROUND >> 8) & 0xFF) / 255.0f,
                   float(SCREEN_BACKGROUND & 0xFF) / 255.0f, 1.0f, 1.0f, 0, true, true, false);
    // Layout, buffer and topology are set once and serve the three image draws that follow. The
    // lines, the box and the grid come after them.
    renderer.SetInputLayout(layout);
    renderer.SetVertexBuffer(0, vertices, 0, sizeof(SCheckTileVertex));
    renderer.SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
    const HRESULT plain = drawManager.DrawScreenSpace(2, 0, image.Get(), nullptr, false);
    const HRESULT masked = drawManager.DrawScreenSpace(2, 4, image.Get(), mask.Get(), false);
    const HRESULT functionDrawn =
        function ? drawManager.DrawScreenSpace(2, 8, function.Get(), nullptr, false) : E_FAIL;
    // The horizontal line is expected on columns 60 to 79 of row 40, with its end column 80 left
    // free. The vertical one, 3 wide around x = 100, covers columns 99 to 101.
    const GFXVector2 across[2] = {{60.0f, 40.0f}, {80.0f, 40.0f}};
    const GFXVector2 down[2] = {{100.0f, 50.0f}, {100.0f, 70.0f}};
    const GFXVector2 bent[3] = {{60.0f, 90.0f}, {80.0f, 90.0f}, {80.0f, 110.0f}};
    const HRESULT lines = SUCCEEDED(thin->Draw(across, 2, 0xFFFF0000)) && SUCCEEDED(wide->Draw(down, 2, 0xFF00FF00)) &&
                                  SUCCEEDED(wide->Draw(bent, 3, 0xFF0000FF))
                              ? S_OK
                              : E_FAIL;
    // The box's debug lines with the render states' identity matrices: its
    // corners are clip space, a rectangle in the lower right.
    CBoundingBox box;
    // With identity matrices x = 0.6 lands at (0.6 + 1) * 64 = 102.4, column 102, and x = 0.9 in
    // column 121. y = -0.45 lands at (1 + 0.45) * 64 = 92.8, row 92, and y = -0.85 in row 118.
    // Depth shifts nothing, so the near and far faces coincide and the box shows as a single
    // rectangle.
    box.InitFromMinMax({0.6f, -0.85f, 0.2f}, {0.9f, -0.45f, 0.6f});
    box.SetDebugColor(1.0f, 1.0f, 0.0f, 1.0f);
    const HRESULT boxDrawn = box.Render(nullptr);
    // A 2 x 2 ground grid through Grid.fxo, stood up into the screen by a
    // world matrix that turns its z into clip y: points on the centres of
    // pixels 4, 12 and 20 across and down, in the upper left corner.
    CGrid grid;
    // A cell of 0.125 in clip space is 0.125 * 64 = 8 pixels, which gives the spacing of the
    // points 4, 12 and 20.
    grid.SetGrid(2, 2, 0.125f, 0.125f, 0.0f, 1.0f, 1.0f, 1.0f);
    const float gridLeft = 4.5f / 64.0f - 1.0f;
    const GFXMatrix standUp = {{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, gridLeft,
                                -gridLeft, 0.5f, 1.0f}};
    HRESULT gridDrawn = grid.Initialize(nullptr);
    CRenderStateManager* states = GetRenderStateManager();
    if (SUCCEEDED(gridDrawn) && states != nullptr) {
        // The push and the pop must stay paired, also when Render fails, or the checks that follow
        // would draw with this world matrix. If Initialize failed, nothing is pushed and its error
        // stays in gridDrawn.
        states->PushWorldMatrix(&standUp, false);
        grid.PreRender(nullptr);
        gridDrawn = grid.Render(nullptr);
        grid.PostRender(nullptr);
        states->PopWorldMatrix(false);
    } else if (states == nullptr) {
        gridDrawn = E_FAIL;
    }
    renderer.EndScene();
    std::vector<uint8_t> rgba;
    int32_t width = 0;
    int32_t height = 0;
    // Has to come after EndScene and before Present, because the back buffer's contents need not
    // survive a present.
    const HRESULT read = device.ReadBackBuffer(rgba, width, height);
    renderer.Present(nullptr, nullptr, nullptr, nullptr);
    layout->Release();
    vertices->Release();
    // The box, the grid and the function image are left out here, as each reports its own failure
    // further down. The size test keeps the fixed pixel positions inside the buffer that was read.
    if (FAILED(plain) || FAILED(masked) || FAILED(lines) || FAILED(read) || width < SCREEN_WINDOW_SIZE ||
        height < SCREEN_WINDOW_SIZE) {
        std::printf("FAIL: drawing failed (image 0x%08X, masked 0x%08X, lines 0x%08X, read 0x%08X, %dx%d)\n",
                    uint32_t(plain), uint32_t(masked), uint32_t(lines), uint32_t(read), width, height);
        return failures + 1;
    }

    std::vector<SExpectedPixel> imagePixels;
    std::vector<SExpectedPixel> maskedPixels;
    // Runs from -1 to 4 to take in the ring around the image: 36 pixels, of which 16 are texels. A
    // quad that is too large or off by a pixel then spoils the ring even where its texels look
    // right.
    for (int y = -1; y <= 4; ++y) {
        for (int x = -1; x <= 4; ++x) {
            const bool inside = x >= 0 && x < 4 && y >= 0 && y < 4;
            imagePixels.push_back({IMAGE_X + x, IMAGE_Y + y, inside ? CheckTexel(x, y) & 0xFFFFFF : SCREEN_BACKGROUND,
                                   inside ? "texel" : "outside"});
            maskedPixels.push_back({MASKED_X + x, IMAGE_Y + y,
                                    inside && x < 2 ? CheckTexel(x, y) & 0xFFFFFF : SCREEN_BACKGROUND,
                                    inside && x < 2 ? "texel" : "masked or outside"});
        }
    }
    failures += CheckScreenPixels(rgba, width, imagePixels, "a 4x4 image at 1:1 lands on whole pixels");
    failures += CheckScreenPixels(rgba, width, maskedPixels, "the mask's transparent half hides the image");
    // Three cases: the image was drawn and is compared; it was made but its draw failed, which
    // counts here; or it was never made, which was counted above.
    if (SUCCEEDED(functionDrawn)) {
        std::vector<SExpectedPixel> functionPixels;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                functionPixels.push_back({FUNCTION_X + x, FUNCTION_Y + y, CheckTexel(x, y) & 0xFFFFFF, "texel"});
            }
        }
        failures += CheckScreenPixels(rgba, width, functionPixels,
                                      "a texture function fills every texel of its texture, row 0 on top");
    } else if (function) {
        std::printf("FAIL: the texture function's image was not drawn (0x%08X)\n", uint32_t(functionDrawn));
        ++failures;
    }

    std::vector<SExpectedPixel> linePixels;
    for (int x = 60; x < 80; ++x) {
        linePixels.push_back({x, 40, 0xFF0000, "thin line"});
        linePixels.push_back({x, 39, SCREEN_BACKGROUND, "above the thin line"});
        linePixels.push_back({x, 41, SCREEN_BACKGROUND, "below the thin line"});
    }
    linePixels.push_back({59, 40, SCREEN_BACKGROUND, "before the thin line"});
    linePixels.push_back({80, 40, SCREEN_BACKGROUND, "after the thin line"});
    // The line runs from y = 50 to 70, but only rows 52 to 67 are compared, so the exact place of
    // its ends is not tested.
    for (int y = 52; y < 68; ++y) {
        for (int x = 98; x <= 102; ++x) {
            const bool inside = x >= 99 && x <= 101;
            linePixels.push_back({x, y, inside ? 0x00FF00u : SCREEN_BACKGROUND, inside ? "wide line" : "beside it"});
        }
    }
    // The mitred corner of the bent line is filled out to its outer corner.
    for (const SExpectedPixel& corner : {SExpectedPixel{81, 89, 0x0000FF, "outer corner"},
                                    SExpectedPixel{79, 91, 0x0000FF, "inner corner"},
                                    SExpectedPixel{82, 88, SCREEN_BACKGROUND, "beyond the corner"},
                                    SExpectedPixel{70, 90, 0x0000FF, "first leg"},
                                    SExpectedPixel{80, 100, 0x0000FF, "second leg"}}) {
        linePixels.push_back(corner);
    }
    failures += CheckScreenPixels(rgba, width, linePixels, "lines of width 1 and 3 cover their pixels and no more");
    if (FAILED(boxDrawn)) {
        std::printf("FAIL: the bounding box's lines were not drawn (0x%08X)\n", uint32_t(boxDrawn));
        ++failures;
    } else {
        // One probe sits on each side of the rectangle, away from the corners. The two background
        // probes show that the box is drawn as lines and not filled.
        failures += CheckScreenPixels(rgba, width,
                                      {{102, 105, 0xFFFF00, "left edge"},   {121, 105, 0xFFFF00, "right edge"},
                                       {110, 92, 0xFFFF00, "top edge"},     {110, 118, 0xFFFF00, "bottom edge"},
                                       {110, 105, SCREEN_BACKGROUND, "inside"},
                                       {104, 105, SCREEN_BACKGROUND, "beside the left edge"}},
                                      "a bounding box draws its twelve lines through BoundBox.fxo");
    }
    if (FAILED(gridDrawn)) {
        std::printf("FAIL: the grid was not drawn (0x%08X)\n", uint32_t(gridDrawn));
        ++failures;
    } else {
        // The outline in the full colour, the inner lines in two thirds of it.
        const uint32_t full = 0x00FFFF;
        // 0xAB is 171, one step above the exact two thirds of 255, which is 170. The comparison is
        // exact, so this must be the value the device really writes.
        const uint32_t inner = 0x00ABAB;
        // The probes lie midway between the points 4, 12 and 20, never on a crossing, so each one
        // tests a single line: (8, 4) only the top outline, (12, 8) only the inner column.
        failures += CheckScreenPixels(rgba, width,
                                      {{8, 4, full, "top outline"},           {16, 20, full, "bottom outline"},
                                       {4, 8, full, "left outline"},          {20, 16, full, "right outline"},
                                       {12, 8, inner, "inner column line"},   {16, 12, inner, "inner row line"},
                                       {8, 8, SCREEN_BACKGROUND, "in a cell"}, {16, 16, SCREEN_BACKGROUND, "in a cell"},
                                       {2, 8, SCREEN_BACKGROUND, "left of it"}, {24, 12, SCREEN_BACKGROUND, "right of it"}},
                                      "a 2 x 2 grid draws its outline and inner lines through Grid.fxo");
    }
    return failures;
}
} // namespace

// Runs every group and returns the total number of failures, or 1 when the folder, the window
// system, the window or the device cannot be had.
int RunScreenSpaceChecks(const std::string& installFolder)
{
    RecordGraphicsThread();
    std::error_code error;
    // Taken before the folder is changed, so that it can be put back at the end.
    const std::filesystem::path previous = std::filesystem::current_path(error);
    // Effects find their includes below the working folder, as in the game.
    std::filesystem::current_path(installFolder, error);
    if (error) {
        std::printf("FAIL: the install folder %s cannot be entered\n", installFolder.c_str());
        return 1;
    }
    if (!platform::InitializeWindowSystem()) {
        std::printf("FAIL: %s\n", platform::GetWindowSystemError().c_str());
        return 1;
    }
    platform::SWindow* window =
        platform::CreateMainWindow("rendercheck", 0, 0, SCREEN_WINDOW_SIZE, SCREEN_WINDOW_SIZE, ScreenSpaceWindowProc);
    if (window == nullptr) {
        std::printf("FAIL: %s\n", platform::GetWindowSystemError().c_str());
        platform::ShutdownWindowSystem();
        return 1;
    }
    platform::ShowMainWindow(window, true);

    int failures = 0;
    {
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        AddResourceFilePath("Gfx", "*.hkb");
        CDrawManager drawManager;
        SetDrawManager(&drawManager);
        bool windowed = true;
        uint32_t samples = 0;
        HRESULT hr = drawManager.Initialize(window, 0, 0, windowed, samples);
        SmartPtr<IRenderer> renderer;
        if (SUCCEEDED(hr)) {
            renderer.Attach(drawManager.GetRenderer());
        }
        platform::IGfxDevice* device = SUCCEEDED(hr) ? drawManager.GetD3DDevice() : nullptr;
        platform::D3DPRESENT_PARAMETERS parameters;
        // The order of the tests matters: after a failed Initialize both pointers are null, so the
        // device is not asked for its parameters. No check group runs in that case.
        if (!renderer || device == nullptr || FAILED(device->GetPresentParameters(&parameters))) {
            std::printf("FAIL: the draw manager made no device (0x%08X)\n", uint32_t(hr));
            failures = 1;
        } else {
            // Started at the window's size (0 x 0 asks for it): screen space
            // takes the back buffer's.
            drawManager.SetScreenSize(int32_t(parameters.BackBufferWidth), int32_t(parameters.BackBufferHeight));
            // The image quads are given in pixels, so the screen size has to be set before this. A
            // group that fails does not stop the later ones; its count is just added.
            failures = RunScreenChecks(drawManager, *renderer, *device);
            failures += RunBackgroundChecks(drawManager, *renderer, *device);
            failures += RunBatchChecks(drawManager, *renderer, *device);
            failures += RunModelBatchChecks(drawManager, *renderer, *device);
            failures += RunLineEngineChecks(drawManager, *renderer, *device);
            failures += RunEffectChainChecks(drawManager, *renderer, *device);
            failures += RunMapEffectChecks(drawManager, *renderer, *device);
            failures += RunEffectRendererChecks(drawManager, *renderer, *device);
        }
        // The renderer reference goes before Uninitialize, while the draw manager still exists.
        // The global pointer is cleared before the local object it points to leaves scope.
        renderer.Reset();
        drawManager.Uninitialize();
        SetDrawManager(nullptr);
    }
    platform::SMessage message;
    // Empties the queue of messages that gathered during the checks while their window still
    // exists.
    while (platform::PeekMessage(message, true)) {
        platform::DispatchMessage(message);
    }
    platform::DestroyMainWindow(window);
    platform::ShutdownWindowSystem();
    std::filesystem::current_path(previous, error);
    return failures;
}
