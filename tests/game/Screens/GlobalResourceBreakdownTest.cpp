/*
 * Fills a resource row, lets its info card write into a real card window and reads the resulting
 * rows back as plain data to compare types, texts, icons and colours. Breakdown does this in one
 * step and the tests set up the player, cities or income beforehand. The row is made on the first
 * Breakdown of a test and reused afterwards, so helpers that read from it work only after that
 * first call. Expected labels are looked up by key through the row itself, which keeps the tests
 * independent of the wording.
 */
#include "game/Screens/GlobalResourceStatEntry.h"

#include "game/Player/Player.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/Screens/InfoCards/GenericInfoCard.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "tests/game/Screens/InfoCards/InfoCardRowReading.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A row of the resource and the rows its breakdown card writes now into a
// card window over the install's layouts.
class GlobalResourceBreakdownTest : public ResourceRowTest
{
protected:
    // The card writes into the window's list grid, so a window without one stops the test before
    // any Breakdown.
    void SetUp() override
    {
        ResourceRowTest::SetUp();
        m_Window = std::make_unique<CInfoCardWnd>(&m_Root);
        m_Window->Initialize();
        ASSERT_NE(m_Window->GetListGrid(), nullptr);
    }

    void TearDown() override
    {
        // The row was made with a null parent, so no window deletes it and the fixture has to.
        // Deleting null is harmless when a test made no row.
        delete m_Row;
        m_Row = nullptr;
        // A window's destructor leaves its children: the layout's controls go first.
        if (m_Window) {
            m_Window->DeleteAllChildren();
        }
        m_Window.reset();
        ResourceRowTest::TearDown();
    }

    // Refills the one row and has its card write again, so a test can change the world and call
    // this repeatedly to compare before and after. The last argument of SetResource asks for the
    // info card instead of a plain tooltip. An empty result means that the card wrote no rows, or
    // that there was no card, which is also reported as a failure.
    std::vector<SCardRow> Breakdown(const char* resource)
    {
        if (m_Row == nullptr) {
            m_Row = new CGlobalResourceStatEntry(nullptr);
        }
        m_Row->SetResource("", "1", "", resource, 1, 1);
        CGenericInfoCard* card = m_Row->GetInfoCard();
        if (card == nullptr) {
            ADD_FAILURE() << "no card";
            return {};
        }
        // The window keeps its rows in a cache between builds. Marking them as not in use frees
        // the rows of the previous build for the next one.
        for (CInfoCardEntryWnd* row : m_Window->GetRowCache()) {
            row->SetInUse(false);
        }
        card->SetupInfoCard(m_Window.get());
        return ReadCardRows(m_Window->GetListGrid());
    }

    // Reads through m_Row, so Breakdown must have run earlier in the same test; before that the
    // pointer is null.
    std::string Text(const char* key) const { return m_Row->GetString(key, 0, 0); }

    // The first row of that first text, or null.
    static const SCardRow* FindRow(const std::vector<SCardRow>& rows, const std::string& first)
    {
        for (const SCardRow& row : rows) {
            if (row.first == first) {
                return &row;
            }
        }
        return nullptr;
    }

    // As with FindRow, the result points into the given vector and is valid only while that vector
    // lives, so callers keep the rows in a local variable.
    static const SCardRow* FindRowWithIcon(const std::vector<SCardRow>& rows, const std::string& icon)
    {
        for (const SCardRow& row : rows) {
            if (row.icon == icon) {
                return &row;
            }
        }
        return nullptr;
    }

    std::unique_ptr<CInfoCardWnd> m_Window;
    CGlobalResourceStatEntry* m_Row = nullptr;
};

constexpr int32_t BREAKDOWN_HEAD = LargeSingleStat;
constexpr int32_t BREAKDOWN_RULE = DividerLine;
constexpr int32_t BREAKDOWN_STAT = SingleStat;
// The alias is needed in the test bodies: there the fixture's method Text hides the enumerator of
// the same name, while here, outside the class, the enumerator is meant.
constexpr int32_t BREAKDOWN_TEXT = Text;
// Colours are packed as alpha, red, green, blue from the top byte down: this is opaque green and
// the next one opaque red.
constexpr uint32_t BREAKDOWN_GAIN = 0xFF00FF00u;
constexpr uint32_t BREAKDOWN_LOSS = 0xFFFF0000u;
} // namespace

TEST_F(GlobalResourceBreakdownTest, GoldIncomeIsSignedColouredAndRoundedToOneDecimal)
{
    struct SCase
    {
        const char* name;
        float incomeBonus;
        const char* income;
        uint32_t colour;   // 0: neither gain nor loss colour
        std::vector<int32_t> kinds;
    };
    // With no income the card has five rows. Any other income adds a stat row and a divider, which
    // makes seven. The figure 12.004 rounds to 12.0 at one decimal and is shown as "+12", while
    // 12.5 keeps its decimal.
    const SCase cases[] = {
        {"no income at all", 0.0f, "+0", 0, {BREAKDOWN_HEAD, BREAKDOWN_RULE, BREAKDOWN_HEAD, BREAKDOWN_RULE, BREAKDOWN_TEXT}},
        {"a loss", -3.0f, "-3", BREAKDOWN_LOSS, {BREAKDOWN_HEAD, BREAKDOWN_RULE, BREAKDOWN_HEAD, BREAKDOWN_RULE, BREAKDOWN_STAT, BREAKDOWN_RULE, BREAKDOWN_TEXT}},
        {"a hundredth is no decimal", 12.004f, "+12", BREAKDOWN_GAIN, {BREAKDOWN_HEAD, BREAKDOWN_RULE, BREAKDOWN_HEAD, BREAKDOWN_RULE, BREAKDOWN_STAT, BREAKDOWN_RULE, BREAKDOWN_TEXT}},
        {"a half is one", 12.5f, "+12.5", BREAKDOWN_GAIN, {BREAKDOWN_HEAD, BREAKDOWN_RULE, BREAKDOWN_HEAD, BREAKDOWN_RULE, BREAKDOWN_STAT, BREAKDOWN_RULE, BREAKDOWN_TEXT}},
    };
    CPlayer& local = Player(0);
    local.AdjustResource("Gold", 40.0f, 0, 0.0f, 0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The bonus adds up: set it to the case's figure.
        local.SetFloatValue("IncomeBonus", double(c.incomeBonus - local.GetIncomeBonus()));
        const std::vector<SCardRow> rows = Breakdown("Gold");
        EXPECT_EQ(CardRowTypes(rows), c.kinds);
        // Guards the fixed indexes below: row 0 is the treasury, row 2 the income, with a divider
        // between them.
        ASSERT_GE(rows.size(), 5u);
        EXPECT_EQ(rows[0].icon, "ResourceBreakdown_Treasury_Icon.png");
        EXPECT_EQ(rows[0].first, Text("Gold_Treasury"));
        EXPECT_EQ(rows[0].second, "40") << "an amount has no sign";
        EXPECT_NE(rows[0].secondColour, BREAKDOWN_GAIN);
        EXPECT_NE(rows[0].secondColour, BREAKDOWN_LOSS);
        const SCardRow& income = rows[2];
        EXPECT_EQ(income.first, Text("Gold_Income"));
        EXPECT_EQ(income.second, c.income);
        if (c.colour != 0) {
            EXPECT_EQ(income.secondColour, c.colour);
        } else {
            EXPECT_NE(income.secondColour, BREAKDOWN_GAIN);
            EXPECT_NE(income.secondColour, BREAKDOWN_LOSS);
        }
        // The bonus is the only income set up here, so the treaties line must show the same figure
        // and colour as the total. At zero the line is absent and is not looked for.
        if (c.incomeBonus != 0.0f) {
            const SCardRow* treaties = FindRowWithIcon(rows, "ResourceBreakdown_Treaties_Icon.png");
            ASSERT_NE(treaties, nullptr);
            EXPECT_EQ(treaties->first, Text("Gold_Treaties"));
            EXPECT_EQ(treaties->second, c.income);
            EXPECT_EQ(treaties->secondColour, c.colour);
        }
        EXPECT_EQ(rows.back().first, Text("Gold_Description"));
    }
}

TEST_F(GlobalResourceBreakdownTest, ManaStartsWithTheTypesOwnHeadline)
{
    // Only the stock is set, so the headline shows 7 and the per-turn row shows "+0".
    Player(0).AdjustResource("Mana", 7.0f, 0, 0.0f, 0);
    const std::vector<SCardRow> rows = Breakdown("Mana");
    EXPECT_EQ(CardRowTypes(rows), (std::vector<int32_t>{BREAKDOWN_HEAD, BREAKDOWN_RULE, BREAKDOWN_HEAD, BREAKDOWN_RULE, BREAKDOWN_TEXT}));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].icon, "Icon_Mana.png");
    EXPECT_EQ(rows[0].first, "Mana");
    EXPECT_EQ(rows[0].second, "7");
    EXPECT_EQ(rows[2].first, Text("Mana_PerTurn"));
    EXPECT_EQ(rows[2].second, "+0");
    EXPECT_EQ(rows[4].first, Text("Mana_Description"));
}

TEST_F(GlobalResourceBreakdownTest, AStockpileShowsItsAmountFirstAndResearchItsIncome)
{
    Player(0).AdjustResource("Metal", 5.0f, 0, 0.0f, 0);
    const std::vector<SCardRow> metal = Breakdown("Metal");
    ASSERT_GE(metal.size(), 4u);
    EXPECT_EQ(metal[0].first, "Metal");
    EXPECT_EQ(metal[0].second, "5");
    EXPECT_EQ(metal[0].overlay, "") << "the stock has no arrow";
    EXPECT_EQ(metal[1].type, BREAKDOWN_RULE);
    const SCardRow& perTurn = metal[2];
    EXPECT_EQ(perTurn.icon, "Icon_Metal.png");
    EXPECT_EQ(perTurn.overlay, "Action_Arrow_Overlay.png");
    // Only the resource's name is looked for, since the text around it comes from the string
    // table.
    EXPECT_NE(perTurn.first.find("Metal"), std::string::npos) << perTurn.first;
    EXPECT_EQ(metal.back().first, Text("Metal_Description"));

    // Research has no stock headline: its first row is already the income one, marked by the arrow
    // overlay, which leaves three rows instead of five.
    const std::vector<SCardRow> research = Breakdown("Research");
    EXPECT_EQ(CardRowTypes(research), (std::vector<int32_t>{BREAKDOWN_HEAD, BREAKDOWN_RULE, BREAKDOWN_TEXT}));
    ASSERT_EQ(research.size(), 3u);
    EXPECT_EQ(research[0].overlay, "Action_Arrow_Overlay.png");
    EXPECT_EQ(research[2].first, Text("Research_Description"));
}

TEST_F(GlobalResourceBreakdownTest, ABesiegedCityAddsNoLine)
{
    Player(0).AdjustResource("Metal", 0.0f, 0, 0.0f, 0);
    // Two cities are needed: Ashford is the control that must still be listed after the siege, so
    // an empty card could not pass as success.
    CCity* held = AddPlayerCity(0, "Emberfall", {{"Metal", 3.0f}});
    AddPlayerCity(0, "Ashford", {{"Metal", 2.0f}});

    const std::vector<SCardRow> open = Breakdown("Metal");
    const SCardRow* emberfall = FindRow(open, "Emberfall");
    ASSERT_NE(emberfall, nullptr);
    EXPECT_EQ(emberfall->type, BREAKDOWN_STAT);
    EXPECT_EQ(emberfall->icon, "ResourceBreakdown_Cities_Icon.png");
    EXPECT_EQ(emberfall->second, "+3");
    EXPECT_EQ(emberfall->secondColour, BREAKDOWN_GAIN);
    ASSERT_NE(FindRow(open, "Ashford"), nullptr);
    EXPECT_EQ(CardRowTypes(open), (std::vector<int32_t>{BREAKDOWN_HEAD, BREAKDOWN_RULE, BREAKDOWN_HEAD, BREAKDOWN_RULE, BREAKDOWN_STAT, BREAKDOWN_STAT, BREAKDOWN_RULE, BREAKDOWN_TEXT}));

    // Only the city's state changes between the two builds, so the missing line can come only from
    // the siege.
    held->SetUnderSiege(1);
    const std::vector<SCardRow> sieged = Breakdown("Metal");
    EXPECT_EQ(FindRow(sieged, "Emberfall"), nullptr);
    EXPECT_NE(FindRow(sieged, "Ashford"), nullptr);
}

TEST_F(GlobalResourceBreakdownTest, NothingWithoutALocalPlayerOrAKnownResource)
{
    // The unknown resource is tried while a local player still exists, so the two causes of an
    // empty card are tested apart.
    EXPECT_TRUE(Breakdown("NoSuchResource").empty());
    m_World->LocalPlayerIndex = -1;
    EXPECT_TRUE(Breakdown("Gold").empty());
    EXPECT_TRUE(Breakdown("Metal").empty());
}

// The row's card is rebuilt at every show and gives its rows one width, the
// widest and at least the row's 250 pixels.
TEST_F(GlobalResourceBreakdownTest, TheCardIsRebuiltEachShowWithRowsOfOneWidth)
{
    Player(0).AdjustResource("Gold", 40.0f, 0, 0.0f, 0);
    // This first build also creates m_Row, which the next line needs.
    ASSERT_EQ(Breakdown("Gold").size(), 5u);
    CGenericInfoCard* card = m_Row->GetInfoCard();
    EXPECT_FALSE(card->IsEmpty()) << "a card has content before it is built";
    EXPECT_EQ(card->GetRefresh(), 1);
    EXPECT_EQ(card->GetCardKind(), INFO_CARD_GENERIC);
    CCustomListGrid* grid = m_Window->GetListGrid();
    // The first row's width serves as the reference: the loop requires the same width of every
    // other row, and the bound below then holds for them too.
    const int32_t width = grid->GetEntry(0)->GetWidth();
    EXPECT_GE(width, 250);
    for (uint32_t index = 0; index < grid->GetEntryCount(); ++index) {
        EXPECT_EQ(grid->GetEntry(index)->GetWidth(), width) << index;
    }
}
