// The kingdom window's ledger page over a live headless game on the null
// device: the tax spinner's entries, the request the player's choice posts
// (and the program's own selection does not), the cards of the arrows, the
// sub-page tabs, Details and the rows let go at the game's end.
#include "game/Screens/KingdomLedgerSubWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Events/GameEventCenter.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/CityListWnd.h"
#include "game/Screens/EconomyLedgerWnd.h"
#include "game/Screens/EnchantmentListWnd.h"
#include "game/Screens/InfoCards/TaxRateInfoCard.h"
#include "game/Screens/KingdomPages.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/ShellPresentation.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"
#include "tests/game/Screens/OpenLandCityTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Drives a live ledger page through its public calls and checks what the player would see and what
// leaves the event centre. The fixture builds the page under the shared root window, and the tests
// then select sub-pages, move the tax spinner or send button messages. Outgoing requests are
// checked in a recording transport, opened popups in the manager's queue, and city ownership
// through reference counts. The popup manager and the event centre's mode are global state, so
// both are put back after each test.
constexpr int32_t CITY_DETAILS_POPUP_KIND = 41;

class KingdomLedgerTest : public CMainScreenPanelTest
{
protected:
    // The manager is given the root window, a base class member and so already constructed at this
    // point.
    KingdomLedgerTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be checked again here before the ledger is built on a half-made game.
        ASSERT_FALSE(HasFatalFailure());
        SetOrvanePopupManager(&m_Manager);
        m_Ledger = new CKingdomLedgerSubWnd(&m_Root);
        m_Ledger->LoadResources();
        // The resources must be in before Initialize; a zero here ends SetUp and the test body
        // does not run.
        ASSERT_NE(m_Ledger->PollResources(), 0);
        m_Ledger->Initialize();
        ASSERT_NE(Spinner(), nullptr);
        ASSERT_NE(m_Ledger->GetCityList(), nullptr);
    }

    void TearDown() override
    {
        // The event centre outlives the fixture and holds a pointer to m_Transport, so it goes
        // back to local mode before that member is destroyed. Tests that did not call
        // RecordRequests leave the mode alone.
        if (m_Sending) {
            GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        }
        m_Ledger->Hide(false);
        // Removing the front request shortens the queue, so index 0 is used until the length
        // reaches zero.
        while (m_Manager.GetQueueLength() != 0) {
            m_Manager.RemoveRequestAt(0);
        }
        // Clears the global pointer while m_Manager still exists; otherwise the next user of it
        // would reach a destroyed member.
        SetOrvanePopupManager(nullptr);
        CMainScreenPanelTest::TearDown();
    }

    // Gives null both when the control is missing and when it is of another type. SetUp asserts
    // against this, so the tests use the result unchecked.
    CSpinner* Spinner() const
    {
        return dynamic_cast<CSpinner*>(m_Ledger->GetControl(CKingdomLedgerSubWnd::CONTROL_TAX_SPINNER));
    }

    // From here on the local player's requests go to the transport (a
    // networked client's), none applied here.
    void RecordRequests()
    {
        // Events still queued from setting up are delivered first, under the old mode, so that
        // m_Sent counts just what the test itself causes.
        DeliverQueuedEvents();
        GetGameEventCenter()->SetMode(GAME_EVENTS_CLIENT, &m_Transport);
        m_Sending = true;
    }

    // Keeps two cases apart: "(no card)" means the control has no card, while an empty string
    // means it has one that names no rate to compare with.
    std::string CompareName(uint32_t control) const
    {
        const CTaxRateInfoCard* card = m_Ledger->GetTaxCard(control);
        return card != nullptr ? card->GetRateName() : "(no card)";
    }

    bool IsShown(const MWin* window) const { return window != nullptr && !window->IsHidden(true); }

    COrvanePopupManager m_Manager;
    CKingdomLedgerSubWnd* m_Ledger = nullptr;   // a child of m_Root
    CClientRecordingTransport m_Transport;
    bool m_Sending = false;
};
} // namespace

TEST_F(KingdomLedgerTest, ATaxEntryShowsTheRateTruncatedToAWholePercent)
{
    struct SCase
    {
        const char* rate;
        const char* text;
    };
    // 0.155 is 15.5 percent and must show 15, and 0.999 is 99.9 percent and must show 99; rounding
    // to nearest would give 16 and 100. The ends, 0 and 1, must come out as 0% and 100%.
    const SCase cases[] = {
        {"0.15", "Tithe: 15%"}, {"0.155", "Tithe: 15%"}, {"0", "Tithe: 0%"},
        {"0.999", "Tithe: 99%"}, {"1", "Tithe: 100%"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.rate);
        SmartPtr<CTaxRateDef> rate(new CTaxRateDef());
        rate->SetKeepAlive(0);
        rate->SetField("DisplayName", "Tithe");
        rate->SetField("TaxRate", c.rate);
        EXPECT_EQ(CKingdomLedgerSubWnd::FormatTaxEntry(*rate), c.text);
    }
}

TEST_F(KingdomLedgerTest, RefreshSelectsThePlayersRateWithoutAskingWhileTheUsersStepAsksOnce)
{
    m_Ledger->SelectSubPage(CKingdomLedgerSubWnd::SUBPAGE_CITY_LIST);
    CSpinner* spinner = Spinner();
    ASSERT_EQ(m_Ledger->GetTaxEntryCount(), GetTaxRateDefCount());
    // Two entries are the least that let the test move the spinner off the player's rate.
    ASSERT_GE(spinner->GetValueCount(), 2u);
    const CPlayer* local = LocalPlayer();
    const std::string current = local->GetTaxRateName();
    EXPECT_EQ(std::string(spinner->GetSelectedValueName()), current);

    RecordRequests();
    // The program's own selections: another entry, then the player's again.
    spinner->SetSelectedIndex(spinner->GetSelectedIndex() == 0 ? 1 : 0);
    m_Ledger->Refresh();
    // Requests wait in the queue until delivered, so an empty m_Sent would prove nothing without
    // this call.
    DeliverQueuedEvents();
    EXPECT_EQ(std::string(spinner->GetSelectedValueName()), current);
    EXPECT_TRUE(m_Transport.m_Sent.empty()) << "no request for a rate the player has";

    // The player's step up: one request, the rate itself left to the host.
    spinner->Increment();
    DeliverQueuedEvents();
    EXPECT_EQ(m_Transport.m_Sent.size(), 1u);
    // In client mode the request is sent and not applied here, so the player keeps the old rate.
    EXPECT_EQ(std::string(local->GetTaxRateName()), current);
}

TEST_F(KingdomLedgerTest, TheArrowCardsCompareWithTheNeighboursWrappingAtBothEnds)
{
    m_Ledger->SelectSubPage(CKingdomLedgerSubWnd::SUBPAGE_CITY_LIST);
    CSpinner* spinner = Spinner();
    const uint32_t count = spinner->GetValueCount();
    // With two entries both neighbours would be the same one, and swapped arrows would go
    // unnoticed. With three, index 0 has 2 below and 1 above, and index 2 has 1 below and 0 above.
    ASSERT_GE(count, 3u);
    const std::string first = spinner->GetValueName(0);
    const std::string second = spinner->GetValueName(1);
    const std::string last = spinner->GetValueName(count - 1);
    const std::string beforeLast = spinner->GetValueName(count - 2);
    struct SCase
    {
        const char* name;
        uint32_t index;
        std::string down;
        std::string up;
    };
    const SCase cases[] = {
        {"the first entry", 0, last, second},
        {"the last entry", count - 1, beforeLast, first},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        spinner->SetSelectedIndex(c.index);
        EXPECT_EQ(CompareName(CKingdomLedgerSubWnd::CONTROL_TAX_DOWN), c.down);
        EXPECT_EQ(CompareName(CKingdomLedgerSubWnd::CONTROL_TAX_UP), c.up);
        // The spinner's own card exists but compares with nothing, hence an empty name and not
        // "(no card)".
        EXPECT_EQ(CompareName(CKingdomLedgerSubWnd::CONTROL_TAX_SPINNER), "");
        const CTaxRateInfoCard* card = m_Ledger->GetTaxCard(CKingdomLedgerSubWnd::CONTROL_TAX_UP);
        ASSERT_NE(card, nullptr);
        // Keyed by the rate in force and the previewed one.
        EXPECT_EQ(card->GetText(), std::string(spinner->GetValueName(c.index)) + "_" + c.up);
        EXPECT_EQ(card->GetPlacement(), INFO_CARD_BELOW_LEFT);
    }
}

TEST_F(KingdomLedgerTest, AnEntryNamingNoRateIsIgnored)
{
    m_Ledger->SelectSubPage(CKingdomLedgerSubWnd::SUBPAGE_CITY_LIST);
    CSpinner* spinner = Spinner();
    const CTaxRateInfoCard* cardBefore = m_Ledger->GetTaxCard(CKingdomLedgerSubWnd::CONTROL_TAX_UP);
    ASSERT_EQ(spinner->AddValue("Plunder: 300%", false, "TaxRate_NoSuchRate"), 1);
    RecordRequests();
    // The added value is the last one, so its index is the count less one.
    spinner->SetSelectedIndex(spinner->GetValueCount() - 1);
    EXPECT_EQ(m_Ledger->OnTaxSpinnerChanged(false), 0);
    DeliverQueuedEvents();
    EXPECT_TRUE(m_Transport.m_Sent.empty());
    // Compared by address: the same card object must still be there, not an equal one made anew.
    EXPECT_EQ(m_Ledger->GetTaxCard(CKingdomLedgerSubWnd::CONTROL_TAX_UP), cardBefore) << "the cards stay";
}

TEST_F(KingdomLedgerTest, EachSubPageShowsItsPageAndDetailsOnlyOutsideTheEnchantments)
{
    struct SCase
    {
        int32_t subPage;
        bool details;
        const MWin* page;
    };
    const SCase cases[] = {
        {CKingdomLedgerSubWnd::SUBPAGE_ENCHANTMENTS, false, m_Ledger->GetEnchantmentList()},
        {CKingdomLedgerSubWnd::SUBPAGE_CITY_LIST, true, m_Ledger->GetCityList()},
        {CKingdomLedgerSubWnd::SUBPAGE_ECONOMY, true, m_Ledger->GetEconomyLedger()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.subPage);
        m_Ledger->SelectSubPage(c.subPage);
        EXPECT_EQ(m_Ledger->GetShownSubPage(), c.subPage);
        EXPECT_EQ(IsShown(m_Ledger->GetControl(CKingdomLedgerSubWnd::CONTROL_DETAILS)), c.details);
        // The casts give the braced list a single element type, which the loop needs to deduce it
        // from three different window classes.
        for (const MWin* page : {static_cast<const MWin*>(m_Ledger->GetEnchantmentList()),
                                 static_cast<const MWin*>(m_Ledger->GetCityList()),
                                 static_cast<const MWin*>(m_Ledger->GetEconomyLedger())}) {
            // Checks the hidden pages as well as the shown one, so a page left visible from the
            // previous case fails.
            EXPECT_EQ(IsShown(page), page == c.page);
        }
    }
    // A sub-page past the three changes no tab.
    m_Ledger->SelectSubPage(3);
    EXPECT_EQ(m_Ledger->GetShownSubPage(), CKingdomLedgerSubWnd::SUBPAGE_ECONOMY);
}

TEST_F(KingdomLedgerTest, DetailsOpensTheSelectedCityOnlyFromTheCityList)
{
    SmartPtr<CCity> city = MakeOpenLandCity(*m_World, m_Taken, m_Local, "Ledgerton");
    ASSERT_TRUE(city);
    m_Ledger->SelectSubPage(CKingdomLedgerSubWnd::SUBPAGE_ECONOMY);
    m_Ledger->OnButton(CKingdomLedgerSubWnd::CONTROL_DETAILS);
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u) << "the economy page has no city to open";

    m_Ledger->SelectSubPage(CKingdomLedgerSubWnd::SUBPAGE_CITY_LIST);
    ASSERT_NE(m_Ledger->GetCityList()->GetSelectedCity(), nullptr);
    // The message carries the notification in its high 16 bits and the control's id in the low 16.
    // This takes the route of a real click, where the economy case above calls OnButton directly.
    m_Ledger->HandleMessage(m_Ledger, (uint32_t(MWIN_BUTTON_CLICKED) << 16) | CKingdomLedgerSubWnd::CONTROL_DETAILS,
                            0, 0);
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, CITY_DETAILS_POPUP_KIND);
}

TEST_F(KingdomLedgerTest, APlayerWithoutARateIsWarnedAndNothingSelected)
{
    m_Ledger->SelectSubPage(CKingdomLedgerSubWnd::SUBPAGE_CITY_LIST);
    CPlayer* local = LocalPlayer();
    SmartPtr<CTaxRateDef> kept;
    // Remembers the rate so that the end of the test can give it back to the player.
    kept.Attach(local->GetTaxRate());
    local->SetTaxRate(nullptr);
    RecordRequests();
    {
        CTestLog log;
        m_Ledger->Refresh();
        EXPECT_EQ(log.Count("WARNING: Local player has no valid tax rate set"), 1u) << log.Read();
    }
    DeliverQueuedEvents();
    EXPECT_TRUE(m_Transport.m_Sent.empty());
    local->SetTaxRate(kept.Get());
}

// The kingdom window stays open as the game ends (or the program quits):
// the city list on show keeps its rows, and a row holding its city past
// the game would release the city's definitions after they are unloaded.
TEST_F(KingdomLedgerTest, TheGameEndingTakesTheCitiesFromTheCityListOnShow)
{
    SmartPtr<CCity> city = MakeOpenLandCity(*m_World, m_Taken, m_Local, "Ledgerton");
    ASSERT_TRUE(city);
    // The baseline is read before the list is shown and already includes this test's own
    // reference, so any rise comes from the page.
    const int32_t gameRefs = city->GetRefCount();
    m_Ledger->SelectSubPage(CKingdomLedgerSubWnd::SUBPAGE_CITY_LIST);
    ASSERT_TRUE(IsShown(m_Ledger->GetCityList()));
    ASSERT_NE(m_Ledger->GetCityList()->GetSelectedCity(), nullptr);
    ASSERT_GT(city->GetRefCount(), gameRefs) << "a row holds the city";

    // The shell finds the ledger through this global, so it is set just for the reset and cleared
    // straight after.
    SetKingdomLedgerSubWnd(m_Ledger);
    CShellPresentation shell;
    shell.ResetMainScreenPanels();
    SetKingdomLedgerSubWnd(nullptr);
    // Rows closed by the list wait in the deletion list and keep their city until it runs; without
    // this step the count below would still be above the baseline.
    RunDeferredDeletion(1);
    EXPECT_EQ(m_Ledger->GetCityList()->GetList()->GetEntryCount(), 0u);
    EXPECT_EQ(city->GetRefCount(), gameRefs);

    // The next showing lists the city again.
    m_Ledger->SelectSubPage(CKingdomLedgerSubWnd::SUBPAGE_CITY_LIST);
    // The reset must empty the list without leaving the page unusable.
    EXPECT_NE(m_Ledger->GetCityList()->GetSelectedCity(), nullptr);
}
