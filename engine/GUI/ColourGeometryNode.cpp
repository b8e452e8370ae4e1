/*
 * Carries a control's vertex buffers from the building thread to the drawing thread in three
 * stages: SetGeometry fills the pending slots, OnDrawTreeHandedOver copies them to the published
 * ones, and OnDrawTreeSwappedIn copies those to the drawn ones. Render reads only the drawn slots,
 * so a new buffer shows only after both steps. The lock covers just the published slots, which
 * both steps touch.
 */
#include "engine/GUI/ColourGeometryNode.h"

#include "engine/DrawManager.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/UntexturedDrawing.h"

void CColourGeometryNode::SetGeometry(uint32_t slot, CVertexBufferWrapper* buffer, uint32_t topology)
{
    if (slot >= SLOT_COUNT) {
        return;
    }
    m_Pending[slot].buffer.Reset(buffer);
    m_Pending[slot].topology = topology;
}

CVertexBufferWrapper* CColourGeometryNode::GetPendingGeometry(uint32_t slot) const
{
    return slot < SLOT_COUNT ? m_Pending[slot].buffer.Get() : nullptr;
}

HRESULT CColourGeometryNode::PreRender(IRenderContext* /*context*/)
{
    if (CMWinStripEngine* strips = GetMWinStripEngine()) {
        strips->Flush(true);
    }
    if (CDeferredTextRenderer* text = GetDeferredTextRenderer()) {
        text->RenderText();
        text->BeginFrame();
    }
    return S_OK;
}

HRESULT CColourGeometryNode::Render(IRenderContext* context)
{
    // Slot 0 gates the whole node: with only slot 1 filled, not even the window's image is drawn.
    if (IsHidden() || !m_Drawn[0].buffer) {
        return E_FAIL;
    }
    CMWinNode::Render(context);
    // The window's image was batched: it lies under the geometry.
    if (CMWinStripEngine* strips = GetMWinStripEngine()) {
        strips->Flush(true);
    }
    const CDrawManager* drawManager = GetDrawManager();
    const bool in3D = drawManager != nullptr && drawManager->IsWindowIn3D();
    HRESULT hr = S_OK;
    for (const SGeometry& geometry : m_Drawn) {
        if (geometry.buffer) {
            hr = DrawUntexturedVertices(geometry.buffer.Get(), geometry.topology, in3D);
        }
    }
    return hr;
}

void CColourGeometryNode::OnDrawTreeHandedOver()
{
    CMWinNode::OnDrawTreeHandedOver();
    std::lock_guard<std::mutex> hold(m_GeometryLock);
    for (uint32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        // Copied, not moved: the pending slot keeps its buffer, so unchanged geometry is published
        // again at the next hand-over.
        m_Published[slot] = m_Pending[slot];
    }
}

void CColourGeometryNode::OnDrawTreeSwappedIn()
{
    CMWinNode::OnDrawTreeSwappedIn();
    std::lock_guard<std::mutex> hold(m_GeometryLock);
    for (uint32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        m_Drawn[slot] = m_Published[slot];
    }
}
