#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/Renderer/GFXTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDXSASDrawManagerNode;
class CDXSASEngine;
class CDrawManagerNode;
class CEffectWrapper;
class CScene;
class CSceneNode;
class CTextureWrapper;
class ICamera;
struct GFXColorValue;

// Makes the frame's draw node of a view's scene: one reference for the
// caller, or null. parent is where it will hang (null: the view hangs it
// itself); the engine, when given, is held by the node.
using ModelViewDrawNodeFactory = CDXSASDrawManagerNode* (*)(CDrawManagerNode* parent, CDXSASEngine* engine);
// Fills the node from the scene for this frame (its children, its render
// context).
using ModelViewDrawNodeFiller = void (*)(CDXSASDrawManagerNode* node, CScene* scene);

// A window that shows a live 3D scene inside a screen: a unit and its
// portrait, a turning model, a cut scene. It is an edit-field window
// without a layout of its own (its children are the controls a screen puts
// over it) that owns a scene with an orbit camera, a viewport taken from
// its rectangle, optional picture nodes behind and in front of the scene
// that follow the camera, an optional chain of post effects (the
// effect-script engine), mouse control (wheel zoom, left drag pan, middle
// drag turn) and a slow automatic turn on the update tick.
//
// Drawing: the window's own node (a CModelViewWindowNode carrying the
// viewport) draws first, then a draw node of the scene made by the
// draw-node factory and filled by the filler, then the child windows on
// top. Subclasses (the scene view, the game's views) replace the factory
// and filler to draw their own way.
//
// The camera is always the scene's current one: a cut scene shown in the
// window puts its own cameras into the scene.
//
// Threads: main thread. The draw nodes are built on the thread that builds
// the frame's tree and drawn on the graphics thread.
class CModelViewWindow : public classEditFieldWin
{
public:
    // The window's own turning speed: one full turn in 10 seconds.
    static constexpr float DEFAULT_AUTO_ROTATE_SPEED = 6.2831853f / 10000.0f;   // radians per millisecond
    // The wheel's step in world units per notch, and its factor with Shift.
    static constexpr float WHEEL_ZOOM_STEP = -10.0f;
    static constexpr float WHEEL_SHIFT_FACTOR = 100.0f;
    // Radians per pixel of a middle drag.
    static constexpr float ROTATE_PER_PIXEL = 0.005f;
    // Sent to the owner after a wheel zoom (the wheel's param and data).
    static constexpr uint32_t MSG_VIEW_ZOOMED = 0x805D;

    // Named "ModelView"; makes its scene (clear colour opaque black) and sets
    // the camera up: Y up, near 10 and far 500, looking down at 45 degrees
    // from five eighths of a turn round. Registers for the update tick and can be
    // shown at once (no layout to wait for).
    explicit CModelViewWindow(MWin* parent = nullptr);
    // Releases the picture nodes, clears and deletes the scene unless it is
    // shared, releases the effect engine.
    ~CModelViewWindow() override;

    // ---- Scene and camera ----
    // Borrowed; null only when no scene could be made (or after
    // ReleaseWindowScene).
    CScene* GetScene() const { return m_Scene; }
    // The scene's current camera (borrowed); null without a scene, and while
    // a cut scene that let go of the window left the scene without one.
    ICamera* GetCamera() const;
    // A scene again after ReleaseWindowScene: S_OK when there is one or it
    // was made; E_OUTOFMEMORY (logged) when it cannot be made.
    HRESULT CreateWindowScene();
    // Lets go of the scene and the picture nodes. An own scene is deleted
    // once no frame can still draw it (see FreeDrawnScenes); at once without
    // a draw manager.
    virtual void ReleaseWindowScene();
    // Own scenes let go of and still to be deleted.
    size_t GetRetiredSceneCount() const { return m_RetiredScenes.size(); }
    // Stored and applied to the camera; the camera zooms no closer to its
    // target than the near distance.
    void SetNearFar(float nearDistance, float farDistance);
    // While paused the scene's time stands still (the automatic turn goes on).
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }
    bool IsSceneShared() const { return m_SharedScene; }

    // ---- Mouse control and the automatic turn ----
    void SetDragPanEnabled(bool enabled) { m_DragPan = enabled; }
    // A longer pan by one drag step is cut to this length (world units).
    virtual void SetMaxPanStep(float step) { m_MaxPanStep = step; }
    // Radians per millisecond; 0 stops the turn.
    virtual void SetAutoRotateSpeed(float speed) { m_AutoRotateSpeed = speed; }
    virtual void SetDragRotateEnabled(bool enabled) { m_DragRotate = enabled; }
    virtual void SetAutoRotate(bool on) { m_AutoRotate = on; }
    float GetMaxPanStep() const { return m_MaxPanStep; }
    float GetAutoRotateSpeed() const { return m_AutoRotateSpeed; }
    // The ground under each point (the window's own coordinates, as its
    // mouse messages carry them), last less current, becomes the camera's
    // pan, cut to the maximum pan step; the pictures follow the camera.
    virtual void PanByDrag(int32_t lastX, int32_t lastY, int32_t x, int32_t y);
    // A drag of (u, v) pixels turns the camera by v and u times
    // ROTATE_PER_PIXEL (pitch and yaw); the pictures follow.
    virtual void RotateByDrag(int32_t u, int32_t v);
    // The picture nodes are moved to the camera's position.
    void CenterBackdrops();

    // ---- Viewport ----
    // From the window's rectangle on the screen: the camera's viewport (near
    // 10, far 2000) and the window's own (depth 0..1). A rectangle reaching
    // left of or above the screen starts the viewport at 0.
    virtual void UpdateViewport();
    const GFXViewport& GetViewport() const { return m_Viewport; }
    // The window's rectangle in screen pixels (left, top, right, bottom):
    // its position summed up through its parents, and its size.
    GFXRect GetWindowRect() const;

    // ---- Pictures behind and in front of the scene ----
    // A picture node over the window's rectangle: by name from the image
    // name (a tiled node when the image is smaller than the rectangle, else
    // one stretched), otherwise from the image object. Named
    // "<window>_Scene BG: <image>" ("FG" in front), with a box that is never
    // culled. S_OK; E_INVALIDARG without a name, E_FAIL without a scene or
    // when no node could be made (the old picture stays then). The
    // foreground is marked as such (its background value 1).
    virtual HRESULT SetBackgroundImage(const char* imageName, bool byName = true, CTextureWrapper* image = nullptr);
    virtual HRESULT SetForegroundImage(const char* imageName, bool byName = true, CTextureWrapper* image = nullptr);
    // The same, then the node's tint (its colour 0) becomes color.
    virtual HRESULT SetBackgroundImageEx(const char* imageName, const GFXColorValue* color, bool byName = true,
                                         CTextureWrapper* image = nullptr);
    virtual HRESULT SetForegroundImageEx(const char* imageName, const GFXColorValue* color, bool byName = true,
                                         CTextureWrapper* image = nullptr);
    // The old node of that kind leaves the scene; the new one (null: none)
    // is kept with a reference. The scene is restacked: background first,
    // then the content node and the other nodes, foreground last.
    void SetBackgroundNode(CSceneNode* node);
    void SetForegroundNode(CSceneNode* node);
    // The node subclasses keep their content in (a model, a map); kept
    // between the pictures.
    void SetContentNode(CSceneNode* node);
    // Borrowed; null until set.
    CSceneNode* GetBackgroundNode() const { return m_Background.Get(); }
    CSceneNode* GetForegroundNode() const { return m_Foreground.Get(); }
    CSceneNode* GetContentNode() const { return m_Content.Get(); }

    // ---- Post effects ----
    // Makes the engine once ("gfx/" as its folder) and queues its start with
    // the viewport on the graphics thread. Failures are logged; the window
    // then draws without post effects. The engine, borrowed, or null.
    CDXSASEngine* EnsureDXSASEngine();
    // Ensures the engine, then queues the effect. E_FAIL without an engine.
    HRESULT AddDXSASEffect(CEffectWrapper* effect, const char* name, int32_t enabled);
    // Only when an engine exists; E_FAIL otherwise.
    HRESULT AddUserDefinedCommand(const char* name, int32_t (*update)(),
                                  int32_t (*execute)(const char*, uint32_t, CEffectWrapper*, CDrawManagerNode*));
    // Borrowed; null until EnsureDXSASEngine made one.
    CDXSASEngine* GetDXSASEngine() const { return m_Engine.Get(); }

    // ---- Drawing ----
    // The frame's draw node of the scene, as UpdateNodeTree hangs it under
    // the window's node: named "<window>_SceneDMNode", with the reference a
    // node taken from its pool carries, which the caller hands on by hanging
    // it under a parent (AddChild) or drops with Release. Null without a
    // scene or when the factory gives none.
    virtual CDXSASDrawManagerNode* BuildSceneDrawNode();
    // Window base, then UpdateViewport.
    void RecalculateRects() override;
    // The window's node, the scene's draw node under it, then the children
    // on top; a hidden window only when forced.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
    // A hidden window is clean; else the window base's answer, else whether
    // the scene has changes.
    bool IsNodeTreeDirty() const override;

    // The update tick (turn, scene time), the wheel, the left and middle
    // drags (a drag start is answered while the view holds the capture, so
    // no window is dragged instead), and a drop addressed to this window
    // (passed to the owner).
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The defaults: a pooled effect-script draw node holding the engine,
    // and the scene's visible tree with the scene as render context.
    static CDXSASDrawManagerNode* CreateDefaultDrawNode(CDrawManagerNode* parent, CDXSASEngine* engine);
    static void FillDefaultDrawNode(CDXSASDrawManagerNode* node, CScene* scene);

protected:
    // A CModelViewWindowNode.
    CMWinNode* MakeNode() override;
    // Draw nodes hung under the window's node after the scene's and before
    // the child windows' (a selection box over a map). Nothing by default.
    virtual void AddOverlayDrawNodes(CDrawManagerNode* /*windowNode*/) {}
    // A view with its own camera set-up keeps the viewport record here
    // instead of UpdateViewport's defaults. A started effect engine follows
    // it (on the graphics thread, between frames).
    void StoreViewport(const GFXViewport& viewport);
    // The viewport the window's rectangle gives now (a corner left of or
    // above the screen starts it at 0).
    GFXViewport GetWindowViewport() const;
    // The effect engine goes (its effects with it); the next
    // EnsureDXSASEngine makes a new one.
    void ReleaseDXSASEngine();
    // The scene steps of the tick: a scene view runs its processes first.
    virtual void AdvanceScene(uint32_t elapsedMs);
    // A scene of another owner (shared) or a new own one; the camera of an
    // own one is set up as at construction. An own scene before goes as
    // ReleaseWindowScene lets it go.
    void UseScene(CScene* scene, bool shared);
    void SetDrawNodeFactory(ModelViewDrawNodeFactory factory) { m_NodeFactory = factory; }
    void SetDrawNodeFiller(ModelViewDrawNodeFiller filler) { m_NodeFiller = filler; }
    // Background first under the root, the content node and every other
    // node after it in their order, the foreground last.
    void RestackBackdrops();

private:
    HRESULT SetPicture(bool foreground, const char* imageName, bool byName, CTextureWrapper* image,
                       const GFXColorValue* color);
    void SetupCamera();
    // The node leaves its parent and is released.
    static void DropBackdrop(SmartPtr<CSceneNode>& node);

    // An own scene let go of while the trees handed to the draw manager may
    // still hold it (their scene draw nodes point at it, and the graphics
    // thread may be drawing one). It goes once a tree built without it has
    // been handed over and two more frames have been drawn: the one in
    // flight then, and one begun after the hand-over, which swapped the
    // new tree in.
    struct SRetiredScene
    {
        CScene* scene = nullptr;            // owned
        SmartPtr<CSceneNode> effectsNode;   // draws the scene's effects
        bool treeBuiltSince = false;        // a node tree was built after it went
        bool handedOver = false;            // ... and has been handed over
        uint32_t framesAtHandOver = 0;
    };
    void RetireScene(CScene* scene, SmartPtr<CSceneNode> effectsNode);
    // Main thread, between node trees (the update tick, the start of
    // UpdateNodeTree): deletes the retired scenes no frame can draw any
    // more; every one when forced (the window's end).
    void FreeDrawnScenes(bool force);

    SmartPtr<CDXSASEngine> m_Engine;
    CScene* m_Scene = nullptr;            // owned unless m_SharedScene
    SmartPtr<CSceneNode> m_Background;
    SmartPtr<CSceneNode> m_Foreground;
    SmartPtr<CSceneNode> m_Content;
    SmartPtr<CSceneNode> m_EffectsNode;   // draws the effects of m_Scene
    float m_Near = 10.0f;
    float m_Far = 500.0f;
    GFXViewport m_Viewport;
    GFXViewport m_EngineViewport;   // what the engine was last given
    float m_MaxPanStep = 10.0f;
    float m_AutoRotateSpeed = DEFAULT_AUTO_ROTATE_SPEED;
    bool m_InvertRotationAboveMiddle = true;
    bool m_DragPan = false;
    bool m_DragRotate = true;
    bool m_AutoRotate = true;
    bool m_Paused = false;
    bool m_SharedScene = false;
    std::vector<SRetiredScene> m_RetiredScenes;
    ModelViewDrawNodeFactory m_NodeFactory = &CModelViewWindow::CreateDefaultDrawNode;
    ModelViewDrawNodeFiller m_NodeFiller = &CModelViewWindow::FillDefaultDrawNode;
};
