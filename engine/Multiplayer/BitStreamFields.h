#pragma once

#include <cstdint>
#include <string>

class CBitStream;

// The text and byte-block fields of the game's messages on a bit stream.
// A text is uint32 byte length N, uint32 character count C (equal to N for
// every text written here), then N bytes, no terminator; a block is uint32
// length N, then N bytes. Multi-byte values most significant byte first.
//
// Reads check every length against the bytes left in the stream before
// allocating anything; a refused field leaves the read position where the
// field began.

// With length 0 and a text given, the length is the text's up to its
// terminator. A null text writes an empty field.
void WriteText(CBitStream& stream, const char* text, uint32_t length);
void WriteText(CBitStream& stream, const std::string& text);

// The buffer form: 1 with *textOut a new[] buffer the caller frees with
// delete[], holding the N bytes and a terminator (or, when the field holds
// UTF-16 characters, N = 2C, their UTF-8 form); *characterCountOut is C.
// 0 with *textOut null for an empty text (C = 0), a field longer than the
// stream, or counts that fit neither form.
int ReadText(CBitStream& stream, char** textOut, uint32_t* characterCountOut);
// The string form: textOut is emptied, then receives the text; returns
// whether it is non-empty.
int ReadText(CBitStream& stream, std::string& textOut);

// A null pointer or length 0 writes a single uint32 0.
void WriteBlob(CBitStream& stream, const uint8_t* bytes, uint32_t length);
// 1 with *lengthOut = N and *bytesOut a new[] buffer of N + 1 bytes (the
// last 0) the caller frees with delete[], null for N = 0; 0 when the
// length cannot be read or N is longer than the stream (*bytesOut null,
// *lengthOut 0).
int ReadBlob(CBitStream& stream, uint8_t** bytesOut, uint32_t* lengthOut);

// Reads ahead without consuming: the read position at construction comes
// back at destruction when the caller's flag is non-zero then (the flag is
// cleared). A caller that decides to keep what it read clears the flag.
class CBitStreamPeekHelper
{
public:
    // stream and peekFlag are borrowed and must outlive the helper; a null
    // flag never restores.
    CBitStreamPeekHelper(CBitStream& stream, int* peekFlag);
    virtual ~CBitStreamPeekHelper();
    CBitStreamPeekHelper(const CBitStreamPeekHelper&) = delete;
    CBitStreamPeekHelper& operator=(const CBitStreamPeekHelper&) = delete;

private:
    uint32_t m_SavedReadOffset;
    CBitStream& m_Stream;
    int* m_PeekFlag;
};
