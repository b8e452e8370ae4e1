/*
 * Keeps the nodes of the research tree, one per technology, in three lists that are shared by the
 * whole program and indexed by category. A node ties a technology to a window and two scene
 * graphics: one shows the window, the other draws the model and the connection lines.
 * FindOrCreateResearchTreeNode lists a node, CreateGraphics gives it something to show, and only
 * then do SetPosition and AddConnectionLine have an effect. The lists hold one reference per node
 * until ClearResearchTreeNodes, and the lookup functions add another that the caller must release.
 */
#include "game/Screens/Research/ResearchTreeEntryNode.h"

#include "engine/GUI/SceneViewWindow.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/Defs/TechData.h"
#include "game/Player/TechManager.h"
#include "game/SceneNodes/MWin3DGraphic.h"
#include "game/SceneNodes/ResearchTreeNodeGraphic.h"
#include "game/Screens/Research/ResearchTreeEntryWnd.h"
#include "platform/os/AsciiText.h"

#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr float TREE_NODE_QUARTER_TURN = 1.57079632679489661923f;

// One reference each, creation order, per category.
std::array<std::vector<CResearchTreeEntryNode*>, 3>& NodeLists()
{
    // Created on first use. The array has a fixed size, so category numbers go through
    // IsListedCategory before they are used as an index.
    static std::array<std::vector<CResearchTreeEntryNode*>, 3> lists;
    return lists;
}

bool IsListedCategory(int32_t category)
{
    return category >= 0 && size_t(category) < NodeLists().size();
}

// Adds the reference that a lookup hands to its caller; null passes through, so results need no
// check beforehand.
CResearchTreeEntryNode* WithReference(CResearchTreeEntryNode* node)
{
    if (node != nullptr) {
        node->AddRef();
    }
    return node;
}

CTechData* WithReference(CTechData* tech)
{
    if (tech != nullptr) {
        tech->AddRef();
    }
    return tech;
}

// The interface is not itself a scene node, hence the cast at run time. It gives null for a null
// graphic and for one that is no scene node.
CSceneNode* AsSceneNode(IMWin3DGraphic* graphic)
{
    return dynamic_cast<CSceneNode*>(graphic);
}
} // namespace

CResearchTreeEntryNode::CResearchTreeEntryNode(CTechData* tech, CTechManager* manager)
    : m_Tech(tech), m_TechManager(manager)
{
}

// Takes things apart in a strict order: first the graphics forget the windows, then the node gives
// up its references to them, and the window is deleted last. The scene may hold the graphics
// longer than the node lives, so deleting the window earlier would leave them pointing at freed
// memory.
CResearchTreeEntryNode::~CResearchTreeEntryNode()
{
    // A graphic the scene still holds must not reach the window once it is
    // gone.
    if (auto* graphic = dynamic_cast<CMWin3DGraphic*>(m_WindowGraphic)) {
        graphic->SetWindow(nullptr);
    }
    SetWindowGraphic(nullptr);
    if (m_NodeGraphic != nullptr) {
        // The node graphic was given two of the window's child controls in CreateGraphics, and
        // these are deleted along with the window.
        m_NodeGraphic->SetFirstWindow(nullptr);
        m_NodeGraphic->SetSecondWindow(nullptr);
    }
    SetNodeGraphic(nullptr);
    m_Tech.Reset();
    // Deleted here, not closed: the nodes go with the tab, also during the
    // program's last teardown, after which closed windows are never
    // deleted. No window of the tree is inside its own message then.
    if (m_Window != nullptr) {
        m_Window->SetSceneGraphic(nullptr);
        m_Window->DeleteAllChildren();
        delete m_Window;
        m_Window = nullptr;
    }
}

// The node owns its window: a previous one is closed, and passing the current one again does
// nothing. The node's height follows from its fixed width and the window's proportions; with a
// width of 200 and a window of 400 by 100 it is 200 * 100 / 400 = 50. A window of zero width
// leaves the height alone and avoids the division.
void CResearchTreeEntryNode::SetWindow(CResearchTreeEntryWnd* window)
{
    if (window == m_Window) {
        return;
    }
    if (m_Window != nullptr) {
        m_Window->Close();
    }
    m_Window = window;
    if (window != nullptr && window->GetWidth() != 0) {
        m_Height = m_Width * float(window->GetHeight()) / float(window->GetWidth());
    }
}

// Takes a reference on the new graphic and gives up the one on the old. Null just drops the old
// graphic, which is how the destructor uses it.
void CResearchTreeEntryNode::SetNodeGraphic(CResearchTreeNodeGraphic* graphic)
{
    if (graphic == m_NodeGraphic) {
        return;
    }
    if (graphic != nullptr) {
        graphic->AddRef();
    }
    if (m_NodeGraphic != nullptr) {
        m_NodeGraphic->Release();
    }
    m_NodeGraphic = graphic;
}

void CResearchTreeEntryNode::SetWindowGraphic(IMWin3DGraphic* graphic)
{
    if (graphic == m_WindowGraphic) {
        return;
    }
    if (graphic != nullptr) {
        graphic->AddRef();
    }
    if (m_WindowGraphic != nullptr) {
        m_WindowGraphic->Release();
    }
    m_WindowGraphic = graphic;
}

// Creates the window and both graphics and adds the graphics to the view's scene. Returns 1 only
// if the node ends up with both; if just one could be made, that one stays in use and the result
// is 0.
int CResearchTreeEntryNode::CreateGraphics(CSceneViewWindow* view)
{
    if (!m_Tech || m_TechManager == nullptr || view == nullptr || view->GetScene() == nullptr) {
        return 0;
    }
    const platform::RECT& viewRect = view->GetLayoutRect();
    // This rectangle later clips the node graphic, so a view that has no area yet is refused
    // before anything is created.
    if (viewRect.right <= viewRect.left || viewRect.bottom <= viewRect.top) {
        return 0;
    }
    auto* window = new (std::nothrow) CResearchTreeEntryWnd(nullptr);
    if (window == nullptr) {
        return 0;
    }
    // A node window has no parent: it is drawn only into the tree's scene.
    window->Initialize();
    window->SetTechManager(m_TechManager);
    window->SetTech(m_Tech.Get());
    window->Show();
    // Must come before the graphics are made: it hands the window to the node and works out
    // m_Height, which both graphics take as their size.
    SetWindow(window);

    IScene* scene = view->GetScene();
    const std::string& displayName = m_Tech->GetDisplayName();
    // The model is named after the technology's image, or after its internal name when no image is
    // set.
    const std::string modelName = !m_Tech->GetImage().empty() ? m_Tech->GetImage() : std::string(m_Tech->GetInternalName());
    SmartPtr<CResearchTreeNodeGraphic> nodeGraphic;
    nodeGraphic.Attach(CreateResearchTreeNodeGraphic(scene, modelName.c_str(),
                                                     window->GetControl(CResearchTreeEntryWnd::CONTROL_NAME),
                                                     window->GetControl(CResearchTreeEntryWnd::CONTROL_TURNS), window,
                                                     m_Width, m_Height));
    SmartPtr<CMWin3DGraphic> windowGraphic;
    windowGraphic.Attach(CreateMWin3DGraphic(scene, window, m_Width, m_Height));
    if (windowGraphic) {
        windowGraphic->SetName((displayName + " MWin3DNode").c_str());
        windowGraphic->SetPosition(0.0f, 0.0f, 0.0f);
        windowGraphic->SetRotationX(-TREE_NODE_QUARTER_TURN);
        SetWindowGraphic(windowGraphic.Get());
        // Links the window back to its graphic. The destructor undoes both directions of this
        // link.
        window->SetSceneGraphic(windowGraphic.Get());
        // The entry before its lines: at equal heights the pick takes the
        // first node in the scene, and the lines' box covers everything.
        view->AddSceneNode(windowGraphic.Get());
    }
    if (nodeGraphic) {
        nodeGraphic->SetName(displayName.c_str());
        nodeGraphic->SetPosition(0.0f, 0.0f, 0.0f);
        nodeGraphic->SetRotationX(TREE_NODE_QUARTER_TURN);
        nodeGraphic->SetClipRect(viewRect.left, viewRect.top, viewRect.right, viewRect.bottom);
        view->AddSceneNode(nodeGraphic.Get());
        SetNodeGraphic(nodeGraphic.Get());
    }
    return m_WindowGraphic != nullptr && m_NodeGraphic != nullptr ? 1 : 0;
}

// Moves both graphics together on the ground plane, with y fixed at 0. Without a node graphic
// nothing moves, not even the window graphic.
void CResearchTreeEntryNode::SetPosition(float x, float z)
{
    if (m_NodeGraphic == nullptr) {
        return;
    }
    if (m_WindowGraphic != nullptr) {
        m_WindowGraphic->SetSize(m_Width, m_Height);
        m_WindowGraphic->SetPosition(x, 0.0f, z);
    }
    m_NodeGraphic->SetSize(m_Width, m_Height);
    m_NodeGraphic->SetPosition(x, 0.0f, z);
}

// Reads the position back from the window graphic, so a node without one reports the origin
// whatever SetPosition was given.
GFXVector3 CResearchTreeEntryNode::GetPosition() const
{
    return m_WindowGraphic != nullptr ? m_WindowGraphic->GetPosition() : GFXVector3{0.0f, 0.0f, 0.0f};
}

void CResearchTreeEntryNode::AddConnectionLine(const GFXVector3& start, const GFXVector3& end)
{
    if (m_NodeGraphic != nullptr) {
        m_NodeGraphic->AddConnector(start.x, start.y, start.z, end.x, end.y, end.z);
    }
}

void CResearchTreeEntryNode::SetHighlighted(bool highlighted)
{
    // The state is stored even when there is no window or graphic yet, and UpdateColor reads it
    // from here.
    m_Highlighted = highlighted;
    if (m_Window != nullptr) {
        m_Window->SetSelected(highlighted);
    }
    UpdateColor();
}

void CResearchTreeEntryNode::UpdateColor()
{
    if (m_NodeGraphic == nullptr || m_Window == nullptr) {
        return;
    }
    if (m_Highlighted && m_Tech && m_TechManager != nullptr) {
        const uint32_t colour =
            m_TechManager->GetTechCategoryHotColor(m_TechManager->GetTechCategoryIndex(m_Tech->GetInternalName()));
        m_Window->SetSelectionTint(colour);
        // The colour is packed as alpha, red, green, blue from the top byte down, while the
        // graphic takes red, green, blue, alpha from 0 to 1. For 0xFF3366CC that gives 51/255 =
        // 0.2, 102/255 = 0.4, 204/255 = 0.8 and alpha 1.
        const float rgba[4] = {float((colour >> 16) & 0xFFu) / 255.0f, float((colour >> 8) & 0xFFu) / 255.0f,
                               float(colour & 0xFFu) / 255.0f, float((colour >> 24) & 0xFFu) / 255.0f};
        m_NodeGraphic->SetColor(rgba);
        return;
    }
    // White takes the tint away again. A highlighted node also ends up here if it lacks a
    // technology or a manager to ask for the colour.
    m_Window->SetSelectionTint(0xFFFFFFFFu);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_NodeGraphic->SetColor(white);
}

void CResearchTreeEntryNode::SetHidden(bool hidden)
{
    if (m_NodeGraphic != nullptr) {
        m_NodeGraphic->SetHidden(hidden);
    }
    if (m_WindowGraphic != nullptr) {
        m_WindowGraphic->SetHidden(hidden);
    }
}

// Returns 1 if the window's scene nodes were rebuilt and 0 if they were left alone. With force
// set, a window without changes is rebuilt too.
int CResearchTreeEntryNode::RefreshTexture(bool force)
{
    if (m_WindowGraphic == nullptr || m_Window == nullptr) {
        return 0;
    }
    // An idle node (nothing in its window changed since the last build) is
    // left as it stands: a tree of many nodes costs only what changed.
    if (!force && !m_Window->IsNodeTreeDirty()) {
        return 0;
    }
    m_WindowGraphic->RebuildWindowNodes();
    return 1;
}

void CResearchTreeEntryNode::AttachToView(CSceneViewWindow* view)
{
    if (view == nullptr) {
        return;
    }
    // Removing and adding again puts the graphics into the scene anew, the window graphic ahead of
    // the node graphic as in CreateGraphics.
    for (CSceneNode* node : {AsSceneNode(m_WindowGraphic), static_cast<CSceneNode*>(m_NodeGraphic)}) {
        if (node != nullptr) {
            view->RemoveSceneNode(node);
            view->AddSceneNode(node);
            node->SetDirty(true);
        }
    }
}

// Returns the node listed for this technology or makes a new one without graphics. A technology
// whose category has no list gets null.
CResearchTreeEntryNode* FindOrCreateResearchTreeNode(CTechData* tech, CTechManager* manager)
{
    if (tech == nullptr || manager == nullptr) {
        return nullptr;
    }
    const int32_t category = manager->GetTechCategoryIndex(tech->GetInternalName());
    if (!IsListedCategory(category)) {
        return nullptr;
    }
    std::vector<CResearchTreeEntryNode*>& list = NodeLists()[size_t(category)];
    for (CResearchTreeEntryNode* node : list) {
        if (node->GetTech() == tech) {
            return WithReference(node);
        }
    }
    auto* node = new (std::nothrow) CResearchTreeEntryNode(tech, manager);
    if (node == nullptr) {
        return nullptr;
    }
    // This reference belongs to the list and lasts until ClearResearchTreeNodes; the one added on
    // return belongs to the caller.
    node->AddRef();
    list.push_back(node);
    return WithReference(node);
}

// Compares technology pointers within a single category and never creates a node, unlike
// FindOrCreateResearchTreeNode.
CResearchTreeEntryNode* FindResearchTreeNode(const CTechData* tech, const CTechManager* manager)
{
    if (tech == nullptr || manager == nullptr) {
        return nullptr;
    }
    const int32_t category = manager->GetTechCategoryIndex(tech->GetInternalName());
    if (!IsListedCategory(category)) {
        return nullptr;
    }
    for (CResearchTreeEntryNode* node : NodeLists()[size_t(category)]) {
        if (node->GetTech() == tech) {
            return WithReference(node);
        }
    }
    return nullptr;
}

// Searches all categories and ignores case, so it needs no manager, at the price of walking every
// list when the name is absent.
CResearchTreeEntryNode* FindResearchTreeNodeByName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (const std::vector<CResearchTreeEntryNode*>& list : NodeLists()) {
        for (CResearchTreeEntryNode* node : list) {
            if (node->GetTech() != nullptr && platform::EqualsNoCase(node->GetTech()->GetInternalName(), name)) {
                return WithReference(node);
            }
        }
    }
    return nullptr;
}

size_t GetResearchTreeNodeCount(int32_t category)
{
    return IsListedCategory(category) ? NodeLists()[size_t(category)].size() : 0;
}

CResearchTreeEntryNode* GetResearchTreeNode(size_t index, int32_t category)
{
    if (!IsListedCategory(category) || index >= NodeLists()[size_t(category)].size()) {
        return nullptr;
    }
    return WithReference(NodeLists()[size_t(category)][index]);
}

// Picks the first technology in creation order that is not yet unlocked. With A unlocked and B and
// C not, that is B; once all three are unlocked it is C, the last. Without a manager it is the
// last as well. The caller receives a reference, and null stands for an unknown or empty category.
CTechData* GetDefaultCategoryTech(int32_t category, const CTechManager* manager)
{
    if (!IsListedCategory(category) || NodeLists()[size_t(category)].empty()) {
        return nullptr;
    }
    const std::vector<CResearchTreeEntryNode*>& list = NodeLists()[size_t(category)];
    if (manager != nullptr) {
        for (CResearchTreeEntryNode* node : list) {
            CTechData* tech = node->GetTech();
            if (tech != nullptr && manager->IsTechUnlocked(tech->GetInternalName()) == 0) {
                return WithReference(tech);
            }
        }
    }
    return WithReference(list.back()->GetTech());
}

void SetResearchCategoryHidden(int32_t category, bool hidden)
{
    if (!IsListedCategory(category)) {
        return;
    }
    for (CResearchTreeEntryNode* node : NodeLists()[size_t(category)]) {
        node->SetHidden(hidden);
    }
}

void RefreshResearchTreeTextures(int32_t category, bool force)
{
    for (size_t index = 0; index < NodeLists().size(); ++index) {
        // A negative category means all of them, while a number past the last list matches none
        // and refreshes nothing.
        if (category >= 0 && size_t(category) != index) {
            continue;
        }
        for (CResearchTreeEntryNode* node : NodeLists()[index]) {
            node->RefreshTexture(force);
        }
    }
}

// Brings the windows up to date and then puts the graphics back into the view's scene. The windows
// are refreshed even when there is no view.
void AttachResearchTreeNodes(CSceneViewWindow* view)
{
    for (const std::vector<CResearchTreeEntryNode*>& list : NodeLists()) {
        for (CResearchTreeEntryNode* node : list) {
            if (CResearchTreeEntryWnd* window = node->GetWindow()) {
                // Turns and progress are updated before the texture, so that the unforced refresh
                // picks up whatever they changed in the window and skips nodes that stayed the
                // same.
                window->RefreshTurns();
                window->RefreshProgress();
                node->RefreshTexture(false);
            }
        }
    }
    if (view == nullptr) {
        return;
    }
    // Every entry before any lines, so that the pick finds the entries
    // first (see CResearchTreeEntryNode::CreateGraphics).
    for (const std::vector<CResearchTreeEntryNode*>& list : NodeLists()) {
        for (CResearchTreeEntryNode* node : list) {
            if (CSceneNode* graphic = AsSceneNode(node->GetWindowGraphic())) {
                view->RemoveSceneNode(graphic);
                view->AddSceneNode(graphic);
                graphic->SetDirty(true);
            }
        }
    }
    // A second pass over the lists is needed: calling AttachToView per node would put one node's
    // lines ahead of the next node's entry.
    for (const std::vector<CResearchTreeEntryNode*>& list : NodeLists()) {
        for (CResearchTreeEntryNode* node : list) {
            if (CSceneNode* graphic = node->GetNodeGraphic()) {
                view->RemoveSceneNode(graphic);
                view->AddSceneNode(graphic);
                graphic->SetDirty(true);
            }
        }
    }
}

void ClearResearchTreeNodes()
{
    for (std::vector<CResearchTreeEntryNode*>& list : NodeLists()) {
        // Emptied first: a node's teardown never finds itself listed.
        std::vector<CResearchTreeEntryNode*> nodes;
        nodes.swap(list);
        for (CResearchTreeEntryNode* node : nodes) {
            // Gives up only the list's reference. A node that a caller still holds lives on until
            // that caller releases it, but lookups no longer find it.
            node->Release();
        }
    }
}
