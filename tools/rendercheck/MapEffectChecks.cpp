/*
 * Six post-processing effects are loaded into one effect engine, and a series of frames is drawn
 * through them over simple synthetic pictures, then compared pixel by pixel. MakeRuns describes
 * the frames, DrawRun switches effects and values, draws and reads back each one, and CheckRuns
 * compares the stored pictures with each other and with computed colours once they are all drawn.
 * CMapCheckNode supplies the contents, choosing its picture by the mode that the effects' scripts
 * set through SetCheckRenderMode. Engine, node and scene are shared by the runs, so DrawRun puts
 * changed values back afterwards, and the order of the runs matters because the scene's clock only
 * moves forward.
 */
#include "tools/rendercheck/MapEffectChecks.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffectFactory.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "platform/gfx/IGfxDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The effects as the world map view adds them: its name, the file.
struct SMapEffect
{
    // The key under which the effect is added to the engine, and by which runs and UI values refer
    // to it. Names are compared exactly, so a run that misspells one leaves that effect switched
    // off without a message.
    const char* name;
    const char* file;
};
const SMapEffect MAP_EFFECTS[] = {
    {"Blur", "gfx/fx/fxo/post_radialblur.fxo"},
    {"Bloom", "gfx/fx/fxo/post_bloom.fxo"},
    {"HDRLighting", "gfx/fx/fxo/post_hdr.fxo"},
    {"camera_shake", "gfx/fx/fxo/post_camerashake.fxo"},
    {"Post Sepia", "gfx/fx/fxo/post_sepia.fxo"},
    {"edgedetect", "gfx/fx/fxo/QuillaneMap_EdgeDetect.fxo"},
};

// The modes the node knows, by the pass names the scripts give.
const char* const MODE_NAMES[] = {"scene", "map_and_icons", "terrain_edgedetect", "render_outline",
                                  "render_text_and_units"};
// Must agree with MODE_NAMES and with the passes of the Modes technique: an index into the names
// is used unchanged as the pass number.
constexpr int MODE_COUNT = 5;

// What the node draws in each mode, one pass a mode in mode order. The
// scene: a white square (texels 40 .. 87 of 128) on black over a grey band
// (rows 104 on). The map: an even parchment. The land mask: a white disc of
// radius 32 about (64, 48) and, in the band, a ramp from black to white over
// texels 56 .. 64. The units: a red square over texels 4 .. 19, nothing
// else. Coordinates are fractions of the target, (0, 0) at the top left.
const char* const MAP_PICTURE_EFFECT = R"(<?xml version="1.0"?>
<Effect creator="rendercheck">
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
  <Shader name="SceneFragment" stage="fragment"><![CDATA[#version 450 core
in vec2 v_TexCoord;
out vec4 o_Colour;
void main()
{
    vec2 uv = v_TexCoord;
    bool square = all(greaterThanEqual(uv, vec2(0.3125))) && all(lessThan(uv, vec2(0.6875)));
    o_Colour = square ? vec4(1.0) : uv.y >= 0.8125 ? vec4(0.4, 0.4, 0.4, 1.0) : vec4(0.0, 0.0, 0.0, 1.0);
}
]]></Shader>
  <Shader name="MapFragment" stage="fragment"><![CDATA[#version 450 core
out vec4 o_Colour;
void main()
{
    o_Colour = vec4(0.85, 0.75, 0.55, 1.0);
}
]]></Shader>
  <Shader name="MaskFragment" stage="fragment"><![CDATA[#version 450 core
in vec2 v_TexCoord;
out vec4 o_Colour;
void main()
{
    vec2 uv = v_TexCoord;
    float land = uv.y >= 0.8125 ? clamp((uv.x - 0.4375) / 0.0625, 0.0, 1.0)
                                : (length(uv - vec2(0.5, 0.375)) < 0.25 ? 1.0 : 0.0);
    o_Colour = vec4(vec3(land), 1.0);
}
]]></Shader>
  <Shader name="NothingFragment" stage="fragment"><![CDATA[#version 450 core
out vec4 o_Colour;
void main()
{
    discard;
}
]]></Shader>
  <Shader name="UnitsFragment" stage="fragment"><![CDATA[#version 450 core
in vec2 v_TexCoord;
out vec4 o_Colour;
void main()
{
    if (any(lessThan(v_TexCoord, vec2(0.03125))) || any(greaterThanEqual(v_TexCoord, vec2(0.15625)))) {
        discard;
    }
    o_Colour = vec4(1.0, 0.0, 0.0, 1.0);
}
]]></Shader>
  <Technique name="Modes">
    <Pass name="scene">
      <Program vertex="QuadVertex" fragment="SceneFragment"/>
      <RenderState name="ZENABLE" value="0"/>
      <RenderState name="CULLMODE" value="1"/>
      <RenderState name="ALPHABLENDENABLE" value="false"/>
    </Pass>
    <Pass name="map_and_icons">
      <Program vertex="QuadVertex" fragment="MapFragment"/>
      <RenderState name="ZENABLE" value="0"/>
      <RenderState name="CULLMODE" value="1"/>
      <RenderState name="ALPHABLENDENABLE" value="false"/>
    </Pass>
    <Pass name="terrain_edgedetect">
      <Program vertex="QuadVertex" fragment="MaskFragment"/>
      <RenderState name="ZENABLE" value="0"/>
      <RenderState name="CULLMODE" value="1"/>
      <RenderState name="ALPHABLENDENABLE" value="false"/>
    </Pass>
    <Pass name="render_outline">
      <Program vertex="QuadVertex" fragment="NothingFragment"/>
      <RenderState name="ZENABLE" value="0"/>
      <RenderState name="CULLMODE" value="1"/>
    </Pass>
    <Pass name="render_text_and_units">
      <Program vertex="QuadVertex" fragment="UnitsFragment"/>
      <RenderState name="ZENABLE" value="0"/>
      <RenderState name="CULLMODE" value="1"/>
      <RenderState name="ALPHABLENDENABLE" value="false"/>
    </Pass>
  </Technique>
</Effect>
)";

// The parchment, the ink and the cross-fade picture's halves, as bytes.
const uint8_t PARCHMENT[3] = {217, 191, 140};
// The fourth number is the weight of the ink over the paper, not an opacity to be read back. It
// repeats the Ink Color in FILE_VALUES, and CheckRuns computes the inked colour from it.
const float INK[4] = {0.172f, 0.125f, 0.117f, 0.8f};
// Packed as alpha, red, green, blue: the top half is (51, 153, 230) and the bottom half (230, 128,
// 26), far enough apart that a flipped picture fails.
constexpr uint32_t FADE_TOP = 0xFF3399E6u;
constexpr uint32_t FADE_BOTTOM = 0xFFE6801Au;

// The world map's node as the checks need it: its mode is what the last
// "SetRenderMode" of the scripts named, and its contents are the picture of
// that mode, drawn with the engine's full-screen quad into whatever target
// the script has bound. Every mode set is noted, for the checks of the
// passes' order.
class CMapCheckNode final : public CDXSASDrawManagerNode
{
public:
    explicit CMapCheckNode(IGFXEffect* picture) : m_Picture(picture) {}

    // A name that isn't in MODE_NAMES is ignored, leaving both the mode and the log as they were.
    // Repeats are logged again, so setting the scene twice reads "scene, scene".
    void SetMode(const char* passName)
    {
        for (int mode = 0; mode < MODE_COUNT; ++mode) {
            if (std::strcmp(passName, MODE_NAMES[mode]) == 0) {
                m_Mode = mode;
                m_ModesSet += (m_ModesSet.empty() ? "" : ", ") + std::string(passName);
            }
        }
    }
    // The modes set since the last call, in order.
    std::string TakeModesSet()
    {
        // Swapping with an empty string hands over the log and clears it in one step, so the next
        // frame's entries start afresh.
        std::string modes;
        modes.swap(m_ModesSet);
        return modes;
    }

    // Depends on SetDXSASEngine having been called with a live engine, since the quad comes from
    // there. The result is a failure unless the pass begins and the quad draws; once the technique
    // has begun, it is ended on either path.
    HRESULT RenderContents(IRenderContext* /*context*/) override
    {
        CDXSASEngine* engine = GetDXSASEngine();
        SmartPtr<IGFXEffectTechnique> technique;
        technique.Attach(m_Picture->GetTechnique(0));
        if (engine == nullptr || !technique || FAILED(technique->Begin(0))) {
            return E_FAIL;
        }
        IGFXEffectPass* pass = technique->GetPass(uint32_t(m_Mode), false);
        HRESULT result = E_FAIL;
        if (pass != nullptr && SUCCEEDED(pass->BeginPass())) {
            result = engine->RenderBufferQuad();
            pass->EndPass();
        }
        technique->End();
        return result;
    }

private:
    SmartPtr<IGFXEffect> m_Picture;
    // Kept from frame to frame, not reset. A run without effects sets no mode and draws whichever
    // came last; the edge script finishes with "scene", so the "after" run shows the scene again.
    int m_Mode = 0;
    std::string m_ModesSet;
};

// The game's "SetRenderMode" command, for this node.
int32_t SetCheckRenderMode(const char* option, uint32_t /*optionHash*/, CEffectWrapper* /*wrapper*/,
                           CDrawManagerNode* node)
{
    // The cast gives null for a null node or one of another class, and the command then does
    // nothing but still returns 1.
    if (auto* check = dynamic_cast<CMapCheckNode*>(node)) {
        check->SetMode(option);
    }
    return 1;
}

// Selects which overload SetUIValue calls and how many of the four numbers in SUIValue it reads.
enum class EValueKind
{
    Bool,
    Float,
    Float3,
    Colour,
    Texture,
};

// One UI value the view would set; a texture value sets the cross-fade
// picture (or none).
struct SUIValue
{
    // May be empty in a template such as fadeAll, where MakeRuns fills it in for each effect
    // before use.
    const char* effect;
    const char* ui;
    EValueKind kind;
    // Numbers left out are zero. A Bool or Texture value uses only the first, as a flag: not 0
    // means on, or the cross-fade picture instead of none.
    float v[4];
};

// The file's values of every UI value a run sets, put back after it.
const SUIValue FILE_VALUES[] = {
    {"Blur", "Blur Width", EValueKind::Float, {0.0f}},
    {"camera_shake", "Shakiness", EValueKind::Float, {0.0f}},
    {"Bloom", "ScreenAlpha", EValueKind::Float, {1.0f}},
    {"Bloom", "UseCrossFade", EValueKind::Bool, {0.0f}},
    {"Bloom", "Brightness", EValueKind::Float, {0.0f}},
    {"Bloom", "Contrast", EValueKind::Float, {1.0f}},
    {"Bloom", "FocalPoint1", EValueKind::Float3, {0.5f, 0.5f, 0.0f}},
    {"HDRLighting", "ScreenAlpha", EValueKind::Float, {1.0f}},
    {"HDRLighting", "UseCrossFade", EValueKind::Bool, {0.0f}},
    {"HDRLighting", "Brightness", EValueKind::Float, {0.0f}},
    {"HDRLighting", "Contrast", EValueKind::Float, {1.0f}},
    {"HDRLighting", "Softness", EValueKind::Float, {0.0f}},
    {"HDRLighting", "MinTone", EValueKind::Float, {0.0f}},
    {"HDRLighting", "MaxTone", EValueKind::Float, {1.0f}},
    {"HDRLighting", "Stride", EValueKind::Float, {0.3f}},
    {"HDRLighting", "BloomIntensity", EValueKind::Float, {0.0f}},
    {"HDRLighting", "SceneSaturation", EValueKind::Float, {1.0f}},
    {"HDRLighting", "BloomSaturation", EValueKind::Float, {1.0f}},
    {"HDRLighting", "Exposure", EValueKind::Float, {1.0f}},
    {"HDRLighting", "Gaussian", EValueKind::Float, {0.3f}},
    {"HDRLighting", "BrightnessBias", EValueKind::Float, {0.113f}},
    {"edgedetect", "Ink Color", EValueKind::Colour, {0.172f, 0.125f, 0.117f, 0.8f}},
    {"edgedetect", "Threshhold", EValueKind::Float, {0.8f}},
    {"edgedetect", "ScreenAlpha", EValueKind::Float, {1.0f}},
    {"edgedetect", "UseCrossFade", EValueKind::Bool, {0.0f}},
    {"Bloom", "CrossFadeTexture", EValueKind::Texture, {0.0f}},
    {"HDRLighting", "CrossFadeTexture", EValueKind::Texture, {0.0f}},
    {"edgedetect", "CrossFadeTexture", EValueKind::Texture, {0.0f}},
};

// A frame as read from the back buffer, four bytes a pixel in RGBA order with no padding between
// rows.
struct SPicture
{
    std::vector<uint8_t> rgba;
    int32_t width = 0;
    int32_t height = 0;

    // The position isn't range checked; DrawRun's demand for 128 x 128 is what keeps the fixed
    // coordinates of the checks inside the data.
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    // Reads green alone, which is enough where the three channels are equal, as in the black,
    // white and grey scene.
    int Grey(int x, int y) const { return At(x, y)[1]; }
};

// One frame: the effects switched on (the rest off) and the UI values set.
struct SRun
{
    // Runs are built by position, as {name, effects, values, seconds, {}, {}}, so fields must not
    // be reordered without changing MakeRuns. The last two are filled in by DrawRun.
    std::string name;
    std::vector<const char*> effects;
    std::vector<SUIValue> values;
    float advanceSeconds = 0.0f;   // the scene's clock moves on before the frame
    SPicture picture;
    std::string modes;             // the modes the scripts set
};

// Borrowed pointers; RunMapEffectChecks owns the objects and keeps them alive while runs are
// drawn.
struct SCheckContext
{
    CDXSASEngine* engine = nullptr;
    CMapCheckNode* node = nullptr;
    CScene* scene = nullptr;
    // Null when MakeFadePicture failed, in which case the cross-fade runs have no picture to show.
    CTextureWrapper* fade = nullptr;
};

// Passes on the engine's answer, where DrawRun takes 0 to mean that the value was not set.
int SetUIValue(CDXSASEngine& engine, const SUIValue& value, CTextureWrapper* fade)
{
    switch (value.kind) {
    case EValueKind::Bool:
        // Handed over as an int32_t, so that a switch is set through the integer overload and not
        // the float one.
        return engine.SetEffectUIParameterValueNow(value.effect, value.ui, int32_t(value.v[0] != 0.0f ? 1 : 0));
    case EValueKind::Float:
        return engine.SetEffectUIParameterValueNow(value.effect, value.ui, value.v[0]);
    case EValueKind::Float3: {
        GFXVector3 vector;
        vector.x = value.v[0];
        vector.y = value.v[1];
        vector.z = value.v[2];
        return engine.SetEffectUIParameterValueNow(value.effect, value.ui, vector);
    }
    case EValueKind::Colour: {
        GFXColorValue colour;
        colour.r = value.v[0];
        colour.g = value.v[1];
        colour.b = value.v[2];
        colour.a = value.v[3];
        return engine.SetEffectUIParameterValueNow(value.effect, value.ui, colour);
    }
    case EValueKind::Texture:
        return engine.SetEffectUIParameterValueNow(value.effect, value.ui, value.v[0] != 0.0f ? fade : nullptr);
    }
    return 0;
}

// Leaves the run's picture and mode log filled in, and returns true only if the effects and values
// were set and the read gave 128 x 128 pixels. After a failed setting it still draws the frame and
// restores the values, so later runs start from the usual state.
bool DrawRun(IRenderer& renderer, platform::IGfxDevice& device, SCheckContext& context, SRun& run)
{
    CDXSASEngine& engine = *context.engine;
    bool set = true;
    for (const SMapEffect& effect : MAP_EFFECTS) {
        const bool on = std::find_if(run.effects.begin(), run.effects.end(), [&](const char* name) {
                            return std::strcmp(name, effect.name) == 0;
                        }) != run.effects.end();
        // The call stands before "&& set" so that it is made even after an earlier failure; the
        // other way round, short-circuiting would leave the remaining effects as the previous run
        // had them.
        set = SUCCEEDED(engine.EnableEffectNow(effect.name, on ? 1 : 0)) && set;
    }
    for (const SUIValue& value : run.values) {
        if (SetUIValue(engine, value, context.fade) == 0) {
            std::printf("FAIL: map effects: %s: %s of %s was not set\n", run.name.c_str(), value.ui, value.effect);
            set = false;
        }
    }
    // Time passes only for a run that asks for it, so the others see the same clock and their
    // shakes can be compared.
    if (run.advanceSeconds > 0.0f) {
        context.scene->Update(run.advanceSeconds);
    }
    // Throws away modes noted before this frame, so that run.modes holds this frame's alone.
    context.node->TakeModesSet();
    renderer.BeginFrame();
    renderer.BeginScene();
    // As the view's node draws: through the chain when an effect is on,
    // else the contents alone.
    context.node->Render(context.scene);
    renderer.EndScene();
    // The picture has to be fetched before Present, after which the back buffer may hold something
    // else.
    const HRESULT read = device.ReadBackBuffer(run.picture.rgba, run.picture.width, run.picture.height);
    renderer.Present(nullptr, nullptr, nullptr, nullptr);
    run.modes = context.node->TakeModesSet();
    // Each value the run changed is looked up by effect and name in FILE_VALUES and set back. One
    // with no entry there would leak into the following runs, so a new value in MakeRuns needs a
    // row in that table too.
    for (const SUIValue& value : run.values) {
        for (const SUIValue& file : FILE_VALUES) {
            if (std::strcmp(file.effect, value.effect) == 0 && std::strcmp(file.ui, value.ui) == 0) {
                SetUIValue(engine, file, context.fade);
            }
        }
    }
    // The checks name pixels by fixed coordinates worked out for 128 x 128, so another size is a
    // failure, not something to scale to.
    return set && SUCCEEDED(read) && run.picture.width == 128 && run.picture.height == 128;
}

// An aid for looking at the frames; when the image can't be created it returns quietly, and no
// failure is counted.
void WritePicture(const SPicture& picture, const std::string& path)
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
            // Rows are placed by the image's own pitch. A8R8G8B8 lies in memory as blue, green,
            // red, alpha, so red and blue change places and alpha is made opaque.
            uint8_t* to = level.data + size_t(y) * level.rowPitch + size_t(x) * 4;
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 255;
        }
    }
    WriteImageToFile(path.c_str(), image, IMAGE_FILE_PNG);
}

// The cross-fade picture: a 4 x 4 texture, its top half one colour and its
// bottom half another, so a picture turned upside down shows.
SmartPtr<CTextureWrapper> MakeFadePicture(IRenderer& renderer)
{
    IGFXTexture* texture = nullptr;
    if (FAILED(renderer.CreateTexture(&texture, 4, 4, 1, GFXFMT_A8R8G8B8, GFXACCESS_MANAGED)) ||
        texture == nullptr) {
        return nullptr;
    }
    GFXLockedRect locked;
    if (SUCCEEDED(texture->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr))) {
        for (int y = 0; y < 4; ++y) {
            // The pitch is in bytes and may be larger than four texels, so the row is found
            // through a byte pointer before it is treated as 32-bit texels.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
            for (int x = 0; x < 4; ++x) {
                // Rows 0 and 1 get the top colour. Stretched over 128 rows, the centres of texel
                // rows 1 and 2 fall at 48 and 80, and filtering can mix the colours between them.
                row[x] = y < 2 ? FADE_TOP : FADE_BOTTOM;
            }
        }
        texture->UnlockRect(0);
    }
    SmartPtr<CTextureWrapper> handle(new CTextureWrapper());
    handle->SetTexture(texture);
    // The wrapper holds the texture from here on; this gives up the reference that CreateTexture
    // returned.
    texture->Release();
    return handle;
}

// Prints the outcome and returns 0 or 1, so that callers can add the results up as their count of
// failures.
int Report(bool passed, const char* what, const std::string& detail)
{
    std::printf("%s: map effects: %s (%s)\n", passed ? "OK" : "FAIL", what, detail.c_str());
    return passed ? 0 : 1;
}

std::string PixelText(const SPicture& picture, int x, int y)
{
    const uint8_t* p = picture.At(x, y);
    char text[64];
    std::snprintf(text, sizeof(text), "%d,%d is %u %u %u", x, y, unsigned(p[0]), unsigned(p[1]), unsigned(p[2]));
    return text;
}

// The largest difference of any channel between two pictures.
int LargestDifference(const SPicture& a, const SPicture& b)
{
    // Every fourth byte is alpha and is skipped. Pictures of different sizes give 255, the worst
    // difference, so a mismatch can't pass for equality.
    int largest = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
        if (i % 4 != 3) {
            largest = std::max(largest, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
        }
    }
    return a.rgba.size() == b.rgba.size() ? largest : 255;
}

// The tolerance is inclusive and applies to each of red, green and blue separately; alpha isn't
// looked at.
bool Near(const uint8_t* pixel, const uint8_t expected[3], int tolerance)
{
    for (int c = 0; c < 3; ++c) {
        if (std::abs(int(pixel[c]) - int(expected[c])) > tolerance) {
            return false;
        }
    }
    return true;
}

// Both comparisons are strict, so a neutral grey, white or black is not warm.
bool IsWarmPixel(const uint8_t* pixel)
{
    return pixel[0] > pixel[1] && pixel[1] > pixel[2];
}

// The first column of row y, from the left, brighter than middle grey; the
// width when none is.
int LeftEdge(const SPicture& picture, int y)
{
    // When nothing on the row is bright enough the result is the width, one past the last column.
    // The scene's grey band, at 102, stays below the limit, so only the square can be found.
    for (int x = 0; x < picture.width; ++x) {
        if (picture.Grey(x, y) > 128) {
            return x;
        }
    }
    return picture.width;
}

// Drops the alpha byte and gives the order used by SPicture: 0xFF3399E6 becomes 51, 153, 230.
void Bytes(uint32_t colour, uint8_t out[3])
{
    out[0] = uint8_t(colour >> 16);
    out[1] = uint8_t(colour >> 8);
    out[2] = uint8_t(colour);
}

// Gives the first run of that name, or null. CheckRuns uses the result directly, so renaming a run
// in MakeRuns means renaming it there as well.
const SRun* Find(const std::vector<SRun>& runs, const char* name)
{
    for (const SRun& run : runs) {
        if (run.name == name) {
            return &run;
        }
    }
    return nullptr;
}

// The finish of the bloom and the tone map, over its own picture at the
// file's values (base): the fade to black, the cross-fade (upright) and
// halfway, and brightness with contrast as computed.
int CheckFinish(const std::vector<SRun>& runs, const char* effect, const std::string& name)
{
    // The five runs are found by prefix and suffix, such as "bloom" and "bloomdark"; the finishing
    // lambda in MakeRuns creates them under the same names.
    const SRun* base = Find(runs, name.c_str());
    const SRun* dark = Find(runs, (name + "dark").c_str());
    const SRun* fade = Find(runs, (name + "fade").c_str());
    const SRun* half = Find(runs, (name + "half").c_str());
    const SRun* adjust = Find(runs, (name + "adjust").c_str());
    if (base == nullptr || dark == nullptr || fade == nullptr || half == nullptr || adjust == nullptr) {
        return Report(false, effect, "a run is missing");
    }
    int failures = 0;
    // In the scene these are the white square, the black corner, the grey band twice, and a spot
    // five texels right of the square's last column, where a glow would fall.
    const int points[][2] = {{64, 64}, {8, 8}, {64, 116}, {120, 120}, {92, 64}};
    bool black = true;
    for (const auto& point : points) {
        const uint8_t* pixel = dark->picture.At(point[0], point[1]);
        // Compared exactly, because a full fade has to reach zero in each channel.
        black = black && pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
    }
    failures += Report(black, (std::string(effect) + ": ScreenAlpha 0 fades to black").c_str(),
                       PixelText(dark->picture, 64, 64));

    uint8_t top[3];
    uint8_t bottom[3];
    Bytes(FADE_TOP, top);
    Bytes(FADE_BOTTOM, bottom);
    // Rows 8 and 120 lie well inside the two halves, so a picture shown upside down would swap the
    // colours and fail.
    bool faded = Near(fade->picture.At(64, 8), top, 2) && Near(fade->picture.At(64, 120), bottom, 2);
    bool halfway = true;
    for (const auto& point : points) {
        // Rows 48 to 80 are where the four-row texture may be filtered between its halves. The two
        // points on row 64 are therefore computed but not compared below.
        const uint8_t* from = point[1] < 48 ? top : bottom;
        const uint8_t* own = base->picture.At(point[0], point[1]);
        uint8_t mean[3];
        for (int c = 0; c < 3; ++c) {
            // The added 1 rounds halves up: a top red of 51 over a base of 0 gives (51 + 0 + 1) /
            // 2 = 26.
            mean[c] = uint8_t((int(from[c]) + int(own[c]) + 1) / 2);
        }
        if (point[1] < 48 || point[1] > 80) {
            halfway = halfway && Near(half->picture.At(point[0], point[1]), mean, 2);
        }
    }
    failures += Report(faded && halfway,
                       (std::string(effect) + ": UseCrossFade shows CrossFadeTexture upright, at ScreenAlpha 0.5 "
                                              "half of each")
                           .c_str(),
                       PixelText(fade->picture, 64, 8) + "; " + PixelText(half->picture, 64, 116));

    // Brightness 0.1 and Contrast 1.5: (v - 0.5) * 1.5 + 0.6, clamped.
    bool adjusted = true;
    for (const auto& point : points) {
        const uint8_t* own = base->picture.At(point[0], point[1]);
        uint8_t expected[3];
        for (int c = 0; c < 3; ++c) {
            // The 0.6 is the middle grey 0.5 plus the brightness 0.1. A base tone of 102 gives
            // (0.4 - 0.5) * 1.5 + 0.6 = 0.45, or 115; white reaches 1.35 and black -0.15, which
            // clamp to 255 and 0.
            const double value = (double(own[c]) / 255.0 - 0.5) * 1.5 + 0.6;
            expected[c] = uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
        }
        // Starts from the base picture's rounded bytes, whereas the shader may work on finer
        // values, so a difference of two is allowed.
        adjusted = adjusted && Near(adjust->picture.At(point[0], point[1]), expected, 2);
    }
    failures += Report(adjusted,
                       (std::string(effect) + ": Brightness 0.1 and Contrast 1.5 move every tone as computed")
                           .c_str(),
                       PixelText(base->picture, 64, 116) + " -> " + PixelText(adjust->picture, 64, 116));
    return failures;
}

// Order counts here. The shaken frames whose shifts are compared must come before the clock
// advances, and "after" must follow the edge runs to show that they leave nothing behind.
std::vector<SRun> MakeRuns()
{
    // The values of a full cross-fade, without an effect name. Each use copies an entry and fills
    // the name in.
    const SUIValue fadeAll[] = {
        {"", "UseCrossFade", EValueKind::Bool, {1.0f}},
        {"", "ScreenAlpha", EValueKind::Float, {0.0f}},
        {"", "CrossFadeTexture", EValueKind::Texture, {1.0f}},
    };
    // Adds the five runs that CheckFinish expects for an effect: plain, dark, fade, half and
    // adjust.
    auto finishing = [&](const char* effect, std::vector<SRun>& runs, const std::string& name) {
        runs.push_back({name, {effect}, {}, 0.0f, {}, {}});
        runs.push_back(
            {name + "dark", {effect}, {{effect, "ScreenAlpha", EValueKind::Float, {0.0f}}}, 0.0f, {}, {}});
        SRun fade{name + "fade", {effect}, {}, 0.0f, {}, {}};
        SRun half{name + "half", {effect}, {}, 0.0f, {}, {}};
        // Taken by value, so neither the name nor the changed alpha reaches the shared template.
        for (SUIValue value : fadeAll) {
            value.effect = effect;
            fade.values.push_back(value);
            // ScreenAlpha is the one Float among the three, so only it changes. The copy for
            // "fade" has already been stored with 0, and "half" gets 0.5.
            if (value.kind == EValueKind::Float) {
                value.v[0] = 0.5f;
            }
            half.values.push_back(value);
        }
        runs.push_back(fade);
        runs.push_back(half);
        runs.push_back({name + "adjust",
                        {effect},
                        {{effect, "Brightness", EValueKind::Float, {0.1f}},
                         {effect, "Contrast", EValueKind::Float, {1.5f}}},
                        0.0f,
                        {},
                        {}});
    };

    std::vector<SRun> runs;
    // No effect at all: the reference that the zero-width blur, the zero shake and the "after"
    // frame are held against.
    runs.push_back({"picture", {}, {}, 0.0f, {}, {}});
    runs.push_back({"blur0", {"Blur"}, {}, 0.0f, {}, {}});
    runs.push_back({"blur", {"Blur"}, {{"Blur", "Blur Width", EValueKind::Float, {0.2f}}}, 0.0f, {}, {}});
    runs.push_back({"blurout", {"Blur"}, {{"Blur", "Blur Width", EValueKind::Float, {-0.2f}}}, 0.0f, {}, {}});
    runs.push_back({"sepia", {"Post Sepia"}, {}, 0.0f, {}, {}});
    runs.push_back({"shake0", {"camera_shake"}, {}, 0.0f, {}, {}});
    // Shared by the four shaken runs, so that a difference between their shifts can't come from
    // the strength.
    const SUIValue shaking{"camera_shake", "Shakiness", EValueKind::Float, {5.0f}};
    runs.push_back({"shake", {"camera_shake"}, {shaking}, 0.0f, {}, {}});
    finishing("Bloom", runs, "bloom");
    // Differs from the plain bloom run only in the third number of FocalPoint1, 1 instead of the
    // file's 0.
    runs.push_back(
        {"bloomfocus", {"Bloom"}, {{"Bloom", "FocalPoint1", EValueKind::Float3, {0.5f, 0.5f, 1.0f}}}, 0.0f, {}, {}});
    runs.push_back({"bloomshake", {"Bloom", "camera_shake"}, {shaking}, 0.0f, {}, {}});
    finishing("HDRLighting", runs, "hdr");
    // The world map view's tone map: the player's video settings at their
    // defaults.
    runs.push_back({"hdrview",
                    {"HDRLighting"},
                    {{"HDRLighting", "Softness", EValueKind::Float, {0.75f}},
                     {"HDRLighting", "MinTone", EValueKind::Float, {0.0f}},
                     {"HDRLighting", "MaxTone", EValueKind::Float, {0.8f}},
                     {"HDRLighting", "Stride", EValueKind::Float, {0.3f}},
                     {"HDRLighting", "BloomIntensity", EValueKind::Float, {0.6f}},
                     {"HDRLighting", "SceneSaturation", EValueKind::Float, {1.0f}},
                     {"HDRLighting", "BloomSaturation", EValueKind::Float, {0.95f}},
                     {"HDRLighting", "Exposure", EValueKind::Float, {0.85f}},
                     {"HDRLighting", "Gaussian", EValueKind::Float, {0.3f}},
                     {"HDRLighting", "BrightnessBias", EValueKind::Float, {0.113f}},
                     {"HDRLighting", "Brightness", EValueKind::Float, {-0.02f}},
                     {"HDRLighting", "Contrast", EValueKind::Float, {1.06f}}},
                    0.0f,
                    {},
                    {}});
    runs.push_back({"hdrshake", {"HDRLighting", "camera_shake"}, {shaking}, 0.0f, {}, {}});
    const SUIValue ink{"edgedetect", "Ink Color", EValueKind::Colour, {INK[0], INK[1], INK[2], INK[3]}};
    const SUIValue sharp{"edgedetect", "Threshhold", EValueKind::Float, {0.6f}};
    // Aimed at the mask's ramp, which climbs from 0 to 1 over eight texels, about an eighth at
    // each step, while the disc's coast jumps the whole way at once.
    const SUIValue soft{"edgedetect", "Threshhold", EValueKind::Float, {0.95f}};
    runs.push_back({"edges", {"edgedetect"}, {ink, sharp}, 0.0f, {}, {}});
    runs.push_back({"edgessoft", {"edgedetect"}, {ink, soft}, 0.0f, {}, {}});
    // Only the ink's weight changes, to 0; the threshold stays at the file's 0.8, so the parchment
    // should show through wherever an edge is found.
    runs.push_back({"edgesdry",
                    {"edgedetect"},
                    {{"edgedetect", "Ink Color", EValueKind::Colour, {INK[0], INK[1], INK[2], 0.0f}}},
                    0.0f,
                    {},
                    {}});
    SRun edgesFade{"edgesfade", {"edgedetect"}, {}, 0.0f, {}, {}};
    for (SUIValue value : fadeAll) {
        value.effect = "edgedetect";
        edgesFade.values.push_back(value);
    }
    runs.push_back(edgesFade);
    runs.push_back({"after", {}, {}, 0.0f, {}, {}});
    // Last: the clock moves on, and so does the shake.
    runs.push_back({"shakelater", {"camera_shake"}, {shaking}, 0.25f, {}, {}});
    return runs;
}

// Needs the complete list from MakeRuns with each picture drawn, which its caller makes sure of by
// not calling it after a failed frame.
int CheckRuns(const std::vector<SRun>& runs)
{
    const SPicture& picture = Find(runs, "picture")->picture;
    int failures = 0;

    // The radial blur: sixteen samples towards the centre (outwards for a
    // negative width); the square's right edge lies 24 texels from it.
    const SPicture& blur = Find(runs, "blur")->picture;
    const SPicture& blurOut = Find(runs, "blurout")->picture;
    // One step of difference is allowed below, for rounding on the way through the effect.
    const int still = LargestDifference(picture, Find(runs, "blur0")->picture);
    // The square covers columns 40 to 87. Column 90 is outside it but its samples reach inwards to
    // white, so it turns grey; column 85 sees only white, column 4 only black, and the centre
    // doesn't move.
    const bool smeared = blur.Grey(90, 64) > 10 && blur.Grey(90, 64) < 245 && blur.Grey(85, 64) > 250 &&
                         blur.Grey(4, 64) < 5 && blur.Grey(64, 64) == 255;
    // With the direction reversed, samples from column 85 cross the edge into black and darken it,
    // while column 91 finds no white at all.
    const bool outwards = blurOut.Grey(85, 64) < 245 && blurOut.Grey(91, 64) < 5;
    failures += Report(still <= 1 && smeared && outwards,
                       "Blur Width 0 leaves the picture, 0.2 smears the square outwards, -0.2 inwards",
                       "width 0 differs by " + std::to_string(still) + "; " + PixelText(blur, 90, 64) + "; " +
                           PixelText(blurOut, 85, 64));

    const SPicture& sepia = Find(runs, "sepia")->picture;
    const uint8_t* warmWhite = sepia.At(64, 64);
    const uint8_t* warmBlack = sepia.At(8, 8);
    // Because a warm pixel needs red above green above blue, the black must have been lifted to a
    // tint; the limit of 80 keeps it dark, and blue below 200 keeps the white visibly yellow.
    failures += Report(IsWarmPixel(sepia.At(64, 116)) && IsWarmPixel(warmWhite) && warmWhite[0] > 240 &&
                           warmWhite[2] < 200 && IsWarmPixel(warmBlack) && warmBlack[0] < 80,
                       "Post Sepia warms the grey, the white and the black",
                       PixelText(sepia, 64, 116) + "; " + PixelText(sepia, 64, 64));

    // The shake: the square's left edge on the middle row, 40 in the picture.
    const int pictureEdge = LeftEdge(picture, 64);
    const int shakeEdge = LeftEdge(Find(runs, "shake")->picture, 64);
    const int laterEdge = LeftEdge(Find(runs, "shakelater")->picture, 64);
    const int shakeStill = LargestDifference(picture, Find(runs, "shake0")->picture);
    // Three pixels in either direction count as movement, for the first shake against the still
    // picture and for the later one against the first.
    const bool shaken = std::abs(shakeEdge - pictureEdge) >= 3 && std::abs(laterEdge - shakeEdge) >= 3;
    failures += Report(shakeStill <= 1 && shaken,
                       "Shakiness 0 leaves the picture, 5 shifts it, and a quarter second later otherwise",
                       "still differs by " + std::to_string(shakeStill) + "; edge at " +
                           std::to_string(pictureEdge) + ", " + std::to_string(shakeEdge) + ", later " +
                           std::to_string(laterEdge));
    // Over the bloom and over the tone map the shake moves their picture as
    // it moves the scene: they run inside its ScriptExternal.
    const SRun& hdrShake = *Find(runs, "hdrshake");
    // Each shift is measured against the same effect without the shake, so a change the effect
    // itself makes to the edge cancels out. If the plain edge went from 40 to 46, the bloom's
    // would have to move by 5 to 7.
    const int bloomShift =
        LeftEdge(Find(runs, "bloomshake")->picture, 64) - LeftEdge(Find(runs, "bloom")->picture, 64);
    const int hdrShift = LeftEdge(hdrShake.picture, 64) - LeftEdge(Find(runs, "hdr")->picture, 64);
    const int shift = shakeEdge - pictureEdge;
    failures += Report(std::abs(bloomShift - shift) <= 1 && std::abs(hdrShift - shift) <= 1 &&
                           hdrShake.modes == "scene, scene",
                       "camera_shake shakes the bloom's and the tone map's picture as the scene's",
                       "shift " + std::to_string(shift) + ", over Bloom " + std::to_string(bloomShift) +
                           ", over HDRLighting " + std::to_string(hdrShift) + "; modes " + hdrShake.modes);

    failures += CheckFinish(runs, "Bloom", "bloom");
    const SPicture& bloom = Find(runs, "bloom")->picture;
    const SPicture& focus = Find(runs, "bloomfocus")->picture;
    // The centre may differ by one step, and the corner pixel in the grey band has to be at least
    // nine steps darker than in the plain bloom.
    failures += Report(Near(focus.At(64, 64), bloom.At(64, 64), 1) &&
                           focus.Grey(4, 124) + 8 < bloom.Grey(4, 124),
                       "Bloom: FocalPoint1 keeps its point sharp and softens and dims the corners",
                       PixelText(focus, 64, 64) + "; " + PixelText(bloom, 4, 124) + " -> " +
                           PixelText(focus, 4, 124));

    failures += CheckFinish(runs, "HDRLighting", "hdr");
    const SPicture& hdr = Find(runs, "hdr")->picture;
    const SPicture& view = Find(runs, "hdrview")->picture;
    // Column 92 is five texels outside the square: black without bloom intensity and lit by it at
    // 0.6. The far corner must stay dark and the square bright, so a picture that is merely
    // lighter overall fails.
    failures += Report(hdr.Grey(92, 64) < 3 && view.Grey(92, 64) > 12 && view.Grey(4, 4) < 10 &&
                           view.Grey(64, 64) > 220,
                       "HDRLighting: the view's settings add a glow round the square that the file's leave out",
                       PixelText(hdr, 92, 64) + " -> " + PixelText(view, 92, 64));

    // The cloth map: every pass in order, ink on the disc's coast (texels
    // 31 and 32 of row 48) over the parchment, none on flat ground, the
    // units over it all.
    const SRun& edges = *Find(runs, "edges");
    uint8_t inked[3];
    for (int c = 0; c < 3; ++c) {
        // Mixes one fifth parchment with four fifths ink. For red that is 217 / 255 * 0.2 + 0.172
        // * 0.8 = 0.308, or 78; the whole colour comes to (78, 64, 52).
        inked[c] = uint8_t(std::lround((double(PARCHMENT[c]) / 255.0 * (1.0 - INK[3]) + INK[c] * INK[3]) * 255.0));
    }
    const uint8_t red[3] = {255, 0, 0};
    // The disc is centred on (64, 48) with a radius of 32, so its coast crosses row 48 at columns
    // 32 and 96.
    const bool coast = Near(edges.picture.At(32, 48), inked, 3) && Near(edges.picture.At(96, 48), inked, 3);
    // In turn the middle of the land, open sea some 47 texels from the disc's centre, and the
    // middle of the soft ramp, which a threshold of 0.6 must leave without ink.
    const bool flat = Near(edges.picture.At(64, 48), PARCHMENT, 1) &&
                      Near(edges.picture.At(110, 60), PARCHMENT, 1) && Near(edges.picture.At(60, 116), PARCHMENT, 1);
    failures += Report(edges.modes == "terrain_edgedetect, map_and_icons, render_text_and_units, scene" && coast &&
                           flat && Near(edges.picture.At(10, 10), red, 0),
                       "edgedetect: edges, map, ink, then the units over them; ink on the coast, none on flat "
                       "ground",
                       "modes " + edges.modes + "; " + PixelText(edges.picture, 32, 48) + "; " +
                           PixelText(edges.picture, 64, 48));
    const SPicture& soft = Find(runs, "edgessoft")->picture;
    const SPicture& dry = Find(runs, "edgesdry")->picture;
    // Looks again at two pixels from above: the ramp's middle now has to be inked, and the coast,
    // inked before, has to be bare parchment.
    failures += Report(Near(soft.At(60, 116), inked, 3) && Near(dry.At(32, 48), PARCHMENT, 1),
                       "edgedetect: Threshhold 0.95 inks the soft ramp that 0.6 leaves; Ink Color's alpha 0 inks "
                       "nothing",
                       PixelText(soft, 60, 116) + "; " + PixelText(dry, 32, 48));
    const SRun& after = *Find(runs, "after");
    const SPicture& edgesFade = Find(runs, "edgesfade")->picture;
    uint8_t top[3];
    Bytes(FADE_TOP, top);
    // The frame after the edge runs must match the first one exactly, with no tolerance, and an
    // empty mode log shows that no script ran.
    failures += Report(Near(edgesFade.At(64, 8), top, 2) && LargestDifference(picture, after.picture) == 0 &&
                           after.modes.empty(),
                       "edgedetect: UseCrossFade shows CrossFadeTexture; switched off, nothing of it runs",
                       PixelText(edgesFade, 64, 8) + "; after it the picture differs by " +
                           std::to_string(LargestDifference(picture, after.picture)));
    return failures;
}
} // namespace

// Returns 1 as soon as a part of the setup fails. Otherwise it draws the whole series first,
// because the checks compare frames with one another, and returns the number of failed frames or,
// if there were none, of failed checks.
int RunMapEffectChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device)
{
    (void)drawManager;
    platform::D3DPRESENT_PARAMETERS parameters;
    if (FAILED(device.GetPresentParameters(&parameters))) {
        std::printf("FAIL: map effects: no back buffer\n");
        return 1;
    }
    SmartPtr<CDXSASEngine> engine;
    engine.Attach(CreateDXSASEngine());
    // The engine is started at the back buffer's size, the size the frames are read back in.
    GFXViewport viewport;
    viewport.width = parameters.BackBufferWidth;
    viewport.height = parameters.BackBufferHeight;
    if (!engine || FAILED(engine->Init(viewport))) {
        std::printf("FAIL: map effects: the engine did not start\n");
        return 1;
    }
    // Before the effects: their scripts name it.
    engine->AddUserDefinedCommandNow("SetRenderMode", nullptr, &SetCheckRenderMode);
    CResourceManager* resources = CResourceManager::GetGlobal();
    for (const SMapEffect& effect : MAP_EFFECTS) {
        SmartPtr<CEffectWrapper> wrapper;
        if (resources != nullptr) {
            wrapper.Attach(resources->GetEffect(effect.file, true, false));
        }
        // The effects go in under their MAP_EFFECTS names and in that order. One that is missing
        // ends the checks, since the runs between them use all six.
        if (!wrapper || FAILED(engine->AddEffectNow(wrapper.Get(), effect.name, 0))) {
            std::printf("FAIL: map effects: %s (%s) did not load\n", effect.name, effect.file);
            engine->Clear(0);
            return 1;
        }
    }
    IGFXEffect* picture = nullptr;
    if (FAILED(CreateGFXEffectFromText(&device, &picture, MAP_PICTURE_EFFECT, std::strlen(MAP_PICTURE_EFFECT),
                                       "MapEffectPicture.fx", nullptr, 0))) {
        std::printf("FAIL: map effects: the node's pictures did not load\n");
        engine->Clear(0);
        return 1;
    }
    SmartPtr<CMapCheckNode> node(new CMapCheckNode(picture));
    // The node has its own reference through m_Picture, so the one from creation is given up here.
    picture->Release();
    node->SetDXSASEngine(engine.Get());
    std::unique_ptr<CScene> scene(CreateScene());
    SmartPtr<CTextureWrapper> fade = MakeFadePicture(renderer);

    // Filled with plain pointers; the smart pointers above stay the owners until the function
    // returns or resets them.
    SCheckContext context;
    context.engine = engine.Get();
    context.node = node.Get();
    context.scene = scene.get();
    context.fade = fade.Get();
    std::vector<SRun> runs = MakeRuns();
    int failures = 0;
    // When this environment variable is set, its value is put straight in front of the run's name:
    // "out/" would write "out/blur.png". A frame that failed to draw isn't written.
    const char* prefix = std::getenv("SUNDERMOOR_MAPEFFECTCHECK_PNG");
    for (SRun& run : runs) {
        if (!DrawRun(renderer, device, context, run)) {
            std::printf("FAIL: map effects: the %s frame did not draw\n", run.name.c_str());
            ++failures;
        } else if (prefix != nullptr) {
            WritePicture(run.picture, std::string(prefix) + run.name + ".png");
        }
    }
    // The node lets go of the engine and is dropped before the engine is cleared, so nothing can
    // draw through it in between.
    node->SetDXSASEngine(nullptr);
    node.Reset();
    engine->Clear(0);
    // The comparisons are skipped if a frame failed, because its picture may be empty or of
    // another size and the pixel lookups don't check their range.
    if (failures != 0) {
        return failures;
    }
    return CheckRuns(runs);
}
