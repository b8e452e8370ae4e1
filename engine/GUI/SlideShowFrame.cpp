/*
 * Runs a fading picture show on the GUI's tick message. Each tick reaches Advance, which tints the
 * painter with the present opacity and then moves that opacity up or down. Once the opacity is
 * back at the minimum, Advance picks the next image and ShowCurrentImage hands it to the painter.
 * The opacity travels as the alpha of FadeColor, so the node's Render draws with blending on.
 */
#include "engine/GUI/SlideShowFrame.h"

#include "engine/Core/NumericFunctions.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/RenderStateManager.h"
#include "platform/os/CrtRandom.h"

#include <cmath>
#include <new>

namespace
{
// Fades compare at four decimals: float steps never land exactly on 0.
constexpr int32_t FADE_DIGITS = 4;

uint32_t SlideChannelByte(float value)
{
    // Values outside 0..1 are pinned, since 1.5 would give 382 and spill into the neighbouring
    // channel in FadeColor. The fraction is cut off: 0.5 gives 127.
    if (value <= 0.0f) {
        return 0;
    }
    return value >= 1.0f ? 255u : uint32_t(value * 255.0f);
}
} // namespace

CSlideShowFrame::CSlideShowFrame(MWin* parent) : classEFFrame(parent)
{
    SetName("SlideShow");
    SetMessageCallback(&CSlideShowFrame::SlideShowCallback);
    ResetSlideShow();
    // The fades run on the GUI's update message.
    RegisterForUpdates();
}

CSlideShowFrame::~CSlideShowFrame() = default;

void CSlideShowFrame::AddImage(const char* name)
{
    if (name != nullptr && *name != '\0') {
        m_Images.emplace_back(name);
    }
}

// The opacity range, the random choice and the name in m_CurrentImage stay as they were.
void CSlideShowFrame::ResetSlideShow()
{
    m_FirstPending = 1;
    m_Images.clear();
    m_CurrentIndex = 0;
    m_FadeDirection = 1.0f;
    m_Elapsed = 0.0f;
    m_FadeSpeed = DEFAULT_FADE_SPEED;
    m_FadeValue = 0.0f;
    m_Color[0] = m_Color[1] = m_Color[2] = 1.0f;
    SetNodeDirty();
}

void CSlideShowFrame::SetOpacityRange(float minimum, float maximum)
{
    SetNodeDirty();
    m_FadeMinimum = minimum;
    m_FadeMaximum = maximum;
}

void CSlideShowFrame::SetFadeSpeed(float speed)
{
    m_FadeSpeed = std::fabs(speed);
}

void CSlideShowFrame::SetColor(float r, float g, float b)
{
    m_Color[0] = r;
    m_Color[1] = g;
    m_Color[2] = b;
    SetNodeDirty();
}

void CSlideShowFrame::Advance(uint32_t ms)
{
    if (m_FadeMinimum >= std::fabs(m_FadeValue)) {
        const uint32_t count = GetImageCount();
        // An empty list would divide by 0 below, and with a single image the random loop would
        // never find a different index.
        if (count < 2) {
            return;
        }
        // In list order m_FirstPending holds the index at 0 for the first switch, after which it
        // moves on: 0, 1, 2, 0 for three images.
        if (m_RandomOrder != 0) {
            uint32_t index = m_CurrentIndex;
            while (index == m_CurrentIndex) {
                index = uint32_t(platform::CrtRand()) % count;
            }
            m_CurrentIndex = index;
        } else if (m_FirstPending == 0) {
            m_CurrentIndex = (m_CurrentIndex + 1) % count;
        }
        // A list shortened by a reset keeps no stale index.
        if (m_CurrentIndex >= count) {
            m_CurrentIndex = 0;
        }
        m_CurrentImage = m_Images[m_CurrentIndex];
        m_FadeValue = m_FadeMinimum;
        ShowCurrentImage();
        m_FadeDirection = 1.0f;
    } else if (CompareAtPrecision(m_FadeValue, m_FadeMaximum, FADE_DIGITS) > 0) {
        // The overshoot is cut back before the tint below is set. Landing exactly on the maximum
        // does not turn the fade yet; the next step has to pass it.
        m_FadeValue = m_FadeMaximum;
        m_FadeDirection = -1.0f;
    }
    m_Elapsed = float(ms) / 1000.0f;
    if (CTexturePainter* painter = GetPainter()) {
        painter->SetTint(FadeColor(), false);
    }
    // The tint above shows the opacity from before this move. At the default speed a 100 ms tick
    // moves it by about 0.0196.
    m_FadeValue += m_FadeSpeed * m_Elapsed * m_FadeDirection;
    if (CompareAtPrecision(m_FadeValue, 0.0f, FADE_DIGITS) < 0) {
        m_FadeValue = 0.0f;
    }
    m_FirstPending = 0;
    SetNodeDirty();
}

intptr_t CSlideShowFrame::SlideShowCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    auto* show = static_cast<CSlideShowFrame*>(window);
    if (GetMWinCode(message) == MWIN_TICK) {
        show->Advance(uint32_t(param));
        return 1;
    }
    return NotifyParent(show, message, param, data);
}

CMWinNode* CSlideShowFrame::MakeNode()
{
    return new (std::nothrow) CSlideShowFrameNode();
}

void CSlideShowFrame::ShowCurrentImage()
{
    if (GetPainter() == nullptr) {
        // A slideshow laid out without an image of its own still shows its
        // pictures.
        SmartPtr<CTexturePainter> painter(new CTexturePainter());
        painter->SetName(GetName().c_str());
        SetPainter(painter.Get());
    }
    SetPictureFile(m_CurrentImage.c_str());
    if (CTexturePainter* painter = GetPainter()) {
        painter->SetTint(FadeColor(), false);
    }
    SetImageState(IMAGE_NORMAL);
}

uint32_t CSlideShowFrame::FadeColor() const
{
    // Alpha sits in the top byte, then red, green and blue: white at half opacity is 0x7FFFFFFF.
    return (SlideChannelByte(m_FadeValue) << 24) | (SlideChannelByte(m_Color[0]) << 16) |
           (SlideChannelByte(m_Color[1]) << 8) | SlideChannelByte(m_Color[2]);
}

HRESULT CSlideShowFrameNode::Render(IRenderContext* context)
{
    CRenderStateManager* states = GetRenderStateManager();
    const bool blend = states != nullptr && SUCCEEDED(states->PushRenderState(GFXRS_ALPHABLENDENABLE, 1));
    const bool reference = states != nullptr && SUCCEEDED(states->PushRenderState(GFXRS_ALPHAREF, 0));
    const HRESULT hr = CMWinNode::Render(context);
    // The image was batched: draw it while the states hold.
    if (CMWinStripEngine* strips = GetMWinStripEngine()) {
        strips->Flush(true);
    }
    // Only a push that succeeded is popped, in reverse order.
    if (reference) {
        states->PopRenderState(GFXRS_ALPHAREF);
    }
    if (blend) {
        states->PopRenderState(GFXRS_ALPHABLENDENABLE);
    }
    return hr;
}
