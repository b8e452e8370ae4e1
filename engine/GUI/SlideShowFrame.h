#pragma once

#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/MWinNode.h"

#include <cstdint>
#include <string>
#include <vector>

// A picture frame that shows a list of images one after the other, each
// fading in from the minimum opacity to the maximum and out again before
// the next one is shown: in list order (wrapping), or in random order
// without showing the same image twice running. It advances only while it
// gets the GUI update message (0x8042, registered for updates); every
// other message goes to its parent. With the default speed a fade in or
// out takes 5.1 seconds (50/255 of full opacity a second).
//
// Threads: main thread.
class CSlideShowFrame : public classEFFrame
{
public:
    static constexpr float DEFAULT_FADE_SPEED = 50.0f / 255.0f;

    explicit CSlideShowFrame(MWin* parent = nullptr);
    ~CSlideShowFrame() override;

    // Appends; null or empty names are ignored.
    void AddImage(const char* name);
    // No images, the first switch showing image 0 (in order), faded out,
    // upward, default speed, white.
    void ResetSlideShow();
    // Opacities 0..1 between which the images fade: at or below the
    // minimum the next image comes and the fade turns upward, above the
    // maximum it turns downward.
    void SetOpacityRange(float minimum, float maximum);
    void SetRandomOrder(bool random) { m_RandomOrder = random ? 1 : 0; }
    // Alpha units a second; negative speeds are taken as their size.
    void SetFadeSpeed(float speed);
    // Colour channels 0..1 the image is tinted with; the fade gives the alpha.
    void SetColor(float r, float g, float b);
    // One fade step of ms milliseconds (the update message's work).
    void Advance(uint32_t ms);

    uint32_t GetImageCount() const { return uint32_t(m_Images.size()); }
    uint32_t GetCurrentIndex() const { return m_CurrentIndex; }
    const std::string& GetCurrentImageName() const { return m_CurrentImage; }
    float GetFadeValue() const { return m_FadeValue; }
    float GetFadeDirection() const { return m_FadeDirection; }
    float GetFadeMinimum() const { return m_FadeMinimum; }
    float GetFadeMaximum() const { return m_FadeMaximum; }

    static intptr_t SlideShowCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

protected:
    CMWinNode* MakeNode() override;

private:
    // The current image into the painter (made when the frame has none).
    void ShowCurrentImage();
    uint32_t FadeColor() const;

    std::vector<std::string> m_Images;
    uint32_t m_CurrentIndex = 0;
    uint32_t m_RandomOrder = 1;
    uint32_t m_FirstPending = 1;
    float m_Color[3] = {1.0f, 1.0f, 1.0f};
    float m_FadeValue = 0.0f;
    float m_Elapsed = 0.0f;   // seconds of the last step
    float m_FadeSpeed = DEFAULT_FADE_SPEED;
    float m_FadeDirection = 1.0f;
    float m_FadeMinimum = 0.0f;
    float m_FadeMaximum = 1.0f;
    std::string m_CurrentImage;
};

// The slideshow's node: the frame's image drawn with alpha blending on and
// an alpha reference of 0, so even a nearly faded image shows.
class CSlideShowFrameNode : public CMWinNode
{
public:
    HRESULT Render(IRenderContext* context) override;
};
