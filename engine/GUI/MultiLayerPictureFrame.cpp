/*
 * Stacks texture layers over a window and carries them from the main thread to the drawing thread.
 * The window keeps each layer's texture, tint and crop in parallel vectors, and every setter marks
 * the node dirty. UpdateNodeTree copies them into the node's pending set, with crops turned into
 * texture fractions. OnDrawTreeHandedOver copies pending to published and OnDrawTreeSwappedIn
 * copies published to drawn, both under one lock, so Render reads its own copy without locking.
 */
#include "engine/GUI/MultiLayerPictureFrame.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"

#include <algorithm>
#include <new>

namespace
{
// Quad corners: (left, top), (right, top), (left, bottom), (right, bottom),
// one triangle strip.
const float CORNER_U[4] = {0.0f, 1.0f, 0.0f, 1.0f};
const float CORNER_V[4] = {0.0f, 0.0f, 1.0f, 1.0f};
} // namespace

CMultiLayerPictureFrame::CMultiLayerPictureFrame(MWin* parent) : MWin(parent)
{
    SetName("Multi-Layer Picture Frame Control");
}

CMultiLayerPictureFrame::~CMultiLayerPictureFrame() = default;

// The four vectors must stay the same length: GetNumLayers reads the size of m_Textures alone, and
// that bound guards the indexing of the other three.
void CMultiLayerPictureFrame::SetNumLayers(uint32_t count)
{
    ClearLayers();
    m_Textures.assign(count, SmartPtr<CTextureWrapper>());
    m_Tints.assign(count, SLayerTint());
    m_CropRects.assign(count, platform::RECT{});
    m_CropEnabled.assign(count, 0);
    SetNodeDirty();
}

// Tints and crop settings survive, so a texture set afterwards appears with the layer's earlier
// colour and crop.
void CMultiLayerPictureFrame::ClearLayers()
{
    for (SmartPtr<CTextureWrapper>& texture : m_Textures) {
        texture.Reset();
    }
    SetNodeDirty();
}

// The index is unsigned, so a negative value passed by a caller wraps to a huge one and is refused
// by the same comparison.
void CMultiLayerPictureFrame::SetTexture(uint32_t index, CTextureWrapper* texture)
{
    if (index < GetNumLayers()) {
        m_Textures[index].Reset(texture);
    } else {
        DebugMessage("WARNING: CMultiLayerPictureFrame::SetTexture is trying to set texture for layer index '%ld' "
                     "but there are only %ld layer(s)",
                     long(index), long(GetNumLayers()));
    }
    SetNodeDirty();
}

// A null or empty name, or no resource manager, leaves the local pointer null, and the layer is
// then emptied rather than kept. Attach takes over the reference that GetTexture hands out;
// SetTexture takes one for the layer, and the local one goes at the end of the call.
void CMultiLayerPictureFrame::SetLayerTextureFile(uint32_t index, const char* fileName)
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    SmartPtr<CTextureWrapper> texture;
    if (resources != nullptr && fileName != nullptr && *fileName != '\0') {
        texture.Attach(resources->GetTexture(fileName, true, true));
    }
    SetTexture(index, texture.Get());
}

// For example 0x80FF0000 gives r = 1, g = 0, b = 0 and a = 128 / 255, about 0.5. Alpha needs no
// mask, since shifting 32 bits right by 24 leaves just the top byte.
void CMultiLayerPictureFrame::SetTintColor(uint32_t index, uint32_t argb)
{
    if (index < GetNumLayers()) {
        SLayerTint& tint = m_Tints[index];
        tint.r = float((argb >> 16) & 0xFF) / 255.0f;
        tint.g = float((argb >> 8) & 0xFF) / 255.0f;
        tint.b = float(argb & 0xFF) / 255.0f;
        tint.a = float(argb >> 24) / 255.0f;
    } else {
        DebugMessage("WARNING: CMultiLayerPictureFrame::SetTintColor is trying to set tint color for layer index "
                     "'%ld' but there are only %ld layer(s)",
                     long(index), long(GetNumLayers()));
    }
    SetNodeDirty();
}

// The rectangle is stored in pixels as given. It is fitted to the texture in the node's SetLayers,
// so it may be set before the layer has a texture.
void CMultiLayerPictureFrame::SetCropRect(uint32_t index, const platform::RECT* rect)
{
    if (index < GetNumLayers()) {
        m_CropRects[index] = rect != nullptr ? *rect : platform::RECT{};
        m_CropEnabled[index] = rect != nullptr ? 1 : 0;
    }
    SetNodeDirty();
}

// Touches the window's own tint only; the layers are drawn with the tints from the SetTintColor
// that takes an index.
void CMultiLayerPictureFrame::SetColor(uint32_t argb)
{
    MWin::SetTintColor(argb, false);
    SetNodeDirty();
}

CTextureWrapper* CMultiLayerPictureFrame::GetLayerTexture(uint32_t index) const
{
    return index < GetNumLayers() ? m_Textures[index].Get() : nullptr;
}

SLayerTint CMultiLayerPictureFrame::GetLayerTint(uint32_t index) const
{
    return index < GetNumLayers() ? m_Tints[index] : SLayerTint();
}

platform::RECT CMultiLayerPictureFrame::GetCropRect(uint32_t index) const
{
    return index < GetNumLayers() ? m_CropRects[index] : platform::RECT{};
}

bool CMultiLayerPictureFrame::IsCropEnabled(uint32_t index) const
{
    return index < GetNumLayers() && m_CropEnabled[index] != 0;
}

// The base runs first because it may create or replace the node that is then fetched. The cast
// yields null both for a missing node and for one of another type, and the layers then stay in the
// window until a later update. They are passed on at each call, whether or not the node was dirty.
void CMultiLayerPictureFrame::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    MWin::UpdateNodeTree(parentNode, force);
    SmartPtr<CMWinNode> node;
    node.Attach(GetNode());
    auto* frameNode = dynamic_cast<CMultiLayerPictureFrameNode*>(node.Get());
    if (frameNode == nullptr) {
        return;
    }
    // Plain pointers are enough here: m_Textures holds the references during the call, and
    // SetLayers takes its own.
    std::vector<CTextureWrapper*> textures;
    textures.reserve(m_Textures.size());
    for (const SmartPtr<CTextureWrapper>& texture : m_Textures) {
        textures.push_back(texture.Get());
    }
    frameNode->SetLayers(GetNumLayers(), textures.data(), m_Tints.data(), m_CropRects.data(), m_CropEnabled.data());
}

// Gives null when memory runs out instead of throwing.
CMWinNode* CMultiLayerPictureFrame::MakeNode()
{
    return new (std::nothrow) CMultiLayerPictureFrameNode();
}

// Builds the pending set anew, so nothing of a previous layer remains. With a 256 x 128 texture, a
// crop of 64, 32, 192, 96 becomes u 0.25 to 0.75 and v 0.25 to 0.75; a right edge of 300 would end
// at 1.
void CMultiLayerPictureFrameNode::SetLayers(uint32_t count, CTextureWrapper* const* textures,
                                            const SLayerTint* tints, const platform::RECT* cropRects,
                                            const uint32_t* cropFlags)
{
    m_Pending.assign(count, SDrawnLayer());
    for (uint32_t i = 0; i < count; ++i) {
        SDrawnLayer& layer = m_Pending[i];
        CTextureWrapper* texture = textures != nullptr ? textures[i] : nullptr;
        layer.texture.Reset(texture);
        if (tints != nullptr) {
            layer.tint = tints[i];
        }
        layer.cropEnabled = cropFlags != nullptr ? cropFlags[i] : 0;
        // Without a texture there is no size to divide by, so the fractions stay 0; Render skips
        // such a layer anyway.
        if (cropRects == nullptr || texture == nullptr) {
            continue;
        }
        const float width = float(texture->GetImageWidth());
        const float height = float(texture->GetImageHeight());
        if (width <= 0.0f || height <= 0.0f) {
            // A texture of unknown size cannot be cropped: it shows whole.
            layer.cropEnabled = 0;
            continue;
        }
        const platform::RECT& crop = cropRects[i];
        layer.cropLeft = std::max(float(crop.left) / width, 0.0f);
        layer.cropTop = std::max(float(crop.top) / height, 0.0f);
        layer.cropRight = std::min(float(crop.right) / width, 1.0f);
        layer.cropBottom = std::min(float(crop.bottom) / height, 1.0f);
    }
}

// A rectangle from 10 to 110 is placed from 9.5 to 109.5, so its width is unchanged. The order of
// xs and ys must match CORNER_U and CORNER_V, as all four are read with the same index. The
// corners are white because each layer brings its own tint in Render.
void CMultiLayerPictureFrameNode::SetScreenRect(const GFXRect* rect)
{
    const GFXRect placed = rect != nullptr ? *rect : GFXRect();
    // Pixel centres, as the image tiles place theirs.
    const float left = float(placed.left) - 0.5f;
    const float top = float(placed.top) - 0.5f;
    const float right = float(placed.right) - 0.5f;
    const float bottom = float(placed.bottom) - 0.5f;
    const float xs[4] = {left, right, left, right};
    const float ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        SetTextureTileVertex(m_PendingQuad[i], xs[i], ys[i], 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, CORNER_U[i],
                             CORNER_V[i]);
    }
    CMWinNode::SetScreenRect(rect);
}

bool CMultiLayerPictureFrameNode::IsGuiDrawnIn3D()
{
    const CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr && drawManager->IsWindowIn3D();
}

// A linear mapping of the full 0..1 range onto the crop: with cropLeft 0.25 and cropRight 0.75, a
// corner at u = 0 gets 0.25 and one at u = 1 gets 0.75.
void CMultiLayerPictureFrameNode::LayerTexCoord(const SDrawnLayer& layer, const TextureTileVertex& corner, float& u,
                                                float& v)
{
    u = corner.u;
    v = corner.v;
    if (layer.cropEnabled != 0) {
        u = layer.cropLeft + u * (layer.cropRight - layer.cropLeft);
        v = layer.cropTop + v * (layer.cropBottom - layer.cropTop);
    }
}

// Without a strip engine only the base's drawing appears. The result is the base's in either case;
// the layers do not affect it.
HRESULT CMultiLayerPictureFrameNode::Render(IRenderContext* context)
{
    const HRESULT hr = CMWinNode::Render(context);
    CMWinStripEngine* strips = GetMWinStripEngine();
    if (strips == nullptr) {
        return hr;
    }
    // What the base queued has to be drawn before the first layer, or it could end up over the
    // layers.
    strips->Flush(true);
    const bool in3D = IsGuiDrawnIn3D();
    for (const SDrawnLayer& layer : m_Drawn) {
        // A texture still loading is passed over for this frame only; the test is repeated at each
        // Render, so the layer appears once it is loaded.
        if (!layer.texture || !layer.texture->IsLoaded()) {
            continue;
        }
        strips->Begin(layer.texture.Get(), nullptr, in3D);
        for (int i = 0; i < 4; ++i) {
            const TextureTileVertex& corner = m_DrawnQuad[i];
            float u = 0.0f;
            float v = 0.0f;
            LayerTexCoord(layer, corner, u, v);
            strips->AddVertex(corner.x, corner.y, corner.z, u, v, layer.tint.r, layer.tint.g, layer.tint.b,
                              layer.tint.a, i == 0);
        }
        // Flushing per layer keeps the stacking order, with a later layer over an earlier one,
        // although each may use a different texture.
        strips->Flush(true);
    }
    return hr;
}

// Copies rather than moves, so the pending set stays complete and can be handed over again without
// a new SetLayers. The copied smart pointers keep the textures alive for the drawing thread.
void CMultiLayerPictureFrameNode::OnDrawTreeHandedOver()
{
    CMWinNode::OnDrawTreeHandedOver();
    std::lock_guard<std::mutex> hold(m_LayerLock);
    m_Published = m_Pending;
    std::copy(std::begin(m_PendingQuad), std::end(m_PendingQuad), std::begin(m_PublishedQuad));
}

// Replacing m_Drawn drops the references of the layers drawn until now, so a texture's last
// reference may be released here. The lock covers just the copying; the base's call is made before
// it is taken.
void CMultiLayerPictureFrameNode::OnDrawTreeSwappedIn()
{
    CMWinNode::OnDrawTreeSwappedIn();
    std::lock_guard<std::mutex> hold(m_LayerLock);
    m_Drawn = m_Published;
    std::copy(std::begin(m_PublishedQuad), std::end(m_PublishedQuad), std::begin(m_DrawnQuad));
}
