/*
 * Builds a font description and key, then turns a font object into a width table and line height
 * that the measuring code reads. SetFontObject fills these under m_Lock and sets the ready flag
 * last; CalcTextRect, MeasureText, WrapToWidth and DrawText test that flag before doing any work.
 * Widths come through GetCodePointWidth, which takes the lock only for code points from 256 up.
 * FillWidths and MeasureWithObject take no lock themselves, because their callers already hold it
 * and the mutex is not recursive.
 */
#include "engine/GUI/FontWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/GFXTypes.h"
#include "platform/font/TextLayout.h"
#include "platform/font/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr uint32_t FONT_BOLD = 700;
constexpr uint32_t FONT_REGULAR = 400;
constexpr uint8_t QUALITY_ANTIALIASED = 5;
// Measures no character: the rectangle is one line high.
constexpr uint32_t FORMAT_MEASURE_NOTHING = 0x20000;
constexpr int32_t TAB_SPACES = 8;

// A length past the terminator is cut to the string's own size: "abc" with length 10 gives 3, with
// -1 also 3, with 2 gives 2.
size_t TextBytes(const char* text, int32_t length)
{
    if (text == nullptr) {
        return 0;
    }
    const size_t whole = std::strlen(text);
    return length < 0 ? whole : std::min(whole, size_t(length));
}

// Every character accepted here is one byte in UTF-8, which lets WrapToWidth overwrite it with
// "\n" without moving any other byte.
bool IsWhiteSpace(uint32_t codePoint)
{
    return codePoint == ' ' || codePoint == '\t' || codePoint == '\n' || codePoint == '\r' || codePoint == '\v' ||
           codePoint == '\f';
}
} // namespace

// The key is fixed here from the arguments, while m_Desc is overwritten later by the object's own
// description. Smoothing is not part of the key, so two fonts that differ only in smoothing share
// one.
CFontWrapper::CFontWrapper(const char* face, int32_t height, bool bold, bool italic, bool smoothing)
    : m_Key(MakeKey(face, height, bold, italic))
{
    m_Desc.Height = height;
    m_Desc.Width = 0;
    m_Desc.Weight = bold ? FONT_BOLD : FONT_REGULAR;
    m_Desc.MipLevels = 1;
    m_Desc.Italic = italic;
    m_Desc.CharSet = 1;
    m_Desc.OutputPrecision = 0;
    m_Desc.Quality = smoothing ? QUALITY_ANTIALIASED : 0;
    m_Desc.PitchAndFamily = 2;
    // A face name longer than the field is cut and still terminated; m_Key keeps the full name.
    std::snprintf(m_Desc.FaceName, sizeof(m_Desc.FaceName), "%s", face != nullptr ? face : "");
}

CFontWrapper::~CFontWrapper()
{
    if (m_Font != nullptr) {
        const int32_t left = m_Font->Release();
        if (left > 0) {
            EchoDebugMessage("Leaked font %s", m_Key.c_str());
        }
    }
}

std::string CFontWrapper::MakeKey(const char* face, int32_t height, bool bold, bool italic)
{
    // Sixteen bytes hold any 32-bit height with its sign and terminator. The padding counts the
    // sign, so 8 becomes "08" but -8 stays "-8".
    char number[16];
    std::snprintf(number, sizeof(number), "%02d", int(height));
    std::string key = face != nullptr ? face : "";
    key += number;
    if (bold) {
        key += "Bold";
    }
    if (italic) {
        key += "Italic";
    }
    return key;
}

GFXFontDesc CFontWrapper::GetDesc() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Desc;
}

bool CFontWrapper::MatchesKey(const char* face, int32_t height, bool bold, bool italic) const
{
    return MakeKey(face, height, bold, italic) == m_Key;
}

// Tells failure (-1) apart from a true width of 0. DT_CALCRECT makes the object resize the
// rectangle instead of drawing, so no sprite is needed.
int32_t CFontWrapper::MeasureWithObject(IGFXFont* font, const char* text, uint32_t format) const
{
    GFXRect rect{0, 0, 1, 1};
    if (font->DrawText(nullptr, text, -1, &rect, format | platform::DT_CALCRECT, 0xFFFFFFFFu) == 0) {
        return -1;
    }
    return rect.right - rect.left;
}

void CFontWrapper::FillWidths(IGFXFont* font)
{
    const uint32_t format = platform::DT_SINGLELINE;
    const int32_t widthOfA = std::max(0, MeasureWithObject(font, "a", format));
    // Code 0 and the two line breaks are left out and keep width 0; the wrapping relies on this
    // for the "\r" of a "\r\n" pair.
    for (uint32_t code = 1; code < 256; ++code) {
        if (code == '\n' || code == '\r') {
            continue;
        }
        std::string text;
        platform::AppendUtf8(text, code);
        // Alone, a space or a mark measures as nothing: after it, "a" shows
        // its advance.
        const bool alone = code < 128 && std::isalnum(int(code)) != 0;
        if (!alone) {
            text += 'a';
        }
        const int32_t measured = MeasureWithObject(font, text.c_str(), format);
        // A character the object cannot measure leaves its table entry as it was.
        if (measured < 0) {
            continue;
        }
        // With "a" 7 wide and " a" 11 wide, the space gets 11 - 7 = 4. The clamp stops a pair
        // narrower than "a" from giving a negative advance.
        m_Widths[code] = alone ? measured : std::max(0, measured - widthOfA);
    }
    GFXRect rect{0, 0, 1, 1};
    m_LineHeight.store(
        font->DrawText(nullptr, "Ag", -1, &rect, platform::DT_CALCRECT | platform::DT_SINGLELINE | platform::DT_NOCLIP,
                       0xFFFFFFFFu));
}

void CFontWrapper::SetFontObject(IGFXFont* font)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // The new reference is taken before the old one is dropped, so setting the same object again
    // cannot destroy it in between.
    if (font != nullptr) {
        font->AddRef();
    }
    if (m_Font != nullptr) {
        m_Font->Release();
    }
    m_Font = font;
    if (font == nullptr) {
        return;
    }
    font->GetDesc(&m_Desc);
    // These widths belong to the previous object, or are zeros stored while there was none; kept,
    // they would never be measured again.
    m_GlyphWidths.clear();
    FillWidths(font);
    // Has to stay the last step: readers of m_Widths below 256 take no lock and depend on this
    // store to see a filled table.
    m_Ready.store(true);
}

IGFXFont* CFontWrapper::GetFontObject() const
{
    // The reference is added under the lock, otherwise SetFontObject on another thread could
    // release the object between reading the pointer and AddRef.
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_Font != nullptr) {
        m_Font->AddRef();
    }
    return m_Font;
}

int32_t CFontWrapper::GetCharWidth(uint32_t code) const
{
    return code < 256 ? m_Widths[code] : 0;
}

int32_t CFontWrapper::GetCodePointWidth(uint32_t codePoint) const
{
    if (codePoint < 256) {
        return m_Widths[codePoint];
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    const auto found = m_GlyphWidths.find(codePoint);
    if (found != m_GlyphWidths.end()) {
        return found->second;
    }
    int32_t width = 0;
    if (m_Font != nullptr) {
        std::string text;
        platform::AppendUtf8(text, codePoint);
        width = std::max(0, MeasureWithObject(m_Font, text.c_str(), platform::DT_SINGLELINE));
    }
    // A failed measurement is stored as 0 too, so the object is asked once per code point until
    // another one is set.
    m_GlyphWidths[codePoint] = width;
    return width;
}

int32_t CFontWrapper::CalcTextRect(const char* text, GFXRect& rect, uint32_t format, int32_t length) const
{
    if (!IsReady()) {
        return 0;
    }
    const size_t bytes = TextBytes(text, length);
    if (bytes == 0) {
        rect.right = rect.left;
        rect.bottom = rect.top;
        return 0;
    }
    const int32_t lineHeight = GetLineHeight();
    const int32_t width = std::max(0, rect.right - rect.left);
    int32_t available = rect.bottom - rect.top;
    if (available < 0) {
        available = lineHeight;
    }
    const bool singleLine = (format & platform::DT_SINGLELINE) != 0;
    const bool wordBreak = (format & platform::DT_WORDBREAK) != 0;
    const bool noClip = (format & platform::DT_NOCLIP) != 0;
    const bool expandTabs = (format & platform::DT_EXPANDTABS) != 0;

    int32_t lines = 1;
    int32_t widest = 0;
    // When nothing is measured, lines stays 1 and widest 0, so the rectangle ends up one pixel
    // wide and one line high.
    if ((format & FORMAT_MEASURE_NOTHING) == 0) {
        std::vector<uint32_t> codePoints;
        for (size_t index = 0; index < bytes;) {
            codePoints.push_back(platform::DecodeUtf8(text, bytes, index));
        }
        const size_t count = codePoints.size();
        int32_t lineWidth = 0;
        size_t lineStart = 0;
        bool hasSpace = false;
        size_t lastSpace = 0;
        int32_t widthBeforeSpace = 0;
        for (size_t index = 0; index < count; ++index) {
            const uint32_t code = codePoints[index];
            // In "\r\n" only the "\n" ends the line, so the pair counts once. A "\r" as the very
            // last character ends no line here.
            const bool lineEnd = code == '\n' || (code == '\r' && index + 1 < count && codePoints[index + 1] != '\n');
            // An expanded tab is a fixed advance, not a jump to a tab stop: with a space of 4 it
            // adds 32 wherever it stands.
            const int32_t codeWidth =
                code == '\t' && expandTabs ? TAB_SPACES * GetCharWidth(' ') : GetCodePointWidth(code);
            // A line may fill the width exactly, whereas WrapToWidth breaks as soon as the width
            // is reached. In single-line mode every character lands here, so lines never grows and
            // breaks add no width.
            if (singleLine || (!lineEnd && lineWidth + codeWidth <= width)) {
                if (code == ' ') {
                    hasSpace = true;
                    lastSpace = index;
                    widthBeforeSpace = lineWidth;
                }
                lineWidth += lineEnd ? 0 : codeWidth;
                continue;
            }
            // One more line would leave the rectangle: measuring stops here.
            if (!noClip && lineHeight * (lines + 1) > available) {
                // With lines of 14 in a height of 30, a second line fits (28) but a third does not
                // (42).
                break;
            }
            int32_t finished = lineWidth;
            if (lineEnd) {
                lineWidth = 0;
                lineStart = index + 1;
            } else if (code == ' ') {
                // A space that overflows stays on the line it ends, and the next line starts after
                // it.
                finished = lineWidth + codeWidth;
                lineWidth = 0;
                lineStart = index + 1;
            } else if (wordBreak && hasSpace && lastSpace > lineStart) {
                // The word moves down with the space before it.
                finished = widthBeforeSpace;
                // Width 50, every character 10, "ab cde": the "e" would make 60, so the first line
                // finishes at 20 and the second holds " cde", 50 - 20 + 10 = 40. Since lineStart
                // then equals lastSpace, the same space cannot serve twice, and a longer word is
                // cut between characters.
                lineWidth = lineWidth - widthBeforeSpace + codeWidth;
                lineStart = lastSpace;
            } else {
                lineWidth = codeWidth;
                lineStart = index;
            }
            if (lineStart > lastSpace || !hasSpace) {
                hasSpace = false;
            }
            widest = std::max(widest, finished);
            ++lines;
        }
        // The last line never reaches the step that finishes a line, so its width is added here.
        widest = std::max(widest, lineWidth);
    }
    int32_t height = singleLine ? lineHeight : lineHeight * lines;
    // For centred or bottom text the box height is returned if larger: two lines of 14 in a box of
    // 50 give 50.
    if ((format & (platform::DT_VCENTER | platform::DT_BOTTOM)) != 0) {
        height = std::max(height, available);
    }
    // Text 80 wide in a rectangle of 50 yields a right edge at left + 81 for a single unclipped
    // line, and left + 51 otherwise.
    const int32_t limit = singleLine && noClip ? widest : width;
    rect.right = rect.left + std::min(limit, widest) + 1;
    rect.bottom = rect.top + (singleLine ? lineHeight : height);
    return height;
}

int32_t CFontWrapper::MeasureText(const char* text) const
{
    if (!IsReady() || text == nullptr || text[0] == 0) {
        return 0;
    }
    const size_t bytes = std::strlen(text);
    int32_t widest = 0;
    int32_t line = 0;
    for (size_t index = 0; index < bytes;) {
        const uint32_t code = platform::DecodeUtf8(text, bytes, index);
        // "\r\n" ends a line twice, which is harmless because the extra line is empty and only the
        // widest counts.
        if (code == '\r' || code == '\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += GetCodePointWidth(code);
    }
    return std::max(widest, line) + 1;
}

HRESULT CFontWrapper::WrapToWidth(const char* text, int32_t width, std::string& outText) const
{
    if (width == 0 || text == nullptr || text[0] == 0 || !IsReady()) {
        return E_FAIL;
    }
    std::string wrapped(text);
    const size_t bytes = wrapped.size();
    int32_t lineWidth = 0;
    bool hasBreak = false;
    size_t lastBreak = 0;
    int32_t widthAfterBreak = 0;
    for (size_t index = 0; index < bytes;) {
        const size_t at = index;
        const uint32_t code = platform::DecodeUtf8(wrapped.data(), bytes, index);
        if (code == '\n' || (code == '\r' && (index >= bytes || wrapped[index] != '\n'))) {
            lineWidth = 0;
            hasBreak = false;
            continue;
        }
        const int32_t codeWidth = GetCodePointWidth(code);
        lineWidth += codeWidth;
        if (IsWhiteSpace(code)) {
            hasBreak = true;
            lastBreak = at;
            widthAfterBreak = 0;
        } else {
            widthAfterBreak += codeWidth;
        }
        if (lineWidth < width) {
            continue;
        }
        if (hasBreak) {
            // One byte replaces one byte, so the wrapped text keeps its length and offsets;
            // FormattedTextWin compares the two sizes before it appends in place.
            if (wrapped[lastBreak] != '\r' && wrapped[lastBreak] != '\n') {
                wrapped[lastBreak] = '\n';
            }
            // Width 50, every character 10, "ab cde": the "d" reaches 50, the space becomes "\n",
            // and the new line already holds "cd", 20 wide.
            lineWidth = widthAfterBreak;
            hasBreak = false;
            continue;
        }
        // A word as wide as the line cannot be broken: the walk ends here.
        outText = wrapped;
        return lineWidth > width && index < bytes ? E_FAIL : S_OK;
    }
    outText = wrapped;
    return S_OK;
}

int32_t CFontWrapper::DrawText(IGFXSprite* sprite, const char* text, int32_t length, const GFXRect& rect,
                               uint32_t format, uint32_t colour)
{
    if (!IsReady() || text == nullptr) {
        return 0;
    }
    IGFXFont* font = GetFontObject();
    // The ready flag stays set after SetFontObject(nullptr), so the object can be absent even
    // though IsReady passed.
    if (font == nullptr) {
        return 0;
    }
    // The object gets a copy, so whatever it writes to the rectangle does not reach the caller.
    // The lock is no longer held while drawing; the reference taken above keeps the object alive.
    GFXRect drawn = rect;
    const int32_t height = font->DrawText(sprite, text, length, &drawn, format, colour);
    font->Release();
    return height;
}
