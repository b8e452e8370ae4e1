/*
 * Checks that the replacer swaps known tags for their texts, both into a separate string and
 * within the same one. Each case sets up a fresh replacer, so no tag carries over to the next.
 */
#include "game/Defs/FlavorTextTagReplacer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The replacer walks its tags in byte order and resumes after each text it
// put in: a text naming a later tag is filled again, an earlier one stays.
TEST(FlavorTextTagReplacer, ReplacesEveryTagInKeyOrder)
{
    struct SCase
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> tags;
        const char* text;
        const char* expected;
    };
    // In the nested case the pass for [A] leaves a [B] that the next pass fills. The other way
    // round, the pass for [A] is over when [B] brings an [A] in.
    const SCase cases[] = {
        {"twice", {{"[A]", "x"}}, "[A] and [A]", "x and x"},
        {"twice in a row", {{"[A]", "x"}}, "[A][A]!", "xx!"},
        {"empty text closes up", {{"[A]", ""}}, "one [A]two", "one two"},
        {"unknown word stays", {{"[A]", "x"}}, "[B] [A]", "[B] x"},
        {"letter case counts", {{"[WorldName]", "Sundermoor"}}, "[worldname] [WorldName]", "[worldname] Sundermoor"},
        {"last set wins", {{"[A]", "first"}, {"[A]", "second"}}, "[A]", "second"},
        {"empty input", {{"[A]", "x"}}, "", ""},
        {"a later tag inside is filled", {{"[A]", "<[B]>"}, {"[B]", "b"}}, "[A]", "<b>"},
        {"an earlier tag inside stays", {{"[A]", "a"}, {"[B]", "<[A]>"}}, "[B]", "<[A]>"},
        {"a text holding its own tag is not filled again", {{"[A]", "[A][A]"}}, "[A]", "[A][A]"},
        {"a null text is no tag", {{"[A]", nullptr}}, "[A]", "[A]"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFlavorText_GenericTagReplacer replacer;
        for (const auto& [tag, text] : c.tags) {
            replacer.SetTagText(tag, text);
        }
        // Starts non-empty so that even an empty input must overwrite it.
        std::string out = "left over";
        replacer.ReplaceTags(c.text, out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(FlavorTextTagReplacer, ReplacesInPlace)
{
    CFlavorText_GenericTagReplacer replacer;
    replacer.SetTagText("[L_MONEY]", "12");
    replacer.SetTagText("[S_MONEY]", "300");
    std::string text = "[S_MONEY] against [L_MONEY]";
    // Input and output are one string, so the output must not be cleared before the input is read.
    replacer.ReplaceTags(text, text);
    EXPECT_EQ(text, "300 against 12");
    EXPECT_TRUE(replacer.HasTag("[S_MONEY]"));
    EXPECT_FALSE(replacer.HasTag("[s_money]"));
    EXPECT_FALSE(replacer.HasTag(nullptr));
}
