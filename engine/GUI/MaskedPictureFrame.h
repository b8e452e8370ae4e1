#pragma once

#include "engine/GUI/MultiLayerPictureFrame.h"

#include <cstdint>
#include <string>

// A multi-layer picture frame whose layers show only where a mask image of
// the screen's texture atlas is opaque (round portraits, shaped icons). The
// mask is the image of the layout's normal state; it is not drawn itself.
// Clicks go to the parent as the frame's own codes, and a draggable frame
// can be dragged.
//
// Threads: main thread; the node draws on the drawing thread.
class CMaskedPictureFrame : public CMultiLayerPictureFrame
{
public:
    // Sent to the parent (frame id in the low half) with the incoming
    // param and data.
    static constexpr uint32_t MSG_LEFT_CLICK = 0x8059;
    static constexpr uint32_t MSG_RIGHT_CLICK = 0x805A;
    static constexpr uint32_t MSG_LEFT_DOUBLE_CLICK = 0x805B;
    static constexpr uint32_t MSG_RIGHT_DOUBLE_CLICK = 0x805C;

    explicit CMaskedPictureFrame(MWin* parent = nullptr);
    ~CMaskedPictureFrame() override;

    // Null clears it; the node looks it up in the painter's atlas.
    void SetMaskImage(const char* name);
    const std::string& GetMaskImage() const { return m_MaskImage; }
    // As the multi-layer frame's; the node also gets its mask.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;

    static intptr_t CMaskedPictureFrameCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

protected:
    CMWinNode* MakeNode() override;

private:
    std::string m_MaskImage;
};

// The masked frame's node: each layer with a texture as one quad through
// the strip engine with the mask texture, the mask's coordinates mapped
// into its place in the atlas; without a mask the layers draw plain. It
// draws no image of its own (the window's image is the mask) and no text.
class CMaskedPictureFrameNode : public CMultiLayerPictureFrameNode
{
public:
    // The image's atlas entry gives the mask texture and its placement;
    // unknown to the atlas, the node keeps no mask.
    void SetMask(const char* atlasFile, const char* imageName);
    bool HasMask() const { return static_cast<bool>(m_PendingMask.texture); }
    float GetMaskUOffset() const { return m_PendingMask.uOffset; }
    float GetMaskVOffset() const { return m_PendingMask.vOffset; }
    float GetMaskUScale() const { return m_PendingMask.uScale; }
    float GetMaskVScale() const { return m_PendingMask.vScale; }

    // S_OK.
    HRESULT Render(IRenderContext* context) override;
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

private:
    struct SMask
    {
        SmartPtr<CTextureWrapper> texture;
        float uOffset = 0.0f;
        float vOffset = 0.0f;
        float uScale = 0.0f;
        float vScale = 0.0f;
    };

    SMask m_PendingMask;     // building thread
    std::mutex m_MaskLock;
    SMask m_PublishedMask;   // guarded by m_MaskLock
    SMask m_DrawnMask;       // drawing thread
};
