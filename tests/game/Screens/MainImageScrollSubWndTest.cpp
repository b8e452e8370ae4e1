// The stack strip and its rows over a live headless game: one row for each
// unit on the tile, the army size on a leader's row, a click on a row
// selecting that unit without rebuilding the strip; the item rows' art.

#include "game/Screens/MainImageScrollSubWnd.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/ResourceManager.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeArtDef.h"
#include "game/Defs/GameItemTypeModelPack.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/Screens/MainImageScrollItemEntry.h"
#include "game/Screens/MainStackedEntryWnd.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/ShellPresentation.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each test starts from a fresh fixture whose SetUp looks the strip up through its global getter.
// The stack tests hand a unit to SetStackUnit and read the result back from the strip's list
// through Rows and RowOf, so they see the entries the list really holds. The click test changes
// the list's selection and then reads the main window's selected object. The item tests leave the
// strip alone and build their rows directly, with no parent window.
class MainImageScrollSubWndTest : public CMainScreenPanelTest
{
protected:
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the lookups below would run on a game that was not fully set up.
        ASSERT_FALSE(HasFatalFailure());
        m_Strip = GetMainImageScrollSubWnd();
        ASSERT_NE(m_Strip, nullptr) << "the main game window makes the strip";
        ASSERT_NE(m_Strip->GetStackList(), nullptr) << "the strip's layout gives its stack list";
    }

    // An entry of another type stays in the result as null, so the size is the list's full entry
    // count and a stray row makes the size checks fail.
    std::vector<CMainStackedEntryWnd*> Rows() const
    {
        std::vector<CMainStackedEntryWnd*> rows;
        CCustomListBox* list = m_Strip->GetStackList();
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            rows.push_back(dynamic_cast<CMainStackedEntryWnd*>(list->GetEntry(i)));
        }
        return rows;
    }

    // Skips null rows and gives the first match, or null when the unit has no row, so callers
    // assert before they use it.
    CMainStackedEntryWnd* RowOf(const CUnit* unit) const
    {
        for (CMainStackedEntryWnd* row : Rows()) {
            if (row != nullptr && row->PeekUnit() == unit) {
                return row;
            }
        }
        return nullptr;
    }

    // Borrowed from the global getter; the fixture does not delete it.
    CMainImageScrollSubWnd* m_Strip = nullptr;
};

TEST_F(MainImageScrollSubWndTest, ALoneUnitGivesOneSelectedRowWithoutACount)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(m_World->LocalPlayerIndex, x, y);
    m_Strip->SetStackUnit(unit.Get(), true);

    EXPECT_EQ(m_Strip->GetMode(), CMainImageScrollSubWnd::MODE_STACK);
    ASSERT_EQ(Rows().size(), 1u);
    CMainStackedEntryWnd* row = Rows().front();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->PeekUnit(), unit.Get());
    EXPECT_TRUE(row->IsSelected());
    EXPECT_STREQ(row->GetCountText(), "");
    EXPECT_TRUE(row->GetControl(CMainStackedEntryWnd::CONTROL_VALUE_BACK)->IsHidden(false));
}

// The count takes in the leader: an army of three units, army[0] among them, reads "3".
TEST_F(MainImageScrollSubWndTest, AnArmyOfThreeShowsThreeOnItsLeadersRow)
{
    int32_t x = 0;
    int32_t y = 0;
    std::vector<UnitRef> army = MakeArmy(3, x, y);
    ASSERT_EQ(army.size(), 3u);
    m_Strip->SetStackUnit(army[0].Get(), true);

    CMainStackedEntryWnd* leader = RowOf(army[0].Get());
    ASSERT_NE(leader, nullptr);
    EXPECT_TRUE(leader->IsSelected());
    EXPECT_STREQ(leader->GetCountText(), "3");
    EXPECT_FALSE(leader->GetControl(CMainStackedEntryWnd::CONTROL_VALUE_BACK)->IsHidden(false));
}

TEST_F(MainImageScrollSubWndTest, ClickingAnotherRowSelectsItsUnitWithoutRebuildingTheStrip)
{
    InstallShellPresentation();
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef first = MakeUnit(m_World->LocalPlayerIndex, x, y);
    UnitRef second = MakeUnit(m_World->LocalPlayerIndex, x, y);
    // The first unit is selected beforehand, so the check after the click can pass only if the
    // selection really moved to the second.
    m_Window->SelectUnit(first.Get(), 0, 0, 0);
    m_Strip->SetStackUnit(first.Get(), true);
    ASSERT_EQ(Rows().size(), 2u);
    // Read after the strip is filled, so a later difference can come only from the click.
    const uint32_t builds = m_Strip->GetRebuildCount();
    CMainStackedEntryWnd* other = RowOf(second.Get());
    ASSERT_NE(other, nullptr);

    m_Strip->GetStackList()->SetSelectedEntry(other, true, false);

    SmartPtr<CBasicGameObject> selected;
    selected.Attach(m_Window->GetSelectedObject());
    EXPECT_EQ(selected.Get(), second.Get()) << "the row's unit is selected on the map";
    EXPECT_EQ(m_Strip->GetRebuildCount(), builds) << "the strip keeps its rows";
    ASSERT_EQ(Rows().size(), 2u);
    // The row pointer from before the click is used again here, which relies on the strip having
    // kept its rows.
    EXPECT_TRUE(other->IsSelected());
    RemoveShellPresentation();
    // The shell's presentation stood in for the fixture's own, which becomes the current one again
    // once the shell's is removed.
    SetGamePresentation(&m_Presentation);
}

// The item rows' art: the file map's own paths; a name that is absolute
// or climbs out of the data folders is refused with one warning and the
// row shows no art.
TEST_F(MainImageScrollSubWndTest, ItemArtComesOnlyFromTheFileMap)
{
    SmartPtr<CGameItemType> potion;
    potion.Attach(FindGameItemType("Item_HealingDraught", 0));
    ASSERT_TRUE(potion);
    ASSERT_NE(potion->PeekArtDef(), nullptr);
    ASSERT_FALSE(potion->PeekArtDef()->GetPacks().empty());
    CGameItemTypeModelPack* pack = potion->PeekArtDef()->GetPacks().front();
    // Copied into a string of its own, because the loop below overwrites the field and the last
    // line needs the old value.
    const std::string kept = pack->GetIconFile();
    SmartPtr<CGameItem> item;
    item.Attach(m_World->CreateItem(potion.Get(), -1));
    // The game indexes the install's pictures by file name at its start;
    // the headless game does not.
    ASSERT_EQ(SetResourceBaseDirectory(nullptr), S_OK);
    ASSERT_EQ(AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str()), S_OK);

    {
        // The log opens before the row is made, so it catches what the constructor reports while
        // it looks for the art.
        CTestLog log;
        CMainImageScrollItemEntry row(nullptr, item.Get(), "", true);
        EXPECT_EQ(log.Read(), "");
        // Only the file name is compared, since the folders before it depend on where the test
        // data lies.
        EXPECT_NE(row.GetIconFile().find("HealingDraught.png"), std::string::npos) << row.GetIconFile();
        EXPECT_NE(row.GetBackgroundFile().find("HealingDraught_bg.png"), std::string::npos)
            << row.GetBackgroundFile();
        EXPECT_EQ(row.GetWidth(), CMainImageScrollEntryWnd::TINY_SIZE);
        EXPECT_EQ(row.GetHeight(), CMainImageScrollEntryWnd::TINY_SIZE);
    }
    // "../x" climbs out at once; "Gfx/../../x.png" goes down one folder and up two, ending one
    // above its start. The others are absolute: a leading slash, a leading backslash and a drive
    // letter.
    for (const char* bad : {"../x", "Gfx/../../x.png", "/etc/x.png", "\\x.png", "C:\\x.png"}) {
        pack->SetField("IconFile", bad);
        CTestLog log;
        CMainImageScrollItemEntry row(nullptr, item.Get(), "", true);
        // Each pass has its own log and row, so the count is for one name: a single warning,
        // although both the icon and the background come out empty.
        EXPECT_EQ(log.Count("WARNING: "), 1u) << bad;
        EXPECT_EQ(log.Count("ERROR: "), 0u) << bad;
        EXPECT_EQ(row.GetIconFile(), "") << bad;
        EXPECT_EQ(row.GetBackgroundFile(), "") << bad;
    }
    // The pack belongs to the item type and not to this test's row, so the changed name would
    // otherwise outlast the loop.
    pack->SetField("IconFile", kept.c_str());
}

TEST_F(MainImageScrollSubWndTest, AnItemRowShowsItsCountFromTwoOn)
{
    SmartPtr<CGameItemType> potion;
    potion.Attach(FindGameItemType("Item_HealingDraught", 0));
    ASSERT_TRUE(potion);
    SmartPtr<CGameItem> item;
    item.Attach(m_World->CreateItem(potion.Get(), -1));
    CMainImageScrollItemEntry row(nullptr, item.Get(), "", true);
    EXPECT_EQ(row.GetCount(), 1);
    EXPECT_STREQ(row.GetTitleText(), "");
    row.IncrementCount();
    EXPECT_EQ(row.GetCount(), 2);
    EXPECT_STREQ(row.GetTitleText(), "2");
    // Going back from 2 to 1 must clear the text again, so a title written once and left standing
    // would fail here.
    row.SetCount(1);
    EXPECT_STREQ(row.GetTitleText(), "");
}
} // namespace
