/*
 * Drives the save-stamp dialog with stamps captured from brushed tiles or created directly. Rule
 * ticks and spinner choices change the opened stamp at once, while the typed name reaches it only
 * when Save succeeds. A successful save writes an XML file to the user stamp folder, hides the
 * dialog and makes the view drop its working stamp; a refused or failed one shows a message box
 * and keeps both the dialog and the capture. The usual order is Capture, Open, then the edits and
 * the click on Save, and a dialog still showing is hidden before it is opened again.
 */
#include "game/Editors/MapEditor/MapEditorSaveStampWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/Spinner.h"
#include "game/Editors/MapEditor/MapEditorSaveStampListEntryWnd.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Editors/MapEditor/MapEditorSaveDialogsFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
class MapEditorSaveStampWndTest : public MapEditorSaveDialogsFixture
{
protected:
    void SetUp() override
    {
        MapEditorSaveDialogsFixture::SetUp();
        // The folder and dialog below need the scratch world and root that the base SetUp
        // prepares, so a fatal failure there ends the set-up here too.
        if (HasFatalFailure()) {
            return;
        }
        std::filesystem::create_directories(m_Scratch.File("user/Stamps"));
        SetUserStampFolder(m_Scratch.File("user/Stamps/"));
        m_Dialog = new CMapEditorSaveStampWnd(&m_Root);
        g_pMapEditorSaveStampWnd = m_Dialog;
    }

    void TearDown() override
    {
        // The stamp folder is program-wide state and must not go on naming this test's scratch
        // folder.
        SetUserStampFolder("");
        MapEditorSaveDialogsFixture::TearDown();
    }

    // The view still holds a captured stamp (its getter hands out a reference).
    bool HasWorkingStamp() const
    {
        SmartPtr<CMapStamp> stamp;
        stamp.Attach(m_View->GetWorkingStamp());
        return bool(stamp);
    }

    // The view's working stamp captured from two brushed tiles, as the
    // editor's Save stamp makes it; with a reference.
    SmartPtr<CMapStamp> Capture()
    {
        for (int32_t column : {2, 3}) {
            // The point is the middle of a 100-unit tile: column 2 gives x = 2 * 100 + 50 = 250,
            // column 3 gives 350, and row 2 has y = 250.
            const float point[3] = {float(column) * 100.0f + 50.0f, 250.0f, 0.0f};
            m_View->AddBrushedTile(column, 2, point, false, 1.0f, false, 0);
        }
        m_View->CaptureStampFromSelection();
        // This reference keeps the stamp alive after a save makes the view let go of its own, so
        // tests can still read the names and path from it.
        SmartPtr<CMapStamp> stamp;
        stamp.Attach(m_View->GetWorkingStamp());
        return stamp;
    }

    // A null stamp is allowed; the rule rows are there in that case too, one for each rule.
    void Open(CMapStamp* stamp)
    {
        ASSERT_EQ(OpenSaveStampDialog(stamp), 1);
        ShowQueued(m_Dialog);
        ASSERT_TRUE(m_Dialog->IsInitialized());
        ASSERT_EQ(m_Dialog->GetRuleEntryCount(), size_t(CMapEditorSaveStampWnd::RULE_COUNT));
    }

    // A tick on the rule's check box, as the row reports it.
    void Tick(int32_t rule)
    {
        // A row's index is its rule's number, which is also the rule's bit in the stamp.
        CMapEditorSaveStampListEntryWnd* entry = m_Dialog->GetRuleEntry(size_t(rule));
        ASSERT_NE(entry, nullptr);
        entry->HandleMessage(entry,
                             MakeMWinMessage(MWIN_BUTTON_CLICKED,
                                             uint16_t(CMapEditorSaveStampListEntryWnd::CONTROL_CHECKBOX)),
                             0, 0);
    }

    // The rules whose entries are ticked, each checked against its box.
    std::vector<int32_t> TickedRules() const
    {
        // Filled in row order, so expected lists must name the rules in ascending order.
        std::vector<int32_t> ticked;
        for (size_t i = 0; i < m_Dialog->GetRuleEntryCount(); ++i) {
            const CMapEditorSaveStampListEntryWnd* entry = m_Dialog->GetRuleEntry(i);
            const auto* box = dynamic_cast<const PushButton*>(
                entry->GetControl(CMapEditorSaveStampListEntryWnd::CONTROL_CHECKBOX));
            // EXPECT instead of ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value; the null check in the next line is therefore still needed.
            EXPECT_NE(box, nullptr);
            EXPECT_EQ(box != nullptr && box->IsCheckedOrHighlighted(), entry->IsChecked());
            if (entry->IsChecked()) {
                ticked.push_back(int32_t(i));
            }
        }
        return ticked;
    }

    // A choice on a spinner, as the player's click reports it (data 0).
    void Choose(uint32_t control, uint32_t index)
    {
        auto* spinner = dynamic_cast<CSpinner*>(m_Dialog->GetControl(control));
        ASSERT_NE(spinner, nullptr);
        // The index is set on the spinner and also sent in the message, so the control and the
        // dialog agree on the choice.
        spinner->SetSelectedIndex(index);
        m_Dialog->HandleMessage(m_Dialog, MakeMWinMessage(CSpinner::MSG_CHANGED, uint16_t(control)), index, 0);
    }

    uint32_t Selected(uint32_t control) const
    {
        const auto* spinner = dynamic_cast<const CSpinner*>(m_Dialog->GetControl(control));
        // 99 is none of the indices the tests expect, so a missing spinner fails the comparison
        // instead of passing for index 0.
        return spinner != nullptr ? spinner->GetSelectedIndex() : 99u;
    }

    void Name(const char* name) { m_Dialog->SetEntryField(CMapEditorSaveStampWnd::CONTROL_NAME, name, 0); }

    CMapEditorSaveStampWnd* m_Dialog = nullptr;   // the root's tree deletes it
};

// These are bit numbers, not masks: they index the rule rows as they are and are shifted to
// compare with GetRules.
constexpr int32_t RULE_ANY = CMapStamp::USAGE_ANY_TERRAIN;
constexpr int32_t RULE_WATER = CMapStamp::USAGE_WATER;
constexpr int32_t RULE_LAND = CMapStamp::USAGE_LAND;
constexpr int32_t RULE_MULTIPLE = CMapStamp::USAGE_MULTIPLE_TERRAIN_CATEGORIES;
constexpr int32_t RULE_SMALL = CMapStamp::USAGE_SMALL;
constexpr int32_t RULE_LARGE = CMapStamp::USAGE_LARGE;
} // namespace

TEST_F(MapEditorSaveStampWndTest, TheRuleEntriesFollowTheStampsRules)
{
    SmartPtr<CMapStamp> stamp = Capture();
    ASSERT_TRUE(stamp);
    Open(stamp.Get());
    EXPECT_EQ(TickedRules(), std::vector<int32_t>({RULE_ANY})) << "a new stamp goes on any terrain";

    struct SStep
    {
        const char* name;
        int32_t rule;
        // The full set after the step, not just the change.
        std::vector<int32_t> ticked;
    };
    // The terrains exclude one another until RULE_MULTIPLE is ticked: land first replaces water,
    // but afterwards water joins land. Any terrain gives way to a chosen terrain and returns when
    // the last one is cleared, so the terrain choice is never empty. The sizes still replace each
    // other with RULE_MULTIPLE ticked.
    const SStep steps[] = {
        {"water over any terrain", RULE_WATER, {RULE_WATER}},
        {"land unticks water", RULE_LAND, {RULE_LAND}},
        {"several terrains allowed", RULE_MULTIPLE, {RULE_LAND, RULE_MULTIPLE}},
        {"water beside land", RULE_WATER, {RULE_WATER, RULE_LAND, RULE_MULTIPLE}},
        {"land off, water stays", RULE_LAND, {RULE_WATER, RULE_MULTIPLE}},
        {"the last terrain off brings any terrain back", RULE_WATER, {RULE_ANY, RULE_MULTIPLE}},
        {"any terrain cannot be unticked alone", RULE_ANY, {RULE_ANY, RULE_MULTIPLE}},
        {"one size", RULE_SMALL, {RULE_ANY, RULE_MULTIPLE, RULE_SMALL}},
        {"another size replaces it", RULE_LARGE, {RULE_ANY, RULE_MULTIPLE, RULE_LARGE}},
    };
    // Each step starts from the ticks the one before it left, so the steps cannot be reordered or
    // run singly.
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        Tick(step.rule);
        EXPECT_EQ(TickedRules(), step.ticked);
        uint32_t rules = 0;
        for (int32_t rule : step.ticked) {
            // The mask is rebuilt from the expected ticks: {RULE_WATER, RULE_LAND} becomes (1 <<
            // RULE_WATER) | (1 << RULE_LAND). This checks the stamp itself as well as the boxes.
            rules |= 1u << rule;
        }
        EXPECT_EQ(stamp->GetRules(), rules);
    }
}

TEST_F(MapEditorSaveStampWndTest, AChosenStyleAddsGenericAndTheFirstStyleShows)
{
    SmartPtr<CMapStamp> stamp = Capture();
    ASSERT_TRUE(stamp);
    Open(stamp.Get());
    Choose(CMapEditorSaveStampWnd::CONTROL_STYLE, 2);   // Arctic
    Choose(CMapEditorSaveStampWnd::CONTROL_FREQUENCY, 3);
    // Only style 2 was chosen; style 0, Generic, was added with it.
    EXPECT_TRUE(stamp->HasStyle(0));
    EXPECT_TRUE(stamp->HasStyle(2));
    EXPECT_EQ(stamp->GetFrequency(), 3);

    // Hidden first, so that the opening below goes through the queue and fills the controls from
    // the stamp again.
    m_Dialog->Hide(true);
    Open(stamp.Get());
    EXPECT_EQ(Selected(CMapEditorSaveStampWnd::CONTROL_STYLE), 0u) << "Generic, the first style the stamp has";
    EXPECT_EQ(Selected(CMapEditorSaveStampWnd::CONTROL_FREQUENCY), 3u);

    // Showing a stamp is no choice: a stamp of one style keeps that alone.
    SmartPtr<CMapStamp> desert;
    desert.Attach(CreateMapStamp("desert_stamp", "Dunes"));
    // Style 3 is added on the stamp directly, so Generic does not come with it as it would with a
    // choice in the dialog.
    desert->AddStyle(3);
    m_Dialog->Hide(true);
    Open(desert.Get());
    EXPECT_EQ(Selected(CMapEditorSaveStampWnd::CONTROL_STYLE), 3u);
    // Had the opening counted as a choice, Generic would have been added and the size would be 2.
    EXPECT_EQ(desert->GetStyles().size(), 1u);
    EXPECT_EQ(std::string(m_Dialog->GetEntryFieldText(CMapEditorSaveStampWnd::CONTROL_NAME)), "Dunes");
}

TEST_F(MapEditorSaveStampWndTest, SavingWritesTheStampUnderItsNameAndLetsTheWorkingStampGo)
{
    SmartPtr<CMapStamp> stamp = Capture();
    ASSERT_TRUE(stamp);
    Open(stamp.Get());
    Name("Harbour");
    Click(m_Dialog, CMapEditorSaveStampWnd::CONTROL_SAVE);
    EXPECT_TRUE(m_Dialog->IsHidden(false));
    EXPECT_EQ(stamp->GetDisplayName(), "Harbour");
    EXPECT_EQ(std::string(stamp->GetInternalName()), "Harbour");
    EXPECT_TRUE(std::filesystem::exists(m_Scratch.File("user/Stamps/Harbour.xml")));
    // The getter hands out a reference, but a null result leaves none to release.
    EXPECT_EQ(m_View->GetWorkingStamp(), nullptr);
    EXPECT_EQ(CountMessageBoxes(), 0u);

    // Saved again under its own name: the same file, no refusal.
    m_Scratch.Write("user/Stamps/Harbour.xml", "old");
    // The view no longer holds this stamp; the dialog saves the one passed to the opening.
    Open(stamp.Get());
    Choose(CMapEditorSaveStampWnd::CONTROL_FREQUENCY, 4);
    Click(m_Dialog, CMapEditorSaveStampWnd::CONTROL_SAVE);
    EXPECT_TRUE(m_Dialog->IsHidden(false));
    EXPECT_NE(m_Scratch.Read("user/Stamps/Harbour.xml"), "old");
    EXPECT_EQ(CountMessageBoxes(), 0u);
}

TEST_F(MapEditorSaveStampWndTest, AnotherStampsNameIsRefusedAndTheDialogStaysOpen)
{
    SmartPtr<CMapStamp> harbour;
    harbour.Attach(CreateMapStamp("Harbour", "Harbour"));
    // Saving puts a real file in the folder, whose text is compared at the end to show that the
    // refusals left it alone.
    ASSERT_TRUE(SaveMapStampToFile(harbour.Get(), 1, false));
    const std::string before = m_Scratch.Read("user/Stamps/Harbour.xml");
    // A file of the folder that no listed stamp claims is kept as well.
    m_Scratch.Write("user/Stamps/Cove.xml", "someone's stamp");

    SmartPtr<CMapStamp> stamp = Capture();
    ASSERT_TRUE(stamp);
    const std::string ownName = stamp->GetInternalName();
    // Two kinds of clash: "harbour" differs from the existing stamp's name only in case, while
    // "Cove" matches nothing but a file on disk.
    for (const char* taken : {"harbour", "Cove"}) {
        SCOPED_TRACE(taken);
        Open(stamp.Get());
        Name(taken);
        // Made anew in each round, so the expected count is one warning per refusal.
        CTestLog log;
        Click(m_Dialog, CMapEditorSaveStampWnd::CONTROL_SAVE);
        EXPECT_FALSE(m_Dialog->IsHidden(false));
        EXPECT_EQ(log.Count("WARNING: "), 1u);
        EXPECT_EQ(std::string(stamp->GetInternalName()), ownName) << "the stamp keeps its name";
        EXPECT_TRUE(HasWorkingStamp());
        m_Dialog->Hide(true);
    }
    EXPECT_EQ(m_Scratch.Read("user/Stamps/Harbour.xml"), before);
    EXPECT_EQ(m_Scratch.Read("user/Stamps/Cove.xml"), "someone's stamp");
    // The boxes add up over the loop, one for each of the two refused names.
    EXPECT_EQ(CountMessageBoxes(), 2u) << "the designer hears why";
}

TEST_F(MapEditorSaveStampWndTest, AFailedWriteIsToldAndTheDialogStaysOpen)
{
    SmartPtr<CMapStamp> stamp = Capture();
    ASSERT_TRUE(stamp);
    // The folder is set to the path of a plain file, so no stamp file can be created beneath it
    // and the write must fail.
    SetUserStampFolder(m_Scratch.Write("user/NoStamps", "not a folder") + "/");
    Open(stamp.Get());
    Name("Harbour");
    CTestLog log;
    Click(m_Dialog, CMapEditorSaveStampWnd::CONTROL_SAVE);
    EXPECT_GE(log.Count("ERROR: "), 1u);
    ASSERT_EQ(CountMessageBoxes(), 1u);
    EXPECT_FALSE(m_Dialog->IsHidden(false));
    EXPECT_TRUE(HasWorkingStamp()) << "nothing is lost: the capture can be saved again";
}

TEST_F(MapEditorSaveStampWndTest, NamesWithSeparatorsWriteNoFileOutsideTheFolder)
{
    for (const char* name : {"../../Escaped", "Sub/Folder", "..", "C:\\Escaped"}) {
        SCOPED_TRACE(name);
        // Captured anew for each name, because a successful save makes the view drop its working
        // stamp.
        SmartPtr<CMapStamp> stamp = Capture();
        ASSERT_TRUE(stamp);
        Open(stamp.Get());
        Name(name);
        Click(m_Dialog, CMapEditorSaveStampWnd::CONTROL_SAVE);
        EXPECT_TRUE(m_Dialog->IsHidden(false));
        // The stamp itself tells where it was written, so the replaced characters need not be
        // known here.
        const std::filesystem::path written(stamp->GetSourceFile());
        EXPECT_EQ(written.parent_path(), std::filesystem::path(m_Scratch.File("user/Stamps")));
        EXPECT_TRUE(std::filesystem::exists(written));
    }
    size_t outside = 0;
    // Taken literally from user/Stamps, "../../Escaped" would end in the scratch root, which this
    // search covers.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Scratch.Path())) {
        const std::string path = entry.path().string();
        if (entry.is_regular_file() && path.find("/user/Stamps/") == std::string::npos &&
            path.find(".xml") != std::string::npos) {
            ++outside;
        }
    }
    EXPECT_EQ(outside, 0u);
    // Such names are altered, not refused, so no message box appears.
    EXPECT_EQ(CountMessageBoxes(), 0u);
}

TEST_F(MapEditorSaveStampWndTest, WithoutAStampSaveOnlyCloses)
{
    Open(nullptr);
    EXPECT_EQ(std::string(m_Dialog->GetEntryFieldText(CMapEditorSaveStampWnd::CONTROL_NAME)), "New Stamp");
    EXPECT_TRUE(TickedRules().empty());
    // With no stamp to change, the choice and the tick must pass without effect, and Save must not
    // write a file.
    Choose(CMapEditorSaveStampWnd::CONTROL_STYLE, 4);
    Tick(RULE_WATER);
    Click(m_Dialog, CMapEditorSaveStampWnd::CONTROL_SAVE);
    EXPECT_TRUE(m_Dialog->IsHidden(false));
    EXPECT_TRUE(std::filesystem::is_empty(m_Scratch.File("user/Stamps")));

    // As no manager is left to take the request, the opening reports 0.
    SetOrvanePopupManager(nullptr);
    EXPECT_EQ(OpenSaveStampDialog(nullptr), 0);
}
