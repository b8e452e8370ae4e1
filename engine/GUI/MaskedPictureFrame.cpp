/*
 * Draws a stack of picture layers on one quad, cut by a shared mask image when one is found, and
 * passes clicks to the parent under the frame's own codes. UpdateNodeTree hands the mask's name to
 * the node, which looks it up in an atlas. The result then moves from pending to published to
 * drawn through the two draw-tree hooks, and Render reads only the drawn one.
 */
#include "engine/GUI/MaskedPictureFrame.h"

#include "engine/DrawManager.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/TextureAtlas.h"

#include <new>

namespace
{
// The frame's click codes by the incoming click code; 0 for the rest.
uint32_t ClickCodeFor(uint32_t code)
{
    switch (code) {
    case MWIN_LEFT_CLICK:
        return CMaskedPictureFrame::MSG_LEFT_CLICK;
    case MWIN_LEFT_DOUBLE_CLICK:
        return CMaskedPictureFrame::MSG_LEFT_DOUBLE_CLICK;
    case MWIN_RIGHT_CLICK:
        return CMaskedPictureFrame::MSG_RIGHT_CLICK;
    case MWIN_RIGHT_DOUBLE_CLICK:
        return CMaskedPictureFrame::MSG_RIGHT_DOUBLE_CLICK;
    default:
        return 0;
    }
}
} // namespace

CMaskedPictureFrame::CMaskedPictureFrame(MWin* parent) : CMultiLayerPictureFrame(parent)
{
    SetName("Masked Picture Frame Control");
    SetMessageCallback(&CMaskedPictureFrame::CMaskedPictureFrameCallback);
}

CMaskedPictureFrame::~CMaskedPictureFrame() = default;

void CMaskedPictureFrame::SetMaskImage(const char* name)
{
    m_MaskImage = name != nullptr ? name : "";
    SetNodeDirty();
}

void CMaskedPictureFrame::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    CMultiLayerPictureFrame::UpdateNodeTree(parentNode, force);
    SmartPtr<CMWinNode> node;
    node.Attach(GetNode());
    auto* maskedNode = dynamic_cast<CMaskedPictureFrameNode*>(node.Get());
    if (maskedNode != nullptr) {
        // A screen file's images come from its atlas; a pack keeps its
        // atlas index under the pack's own name.
        const CTexturePainter* painter = GetPainter();
        std::string atlas;
        if (painter != nullptr) {
            atlas = !painter->GetImageFile().empty() ? painter->GetImageFile() : painter->GetSourceName();
        }
        // Called for an empty name as well, since that is what takes an earlier mask off the node.
        maskedNode->SetMask(atlas.c_str(), m_MaskImage.c_str());
    }
}

intptr_t CMaskedPictureFrame::CMaskedPictureFrameCallback(MWin* window, uint32_t message, uintptr_t param,
                                                          uintptr_t data)
{
    auto* frame = static_cast<CMaskedPictureFrame*>(window);
    const uint32_t code = GetMWinCode(message);
    // Tested first, so mouse codes to a disabled frame reach neither the parent nor the owner.
    if (frame->IsDisabled() && IsMouseCode(code)) {
        return 1;
    }
    if (code == MWIN_DRAG_START) {
        if (!frame->IsDraggable()) {
            return 0;
        }
        // One drag at a time: while another window is dragged the start is still answered 1, but
        // nobody is notified.
        if (MWin::GetDraggedWindow() == nullptr) {
            frame->SetDragging(true, false);
            NotifyOwner(frame, MakeMWinMessage(MWIN_DRAG_START, frame->GetId()), param, data);
        }
        return 1;
    }
    // Clicks go up with the frame's own code and id, whereas a hover keeps its message unchanged.
    if (const uint32_t click = ClickCodeFor(code)) {
        NotifyParent(frame, MakeMWinMessage(click, frame->GetId()), param, data);
        return 0;
    }
    if (code == MWIN_HOVER) {
        if (AreGuiToolTipsEnabled()) {
            NotifyParent(frame, message, param, data);
        }
        return 1;
    }
    return 0;
}

CMWinNode* CMaskedPictureFrame::MakeNode()
{
    return new (std::nothrow) CMaskedPictureFrameNode();
}

void CMaskedPictureFrameNode::SetMask(const char* atlasFile, const char* imageName)
{
    // Emptied first, so each early return below leaves no mask, and Render then draws the layers
    // unmasked.
    m_PendingMask = SMask();
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr || atlasFile == nullptr || imageName == nullptr || *imageName == '\0') {
        return;
    }
    const SAtlasImage* entry = resources->FindAtlasImage(atlasFile, MakeAtlasKey(imageName).c_str());
    if (entry == nullptr) {
        return;
    }
    m_PendingMask.texture.Attach(resources->GetPackTexture(entry->atlasTexture.c_str(), atlasFile, true, true));
    m_PendingMask.uOffset = entry->uOffset;
    m_PendingMask.vOffset = entry->vOffset;
    m_PendingMask.uScale = entry->uScale;
    m_PendingMask.vScale = entry->vScale;
}

HRESULT CMaskedPictureFrameNode::Render(IRenderContext* /*context*/)
{
    CMWinStripEngine* strips = GetMWinStripEngine();
    if (strips == nullptr) {
        return S_OK;
    }
    // A batch still open from earlier drawing goes out first: Begin would reset its count and lose
    // the vertices.
    strips->Flush(true);
    const std::vector<SDrawnLayer>& layers = GetDrawnLayers();
    const TextureTileVertex* quad = GetDrawnQuad();
    CTextureWrapper* mask = m_DrawnMask.texture.Get();
    if (mask != nullptr && !mask->IsLoaded()) {
        // Unmasked, the layers would show their corners: wait for the mask.
        return S_OK;
    }
    const bool in3D = IsGuiDrawnIn3D();
    for (const SDrawnLayer& layer : layers) {
        // A layer that is not loaded is left out by itself; an unloaded mask holds back the whole
        // frame.
        if (!layer.texture || !layer.texture->IsLoaded()) {
            continue;
        }
        strips->Begin(layer.texture.Get(), mask, in3D);
        // The first corner starts the strip; in an empty batch it is written once, so four corners
        // make four vertices and two triangles.
        for (int i = 0; i < 4; ++i) {
            const TextureTileVertex& corner = quad[i];
            float u = 0.0f;
            float v = 0.0f;
            LayerTexCoord(layer, corner, u, v);
            const SLayerTint& tint = layer.tint;
            // The vertex kind must match the mask given to Begin, because the upload picks its
            // array by that mask. The mask's coordinates are the layer's, scaled and shifted: with
            // uScale 0.25 and uOffset 0.5, u = 1 becomes 0.75.
            if (mask != nullptr) {
                strips->AddMaskedVertex(corner.x, corner.y, corner.z, u, v,
                                        u * m_DrawnMask.uScale + m_DrawnMask.uOffset,
                                        v * m_DrawnMask.vScale + m_DrawnMask.vOffset, tint.r, tint.g, tint.b, tint.a,
                                        i == 0);
            } else {
                strips->AddVertex(corner.x, corner.y, corner.z, u, v, tint.r, tint.g, tint.b, tint.a, i == 0);
            }
        }
        strips->Flush(true);
    }
    return S_OK;
}

void CMaskedPictureFrameNode::OnDrawTreeHandedOver()
{
    CMultiLayerPictureFrameNode::OnDrawTreeHandedOver();
    // The lock guards the published copy; SetMask writes the pending one without it, so the two
    // must not run at once.
    std::lock_guard<std::mutex> hold(m_MaskLock);
    m_PublishedMask = m_PendingMask;
}

void CMaskedPictureFrameNode::OnDrawTreeSwappedIn()
{
    CMultiLayerPictureFrameNode::OnDrawTreeSwappedIn();
    // Render reads the drawn mask without the lock, so this must not overlap a Render.
    std::lock_guard<std::mutex> hold(m_MaskLock);
    m_DrawnMask = m_PublishedMask;
}
