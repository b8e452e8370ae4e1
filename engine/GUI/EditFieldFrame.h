#pragma once

#include "engine/GUI/MWin.h"

#include <cstdint>
#include <string>

class CTextureWrapper;

// The picture-frame control of a layout ("Frame", "PictureBox",
// "PictureFrame"): a window that shows its painter's image, tinted with the
// frame's own alpha, optionally cut to a source rectangle. It handles no
// message itself: every message goes to its parent.
//
// Threads: main thread.
class classEFFrame : public MWin
{
public:
    explicit classEFFrame(MWin* parent);
    // Gives a pool block back to the "EditFields" pool.
    ~classEFFrame() override;

    // A picture frame (type 31) switching pixel hits on also has its painter
    // keep the pixel data.
    void SetPixelHitTest(bool on) override;
    // The painter gets the colour with the frame's alpha while tint is on;
    // the children get the components either way.
    void SetTintColorRGB(int32_t r, int32_t g, int32_t b) override;
    void SetTintColorPacked(uint32_t rgb);
    void SetAlpha(uint8_t alpha) { m_Alpha = alpha; }
    uint8_t GetAlpha() const { return m_Alpha; }

    // Null clears the picture. A new name has the painter load it as its
    // only image (alpha, tint and source rectangle applied) and shows state 1.
    void SetPictureFile(const char* file);
    // The same with a texture; clearName empties the stored name first.
    void SetPictureTexture(CTextureWrapper* texture, bool clearName);
    const std::string& GetPictureFile() const { return m_PictureFile; }

    // In texels of the picture; null stops cutting.
    void SetSourceRect(const int32_t* rect);

private:
    static intptr_t FrameCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);
    void ApplyPainterSettings();
    void ResetPainterRect();

    int32_t m_SourceRect[4] = {0, 0, 0, 0};   // left, top, right, bottom
    bool m_SourceRectEnabled = false;
    std::string m_PictureFile;
    uint8_t m_Alpha = 255;
};
