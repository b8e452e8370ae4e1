#include "engine/Core/Hash.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace
{
// The formulas written out independently of the engine's loops.
uint32_t ExpectedNameHash(const std::string& text)
{
    uint64_t h = 0;
    for (unsigned char c : text) {
        h = (uint64_t(std::toupper(c)) + 32 * h) % 0x1FFFFD9;
    }
    return uint32_t(h);
}

uint32_t ExpectedFnv1(const std::string& text)
{
    uint64_t h = 0x811C9DC5;
    for (unsigned char c : text) {
        h = (h * 16777619) % 0x100000000ull;
        h ^= c;
    }
    return uint32_t(h);
}
} // namespace

TEST(Hash, KnownValues)
{
    EXPECT_EQ(HashName("abc"), 68739u);
    EXPECT_EQ(HashName(""), 0u);
    EXPECT_EQ(HashName(nullptr), 0u);
    EXPECT_EQ(HashFNV1(""), 0x811C9DC5u);
    EXPECT_EQ(HashFNV1("a"), 0x050C5D7Eu);
    EXPECT_EQ(HashFNV1("abc"), 0x439C2F4Bu);
    EXPECT_EQ(HashFNV1(nullptr), 0x811C9DC5u);
    EXPECT_EQ(HashFNV1aWithTerminator("abc"), 0x6A33DC51u);
    // FNV-1a of the single byte 0.
    EXPECT_EQ(HashFNV1aWithTerminator(""), 0x050C5D1Fu);
}

TEST(Hash, MatchesTheFormulas)
{
    const std::string names[] = {
        "Swordsman", "OrvaneDefs", "a_much_longer_internal_name_with_digits_0123456789",
        "GameEvent_CityFounded", "x", "Mixed Case And Blanks",
        // The largest byte over many rounds: no step may overflow.
        std::string(61, '\xFF'),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(HashName(name.c_str()), ExpectedNameHash(name));
        EXPECT_EQ(HashFNV1(name.c_str()), ExpectedFnv1(name));
    }
}

TEST(Hash, NameHashIgnoresAsciiCaseAndHonoursLength)
{
    EXPECT_EQ(HashName("SwordsMan"), HashName("swordsman"));
    EXPECT_EQ(HashName("SWORDSMAN"), HashName("swordsman"));
    EXPECT_NE(HashName("swordsman"), HashName("swordsmen"));
    EXPECT_EQ(HashName("abcdef", 3), HashName("ABC"));
    EXPECT_EQ(HashName("abcdef", 0), HashName("ABCDEF"));
    // FNV-1 is the event id: letter case counts.
    EXPECT_NE(HashFNV1("abc"), HashFNV1("ABC"));
}

TEST(Hash, HighBytesHashAsUnsignedValues)
{
    // Bytes of 0x80 and above go through toupper as unsigned values: no
    // negative table index, and in the C locale they stay as they are.
    const std::string text = "\xC3\xA9t\xE9";
    EXPECT_EQ(HashName(text.c_str()), ExpectedNameHash(text));
    EXPECT_EQ(HashName("\xFF"), 0xFFu);
}
