/*
 * Drives an EntryField by sending it window messages directly, then compares its buffer, caret,
 * notifications and display text with worked expectations. The fixture puts the field in an owner
 * window whose callback stores the message codes it receives in one vector shared by the tests, so
 * a test that counts notifications has to start from a cleared vector. Typing is written as a list
 * of integer steps, which the fixture turns into character, key-down or double-click messages. The
 * last test follows the select-all highlight further, from the field through its scene node to the
 * draw calls.
 */
#include "engine/GUI/EntryField.h"

#include "engine/Core/MemManager.h"
#include "engine/DrawManager.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinNode.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The callback is a plain function and reaches no fixture, so the log lives at file scope. The
// fixture constructor clears it, and tests clear it again after their own setup when only later
// messages should count.
std::vector<uint32_t> s_FieldOwnerHeard;   // codes the owner heard

// A message combines a code with a control id; only the code is kept, because the counts below
// compare codes alone.
intptr_t FieldOwnerCallback(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    s_FieldOwnerHeard.push_back(GetMWinCode(message));
    return 1;
}

size_t CountFieldOwnerHeard(uint32_t code)
{
    size_t count = 0;
    for (uint32_t heard : s_FieldOwnerHeard) {
        count += heard == code ? 1 : 0;
    }
    return count;
}

// Key codes of the shell.
constexpr uint32_t FIELD_TEST_BACKSPACE = 257;
constexpr uint32_t FIELD_TEST_TAB = 258;
constexpr uint32_t FIELD_TEST_END = 263;
constexpr uint32_t FIELD_TEST_HOME = 264;
constexpr uint32_t FIELD_TEST_LEFT = 265;
constexpr uint32_t FIELD_TEST_RIGHT = 267;
constexpr uint32_t FIELD_TEST_INSERT = 269;
constexpr uint32_t FIELD_TEST_DELETE = 270;
constexpr uint32_t FIELD_TEST_ENTER = 271;
// A step of a case: a character (0x8022) or, with 0x10000 added, a key down.
constexpr uint32_t FIELD_TEST_KEY = 0x10000;
// Has no FIELD_TEST_KEY bit, so the two markers can be told apart; it stands alone and carries no
// key or character.
constexpr uint32_t FIELD_TEST_DOUBLE_CLICK = 0x20000;

struct SFieldFixture
{
    // The log is cleared last, so messages caused by building and placing the windows are not
    // counted in a test.
    SFieldFixture() : pool("EntryFieldTest"), field(&owner, &pool, NextControlId())
    {
        owner.SetSize(400, 300);
        owner.SetMessageCallback(&FieldOwnerCallback);
        field.SetPosition(10, 10);
        field.SetSize(120, 20);
        s_FieldOwnerHeard.clear();
    }
    // A destructor body runs before the members are destroyed, so the GUI state is reset while the
    // field and its owner still exist.
    ~SFieldFixture() { ResetGuiState(); }

    void Step(uint32_t step)
    {
        // Compared first: 0x20000 has no key bit, so without this branch it would reach the last
        // one and be sent as a character.
        if (step == FIELD_TEST_DOUBLE_CLICK) {
            field.CallMessageCallback(MakeMWinMessage(MWIN_LEFT_DOUBLE_CLICK, field.GetId()), 0, 0);
        } else if ((step & FIELD_TEST_KEY) != 0) {
            // The mask removes the marker and leaves the key code: 0x10000 | 257 is 0x10101, and
            // its low 16 bits are 257 again.
            field.CallMessageCallback(MakeMWinMessage(MWIN_KEY_DOWN, field.GetId()), step & 0xFFFFu, 0);
        } else {
            field.CallMessageCallback(MakeMWinMessage(MWIN_CHAR, field.GetId()), step, 0);
        }
    }
    void Type(const std::vector<uint32_t>& steps)
    {
        for (uint32_t step : steps) {
            Step(step);
        }
    }

    // Declaration order matters: the field is built with the addresses of the owner and the pool,
    // so both must be constructed before it and destroyed after it.
    MemManager pool;
    MWin owner;
    EntryField field;
};
} // namespace

// Runs each case on a fresh field: set up text, limits and caret, send the steps, then compare
// text, caret and number of change messages.
TEST(EntryField, TypingEditsByWholeCharactersThroughItsFilters)
{
    struct SCase
    {
        const char* name;
        bool fixed;
        int32_t maxLength;
        uint32_t flags;
        const char* refused;
        const char* text;
        // Counted in characters, not bytes: in the backspace case 2 is the end of "a\xC3\xA9",
        // which has three bytes.
        int32_t cursor;
        bool overwrite;
        std::vector<uint32_t> steps;
        const char* expected;
        int32_t expectedCursor;
        // Refused input must not be reported. In the integer case six characters are sent but only
        // '-', '5' and '7' are stored, so 3 changes are expected.
        size_t changes;   // 0x802D heard
    };
    // The cursor key case, traced: End moves the caret from 1 to 3 and 'd' gives "abcd"; Home and
    // 'x' give "xabcd" with the caret at 1; two steps right and one left put it at 2, where 'y'
    // gives "xaybcd" and leaves it at 3. The moves report no change, so only the three letters
    // count.
    const SCase cases[] = {
        {"insert in the middle shifts the tail", true, 10, 0, nullptr, "acd", 1, false, {'b'}, "abcd", 2, 1},
        {"overwrite replaces", true, 10, 0, nullptr, "abc", 1, true, {'x'}, "axc", 2, 1},
        {"overwrite at the end appends", true, 10, 0, nullptr, "ab", 2, true, {'c'}, "abc", 3, 1},
        {"a full fixed field refuses (insert)", true, 3, 0, nullptr, "abc", 1, false, {'x'}, "abc", 1, 0},
        {"a full fixed field refuses (overwrite)", true, 3, 0, nullptr, "abc", 1, true, {'x'}, "abc", 1, 0},
        {"integer: minus only at 0, no point", true, 10, EntryField::FLAG_INTEGER_ONLY, nullptr, "", 0, false,
         {'-', '5', '-', '.', 'a', '7'}, "-57", 3, 3},
        {"decimal: a point anywhere", true, 10, EntryField::FLAG_DECIMAL_ONLY, nullptr, "", 0, false,
         {'1', '.', '5', '-'}, "1.5", 3, 3},
        {"refused characters", true, 10, 0, "xy", "", 0, false, {'a', 'x', 'y', 'b'}, "ab", 2, 2},
        {"Latin-1 is stored as UTF-8", true, 10, 0, nullptr, "", 0, false, {'a', 0xE9, 'b'}, "a\xC3\xA9" "b", 3, 3},
        {"backspace takes a whole character", true, 10, 0, nullptr, "a\xC3\xA9", 2, false, {FIELD_TEST_KEY | FIELD_TEST_BACKSPACE}, "a",
         1, 1},
        {"delete takes the character at the caret", true, 10, 0, nullptr, "\xC3\xA9z", 0, false, {FIELD_TEST_KEY | FIELD_TEST_DELETE},
         "z", 0, 1},
        {"unprintable characters are dropped", true, 10, 0, nullptr, "", 0, false, {7, 0x85, 'k'}, "k", 1, 1},
        // A growing field typing at its end grows and reports the change.
        {"growing field appends at its maximum", false, 3, 0, nullptr, "abc", 3, false, {'d'}, "abcd", 4, 1},
        // A full growing buffer in insert mode grows instead of losing its last character.
        {"growing field inserts into a full buffer", false, 3, 0, nullptr, "abc", 1, false, {'x'}, "axbc", 2, 1},
        {"read-only ignores everything", true, 10, EntryField::FLAG_READ_ONLY, nullptr, "ro", 1, false,
         {'x', FIELD_TEST_KEY | FIELD_TEST_BACKSPACE, FIELD_TEST_KEY | FIELD_TEST_ENTER, FIELD_TEST_KEY | FIELD_TEST_TAB}, "ro", 1, 0},
        {"double click, then a character replaces all", true, 10, 0, nullptr, "hello", 2, false,
         {FIELD_TEST_DOUBLE_CLICK, 'z'}, "z", 1, 1},
        {"backspace with select-all clears", true, 10, 0, nullptr, "hello", 2, false,
         {FIELD_TEST_DOUBLE_CLICK, FIELD_TEST_KEY | FIELD_TEST_BACKSPACE}, "", 0, 1},
        {"cursor keys", true, 10, 0, nullptr, "abc", 1, false,
         {FIELD_TEST_KEY | FIELD_TEST_END, 'd', FIELD_TEST_KEY | FIELD_TEST_HOME, 'x', FIELD_TEST_KEY | FIELD_TEST_RIGHT, FIELD_TEST_KEY | FIELD_TEST_RIGHT, FIELD_TEST_KEY | FIELD_TEST_LEFT, 'y'}, "xaybcd", 3, 3},
        {"insert key toggles overwrite", true, 10, 0, nullptr, "abc", 0, false, {FIELD_TEST_KEY | FIELD_TEST_INSERT, 'z'}, "zbc", 1, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        SFieldFixture fixture;
        EntryField& field = fixture.field;
        field.SetFixedLength(c.fixed);
        // The text first: a growing field would grow past a maximum given before it.
        field.SetText(c.text);
        // In the growing cases this makes the buffer exactly full: "abc" with a maximum of 3, so
        // the next character forces it to grow.
        field.SetMaxLength(c.maxLength);
        field.SetFlags(c.flags);
        field.SetRefusedCharacters(c.refused);
        // Has to follow SetText, because a new text puts the caret back to 0.
        field.SetCursor(c.cursor);
        field.SetInsertMode(!c.overwrite);
        // Drops whatever the setup calls reported, so the count covers the steps alone.
        s_FieldOwnerHeard.clear();
        fixture.Type(c.steps);
        EXPECT_STREQ(field.GetBuffer(), c.expected);
        EXPECT_STREQ(field.GetText(), c.expected);
        EXPECT_EQ(field.GetCursor(), c.expectedCursor);
        EXPECT_EQ(CountFieldOwnerHeard(EntryField::MSG_TEXT_CHANGED), c.changes);
        // Holds for the double-click cases too: the character or backspace that follows ends
        // select-all as well as replacing the text.
        EXPECT_FALSE(field.IsSelectAll());
        // Growing fields are left out because they may pass the given maximum: "abcd" is expected
        // there with a limit of 3.
        if (c.fixed) {
            EXPECT_LE(field.GetCharacterCount(), c.maxLength);
        }
    }
}

TEST(EntryField, CursorKeysLeaveSelectAllAndEnterAndTabNotify)
{
    for (uint32_t key : {FIELD_TEST_HOME, FIELD_TEST_END, FIELD_TEST_LEFT, FIELD_TEST_RIGHT}) {
        SCOPED_TRACE(key);
        SFieldFixture fixture;
        fixture.field.SetText("text");
        fixture.Step(FIELD_TEST_DOUBLE_CLICK);
        EXPECT_TRUE(fixture.field.IsSelectAll());
        // Unlike a character or backspace, a cursor key only drops the selection; the text must
        // survive it.
        fixture.Step(FIELD_TEST_KEY | key);
        EXPECT_FALSE(fixture.field.IsSelectAll());
        EXPECT_STREQ(fixture.field.GetBuffer(), "text");
    }
    SFieldFixture fixture;
    // The focus is given first so that the null check below proves the keys took it away.
    MWin::SetKeyboardFocus(&fixture.field);
    fixture.Type({FIELD_TEST_KEY | FIELD_TEST_TAB, FIELD_TEST_KEY | FIELD_TEST_ENTER});
    EXPECT_EQ(CountFieldOwnerHeard(EntryField::MSG_TAB), 1u);
    EXPECT_EQ(CountFieldOwnerHeard(EntryField::MSG_ENTER), 1u);
    EXPECT_EQ(MWin::GetKeyboardFocus(), nullptr);

    // A control key held turns a character into a shortcut, not text.
    fixture.field.CallMessageCallback(MakeMWinMessage(MWIN_CHAR, fixture.field.GetId()), 0x4000 | 'a', 0);
    fixture.field.SetDisabled(true, false);
    fixture.Step('b');
    // Nothing has been typed successfully into this field since it was built, so an empty buffer
    // shows that both the shortcut and the character sent while disabled were ignored.
    EXPECT_STREQ(fixture.field.GetBuffer(), "");
}

// The caret is a '|' placed between characters of the display text, and a private field shows one
// star per character: "\xC3\xA9t\xC3\xA9" has five bytes but gives three stars.
TEST(EntryField, DisplayShowsStarsAndTheCaret)
{
    struct SCase { const char* name; const char* text; int32_t cursor; bool focused; uint32_t flags; const char* shown; };
    const SCase cases[] = {
        {"private with the caret at 2", "abcde", 2, true, EntryField::FLAG_PRIVATE, "**|***"},
        {"caret at the end", "abc", 3, true, 0, "abc|"},
        {"empty and focused", "", 0, true, 0, "|"},
        {"not focused", "abc", 1, false, 0, "abc"},
        {"read-only shows no caret", "abc", 1, true, EntryField::FLAG_READ_ONLY, "abc"},
        {"private, not focused", "\xC3\xA9t\xC3\xA9", 0, false, EntryField::FLAG_PRIVATE, "***"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SFieldFixture fixture;
        fixture.field.SetFixedLength(true);
        fixture.field.SetMaxLength(5);
        fixture.field.SetText(c.text);
        fixture.field.SetCursor(c.cursor);
        fixture.field.SetFlags(c.flags);
        if (c.focused) {
            MWin::SetKeyboardFocus(&fixture.field);
        }
        EXPECT_EQ(fixture.field.BuildDisplayText(), c.shown);
    }
}

TEST(EntryField, SetTextAndMaxLengthKeepTheCaretInside)
{
    SFieldFixture fixture;
    EntryField& field = fixture.field;
    field.SetFixedLength(true);
    field.SetMaxLength(8);
    field.SetText("abcdef");
    field.SetCursor(5);
    field.SetText("abcdef");
    EXPECT_EQ(field.GetCursor(), 5) << "the same text again leaves the caret";
    // Only the first 8 of 17 characters fit, and as the text differs from the old one the caret
    // returns to 0.
    field.SetText("abcdefgh-too-long");
    EXPECT_STREQ(field.GetBuffer(), "abcdefgh");
    EXPECT_EQ(field.GetCursor(), 0);

    // A shorter limit cuts the text and pulls the caret in: typing goes on
    // within the new buffer.
    field.SetCursor(8);
    field.SetMaxLength(3);
    EXPECT_STREQ(field.GetBuffer(), "abc");
    EXPECT_EQ(field.GetCursor(), 3);
    // From the caret at 3, backspace removes 'c' and 'z' takes its place. A caret left at 8 would
    // edit beyond the shortened text.
    fixture.Type({FIELD_TEST_KEY | FIELD_TEST_BACKSPACE, 'z'});
    EXPECT_STREQ(field.GetBuffer(), "abz");

    // A growing field takes a long text whole, its maximum in steps of 40.
    field.SetFixedLength(false);
    const std::string longText(100, 'q');
    field.SetText(longText.c_str());
    EXPECT_EQ(field.GetBuffer(), longText);
    // The maximum was 3, and three steps of 40 are the fewest that hold 100 characters: 83 is too
    // small, 3 + 120 = 123 is enough.
    EXPECT_EQ(field.GetMaxLength(), 123);

    // Null counts as an empty text and also resets the caret.
    field.SetText(nullptr);
    EXPECT_STREQ(field.GetBuffer(), "");
    EXPECT_EQ(field.GetCursor(), 0);

    // A layout's absurd maximum is cut, not allocated.
    CTestLog log;
    field.SetMaxLength(2000000000);
    EXPECT_EQ(field.GetMaxLength(), EntryField::MAX_LENGTH_LIMIT);
    EXPECT_EQ(log.Count("WARNING: EntryField: 'Entry Field' maximum length 2000000000 cut to 65536"), 1u);
    // A negative maximum becomes 0 instead of being kept.
    field.SetMaxLength(-5);
    EXPECT_EQ(field.GetMaxLength(), 0);
}

TEST(EntryField, InsertTextMovesTheCaretAndTakesTheFocus)
{
    SFieldFixture fixture;
    fixture.field.SetFixedLength(true);
    fixture.field.SetMaxLength(6);
    fixture.field.SetText("ad");
    fixture.field.SetCursor(1);
    s_FieldOwnerHeard.clear();
    // 'a' and the five new characters fill the limit of 6, so the old 'd' drops off the end. The
    // whole insertion reports one change, not one per character.
    fixture.field.InsertText("bcXYZ", true);
    EXPECT_STREQ(fixture.field.GetBuffer(), "abcXYZ");
    EXPECT_EQ(fixture.field.GetCursor(), 6);
    EXPECT_EQ(CountFieldOwnerHeard(EntryField::MSG_TEXT_CHANGED), 1u);
    EXPECT_EQ(MWin::GetKeyboardFocus(), &fixture.field);
}

class EntryFieldDrawTest : public GuiDrawTest
{
};

TEST_F(EntryFieldDrawTest, SelectAllDrawsTheHighlightUnderTheText)
{
    MemManager pool("EntryFieldDraw");
    MWin owner;
    owner.SetSize(400, 300);
    // Allocated with new and never deleted here directly; the owner's DeleteAllChildren at the end
    // disposes of it.
    EntryField* field = new EntryField(&owner, &pool, NextControlId());
    field->SetPosition(10, 10);
    field->SetSize(120, 20);
    field->SetText("selected");
    field->CallMessageCallback(MakeMWinMessage(MWIN_LEFT_DOUBLE_CLICK, field->GetId()), 0, 0);
    // Queued graphics work has to run before the highlight buffer is examined.
    drawManager.RunTasks();
    ASSERT_NE(field->GetHighlightVertexBuffer(), nullptr);
    // Four vertices form one quad, drawn as the two triangles expected in the node below.
    EXPECT_EQ(field->GetHighlightVertexBuffer()->GetUsedCount(), 4u);

    field->UpdateNodeTree(nullptr, true);
    SmartPtr<CMWinNode> node;
    // Attach takes over the reference that GetNode hands out, without adding another. The raw
    // fieldNode pointer below owns nothing and relies on this one.
    node.Attach(field->GetNode());
    CEntryFieldNode* fieldNode = dynamic_cast<CEntryFieldNode*>(node.Get());
    ASSERT_NE(fieldNode, nullptr);
    EXPECT_EQ(fieldNode->GetHighlightNode()->GetPendingState().primitiveCount, 2u);
    EXPECT_EQ(fieldNode->GetPendingState().text, "selected");

    // The state checked so far is pending; these two steps, in this order, pass it on to the
    // drawing side before anything is drawn.
    fieldNode->OnDrawTreeHandedOver();
    fieldNode->OnDrawTreeSwappedIn();
    // Draw calls are compared with this starting count: QueueText adds one and Render adds one
    // more.
    const uint32_t before = IndexedDrawCalls();
    fieldNode->QueueText();
    EXPECT_EQ(IndexedDrawCalls(), before + 1);
    // Without a text sprite the frame's render still draws the quad once.
    fieldNode->Render(nullptr);
    EXPECT_EQ(IndexedDrawCalls(), before + 2);

    // Typing leaves select-all: the quad goes.
    field->CallMessageCallback(MakeMWinMessage(MWIN_CHAR, field->GetId()), 'x', 0);
    field->UpdateNodeTree(nullptr, true);
    // Attaching again lets go of the earlier reference, so fieldNode must be fetched anew rather
    // than reused.
    node.Attach(field->GetNode());
    fieldNode = dynamic_cast<CEntryFieldNode*>(node.Get());
    ASSERT_NE(fieldNode, nullptr);
    // The highlight node remains in the tree, but with no primitives to draw.
    EXPECT_EQ(fieldNode->GetHighlightNode()->GetPendingState().primitiveCount, 0u);
    // Done while the pool the field was built with is still in scope.
    owner.DeleteAllChildren();
}
