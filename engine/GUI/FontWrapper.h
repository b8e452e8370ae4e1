#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Renderer/IGFXFont.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class IGFXSprite;
struct GFXRect;

// One font of the GUI: its key, the description its font object is made
// from, the object once a font task has made it, and the width of every
// character, so text is measured, wrapped and fitted here without the
// device. Text is UTF-8: code points 0..255 are measured from the table
// filled once when the object is set, every other code point from its glyph
// (asked of the object once and kept).
//
// Key: "%s%02d" of face and height, then "Bold", then "Italic" (Arial,
// -13, bold and italic: "Arial-13BoldItalic"; Verdana, 8: "Verdana08").
//
// Threads: made and measured on the main thread; SetFontObject runs in the
// font task (the graphics thread when there is one) and DrawText there.
// The width table is filled before the ready flag is set (atomic), so a
// reader that sees the font ready sees its widths; the object and the
// widths of code points beyond 255 are guarded by m_Lock.
class CFontWrapper : public CCoreRefCount
{
public:
    CFontWrapper(const char* face, int32_t height, bool bold, bool italic, bool smoothing);
    // Releases the object, logging "Leaked font %s" when others still hold it.
    ~CFontWrapper() override;

    static std::string MakeKey(const char* face, int32_t height, bool bold, bool italic);
    const std::string& GetKey() const { return m_Key; }
    // As made, and as read back from the object once one is set.
    GFXFontDesc GetDesc() const;
    bool MatchesKey(const char* face, int32_t height, bool bold, bool italic) const;

    // Keeps the object (a reference; the old one released), reads its
    // description back, fills the width table and the line height and marks
    // the font ready. Null only releases the old object.
    void SetFontObject(IGFXFont* font);
    // With a reference for the caller; null until set.
    IGFXFont* GetFontObject() const;
    bool IsReady() const { return m_Ready.load(); }

    // The table's width for codes below 256, else 0.
    int32_t GetCharWidth(uint32_t code) const;
    // Any code point: the table below 256, else the glyph's advance.
    int32_t GetCodePointWidth(uint32_t codePoint) const;
    // -1 until a font object is set.
    int32_t GetLineHeight() const { return m_LineHeight.load(); }

    // Measures by the DrawText flags with the width table (see the .cpp for
    // the line rules); sets rect's right and bottom and returns the height.
    // 0 when not ready; an empty text collapses rect to its top-left corner.
    // 0x20000 in format measures no character (one line high). length -1:
    // the whole text, else that many bytes.
    int32_t CalcTextRect(const char* text, GFXRect& rect, uint32_t format, int32_t length) const;
    // The widest of the lines split at "\r" and "\n", plus 1; 0 for an empty
    // text or a font that is not ready.
    int32_t MeasureText(const char* text) const;
    // Breaks the text at white space so no line reaches width pixels. E_FAIL
    // for width 0, an empty text or a font not ready; E_FAIL also when a word
    // wider than the width cannot be broken (outText then holds the text
    // with the breaks made before it). S_OK otherwise.
    HRESULT WrapToWidth(const char* text, int32_t width, std::string& outText) const;
    // Draws through the object (length bytes, -1 all); 0 when not ready,
    // else the object's height.
    int32_t DrawText(IGFXSprite* sprite, const char* text, int32_t length, const GFXRect& rect, uint32_t format,
                     uint32_t colour);

private:
    void FillWidths(IGFXFont* font);
    int32_t MeasureWithObject(IGFXFont* font, const char* text, uint32_t format) const;

    std::string m_Key;
    GFXFontDesc m_Desc;                           // guarded by m_Lock
    mutable std::mutex m_Lock;
    IGFXFont* m_Font = nullptr;                   // one reference; guarded by m_Lock
    std::atomic<bool> m_Ready{false};
    int32_t m_Widths[256] = {};                   // written before m_Ready is set
    std::atomic<int32_t> m_LineHeight{-1};
    mutable std::map<uint32_t, int32_t> m_GlyphWidths;   // code points from 256; guarded by m_Lock
};
