/*
 * Draws the GUI's pending batches, so that a node drawing afterwards covers them.
 */
#include "game/Screens/Nodes/ToolTipWndNode.h"

#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWinStripEngine.h"

void FlushBatchedGui()
{
    if (CMWinStripEngine* strips = GetMWinStripEngine()) {
        strips->Flush(true);
    }
    // Texts come after the strips, so they lie over them.
    if (CDeferredTextRenderer* text = GetDeferredTextRenderer()) {
        text->RenderText();
        text->BeginFrame();
    }
}

HRESULT CToolTipWndNode::PreRender(IRenderContext* /*context*/)
{
    FlushBatchedGui();
    return S_OK;
}
