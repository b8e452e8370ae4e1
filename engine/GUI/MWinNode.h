#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/SceneNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <mutex>
#include <string>

class CIndexBufferWrapper;
class CSpriteWrapper;
class CTexturePainterBuffer;
class CTextureStateData;
class CTextureWrapper;
class CVertexBufferWrapper;

// What a window node draws: the geometry and texture of the window's
// current image state, its text with the font key and sprite, and the text
// effects. Every reference is held (SmartPtr).
struct SMWinNodeState
{
    SmartPtr<CVertexBufferWrapper> vertexBuffer;   // the single-image path's geometry
    SmartPtr<CIndexBufferWrapper> indexBuffer;
    SmartPtr<CTextureWrapper> texture;             // of the current image state
    SmartPtr<CTextureStateData> stateData;         // the current image state
    SmartPtr<CTexturePainterBuffer> tileStrip;     // the state's strip vertices
    uint32_t primitiveCount = 0;
    SmartPtr<CSpriteWrapper> textSprite;
    std::string fontKey;
    std::string text;
    GFXRect drawRect;
    GFXRect screenRect;
    uint32_t formatFlags = 0x111;
    uint32_t textColor = 0;
    int32_t shadowOffset = 0;            // 0: no shadow or outline
    uint32_t outline = 0;                // 1: four-way outline instead of a drop shadow
    uint32_t shadowColor = 0xFF000000u;
    uint32_t underline = 0;
    int32_t underlineOffset = -1;        // added to the underline's bottom
    uint32_t fitWithEllipsis = 0;        // 1: queued as fitted text
    uint32_t antialiasedList = 0;        // non-zero: the antialiased text lists
    uint32_t glow = 0;                   // 1: the two glow passes first
    int32_t firstGlowOffset = 1;
    uint32_t firstGlowColor = 0x37FFFFFFu;
    int32_t secondGlowOffset = -1;
    uint32_t secondGlowColor = 0x2D000000u;
    // Taken from the state data when handed over: the tile path's test.
    bool hasAtlasImage = false;
    // The screen area the window is kept to when it is drawn in a scene
    // (a research entry's windows follow their entry); unclipped when unset.
    GFXRect clipRect;
    bool clipped = false;
};

// The drawing node of one window (MWin): a persistent scene node refreshed
// from its window and the window's texture painter only when the window is
// dirty. Each frame the window tree is walked into a fresh tree of pooled
// draw-manager nodes that reference these nodes. Rendering draws the image
// either as tiles through the strip engine (atlas images) or as one indexed
// draw of the painter's buffers, then queues the text into the deferred
// text renderer.
//
// Threads: the setters belong to the thread that builds the window tree
// (the main thread); Render, QueueText and the hooks of the drawing side to
// the thread that draws (the graphics thread when there is one). The two
// never share fields: the setters write the pending state; when a tree
// holding the node is handed to the draw manager the pending state is
// published (OnDrawTreeHandedOver, building thread), and when that tree
// becomes the one drawn the published state becomes the drawn state
// (OnDrawTreeSwappedIn, drawing thread). m_HandOverLock guards the
// published state only. A control's node with fields of its own hands them
// over the same way, in overrides that call these.
class CMWinNode : public CSceneNode
{
public:
    // The defaults of SMWinNodeState.
    CMWinNode();
    ~CMWinNode() override;

    // Binding the render state: nothing here (a dialog's node flushes the
    // strip engine). S_OK.
    HRESULT PreRender(IRenderContext* context) override;
    // Draws the image of the drawn state and queues its text. S_OK, or the
    // draw's result on the single-image path.
    HRESULT Render(IRenderContext* context) override;
    // Nothing here. S_OK.
    HRESULT PostRender(IRenderContext* context) override;
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

    // Null sets zero.
    virtual void SetScreenRect(const GFXRect* rect);
    virtual void SetDrawRect(const GFXRect* rect);
    // Null lifts the clip.
    virtual void SetClipRect(const GFXRect* rect);
    // Queues the drawn text: one entry, three with the glow. 0 when text is
    // switched off; E_FAIL for an empty text or font key, without a sprite
    // or without a deferred text renderer. Drawing thread.
    virtual HRESULT QueueText();
    // The buffers, texture and tile strip go, the primitive count becomes
    // 0; the state data stays.
    virtual void ReleaseGeometry();
    // One reference less or more on the text sprite, the pointer kept; the
    // caller pairs them. 0.
    virtual int ReleaseTextSprite();
    virtual int AddRefTextSprite();

    void SetText(const std::string& text);
    // Referenced; the old one released.
    void SetTextSprite(CSpriteWrapper* sprite);
    // A null rectangle leaves the draw rectangle as it is.
    void SetDrawProperties(const std::string& fontKey, const GFXRect* drawRect, uint32_t formatFlags,
                           uint32_t textColor, int32_t shadowOffset, uint32_t shadowColor, uint32_t outline,
                           uint32_t antialiasedList, uint32_t underline, int32_t underlineOffset,
                           uint32_t fitWithEllipsis);
    void EnableTextGlow(bool enable);
    void SetFirstGlowPass(int32_t offset, uint32_t color);
    void SetSecondGlowPass(int32_t offset, uint32_t color);
    // Nothing for the current one. Its tile strip comes with it when the
    // tree is swapped in (the tiles are built on the drawing thread).
    void SetStateData(CTextureStateData* stateData);
    void SetTexture(CTextureWrapper* texture);
    void SetBuffers(CVertexBufferWrapper* vertexBuffer, CIndexBufferWrapper* indexBuffer);
    void SetPrimitiveCount(uint32_t count);

    // The state the setters build (building thread) and the state drawn
    // (drawing thread).
    const SMWinNodeState& GetPendingState() const { return m_Pending; }
    const SMWinNodeState& GetDrawnState() const { return m_Drawn; }

protected:
    // The image of the drawn state: tiles through the strip engine, or the
    // single indexed draw. S_OK or the draw's result.
    HRESULT RenderImage();

private:
    void MarkPending() { m_PendingChanged = true; }

    SMWinNodeState m_Pending;         // building thread
    bool m_PendingChanged = true;     // building thread
    std::mutex m_HandOverLock;
    SMWinNodeState m_Published;       // guarded by m_HandOverLock
    uint64_t m_PublishedVersion = 0;  // guarded by m_HandOverLock
    SMWinNodeState m_Drawn;           // drawing thread
    uint64_t m_DrawnVersion = 0;      // drawing thread
};

// The node of every edit-field window (a screen or dialog): its subtree
// starts a new strip batch.
class CEditFieldWinNode : public CMWinNode
{
public:
    // Flushes the strip engine with drawing. S_OK.
    HRESULT PreRender(IRenderContext* context) override;
};

// The node of the scene and model views: it draws nothing of its own, but
// everything drawn before it (images and queued text) stays under the
// view, and the view's viewport holds while its subtree draws.
class CModelViewWindowNode : public CMWinNode
{
public:
    // Copied; takes effect from the next tree handed over.
    void SetViewport(const GFXViewport& viewport);
    // Flushes the strip engine, draws and restarts the queued text, saves
    // the draw manager's viewport and sets the node's. S_OK.
    HRESULT PreRender(IRenderContext* context) override;
    // Nothing: no image, no text. S_OK.
    HRESULT Render(IRenderContext* context) override;
    // The saved viewport comes back. S_OK.
    HRESULT PostRender(IRenderContext* context) override;
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

private:
    GFXViewport m_PendingViewport;     // building thread
    GFXViewport m_PublishedViewport;   // guarded by the hand-over
    GFXViewport m_Viewport;            // drawing thread
    GFXViewport m_SavedViewport;       // drawing thread
    bool m_HasSavedViewport = false;
    std::mutex m_ViewportLock;
};
