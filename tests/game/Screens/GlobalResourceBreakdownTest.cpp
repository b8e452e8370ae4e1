#include "game/Screens/GlobalResourceStatEntry.h"

#include "game/Player/Player.h"
#include "game/Screens/InfoCards/GenericInfoCard.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A row of the resource and the lines its breakdown gives now.
class GlobalResourceBreakdownTest : public ResourceRowTest
{
protected:
    void TearDown() override
    {
        delete m_Row;
        m_Row = nullptr;
        ResourceRowTest::TearDown();
    }

    const CInfoCardLines& Breakdown(const char* resource)
    {
        if (m_Row == nullptr) {
            m_Row = new CGlobalResourceStatEntry(nullptr);
        }
        m_Row->SetResource("", "1", "", resource, 1, 1);
        m_Lines.Clear();
        m_Row->FillInfoCard(nullptr, &m_Lines);
        return m_Lines;
    }

    std::string Text(const char* key) const { return m_Row->GetString(key, 0, 0); }

    static std::vector<int32_t> Kinds(const CInfoCardLines& lines)
    {
        std::vector<int32_t> kinds;
        for (size_t i = 0; i < lines.GetCount(); ++i) {
            kinds.push_back(lines.GetLine(i)->kind);
        }
        return kinds;
    }

    // The first line of that label, or null.
    static const SInfoCardLine* FindLine(const CInfoCardLines& lines, const std::string& label)
    {
        for (size_t i = 0; i < lines.GetCount(); ++i) {
            if (lines.GetLine(i)->label == label) {
                return lines.GetLine(i);
            }
        }
        return nullptr;
    }

    static const SInfoCardLine* FindLineWithIcon(const CInfoCardLines& lines, const std::string& icon)
    {
        for (size_t i = 0; i < lines.GetCount(); ++i) {
            if (lines.GetLine(i)->icon == icon) {
                return lines.GetLine(i);
            }
        }
        return nullptr;
    }

    CGlobalResourceStatEntry* m_Row = nullptr;
    CInfoCardLines m_Lines;
};

constexpr int32_t HEAD = INFO_CARD_LINE_HEADLINE;
constexpr int32_t RULE = INFO_CARD_LINE_DIVIDER;
constexpr int32_t STAT = INFO_CARD_LINE_STAT;
constexpr int32_t TEXT = INFO_CARD_LINE_TEXT;
} // namespace

TEST_F(GlobalResourceBreakdownTest, GoldIncomeIsSignedColouredAndRoundedToOneDecimal)
{
    struct SCase
    {
        const char* name;
        float incomeBonus;
        const char* income;
        bool coloured;
        uint32_t colour;
        std::vector<int32_t> kinds;
    };
    const SCase cases[] = {
        {"no income at all", 0.0f, "+0", false, 0, {HEAD, RULE, HEAD, RULE, TEXT}},
        {"a loss", -3.0f, "-3", true, 0xFFFF0000u, {HEAD, RULE, HEAD, RULE, STAT, RULE, TEXT}},
        {"a hundredth is no decimal", 12.004f, "+12", true, 0xFF00FF00u, {HEAD, RULE, HEAD, RULE, STAT, RULE, TEXT}},
        {"a half is one", 12.5f, "+12.5", true, 0xFF00FF00u, {HEAD, RULE, HEAD, RULE, STAT, RULE, TEXT}},
    };
    CPlayer& local = Player(0);
    local.AdjustResource("Gold", 40.0f, 0, 0.0f, 0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The bonus adds up: set it to the case's figure.
        local.SetFloatValue("IncomeBonus", double(c.incomeBonus - local.GetIncomeBonus()));
        const CInfoCardLines& lines = Breakdown("Gold");
        EXPECT_EQ(Kinds(lines), c.kinds);
        ASSERT_GE(lines.GetCount(), 5u);
        EXPECT_EQ(lines.GetLine(0)->icon, "ResourceBreakdown_Treasury_Icon.png");
        EXPECT_EQ(lines.GetLine(0)->label, Text("Gold_Treasury"));
        EXPECT_EQ(lines.GetLine(0)->value, "40") << "an amount has no sign";
        EXPECT_FALSE(lines.GetLine(0)->valueColoured);
        const SInfoCardLine* income = lines.GetLine(2);
        EXPECT_EQ(income->label, Text("Gold_Income"));
        EXPECT_EQ(income->value, c.income);
        EXPECT_EQ(income->valueColoured, c.coloured);
        EXPECT_EQ(income->valueColour, c.colour);
        if (c.incomeBonus != 0.0f) {
            const SInfoCardLine* treaties = FindLineWithIcon(lines, "ResourceBreakdown_Treaties_Icon.png");
            ASSERT_NE(treaties, nullptr);
            EXPECT_EQ(treaties->label, Text("Gold_Treaties"));
            EXPECT_EQ(treaties->value, c.income);
            EXPECT_EQ(treaties->valueColour, c.colour);
        }
        EXPECT_EQ(lines.GetLine(lines.GetCount() - 1)->label, Text("Gold_Description"));
    }
}

TEST_F(GlobalResourceBreakdownTest, ManaStartsWithTheTypesOwnHeadline)
{
    Player(0).AdjustResource("Mana", 7.0f, 0, 0.0f, 0);
    const CInfoCardLines& lines = Breakdown("Mana");
    EXPECT_EQ(Kinds(lines), (std::vector<int32_t>{HEAD, RULE, HEAD, RULE, TEXT}));
    ASSERT_EQ(lines.GetCount(), 5u);
    EXPECT_EQ(lines.GetLine(0)->icon, "Icon_Mana.png");
    EXPECT_EQ(lines.GetLine(0)->label, "Mana");
    EXPECT_EQ(lines.GetLine(0)->value, "7");
    EXPECT_EQ(lines.GetLine(2)->label, Text("Mana_PerTurn"));
    EXPECT_EQ(lines.GetLine(2)->value, "+0");
    EXPECT_EQ(lines.GetLine(4)->label, Text("Mana_Description"));
}

TEST_F(GlobalResourceBreakdownTest, AStockpileShowsItsAmountFirstAndResearchItsIncome)
{
    Player(0).AdjustResource("Metal", 5.0f, 0, 0.0f, 0);
    const CInfoCardLines& metal = Breakdown("Metal");
    ASSERT_GE(metal.GetCount(), 4u);
    EXPECT_EQ(metal.GetLine(0)->label, "Metal");
    EXPECT_EQ(metal.GetLine(0)->value, "5");
    EXPECT_EQ(metal.GetLine(1)->kind, RULE);
    const SInfoCardLine* perTurn = metal.GetLine(2);
    EXPECT_EQ(perTurn->icon, "Icon_Metal.png");
    EXPECT_EQ(perTurn->overlay, "Action_Arrow_Overlay.png");
    EXPECT_NE(perTurn->label.find("Metal"), std::string::npos) << perTurn->label;
    EXPECT_EQ(metal.GetLine(metal.GetCount() - 1)->label, Text("Metal_Description"));

    const CInfoCardLines& research = Breakdown("Research");
    EXPECT_EQ(Kinds(research), (std::vector<int32_t>{HEAD, RULE, TEXT}));
    ASSERT_EQ(research.GetCount(), 3u);
    EXPECT_EQ(research.GetLine(0)->overlay, "Action_Arrow_Overlay.png");
    EXPECT_EQ(research.GetLine(2)->label, Text("Research_Description"));
}

TEST_F(GlobalResourceBreakdownTest, ABesiegedCityAddsNoLine)
{
    Player(0).AdjustResource("Metal", 0.0f, 0, 0.0f, 0);
    CCity* held = AddPlayerCity(0, "Emberfall", {{"Metal", 3.0f}});
    AddPlayerCity(0, "Ashford", {{"Metal", 2.0f}});

    const CInfoCardLines& open = Breakdown("Metal");
    const SInfoCardLine* emberfall = FindLine(open, "Emberfall");
    ASSERT_NE(emberfall, nullptr);
    EXPECT_EQ(emberfall->kind, STAT);
    EXPECT_EQ(emberfall->icon, "ResourceBreakdown_Cities_Icon.png");
    EXPECT_EQ(emberfall->value, "+3");
    EXPECT_EQ(emberfall->valueColour, 0xFF00FF00u);
    ASSERT_NE(FindLine(open, "Ashford"), nullptr);
    EXPECT_EQ(Kinds(open), (std::vector<int32_t>{HEAD, RULE, HEAD, RULE, STAT, STAT, RULE, TEXT}));

    held->SetUnderSiege(1);
    const CInfoCardLines& sieged = Breakdown("Metal");
    EXPECT_EQ(FindLine(sieged, "Emberfall"), nullptr);
    EXPECT_NE(FindLine(sieged, "Ashford"), nullptr);
}

TEST_F(GlobalResourceBreakdownTest, NothingWithoutALocalPlayerOrAKnownResource)
{
    EXPECT_EQ(Breakdown("NoSuchResource").GetCount(), 0u);
    m_World->LocalPlayerIndex = -1;
    EXPECT_EQ(Breakdown("Gold").GetCount(), 0u);
    EXPECT_EQ(Breakdown("Metal").GetCount(), 0u);
}

TEST_F(GlobalResourceBreakdownTest, TheCardShowsItsLinesAsText)
{
    Player(0).AdjustResource("Gold", 40.0f, 0, 0.0f, 0);
    CGlobalResourceStatEntry row(nullptr);
    row.SetResource("", "40", "", "Gold", 1, 1);
    CGenericInfoCard* card = row.GetInfoCard();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->IsEmpty()) << "a card has content before it is built";
    card->Rebuild();
    const std::string expected = row.GetString("Gold_Treasury", 0, 0) + std::string(" 40\n\n") +
                                 row.GetString("Gold_Income", 0, 0) + " +0\n\n" +
                                 row.GetString("Gold_Description", 0, 0);
    EXPECT_EQ(card->GetText(), expected);
    EXPECT_EQ(card->GetRefresh(), 1);
}
