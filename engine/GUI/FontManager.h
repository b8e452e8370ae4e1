#pragma once

#include "platform/os/HResult.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class CFontWrapper;
class IGFXFont;
class IGFXSprite;
struct GFXRect;

// Owns every font of the GUI, by key (see CFontWrapper), and the font files
// registered so their faces can be made by family name. Windows and text
// entries name their font by key; every operation that names a font that
// is missing or not ready yet fails with its own value (DrawText,
// CalcTextRect, CalcTextRectNoVCenter: E_INVALIDARG; MeasureText,
// MeasureLongestWord, CharIndexAtPoint: 0; CountCharsThatFit: -1;
// FitTextToWidth, DrawTextFitted: E_FAIL) and draws nothing.
//
// Owned by the draw manager (CDrawManager::GetFontManager). Font objects are
// made by a CFontTask, as they need the device: a font is not found until
// its task has run.
//
// Threads: fonts are added and measured on the main thread and drawn on the
// graphics thread: the maps are guarded by m_Lock, which no call holds while
// it measures or draws (the wrapper found is held by a reference instead).
class CFontManager
{
public:
    CFontManager();
    // Releases every font ("Leaky font: %s  (%ld Refs)" for one still
    // referenced) and withdraws the registered files.
    ~CFontManager();
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // outKey gets the key of the font of (face, height, bold, italic),
    // which is made when missing and create is set: its CFontTask is queued
    // with the draw manager, or performed now with immediate (or without a
    // draw manager). S_OK; E_FAIL for an empty face, and for a missing font
    // without create (outKey then gets the default key when one is set).
    // smoothing is not part of the key.
    HRESULT AddFont(std::string& outKey, const char* face, int32_t height, bool bold, bool italic, bool smoothing,
                    bool create, bool immediate);
    // height = -MulDiv(points, 96, 72), then AddFont with create.
    HRESULT AddFontByPoints(std::string& outKey, const char* face, int32_t points, bool bold, bool italic,
                            bool smoothing);
    // The default font: regular, smoothed; its key becomes the default key.
    HRESULT SetDefaultFont(const char* face, int32_t points);
    std::string GetDefaultFontKey() const;

    // Reads the file's family name (the file is checked before any count or
    // offset in it is trusted; a bad file is refused with an "ERROR: " line)
    // and registers the file with the platform's font registry under it. A
    // family already registered from another file takes "_1", "_2", ...
    // True with outFamily the name used, or when the file was registered
    // before; false when it cannot be read or registered.
    bool RegisterFontFile(const char* path, std::string& outFamily);
    // Registers the file under a family name of the caller's choosing (a
    // stand-in for a face the system lacks): faces made by that name, and
    // GetFontFilePath, give this file. False when the file cannot be read
    // or registered, or the name is empty or already another file's.
    bool RegisterFontFileAs(const char* path, const std::string& family);
    // Every file of the folder matching the mask ("*.ttf") whose name does
    // not begin with "."; the number registered.
    int32_t RegisterFontFolder(const char* folder, const char* mask);
    // The file registered under a family name; empty when none.
    std::string GetFontFilePath(const std::string& family) const;

    // With a reference for the caller; null when missing or not ready.
    CFontWrapper* FindFont(const std::string& key) const;
    size_t GetFontCount() const;

    // The text in colour in rect, after its shadow: with shadowOffset d, four
    // copies in shadowColour moved by (s, -d), (s - d, 0), (s + d, 0), (s, d)
    // with outline, else one moved by (s + d, d); the text itself moved by
    // (s, 0) gives the result. With underline, a row of "_" as long as the
    // text, its rectangle's bottom moved down by underlineOffset, at the bottom.
    HRESULT DrawText(const std::string& key, const char* text, const GFXRect& rect, uint32_t format,
                     uint32_t colour, IGFXSprite* sprite, int32_t shadowOffset, bool outline,
                     uint32_t shadowColour, int32_t shadowShiftX, bool underline, int32_t underlineOffset);
    // As DrawText without shift, but a text that does not fit its rectangle
    // is cut on its last line and ends in an ellipsis (U+2026).
    HRESULT DrawTextFitted(const std::string& key, const char* text, const GFXRect& rect, uint32_t format,
                           uint32_t colour, IGFXSprite* sprite, int32_t shadowOffset, bool outline,
                           uint32_t shadowColour, bool underline, int32_t underlineOffset);
    // Measures with format plus DT_CALCRECT; with countTrailingSpaces the
    // width of trailing spaces is added (centred: half each side, the odd
    // pixel right; right-aligned: to the left; else right) and stored in
    // outTrailingWidth. S_OK when the height is not 0, else E_FAIL.
    HRESULT CalcTextRect(const std::string& key, const char* text, GFXRect& rect, uint32_t format,
                         bool countTrailingSpaces, int32_t* outTrailingWidth);
    // Without vertical centring; the height (E_INVALIDARG without the font).
    int32_t CalcTextRectNoVCenter(const std::string& key, const char* text, GFXRect& rect, uint32_t format);
    int32_t MeasureText(const std::string& key, const char* text);
    // The widest word (up to and with the white space that ends it) plus
    // twice the width of " "; outTotalWidth the width of the whole text.
    int32_t MeasureLongestWord(const std::string& key, const char* text, int32_t& outTotalWidth);
    HRESULT FitTextToWidth(const std::string& key, const char* text, int32_t width, std::string& outText);
    // The characters of text that fit rect's width times its whole lines,
    // counted forward from start, or (fromEnd) back from the end; outStart
    // (when given) the first that fits. Offsets and the result are in bytes
    // of the UTF-8 text, on character boundaries. -1 without rect, a zero
    // width or the font.
    int32_t CountCharsThatFit(const std::string& key, const char* text, bool fromEnd, int32_t start,
                              const GFXRect* rect, int32_t* outStart);
    // The byte index of the character at (x, y) in text laid out in rect
    // (replaced by the text's rectangle): 0 left of or above it, the length
    // right of or below it.
    int32_t CharIndexAtPoint(const std::string& key, const char* text, GFXRect& rect, int32_t x, int32_t y,
                             uint32_t format);

    // Forwarded to every font object around a device reset. Graphics thread.
    void OnLostDevice();
    void OnResetDevice();

private:
    // Calls the event on the device object of every font.
    void TellFontObjects(HRESULT (IGFXFont::*event)());
    mutable std::mutex m_Lock;
    std::map<std::string, CFontWrapper*> m_Fonts;       // one reference each; guarded by m_Lock
    std::map<std::string, std::string> m_FontFiles;     // family -> path; guarded by m_Lock
    std::string m_DefaultKey;                           // guarded by m_Lock
};
