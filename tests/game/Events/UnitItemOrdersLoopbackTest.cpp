#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/TerritoryGrid.h"
#include "game/City/City.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Events/HostedUnitWorldTest.h"
#include "tests/game/World/GameEndTestDoubles.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
constexpr int32_t ITEMS_CLIENT_PLAYER = 1;
constexpr int32_t ITEMS_CLIENT_UNIT = 7;
constexpr int32_t ITEMS_CITY = 5;
constexpr float ITEMS_START_GOLD = 10.0f;

// A networked game hosted here, player 1 on a client. The client's pikeman
// 7 stands on (1, 1) inside its owner's territory, next to its owner's city
// 5, wearing a sword and carrying another; the owner has 10 gold. Item
// types: a potion for 15 gold, a sword for 8 and an axe, the pikeman's
// upgrade, for 20.
class UnitItemOrdersLoopbackTest : public HostedUnitWorldTest
{
protected:
    UnitItemOrdersLoopbackTest() : HostedUnitWorldTest(ITEMS_CLIENT_PLAYER) {}

    void SetUp() override
    {
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        UnloadAllDefinitions();
        InstallGameDefinitionSeams();
        ReadXml("<ResourceTypes><ResourceType InternalName='Gold'><Type>Gold</Type><Stored>true</Stored>"
                "</ResourceType></ResourceTypes>");
        ReadXml("<PlayerAbilityTypes><PlayerAbilityType InternalName='A_UnitUpgrades'><DefaultValue>100"
                "</DefaultValue></PlayerAbilityType></PlayerAbilityTypes>");
        ReadXml("<UnitStatTypes><UnitStatType InternalName='UnitStat_HitPoints'><DisplayName>Hit Points"
                "</DisplayName></UnitStatType><UnitStatType InternalName='UnitStat_Attack'><DisplayName>Attack"
                "</DisplayName></UnitStatType></UnitStatTypes>");
        ReadXml("<GameItemTypes><GameItemType InternalName='Potion'><ShopValue>15</ShopValue></GameItemType>"
                "<GameItemType InternalName='Sword'><Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>"
                "<ShopValue>8</ShopValue>" + AttackXml("2") + "</GameItemType>"
                "<GameItemType InternalName='Axe'><Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>"
                "<Worth>180</Worth>" + AttackXml("5") + "</GameItemType>"
                "<GameItemType InternalName='Ring'><IsAccessory>1</IsAccessory></GameItemType>"
                "<GameItemType InternalName='Crown'><LimitInWorld>1</LimitInWorld></GameItemType></GameItemTypes>");
        // The pikeman may upgrade his sword to the axe for 20 gold.
        ReadXml("<UnitTypes><UnitType InternalName='Pikeman'><Equipment>Sword</Equipment>"
                "<EquipmentUpgradeDef><EquipmentSlot>Weapon</EquipmentSlot><ForUpgradeActionOnly>1"
                "</ForUpgradeActionOnly><ComparisonAttribute>UnitStat_Attack</ComparisonAttribute>"
                "</EquipmentUpgradeDef><LevelMilestone InternalName='L1'><Level>1</Level>"
                "<UnitStat_HitPoints>10</UnitStat_HitPoints></LevelMilestone></UnitType></UnitTypes>");
        FinishLoadingAllDefinitions();

        SetUpHostedUnits(2, true);
        GetWorldSectorMapper()->GetTerritoryGrid()->AddInfluence(1, 1, ITEMS_CLIENT_PLAYER, 0, 10.0f, 2.0f);
        m_World->GetPlayer(ITEMS_CLIENT_PLAYER)->AddGold(ITEMS_START_GOLD - GetGold());

        CImprovement* hub = new CImprovement(nullptr);
        hub->SetKeepAlive(0);
        hub->SetOwner(ITEMS_CLIENT_PLAYER);
        hub->SetSectorMapper(GetWorldSectorMapper());
        hub->SetTilePosition(2, 1, 0.0f, 0.0f, false);
        CCity* city = new CCity(ITEMS_CITY);
        city->SetCityHub(hub);
        m_World->AddCity(city);

        SmartPtr<CUnitType> pikeman;
        pikeman.Attach(FindUnitTypeByName("Pikeman"));
        ASSERT_TRUE(pikeman);
        m_Unit = new CUnit(pikeman.Get(), nullptr, nullptr);
        PlaceUnit(m_Unit, ITEMS_CLIENT_UNIT, ITEMS_CLIENT_PLAYER, 1, 1);
        CPlayer* owner = m_World->GetPlayer(ITEMS_CLIENT_PLAYER);
        owner->AdjustAbility("A_UnitUpgrades", 100.0f - owner->GetAbilityValue("A_UnitUpgrades"));
        ASSERT_EQ(m_Unit->InitEquipment(-1), 1);
        ASSERT_FALSE(m_Unit->IsDestroyed());
        SmartPtr<CGameItemType> sword;
        sword.Attach(FindGameItemType("Sword", 0));
        SmartPtr<CGameItem> item;
        item.Attach(m_World->CreateItem(sword.Get(), -1));
        m_Unit->AddPersonalItem(item.Get());
    }

    void TearDown() override
    {
        HostedUnitWorldTest::TearDown();
        UninstallGameDefinitionSeams();
        UnloadAllDefinitions();
        SetDataDefFactory(m_PreviousFactory);
    }

    static void ReadXml(const std::string& text)
    {
        ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "test.xml", nullptr, nullptr, 0), S_OK);
    }

    static std::string AttackXml(const char* value)
    {
        return std::string("<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                           "<StrVal>UnitStat_Attack</StrVal><Value>") +
               value + "</Value></GameModifier>";
    }

    float GetGold() const { return m_World->GetPlayer(ITEMS_CLIENT_PLAYER)->GetGold(); }

    // The client (or, with local, the host itself) sends a named command
    // for the client's unit; the host runs its frames twice, so that
    // anything applied a second time shows.
    void Send(const char* command, const char* text, int32_t value, int32_t optionA = 1, bool local = false)
    {
        SendAndRun(m_Unit->GetListenerId(),
                   CEvent(CEventData_GenericUnitMsg::EVENT_NAME,
                          new CEventData_GenericUnitMsg(command, text, value, SVector3(), optionA, 0)),
                   !local);
    }

    // A champion of the client's player beside the pikeman, carrying a
    // sword and a ring and wearing nothing; borrowed, the world's.
    CChampion* MakeChampion()
    {
        SmartPtr<CUnitType> pikeman;
        pikeman.Attach(FindUnitTypeByName("Pikeman"));
        auto* champion = new CChampion(1, pikeman.Get(), nullptr, nullptr);
        PlaceUnit(champion, ITEMS_CHAMPION, ITEMS_CLIENT_PLAYER, 1, 2);
        for (const char* name : {"Sword", "Ring"}) {
            SmartPtr<CGameItemType> type;
            type.Attach(FindGameItemType(name, 0));
            SmartPtr<CGameItem> item;
            item.Attach(m_World->CreateItem(type.Get(), -1));
            champion->AddPersonalItem(item.Get());
        }
        return champion;
    }

    static int32_t CarriedId(const CUnit& unit, const char* typeName)
    {
        SmartPtr<CGameItem> item;
        item.Attach(unit.FindPersonalItemByTypeName(typeName));
        return item ? item->GetItemID() : -1;
    }

    // The client sends the champion's equip order.
    void SendEquip(const CUnit& unit, int32_t slot, int32_t itemId)
    {
        SendAndRun(unit.GetListenerId(),
                   CEvent(CEventData_EquipItem::EVENT_NAME, new CEventData_EquipItem(slot, itemId)));
    }

    // A generic command of the client for the champion.
    void SendTo(const CUnit& unit, const char* command, const char* text, int32_t value)
    {
        SendAndRun(unit.GetListenerId(),
                   CEvent(CEventData_GenericUnitMsg::EVENT_NAME,
                          new CEventData_GenericUnitMsg(command, text, value, SVector3(), 1, 0)));
    }

    static constexpr int32_t ITEMS_CHAMPION = 11;
    static constexpr int32_t WEAPON_SLOT = 7;

    DataDefFactoryFn m_PreviousFactory = nullptr;
    CUnit* m_Unit = nullptr;   // the world's
};
} // namespace

// What only the host may decide, or what the owner cannot pay or does not
// hold, is refused with an "ERROR: " and leaves unit, items and gold as
// they were; the same orders within the rules go through.
TEST_F(UnitItemOrdersLoopbackTest, ForgedOrUnpaidItemOrdersAreRefused)
{
    struct SCase
    {
        const char* name;
        const char* command;
        const char* text;
        int32_t value;
        const char* reason;
    };
    const SCase cases[] = {
        {"forged new item", "AddPersonalItem", "Potion", -1, "items are given by the deciding machine only"},
        {"forged item under a chosen id", "AddPersonalItemPopup", "Potion", 77,
         "items are given by the deciding machine only"},
        {"purchase the owner cannot pay", "PurchaseItem", "Potion", ITEMS_CITY, "the owner cannot pay"},
        {"sale of an item not held", "SellItem", "Potion", ITEMS_CITY, "the unit holds no item of that type"},
        {"use of an item not held", "UsePersonalItem", "", 9999, "no usable item of that id"},
        {"upgrade the owner cannot pay", "UpgradeEquipment", "", CUnit::ACTION_UPGRADE_WEAPONS, "not enough Gold"},
        {"upgrade of no kind", "UpgradeEquipment", "", 7, "not an upgrade kind"},
    };
    const size_t items = m_World->Items.size();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        Send(c.command, c.text, c.value);
        EXPECT_EQ(log.Count("ERROR: "), 1u);
        EXPECT_EQ(log.Count(c.reason), 1u);
        EXPECT_EQ(m_Unit->GetPersonalItemCount(), 1u);
        EXPECT_EQ(m_World->Items.size(), items);
        EXPECT_FLOAT_EQ(GetGold(), ITEMS_START_GOLD);
        EXPECT_EQ(m_Unit->HasEquipmentUpgrade(CUnit::ACTION_UPGRADE_WEAPONS), 1) << "the sword is still worn";
    }
}

// Within the rules: the sword sells for a fifth of its value, once; the
// potion, once affordable, is bought and made by the host.
TEST_F(UnitItemOrdersLoopbackTest, SaleAndPurchaseWithinTheRulesGoThrough)
{
    CTestLog log;
    Send("SellItem", "Sword", ITEMS_CITY);
    EXPECT_EQ(m_Unit->GetPersonalItemCount(), 0u);
    EXPECT_TRUE(m_World->Items.empty()) << "a sold item leaves the game";
    const float afterSale = ITEMS_START_GOLD + float(8 / 5);
    EXPECT_FLOAT_EQ(GetGold(), afterSale);
    Send("SellItem", "Sword", ITEMS_CITY);
    EXPECT_FLOAT_EQ(GetGold(), afterSale) << "a second sale of the one sword pays nothing";

    m_World->GetPlayer(ITEMS_CLIENT_PLAYER)->AddGold(20.0f);
    Send("PurchaseItem", "Potion", ITEMS_CITY);
    ASSERT_EQ(m_Unit->GetPersonalItemCount(), 1u);
    EXPECT_EQ(m_Unit->PeekPersonalItem(0)->GetTypeName(), "Potion");
    EXPECT_FLOAT_EQ(GetGold(), afterSale + 20.0f - 15.0f);
    EXPECT_EQ(log.Count("ERROR: "), 1u) << "only the second sale";
}

// A hand-over goes only to a unit of the same owner beside the giver; the
// item that arrives is the one given, not a copy.
TEST_F(UnitItemOrdersLoopbackTest, HandOverGoesOnlyToTheOwnersUnitNearby)
{
    struct SCase
    {
        const char* name;
        int32_t receiverId;
        int32_t owner;
        int32_t x;
        const char* reason;   // null: handed over
    };
    const SCase cases[] = {
        {"another player's unit", 8, 0, 1, "the receiver belongs to another player"},
        {"own unit far off", 9, ITEMS_CLIENT_PLAYER, 3, "the receiver is not next to the unit"},
        {"own unit beside", 10, ITEMS_CLIENT_PLAYER, 2, nullptr},
    };
    CGameItem* sword = m_Unit->PeekPersonalItem(0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUnit* receiver = new CUnit(nullptr, nullptr, nullptr);
        receiver->SetKeepAlive(0);
        receiver->SetObjectID(c.receiverId);
        receiver->SetOwner(c.owner);
        receiver->SetSectorMapper(GetWorldSectorMapper());
        receiver->SetTilePosition(c.x, 2, 0.0f, 0.0f, false);
        m_World->AddUnit(receiver);
        CTestLog log;
        m_Client.PostTo(m_Unit->GetListenerId(), CEvent(CEventData_TradeItemToUnit::EVENT_NAME,
                                                        new CEventData_TradeItemToUnit("Sword", c.receiverId, 1)));
        GetGameEventCenter()->ProcessQueue();
        EXPECT_EQ(log.Count("ERROR: "), c.reason != nullptr ? 1u : 0u);
        if (c.reason != nullptr) {
            EXPECT_EQ(log.Count(c.reason), 1u);
            EXPECT_EQ(m_Unit->PeekPersonalItem(0), sword);
            EXPECT_EQ(receiver->GetPersonalItemCount(), 0u);
        } else {
            EXPECT_EQ(m_Unit->GetPersonalItemCount(), 0u);
            EXPECT_EQ(receiver->PeekPersonalItem(0), sword);
        }
    }
}

// An order naming one item hands over or sells that very item, though the
// unit carries others of its type; an id the unit does not carry, or of
// another type than named, is refused and nothing moves or pays.
TEST_F(UnitItemOrdersLoopbackTest, OrdersNamingOneItemLeaveItsTwins)
{
    CChampion* receiver = MakeChampion();
    CGameItem* first = m_Unit->PeekPersonalItem(0);
    SmartPtr<CGameItemType> swordType;
    swordType.Attach(FindGameItemType("Sword", 0));
    SmartPtr<CGameItem> twin;
    twin.Attach(m_World->CreateItem(swordType.Get(), -1));
    m_Unit->AddPersonalItem(twin.Get());
    SmartPtr<CGameItem> third;
    third.Attach(m_World->CreateItem(swordType.Get(), -1));
    m_Unit->AddPersonalItem(third.Get());
    const int32_t ringId = CarriedId(*receiver, "Ring");
    const auto trade = [&](const char* name, int32_t itemId) {
        SendAndRun(m_Unit->GetListenerId(),
                   CEvent(CEventData_TradeItemToUnit::EVENT_NAME,
                          new CEventData_TradeItemToUnit(name, ITEMS_CHAMPION, 1, itemId)));
    };
    const auto sell = [&](const char* name, int32_t itemId) {
        auto* record = new CEventData_GenericUnitMsg("SellItem", name, ITEMS_CITY, SVector3(), 1, 0);
        record->SetItemID(itemId);
        SendAndRun(m_Unit->GetListenerId(), CEvent(CEventData_GenericUnitMsg::EVENT_NAME, record));
    };

    {
        CTestLog log;
        trade("Sword", 9999);
        trade("Sword", ringId);
        sell("Sword", 9999);
        sell("Ring", third->GetItemID());
        EXPECT_EQ(log.Count("ERROR: "), 4u);
        EXPECT_EQ(log.Count("the unit holds no item of that id and type"), 4u);
        EXPECT_EQ(m_Unit->GetPersonalItemCount(), 3u);
        EXPECT_EQ(receiver->GetPersonalItemCount(), 2u);
        EXPECT_FLOAT_EQ(GetGold(), ITEMS_START_GOLD);
    }
    CTestLog log;
    trade("Sword", twin->GetItemID());
    sell("Sword", third->GetItemID());
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    ASSERT_EQ(m_Unit->GetPersonalItemCount(), 1u);
    EXPECT_EQ(m_Unit->PeekPersonalItem(0), first) << "the first sword stays";
    EXPECT_EQ(receiver->GetPersonalItemIndex(twin->GetItemID()), 2);
    EXPECT_EQ(m_World->GetItemByID(third->GetItemID()), nullptr) << "the sold sword left the game";
    EXPECT_FLOAT_EQ(GetGold(), ITEMS_START_GOLD + float(8 / 5));
}

// The requests name the item by id: what the host receives moves the item
// the player chose.
TEST_F(UnitItemOrdersLoopbackTest, RequestsForOneItemCarryItsId)
{
    CChampion* receiver = MakeChampion();
    SmartPtr<CGameItemType> swordType;
    swordType.Attach(FindGameItemType("Sword", 0));
    SmartPtr<CGameItem> twin;
    twin.Attach(m_World->CreateItem(swordType.Get(), -1));
    m_Unit->AddPersonalItem(twin.Get());
    CGameItem* first = m_Unit->PeekPersonalItem(0);
    SmartPtr<CCity> city;
    city.Attach(m_World->GetCityByID(ITEMS_CITY));
    ASSERT_TRUE(city);

    CTestLog log;
    m_Unit->RequestTradeItemToUnit(twin.Get(), receiver);
    RunHost();
    m_Unit->RequestSellItem(first, city.Get());
    RunHost();
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_EQ(m_Unit->GetPersonalItemCount(), 0u);
    EXPECT_EQ(receiver->GetPersonalItemIndex(twin->GetItemID()), 2);
    EXPECT_FLOAT_EQ(GetGold(), ITEMS_START_GOLD + float(8 / 5));
}

// A champion's equipment orders: what it does not carry, may not wear or
// does not wear is refused on the host with an "ERROR: " and nothing moves;
// within the rules the sword and the ring go on and come off again.
TEST_F(UnitItemOrdersLoopbackTest, ChampionEquipmentOrdersAreCheckedOnTheHost)
{
    CChampion* champion = MakeChampion();
    const int32_t swordId = CarriedId(*champion, "Sword");
    const int32_t ringId = CarriedId(*champion, "Ring");
    ASSERT_NE(swordId, -1);
    ASSERT_NE(ringId, -1);
    struct SCase
    {
        const char* name;
        const char* command;   // null: "Event_EquipItem" with value as the slot
        const char* text;
        int32_t value;
        int32_t itemId;
        const char* reason;
    };
    const SCase cases[] = {
        {"equip an item not carried", nullptr, "", WEAPON_SLOT, 9999, "the champion carries no such item"},
        {"equip into a slot the item does not take", nullptr, "", 0, swordId, "the item is not worn in that slot"},
        {"equip into no slot", nullptr, "", 12, swordId, "the slot kind is out of range"},
        {"equip an accessory as a weapon", nullptr, "", WEAPON_SLOT, ringId, "the item is not worn in that slot"},
        {"take off an empty slot", "UnequipItem", "", WEAPON_SLOT, 0, "nothing is worn in that slot"},
        {"wear an accessory not carried", "EquipAccessory", "Amulet", -1, 0, "the champion carries no such item"},
        {"wear a sword as an accessory", "EquipAccessory", "", swordId, 0, "the item is no accessory"},
        {"take off an accessory not worn", "UnequipAccessory", "Ring", -1, 0,
         "the champion wears no accessory of that name"},
        {"take off an accessory id not worn", "UnequipAccessory", "", ringId, 0,
         "the champion wears no accessory of that id"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        if (c.command == nullptr) {
            SendEquip(*champion, c.value, c.itemId);
        } else {
            SendTo(*champion, c.command, c.text, c.value);
        }
        EXPECT_EQ(log.Count("ERROR: "), 1u);
        EXPECT_EQ(log.Count(c.reason), 1u);
        EXPECT_EQ(champion->GetPersonalItemCount(), 2u);
        EXPECT_FALSE(champion->HasItemWithSlotKind(WEAPON_SLOT));
        EXPECT_EQ(champion->GetAccessoryCount(), 0u);
    }
    {
        SCOPED_TRACE("a unit that is no champion");
        CTestLog log;
        SendEquip(*m_Unit, WEAPON_SLOT, m_Unit->PeekPersonalItem(0)->GetItemID());
        EXPECT_EQ(log.Count("the unit is no champion"), 1u);
        EXPECT_EQ(m_Unit->GetPersonalItemCount(), 1u);
    }

    CTestLog log;
    SendEquip(*champion, WEAPON_SLOT, swordId);
    SendTo(*champion, "EquipAccessory", "", ringId);
    EXPECT_TRUE(champion->HasItemWithSlotKind(WEAPON_SLOT));
    EXPECT_TRUE(champion->HasAccessoryNamed("Ring"));
    EXPECT_EQ(champion->GetPersonalItemCount(), 0u);

    // Taking the sword off by the item itself posts the slot it is worn in.
    SmartPtr<CGameItem> sword;
    sword.Attach(champion->GetEquippedItem(WEAPON_SLOT));
    champion->UnequipItemObject(sword.Get());
    GetGameEventCenter()->ProcessQueue();
    SendTo(*champion, "UnequipAccessory", "", ringId);
    EXPECT_FALSE(champion->HasItemWithSlotKind(WEAPON_SLOT));
    EXPECT_EQ(champion->GetAccessoryCount(), 0u);
    EXPECT_EQ(champion->GetPersonalItemCount(), 2u);
    EXPECT_EQ(log.Count("ERROR: "), 0u);
}

// The shop and the equipment upgrades answer with their own checks: a
// champion shops in its owner's territory; an upgrade lists its price
// when the owner can pay it and names the resource short when not.
TEST_F(UnitItemOrdersLoopbackTest, ShopAndUpgradeActionsValidateWithTheirChecks)
{
    CTestTextTables texts;
    texts.Set("Warnings", "CantUpgradeNotEnoughResource", "short of %.0f %s");
    texts.Set("UnitActions", "UpgradeWeaponryCost", "weapons for %s");
    texts.Set("UnitActions", "UpgradeArmorCost", "armour for %s");
    CChampion* champion = MakeChampion();
    champion->AddUnitAction(CUnit::ACTION_VISIT_SHOP);
    struct SCase
    {
        const char* name;
        CUnit* unit;
        int32_t action;
        float gold;
        int32_t valid;
        const char* text;
    };
    const SCase cases[] = {
        {"shop beside the owner's city", champion, CUnit::ACTION_VISIT_SHOP, ITEMS_START_GOLD, 1, ""},
        {"weapons the owner cannot pay", m_Unit, CUnit::ACTION_UPGRADE_WEAPONS, ITEMS_START_GOLD, 0,
         "short of 20 Gold"},
        {"weapons paid", m_Unit, CUnit::ACTION_UPGRADE_WEAPONS, 20.0f, 1, "weapons for 20 Gold"},
        {"no armour to upgrade", m_Unit, CUnit::ACTION_UPGRADE_ARMOR, 20.0f, 0, ""},
        {"a champion never upgrades", champion, CUnit::ACTION_UPGRADE_WEAPONS, 20.0f, 0, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->GetPlayer(ITEMS_CLIENT_PLAYER)->AddGold(c.gold - GetGold());
        std::string text;
        EXPECT_EQ(c.unit->ValidateActionAtOwnTile(c.action, 0, 1, &text, -1, 0, nullptr), c.valid);
        EXPECT_EQ(text, c.text);
    }
}

// A champion wears only an item it carries: an id of another unit's item is
// refused and leaves both as they were; its own sword is worn, and taken
// off again comes back among its personal items.
TEST_F(UnitItemOrdersLoopbackTest, ChampionWearsOnlyAnItemItCarries)
{
    SmartPtr<CUnitType> pikeman;
    pikeman.Attach(FindUnitTypeByName("Pikeman"));
    auto* champion = new CChampion(1, pikeman.Get(), nullptr, nullptr);
    champion->SetKeepAlive(0);
    champion->SetObjectID(11);
    champion->SetOwner(ITEMS_CLIENT_PLAYER);
    champion->SetSectorMapper(GetWorldSectorMapper());
    champion->SetTilePosition(1, 1, 0.0f, 0.0f, false);
    ASSERT_EQ(champion->CreateListener(), 1);
    m_World->AddUnit(champion);
    SmartPtr<CGameItemType> swordType;
    swordType.Attach(FindGameItemType("Sword", 0));
    SmartPtr<CGameItem> own;
    own.Attach(m_World->CreateItem(swordType.Get(), -1));
    champion->AddPersonalItem(own.Get());
    const int32_t slot = swordType->GetSlotType(0);
    auto equip = [&](int32_t itemId) {
        m_Client.PostTo(champion->GetListenerId(),
                        CEvent(CEventData_EquipItem::EVENT_NAME, new CEventData_EquipItem(slot, itemId)));
        GetGameEventCenter()->ProcessQueue();
    };

    CTestLog log;
    CGameItem* other = m_Unit->PeekPersonalItem(0);
    equip(other->GetItemID());
    EXPECT_EQ(log.Count("ERROR: "), 1u);
    EXPECT_EQ(m_Unit->PeekPersonalItem(0), other);
    EXPECT_EQ(champion->GetEquippedItemCount(), 0u);

    equip(own->GetItemID());
    EXPECT_EQ(log.Count("ERROR: "), 1u);
    EXPECT_TRUE(champion->IsItemEquipped(own.Get()));
    EXPECT_EQ(champion->GetPersonalItemCount(), 0u);

    m_Client.PostTo(champion->GetListenerId(),
                    CEvent(CEventData_GenericUnitMsg::EVENT_NAME,
                           new CEventData_GenericUnitMsg("UnequipItem", "", slot, SVector3(), 1, 0)));
    GetGameEventCenter()->ProcessQueue();
    EXPECT_FALSE(champion->IsItemEquipped(own.Get()));
    EXPECT_EQ(champion->PeekPersonalItem(0), own.Get());
    EXPECT_EQ(log.Count("ERROR: "), 1u);
}

// The host's own item requests: a limited item is made while the world may
// hold one more, then refused by the rules with a "WARNING: " (two requests
// can meet), as is an order the game overtook (a sale of an item sold since);
// a name no item type has is an "ERROR: ".
TEST_F(UnitItemOrdersLoopbackTest, TheHostsItemRequestsKeepTheWorldsLimit)
{
    CTestLog log;
    Send("AddPersonalItem", "Crown", -1, 1, true);
    EXPECT_EQ(m_Unit->GetPersonalItemCount(), 2u) << "the crown joins the carried sword";
    Send("AddPersonalItem", "Crown", -1, 1, true);
    EXPECT_EQ(m_Unit->GetPersonalItemCount(), 2u);
    EXPECT_EQ(log.Count("WARNING: CUnitListener: \"AddPersonalItem\" for unit 7 refused: "
                        "the world holds as many Crown as it may"),
              1u)
        << log.Read();
    Send("SellItem", "Potion", ITEMS_CITY, 1, true);
    EXPECT_EQ(log.Count("WARNING: CUnitListener: \"SellItem\" for unit 7 refused: the unit holds no item of that type"),
              1u)
        << log.Read();
    Send("AddPersonalItem", "NoSuchItem", -1, 1, true);
    Send("PurchaseItem", "NoSuchItem", ITEMS_CITY, 1, true);
    EXPECT_EQ(log.Count("ERROR: CUnitListener: \"AddPersonalItem\" for unit 7 refused: no item type of that name"), 1u)
        << log.Read();
    EXPECT_EQ(log.Count("ERROR: CUnitListener: \"PurchaseItem\" for unit 7 refused: no item type of that name"), 1u)
        << log.Read();
    EXPECT_EQ(log.Count("ERROR: "), 2u) << log.Read();
}
