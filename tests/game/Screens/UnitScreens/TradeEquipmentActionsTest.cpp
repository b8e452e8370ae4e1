/*
 * Checks the trade window's decision functions without opening a window: which actions a selected
 * row offers, why an equip is refused, whether a buyer can pay, what an equip toggle asks for, and
 * which side equips after a trade. The fixture loads a small set of item types, builds a world
 * with two players and gives them champions whose worn items the expectations depend on. Tests are
 * mostly tables of cases run through one function, with a trace naming the case that failed.
 * Definitions must be loaded before the world is made, and the teardown lets go of items and units
 * before the world and the definitions.
 */
#include "game/Screens/UnitScreens/TradeEquipmentActions.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// These are positions in the world's player list, so they hold only while SetUp adds the player
// with 100 gold first and the one at -5 second.
constexpr int32_t TRADE_RICH_PLAYER = 0;
constexpr int32_t TRADE_DEBTOR_PLAYER = 1;

// Item types: a sword (Weapon), a shield (Defense), a great sword (Weapon
// and Defense), a helm for level 5, two rings, a trinket worn nowhere, a
// free pebble and a dear crown. Two players: one with 100 gold, one 5 in
// debt. Champions: Ada (rich, wears sword and shield and ring A), Bram
// (rich, wears nothing), Cole (the debtor's), a champion without a unit
// type and a plain unit.
class TradeEquipmentActionsTest : public CGameItemTypeTest
{
protected:
    // Runs in dependency order: definitions, world, players, unit type, champions, then the items
    // Ada wears. Later steps look up what earlier ones registered.
    void SetUp() override
    {
        CGameItemTypeTest::SetUp();
        InstallGameDefinitionSeams();
        ReadXml("<ResourceTypes><ResourceType InternalName='Gold'><Type>Gold</Type><Stored>true</Stored>"
                "</ResourceType></ResourceTypes>");
        // What is left out matters as much as what is given: Trinket, Pebble and Crown have no
        // Type, so they fit no slot, and Pebble has no ShopValue, which makes it the free item.
        // GreatSword has two Type entries and so covers both the sword's and the shield's slot.
        ReadXml("<GameItemTypes>"
                "<GameItemType InternalName='Sword'><Type>Weapon</Type><ShopValue>8</ShopValue></GameItemType>"
                "<GameItemType InternalName='Shield'><Type>Defense</Type><ShopValue>6</ShopValue></GameItemType>"
                "<GameItemType InternalName='GreatSword'><Type>Weapon</Type><Type>Defense</Type>"
                "<ShopValue>30</ShopValue></GameItemType>"
                "<GameItemType InternalName='Helm'><Type>Head</Type><ShopValue>12</ShopValue><Prereq>"
                "<Type>UnitStat_Level</Type><Attribute>5</Attribute></Prereq></GameItemType>"
                "<GameItemType InternalName='RingA'><Type>Accessory</Type><ShopValue>20</ShopValue></GameItemType>"
                "<GameItemType InternalName='RingB'><Type>Accessory</Type><ShopValue>20</ShopValue></GameItemType>"
                "<GameItemType InternalName='Trinket'><ShopValue>3</ShopValue></GameItemType>"
                "<GameItemType InternalName='Pebble'><DisplayName>Pebble</DisplayName></GameItemType>"
                "<GameItemType InternalName='Crown'><ShopValue>500</ShopValue></GameItemType>"
                "</GameItemTypes>");
        // Called once both XML blocks are read, because it finishes resource and item types
        // together; a failure stops the setup before a world is built on them.
        ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
        CreateWorldObject();
        CWorld* world = GetWorld();
        ASSERT_NE(world, nullptr);
        // The order of these two amounts decides the player numbers used as owners below.
        for (float gold : {100.0f, -5.0f}) {
            CPlayer* player = new CPlayer();
            world->AddPlayer(player);
            // AddGold changes the balance by a difference, so the starting gold is subtracted
            // first. A player starting with 30 would get 70 to reach 100, or -35 to reach -5.
            player->AddGold(gold - player->GetGold());
            ASSERT_FLOAT_EQ(player->GetGold(), gold);
        }
        m_Hero = new CUnitType();
        m_Hero->SetInternalName("Ranger", 1);
        // The fixture holds its own reference to the unit type, which the champions share;
        // TearDown gives it back after they are gone.
        m_Hero->AddRef();

        m_Ada.reset(MakeChampion(m_Hero, TRADE_RICH_PLAYER));
        m_Bram.reset(MakeChampion(m_Hero, TRADE_RICH_PLAYER));
        m_Cole.reset(MakeChampion(m_Hero, TRADE_DEBTOR_PLAYER));
        // Has an owner but a null unit type, to reach the refusal for a champion whose type cannot
        // be asked about an item.
        m_Typeless.reset(MakeChampion(nullptr, TRADE_RICH_PLAYER));
        // A CUnit that is not a CChampion but has the same unit type and owner as the rich
        // champions, so a different result comes from its class and not from money or type.
        m_Plain.reset(new CUnit(m_Hero, nullptr, nullptr));
        m_Plain->SetOwner(TRADE_RICH_PLAYER);
        // Ada's three items are carried first and put on afterwards. Their pointers are kept
        // because later tests compare against these very objects, not just against their types.
        m_Sword = Carry(*m_Ada, "Sword");
        m_Shield = Carry(*m_Ada, "Shield");
        m_Ring = Carry(*m_Ada, "RingA");
        ASSERT_EQ(m_Ada->EquipItem(CChampion::SLOT_KIND_WEAPON, m_Sword.Get()), 1);
        ASSERT_EQ(m_Ada->EquipItem(8, m_Shield.Get()), 1);
        // The ring goes on through the accessory call instead of a slot, which is why it later
        // shows up in no list of slot mates.
        ASSERT_EQ(m_Ada->EquipAccessory(m_Ring.Get()), 1);
    }

    // Undoes SetUp roughly backwards: item references, units, world, unit type, seams, then the
    // base fixture. Units point at the unit type and belong to players of the world, so both have
    // to outlive them.
    void TearDown() override
    {
        m_Sword.Reset();
        m_Shield.Reset();
        m_Ring.Reset();
        m_Ada.reset();
        m_Bram.reset();
        m_Cole.reset();
        m_Typeless.reset();
        m_Plain.reset();
        DestroyWorldObject();
        // Keep-alive is switched off before the last reference is dropped, so that the release can
        // free the type instead of leaving it for the next test.
        m_Hero->SetKeepAlive(0);
        m_Hero->Release();
        UninstallGameDefinitionSeams();
        CGameItemTypeTest::TearDown();
    }

    // Returns a bare pointer that the caller must put in a UnitPtr. The owner number is not
    // checked here, which lets a test pass one that no player has.
    static CChampion* MakeChampion(CUnitType* type, int32_t owner)
    {
        auto* champion = new CChampion(1, type, nullptr, nullptr);
        champion->SetOwner(owner);
        return champion;
    }

    // A free item of the type, carried by the unit; one reference for the
    // test.
    static SmartPtr<CGameItem> Carry(CUnit& unit, const char* typeName)
    {
        SmartPtr<CGameItemType> type = FindItem(typeName);
        // Only records a failure, since a helper that returns a value cannot use ASSERT. With a
        // misspelled name the code goes on and makes an item without a type.
        EXPECT_TRUE(type) << typeName;
        SmartPtr<CGameItem> item(new CGameItem(type.Get()));
        unit.AddPersonalItem(item.Get());
        return item;
    }

    // Counted by hand: one AddRef in SetUp, one Release in TearDown.
    CUnitType* m_Hero = nullptr;
    UnitPtr<CChampion> m_Ada;
    UnitPtr<CChampion> m_Bram;
    UnitPtr<CChampion> m_Cole;
    UnitPtr<CChampion> m_Typeless;
    UnitPtr<CUnit> m_Plain;
    SmartPtr<CGameItem> m_Sword;
    SmartPtr<CGameItem> m_Shield;
    SmartPtr<CGameItem> m_Ring;
};

// One expected action: code, enabled, hidden, button and tooltip keys.
struct STradeActionExpected
{
    // One of the TRADE_ACTION values; its place in the expected list matters too, because results
    // are compared index by index.
    int32_t code;
    int32_t enabled;
    int32_t hidden;
    const char* button;
    const char* toolTip;
};
} // namespace

// The three actions per situation: a shop row offers Buy, Buy and equip
// and a disabled Equip; an own row beside the shop Sell, a disabled Buy
// and equip and Equip or Unequip; two champions Trade, Trade and equip and
// Equip or Unequip; equip-only one button. Each equip is checked by the
// champion who would wear the item, and a buyer in debt can buy nothing.
TEST_F(TradeEquipmentActionsTest, ActionsFollowTheSituation)
{
    // Says which side of the window is the shop. SHOP_ROW puts the shop on the row's own side,
    // BESIDE_SHOP puts it opposite, and the two EQUIP_ONLY values set the equip-only flag without
    // and with a shop opposite.
    enum ESide { TWO_UNITS, SHOP_ROW, BESIDE_SHOP, EQUIP_ONLY, EQUIP_ONLY_AT_SHOP };
    struct SCase
    {
        const char* name;
        ESide side;
        const char* itemType;   // null: a row without a type
        int32_t equipped;
        // The unit holding the selected row, null when the row belongs to the shop.
        const CUnit* own;
        // The unit across from the row: the buyer for a shop row, the receiver in a trade, null
        // when the shop is opposite or in equip-only mode.
        const CUnit* other;
        // In button order. An empty list means that no actions at all are expected, not even
        // hidden ones.
        std::vector<STradeActionExpected> expected;
    };
    // Fills the unused places in equip-only mode. The enabled value is still 1 there, so code
    // reading these entries has to look at hidden as well.
    const STradeActionExpected hidden = {TRADE_ACTION_NONE, 1, 1, "", ""};
    // Equip is judged for the row's own unit and Trade&Equip for the other one. With RingA carried
    // by Bram and worn by Ada, Bram may equip it, while Trade&Equip is refused because Ada already
    // wears that type. With the typeless champion it is the reverse: the own equip fails and
    // Bram's passes.
    const SCase cases[] = {
        {"shop row, a buyer who can pay", SHOP_ROW, "Sword", 0, nullptr, m_Bram.get(),
         {{TRADE_ACTION_BUY, 1, 0, "Buy", "Buy"},
          {TRADE_ACTION_BUY_AND_EQUIP, 1, 0, "Buy&Equip", "Equip"},
          {TRADE_ACTION_EQUIP, 0, 0, "Equip", "Equip"}}},
        {"shop row, too dear", SHOP_ROW, "Crown", 0, nullptr, m_Bram.get(),
         {{TRADE_ACTION_BUY, 0, 0, "Buy", "CannotBuyNotEnoughGold"},
          {TRADE_ACTION_BUY_AND_EQUIP, 0, 0, "Buy&Equip", "CannotBuyNotEnoughGold"},
          {TRADE_ACTION_EQUIP, 0, 0, "Equip", "Equip"}}},
        {"shop row, a buyer in debt, a free item", SHOP_ROW, "Pebble", 0, nullptr, m_Cole.get(),
         {{TRADE_ACTION_BUY, 0, 0, "Buy", "CannotBuyNotEnoughGold"},
          {TRADE_ACTION_BUY_AND_EQUIP, 0, 0, "Buy&Equip", "CannotBuyNotEnoughGold"},
          {TRADE_ACTION_EQUIP, 0, 0, "Equip", "Equip"}}},
        {"shop row, the buyer could not wear it", SHOP_ROW, "Helm", 0, nullptr, m_Bram.get(),
         {{TRADE_ACTION_BUY, 1, 0, "Buy", "Buy"},
          {TRADE_ACTION_BUY_AND_EQUIP, 0, 0, "Buy&Equip", "CannotEquipLevelRequirement"},
          {TRADE_ACTION_EQUIP, 0, 0, "Equip", "Equip"}}},
        {"shop row, a buyer who is no champion", SHOP_ROW, "Sword", 0, nullptr, m_Plain.get(),
         {{TRADE_ACTION_BUY, 1, 0, "Buy", "Buy"},
          {TRADE_ACTION_BUY_AND_EQUIP, 0, 0, "Buy&Equip", "CannotUse"},
          {TRADE_ACTION_EQUIP, 0, 0, "Equip", "Equip"}}},
        {"own carried row beside the shop", BESIDE_SHOP, "GreatSword", 0, m_Bram.get(), nullptr,
         {{TRADE_ACTION_SELL, 1, 0, "Sell", "Sell"},
          {TRADE_ACTION_BUY_AND_EQUIP, 0, 0, "Buy&Equip", "Buy&Equip"},
          {TRADE_ACTION_EQUIP, 1, 0, "Equip", "Equip"}}},
        {"own worn row beside the shop", BESIDE_SHOP, "Sword", 1, m_Ada.get(), nullptr,
         {{TRADE_ACTION_SELL, 1, 0, "Sell", "Sell"},
          {TRADE_ACTION_BUY_AND_EQUIP, 0, 0, "Buy&Equip", "Buy&Equip"},
          {TRADE_ACTION_UNEQUIP, 1, 0, "Unequip", "Unequip"}}},
        {"two champions, a second ring", TWO_UNITS, "RingA", 0, m_Bram.get(), m_Ada.get(),
         {{TRADE_ACTION_TRADE, 1, 0, "Trade", "Trade"},
          {TRADE_ACTION_TRADE_AND_EQUIP, 0, 0, "Trade&Equip", "CannotEquipAccessoryAlreadyEquipped"},
          {TRADE_ACTION_EQUIP, 1, 0, "Equip", "Equip"}}},
        {"two champions, a worn sword", TWO_UNITS, "Sword", 1, m_Ada.get(), m_Bram.get(),
         {{TRADE_ACTION_TRADE, 1, 0, "Trade", "Trade"},
          {TRADE_ACTION_TRADE_AND_EQUIP, 1, 0, "Trade&Equip", "Equip"},
          {TRADE_ACTION_UNEQUIP, 1, 0, "Unequip", "Unequip"}}},
        {"two champions, a trinket worn nowhere", TWO_UNITS, "Trinket", 0, m_Bram.get(), m_Ada.get(),
         {{TRADE_ACTION_TRADE, 1, 0, "Trade", "Trade"},
          {TRADE_ACTION_TRADE_AND_EQUIP, 0, 0, "Trade&Equip", "CannotEquip"},
          {TRADE_ACTION_EQUIP, 0, 0, "Equip", "CannotEquip"}}},
        {"a champion without a unit type", TWO_UNITS, "Sword", 0, m_Typeless.get(), m_Bram.get(),
         {{TRADE_ACTION_TRADE, 1, 0, "Trade", "Trade"},
          {TRADE_ACTION_TRADE_AND_EQUIP, 1, 0, "Trade&Equip", "Equip"},
          {TRADE_ACTION_EQUIP, 0, 0, "Equip", "CannotUse"}}},
        {"a row without a type", TWO_UNITS, nullptr, 0, m_Bram.get(), m_Ada.get(),
         {{TRADE_ACTION_TRADE, 1, 0, "Trade", "Trade"},
          {TRADE_ACTION_TRADE_AND_EQUIP, 0, 0, "Trade&Equip", "CannotUse"},
          {TRADE_ACTION_EQUIP, 0, 0, "Equip", "CannotUse"}}},
        {"equip only", EQUIP_ONLY, "Helm", 0, m_Bram.get(), nullptr,
         {{TRADE_ACTION_EQUIP, 0, 0, "Equip", "CannotEquipLevelRequirement"}, hidden, hidden}},
        {"equip only, worn", EQUIP_ONLY, "Shield", 1, m_Ada.get(), nullptr,
         {{TRADE_ACTION_UNEQUIP, 1, 0, "Unequip", "Unequip"}, hidden, hidden}},
        {"equip only with a shop side", EQUIP_ONLY_AT_SHOP, "Sword", 0, m_Bram.get(), nullptr, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CGameItemType> type;
        // A null name leaves the type pointer empty, which is how the row without a type reaches
        // the builder.
        if (c.itemType != nullptr) {
            type = FindItem(c.itemType);
            ASSERT_TRUE(type);
        }
        STradeActionSituation situation;
        // The flags are derived from the side so that a case cannot contradict itself;
        // EQUIP_ONLY_AT_SHOP is the one value that sets two of them.
        situation.equipOnly = c.side == EQUIP_ONLY || c.side == EQUIP_ONLY_AT_SHOP ? 1 : 0;
        situation.ownSideIsShop = c.side == SHOP_ROW ? 1 : 0;
        situation.otherSideIsShop = c.side == BESIDE_SHOP || c.side == EQUIP_ONLY_AT_SHOP ? 1 : 0;
        situation.rowEquipped = c.equipped;
        situation.itemType = type.Get();
        situation.ownUnit = c.own;
        situation.otherUnit = c.other;
        const std::vector<TradeAction> actions = BuildTradeActions(situation);
        // Must stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(actions.size(), c.expected.size());
        for (size_t i = 0; i < actions.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(actions[i].code, c.expected[i].code);
            EXPECT_EQ(actions[i].enabled, c.expected[i].enabled);
            EXPECT_EQ(actions[i].hidden, c.expected[i].hidden);
            EXPECT_EQ(actions[i].buttonText, c.expected[i].button);
            EXPECT_EQ(actions[i].toolTipText, c.expected[i].toolTip);
        }
    }
}

// Every reason of the champion's equip check: 0 keeps the state asked
// for, every refusal disables with its text; no type (1) and a unit type
// that cannot use the item (3) read "CannotUse", since a click would change
// nothing. The button's own text stays.
TEST_F(TradeEquipmentActionsTest, EquipReasonsDisableWithTheirTooltips)
{
    // Pairs a reason code with the state the caller asked for, since the result depends on both.
    struct SCase
    {
        int32_t reason;
        int32_t asked;
        int32_t enabled;
        const char* toolTip;
    };
    // The two rows with reason 0 show that passing the check does not enable anything by itself:
    // asked 1 gives 1, asked 0 stays 0. The other rows ask for 1 and must still end at 0.
    const SCase cases[] = {
        {0, 1, 1, "Equip"},
        {0, 0, 0, "Equip"},
        {1, 1, 0, "CannotUse"},
        {2, 1, 0, "CannotEquip"},
        {3, 1, 0, "CannotUse"},
        {4, 1, 0, "CannotEquipEncumberance"},
        {5, 1, 0, "CannotEquipLevelRequirement"},
        {6, 1, 0, "CannotEquipMaxAccessories"},
        {7, 1, 0, "CannotEquipAccessoryAlreadyEquipped"},
        {8, 1, 0, "CannotUse"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.reason);
        TradeAction action;
        action.code = TRADE_ACTION_EQUIP;
        action.buttonText = "Equip";
        // A marker text that no case expects, so a tooltip left untouched fails the test, for
        // reason 0 too.
        action.toolTipText = "Before";
        ApplyTradeEquipReason(action, c.reason, c.asked);
        EXPECT_EQ(action.enabled, c.enabled);
        EXPECT_EQ(action.toolTipText, c.toolTip);
        EXPECT_EQ(action.buttonText, "Equip");
        // The test does not set hidden, so this checks that a fresh action starts visible and that
        // applying a reason leaves it so.
        EXPECT_EQ(action.hidden, 0);
    }
    // Button numbers run against the action order: 21 is the first action, 20 the second, 19 the
    // third. Another number, such as 33, gives -1, which must be ruled out before it is used as an
    // index.
    EXPECT_EQ(GetTradeActionIndexOfButton(21), 0);
    EXPECT_EQ(GetTradeActionIndexOfButton(20), 1);
    EXPECT_EQ(GetTradeActionIndexOfButton(19), 2);
    EXPECT_EQ(GetTradeActionIndexOfButton(33), -1);
}

// The whole gold against the buying price: exactly enough pays, a
// fraction short does not; a player in debt buys nothing, free or not.
TEST_F(TradeEquipmentActionsTest, BuyerPaysWithWholeGoldAndDebtBuysNothing)
{
    // Bram's owner; changing this player's gold changes what Bram can buy.
    CPlayer* rich = GetWorld()->GetPlayer(TRADE_RICH_PLAYER);
    struct SCase
    {
        const char* name;
        float gold;
        const char* itemType;
        int32_t canBuy;
    };
    // Gold is cut to whole coins before comparing: 7.9 counts as 7, short of the sword's 8. At
    // -0.5, cutting towards zero would give 0 and let the free pebble through, so debt has to be
    // judged on the uncut amount.
    const SCase cases[] = {
        {"exactly the price", 8.0f, "Sword", 1},
        {"a fraction short", 7.9f, "Sword", 0},
        {"free item, no gold", 0.0f, "Pebble", 1},
        {"free item, under one gold in debt", -0.5f, "Pebble", 0},
        {"in debt", -5.0f, "Sword", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the balance outright by adding the difference, so a case does not depend on the
        // ones before it.
        rich->AddGold(c.gold - rich->GetGold());
        SmartPtr<CGameItemType> type = FindItem(c.itemType);
        EXPECT_EQ(CanBuyTradeItem(m_Bram.get(), type.Get(), nullptr), c.canBuy);
    }
    SmartPtr<CGameItemType> sword = FindItem("Sword");
    // The world has just players 0 and 1, so owner 7 finds nobody whose gold could be counted.
    UnitPtr<CChampion> ownerless(MakeChampion(m_Hero, 7));
    EXPECT_EQ(CanBuyTradeItem(ownerless.get(), sword.Get(), nullptr), 0) << "no such player";
    // A missing buyer or a missing type is answered with 0, so callers may ask before a row is
    // selected.
    EXPECT_EQ(CanBuyTradeItem(nullptr, sword.Get(), nullptr), 0);
    EXPECT_EQ(CanBuyTradeItem(m_Bram.get(), nullptr, nullptr), 0);
}

// What an equip toggle does by the row's mark: take off, put on, refuse a
// second accessory of one type, or nothing for what cannot be worn.
TEST_F(TradeEquipmentActionsTest, EquipToggleChoosesTheRequest)
{
    // A second object of the type Ada already wears; it tells apart "this ring is worn" from "a
    // ring of this type is worn".
    SmartPtr<CGameItem> twinRing = Carry(*m_Ada, "RingA");
    SmartPtr<CGameItem> otherRing = Carry(*m_Ada, "RingB");
    SmartPtr<CGameItem> helm = Carry(*m_Ada, "Helm");
    SmartPtr<CGameItem> trinket = Carry(*m_Ada, "Trinket");
    SmartPtr<CGameItem> great = Carry(*m_Ada, "GreatSword");
    SmartPtr<CGameItem> plainSword = Carry(*m_Plain, "Sword");
    // Given to no unit: the missing type alone has to lead to no request.
    SmartPtr<CGameItem> typeless(new CGameItem(nullptr));
    struct SCase
    {
        const char* name;
        const CUnit* unit;
        const CGameItem* item;
        // The row's own equipped mark, handed in by the caller; it chooses between taking off and
        // putting on.
        int32_t mark;
        int32_t toggle;
    };
    // The mark does not override wearability: the trinket gives NOTHING with mark 0 and with mark
    // 1. For the great sword the occupied slots are no obstacle, since putting it on replaces the
    // sword and shield.
    const SCase cases[] = {
        {"a worn ring", m_Ada.get(), m_Ring.Get(), 1, TRADE_TOGGLE_UNEQUIP_ACCESSORY},
        {"a ring of a worn type", m_Ada.get(), twinRing.Get(), 0, TRADE_TOGGLE_NO_STACKING},
        {"another ring", m_Ada.get(), otherRing.Get(), 0, TRADE_TOGGLE_EQUIP_ACCESSORY},
        {"a worn sword", m_Ada.get(), m_Sword.Get(), 1, TRADE_TOGGLE_UNEQUIP_ITEM},
        {"a carried great sword", m_Ada.get(), great.Get(), 0, TRADE_TOGGLE_EQUIP_ITEM},
        {"a helm above the level", m_Ada.get(), helm.Get(), 0, TRADE_TOGGLE_NOTHING},
        {"a trinket worn nowhere", m_Ada.get(), trinket.Get(), 0, TRADE_TOGGLE_NOTHING},
        {"a trinket marked", m_Ada.get(), trinket.Get(), 1, TRADE_TOGGLE_NOTHING},
        {"an item without a type", m_Ada.get(), typeless.Get(), 0, TRADE_TOGGLE_NOTHING},
        {"a unit that is no champion", m_Plain.get(), plainSword.Get(), 0, TRADE_TOGGLE_NOTHING},
        {"no item", m_Ada.get(), nullptr, 0, TRADE_TOGGLE_NOTHING},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecideTradeEquipToggle(c.unit, c.item, c.mark), c.toggle);
    }
}

// Wearing an item takes off what covers any of its slots: its rows lose
// their marks at once. A two-slot item worn is named once.
TEST_F(TradeEquipmentActionsTest, SlotMatesOfANewWeaponAreNamedOnce)
{
    SmartPtr<CGameItem> great = Carry(*m_Bram, "GreatSword");
    // Bram starts with nothing worn, so this sets up the last two cases, where one item fills both
    // the weapon and the defense slot.
    ASSERT_EQ(m_Bram->EquipItem(CChampion::SLOT_KIND_WEAPON, great.Get()), 1);
    struct SCase
    {
        const char* name;
        const CChampion* champion;
        const char* itemType;
        // The order counts, as whole vectors are compared: the sword is expected before the
        // shield.
        std::vector<const CGameItem*> mates;
    };
    // Great sword over great sword meets the same worn item in two slots and must still list it
    // once. The shield case shows that sharing one slot is enough for the two-slot weapon to come
    // off.
    const SCase cases[] = {
        {"a great sword over sword and shield", m_Ada.get(), "GreatSword", {m_Sword.Get(), m_Shield.Get()}},
        {"a sword over a sword", m_Ada.get(), "Sword", {m_Sword.Get()}},
        {"a helm over nothing", m_Ada.get(), "Helm", {}},
        {"a ring takes no slot", m_Ada.get(), "RingB", {}},
        {"a great sword over a great sword", m_Bram.get(), "GreatSword", {great.Get()}},
        {"a shield over a great sword", m_Bram.get(), "Shield", {great.Get()}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CGameItemType> type = FindItem(c.itemType);
        ASSERT_TRUE(type);
        std::vector<CGameItem*> mates;
        CollectTradeSlotMates(*c.champion, *type, mates);
        // Copied into a vector of const pointers because the two vector types cannot be compared
        // directly. EXPECT instead of ASSERT lets the loop below still run after a mismatch.
        EXPECT_EQ(std::vector<const CGameItem*>(mates.begin(), mates.end()), c.mates);
        for (CGameItem* mate : mates) {
            // The collected pointers come with a reference that the caller must give back;
            // skipping this would keep the items alive past the teardown.
            mate->Release();
        }
    }
}

// After a trade or purchase with equip, the side showing the receiver
// waits for the item, and only that side; even a buyer shown on side two
// equips. A type that cannot be worn leaves the wait as it was.
TEST_F(TradeEquipmentActionsTest, AutoEquipWaitsOnTheReceiversSide)
{
    SmartPtr<CGameItemType> sword = FindItem("Sword");
    SmartPtr<CGameItemType> ring = FindItem("RingB");
    SmartPtr<CGameItemType> trinket = FindItem("Trinket");

    // One state goes through all three calls on purpose, so that what an earlier call left behind
    // is tested too.
    STradeAutoEquip state;
    // The two units differ, so the wait lands on side two. In the next call they are the same unit
    // and it lands on side one.
    MarkTradeAutoEquip(state, sword.Get(), m_Bram.get(), m_Ada.get());
    // The wait remembers the type's sequence number, not an item, so it can be matched against
    // whichever item of that type arrives.
    EXPECT_EQ(state.definitionIndex, sword->GetSequenceNumber());
    EXPECT_EQ(state.pendingSideOne, 0);
    EXPECT_EQ(state.pendingSideTwo, 1);

    MarkTradeAutoEquip(state, ring.Get(), m_Ada.get(), m_Ada.get());
    EXPECT_EQ(state.definitionIndex, ring->GetSequenceNumber());
    EXPECT_EQ(state.pendingSideOne, 1);
    EXPECT_EQ(state.pendingSideTwo, 0) << "the other side's wait is dropped";

    // Different units would move the wait to side two if the trinket were wearable. Instead the
    // ring's number and side one's flag from the call before must survive.
    MarkTradeAutoEquip(state, trinket.Get(), m_Bram.get(), m_Ada.get());
    EXPECT_EQ(state.definitionIndex, ring->GetSequenceNumber());
    EXPECT_EQ(state.pendingSideOne, 1);
    EXPECT_EQ(state.pendingSideTwo, 0);
    // Having a slot or accessory type is what counts: Trinket has no Type, while Weapon and
    // Accessory both pass.
    EXPECT_FALSE(IsTradeItemWearable(trinket.Get()));
    EXPECT_TRUE(IsTradeItemWearable(sword.Get()));
    EXPECT_TRUE(IsTradeItemWearable(ring.Get()));
}
