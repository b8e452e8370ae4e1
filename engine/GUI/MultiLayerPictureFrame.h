#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinNode.h"
#include "engine/TextureTileVertex.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CTextureWrapper;

// The colour of one layer: red, green, blue, alpha in 0..1.
struct SLayerTint
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// A picture frame of stacked texture layers drawn in layer order over the
// window's rectangle (portraits put together from parts, icons with
// badges), each with its own tint and, optionally, a crop rectangle in
// texture pixels that limits the part of its texture shown. A layer
// without a texture is skipped. The frame holds one reference per texture.
//
// Threads: main thread; the node draws on the drawing thread.
class CMultiLayerPictureFrame : public MWin
{
public:
    explicit CMultiLayerPictureFrame(MWin* parent = nullptr);
    // Releases every layer texture.
    ~CMultiLayerPictureFrame() override;

    // Drops every layer and makes count new ones: no texture, white,
    // no crop.
    void SetNumLayers(uint32_t count);
    uint32_t GetNumLayers() const { return uint32_t(m_Textures.size()); }
    // Every layer's texture released; the layers stay.
    void ClearLayers();
    // Referenced (the old one released; null allowed). An index at or
    // beyond the count is logged and changes nothing.
    void SetTexture(uint32_t index, CTextureWrapper* texture);
    // The resource manager's texture of the file into the layer.
    void SetLayerTextureFile(uint32_t index, const char* fileName);
    // argb's bytes / 255; an index beyond the count is logged.
    void SetTintColor(uint32_t index, uint32_t argb);
    // Left, top, right, bottom in texture pixels: crops the layer; null
    // shows the whole texture again. An index beyond the count is ignored.
    void SetCropRect(uint32_t index, const platform::RECT* rect);
    // Stored for the screens (0 means opaque); the frame's own drawing does
    // not apply it.
    void SetLayoutAlpha(uint8_t alpha) { m_LayoutAlpha = alpha == 0 ? 255 : alpha; }
    uint8_t GetLayoutAlpha() const { return m_LayoutAlpha; }
    // The window's tint (MWin::SetTintColor with the alpha too).
    virtual void SetColor(uint32_t argb);
    virtual uint32_t GetColor() const { return GetTintColor(); }

    // Borrowed; null for an empty layer or an index beyond the count.
    CTextureWrapper* GetLayerTexture(uint32_t index) const;
    // White beyond the count.
    SLayerTint GetLayerTint(uint32_t index) const;
    // Zero beyond the count.
    platform::RECT GetCropRect(uint32_t index) const;
    bool IsCropEnabled(uint32_t index) const;

    // As the window's; a rebuilt node gets the layers.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;

protected:
    CMWinNode* MakeNode() override;

private:
    std::vector<SmartPtr<CTextureWrapper>> m_Textures;
    std::vector<SLayerTint> m_Tints;
    std::vector<platform::RECT> m_CropRects;
    std::vector<uint32_t> m_CropEnabled;
    uint8_t m_LayoutAlpha = 255;
};

// One layer as the node draws it: its texture (referenced, so a layer
// changed on the main thread never leaves the drawing thread a texture that
// is gone), tint, and the part of the texture shown as u, v from 0 to 1.
struct SDrawnLayer
{
    SmartPtr<CTextureWrapper> texture;
    SLayerTint tint;
    float cropLeft = 0.0f;
    float cropTop = 0.0f;
    float cropRight = 0.0f;
    float cropBottom = 0.0f;
    uint32_t cropEnabled = 0;
};

// The frame's node: the window's image and text, then each layer with a
// texture as one quad over the node's rectangle through the strip engine,
// flushed after each layer.
//
// Threads: as CMWinNode; SetLayers and SetScreenRect belong to the
// building thread and reach the drawing thread through the hand-over.
class CMultiLayerPictureFrameNode : public CMWinNode
{
public:
    // tints, cropRects and cropFlags may be null (white, no crop); a crop
    // rectangle is divided by its texture's image size and limited to 0..1.
    void SetLayers(uint32_t count, CTextureWrapper* const* textures, const SLayerTint* tints,
                   const platform::RECT* cropRects, const uint32_t* cropFlags);
    // The quad's corners, then the base's.
    void SetScreenRect(const GFXRect* rect) override;
    // The base's drawing (its result returned), then the layers.
    HRESULT Render(IRenderContext* context) override;
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

    // The building thread's copies.
    const std::vector<SDrawnLayer>& GetPendingLayers() const { return m_Pending; }
    const TextureTileVertex* GetPendingQuad() const { return m_PendingQuad; }

protected:
    // The drawing thread's copies, for nodes that draw the layers otherwise.
    const std::vector<SDrawnLayer>& GetDrawnLayers() const { return m_Drawn; }
    const TextureTileVertex* GetDrawnQuad() const { return m_DrawnQuad; }
    // The u, v of a quad corner within the layer's crop.
    static void LayerTexCoord(const SDrawnLayer& layer, const TextureTileVertex& corner, float& u, float& v);
    // The window tree is being drawn into the 3D scene.
    static bool IsGuiDrawnIn3D();

private:
    std::vector<SDrawnLayer> m_Pending;     // building thread
    TextureTileVertex m_PendingQuad[4];
    std::mutex m_LayerLock;
    std::vector<SDrawnLayer> m_Published;   // guarded by m_LayerLock
    TextureTileVertex m_PublishedQuad[4];   // guarded by m_LayerLock
    std::vector<SDrawnLayer> m_Drawn;       // drawing thread
    TextureTileVertex m_DrawnQuad[4];
};
