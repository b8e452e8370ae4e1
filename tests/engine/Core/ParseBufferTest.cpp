/*
 * Drives a text buffer through its three uses: storing and rewriting text, scanning it by token,
 * line or character, and evaluating it as an arithmetic expression. The scanning calls share two
 * pieces of state, a current position and a line end. Several tests call SkipToLineEnd first to
 * set the line end, since the bounded searches stop there. Text comes either from SetText, which
 * copies it into the buffer's own block, or from AttachBuffer, which works directly on the
 * caller's bytes.
 */
#include "engine/Core/ParseBuffer.h"

#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The current line as the readers see it: from the position to the line end.
std::string CurrentLine(const ParseBuffer& buffer)
{
    const int32_t end = buffer.GetLineEnd();
    // A line end that is negative, or not beyond the position, counts as an empty line. Without
    // this check the unsigned subtraction below could wrap to a huge length.
    if (end < 0 || uint32_t(end) <= buffer.GetPosition()) {
        return std::string();
    }
    return std::string(buffer.GetText() + buffer.GetPosition(), uint32_t(end) - buffer.GetPosition());
}

// Collects tokens until ReadToken returns null, and checks on the way that the reported start is
// an offset from the beginning of the text. At the end the outputs must have been reset to length
// 0 and start -1, so stale values from the last token cannot be taken for a new one.
std::vector<std::string> ReadAllTokens(ParseBuffer& buffer, const char* delimiters)
{
    std::vector<std::string> tokens;
    uint32_t length = 0;
    int32_t start = 0;
    while (const char* token = buffer.ReadToken(delimiters, &length, &start)) {
        EXPECT_EQ(token, buffer.GetText() + start);
        tokens.emplace_back(token, length);
    }
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(start, -1);
    return tokens;
}
} // namespace

TEST(ParseBuffer, SizesGrowByTheTextAndTheSpareByte)
{
    ParseBuffer buffer;
    EXPECT_EQ(buffer.GetBufferSize(), 129u);
    EXPECT_EQ(buffer.GetLength(), 0u);
    EXPECT_TRUE(buffer.IsAtEnd());

    const std::string text(200, 'x');
    ASSERT_EQ(buffer.SetText(text.c_str()), S_OK);
    // 200 characters make a length of 201, because the terminator is counted, and a size of 202
    // with one spare byte on top.
    EXPECT_EQ(buffer.GetBufferSize(), 202u);
    EXPECT_EQ(buffer.GetLength(), 201u);
    EXPECT_STREQ(buffer.GetText(), text.c_str());

    // A shorter text reuses the block, zeroed first.
    ASSERT_EQ(buffer.SetText("ab"), S_OK);
    EXPECT_EQ(buffer.GetBufferSize(), 202u);
    EXPECT_STREQ(buffer.GetText(), "ab");
    // This index held an 'x' from the 200-character text, so a zero here proves that the old
    // contents were wiped beyond the new terminator.
    EXPECT_EQ(buffer.GetText()[150], '\0');

    // Its own text as the source survives the zeroing.
    ASSERT_EQ(buffer.SetText(buffer.GetText() + 1), S_OK);
    // The source pointed into the very block that gets zeroed, so the text has to be saved before
    // the wipe; otherwise the result would be empty.
    EXPECT_STREQ(buffer.GetText(), "b");

    // A size beyond what a line end can index fails and leaves the text.
    EXPECT_EQ(buffer.SetBufferSize(0xFFFFFFFFu), E_FAIL);
    EXPECT_STREQ(buffer.GetText(), "b");
    EXPECT_EQ(buffer.SetText(nullptr), S_OK);
    EXPECT_STREQ(buffer.GetText(), "");
}

TEST(ParseBuffer, PadAndCopyStayInsideTheBuffer)
{
    char bytes[9] = {};
    ParseBuffer buffer;
    buffer.AttachBuffer(bytes, sizeof(bytes));
    // The text is filled up with blanks to the width 5. The sixth byte lies outside the width and
    // keeps its zero.
    buffer.PadText("abc", 0, 5);
    EXPECT_EQ(std::string(buffer.GetText(), 6), std::string("abc  \0", 6));
    buffer.PadText("toolong", 5, 100);   // only 4 bytes fit
    EXPECT_EQ(std::string(buffer.GetText(), 9), "abc  tool");
    // A null text and a position beyond the 9 bytes are both ignored, so the contents stay the
    // same.
    buffer.PadText(nullptr, 0, 3);
    buffer.PadText("x", 50, 3);
    EXPECT_EQ(std::string(buffer.GetText(), 9), "abc  tool");

    std::string copy;
    // The range includes its start and excludes its end: 1 to 4 covers the offsets 1, 2 and 3.
    buffer.CopyRange(copy, 1, 4);
    EXPECT_EQ(copy, "bc ");
    // With 9 bytes the end becomes 8, so the offsets 3 to 7 are copied and the final 'l' is left
    // out.
    buffer.CopyRange(copy, 3, 0);     // end 0: to the buffer size minus one
    EXPECT_EQ(copy, "  too");
    buffer.CopyRange(copy, 99, 3);    // a start outside reads from 0
    EXPECT_EQ(copy, "abc");
}

TEST(ParseBuffer, AttachedBytesAreReadOnlyUpToTheirSize)
{
    // No terminating zero: every scan must stop at the size given.
    std::vector<char> bytes = {'a', ' ', 'b', '=', '4', '2'};
    {
        // The scope ends the buffer's life before the bytes are compared, which shows that the
        // destructor does not free or clear attached memory.
        ParseBuffer buffer;
        buffer.AttachBuffer(bytes.data(), uint32_t(bytes.size()));
        EXPECT_TRUE(buffer.IsAttached());
        buffer.SkipToLineEnd();
        EXPECT_EQ(buffer.GetLineEnd(), 6);
        EXPECT_EQ(ReadAllTokens(buffer, " ="), (std::vector<std::string>{"a", "b", "42"}));
        // Reading all tokens has moved the position to the end, so the next search needs a fresh
        // start.
        buffer.SetPosition(0);
        // True lets the search cross line ends. On failure the position is left at the end of the
        // data, 6, and not where the search began.
        EXPECT_EQ(buffer.SkipTo('!', true), E_FAIL);
        EXPECT_EQ(buffer.GetPosition(), 6u);
        // The position stands at the end, yet the result is 42: evaluation does not start from the
        // position. Blanks are removed first, and the "ab=" in front adds nothing to the value.
        EXPECT_FLOAT_EQ(buffer.EvaluateExpression(), 42.0f);
    }
    // The destructor left the caller's bytes alone; blanks were removed in place.
    EXPECT_EQ(std::string(bytes.data(), bytes.size()), std::string("ab=42\0", 6));

    ParseBuffer empty;
    // The size 10 is dropped along with the null pointer, so the calls below see a buffer of 0
    // bytes and must answer without touching memory.
    empty.AttachBuffer(nullptr, 10);
    EXPECT_FALSE(empty.IsAttached());
    EXPECT_EQ(empty.GetBufferSize(), 0u);
    EXPECT_TRUE(empty.IsAtEnd());
    EXPECT_EQ(empty.ReadToken(" ", nullptr, nullptr), nullptr);
    EXPECT_EQ(empty.FindBackward('x'), E_FAIL);
    EXPECT_FLOAT_EQ(empty.EvaluateExpression(), 0.0f);
}

TEST(ParseBuffer, ReadTokenOverTrickyInputs)
{
    struct SCase { const char* name; const char* text; const char* delimiters; std::vector<std::string> tokens; };
    // A run of delimiters never produces an empty token. Quotes have no meaning of their own: they
    // split the text when listed as delimiters, so a missing closing quote simply ends the last
    // token at the end of the text.
    const SCase cases[] = {
        {"leading delimiters", ",, abc,d", ", ", {"abc", "d"}},
        {"empty text", "", ", ", {}},
        {"only delimiters", " ,, ", ", ", {}},
        {"no delimiter present", "word", ",", {"word"}},
        {"line ends as delimiters", "a b\r\nc\n\nd", " \r\n", {"a", "b", "c", "d"}},
        {"quotes split the text", "key \"two words\" end", "\"", {"key ", "two words", " end"}},
        {"unterminated quote", "say \"open", "\"", {"say ", "open"}},
        {"zero byte is never a delimiter", "a", "", {"a"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParseBuffer buffer;
        buffer.SetText(c.text);
        EXPECT_EQ(ReadAllTokens(buffer, c.delimiters), c.tokens);
    }

    ParseBuffer buffer;
    buffer.SetText(",, abc,d");
    // Both outputs start at 9, a value the call must overwrite.
    uint32_t length = 9;
    int32_t start = 9;
    EXPECT_NE(buffer.ReadToken(", ", &length, &start), nullptr);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(length, 3u);
    // The position ends up on the delimiter after the token: start 3 + length 3 = 6. The next read
    // skips it as a leading delimiter.
    EXPECT_EQ(buffer.GetPosition(), 6u);
    // Null delimiters yield no token although "d" is still unread, and the outputs are reset just
    // as at the end of the text.
    EXPECT_EQ(buffer.ReadToken(nullptr, &length, &start), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(start, -1);
}

TEST(ParseBuffer, LinesCutAtCommentsAndTrimmed)
{
    struct SCase { const char* name; const char* text; const char* line; };
    // Two slashes start a comment unless a colon stands right before them, which keeps web
    // addresses whole. The search covers the current line alone, so a comment on the following
    // line has no effect.
    const SCase cases[] = {
        {"comment after text", "value 1 // note", "value 1"},
        {"address keeps its slashes", "url http://x.org/a // note", "url http://x.org/a"},
        {"address without comment", "http://x.org/a", "http://x.org/a"},
        {"single slash after colon", "x:/y // z", "x:/y"},
        {"only a comment", "// all of it", ""},
        {"line break first", "text\r\n// next", "text"},
        {"trailing tab and blanks", "text \t \n", "text"},
        {"empty", "", ""},
        {"unterminated comment slash", "a /", "a /"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParseBuffer buffer;
        buffer.SetText(c.text);
        // Cutting has to come first: "value 1 // note" becomes "value 1 " and only then is there a
        // trailing blank for TrimLineEnd to remove.
        buffer.CutLineAtComment();
        buffer.TrimLineEnd();
        EXPECT_EQ(CurrentLine(buffer), c.line);
        EXPECT_EQ(buffer.GetLineLength(), std::strlen(c.line));
    }
}

TEST(ParseBuffer, NextLineWalksEveryLineEnding)
{
    struct SCase { const char* name; const char* text; std::vector<std::string> lines; };
    // NextLine passes over a whole run of line breaks, so blank lines in the middle are not
    // reported. A break at the very start is different: SkipToLineEnd finds the line end at 0,
    // which gives one empty line.
    const SCase cases[] = {
        {"mixed endings and blank lines", "one\r\n\r\ntwo\nthree\r", {"one", "two", "three"}},
        {"unterminated last line", "a\nb", {"a", "b"}},
        {"empty", "", {}},
        {"only line breaks", "\r\n\n", {""}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParseBuffer buffer;
        buffer.SetText(c.text);
        buffer.SkipToLineEnd();
        std::vector<std::string> lines;
        // The guard limits the walk to 10 rounds, so a NextLine that stops advancing fails the
        // comparison instead of hanging the test.
        for (int guard = 0; guard < 10 && !buffer.IsAtEnd(); ++guard) {
            lines.push_back(CurrentLine(buffer));
            EXPECT_EQ(buffer.GetLineStart(), buffer.GetPosition());
            buffer.NextLine();
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(buffer.IsAtEnd());
    }

    // Without SkipToLineEnd first, the line end is found on the way instead
    // of sending the position outside the text.
    ParseBuffer fresh;
    fresh.SetText("abc\ndef");
    fresh.MoveToLineEnd();
    EXPECT_EQ(fresh.GetPosition(), 3u);
}

TEST(ParseBuffer, SkipsStopAtTheLineEnd)
{
    ParseBuffer buffer;
    // Offsets used below: ']' at 8, "key" at 10, "value" at 14, the line break at 19, and the two
    // quotes at 20 and 27.
    buffer.SetText("[Section] key\tvalue\n\"quoted\" tail");
    buffer.SkipToLineEnd();

    // A bracketed section header as the string tables read it.
    EXPECT_EQ(buffer.SkipTo(']', false), S_OK);
    EXPECT_EQ(buffer.GetPosition(), 8u);
    EXPECT_EQ(buffer.FindBackward('['), S_OK);
    EXPECT_EQ(buffer.GetPosition(), 0u);
    // The first quote is on the next line, so the bounded search fails and stops at the line end,
    // 19. A failing FindBackward differs: it leaves the position where it was.
    EXPECT_EQ(buffer.SkipTo('"', false), E_FAIL);
    EXPECT_EQ(buffer.GetPosition(), 19u);
    EXPECT_EQ(buffer.FindBackward('#'), E_FAIL);
    EXPECT_EQ(buffer.GetPosition(), 19u);

    buffer.SetPosition(0);
    // A word is whatever stands up to the next blank or tab, and the gap after it is skipped too:
    // 0 to 10, then to 14. The last call finds no gap and stops at the line end, 19, without
    // entering the next line.
    buffer.SkipWord();
    EXPECT_STREQ(std::string(buffer.GetCurrent(), 3).c_str(), "key");
    buffer.SkipWord();
    buffer.SkipWord();
    EXPECT_EQ(buffer.GetPosition(), 19u);
    EXPECT_TRUE(buffer.IsAtLineEnd());
    EXPECT_FALSE(buffer.IsAtEnd());

    // Unbounded, the search crosses the line; a missing character still fails.
    EXPECT_EQ(buffer.SkipTo('"', true), S_OK);
    EXPECT_EQ(buffer.GetPosition(), 20u);
    // One step past the quote at 20; a search begun on it would find the same quote again.
    buffer.SetPosition(21);
    EXPECT_EQ(buffer.SkipTo('"', true), S_OK);
    EXPECT_EQ(buffer.GetPosition(), 27u);
    buffer.SetPosition(28);
    EXPECT_EQ(buffer.SkipTo('"', true), E_FAIL);
    EXPECT_TRUE(buffer.IsAtEnd());
}

TEST(ParseBuffer, RewritesKeepLengthAndText)
{
    ParseBuffer buffer;
    buffer.SetText("a\tb");
    // Each tab becomes exactly 3 blanks whatever its column. With tab stops every 3 columns only
    // two would follow the "a".
    ASSERT_EQ(buffer.ExpandTabs(3), S_OK);
    EXPECT_STREQ(buffer.GetText(), "a   b");
    buffer.SetText("a\t\tb");
    // A width of 0 removes tabs altogether.
    buffer.ExpandTabs(0);
    EXPECT_STREQ(buffer.GetText(), "ab");

    buffer.SetText("x\r\ny\nz");
    buffer.RemoveLineBreaks();
    EXPECT_STREQ(buffer.GetText(), "xyz");
    EXPECT_EQ(buffer.GetLength(), 4u);   // the terminator SetText counted stays counted

    buffer.SetText(" a b\t c ");
    buffer.RemoveBlanks();
    EXPECT_STREQ(buffer.GetText(), "abc");
    // Here the length is 3 without the terminator, while RemoveLineBreaks above left 4 for an
    // equally long text. Code that uses GetLength after a rewrite has to know which call came
    // last.
    EXPECT_EQ(buffer.GetLength(), 3u);

    buffer.ClearText();
    EXPECT_EQ(buffer.GetLength(), 0u);
    EXPECT_TRUE(buffer.IsAtEnd());
}

TEST(ParseBuffer, EvaluatesLeftToRightWithoutPrecedence)
{
    struct SCase { const char* text; float value; const char* warning; };
    // Operators apply strictly in reading order: 2+3*4 is (2+3)*4 = 20, and brackets are the one
    // way to group. '%' divides just like '/', so 7%2 is 3.5. A division by zero gives 0 and
    // evaluation goes on, so 5/0+1 ends at 1. A stray ')' is skipped, and an open '(' is closed at
    // the end of the text; both warn but still give a value.
    const SCase cases[] = {
        {"=-5", -5.0f, nullptr},
        {"10/4", 2.5f, nullptr},
        {"7%2", 3.5f, nullptr},
        {"1-2-3", -4.0f, nullptr},
        {"2*-3", -3.0f, nullptr},        // the 0 pushed for the minus is multiplied at once
        {"2+3*4", 20.0f, nullptr},
        {"2*(3+4)", 14.0f, nullptr},
        {"(1+2)*(3+4)", 21.0f, nullptr},
        {"1-(2-3)", 2.0f, nullptr},
        {"-(4)", -4.0f, nullptr},
        {"Width = 12 + 30", 42.0f, nullptr},
        {"640", 640.0f, nullptr},
        {"", 0.0f, nullptr},
        {"()", 0.0f, nullptr},
        {"1+2)", 3.0f, "unmatched ')'"},
        {")5", 5.0f, "unmatched ')'"},
        {"2*(3", 6.0f, "unclosed '('"},
        {"1+(2*3", 7.0f, "unclosed '('"},
        {"5/0", 0.0f, "division by zero"},
        {"5%(2-2)", 0.0f, "division by zero"},
        {"5/0+1", 1.0f, "division by zero"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A new log for each case keeps an earlier case's warning out of the counts below.
        CTestLog log;
        ParseBuffer buffer;
        buffer.SetText(c.text);
        EXPECT_FLOAT_EQ(buffer.EvaluateExpression(), c.value);
        if (c.warning) {
            EXPECT_EQ(log.Count(std::string("WARNING: ParseBuffer: ") + c.warning), 1u);
        } else {
            EXPECT_EQ(log.Count("WARNING: "), 0u);
        }
    }
}
