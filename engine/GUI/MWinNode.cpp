/*
 * Draws one GUI window's image and text from a state that another thread prepares. Setters write
 * the pending state, the hand-over publishes a copy under a lock, and the swap copies that into
 * the drawn state, which Render reads without locking. Images are batched in the strip engine and
 * text is queued for later, so neither is on screen when Render returns. Most of the care here
 * goes into flushing both at the right moment, so that a later window covers an earlier one. The
 * two derived nodes add such flushes at the start of their subtrees, and the view node also swaps
 * the viewport.
 */
#include "engine/GUI/MWinNode.h"

#include "engine/DrawManager.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/SpriteWrapper.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/TextureStateData.h"
#include "engine/TextureTileDrawing.h"

namespace
{
// Without a draw manager the answer is false, so images are treated as flat GUI.
bool IsDrawingIn3D()
{
    const CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr && drawManager->IsWindowIn3D();
}

GFXRect MoveTextRect(const GFXRect& rect, int32_t dx, int32_t dy)
{
    GFXRect moved = rect;
    moved.left += dx;
    moved.right += dx;
    moved.top += dy;
    moved.bottom += dy;
    return moved;
}

// Text of an earlier, deeper subtree lying under the rectangle is drawn
// now, with everything batched before it, so the image about to be drawn
// covers it.
void DrawDeeperTextUnder(CMWinStripEngine* strips, const GFXRect& rect)
{
    CDeferredTextRenderer* text = GetDeferredTextRenderer();
    // The strips go out first so that the text lands on top of the images it belongs to.
    // BeginFrame then restarts the queue, or the same text would be drawn again later, over the
    // new image.
    if (text != nullptr && text->HasDeeperOverlap(rect, strips->GetDepth())) {
        strips->Flush(true);
        text->RenderText();
        text->BeginFrame();
    }
}
} // namespace

CMWinNode::CMWinNode() = default;

CMWinNode::~CMWinNode() = default;

HRESULT CMWinNode::PreRender(IRenderContext* /*context*/)
{
    return S_OK;
}

// Only the image's result is returned. QueueText answers E_FAIL for an empty text, which is an
// ordinary state for a window and must not fail the node.
HRESULT CMWinNode::Render(IRenderContext* /*context*/)
{
    const HRESULT hr = RenderImage();
    if (IsDrawingIn3D()) {
        // A tree drawn into the scene keeps each window's images before the
        // next window's: the 3D draws are depth-sorted, not batched.
        if (CMWinStripEngine* strips = GetMWinStripEngine()) {
            strips->Flush(true);
        }
    }
    if (m_Drawn.textSprite) {
        QueueText();
    }
    return hr;
}

HRESULT CMWinNode::PostRender(IRenderContext* /*context*/)
{
    return S_OK;
}

void CMWinNode::OnDrawTreeHandedOver()
{
    // Building-thread field, so it can be tested without the lock. It starts out true, so the
    // first hand-over publishes even a node that no setter has touched.
    if (!m_PendingChanged) {
        return;
    }
    // Worked out on the building thread, before the lock, so that the drawing side reads a plain
    // flag and the lock covers nothing but the copy.
    m_Pending.hasAtlasImage = m_Pending.stateData && m_Pending.stateData->GetAtlasImage() != nullptr;
    std::lock_guard<std::mutex> hold(m_HandOverLock);
    m_Published = m_Pending;
    ++m_PublishedVersion;
    m_PendingChanged = false;
}

void CMWinNode::OnDrawTreeSwappedIn()
{
    {
        std::lock_guard<std::mutex> hold(m_HandOverLock);
        // Comparing versions spares copying strings and references on each swap. Two hand-overs
        // before one swap are fine: the drawn version goes from 1 straight to 3 and the state in
        // between is dropped.
        if (m_PublishedVersion != m_DrawnVersion) {
            m_Drawn = m_Published;
            m_DrawnVersion = m_PublishedVersion;
        }
    }
    // Taken here, on the thread that builds the state's tiles: a state
    // whose tiles were rebuilt (a new size) has a new strip.
    if (m_Drawn.stateData) {
        // Must follow the copy above, which overwrites tileStrip with the published one that no
        // setter fills. It also runs when the version is unchanged, since tiles can be rebuilt
        // without any setter being called.
        m_Drawn.tileStrip.Attach(m_Drawn.stateData->GetPainterBuffer());
    }
}

// Does not place the image, whose position is in its vertices. RenderImage uses it to find queued
// text lying under the window, so a rectangle that is too small lets old labels show through.
void CMWinNode::SetScreenRect(const GFXRect* rect)
{
    m_Pending.screenRect = rect != nullptr ? *rect : GFXRect();
    MarkPending();
}

void CMWinNode::SetDrawRect(const GFXRect* rect)
{
    m_Pending.drawRect = rect != nullptr ? *rect : GFXRect();
    MarkPending();
}

// The separate flag tells no clip from an empty one: a zero rectangle passed in still counts as a
// clip.
void CMWinNode::SetClipRect(const GFXRect* rect)
{
    m_Pending.clipRect = rect != nullptr ? *rect : GFXRect();
    m_Pending.clipped = rect != nullptr;
    MarkPending();
}

HRESULT CMWinNode::QueueText()
{
    // Tested before the missing parts, so switched-off text is a success even for a node with
    // nothing to write.
    const CDrawManager* drawManager = GetDrawManager();
    if (drawManager != nullptr && !drawManager->IsTextEnabled()) {
        return S_OK;
    }
    const SMWinNodeState& s = m_Drawn;
    CDeferredTextRenderer* text = GetDeferredTextRenderer();
    if (s.text.empty() || s.fontKey.empty() || !s.textSprite || text == nullptr) {
        return E_FAIL;
    }
    const CMWinStripEngine* strips = GetMWinStripEngine();
    const uint32_t depth = strips != nullptr ? strips->GetDepth() : 0;
    // Underline and outline count only when exactly 1, while the antialiased and ellipsis values
    // count when non-zero.
    const bool underline = s.underline == 1;
    const bool antialiased = s.antialiasedList != 0;
    const auto queue = [&](const GFXRect& rect, uint32_t color, int32_t shadowOffset, bool outline,
                           uint32_t shadowColor, uint32_t pass) {
        if (s.fitWithEllipsis != 0) {
            text->AddClippedText(depth, s.fontKey, s.text, rect, s.formatFlags, color, s.textSprite.Get(),
                                 shadowOffset, outline, shadowColor, underline, s.underlineOffset, antialiased,
                                 pass);
        } else {
            text->AddText(depth, s.fontKey, s.text, rect, s.formatFlags, color, s.textSprite.Get(), shadowOffset,
                          outline, shadowColor, underline, s.underlineOffset, antialiased, pass);
        }
    };
    // With the default offsets 1 and -1 and a rectangle at (100, 20), pass 0 is queued at (101,
    // 21), pass 1 at (99, 19) and the text itself as pass 2 at (100, 20). Each glow pass uses one
    // colour for both letters and outline.
    if (s.glow != 0) {
        // Two outlined passes under the text, the pass number keeping them
        // before it in the sprite's batch.
        queue(MoveTextRect(s.drawRect, s.firstGlowOffset, s.firstGlowOffset), s.firstGlowColor,
              -s.firstGlowOffset, true, s.firstGlowColor, 0);
        queue(MoveTextRect(s.drawRect, s.secondGlowOffset, s.secondGlowOffset), s.secondGlowColor,
              -s.secondGlowOffset, true, s.secondGlowColor, 1);
    }
    queue(s.drawRect, s.textColor, s.shadowOffset, s.outline == 1, s.shadowColor, 2);
    return S_OK;
}

// Drops the pending references only. The published and drawn copies keep theirs until the next
// hand-over and swap, so the drawing thread does not lose a buffer in the middle of a frame.
void CMWinNode::ReleaseGeometry()
{
    m_Pending.vertexBuffer.Reset();
    m_Pending.indexBuffer.Reset();
    m_Pending.texture.Reset();
    m_Pending.tileStrip.Reset();
    m_Pending.primitiveCount = 0;
    MarkPending();
}

// Changes the sprite's count and not the state, so nothing is marked for publishing. The SmartPtr
// still counts on its own reference, so a call without its AddRefTextSprite would release the
// sprite too early.
int CMWinNode::ReleaseTextSprite()
{
    if (m_Pending.textSprite) {
        m_Pending.textSprite->Release();
    }
    return 0;
}

int CMWinNode::AddRefTextSprite()
{
    if (m_Pending.textSprite) {
        m_Pending.textSprite->AddRef();
    }
    return 0;
}

void CMWinNode::SetText(const std::string& text)
{
    // Setting the same text again is common for a refreshed window; the comparison saves
    // publishing the whole state for it.
    if (m_Pending.text != text) {
        m_Pending.text = text;
        MarkPending();
    }
}

void CMWinNode::SetTextSprite(CSpriteWrapper* sprite)
{
    m_Pending.textSprite.Reset(sprite);
    MarkPending();
}

// Text, sprite and glow are not touched here; they have their own setters, and QueueText brings
// them all together.
void CMWinNode::SetDrawProperties(const std::string& fontKey, const GFXRect* drawRect, uint32_t formatFlags,
                                  uint32_t textColor, int32_t shadowOffset, uint32_t shadowColor, uint32_t outline,
                                  uint32_t antialiasedList, uint32_t underline, int32_t underlineOffset,
                                  uint32_t fitWithEllipsis)
{
    SMWinNodeState& s = m_Pending;
    s.fontKey = fontKey;
    if (drawRect != nullptr) {
        s.drawRect = *drawRect;
    }
    s.formatFlags = formatFlags;
    s.textColor = textColor;
    s.shadowOffset = shadowOffset;
    s.shadowColor = shadowColor;
    s.outline = outline;
    s.antialiasedList = antialiasedList;
    s.underline = underline;
    s.underlineOffset = underlineOffset;
    s.fitWithEllipsis = fitWithEllipsis;
    MarkPending();
}

void CMWinNode::EnableTextGlow(bool enable)
{
    m_Pending.glow = enable ? 1 : 0;
    MarkPending();
}

void CMWinNode::SetFirstGlowPass(int32_t offset, uint32_t color)
{
    m_Pending.firstGlowOffset = offset;
    m_Pending.firstGlowColor = color;
    MarkPending();
}

void CMWinNode::SetSecondGlowPass(int32_t offset, uint32_t color)
{
    m_Pending.secondGlowOffset = offset;
    m_Pending.secondGlowColor = color;
    MarkPending();
}

void CMWinNode::SetStateData(CTextureStateData* stateData)
{
    if (m_Pending.stateData.Get() == stateData) {
        return;
    }
    // Its tile strip is taken when the tree is swapped in, on the thread
    // that builds the tiles.
    m_Pending.stateData.Reset(stateData);
    MarkPending();
}

void CMWinNode::SetTexture(CTextureWrapper* texture)
{
    m_Pending.texture.Reset(texture);
    MarkPending();
}

// The primitive count is set separately. Both calls belong before the same hand-over, or the new
// buffers would be drawn with the old count.
void CMWinNode::SetBuffers(CVertexBufferWrapper* vertexBuffer, CIndexBufferWrapper* indexBuffer)
{
    m_Pending.vertexBuffer.Reset(vertexBuffer);
    m_Pending.indexBuffer.Reset(indexBuffer);
    MarkPending();
}

void CMWinNode::SetPrimitiveCount(uint32_t count)
{
    m_Pending.primitiveCount = count;
    MarkPending();
}

// Takes the tile path when there is a strip engine and an atlas image, else the indexed draw.
// Missing geometry is S_OK, not an error, and a null texture, unlike one still loading, does not
// stop the draw.
HRESULT CMWinNode::RenderImage()
{
    const SMWinNodeState& s = m_Drawn;
    // A texture still loading (or lost with the device) draws nothing: its
    // quads would show as flat colour.
    if (s.texture && !s.texture->IsLoaded()) {
        return S_OK;
    }
    CMWinStripEngine* strips = GetMWinStripEngine();
    const bool in3D = IsDrawingIn3D();
    if (strips != nullptr && s.hasAtlasImage) {
        const CTexturePainterBuffer* tiles = s.tileStrip.Get();
        if (tiles == nullptr || tiles->GetVertexCount() == 0) {
            return S_OK;
        }
        // Comes before the batch is examined, because it may flush it; the IsBegun tests below
        // then open a new one.
        DrawDeeperTextUnder(strips, s.screenRect);
        // A batch can go on only with the same texture, no mask and the same 2D or 3D mode;
        // anything else is drawn before this window's tiles are added.
        if (strips->IsBegun() && (strips->GetTexture(false) != s.texture.Get() || strips->GetMask() != nullptr ||
                                  strips->IsIn3D() != in3D)) {
            strips->Flush(true);
        }
        if (!strips->IsBegun()) {
            strips->Begin(s.texture.Get(), nullptr, in3D);
        }
        const STextureTileStrip* strip = tiles->GetStrip();
        // Bounded by the count and by the vector's size, so a count larger than the stored
        // vertices does not read past the end.
        for (uint32_t i = 0; i < strip->vertexCount && i < strip->vertices.size(); ++i) {
            const TextureTileVertex& v = strip->vertices[i];
            // The last argument is true for vertex 0 alone and marks where this window's strip
            // starts among those already batched.
            strips->AddVertex(v.x, v.y, v.z, v.u, v.v, v.r, v.g, v.b, v.a, i == 0);
        }
        return S_OK;
    }
    CVertexBufferWrapper* vertices = s.vertexBuffer.Get();
    CIndexBufferWrapper* indices = s.indexBuffer.Get();
    // Buffers still loading land here as well; the window simply shows no image until a later
    // frame finds them ready.
    if (vertices == nullptr || indices == nullptr || !vertices->IsLoaded() || !indices->IsLoaded() ||
        vertices->GetUsedCount() == 0 || s.primitiveCount == 0) {
        return S_OK;
    }
    if (strips != nullptr) {
        // What was batched before lies under this image, and so does the
        // text of an earlier, deeper subtree: a popup's panel covers the
        // labels of the screen below it as an atlas image would.
        DrawDeeperTextUnder(strips, s.screenRect);
        strips->Flush(true);
    }
    // Drawn at once rather than batched, which is why the strips had to be flushed first.
    return DrawTextureTiles(vertices, indices, s.primitiveCount, s.texture.Get(), nullptr, in3D);
}

// Just the images are flushed; queued text stays queued, and RenderImage draws it early where a
// later image would cover it.
HRESULT CEditFieldWinNode::PreRender(IRenderContext* /*context*/)
{
    if (CMWinStripEngine* strips = GetMWinStripEngine()) {
        strips->Flush(true);
    }
    return S_OK;
}

// No change mark is needed: the hand-over below copies the viewport every time.
void CModelViewWindowNode::SetViewport(const GFXViewport& viewport)
{
    m_PendingViewport = viewport;
}

// Images and text must go out before the viewport changes, or they would be drawn into the view's
// area instead of their own.
HRESULT CModelViewWindowNode::PreRender(IRenderContext* /*context*/)
{
    if (CMWinStripEngine* strips = GetMWinStripEngine()) {
        strips->Flush(true);
    }
    // Everything drawn so far, text included, stays under the view.
    if (CDeferredTextRenderer* text = GetDeferredTextRenderer()) {
        text->RenderText();
        text->BeginFrame();
    }
    m_HasSavedViewport = false;
    if (CDrawManager* drawManager = GetDrawManager()) {
        // Saved before the node's own viewport is set. The flag stays false when the read fails,
        // and PostRender then leaves the viewport alone.
        m_HasSavedViewport = SUCCEEDED(drawManager->GetViewport(&m_SavedViewport));
        drawManager->SetViewport(m_Viewport);
    }
    return S_OK;
}

// Overrides the base so that neither an image nor text is drawn over the view.
HRESULT CModelViewWindowNode::Render(IRenderContext* /*context*/)
{
    return S_OK;
}

// Each node keeps its own saved viewport, so nested views unwind in reverse order as long as every
// PreRender is matched by a PostRender.
HRESULT CModelViewWindowNode::PostRender(IRenderContext* /*context*/)
{
    if (m_HasSavedViewport) {
        if (CDrawManager* drawManager = GetDrawManager()) {
            drawManager->SetViewport(m_SavedViewport);
        }
        m_HasSavedViewport = false;
    }
    return S_OK;
}

// The base returns early when no setter has run, so the viewport is copied here regardless, under
// its own lock. The base has let go of its lock by then, so the two are not held together.
void CModelViewWindowNode::OnDrawTreeHandedOver()
{
    CMWinNode::OnDrawTreeHandedOver();
    std::lock_guard<std::mutex> hold(m_ViewportLock);
    m_PublishedViewport = m_PendingViewport;
}

// Takes the viewport from the latest hand-over; PreRender then reads m_Viewport on this same
// thread without a lock.
void CModelViewWindowNode::OnDrawTreeSwappedIn()
{
    CMWinNode::OnDrawTreeSwappedIn();
    std::lock_guard<std::mutex> hold(m_ViewportLock);
    m_Viewport = m_PublishedViewport;
}
