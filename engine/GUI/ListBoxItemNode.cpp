/*
 * Draws an optional textured quad under one list item and carries it from the building thread to
 * the drawing thread. SetHighlight writes the pending copy, the hand-over copies that to the
 * published one, and the swap-in copies the published one to the drawn one. Both of those steps
 * take the lock, because the published copy is the one both sides touch. Render uses the drawn
 * copy alone, so a new highlight appears only after both steps have run.
 */
#include "engine/GUI/ListBoxItemNode.h"

#include "engine/DrawManager.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/TextureAtlas.h"
#include "engine/TextureStateData.h"

CListBoxItemNode::CListBoxItemNode() = default;

CListBoxItemNode::~CListBoxItemNode() = default;

HRESULT CListBoxItemNode::Render(IRenderContext* context)
{
    DrawHighlight(m_Drawn);
    return CMWinNode::Render(context);
}

void CListBoxItemNode::OnDrawTreeHandedOver()
{
    CMWinNode::OnDrawTreeHandedOver();
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Published = m_Pending;
}

void CListBoxItemNode::OnDrawTreeSwappedIn()
{
    CMWinNode::OnDrawTreeSwappedIn();
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Drawn = m_Published;
}

void CListBoxItemNode::SetHighlight(CTextureStateData* state, const GFXRect& rect)
{
    m_Pending.state = state;
    m_Pending.rect = rect;
}

void CListBoxItemNode::DrawHighlight(const SHighlight& highlight)
{
    CMWinStripEngine* strips = GetMWinStripEngine();
    const CTextureStateData* state = highlight.state.Get();
    if (strips == nullptr || state == nullptr) {
        return;
    }
    CTextureWrapper* texture = state->GetTexture();
    // A texture still loading would show as flat colour.
    if (texture == nullptr || !texture->IsLoaded()) {
        return;
    }
    const CDrawManager* drawManager = GetDrawManager();
    const bool in3D = drawManager != nullptr && drawManager->IsWindowIn3D();
    // A batch that is already open may hold other items' quads. It is kept when texture, mask and
    // 2D/3D mode agree, so the quads share one batch; otherwise it is flushed before this quad
    // goes in.
    if (strips->IsBegun() &&
        (strips->GetTexture(false) != texture || strips->GetMask() != nullptr || strips->IsIn3D() != in3D)) {
        strips->Flush(true);
    }
    if (!strips->IsBegun()) {
        strips->Begin(texture, nullptr, in3D);
    }
    // The whole image stretched over the item: inside the atlas when it is
    // an atlas image.
    float u0 = 0.0f;
    float u1 = 1.0f;
    float v0 = 0.0f;
    float v1 = 1.0f;
    if (const SAtlasImage* atlas = state->GetAtlasImage()) {
        u0 = atlas->MapU(0.0f);
        u1 = atlas->MapU(1.0f);
        v0 = atlas->MapV(0.0f);
        v1 = atlas->MapV(1.0f);
    }
    const STileColor& color = state->GetColor();
    const GFXRect& r = highlight.rect;
    const float left = float(r.left);
    const float right = float(r.right);
    const float top = float(r.top);
    const float bottom = float(r.bottom);
    // The order top left, top right, bottom left, bottom right makes a strip of two triangles that
    // share the diagonal from top right to bottom left.
    strips->AddVertex(left, top, 0.0f, u0, v0, color.r, color.g, color.b, color.a, true);
    strips->AddVertex(right, top, 0.0f, u1, v0, color.r, color.g, color.b, color.a, false);
    strips->AddVertex(left, bottom, 0.0f, u0, v1, color.r, color.g, color.b, color.a, false);
    strips->AddVertex(right, bottom, 0.0f, u1, v1, color.r, color.g, color.b, color.a, false);
}
