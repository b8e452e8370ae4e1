#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinNode.h"

#include <mutex>

class CIndexBufferWrapper;
class CTexturePainter;
class CVertexBufferWrapper;

// The node of a slider: the window image (the track), then the fill (image
// state 2 of the slider's painter, cropped to the part of the track before
// the thumb), then the thumb (the thumb painter's images).
//
// The fill's geometry is built where the node draws: the painter's state
// geometry is the drawing thread's while a graphics thread runs, so the
// slider only hands over which painter and which rectangle. A build that
// finds the image not loaded yet is tried again on the next frame.
//
// Threads: SetFill and GetThumbNode on the building thread (the main
// thread); Render on the drawing thread; the fill hand-over is guarded by
// m_FillLock. The fill child belongs to the drawing thread alone; the
// thumb child is an ordinary window node handed over with this one.
class CSliderNode : public CMWinNode
{
public:
    static constexpr uint32_t FILL_STATE = 2;

    CSliderNode();
    ~CSliderNode() override;

    // Track, fill, thumb; the last result.
    HRESULT Render(IRenderContext* context) override;
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

    // The thumb's node, made on first use (borrowed; lives with this node).
    // Null when it cannot be made.
    CMWinNode* GetThumbNode();
    // The painter whose state 2 is the fill over rect (screen pixels); a
    // null painter or an empty rectangle draws no fill.
    void SetFill(CTexturePainter* painter, const GFXRect& rect);

private:
    struct SFill
    {
        SmartPtr<CTexturePainter> painter;
        GFXRect rect;
    };

    // Drawing thread: builds the fill when the state's geometry is not the
    // fill's; true when there is a fill to draw.
    bool PrepareFill();

    CMWinNode* m_ThumbNode = nullptr;        // one reference
    SFill m_PendingFill;                     // building thread
    bool m_PendingFillChanged = false;       // building thread
    std::mutex m_FillLock;
    SFill m_PublishedFill;                   // guarded by m_FillLock
    bool m_PublishedFillChanged = false;     // guarded by m_FillLock
    SFill m_DrawnFill;                       // drawing thread
    CMWinNode* m_FillNode = nullptr;         // one reference; drawing thread
    CVertexBufferWrapper* m_FillVertices = nullptr;   // one reference; drawing thread
    CIndexBufferWrapper* m_FillIndices = nullptr;     // one reference; drawing thread
    bool m_FillBuilt = false;                // drawing thread
};
