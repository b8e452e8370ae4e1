// The tax rate card over a live game: the rate in force alone, a preview of
// another rate coloured by what would rise or fall, a preview of the rate in
// force and an unknown rate (both plain), the key and the refresh-once flag.
#include "game/Screens/InfoCards/TaxRateInfoCard.h"

#include "engine/GUI/CustomListGrid.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "tests/game/Screens/InfoCards/InfoCardRowReading.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t TAX_CARD_GREEN = 0xFF00FF00u;
constexpr uint32_t TAX_CARD_RED = 0xFFFF0000u;
constexpr uint32_t TAX_CARD_PLAIN = 0;   // neither colour

// The figures' rows: the rate and the unrest after the heading and a
// divider, the gold after a spacer.
constexpr size_t TAX_ROW = 2;
constexpr size_t UNREST_ROW = 3;
constexpr size_t GOLD_ROW = 5;

// Each test runs against a fresh card window on the game's root, with TaxRate_Normal in force, so
// every expected figure and colour below is relative to that rate.
class TaxRateInfoCardTest : public CMainGameWndTest
{
protected:
    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the window would be built over a game that never came up.
        ASSERT_FALSE(HasFatalFailure());
        m_Window = std::make_unique<CInfoCardWnd>(&m_Root);
        m_Window->Initialize();
        ASSERT_NE(m_Window->GetListGrid(), nullptr);
        LocalPlayer()->SetTaxRateByName("TaxRate_Normal");
        // Reads the name back, since the setter's own outcome isn't looked at: with another rate
        // in force the gold comparison would start from the wrong figure.
        ASSERT_STREQ(LocalPlayer()->GetTaxRateName(), "TaxRate_Normal");
    }

    void TearDown() override
    {
        // A window's destructor leaves its children: the layout's controls go first.
        if (m_Window) {
            m_Window->DeleteAllChildren();
        }
        // The window was built on the base fixture's root, so it goes before the base takes its
        // own state down.
        m_Window.reset();
        CMainGameWndTest::TearDown();
    }

    // Writes a card for Normal with the given preview (null for none) into the shared window and
    // returns the rows as read-back values.
    std::vector<SCardRow> Build(const char* rateName)
    {
        // The cases of one test share this window and its row cache, so rows taken by the previous
        // build are first marked as no longer in use.
        for (CInfoCardEntryWnd* row : m_Window->GetRowCache()) {
            row->SetInUse(false);
        }
        SmartPtr<CTaxRateInfoCard> card(new CTaxRateInfoCard("TaxRate_Normal", rateName));
        card->SetupInfoCard(m_Window.get());
        return ReadCardRows(m_Window->GetListGrid());
    }

    // Green, red or neither.
    static uint32_t Shade(const SCardRow& row)
    {
        // Any colour other than the two signal colours counts as plain, so the tests don't depend
        // on which colour ordinary text has.
        return row.secondColour == TAX_CARD_GREEN || row.secondColour == TAX_CARD_RED ? row.secondColour
                                                                                        : TAX_CARD_PLAIN;
    }

    std::unique_ptr<CInfoCardWnd> m_Window;
};
} // namespace

TEST_F(TaxRateInfoCardTest, TheRateInForceOrAPreviewColouredByWhatChanges)
{
    CPlayer* local = LocalPlayer();
    // The gold the kingdom would earn under a rate, against what it earns.
    auto goldShade = [local](const char* rateName) {
        // Gold depends on the state of the live game, so its expected colour is worked out from
        // the player's own calculation instead of being fixed in the table.
        SmartPtr<CTaxRateDef> rate;
        rate.Attach(FindTaxRateDefByName(rateName != nullptr ? rateName : ""));
        const float projected = local->CalculateResourcePerTurn("Gold", rate.Get());
        const float current = local->CalculateResourcePerTurn("Gold", nullptr);
        // A preview without a definition is plain whatever the figures say. For a known rate, more
        // gold than now is green, less is red and the same is plain.
        return !rate || projected == current ? TAX_CARD_PLAIN
               : projected > current         ? TAX_CARD_GREEN
                                             : TAX_CARD_RED;
    };
    struct SCase
    {
        const char* name;
        const char* preview;
        const char* title;
        const char* tax;
        const char* unrest;
        // Only tax and unrest have a fixed colour here; the gold row's comes from goldShade.
        uint32_t taxShade, unrestShade;
    };
    // The two figures are judged in opposite directions: under High, tax going from 100% to 150%
    // is green while unrest going from 5% to 15% is red. The unknown rate expects the title and
    // figures of the rate in force.
    const SCase cases[] = {
        {"no preview", nullptr, "Normal taxes", "100%", "5%", TAX_CARD_PLAIN, TAX_CARD_PLAIN},
        {"a higher rate", "TaxRate_High", "High taxes", "150%", "15%", TAX_CARD_GREEN, TAX_CARD_RED},
        {"a lower rate", "TaxRate_Low", "Low taxes", "50%", "0%", TAX_CARD_RED, TAX_CARD_GREEN},
        {"the rate in force", "TaxRate_Normal", "Normal taxes", "100%", "5%", TAX_CARD_PLAIN, TAX_CARD_PLAIN},
        {"a rate no one has", "TaxRate_NoSuch", "Normal taxes", "100%", "5%", TAX_CARD_PLAIN, TAX_CARD_PLAIN},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SCardRow> rows = Build(c.preview);
        // Fatal on purpose: the checks below index up to rows[9], which exists only if all ten
        // rows are there.
        ASSERT_EQ(CardRowTypes(rows), (std::vector<int32_t>{LargeSingleStat, DividerLine, SingleStat, SingleStat,
                                                            Spacer, SingleStat, SingleStat, SingleStat,
                                                            DividerLine, Text}));
        EXPECT_EQ(rows[0].second, c.title);
        EXPECT_EQ(rows[TAX_ROW].second, c.tax);
        EXPECT_EQ(rows[UNREST_ROW].second, c.unrest);
        EXPECT_EQ(Shade(rows[TAX_ROW]), c.taxShade);
        EXPECT_EQ(Shade(rows[UNREST_ROW]), c.unrestShade);
        EXPECT_EQ(Shade(rows[GOLD_ROW]), goldShade(c.preview));
        EXPECT_FALSE(rows[9].first.empty()) << "the description";
    }
}

TEST_F(TaxRateInfoCardTest, TheKeyAndTheRefreshOnceFlag)
{
    // The key joins both names with an underscore; without a preview the second part is empty and
    // the underscore stays at the end.
    SmartPtr<CTaxRateInfoCard> shown(new CTaxRateInfoCard("TaxRate_Normal", "TaxRate_High"));
    EXPECT_EQ(shown->GetText(), "TaxRate_Normal_TaxRate_High");
    EXPECT_EQ(shown->GetCardKind(), INFO_CARD_TAX_RATE);
    EXPECT_EQ(shown->GetPlacement(), INFO_CARD_BELOW_LEFT);
    SmartPtr<CTaxRateInfoCard> alone(new CTaxRateInfoCard("TaxRate_Normal", nullptr));
    EXPECT_EQ(alone->GetText(), "TaxRate_Normal_");

    // Built from the same two names as the shown card, so the flag alone can make the two differ.
    SmartPtr<CTaxRateInfoCard> fresh(new CTaxRateInfoCard("TaxRate_Normal", "TaxRate_High"));
    fresh->SetRefreshOnce(true);
    // Order matters here: this comparison sees the flag on its argument, answers false and clears
    // it, which is why the same comparison two lines on answers true.
    EXPECT_FALSE(shown->IsSameToolTip(fresh.Get()));
    EXPECT_FALSE(fresh->GetRefreshOnce());
    EXPECT_TRUE(shown->IsSameToolTip(fresh.Get()));
    // This card's key differs from the shown one anyway, so the false answer proves little; the
    // point is that the flag is cleared even when the keys don't match.
    alone->SetRefreshOnce(true);
    EXPECT_FALSE(shown->IsSameToolTip(alone.Get()));
    EXPECT_FALSE(alone->GetRefreshOnce());
}

TEST_F(TaxRateInfoCardTest, APreviewIsGreenWhenBetterAndRedWhenWorse)
{
    struct SCase
    {
        float preview, current;
        bool lowerIsBetter;
        uint32_t colour;
    };
    // Each pair of figures appears in both directions: 2 over 1 is green when higher is better and
    // red when lower is better, while 1 over 1 gives 0 either way.
    const SCase cases[] = {
        {2.0f, 1.0f, false, TAX_CARD_GREEN}, {1.0f, 2.0f, false, TAX_CARD_RED}, {1.0f, 1.0f, false, 0},
        {2.0f, 1.0f, true, TAX_CARD_RED},    {1.0f, 2.0f, true, TAX_CARD_GREEN}, {1.0f, 1.0f, true, 0},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CTaxRateInfoCard::PreviewColour(c.preview, c.current, c.lowerIsBetter), c.colour)
            << c.preview << " over " << c.current << (c.lowerIsBetter ? " lower better" : "");
    }
}
