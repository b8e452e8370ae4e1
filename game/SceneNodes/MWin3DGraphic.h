#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <mutex>

class CDrawManagerNode;
class IRenderContext;
class IScene;
class MWin;

// The interface id of a window scene graphic's face.
constexpr uint32_t IID_MWIN_3D_GRAPHIC = 50;

// The face screens lay their entry windows out in 3D by: the quad's size in
// world units, its place, turns and scale, and the window it shows.
class IMWin3DGraphic : public ICoreUnknown
{
public:
    virtual void SetSize(float width, float height) = 0;
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    // The quad's centre in its parent's space.
    virtual void SetPosition(const GFXVector3& position) = 0;
    virtual void SetPosition(float x, float y, float z) = 0;
    virtual GFXVector3 GetPosition() const = 0;
    // Borrowed: the screen that made the window keeps it alive.
    virtual MWin* GetWindow() const = 0;
    // Turns applied in the order x, y, z.
    virtual void SetRotationX(float radians) = 0;
    virtual void SetRotationXDegrees(float degrees) = 0;
    virtual void SetRotationY(float radians) = 0;
    virtual void SetRotationYDegrees(float degrees) = 0;
    virtual void SetRotationZ(float radians) = 0;
    virtual void SetRotationZDegrees(float degrees) = 0;
    // A factor on width and height.
    virtual void SetScale(float scale) = 0;
    virtual void GetColor(float colour[4]) const = 0;
    virtual void SetColor(const float colour[4]) = 0;
    virtual void SetSecondaryColor(const float colour[4]) = 0;
    // Kept for the screen; the node does not read it.
    virtual int32_t GetOption() const = 0;
    virtual void SetOption(int32_t option) = 0;
    virtual void SetHidden(bool hidden) = 0;
    // Screen space draws the window at its own pixels, at a depth of the
    // stack of screen-space windows drawn one after another.
    virtual void SetScreenSpace(bool screenSpace) = 0;
    virtual bool IsScreenSpace() const = 0;
    virtual void SetDepth(float depth) = 0;
    virtual float GetDepthStep() const = 0;
    // The window's message callback's answer; 0 without a window.
    virtual intptr_t SendWindowMessage(uint32_t message, uintptr_t param, uintptr_t data) = 0;
    // A fresh draw-node tree of the window (after its controls changed).
    virtual void RebuildWindowNodes() = 0;
};

// A GUI window (MWin) and its children drawn as a quad in a 3D scene: the
// window's layout rectangle is mapped onto width x height world units
// (times the scale), turned about x, y and z and centred at the position,
// all in the node's own space under its local matrix. In screen-space mode
// the window is drawn at its own pixels at a depth: consecutive
// screen-space graphics stack at 0, 0.05, 0.10, ... in drawing order, and
// any world-space one starts the stack again.
//
// Made by CreateMWin3DGraphic. The window is borrowed (the screen owns it);
// the node keeps one draw node of the window's tree.
//
// Threads: the setters on the game thread; PreRender, Render and
// PostRender in the draw pass, which alone touches the running depth and
// the draw manager's window-in-3D mode.
class CMWin3DGraphic : public CSceneNode, public IMWin3DGraphic
{
public:
    static constexpr float DEPTH_STEP = 0.05f;

    CMWin3DGraphic();
    // Releases the window draw node; the window is the screen's.
    ~CMWin3DGraphic() override;

    // 50 gives the IMWin3DGraphic face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // The scene node's set-up; with a window its bounds and its draw-node
    // tree (made even while hidden), and the depth step becomes 0.05.
    // E_FAIL without a scene.
    HRESULT Initialize(IRenderContext* scene) override;
    // Takes the running depth (screen space), then pushes the composed
    // local matrix onto the world stack.
    HRESULT PreRender(IRenderContext* context) override;
    // The window's draw-node tree in the window-in-3D mode, then the texts
    // it queued, on the quad over its pictures; without a window "WARNING:
    // Failed to render a CMWin3DGraphic, no valid MWin pointer". S_OK.
    HRESULT Render(IRenderContext* context) override;
    // Pops the world stack; the running depth steps on (screen space) or
    // goes back to 0.
    HRESULT PostRender(IRenderContext* context) override;
    // The window matrix times the placement set by SetLocalMatrix: what
    // the drawing pushes, the parent's box takes and the children sit in,
    // so that bounds in window pixels and the drawn quad agree. Screen
    // space: the window matrix alone.
    const GFXMatrix* GetLocalMatrix(GFXMatrix* out) const override;
    // The composed local matrix times every ancestor's; screen space: the
    // window matrix alone.
    GFXMatrix* GetWorldMatrix(GFXMatrix* out) const override;
    // The child scene node showing the window's child window at the index,
    // else the plain child there.
    CSceneNode* GetChild(int32_t index) const override;
    // The window's draw-node tree (built again first when the window
    // changed) is published with the scene's tree, and taken up for
    // drawing when that tree is swapped in: the game thread never replaces
    // the tree the drawing thread walks.
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

    // Draws a window and its descendants directly (no draw-node tree), in
    // the window-in-3D mode; the window node's PostRender result, or S_OK
    // for a null window or one without a node.
    virtual HRESULT RenderWindowTree(MWin* window, int32_t pass);
    // Borrowed; marks the transform dirty and takes the window's bounds.
    virtual void SetWindow(MWin* window);
    // The window matrix, when dirty: the window's centre at the position,
    // its rectangle scaled to width x height (a window without a size
    // gets scale 1), turned x, y, z. In screen space: a move to the depth.
    virtual void UpdateWorldMatrix();
    // The layout rectangle in the window's pixels (z 0) as the own box;
    // none for a mouse-transparent window, so picking passes through it.
    virtual void UpdateBounds();

    // IMWin3DGraphic
    void SetSize(float width, float height) override;
    float GetWidth() const override { return m_Width; }
    float GetHeight() const override { return m_Height; }
    void SetPosition(const GFXVector3& position) override;
    void SetPosition(float x, float y, float z) override;
    GFXVector3 GetPosition() const override { return m_Position; }
    MWin* GetWindow() const override { return m_Window; }
    void SetRotationX(float radians) override;
    void SetRotationXDegrees(float degrees) override;
    void SetRotationY(float radians) override;
    void SetRotationYDegrees(float degrees) override;
    void SetRotationZ(float radians) override;
    void SetRotationZDegrees(float degrees) override;
    void SetScale(float scale) override;
    void GetColor(float colour[4]) const override;
    void SetColor(const float colour[4]) override;
    void SetSecondaryColor(const float colour[4]) override;
    int32_t GetOption() const override { return m_Option; }
    void SetOption(int32_t option) override { m_Option = option; }
    void SetHidden(bool hidden) override { CSceneNode::SetHidden(hidden); }
    void SetScreenSpace(bool screenSpace) override;
    bool IsScreenSpace() const override { return m_ScreenSpace; }
    void SetDepth(float depth) override;
    float GetDepthStep() const override { return m_DepthStep; }
    intptr_t SendWindowMessage(uint32_t message, uintptr_t param, uintptr_t data) override;
    void RebuildWindowNodes() override;

    void GetSecondaryColor(float colour[4]) const;
    float GetDepth() const { return m_Depth; }
    float GetScale() const { return m_Scale; }
    // The window matrix (brought up to date first), without the local one.
    const GFXMatrix& GetWindowMatrix();
    // Borrowed; null before the window's tree was built. The tree built
    // last (game thread) and the one drawn (drawing thread).
    CDrawManagerNode* GetWindowDrawNode() const { return m_WindowDrawNode; }
    CDrawManagerNode* GetDrawnWindowDrawNode() const { return m_DrawnDrawNode; }

    // The depth the next screen-space window graphic drawn takes (0 at
    // start); drawing only.
    static float GetRunningDepth();
    static void SetRunningDepth(float depth);

private:
    void MarkTransformDirty() { m_TransformDirty = true; }
    static void ReplaceDrawNode(CDrawManagerNode*& slot, CDrawManagerNode* node);

    float m_Width = 100.0f;
    float m_Height = 100.0f;
    float m_Scale = 1.0f;
    float m_Rotation[3] = {0.0f, 0.0f, 0.0f};
    GFXVector3 m_Position{0.0f, 0.0f, 0.0f};
    int32_t m_Option = 0;
    MWin* m_Window = nullptr;                      // borrowed
    CDrawManagerNode* m_WindowDrawNode = nullptr;     // one reference; game thread
    std::mutex m_DrawNodeLock;
    CDrawManagerNode* m_PublishedDrawNode = nullptr;  // one reference; guarded by m_DrawNodeLock
    CDrawManagerNode* m_DrawnDrawNode = nullptr;      // one reference; drawing thread
    float m_Colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_SecondaryColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_TransformDirty = true;
    bool m_ScreenSpace = false;
    float m_Depth = 0.0f;
    float m_DepthStep = 0.0f;
    IScene* m_Scene = nullptr;                     // borrowed
    GFXMatrix m_WindowMatrix;
    mutable GFXMatrix m_ComposedLocal;             // GetLocalMatrix's answer
};

// A registered, initialised window graphic of width x height world units,
// with one reference for the caller; null with "CreateMWin3DGraphic -
// invalid parameters" without a scene or window, "WARNING: CreateMWin3DGraphic
// - failed. out of memory", or "WARNING: CreateMWin3DGraphic - failed to
// initialize model" (the node let go).
CMWin3DGraphic* CreateMWin3DGraphic(IScene* scene, MWin* window, float width, float height);
