#pragma once

#include "engine/GUI/MWinNode.h"

#include <mutex>
#include <vector>

// The node of the list controls: it draws itself as a window node, then
// each item node in the order added. The custom list leaves the items empty
// (its rows draw through their own nodes); the text list box adds one node
// per shown item (its highlight and its text).
//
// Threads: AddRowNode and ClearItems belong to the thread that builds the
// window tree; the items are handed over with the node's own state (the
// item nodes' states with them), so the drawing thread draws the set that
// was complete when the tree was handed over.
class CListBoxNode : public CMWinNode
{
public:
    CListBoxNode();
    ~CListBoxNode() override;

    // Draws the node's own image and text, then each handed-over item node.
    HRESULT Render(IRenderContext* context) override;
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

    // Appends a row's node to the rows drawn after the list's own, taking
    // a reference; null is ignored (a null row would have nothing to draw).
    void AddRowNode(CMWinNode* item);
    // Releases every item node of the building side.
    void ClearItems();
    size_t GetItemCount() const { return m_Pending.size(); }
    // Borrowed; null beyond the end (building side).
    CMWinNode* GetItem(size_t index) const { return index < m_Pending.size() ? m_Pending[index].Get() : nullptr; }

private:
    std::vector<SmartPtr<CMWinNode>> m_Pending;     // building thread
    bool m_PendingChanged = true;                   // building thread
    std::mutex m_ItemLock;
    std::vector<SmartPtr<CMWinNode>> m_Published;   // guarded by m_ItemLock
    uint64_t m_PublishedVersion = 0;                // guarded by m_ItemLock
    std::vector<SmartPtr<CMWinNode>> m_Drawn;       // drawing thread
    uint64_t m_DrawnVersion = 0;                    // drawing thread
};
