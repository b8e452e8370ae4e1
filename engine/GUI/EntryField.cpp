/*
 * Implements a text input window that keeps UTF-8 text in its own buffer and counts its limit and
 * caret in characters, not bytes. Window messages enter through a static callback, which turns
 * keys into edits and clicks into caret moves. New text goes through StoreText, which cuts it to
 * the limit, refills the buffer and hands a copy to the base window; m_TextChanged then makes the
 * next UpdateNodeTree refresh the node. What the node shows is a separate string built from the
 * buffer, with stars, caret and clipping applied, and a highlight quad is drawn with it while the
 * whole text is selected.
 */
#include "engine/GUI/EntryField.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/MemManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/TextureTileVertex.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
// Key codes start just past 255, so they share one message parameter with Latin-1 characters
// without clashing.
constexpr uint32_t FIELD_KEY_ESCAPE = 256;
constexpr uint32_t FIELD_KEY_BACKSPACE = 257;
constexpr uint32_t FIELD_KEY_TAB = 258;
constexpr uint32_t FIELD_KEY_PAUSE = 260;
constexpr uint32_t FIELD_KEY_PAGE_UP = 261;
constexpr uint32_t FIELD_KEY_PAGE_DOWN = 262;
constexpr uint32_t FIELD_KEY_END = 263;
constexpr uint32_t FIELD_KEY_HOME = 264;
constexpr uint32_t FIELD_KEY_LEFT = 265;
constexpr uint32_t FIELD_KEY_UP = 266;
constexpr uint32_t FIELD_KEY_RIGHT = 267;
constexpr uint32_t FIELD_KEY_DOWN = 268;
constexpr uint32_t FIELD_KEY_INSERT = 269;
constexpr uint32_t FIELD_KEY_DELETE = 270;
constexpr uint32_t FIELD_KEY_ENTER = 271;
// Lies above the key codes, so masking it off gives the plain key back: 0x4000 | 264 becomes 264,
// Home.
constexpr uint32_t FIELD_CONTROL_BIT = 0x4000;

// UTF-8 needs at most four bytes for a character.
constexpr size_t FIELD_BYTES_PER_CHARACTER = 4;
// Also the index count: four indices drawn as two triangles, so the corner order in
// UpdateHighlight matters.
constexpr uint32_t FIELD_HIGHLIGHT_VERTICES = 4;
constexpr uint32_t FIELD_HIGHLIGHT_BYTES = FIELD_HIGHLIGHT_VERTICES * TEXTURE_TILE_VERTEX_BYTES;

// Bytes after the first of a character have the form 10xxxxxx. In "é" (C3 A9), C3 masks to C0 and
// starts a character, while A9 masks to 80 and continues it.
bool IsUtf8ContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Counts the bytes that start a character, so "aéb" has four bytes but gives 3. The text isn't
// validated.
int32_t CountUtf8Characters(const std::string& text)
{
    int32_t count = 0;
    for (char c : text) {
        if (!IsUtf8ContinuationByte(c)) {
            ++count;
        }
    }
    return count;
}

// The byte offset of a character index; the text's size past its end.
size_t Utf8ByteOffsetOf(const std::string& text, int32_t characterIndex)
{
    // In "aéb" the indices 0, 1, 2 and 3 give the offsets 0, 1, 3 and 4. A negative index never
    // matches and gives the text's size, so callers clamp first.
    int32_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsUtf8ContinuationByte(text[i])) {
            if (seen == characterIndex) {
                return i;
            }
            ++seen;
        }
    }
    return text.size();
}

// The first count characters of the text.
std::string FirstUtf8Characters(const std::string& text, int32_t count)
{
    // Without the clamp a negative count would return the whole text instead of none of it.
    return text.substr(0, Utf8ByteOffsetOf(text, std::max(count, 0)));
}

// Expects a code of at most 255, which needs one or two bytes. For 0xE9, the top bits give 0xC0 |
// 3 = 0xC3 and the low six bits give 0x80 | 0x29 = 0xA9.
std::string EncodeLatin1AsUtf8(uint32_t code)
{
    std::string out;
    if (code < 0x80u) {
        out.push_back(char(code));
    } else {
        out.push_back(char(0xC0u | (code >> 6)));
        out.push_back(char(0x80u | (code & 0x3Fu)));
    }
    return out;
}

// Latin-1 without its two control ranges; the same on every locale.
bool IsPrintableLatin1(uint32_t code)
{
    return code >= 32 && code <= 255 && code != 127 && !(code >= 128 && code < 160);
}

// Null when there is no draw manager, so callers check the result before measuring text.
CFontManager* GetEntryFonts()
{
    CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
}

// By the window's serial: two fields alive with one 16-bit id would share
// the buffers and draw each other's highlight.
std::string EntryFieldHighlightName(uint32_t serial)
{
    // The longest name takes 10 letters, 10 digits, 3 more characters and the terminator, 24 bytes
    // in all.
    char name[48];
    std::snprintf(name, sizeof(name), "EntryField%" PRIu32 "_HL", serial);
    return name;
}
} // namespace

EntryField::EntryField(MWin* parent, MemManager* pool, uint16_t controlId) : MWin(parent), m_Pool(pool)
{
    SetName("Entry Field");
    SetMessageCallback(&EntryField::EntryFieldCallback);
    SetId(controlId);
    // The limit is set before the buffer because the capacity is derived from it.
    m_MaxLength = DEFAULT_MAX_LENGTH;
    AllocateBuffer(m_MaxLength);
    CResourceManager* resources = CResourceManager::GetGlobal();
    // Without a resource manager the field still takes text; it just has no highlight buffers, and
    // later code tests for that.
    if (resources == nullptr) {
        return;
    }
    const std::string name = EntryFieldHighlightName(GetSerial());
    m_HighlightVertices = resources->GetVertexBuffer(name.c_str(), FIELD_HIGHLIGHT_BYTES, 0, 0, true, true);
    m_HighlightIndices = resources->GetIndexBuffer(name.c_str(), FIELD_HIGHLIGHT_VERTICES * sizeof(uint16_t), false, 0, 0,
                                                   true, true);
    CDrawManager* drawManager = GetDrawManager();
    // The indices are uploaded once, here, as they don't depend on the field's position or colour.
    // The vertices do, and are sent by UpdateHighlight.
    if (m_HighlightIndices != nullptr && drawManager != nullptr) {
        SmartPtr<CUpdateIndexBufferTask> task(
            new CUpdateIndexBufferTask(m_HighlightIndices, FIELD_HIGHLIGHT_VERTICES, false, 0));
        drawManager->AddTask(task.Get());
    }
}

// Gives back the text buffer and the references to the highlight buffers obtained in the
// constructor.
EntryField::~EntryField()
{
    FreeBuffer();
    if (m_HighlightVertices != nullptr) {
        m_HighlightVertices->Release();
    }
    if (m_HighlightIndices != nullptr) {
        m_HighlightIndices->Release();
    }
}

void EntryField::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    if (m_TextChanged) {
        SetNodeDirty();
    }
    MWin::UpdateNodeTree(parentNode, force);
    // The flag is dropped only once the base has left the node clean. If the node is still dirty,
    // the change stays pending and is tried again on the next pass.
    if (!IsNodeDirty()) {
        m_TextChanged = false;
    }
}

// Moves the layout rectangle without resizing it: with a shadow of 1 and an x offset of 4, left
// and right both grow by 5. The vertical shift is skipped for vertically centred text. The result
// is a reference to a member that the next call overwrites.
const platform::RECT& EntryField::CalcDrawRect()
{
    platform::RECT rect = GetLayoutRect();
    const int32_t shadow = GetTextShadowOffset();
    const int32_t dx = shadow + m_OffsetX;
    rect.left += dx;
    rect.right += dx;
    if ((uint32_t(GetTextFormatFlags()) & PushButton::FORMAT_VCENTRE) == 0) {
        const int32_t dy = shadow + m_OffsetY;
        rect.top += dy;
        rect.bottom += dy;
    }
    m_FieldDrawRect = rect;
    return m_FieldDrawRect;
}

const platform::RECT& EntryField::GetDrawRect()
{
    // Always fresh: the field moves with its screen.
    return CalcDrawRect();
}

// Replaces the whole text and puts the caret at the start, so callers that want another caret
// position save it before and restore it after. A growing field enlarges its buffer first; a fixed
// one cuts the text. It sends no MSG_TEXT_CHANGED and leaves m_SelectAll alone.
void EntryField::SetText(const char* text)
{
    if (text == nullptr || *text == '\0') {
        MWin::SetText(nullptr);
        m_Cursor = 0;
        if (m_Buffer != nullptr) {
            std::memset(m_Buffer, 0, m_BufferBytes);
        }
        m_TextChanged = true;
        return;
    }
    // Setting the same text again changes nothing, so the caret stays where it is.
    if (m_Buffer != nullptr && std::strcmp(m_Buffer, text) == 0) {
        return;
    }
    // Copied before any FreeBuffer, since the argument may point into the buffer itself.
    const std::string wanted = text;
    const int32_t length = CountUtf8Characters(wanted);
    if (!m_FixedLength && length >= m_MaxLength && m_MaxLength < MAX_LENGTH_LIMIT) {
        int32_t grown = std::max(m_MaxLength, 0);
        // Grows until there is room for at least one more character than the text has, unless the
        // upper limit stops it. If the step were 8, a limit of 10 and a text of 20 would go to 18
        // and then 26.
        while (grown <= length && grown < MAX_LENGTH_LIMIT) {
            grown += GROW_STEP;
        }
        grown = std::min(grown, MAX_LENGTH_LIMIT);
        FreeBuffer();
        // On failure m_MaxLength keeps its old value and the field has no buffer; the next SetText
        // tries to allocate again.
        if (!AllocateBuffer(grown)) {
            return;
        }
        m_MaxLength = grown;
    }
    if (m_Buffer == nullptr && !AllocateBuffer(m_MaxLength)) {
        return;
    }
    StoreText(FirstUtf8Characters(wanted, m_MaxLength));
    m_TextChanged = true;
    m_Cursor = 0;
    OnStateChanged();
}

void EntryField::SetTextOffset(int16_t x, int16_t y)
{
    m_OffsetX = x;
    m_OffsetY = y;
}

// Reallocates for the new limit and restores the text. The old text is copied first, because
// GetBuffer points into the block that FreeBuffer releases.
void EntryField::SetMaxLength(int32_t length)
{
    const std::string kept = GetBuffer();
    if (length > MAX_LENGTH_LIMIT) {
        EchoDebugMessage("WARNING: EntryField: '%s' maximum length %d cut to %d", GetName().c_str(), length,
                         MAX_LENGTH_LIMIT);
        length = MAX_LENGTH_LIMIT;
    }
    m_MaxLength = std::max(length, 0);
    FreeBuffer();
    if (!AllocateBuffer(m_MaxLength)) {
        return;
    }
    // A shorter limit cuts the text and keeps the caret inside it: a caret
    // past the end would have edits write beyond what the buffer holds.
    StoreText(FirstUtf8Characters(kept, m_MaxLength));
    m_Cursor = std::min(m_Cursor, GetCharacterCount());
    m_TextChanged = true;
}

// Raises a fixed field's limit to about the number of characters its width holds; it never lowers
// it. The average of a wide glyph, a narrow one and a space stands for a typical character: widths
// of 12, 4 and 5 give 7, so a field 100 wide takes 14.
void EntryField::FitMaxLengthToWidth()
{
    if (!m_FixedLength) {
        return;
    }
    CFontManager* fonts = GetEntryFonts();
    if (fonts == nullptr) {
        return;
    }
    const std::string key = GetFontName();
    const int32_t average =
        (fonts->MeasureText(key, "W") + fonts->MeasureText(key, ".") + fonts->MeasureText(key, " ")) / 3;
    if (average <= 0) {
        return;
    }
    const int32_t fits = int32_t(GetWidth()) / average;
    if (fits > m_MaxLength) {
        SetMaxLength(fits);
    }
}

void EntryField::SetTextString(const std::string& text)
{
    SetText(text.c_str());
}

// Inserts at the caret and leaves the caret after the new text: "xy" put into "ab" at 1 gives
// "axyb" with the caret at 3. Unlike SetText, it notifies the owner.
void EntryField::InsertText(const char* text, bool takeFocus)
{
    std::string value = GetBuffer();
    const std::string inserted = text != nullptr ? text : "";
    // Saved because SetText moves the caret to 0.
    const int32_t cursor = m_Cursor;
    value.insert(Utf8ByteOffsetOf(value, cursor), inserted);
    SetText(value.c_str());
    const int32_t length = GetCharacterCount();
    // The text may have been cut to the limit, so the caret is held to what was really stored.
    m_Cursor = length == 0 ? 0 : std::min(cursor + CountUtf8Characters(inserted), length);
    SetNodeDirty();
    Notify(MSG_TEXT_CHANGED);
    if (takeFocus) {
        MWin::SetKeyboardFocus(this);
    }
}

// Affects only what is displayed; the buffer keeps the real text. The node's text must be rebuilt
// to switch between letters and stars.
void EntryField::SetPrivate(bool on)
{
    on ? SetFlags(FLAG_PRIVATE) : ClearFlags(FLAG_PRIVATE);
    m_TextChanged = true;
    OnStateChanged();
}

void EntryField::SetReadOnly(bool on)
{
    on ? SetFlags(FLAG_READ_ONLY) : ClearFlags(FLAG_READ_ONLY);
    // The caret isn't drawn in a read-only field, so the displayed string changes too.
    m_TextChanged = true;
    OnStateChanged();
}

// Filters typed characters only; text already in the field, or set by SetText or InsertText, isn't
// checked.
void EntryField::SetIntegerOnly(bool on)
{
    on ? SetFlags(FLAG_INTEGER_ONLY) : ClearFlags(FLAG_INTEGER_ONLY);
    OnStateChanged();
}

void EntryField::SetDecimalOnly(bool on)
{
    on ? SetFlags(FLAG_DECIMAL_ONLY) : ClearFlags(FLAG_DECIMAL_ONLY);
    OnStateChanged();
}

// Null or an empty list turns the filter off. The list is matched as UTF-8, the form IsRefused
// encodes the typed character in.
void EntryField::SetRefusedCharacters(const char* characters)
{
    m_Refused = characters != nullptr ? characters : "";
    m_RefusedActive = !m_Refused.empty();
}

// Also drops a current selection. With m_SelectAll false UpdateHighlight uploads nothing; it is
// m_TextChanged that gets the quad taken off the node.
void EntryField::SetSelectAllOnDoubleClick(bool on)
{
    m_SelectAllOnDoubleClick = on;
    m_SelectAll = false;
    m_TextChanged = true;
    UpdateHighlight();
}

void EntryField::SetCursor(int32_t cursor)
{
    m_Cursor = std::clamp(cursor, 0, GetCharacterCount());
    // The caret is a character in the displayed string, so moving it means rebuilding that string.
    m_TextChanged = true;
}

// Never null. The pointer is good only until the buffer is freed, which SetText and SetMaxLength
// can do.
const char* EntryField::GetBuffer() const
{
    return m_Buffer != nullptr ? m_Buffer : "";
}

int32_t EntryField::GetCharacterCount() const
{
    return CountUtf8Characters(GetBuffer());
}

// Builds the string to draw without touching the stored text: stars replace a private text, a "|"
// is put in at the caret, and the result is cut to the limit or the width.
std::string EntryField::BuildDisplayText()
{
    const std::string value = GetBuffer();
    const int32_t length = CountUtf8Characters(value);
    std::string display = IsPrivate() ? std::string(size_t(length), '*') : value;
    const bool caret = (GetFlags() & FLAG_FOCUSED) != 0 && !IsReadOnly();
    const int32_t cursor = std::clamp(m_Cursor, 0, length);
    if (caret) {
        display.insert(Utf8ByteOffsetOf(display, cursor), "|");
    }
    if (display.empty()) {
        return display;
    }
    const int32_t shown = CountUtf8Characters(display);
    if (m_FixedLength) {
        int32_t keep = std::min(m_MaxLength, shown);
        // The caret takes a place of its own. With a limit of 5 and "hello" full, the display has
        // 6 characters, and without the extra one the last letter would vanish.
        if (caret && shown == m_MaxLength + 1) {
            ++keep;
        }
        return FirstUtf8Characters(display, keep);
    }
    // A growing field shows the run around the caret that fits its width.
    CFontManager* fonts = GetEntryFonts();
    const platform::RECT& draw = GetDrawRect();
    const int32_t width = draw.right - draw.left;
    const std::string key = GetFontName();
    if (fonts == nullptr || width <= 0 || fonts->MeasureText(key, display.c_str()) <= width) {
        return display;
    }
    // Starts just past the caret mark and widens to the left first, then to the right with the
    // room left over. If four equal characters fit, "abc|def" shows "abc|" and "a|bcdef" shows
    // "a|bc".
    const int32_t anchor = std::min(cursor + (caret ? 1 : 0), shown);
    int32_t first = anchor;
    int32_t last = anchor;   // exclusive
    const auto fits = [&](int32_t from, int32_t to) {
        const size_t begin = Utf8ByteOffsetOf(display, from);
        const std::string run = display.substr(begin, Utf8ByteOffsetOf(display, to) - begin);
        return fonts->MeasureText(key, run.c_str()) <= width;
    };
    while (first > 0 && fits(first - 1, last)) {
        --first;
    }
    while (last < shown && fits(first, last + 1)) {
        ++last;
    }
    const size_t begin = Utf8ByteOffsetOf(display, first);
    return display.substr(begin, Utf8ByteOffsetOf(display, last) - begin);
}

// Uploads the quad for the current rectangle and colour. It does nothing without a selection, as
// SetNodeTextProperties then detaches the buffers anyway.
void EntryField::UpdateHighlight()
{
    if (m_HighlightVertices == nullptr || !m_SelectAll) {
        return;
    }
    uint32_t colour = GetHighlightColor();
    // A colour with no alpha would be invisible, so it gets about half: 0x00336699 becomes
    // 0x80336699, an alpha of 128 / 255.
    if ((colour >> 24) == 0) {
        colour |= 0x80000000u;
    }
    const float a = float((colour >> 24) & 0xFFu) / 255.0f;
    const float r = float((colour >> 16) & 0xFFu) / 255.0f;
    const float g = float((colour >> 8) & 0xFFu) / 255.0f;
    const float b = float(colour & 0xFFu) / 255.0f;
    const platform::RECT& draw = GetDrawRect();
    const float left = float(draw.left) - 0.5f;
    const float top = float(draw.top) - 0.5f;
    const float right = float(draw.right) - 0.5f;
    const float bottom = float(draw.bottom) - 0.5f;
    TextureTileVertex quad[FIELD_HIGHLIGHT_VERTICES];
    // Corners run left-bottom, left-top, right-bottom, right-top, so each run of three in a row
    // forms one of the two triangles.
    SetTextureTileVertex(quad[0], left, bottom, 0.0f, 1.0f, r, g, b, a, 0.0f, 1.0f);
    SetTextureTileVertex(quad[1], left, top, 0.0f, 1.0f, r, g, b, a, 0.0f, 0.0f);
    SetTextureTileVertex(quad[2], right, bottom, 0.0f, 1.0f, r, g, b, a, 1.0f, 1.0f);
    SetTextureTileVertex(quad[3], right, top, 0.0f, 1.0f, r, g, b, a, 1.0f, 0.0f);
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    SmartPtr<CUpdateVertexBufferTask> task(new CUpdateVertexBufferTask(quad, FIELD_HIGHLIGHT_BYTES, nullptr,
                                                                       FIELD_HIGHLIGHT_VERTICES, m_HighlightVertices, 0, 0));
    drawManager->AddTask(task.Get());
}

// Applies one key to the text or caret. Every path returns 1, which makes the callback mark the
// node dirty.
int EntryField::HandleKey(uint32_t key)
{
    if (IsReadOnly()) {
        return 1;
    }
    std::string value = GetBuffer();
    const int32_t length = CountUtf8Characters(value);
    // The text may have become shorter since the caret was last set, and the edits below count
    // from it.
    m_Cursor = std::clamp(m_Cursor, 0, length);
    switch (key) {
    case FIELD_KEY_ESCAPE:
        return 1;
    case FIELD_KEY_BACKSPACE:
        if (m_SelectAll) {
            // The local copy still holds the old text but isn't stored in this branch; FinishEdit
            // stores the emptied buffer again and ends the selection.
            SetText(nullptr);
        } else if (m_Cursor > 0) {
            // Erases a whole character, however many bytes it has: in "aéb" with the caret at 2,
            // bytes 1 and 2 go and the caret moves to 1.
            const size_t from = Utf8ByteOffsetOf(value, m_Cursor - 1);
            value.erase(from, Utf8ByteOffsetOf(value, m_Cursor) - from);
            StoreText(value);
            --m_Cursor;
        }
        UpdateHighlight();
        return FinishEdit();
    case FIELD_KEY_TAB:
        // Only tells the owner; the focus isn't moved here.
        Notify(MSG_TAB);
        return 1;
    case FIELD_KEY_END:
    case FIELD_KEY_HOME:
        m_Cursor = key == FIELD_KEY_END ? length : 0;
        m_SelectAll = false;
        m_TextChanged = true;
        UpdateHighlight();
        return 1;
    case FIELD_KEY_LEFT:
        if (m_Cursor > 0) {
            --m_Cursor;
        }
        m_SelectAll = false;
        m_TextChanged = true;
        UpdateHighlight();
        return 1;
    case FIELD_KEY_RIGHT:
        if (m_Cursor < m_MaxLength && m_Cursor < length) {
            ++m_Cursor;
        }
        m_SelectAll = false;
        m_TextChanged = true;
        UpdateHighlight();
        return 1;
    case FIELD_KEY_INSERT:
        m_InsertMode = !m_InsertMode;
        return 1;
    case FIELD_KEY_DELETE:
        m_TextChanged = true;
        if (m_SelectAll) {
            SetText(nullptr);
        } else if (m_Cursor < m_MaxLength && m_Cursor < length) {
            // Removes the character after the caret, which therefore stays where it is.
            const size_t from = Utf8ByteOffsetOf(value, m_Cursor);
            value.erase(from, Utf8ByteOffsetOf(value, m_Cursor + 1) - from);
            StoreText(value);
        }
        UpdateHighlight();
        return FinishEdit();
    case FIELD_KEY_ENTER:
        // The owner is told before the field gives up the keyboard focus.
        Notify(MSG_ENTER);
        MWin::ClearKeyboardFocus();
        return 1;
    default:
        return TypeCharacter(key);
    }
}

// The cast relies on this callback being installed on EntryField windows only, as the constructor
// does. A result of 0 leaves the message unhandled, and 1 marks it as handled.
intptr_t EntryField::EntryFieldCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    EntryField* field = static_cast<EntryField*>(window);
    if (field == nullptr) {
        return 0;
    }
    // A disabled field swallows its messages rather than leaving them unhandled.
    if (field->IsDisabled()) {
        return 1;
    }
    const uint32_t code = GetMWinCode(message);
    // Depends on the numeric order of the message codes: a code handled in the switch must lie
    // between these two to reach its case.
    if (code < MWIN_MOUSE_ENTER || code > MWIN_KEY_DOWN) {
        return 0;
    }
    switch (code) {
    case MWIN_MOUSE_ENTER:
    case MWIN_MOUSE_LEAVE:
    case MWIN_KEY_UP:
        return 1;
    case MWIN_LEFT_DOWN: {
        MWin::SetKeyboardFocus(field);
        field->OnStateChanged();
        int32_t x = GetGuiPointX(data);
        int32_t y = GetGuiPointY(data);
        // The click arrives in window coordinates, while the rectangle used for the hit test is on
        // screen.
        field->LocalToScreen(x, y);
        if (CFontManager* fonts = GetEntryFonts()) {
            // The characters as shown: a private field's stars are as wide
            // as each other, not as the hidden letters.
            const std::string value = field->GetBuffer();
            const std::string shown =
                field->IsPrivate() ? std::string(size_t(CountUtf8Characters(value)), '*') : value;
            const platform::RECT& draw = field->GetDrawRect();
            GFXRect rect{draw.left, draw.top, draw.right, draw.bottom};
            const int32_t byteIndex = fonts->CharIndexAtPoint(field->GetFontName(), shown.c_str(), rect, x, y,
                                                              uint32_t(field->GetTextFormatFlags()));
            // The font manager answers in bytes and the caret counts characters, so the characters
            // before the hit are counted: byte 3 in "aéb" gives caret 2. The clamp keeps a result
            // outside the string from breaking the cut.
            field->SetCursor(CountUtf8Characters(shown.substr(0, size_t(std::clamp<int32_t>(byteIndex, 0,
                                                                                          int32_t(shown.size()))))));
        }
        field->SetNodeDirty();
        field->UpdateHighlight();
        return 1;
    }
    case MWIN_LEFT_CLICK:
        field->SetNodeDirty();
        field->UpdateHighlight();
        return 1;
    case MWIN_LEFT_DOUBLE_CLICK:
        field->SetNodeDirty();
        if (field->m_SelectAllOnDoubleClick) {
            field->m_SelectAll = true;
            field->m_TextChanged = true;
        }
        field->UpdateHighlight();
        return 1;
    case MWIN_CHAR: {
        // Control combinations are left unhandled, so they aren't typed as text.
        if (((param | data) & FIELD_CONTROL_BIT) != 0) {
            return 0;
        }
        const uint32_t key = uint32_t(param & 0xFFFFu);
        if (key >= FIELD_KEY_ESCAPE && key <= FIELD_KEY_ENTER) {
            const bool passed = key == 259 || key == FIELD_KEY_PAUSE || key == FIELD_KEY_PAGE_UP || key == FIELD_KEY_PAGE_DOWN ||
                                key == FIELD_KEY_UP || key == FIELD_KEY_DOWN;
            // The editing keys act on the key-down message; handling them here as well would apply
            // each press twice. The codes let through end in TypeCharacter, which rejects anything
            // above 255.
            if (!passed) {
                return 1;
            }
        }
        if (field->HandleKey(key) == 1) {
            field->SetNodeDirty();
            field->OnStateChanged();
        }
        return 1;
    }
    case MWIN_KEY_DOWN: {
        // With the control bit removed, Control plus an editing key works like the key alone.
        const uint32_t key = uint32_t(param & 0xFFFFu) & ~FIELD_CONTROL_BIT;
        switch (key) {
        case FIELD_KEY_BACKSPACE:
        case FIELD_KEY_TAB:
        case FIELD_KEY_END:
        case FIELD_KEY_HOME:
        case FIELD_KEY_LEFT:
        case FIELD_KEY_RIGHT:
        case FIELD_KEY_INSERT:
        case FIELD_KEY_DELETE:
        case FIELD_KEY_ENTER:
            if (field->HandleKey(key) == 1) {
                field->SetNodeDirty();
                field->OnStateChanged();
            }
            return 1;
        default:
            return 1;
        }
    }
    case MWIN_FOCUS_GAINED:
    case MWIN_FOCUS_LOST:
        // The caret shows only with the focus, so gaining or losing it changes the displayed
        // string.
        field->m_TextChanged = true;
        return NotifyParent(field, message, param, data);
    default:
        return 0;
    }
}

CMWinNode* EntryField::MakeNode()
{
    return new (std::nothrow) CEntryFieldNode();
}

void EntryField::SetNodeTextProperties(CMWinNode* node)
{
    MWin::SetNodeTextProperties(node);
    // Comes after the base call so that the display string is the one that remains, not the plain
    // text StoreText gave the base window.
    node->SetText(BuildDisplayText());
    CEntryFieldNode* fieldNode = dynamic_cast<CEntryFieldNode*>(node);
    CMWinNode* highlight = fieldNode != nullptr ? fieldNode->GetHighlightNode() : nullptr;
    if (highlight == nullptr) {
        return;
    }
    if (m_SelectAll && m_HighlightVertices != nullptr && m_HighlightIndices != nullptr) {
        highlight->SetBuffers(m_HighlightVertices, m_HighlightIndices);
        highlight->SetPrimitiveCount(2);
    } else {
        // Detaching the buffers and drawing no primitives hides the quad once the selection ends.
        highlight->SetBuffers(nullptr, nullptr);
        highlight->SetPrimitiveCount(0);
    }
    const GFXRect screen{GetScreenRect().left, GetScreenRect().top, GetScreenRect().right, GetScreenRect().bottom};
    highlight->SetScreenRect(&screen);
}

// Overwrites m_Buffer without freeing it, so a held buffer must go through FreeBuffer first. On
// failure the field has no buffer and a size of 0.
bool EntryField::AllocateBuffer(int32_t maxLength)
{
    m_Buffer = nullptr;
    m_BufferBytes = 0;
    // Room for the widest characters plus a terminator: a limit of 10 takes 41 bytes, and a limit
    // of 0 still takes one.
    const size_t bytes = size_t(std::max(maxLength, 0)) * FIELD_BYTES_PER_CHARACTER + 1;
    void* block = nullptr;
    if (m_Pool != nullptr) {
        if (FAILED(m_Pool->Allocate(&block, bytes, __FILE__, __LINE__)) || block == nullptr) {
            EchoDebugMessage("ERROR: EntryField: no buffer of %zu bytes for '%s'", bytes, GetName().c_str());
            return false;
        }
    } else {
        block = new (std::nothrow) char[bytes];
        if (block == nullptr) {
            return false;
        }
    }
    m_Buffer = static_cast<char*>(block);
    m_BufferBytes = bytes;
    std::memset(m_Buffer, 0, m_BufferBytes);
    return true;
}

void EntryField::FreeBuffer()
{
    if (m_Buffer == nullptr) {
        return;
    }
    // The block goes back to where it came from, so m_Pool must not change while a buffer is held.
    if (m_Pool != nullptr) {
        void* block = m_Buffer;
        m_Pool->Free(&block);
    } else {
        delete[] m_Buffer;
    }
    m_Buffer = nullptr;
    m_BufferBytes = 0;
}

// Cuts the text to m_MaxLength and copies it to the buffer and the base window. Caret,
// m_TextChanged and notification are left to the caller.
void EntryField::StoreText(const std::string& text)
{
    if (m_Buffer == nullptr) {
        MWin::SetText(nullptr);
        return;
    }
    // Zeroing everything first, and copying at most one byte less than the capacity, keeps the
    // text terminated.
    std::memset(m_Buffer, 0, m_BufferBytes);
    const std::string kept = FirstUtf8Characters(text, m_MaxLength);
    // The capacity holds m_MaxLength characters of any width.
    std::memcpy(m_Buffer, kept.data(), std::min(kept.size(), m_BufferBytes - 1));
    MWin::SetText(m_Buffer[0] != '\0' ? m_Buffer : nullptr);
}

// The common end of a key edit: ends the selection, marks the text changed and notifies the owner.
int EntryField::FinishEdit()
{
    m_SelectAll = false;
    // The argument becomes a temporary string before StoreText clears the buffer it was read from.
    StoreText(GetBuffer());
    m_TextChanged = true;
    SetNodeDirty();
    Notify(MSG_TEXT_CHANGED);
    return 1;
}

// Inserts, overtypes or appends one character, or replaces the selected text with it. Refused or
// unprintable characters change nothing, and the owner isn't notified.
int EntryField::TypeCharacter(uint32_t character)
{
    if (!IsPrintableLatin1(character)) {
        DebugMessage("Tried to enter unprintable character: %u", character);
        return 1;
    }
    if (IsRefused(character)) {
        return 1;
    }
    const std::string typed = EncodeLatin1AsUtf8(character);
    if (m_SelectAll) {
        SetText(typed.c_str());
        // Set after SetText, which puts the caret at 0, so that typing goes on behind the new
        // character.
        m_Cursor = 1;
        m_SelectAll = false;
        UpdateHighlight();
        SetNodeDirty();
        // The text was replaced: the owner hears of it as of any edit.
        Notify(MSG_TEXT_CHANGED);
        return 1;
    }
    std::string value = GetBuffer();
    const int32_t length = CountUtf8Characters(value);
    // A full fixed field takes no more typing, not even in overtype mode.
    if (m_FixedLength && length >= m_MaxLength) {
        return 1;
    }
    // An earlier allocation may have failed, so typing tries again, with the default limit if
    // there is none.
    if (m_Buffer == nullptr) {
        if (m_MaxLength == 0) {
            m_MaxLength = DEFAULT_MAX_LENGTH;
        }
        if (!AllocateBuffer(m_MaxLength)) {
            return 1;
        }
        MWin::SetText(nullptr);
        value.clear();
    }
    // The caret stands at the end of a full buffer. SetText enlarges it but resets the caret,
    // hence the saved value.
    if (m_Cursor >= m_MaxLength) {
        if (m_FixedLength || m_MaxLength >= MAX_LENGTH_LIMIT) {
            return 1;
        }
        // A growing field appends and grows; the owner hears of it as of
        // every other edit.
        const int32_t cursor = m_Cursor;
        value += typed;
        SetText(value.c_str());
        m_Cursor = cursor + 1;
        return FinishEdit();
    }
    // An offset into the local copy, so it stays valid when SetMaxLength replaces the buffer
    // below.
    const size_t at = Utf8ByteOffsetOf(value, m_Cursor);
    if (m_InsertMode) {
        if (!m_FixedLength && length >= m_MaxLength) {
            if (m_MaxLength >= MAX_LENGTH_LIMIT) {
                return 1;
            }
            // A full growing buffer grows rather than losing its last character.
            const int32_t cursor = m_Cursor;
            SetMaxLength(m_MaxLength + GROW_STEP);
            m_Cursor = cursor;
        }
        value.insert(at, typed);
    } else if (at < value.size()) {
        // Swaps the whole character at the caret, whatever its width: typing x at 1 in "aéb"
        // replaces two bytes and gives "axb".
        value.replace(at, Utf8ByteOffsetOf(value, m_Cursor + 1) - at, typed);
    } else {
        value += typed;
    }
    StoreText(value);
    if (m_Cursor < m_MaxLength) {
        ++m_Cursor;
    }
    SetNodeDirty();
    return FinishEdit();
}

// Judges the character and the caret position, not the text that would result. A minus passes the
// number filters only at the very start. With both number filters on, the integer one decides, so
// "." is refused.
bool EntryField::IsRefused(uint32_t character) const
{
    const std::string typed = EncodeLatin1AsUtf8(character);
    if (m_RefusedActive && m_Refused.find(typed) != std::string::npos) {
        return true;
    }
    const bool digit = character >= '0' && character <= '9';
    const bool leadingMinus = character == '-' && m_Cursor == 0;
    if ((GetFlags() & FLAG_INTEGER_ONLY) != 0 && !digit && !leadingMinus) {
        return true;
    }
    if ((GetFlags() & FLAG_DECIMAL_ONLY) != 0 && !digit && character != '.' && !leadingMinus) {
        return true;
    }
    return false;
}

void EntryField::Notify(uint32_t code)
{
    NotifyOwner(this, MakeMWinMessage(code, GetId()), 0, 0);
}

CEntryFieldNode::CEntryFieldNode() = default;

// Balances the AddRef made in GetHighlightNode.
CEntryFieldNode::~CEntryFieldNode()
{
    if (m_Highlight != nullptr) {
        m_Highlight->Release();
    }
}

HRESULT CEntryFieldNode::Render(IRenderContext* context)
{
    const HRESULT hr = CMWinNode::Render(context);
    // The base queues the text, and with it the highlight, only with a sprite.
    if (!GetDrawnState().textSprite && m_Highlight != nullptr) {
        m_Highlight->Render(context);
    }
    return hr;
}

HRESULT CEntryFieldNode::QueueText()
{
    // Queued ahead of the text so that the text is drawn over the highlight.
    if (m_Highlight != nullptr) {
        m_Highlight->Render(nullptr);
    }
    return CMWinNode::QueueText();
}

// This node holds the highlight itself, so it passes the hand-over on, as it does the swap-in
// below, to keep both nodes in step.
void CEntryFieldNode::OnDrawTreeHandedOver()
{
    CMWinNode::OnDrawTreeHandedOver();
    if (m_Highlight != nullptr) {
        m_Highlight->OnDrawTreeHandedOver();
    }
}

void CEntryFieldNode::OnDrawTreeSwappedIn()
{
    CMWinNode::OnDrawTreeSwappedIn();
    if (m_Highlight != nullptr) {
        m_Highlight->OnDrawTreeSwappedIn();
    }
}

// Creates the highlight node on first use and holds one reference to it. Returns null if the
// allocation fails, and the next call tries again.
CMWinNode* CEntryFieldNode::GetHighlightNode()
{
    if (m_Highlight == nullptr) {
        m_Highlight = new (std::nothrow) CMWinNode();
        if (m_Highlight != nullptr) {
            m_Highlight->AddRef();
            m_Highlight->SetName("EntryFieldHighlight");
        }
    }
    return m_Highlight;
}
