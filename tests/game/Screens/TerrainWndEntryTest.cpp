// The terrain window's movement-note row over the install's layout.

#include "game/Screens/TerrainWndEntry.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Builds movement-note rows in a list box and checks what they show against the layouts in the
// test data folder. GoogleTest makes a fresh fixture for each test, so the list, the scanned
// layout index and the layout cache are set up and cleared around every row. The tests hold their
// rows as plain pointers and never delete them.
class TerrainWndEntryTest : public ::testing::Test
{
protected:
    TerrainWndEntryTest() : m_List(new CCustomListBox(nullptr, 1))
    {
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
    }
    ~TerrainWndEntryTest() override
    {
        // Reset by hand because members are destroyed only after this body ends, which would be
        // after the deferred deletions have run and the layout cache and index are cleared.
        m_List.reset();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    static const classEFFrame* Picture(const CTerrainWndEntry& row)
    {
        // Null both when the control is missing and when it is another kind of window, so the
        // tests assert on it before reading the picture.
        return dynamic_cast<const classEFFrame*>(row.GetControl(CTerrainWndEntry::CONTROL_IMAGE));
    }

    std::unique_ptr<CCustomListBox> m_List;
};
} // namespace

TEST_F(TerrainWndEntryTest, TheRowShowsItsTitlePictureAndTooltipAtItsBacksSize)
{
    // Opened before the row is made, so that warnings from its construction and from AddEntry are
    // counted too.
    CTestLog log;
    CTerrainWndEntry* row = new CTerrainWndEntry(m_List.get(), "Normal", "Stat_Moves_Icon.png", "Cost of the tile");
    m_List->AddEntry(row, 0, true);
    EXPECT_EQ(row->GetName(), "TerrainWndEntry");
    ASSERT_NE(row->GetStaticText(CTerrainWndEntry::CONTROL_TITLE), nullptr) << "the install's layout has the title";
    EXPECT_STREQ(row->GetStaticText(CTerrainWndEntry::CONTROL_TITLE), "Normal");
    const MWin* back = row->FindDescendantByName("Terrain_Movement_Entry_Back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(row->GetWidth(), back->GetWidth());
    EXPECT_EQ(row->GetHeight(), back->GetHeight());
    ASSERT_NE(Picture(*row), nullptr);
    // A substring search, so a folder in front of the file name does not matter.
    EXPECT_NE(Picture(*row)->GetPictureFile().find("Stat_Moves_Icon.png"), std::string::npos);
    EXPECT_TRUE(Picture(*row)->HasToolTip());
    EXPECT_STREQ(Picture(*row)->GetToolTipText(), "Cost of the tile");
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
}

TEST_F(TerrainWndEntryTest, WithoutPictureOrTooltipTheLayoutsPictureStaysAndNoTooltipIsSet)
{
    CTerrainWndEntry* bare = new CTerrainWndEntry(m_List.get(), nullptr, nullptr, nullptr);
    m_List->AddEntry(bare, 0, true);
    ASSERT_NE(Picture(*bare), nullptr);
    // The install's row names no picture of its own: none was set over it.
    EXPECT_EQ(Picture(*bare)->GetPictureFile(), "");
    EXPECT_FALSE(Picture(*bare)->HasToolTip());
    EXPECT_STREQ(bare->GetStaticText(CTerrainWndEntry::CONTROL_TITLE), "") << "a null title shows nothing";
}

TEST_F(TerrainWndEntryTest, SetTextChangesOnlyTheTitle)
{
    CTerrainWndEntry* row = new CTerrainWndEntry(m_List.get(), "Normal", "Stat_Moves_Icon.png", "Cost of the tile");
    m_List->AddEntry(row, 0, true);
    // A copy, so the later comparison is with the value from before SetText.
    const std::string picture = Picture(*row)->GetPictureFile();
    row->SetText("2 move(s) a tile");
    EXPECT_STREQ(row->GetStaticText(CTerrainWndEntry::CONTROL_TITLE), "2 move(s) a tile");
    EXPECT_EQ(Picture(*row)->GetPictureFile(), picture);
    EXPECT_STREQ(Picture(*row)->GetToolTipText(), "Cost of the tile");
    // The title holds "2 move(s) a tile" here, so the empty result shows that null clears a text
    // already set.
    row->SetText(nullptr);
    EXPECT_STREQ(row->GetStaticText(CTerrainWndEntry::CONTROL_TITLE), "");
}
