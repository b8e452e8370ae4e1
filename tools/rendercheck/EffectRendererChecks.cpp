/*
 * Draws a particle and a beam segment through CEffectRenderer over a black scene and looks for lit
 * pixels where the camera puts them, then submits a pair that is not born yet and expects an empty
 * picture. Before that, the shader's techniques are looked up by name and validated.
 * DrawEffectFrames moves the clock, runs the load tasks, renders and reads back for both rounds.
 * The renderer and its clock carry over from the first round to the second, so the first pair has
 * to be cleared out in between.
 */
#include "tools/rendercheck/EffectRendererChecks.h"

#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/EffectBeamSegmentData.h"
#include "engine/EffectParticleData.h"
#include "engine/EffectRenderer.h"
#include "engine/IScene.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "platform/gfx/IGfxDevice.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const EFFECT_CHECK_SHADER = "gfx/fx/fxo/effectSystemShaders.fxo";
const char* const EFFECT_CHECK_TEXTURE = "Gfx\\Scene\\QuadTexture.png";   // opaque
// Has to stay black, because a pixel counts as drawn when it is brighter than black.
constexpr float EFFECT_CHECK_CLEAR[3] = {0.0f, 0.0f, 0.0f};

struct SEffectCheckPicture
{
    std::vector<uint8_t> rgba;
    int32_t width = 0;
    int32_t height = 0;
};

bool EffectCheckPixelDrawn(const SEffectCheckPicture& picture, int x, int y)
{
    const size_t at = (size_t(y) * size_t(picture.width) + size_t(x)) * 4;
    // A channel above 8 counts as drawn, which leaves room for small deviations from the black
    // background. Alpha is not looked at.
    return picture.rgba[at] > 8 || picture.rgba[at + 1] > 8 || picture.rgba[at + 2] > 8;
}

// An empty picture also gives 0, so a count of 0 means something only when the frames are known to
// have been drawn.
size_t EffectCheckDrawnCount(const SEffectCheckPicture& picture)
{
    size_t drawn = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            drawn += EffectCheckPixelDrawn(picture, x, y) ? 1 : 0;
        }
    }
    return drawn;
}

// Returns 1 when the shader does not load, otherwise the number of techniques that are missing or
// do not validate.
int EffectCheckTechniques()
{
    CResourceManagerRef resources;
    SmartPtr<CEffectWrapper> wrapper;
    if (resources.Get() != nullptr) {
        wrapper.Attach(resources.Get()->GetEffect(EFFECT_CHECK_SHADER, true, false));
    }
    SmartPtr<IGFXEffect> effect;
    if (wrapper) {
        effect.Attach(wrapper->GetEffectObject());
    }
    if (!effect) {
        std::printf("FAIL: the effect shader %s did not load\n", EFFECT_CHECK_SHADER);
        return 1;
    }
    int failures = 0;
    for (const char* kind : {"ParticleDefault", "BeamDefault"}) {
        // Two kinds times four endings make eight names, from "ParticleDefault" to
        // "BeamDefault_DepthBias_Local".
        for (const char* suffix : {"", "_DepthBias", "_Local", "_DepthBias_Local"}) {
            const std::string name = std::string(kind) + suffix;
            SmartPtr<IGFXEffectTechnique> technique;
            technique.Attach(effect->GetTechniqueByName(name.c_str()));
            if (!technique || FAILED(effect->ValidateTechnique(technique.Get()))) {
                std::printf("FAIL: the effect shader's technique %s does not build\n", name.c_str());
                ++failures;
            }
        }
    }
    if (failures == 0) {
        std::printf("OK: the effect shader's eight techniques build\n");
    }
    return failures;
}

// Three frames, the clock moved to 1.0 by the first (the loads it asks for
// run in the next task pass); the last one read back.
bool DrawEffectFrames(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device,
                      CEffectRenderer& effects, IScene& scene, SEffectCheckPicture& picture)
{
    // Each frame overwrites this and the picture, so the last frame's result is what the caller
    // gets.
    HRESULT read = E_FAIL;
    for (int frame = 0; frame < 3; ++frame) {
        drawManager.RunTaskPass();
        // From a clock at 0 the first frame adds 1.0 and the later ones add 0. In the second round
        // the clock already stands at 1.0, so it does not move at all.
        effects.Update(effects.GetTime() < 1.0f ? 1.0f - effects.GetTime() : 0.0f);
        drawManager.RunTaskPass();
        renderer.BeginFrame();
        renderer.BeginScene();
        scene.BeginRender();
        effects.Render(&scene, 0);
        scene.EndRender();
        renderer.EndScene();
        read = device.ReadBackBuffer(picture.rgba, picture.width, picture.height);
        renderer.Present(nullptr, nullptr, nullptr, nullptr);
    }
    return SUCCEEDED(read) && picture.width > 0 && picture.height > 0;
}

// Lifetime counts from spawnTime: with the clock at 1.0, a spawn at 0 with lifetime 10 is alive,
// and a spawn at 6 is still to come.
SEffectParticleData EffectCheckParticle(IScene* scene, float x, float y, float spawnTime, float lifetime)
{
    SEffectParticleData particle;
    particle.position = {x, y, 0.0f};
    particle.origin = {x, y, 0.0f};
    particle.spawnTime = spawnTime;
    particle.lifetime = lifetime;
    particle.startScale = 1.0f;
    particle.endScale = 1.0f;
    particle.textureName = EFFECT_CHECK_TEXTURE;
    // No ramp: the built-in white one.
    particle.colorInterpTextureName = "";
    particle.technique = "ParticleDefault";
    particle.handle = 0;
    particle.scene = scene;
    return particle;
}
} // namespace

int RunEffectRendererChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device)
{
    int failures = EffectCheckTechniques();
    std::unique_ptr<CScene> scene(CreateScene());
    auto* camera = new CCamera();
    scene->SetActiveCamera(scene->AddCamera(camera));
    camera->SetYUp(true);
    camera->SetFreeMode(true);
    // Eight units in front of the plane z = 0 on which the particle and the beam lie, looking
    // straight at it.
    camera->SetFreePose(GFXVector3{0.0f, 0.0f, -8.0f}, GFXVector3{0.0f, 0.0f, 1.0f});
    // The first value is 45 degrees in radians; half of it is the angle used for the pixel
    // positions below.
    camera->SetPerspective(0.7853982f, 1.0f, 1.0f, 100.0f);
    scene->SetFlags(IScene::FLAG_CLEAR);
    scene->SetClearColor(EFFECT_CHECK_CLEAR[0], EFFECT_CHECK_CLEAR[1], EFFECT_CHECK_CLEAR[2], 1.0f);

    SmartPtr<CEffectRenderer> effects(new CEffectRenderer());
    effects->Initialize(EFFECT_CHECK_SHADER, 0.0f);

    // Live: a particle left of the middle, a horizontal segment right of it.
    effects->SubmitParticles(EffectCheckParticle(scene.get(), -2.0f, 0.0f, 0.0f, 10.0f));
    SEffectBeamSegmentData segment;
    segment.startPoint = {1.0f, 0.0f, 0.0f};
    segment.endPoint = {3.0f, 0.0f, 0.0f};
    // End minus start: 3 - 1 = 2 along x.
    segment.boltDirection = {2.0f, 0.0f, 0.0f};
    segment.target = segment.endPoint;
    segment.lifetime = 10.0f;
    segment.startWidth = 0.5f;
    segment.endWidth = 0.5f;
    segment.textureName = EFFECT_CHECK_TEXTURE;
    segment.technique = "BeamDefault";
    segment.handle = 1;
    segment.scene = scene.get();
    effects->SubmitBeams(segment);

    SEffectCheckPicture live;
    if (!DrawEffectFrames(drawManager, renderer, device, *effects, *scene, live)) {
        std::printf("FAIL: the effect frames were not drawn and read back\n");
        // Leaves before the pixel tests, which would index an empty picture.
        return failures + 1;
    }
    // World x grows to the screen's right; 1 unit is width / 2 / tan(22.5°) / 8 pixels.
    const float pixelsPerUnit = float(live.width) / 2.0f / std::tan(0.3926991f) / 8.0f;
    const int middleX = live.width / 2;
    const int middleY = live.height / 2;
    const int particleX = middleX - int(std::lround(2.0f * pixelsPerUnit));
    const int beamX = middleX + int(std::lround(2.0f * pixelsPerUnit));
    // The middle must stay black: the particle sits 2 units to the left, and the beam starts 1
    // unit to the right.
    if (EffectCheckPixelDrawn(live, particleX, middleY) && !EffectCheckPixelDrawn(live, middleX, middleY)) {
        std::printf("OK: a live particle covers its place and not the middle\n");
    } else {
        std::printf("FAIL: the live particle at (%d, %d) was not drawn where it stands\n", particleX, middleY);
        ++failures;
    }
    if (EffectCheckPixelDrawn(live, beamX, middleY) &&
        !EffectCheckPixelDrawn(live, beamX, middleY + int(std::lround(pixelsPerUnit)))) {
        std::printf("OK: a live beam segment covers its line, half a unit wide\n");
    } else {
        std::printf("FAIL: the live beam segment at (%d, %d) was not drawn as a thin quad\n", beamX, middleY);
        ++failures;
    }

    // Not yet born (the clock stands at 1.0): held by their buffers, but the
    // shader collapses them, as it does the ones whose age reached their
    // lifetime.
    effects->ClearRenderSets();
    effects->SubmitParticles(EffectCheckParticle(scene.get(), -2.0f, 0.0f, 6.0f, 1.0f));
    // The segment is used again with the same place and width; the new times are what must make it
    // vanish.
    segment.spawnTime = 6.0f;
    segment.lifetime = 1.0f;
    effects->SubmitBeams(segment);
    SEffectCheckPicture unborn;
    const bool drawn = DrawEffectFrames(drawManager, renderer, device, *effects, *scene, unborn);
    // The result of the draw is tested along with the count, since a picture that was never read
    // would also count 0 pixels.
    if (drawn && EffectCheckDrawnCount(unborn) == 0) {
        std::printf("OK: particles and segments outside their lifetime draw nothing\n");
    } else {
        std::printf("FAIL: particles or segments outside their lifetime drew %zu pixels\n",
                    EffectCheckDrawnCount(unborn));
        ++failures;
    }
    // The renderer goes before the scene, as the particles and segments submitted to it were given
    // a pointer to that scene.
    effects.Reset();
    scene.reset();
    return failures;
}
