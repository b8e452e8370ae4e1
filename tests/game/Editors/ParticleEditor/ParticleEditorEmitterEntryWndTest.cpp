// The particle editor's emitter list row from the install's layout, on a
// list under a root window: its start, the times it keeps (never negative)
// and shows with two decimals, the name and times typed into it, and the
// pictures an emitter without textures leaves as they were. Then the
// editor's rows: a typed value that changes the row reaches the effect
// through a restarted preview, one that changes nothing restarts nothing.

#include "game/Editors/ParticleEditor/ParticleEditorEmitterEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Editors/ParticleEditor/ParticleEditorLayoutSuite.h"
#include "tests/game/Editors/ParticleEditor/ParticleEditorTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Row = CParticleEditorEmitterEntryWnd;

// One row on its own list, with no editor made here. The constructor builds shell, root, list and
// row in that order, and the destructor takes the windows down before it unsets the shell.
class ParticleEditorEmitterEntryWndTest : public ParticleEditorLayoutSuite
{
protected:
    ParticleEditorEmitterEntryWndTest()
    {
        // The shell is a member of the fixture, so the global pointer to it has to be cleared
        // again in the destructor body, before the member dies.
        SetBasicGameShell(&m_Shell);
        m_Shell.SetDisplayMode(1024, 768);
        m_Root.SetSize(1024, 768);
        m_Root.RecalculateRects();
        m_List = new CCustomListBox(&m_Root, 900);
        m_Row = new Row(m_List);
        m_List->AddEntry(m_Row, 0, true);
    }
    ~ParticleEditorEmitterEntryWndTest() override
    {
        // Deleting the children here takes the list and its row with it while root and shell still
        // exist. The deferred deletions then run before the shell is unset.
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        SetBasicGameShell(nullptr);
    }

    // Typed into an entry of the row and confirmed with Enter.
    void Type(uint32_t control, const char* text)
    {
        // Setting the text and confirming it are two steps: the Enter message built below carries
        // the notice together with the control's id, and 1 is the result expected for a message
        // the row has handled.
        m_Row->SetEntryField(control, text, 0);
        const uint32_t enter = MakeMWinMessage(EntryField::MSG_ENTER, uint16_t(control));
        EXPECT_EQ(m_Row->HandleMessage(m_Row, enter, 0, 0), 1);
    }

    // Returns a string so that EXPECT_EQ compares characters, not addresses. A missing text
    // becomes a marker that fails the comparison readably, since a std::string must not be built
    // from null.
    std::string Entry(uint32_t control) const
    {
        const char* text = m_Row->GetEntryFieldText(control);
        return text != nullptr ? text : "<no control>";
    }

    std::string Picture(uint32_t control) const
    {
        // The cast gives null both for a missing control and for one of another type, so either
        // case ends in the marker.
        const auto* frame = dynamic_cast<const classEFFrame*>(m_Row->GetControl(control));
        return frame != nullptr ? frame->GetPictureFile() : "<no control>";
    }

    CTestLog m_Log;
    CEmptyGameShell m_Shell;
    MWin m_Root;
    CCustomListBox* m_List = nullptr;   // the root's tree deletes it, the list its row
    Row* m_Row = nullptr;
};

// The editor with "GoodieHut_Blue" open: row 0 is the emitter "Glow"
// (lifetime 1.5 s at 0 s), row 1 the beam "Ray".
class ParticleEditorEmitterRowInEditorTest : public ParticleEditorTest
{
protected:
    ParticleEditorEmitterRowInEditorTest() { MakeEditor(); }

    // Null when the editor has no list or the entry is of another type, so callers check it before
    // use.
    Row* EditorRow(uint32_t index) const
    {
        CCustomListBox* list = m_Editor->GetEmitterList();
        return list != nullptr ? dynamic_cast<Row*>(list->GetEntry(index)) : nullptr;
    }

    // Looked up afresh on each call, so a check after an edit reads the blueprint the editor holds
    // then, not a pointer kept from before.
    const CEmitterBlueprint* Glow() const
    {
        const auto& blueprints = m_Editor->GetBlueprints();
        return blueprints.empty() ? nullptr : dynamic_cast<const CEmitterBlueprint*>(blueprints[0].Get());
    }
};
} // namespace

TEST_F(ParticleEditorEmitterEntryWndTest, ANewRowShowsNoTimeAndItsTitlesAndTakesItsBacksSize)
{
    // Relies on the control ids running from 0 up to CONTROL_COUNT without gaps.
    for (uint32_t control = 0; control < Row::CONTROL_COUNT; ++control) {
        EXPECT_NE(m_Row->GetControl(control), nullptr) << control;
    }
    EXPECT_EQ(Entry(Row::CONTROL_TRIGGER_TIME), "0.00");
    EXPECT_EQ(Entry(Row::CONTROL_DURATION), "0.00");
    const char* timeTitle = m_Row->GetStaticText(Row::CONTROL_TIME_TITLE);
    ASSERT_NE(timeTitle, nullptr);
    EXPECT_STREQ(timeTitle, Row::GetTableString(Row::STRING_TABLE, "ParticleEditor_EmitterEntry_Time", 0, 0));
    // Without this check, a text missing from the table could pass as two equal empty strings.
    EXPECT_STRNE(timeTitle, "");
    const MWin* back = m_Row->GetControl(Row::CONTROL_BACK);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(m_Row->GetWidth(), back->GetWidth());
    EXPECT_EQ(m_Row->GetHeight(), back->GetHeight());
    EXPECT_TRUE(m_Row->IsInitialized());
}

TEST_F(ParticleEditorEmitterEntryWndTest, TimesAreKeptFromZeroOnAndShownWithTwoDecimals)
{
    struct SCase
    {
        float seconds;
        float stored;
        const char* shown;
    };
    // Rounding touches the display alone: 0.004 shows as "0.00" but is stored in full, while -2 is
    // stored as 0.
    const SCase cases[] = {
        {1.5f, 1.5f, "1.50"}, {12.25f, 12.25f, "12.25"}, {0.004f, 0.004f, "0.00"}, {-2.0f, 0.0f, "0.00"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.seconds);
        m_Row->SetTriggerTime(test.seconds);
        m_Row->SetDuration(test.seconds);
        EXPECT_FLOAT_EQ(m_Row->GetTriggerTime(), test.stored);
        EXPECT_FLOAT_EQ(m_Row->GetDuration(), test.stored);
        EXPECT_EQ(Entry(Row::CONTROL_TRIGGER_TIME), test.shown);
        EXPECT_EQ(Entry(Row::CONTROL_DURATION), test.shown);
    }
}

TEST_F(ParticleEditorEmitterEntryWndTest, ATypedTimeIsStoredAndShownBackAsTheRowKeepsIt)
{
    struct SCase
    {
        const char* typed;
        float stored;
        const char* shown;
    };
    // The order matters, as the row carries its time from case to case: "nan" expects the 0.125
    // typed just before it. That number is exact in binary and lies halfway between two decimals,
    // and the even digit wins, hence "0.12" and not "0.13".
    const SCase cases[] = {
        {"2.5", 2.5f, "2.50"},
        {"-1.25", 0.0f, "0.00"},   // a negative time is none
        {"3", 3.0f, "3.00"},
        {"3.000", 3.0f, "3.00"},   // the same value again
        {"abc", 0.0f, "0.00"},     // no number reads as 0
        {"0.125", 0.125f, "0.12"},
        {"nan", 0.125f, "0.12"},   // no time at all keeps the stored one
    };
    for (uint32_t control : {Row::CONTROL_TRIGGER_TIME, Row::CONTROL_DURATION}) {
        for (const SCase& test : cases) {
            SCOPED_TRACE(std::to_string(control) + " '" + test.typed + "'");
            Type(control, test.typed);
            EXPECT_FLOAT_EQ(control == Row::CONTROL_DURATION ? m_Row->GetDuration() : m_Row->GetTriggerTime(),
                            test.stored);
            EXPECT_EQ(Entry(control), test.shown);
        }
    }
}

TEST_F(ParticleEditorEmitterEntryWndTest, TheNameIsShownAndATypedOneKept)
{
    m_Row->SetEmitterName("Emitter0");
    EXPECT_EQ(Entry(Row::CONTROL_NAME), "Emitter0");
    Type(Row::CONTROL_NAME, "Sparks_Left");
    EXPECT_EQ(m_Row->GetEmitterName(), "Sparks_Left");
    // Null clears a name, unlike a picture, where null changes nothing.
    m_Row->SetEmitterName(nullptr);
    EXPECT_EQ(m_Row->GetEmitterName(), "");
    EXPECT_EQ(Entry(Row::CONTROL_NAME), "");
}

TEST_F(ParticleEditorEmitterEntryWndTest, AnEmptyTextureNameLeavesThePictureAsItWas)
{
    // Real names come first, so that an empty one would have something to overwrite.
    m_Row->SetShapePicture("Gfx\\Effect\\Shapes\\spark.png");
    m_Row->SetColorPicture("Gfx\\Effect\\Colors\\fire.png");
    // The cast gives both elements the type const char*; a bare nullptr would leave the list
    // without a common type.
    for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
        m_Row->SetShapePicture(empty);
        m_Row->SetColorPicture(empty);
    }
    // Both the name the row reports and the file its frame holds are checked, since one could
    // change without the other.
    EXPECT_EQ(m_Row->GetShapePicture(), "Gfx\\Effect\\Shapes\\spark.png");
    EXPECT_EQ(Picture(Row::CONTROL_SHAPE_PICTURE), "Gfx\\Effect\\Shapes\\spark.png");
    EXPECT_EQ(m_Row->GetColorPicture(), "Gfx\\Effect\\Colors\\fire.png");
    EXPECT_EQ(Picture(Row::CONTROL_COLOR_PICTURE), "Gfx\\Effect\\Colors\\fire.png");
}

TEST_F(ParticleEditorEmitterRowInEditorTest, ATypedChangeReachesTheEffectAndTheSameValueRestartsNothing)
{
    // The pointer is used through all the cases, so the test also needs the row to outlive the
    // restarts.
    Row* row = EditorRow(0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(Glow(), nullptr);
    // What is typed, whether the preview restarts, and the whole state afterwards. Checking all
    // three values in every case shows that an edit to one leaves the others alone.
    struct SCase
    {
        uint32_t control;
        const char* typed;
        bool restarts;
        float lifetime;
        float start;
        const char* name;
    };
    // The cases build on each other. "-4" takes the lifetime from 2.25 to 0 and restarts; "-1" is
    // limited to 0 as well, equals what is held, and does not. "0.750" after "0.75" shows that
    // numbers are compared, not their text.
    const SCase cases[] = {
        {Row::CONTROL_DURATION, "1.50", false, 1.5f, 0.0f, "Glow"},     // what the row holds already
        {Row::CONTROL_DURATION, "2.25", true, 2.25f, 0.0f, "Glow"},
        {Row::CONTROL_DURATION, "-4", true, 0.0f, 0.0f, "Glow"},        // no negative lifetime
        {Row::CONTROL_DURATION, "-1", false, 0.0f, 0.0f, "Glow"},       // still none
        {Row::CONTROL_TRIGGER_TIME, "0.75", true, 0.0f, 0.75f, "Glow"},
        {Row::CONTROL_TRIGGER_TIME, "0.750", false, 0.0f, 0.75f, "Glow"},
        {Row::CONTROL_NAME, "Halo", true, 0.0f, 0.75f, "Halo"},
        {Row::CONTROL_NAME, "Halo", false, 0.0f, 0.75f, "Halo"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.control) + " '" + test.typed + "'");
        // The renderer's clear count stands in for a restart. It is compared for any change, so
        // the number of clears per restart doesn't matter.
        const uint32_t restarts = m_Renderer.GetClearCount();
        row->SetEntryField(test.control, test.typed, 0);
        const uint32_t enter = MakeMWinMessage(EntryField::MSG_ENTER, uint16_t(test.control));
        EXPECT_EQ(row->HandleMessage(row, enter, 0, 0), 1);
        EXPECT_EQ(m_Renderer.GetClearCount() != restarts, test.restarts);
        EXPECT_FLOAT_EQ(Glow()->GetEmitterLifetime(), test.lifetime);
        ASSERT_FALSE(m_Editor->GetEditedEffect()->GetFrames().empty());
        // The start time lives in the effect's frame, whereas the lifetime lives in the blueprint,
        // so a row's two times are read from different objects.
        EXPECT_FLOAT_EQ(m_Editor->GetEditedEffect()->GetFrames()[0].time, test.start);
        EXPECT_EQ(FrameNames()[0], test.name);
    }
}
