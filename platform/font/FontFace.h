#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One face of a font file at one pixel size, through FreeType: the
// metrics text layout needs and the coverage bitmaps of glyphs.
//
// Threads: one at a time (FreeType faces are not shared between threads);
// the owner's thread.
namespace platform
{
// A glyph's coverage, one byte a pixel (0 clear .. 255 covered), rows top
// down; left and top place it from the pen position on the baseline (top
// counts up from the baseline), advance moves the pen, all in pixels.
struct SGlyphBitmap
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t advance = 0;
    std::vector<uint8_t> coverage;
};

class CFontFace
{
public:
    CFontFace();
    ~CFontFace();
    CFontFace(const CFontFace&) = delete;
    CFontFace& operator=(const CFontFace&) = delete;

    // height as a font description has it: negative, the character height
    // (the em) in pixels; positive, the cell height (ascent plus descent);
    // 0, a default of 16 pixels of cell. synthesiseBold and synthesiseItalic
    // make the style up for a file that lacks it. antialiased false renders
    // glyphs as two-level coverage. False with why when the file cannot be
    // opened as a face; the face is closed then.
    bool Open(const std::string& path, int32_t height, bool synthesiseBold, bool synthesiseItalic,
              bool antialiased, std::string& why);
    bool IsOpen() const;
    void Close();

    // Pixels, rounded; 0 while closed.
    int32_t GetAscent() const;
    int32_t GetDescent() const;
    // Ascent plus descent: the distance from one line to the next.
    int32_t GetLineHeight() const;
    // The pen's move for a code point, in whole pixels; a code point the
    // face lacks takes the face's missing-glyph advance. 0 while closed.
    int32_t GetAdvance(uint32_t codePoint);
    // The glyph's coverage; false (out empty) while closed or when FreeType
    // cannot render it.
    bool RenderGlyph(uint32_t codePoint, SGlyphBitmap& out);
    // The family and style names FreeType reads from the file.
    std::string GetFamilyName() const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_Impl;
};
} // namespace platform
