/*
 * Shows one node of the tree in the scene and works out where it and its subtree go.
 * CreateGraphics or AddToScene hangs the graphics first. ComputeExtent then works from the leaves
 * upward and stores the gaps between children, and Layout walks down again, using those gaps to
 * place nodes and connector ends. Both passes find children by id through the shared node list,
 * skip a child that has no node, and carry the ids of the current path to stop at a loop.
 */
#include "game/Player/FamilyTreeNode.h"

#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "game/Player/DynastyMember.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Row-major, row vectors: turned about the x axis, then moved to (x, y, z).
void PlaceTreeGraphic(CSceneNode* node, float turn, float x, float y, float z)
{
    if (node == nullptr) {
        return;
    }
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    // The first three rows are the turned axes, the last the position. At NODE_TURN c is about
    // 0.03 and s about 1, so the graphic's own y axis points almost along z, the axis on which
    // Layout sets the generations apart.
    const float matrix[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, c, s, 0.0f, 0.0f, -s, c, 0.0f, x, y, z, 1.0f};
    GetSceneSink().PlaceNode(node, matrix);
}

// The slot takes over the caller's reference on graphic without adding one; null just empties the
// slot.
void ReplaceTreeGraphic(CSceneNode*& slot, CSceneNode* graphic)
{
    if (slot == graphic) {
        // The caller's reference is one too many.
        if (graphic != nullptr) {
            graphic->Release();
        }
        return;
    }
    if (slot != nullptr) {
        GetSceneSink().ReleaseNode(slot);
    }
    slot = graphic;
}

bool IsOnTreePath(const std::vector<int32_t>& visited, int32_t id)
{
    return std::find(visited.begin(), visited.end(), id) != visited.end();
}

// Whether the child exists and has no children of its own.
bool IsTreeChildChildless(const CWorld& world, int32_t childId)
{
    CDynastyMember* child = world.GetDynastyMemberByID(childId);
    if (child == nullptr) {
        // A child that cannot be found counts as not childless, so ComputeExtent treats its
        // neighbours as standing beside a subtree.
        return false;
    }
    const bool childless = child->GetChildIDs().empty();
    child->Release();
    return childless;
}
// Read only when CreateGraphics needs a crest, so changing the maker leaves existing crests alone.
FamilyTreeCrestMaker g_CrestMaker = nullptr;
} // namespace

void SetFamilyTreeCrestMaker(FamilyTreeCrestMaker maker)
{
    g_CrestMaker = maker;
}

FamilyTreeCrestMaker GetFamilyTreeCrestMaker()
{
    return g_CrestMaker;
}

CFamilyTreeNode::CFamilyTreeNode(CDynastyMember* member) : m_Member(member)
{
    if (m_Member != nullptr) {
        m_Member->AddRef();
    }
}

CFamilyTreeNode::~CFamilyTreeNode()
{
    ReplaceTreeGraphic(m_Graphic, nullptr);
    // The quad shows the crest window: the quad goes first.
    ReplaceTreeGraphic(m_WindowGraphic, nullptr);
    delete m_Crest;
    m_Crest = nullptr;
    if (m_Spouse != nullptr) {
        m_Spouse->Release();
    }
    if (m_Member != nullptr) {
        m_Member->Release();
    }
}

void CFamilyTreeNode::SetSpouse(CDynastyMember* spouse)
{
    if (spouse == m_Spouse) {
        return;
    }
    if (spouse != nullptr) {
        spouse->AddRef();
    }
    if (m_Spouse != nullptr) {
        m_Spouse->Release();
    }
    m_Spouse = spouse;
    // Without a crest the spouse is only stored; CreateGraphics hands it on when it makes one.
    if (m_Crest != nullptr && spouse != nullptr) {
        m_Crest->SetCrestSpouse(spouse);
    }
}

void CFamilyTreeNode::RefreshCrestPortraits()
{
    if (m_Crest != nullptr) {
        m_Crest->RefreshCrestPortraits();
    }
}

void CFamilyTreeNode::UpdateCrestWindow()
{
    if (m_Crest != nullptr) {
        RefreshWindowTexture();
    }
}

void CFamilyTreeNode::SetGraphic(CSceneNode* graphic)
{
    ReplaceTreeGraphic(m_Graphic, graphic);
}

void CFamilyTreeNode::SetWindowGraphic(CSceneNode* graphic)
{
    ReplaceTreeGraphic(m_WindowGraphic, graphic);
}

void CFamilyTreeNode::CreateGraphics(const CWorld& world, CSceneNode* parent)
{
    if (m_Member == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    const std::string& name = m_Member->GetName();
    // Kept in a local because the request holds only a pointer to the text, which must last until
    // CreateNode returns. The same goes for windowName.
    const std::string picture = m_Member->GetMedallionImage(world);

    SSceneNodeRequest nodeRequest;
    nodeRequest.kind = SCENE_NODE_FAMILY_TREE;
    nodeRequest.name = name.c_str();
    // The member's medallion is the node's picture (none leaves it without).
    nodeRequest.resource = picture.empty() ? nullptr : picture.c_str();
    SetGraphic(sink.CreateNode(nodeRequest));
    sink.SetNodeSize(m_Graphic, m_Width, m_Height);
    // The origin is a placeholder until Layout moves both graphics.
    PlaceTreeGraphic(m_Graphic, NODE_TURN, 0.0f, 0.0f, 0.0f);
    sink.AttachNode(parent, m_Graphic);

    const std::string windowName = name + " MWin3DNode";
    SSceneNodeRequest windowRequest;
    windowRequest.kind = SCENE_NODE_WINDOW_3D;
    windowRequest.name = windowName.c_str();
    // The sink makes the quad only for a window given here: without a crest
    // maker the node goes without.
    if (m_Crest == nullptr && g_CrestMaker != nullptr) {
        m_Crest = g_CrestMaker(*this);
        if (m_Crest != nullptr) {
            m_Crest->SetCrestMember(m_Member);
            if (m_Spouse != nullptr) {
                m_Crest->SetCrestSpouse(m_Spouse);
            }
        }
    }
    windowRequest.window = m_Crest != nullptr ? m_Crest->GetCrestWindow() : nullptr;
    SetWindowGraphic(sink.CreateNode(windowRequest));
    sink.SetNodeSize(m_WindowGraphic, WINDOW_SIZE, WINDOW_SIZE);
    PlaceTreeGraphic(m_WindowGraphic, WINDOW_TURN, 0.0f, 0.0f, 0.0f);
    sink.AttachNode(parent, m_WindowGraphic);
}

void CFamilyTreeNode::AddToScene(CSceneNode* parent)
{
    ISceneSink& sink = GetSceneSink();
    // A graphic still hung in the scene stays where it is: attaching it
    // again would show it twice.
    for (CSceneNode* graphic : {m_Graphic, m_WindowGraphic}) {
        if (graphic != nullptr && graphic->GetParent() == nullptr) {
            sink.AttachNode(parent, graphic);
        }
    }
}

void CFamilyTreeNode::RefreshWindowTexture()
{
    GetSceneSink().RefreshNodeWindowTexture(m_WindowGraphic);
}

// Selecting 0 clears this side only. With the spouse selected, SelectMemberSide(1) clears the
// spouse and shows side 1 on the crest; SelectMemberSide(0) after that shows 0.
void CFamilyTreeNode::SelectMemberSide(int32_t selected)
{
    m_MemberSelected = selected;
    if (selected != 0) {
        m_SpouseSelected = 0;
    }
    ShowSelectionOnCrest();
}

void CFamilyTreeNode::SelectSpouseSide(intptr_t selected)
{
    m_SpouseSelected = selected;
    if (selected != 0) {
        m_MemberSelected = 0;
    }
    ShowSelectionOnCrest();
}

void CFamilyTreeNode::ShowSelectionOnCrest()
{
    if (m_Crest != nullptr) {
        m_Crest->ShowCrestSelection(m_MemberSelected != 0 ? 1 : (m_SpouseSelected != 0 ? 2 : 0));
    }
}

float CFamilyTreeNode::ComputeExtent(const CWorld& world)
{
    std::vector<int32_t> visited;
    return ComputeExtent(world, visited);
}

float CFamilyTreeNode::ComputeExtent(const CWorld& world, std::vector<int32_t>& visited)
{
    // A node 10 wide starts at 5, which is also the answer for a leaf.
    m_HalfExtent = m_Width * 0.5f;
    if (m_Member == nullptr || m_Member->GetChildIDs().empty()) {
        return m_HalfExtent;
    }
    // Holds only the ids from the top down to this node, popped again below. A member reached
    // through two branches is measured in both; only a return to an ancestor is cut.
    visited.push_back(m_Member->GetDynastyID());
    const std::vector<int32_t> childIds = m_Member->GetChildIDs();
    const size_t count = childIds.size();
    const float minimumGap = m_Width + CHILD_GAP;

    // Filled before the main loop because the test there also looks at the next child.
    std::vector<bool> childless(count, false);
    for (size_t i = 0; i < count; ++i) {
        childless[i] = IsTreeChildChildless(world, childIds[i]);
    }
    m_WidestChild = m_HalfExtent;
    m_WidestGap = minimumGap;
    m_Gaps.assign(count, minimumGap);
    std::vector<float> extents(count, 0.0f);
    float last = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        if (childIds[i] == -1 || IsOnTreePath(visited, childIds[i])) {
            continue;
        }
        CFamilyTreeNode* child = FindFamilyTreeNode(childIds[i]);
        if (child == nullptr) {
            continue;
        }
        // Uses the returned value, not the child's stored half extent: the two differ for a child
        // that has a single child of its own.
        const float extent = child->ComputeExtent(world, visited);
        child->Release();
        extents[i] = extent;
        // A childless child beside one with a subtree tucks under that
        // subtree's spread instead of widening the row.
        const bool besideSubtree = (i > 0 && !childless[i - 1]) || (i + 1 < count && !childless[i + 1]);
        if (childless[i] && besideSubtree) {
            extents[i] = 0.0f;
        }
        if (i > 0) {
            // Take a childless child between two siblings whose extents are 11. It is tucked to 0,
            // so each gap is 11 + 0 + 2 = 13, above the minimum of 12, and both are stored.
            const float gap = extents[i] + extents[i - 1] + CHILD_GAP;
            m_WidestGap = std::max(m_WidestGap, gap);
            if (gap > minimumGap) {
                m_Gaps[i] = gap;
            }
        }
        if (i + 1 == count) {
            // Takes the untucked extent, so a childless last child still adds its own half width.
            last = extent;
        }
        m_WidestChild = std::max(m_WidestChild, extent);
    }
    visited.pop_back();
    if (count == 1) {
        return std::max(extents[0], m_Width * 0.5f);
    }
    float spread = 0.0f;
    for (size_t i = 1; i < count; ++i) {
        spread += m_Gaps[i];
    }
    // With gaps of 13 and 13 and a last child of extent 11, the half extent is 11 + 0.5 × 26 = 24.
    m_HalfExtent = last + 0.5f * spread;
    return m_HalfExtent;
}

void CFamilyTreeNode::Layout(int32_t depth, float x, float y)
{
    std::vector<int32_t> visited;
    Layout(depth, x, y, visited);
}

void CFamilyTreeNode::Layout(int32_t depth, float x, float y, std::vector<int32_t>& visited)
{
    // Returns before the children are reached, so nothing below a node without a graphic is placed
    // by this call.
    if (m_Graphic == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    sink.SetNodeSize(m_WindowGraphic, m_Width, m_Height);
    PlaceTreeGraphic(m_WindowGraphic, WINDOW_TURN, x, 0.0f, y);
    sink.SetNodeSize(m_Graphic, m_Width, m_Height);
    PlaceTreeGraphic(m_Graphic, NODE_TURN, x, 0.0f, y);
    sink.SetNodeLinkPoint(m_Graphic, SCENE_LINK_NODE, x, 0.0f, y);
    if (m_Member == nullptr || m_Member->GetChildIDs().empty()) {
        return;
    }
    visited.push_back(m_Member->GetDynastyID());
    const std::vector<int32_t> childIds = m_Member->GetChildIDs();
    const size_t count = childIds.size();
    // Gaps of a computation made before the children changed count as the
    // minimum for the children it did not see.
    auto gapBefore = [this](size_t i) { return i < m_Gaps.size() ? m_Gaps[i] : m_Width + CHILD_GAP; };
    // Starts half the total spread to the left, which centres the row on the parent: gaps of 13
    // and 13 give -13, so the children stand at x - 13, x and x + 13.
    float offset = 0.0f;
    for (size_t i = 1; i < count; ++i) {
        offset -= 0.5f * gapBefore(i);
    }
    // Comes from the depth and not from y: children of depth 0 lie at -20, those of depth 1 at
    // -40.
    const float childY = GENERATION_STEP * float(depth + 1);
    for (size_t i = 0; i < count; ++i) {
        if (childIds[i] == -1 || IsOnTreePath(visited, childIds[i])) {
            continue;
        }
        CFamilyTreeNode* child = FindFamilyTreeNode(childIds[i]);
        if (child == nullptr) {
            continue;
        }
        // The child's own Layout sets only the node end of its connector, so the parent end has to
        // be given here, where the parent's position is known.
        child->SetParentLinkPoint(x, 0.0f, y);
        child->Layout(depth + 1, x + offset, childY, visited);
        child->Release();
        if (i + 1 < count) {
            offset += gapBefore(i + 1);
        }
    }
    visited.pop_back();
}

void CFamilyTreeNode::SetParentLinkPoint(float x, float y, float z)
{
    GetSceneSink().SetNodeLinkPoint(m_Graphic, SCENE_LINK_PARENT, x, y, z);
}
