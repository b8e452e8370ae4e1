/*
 * Builds the whole tile tree in the constructor, where each node creates its children with new and
 * hands them to the scene node's child list, and later walks down that tree in FindLeaf. The
 * constructor and FindLeaf are tied together by the split kind and the order of m_Quadrants, so a
 * change to one needs the same change in the other.
 */
#include "engine/QuadTreeNode.h"

#include "engine/Renderer/RenderStateManager.h"

#include <cstdio>

CQuadTreeNode::CQuadTreeNode(int32_t left, int32_t top, int32_t right, int32_t bottom, float tileSize)
    : m_Left(left), m_Top(top), m_Right(right), m_Bottom(bottom)
{
    // In 64 bits: a rectangle near the int32 limits must not wrap its size.
    const int64_t width = int64_t(right) - left + 1;
    const int64_t height = int64_t(bottom) - top + 1;
    // Columns 0 to 4 give width 5 and split 2, so the halves are 0..2 and 2..4. From width 3 up
    // both halves are narrower than the node, which ends the recursion.
    m_SplitX = int32_t(left + width / 2);
    m_SplitY = int32_t(top + height / 2);

    char name[96];
    std::snprintf(name, sizeof(name), "Partition %d, %d, %d, %d", left, top, right, bottom);
    SetName(name);
    CBoundingBox box;
    box.InitFromMinMax({float(left) * tileSize, 0.0f, float(top) * tileSize},
                       {float(right) * tileSize, 0.0f, float(bottom) * tileSize});
    SetLocalBoundingBox(&box);

    int32_t count = 0;
    const auto addChild = [&](int32_t childLeft, int32_t childTop, int32_t childRight, int32_t childBottom) {
        auto* child = new CQuadTreeNode(childLeft, childTop, childRight, childBottom, tileSize);
        m_Quadrants[count++] = child;
        AddChild(child);
    };
    if (width < 3 && height > 2) {
        m_Split = SPLIT_Y;
        addChild(left, top, right, m_SplitY);
        addChild(left, m_SplitY, right, bottom);
    } else if (width < 3) {
        m_Split = SPLIT_LEAF;
    } else if (height < 3) {
        m_Split = SPLIT_X;
        addChild(left, top, m_SplitX, bottom);
        addChild(m_SplitX, top, right, bottom);
    } else {
        m_Split = SPLIT_QUADRANTS;
        addChild(left, top, m_SplitX, m_SplitY);
        addChild(m_SplitX, top, right, m_SplitY);
        addChild(left, m_SplitY, m_SplitX, bottom);
        addChild(m_SplitX, m_SplitY, right, bottom);
    }
}

bool CQuadTreeNode::QueryInterface(uint32_t interfaceId, void** out)
{
    // With a null out the request goes on to the scene node, which gives the answer.
    if (interfaceId == IID_QUAD_TREE_NODE && out != nullptr) {
        AddRef();
        *out = static_cast<IQuadTreeNode*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

CSceneNode* CQuadTreeNode::FindLeaf(int32_t tileX, int32_t tileY)
{
    if (m_Split == SPLIT_LEAF || (int64_t(m_Right) - m_Left <= 1 && int64_t(m_Bottom) - m_Top < 2)) {
        return this;
    }
    int32_t index = 0;
    // Quadrants 0 and 1 lie on the low rows, 2 and 3 on the high ones. Tiles outside the rectangle
    // are not rejected; they end in a leaf at its edge.
    const bool low = tileY < m_SplitY;
    if (tileX < m_SplitX) {
        index = m_Split == SPLIT_QUADRANTS ? (low ? 0 : 2) : (m_Split == SPLIT_X ? 0 : (low ? 0 : 1));
    } else {
        index = m_Split == SPLIT_QUADRANTS ? (low ? 1 : 3) : (m_Split == SPLIT_X ? 1 : (low ? 0 : 1));
    }
    CQuadTreeNode* child = m_Quadrants[index];
    return child != nullptr ? child->FindLeaf(tileX, tileY) : this;
}

HRESULT CQuadTreeNode::PreRender(IRenderContext* /*context*/)
{
    // Skipped without a manager, just as the pop in PostRender is, so that pushes and pops stay
    // paired.
    if (CRenderStateManager* states = GetRenderStateManager()) {
        states->PushWorldMatrix(GetLocalMatrix(nullptr), false);
    }
    return S_OK;
}

HRESULT CQuadTreeNode::PostRender(IRenderContext* /*context*/)
{
    if (CRenderStateManager* states = GetRenderStateManager()) {
        states->PopWorldMatrix(false);
    }
    return S_OK;
}
