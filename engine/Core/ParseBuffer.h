#pragma once

#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

// The engine's small text scanner: a buffer of text with a read position and
// a current line, over which the readers of string tables, the command line,
// layout files and effect scripts walk. It also evaluates the coordinate
// expressions of layouts. Owned text comes from the pool "Parse".
//
// Every read stops at the text's length and at a zero byte, so a caller's
// buffer attached without a terminating zero is never read past its end.
// "Blank" means a space or a tab.
//
// Threads: one reader at a time; the pool guards itself.
class ParseBuffer
{
public:
    static constexpr uint32_t FLAG_ATTACHED = 1;          // the bytes are the caller's
    static constexpr uint32_t INITIAL_SIZE = 128;
    static constexpr int32_t LINE_END_UNKNOWN = -1;
    // Larger buffers are refused so that every index fits the line end's
    // signed 32 bits.
    static constexpr uint32_t MAX_BUFFER_SIZE = 0x7FFFFFFE;

    // Owns a zeroed block of INITIAL_SIZE + 1 bytes.
    ParseBuffer();
    ~ParseBuffer();

    ParseBuffer(const ParseBuffer&) = delete;
    ParseBuffer& operator=(const ParseBuffer&) = delete;

    // --- the buffer ----------------------------------------------------------
    // Attached buffers are left alone (S_OK). A buffer smaller than size is
    // replaced by a block of size + 1 bytes; then the whole buffer is zeroed
    // and the length, position, line start and line end are reset. E_FAIL
    // (logged) leaves the buffer as it was.
    HRESULT SetBufferSize(uint32_t size);
    // Copies size bytes of text into an owned buffer; size 0 means the text
    // and its terminating zero, and the length then counts that zero. A
    // null text gives an empty text. E_FAIL when memory ran out; the buffer
    // is then empty.
    HRESULT SetText(const char* text, uint32_t size = 0);
    // The same for raw bytes; size counts exactly the bytes.
    HRESULT SetData(const void* bytes, uint32_t size);
    // Uses the caller's bytes in place, never freed or resized here; the
    // caller keeps them alive while attached. Null bytes, or a size above
    // MAX_BUFFER_SIZE, leave an empty buffer that owns nothing.
    void AttachBuffer(char* bytes, uint32_t size);
    void FreeBuffer();
    void ClearText();
    // The text from start up to (not including) end, stopping at a zero
    // byte. A start at or beyond the buffer size reads from 0; an end of 0
    // or at or beyond the buffer size means the buffer size minus 1.
    void CopyRange(std::string& result, uint32_t start, uint32_t end) const;
    // Writes exactly width bytes at offset: the text's bytes, then blanks.
    // Nothing for a null text; what does not fit in the buffer is cut off.
    void PadText(const char* text, uint32_t offset, uint32_t width);

    // --- rewriting -----------------------------------------------------------
    // Removes every blank; the position goes back to the line start mark.
    void RemoveBlanks();
    void RemoveLineBreaks();
    // Each tab becomes width blanks (0 removes tabs); the text is then set
    // anew, so the position returns to 0. E_FAIL when memory ran out.
    HRESULT ExpandTabs(uint32_t width);

    // --- position and lines --------------------------------------------------
    // At a zero byte or at the length.
    bool IsAtEnd() const;
    // The same, or at the line end when one is known.
    bool IsAtLineEnd() const;
    // The line end becomes the first carriage return, line feed or zero
    // byte at or after the position, or the length.
    void SkipToLineEnd();
    uint32_t GetLineLength();
    // The line end becomes the first "//", line break or zero byte; a ':'
    // directly followed by "//" is passed over, so addresses keep their
    // slashes.
    void CutLineAtComment();
    // Moves the line end back over blanks, never before the position.
    void TrimLineEnd();
    // The line end is found again from the position, which then moves to it.
    void MoveToLineEnd();
    // Past the line end and every line break after it; the new line's end
    // is found and the line start mark set to the position.
    void NextLine();
    void SkipBlanks();
    // Over a word and the blanks after it, stopping at the line end.
    void SkipWord();
    // Moves to the next occurrence of c at or after the position, stopping
    // at the line end unless unbounded, never past the text. S_OK when the
    // position rests on c; else E_FAIL.
    HRESULT SkipTo(char c, bool unbounded);
    // Looks from the position back to the line start mark. S_OK with the
    // position on c; E_FAIL with the position unchanged.
    HRESULT FindBackward(char c);
    // Skips delimiters, then reads up to the next delimiter (the position
    // rests on it) or the end of the text. The token's first byte, not
    // zero-terminated: its length goes to length and its index to start
    // (either may be null). Null, with 0 and -1, for null delimiters or when
    // no token is left.
    const char* ReadToken(const char* delimiters, uint32_t* length, int32_t* start);

    // Evaluates the integer expression in the buffer, after the first "="
    // of the line when there is one. Operators apply strictly left to right
    // without precedence (2+3*4 is 20): the layouts rely on it. Parentheses
    // group; an unmatched ")" is ignored and an unclosed "(" is closed at
    // the end, each with a "WARNING: " line. "/" and "%" both divide in
    // floating point; a division by zero gives 0 with a "WARNING: " line.
    // Removes the blanks of the text and resets the position first. 0 for
    // an expression without a value. divisionByZero (may be null) tells
    // whether a division by zero was met.
    float EvaluateExpression(bool* divisionByZero = nullptr);

    // Never null; the bytes from the position are not zero-terminated in an
    // attached buffer.
    const char* GetText() const;
    const char* GetCurrent() const;
    uint32_t GetLength() const { return m_Length; }
    uint32_t GetBufferSize() const { return m_BufferSize; }
    uint32_t GetPosition() const { return m_Position; }
    // Clamped to the length.
    void SetPosition(uint32_t position);
    int32_t GetLineEnd() const { return m_LineEnd; }
    uint32_t GetLineStart() const { return m_LineStart; }
    bool IsAttached() const { return (m_Flags & FLAG_ATTACHED) != 0; }

private:
    char ByteAt(uint32_t index) const { return index < m_Length ? m_Buffer[index] : '\0'; }
    uint32_t TextEnd() const;
    void ResetPositions();
    void LogExpressionWarning(const char* what) const;

    uint32_t m_Flags = 0;
    char* m_Buffer = nullptr;
    uint32_t m_Length = 0;                   // never above m_BufferSize
    uint32_t m_BufferSize = 0;               // bytes allocated or attached
    uint32_t m_Position = 0;
    int32_t m_LineEnd = LINE_END_UNKNOWN;
    uint32_t m_LineStart = 0;
};
