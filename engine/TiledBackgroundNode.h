#pragma once

#include "engine/BackgroundNodeBase.h"
#include "engine/TextureTileStrip.h"

#include <atomic>
#include <cstdint>

class CIndexBufferWrapper;
class CVertexBufferWrapper;

// A picture repeated at its own size over a screen rectangle, from the
// left and the top, the last column and row cut where the rectangle ends:
// the tile strip of the three-part tiled mode with no borders, drawn
// indexed in screen space over the whole screen, depth writes off.
//
// The layout needs the image's size. A texture still loading when the
// rectangle is set has none, so the layout waits and Update (the scene's
// per-frame walk) lays it out once the texture has come.
//
// Threads: Set, SetRect, SetColor and Update on the game thread, which
// hands the strip to the graphics thread only as copies in upload tasks;
// Render on the graphics thread. The primitive count is the one value both
// read: it is atomic.
class CTiledBackgroundNode : public CBackgroundNodeBase
{
public:
    CTiledBackgroundNode();
    // Releases the buffers.
    ~CTiledBackgroundNode() override;

    // The texture (a name the manager does not know leaves none), then
    // SetRect. S_OK; E_POINTER for a null rectangle.
    HRESULT Set(const GFXRect* rect, const char* textureName);

    // Stores the rectangle as given, lays the tiles out and queues their
    // upload. The buffers are made on the first call and made again, larger,
    // when a later rectangle needs more vertices or indices than they hold;
    // strips past 65,535 vertices take 32-bit indices. Without a texture, or
    // over an empty rectangle, nothing is drawn.
    HRESULT SetRect(const GFXRect* rect) override;
    // The tiles keep the image's own size: nothing to fit. E_NOTIMPL.
    HRESULT FitTextureToRect(const GFXRect* rect) override { return E_NOTIMPL; }
    void SetFitFlag(int32_t fit) override {}
    void SetUpright(int32_t upright) override {}
    void SetBackgroundValue(int32_t value) override {}
    int32_t GetBackgroundValue() override { return 0; }

    // Tints every tile vertex and queues their upload.
    HRESULT SetColor(int32_t index, const GFXColorValue* color) override;

    // Lays out a layout that waited for its texture; then the node's Update.
    HRESULT Update(float seconds) override;
    // Draws in a viewport over the whole screen, put back afterwards. S_OK
    // also while the texture, a buffer or the layout is not loaded yet
    // (nothing drawn, so the nodes after it still draw). E_FAIL without a
    // draw manager. Graphics thread.
    HRESULT Render(IRenderContext* context) override;

    // The game thread's copy of the strip.
    const STextureTileStrip& GetStrip() const { return m_Strip; }
    uint32_t GetPrimitiveCount() const { return m_PrimitiveCount.load(); }
    // The rectangle was set before its texture had loaded.
    bool IsLayoutWaiting() const { return m_LayoutWaits; }
    // Borrowed; null before the first strip.
    CVertexBufferWrapper* GetVertexBuffer() const { return m_VertexBuffer; }
    CIndexBufferWrapper* GetIndexBuffer() const { return m_IndexBuffer; }

private:
    // Buffers large enough for the strip, new ones in place of smaller.
    void FitBuffers();
    void QueueVertexUpload();
    void QueueIndexUpload();

    STextureTileStrip m_Strip;
    std::atomic<uint32_t> m_PrimitiveCount{0};
    CVertexBufferWrapper* m_VertexBuffer = nullptr;   // one reference
    CIndexBufferWrapper* m_IndexBuffer = nullptr;     // one reference
    bool m_LayoutWaits = false;
};
