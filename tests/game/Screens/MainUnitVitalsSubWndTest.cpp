// The vitals panel over a live headless game: a unit's name and moves, the
// usable items grouped by type with their counts, dragging only for the
// local player's units, and the hand-over of an item to a unit next to it
// (refused for one further away, of another owner or the unit itself; a
// networked client's going to the host as a request); the city sites shown
// while a founder is described, a hoard's harvest hint, and the boxes that
// say an item cannot be used or worn.

#include "game/Screens/MainUnitVitalsSubWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/IGameEventTransport.h"
#include "game/Game/ResourceHoard.h"
#include "game/City/City.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/Screens/InfoCards/InfoCardThreatLevelEntryWnd.h"
#include "game/Screens/MainImageScrollItemEntry.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/MainUnitVitalsEntryWnd.h"
#include "game/Shell/ShellPresentation.h"
#include "game/World/GameText.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr const char* POTION = "Item_HealingDraught";
constexpr const char* REFUSED_SOUND = "PlaySound Click_Button4_1";

class MainUnitVitalsSubWndTest : public CMainScreenPanelTest
{
protected:
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Vitals = GetMainUnitVitalsSubWnd();
        ASSERT_NE(m_Vitals, nullptr) << "the main game window makes the panel";
        ASSERT_NE(m_Vitals->GetItemsList(), nullptr) << "the panel's layout gives its items list";
        ASSERT_NE(m_Vitals->GetRowsList(), nullptr);
    }

    void GivePotions(CUnit& unit, int32_t count)
    {
        SmartPtr<CGameItemType> potion;
        potion.Attach(FindGameItemType(POTION, 0));
        ASSERT_TRUE(potion);
        for (int32_t i = 0; i < count; ++i) {
            SmartPtr<CGameItem> item;
            item.Attach(m_World->CreateItem(potion.Get(), -1));
            unit.AddPersonalItem(item.Get());
        }
    }

    static int32_t CountPotions(const CUnit& unit)
    {
        int32_t count = 0;
        for (uint32_t i = 0; i < unit.GetPersonalItemCount(); ++i) {
            const CGameItem* item = unit.PeekPersonalItem(i);
            count += item != nullptr && item->GetTypeName() == POTION ? 1 : 0;
        }
        return count;
    }

    // The panel on the unit as the main game window shows it.
    void ShowUnit(CUnit* unit)
    {
        m_Vitals->ShowUnit(unit);
        m_Vitals->Show();
    }

    CMainImageScrollItemEntry* ItemRow(uint32_t index) const
    {
        return dynamic_cast<CMainImageScrollItemEntry*>(m_Vitals->GetItemsList()->GetEntry(index));
    }

    uint32_t ItemRowCount() const
    {
        uint32_t count = 0;
        for (uint32_t i = 0; i < m_Vitals->GetItemsList()->GetEntryCount(); ++i) {
            count += ItemRow(i) != nullptr ? 1 : 0;
        }
        return count;
    }

    std::string Text(uint32_t control) const
    {
        const char* text = m_Vitals->GetStaticText(control);
        return text != nullptr ? text : "";
    }

    bool IsShown(uint32_t control) const
    {
        const MWin* window = m_Vitals->GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }

    const CMainUnitVitalsEntryWnd* StatRow(const char* statName) const
    {
        const char* title = GetStatTitle(statName);
        CCustomListBox* rows = m_Vitals->GetRowsList();
        for (uint32_t i = 0; i < rows->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<const CMainUnitVitalsEntryWnd*>(rows->GetEntry(i));
            if (row != nullptr && std::string(row->GetTitleText()) == title) {
                return row;
            }
        }
        return nullptr;
    }

    static const char* GetStatTitle(const char* statName)
    {
        SmartPtr<CUnitStatType> stat;
        stat.Attach(FindUnitStatType(statName));
        return stat ? stat->GetDisplayName().c_str() : "";
    }

    size_t RefusalSounds() const
    {
        size_t count = 0;
        for (const std::string& call : m_Presentation.m_Calls) {
            count += call.rfind(REFUSED_SOUND, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    CMainUnitVitalsSubWnd* m_Vitals = nullptr;
};
TEST_F(MainUnitVitalsSubWndTest, AnArmysLeaderShownAsAUnitKeepsItsOwnName)
{
    int32_t x = 0;
    int32_t y = 0;
    std::vector<UnitRef> army = MakeArmy(3, x, y);
    ASSERT_EQ(army.size(), 3u);
    const std::string name = army[0]->GetName();

    m_Vitals->ShowUnit(army[0].Get());
    EXPECT_EQ(m_Vitals->GetMode(), CMainUnitVitalsSubWnd::MODE_UNIT);
    EXPECT_EQ(Text(CMainUnitVitalsSubWnd::CONTROL_NAME), name);

    m_Vitals->ShowArmy(army[0].Get());
    EXPECT_EQ(m_Vitals->GetMode(), CMainUnitVitalsSubWnd::MODE_ARMY);
    EXPECT_EQ(Text(CMainUnitVitalsSubWnd::CONTROL_NAME), name + "'s Army");
    EXPECT_TRUE(IsShown(CMainUnitVitalsSubWnd::CONTROL_CONTEXT_CONTAINER));
    EXPECT_FALSE(IsShown(CMainUnitVitalsSubWnd::CONTROL_GENERIC_BACK));
    ASSERT_NE(m_Vitals->GetThreatList(), nullptr);
    EXPECT_EQ(m_Vitals->GetThreatList()->GetEntryCount(), 1u) << "the power rating row";
    // The army's rating as a threat shield, its level named in its tooltip.
    auto* threat = dynamic_cast<CInfoCardThreatLevelEntryWnd*>(m_Vitals->GetThreatList()->GetEntry(0));
    ASSERT_NE(threat, nullptr);
    EXPECT_FALSE(threat->IsHidden(false)) << "the shield fits the threat list";
    const char* tip = threat->GetControl(CInfoCardThreatLevelEntryWnd::CONTROL_BACK)->GetToolTipText();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(std::string(tip).ends_with(": " + threat->GetLevelName())) << tip;
}

TEST_F(MainUnitVitalsSubWndTest, AMembersMovesLeftAreItsArmysAndTheMaximumItsOwn)
{
    int32_t x = 0;
    int32_t y = 0;
    std::vector<UnitRef> army = MakeArmy(2, x, y);
    ASSERT_EQ(army.size(), 2u);
    army[0]->SetMovesLeft(8);
    army[1]->SetMovesLeft(24);
    ASSERT_EQ(army[1]->GetArmy(), army[0].Get());

    m_Vitals->ShowUnit(army[1].Get());
    const CMainUnitVitalsEntryWnd* moves = StatRow("UnitStat_Moves");
    ASSERT_NE(moves, nullptr);
    const std::string own = CUnit::FormatWholeNumberRoundedUp(float(army[1]->GetMovesPerTurn()) / 8.0f);
    EXPECT_EQ(std::string(moves->GetValueText()), "1/" + own);
}

// Three potions make one row showing 3; each hand-over to the unit next to
// it takes one, the model following once the events are delivered; the last
// leaves "No items".
TEST_F(MainUnitVitalsSubWndTest, HandingPotionsAwayCountsDownToNoItems)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef giver = MakeUnit(m_Local, x, y);
    UnitRef taker = MakeUnit(m_Local, x + 1, y);
    GivePotions(*giver, 3);
    ShowUnit(giver.Get());

    ASSERT_EQ(ItemRowCount(), 1u);
    CMainImageScrollItemEntry* row = ItemRow(0);
    EXPECT_STREQ(row->GetTitleText(), "3");
    EXPECT_TRUE(row->IsDragEnabled()) << "the local player's items can be dragged";
    EXPECT_EQ(row->GetKind(), CMainImageScrollEntryWnd::KIND_USE_ITEM);
    EXPECT_FALSE(IsShown(CMainUnitVitalsSubWnd::CONTROL_ITEMS_TITLE));

    const char* expected[] = {"2", ""};
    for (int32_t step = 0; step < 2; ++step) {
        EXPECT_EQ(m_Vitals->TradeDraggedItem(ItemRow(0), taker.Get()), 1);
        DeliverQueuedEvents();
        EXPECT_EQ(CountPotions(*giver), 2 - step);
        EXPECT_EQ(CountPotions(*taker), 1 + step);
        ASSERT_EQ(ItemRowCount(), 1u);
        EXPECT_STREQ(ItemRow(0)->GetTitleText(), expected[step]);
        m_Vitals->RefreshSelection();
        ASSERT_EQ(ItemRowCount(), 1u) << "the model agrees";
        EXPECT_STREQ(ItemRow(0)->GetTitleText(), expected[step]);
    }
    EXPECT_EQ(m_Vitals->TradeDraggedItem(ItemRow(0), taker.Get()), 1);
    EXPECT_EQ(ItemRowCount(), 0u);
    EXPECT_TRUE(IsShown(CMainUnitVitalsSubWnd::CONTROL_ITEMS_TITLE));
    EXPECT_EQ(Text(CMainUnitVitalsSubWnd::CONTROL_ITEMS_TITLE), "No items");
    DeliverQueuedEvents();
    EXPECT_EQ(CountPotions(*giver), 0);
    EXPECT_EQ(CountPotions(*taker), 3);
    m_Vitals->RefreshSelection();
    EXPECT_EQ(Text(CMainUnitVitalsSubWnd::CONTROL_ITEMS_TITLE), "No items");
}

TEST_F(MainUnitVitalsSubWndTest, AnEnemysItemsAreNeverDraggable)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef own = MakeUnit(m_Local, x, y);
    UnitRef enemy = MakeUnit(1 - m_Local, x + 2, y);
    GivePotions(*own, 1);
    GivePotions(*enemy, 2);

    ShowUnit(own.Get());
    ASSERT_EQ(ItemRowCount(), 1u);
    CMainImageScrollItemEntry* pooled = ItemRow(0);
    EXPECT_TRUE(pooled->IsDragEnabled());

    ShowUnit(enemy.Get());
    ASSERT_EQ(ItemRowCount(), 1u);
    EXPECT_EQ(ItemRow(0), pooled) << "the row of the type is reused";
    EXPECT_FALSE(ItemRow(0)->IsDragEnabled());
    EXPECT_STREQ(ItemRow(0)->GetTitleText(), "2");
}

// Further than one tile, another owner's unit, or the unit itself: the
// refusal sound, and neither the panel nor the model changes.
TEST_F(MainUnitVitalsSubWndTest, AHandOverToAFarForeignOrTheSameUnitIsRefused)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef giver = MakeUnit(m_Local, x, y);
    UnitRef far = MakeUnit(m_Local, x + 2, y);
    UnitRef foreign = MakeUnit(1 - m_Local, x + 1, y);
    GivePotions(*giver, 2);
    ShowUnit(giver.Get());
    ASSERT_EQ(ItemRowCount(), 1u);

    size_t sounds = 0;
    for (CUnit* target : {far.Get(), foreign.Get(), giver.Get()}) {
        EXPECT_EQ(m_Vitals->TradeDraggedItem(ItemRow(0), target), 0);
        EXPECT_EQ(RefusalSounds(), ++sounds);
        DeliverQueuedEvents();
        EXPECT_EQ(CountPotions(*giver), 2);
        ASSERT_EQ(ItemRowCount(), 1u);
        EXPECT_STREQ(ItemRow(0)->GetTitleText(), "2");
    }
    EXPECT_EQ(CountPotions(*far), 0);
    EXPECT_EQ(CountPotions(*foreign), 0);
}

TEST_F(MainUnitVitalsSubWndTest, ANetworkedClientsHandOverReachesTheHostAsARequest)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef giver = MakeUnit(m_Local, x, y);
    UnitRef taker = MakeUnit(m_Local, x + 1, y);
    GivePotions(*giver, 3);
    ShowUnit(giver.Get());
    ASSERT_EQ(ItemRowCount(), 1u);

    CClientRecordingTransport transport;
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    centre->SetMode(GAME_EVENTS_CLIENT, &transport);
    EXPECT_EQ(m_Vitals->TradeDraggedItem(ItemRow(0), taker.Get()), 1);
    DeliverQueuedEvents();
    centre->SetMode(GAME_EVENTS_LOCAL, nullptr);
    EXPECT_EQ(transport.m_Sent.size(), 1u) << "one request to the host";
    EXPECT_EQ(CountPotions(*giver), 3) << "nothing changes before the host's event";
    EXPECT_EQ(CountPotions(*taker), 0);
}

TEST_F(MainUnitVitalsSubWndTest, TheMainGameWindowShowsThePanelForASelectedUnit)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(m_Local, x, y);
    GivePotions(*unit, 1);
    m_Window->SelectUnit(unit.Get(), 0, 0, 0);
    EXPECT_FALSE(m_Vitals->IsHidden(false));
    EXPECT_EQ(m_Vitals->PeekUnit(), unit.Get());
    EXPECT_EQ(ItemRowCount(), 1u);

    m_Window->ClearSelection();
    EXPECT_TRUE(m_Vitals->IsHidden(false));
}

// The game's end, and a world started afresh, empty the main game window's
// panels: none keeps the unit or its items (the actions grid, the strip,
// the vitals panel and its pooled item rows), so nothing of the game
// outlives its definitions.
TEST_F(MainUnitVitalsSubWndTest, ClearingThePanelsLetsGoOfTheUnitAndItsItems)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(m_Local, x, y);
    GivePotions(*unit, 1);
    SmartPtr<CGameItem> potion(unit->PeekPersonalItem(0));
    ASSERT_TRUE(potion);
    const int32_t unitRefs = unit->GetRefCount();
    const int32_t potionRefs = potion->GetRefCount();
    m_Window->SelectUnit(unit.Get(), 0, 0, 0);
    ASSERT_EQ(ItemRowCount(), 1u);
    ASSERT_GT(potion->GetRefCount(), potionRefs) << "the item row shows the potion";

    m_Window->ClearPanels();
    m_Window->ClearSelection();
    RunDeferredDeletion(1);
    EXPECT_EQ(m_Vitals->PeekUnit(), nullptr);
    EXPECT_EQ(unit->GetRefCount(), unitRefs);
    EXPECT_EQ(potion->GetRefCount(), potionRefs);
}

// The model's panel refresh of the selected unit (an item it received)
// reaches the items strip through the shell and the main game window.
TEST_F(MainUnitVitalsSubWndTest, TheModelsPanelRefreshReachesTheItems)
{
    InstallShellPresentation();
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(m_Local, x, y);
    m_Window->SelectUnit(unit.Get(), 0, 0, 0);
    EXPECT_EQ(ItemRowCount(), 0u);
    EXPECT_EQ(Text(CMainUnitVitalsSubWnd::CONTROL_ITEMS_TITLE), "No items");

    SmartPtr<CGameItemType> potion;
    potion.Attach(FindGameItemType(POTION, 0));
    ASSERT_TRUE(potion);
    SmartPtr<CGameItem> item;
    item.Attach(m_World->CreateItem(potion.Get(), -1));
    unit->AddPersonalItem(item.Get(), 0, 0, 1);
    m_Window->PerFrameUpdate(0.02f);
    EXPECT_EQ(ItemRowCount(), 1u);
    EXPECT_FALSE(IsShown(CMainUnitVitalsSubWnd::CONTROL_ITEMS_TITLE));
    RemoveShellPresentation();
    SetGamePresentation(&m_Presentation);
}

// While a unit that can found a town is described the map shows where a
// city may stand; another unit, or the panel hidden, turns that off again
// and leaves the player's own tile-yield option as it was.
TEST_F(MainUnitVitalsSubWndTest, AFounderDescribedShowsTheCitySites)
{
    SetForceTileYieldIcons(0);
    const int32_t option = AreTileYieldIconsShown();
    SetShowTileYieldIcons(0);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef pioneer = MakeUnit(m_Local, x, y, "Pioneer");
    UnitRef militia = MakeUnit(m_Local, x + 1, y);
    ASSERT_TRUE(pioneer->HasUnlockedAction(1)) << "the sample's pioneer founds towns";
    ASSERT_FALSE(militia->HasUnlockedAction(1));

    ShowUnit(pioneer.Get());
    EXPECT_EQ(AreTileYieldIconsShown(), 1);
    ShowUnit(militia.Get());
    EXPECT_EQ(AreTileYieldIconsShown(), 0);
    ShowUnit(pioneer.Get());
    m_Vitals->Hide(false);
    EXPECT_EQ(AreTileYieldIconsShown(), 0);
    SetShowTileYieldIcons(option);
}

// A hoard's hint names the improvement that would harvest it, or says that
// nothing the kingdom may build does; the resource's description follows.
TEST_F(MainUnitVitalsSubWndTest, AHoardSaysWhatWouldHarvestIt)
{
    struct SCase
    {
        const char* resource;   // by its "Type"
        std::string hint;
    };
    const std::string mine = GetGameText("InfoCardWnd", "ImprovementToHarvest");
    ASSERT_NE(mine.find("%s"), std::string::npos);
    const SCase cases[] = {
        // A mine needs no technology (a deep mine does, and is not open).
        {"Metal", mine.substr(0, mine.find("%s")) + "Mine" + mine.substr(mine.find("%s") + 2)},
        {"Horses", GetGameText("InfoCardWnd", "UnavailableToUse")},
    };
    for (const SCase& c : cases) {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(c.resource));
        ASSERT_TRUE(type) << c.resource;
        SmartPtr<CResourceHoard> hoard(new CResourceHoard(type.Get(), 13));
        hoard->SetKeepAlive(0);   // no world list holds it
        m_Vitals->ShowResourceHoard(hoard.Get());
        const MWin* description = m_Vitals->GetControl(CMainUnitVitalsSubWnd::CONTROL_DESCRIPTION);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(std::string(description->GetText()), c.hint + "\n\n" + type->GetDescription()) << c.resource;
    }
}

// An outpost belongs to no city: the panel names the city it serves as the
// one it is linked to, not "Not linked".
TEST_F(MainUnitVitalsSubWndTest, AnOutpostIsLinkedToTheCityItServes)
{
    int32_t cityX = 0;
    int32_t cityY = 0;
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(cityX, cityY));
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CCity> city;
    city.Attach(m_World->CreateCity(m_Local, "Keep", -1, cityX + 1, cityY, nullptr, 0, 0, 0, -1, 0, 1));
    ASSERT_TRUE(city);
    CImprovementBuildInfo request(m_Local, "Outpost");
    request.SetTile(x + 1, y, SubTileData(15), 0);
    request.CostsPaid = 1;
    request.Built = 1;
    ASSERT_EQ(m_World->GetPlayer(m_Local)->BuildWildImprovement(request), 1);
    SmartPtr<CImprovement> outpost;
    outpost.Attach(m_World->GetImprovementAtTile(x + 1, y));
    ASSERT_TRUE(outpost);
    ASSERT_EQ(outpost->GetOwnerCityID(), -1);
    ASSERT_EQ(outpost->GetServedCityID(), city->GetCityID());

    m_Vitals->ShowImprovement(outpost.Get());
    CCustomListBox* rows = m_Vitals->GetRowsList();
    ASSERT_GT(rows->GetEntryCount(), 0u);
    const auto* first = dynamic_cast<const CMainUnitVitalsEntryWnd*>(rows->GetEntry(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->GetTitleText()), "Keep");
    m_Window->ClearPanels();
}

// An item its unit may not use is refused with a box for the local player:
// equipment is said not to be worn, anything else not to be used. Another
// player's unit gets no box.
TEST_F(MainUnitVitalsSubWndTest, AnItemItsUnitMayNotUseIsExplainedInABox)
{
    const char* const items =
        "<Defs>"
        "<GameItemType InternalName='VitalsTest_CrackedFlask'><DisplayName>Cracked Flask</DisplayName>"
        "<IsUsable>0</IsUsable></GameItemType>"
        "<GameItemType InternalName='VitalsTest_DentedBlade'><DisplayName>Dented Blade</DisplayName>"
        "<Type>Weapon</Type><IsUsable>0</IsUsable></GameItemType>"
        "</Defs>";
    ASSERT_EQ(GenericLoadXMLBuffer(items, std::strlen(items), "vitals_items.xml", nullptr, nullptr, 0), S_OK);
    auto popups = std::make_unique<COrvanePopupManager>(&m_Root);
    SetOrvanePopupManager(popups.get());
    struct SCase
    {
        const char* item;
        bool own;
        const char* title;   // "" for no box
        const char* text;
        const char* name;
    };
    const SCase cases[] = {
        {"VitalsTest_CrackedFlask", true, "CantUseItemTitle", "CantUseItemMsg", "Cracked Flask"},
        {"VitalsTest_DentedBlade", true, "CantWearItemTitle", "CantWearItemMsg", "Dented Blade"},
        {"VitalsTest_CrackedFlask", false, "", "", ""},
    };
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.own ? " of the local player" : " of another player"));
        SmartPtr<CGameItemType> type;
        type.Attach(FindGameItemType(c.item, 0));
        ASSERT_TRUE(type);
        UnitRef unit = MakeUnit(c.own ? m_Local : 1 - m_Local, x, y);
        SmartPtr<CGameItem> item;
        item.Attach(m_World->CreateItem(type.Get(), -1));
        unit->AddPersonalItem(item.Get());
        while (popups->GetQueueLength() != 0) {
            popups->RemoveRequestAt(0);
        }
        CMainUnitVitalsSubWnd::ActivateInventoryItem(item.Get(), unit.Get(), 1);
        if (c.title[0] == '\0') {
            EXPECT_EQ(popups->GetQueueLength(), 0u);
            continue;
        }
        ASSERT_EQ(popups->GetQueueLength(), 1u);
        EXPECT_EQ(popups->GetRequestAt(0).m_PopupId, 61);
        const auto* box = dynamic_cast<const CMessageBoxData*>(popups->GetRequestAt(0).GetMessageData());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetTitle(), GetGameText("MessageBoxWnd", c.title));
        std::string text = GetGameText("MessageBoxWnd", c.text);
        text.replace(text.find("%s"), 2, c.name);
        EXPECT_EQ(box->GetMessageText(), text);
        EXPECT_EQ(box->GetItemType(), type.Get());
        EXPECT_EQ(box->GetSound(), "Click_Button1_3");
        EXPECT_EQ(unit->GetPersonalItemCount(), 1u) << "nothing used";
    }
    while (popups->GetQueueLength() != 0) {
        popups->RemoveRequestAt(0);
    }
    SetOrvanePopupManager(nullptr);
}
} // namespace
