// The window's side of drawing: its node, its painter and its font sprite.
#include "engine/GUI/MWin.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/MWinNode.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/SpriteWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"

#include <new>

namespace
{
GFXRect ToGfxRect(const platform::RECT& rect)
{
    GFXRect out;
    out.left = rect.left;
    out.top = rect.top;
    out.right = rect.right;
    out.bottom = rect.bottom;
    return out;
}
} // namespace

void MWin::CreateNode()
{
    if (m_Initialized == 0) {
        Initialize();
    }
    if (m_Node != nullptr) {
        m_Node->Release();
        m_Node = nullptr;
    }
    m_Node = MakeNode();
    if (m_Node != nullptr) {
        m_Node->AddRef();
        m_Node->SetName(m_Name.c_str());
    }
    m_NodeDirty = 1;
}

CMWinNode* MWin::MakeNode()
{
    return new (std::nothrow) CMWinNode();
}

void MWin::SetNodeTextProperties(CMWinNode* node)
{
    node->SetText(GetText());
    node->SetTextSprite(GetEffectiveFont());
    if (m_ScreenRect.right <= m_ScreenRect.left || m_ScreenRect.bottom <= m_ScreenRect.top) {
        RecalculateRects();
    }
    const GFXRect screen = ToGfxRect(m_ScreenRect);
    node->SetScreenRect(&screen);
    const GFXRect draw = ToGfxRect(GetDrawRect());
    node->SetDrawProperties(GetFontName(), &draw, uint32_t(GetTextFormatFlags()), GetTextColor(),
                            GetTextShadowOffset(), GetTextShadowColor(), HasTextShadow() ? 1 : 0,
                            m_FontRecord.antialiased != 0 ? 1 : 0, 0, -1, 0);
    node->EnableTextGlow(IsEmbossed());
}

CDrawManagerNode* MWin::AttachOwnDrawNode(CDrawManagerNode* parentNode)
{
    if (m_Node == nullptr || m_NodeDirty != 0) {
        CreateNode();
    }
    if (parentNode == nullptr || m_Node == nullptr) {
        return nullptr;
    }
    CDrawManagerNode* drawNode = CreateForMWinNode(m_Node);
    if (drawNode != nullptr) {
        // Held while the subtree is built: the parent's reference alone
        // would make the node's next release its return to the pool.
        drawNode->AddRef();
        parentNode->AddChild(drawNode);
    }
    return drawNode;
}

void MWin::RefreshDirtyNode()
{
    if (m_NodeDirty == 0 || m_Node == nullptr) {
        return;
    }
    if (m_Painter == nullptr || SUCCEEDED(m_Painter->UpdateNodeTextures(m_Node))) {
        m_NodeDirty = 0;
    }
    SetNodeTextProperties(m_Node);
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
    CDrawManagerNode* drawNode = AttachOwnDrawNode(parentNode);
    // A painter that rebuilt its tiles after the node last took them (the
    // graphics thread builds them when a window is resized) has news for
    // the node even when the window itself is clean.
    const bool painterNews = m_Painter != nullptr && m_Painter->NeedsUpdate() != 0;
    if ((m_NodeDirty != 0 || painterNews) && m_Node != nullptr) {
        // A painter whose images are not ready yet keeps the window dirty:
        // the next frame asks again.
        if (m_Painter == nullptr || SUCCEEDED(m_Painter->UpdateNodeTextures(m_Node))) {
            m_NodeDirty = 0;
        }
        SetNodeTextProperties(m_Node);
    }
    // Forcing draws a window whatever its ancestors say, not the controls
    // it hides: a window texture shows what the window shows. The walk
    // without a node (painters building their tiles) still visits them.
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            const bool forceChild = force && (drawNode == nullptr || !child->IsHidden(false));
            child->UpdateNodeTree(drawNode, forceChild);
        }
    }
    if (drawNode != nullptr) {
        drawNode->Release();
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
    if (m_Node != nullptr) {
        m_Node->AddRef();
    }
    return m_Node;
}

void MWin::SetPainter(CTexturePainter* painter)
{
    if (painter != nullptr) {
        painter->AddRef();
    }
    if (m_Painter != nullptr) {
        m_Painter->Release();
    }
    m_Painter = painter;
    m_NodeDirty = 1;
}

bool MWin::HasPendingPainterWork() const
{
    if (m_Painter != nullptr && m_Painter->NeedsUpdate() != 0) {
        return true;
    }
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
    if (m_Painter != nullptr) {
        m_Painter->SetDrawMode(uint32_t(mode));
    }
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
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr) {
        // Nothing draws without the cache; descendants draw no text.
        return;
    }
    // Taken here rather than through a sprite task: the task would write
    // the sprite into the window where the draw manager runs its tasks,
    // possibly after the window was deleted. The cache makes the device
    // object itself (deferred), so the wrapper is safe to hold at once.
    m_FontSprite = resources->GetSprite(m_Name.c_str(), true);
    if (m_FontSprite == nullptr) {
        DebugMessage("WARNING: MWin: no text sprite for window %s", m_Name.c_str());
    }
}

void MWin::ReleaseFontSprite()
{
    if (m_FontSprite != nullptr) {
        m_FontSprite->Release();
        m_FontSprite = nullptr;
    }
}

void MWin::PainterSetName()
{
    if (m_Painter != nullptr) {
        m_Painter->SetName(m_Name.c_str());
    }
}

void MWin::PainterSetRect()
{
    if (m_Painter != nullptr) {
        m_Painter->SetRect(ToGfxRect(m_ScreenRect));
    }
}

void MWin::PainterSetState(int32_t state)
{
    if (m_Painter != nullptr) {
        m_Painter->SetState(uint32_t(state));
    }
}

void MWin::PainterSetAlpha(uint32_t alpha)
{
    if (m_Painter != nullptr) {
        m_Painter->SetAlpha(alpha);
    }
}

void MWin::PainterSetTint(uint32_t argb, bool rgbOnly)
{
    if (m_Painter != nullptr) {
        m_Painter->SetTint(argb, rgbOnly);
    }
}

bool MWin::PainterHitTest(int32_t x, int32_t y)
{
    if (m_Painter == nullptr) {
        return true;
    }
    return m_Painter->HitTestPixel(x, y, GetWidth(), GetHeight()) != 0;
}

void MWin::ReleaseDrawing()
{
    if (m_Node != nullptr) {
        m_Node->Release();
        m_Node = nullptr;
    }
    if (m_Painter != nullptr) {
        m_Painter->Release();
        m_Painter = nullptr;
    }
    ReleaseFontSprite();
    SetRenderTexture(nullptr);
}

void MWin::SetRenderTexture(CTextureWrapper* texture)
{
    if (texture != nullptr) {
        texture->AddRef();
        if (!texture->GetName().empty()) {
            m_RenderTextureName = texture->GetName();
        }
    }
    if (m_RenderTexture != nullptr) {
        m_RenderTexture->Release();
    }
    m_RenderTexture = texture;
}

CTextureWrapper* MWin::GetRenderTexture() const
{
    if (m_RenderTexture != nullptr) {
        m_RenderTexture->AddRef();
    }
    return m_RenderTexture;
}
