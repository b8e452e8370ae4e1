/*
 * Shows a GUI window tree as a quad placed in a 3D scene, or at its own pixels in screen space.
 * Setters only mark the window matrix dirty; the matrix getters rebuild it on demand and combine
 * it with the node's placement. The draw nodes move through three slots: built on the game thread,
 * published under a lock at hand-over, then taken for drawing at swap-in. PreRender and PostRender
 * pass a file-wide running depth from one graphic to the next.
 */
#include "game/SceneNodes/MWin3DGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinNode.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/IScene.h"

#include <cstring>

namespace
{
// Pi / 180: 90 degrees times this is about 1.5708 radians.
constexpr float MWIN_3D_DEGREES_TO_RADIANS = 0.017453292f;

// Where the next screen-space window graphic is drawn; only the draw pass,
// which is single-threaded, reads and writes it.
float g_RunningDepth = 0.0f;

// The texts the window queued in 3D, over its pictures and drawn now: the
// frame's text pass comes after the scene's target and depth are gone.
void DrawTextOnQuad()
{
    if (CDeferredTextRenderer* text = GetDeferredTextRenderer()) {
        text->Render3DText();
    }
}

// Switches the draw manager's window-in-3D mode for one scope: the window
// nodes then draw through the render states' world-view-projection (the
// scene's world transform) instead of at screen pixels. The mode before is
// restored, so nested window trees leave their parent's mode in place.
class CWindowIn3DScope
{
public:
    // The manager is looked up once and kept, so the destructor restores the mode on the same
    // object. Without a manager the scope does nothing.
    explicit CWindowIn3DScope(bool in3D) : m_DrawManager(GetDrawManager())
    {
        if (m_DrawManager != nullptr) {
            m_Before = m_DrawManager->IsWindowIn3D();
            m_DrawManager->SetWindowIn3D(in3D);
        }
    }
    ~CWindowIn3DScope()
    {
        if (m_DrawManager != nullptr) {
            m_DrawManager->SetWindowIn3D(m_Before);
        }
    }
    CWindowIn3DScope(const CWindowIn3DScope&) = delete;
    CWindowIn3DScope& operator=(const CWindowIn3DScope&) = delete;

private:
    CDrawManager* m_DrawManager;
    bool m_Before = false;
};
} // namespace

CMWin3DGraphic::CMWin3DGraphic() = default;

CMWin3DGraphic::~CMWin3DGraphic()
{
    // Each slot owns its own reference, so a node sitting in all three is released three times.
    ReplaceDrawNode(m_WindowDrawNode, nullptr);
    ReplaceDrawNode(m_PublishedDrawNode, nullptr);
    ReplaceDrawNode(m_DrawnDrawNode, nullptr);
}

bool CMWin3DGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_MWIN_3D_GRAPHIC && out != nullptr) {
        AddRef();
        *out = static_cast<IMWin3DGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

HRESULT CMWin3DGraphic::Initialize(IRenderContext* scene)
{
    CSceneNode::Initialize(scene);
    // The context handed in must also be an IScene; a null one fails here too.
    m_Scene = dynamic_cast<IScene*>(scene);
    if (m_Scene == nullptr) {
        return E_FAIL;
    }
    if (m_Window != nullptr) {
        UpdateBounds();
        // Forced: the window's nodes are made even while the window is
        // hidden, so showing it later draws at once.
        m_Window->UpdateNodeTree(nullptr, true);
        // The step stays 0 for a node initialised without a window, and SetWindow does not set it
        // later. Such a graphic leaves the running depth at its own depth when it is done.
        m_DepthStep = DEPTH_STEP;
        RebuildWindowNodes();
    }
    return S_OK;
}

HRESULT CMWin3DGraphic::PreRender(IRenderContext* context)
{
    // Comparing first spares a matrix rebuild while the drawing order stays the same from frame to
    // frame.
    if (g_RunningDepth != m_Depth) {
        m_Depth = g_RunningDepth;
        MarkTransformDirty();
    }
    // A graphic whose PreRender comes before this one's PostRender starts from 0.05, not from this
    // one's depth.
    g_RunningDepth = DEPTH_STEP;
    return CSceneNode::PreRender(context);
}

HRESULT CMWin3DGraphic::Render(IRenderContext* context)
{
    if (m_Window == nullptr) {
        EchoDebugMessage("WARNING: Failed to render a CMWin3DGraphic, no valid MWin pointer");
        return S_OK;
    }
    // The drawn slot stays null until a published tree has been swapped in, so frames before that
    // show nothing.
    if (m_Window->IsHidden(true) || m_DrawnDrawNode == nullptr) {
        return S_OK;
    }
    // Screen space keeps the window's own pixels: the plain GUI path.
    CWindowIn3DScope mode(!m_ScreenSpace);
    m_DrawnDrawNode->Render(context);
    // The window's last images are drawn under its own transform, not
    // batched with whatever comes after the node.
    if (CMWinStripEngine* strips = GetMWinStripEngine()) {
        strips->Flush(true);
    }
    // Must follow the flush, or images still waiting in the strips would land over the texts.
    DrawTextOnQuad();
    return S_OK;
}

HRESULT CMWin3DGraphic::PostRender(IRenderContext* context)
{
    const HRESULT hr = CSceneNode::PostRender(context);
    // Counted from the node's own depth, because graphics drawn in between have moved the running
    // one. With a step of 0.05, a first window at 0 leaves 0.05, the second takes that and leaves
    // 0.10.
    g_RunningDepth = m_Depth + m_DepthStep;
    if (!m_ScreenSpace) {
        g_RunningDepth = 0.0f;
    }
    return hr;
}

const GFXMatrix* CMWin3DGraphic::GetLocalMatrix(GFXMatrix* out) const
{
    // The window matrix is derived state: rebuilding it does not change
    // what the node shows.
    const_cast<CMWin3DGraphic*>(this)->UpdateWorldMatrix();
    // The window matrix is the left factor and so applies first: pixels become node units, then
    // the node's placement moves them.
    m_ComposedLocal = m_ScreenSpace ? m_WindowMatrix
                                    : GFXMatrixMultiply(m_WindowMatrix, *CSceneNode::GetLocalMatrix(nullptr));
    if (out != nullptr) {
        *out = m_ComposedLocal;
    }
    // Points at the member, so the next call overwrites what an earlier caller still looks at.
    // Pass out to keep a copy.
    return &m_ComposedLocal;
}

GFXMatrix* CMWin3DGraphic::GetWorldMatrix(GFXMatrix* out) const
{
    if (out == nullptr) {
        return nullptr;
    }
    const_cast<CMWin3DGraphic*>(this)->UpdateWorldMatrix();
    if (m_ScreenSpace) {
        *out = m_WindowMatrix;
        return out;
    }
    GFXMatrix placed;
    CSceneNode::GetWorldMatrix(&placed);
    *out = GFXMatrixMultiply(m_WindowMatrix, placed);
    return out;
}

CSceneNode* CMWin3DGraphic::GetChild(int32_t index) const
{
    // The index counts the window's children, not the scene node's; the two orders may differ,
    // hence the search by window. When no child graphic shows that window, the same index picks a
    // plain child below.
    if (m_Window != nullptr && index >= 0 && uint32_t(index) < m_Window->GetChildCount()) {
        if (const MWin* childWindow = m_Window->GetChildAt(uint32_t(index))) {
            const int32_t count = GetChildCount();
            for (int32_t i = 0; i < count; ++i) {
                // Calls the base version by name: the virtual one would come back into this
                // override and recurse.
                auto* graphic = dynamic_cast<CMWin3DGraphic*>(CSceneNode::GetChild(i));
                if (graphic != nullptr && graphic->GetWindow() == childWindow) {
                    return graphic;
                }
            }
        }
    }
    return CSceneNode::GetChild(index);
}

void CMWin3DGraphic::OnDrawTreeHandedOver()
{
    if (m_Window != nullptr && m_Window->IsNodeTreeDirty()) {
        RebuildWindowNodes();
    }
    if (m_WindowDrawNode != nullptr) {
        // The tree hands over its state before it is published, so the drawing thread cannot pick
        // up a node that has yet to do so.
        m_WindowDrawNode->HandOverTree();
    }
    std::lock_guard<std::mutex> hold(m_DrawNodeLock);
    ReplaceDrawNode(m_PublishedDrawNode, m_WindowDrawNode);
}

void CMWin3DGraphic::OnDrawTreeSwappedIn()
{
    {
        // The lock guards the published slot alone and ends with this block, so swapping the tree
        // in does not hold up the game thread. The published slot keeps its reference, so a swap
        // with nothing new published takes the same node again.
        std::lock_guard<std::mutex> hold(m_DrawNodeLock);
        ReplaceDrawNode(m_DrawnDrawNode, m_PublishedDrawNode);
    }
    if (m_DrawnDrawNode != nullptr) {
        m_DrawnDrawNode->SwapInTree();
    }
}

HRESULT CMWin3DGraphic::RenderWindowTree(MWin* window, int32_t pass)
{
    if (window == nullptr) {
        return S_OK;
    }
    // This path gives back one reference to the node at the end, after its last use.
    CMWinNode* node = window->GetNode();
    if (node == nullptr) {
        return S_OK;
    }
    CWindowIn3DScope mode(true);
    node->PreRender(m_Scene);
    node->Render(m_Scene);
    const uint32_t count = window->GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        // The children are drawn between the parent's PreRender and PostRender. Their results are
        // dropped; only the top window's is returned, and pass is merely handed down.
        RenderWindowTree(window->GetChildAt(index), pass);
    }
    // Images and texts go out before PostRender, while what the node's PreRender set up still
    // holds.
    if (CMWinStripEngine* strips = GetMWinStripEngine()) {
        strips->Flush(true);
    }
    DrawTextOnQuad();
    const HRESULT hr = node->PostRender(m_Scene);
    node->Release();
    return hr;
}

void CMWin3DGraphic::SetWindow(MWin* window)
{
    m_Window = window;
    // No draw nodes are built here. They come with RebuildWindowNodes, or at the next hand-over if
    // the window reports its tree dirty.
    MarkTransformDirty();
    UpdateBounds();
}

void CMWin3DGraphic::UpdateWorldMatrix()
{
    // The layout rectangle is read only past this point, so a new layout shows in the matrix once
    // something has marked it dirty.
    if (!m_TransformDirty) {
        return;
    }
    m_TransformDirty = false;
    GFXMatrix matrix;
    if (m_ScreenSpace) {
        matrix.m[14] = m_Depth;
        m_WindowMatrix = matrix;
        return;
    }
    float w = 0.0f;
    float h = 0.0f;
    float centre[2] = {0.0f, 0.0f};
    if (m_Window != nullptr) {
        const platform::RECT& rect = m_Window->GetLayoutRect();
        w = float(rect.right - rect.left);
        h = float(rect.bottom - rect.top);
        centre[0] = float(rect.left) + 0.5f * w;
        centre[1] = float(rect.top) + 0.5f * h;
    }
    float step[16];
    // Moving the centre to the origin first makes the scaling and turns work about the window's
    // middle. A rectangle from (100, 50) to (300, 150) has its centre at (200, 100); shown at 4 x
    // 2 units, its corner (300, 150) becomes (100, 50) and, scaled by 0.02, (2, 1).
    SetTranslationMatrix(matrix.m, -centre[0], -centre[1], 0.0f);
    // A window without a size (not laid out yet) would divide by zero: its
    // pixels are taken as world units until it has one.
    if (w != 0.0f && h != 0.0f) {
        // The scale factor enters only here, so a window without a size ignores it along with
        // width and height.
        SetScalingMatrix(step, m_Width * m_Scale / w, m_Height * m_Scale / h, 1.0f);
        MultiplyMatrices(matrix.m, matrix.m, step);
    }
    if (m_Rotation[0] != 0.0f) {
        SetRotationXMatrix(step, m_Rotation[0]);
        MultiplyMatrices(matrix.m, matrix.m, step);
    }
    if (m_Rotation[1] != 0.0f) {
        SetRotationYMatrix(step, m_Rotation[1]);
        MultiplyMatrices(matrix.m, matrix.m, step);
    }
    if (m_Rotation[2] != 0.0f) {
        SetRotationZMatrix(step, m_Rotation[2]);
        MultiplyMatrices(matrix.m, matrix.m, step);
    }
    // Added last, straight into the translation elements, so the position is neither scaled nor
    // turned.
    matrix.m[12] += m_Position.x;
    matrix.m[13] += m_Position.y;
    matrix.m[14] += m_Position.z;
    m_WindowMatrix = matrix;
}

void CMWin3DGraphic::UpdateBounds()
{
    if (m_Window == nullptr || m_Window->IsMouseTransparent()) {
        // The box is cleared, not left alone, so bounds from an earlier window do not linger.
        SetLocalBoundingBox(nullptr);
        RecalculateBoundingBox();
        return;
    }
    const platform::RECT& rect = m_Window->GetLayoutRect();
    CBoundingBox box;
    // Kept in pixels because GetLocalMatrix carries the size, turns and position; changing those
    // leaves this box as it is.
    box.InitFromMinMax({float(rect.left), float(rect.top), 0.0f}, {float(rect.right), float(rect.bottom), 0.0f});
    SetLocalBoundingBox(&box);
    RecalculateBoundingBox();
}

void CMWin3DGraphic::SetSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
    MarkTransformDirty();
}

void CMWin3DGraphic::SetPosition(const GFXVector3& position)
{
    m_Position = position;
    MarkTransformDirty();
}

void CMWin3DGraphic::SetPosition(float x, float y, float z)
{
    SetPosition(GFXVector3{x, y, z});
}

void CMWin3DGraphic::SetRotationX(float radians)
{
    m_Rotation[0] = radians;
    MarkTransformDirty();
}

void CMWin3DGraphic::SetRotationXDegrees(float degrees)
{
    SetRotationX(degrees * MWIN_3D_DEGREES_TO_RADIANS);
}

void CMWin3DGraphic::SetRotationY(float radians)
{
    m_Rotation[1] = radians;
    MarkTransformDirty();
}

void CMWin3DGraphic::SetRotationYDegrees(float degrees)
{
    SetRotationY(degrees * MWIN_3D_DEGREES_TO_RADIANS);
}

void CMWin3DGraphic::SetRotationZ(float radians)
{
    m_Rotation[2] = radians;
    MarkTransformDirty();
}

void CMWin3DGraphic::SetRotationZDegrees(float degrees)
{
    SetRotationZ(degrees * MWIN_3D_DEGREES_TO_RADIANS);
}

void CMWin3DGraphic::SetScale(float scale)
{
    m_Scale = scale;
    MarkTransformDirty();
}

void CMWin3DGraphic::GetColor(float colour[4]) const
{
    std::memcpy(colour, m_Colour, sizeof(m_Colour));
}

void CMWin3DGraphic::SetColor(const float colour[4])
{
    if (colour != nullptr) {
        // The size comes from the member: the parameter is really a pointer, and its sizeof would
        // not be 16 bytes. Null keeps the colour.
        std::memcpy(m_Colour, colour, sizeof(m_Colour));
    }
}

void CMWin3DGraphic::SetSecondaryColor(const float colour[4])
{
    if (colour != nullptr) {
        std::memcpy(m_SecondaryColour, colour, sizeof(m_SecondaryColour));
    }
}

void CMWin3DGraphic::GetSecondaryColor(float colour[4]) const
{
    std::memcpy(colour, m_SecondaryColour, sizeof(m_SecondaryColour));
}

void CMWin3DGraphic::SetScreenSpace(bool screenSpace)
{
    m_ScreenSpace = screenSpace;
    MarkTransformDirty();
}

void CMWin3DGraphic::SetDepth(float depth)
{
    // Lasts only until the next PreRender, which puts the running depth in its place.
    m_Depth = depth;
    MarkTransformDirty();
}

intptr_t CMWin3DGraphic::SendWindowMessage(uint32_t message, uintptr_t param, uintptr_t data)
{
    return m_Window != nullptr ? m_Window->CallMessageCallback(message, param, data) : 0;
}

void CMWin3DGraphic::RebuildWindowNodes()
{
    if (m_Window == nullptr) {
        return;
    }
    CDrawManagerNode* root = CreateForMWinNode(nullptr);
    if (root == nullptr) {
        // Only the game thread's slot is emptied; the published and drawn trees stay until the
        // next hand-over and swap pass the null on.
        ReplaceDrawNode(m_WindowDrawNode, nullptr);
        return;
    }
    // The pool's reference comes with the node; ours is one more, so that
    // the published and drawn slots can share the node and each let go.
    ReplaceDrawNode(m_WindowDrawNode, root);
    m_Window->UpdateNodeTree(m_WindowDrawNode, false);
}

const GFXMatrix& CMWin3DGraphic::GetWindowMatrix()
{
    UpdateWorldMatrix();
    return m_WindowMatrix;
}

float CMWin3DGraphic::GetRunningDepth()
{
    return g_RunningDepth;
}

void CMWin3DGraphic::SetRunningDepth(float depth)
{
    g_RunningDepth = depth;
}

void CMWin3DGraphic::ReplaceDrawNode(CDrawManagerNode*& slot, CDrawManagerNode* node)
{
    // The new reference is taken before the old one goes. If the slot already holds this node with
    // its last reference, releasing first would destroy it. A null node just empties the slot.
    if (node != nullptr) {
        node->AddRef();
    }
    if (slot != nullptr) {
        slot->Release();
    }
    slot = node;
}
