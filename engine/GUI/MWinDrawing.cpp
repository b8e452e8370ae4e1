// The window's side of drawing: its node, its painter and its font sprite.
#include "engine/GUI/MWin.h"

void MWin::CreateNode()
{
    if (m_Initialized == 0) {
        Initialize();
    }
    // Waits for: CMWinNode (release the old node, make one named after the
    // window with one reference)
    m_NodeDirty = 1;
}

void MWin::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    if (m_Closing != 0 && !force) {
        return;
    }
    // A hidden subtree only when forced; a shown one needs a parent to hang under.
    const bool wanted = force || (parentNode != nullptr && !IsHidden(true));
    if (!wanted) {
        return;
    }
    if (m_Node == nullptr || m_NodeDirty != 0) {
        CreateNode();
    }
    // Waits for: CMWinNode (link the node under parentNode through
    // CreateForMWinNode; while nodeDirty, let the painter's
    // UpdateNodeTextures fill it, clearing nodeDirty only when that succeeds
    // or there is no painter, then hand it the text, GetEffectiveFont(), the
    // screen rectangle and the text parameters: font key, draw rectangle,
    // text format, text colour, shadow offset, shadow colour, shadow flag,
    // fontRecord.antialiased, embossed; the children get this window's
    // draw-manager node as their parent when one was given, else none)
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            child->UpdateNodeTree(nullptr, force);
        }
    }
}

bool MWin::IsNodeTreeDirty() const
{
    if (m_Closing != 0 || IsHidden(true)) {
        return false;
    }
    if (m_NodeDirty != 0) {
        return true;
    }
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        const MWin* child = GetChildAt(index);
        if (child != nullptr && child->IsNodeTreeDirty()) {
            return true;
        }
    }
    return false;
}

void MWin::SetImageState(int32_t state)
{
    m_NodeDirty = 1;
    // A pressed, mouse-over or disabled look only when the layout gave one.
    if (state >= IMAGE_PRESSED && state <= IMAGE_DISABLED && (m_ImageStates & (1u << (state - 1))) == 0) {
        return;
    }
    m_ImageState = state;
    PainterSetState(state);
}

CMWinNode* MWin::GetNode() const
{
    // Waits for: CMWinNode (a reference added for the caller)
    return nullptr;
}

void MWin::SetPainter(CTexturePainter* painter)
{
    // Waits for: CTexturePainter (the window's reference: released for the
    // old painter, added for the new one); no painter can be made before it.
    m_Painter = painter;
    m_NodeDirty = 1;
}

bool MWin::HasPendingPainterWork() const
{
    // Waits for: CTexturePainter (NeedsUpdate of the window's painter)
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        const MWin* child = GetChildAt(index);
        if (child != nullptr && child->HasPendingPainterWork()) {
            return true;
        }
    }
    return false;
}

void MWin::SetPainterDrawMode(int32_t mode)
{
    // Waits for: CTexturePainter (its special drawing mode)
    (void)mode;
}

CSpriteWrapper* MWin::GetEffectiveFont() const
{
    for (const MWin* window = this; window != nullptr; window = window->m_Parent) {
        if (window->m_FontSprite != nullptr) {
            return window->m_FontSprite;
        }
    }
    return nullptr;
}

void MWin::CreateFontSprite()
{
    ReleaseFontSprite();
    // Waits for: CCreateSpriteTask (queued on the draw manager, named after
    // the window, filling m_FontSprite)
}

void MWin::ReleaseFontSprite()
{
    // Waits for: CSpriteWrapper (its reference released); none is made before it.
    m_FontSprite = nullptr;
}

void MWin::PainterSetName()
{
    // Waits for: CTexturePainter (SetName with the window's name)
}

void MWin::PainterSetRect()
{
    // Waits for: CTexturePainter (SetRect with the screen rectangle)
}

void MWin::PainterSetState(int32_t state)
{
    // Waits for: CTexturePainter (SetState)
    (void)state;
}

void MWin::PainterSetAlpha(uint32_t alpha)
{
    // Waits for: CTexturePainter (SetAlpha)
    (void)alpha;
}

void MWin::PainterSetTint(uint32_t argb, bool rgbOnly)
{
    // Waits for: CTexturePainter (SetTint)
    (void)argb;
    (void)rgbOnly;
}

bool MWin::PainterHitTest(int32_t x, int32_t y)
{
    // Waits for: CTexturePainter (HitTestPixel with the point and the
    // window's size); until then the rectangle decides.
    (void)x;
    (void)y;
    return true;
}

void MWin::ReleaseDrawing()
{
    // Waits for: CMWinNode (the window's reference released)
    // Waits for: CTexturePainter (the window's reference released)
    m_Node = nullptr;
    m_Painter = nullptr;
    ReleaseFontSprite();
}
