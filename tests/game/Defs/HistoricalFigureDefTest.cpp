/*
 * Loads two historical figures from XML and checks exact lookup, refused field changes, the binary
 * round trip and a record cut short. Figures returned by the find and collect functions are
 * released by the test.
 */
#include "game/Defs/HistoricalFigureDef.h"

#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

class HistoricalFigureDefTest : public CDefinitionsTest
{
};

TEST_F(HistoricalFigureDefTest, FiguresLoadFindExactlyAndTravel)
{
    ReadXml("<Figures><HistoricalFigure InternalName='Figure_Ada'><DisplayName>Ada</DisplayName>"
            "<Backstory>Built the first bridge.</Backstory><RankScore>1200</RankScore></HistoricalFigure>"
            "<HistoricalFigure InternalName='Figure_Bo'><RankScore>-5x</RankScore></HistoricalFigure></Figures>");
    CHistoricalFigureDef* ada = FindHistoricalFigureDef("Figure_Ada");
    ASSERT_NE(ada, nullptr);
    // Figure names are matched with their case, and so are the field tags below.
    EXPECT_EQ(FindHistoricalFigureDef("figure_ada"), nullptr);
    EXPECT_EQ(ada->GetRankScore(), 1200);
    // Empty texts, empty or unknown tags are refused and change nothing.
    EXPECT_EQ(ada->SetField("Backstory", ""), 0);
    EXPECT_EQ(ada->SetField("", "x"), 0);
    EXPECT_EQ(ada->SetField("backstory", "lower case"), 0);
    EXPECT_EQ(ada->GetBackstory(), "Built the first bridge.");

    CHistoricalFigureDef copy;
    ASSERT_EQ(LoadFromBytes(copy, SaveToBytes(*ada, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(copy.GetDisplayName(), "Ada");
    EXPECT_EQ(copy.GetRankScore(), 1200);
    std::vector<uint8_t> cut = SaveToBytes(*ada, TEST_ARCHIVE_VERSION);
    // Losing the last two bytes must fail the whole load, and the display name read before the cut
    // must not stay behind in the object.
    cut.resize(cut.size() - 2);
    CHistoricalFigureDef refused;
    EXPECT_EQ(LoadFromBytes(refused, cut), 0);
    EXPECT_EQ(refused.GetDisplayName(), "");
    ada->Release();

    std::vector<CHistoricalFigureDef*> all;
    GetAllHistoricalFigureDefs(all);
    ASSERT_EQ(all.size(), 2u);
    // Figures come in loading order, so index 1 is Figure_Bo. Its score "-5x" is read up to the
    // first character that is no digit, giving -5.
    EXPECT_EQ(all[1]->GetRankScore(), -5);
    for (CHistoricalFigureDef* figure : all) {
        figure->Release();
    }
}
