#include "game/Screens/CityLevelUpWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "engine/Core/Event.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Screens/CityLevelUpWndMessageData.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/LevelUpWndEntry_CityPerk.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/FrontEnd/RoutedClicks.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"
#include "tests/game/World/OpenLandTestSupport.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The level-up window over the live game on City_Test: a new city of the
// local player ("Emberfall") that has just reached level 2, with the
// sample data's city perks.
class CityLevelUpWndTest : public CMainGameWndTest
{
protected:
    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        DeliverQueuedEvents();
        // The screen, for the clicks routed to the rows.
        m_Root.SetSize(1024, 768);
        m_LevelUp = new CCityLevelUpWnd(&m_Root);
        m_LevelUp->LoadResources();
        ASSERT_NE(m_LevelUp->PollResources(), 0);
        m_City = MakeCity("Emberfall");
        ASSERT_TRUE(m_City);
    }

    void TearDown() override
    {
        m_City.Reset();
        CMainGameWndTest::TearDown();
    }

    // A city of the local player on open land.
    SmartPtr<CCity> MakeCity(const char* name)
    {
        TakenTestTiles taken;
        int32_t x = 0;
        int32_t y = 0;
        SmartPtr<CCity> city;
        if (FindOpenLandRow(*m_World, taken, x, y)) {
            city.Attach(m_World->CreateCity(m_World->LocalPlayerIndex, name, -1, x + 1, y, "CityHub1", 0, 0, 0, -1, 0, 1));
        }
        return city;
    }

    // The city's next level, as its barrier asks for it.
    void LevelUp(CCity& city)
    {
        const std::string upgrade = city.GetLevelBarrierUpgrade(nullptr);
        ASSERT_FALSE(upgrade.empty());
        ASSERT_EQ(city.LevelUp(upgrade.c_str()), 1);
    }

    // As the popup manager opens the window: the payload, then Show.
    void Open(CCity* city)
    {
        SmartPtr<CCityLevelUpWndMessageData> payload(new CCityLevelUpWndMessageData(city));
        m_LevelUp->SetMessageData(payload.Get());
        m_LevelUp->Show();
    }

    // Without a shell the layout centres the panel on a screen of no size:
    // the panel is put at the screen's corner for the routed clicks.
    void PutPanelOnScreen()
    {
        CCustomListBox* list = m_LevelUp->GetPerkList();
        MWin* panel = list != nullptr ? list->GetParent() : nullptr;
        ASSERT_NE(panel, nullptr);
        panel->SetPosition(0, 0);
    }

    std::vector<std::string> PerkNames() const
    {
        std::vector<std::string> names;
        CCustomListBox* list = m_LevelUp->GetPerkList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CLevelUpWndEntry_CityPerk*>(list->GetEntry(i));
            names.push_back(row != nullptr && row->GetOption() != nullptr ? row->GetOption()->GetInternalName() : "");
        }
        return names;
    }

    CLevelUpWndEntry_CityPerk* PerkRow(const char* option) const
    {
        CCustomListBox* list = m_LevelUp->GetPerkList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CLevelUpWndEntry_CityPerk*>(list->GetEntry(i));
            if (row != nullptr && row->GetOption() != nullptr && row->GetOption()->GetInternalName() == std::string(option)) {
                return row;
            }
        }
        return nullptr;
    }

    // The value row of the resource, by its label; null when not listed.
    CInfoCardStatTitleEntryWnd* ValueRow(const char* label) const
    {
        CCustomListBox* list = m_LevelUp->GetValueList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CInfoCardStatTitleEntryWnd*>(list->GetEntry(i));
            if (row != nullptr && std::string(row->GetStaticText(CInfoCardStatTitleEntryWnd::CONTROL_LABEL)) == label) {
                return row;
            }
        }
        return nullptr;
    }

    static uint32_t ValueColour(CInfoCardStatTitleEntryWnd* row)
    {
        MWin* value = row != nullptr ? row->GetControl(CInfoCardStatTitleEntryWnd::CONTROL_VALUE) : nullptr;
        return value != nullptr ? value->GetTextColor() : 0;
    }

    std::string DetailsText() const
    {
        const MWin* text = m_LevelUp->GetControl(CCityLevelUpWnd::CONTROL_DETAILS_TEXT);
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }

    intptr_t Send(uint32_t code, uint32_t low, CCustomListBoxEntry* row = nullptr)
    {
        return m_LevelUp->HandleMessage(m_LevelUp, code << 16 | low, 0, reinterpret_cast<uintptr_t>(row));
    }

    CCityLevelUpWnd* m_LevelUp = nullptr;   // a child of m_Root
    SmartPtr<CCity> m_City;
};
} // namespace

// The window shows the perks kept at the level-up, in the order drawn, and
// the same ones at a second opening: they are never drawn anew.
TEST_F(CityLevelUpWndTest, ShowsTheKeptOfferAtEveryOpening)
{
    LevelUp(*m_City);
    const std::vector<std::string> offer = m_City->GetLevelUpBonusOffer();
    ASSERT_FALSE(offer.empty());
    Open(m_City.Get());
    EXPECT_FALSE(m_LevelUp->IsHidden(false));
    EXPECT_EQ(PerkNames(), offer);
    EXPECT_STREQ(m_LevelUp->GetStaticText(CCityLevelUpWnd::CONTROL_TITLE), "A City Grows");
    m_LevelUp->Hide(false);
    Open(m_City.Get());
    EXPECT_EQ(PerkNames(), offer);
    EXPECT_EQ(m_City->GetLevelUpBonusOffer(), offer);
}

// A city offered no perk never shows the window: it hides at once and says
// which city and level.
TEST_F(CityLevelUpWndTest, NoPerkHidesAtOnceWithAWarning)
{
    COrvaneDefs* defs = GetGlobalDefs();
    ASSERT_NE(defs, nullptr);
    const int32_t count = defs->CityLevelUpPerkOfferCount;
    defs->CityLevelUpPerkOfferCount = 0;
    LevelUp(*m_City);
    ASSERT_TRUE(m_City->GetLevelUpBonusOffer().empty());
    CTestLog log;
    Open(m_City.Get());
    defs->CityLevelUpPerkOfferCount = count;
    EXPECT_TRUE(m_LevelUp->IsHidden(false));
    EXPECT_EQ(log.Count("WARNING: No level up perks available to offer city Emberfall for reaching level 2"), 1u);
    EXPECT_EQ(m_LevelUp->GetCity(), nullptr);
}

// In a campaign the research perk is left out of the rows, wherever it
// stands in the offer; elsewhere it is offered.
TEST_F(CityLevelUpWndTest, ACampaignLeavesOutTheResearchPerk)
{
    LevelUp(*m_City);
    const std::vector<std::string> offer = m_City->GetLevelUpBonusOffer();
    ASSERT_NE(std::find(offer.begin(), offer.end(), CCityLevelUpWnd::CAMPAIGN_EXCLUDED_PERK), offer.end())
        << "the sample data offers every perk at level 2";
    for (const bool campaign : {false, true}) {
        SCOPED_TRACE(campaign ? "campaign" : "standard game");
        CTestGameContext context;
        context.m_GameType = campaign ? IGameContext::GAME_CAMPAIGN : IGameContext::GAME_STANDARD;
        IGameContext& previous = GetGameContext();
        SetGameContext(&context);
        Open(m_City.Get());
        SetGameContext(&previous);
        const std::vector<std::string> shown = PerkNames();
        EXPECT_EQ(shown.size(), offer.size() - (campaign ? 1 : 0));
        EXPECT_EQ(std::find(shown.begin(), shown.end(), CCityLevelUpWnd::CAMPAIGN_EXCLUDED_PERK) != shown.end(),
                  !campaign);
        m_LevelUp->Hide(false);
    }
}

// Level 2 has its own flavour text; every other level the general one,
// each with the city's name and level filled in.
TEST_F(CityLevelUpWndTest, LevelTwoHasItsOwnFlavourText)
{
    LevelUp(*m_City);
    Open(m_City.Get());
    const std::string second = DetailsText();
    EXPECT_NE(second.find("Emberfall is a village no longer: at level 2"), std::string::npos) << second;
    m_LevelUp->Hide(false);

    LevelUp(*m_City);
    Open(m_City.Get());
    const std::string third = DetailsText();
    EXPECT_NE(third.find("Emberfall"), std::string::npos) << third;
    EXPECT_NE(third.find("level 3"), std::string::npos) << third;
    EXPECT_EQ(third.find("village no longer"), std::string::npos) << third;
}

TEST(CityLevelUpWndColours, MoreUnrestIsRedAndLessOfAnythingElseIsRed)
{
    struct SCase { const char* name; bool unrest; float oldValue; float newValue; int64_t colour; };
    const SCase cases[] = {
        {"more unrest", true, 10.0f, 12.0f, CCityLevelUpWnd::RED_VALUE_COLOUR},
        {"less unrest", true, 10.0f, 8.0f, CCityLevelUpWnd::GREEN_VALUE_COLOUR},
        {"the same unrest", true, 10.0f, 10.0f, CCityLevelUpWnd::DEFAULT_VALUE_COLOUR},
        {"more gold", false, 3.0f, 4.5f, CCityLevelUpWnd::GREEN_VALUE_COLOUR},
        {"less gold", false, 3.0f, -1.0f, CCityLevelUpWnd::RED_VALUE_COLOUR},
        {"the same gold", false, 3.0f, 3.0f, CCityLevelUpWnd::DEFAULT_VALUE_COLOUR},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CCityLevelUpWnd::PreviewColour(c.unrest, c.oldValue, c.newValue), c.colour) << c.name;
    }
    EXPECT_EQ(CCityLevelUpWnd::FormatValue(true, 12.7f), "12%");
    EXPECT_EQ(CCityLevelUpWnd::FormatValue(false, 2.5f), "2.5");
}

// Choosing the shrine's charter previews the shrine in the values: less
// unrest in green, the gold its upkeep costs in red, the food it leaves
// alone in the row's own colour. The city and the world are left as they
// were.
TEST_F(CityLevelUpWndTest, APerkThatGrantsABuildingPreviewsItWithoutChangingTheCity)
{
    LevelUp(*m_City);
    Open(m_City.Get());
    CInfoCardStatTitleEntryWnd* unrest = ValueRow("Unrest");
    CInfoCardStatTitleEntryWnd* gold = ValueRow("Gold");
    CInfoCardStatTitleEntryWnd* food = ValueRow("Food");
    ASSERT_NE(unrest, nullptr);
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(food, nullptr);
    const uint32_t plain = ValueColour(food);
    const std::string unrestBefore = unrest->GetStaticText(CInfoCardStatTitleEntryWnd::CONTROL_VALUE);
    const int32_t improvements = m_City->GetImprovementCount();
    const int32_t queued = m_City->GetBuildingManager()->GetQueueEntryCount();
    const int32_t worldImprovements = m_World->GetNumImprovements();

    CLevelUpWndEntry_CityPerk* shrine = PerkRow("CityPerk_Shrine");
    ASSERT_NE(shrine, nullptr);
    m_LevelUp->ShowPerkDetails(shrine);
    EXPECT_STREQ(m_LevelUp->GetStaticText(CCityLevelUpWnd::CONTROL_PERK_TITLE), "Temple Charter");
    EXPECT_EQ(ValueColour(unrest), uint32_t(CCityLevelUpWnd::GREEN_VALUE_COLOUR))
        << unrestBefore << " -> " << unrest->GetStaticText(CInfoCardStatTitleEntryWnd::CONTROL_VALUE);
    EXPECT_EQ(ValueColour(gold), uint32_t(CCityLevelUpWnd::RED_VALUE_COLOUR));
    EXPECT_EQ(ValueColour(food), plain);
    EXPECT_EQ(m_City->GetImprovementCount(), improvements);
    EXPECT_EQ(m_City->GetBuildingManager()->GetQueueEntryCount(), queued);
    EXPECT_EQ(m_World->GetNumImprovements(), worldImprovements);

    // A perk without a building shows the values as they stand.
    m_LevelUp->ShowPerkDetails(PerkRow("CityPerk_Harvest"));
    EXPECT_EQ(ValueColour(unrest), plain);
    EXPECT_EQ(ValueColour(gold), plain);
    EXPECT_EQ(unrest->GetStaticText(CInfoCardStatTitleEntryWnd::CONTROL_VALUE), unrestBefore);
}

// A double click on a row takes its perk without Accept: one bonus event,
// then the granted shrine queued; once applied the level-up is answered.
// The keyboard's accept and cancel do not close the window.
TEST_F(CityLevelUpWndTest, ADoubleClickAppliesThePerkAndQueuesItsBuilding)
{
    LevelUp(*m_City);
    Open(m_City.Get());
    EXPECT_EQ(m_LevelUp->OnAccept(nullptr, 0, 0), 1);
    EXPECT_EQ(m_LevelUp->OnCancel(nullptr, 0, 0), 1);
    EXPECT_FALSE(m_LevelUp->IsHidden(false));
    CLevelUpWndEntry_CityPerk* shrine = PerkRow("CityPerk_Shrine");
    ASSERT_NE(shrine, nullptr);
    const int32_t queued = m_City->GetBuildingManager()->GetQueueEntryCount();
    EXPECT_EQ(Send(CCustomListBox::MSG_ROW_DOUBLE_CLICKED, shrine->GetId(), shrine), 1);
    EXPECT_TRUE(m_LevelUp->IsHidden(false));
    DeliverQueuedEvents();
    EXPECT_TRUE(m_City->HasAbilityBonusOptionNamed("CityPerk_Shrine"));
    EXPECT_EQ(m_City->GetBuildingManager()->GetQueueEntryCount(), queued + 1);
    EXPECT_EQ(m_City->HasPendingLevelUp(), 0);
    EXPECT_TRUE(m_City->GetLevelUpBonusOffer().empty());
}

// A player's click on each perk row in turn, as the shell routes it:
// the highlighted row, the side panel's title and what Accept applies are
// the same perk every time, whichever row was chosen before.
TEST_F(CityLevelUpWndTest, AClickedRowIsTheOneShownAndApplied)
{
    LevelUp(*m_City);
    Open(m_City.Get());
    PutPanelOnScreen();
    CCustomListBox* list = m_LevelUp->GetPerkList();
    ASSERT_NE(list, nullptr);
    const uint32_t count = list->GetEntryCount();
    ASSERT_GE(count, 3u) << "the sample data offers several perks";
    // Last to first, then the first again: every click moves away from
    // the row chosen before it.
    std::vector<uint32_t> order;
    for (uint32_t i = count; i > 0; --i) {
        order.push_back(i - 1);
    }
    order.push_back(count - 1);
    for (const uint32_t index : order) {
        auto* row = dynamic_cast<CLevelUpWndEntry_CityPerk*>(list->GetEntry(index));
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->GetDisplayName());
        RouteClickAtCentre(m_Root, *row, ERoutedClick::Left);
        EXPECT_EQ(list->GetSelectedEntry(), row);
        EXPECT_STREQ(m_LevelUp->GetStaticText(CCityLevelUpWnd::CONTROL_PERK_TITLE), row->GetDisplayName());
    }
    auto* chosen = dynamic_cast<CLevelUpWndEntry_CityPerk*>(list->GetEntry(count - 1));
    ASSERT_NE(chosen, nullptr);
    const std::string perk = chosen->GetOption()->GetInternalName();
    MWin* accept = m_LevelUp->GetControl(CCityLevelUpWnd::CONTROL_ACCEPT);
    ASSERT_NE(accept, nullptr);
    RouteClickAtCentre(m_Root, *accept, ERoutedClick::Left);
    EXPECT_TRUE(m_LevelUp->IsHidden(false));
    DeliverQueuedEvents();
    EXPECT_TRUE(m_City->HasAbilityBonusOptionNamed(perk.c_str())) << perk;
    EXPECT_EQ(m_City->HasPendingLevelUp(), 0);
}

// A double click takes the row clicked, not the first row of the list.
TEST_F(CityLevelUpWndTest, ADoubleClickedRowIsTheOneApplied)
{
    LevelUp(*m_City);
    Open(m_City.Get());
    PutPanelOnScreen();
    CCustomListBox* list = m_LevelUp->GetPerkList();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->GetEntryCount(), 2u);
    auto* last = dynamic_cast<CLevelUpWndEntry_CityPerk*>(list->GetEntry(list->GetEntryCount() - 1));
    ASSERT_NE(last, nullptr);
    const std::string perk = last->GetOption()->GetInternalName();
    const std::string first = dynamic_cast<CLevelUpWndEntry_CityPerk*>(list->GetEntry(0))->GetOption()->GetInternalName();
    RouteClickAtCentre(m_Root, *last, ERoutedClick::Double);
    EXPECT_TRUE(m_LevelUp->IsHidden(false));
    DeliverQueuedEvents();
    EXPECT_TRUE(m_City->HasAbilityBonusOptionNamed(perk.c_str())) << perk;
    EXPECT_FALSE(m_City->HasAbilityBonusOptionNamed(first.c_str())) << first;
}

// Accept takes the selected row's perk; a research perk's two modifiers
// arrive together.
TEST_F(CityLevelUpWndTest, AcceptAppliesTheSelectedPerk)
{
    LevelUp(*m_City);
    Open(m_City.Get());
    CLevelUpWndEntry_CityPerk* research = PerkRow(CCityLevelUpWnd::CAMPAIGN_EXCLUDED_PERK);
    ASSERT_NE(research, nullptr);
    // Selecting the row (the list sends its own id, the row as the data)
    // shows its details.
    m_LevelUp->GetPerkList()->SetSelectedEntry(research, false, false);
    EXPECT_EQ(Send(CCustomListBox::MSG_ROW_SELECTED, m_LevelUp->GetPerkList()->GetId(), research), 1);
    EXPECT_STREQ(m_LevelUp->GetStaticText(CCityLevelUpWnd::CONTROL_PERK_TITLE), "Scholars' Hall");
    const int32_t modifiers = m_City->GetNumModifierInstances();
    Send(MWIN_BUTTON_CLICKED, CCityLevelUpWnd::CONTROL_ACCEPT);
    EXPECT_TRUE(m_LevelUp->IsHidden(false));
    DeliverQueuedEvents();
    EXPECT_EQ(m_City->GetNumModifierInstances(), modifiers + 2);
    EXPECT_EQ(m_City->HasPendingLevelUp(), 0);
}

// On a networked client the choice goes to the host as two requests, the
// bonus first: the host applies the shrine's unlock before it judges the
// queue request that needs it.
TEST_F(CityLevelUpWndTest, AClientSendsTheBonusBeforeTheGrantedBuilding)
{
    LevelUp(*m_City);
    Open(m_City.Get());
    CLevelUpWndEntry_CityPerk* shrine = PerkRow("CityPerk_Shrine");
    ASSERT_NE(shrine, nullptr);
    CClientRecordingTransport transport;
    GetGameEventCenter()->SetMode(GAME_EVENTS_CLIENT, &transport);
    EXPECT_EQ(m_LevelUp->ApplyAbilityBonusAndClose(shrine), 1);
    GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    // The byte form starts with the event's type id.
    std::vector<uint32_t> types;
    for (const auto& [target, bytes] : transport.m_Sent) {
        EXPECT_EQ(target, m_City->GetListenerId());
        if (bytes.size() >= 4) {
            types.push_back(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                            uint32_t(bytes[3]) << 24);
        }
    }
    const uint32_t bonus = CEvent(CEventData_ApplyCityLevelBonus::EVENT_NAME, nullptr).GetTypeID();
    const uint32_t queue = CEvent(CEventData_QueueImprovement::EVENT_NAME, nullptr).GetTypeID();
    EXPECT_EQ(types, (std::vector<uint32_t>{bonus, queue}));
}

// Without a city, a row or an option nothing is applied: a warning, and
// the window hides.
TEST_F(CityLevelUpWndTest, NothingIsAppliedWithoutACityOrARow)
{
    LevelUp(*m_City);
    Open(m_City.Get());
    const size_t queued = GetGameEventCenter()->GetQueuedCount();
    CTestLog log;
    EXPECT_EQ(m_LevelUp->ApplyAbilityBonusAndClose(nullptr), 0);
    EXPECT_EQ(log.Count("WARNING: CCityLevelUpWnd::ApplyAbilityBonusAndClose didn't have a city ability bonus "
                        "selected, no bonus being applied"),
              1u);
    EXPECT_TRUE(m_LevelUp->IsHidden(false));
    EXPECT_EQ(m_LevelUp->ApplyAbilityBonusAndClose(nullptr), 0);
    EXPECT_EQ(log.Count("WARNING: CCityLevelUpWnd::ApplyAbilityBonusAndClose didn't have a valid city, no bonus "
                        "being applied"),
              1u);
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), queued);
    EXPECT_EQ(m_City->HasPendingLevelUp(), 1);
}
