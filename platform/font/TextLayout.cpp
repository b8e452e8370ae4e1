/*
 * Breaks UTF-8 text into lines and gives each visible glyph a pen position inside a box.
 * LayoutText decodes code points into CLineBreaker, which stores finished lines; it then measures
 * those lines, places the block vertically and each line horizontally, and emits the glyphs.
 * Breaking, measuring and placing share AdvanceOf with a running pen position, so a tab gets its
 * width by the same rule in all three.
 */
#include "platform/font/TextLayout.h"

#include "platform/font/Utf8.h"

#include <algorithm>
#include <cstring>

namespace platform
{
namespace
{
constexpr uint32_t TAB_SPACES = 8;

// Add gathers code points in m_Line, FinishLine moves them to m_Lines, and Finish must come last
// to flush the remainder. The advance function is held by reference and has to outlive the
// breaker.
class CLineBreaker
{
public:
    CLineBreaker(uint32_t format, int32_t width, const std::function<int32_t(uint32_t)>& advance)
        : m_Format(format), m_Width(width), m_Advance(advance)
    {
        // The lower bound of 1 keeps the tab width at 8 or more, so the modulo in AdvanceOf never
        // divides by zero.
        m_TabWidth = int32_t(TAB_SPACES) * std::max(1, m_Advance(' '));
    }

    void Add(uint32_t codePoint)
    {
        const bool wordBreak = (m_Format & DT_WORDBREAK) != 0 && (m_Format & DT_SINGLELINE) == 0;
        const int32_t advance = AdvanceOf(codePoint, m_LineWidth);
        // With width 50 and 10 pixels a character, "ab cdef" overflows at "e": the line becomes
        // "ab", and "cd" moves down with "e" after it. A word with no space before it stays whole
        // and runs past the width, and a non-empty line is required so that a too wide first
        // character is still placed.
        if (wordBreak && m_LineWidth + advance > m_Width && !m_Line.empty()) {
            if (codePoint == ' ') {
                // The space that overflows ends the line and is not drawn.
                FinishLine();
                return;
            }
            const size_t space = LastSpace();
            if (space != NO_SPACE) {
                std::vector<uint32_t> rest(m_Line.begin() + ptrdiff_t(space) + 1, m_Line.end());
                m_Line.resize(space);
                FinishLine();
                // Moved code points go through Append again because their pen positions now count
                // from the new line's start.
                for (uint32_t moved : rest) {
                    Append(moved);
                }
                Append(codePoint);
                return;
            }
        }
        Append(codePoint);
    }

    void FinishLine()
    {
        // Spaces where a word break ended the line take no room.
        if ((m_Format & DT_WORDBREAK) != 0) {
            while (!m_Line.empty() && m_Line.back() == ' ') {
                m_Line.pop_back();
            }
        }
        // The line is stored even when empty, so blank lines keep their height. Widths are not
        // stored: stripped spaces would make m_LineWidth too large, and LayoutText measures again.
        m_Lines.push_back(m_Line);
        m_Line.clear();
        m_LineWidth = 0;
    }

    // The lines with their widths, the last one finished.
    std::vector<std::vector<uint32_t>>& Finish()
    {
        // Text ending in a line feed gains no extra empty line, while text that produced nothing
        // still yields one, so the result is never empty.
        if (!m_Line.empty() || m_Lines.empty()) {
            FinishLine();
        }
        return m_Lines;
    }

    int32_t AdvanceOf(uint32_t codePoint, int32_t penX) const
    {
        if (codePoint == '\t') {
            if ((m_Format & DT_EXPANDTABS) == 0) {
                return 0;
            }
            // A tab runs to the next stop: with stops 40 apart, a pen at 50 moves 30 and a pen
            // already at 40 moves a full 40.
            return m_TabWidth - penX % m_TabWidth;
        }
        return m_Advance(codePoint);
    }

private:
    static constexpr size_t NO_SPACE = size_t(-1);

    void Append(uint32_t codePoint)
    {
        m_LineWidth += AdvanceOf(codePoint, m_LineWidth);
        m_Line.push_back(codePoint);
    }

    // Only a space is a place to break; a tab is not.
    size_t LastSpace() const
    {
        for (size_t index = m_Line.size(); index-- > 0;) {
            if (m_Line[index] == ' ') {
                return index;
            }
        }
        return NO_SPACE;
    }

    uint32_t m_Format;
    int32_t m_Width;
    const std::function<int32_t(uint32_t)>& m_Advance;
    int32_t m_TabWidth = 8;
    std::vector<uint32_t> m_Line;
    int32_t m_LineWidth = 0;
    std::vector<std::vector<uint32_t>> m_Lines;
};
} // namespace

void LayoutText(const char* text, int32_t length, const STextBox& box, uint32_t format, int32_t lineHeight,
                const std::function<int32_t(uint32_t)>& advance, STextLayout& out)
{
    out.glyphs.clear();
    out.bounds = STextBox{box.left, box.top, box.left, box.top};
    out.height = 0;
    if (text == nullptr) {
        return;
    }
    const size_t bytes = length < 0 ? std::strlen(text) : size_t(length);
    if (bytes == 0) {
        return;
    }
    lineHeight = std::max(1, lineHeight);
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    CLineBreaker breaker(format, box.right - box.left, advance);
    // DecodeUtf8 moves index itself, by at least one byte a call, so the loop has no step of its
    // own. A zero code point ends the text even when length reaches further.
    for (size_t index = 0; index < bytes;) {
        const uint32_t codePoint = DecodeUtf8(text, bytes, index);
        if (codePoint == 0) {
            break;
        }
        if (codePoint == '\r' || codePoint == '\n') {
            if (singleLine) {
                continue;
            }
            // index already stands past the carriage return, so skipping the line feed makes the
            // pair one break. A lone carriage return breaks the line too.
            if (codePoint == '\r' && index < bytes && text[index] == '\n') {
                ++index;
            }
            breaker.FinishLine();
            continue;
        }
        breaker.Add(codePoint);
    }
    const std::vector<std::vector<uint32_t>>& lines = breaker.Finish();

    std::vector<int32_t> widths;
    widths.reserve(lines.size());
    int32_t widest = 0;
    for (const std::vector<uint32_t>& line : lines) {
        int32_t width = 0;
        for (uint32_t codePoint : line) {
            width += breaker.AdvanceOf(codePoint, width);
        }
        widths.push_back(width);
        widest = std::max(widest, width);
    }
    const int32_t blockHeight = lineHeight * int32_t(lines.size());
    int32_t top = box.top;
    // Bottom wins over centred when both flags are set. A block taller than the box starts above
    // it: 32 pixels centred in 20 give an offset of -6.
    if ((format & DT_BOTTOM) != 0) {
        top = box.bottom - blockHeight;
    } else if ((format & DT_VCENTER) != 0) {
        top = box.top + (box.bottom - box.top - blockHeight) / 2;
    }
    // Measuring ignores alignment, reports the block from the box's top left corner and places no
    // glyphs.
    if ((format & DT_CALCRECT) != 0) {
        out.bounds = STextBox{box.left, box.top, box.left + widest, box.top + blockHeight};
        out.height = blockHeight;
        return;
    }
    int32_t boundsLeft = box.right;
    for (size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        int32_t x = box.left;
        if ((format & DT_RIGHT) != 0) {
            x = box.right - widths[lineIndex];
        } else if ((format & DT_CENTER) != 0) {
            x = box.left + (box.right - box.left - widths[lineIndex]) / 2;
        }
        // The widest line starts furthest left when centred or right aligned, so the smallest x
        // plus widest spans the block: widths 60 and 40 right aligned in 0..100 start at 40 and
        // 60, giving bounds 40..100.
        boundsLeft = std::min(boundsLeft, x);
        const int32_t y = top + lineHeight * int32_t(lineIndex);
        int32_t penX = 0;
        for (uint32_t codePoint : lines[lineIndex]) {
            // A tab moves the pen but leaves no glyph.
            if (codePoint != '\t') {
                out.glyphs.push_back(SPlacedGlyph{codePoint, x + penX, y});
            }
            penX += breaker.AdvanceOf(codePoint, penX);
        }
    }
    out.bounds = STextBox{boundsLeft, top, boundsLeft + widest, top + blockHeight};
    out.height = top - box.top + blockHeight;
}
} // namespace platform
