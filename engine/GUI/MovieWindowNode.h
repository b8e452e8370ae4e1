#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinNode.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CTextureWrapper;
class CVertexBufferWrapper;

// The node of a movie window: one textured quad per tile of the movie's
// frame, tile i drawn from vertices 4 i .. 4 i + 3 of the movie's vertex
// buffer with texture i, over the window's own quad in its tint colour
// when the window gives one (the letterbox of a full-screen movie, or what
// an ended movie leaves). Without tiles it draws as any window node (the
// still image of a movie that could not be found). The text follows.
//
// Threads: as CMWinNode; the setters belong to the building thread and
// reach the drawing thread through the same hand-over.
class CMovieWindowNode : public CMWinNode
{
public:
    // The tiles: the buffer of their quads and the textures (referenced, the
    // old ones released); an empty list draws no tiles.
    void SetTiles(CVertexBufferWrapper* quads, const std::vector<SmartPtr<CTextureWrapper>>& textures);
    // The window's quad (referenced); null draws none.
    void SetWindowQuad(CVertexBufferWrapper* quad);
    // The base's geometry, the tiles and the window quad go.
    void ReleaseGeometry() override;
    size_t GetPendingTileCount() const { return m_Pending.textures.size(); }
    bool HasPendingWindowQuad() const { return bool(m_Pending.windowQuad); }

    // Flushes the strip engine with drawing and draws and restarts the
    // queued text, so the movie lies over what was drawn before it. S_OK.
    HRESULT PreRender(IRenderContext* context) override;
    // Without tiles: the window quad, then the base's drawing. With tiles:
    // E_FAIL unless the tiles' buffer is loaded; else the window quad, each
    // tile with depth test, depth writes, lighting and antialiasing off,
    // alpha blending on and clamped texture addressing, all put back after,
    // then the text. The last draw's result.
    HRESULT Render(IRenderContext* context) override;
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

private:
    struct SMovieDraw
    {
        SmartPtr<CVertexBufferWrapper> quads;
        std::vector<SmartPtr<CTextureWrapper>> textures;
        SmartPtr<CVertexBufferWrapper> windowQuad;
    };

    HRESULT RenderTiles();

    SMovieDraw m_Pending;     // building thread
    std::mutex m_MovieLock;
    SMovieDraw m_Published;   // guarded by m_MovieLock
    SMovieDraw m_Drawn;       // drawing thread
};
