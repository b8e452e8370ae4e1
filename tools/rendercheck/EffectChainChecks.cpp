/*
 * Draws four frames through the effect-script engine, with Blur and Sepia off, one at a time and
 * together, and judges the pixels of each. The bottom effect is built from the text held here,
 * while the other two come from the resource manager. RunEffectChainChecks loads the three once,
 * then DrawChain switches them for each frame and stores its back buffer in an SChainPicture. The
 * pixel checks come last and are skipped when a frame failed, so they can index the pictures
 * without testing their size.
 */
#include "tools/rendercheck/EffectChainChecks.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffectFactory.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "platform/gfx/IGfxDevice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Sorts before "Blur" and "Sepia", so it is the bottom of every chain and
// draws where the scene would be drawn.
const char* const CHAIN_PICTURE_NAME = "APicture";
// The scripts lead from one name to the next: the global one picks technique Picture, which runs
// pass p0, which draws the buffer. Renaming one of them means changing the script that calls it.
// The fragment program splits at a texture coordinate of 0.5, black to the left and white to the
// right.
const char* const CHAIN_PICTURE_EFFECT = R"(<?xml version="1.0"?>
<Effect creator="rendercheck">
  <Parameter name="Global" type="float" semantic="STANDARDSGLOBAL" value="0.8">
    <Annotation name="ScriptClass" type="string" value="scene"/>
    <Annotation name="Script" type="string" value="Technique=Picture;"/>
  </Parameter>
  <Shader name="QuadVertex" stage="vertex"><![CDATA[#version 450 core
in vec4 a_Position;
in vec4 a_TexCoord0;
out vec2 v_TexCoord;
void main()
{
    gl_Position = vec4(a_Position.xyz, 1.0);
    v_TexCoord = a_TexCoord0.xy;
}
]]></Shader>
  <Shader name="HalvesFragment" stage="fragment"><![CDATA[#version 450 core
in vec2 v_TexCoord;
out vec4 o_Colour;
void main()
{
    o_Colour = v_TexCoord.x < 0.5 ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(1.0);
}
]]></Shader>
  <Technique name="Picture">
    <Annotation name="Script" type="string" value="Pass=p0;"/>
    <Pass name="p0">
      <Annotation name="Script" type="string" value="Draw=Buffer;"/>
      <Program vertex="QuadVertex" fragment="HalvesFragment"/>
      <RenderState name="ZENABLE" value="0"/>
      <RenderState name="CULLMODE" value="1"/>
      <RenderState name="ALPHABLENDENABLE" value="false"/>
    </Pass>
  </Technique>
</Effect>
)";

struct SChainPicture
{
    std::vector<uint8_t> rgba;
    int32_t width = 0;
    int32_t height = 0;

    // Has no bounds check, so the picture must hold pixels and x and y must lie inside it.
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// An aid for looking at the result: when the image cannot be created nothing is written, and no
// check fails for it.
void WriteChainPicture(const SChainPicture& picture, const std::string& path)
{
    CImage image;
    if (FAILED(image.Create(platform::D3DRTYPE_TEXTURE, platform::D3DFMT_A8R8G8B8, uint32_t(picture.width),
                            uint32_t(picture.height), 1, 1))) {
        return;
    }
    SImageLevel level = image.GetLevel(0, 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* from = picture.At(x, y);
            uint8_t* to = level.data + size_t(y) * level.rowPitch + size_t(x) * 4;
            // A8R8G8B8 lies in memory as blue, green, red, alpha, so red and blue change places on
            // the way. Alpha is set to 255 so that the file shows opaque whatever the back buffer
            // held.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 255;
        }
    }
    WriteImageToFile(path.c_str(), image, IMAGE_FILE_PNG);
}

// Returns an empty pointer when the effect cannot be had, which the caller reports under the
// effect's name.
SmartPtr<CEffectWrapper> LoadChainEffect(CDrawManager& drawManager, platform::IGfxDevice& device, const char* name)
{
    SmartPtr<CEffectWrapper> wrapper;
    if (std::strcmp(name, CHAIN_PICTURE_NAME) == 0) {
        IGFXEffect* effect = nullptr;
        if (FAILED(CreateGFXEffectFromText(&device, &effect, CHAIN_PICTURE_EFFECT, std::strlen(CHAIN_PICTURE_EFFECT),
                                           "EffectChainPicture.fx", nullptr, 0))) {
            return wrapper;
        }
        wrapper = SmartPtr<CEffectWrapper>(new CEffectWrapper());
        wrapper->SetName("EffectChainPicture.fx");
        wrapper->SetEffect(effect);
        // Gives up the reference from the creation; from here on the wrapper is what holds the
        // effect.
        effect->Release();
        return wrapper;
    }
    (void)drawManager;
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources != nullptr) {
        // For "Blur" this makes Gfx\fx\fxo\Blur.fxo.
        const std::string path = std::string("Gfx\\fx\\fxo\\") + name + ".fxo";
        wrapper.Attach(resources->GetEffect(path.c_str(), true, false));
    }
    return wrapper;
}

// One frame of the chain with the effects given switched on.
int DrawChain(IRenderer& renderer, platform::IGfxDevice& device, CDXSASEngine& engine, CDrawManagerNode* node,
              CScene& scene, bool blur, bool sepia, SChainPicture& picture)
{
    // Both switches are set for every frame, so nothing carries over from the frame before. The
    // picture effect is left on throughout.
    engine.EnableEffectNow("Blur", blur ? 1 : 0);
    engine.EnableEffectNow("Sepia", sepia ? 1 : 0);
    renderer.BeginFrame();
    renderer.BeginScene();
    const int ran = engine.Execute(node, &scene);
    renderer.EndScene();
    // Read after the scene has ended and before Present, while the finished frame is still in the
    // back buffer.
    const HRESULT read = device.ReadBackBuffer(picture.rgba, picture.width, picture.height);
    renderer.Present(nullptr, nullptr, nullptr, nullptr);
    // Returns 1 for success, the opposite of ReportChainCheck. The minimum of 128 leaves room for
    // the fixed distances from the edge and the sides that the pixel checks use.
    return ran == 1 && SUCCEEDED(read) && picture.width >= 128 && picture.height >= 128 ? 1 : 0;
}

// The verdict is the caller's; the pixel is printed to show what was found there. Returns 1 for a
// failure, to be added up.
int ReportChainCheck(bool passed, const char* what, const SChainPicture& picture, int x, int y)
{
    const uint8_t* pixel = picture.At(x, y);
    std::printf("%s: effect chain: %s (pixel %d,%d is %u %u %u)\n", passed ? "OK" : "FAIL", what, x, y,
                unsigned(pixel[0]), unsigned(pixel[1]), unsigned(pixel[2]));
    return passed ? 0 : 1;
}

bool IsWarm(const uint8_t* pixel)
{
    // Both comparisons are strict, so a grey, black or white pixel is not warm.
    return pixel[0] > pixel[1] && pixel[1] > pixel[2];
}
} // namespace

int RunEffectChainChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device)
{
    platform::D3DPRESENT_PARAMETERS parameters;
    if (FAILED(device.GetPresentParameters(&parameters))) {
        std::printf("FAIL: effect chain: no back buffer\n");
        return 1;
    }
    SmartPtr<CDXSASEngine> engine;
    engine.Attach(CreateDXSASEngine());
    GFXViewport viewport;
    viewport.width = parameters.BackBufferWidth;
    viewport.height = parameters.BackBufferHeight;
    if (!engine || FAILED(engine->Init(viewport))) {
        std::printf("FAIL: effect chain: the engine did not start\n");
        return 1;
    }
    for (const char* name : {CHAIN_PICTURE_NAME, "Blur", "Sepia"}) {
        SmartPtr<CEffectWrapper> wrapper = LoadChainEffect(drawManager, device, name);
        if (!wrapper || FAILED(engine->AddEffectNow(wrapper.Get(), name, 1))) {
            std::printf("FAIL: effect chain: %s did not load\n", name);
            // Effects added before the failing one are cleared out before leaving.
            engine->Clear(0);
            return 1;
        }
    }
    std::unique_ptr<CScene> scene(CreateScene());
    CDrawManagerNode* node = TakeNode();

    struct SChainRun
    {
        // Serves as the label in the output and as the end of the PNG file's name.
        const char* name;
        bool blur;
        bool sepia;
        SChainPicture picture;
    };
    // The pixel checks fetch these pictures by index, so the order must stay as it is.
    SChainRun runs[] = {{"none", false, false, {}}, {"blur", true, false, {}}, {"sepia", false, true, {}},
                        {"both", true, true, {}}};
    int failures = 0;
    const char* prefix = std::getenv("SUNDERMOOR_EFFECTCHECK_PNG");
    for (SChainRun& run : runs) {
        if (!DrawChain(renderer, device, *engine, node, *scene, run.blur, run.sepia, run.picture)) {
            std::printf("FAIL: effect chain: the %s chain did not draw\n", run.name);
            ++failures;
            // Drops a picture that may be partly filled or too small; the failure count then keeps
            // the checks from touching it.
            run.picture = SChainPicture();
        } else if (prefix != nullptr) {
            WriteChainPicture(run.picture, std::string(prefix) + run.name + ".png");
        }
    }
    if (node != nullptr) {
        node->Release();
    }
    engine->Clear(0);
    // Past this point the four pictures are known to be read back and at least 128 pixels each
    // way.
    if (failures != 0) {
        return failures;
    }

    const SChainPicture& none = runs[0].picture;
    const SChainPicture& blur = runs[1].picture;
    const SChainPicture& sepia = runs[2].picture;
    const SChainPicture& both = runs[3].picture;
    // At 800 x 600 the samples lie on row 300: the edge at column 400, the dark one at 200 and the
    // light one at 600.
    const int middle = none.height / 2;
    const int edge = none.width / 2;
    const int dark = none.width / 4;
    const int light = none.width - none.width / 4;

    // The edge must be hard: at a width of 800, column 399 has its centre just below 0.5 and is 0,
    // while column 400 is just above and is 255.
    failures += ReportChainCheck(none.At(dark, middle)[0] == 0 && none.At(light, middle)[0] == 255 &&
                                     none.At(edge - 1, middle)[1] == 0 && none.At(edge, middle)[1] == 255,
                                 "the picture alone comes through untouched", none, edge, middle);
    bool soft = true;
    // Six pixels, three on each side of the edge, must all be grey. Without Blur they would be 0
    // or 255 and fail at once.
    for (int x = edge - 3; x <= edge + 2; ++x) {
        const uint8_t value = blur.At(x, middle)[1];
        soft = soft && value > 10 && value < 245;
    }
    // Four pixels in from either side the blur must not have reached, so black and white are still
    // nearly pure.
    soft = soft && blur.At(4, middle)[1] < 10 && blur.At(blur.width - 5, middle)[1] > 245;
    failures += ReportChainCheck(soft, "Blur softens the edge and keeps the far sides", blur, edge, middle);
    const uint8_t* warmLight = sepia.At(light, middle);
    const uint8_t* warmDark = sepia.At(dark, middle);
    // The dark half has to be warm too, so plain black fails: a slight tint is needed there, with
    // red kept below 80.
    failures += ReportChainCheck(IsWarm(warmLight) && warmLight[0] > 240 && warmLight[2] < 200 && IsWarm(warmDark) &&
                                     warmDark[0] < 80,
                                 "Sepia warms the light and the dark half", sepia, light, middle);
    const uint8_t* mixed = both.At(edge, middle);
    // Red between 40 and 240 at the edge shows that Blur ran, and the order of the channels shows
    // that Sepia did. The light side has to be tinted as well.
    failures += ReportChainCheck(IsWarm(mixed) && mixed[0] > 40 && mixed[0] < 240 && IsWarm(both.At(light, middle)),
                                 "Blur then Sepia: a soft, warm edge", both, edge, middle);
    return failures;
}
