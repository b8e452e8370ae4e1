#pragma once

#include "engine/BackgroundNodeBase.h"
#include "engine/TextureTileVertex.h"

#include <cstdint>

class CVertexBufferWrapper;

// One picture stretched over a screen rectangle: a quad of four tile
// vertices drawn as a strip in screen space with wrapping addressing,
// behind the scene's other nodes (depth writes off). It can be mirrored
// left for right, tinted, and have its texture coordinates pulled in to
// keep the image's proportions (FitTextureToRect).
//
// Geometry and colour are set on the game thread and handed to the
// graphics thread only as copies inside upload tasks; Render runs on the
// graphics thread and draws only once the texture and the buffer have
// loaded, succeeding without drawing until then.
class CBackgroundNode : public CBackgroundNodeBase
{
public:
    // Upright 0 (mirrored), fit flag 1, white.
    CBackgroundNode();
    // Releases the buffer.
    ~CBackgroundNode() override;

    // The texture (a name the resource manager does not know is warned of
    // and leaves none), the fit flag, then SetRect. S_OK; SetRect's
    // E_POINTER for a null rectangle.
    HRESULT Set(const GFXRect* rect, const char* textureName, int32_t fitFlag);

    // Each edge moved by -0.5 to Direct3D's pixel centres: the quad spans
    // those edges, and the rectangle keeps them truncated toward zero, so
    // (0, 0, 800, 600) stores (0, 0, 799, 599). The viewport runs from the
    // screen's corner to the rectangle's right and bottom: (0, 0, 800, 600).
    // Makes the vertex buffer on the first call and queues the upload of
    // the quad.
    HRESULT SetRect(const GFXRect* rect) override;
    // u and v offsets from the proportions of rect (w x h) and the image
    // (aspect a): wider than high moves v in by (w a - h) / (2 w a), higher
    // than wide moves u in by (h / a - w) / (2 h / a). The shift applies to
    // the coordinates as they stand, so a second call shifts again; nothing
    // is uploaded (the next SetRect or SetUpright is). With the fit flag set
    // the stored offsets are cleared first. E_FAIL without a loaded texture,
    // E_INVALIDARG for a rectangle or image without area (nothing shifted).
    HRESULT FitTextureToRect(const GFXRect* rect) override;
    void SetFitFlag(int32_t fit) override { m_FitFlag = fit; }
    // Flips the quad in place when the value changes; always queues the
    // upload.
    void SetUpright(int32_t upright) override;
    void SetBackgroundValue(int32_t value) override { m_BackgroundValue = value; }
    int32_t GetBackgroundValue() override { return m_BackgroundValue; }

    // Tints the four vertices; uploaded with the next SetRect or SetUpright.
    HRESULT SetColor(int32_t index, const GFXColorValue* color) override;

    // Draws in the node's viewport with the screen size set to it, both put
    // back afterwards. S_OK also while the texture, the buffer or the shared
    // layout is not loaded yet (nothing drawn, so the nodes after it still
    // draw); E_FAIL without a draw manager. Graphics thread.
    HRESULT Render(IRenderContext* context) override;

    const TextureTileVertex* GetVertices() const { return m_Vertices; }
    // The viewport Render draws in; its depth range is the one in place
    // when Render runs.
    const GFXViewport& GetViewport() const { return m_Viewport; }
    float GetUOffset() const { return m_UOffset; }
    float GetVOffset() const { return m_VOffset; }
    int32_t GetUpright() const { return m_Upright; }
    // Borrowed; null before the first SetRect.
    CVertexBufferWrapper* GetVertexBuffer() const { return m_VertexBuffer; }

private:
    void PlaceVertices();
    void QueueUpload();
    HRESULT DrawQuad();

    TextureTileVertex m_Vertices[4];
    CVertexBufferWrapper* m_VertexBuffer = nullptr;   // one reference
    GFXViewport m_Viewport{0, 0, 0, 0, 0.0f, 0.0f};
    // The quad's edges in pixels, half-pixel offset included.
    float m_Left = 0.0f;
    float m_Top = 0.0f;
    float m_Right = 0.0f;
    float m_Bottom = 0.0f;
    float m_UOffset = 0.0f;
    float m_VOffset = 0.0f;
    int32_t m_FitFlag = 1;
    int32_t m_Upright = 0;
    int32_t m_BackgroundValue = 0;
};
