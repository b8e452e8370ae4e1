// The map views' post effects: the effect-script engine's effects, the
// video settings, brightness and contrast, the focus point, the cross fade
// and the camera shake.

#include "game/Screens/MapViewWindow.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/ICamera.h"
#include "engine/ResourceManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/Shell/PostEffectValues.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/DrawNodeRenderModes.h"
#include "game/OrvaneShell.h"

#include <algorithm>
#include <cmath>
#include "game/Shell/WorldMapViewServices.h"

namespace
{
// At this rate a focus at full strength is gone in about 1.1 seconds.
constexpr float FOCUS_FADE_OUT_RATE = -0.9f;   // strength a second
// Negated while the old point fades and used as it stands while the new one grows, so a full move
// takes about 2.2 seconds each way.
constexpr float FOCUS_MOVE_RATE = 0.45f;
constexpr int32_t DEFAULT_BRIGHTNESS = 48;
constexpr int32_t DEFAULT_CONTRAST = 53;
// The radial blur follows the camera's zoom steps faster than this (world
// units a frame), its width the step over the divisor, at most the maximum.
constexpr float FASTEST_BLUR_SPEED = 1.0f;
// A zoom step of 90 gives a width of 0.03; from a step of 150 on, the maximum holds.
constexpr float BLUR_SPEED_DIVISOR = 3000.0f;
constexpr float MAX_BLUR_WIDTH = 0.05f;

// Pairs the name an effect is enabled and addressed by with the file it is loaded from.
struct SEffectFile
{
    const char* name;
    const char* file;
    // Whether a file that does not load is worth a warning.
    bool warn;
};
constexpr SEffectFile BLUR_FILE = {CMapViewWindow::EFFECT_BLUR, "gfx/fx/fxo/post_radialblur.fxo", true};
constexpr SEffectFile BLOOM_FILE = {CMapViewWindow::EFFECT_BLOOM, "gfx/fx/fxo/post_bloom.fxo", false};
constexpr SEffectFile HDR_FILE = {CMapViewWindow::EFFECT_HDR, "gfx/fx/fxo/post_hdr.fxo", true};
constexpr SEffectFile SHAKE_FILE = {CMapViewWindow::EFFECT_SHAKE, "gfx/fx/fxo/post_camerashake.fxo", true};
constexpr SEffectFile SEPIA_FILE = {CMapViewWindow::EFFECT_SEPIA, "gfx/fx/fxo/post_sepia.fxo", false};

// The engine a UI parameter goes to; without one the parameter is logged
// and dropped.
CDXSASEngine* ParameterEngine(CDXSASEngine* engine, const char* effect, const char* parameter)
{
    // The pointer comes back unchanged, so the setters below need only their own null test; the
    // message is written here once for all of them.
    if (engine == nullptr) {
        EchoDebugMessage("CMapViewWindow failed to set DXSAS UI parameter: %s in effect: %s becuase the DXSAS "
                         "engine was not initialized",
                         parameter, effect);
    }
    return engine;
}
} // namespace

float CMapViewWindow::BrightnessFromPreference(int32_t value)
{
    // Maps 0 to 100 onto -0.5 to 0.5, with 50 neutral: the default 48 gives (96 - 100) / 200 =
    // -0.02.
    return float(2 * value - 100) / 200.0f;
}

float CMapViewWindow::ContrastFromPreference(int32_t value)
{
    // Comes to the value over 50, a factor with 50 neutral: 0 gives 0, 100 gives 2 and the default
    // 53 gives 1.06.
    return float((2 * value - 100) + 100) / 100.0f;
}

void CMapViewWindow::CreateDXSASEffectEngine()
{
    EnsureDXSASEngine();
}

bool CMapViewWindow::IsEffectEngineReady() const
{
    const CDXSASEngine* engine = GetDXSASEngine();
    // Stricter than the null tests in the setters: the focus methods also wait until the engine
    // has been initialized.
    return engine != nullptr && engine->IsInitialized() != 0;
}

void CMapViewWindow::AddDXSASEffect(CEffectWrapper* effect, const char* name, int32_t enabled)
{
    CModelViewWindow::AddDXSASEffect(effect, name, enabled);
}

void CMapViewWindow::EnableDXSASEffect(const char* name, int32_t on)
{
    CDXSASEngine* engine = GetDXSASEngine();
    if (engine == nullptr) {
        EchoDebugMessage("CMapViewWindow failed to enable DXSAS effect because DXSAS engine was not initialized");
        return;
    }
    engine->EnableEffect(name, on);
}

void CMapViewWindow::SetDXSASParameterBool(const char* effect, const char* parameter, int32_t value)
{
    CDXSASEngine* engine = ParameterEngine(GetDXSASEngine(), effect, parameter);
    if (engine == nullptr) {
        return;
    }
    engine->SetEffectUIParameterValueBool(effect, parameter, value);
}

void CMapViewWindow::SetDXSASParameterFloat(const char* effect, const char* parameter, float value)
{
    CDXSASEngine* engine = ParameterEngine(GetDXSASEngine(), effect, parameter);
    if (engine == nullptr) {
        return;
    }
    engine->SetEffectUIParameterValueFloat(effect, parameter, value);
}

void CMapViewWindow::SetDXSASParameterFloat3(const char* effect, const char* parameter, float x, float y, float z)
{
    CDXSASEngine* engine = ParameterEngine(GetDXSASEngine(), effect, parameter);
    if (engine == nullptr) {
        return;
    }
    engine->SetEffectUIParameterValueFloat3(effect, parameter, x, y, z);
}

void CMapViewWindow::SetDXSASParameterColor(const char* effect, const char* parameter, const float* rgba)
{
    CDXSASEngine* engine = ParameterEngine(GetDXSASEngine(), effect, parameter);
    if (engine == nullptr) {
        return;
    }
    // The caller must pass four floats; they are read only once the engine is known to exist.
    engine->SetEffectUIParameterValueColor(effect, parameter, rgba[0], rgba[1], rgba[2], rgba[3]);
}

void CMapViewWindow::SetDXSASParameterTexture(const char* effect, const char* parameter, CTextureWrapper* texture)
{
    CDXSASEngine* engine = ParameterEngine(GetDXSASEngine(), effect, parameter);
    if (engine == nullptr) {
        return;
    }
    engine->SetEffectUIParameterValueTexture(effect, parameter, texture);
}

// Sets up the engine, then the command, then the effects, and each step relies on the one before.
// Without the resource manager it stops before the engine is made.
void CMapViewWindow::InitDXSASEffects()
{
    // Lives until the method returns, because the lambda below keeps using the raw pointer taken
    // from it.
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        EchoDebugMessage("WARNING: InitDXSASEffects failed to get resource manager.");
        return;
    }
    CreateDXSASEffectEngine();
    // Before the effects: their scripts name it.
    AddUserDefinedCommand("SetRenderMode", nullptr, &SetRenderModeCommand);
    // Basic mode never loads HDR, and the settings and tone methods leave HDR alone in that mode
    // too.
    const bool basic = IsBasicMode();
    auto add = [this, resources](const SEffectFile& file) {
        SmartPtr<CEffectWrapper> wrapper;
        // Attach takes over the reference GetEffect returns, so the wrapper drops it when the
        // lambda ends, on the failing path as well.
        wrapper.Attach(resources->GetEffect(file.file, true, true));
        if (!wrapper) {
            if (file.warn) {
                EchoDebugMessage("WARNING: InitDXSASEffects failed to load %s", file.file);
            }
            return;
        }
        // The engine's task keeps a reference of its own.
        AddDXSASEffect(wrapper.Get(), file.name, 0);
    };
    add(BLUR_FILE);
    add(BLOOM_FILE);
    if (!basic) {
        add(HDR_FILE);
    }
    add(SHAKE_FILE);
    // Has to follow bloom and HDR, since it switches them on or off and sets their parameters, and
    // every effect is added switched off. Sepia is not touched by it and so may come later.
    ApplyPostEffectSettings();
    add(SEPIA_FILE);
}

// Treats bloom and HDR as alternatives. With hdrLighting at 0 bloom is on and HDR off; with it set
// bloom is off, and HDR is on unless the cloth map is showing, so on the cloth map neither runs.
void CMapViewWindow::ApplyPostEffectSettings()
{
    const SPostEffectSettings settings = GetShellPostEffectSettings();
    EnableDXSASEffect(EFFECT_BLOOM, settings.hdrLighting == 0 ? 1 : 0);
    if (!IsBasicMode()) {
        EnableDXSASEffect(EFFECT_HDR, settings.hdrLighting != 0 && !IsClothMapActive() ? 1 : 0);
        // Sent even when HDR has just been switched off, so the effect holds the current values
        // when it is next enabled.
        for (const SPostEffectValue& value : GetHDRLightingValues(settings)) {
            SetDXSASParameterFloat(EFFECT_HDR, value.name, value.value);
        }
    }
    ApplyBrightness();
    ApplyContrast();
}

// Reads the preference afresh on each call, so it can be called again after the setting changes.
// Without preferences nothing is sent and the effects keep the tone they have.
void CMapViewWindow::ApplyBrightness()
{
    CPrefs* prefs = GetPrefs();
    if (prefs == nullptr) {
        return;
    }
    SendToneParameter("Brightness", BrightnessFromPreference(prefs->GetInt("Video", "Brightness", DEFAULT_BRIGHTNESS)));
}

void CMapViewWindow::ApplyContrast()
{
    CPrefs* prefs = GetPrefs();
    if (prefs == nullptr) {
        return;
    }
    SendToneParameter("Contrast", ContrastFromPreference(prefs->GetInt("Video", "Contrast", DEFAULT_CONTRAST)));
}

// Outside basic mode both effects get the value, whichever is enabled, so switching between them
// keeps the same tone.
void CMapViewWindow::SendToneParameter(const char* name, float value)
{
    if (!IsBasicMode()) {
        SetDXSASParameterFloat(EFFECT_HDR, name, value);
    }
    SetDXSASParameterFloat(EFFECT_BLOOM, name, value);
}

// Sets only the rate; UpdateFocus does the fading. The flag makes it rest at zero, so a move begun
// by BeginFocusAt and still fading is given up and its pending point is not taken.
void CMapViewWindow::FadeOutFocus()
{
    m_FocusRate = FOCUS_FADE_OUT_RATE;
    m_FadeOutOnly = 1;
}

// Starts a move in two phases: the old point fades to nothing, then UpdateFocus jumps to the
// pending point and grows it. From a strength of 0.9 the fade takes 2 seconds and the growth about
// 2.2 more. The focus never slides between the points.
void CMapViewWindow::BeginFocusAt(float x, float y)
{
    if (IsFocusBlocked() || !IsEffectEngineReady()) {
        return;
    }
    m_FocusRate = -FOCUS_MOVE_RATE;
    m_PendingFocusX = x;
    m_PendingFocusY = y;
    m_FadeOutOnly = 0;
    if (!IsBasicMode()) {
        // The shader parameter is a fraction of the window: x 400 in a window 800 wide gives 0.5.
        // A window without a size divides by 1 instead of 0.
        const float width = GetWidth() > 0 ? float(GetWidth()) : 1.0f;
        const float height = GetHeight() > 0 ? float(GetHeight()) : 1.0f;
        SetDXSASParameterFloat3(EFFECT_BLOOM, "FocalPoint1", m_FocusX / width, m_FocusY / height, m_FocusStrength);
        SetDXSASParameterFloat3(EFFECT_HDR, "FocalPoint1", m_FocusX / width, m_FocusY / height, m_FocusStrength);
    }
}

void CMapViewWindow::UpdateFocus(float seconds)
{
    if (IsFocusBlocked() || !IsEffectEngineReady()) {
        return;
    }
    m_FocusStrength += m_FocusRate * seconds;
    // The test is strict on purpose of the resting state: at strength 0 with rate 0 this branch is
    // not entered, so a finished fade does not jump to an old pending point.
    if (m_FocusStrength < 0.0f) {
        m_FocusStrength = 0.0f;
        if (m_FadeOutOnly != 0) {
            m_FocusRate = 0.0f;
        } else {
            // Faded out at the old point: grow again at the new one.
            m_FocusX = m_PendingFocusX;
            m_FocusY = m_PendingFocusY;
            m_FocusRate = FOCUS_MOVE_RATE;
        }
    } else if (m_FocusStrength > 1.0f) {
        // Growth ends here. With the rate at zero, later calls only send the same values again.
        m_FocusStrength = 1.0f;
        m_FocusRate = 0.0f;
    }
    const float width = GetWidth() > 0 ? float(GetWidth()) : 1.0f;
    const float height = GetHeight() > 0 ? float(GetHeight()) : 1.0f;
    SetDXSASParameterFloat3(EFFECT_BLOOM, "FocalPoint1", m_FocusX / width, m_FocusY / height, m_FocusStrength);
    if (!IsBasicMode()) {
        SetDXSASParameterFloat3(EFFECT_HDR, "FocalPoint1", m_FocusX / width, m_FocusY / height, m_FocusStrength);
    }
}

// A fade out runs alpha from 1 to 0, a fade in from 0 to 1; a duration of 2 gives a rate of 0.5 a
// second. Apart from the immediate case nothing is sent here: UpdateCrossFade sends the state. The
// duration test is negated so that NaN counts as no time too.
void CMapViewWindow::BeginCrossFade(int32_t fadeOut, float duration, float maxStep, CTextureWrapper* texture)
{
    m_CrossFade.useTexture = 0;
    // A fade of no time is over before it starts: the rate would be
    // infinite, or point the wrong way.
    if (!(duration > 0.0f)) {
        m_CrossFade.alpha = fadeOut != 0 ? 0.0f : 1.0f;
        m_CrossFade.rate = 0.0f;
        m_CrossFade.maxStep = maxStep;
        ResetCrossFade();
        return;
    }
    if (fadeOut != 0) {
        m_CrossFade.alpha = 1.0f;
        m_CrossFade.rate = -1.0f / duration;
    } else {
        m_CrossFade.alpha = 0.0f;
        m_CrossFade.rate = 1.0f / duration;
    }
    // Without a new texture the earlier one stays held in the struct, and useTexture at 0 marks it
    // as not in use.
    if (texture != nullptr) {
        m_CrossFade.useTexture = 1;
        m_CrossFade.texture = SmartPtr<CTextureWrapper>(texture);
    }
    m_CrossFade.maxStep = maxStep;
}

void CMapViewWindow::SendCrossFade(const char* effect)
{
    SetDXSASParameterFloat(effect, "ScreenAlpha", m_CrossFade.alpha > 0.0f ? m_CrossFade.alpha : 0.0f);
    SetDXSASParameterBool(effect, "UseCrossFade", m_CrossFade.useTexture);
    SetDXSASParameterTexture(effect, "CrossFadeTexture", m_CrossFade.texture.Get());
}

void CMapViewWindow::UpdateCrossFade(float seconds)
{
    // Keeps one long frame from swallowing the fade: with a duration of 1 and maxStep 0.05, a
    // frame of 0.5 seconds moves alpha by 0.05, not 0.5.
    if (seconds > m_CrossFade.maxStep) {
        seconds = m_CrossFade.maxStep;
    }
    // A rate this small means that no fade is running, so idle frames send nothing.
    if (std::fabs(m_CrossFade.rate) <= 0.0001f) {
        return;
    }
    m_CrossFade.alpha += m_CrossFade.rate * seconds;
    // Passing either end finishes the fade, and the reset puts alpha at 1 even after a fade out.
    // The strict tests let a fade that stands exactly at 0 or 1 be sent when no time has passed.
    if (m_CrossFade.alpha < 0.0f || m_CrossFade.alpha > 1.0f) {
        ResetCrossFade();
        return;
    }
    SendCrossFade(EFFECT_HDR);
    SendCrossFade(EFFECT_BLOOM);
}

// The rest state: alpha 1, no rate, texture not used. The texture reference itself stays until
// another is assigned or the view lets it go.
void CMapViewWindow::ResetCrossFade()
{
    m_CrossFade.alpha = 1.0f;
    m_CrossFade.rate = 0.0f;
    m_CrossFade.useTexture = 0;
    SendCrossFade(EFFECT_HDR);
    SendCrossFade(EFFECT_BLOOM);
}

// There is one slot, so a second save before a restore replaces the first. The copy holds its own
// reference to the texture while the view runs without a fade.
void CMapViewWindow::SaveCrossFade()
{
    m_KeptCrossFade = m_CrossFade;
    ResetCrossFade();
}

void CMapViewWindow::RestoreCrossFade()
{
    m_CrossFade = m_KeptCrossFade;
    m_KeptCrossFade.texture.Reset();
    // Zero seconds sends the restored fade without moving it on. If none was running when it was
    // saved, this returns early and the parameters stay as last sent.
    UpdateCrossFade(0.0f);
}

// Also ends a shake, with on at 0. The flag and the clock are set even without an engine, so the
// time limit in Update works either way, and starting again during a shake begins the full time
// anew.
void CMapViewWindow::StartCameraShake(int32_t on, float shakiness)
{
    if (GetDXSASEngine() != nullptr) {
        SetDXSASParameterFloat(EFFECT_SHAKE, "Shakiness", shakiness);
        EnableDXSASEffect(EFFECT_SHAKE, on);
    }
    m_Shaking = on;
    m_ShakeTime = 0.0f;
}

void CMapViewWindow::UpdateRadialBlur()
{
    if (GetDXSASEngine() == nullptr) {
        return;
    }
    ICamera* camera = GetCamera();
    // Without a camera the speed counts as 0, which switches the blur off below.
    const float speed = camera != nullptr ? camera->GetLastZoomStep() : 0.0f;
    if (std::fabs(speed) > FASTEST_BLUR_SPEED) {
        // The sign is kept, so opposite zoom steps give opposite widths: a step of -200 works out
        // at about -0.067 and is held at -0.05.
        SetDXSASParameterFloat(EFFECT_BLUR, "Blur Width",
                               std::clamp(speed / BLUR_SPEED_DIVISOR, -MAX_BLUR_WIDTH, MAX_BLUR_WIDTH));
    } else {
        EnableDXSASEffect(EFFECT_BLUR, 0);
    }
}

// Without an engine the surface is dropped silently, unlike the parameters, whose loss is logged.
void CMapViewWindow::SetRenderTargetSurface(CSurfaceWrapper* surface)
{
    if (CDXSASEngine* engine = GetDXSASEngine()) {
        engine->QueueBackBuffer(surface);
    }
}

void CMapViewWindow::SetDepthStencilSurface(CDepthStencilSurfaceWrapper* surface)
{
    if (CDXSASEngine* engine = GetDXSASEngine()) {
        engine->QueueDepthBuffer(surface);
    }
}
