// The tile editor's key set: the 43 bindings in their order, what each
// command reaches (a view command through the window, a level of detail,
// the window's own toggles), and the callback's refusals.

#include "game/Editors/TileEditor/TileEditorKeys.h"

#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "tests/game/Editors/TileEditor/TileEditorPalettesTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int32_t KEYS_TEST_CTRL = 0x4000;
constexpr int32_t KEYS_TEST_SHIFT = 0x8000;
// Both modifier bits together: 0x4000 | 0x8000 = 0xC000.
constexpr int32_t KEYS_TEST_CTRL_SHIFT = 0xC000;

// Where a key command goes: a view command (through the window), the
// selected object's level, or something of the window's own (-1 both).
struct SKeysTestEntry
{
    // Either a character or a plain key code. One key can have several rows told apart by
    // modifiers, as 'C' does with Ctrl, with none and with Ctrl+Shift.
    int32_t key;
    int32_t modifiers;
    int32_t command;
    int32_t viewCommand;   // -1: none
    int32_t level;         // -1: none
};

// Rows stand in binding order, not command order; commands 0 to 42 appear once each. View commands
// follow no single offset: 0 to 2 map to themselves, 4 to 27 to one less (Ctrl+T: 4 gives 3), and
// 28 to 33 to six more ('E': 28 gives 34). Commands 3 and 34 to 42 have none. For the digits the
// level is 41 minus the command, so '1' with command 34 gives 7.
constexpr SKeysTestEntry KEYS_TEST_TABLE[] = {
    {'B', KEYS_TEST_CTRL, 0, 0, -1},
    {'T', KEYS_TEST_CTRL, 4, 3, -1},
    {'O', KEYS_TEST_CTRL, 5, 4, -1},
    {'L', KEYS_TEST_CTRL, 6, 5, -1},
    {'G', KEYS_TEST_CTRL, 7, 6, -1},
    {'S', KEYS_TEST_CTRL, 8, 7, -1},
    {'Z', KEYS_TEST_CTRL, 17, 16, -1},
    {'Y', KEYS_TEST_CTRL, 18, 17, -1},
    {'C', KEYS_TEST_CTRL, 19, 18, -1},
    {'X', KEYS_TEST_CTRL, 20, 19, -1},
    {'V', KEYS_TEST_CTRL, 21, 20, -1},
    {0x6B, KEYS_TEST_CTRL, 9, 8, -1},
    {0x6D, KEYS_TEST_CTRL, 10, 9, -1},
    {'B', KEYS_TEST_SHIFT, 1, 1, -1},
    {'D', KEYS_TEST_SHIFT, 2, 2, -1},
    {'D', KEYS_TEST_CTRL_SHIFT, 3, -1, -1},
    {'1', 0, 34, -1, 7},
    {'2', 0, 35, -1, 6},
    {'3', 0, 36, -1, 5},
    {'4', 0, 37, -1, 4},
    {'5', 0, 38, -1, 3},
    {'6', 0, 39, -1, 2},
    {'7', 0, 40, -1, 1},
    {'A', 0, 31, 37, -1},
    {'C', 0, 32, 38, -1},
    {'D', 0, 30, 36, -1},
    {'E', 0, 28, 34, -1},
    {'H', 0, 41, -1, -1},
    {'M', 0, 11, 10, -1},
    {'Q', 0, 29, 35, -1},
    {'Z', 0, 33, 39, -1},
    {270, 0, 12, 11, -1},
    {266, 0, 13, 12, -1},
    {267, 0, 14, 13, -1},
    {268, 0, 15, 14, -1},
    {265, 0, 16, 15, -1},
    {0x61, 0, 27, 26, -1},
    {0x63, 0, 26, 25, -1},
    {0x64, 0, 25, 24, -1},
    {0x66, 0, 24, 23, -1},
    {0x67, 0, 23, 22, -1},
    {0x69, 0, 22, 21, -1},
    {'C', KEYS_TEST_CTRL_SHIFT, 42, -1, -1},
};
// A binding added to the set without a row here stops the build. This also keeps the loop that
// indexes this table by TILE_EDITOR_KEY_COUNT inside its bounds.
static_assert(sizeof(KEYS_TEST_TABLE) / sizeof(KEYS_TEST_TABLE[0]) == TILE_EDITOR_KEY_COUNT);

// The tile editor window over the view, shown (a hidden editor answers no
// key), with a crate held for placing: the object the level keys reach.
class TileEditorKeysTest : public TileEditorPalettesTest
{
protected:
    // Runs after the base fixture's constructor, which must already have set m_Editor.
    TileEditorKeysTest()
    {
        m_Editor->Show();
    }

    // Returns null when there is no view, and possibly when placement yields no object, so callers
    // assert on the result before using it. The view check is an EXPECT with an explicit return
    // because a fatal ASSERT cannot be used in a function that returns a value.
    CTileDesignObject* HoldCrate()
    {
        EXPECT_NE(m_View, nullptr);
        if (m_View == nullptr) {
            return nullptr;
        }
        // Placing mode is entered before the placement begins, and the held object is read only
        // after both.
        m_View->SetMode(CTileEditorViewWindow::MODE_PLACING_OBJECT);
        m_View->BeginPlacement(FindProp(CRATE), false);
        return m_View->GetHeldObject();
    }
};
} // namespace

TEST(TileEditorKeys, TheSetHoldsItsBindingsInOrderThenTheEndRow)
{
    const SKeyBinding* keys = GetTileEditorKeys();
    for (size_t i = 0; i < TILE_EDITOR_KEY_COUNT; ++i) {
        const SKeysTestEntry& expected = KEYS_TEST_TABLE[i];
        SCOPED_TRACE("binding " + std::to_string(i));
        EXPECT_EQ(keys[i].keyCode, expected.key);
        EXPECT_EQ(keys[i].modifiers, expected.modifiers);
        EXPECT_EQ(keys[i].command, expected.command);
        EXPECT_EQ(keys[i].eventMask, 1);
        EXPECT_EQ(keys[i].stateBits, 0);
    }
    // Reads one element past the 43 bindings, so the set must really have a closing row. Its
    // command 0 is also the command of Ctrl+B, which is why the command alone cannot mark the end
    // and the event mask is checked.
    const SKeyBinding& end = keys[TILE_EDITOR_KEY_COUNT];
    EXPECT_EQ(end.keyCode, 0);
    EXPECT_EQ(end.command, 0);
    EXPECT_EQ(end.eventMask, KEY_BINDING_END);
    EXPECT_EQ(end.stateBits, 0);
    // Compares the text, not the pointers: the key set and the view window each have a name
    // constant, and the two must stay equal.
    EXPECT_STREQ(TILE_EDITOR_KEY_SET_NAME, CTileEditorViewWindow::KEY_SET_NAME);
}

TEST(TileEditorKeys, EachCommandReachesItsViewCommand)
{
    for (const SKeysTestEntry& entry : KEYS_TEST_TABLE) {
        SCOPED_TRACE("command " + std::to_string(entry.command));
        // Covers the rows with -1 too, so a level or window command that began to reach a view
        // command would fail here.
        EXPECT_EQ(TileEditorKeyViewCommand(entry.command), entry.viewCommand);
    }
    // Numbers no binding uses reach nothing.
    EXPECT_EQ(TileEditorKeyViewCommand(-1), -1);
    // 43 is the first number past the highest command, 42.
    EXPECT_EQ(TileEditorKeyViewCommand(43), -1);
}

TEST(TileEditorKeys, WithoutAnEditorNoKeyActs)
{
    // Needs the global editor pointer to be null, so an editor left alive by another test stops
    // this one at once.
    ASSERT_EQ(g_pTileEditorWnd, nullptr);
    EXPECT_EQ(TileEditorKeyCallback(nullptr, 0, 1), 0);
    // Command 34 sets a level while 0 goes to a view command, so both routes are tried without an
    // editor.
    EXPECT_EQ(TileEditorKeyCallback(nullptr, 34, 1), 0);
}

TEST_F(TileEditorKeysTest, TheDigitKeysGiveTheSelectedObjectItsLevel)
{
    CTileDesignObject* crate = HoldCrate();
    ASSERT_NE(crate, nullptr);
    for (const SKeysTestEntry& entry : KEYS_TEST_TABLE) {
        if (entry.level < 0) {
            continue;
        }
        SCOPED_TRACE("command " + std::to_string(entry.command));
        // The crate held for placing counts as the selected object here. The third argument is 1
        // for a press; a release passes 0.
        EXPECT_EQ(TileEditorKeyCallback(nullptr, entry.command, 1), 1);
        EXPECT_EQ(crate->GetLOD(), entry.level);
    }
    // Pressing 1 gives 7 and 7 gives 1.
    TileEditorKeyCallback(nullptr, 34, 1);
    EXPECT_EQ(crate->GetLOD(), 7);
    TileEditorKeyCallback(nullptr, 40, 1);
    EXPECT_EQ(crate->GetLOD(), 1);
}

TEST_F(TileEditorKeysTest, HTogglesTheSelectedObjectsHeightPlacement)
{
    CTileDesignObject* crate = HoldCrate();
    ASSERT_NE(crate, nullptr);
    // The starting value is read rather than assumed. From 0 the two presses go 0, 1, 0. The last
    // check relies on the flag being 0 or 1, since any other value would not come back after two
    // toggles.
    const int32_t before = crate->GetIgnoreTerrain();
    EXPECT_EQ(TileEditorKeyCallback(nullptr, 41, 1), 1);
    EXPECT_EQ(crate->GetIgnoreTerrain(), before != 0 ? 0 : 1);
    TileEditorKeyCallback(nullptr, 41, 1);
    EXPECT_EQ(crate->GetIgnoreTerrain(), before);
}

TEST_F(TileEditorKeysTest, ReleasesAndAHiddenEditorLeaveEverythingAsItWas)
{
    ASSERT_NE(m_View, nullptr);
    // Both flags are noted before any key, so the checks hold whichever way they start.
    const uint8_t bloom = m_View->IsBloomOn();
    const uint8_t outline = m_Editor->IsOutlineShown();
    // A release of Ctrl+L and Ctrl+O.
    EXPECT_EQ(TileEditorKeyCallback(nullptr, 6, 0), 0);
    EXPECT_EQ(TileEditorKeyCallback(nullptr, 5, 0), 0);
    EXPECT_EQ(m_View->IsBloomOn(), bloom);
    EXPECT_EQ(m_Editor->IsOutlineShown(), outline);

    m_Editor->Hide(false);
    // The same command as the first release above, now as a press, so the hidden window is the
    // reason for the 0 and not the event. The release checks come before the hiding for the same
    // reason: there the editor is still shown.
    EXPECT_EQ(TileEditorKeyCallback(nullptr, 6, 1), 0);
    EXPECT_EQ(m_View->IsBloomOn(), bloom);
}

TEST_F(TileEditorKeysTest, WindowCommandsAndViewCommandsGoThroughTheWindow)
{
    ASSERT_NE(m_View, nullptr);
    // Ctrl+O: the window's outline flag; Ctrl+L: the view's bloom.
    const uint8_t outline = m_Editor->IsOutlineShown();
    // The table gives command 5 a view command, 4, yet the flag that changes belongs to the editor
    // window. This shows that view commands pass through the window, which may act on them itself.
    EXPECT_EQ(TileEditorKeyCallback(nullptr, 5, 1), 1);
    EXPECT_EQ(m_Editor->IsOutlineShown(), outline != 0 ? 0 : 1);
    const uint8_t bloom = m_View->IsBloomOn();
    EXPECT_EQ(TileEditorKeyCallback(nullptr, 6, 1), 1);
    EXPECT_EQ(m_View->IsBloomOn(), bloom != 0 ? 0 : 1);
    // Ctrl+keypad plus: a finer grid.
    const uint32_t cells = m_View->GetGridCellCount();
    EXPECT_EQ(TileEditorKeyCallback(nullptr, 9, 1), 1);
    // One press doubles the count, so the expected value is worked out from the count read just
    // before.
    EXPECT_EQ(m_View->GetGridCellCount(), cells * 2);
    // Ctrl+Shift+C: free pitch.
    const int32_t pitch = m_View->IsFreePitch();
    // Command 42 has no view command in the table, yet the flag it toggles is read from the view.
    EXPECT_EQ(TileEditorKeyCallback(nullptr, 42, 1), 1);
    EXPECT_EQ(m_View->IsFreePitch(), pitch != 0 ? 0 : 1);
}
