#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/ModelViewWindow.h"

#include <cstdint>
#include <string>

class CBasicGameObject;
class CDepthStencilSurfaceWrapper;
class CSectorMapper;
class CSurfaceWrapper;
class CTextureWrapper;
class CTileHighlightGraphic;
class ICamera;

// The render passes the effect scripts switch a map's draw node between,
// as name hashes: one set for every map view, filled as the first view
// initialises (-1 before).
struct SRenderPassIds
{
    uint32_t outline = uint32_t(-1);          // "render_outline"
    uint32_t scene = uint32_t(-1);            // "scene"
    uint32_t edgeDetect = uint32_t(-1);       // "terrain_edgedetect"
    uint32_t mapAndIcons = uint32_t(-1);      // "map_and_icons"
    uint32_t textAndUnits = uint32_t(-1);     // "render_text_and_units"
};
const SRenderPassIds& GetRenderPassIds();

// The window that shows a 3D map inside the GUI: a scene with its camera
// (the model view's), an effect-script engine of post effects, a tile
// highlight on the ground and the map's cursor. It turns mouse movement
// into camera work (drag panning, turning, zooming, moving along the
// view), projects between the screen and the ground, hands the part of the
// ground in view to the sector mapper, puts the sound listener at the
// camera and selects the game objects inside a screen rectangle.
//
// What clicks, hovering and the input modes mean is the subclasses' (the
// world map view, the tactical view, the map editor's view): they handle
// the window's messages themselves and fill the pure operations.
//
// Post effects (MapViewPostEffects.cpp): five effects added switched off
// ("Blur", "Bloom", "HDRLighting", "camera_shake", "Post Sepia"); bloom or
// HDR lighting by the video settings, brightness and contrast, a focus
// point that fades out and in at a point of the screen, a cross fade of the
// whole picture and the camera shake. Every change reaches the engine as a
// draw task; the view never renders an effect itself.
//
// Threads: main thread (window messages and the update tick). The effect
// changes run as draw tasks, on the graphics thread when it runs.
class CMapViewWindow : public CModelViewWindow
{
public:
    static constexpr float VIEW_NEAR_PLANE = 25.0f;
    static constexpr float VIEW_FAR_PLANE = 77000.0f;
    // The longest pan one drag step gives, in world units.
    static constexpr float MAX_DRAG_PAN = 400.0f;
    // Radians per pixel of a middle drag.
    static constexpr float ROTATE_PER_PIXEL = 0.005f;
    static constexpr float PITCH_LIMIT_HIGH = 1.4137167f;
    static constexpr float PITCH_LIMIT_FREE_LOW = -1.4137167f;
    static constexpr float PITCH_LIMIT_LOW = 0.4986655f;
    // Past this a shake stops by itself.
    static constexpr float SHAKE_SECONDS = 3.0f;
    static constexpr const char* DEFAULT_CURSOR = "Arrow.png";
    static constexpr const char* CURSOR_FOLDER = "Gfx\\Cursors\\Default";
    static constexpr const char* HIGHLIGHT_TEXTURE = "gfx/TileSelectionTexture.png";

    // The effects by the names the view registers them under.
    static constexpr const char* EFFECT_BLUR = "Blur";
    static constexpr const char* EFFECT_BLOOM = "Bloom";
    static constexpr const char* EFFECT_HDR = "HDRLighting";
    static constexpr const char* EFFECT_SHAKE = "camera_shake";
    static constexpr const char* EFFECT_SEPIA = "Post Sepia";

    // Hidden, registered for the update tick; the scene is the model
    // view's, cleared to transparent black.
    explicit CMapViewWindow(MWin* parent);
    // The cross-fade texture, the effect engine and the tile highlight go.
    ~CMapViewWindow() override;

    // Once: the render-pass names, InitScene, then the window's own.
    void Initialize() override;
    void SetPosition(int32_t x, int32_t y) override;
    void SetSize(uint16_t width, uint16_t height) override;
    // The cross-fade texture, the effect engine and the tile highlight,
    // then the window's own.
    void ReleaseResources() override;
    // The camera's viewport from the window's rectangle (near 25, far
    // 77000) and the effect engine's; always S_OK.
    void UpdateViewport() override;

    // ---- What the subclasses decide ----
    // The ground under the screen point (window pixels), and the ray when
    // asked for (either may be null). (0, 0, 0) when the view has no camera.
    virtual void ScreenToGround(float* out, int16_t x, int16_t y, GFXVector3* rayOrigin,
                                GFXVector3* rayDirection) = 0;
    // The mouse's meaning for a move (code -1, source null from the
    // message handlers); what it answers goes back to the handler.
    virtual int OnMouseMove(int32_t code, MWin* source, int32_t x, int32_t y) = 0;
    virtual void OnDoubleClick(int32_t x, int32_t y) = 0;
    virtual int OnLeftClick(int32_t x, int32_t y, uint32_t flags) = 0;
    virtual int OnRightClick(int32_t x, int32_t y, uint32_t flags) = 0;
    virtual bool IsDefaultMode() const = 0;
    virtual void SetDefaultMode() = 0;
    virtual bool IsOrderMode() const = 0;
    virtual void SetOrderMode() = 0;
    virtual bool IsSpellTargetMode() const = 0;
    virtual void SetSpellTargetMode() = 0;
    // 0 the world map, 1 the tactical map, 2 the map editor's.
    virtual int32_t GetHighlightMapKind() const = 0;
    // Borrowed; the mapper of the map the view shows.
    virtual CSectorMapper* GetSectorMapper() const = 0;

    // ---- The camera ----
    // The ground corners, the sector mapper's view rectangle, the sound
    // listener, the focus fade-out.
    virtual void UpdateView();
    // The sound listener put at the camera's eye, facing as it faces, so
    // positional sounds follow the camera. Nothing without a sound system.
    static void PlaceSoundListener(const ICamera& camera);
    // The hover as after a move of the mouse to where it is now; the radial
    // blur stops.
    virtual int RefreshHover();
    // The ground under the previous point less the ground under the current
    // one moves the camera's target (at most MAX_DRAG_PAN).
    virtual void DragPan(int16_t previousX, int16_t previousY, int16_t x, int16_t y);
    // Turns by the amounts times ROTATE_PER_PIXEL; taken up at the camera's
    // next update.
    virtual void RotateByMouse(int16_t horizontal, int16_t vertical);
    virtual void RotateYaw(float radians);
    virtual void RotatePitch(float radians);
    // Relative: a moves across the view, b along it, in world units; else
    // the target moves by (a, b).
    virtual void MoveCamera(float a, float b, int32_t relative);
    // The target moves across the view by across and along it by along (the
    // camera's right and forward vectors on the ground), taken up at the
    // camera's next update.
    void PanAlongView(float across, float along);
    virtual void ApplyPostEffectSettings();
    // The tile highlight made anew for the view's map. 0.
    virtual HRESULT InitMapGfx();
    // Sets the map-graphics flag and queues the effects' set-up; 0.
    virtual HRESULT FinishInitMapGfx();
    // The shake timer, the tile designs' and the water's shared animation
    // and the spells' world pulse; nothing while paused. 0.
    virtual HRESULT Update(float seconds);
    // The highlight leaves its parent and goes. 0.
    virtual HRESULT ReleaseTileHighlight();
    bool IsMapGfxInitialized() const { return m_MapGfxInitialized != 0; }
    virtual void InitDXSASEffects();
    virtual void ResetCrossFade();
    virtual void ApplyBrightness();
    virtual void ApplyContrast();
    // One tone value to the bloom and, outside basic mode (which has no tone
    // map), the HDR effect.
    void SendToneParameter(const char* name, float value);
    // The scene and its camera (the model view made them), cleared to
    // transparent black. E_FAIL without either.
    virtual HRESULT InitScene();
    virtual void UpdateCrossFade(float seconds);
    // Radius in tiles; a disc.
    virtual void SetHighlightRadius(int32_t radius);

    // The ground plane under the screen point (window pixels) as the camera
    // projects it, height 0, and the pick ray when asked for (either may be
    // null): the subclasses' ScreenToGround without a terrain of its own.
    // (0, 0, 0) without a camera.
    void PickFlatGround(float* out, int16_t x, int16_t y, GFXVector3* rayOrigin, GFXVector3* rayDirection) const;
    // Every object of the map: its sight tested (one that came into or went
    // out of sight shows or hides), its effects playing in the scene, its
    // graphic requests carried out. The views' frame update.
    static void UpdateMapObjectGraphics(CSectorMapper& mapper, CScene* scene, float seconds);
    // The camera's projection of a world point (scene axes: height second)
    // to window pixels; (0, 0) without a camera.
    void WorldToScreen(const GFXVector3& point, float* x, float* y) const;
    // Added to the camera's distance, applied (and clamped) at its next
    // update.
    void ZoomCamera(float amount);
    // 1 fully in .. 0 fully out; 0 without a camera.
    float GetZoomFraction() const;
    // From a new view: first the free limits, then the normal ones.
    void ToggleCameraPitchLimits();
    // The target kept within the rectangle of the ground (world units).
    void ClampCameraTarget(float minimumX, float minimumZ, float maximumX, float maximumZ);
    // The ground point under each corner: top-left, top-right, bottom-left,
    // bottom-right (x, z each) as UpdateView last projected them.
    const float (&GetGroundCorners() const)[4][2] { return m_GroundCorners; }

    // ---- The tile highlight; each nothing without one ----
    void ShowTileHighlight();
    void HideTileHighlight();
    void SetTileHighlightColor(const float* rgba);
    void SetTileHighlightColorRGBA(float red, float green, float blue, float alpha);
    void GetTileHighlightTile(int32_t* x, int32_t* y) const;
    // Rebuilt when the tile changed, with force, or when it asks for it.
    void SetTileHighlightTile(int32_t x, int32_t y, int32_t force);
    // Borrowed; null before InitMapGfx.
    CTileHighlightGraphic* GetTileHighlight() const { return m_TileHighlight.Get(); }

    // With remember the image becomes the default cursor. The draw
    // manager's cursor is made again only for another image. 0.
    HRESULT SetCursor(const char* imageName, int32_t remember);
    const std::string& GetCurrentCursor() const { return m_CurrentCursor; }
    const std::string& GetDefaultCursor() const { return m_DefaultCursor; }

    // ---- Post effects (MapViewPostEffects.cpp) ----
    // The engine, made once; failures are logged and the view draws
    // without post effects.
    void CreateDXSASEffectEngine();
    void AddDXSASEffect(CEffectWrapper* effect, const char* name, int32_t enabled);
    void EnableDXSASEffect(const char* name, int32_t on);
    void SetDXSASParameterBool(const char* effect, const char* parameter, int32_t value);
    void SetDXSASParameterFloat(const char* effect, const char* parameter, float value);
    void SetDXSASParameterFloat3(const char* effect, const char* parameter, float x, float y, float z);
    void SetDXSASParameterColor(const char* effect, const char* parameter, const float* rgba);
    void SetDXSASParameterTexture(const char* effect, const char* parameter, CTextureWrapper* texture);
    // Fade out from alpha 1, else in from 0, over the duration (seconds);
    // the texture (may be null) is what the picture fades to or from.
    // Nothing reaches the engine until the next UpdateCrossFade. A duration
    // of 0 or less ends at once.
    void BeginCrossFade(int32_t fadeOut, float duration, float maxStep, CTextureWrapper* texture);
    void SaveCrossFade();
    void RestoreCrossFade();
    float GetScreenAlpha() const { return m_CrossFade.alpha; }
    float GetCrossFadeRate() const { return m_CrossFade.rate; }
    int32_t IsCrossFadeUsed() const { return m_CrossFade.useTexture; }
    // Borrowed; null without one.
    CTextureWrapper* GetCrossFadeTexture() const { return m_CrossFade.texture.Get(); }
    // The focus, in window pixels: the old point fades out at 0.45 a
    // second, then the new one grows at the same speed.
    void BeginFocusAt(float x, float y);
    void UpdateFocus(float seconds);
    void FadeOutFocus();
    float GetFocusStrength() const { return m_FocusStrength; }
    float GetFocusRate() const { return m_FocusRate; }
    void StartCameraShake(int32_t on, float shakiness);
    // A camera moving fast (its last zoom step) blurs the picture radially
    // in its direction; a slow one switches the blur off.
    void UpdateRadialBlur();
    bool IsShaking() const { return m_Shaking != 0; }
    // Null: the device's own back or depth buffer.
    void SetRenderTargetSurface(CSurfaceWrapper* surface);
    void SetDepthStencilSurface(CDepthStencilSurfaceWrapper* surface);

    // The brightness and contrast the preferences give ((2v - 100) / 200
    // and ((2v - 100) + 100) / 100).
    static float BrightnessFromPreference(int32_t value);
    static float ContrastFromPreference(int32_t value);

protected:
    // The subclass's part of the focus test: no focus on the cloth map.
    virtual bool IsFocusBlocked() const { return false; }
    void SetMapGfxInitialized(int32_t initialized) { m_MapGfxInitialized = initialized; }
    // The effect engine has run its start (focus changes wait for it).
    bool IsEffectEngineReady() const;
    // DragPan's pan itself: the ground under the previous point less the
    // ground under the current one (at most MAX_DRAG_PAN), taken up at once.
    void AddDragPan(int16_t previousX, int16_t previousY, int16_t x, int16_t y);
    void SetLastMousePosition(int16_t x, int16_t y)
    {
        m_LastMouseX = x;
        m_LastMouseY = y;
    }

    int16_t m_LastMouseX = 0;
    int16_t m_LastMouseY = 0;
    int32_t m_DragPanning = 0;
    int32_t m_Rotating = 0;
    int32_t m_RotationReversed = 0;
    float m_GroundCorners[4][2] = {};
    SmartPtr<CTileHighlightGraphic> m_TileHighlight;

private:
    struct SCrossFade
    {
        float alpha = 1.0f;
        float rate = 0.0f;
        float maxStep = 0.05f;
        int32_t useTexture = 0;
        SmartPtr<CTextureWrapper> texture;
    };

    void SendCrossFade(const char* effect);

    int32_t m_MapGfxInitialized = 0;
    float m_FocusX = 0.0f;
    float m_FocusY = 0.0f;
    float m_FocusStrength = 0.0f;
    float m_FocusRate = 0.0f;
    float m_PendingFocusX = 0.0f;
    float m_PendingFocusY = 0.0f;
    int32_t m_FadeOutOnly = 1;
    int32_t m_PitchLimitState = 1;
    std::string m_CurrentCursor;
    std::string m_DefaultCursor = DEFAULT_CURSOR;
    SCrossFade m_CrossFade;
    SCrossFade m_KeptCrossFade;
    float m_ShakeTime = 0.0f;
    int32_t m_Shaking = 0;
};

// Each component below low - 0.0001 becomes low, above high + 0.0001 high.
void ClampPointToRange(float* point, float low, float high);
