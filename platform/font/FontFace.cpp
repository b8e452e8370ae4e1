/*
 * Opens a scalable font through FreeType at one fixed pixel size and supplies line metrics,
 * advances and coverage bitmaps. Open builds its state in a local SImpl and moves it into m_Impl
 * only on success; until then the other methods return zero, false or an empty name. GetAdvance
 * and RenderGlyph both go through LoadGlyph, which overwrites the face's single glyph slot, so
 * they copy what they need before the next load.
 */
#include "platform/font/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>

namespace platform
{
namespace
{
// A description asking for height 0 gets a face of this cell height.
constexpr int32_t DEFAULT_CELL_HEIGHT = 16;

// FreeType counts in 1/64 pixel; adding 32 before the shift rounds to the nearest pixel. 100
// (about 1.56 pixels) gives 132 >> 6 = 2, and 95 gives 1.
int32_t RoundFromPixels26(FT_Pos value)
{
    return int32_t((value + 32) >> 6);
}
} // namespace

struct CFontFace::SImpl
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool synthesiseBold = false;
    bool synthesiseItalic = false;
    bool antialiased = true;
    int32_t ascent = 0;
    int32_t descent = 0;

    // The face goes first, because closing the library also destroys its faces. The null tests
    // cover an Open that failed halfway.
    ~SImpl()
    {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }

    // Loads the glyph into the face's slot with the made-up style applied.
    bool LoadGlyph(uint32_t codePoint, bool render)
    {
        // A character the font lacks maps to index 0, the missing-glyph shape, so it still loads.
        const FT_UInt index = FT_Get_Char_Index(face, codePoint);
        FT_Int32 flags = FT_LOAD_DEFAULT;
        if (!antialiased) {
            flags |= FT_LOAD_TARGET_MONO;
        }
        if (FT_Load_Glyph(face, index, flags) != 0) {
            return false;
        }
        // Styling comes before rendering because it reshapes the outline. Emboldening also widens
        // the advance, and as both callers pass through here, measured and rendered advances
        // agree.
        if (synthesiseItalic) {
            FT_GlyphSlot_Oblique(face->glyph);
        }
        if (synthesiseBold) {
            FT_GlyphSlot_Embolden(face->glyph);
        }
        // Glyphs loaded from an embedded bitmap need no rendering.
        if (render && face->glyph->format != FT_GLYPH_FORMAT_BITMAP) {
            return FT_Render_Glyph(face->glyph, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0;
        }
        return true;
    }
};

CFontFace::CFontFace() = default;
CFontFace::~CFontFace() = default;

bool CFontFace::Open(const std::string& path, int32_t height, bool synthesiseBold, bool synthesiseItalic,
                     bool antialiased, std::string& why)
{
    // The previous face is dropped first, so a failed Open leaves nothing open.
    Close();
    auto impl = std::make_unique<SImpl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        impl->library = nullptr;
        why = "FreeType cannot start";
        return false;
    }
    if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
        impl->face = nullptr;
        why = "FreeType cannot open " + path + " as a face";
        return false;
    }
    FT_Face face = impl->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        why = path + " holds no scalable face";
        return false;
    }
    // A positive height is the cell (ascent plus descent): the em is scaled
    // so that the face's line spacing fills it.
    uint32_t emPixels = 0;
    const int32_t cell = height == 0 ? DEFAULT_CELL_HEIGHT : height;
    // A negative height gives the em size directly: -12 means 12 pixels. Widening to 64 bits keeps
    // the negation of the smallest int32_t from overflowing.
    if (cell < 0) {
        emPixels = uint32_t(-int64_t(cell));
    } else {
        const int32_t unitsTall = std::max<int32_t>(1, int32_t(face->ascender) - int32_t(face->descender));
        // With cell 16, 2048 units per em, ascender 1900 and descender -500, this is 16 * 2048 /
        // 2400 = 13.65, so 14 pixels.
        emPixels = uint32_t(std::max<int64_t>(1, std::lround(double(cell) * face->units_per_EM / unitsTall)));
    }
    emPixels = std::min<uint32_t>(emPixels, 1024);
    if (FT_Set_Pixel_Sizes(face, 0, emPixels) != 0) {
        why = "FreeType cannot size the face of " + path;
        return false;
    }
    impl->synthesiseBold = synthesiseBold;
    impl->synthesiseItalic = synthesiseItalic;
    impl->antialiased = antialiased;
    impl->ascent = RoundFromPixels26(face->size->metrics.ascender);
    // FreeType's descender is normally negative; it is stored as a positive distance below the
    // baseline.
    impl->descent = -RoundFromPixels26(face->size->metrics.descender);
    if (cell > 0) {
        // The cell asked for is the line: rounding must not change it.
        impl->descent = std::max(0, cell - impl->ascent);
    }
    m_Impl = std::move(impl);
    return true;
}

bool CFontFace::IsOpen() const
{
    return m_Impl != nullptr;
}

void CFontFace::Close()
{
    m_Impl.reset();
}

int32_t CFontFace::GetAscent() const
{
    return m_Impl ? m_Impl->ascent : 0;
}

int32_t CFontFace::GetDescent() const
{
    return m_Impl ? m_Impl->descent : 0;
}

int32_t CFontFace::GetLineHeight() const
{
    return m_Impl ? m_Impl->ascent + m_Impl->descent : 0;
}

int32_t CFontFace::GetAdvance(uint32_t codePoint)
{
    if (!m_Impl || !m_Impl->LoadGlyph(codePoint, false)) {
        return 0;
    }
    return RoundFromPixels26(m_Impl->face->glyph->advance.x);
}

bool CFontFace::RenderGlyph(uint32_t codePoint, SGlyphBitmap& out)
{
    out = SGlyphBitmap();
    if (!m_Impl || !m_Impl->LoadGlyph(codePoint, true)) {
        return false;
    }
    const FT_GlyphSlot slot = m_Impl->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = int32_t(bitmap.width);
    out.height = int32_t(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = RoundFromPixels26(slot->advance.x);
    // Coverage is one byte per pixel in packed rows, starting at zero. A blank glyph such as a
    // space may have no pixels and still succeed with its advance.
    out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
    for (int32_t row = 0; row < out.height; ++row) {
        // Source rows are pitch bytes apart, which can include padding, so they cannot be stepped
        // by width.
        const uint8_t* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        uint8_t* target = out.coverage.data() + size_t(row) * size_t(out.width);
        for (int32_t column = 0; column < out.width; ++column) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Mono bitmaps hold eight pixels per byte, leftmost in the highest bit: column 10
                // is byte 1, mask 0x20. Set bits become 255 to match the grey scale.
                target[column] = (source[column >> 3] & (0x80 >> (column & 7))) != 0 ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                target[column] = source[column];
            }
        }
    }
    return true;
}

std::string CFontFace::GetFamilyName() const
{
    if (!m_Impl || m_Impl->face->family_name == nullptr) {
        return {};
    }
    return m_Impl->face->family_name;
}
} // namespace platform
