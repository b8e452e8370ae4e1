#pragma once

#include "engine/GUI/SceneViewWindow.h"
#include "engine/Renderer/GFXTypes.h"

#include <cstdint>

class CDXSASEngine;
class CDepthStencilSurfaceWrapper;
class CDrawManagerNode;
class CEffectWrapper;
class CSurfaceWrapper;
class MemManager;

// A small 3D scene of its own inside a screen, with the world map's
// screen-space post processing: a bloom and an HDR lighting effect run by
// the window's own effect-script engine, exactly one of the two enabled by
// the shell's "HDRLighting" setting. Screens show cut-scene pictures in it
// (dialogue, sovereign choice, family and research pictures); the unit
// scene view derives from it, and the portrait generator renders through it
// into textures (CRenderInfoCardTextureTask points the engine's output and
// viewport at the texture while it draws the window).
//
// Its scene is drawn by a pooled CCutSceneDrawManagerNode bound to the
// window's engine; the effect scripts switch that node's render mode with
// the user command "SetRenderMode" ("scene" 0, "terrain_edgedetect" 2,
// "render_outline" 3). Its background and foreground pictures are fitted
// to the window's rectangle.
//
// Layouts make it by the control type "CutSceneViewWindow"
// (RegisterUserType, called by the shell at start-up).
//
// Threads: main thread. The effect operations queue draw-manager tasks, so
// they may be called while the graphics thread draws; the render-target
// and engine-viewport operations run inside draw-manager tasks; the render
// mode command runs where the effect scripts run.
class CCutSceneViewWindow : public CSceneViewWindow
{
public:
    static constexpr const char* USER_TYPE_NAME = "CutSceneViewWindow";
    static constexpr const char* BLOOM_EFFECT_FILE = "gfx/fx/fxo/post_bloom.fxo";
    static constexpr const char* HDR_EFFECT_FILE = "gfx/fx/fxo/post_hdr.fxo";
    static constexpr const char* BLOOM_EFFECT_NAME = "Bloom";
    static constexpr const char* HDR_EFFECT_NAME = "HDRLighting";
    static constexpr int32_t DEFAULT_BRIGHTNESS = 48;
    static constexpr int32_t DEFAULT_CONTRAST = 53;

    // Render-target size 0 x 0, viewport zeroed, the cut-scene draw-node
    // callbacks installed.
    explicit CCutSceneViewWindow(MWin* parent = nullptr);
    ~CCutSceneViewWindow() override;

    // The control factory's maker and its one registration.
    static MWin* Create(MWin* parent, MemManager* pool, uint16_t id);
    static void RegisterUserType();

    // The pass-name hashes, the edit-field window's set-up, then
    // InitDXSASEffects.
    void Initialize() override;
    // Once: the engine made, "SetRenderMode", the two effects ("WARNING: "
    // per file that does not load), then ApplyPostEffectSettings; the
    // pictures are fitted again (see FitBackdrop).
    void InitDXSASEffects();
    // The shell's post-effect settings: Bloom on exactly when HDR is off,
    // the ten HDR parameters, brightness and contrast. Nothing without an
    // engine. Screens call it again from their Refresh.
    void ApplyPostEffectSettings();
    // Brightness v ("Video", "Brightness", 48) gives (2v - 100) / 200;
    // contrast v ("Video", "Contrast", 53) gives (2v - 100 + 100) / 100.
    // Both need the preferences and an engine.
    void ApplyBrightness();
    void ApplyContrast();
    static float BrightnessValue(int32_t brightness);
    static float ContrastValue(int32_t contrast);
    // "BorderBlendWeight" of both effects; nothing without an engine.
    void SetBorderBlendWeight(float weight);
    // "KeepSceneAlpha" of both effects, at once: 1 while a texture task
    // draws the view (the texture stays transparent where the scene drew
    // nothing), 0 after it. The effects are shared with the views on the
    // screen, which draw opaque: only around a task's own drawing.
    // Graphics thread; an effect the engine lacks is left out.
    static void SetSceneAlphaKept(CDXSASEngine& engine, int32_t keep);

    // Stored; ignored while the shell has a render override. The engine's
    // targets follow its viewport (the window's, or a texture task's), so
    // no engine setting takes the size.
    void SetRenderTargetSize(int32_t width, int32_t height);
    int32_t GetRenderTargetWidth() const { return m_RenderTargetWidth; }
    int32_t GetRenderTargetHeight() const { return m_RenderTargetHeight; }
    // The window's own viewport record.
    void SetViewport(const GFXViewport& viewport);
    // The engine's viewport. Set: null on success and for a null record,
    // the record itself without an engine. Get: S_OK, E_POINTER for null
    // while an engine exists, S_OK without writing when there is none.
    const GFXViewport* SetEngineViewport(const GFXViewport* viewport);
    HRESULT GetEngineViewport(GFXViewport* viewport) const;
    // The engine's output colour and depth surfaces (null: the device's
    // own). E_FAIL without an engine. Inside draw-manager tasks.
    HRESULT SetRenderTargetSurface(CSurfaceWrapper* surface);
    HRESULT SetDepthStencilSurface(CDepthStencilSurfaceWrapper* surface);

    // The "SetRenderMode" command: a CCutSceneDrawManagerNode being drawn
    // takes mode 0, 2 or 3 for "scene", "terrain_edgedetect" and
    // "render_outline"; any other pass or node changes nothing. Always 1.
    static int32_t OnSetRenderMode(const char* option, uint32_t optionHash, CEffectWrapper* wrapper,
                                   CDrawManagerNode* node);

    // The window base's, then UpdateViewport.
    void SetPosition(int32_t x, int32_t y) override;
    void SetSize(uint16_t width, uint16_t height) override;
    // The window's node, its viewport, the cut-scene node of the scene
    // (filled, hung under the window's node when there is one), the
    // children; a hidden window only when forced.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
    // The model view's pictures, then fitted to the window's rectangle.
    HRESULT SetBackgroundImage(const char* imageName, bool byName = true, CTextureWrapper* image = nullptr) override;
    HRESULT SetForegroundImage(const char* imageName, bool byName = true, CTextureWrapper* image = nullptr) override;
    // A particle-effect node's effect leaves the effect manager first; the
    // node leaves its parent; E_FAIL for null.
    HRESULT RemoveSceneNode(CSceneNode* node) override;

private:
    void FitBackdrop(CSceneNode* node);

    int32_t m_RenderTargetWidth = 0;
    int32_t m_RenderTargetHeight = 0;
    bool m_EffectsInitialized = false;
    // At least one of the two effects was added: the scene is drawn into
    // the effects' target, not onto the screen.
    bool m_EffectsAdded = false;
};
