/*
 * Keeps the GUI's fonts in a map by key and the registered font files in a map by family name, and
 * draws, measures and cuts text with them. Adding a font enters its wrapper in the map first and
 * leaves the making of the font object to a task, so a key can exist before its font is usable.
 * The text operations look the font up again by key, hold it by a reference for the call and work
 * without the lock. Both maps and the default key share one mutex that is not recursive, so a
 * method must let go of it before it calls another that takes it. Text comes in as UTF-8 and is
 * measured by code point.
 */
#include "engine/GUI/FontManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/FontTask.h"
#include "engine/GUI/FontWrapper.h"
#include "engine/Renderer/GFXTypes.h"
#include "platform/font/FontFileInfo.h"
#include "platform/font/FontRegistry.h"
#include "platform/font/TextLayout.h"
#include "platform/font/Utf8.h"
#include "platform/os/FileSearch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace
{
constexpr uint32_t ELLIPSIS = 0x2026;
constexpr int32_t POINTS_PER_INCH = 72;

// The font of key, held for the call.
SmartPtr<CFontWrapper> HoldFont(const CFontManager& fonts, const std::string& key)
{
    SmartPtr<CFontWrapper> held;
    // Attach takes over the reference FindFont added, so the font is released once when the holder
    // goes out of scope. With a missing or unready font the holder stays empty, which the callers
    // test for.
    held.Attach(fonts.FindFont(key));
    return held;
}

std::vector<uint32_t> DecodeText(const char* text)
{
    std::vector<uint32_t> codePoints;
    if (text == nullptr) {
        return codePoints;
    }
    const size_t bytes = std::strlen(text);
    // The loop has no step of its own: DecodeUtf8 moves index past the bytes it read.
    for (size_t index = 0; index < bytes;) {
        codePoints.push_back(platform::DecodeUtf8(text, bytes, index));
    }
    return codePoints;
}

// The callers add the white space to the word it ends before they ask this, so a word's width
// includes that one character.
bool IsWordEnd(uint32_t codePoint)
{
    return codePoint == ' ' || codePoint == '\t' || codePoint == '\n' || codePoint == '\r';
}

GFXRect Moved(const GFXRect& rect, int32_t x, int32_t y)
{
    return GFXRect{rect.left + x, rect.top + y, rect.right + x, rect.bottom + y};
}
} // namespace

CFontManager::CFontManager() = default;

CFontManager::~CFontManager()
{
    // The maps are emptied by swapping under the lock, and the releases and removals then run on
    // the local copies with the lock free.
    std::map<std::string, CFontWrapper*> fonts;
    std::map<std::string, std::string> files;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        fonts.swap(m_Fonts);
        files.swap(m_FontFiles);
        m_DefaultKey.clear();
    }
    for (auto& entry : fonts) {
        // Release gives the count that is left. Anything above 0 means another holder still has
        // the font after the map gave up its own reference.
        const int32_t left = entry.second->Release();
        if (left > 0) {
            EchoDebugMessage("Leaky font: %s  (%ld Refs)", entry.first.c_str(), long(left));
        }
    }
    for (const auto& file : files) {
        platform::RemoveFontResource(file.second);
    }
}

HRESULT CFontManager::AddFont(std::string& outKey, const char* face, int32_t height, bool bold, bool italic,
                              bool smoothing, bool create, bool immediate)
{
    if (face == nullptr || face[0] == 0) {
        return E_FAIL;
    }
    const std::string key = CFontWrapper::MakeKey(face, height, bold, italic);
    CFontWrapper* made = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // A key already in the map succeeds at once, even while its task is still waiting, so S_OK
        // does not promise that FindFont will return the font. The smoothing of the first request
        // stays in force for later ones with the same key.
        if (m_Fonts.count(key) != 0) {
            outKey = key;
            return S_OK;
        }
        if (!create) {
            if (!m_DefaultKey.empty()) {
                outKey = m_DefaultKey;
            }
            return E_FAIL;
        }
        made = new CFontWrapper(face, height, bold, italic, smoothing);
        // This is the map's own reference, the one the destructor releases.
        made->AddRef();
        // The entry is made before the task exists, so a second request for the same key finds it
        // and does not start another task.
        m_Fonts[key] = made;
        outKey = key;
    }
    // From here on the lock is free. The task is given this manager and may run right here; if it
    // called a locking method while m_Lock was held, the thread would block on itself.
    CPrefs* prefs = GetPrefs();
    const int32_t smoothingPref = prefs != nullptr ? prefs->GetInt("Video", "FontSmoothing", 1) : 1;
    SmartPtr<CFontTask> task(new CFontTask(made, smoothingPref, this));
    CDrawManager* drawManager = GetDrawManager();
    if (immediate || drawManager == nullptr) {
        task->PerformTask();
    } else {
        drawManager->AddTask(task.Get());
    }
    // The outcome of the task is not part of this result. Whether the font became usable shows in
    // FindFont.
    return S_OK;
}

HRESULT CFontManager::AddFontByPoints(std::string& outKey, const char* face, int32_t points, bool bold,
                                      bool italic, bool smoothing)
{
    // The height is negative, which in the Windows font convention asks for the character height
    // and not the cell height. For example, 12 points at 96 pixels per inch give -(12 * 96 / 72) =
    // -16.
    const int32_t height = -platform::MulDiv(points, platform::SCREEN_PIXELS_PER_INCH, POINTS_PER_INCH);
    return AddFont(outKey, face, height, bold, italic, smoothing, true, false);
}

HRESULT CFontManager::SetDefaultFont(const char* face, int32_t points)
{
    std::string key;
    const HRESULT hr = AddFontByPoints(key, face, points, false, false, true);
    if (SUCCEEDED(hr)) {
        // The lock is taken after AddFontByPoints has returned, because AddFont locks the same
        // mutex. A failed call leaves the earlier default key in place.
        std::lock_guard<std::mutex> hold(m_Lock);
        m_DefaultKey = key;
    }
    return hr;
}

std::string CFontManager::GetDefaultFontKey() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_DefaultKey;
}

bool CFontManager::RegisterFontFile(const char* path, std::string& outFamily)
{
    if (path == nullptr || path[0] == 0) {
        return false;
    }
    platform::SFontFileInfo info;
    std::string why;
    if (!platform::ReadFontFileInfo(path, info, why)) {
        EchoDebugMessage("ERROR: CFontManager: font file %s refused: %s", path, why.c_str());
        return false;
    }
    std::string name = info.family;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // Looks for a free name. With "Demo" held by another file, the first pass changes the name
        // to "Demo_1", and if that is held too, the second changes it to "Demo_2". The suffix is
        // put on the family name each time, not on the last attempt. The search also ends when a
        // name is found to belong to this very path; paths are compared as plain strings.
        for (int32_t counter = 1;; ++counter) {
            const auto found = m_FontFiles.find(name);
            if (found == m_FontFiles.end()) {
                break;
            }
            if (found->second == path) {
                outFamily = name;
                return true;
            }
            name = info.family + "_" + std::to_string(counter);
        }
    }
    // A renamed family is the file's alias, so a face made by that name is
    // this file's and not its namesake's.
    if (platform::AddFontResource(path, nullptr, &why, name != info.family ? name : std::string()) == 0) {
        EchoDebugMessage("ERROR: CFontManager: font file %s not registered: %s", path, why.c_str());
        return false;
    }
    // The name is entered after the platform accepted the file, so a refused file leaves no entry
    // behind for GetFontFilePath or the destructor.
    std::lock_guard<std::mutex> hold(m_Lock);
    m_FontFiles[name] = path;
    outFamily = name;
    return true;
}

bool CFontManager::RegisterFontFileAs(const char* path, const std::string& family)
{
    if (path == nullptr || path[0] == 0 || family.empty()) {
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // The name is the caller's choice, so a clash is not solved with a numbered suffix as in
        // RegisterFontFile: the call succeeds if the name already stands for this path and fails
        // if it stands for another.
        const auto found = m_FontFiles.find(family);
        if (found != m_FontFiles.end()) {
            return found->second == path;
        }
    }
    std::string why;
    if (platform::AddFontResource(path, nullptr, &why, family) == 0) {
        EchoDebugMessage("ERROR: CFontManager: font file %s not registered as %s: %s", path, family.c_str(),
                         why.c_str());
        return false;
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    m_FontFiles[family] = path;
    return true;
}

int32_t CFontManager::RegisterFontFolder(const char* folder, const char* mask)
{
    std::vector<platform::SFileSearchEntry> entries;
    if (folder == nullptr || mask == nullptr || !platform::FindFilesInFolder(folder, mask, entries)) {
        return 0;
    }
    int32_t registered = 0;
    for (const platform::SFileSearchEntry& entry : entries) {
        // The test for a leading dot also drops the "." and ".." entries of a folder listing.
        if (entry.isDirectory || entry.name.empty() || entry.name[0] == '.') {
            continue;
        }
        std::string family;
        const std::string path = (std::filesystem::path(folder) / entry.name).string();
        // A refused file does not stop the rest. A file registered earlier counts as well, since
        // RegisterFontFile returns true for it.
        if (RegisterFontFile(path.c_str(), family)) {
            ++registered;
        }
    }
    return registered;
}

std::string CFontManager::GetFontFilePath(const std::string& family) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const auto found = m_FontFiles.find(family);
    return found != m_FontFiles.end() ? found->second : std::string();
}

CFontWrapper* CFontManager::FindFont(const std::string& key) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const auto found = m_Fonts.find(key);
    // A font whose task has not finished is treated like a missing one, so no caller measures or
    // draws with a half-made wrapper.
    if (found == m_Fonts.end() || !found->second->IsReady()) {
        return nullptr;
    }
    // The reference is added while the lock is still held; otherwise the destructor could release
    // the map's reference between the lookup and this line.
    found->second->AddRef();
    return found->second;
}

size_t CFontManager::GetFontCount() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Fonts.size();
}

HRESULT CFontManager::DrawText(const std::string& key, const char* text, const GFXRect& rect, uint32_t format,
                               uint32_t colour, IGFXSprite* sprite, int32_t shadowOffset, bool outline,
                               uint32_t shadowColour, int32_t shadowShiftX, bool underline, int32_t underlineOffset)
{
    const SmartPtr<CFontWrapper> font = HoldFont(*this, key);
    if (!font || text == nullptr) {
        return E_INVALIDARG;
    }
    const int32_t d = shadowOffset;
    const int32_t s = shadowShiftX;
    // The shadow goes first so that the text lies over it. With an offset of 0 there is none,
    // whatever outline says.
    if (d != 0) {
        if (outline) {
            // With d = 1 and s = 0 the copies lie at (0, -1), (-1, 0), (1, 0) and (0, 1), which
            // surrounds the text by one pixel.
            const int32_t moves[4][2] = {{s, -d}, {s - d, 0}, {s + d, 0}, {s, d}};
            for (const auto& move : moves) {
                font->DrawText(sprite, text, -1, Moved(rect, move[0], move[1]), format, shadowColour);
            }
        } else {
            font->DrawText(sprite, text, -1, Moved(rect, s + d, d), format, shadowColour);
        }
    }
    const GFXRect textRect = Moved(rect, s, 0);
    const int32_t result = font->DrawText(sprite, text, -1, textRect, format, colour);
    if (underline) {
        // One underscore is made for each character, not each byte, so a two-byte "é" gets one.
        // The row is as wide as that many underscores, which need not equal the width of the text.
        const std::string line(platform::CountUtf8(text, std::strlen(text)), '_');
        GFXRect lineRect = textRect;
        lineRect.bottom += underlineOffset;
        font->DrawText(sprite, line.c_str(), -1, lineRect, format | platform::DT_BOTTOM, colour);
    }
    return result;
}

HRESULT CFontManager::DrawTextFitted(const std::string& key, const char* text, const GFXRect& rect, uint32_t format,
                                     uint32_t colour, IGFXSprite* sprite, int32_t shadowOffset, bool outline,
                                     uint32_t shadowColour, bool underline, int32_t underlineOffset)
{
    const SmartPtr<CFontWrapper> font = HoldFont(*this, key);
    if (!font || text == nullptr) {
        return E_FAIL;
    }
    // Measuring overwrites the rectangle it is given, so it works on a copy; rect is still needed
    // for the limits and for the drawing.
    GFXRect measured = rect;
    const int32_t measuredHeight =
        font->CalcTextRect(text, measured, format | platform::DT_CALCRECT | platform::DT_NOCLIP, -1);
    const GFXFontDesc desc = font->GetDesc();
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    // Some overhang is tolerated before anything is cut: one font width across and one font height
    // down. With a width of 100 and a font width of 6, a text measured at 106 is drawn whole and
    // one of 107 is cut. The height needs its absolute value because fonts added by points have a
    // negative one.
    const bool tooWide = measured.right - measured.left > width + int32_t(desc.Width);
    const bool tooTall = measuredHeight > height + std::abs(desc.Height);
    if (!tooWide && !tooTall) {
        return DrawText(key, text, rect, format, colour, sprite, shadowOffset, outline, shadowColour, 0, underline,
                        underlineOffset);
    }
    const int32_t lineHeight = std::max(1, font->GetLineHeight());
    // At least one line is assumed, even in a rectangle lower than a line. A height of 50 with
    // lines of 16 gives 3.
    const int32_t lines = std::max(1, height / lineHeight);
    const int32_t ellipsisWidth = font->GetCodePointWidth(ELLIPSIS);
    const std::vector<uint32_t> codePoints = DecodeText(text);
    std::string fitted;
    int32_t line = 0;
    int32_t lineWidth = 0;
    size_t lineSpace = std::string::npos;   // byte of the last space on the line in fitted
    int32_t widthAfterSpace = 0;
    for (size_t index = 0; index < codePoints.size(); ++index) {
        const uint32_t code = codePoints[index];
        if (code == '\r' || code == '\n') {
            // In a "\r\n" pair the "\r" is skipped and the "\n" makes the break, so the pair
            // counts once.
            if (code == '\r' && index + 1 < codePoints.size() && codePoints[index + 1] == '\n') {
                continue;
            }
            if (lines - line < 2) {
                fitted += ' ';
                lineWidth += font->GetCharWidth(' ');
            } else {
                fitted += '\n';
                ++line;
                lineWidth = 0;
                lineSpace = std::string::npos;
            }
            continue;
        }
        const int32_t codeWidth = font->GetCodePointWidth(code);
        // The last line reserves room for the ellipsis. With a width of 100 and an ellipsis of 10,
        // a line of 84 refuses a character of 7, because 91 is more than 90, and the text ends
        // there.
        if (line == lines - 1) {
            if (lineWidth + codeWidth > width - ellipsisWidth) {
                break;
            }
        } else if (lineWidth + codeWidth > width) {
            // Drawn without word break: an earlier line that overflows is
            // broken here, at its last space when it has one, so the cut and
            // the ellipsis still land on the last line.
            ++line;
            if (lineSpace != std::string::npos) {
                // What follows the space is already in fitted and becomes the start of the new
                // line, so that line begins with its width. With characters of 10 and a width of
                // 45, "ab c" measures 40 and "d" no longer fits: the text becomes "ab\nc" with a
                // line width of 10.
                fitted[lineSpace] = '\n';
                lineWidth = widthAfterSpace;
            } else {
                fitted += '\n';
                lineWidth = 0;
            }
            lineSpace = std::string::npos;
            // The character has not been added yet, so the loop's increment is undone and it is
            // tried again on the new line. At index 0 the unsigned value wraps and the increment
            // brings it back to 0. A character wider than the rectangle uses up lines this way
            // until the test for the last line ends the loop.
            --index;
            continue;
        }
        if (code == ' ') {
            // Taken before the space is appended, so it is the byte where the space will stand and
            // where a newline can replace it.
            lineSpace = fitted.size();
            widthAfterSpace = 0;
        } else {
            widthAfterSpace += codeWidth;
        }
        platform::AppendUtf8(fitted, code);
        lineWidth += codeWidth;
    }
    platform::AppendUtf8(fitted, ELLIPSIS);
    // The breaks are now in the text, so word breaking is switched off and cannot add more. The
    // cut text is drawn from the left, and clipping applies again.
    const uint32_t cutFormat =
        format & ~(platform::DT_CENTER | platform::DT_RIGHT | platform::DT_WORDBREAK | platform::DT_NOCLIP);
    return DrawText(key, fitted.c_str(), rect, cutFormat, colour, sprite, shadowOffset, outline, shadowColour, 0,
                    underline, underlineOffset);
}

HRESULT CFontManager::CalcTextRect(const std::string& key, const char* text, GFXRect& rect, uint32_t format,
                                   bool countTrailingSpaces, int32_t* outTrailingWidth)
{
    const SmartPtr<CFontWrapper> font = HoldFont(*this, key);
    if (!font) {
        return E_INVALIDARG;
    }
    const int32_t height = font->CalcTextRect(text, rect, format | platform::DT_CALCRECT, -1);
    if (countTrailingSpaces && text != nullptr) {
        const size_t bytes = std::strlen(text);
        size_t spaces = 0;
        // Comparing bytes is enough here: in UTF-8 a space is one byte, and that value does not
        // occur inside a longer character.
        while (spaces < bytes && text[bytes - 1 - spaces] == ' ') {
            ++spaces;
        }
        if (spaces > 0) {
            // outTrailingWidth is written just when there are trailing spaces; otherwise it keeps
            // the caller's value, so the caller should set it beforehand. Three spaces of 5 make
            // 15, which centred text splits into 7 on the left and 8 on the right.
            const int32_t trailing = int32_t(spaces) * font->GetCharWidth(' ');
            if (outTrailingWidth != nullptr) {
                *outTrailingWidth = trailing;
            }
            if ((format & platform::DT_CENTER) != 0) {
                rect.left -= trailing / 2;
                rect.right += trailing - trailing / 2;
            } else if ((format & platform::DT_RIGHT) != 0) {
                rect.left -= trailing;
            } else {
                rect.right += trailing;
            }
        }
    }
    return height != 0 ? S_OK : E_FAIL;
}

int32_t CFontManager::CalcTextRectNoVCenter(const std::string& key, const char* text, GFXRect& rect,
                                            uint32_t format)
{
    const SmartPtr<CFontWrapper> font = HoldFont(*this, key);
    if (!font) {
        // As a signed number this error is negative, which lets a caller tell it from a height.
        return E_INVALIDARG;
    }
    return font->CalcTextRect(text, rect, (format & ~platform::DT_VCENTER) | platform::DT_CALCRECT, -1);
}

int32_t CFontManager::MeasureText(const std::string& key, const char* text)
{
    const SmartPtr<CFontWrapper> font = HoldFont(*this, key);
    return font ? font->MeasureText(text) : 0;
}

int32_t CFontManager::MeasureLongestWord(const std::string& key, const char* text, int32_t& outTotalWidth)
{
    outTotalWidth = 0;
    const SmartPtr<CFontWrapper> font = HoldFont(*this, key);
    if (!font) {
        return 0;
    }
    int32_t widest = 0;
    int32_t word = 0;
    // With characters of 10, "ab cde" gives "ab " = 30 and "cde" = 30, a total of 60 and a result
    // of 30 + 2 * 10 = 50. A null text has no characters and gives the width of two spaces.
    for (uint32_t code : DecodeText(text)) {
        const int32_t codeWidth = font->GetCodePointWidth(code);
        outTotalWidth += codeWidth;
        word += codeWidth;
        if (IsWordEnd(code)) {
            widest = std::max(widest, word);
            word = 0;
        }
    }
    // The last word usually has no white space after it to end it, so it is compared here.
    widest = std::max(widest, word);
    return widest + 2 * font->GetCharWidth(' ');
}

HRESULT CFontManager::FitTextToWidth(const std::string& key, const char* text, int32_t width, std::string& outText)
{
    const SmartPtr<CFontWrapper> font = HoldFont(*this, key);
    return font ? font->WrapToWidth(text, width, outText) : E_FAIL;
}

int32_t CFontManager::CountCharsThatFit(const std::string& key, const char* text, bool fromEnd, int32_t start,
                                        const GFXRect* rect, int32_t* outStart)
{
    if (rect == nullptr || rect->right - rect->left <= 0) {
        return -1;
    }
    const SmartPtr<CFontWrapper> font = HoldFont(*this, key);
    if (!font) {
        return -1;
    }
    const int32_t lineHeight = std::max(1, font->GetLineHeight());
    const int32_t lines = std::max(1, (rect->bottom - rect->top) / lineHeight);
    // The lines are treated as one long strip, without regard to where words would break. A
    // rectangle of 100 by 40 with lines of 16 has 2 lines and a budget of 200. The product is
    // formed in 64 bits so that it cannot overflow.
    const int64_t budget = int64_t(rect->right - rect->left) * lines;
    // Counted in characters (code points); start, outStart and the result
    // are byte offsets of the UTF-8 text, on character boundaries.
    std::vector<uint32_t> codePoints;
    std::vector<int32_t> offsets;
    const size_t bytes = text != nullptr ? std::strlen(text) : 0;
    for (size_t index = 0; index < bytes;) {
        offsets.push_back(int32_t(index));
        codePoints.push_back(platform::DecodeUtf8(text, bytes, index));
    }
    // One more offset than there are characters, so that the end of the text can be looked up like
    // any other position.
    offsets.push_back(int32_t(bytes));
    const int32_t length = int32_t(codePoints.size());
    int32_t first = 0;
    // A start inside a multi-byte character moves up to the next boundary, and one beyond the text
    // ends at length.
    while (first < length && offsets[size_t(first)] < start) {
        ++first;
    }
    const auto widthAt = [&](int32_t index) { return int64_t(font->GetCodePointWidth(codePoints[size_t(index)])); };
    // The characters from `from` whose summed width reaches the budget (the
    // one that reaches it counted); the index after the last one taken.
    const auto countForward = [&](int32_t from, int64_t& used) {
        int32_t index = from;
        while (index < length) {
            used += widthAt(index);
            ++index;
            // Tested after the width is added, so the character that crosses the budget is still
            // counted here, while the backward loops below take a character only if it fits whole.
            if (used >= budget) {
                break;
            }
        }
        return index;
    };
    const auto span = [&](int32_t from, int32_t to) { return offsets[size_t(to)] - offsets[size_t(from)]; };
    int64_t used = 0;
    if (!fromEnd) {
        if (outStart != nullptr) {
            *outStart = 0;
        }
        return span(first, countForward(first, used));
    }
    // Starts at the caller's position and fills backward if the text ends too soon. With ten
    // one-byte characters of 10, a budget of 50 and start 8, characters 8 and 9 use 20, then 7, 6
    // and 5 come in: outStart is 5 and the result is 5.
    if (first < length) {
        const int32_t last = countForward(first, used);
        int32_t begin = first;
        if (last >= length && used < budget) {
            // Room left at the end: earlier characters come in, whole ones only.
            while (begin > 0 && used + widthAt(begin - 1) <= budget) {
                used += widthAt(begin - 1);
                --begin;
            }
        }
        if (outStart != nullptr) {
            *outStart = offsets[size_t(begin)];
        }
        return span(begin, last);
    }
    // The start lies at or past the end, so the walk goes back from the last character. An empty
    // text also comes here and gives 0 for both values.
    int32_t begin = length;
    while (begin > 0 && used + widthAt(begin - 1) <= budget) {
        used += widthAt(begin - 1);
        --begin;
    }
    if (outStart != nullptr) {
        *outStart = offsets[size_t(begin)];
    }
    return int32_t(bytes);
}

int32_t CFontManager::CharIndexAtPoint(const std::string& key, const char* text, GFXRect& rect, int32_t x,
                                       int32_t y, uint32_t format)
{
    const SmartPtr<CFontWrapper> font = HoldFont(*this, key);
    if (!font || text == nullptr) {
        return 0;
    }
    const int32_t length = int32_t(std::strlen(text));
    // Replaces rect with the laid-out text's rectangle, which the tests below rely on. Trailing
    // spaces are counted so that a point over them still lies inside.
    CalcTextRect(key, text, rect, format, true, nullptr);
    if (x < rect.left || y < rect.top) {
        return 0;
    }
    if (x > rect.right || y > rect.bottom) {
        return length;
    }
    const int32_t lineHeight = std::max(1, font->GetLineHeight());
    const int32_t wanted = (y - rect.top) / lineHeight;
    const int32_t width = std::max(1, rect.right - rect.left);
    int32_t line = 0;
    int32_t running = 0;
    for (size_t index = 0; index < size_t(length);) {
        // DecodeUtf8 moves index on, so the byte where this character begins is kept for the
        // result.
        const size_t at = index;
        const uint32_t code = platform::DecodeUtf8(text, size_t(length), index);
        if (code == '\n') {
            ++line;
            running = 0;
            continue;
        }
        running += font->GetCodePointWidth(code);
        // Lines are wrapped here character by character: the one that passes the width opens the
        // next line, and its own width is where that line starts.
        if (running > width) {
            ++line;
            running = font->GetCodePointWidth(code);
        }
        // The first character whose right edge reaches x is the hit. With characters of 10 and x
        // at 25 from the left, the sums 10, 20 and 30 pick the third.
        if (line == wanted && rect.left + running >= x) {
            return int32_t(at);
        }
        // The wanted line ended before reaching x, so the character that opens the following line
        // is given.
        if (line > wanted) {
            return int32_t(at);
        }
    }
    return length;
}

void CFontManager::TellFontObjects(HRESULT (IGFXFont::*event)())
{
    // The fonts are taken under the lock, told outside it: a font object
    // may take its own lock while it drops or remakes its glyph pages.
    std::vector<SmartPtr<CFontWrapper>> fonts;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        for (auto& entry : m_Fonts) {
            fonts.emplace_back(entry.second);
        }
    }
    for (const SmartPtr<CFontWrapper>& font : fonts) {
        SmartPtr<IGFXFont> object;
        // Takes over the reference that comes with the object. A wrapper that has no font object
        // yet gives null and is passed over.
        object.Attach(font->GetFontObject());
        if (object) {
            (object.Get()->*event)();
        }
    }
}

void CFontManager::OnLostDevice()
{
    TellFontObjects(&IGFXFont::OnLostDevice);
}

void CFontManager::OnResetDevice()
{
    TellFontObjects(&IGFXFont::OnResetDevice);
}
