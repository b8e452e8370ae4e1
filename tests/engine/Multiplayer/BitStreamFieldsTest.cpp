/*
 * Checks the byte layout of texts and blobs in a bit stream, and how reading treats fields whose
 * counts do not fit. An accepted field moves the read offset past itself, while a refused one
 * leaves the offset where it was. Buffers handed out by the reading calls belong to the caller,
 * who frees them with delete[]. The last test covers a scope helper that can put the read offset
 * back.
 */
#include "engine/Multiplayer/BitStreamFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/BitStream.h"

namespace
{

std::vector<uint8_t> Bytes(const CBitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// The counts are written as given, unchecked against the bytes, so a test can build fields that
// contradict themselves.
CBitStream TextField(uint32_t byteLength, uint32_t characterCount, const std::vector<uint8_t>& bytes)
{
    CBitStream stream;
    stream.Write(byteLength);
    stream.Write(characterCount);
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    return stream;
}

} // namespace

TEST(BitStreamFields, TextsAreTwoCountsThenTheBytes)
{
    CBitStream stream;
    WriteText(stream, "abc", 0);
    WriteText(stream, std::string("de"));
    WriteText(stream, "", 0);
    // A null text is written as an empty one, two zero counts, even with a length of 5.
    WriteText(stream, nullptr, 5);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0, 0, 0, 3, 0, 0, 0, 3, 'a', 'b', 'c', 0, 0, 0, 2, 0, 0, 0, 2, 'd',
                                                   'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    char* text = nullptr;
    uint32_t count = 99;
    ASSERT_EQ(ReadText(stream, &text, &count), 1);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(count, 3u);
    delete[] text;
    std::string second;
    EXPECT_EQ(ReadText(stream, second), 1);
    EXPECT_EQ(second, "de");
    // An empty text: 0 from the buffer form, an empty string from the other.
    EXPECT_EQ(ReadText(stream, &text, &count), 0);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(count, 0u);
    second = "old";
    EXPECT_EQ(ReadText(stream, second), 0);
    EXPECT_EQ(second, "");
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
}

TEST(BitStreamFields, WideTextsAreReadOnlyWhenTheyTakeTwoBytesACharacter)
{
    // "hé€" as UTF-16 (little-endian units), then a pair for U+1F600.
    const std::vector<uint8_t> wide = {'h', 0, 0xE9, 0, 0xAC, 0x20};
    // 6 bytes for 3 characters is two bytes each, which marks the text as UTF-16. It comes back as
    // 1 + 2 + 3 bytes of UTF-8, while count stays at 3.
    CBitStream stream = TextField(6, 3, wide);
    char* text = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(ReadText(stream, &text, &count), 1);
    EXPECT_STREQ(text, "h\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(count, 3u);
    delete[] text;

    // The units 0xD83D and 0xDE00 form one surrogate pair, so they become a single four-byte UTF-8
    // sequence.
    CBitStream pair = TextField(4, 2, {0x3D, 0xD8, 0x00, 0xDE});
    std::string converted;
    EXPECT_EQ(ReadText(pair, converted), 1);
    EXPECT_EQ(converted, "\xF0\x9F\x98\x80");

    struct SCase
    {
        const char* name;
        CBitStream field;
    };
    CBitStream cutShort;
    cutShort.Write(uint32_t(3));
    // Two cases aim at 32-bit wrapping: 0x80000001 doubled gives 2, which would match the byte
    // length, and 0xFFFFFFFF + 1 gives 0.
    const SCase refused[] = {
        {"counts fit neither form", TextField(5, 3, {1, 2, 3, 4, 5})},
        {"wide count wraps", TextField(2, 0x80000001u, {1, 2})},
        {"longer than the stream", TextField(10, 10, {'a', 'b'})},
        {"length would wrap N + 1", TextField(0xFFFFFFFFu, 0xFFFFFFFFu, {'a'})},
        {"counts cut short", cutShort},
    };
    for (const SCase& test : refused) {
        SCOPED_TRACE(test.name);
        CBitStream field = test.field;
        // Starting from values other than null and 0 shows that a refusal resets both outputs; the
        // pointer is not followed.
        text = reinterpret_cast<char*>(1);
        count = 7;
        EXPECT_EQ(ReadText(field, &text, &count), 0);
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(field.GetReadOffset(), 0u);
        std::string kept = "x";
        EXPECT_EQ(ReadText(field, kept), 0);
        EXPECT_EQ(kept, "");
    }
}

TEST(BitStreamFields, BlobsCarryTheirLengthAndComeBackTerminated)
{
    CBitStream stream;
    // The zero in the middle shows that the length, not a terminator, decides where a blob ends.
    const uint8_t bytes[3] = {9, 0, 7};
    WriteBlob(stream, bytes, 3);
    WriteBlob(stream, nullptr, 12);
    WriteBlob(stream, bytes, 0);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0, 0, 0, 3, 9, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0}));

    uint8_t* blob = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(ReadBlob(stream, &blob, &length), 1);
    ASSERT_EQ(length, 3u);
    EXPECT_EQ(blob[0], 9);
    EXPECT_EQ(blob[2], 7);
    EXPECT_EQ(blob[3], 0);
    delete[] blob;
    // Unlike an empty text, an empty blob returns 1, with a null pointer. The 0 further down comes
    // from a stream that has run out.
    ASSERT_EQ(ReadBlob(stream, &blob, &length), 1);
    EXPECT_EQ(blob, nullptr);
    EXPECT_EQ(length, 0u);
    ASSERT_EQ(ReadBlob(stream, &blob, &length), 1);
    EXPECT_EQ(ReadBlob(stream, &blob, &length), 0);

    CBitStream hostile;
    hostile.Write(uint32_t(0xFFFFFFFFu));
    hostile.Write(uint8_t(1));
    length = 5;
    EXPECT_EQ(ReadBlob(hostile, &blob, &length), 0);
    EXPECT_EQ(blob, nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(hostile.GetReadOffset(), 0u);
}

TEST(BitStreamFields, PeekHelperRestoresOnlyWhileTheFlagIsSet)
{
    CBitStream stream;
    stream.Write(uint32_t(1));
    stream.Write(uint32_t(2));
    uint32_t value = 0;
    int peek = 1;
    {
        CBitStreamPeekHelper helper(stream, &peek);
        stream.Read(value);
    }
    EXPECT_EQ(stream.GetReadOffset(), 0u);
    EXPECT_EQ(peek, 0);
    {
        // The flag is declared before the helper so that it still exists when the helper's
        // destructor looks at it. Setting it to 0 lets the 32 bits stay consumed.
        int keep = 1;
        CBitStreamPeekHelper helper(stream, &keep);
        stream.Read(value);
        keep = 0;
    }
    EXPECT_EQ(stream.GetReadOffset(), 32u);
    {
        // Without a flag nothing is restored, so the read goes on to the second value.
        CBitStreamPeekHelper helper(stream, nullptr);
        stream.Read(value);
    }
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(stream.GetReadOffset(), 64u);
}
