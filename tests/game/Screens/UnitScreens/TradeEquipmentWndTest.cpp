// The trade equipment window over a live headless game on the null device:
// two champions of the local player, one carrying fixture items (a mighty
// blade, a feeble club, a helm, a ring, a tonic, an anvil too heavy to wear,
// a wig and a mask that are never listed). The sides (the shop with one
// champion, stepping), the groups with their headers, greyed rows, the stat
// previews on both sides, the load bars, the pooled rows and bad input.
#include "game/Screens/UnitScreens/TradeEquipmentWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/AnimatedSlider.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/Research/BreakthroughUnlockedHeaderEntry.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::string TradeStat(const char* stat, const char* value)
{
    return std::string("<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute><StrVal>") +
           stat + "</StrVal><Value>" + value + "</Value></GameModifier>";
}

const std::string TRADE_FIXTURE =
    "<GameItemTypes>"
    "<GameItemType InternalName='Test_Tr_Blade'><DisplayName>Blade</DisplayName><Type>Weapon</Type>"
    "<CanBeEquipped>1</CanBeEquipped>" + TradeStat("UnitStat_Might", "5") + "</GameItemType>"
    "<GameItemType InternalName='Test_Tr_Club'><DisplayName>Club</DisplayName><Type>Weapon</Type>"
    "<CanBeEquipped>1</CanBeEquipped>" + TradeStat("UnitStat_Might", "-3") + "</GameItemType>"
    "<GameItemType InternalName='Test_Tr_Helm'><DisplayName>Helm</DisplayName><Type>Head</Type>"
    "<CanBeEquipped>1</CanBeEquipped></GameItemType>"
    "<GameItemType InternalName='Test_Tr_Ring'><DisplayName>Ring</DisplayName><IsAccessory>1</IsAccessory>"
    "</GameItemType>"
    "<GameItemType InternalName='Test_Tr_Tonic'><DisplayName>Tonic</DisplayName></GameItemType>"
    "<GameItemType InternalName='Test_Tr_Anvil'><DisplayName>Anvil</DisplayName><Type>Torso</Type>"
    "<CanBeEquipped>1</CanBeEquipped>" + TradeStat("UnitStat_CurrentWeight", "1000000") + "</GameItemType>"
    "<GameItemType InternalName='Test_Tr_Wig'><DisplayName>Wig</DisplayName><Type>Head</Type>"
    "<CanBeEquipped>1</CanBeEquipped><Subtype>Hair</Subtype></GameItemType>"
    "<GameItemType InternalName='Test_Tr_Mask'><DisplayName>Mask</DisplayName><Type>Face</Type>"
    "<CanBeEquipped>1</CanBeEquipped></GameItemType>"
    "</GameItemTypes>";

const char* const TRADE_CARRIED[] = {"Test_Tr_Tonic", "Test_Tr_Ring", "Test_Tr_Anvil", "Test_Tr_Helm",
                                     "Test_Tr_Club",  "Test_Tr_Blade", "Test_Tr_Wig",  "Test_Tr_Mask"};

class TradeEquipmentWndTest : public CMainScreenPanelTest
{
protected:
    static void SetUpTestSuite()
    {
        CMainScreenPanelTest::SetUpTestSuite();
        ASSERT_EQ(GenericLoadXMLBuffer(TRADE_FIXTURE.data(), TRADE_FIXTURE.size(), "trade_items.xml", nullptr,
                                       nullptr, 0),
                  S_OK);
    }

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        for (SmartPtr<CChampion>* champion : {&m_Hero, &m_Friend}) {
            SmartPtr<CUnitType> type;
            type.Attach(FindUnitTypeByName("Human_Male"));
            ASSERT_TRUE(type);
            SmartPtr<CMobileGameObject> made;
            made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_CHAMPION, m_Local, "Hero", x, y,
                                                   type.Get(), 1, 1, -1, -1, -1));
            *champion = dynamic_cast<CChampion*>(made.Get());
            ASSERT_TRUE(*champion);
        }
        for (const char* name : TRADE_CARRIED) {
            Give(m_Hero.Get(), name);
        }
    }

    void TearDown() override
    {
        if (m_Window != nullptr) {
            m_Window->ReleaseResources();
            m_Window->DeleteAllChildren();
            delete m_Window;
            m_Window = nullptr;
        }
        m_Hero.Reset();
        m_Friend.Reset();
        CMainScreenPanelTest::TearDown();
    }

    CGameItem* Give(CUnit* unit, const char* typeName)
    {
        SmartPtr<CGameItemType> type;
        type.Attach(FindGameItemType(typeName, 0));
        EXPECT_TRUE(type) << typeName;
        SmartPtr<CGameItem> item;
        item.Attach(m_World->CreateItem(type.Get(), -1));
        unit->AddPersonalItem(item.Get());
        return item.Get();
    }

    // The window made, its layout in, opened on the hero with the units.
    void Open(const std::vector<CUnit*>& units, int32_t shop, CCity* city = nullptr)
    {
        m_Window = new CTradeEquipmentWnd(&m_Root);
        m_Window->LoadResources();
        m_Window->Initialize();
        for (int32_t pass = 0; pass < 50 && m_Window->PollResources() == 0; ++pass) {
            DeliverQueuedEvents();
        }
        ASSERT_NE(m_Window->PollResources(), 0);
        SmartPtr<CTradeEquipmentWndMessageData> data(
            new CTradeEquipmentWndMessageData(m_Hero.Get(), units, city, shop, 0));
        m_Window->SetMessageData(data.Get());
        m_Window->Show();
        ASSERT_NE(m_Window->GetList(CTradeEquipmentWnd::CONTROL_LIST_1), nullptr);
    }

    CCustomListBox* List(int32_t side) const
    {
        return m_Window->GetList(side == 1 ? CTradeEquipmentWnd::CONTROL_LIST_1 : CTradeEquipmentWnd::CONTROL_LIST_2);
    }

    // The list read as lines: a header's text, a fixture item's type name.
    std::vector<std::string> Lines(int32_t side) const
    {
        std::vector<std::string> lines;
        for (uint32_t index = 0; index < List(side)->GetEntryCount(); ++index) {
            CCustomListBoxEntry* entry = List(side)->GetEntry(index);
            if (dynamic_cast<CBreakthroughUnlockedHeaderEntry*>(entry) != nullptr) {
                const MWin* title = entry->GetControl(CBreakthroughUnlockedHeaderEntry::CONTROL_TITLE);
                lines.push_back(std::string("# ") + (title != nullptr && title->GetText() != nullptr ? title->GetText() : ""));
            } else if (auto* row = dynamic_cast<CUnitDesignEntryWnd*>(entry)) {
                const CGameItemType* type = row->PeekItemType();
                lines.push_back(type != nullptr ? type->GetInternalName() : "<none>");
            }
        }
        return lines;
    }

    CUnitDesignEntryWnd* RowOf(int32_t side, const char* typeName) const
    {
        for (uint32_t index = 0; index < List(side)->GetEntryCount(); ++index) {
            auto* row = dynamic_cast<CUnitDesignEntryWnd*>(List(side)->GetEntry(index));
            if (row != nullptr && row->PeekItemType() != nullptr &&
                std::string(row->PeekItemType()->GetInternalName()) == typeName) {
                return row;
            }
        }
        return nullptr;
    }

    // The value colour of the side's "UnitStat_Might" row.
    uint32_t MightColour(int32_t side) const
    {
        const std::vector<std::string>& names = m_Window->GetStatNames();
        const size_t at = size_t(std::find(names.begin(), names.end(), "UnitStat_Might") - names.begin());
        if (at >= names.size() || at >= m_Window->GetStatRows(side).size()) {
            ADD_FAILURE() << "no might row";
            return 0;
        }
        const CInfoCardShortStatEntryWnd* row = m_Window->GetStatRows(side)[at];
        const MWin* value = row != nullptr ? row->GetControl(CInfoCardShortStatEntryWnd::CONTROL_VALUE) : nullptr;
        return value != nullptr ? value->GetTextColor() : 0;
    }

    static std::string Text(const char* key)
    {
        return classEditFieldWin::GetTableString(CTradeEquipmentWnd::STRING_TABLE, key, 1, 0);
    }

    SmartPtr<CChampion> m_Hero;
    SmartPtr<CChampion> m_Friend;
    CTradeEquipmentWnd* m_Window = nullptr;
};

// In shop mode with a single champion side two is the shop, and neither side
// can step: side two has nothing to step to and side one never becomes the
// shop.
TEST_F(TradeEquipmentWndTest, ShopModeWithOneChampionKeepsTheShopOnSideTwo)
{
    ASSERT_NO_FATAL_FAILURE(Open({m_Hero.Get()}, 1));
    EXPECT_EQ(m_Window->GetSideOneUnit(), m_Hero.Get());
    EXPECT_EQ(m_Window->GetSideTwoUnit(), nullptr);
    EXPECT_EQ(m_Window->IsSideTwoShop(), 1);
    for (uint32_t control : {CTradeEquipmentWnd::CONTROL_BACK_1, CTradeEquipmentWnd::CONTROL_NEXT_1,
                             CTradeEquipmentWnd::CONTROL_BACK_2, CTradeEquipmentWnd::CONTROL_NEXT_2}) {
        EXPECT_TRUE(m_Window->IsControlHidden(control)) << control;
    }
    EXPECT_TRUE(m_Window->IsControlDisabled(CTradeEquipmentWnd::CONTROL_TRADE_BUTTON));
    for (int32_t side : {1, 2}) {
        for (int32_t direction : {1, -1}) {
            m_Window->StepUnit(side, direction);
            EXPECT_EQ(m_Window->GetSideOneUnit(), m_Hero.Get());
            EXPECT_EQ(m_Window->IsSideOneShop(), 0);
            EXPECT_EQ(m_Window->IsSideTwoShop(), 1);
        }
    }
}

// A city's shop shows its owner's shopkeeper, a figure with a model, on the
// shop's stage.
TEST_F(TradeEquipmentWndTest, TheShopShowsItsOwnersShopkeeper)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CCity> city;
    city.Attach(m_World->CreateCity(m_Local, "Market", -1, x + 1, y, nullptr, 0, 0, 0, -1, 0, 1));
    ASSERT_TRUE(city);
    ASSERT_NO_FATAL_FAILURE(Open({m_Hero.Get()}, 1, city.Get()));
    const CUnitSceneViewWindow* shop = m_Window->GetSceneView(2);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetCutSceneName(), CTradeEquipmentWnd::SHOP_SCENE);
    ASSERT_NE(shop->GetUnit(), nullptr);
    ASSERT_NE(shop->GetUnit()->GetUnitType(), nullptr);
    EXPECT_EQ(std::string(shop->GetUnit()->GetUnitType()->GetInternalName()),
              m_World->GetPlayer(m_Local)->GetShopkeeperUnitType());
    EXPECT_FALSE(shop->GetUnit()->GetModelName().empty());
}

// With two champions and the shop position reachable, side one steps past
// the end of the list onto the other champion, never onto the shop.
TEST_F(TradeEquipmentWndTest, SideOneSkipsTheShopPositionWhenStepping)
{
    ASSERT_NO_FATAL_FAILURE(Open({m_Hero.Get(), m_Friend.Get()}, 0));
    ASSERT_EQ(m_Window->GetSideTwoUnit(), m_Friend.Get());
    // Side two to the shop position is refused without a city; side one
    // has only the other side's unit beside it.
    for (int32_t direction : {1, -1}) {
        m_Window->StepUnit(1, direction);
        EXPECT_EQ(m_Window->GetSideOneUnit(), m_Hero.Get());
        EXPECT_EQ(m_Window->IsSideOneShop(), 0);
    }
}

// Groups in the order weapons, armour, equipment, other, each under its
// header; rows within a group by the types' definition order; hair and face
// items never listed; an item the champion cannot wear greyed but
// selectable.
TEST_F(TradeEquipmentWndTest, ListsGroupsUnderHeadersWithoutHairAndFace)
{
    ASSERT_NO_FATAL_FAILURE(Open({m_Hero.Get(), m_Friend.Get()}, 0));
    const std::vector<std::string> expected = {
        "# " + Text("Weapons"),   "Test_Tr_Blade", "Test_Tr_Club", "# " + Text("Armor"), "Test_Tr_Helm",
        "Test_Tr_Anvil",          "# " + Text("Equipment"), "Test_Tr_Ring", "# " + Text("Other"),
        "Test_Tr_Tonic"};
    std::vector<std::string> fixture;
    for (const std::string& line : Lines(1)) {
        if (line.rfind("# ", 0) == 0 || line.rfind("Test_Tr_", 0) == 0) {
            fixture.push_back(line);
        }
    }
    EXPECT_EQ(fixture, expected);
    // The friend carries nothing: no header at all.
    EXPECT_TRUE(Lines(2).empty());

    CUnitDesignEntryWnd* anvil = RowOf(1, "Test_Tr_Anvil");
    ASSERT_NE(anvil, nullptr);
    EXPECT_EQ(anvil->IsGreyed(), 1);
    EXPECT_EQ(RowOf(1, "Test_Tr_Helm")->IsGreyed(), 0);
    m_Window->SelectRow(anvil, false);
    EXPECT_EQ(m_Window->GetSelectedRow(), anvil);
    EXPECT_EQ(m_Window->IsSelectionOnSideOne(), 1);
}

// A selected item previews on both sides' stats: higher in green, lower in
// red. The bars turn red from 101 % of the load with the item.
TEST_F(TradeEquipmentWndTest, SelectionPreviewsStatsOnBothSidesAndColoursTheBars)
{
    ASSERT_NO_FATAL_FAILURE(Open({m_Hero.Get(), m_Friend.Get()}, 0));
    struct SCase
    {
        const char* type;
        uint32_t might;   // 0: the row's own colour
        uint32_t bars;
    };
    const SCase cases[] = {
        {"Test_Tr_Blade", CInfoCardShortStatEntryWnd::HIGHER_COLOUR, CTradeEquipmentWnd::BAR_COLOUR},
        {"Test_Tr_Club", CInfoCardShortStatEntryWnd::LOWER_COLOUR, CTradeEquipmentWnd::BAR_COLOUR},
        {"Test_Tr_Anvil", 0, CTradeEquipmentWnd::BAR_OVER_COLOUR},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        CUnitDesignEntryWnd* row = RowOf(1, c.type);
        ASSERT_NE(row, nullptr);
        m_Window->SelectRow(row, false);
        for (int32_t side : {1, 2}) {
            SCOPED_TRACE(side);
            const std::vector<std::string>& names = m_Window->GetStatNames();
            const size_t at = size_t(std::find(names.begin(), names.end(), "UnitStat_Might") - names.begin());
            ASSERT_LT(at, m_Window->GetStatRows(side).size());
            const uint32_t own = m_Window->GetStatRows(side)[at]->GetEqualColour();
            EXPECT_EQ(MightColour(side), c.might != 0 ? c.might : own);
            for (uint32_t bar : {side == 1 ? CTradeEquipmentWnd::CONTROL_ENCUMBRANCE_1 : CTradeEquipmentWnd::CONTROL_ENCUMBRANCE_2,
                                 side == 1 ? CTradeEquipmentWnd::CONTROL_ENCUMBRANCE_WITH_1
                                           : CTradeEquipmentWnd::CONTROL_ENCUMBRANCE_WITH_2}) {
                ASSERT_NE(m_Window->GetBar(bar), nullptr);
                EXPECT_EQ(m_Window->GetBar(bar)->GetTintColor(), c.bars) << bar;
            }
        }
    }
}

// A pooled row handed to an item of the Other group after it showed a worn
// or greyed item comes back unmarked and not greyed.
TEST_F(TradeEquipmentWndTest, PooledRowsForgetTheirMarksOnReuse)
{
    CGameItem* blade = nullptr;
    for (uint32_t index = 0; index < m_Hero->GetPersonalItemCount(); ++index) {
        if (m_Hero->PeekPersonalItem(index)->GetTypeName() == "Test_Tr_Blade") {
            blade = m_Hero->PeekPersonalItem(index);
        }
    }
    ASSERT_NE(blade, nullptr);
    ASSERT_EQ(m_Hero->EquipItem(ITEM_SLOT_WEAPON, blade), 1);
    ASSERT_NO_FATAL_FAILURE(Open({m_Hero.Get(), m_Friend.Get()}, 0));
    ASSERT_FALSE(m_Window->GetRowPool(1).empty());
    // Only the tonic stays: the pooled rows before it showed a worn or a
    // greyed item.
    ASSERT_EQ(m_Hero->UnequipItem(blade), 1);
    std::vector<SmartPtr<CGameItem>> others;
    for (uint32_t index = 0; index < m_Hero->GetPersonalItemCount(); ++index) {
        CGameItem* item = m_Hero->PeekPersonalItem(index);
        if (item->GetTypeName() != "Test_Tr_Tonic") {
            others.emplace_back(item);
        }
    }
    for (const SmartPtr<CGameItem>& item : others) {
        m_Hero->RemovePersonalItem(item.Get(), 0);
    }
    m_Window->OnUnitItemsChanged(m_Hero->GetObjectID(), 1, 0);
    for (uint32_t index = 0; index < List(1)->GetEntryCount(); ++index) {
        if (auto* row = dynamic_cast<CUnitDesignEntryWnd*>(List(1)->GetEntry(index))) {
            SCOPED_TRACE(row->PeekItemType() != nullptr ? row->PeekItemType()->GetInternalName() : "<none>");
            EXPECT_EQ(row->IsChosen(), 0);
            EXPECT_EQ(row->IsGreyed(), 0);
        }
    }
}

// A champion gone while the window shows: a warning, and the window closes
// at its next tick.
TEST_F(TradeEquipmentWndTest, AUnitGoneClosesTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(Open({m_Hero.Get(), m_Friend.Get()}, 0));
    ASSERT_FALSE(m_Window->IsHidden(false));
    CTestLog log;
    m_Friend->SetDestroyed(true, false);
    m_Window->HandleMessage(m_Window, uint32_t(MWIN_TICK) << 16, 20, 0);
    EXPECT_TRUE(m_Window->IsHidden(false));
    EXPECT_EQ(m_Window->GetSideOneUnit(), nullptr);
    EXPECT_TRUE(m_Window->GetUnits().empty());
    EXPECT_NE(log.Read().find("WARNING: CTradeEquipmentWnd: unit"), std::string::npos);
}
} // namespace
