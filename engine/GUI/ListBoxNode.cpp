/*
 * Carries a list of item nodes from the building thread to the drawing thread and draws them after
 * the node's own content. The list is copied only when it has changed, with a version number
 * telling the drawing side to fetch it, while the items' own hand-over and swap-in calls run every
 * time.
 */
#include "engine/GUI/ListBoxNode.h"

CListBoxNode::CListBoxNode() = default;

CListBoxNode::~CListBoxNode()
{
    ClearItems();
}

HRESULT CListBoxNode::Render(IRenderContext* context)
{
    const HRESULT hr = CMWinNode::Render(context);
    for (const SmartPtr<CMWinNode>& item : m_Drawn) {
        item->Render(context);
    }
    return hr;
}

void CListBoxNode::OnDrawTreeHandedOver()
{
    CMWinNode::OnDrawTreeHandedOver();
    // The items are no nodes of the draw tree: they hand over with their list.
    for (const SmartPtr<CMWinNode>& item : m_Pending) {
        item->OnDrawTreeHandedOver();
    }
    if (!m_PendingChanged) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_ItemLock);
    m_Published = m_Pending;
    ++m_PublishedVersion;
    m_PendingChanged = false;
}

void CListBoxNode::OnDrawTreeSwappedIn()
{
    CMWinNode::OnDrawTreeSwappedIn();
    {
        std::lock_guard<std::mutex> hold(m_ItemLock);
        if (m_PublishedVersion != m_DrawnVersion) {
            m_Drawn = m_Published;
            m_DrawnVersion = m_PublishedVersion;
        }
    }
    // This follows the list copy, so an item that has just arrived takes over its own published
    // state before its first Render.
    for (const SmartPtr<CMWinNode>& item : m_Drawn) {
        item->OnDrawTreeSwappedIn();
    }
}

void CListBoxNode::AddRowNode(CMWinNode* item)
{
    if (item == nullptr) {
        return;
    }
    m_Pending.emplace_back(item);
    m_PendingChanged = true;
}

void CListBoxNode::ClearItems()
{
    if (m_Pending.empty()) {
        return;
    }
    m_Pending.clear();
    m_PendingChanged = true;
}
