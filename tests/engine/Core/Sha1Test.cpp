/*
 * Compares digests from Sha1Hex with known ones, then feeds a text to CSha1 in pieces and expects
 * the same digest.
 */
#include "engine/Core/Sha1.h"

#include <gtest/gtest.h>

#include <string>

TEST(Sha1, KnownDigests)
{
    struct SCase
    {
        const char* name;
        std::string text;
        const char* digest;
    };
    const SCase cases[] = {
        {"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        // 56 bytes: the length no longer fits the first block.
        {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"a million a", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sha1Hex(c.text), c.digest);
    }
    // Fed in uneven pieces, the digest is the same.
    CSha1 pieces;
    // Taken by index, so the two-block text must stay the third row.
    const std::string text = cases[2].text;
    // 56 bytes in steps of 7 make eight Update calls, at 0, 7 and so on up to 49.
    for (size_t at = 0; at < text.size(); at += 7) {
        pieces.Update(text.substr(at, 7));
    }
    EXPECT_EQ(pieces.FinishHex(), cases[2].digest);
}
