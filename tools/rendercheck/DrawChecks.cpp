/*
 * Draws small known scenes on a 64 x 64 back buffer and compares pixels read back from it with the
 * colours they must have. RunDrawChecks makes the device and takes it through the sections in a
 * fixed order, adding up the failures that Check and the helpers return. Render states, transforms
 * and the bound texture live in the device, so a section puts back what the next ones rely on,
 * such as lighting off and the default culling. The checker texture is made midway and kept to the
 * end, because it is drawn a second time after the Reset.
 */
#include "tools/rendercheck/DrawChecks.h"

#include "platform/gfx/GfxDeviceCore.h"
#include "platform/gfx/GfxLog.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxAdapter.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// The sample positions, the triangles' corners and the divisor 32.0 in the GLSL program are
// written for 64 x 64, so a new size has to be carried into them too.
constexpr int WIDTH = 64;
constexpr int HEIGHT = 64;

// Laid out as D3DFVF_XYZRHW with D3DFVF_DIFFUSE reads it: a position already in screen pixels,
// then the colour. The size of the struct is passed as the stride, so order and padding matter.
struct SScreenVertex
{
    float x, y, z, rhw;
    platform::D3DCOLOR colour;
};

// The layout of D3DFVF_XYZRHW with D3DFVF_TEX1: a position in pixels and one pair of texture
// coordinates.
struct STexturedVertex
{
    float x, y, z, rhw;
    float u, v;
};

// The layout of D3DFVF_XYZ with D3DFVF_NORMAL. It carries no colour, so what is drawn from it
// takes its colour from the material and the light.
struct SLitVertex
{
    float x, y, z;
    float nx, ny, nz;
};

// Red, green, blue of a pixel of the back buffer, rows top first.
uint32_t ReadPixel(platform::IGfxDevice* device, int x, int y)
{
    // The whole back buffer is copied for one pixel, which is fine for a handful of samples but
    // not for a loop over the picture.
    std::vector<uint8_t> rgba;
    int32_t width = 0;
    int32_t height = 0;
    if (FAILED(device->ReadBackBuffer(rgba, width, height)) || x >= width || y >= height) {
        // Near looks at the low 24 bits alone, so this failure value counts as white there. It
        // fails a check as long as the expected colour is not white.
        return 0xFFFFFFFFu;
    }
    // Four bytes a pixel, red first, rows without padding: pixel (48, 16) of a 64 wide buffer
    // starts at (16 * 64 + 48) * 4 = 4288.
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return (uint32_t(rgba[at]) << 16) | (uint32_t(rgba[at + 1]) << 8) | rgba[at + 2];
}

// Not set back between runs, while the check that reads it wants exactly 1.
int s_FlatShadingWarnings = 0;

void CountWarnings(const char* line)
{
    // The match has to be at the very start of the line, hence the comparison of the found place
    // with the line itself.
    if (std::strstr(line, "WARNING: display device: SHADEMODE FLAT") == line) {
        ++s_FlatShadingWarnings;
    }
    // While this is the log sink the lines still have to reach the output, so each is printed
    // whether it was counted or not.
    std::printf("%s\n", line);
}

// Allows each channel to be off by 3, so that rounding does not fail a check: a diffuse of 0.5 may
// come out as 127 or 128 where 0x80 is expected. Bits above the low 24 are ignored.
bool Near(uint32_t actual, uint32_t expected)
{
    // Shifts 0, 8 and 16 pick blue, green and red in turn.
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 3) {
            return false;
        }
    }
    return true;
}

// Returns 1 for a failure and 0 for a pass, so that callers can add the results up.
int Check(const char* what, uint32_t actual, uint32_t expected)
{
    const bool good = Near(actual, expected);
    std::printf("%s: %s (0x%06X, expected 0x%06X)\n", good ? "OK" : "FAIL", what, actual, expected);
    return good ? 0 : 1;
}

// Edges are in pixels. The strip runs top left, top right, bottom left, bottom right, which is
// clockwise on screen and so survives the default culling. Texture or program are the caller's to
// set beforehand.
void DrawQuad(platform::IGfxDevice* device, float left, float top, float right, float bottom)
{
    const STexturedVertex quad[4] = {
        {left, top, 0.5f, 1.0f, 0.0f, 0.0f},
        {right, top, 0.5f, 1.0f, 1.0f, 0.0f},
        {left, bottom, 0.5f, 1.0f, 0.0f, 1.0f},
        {right, bottom, 0.5f, 1.0f, 1.0f, 1.0f},
    };
    device->SetFVF(platform::D3DFVF_XYZRHW | platform::D3DFVF_TEX1);
    device->DrawPrimitiveUP(platform::D3DPT_TRIANGLESTRIP, 2, quad, sizeof(STexturedVertex));
}

// Returns null when the texture cannot be made; otherwise the caller owns the reference. The
// managed pool matters: Direct3D restores such a texture by itself after a Reset, which the last
// texture check depends on.
platform::IGfxTexture* MakeCheckerTexture(platform::IGfxDevice* device)
{
    platform::IGfxTexture* texture = nullptr;
    if (FAILED(device->CreateTexture(2, 2, 1, 0, platform::D3DFMT_A8R8G8B8, platform::D3DPOOL_MANAGED, &texture))) {
        return nullptr;
    }
    platform::D3DLOCKED_RECT locked;
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
        uint32_t* rows = static_cast<uint32_t*>(locked.pBits);
        // Pitch counts bytes and may include padding, while rows is indexed in texels of 4 bytes.
        // A pitch of 8 gives a step of 2, so the bottom row is rows[2] and rows[3].
        const int32_t step = locked.Pitch / 4;
        // Top row red, green; bottom row blue, white.
        rows[0] = 0xFFFF0000u;
        rows[1] = 0xFF00FF00u;
        rows[step] = 0xFF0000FFu;
        rows[step + 1] = 0xFFFFFFFFu;
        texture->UnlockRect(0);
    }
    return texture;
}

// A vertex of indexed vertex blending: one weight, four palette slots.
struct SBlendVertex
{
    float x, y, z;
    // The weight of the first slot; the second slot gets the rest up to 1. So 1.0 leaves nothing
    // for the second matrix, and 0.5 shares evenly.
    float weight;
    // Takes the place of the second blend value of D3DFVF_XYZB2, which D3DFVF_LASTBETA_UBYTE4
    // declares to be four packed matrix indices.
    uint8_t slots[4];
    platform::D3DCOLOR colour;
};

platform::D3DMATRIX MoveAlongX(float x)
{
    platform::D3DMATRIX matrix = platform::MakeIdentityMatrix();
    // Direct3D multiplies row vectors from the left, so a translation sits in the fourth row.
    matrix.m[3][0] = x;
    return matrix;
}

// Indexed vertex blending by the built-in program: the vertices pick their
// world matrices from the palette by their slots. The top quad, drawn on
// the left half, is moved wholly by matrix 7 to the right half; the bottom
// one is pulled half by matrix 3 (one to the left) and half by matrix 7
// (one to the right), and stays in the middle.
int CheckIndexedVertexBlending(platform::IGfxDevice* device)
{
    const platform::D3DMATRIX left = MoveAlongX(-1.0f);
    const platform::D3DMATRIX right = MoveAlongX(1.0f);
    device->SetTransform(platform::D3DTS_WORLDMATRIX(3), &left);
    device->SetTransform(platform::D3DTS_WORLDMATRIX(7), &right);
    // One stored weight means two matrices a vertex, the second weight being worked out from the
    // first.
    device->SetRenderState(platform::D3DRS_VERTEXBLEND, platform::D3DVBF_1WEIGHTS);
    device->SetRenderState(platform::D3DRS_INDEXEDVERTEXBLENDENABLE, 1);
    // Without culling the outcome rests on the matrices and not on the winding of the quads.
    device->SetRenderState(platform::D3DRS_CULLMODE, platform::D3DCULL_NONE);
    device->Clear(0, nullptr, platform::D3DCLEAR_TARGET | platform::D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    // The vertices have a colour and no normal, so lighting must already be off when this runs.
    device->SetFVF(platform::D3DFVF_XYZB2 | platform::D3DFVF_LASTBETA_UBYTE4 | platform::D3DFVF_DIFFUSE);
    const uint32_t red = 0xFFFF0000u;
    const uint32_t green = 0xFF00FF00u;
    // Here x runs from -1 to 0. Matrix 7 adds 1, giving 0 to 1, which is columns 32 to 64 in the
    // top half: (48, 16) turns red and (16, 16) stays black.
    const SBlendVertex moved[4] = {{-1, 1, 0.5f, 1.0f, {7, 0, 0, 0}, red}, {0, 1, 0.5f, 1.0f, {7, 0, 0, 0}, red},
                                   {-1, 0, 0.5f, 1.0f, {7, 0, 0, 0}, red}, {0, 0, 0.5f, 1.0f, {7, 0, 0, 0}, red}};
    // Half of (x - 1) plus half of (x + 1) is x again, so the quad stays at -0.5 to 0.5, columns
    // 16 to 48 of the bottom half.
    const SBlendVertex pulled[4] = {{-0.5f, 0, 0.5f, 0.5f, {3, 7, 0, 0}, green},
                                    {0.5f, 0, 0.5f, 0.5f, {3, 7, 0, 0}, green},
                                    {-0.5f, -1, 0.5f, 0.5f, {3, 7, 0, 0}, green},
                                    {0.5f, -1, 0.5f, 0.5f, {3, 7, 0, 0}, green}};
    device->DrawPrimitiveUP(platform::D3DPT_TRIANGLESTRIP, 2, moved, sizeof(SBlendVertex));
    device->DrawPrimitiveUP(platform::D3DPT_TRIANGLESTRIP, 2, pulled, sizeof(SBlendVertex));
    device->EndScene();
    int failures = Check("indexed blending: a quad moved by its palette matrix", ReadPixel(device, 48, 16), 0xFF0000);
    failures += Check("indexed blending: nothing left where it was drawn", ReadPixel(device, 16, 16), 0x000000);
    failures += Check("indexed blending: a quad held between two matrices", ReadPixel(device, 32, 48), 0x00FF00);
    // Were matrix 3 to act alone, the quad would reach from -1.5 to -0.5, which covers columns 0
    // to 16, and column 4 would be green.
    failures += Check("indexed blending: the held quad kept its width", ReadPixel(device, 4, 48), 0x000000);
    // Blending, culling and both palette entries go back to their plain values, because the draws
    // that follow share this device.
    device->SetRenderState(platform::D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
    device->SetRenderState(platform::D3DRS_VERTEXBLEND, platform::D3DVBF_DISABLE);
    device->SetRenderState(platform::D3DRS_CULLMODE, platform::D3DCULL_CCW);
    const platform::D3DMATRIX identity = platform::MakeIdentityMatrix();
    device->SetTransform(platform::D3DTS_WORLDMATRIX(3), &identity);
    device->SetTransform(platform::D3DTS_WORLDMATRIX(7), &identity);
    return failures;
}

// The display's gamma ramp reaches the window system, which hands it back
// (a window system without gamma control skips the check).
int CheckGammaRamp(platform::IGfxDevice* device, platform::SWindow* window)
{
    platform::D3DGAMMARAMP ramp;
    for (uint32_t level = 0; level < 256; ++level) {
        // Each channel has its own slope, so swapped channels show up: red 100 is 20000, green 200
        // is 36000 and blue 255 is 40800. The largest product, 255 * 200 = 51000, still fits 16
        // bits.
        ramp.red[level] = uint16_t(level * 200);
        ramp.green[level] = uint16_t(level * 180);
        ramp.blue[level] = uint16_t(level * 160);
    }
    uint16_t red[256];
    uint16_t green[256];
    uint16_t blue[256];
    // This first read just finds out whether the window system has gamma control; the values it
    // fetches are overwritten by the read after the ramp is set.
    if (!platform::GetWindowGammaRamp(window, red, green, blue)) {
        std::printf("OK: gamma ramp check skipped: the window system has no gamma control\n");
        return 0;
    }
    device->SetGammaRamp(0, 0, &ramp);
    const bool read = platform::GetWindowGammaRamp(window, red, green, blue);
    // One entry a channel is compared. A failed second read fails the check as well, before stale
    // values from the first could be looked at.
    const bool same = read && red[100] == ramp.red[100] && green[200] == ramp.green[200] && blue[255] == ramp.blue[255];
    std::printf("%s: the gamma ramp reaches the display (red 100: %u, expected %u)\n", same ? "OK" : "FAIL",
                unsigned(red[100]), unsigned(ramp.red[100]));
    // The desktop's own ramp back: a straight line.
    for (uint32_t level = 0; level < 256; ++level) {
        // 255 * 257 = 65535, so the line runs from 0 to the full 16-bit range.
        ramp.red[level] = ramp.green[level] = ramp.blue[level] = uint16_t(level * 257);
    }
    device->SetGammaRamp(0, 0, &ramp);
    return same ? 0 : 1;
}

// Draws the checker over the whole back buffer with the texture bound just for this quad, and
// returns how many of its three corner samples failed.
int DrawTexturedQuad(platform::IGfxDevice* device, platform::IGfxTexture* texture, const char* when)
{
    device->Clear(0, nullptr, platform::D3DCLEAR_TARGET | platform::D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    device->SetTexture(0, texture);
    DrawQuad(device, 0.0f, 0.0f, float(WIDTH), float(HEIGHT));
    device->SetTexture(0, nullptr);
    device->EndScene();
    std::printf("(%s)\n", when);
    // Each of the 2 x 2 texels covers 32 pixels, so a sample 4 pixels in from a corner lies well
    // inside its texel. The white corner is not sampled; there ReadPixel's failure value would
    // pass as a match.
    int failures = Check("texture's top-left texel at the top left", ReadPixel(device, 4, 4), 0xFF0000);
    failures += Check("texture's top-right texel at the top right", ReadPixel(device, WIDTH - 4, 4), 0x00FF00);
    failures += Check("texture's bottom-left texel at the bottom left", ReadPixel(device, 4, HEIGHT - 4), 0x0000FF);
    return failures;
}
} // namespace

int RunDrawChecks(platform::SWindow* window)
{
    platform::IGfxAdapter* adapter = platform::CreateGfxAdapter();
    platform::D3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = WIDTH;
    parameters.BackBufferHeight = HEIGHT;
    // The clears below include D3DCLEAR_ZBUFFER, which Direct3D refuses when no depth buffer is
    // bound.
    parameters.EnableAutoDepthStencil = 1;
    parameters.AutoDepthStencilFormat = platform::D3DFMT_D24S8;
    parameters.hDeviceWindow = window;
    platform::IGfxDevice* device = nullptr;
    const HRESULT created = adapter->CreateDevice(0, platform::D3DDEVTYPE_HAL, window,
                                                  platform::D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                                  &device);
    // Without a device no check can run, so this counts as one failure. The adapter is released
    // here because the releases at the end are not reached.
    if (FAILED(created)) {
        std::printf("FAIL: device from the adapter: %s\n", platform::GetGfxResultName(created));
        adapter->Release();
        return 1;
    }
    int failures = 0;

    // Winding: clockwise on screen is the front face; the default culls the other.
    device->Clear(0, nullptr, platform::D3DCLEAR_TARGET | platform::D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(platform::D3DRS_LIGHTING, 0);
    device->SetFVF(platform::D3DFVF_XYZRHW | platform::D3DFVF_DIFFUSE);
    // The two triangles share the diagonal from top right to bottom left: this one covers the
    // upper left with (8, 8), the other the lower right with (56, 56).
    const SScreenVertex clockwise[3] = {{0, 0, 0.5f, 1, 0xFFFF0000u}, {64, 0, 0.5f, 1, 0xFFFF0000u},
                                        {0, 64, 0.5f, 1, 0xFFFF0000u}};
    const SScreenVertex counter[3] = {{64, 64, 0.5f, 1, 0xFF00FF00u}, {64, 0, 0.5f, 1, 0xFF00FF00u},
                                      {0, 64, 0.5f, 1, 0xFF00FF00u}};
    device->DrawPrimitiveUP(platform::D3DPT_TRIANGLELIST, 1, clockwise, sizeof(SScreenVertex));
    device->DrawPrimitiveUP(platform::D3DPT_TRIANGLELIST, 1, counter, sizeof(SScreenVertex));
    device->EndScene();
    failures += Check("clockwise triangle drawn", ReadPixel(device, 8, 8), 0xFF0000);
    failures += Check("counter-clockwise triangle culled", ReadPixel(device, 56, 56), 0x202020);

    // Lighting: a directional light straight at a quad facing the camera.
    device->Clear(0, nullptr, platform::D3DCLEAR_TARGET | platform::D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(platform::D3DRS_LIGHTING, 1);
    platform::D3DLIGHT9 light;
    light.Type = platform::D3DLIGHT_DIRECTIONAL;
    light.Diffuse = platform::D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    // The direction the light travels, away from the viewer. The normals point back along -z, so
    // the angle factor is 1 and the diffuse colour arrives undimmed: 0, 0.5, 1 becomes 0x0080FF.
    light.Direction = platform::D3DVECTOR{0.0f, 0.0f, 1.0f};
    device->SetLight(0, &light);
    device->LightEnable(0, 1);
    platform::D3DMATERIAL9 material;
    material.Diffuse = platform::D3DCOLORVALUE{0.0f, 0.5f, 1.0f, 1.0f};
    device->SetMaterial(&material);
    const SLitVertex lit[4] = {{-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}, {-1, -1, 0.5f, 0, 0, -1},
                               {1, -1, 0.5f, 0, 0, -1}};
    device->SetFVF(platform::D3DFVF_XYZ | platform::D3DFVF_NORMAL);
    device->DrawPrimitiveUP(platform::D3DPT_TRIANGLESTRIP, 2, lit, sizeof(SLitVertex));
    device->EndScene();
    failures += Check("lit quad takes the material's diffuse colour", ReadPixel(device, 32, 32), 0x0080FF);
    // Light 0 stays enabled, so this switch is what keeps it off the blended quads, which have no
    // normals.
    device->SetRenderState(platform::D3DRS_LIGHTING, 0);

    failures += CheckIndexedVertexBlending(device);
    failures += CheckGammaRamp(device, window);

    // Textures: rows top first, as locked.
    platform::IGfxTexture* texture = MakeCheckerTexture(device);
    failures += DrawTexturedQuad(device, texture, "before a loss");

    // A GLSL program in place of the built-in one.
    const char* vertex = "#version 450 core\nin vec4 a_Position;\nvoid main() {\n"
                         "    vec2 ndc = vec2(a_Position.x / 32.0 - 1.0, 1.0 - a_Position.y / 32.0);\n"
                         "    gl_Position = vec4(ndc, 0.5, 1.0);\n}\n";
    const char* fragment = "#version 450 core\nuniform vec4 u_Colour;\nout vec4 o_Colour;\n"
                           "void main() { o_Colour = u_Colour; }\n";
    platform::IGfxProgram* program = nullptr;
    std::string errors;
    if (FAILED(device->CreateProgram(vertex, fragment, &program, &errors))) {
        std::printf("FAIL: program: %s\n", errors.c_str());
        // A program that does not build costs one failure, and the sections after it still run.
        ++failures;
    } else {
        const float colour[4] = {1.0f, 1.0f, 0.0f, 1.0f};
        program->SetFloatsByName("u_Colour", colour, 4);
        device->Clear(0, nullptr, platform::D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        device->SetProgram(program);
        DrawQuad(device, 0.0f, 0.0f, float(WIDTH), float(HEIGHT));
        // Back to the built-in program before this one is released, as the draws after it expect
        // the built-in one.
        device->SetProgram(nullptr);
        device->EndScene();
        failures += Check("program's uniform colour", ReadPixel(device, 32, 32), 0xFFFF00);
        program->Release();
    }

    // A DXT1 texture of one red block goes up compressed and draws red.
    platform::IGfxTexture* dxt = nullptr;
    if (FAILED(device->CreateTexture(4, 4, 1, 0, platform::D3DFMT_DXT1, platform::D3DPOOL_MANAGED, &dxt))) {
        std::printf("FAIL: DXT1 texture not made\n");
        ++failures;
    } else {
        platform::D3DLOCKED_RECT locked;
        if (SUCCEEDED(dxt->LockRect(0, &locked, nullptr, 0))) {
            const uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};   // both ends pure red
            // A 4 x 4 DXT1 level is a single block of 8 bytes, so one copy fills it and the pitch
            // plays no part.
            std::memcpy(locked.pBits, block, sizeof(block));
            dxt->UnlockRect(0);
        }
        device->Clear(0, nullptr, platform::D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        device->SetTexture(0, dxt);
        DrawQuad(device, 0.0f, 0.0f, float(WIDTH), float(HEIGHT));
        device->SetTexture(0, nullptr);
        device->EndScene();
        failures += Check("DXT1 block decoded by the driver", ReadPixel(device, 32, 32), 0xFF0000);
        dxt->Release();
    }

    // A state GL lacks is reported once, however often it is drawn with.
    platform::SetGfxLogSink(CountWarnings);
    device->SetRenderState(platform::D3DRS_SHADEMODE, platform::D3DSHADE_FLAT);
    device->BeginScene();
    DrawQuad(device, 0.0f, 0.0f, 8.0f, 8.0f);
    // The second draw is the point: a warning for each draw would bring the count to 2, and a
    // missing one would leave it at 0.
    DrawQuad(device, 0.0f, 0.0f, 8.0f, 8.0f);
    device->EndScene();
    device->SetRenderState(platform::D3DRS_SHADEMODE, platform::D3DSHADE_GOURAUD);
    platform::SetGfxLogSink(nullptr);
    const bool once = s_FlatShadingWarnings == 1;
    std::printf("%s: flat shading warned about once (%d lines)\n", once ? "OK" : "FAIL", s_FlatShadingWarnings);
    failures += once ? 0 : 1;

    // The hardware cursor takes a small A8R8G8B8 image and refuses a large one.
    platform::IGfxSurface* cursor = nullptr;
    platform::IGfxSurface* large = nullptr;
    // The results are not looked at; a surface that was not made stays null, and the tests below
    // turn that into a failure.
    device->CreateOffscreenPlainSurface(16, 16, platform::D3DFMT_A8R8G8B8, platform::D3DPOOL_SYSTEMMEM, &cursor);
    device->CreateOffscreenPlainSurface(64, 64, platform::D3DFMT_A8R8G8B8, platform::D3DPOOL_SYSTEMMEM, &large);
    if (cursor != nullptr) {
        platform::D3DLOCKED_RECT locked;
        if (SUCCEEDED(cursor->LockRect(&locked, nullptr, 0))) {
            for (int32_t row = 0; row < 16; ++row) {
                // Rows are stepped in bytes by the pitch, which may be larger than the 64 bytes of
                // 16 texels.
                uint32_t* texels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch);
                std::fill(texels, texels + 16, 0xFF336699u);
            }
            cursor->UnlockRect();
        }
    }
    const bool cursorTaken = cursor != nullptr && SUCCEEDED(device->SetCursorProperties(1, 1, cursor));
    // Just this one result passes; a refusal for another reason counts as a failure.
    const bool largeRefused = large != nullptr && device->SetCursorProperties(0, 0, large) == platform::D3DERR_INVALIDCALL;
    std::printf("%s: cursor image taken, a 64 x 64 one refused\n", cursorTaken && largeRefused ? "OK" : "FAIL");
    failures += cursorTaken && largeRefused ? 0 : 1;
    // The device keeps the pixels it was given, window system cursor or not.
    const auto* core = dynamic_cast<const platform::CGfxDeviceCore*>(device);
    // The cast gives null when the device is not built on CGfxDeviceCore, and the check then fails
    // instead of reading through it.
    const platform::SGfxCursorImage* shown = core != nullptr ? &core->GetCursorImage() : nullptr;
    // The texel 0xFF336699 lies in memory lowest byte first, so blue 0x99 comes before green 0x66
    // and red 0x33.
    const bool pixelsKept = shown != nullptr && shown->width == 16 && shown->argb.size() == 16 * 16 * 4 &&
                            shown->argb[0] == 0x99 && shown->argb[1] == 0x66 && shown->argb[2] == 0x33;
    std::printf("%s: cursor pixels kept by the device\n", pixelsKept ? "OK" : "FAIL");
    failures += pixelsKept ? 0 : 1;
    for (platform::IGfxSurface* surface : {cursor, large}) {
        if (surface != nullptr) {
            surface->Release();
        }
    }

    // A copy into a dynamic texture's level lands in the memory copy its
    // locks read (and its next upload sends), not only on the GPU.
    platform::IGfxSurface* filled = nullptr;
    platform::IGfxTexture* dynamic = nullptr;
    device->CreateRenderTarget(8, 8, platform::D3DFMT_A8R8G8B8, platform::D3DMULTISAMPLE_NONE, 0, 0, &filled);
    device->CreateTexture(8, 8, 1, platform::D3DUSAGE_DYNAMIC, platform::D3DFMT_A8R8G8B8, platform::D3DPOOL_DEFAULT,
                          &dynamic);
    platform::IGfxSurface* level = nullptr;
    if (dynamic != nullptr) {
        dynamic->GetSurfaceLevel(0, &level);
    }
    // Stays 0 if a step below fails, which does not match the expected colour, so the one Check
    // covers the whole sequence.
    uint32_t copied = 0;
    if (filled != nullptr && level != nullptr && SUCCEEDED(device->ColorFill(filled, nullptr, 0xFF10C040u)) &&
        SUCCEEDED(device->StretchRect(filled, nullptr, level, nullptr, platform::D3DTEXF_NONE))) {
        platform::D3DLOCKED_RECT locked;
        if (SUCCEEDED(dynamic->LockRect(0, &locked, nullptr, platform::D3DLOCK_READONLY))) {
            // With a pitch of 32 bytes, texel 9 is the second of the second row. The mask drops
            // alpha, leaving 0x10C040 of the fill colour.
            copied = static_cast<const uint32_t*>(locked.pBits)[9] & 0xFFFFFFu;
            dynamic->UnlockRect(0);
        }
    }
    failures += Check("a copy into a dynamic texture reaches its lock", copied, 0x10C040);
    for (platform::IGfxSurface* surface : {filled, level}) {
        if (surface != nullptr) {
            surface->Release();
        }
    }
    // Direct3D fails a Reset while resources of the default pool are still held, so this texture,
    // its level and the render target are let go before the loss below.
    if (dynamic != nullptr) {
        dynamic->Release();
    }

    // Loss: the managed texture is drawn again after the Reset.
    device->SimulateDeviceLoss(true);
    // The loss is ended again at once, so that the Reset finds a device that can be brought back.
    device->SimulateDeviceLoss(false);
    platform::D3DPRESENT_PARAMETERS again;
    // The device's own parameters are handed back, so the back buffer keeps its size and the
    // sample positions stay valid.
    device->GetPresentParameters(&again);
    const HRESULT reset = device->Reset(&again);
    std::printf("%s: Reset after a loss (%s)\n", SUCCEEDED(reset) ? "OK" : "FAIL", platform::GetGfxResultName(reset));
    failures += FAILED(reset) ? 1 : 0;
    // A Reset returns render states to their defaults, and in Direct3D lighting is on by default.
    device->SetRenderState(platform::D3DRS_LIGHTING, 0);
    // The texels are not written again here: the right colours prove that the managed copy was
    // restored.
    failures += DrawTexturedQuad(device, texture, "after the Reset");
    if (texture != nullptr) {
        texture->Release();
    }
    // Comes after the last ReadPixel, as the contents of a back buffer cannot be counted on once
    // it is presented.
    device->Present();
    device->Release();
    adapter->Release();
    return failures;
}
