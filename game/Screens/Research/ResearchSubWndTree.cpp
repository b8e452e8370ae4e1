// The research tab's tree: the layout bound to the node windows and their
// scene graphics, the tree view's camera, and picking in the view.

#include "game/Screens/Research/ResearchSubWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ICamera.h"
#include "engine/SceneNode.h"
#include "game/Defs/CutScene/CutSceneData.h"
#include "game/Defs/TechData.h"
#include "game/Player/TechManager.h"
#include "game/SceneNodes/MWin3DGraphic.h"
#include "game/Screens/Research/ResearchTreeEntryNode.h"
#include "game/Screens/Research/ResearchTreeLayoutInput.h"
#include "game/Screens/TreeSceneViewWindow.h"
#include "engine/CutScene.h"

#include <cmath>

// Null when there is no tree view. A camera returned from here implies that GetTreeView() is not
// null, and GetTreeCameraDistance and GetTechNodeScreenPoint rely on this when they use the view
// without testing it.
ICamera* CResearchSubWnd::TreeCamera() const
{
    CTreeSceneViewWindow* view = GetTreeView();
    return view != nullptr ? view->GetCamera() : nullptr;
}

namespace
{
constexpr float HALF_PI = 1.5707964f;

// The node of a technology with a reference for the caller; null for none.
SmartPtr<CResearchTreeEntryNode> NodeOf(const char* name)
{
    SmartPtr<CResearchTreeEntryNode> node;
    node.Attach(FindResearchTreeNodeByName(name));
    return node;
}
} // namespace

void CResearchSubWnd::SetupTreeView()
{
    CTreeSceneViewWindow* view = GetTreeView();
    if (view == nullptr) {
        // The warning is meant for a control that exists but has another type; a layout without
        // the control is passed over silently.
        if (GetControl(CONTROL_TREE_VIEW) != nullptr) {
            EchoDebugMessage("WARNING: CResearchSubWnd: control '%s' is no tree view; the tree is not shown",
                             GetControlNames()[CONTROL_TREE_VIEW]);
        }
        return;
    }
    view->SetAutoRotateSpeed(0.0f);
    view->SetAutoRotate(false);
    view->SetDragRotateEnabled(false);
    view->SetDragPanEnabled(true);
    // Clicks and drags go to the owner: this tab picks the node clicked.
    view->SetOwner(this);
    SmartPtr<CCutSceneData> backdrop;
    backdrop.Attach(FindCutSceneDataByName(BACKDROP_CUTSCENE));
    // The scene is cleared only if the backdrop's definition is found; without it the view is
    // still set up and shown, just with no cutscene behind the tree.
    if (backdrop) {
        view->ClearScene(true);
        SmartPtr<CCutScene> cutScene;
        cutScene.Attach(backdrop->CreateCutScene());
        if (cutScene) {
            cutScene->SetSceneViewWindow(view);
        }
    }
    SetupTreeCamera();
    view->Show();
}

// Half the view's height divided by the tangent of half the field of view. With a height of 600
// and a field of view of a quarter turn, the tangent is 1 and the distance 300. The result is 0
// when there is no camera or the tangent is not positive, and SetupTreeCamera then leaves the zoom
// as it is.
float CResearchSubWnd::GetTreeCameraDistance() const
{
    const ICamera* camera = TreeCamera();
    if (camera == nullptr) {
        return 0.0f;
    }
    const float halfField = std::tan(camera->GetFieldOfView() * 0.5f);
    return halfField > 0.0f ? float(GetTreeView()->GetHeight()) * 0.5f / halfField : 0.0f;
}

void CResearchSubWnd::SetupTreeCamera()
{
    ICamera* camera = TreeCamera();
    if (camera == nullptr) {
        return;
    }
    // The range reaches a quarter turn both ways so that looking straight down lies within it.
    camera->SetPitchRange(-HALF_PI, HALF_PI);
    camera->SetSmoothing(true, CAMERA_MOVE_SECONDS);
    // Straight down, +x to the right and +z up the screen: the tree reads
    // left to right, a column's first entry on top.
    camera->ResetOrientation();
    // At this distance one world unit on the ground is one pixel, so the
    // node windows stand at their own pixel size.
    const float distance = GetTreeCameraDistance();
    if (distance > 0.0f) {
        // Equal lower and upper limits pin the zoom, which keeps the scale of one world unit to
        // one pixel.
        camera->SetZoomRange(distance, distance);
        camera->SetZoom(distance, true);
    }
    camera->Update(0.0f);
}

bool CResearchSubWnd::HasNode(const CTechData* tech) const
{
    return tech != nullptr && NodeOf(tech->GetInternalName());
}

// A technology without a node gives the origin, which can also be a real position. Use HasNode to
// tell the two apart.
GFXVector3 CResearchSubWnd::NodePosition(const CTechData* tech) const
{
    SmartPtr<CResearchTreeEntryNode> node = NodeOf(tech != nullptr ? tech->GetInternalName() : nullptr);
    return node ? node->GetPosition() : GFXVector3{0.0f, 0.0f, 0.0f};
}

CTechData* CResearchSubWnd::DefaultCategoryTech(int32_t category) const
{
    return GetDefaultCategoryTech(category, m_TechManager);
}

// Limits the camera to the area of one category. RebuildTree must have filled m_CameraBounds
// first; an index outside it leaves the previous limits in force.
void CResearchSubWnd::ApplyCameraBounds(int32_t category)
{
    ICamera* camera = TreeCamera();
    if (camera == nullptr || category < 0 || size_t(category) >= m_CameraBounds.size()) {
        return;
    }
    // The camera keeps its ground target (x, z with y up) inside the box's
    // first two coordinates.
    const CBoundingBox& box = m_CameraBounds[size_t(category)];
    CBoundingBox ground;
    // World z moves into the second coordinate. A box from (10, 0, -200) to (900, 0, 50) becomes
    // (10, -200, 0) to (900, 50, 0).
    ground.InitFromMinMax(GFXVector3{box.GetMin().x, box.GetMin().z, 0.0f},
                          GFXVector3{box.GetMax().x, box.GetMax().z, 0.0f});
    camera->SetLimitBox(&ground);
}

void CResearchSubWnd::SetCategoryNodesHidden(int32_t category, bool hidden)
{
    SetResearchCategoryHidden(category, hidden);
}

void CResearchSubWnd::AttachNodes()
{
    AttachResearchTreeNodes(GetTreeView());
}

void CResearchSubWnd::RefreshNodeTextures(int32_t category)
{
    RefreshResearchTreeTextures(category);
}

void CResearchSubWnd::ClearTreeNodes()
{
    ClearResearchTreeNodes();
}

void CResearchSubWnd::JumpCameraToFirstColumn()
{
    ICamera* camera = TreeCamera();
    if (camera == nullptr) {
        return;
    }
    // A glide still under way is stopped first, as it could otherwise carry the camera off the new
    // target. The update with no elapsed time then brings the camera up to date without waiting
    // for the next frame.
    camera->StopMotion();
    camera->SetTarget(0.0f, 0.0f);
    camera->Update(0.0f);
}

void CResearchSubWnd::GlideCameraTo(float x, float z)
{
    ICamera* camera = TreeCamera();
    if (camera == nullptr) {
        return;
    }
    camera->SetSmoothing(true, CAMERA_MOVE_SECONDS);
    camera->MoveTargetTo(x, z, false);
}

// Marks or unmarks the technology together with what ComputeTechDepth puts in the map for it.
// Nothing remembers the last path, so to clear one, call this again with the same technology and
// false.
void CResearchSubWnd::SetPathHighlighted(CTechData* tech, bool highlighted)
{
    if (tech == nullptr || m_TechManager == nullptr) {
        return;
    }
    CTechManager::DepthMap path;
    m_TechManager->ComputeTechDepth(path, tech, 0, 0, 0);
    // Makes sure the technology itself is part of the path; emplace leaves an entry alone if the
    // name is already there.
    path.emplace(tech->GetInternalName(), 0);
    for (const auto& entry : path) {
        // Names in the path that have no node in the tree are skipped.
        if (SmartPtr<CResearchTreeEntryNode> node = NodeOf(entry.first.c_str())) {
            node->SetHighlighted(highlighted);
        }
    }
}

// Builds the tree in a fixed order: gather the input, drop the old scene and nodes, create nodes
// with their graphics, measure them, run the layout, then place the nodes and draw their lines.
// The layout has to wait for the graphics, because a node's height is known only once its window
// exists.
void CResearchSubWnd::RebuildTree()
{
    if (m_TechManager == nullptr) {
        return;
    }
    SResearchLayoutInput input;
    FillResearchLayoutInput(*m_TechManager, input);
    // A layout that already covers this number of technologies is kept, which makes repeated calls
    // cheap. An empty layout is always built.
    if (m_Layout.GetLaidOutCount() != 0 && input.techs.size() == m_Layout.GetLaidOutCount()) {
        return;
    }
    if (GetTreeView() != nullptr) {
        GetTreeView()->ClearScene(true);
    }
    ClearResearchTreeNodes();
    m_CameraBounds.clear();
    m_LevelMaps = input.levelMaps;
    // Guarantees one map per category, so the loop below can index by category however many maps
    // the input brought.
    m_LevelMaps.resize(size_t(CATEGORY_COUNT));
    float width = 0.0f;
    float height = 0.0f;
    for (int32_t category = 0; category < CATEGORY_COUNT; ++category) {
        for (const auto& entry : m_LevelMaps[size_t(category)]) {
            SmartPtr<CTechData> tech;
            tech.Attach(m_TechManager->FindTechByName(entry.second.c_str()));
            if (!tech) {
                EchoDebugMessage("WARNING: CResearchSubWnd: the tree names '%s', which no technology defines",
                                 entry.second.c_str());
                continue;
            }
            SmartPtr<CResearchTreeEntryNode> node;
            node.Attach(FindOrCreateResearchTreeNode(tech.Get(), m_TechManager));
            if (!node) {
                continue;
            }
            // Without a tree view the nodes are still created and can be found by name, but they
            // have no graphics.
            if (GetTreeView() != nullptr) {
                node->CreateGraphics(GetTreeView());
            }
            // The first node with a size sets it for the whole layout. If none has one, the input
            // keeps the sizes it came with.
            if (width == 0.0f && node->GetWidth() != 0.0f) {
                width = node->GetWidth();
            }
            if (height == 0.0f && node->GetHeight() != 0.0f) {
                height = node->GetHeight();
            }
        }
    }
    if (width != 0.0f) {
        input.nodeWidth = width;
    }
    if (height != 0.0f) {
        input.nodeHeight = height;
    }
    m_Layout.Clear();
    m_Layout.Layout(input);
    for (int32_t category = 0; category < CATEGORY_COUNT; ++category) {
        const SResearchCategoryLayout* laidOut = m_Layout.GetCategory(category);
        CBoundingBox box;
        // A category without a layout still gets a box, a zero one, because ApplyCameraBounds uses
        // the category as the index. Skipping the entry would shift the boxes of later categories.
        if (laidOut == nullptr) {
            box.InitFromMinMax(GFXVector3{0.0f, 0.0f, 0.0f}, GFXVector3{0.0f, 0.0f, 0.0f});
            m_CameraBounds.push_back(box);
            continue;
        }
        box.InitFromMinMax(laidOut->cameraMin, laidOut->cameraMax);
        m_CameraBounds.push_back(box);
        for (const SResearchLayoutNode& placed : laidOut->nodes) {
            SmartPtr<CResearchTreeEntryNode> node = NodeOf(placed.tech.c_str());
            if (!node) {
                continue;
            }
            node->SetPosition(placed.position.x, placed.position.z);
            for (const SResearchLayoutLine& line : placed.lines) {
                // A line of four points becomes three segments, 0-1, 1-2 and 2-3; a line with
                // fewer than two points draws nothing.
                for (size_t point = 1; point < line.points.size(); ++point) {
                    node->AddConnectionLine(line.points[point - 1], line.points[point]);
                }
            }
        }
    }
}

// Forwards a mouse message from the view to the window of the node under it. Only the local copies
// of x and y are converted for the pick; the node gets the message and its data unchanged.
void CResearchSubWnd::PassClickToNode(uint32_t message, uintptr_t param, uintptr_t data)
{
    CTreeSceneViewWindow* view = GetTreeView();
    if (view == nullptr) {
        return;
    }
    // The click's point (x in the low 16 bits, y in the high, both signed)
    // is in the view's own pixels; the pick takes screen pixels.
    int32_t x = GetGuiPointX(data);
    int32_t y = GetGuiPointY(data);
    view->LocalToScreen(x, y);
    SmartPtr<CSceneNode> picked;
    picked.Attach(view->PickNodeAt(x, y));
    if (!picked) {
        return;
    }
    IMWin3DGraphic* graphic = nullptr;
    // Only scene nodes that offer the window interface can take the message, so a click on other
    // parts of the scene ends here. The interface comes with its own reference, released after the
    // message is sent.
    if (!picked->QueryInterface(IID_MWIN_3D_GRAPHIC, reinterpret_cast<void**>(&graphic)) || graphic == nullptr) {
        return;
    }
    graphic->SendWindowMessage(message, param, data);
    graphic->Release();
}

// Returns 1 and writes x and y only if the node belongs to the selected category and its position
// falls inside the view. In the other cases it returns 0 and leaves both untouched.
int CResearchSubWnd::GetTechNodeScreenPoint(const char* techName, int32_t& x, int32_t& y) const
{
    const ICamera* camera = TreeCamera();
    if (camera == nullptr || techName == nullptr || m_TechManager == nullptr) {
        return 0;
    }
    SmartPtr<CResearchTreeEntryNode> node = NodeOf(techName);
    // The lookup by name covers nodes of every category, so those outside the selected one have to
    // be turned away here.
    if (!node || node->GetTech() == nullptr ||
        m_TechManager->GetTechCategoryIndex(node->GetTech()->GetInternalName()) != m_SelectedCategory) {
        return 0;
    }
    GFXVector2 screen{0.0f, 0.0f};
    if (FAILED(camera->Project(&screen, node->GetPosition()))) {
        return 0;
    }
    const GFXRect rect = GetTreeView()->GetWindowRect();
    const auto px = int32_t(std::lround(screen.x));
    const auto py = int32_t(std::lround(screen.y));
    // Right and bottom are exclusive: with a rectangle from 100 to 500, pixel 499 counts as inside
    // and 500 does not.
    if (px < rect.left || px >= rect.right || py < rect.top || py >= rect.bottom) {
        return 0;
    }
    x = px;
    y = py;
    return 1;
}
