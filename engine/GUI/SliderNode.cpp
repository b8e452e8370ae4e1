/*
 * Draws a slider as three layers and carries the fill's description from the thread that builds
 * the window tree to the one that draws it. SetFill writes a pending record, OnDrawTreeHandedOver
 * copies it into a published one, and OnDrawTreeSwappedIn takes that over as the drawn one, from
 * which PrepareFill builds geometry during Render. The thumb child goes through the same two calls
 * as its parent, while the fill child is made and filled on the drawing side.
 */
#include "engine/GUI/SliderNode.h"

#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/TextureStateData.h"

#include <new>
#include <string>

namespace
{
bool IsEmptySliderRect(const GFXRect& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

bool SameSliderRect(const GFXRect& a, const GFXRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

CSliderNode::CSliderNode() = default;

CSliderNode::~CSliderNode()
{
    // Each child and buffer may never have been made, so each is tested; Release gives up the one
    // reference this node holds.
    if (m_ThumbNode != nullptr) {
        m_ThumbNode->Release();
    }
    if (m_FillNode != nullptr) {
        m_FillNode->Release();
    }
    if (m_FillVertices != nullptr) {
        m_FillVertices->Release();
    }
    if (m_FillIndices != nullptr) {
        m_FillIndices->Release();
    }
}

HRESULT CSliderNode::Render(IRenderContext* context)
{
    HRESULT hr = CMWinNode::Render(context);
    // Drawn between track and thumb so that the thumb covers the fill's end; a fill that is not
    // ready is skipped and the rest still draws.
    if (PrepareFill()) {
        hr = m_FillNode->Render(context);
    }
    if (m_ThumbNode != nullptr) {
        hr = m_ThumbNode->Render(context);
    }
    return hr;
}

void CSliderNode::OnDrawTreeHandedOver()
{
    CMWinNode::OnDrawTreeHandedOver();
    if (m_ThumbNode != nullptr) {
        m_ThumbNode->OnDrawTreeHandedOver();
    }
    // The pending record and its flag belong to the calling thread, so they are tested without the
    // lock; only the published copy is shared.
    if (m_PendingFillChanged) {
        std::lock_guard<std::mutex> hold(m_FillLock);
        m_PublishedFill = m_PendingFill;
        m_PublishedFillChanged = true;
        m_PendingFillChanged = false;
    }
}

void CSliderNode::OnDrawTreeSwappedIn()
{
    CMWinNode::OnDrawTreeSwappedIn();
    if (m_ThumbNode != nullptr) {
        m_ThumbNode->OnDrawTreeSwappedIn();
    }
    std::lock_guard<std::mutex> hold(m_FillLock);
    // After several hand-overs before one swap only the newest fill is taken. Without a new one,
    // the drawn record and its built geometry stay in use.
    if (m_PublishedFillChanged) {
        m_DrawnFill = m_PublishedFill;
        m_PublishedFillChanged = false;
        m_FillBuilt = false;
    }
}

CMWinNode* CSliderNode::GetThumbNode()
{
    if (m_ThumbNode == nullptr) {
        m_ThumbNode = new (std::nothrow) CMWinNode();
        if (m_ThumbNode != nullptr) {
            m_ThumbNode->AddRef();
            m_ThumbNode->SetName((std::string(GetName()) + "_Thumb").c_str());
        }
    }
    return m_ThumbNode;
}

void CSliderNode::SetFill(CTexturePainter* painter, const GFXRect& rect)
{
    // An empty rectangle is stored as a null painter, which ends PrepareFill at its first test.
    m_PendingFill.painter.Reset(IsEmptySliderRect(rect) ? nullptr : painter);
    m_PendingFill.rect = rect;
    m_PendingFillChanged = true;
}

bool CSliderNode::PrepareFill()
{
    CTexturePainter* painter = m_DrawnFill.painter.Get();
    if (painter == nullptr) {
        return false;
    }
    SmartPtr<CTextureStateData> data;
    data.Attach(painter->GetStateData(FILL_STATE));
    if (!data || data->GetTexture() == nullptr || !data->GetTexture()->IsLoaded()) {
        m_FillBuilt = false;
        return false;
    }
    // The painter rebuilds every state for its own rectangle when the
    // slider is resized: the fill is built again whenever the state's
    // geometry is not over the fill's rectangle.
    if (m_FillBuilt && SameSliderRect(data->GetRect(), m_DrawnFill.rect)) {
        return true;
    }
    if (m_FillNode == nullptr) {
        m_FillNode = new (std::nothrow) CMWinNode();
        if (m_FillNode == nullptr) {
            return false;
        }
        m_FillNode->AddRef();
    }
    const uint32_t primitives = painter->BuildStateIntoNode(m_DrawnFill.rect, &m_FillVertices, &m_FillIndices, true,
                                                            FILL_STATE, true, m_FillNode);
    // The fill child is this thread's alone: it is handed over at once.
    m_FillNode->OnDrawTreeHandedOver();
    m_FillNode->OnDrawTreeSwappedIn();
    // A build that gave no primitives leaves the flag false, so the next frame builds again.
    m_FillBuilt = primitives != 0;
    return m_FillBuilt;
}
