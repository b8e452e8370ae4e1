/*
 * Checks the bit layout of CBitStream and how it behaves when input or space runs out. One buffer
 * has separate read and write offsets, both counted in bits, and values follow each other without
 * padding, high byte first. The stream stores no types, so a reader must ask for the same values
 * in the order they were written. A read that does not fit returns false, leaves the output and
 * the offset alone and sets a failed flag, which Reset clears. The last test covers the text form
 * and ordering of the addresses that the streams carry.
 */
#include "platform/net/BitStream.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <vector>

namespace
{

// Copies whole bytes, so a stream that ends inside a byte shows its unused low bits as well.
std::vector<uint8_t> Bytes(const CBitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

} // namespace

TEST(BitStream, WritesMostSignificantByteFirst)
{
    CBitStream stream;
    stream.Write(uint16_t(0x0102));
    stream.Write(uint32_t(0x03040506));
    stream.Write(uint64_t(0x0708090A0B0C0D0Eull));
    stream.Write(int8_t(-1));
    // The values are chosen so that the bytes count up from 1, which makes a swapped byte stand
    // out on a host of either byte order.
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xFF}));
}

TEST(BitStream, BitsPackWithoutPaddingAndLastBytePadsWithZeros)
{
    CBitStream stream;
    stream.Write(true);
    stream.Write(uint8_t(0xFF));
    stream.Write(false);
    stream.Write(true);
    // A bool takes one bit: 1 + 8 + 1 + 1 = 11.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 11u);
    // 1 11111111 0 1 -> 11111111 10100000
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xFF, 0xA0}));
}

TEST(BitStream, MixedValuesRoundTripAtEveryBitOffset)
{
    // The leading bits shift everything after them, so the same values start at each of the eight
    // positions within a byte and have to be split across byte borders.
    for (uint32_t lead = 0; lead < 8; ++lead) {
        CBitStream stream;
        for (uint32_t i = 0; i < lead; ++i) {
            stream.Write(i % 2 == 0);
        }
        SystemAddress address;
        address.FromDotted("10.1.2.3", 6112);
        NetGuid guid;
        guid.g[0] = 1;
        guid.g[1] = 0x80000000u;
        guid.g[2] = 3;
        guid.g[3] = 4;
        const uint8_t blob[5] = {9, 8, 7, 6, 5};
        stream.Write(int16_t(-2));
        stream.Write(int32_t(-70000));
        stream.Write(int64_t(-5));
        stream.Write(1.5f);
        stream.Write(address);
        stream.Write(guid);
        stream.Write(blob, 5);
        stream.WriteString16("hello");

        for (uint32_t i = 0; i < lead; ++i) {
            bool bit = false;
            ASSERT_TRUE(stream.Read(bit));
            EXPECT_EQ(bit, i % 2 == 0);
        }
        int16_t s16 = 0;
        int32_t s32 = 0;
        int64_t s64 = 0;
        float f = 0;
        SystemAddress addressRead;
        NetGuid guidRead;
        uint8_t blobRead[5] = {};
        std::string text;
        ASSERT_TRUE(stream.Read(s16));
        ASSERT_TRUE(stream.Read(s32));
        ASSERT_TRUE(stream.Read(s64));
        ASSERT_TRUE(stream.Read(f));
        ASSERT_TRUE(stream.Read(addressRead));
        ASSERT_TRUE(stream.Read(guidRead));
        ASSERT_TRUE(stream.Read(blobRead, 5));
        ASSERT_TRUE(stream.ReadString16(text));
        EXPECT_EQ(s16, -2);
        EXPECT_EQ(s32, -70000);
        EXPECT_EQ(s64, -5);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(addressRead, address);
        EXPECT_EQ(guidRead, guid);
        EXPECT_EQ(std::vector<uint8_t>(blobRead, blobRead + 5), std::vector<uint8_t>(blob, blob + 5));
        EXPECT_EQ(text, "hello");
        // Nothing is left over, so each read took as many bits as its write had put in.
        EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
        EXPECT_FALSE(stream.IsFailed());
    }
}

TEST(BitStream, AddressIsComplementedBytesThenPort)
{
    SystemAddress address;
    ASSERT_TRUE(address.FromDotted("127.0.0.1", 0x1234));
    CBitStream stream;
    // Each address byte is inverted, so 127 (0x7F) becomes 0x80 and 1 becomes 0xFE. The port is
    // written as it is, high byte first.
    stream.Write(address);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0x80, 0xFF, 0xFF, 0xFE, 0x12, 0x34}));
}

TEST(BitStream, ReadPastTheEndIsRefusedAndKeepsThePosition)
{
    const uint8_t data[3] = {0xAB, 0x00, 0x05};
    CBitStream stream(data, 3);
    uint8_t first = 0;
    // Leaves 16 bits, fewer than any of the four refused reads below needs.
    ASSERT_TRUE(stream.Read(first));
    uint32_t tooWide = 7;
    uint64_t tooWide64 = 7;
    SystemAddress address;
    NetGuid guid;
    EXPECT_FALSE(stream.Read(tooWide));
    EXPECT_FALSE(stream.Read(tooWide64));
    EXPECT_FALSE(stream.Read(address));
    EXPECT_FALSE(stream.Read(guid));
    EXPECT_EQ(tooWide, 7u);
    EXPECT_EQ(stream.GetReadOffset(), 8u);
    EXPECT_TRUE(stream.IsFailed());
    // A string whose length runs past the end: position back before the length.
    std::string text = "kept";
    // The length 0x0005 can be read, but none of the five characters follow. The offset therefore
    // goes back from 24 to 8, and the same two bytes are read as a number below.
    EXPECT_FALSE(stream.ReadString16(text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(stream.GetReadOffset(), 8u);
    uint16_t value = 0;
    // A set failed flag does not block a later read that fits.
    EXPECT_TRUE(stream.Read(value));
    EXPECT_EQ(value, 5u);
}

TEST(BitStream, AppendsAnotherStreamBitForBit)
{
    CBitStream inner;
    inner.Write(true);
    inner.Write(uint8_t(0x81));
    CBitStream outer;
    outer.Write(false);
    outer.Write(inner);
    // Appending a stream to itself copies the ten bits it held when the call began, giving 20. A
    // length that was read again while the stream grew would have no end.
    outer.Write(outer);
    EXPECT_EQ(outer.GetNumberOfBitsUsed(), 20u);
    // 0 1 10000001 | 0 1 10000001 -> 01100000 01011000 0001....
    EXPECT_EQ(Bytes(outer), (std::vector<uint8_t>{0x60, 0x58, 0x10}));
}

TEST(BitStream, OffsetsAlignAndCutWithinTheWrittenBits)
{
    CBitStream stream;
    stream.Write(uint8_t(0xFF));
    stream.Write(true);
    stream.AlignWriteToByteBoundary();
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 16u);
    // Moves back into the zeros added by the alignment, so the next byte covers bits 12 to 19:
    // four zeros finish the second byte and four ones start the third.
    stream.SetWriteOffset(12);
    stream.Write(uint8_t(0x0F));
    // The cut bits must not leak into what is written after.
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xFF, 0x80, 0xF0}));

    // An offset past the end is cut to the 20 bits written.
    stream.SetReadOffset(1000);
    EXPECT_EQ(stream.GetReadOffset(), stream.GetNumberOfBitsUsed());
    stream.SetReadOffset(3);
    stream.AlignReadToByteBoundary();
    EXPECT_EQ(stream.GetReadOffset(), 8u);
    // Unlike a refused read, skipping too far moves to the end: 80 bits are asked for, 12 are
    // left, and the stream is marked as failed.
    stream.IgnoreBytes(10);
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
    EXPECT_TRUE(stream.IsFailed());

    stream.Reset();
    EXPECT_FALSE(stream.IsFailed());
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
}

TEST(BitStream, GrowthStopsAtTheCap)
{
    CBitStream stream;
    // Fills the stream to exactly the cap, which is still allowed; the next byte is refused and
    // the size stays the same.
    std::vector<uint8_t> big(CBitStream::MAX_BYTES, 1);
    stream.Write(big.data(), uint32_t(big.size()));
    EXPECT_FALSE(stream.IsFailed());
    stream.Write(uint8_t(2));
    EXPECT_TRUE(stream.IsFailed());
    EXPECT_EQ(stream.GetNumberOfBytesUsed(), CBitStream::MAX_BYTES);

    // A null buffer with a length gives an empty, failed stream.
    CBitStream refused(nullptr, 4);
    EXPECT_TRUE(refused.IsFailed());
    EXPECT_EQ(refused.GetNumberOfBitsUsed(), 0u);
}

TEST(BitStream, StringsAreCutAt65535Bytes)
{
    CBitStream stream;
    // The length field has 16 bits. Were the length not cut, 70000 would wrap to 4464 and the rest
    // of the text would be read as other values.
    stream.WriteString16(std::string(70000, 'x'));
    std::string text;
    ASSERT_TRUE(stream.ReadString16(text));
    EXPECT_EQ(text.size(), 65535u);
}

TEST(NetTypes, AddressTextAndOrder)
{
    SystemAddress low;
    SystemAddress high;
    ASSERT_TRUE(low.FromDotted("9.255.0.1", 80));
    ASSERT_TRUE(high.FromDotted("10.0.0.0", 1));
    EXPECT_EQ(low.ToString(), "9.255.0.1:80");
    EXPECT_EQ(high.ToString(false), "10.0.0.0");
    EXPECT_EQ(low.binaryAddress, htonl(0x09FF0001u));
    EXPECT_TRUE(low < high);
    EXPECT_FALSE(high < low);
    EXPECT_EQ(UNASSIGNED_SYSTEM_ADDRESS.ToString(), "UNASSIGNED_SYSTEM_ADDRESS");
    SystemAddress kept = low;
    // Host names are not looked up. A refused text leaves both address and port as they were.
    EXPECT_FALSE(kept.FromDotted("localhost", 5));
    EXPECT_EQ(kept, low);
}
