// The lore book's pages of map objects and definitions over the install's
// layouts: which page a subject gets and what its right page shows.
#include "game/Screens/LoreBook/LoreBookSubjectPages.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GoodieHut.h"
#include "game/Screens/LoreBook/LoreBookTextEntryWnd.h"
#include "game/Screens/LoreBook/LoreBookWnd.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"
#include "tests/game/World/TestTextTables.h"
#include "tests/game/hud/HUDWindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Rows = std::vector<std::string>;

class LoreBookSubjectPagesTest : public HUDWindowTest
{
protected:
    void SetUp() override
    {
        HUDWindowTest::SetUp();
        m_Texts.SetKeysAsTexts("LoreBookWnd",
                               {"TheZarididorur", "ResourceTypeTitle", "ResourceHoardTitle", "GoodieHutTitle",
                                "Buildings", "CannotBuildRes", "Adventure", "Description", "CityResourceTitle",
                                "Produces", "Consumption", "Multipliers", "UsageMultipliers", "Total", "Summary",
                                "Production", "Multiplier", "WeightedProduction", "TotalProduction"});
        m_World->LocalPlayerIndex = 0;
        m_Book = MakeWindow<CLoreBookWnd>();
    }

    void TearDown() override
    {
        DeleteWindow(m_Book);
        HUDWindowTest::TearDown();
    }

    std::string BookTitle() const
    {
        const char* text = m_Book->GetStaticText(CLoreBookWnd::CONTROL_BOOK_TITLE);
        return text != nullptr ? text : "";
    }

    // "[header]", "title=value" or the text of a text row, per row.
    static Rows ListedRows(const CCustomListBox* grid)
    {
        Rows rows;
        for (uint32_t index = 0; grid != nullptr && index < grid->GetEntryCount(); ++index) {
            CCustomListBoxEntry* row = grid->GetEntry(index);
            if (auto* header = dynamic_cast<CSpellBookCategoryEntry*>(row)) {
                const char* title = header->GetStaticText(CSpellBookCategoryEntry::CONTROL_TITLE);
                rows.push_back(std::string("[") + (title != nullptr ? title : "") + "]");
            } else if (auto* value = dynamic_cast<CSpellBookEffectEntryTemplate*>(row)) {
                const char* title = value->GetStaticText(CSpellBookEffectEntryTemplate::CONTROL_TITLE);
                const char* text = value->GetStaticText(CSpellBookEffectEntryTemplate::CONTROL_VALUE);
                rows.push_back(std::string(title != nullptr ? title : "") + "=" + (text != nullptr ? text : ""));
            } else if (auto* text = dynamic_cast<CLoreBookTextEntryWnd*>(row)) {
                rows.push_back(text->GetText() != nullptr ? text->GetText() : "");
            } else {
                rows.push_back("?");
            }
        }
        return rows;
    }

    CTestTextTables m_Texts;
    CLoreBookWnd* m_Book = nullptr;
};
} // namespace

// A resource nothing the player knows can use says so under "Buildings".
TEST_F(LoreBookSubjectPagesTest, ResourceWithoutBuildingsSaysSo)
{
    SmartPtr<CResourceType> metal;
    metal.Attach(FindResourceType("Metal"));
    ASSERT_NE(metal.Get(), nullptr);
    ShowLoreBookDefinitionPage(*m_Book, *metal);
    EXPECT_EQ(BookTitle(), "TheZarididorur ResourceTypeTitle");
    EXPECT_EQ(ListedRows(m_Book->GetRightGrid()), (Rows{"[Buildings]", "CannotBuildRes"}));
}

// A hoard with a resource shows the resource's page; without one its own.
TEST_F(LoreBookSubjectPagesTest, HoardShowsItsResourceOrItself)
{
    SmartPtr<CResourceType> gold;
    gold.Attach(FindResourceType("Gold"));
    ASSERT_NE(gold.Get(), nullptr);
    struct SCase { const char* name; CResourceType* type; const char* title; };
    const SCase cases[] = {
        {"with a resource", gold.Get(), "TheZarididorur ResourceTypeTitle"},
        {"without one", nullptr, "TheZarididorur ResourceHoardTitle"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CResourceHoard> hoard(new CResourceHoard(c.type, 13));
        hoard->SetKeepAlive(0);
        ShowLoreBookGameObjectPage(*m_Book, *hoard);
        EXPECT_EQ(BookTitle(), c.title);
    }
}

// A negative hut level is asked as 0; the hut is titled by the name the
// player knows it by, its object name only without one.
TEST_F(LoreBookSubjectPagesTest, NegativeHutLevelShowsZero)
{
    SmartPtr<CGoodieHut> hut(new CGoodieHut(nullptr));
    hut->SetKeepAlive(0);
    hut->SetLevelOverride(-5);
    hut->SetName("GoodieHut 1");
    ShowLoreBookGameObjectPage(*m_Book, *hut);
    const char* title = m_Book->GetStaticText(CLoreBookWnd::CONTROL_OBJECT_TITLE);
    EXPECT_STREQ(title != nullptr ? title : "", "GoodieHut 1");
    hut->SetDisplayName("The Broken Watchtower");
    ShowLoreBookGameObjectPage(*m_Book, *hut);
    title = m_Book->GetStaticText(CLoreBookWnd::CONTROL_OBJECT_TITLE);
    EXPECT_STREQ(title != nullptr ? title : "", "The Broken Watchtower");
    EXPECT_EQ(BookTitle(), "TheZarididorur GoodieHutTitle");
    const Rows rows = ListedRows(m_Book->GetRightGrid());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "[Adventure]");
    EXPECT_EQ(rows[1], "Level Required=0");
}

// A city resource's page: the four sections on the left, each a header with
// its total and a "Total" row; without consumption the summary on the right
// has its header and four rows.
TEST_F(LoreBookSubjectPagesTest, CityResourcePageSectionsAndSummary)
{
    CCity* city = AddCityAt(*m_World, 3, 6, 6, 1);
    SmartPtr<CResourceType> research;
    research.Attach(FindResourceType("Research"));
    ASSERT_NE(research.Get(), nullptr);
    ShowLoreBookCityResourcePage(*m_Book, *city, *research);
    EXPECT_EQ(BookTitle(), "TheZarididorur CityResourceTitle");
    EXPECT_EQ(ListedRows(m_Book->GetLeftGrid()),
              (Rows{"[Produces (0)]", "Total=0", "[Consumption (0)]", "Total=0", "[Multipliers (0%)]", "Total=0%",
                    "[UsageMultipliers (0%)]", "Total=0%"}));
    EXPECT_EQ(ListedRows(m_Book->GetRightGrid()),
              (Rows{"[Summary (0)]", "Production=+0", "Multiplier=0%", "WeightedProduction=+0", "TotalProduction=0"}));
}
