#pragma once

#include "engine/GUI/MWinNode.h"

// Draws what the GUI has batched so far: the strip engine's open batch is
// drawn and closed, the deferred texts are drawn and their list started
// afresh. A node that draws on its own (not through the batches) calls it
// first, so every window drawn before it lies beneath it. Nothing for a
// part that does not exist. Where the draw manager renders.
void FlushBatchedGui();

// The node of a tooltip window: drawn as any window node, but everything
// batched before it is drawn first, so the tooltip covers the windows under
// it, their texts included.
//
// Threads: as CMWinNode.
class CToolTipWndNode : public CMWinNode
{
public:
    // FlushBatchedGui. S_OK.
    HRESULT PreRender(IRenderContext* context) override;
};
