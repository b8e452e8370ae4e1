/*
 * Shows the painter's normal image as a bare texture on the window's node. When the node was
 * dirty, the base update runs first and its buffers are then removed, so the order of the two
 * matters.
 */
#include "engine/GUI/PictoGraph.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinNode.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/Handles/TextureWrapper.h"

namespace
{
constexpr uint32_t PICTOGRAPH_FLAG_CONTENT_CHANGES = 0x80;
} // namespace

CPictoGraph::CPictoGraph(MWin* parent, uint16_t controlId) : MWin(parent)
{
    SetName("Pictograph");
    SetId(controlId);
    ClearFlags(PICTOGRAPH_FLAG_CONTENT_CHANGES);
    // A parent without a size yet is ignored, and the window keeps the size it has.
    if (parent != nullptr && parent->GetWidth() > 0 && parent->GetHeight() > 0) {
        SetSize(uint16_t(parent->GetWidth()), uint16_t(parent->GetHeight()));
    }
    SetTextOffset(5, 5);
}

void CPictoGraph::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    // Read before the base's update, which may clear the mark.
    const bool wasDirty = IsNodeDirty();
    MWin::UpdateNodeTree(parentNode, force);
    if (!wasDirty) {
        return;
    }
    SmartPtr<CMWinNode> node;
    node.Attach(GetNode());
    if (!node) {
        return;
    }
    // The image alone: no geometry of the painter's buffers, only the
    // normal state's texture (an atlas image still draws its tiles).
    node->SetBuffers(nullptr, nullptr);
    node->SetPrimitiveCount(0);
    // Stays null without a painter, which takes any earlier texture off the node.
    SmartPtr<CTextureWrapper> texture;
    if (CTexturePainter* painter = GetPainter()) {
        texture.Attach(painter->GetStateTexture(IMAGE_NORMAL));
    }
    node->SetTexture(texture.Get());
}
