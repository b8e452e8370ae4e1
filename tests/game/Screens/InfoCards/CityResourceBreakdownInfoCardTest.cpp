// A city resource's breakdown card over the install's layouts: its key, the
// refresh-once flag, how a line reads ("label (50%)", "+2", "-1"), where the
// multiplier blocks stand, a city gone and a resource no type has.
#include "game/Screens/InfoCards/CityResourceBreakdownInfoCard.h"

#include "engine/GUI/CustomListGrid.h"
#include "game/City/CityResourceBreakdown.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/InfoCards/InfoCardRowReading.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Checks a card that breaks one city resource down into its total, its multipliers and its
// additive lines. Most row checks build the card into a real card window and read the grid back as
// plain records, while the block order and the line format are tested through static functions fed
// with handmade lines. The card is identified by a text key of city id and resource name, which
// also decides whether two tooltips are the same. Building from a city needs that city filed in
// the world first; the key tests do without. The window is made on the base fixture's root, so it
// is set up after the base and torn down before it.
class CityResourceBreakdownInfoCardTest : public ResourceRowTest
{
protected:
    void SetUp() override
    {
        ResourceRowTest::SetUp();
        m_Window = std::make_unique<CInfoCardWnd>(&m_Root);
        m_Window->Initialize();
        // Every row check reads this grid; a fatal failure in SetUp keeps the test body from
        // running with a null one.
        ASSERT_NE(m_Window->GetListGrid(), nullptr);
    }

    void TearDown() override
    {
        // A window's destructor leaves its children: the layout's controls go first.
        if (m_Window) {
            m_Window->DeleteAllChildren();
        }
        m_Window.reset();
        ResourceRowTest::TearDown();
    }

    // A city of the local player the world finds by its id.
    CCity* AddWorldCity(const char* name, const std::vector<std::pair<const char*, float>>& resources)
    {
        // Creating the city does not file it in the world; without AddCity a card could hold its
        // id but not find it when its rows are built.
        CCity* city = AddPlayerCity(0, name, resources);
        m_World->AddCity(city);
        return city;
    }

    // Marks the window's cached rows as free for the next card to take. The grid is not emptied,
    // so rows from an earlier build stay listed until a card replaces them.
    void FreeRows()
    {
        for (CInfoCardEntryWnd* row : m_Window->GetRowCache()) {
            row->SetInUse(false);
        }
    }

    // Returns whatever the grid holds afterwards, whether this card wrote it or an earlier one
    // did. The test for bad input relies on that.
    std::vector<SCardRow> Build(CCityResourceBreakdownInfoCard& card)
    {
        FreeRows();
        card.SetupInfoCard(m_Window.get());
        return ReadCardRows(m_Window->GetListGrid());
    }

    std::unique_ptr<CInfoCardWnd> m_Window;
};

// Leaves the factor and both shares at their defaults; a test that needs shares sets them on the
// result.
SCityResourceLine AdditiveLine(const char* label, float value)
{
    SCityResourceLine line;
    line.label = label;
    line.value = value;
    return line;
}

SCityResourceLine MultiplierLine(const char* label, float factor, float value)
{
    SCityResourceLine line = AdditiveLine(label, value);
    // The factor is the only thing that sets this line apart from an additive one, so it alone
    // decides that the line gets a multiplier block.
    line.factor = factor;
    return line;
}
} // namespace

TEST_F(CityResourceBreakdownInfoCardTest, TheKeyNamesTheCityByIdAndTheResource)
{
    // This city is never filed in the world: the key needs only its id and the resource name.
    CCity* city = AddPlayerCity(0, "Emberfall", {});
    SmartPtr<CCityResourceBreakdownInfoCard> card(new CCityResourceBreakdownInfoCard(city, "Gold"));
    EXPECT_EQ(card->GetText(), std::to_string(city->GetCityID()) + "_Gold");
    EXPECT_EQ(card->GetCardKind(), INFO_CARD_CITY_RESOURCE_BREAKDOWN);
    EXPECT_TRUE(card->FitWidthToRows());
    EXPECT_FALSE(card->HasTitleTint());
    // Null arguments are allowed: a missing city becomes id -1 and a missing name leaves nothing
    // after the underscore. Clear brings a used card to the same state.
    SmartPtr<CCityResourceBreakdownInfoCard> none(new CCityResourceBreakdownInfoCard(nullptr, nullptr));
    EXPECT_EQ(none->GetText(), "-1_");
    card->Clear();
    EXPECT_EQ(card->GetCityId(), -1);
    EXPECT_EQ(card->GetResourceName(), "");
}

// The shown card is asked about the new one: equal keys count as different
// once while the new one's flag is set, and the flag goes with that answer.
TEST_F(CityResourceBreakdownInfoCardTest, TheRefreshOnceFlagMakesOneDifference)
{
    CCity* city = AddPlayerCity(0, "Emberfall", {});
    SmartPtr<CCityResourceBreakdownInfoCard> shown(new CCityResourceBreakdownInfoCard(city, "Gold"));
    SmartPtr<CCityResourceBreakdownInfoCard> fresh(new CCityResourceBreakdownInfoCard(city, "Gold"));
    EXPECT_TRUE(shown->IsSameToolTip(fresh.Get()));
    // The flag is set on the card passed in, not on the one asked. Asking clears it, so
    // IsSameToolTip changes its argument and a second call can answer differently; ask once per
    // decision.
    fresh->SetRefreshOnce(true);
    EXPECT_FALSE(shown->IsSameToolTip(fresh.Get()));
    EXPECT_FALSE(fresh->GetRefreshOnce());
    EXPECT_TRUE(shown->IsSameToolTip(fresh.Get()));

    // Here the keys differ anyway, so the answer would be false without the flag. It is still used
    // up, and cannot force another refresh later.
    SmartPtr<CCityResourceBreakdownInfoCard> other(new CCityResourceBreakdownInfoCard(city, "Research"));
    other->SetRefreshOnce(true);
    EXPECT_FALSE(shown->IsSameToolTip(other.Get()));
    EXPECT_FALSE(other->GetRefreshOnce()) << "a different card clears it too";
    // A plain record of the same text is the same tooltip.
    SmartPtr<CToolTipData> plain(CToolTipData::CToolTipDataWithText(shown->GetText().c_str(), 0));
    EXPECT_TRUE(shown->IsSameToolTip(plain.Get()));
    EXPECT_FALSE(shown->IsSameToolTip(nullptr));
}

TEST_F(CityResourceBreakdownInfoCardTest, ALineShowsItsShareAndASignedAmount)
{
    struct SCase
    {
        const char* name;
        float value, share, negative, negativeShare;
        const char* label;
        const char* amount;
    };
    // A share is written as a whole percentage, 0.5 as "(50%)", and a share of zero drops the
    // brackets. With no positive value the negative value and its share are used: -1.5 and 0.25
    // give "Mill (25%)" and "-1.5". 3.46 rounds to "+3.5", and zero carries no sign.
    const SCase cases[] = {
        {"a share of the base", 2.0f, 0.5f, 0.0f, 0.0f, "Mill (50%)", "+2"},
        {"a loss has its own sign", -1.0f, 0.0f, 0.0f, 0.0f, "Mill", "-1"},
        {"the negative side", 0.0f, 0.0f, -1.5f, 0.25f, "Mill (25%)", "-1.5"},
        {"one decimal at most", 3.46f, 0.0f, 0.0f, 0.0f, "Mill", "+3.5"},
        {"nothing at all", 0.0f, 0.0f, 0.0f, 0.0f, "Mill", "0"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCityResourceLine line = AdditiveLine("Mill", c.value);
        line.positiveShare = c.share;
        line.negativeValue = c.negative;
        line.negativeShare = c.negativeShare;
        std::string label;
        std::string amount;
        CCityResourceBreakdownInfoCard::FormatBreakdownLine(line, label, amount);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(amount, c.amount);
    }
}

// Multiplier blocks stand, in their own order, between the total and the
// additive lines; the description closes the card.
TEST_F(CityResourceBreakdownInfoCardTest, MultiplierBlocksStandBeforeTheAdditiveLines)
{
    SmartPtr<CResourceType> gold;
    gold.Attach(FindResourceType("Gold"));
    ASSERT_TRUE(gold);
    // The two kinds are interleaved, so the expected order can only come from sorting them into
    // blocks, each kind keeping its own order.
    const std::vector<SCityResourceLine> lines = {
        AdditiveLine("Market", 4.0f),    MultiplierLine("Plague", 0.5f, -3.0f), AdditiveLine("Mine", 2.0f),
        MultiplierLine("Drought", 0.8f, -1.0f), AdditiveLine("Tithe", 1.0f),
    };
    // The total is handed in and not summed from the lines: the additive ones alone make 7, yet
    // the first row must read 6.
    CCityResourceBreakdownInfoCard::WriteBreakdownRows(*m_Window, *m_Window->GetListGrid(), *gold, 6.0f, lines);
    const std::vector<SCardRow> rows = ReadCardRows(m_Window->GetListGrid());
    // Rows 0 and 1 are the total and its divider. Each multiplier then takes four rows, a factor,
    // a divider, an amount and a divider: Plague 2 to 5, Drought 6 to 9. The additive lines follow
    // at 10 to 12.
    std::vector<int32_t> expected = {LargeSingleStat, DividerLine,
                                     LargeSingleStat, DividerLine, LargeSingleStat, DividerLine,
                                     LargeSingleStat, DividerLine, LargeSingleStat, DividerLine,
                                     SingleStat,      SingleStat,  SingleStat};
    // Whether the resource has a description depends on the loaded definitions, so the closing
    // divider and text are expected only when there is one.
    if (!gold->GetDescription().empty()) {
        expected.push_back(DividerLine);
        expected.push_back(Text);
    }
    // This must stop the test on a mismatch, since the checks below index rows up to 12.
    ASSERT_EQ(CardRowTypes(rows), expected);
    EXPECT_EQ(rows[0].first, gold->GetDisplayName());
    EXPECT_EQ(rows[0].second, "6");
    EXPECT_EQ(rows[2].first, "Plague");
    // The row shows the factor itself, not the loss: 0.5 reads "50%" and 0.8 reads "80%". The
    // amount it costs stands two rows further down.
    EXPECT_EQ(rows[2].second, "50%");
    EXPECT_EQ(rows[4].first, "City " + gold->GetDisplayName());
    EXPECT_EQ(rows[4].second, "-3");
    EXPECT_EQ(rows[6].first, "Drought");
    EXPECT_EQ(rows[6].second, "80%");
    EXPECT_EQ(rows[10].first, "Market");
    EXPECT_EQ(rows[10].second, "+4");
    EXPECT_EQ(rows[12].first, "Tithe");
    // One width for all, at least 150.
    const int32_t width = m_Window->GetListGrid()->GetEntry(0)->GetWidth();
    EXPECT_GE(width, 150);
    EXPECT_EQ(m_Window->GetListGrid()->GetEntry(11)->GetWidth(), width);
}

TEST_F(CityResourceBreakdownInfoCardTest, ACityWithItsAmountsShowsItsTotalFirst)
{
    CCity* city = AddWorldCity("Emberfall", {{"Metal", 3.0f}});
    SmartPtr<CCityResourceBreakdownInfoCard> card(new CCityResourceBreakdownInfoCard(city, "Metal"));
    const std::vector<SCardRow> rows = Build(*card);
    // Only the first three rows are fixed here; more may follow, so the count is a lower bound
    // that makes the indexing below valid.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].type, LargeSingleStat);
    EXPECT_EQ(rows[0].icon, "Icon_Metal.png");
    // The total is written without a sign, while the line that makes it up carries one: "3"
    // against "+3".
    EXPECT_EQ(rows[0].second, "3");
    EXPECT_EQ(rows[1].type, DividerLine);
    EXPECT_EQ(rows[2].type, SingleStat);
    EXPECT_EQ(rows[2].second, "+3");
}

// Bad input leaves the rows shown as they were: a city gone quietly, a
// resource no type has with one warning.
TEST_F(CityResourceBreakdownInfoCardTest, ACityGoneOrAnUnknownResourceLeavesTheRows)
{
    CCity* city = AddWorldCity("Emberfall", {{"Metal", 3.0f}});
    SmartPtr<CCityResourceBreakdownInfoCard> shown(new CCityResourceBreakdownInfoCard(city, "Metal"));
    // A good card fills the grid first, giving the count that both bad cards must leave unchanged.
    const size_t rowCount = Build(*shown).size();
    ASSERT_GT(rowCount, 0u);

    CTestLog log;
    // The city is valid and filed in the world, so the resource name alone stops this card.
    SmartPtr<CCityResourceBreakdownInfoCard> unknown(new CCityResourceBreakdownInfoCard(city, "Moonbeams"));
    EXPECT_EQ(Build(*unknown).size(), rowCount);
    EXPECT_NE(log.Read().find("WARNING: CCityResourceBreakdownInfoCard::SetupInfoCard called with invalid "
                              "resource type name Moonbeams"),
              std::string::npos)
        << log.Read();

    // The other way round: the resource exists, but a null city gives id -1, so there is no city
    // to read amounts from.
    SmartPtr<CCityResourceBreakdownInfoCard> gone(new CCityResourceBreakdownInfoCard(nullptr, "Metal"));
    EXPECT_EQ(Build(*gone).size(), rowCount);
}
