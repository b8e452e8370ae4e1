#pragma once

#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinNode.h"

#include <cstdint>
#include <string>

class CIndexBufferWrapper;
class CVertexBufferWrapper;
class MemManager;

// The one-line text entry of a layout. It owns a zero-terminated buffer
// from its pool, a caret (shown while it has the keyboard focus), an insert
// or overwrite mode, a select-all state drawn as a highlight quad under the
// text, and the filters of its flag bits (read-only, private, integer or
// decimal only) and of a list of refused characters. It tells its owner
// 0x802D when the text changed by typing, 0x802C on Enter and 0x8055 on Tab.
//
// Text is UTF-8. The maximum length, the caret and every edit count whole
// characters; the buffer holds up to four bytes for each of them. Typed
// characters arrive as Latin-1 codes (0..255) and are stored as UTF-8.
//
// A fixed-length field (the factory makes every one so) never holds more
// than its maximum; a growing one raises its maximum in steps of 40.
//
// Threads: main thread.
class EntryField : public MWin
{
public:
    static constexpr uint32_t FLAG_PRIVATE = 0x20000;
    static constexpr uint32_t FLAG_READ_ONLY = 0x40000;
    static constexpr uint32_t FLAG_INTEGER_ONLY = 0x80000;
    static constexpr uint32_t FLAG_DECIMAL_ONLY = 0x400000;

    static constexpr uint32_t MSG_ENTER = 0x802C;
    static constexpr uint32_t MSG_TEXT_CHANGED = 0x802D;
    static constexpr uint32_t MSG_TAB = 0x8055;

    // The maximum a field gets when a character is typed into one without
    // buffer and with a maximum of 0.
    static constexpr int32_t DEFAULT_MAX_LENGTH = 39;
    // A growing field raises its maximum by this many characters at a time.
    static constexpr int32_t GROW_STEP = 40;
    // No field holds more: a layout's maximum beyond it is cut (with a
    // warning), and a growing field stops growing there.
    static constexpr int32_t MAX_LENGTH_LIMIT = 65536;

    // The pool is borrowed: it lives for the run.
    EntryField(MWin* parent, MemManager* pool, uint16_t controlId);
    ~EntryField() override;

    // Also dirty when the text changed since the last walk.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
    // The screen rectangle moved by the shadow offset and the field's text
    // offsets (the vertical one only without vertical centring).
    const platform::RECT& CalcDrawRect() override;
    const platform::RECT& GetDrawRect() override;
    // Null or "" empties the field. The same text again changes nothing;
    // another text puts the caret at 0. At most the maximum characters are
    // kept by a fixed field; a growing one grows to take the whole text.
    void SetText(const char* text) override;
    // The field's own offsets, used by CalcDrawRect.
    void SetTextOffset(int16_t x, int16_t y) override;

    // A new zeroed buffer for length characters; the text it held is kept
    // as far as it fits and the caret is kept within it. A negative length
    // is taken as 0, one above MAX_LENGTH_LIMIT as the limit.
    void SetMaxLength(int32_t length);
    int32_t GetMaxLength() const { return m_MaxLength; }
    // Fixed fields only: raises the maximum to the number of average
    // characters ("W", "." and " ") of the window's font that fit its width.
    void FitMaxLengthToWidth();
    void SetTextString(const std::string& text);
    // Inserts at the caret, moves the caret past the insertion, tells the
    // owner 0x802D and, with takeFocus, takes the keyboard focus.
    void InsertText(const char* text, bool takeFocus);

    void SetPrivate(bool on);
    void SetReadOnly(bool on);
    void SetIntegerOnly(bool on);
    void SetDecimalOnly(bool on);
    bool IsPrivate() const { return (GetFlags() & FLAG_PRIVATE) != 0; }
    bool IsReadOnly() const { return (GetFlags() & FLAG_READ_ONLY) != 0; }
    // The characters (UTF-8) a typed character is refused for; null or ""
    // switches the check off.
    void SetRefusedCharacters(const char* characters);
    void SetSelectAllOnDoubleClick(bool on);
    void SetFixedLength(bool fixed) { m_FixedLength = fixed; }
    bool IsFixedLength() const { return m_FixedLength; }
    void SetInsertMode(bool insert) { m_InsertMode = insert; }
    bool IsInsertMode() const { return m_InsertMode; }
    bool IsSelectAll() const { return m_SelectAll; }
    // In characters, 0 .. the text's length.
    int32_t GetCursor() const { return m_Cursor; }
    // Clamped to the text.
    void SetCursor(int32_t cursor);

    // The field's value: the buffer itself ("" before there is one).
    const char* GetBuffer() const;
    // The number of characters of the value.
    int32_t GetCharacterCount() const;
    // What the field shows: stars for a private field, the caret "|" while
    // focused and editable, cut to what fits.
    std::string BuildDisplayText();

    // Queues the select-all quad into the highlight buffer (only while
    // select-all is on).
    void UpdateHighlight();
    // Edits by one key (the shell's codes) or one Latin-1 character; 1.
    int HandleKey(uint32_t key);

    CVertexBufferWrapper* GetHighlightVertexBuffer() const { return m_HighlightVertices; }

    static intptr_t EntryFieldCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

protected:
    CMWinNode* MakeNode() override;
    // The display text, the highlight quad (two triangles while select-all
    // is on) and the draw properties.
    void SetNodeTextProperties(CMWinNode* node) override;

private:
    // Allocates capacity for maxLength characters; false (buffer null) when
    // the pool refuses.
    bool AllocateBuffer(int32_t maxLength);
    void FreeBuffer();
    // Replaces the buffer's contents (cut to the capacity on a character
    // boundary) and the window text.
    void StoreText(const std::string& text);
    // The common end of a typed edit: select-all off, dirty, 0x802D.
    int FinishEdit();
    int TypeCharacter(uint32_t character);
    bool IsRefused(uint32_t character) const;
    void Notify(uint32_t code);

    MemManager* m_Pool;                // borrowed: lives for the run
    char* m_Buffer = nullptr;          // from m_Pool; m_BufferBytes long
    size_t m_BufferBytes = 0;
    int32_t m_MaxLength = 0;           // in characters
    int32_t m_Cursor = 0;              // in characters
    bool m_SelectAll = false;
    bool m_InsertMode = true;
    bool m_FixedLength = false;
    std::string m_Refused;
    bool m_RefusedActive = false;
    bool m_SelectAllOnDoubleClick = true;
    int16_t m_OffsetX = 0;
    int16_t m_OffsetY = 0;
    bool m_TextChanged = true;
    platform::RECT m_FieldDrawRect;
    CVertexBufferWrapper* m_HighlightVertices = nullptr;   // one reference
    CIndexBufferWrapper* m_HighlightIndices = nullptr;     // one reference
};

// An entry field's node: the select-all quad of its highlight child lies
// under the text.
class CEntryFieldNode : public CMWinNode
{
public:
    CEntryFieldNode();
    ~CEntryFieldNode() override;

    // A field without text sprite still draws its highlight.
    HRESULT Render(IRenderContext* context) override;
    // Draws the highlight child, then queues the text.
    HRESULT QueueText() override;
    void OnDrawTreeHandedOver() override;
    void OnDrawTreeSwappedIn() override;

    // Made on first use; borrowed.
    CMWinNode* GetHighlightNode();

private:
    CMWinNode* m_Highlight = nullptr;   // one reference
};
