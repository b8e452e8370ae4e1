#pragma once

#include "engine/GUI/MWinNode.h"

#include <mutex>

// The node of one shown item of a text list box: an optional highlight (an
// image state of the list's entry painter stretched over the item, drawn
// through the strip engine) under the item's text.
//
// Threads: SetHighlight belongs to the thread that builds the window tree;
// the highlight is handed over with the node's state.
class CListBoxItemNode : public CMWinNode
{
public:
    CListBoxItemNode();
    ~CListBoxItemNode() override;

    // The highlight, then the text.
    HRESULT Render(IRenderContext* context) override;
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

    // The state's texture (and atlas place) over rect, in screen pixels;
    // null state data draws no highlight.
    void SetHighlight(CTextureStateData* state, const GFXRect& rect);
    bool HasHighlight() const { return m_Pending.state.Get() != nullptr; }

private:
    struct SHighlight
    {
        SmartPtr<CTextureStateData> state;
        GFXRect rect;
    };

    void DrawHighlight(const SHighlight& highlight);

    SHighlight m_Pending;        // building thread
    std::mutex m_Lock;
    SHighlight m_Published;      // guarded by m_Lock
    SHighlight m_Drawn;          // drawing thread
};
