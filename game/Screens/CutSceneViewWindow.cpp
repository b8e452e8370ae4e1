#include "game/Screens/CutSceneViewWindow.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DrawManager.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/IBackground.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/Shell/PostEffectValues.h"
#include "game/CutSceneDrawManagerNode.h"
#include "game/DrawNodeRenderModes.h"
#include "game/SceneNodes/ParticleEffectNode.h"

namespace
{
const char* const RENDER_MODE_COMMAND = "SetRenderMode";
const char* const KEEP_SCENE_ALPHA_PARAMETER = "KeepSceneAlpha";

// The window's scene draw node: a pooled cut-scene node drawing with the
// window's engine (one reference for the caller, or null).
CDXSASDrawManagerNode* CreateCutSceneViewDrawNode(CDrawManagerNode* /*parent*/, CDXSASEngine* engine)
{
    return CreateCutSceneNode(nullptr, engine);
}

// The node's scene and render lists for this frame, culled by the scene's
// camera; the scene clears its viewport first, as every model view does.
void FillCutSceneViewDrawNode(CDXSASDrawManagerNode* node, CScene* scene)
{
    auto* cutSceneNode = dynamic_cast<CCutSceneDrawManagerNode*>(node);
    if (cutSceneNode == nullptr || scene == nullptr) {
        return;
    }
    cutSceneNode->SetScene(scene);
    scene->UpdateFrustum();
    scene->SetFlags(scene->GetFlags() | IScene::FLAG_CLEAR);
    FillCutSceneDrawManagerNode(cutSceneNode, scene, scene->GetFrustum());
}
} // namespace

CCutSceneViewWindow::CCutSceneViewWindow(MWin* parent) : CSceneViewWindow(parent)
{
    StoreViewport(GFXViewport{0, 0, 0, 0, 0.0f, 0.0f});
    SetDrawNodeFactory(&CreateCutSceneViewDrawNode);
    SetDrawNodeFiller(&FillCutSceneViewDrawNode);
}

CCutSceneViewWindow::~CCutSceneViewWindow() = default;

MWin* CCutSceneViewWindow::Create(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    auto* window = new CCutSceneViewWindow(parent);
    window->SetId(id);
    return window;
}

void CCutSceneViewWindow::RegisterUserType()
{
    // Registered once; a second registration would be refused anyway.
    static const bool registered = SUCCEEDED(RegisterEFUserType(USER_TYPE_NAME, &CCutSceneViewWindow::Create));
    (void)registered;
}

void CCutSceneViewWindow::Initialize()
{
    // The pass names are compared as HashName hashes by the game's table of
    // render modes (DrawNodeRenderModes), which OnSetRenderMode reads.
    CSceneViewWindow::Initialize();
    InitDXSASEffects();
}

void CCutSceneViewWindow::InitDXSASEffects()
{
    if (m_EffectsInitialized) {
        return;
    }
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        EchoDebugMessage("WARNING: InitDXSASEffects failed to get resource manager.");
        return;
    }
    m_EffectsInitialized = true;
    // The engine's render targets follow its viewport (the window's, or the
    // texture's while a texture task draws the window): the stored
    // render-target size has no separate setting to go to.
    EnsureDXSASEngine();
    // Before the effects: their scripts name it.
    AddUserDefinedCommand(RENDER_MODE_COMMAND, nullptr, &CCutSceneViewWindow::OnSetRenderMode);
    const struct
    {
        const char* file;
        const char* name;
    } effects[] = {
        {BLOOM_EFFECT_FILE, BLOOM_EFFECT_NAME},
        {HDR_EFFECT_FILE, HDR_EFFECT_NAME},
    };
    for (const auto& effect : effects) {
        SmartPtr<CEffectWrapper> wrapper;
        wrapper.Attach(resources->GetEffect(effect.file, true, true));
        if (!wrapper) {
            EchoDebugMessage("WARNING: InitializeControls failed to load %s", effect.file);
            continue;
        }
        // The engine's task keeps a reference of its own.
        if (SUCCEEDED(AddDXSASEffect(wrapper.Get(), effect.name, 0))) {
            m_EffectsAdded = true;
        }
    }
    ApplyPostEffectSettings();
    // Pictures set before the effects were there lie where a picture
    // without them does.
    FitBackdrop(GetBackgroundNode());
    FitBackdrop(GetForegroundNode());
}

void CCutSceneViewWindow::ApplyPostEffectSettings()
{
    CDXSASEngine* engine = GetDXSASEngine();
    if (engine == nullptr) {
        return;
    }
    const SPostEffectSettings settings = GetShellPostEffectSettings();
    const int32_t hdr = settings.hdrLighting != 0 ? 1 : 0;
    // Exactly one of the two runs: the HDR effect has a glow of its own.
    engine->EnableEffect(BLOOM_EFFECT_NAME, hdr == 0 ? 1 : 0);
    engine->EnableEffect(HDR_EFFECT_NAME, hdr);
    // Pushed while the HDR effect is off too: switched on later, it starts
    // from the player's settings.
    for (const SPostEffectValue& value : GetHDRLightingValues(settings)) {
        engine->SetEffectUIParameterValueFloat(HDR_EFFECT_NAME, value.name, value.value);
    }
    ApplyBrightness();
    ApplyContrast();
}

void CCutSceneViewWindow::ApplyBrightness()
{
    CPrefs* prefs = GetPrefs();
    CDXSASEngine* engine = GetDXSASEngine();
    if (prefs == nullptr || engine == nullptr) {
        return;
    }
    const float value = BrightnessValue(prefs->GetInt("Video", "Brightness", DEFAULT_BRIGHTNESS));
    engine->SetEffectUIParameterValueFloat(HDR_EFFECT_NAME, "Brightness", value);
    engine->SetEffectUIParameterValueFloat(BLOOM_EFFECT_NAME, "Brightness", value);
}

void CCutSceneViewWindow::ApplyContrast()
{
    CPrefs* prefs = GetPrefs();
    CDXSASEngine* engine = GetDXSASEngine();
    if (prefs == nullptr || engine == nullptr) {
        return;
    }
    const float value = ContrastValue(prefs->GetInt("Video", "Contrast", DEFAULT_CONTRAST));
    engine->SetEffectUIParameterValueFloat(HDR_EFFECT_NAME, "Contrast", value);
    engine->SetEffectUIParameterValueFloat(BLOOM_EFFECT_NAME, "Contrast", value);
}

float CCutSceneViewWindow::BrightnessValue(int32_t brightness)
{
    // The options screen's 0..100 becomes -0.5..+0.5.
    return float(2 * brightness - 100) / 200.0f;
}

float CCutSceneViewWindow::ContrastValue(int32_t contrast)
{
    // The options screen's 0..100 becomes 0..2.
    const float shift = float(2 * contrast - 100);
    return (shift + 100.0f) / 100.0f;
}

void CCutSceneViewWindow::SetBorderBlendWeight(float weight)
{
    CDXSASEngine* engine = GetDXSASEngine();
    if (engine == nullptr) {
        return;
    }
    engine->SetEffectUIParameterValueFloat(HDR_EFFECT_NAME, "BorderBlendWeight", weight);
    engine->SetEffectUIParameterValueFloat(BLOOM_EFFECT_NAME, "BorderBlendWeight", weight);
}

void CCutSceneViewWindow::SetSceneAlphaKept(CDXSASEngine& engine, int32_t keep)
{
    for (const char* name : {BLOOM_EFFECT_NAME, HDR_EFFECT_NAME}) {
        SmartPtr<CDXSASEffect> effect;
        effect.Attach(engine.FindEffect(name));
        if (effect) {
            engine.SetEffectUIParameterValueNow(name, KEEP_SCENE_ALPHA_PARAMETER, keep != 0 ? 1 : 0);
        }
    }
}

void CCutSceneViewWindow::SetRenderTargetSize(int32_t width, int32_t height)
{
    // A render override draws the views at its own size.
    const CBasicGameShell* shell = GetBasicGameShell();
    if (shell != nullptr && shell->GetRenderOverride() != nullptr) {
        return;
    }
    m_RenderTargetWidth = width;
    m_RenderTargetHeight = height;
}

void CCutSceneViewWindow::SetViewport(const GFXViewport& viewport)
{
    StoreViewport(viewport);
}

const GFXViewport* CCutSceneViewWindow::SetEngineViewport(const GFXViewport* viewport)
{
    if (viewport == nullptr) {
        return nullptr;
    }
    CDXSASEngine* engine = GetDXSASEngine();
    if (engine == nullptr) {
        return viewport;
    }
    engine->SetViewport(*viewport);
    return nullptr;
}

HRESULT CCutSceneViewWindow::GetEngineViewport(GFXViewport* viewport) const
{
    const CDXSASEngine* engine = GetDXSASEngine();
    if (engine == nullptr) {
        return S_OK;
    }
    if (viewport == nullptr) {
        return E_POINTER;
    }
    // The engine answers E_FAIL without a draw manager, the record untouched.
    return engine->GetViewport(viewport);
}

HRESULT CCutSceneViewWindow::SetRenderTargetSurface(CSurfaceWrapper* surface)
{
    CDXSASEngine* engine = GetDXSASEngine();
    if (engine == nullptr) {
        return E_FAIL;
    }
    // At once: the task that points the output here draws right after.
    engine->SetBackBuffer(surface);
    return S_OK;
}

HRESULT CCutSceneViewWindow::SetDepthStencilSurface(CDepthStencilSurfaceWrapper* surface)
{
    CDXSASEngine* engine = GetDXSASEngine();
    if (engine == nullptr) {
        return E_FAIL;
    }
    engine->SetDepthBuffer(surface);
    return S_OK;
}

int32_t CCutSceneViewWindow::OnSetRenderMode(const char* /*option*/, uint32_t optionHash,
                                             CEffectWrapper* /*wrapper*/, CDrawManagerNode* node)
{
    if (auto* cutSceneNode = dynamic_cast<CCutSceneDrawManagerNode*>(node)) {
        // Another pass name gives RENDER_MODE_UNCHANGED, which the node ignores.
        cutSceneNode->SetRenderMode(GetRenderModeForPassHash(optionHash, ERenderModeNames::SCENE_EDGES_OUTLINE));
    }
    return 1;
}

void CCutSceneViewWindow::SetPosition(int32_t x, int32_t y)
{
    CSceneViewWindow::SetPosition(x, y);
    UpdateViewport();
}

void CCutSceneViewWindow::SetSize(uint16_t width, uint16_t height)
{
    CSceneViewWindow::SetSize(width, height);
    UpdateViewport();
}

void CCutSceneViewWindow::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    if (!force && (IsClosing() || IsHidden(true))) {
        return;
    }
    if (parentNode != nullptr) {
        CSceneViewWindow::UpdateNodeTree(parentNode, force);
        return;
    }
    // Without a parent the nodes are built all the same (a texture task's
    // first walk makes the controls and starts their images loading), and
    // the scene's draw node is made and filled, which initialises the
    // scene's new nodes, but hangs nowhere.
    CSceneViewWindow::UpdateNodeTree(nullptr, true);
    if (CDXSASDrawManagerNode* sceneNode = BuildSceneDrawNode()) {
        sceneNode->Release();
    }
}

HRESULT CCutSceneViewWindow::SetBackgroundImage(const char* imageName, bool byName, CTextureWrapper* image)
{
    const HRESULT hr = CSceneViewWindow::SetBackgroundImage(imageName, byName, image);
    if (SUCCEEDED(hr)) {
        FitBackdrop(GetBackgroundNode());
    }
    return hr;
}

HRESULT CCutSceneViewWindow::SetForegroundImage(const char* imageName, bool byName, CTextureWrapper* image)
{
    const HRESULT hr = CSceneViewWindow::SetForegroundImage(imageName, byName, image);
    if (SUCCEEDED(hr)) {
        FitBackdrop(GetForegroundNode());
    }
    return hr;
}

HRESULT CCutSceneViewWindow::RemoveSceneNode(CSceneNode* node)
{
    if (node == nullptr) {
        return E_FAIL;
    }
    // The effect manager runs the effect apart from the scene: stopped
    // first, it cannot outlive the node's place in the window.
    void* face = nullptr;
    if (node->QueryInterface(IID_PARTICLE_EFFECT_NODE, &face) && face != nullptr) {
        SmartPtr<IParticleEffectNode> effect;
        effect.Attach(static_cast<IParticleEffectNode*>(face));
        effect->Stop();
    }
    // Held while it leaves: the parent's reference may be the last.
    SmartPtr<CSceneNode> held(node);
    if (CSceneNode* parent = node->GetParent()) {
        parent->RemoveChild(node);
    }
    return CSceneViewWindow::RemoveSceneNode(node);
}

void CCutSceneViewWindow::FitBackdrop(CSceneNode* node)
{
    if (node == nullptr || GetDrawManager() == nullptr) {
        return;
    }
    IBackground* picture = nullptr;
    if (!node->QueryInterface(IID_BACKGROUND, reinterpret_cast<void**>(&picture)) || picture == nullptr) {
        return;
    }
    // Our picture nodes draw in pixels of the target they are drawn into.
    // With its effects the view's scene is drawn into the effects' own
    // target of the window's size, whose corner is the window's: the
    // picture covers (0, 0, width, height). Without them the scene is drawn
    // straight onto the screen, where the window's rectangle is. Fitted, the
    // picture keeps its proportions over the window (a tiled picture
    // repeats instead and declines).
    const GFXRect onScreen = GetWindowRect();
    const GFXRect rect = m_EffectsAdded ? GFXRect{0, 0, onScreen.right - onScreen.left, onScreen.bottom - onScreen.top}
                                        : onScreen;
    picture->SetRect(&rect);
    picture->FitTextureToRect(&rect);
    picture->Release();
}
