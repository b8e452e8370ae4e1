/*
 * Checks what happens to the items a unit carries when they are handed over, removed, dropped,
 * used, sold or bought, and where the unit may shop. The fixture loads its definitions from inline
 * XML, then builds a world, a 6 x 6 map and two units of player 0 at (1, 1) and (1, 2). Items are
 * made by the world and then listed by a unit, so several tests check both the unit's list and the
 * world's Items. Item pointers kept in the tests are mostly borrowed, and an item's ID is read
 * before the item leaves the game.
 */
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/TerritoryGrid.h"
#include "game/City/City.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Item types of every kind a unit carries, a world with two players (0
// human, 1 computer) holding gold, and a 6 x 6 map.
class UnitPersonalItemListTest : public CGameItemTypeTest
{
protected:
    // The order matters: the Scout type can be found only once its XML is read, and MakeUnit needs
    // both that type and the sector mapper, so the units come last.
    void SetUp() override
    {
        CGameItemTypeTest::SetUp();
        InstallGameDefinitionSeams();
        ReadXml("<ResourceTypes><ResourceType InternalName='Gold'><Type>Gold</Type><Stored>true</Stored>"
                "</ResourceType></ResourceTypes>");
        ReadXml("<UnitStatTypes><UnitStatType InternalName='UnitStat_Attack'><DisplayName>Attack</DisplayName>"
                "</UnitStatType></UnitStatTypes>");
        // Each type carries the trait a test turns on: Potion is usable and adds 3 to
        // UnitStat_Attack, Rock cannot be used and is worth 25, Scroll is a quest item and Relic
        // is for heroes only.
        ReadXml("<GameItemTypes>"
                "<GameItemType InternalName='Potion'><IsUsable>1</IsUsable><ShopValue>10</ShopValue>" +
                ItemStatModifierXml("UnitStat_Attack", "3") +
                "</GameItemType>"
                "<GameItemType InternalName='Rock'><IsUsable>0</IsUsable><UsableInBattle>0</UsableInBattle>"
                "<ShopValue>25</ShopValue></GameItemType>"
                "<GameItemType InternalName='Scroll'><IsQuestItem>1</IsQuestItem></GameItemType>"
                "<GameItemType InternalName='Relic'><HeroOnly>1</HeroOnly></GameItemType>"
                "</GameItemTypes>");
        ReadXml("<UnitTypes><UnitType InternalName='Scout'/></UnitTypes>");
        FinishLoadingAllDefinitions();
        CreateWorldObject();
        m_World = GetWorld();
        // If this fails, SetUp returns early; GoogleTest then skips the test body but still runs
        // TearDown, where resetting the empty unit pointers does nothing.
        ASSERT_NE(CreateWorldSectorMapper(100, 6, 6, 6), nullptr);
        m_World->AddPlayer(new CPlayer());
        // The order of the two calls fixes the player numbers: the computer must come second,
        // since the sales test makes its unit for owner 1.
        m_World->AddPlayer(new CHumanlessPlayer());
        for (int32_t i = 0; i < 2; ++i) {
            // Adding the difference brings each player to exactly 100 whatever it starts with: one
            // that began with 30 gets 70.
            m_World->GetPlayer(i)->AddGold(100.0f - m_World->GetPlayer(i)->GetGold());
        }
        // The shop's refusals answer with their keys.
        m_Texts.SetKeysAsTexts("UnitActions",
                               {"CannotShopNoCity", "CannotShopOutsideRange", "CannotShopEnemyTerritory"});
        m_Type.Attach(FindUnitTypeByName("Scout"));
        m_Giver = MakeUnit(0, 1, 1);
        m_Receiver = MakeUnit(0, 1, 2);
    }

    // The units go first, while the world and mapper still exist, because a unit being freed takes
    // its personal items out of the world.
    void TearDown() override
    {
        m_Giver.reset();
        m_Receiver.reset();
        m_Type = nullptr;
        m_World->Clear();
        DestroyWorldSectorMapper();
        DestroyWorldObject();
        UninstallGameDefinitionSeams();
        CGameItemTypeTest::TearDown();
    }

    // Differs from CPlayer only in its answer to IsAI, which the sales test reads to choose the
    // gold it expects after a purchase.
    class CHumanlessPlayer : public CPlayer
    {
    public:
        bool IsAI() const override { return true; }
    };

    UnitPtr<CUnit> MakeUnit(int32_t owner, int32_t x, int32_t y)
    {
        UnitPtr<CUnit> unit(new CUnit(m_Type.Get(), nullptr, nullptr));
        // Owner and mapper are set before the position, so the unit already has both when it is
        // placed.
        unit->SetOwner(owner);
        unit->SetSectorMapper(GetWorldSectorMapper());
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        return unit;
    }

    // A new item of the type, made by the world, carried by unit; borrowed
    // (the world and the unit keep it).
    CGameItem* Give(CUnit& unit, const char* typeName)
    {
        SmartPtr<CGameItemType> type = FindItem(typeName);
        SmartPtr<CGameItem> item;
        item.Attach(m_World->CreateItem(type.Get(), -1));
        unit.AddPersonalItem(item.Get());
        // The local reference ends with this return, so the pointer stays good only as long as the
        // world or a unit holds the item.
        return item.Get();
    }

    // Names come in list order and in the type's own spelling, so comparing the result checks the
    // order of the items as well as which ones are left.
    static std::vector<std::string> TypeNames(const CUnit& unit)
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < unit.GetPersonalItemCount(); ++i) {
            names.push_back(unit.PeekPersonalItem(i)->GetTypeName());
        }
        return names;
    }

    // A city of owner whose hub stands on (x, y); borrowed (the world's).
    CCity* AddCity(int32_t cityId, int32_t owner, int32_t x, int32_t y)
    {
        CImprovement* hub = new CImprovement(nullptr);
        hub->SetKeepAlive(0);
        // Owner and tile are given to the hub alone; the city itself is made from nothing but its
        // ID.
        hub->SetOwner(owner);
        hub->SetSectorMapper(GetWorldSectorMapper());
        hub->SetTilePosition(x, y, 0.0f, 0.0f, false);
        CCity* city = new CCity(cityId);
        city->SetCityHub(hub);
        m_World->AddCity(city);
        return city;
    }

    CWorld* m_World = nullptr;
    CTestTextTables m_Texts;
    SmartPtr<CUnitType> m_Type;
    UnitPtr<CUnit> m_Giver;
    UnitPtr<CUnit> m_Receiver;
};
} // namespace

// Items of one type go over one by one, up to the count (0 moves one); the
// item itself moves, alive and still the world's, and the giver's other
// items keep their order.
TEST_F(UnitPersonalItemListTest, HandOverMovesTheItemsThemselves)
{
    struct SCase
    {
        const char* name;
        const char* typeName;
        bool receiver;
        int32_t count;
        // Expected return value, and also the number of items the receiver ends up with.
        int32_t moved;
        std::vector<std::string> kept;
    };
    // The giver starts with Potion, Rock, Potion, Scroll. Asking for three finds two, which leaves
    // Rock and Scroll; count 0 takes only the first Potion. The lower-case "potion" shows that the
    // case of the name does not matter.
    const SCase cases[] = {
        {"three asked, two held", "potion", true, 3, 2, {"Rock", "Scroll"}},
        {"count 0 moves one", "Potion", true, 0, 1, {"Rock", "Potion", "Scroll"}},
        {"unknown type", "Feather", true, 1, 0, {"Potion", "Rock", "Potion", "Scroll"}},
        {"no receiver", "Potion", false, 1, 0, {"Potion", "Rock", "Potion", "Scroll"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New units for each case, so nothing moved in one case is counted in the next.
        m_Giver = MakeUnit(0, 1, 1);
        m_Receiver = MakeUnit(0, 1, 2);
        CGameItem* first = Give(*m_Giver, "Potion");
        Give(*m_Giver, "Rock");
        Give(*m_Giver, "Potion");
        Give(*m_Giver, "Scroll");
        m_Giver->SetPendingUseItem(first);
        // Taken while the world, the giver's list and the giver's pending use each hold the item.
        // A move swaps the giver's list for the receiver's and ends the pending use, so three
        // holders become two.
        const int32_t listed = first->GetRefCount();
        EXPECT_EQ(m_Giver->GiveItemsOfTypeToUnit(c.typeName, c.receiver ? m_Receiver.get() : nullptr, c.count),
                  c.moved);
        EXPECT_EQ(TypeNames(*m_Giver), c.kept);
        EXPECT_EQ(m_Receiver->GetPersonalItemCount(), uint32_t(c.moved));
        if (c.moved > 0) {
            EXPECT_EQ(m_Receiver->PeekPersonalItem(0), first) << "the very item, not a copy";
            EXPECT_EQ(first->GetRefCount(), listed - 1) << "held by world and receiver; the giver's pending use "
                                                           "let go";
            EXPECT_EQ(m_Giver->GetPendingUseItem(), nullptr);
        }
        SmartPtr<CGameItem> found;
        found.Attach(m_World->GetItemByID(first->GetItemID()));
        EXPECT_EQ(found.Get(), first);
        // Where nothing moved, the pending use still holds the item, so it is ended before the
        // next case replaces the giver.
        m_Giver->ClearPendingUseItem();
    }
}

// Removing by type takes the first ones up to the count; a drop takes the
// item out of the game; an unknown id drops nothing.
TEST_F(UnitPersonalItemListTest, RemovingAndDroppingItems)
{
    Give(*m_Giver, "Potion");
    Give(*m_Giver, "Potion");
    CGameItem* third = Give(*m_Giver, "Potion");
    CGameItem* rock = Give(*m_Giver, "Rock");
    EXPECT_EQ(m_Giver->RemovePersonalItemsOfType("POTION", 2), 2);
    ASSERT_EQ(TypeNames(*m_Giver), (std::vector<std::string>{"Potion", "Rock"}));
    // The names alone could not tell which Potion stayed; the pointer shows that the two in front
    // were taken.
    EXPECT_EQ(m_Giver->PeekPersonalItem(0), third);

    // Counted after the removal by type, so the difference checked below comes from the drop
    // alone.
    const size_t listed = m_World->Items.size();
    const int32_t rockId = rock->GetItemID();
    EXPECT_EQ(m_Giver->DropPersonalItem(rockId), 1);
    EXPECT_EQ(TypeNames(*m_Giver), std::vector<std::string>{"Potion"});
    EXPECT_EQ(m_World->Items.size(), listed - 1);
    EXPECT_EQ(m_World->GetItemByID(rockId), nullptr);
    EXPECT_EQ(m_Giver->DropPersonalItem(rockId), 0);
    EXPECT_EQ(m_Giver->GetPersonalItemIndex(rockId), -1);

    // An item already carried is not listed twice.
    m_Giver->AddPersonalItem(third);
    EXPECT_EQ(m_Giver->GetPersonalItemCount(), 1u);
    // Teardown's release takes what is left out of the world too.
    m_Giver->ReleaseAllItems();
    EXPECT_EQ(m_Giver->GetPersonalItemCount(), 0u);
    // Two fewer than listed: the dropped Rock and the last Potion.
    EXPECT_EQ(m_World->Items.size(), listed - 2);
}

TEST_F(UnitPersonalItemListTest, ListsLeaveOutQuestAndHeroOnlyItemsAsAsked)
{
    for (const char* name : {"Potion", "Scroll", "Relic", "Potion"}) {
        Give(*m_Giver, name);
    }
    struct SCase
    {
        int32_t excludeQuest;
        int32_t excludeHeroOnly;
        std::vector<std::string> expected;
    };
    // The two filters work independently, and both Potions stay in each row, so the list of types
    // has one entry per item and does not merge duplicates.
    const SCase cases[] = {
        {0, 0, {"Potion", "Scroll", "Relic", "Potion"}},
        {1, 0, {"Potion", "Relic", "Potion"}},
        {0, 1, {"Potion", "Scroll", "Potion"}},
        {1, 1, {"Potion", "Potion"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.excludeQuest) + " " + std::to_string(c.excludeHeroOnly));
        std::vector<CGameItem*> items;
        m_Giver->GetPersonalItems(items, c.excludeQuest, c.excludeHeroOnly);
        std::vector<CGameItemType*> types;
        m_Giver->GetPersonalItemTypes(types, c.excludeQuest, c.excludeHeroOnly);
        std::vector<std::string> itemNames;
        std::vector<std::string> typeNames;
        for (CGameItem* item : items) {
            itemNames.push_back(item->GetTypeName());
        }
        for (CGameItemType* type : types) {
            typeNames.emplace_back(type->GetInternalName());
        }
        EXPECT_EQ(itemNames, c.expected);
        EXPECT_EQ(typeNames, c.expected);
        // Both getters give a reference with each entry, which the caller has to release.
        ReleaseAllAndClear(items);
        ReleaseAllAndClear(types);
    }
}

// A usable item acts on the unit and is used up; one that is not usable,
// or that the unit does not carry, stays as it is.
TEST_F(UnitPersonalItemListTest, UsingAnItemAppliesItsModifiersAndConsumesIt)
{
    CGameItem* rock = Give(*m_Giver, "Rock");
    CGameItem* potion = Give(*m_Giver, "Potion");
    CGameItem* othersPotion = Give(*m_Receiver, "Potion");
    m_Giver->SetPendingUseItemByName("Potion");
    SmartPtr<CGameItem> pending;
    pending.Attach(m_Giver->GetPendingUseItem());
    EXPECT_EQ(pending.Get(), potion);
    // The test's own reference is let go before the Potion is used up.
    pending = nullptr;

    EXPECT_EQ(m_Giver->UsePersonalItem(rock), 0);
    // This Potion is usable but listed by the other unit, so the refusal comes from who carries
    // it.
    EXPECT_EQ(m_Giver->UsePersonalItem(othersPotion), 0);
    EXPECT_EQ(m_Receiver->GetPersonalItemCount(), 1u);
    // Read now because the item may be gone once it is used.
    const int32_t potionId = potion->GetItemID();
    EXPECT_EQ(m_Giver->UsePersonalItemById(potionId), 1);
    EXPECT_FLOAT_EQ(m_Giver->GetStoredStat("UnitStat_Attack"), 3.0f);
    EXPECT_EQ(TypeNames(*m_Giver), std::vector<std::string>{"Rock"});
    EXPECT_EQ(m_World->GetItemByID(potionId), nullptr) << "used up, out of the game";
    EXPECT_EQ(m_Giver->GetPendingUseItem(), nullptr);
    EXPECT_EQ(m_Giver->UsePersonalItemByName("Potion"), 0);
}

// Selling pays (a computer owner too) only for an item the unit gives up;
// buying charges a human owner alone.
TEST_F(UnitPersonalItemListTest, SalesPayOnlyForItemsGivenUpAndOnlyHumansPayForPurchases)
{
    SmartPtr<CGameItemType> rock = FindItem("Rock");
    UnitPtr<CUnit> computers = MakeUnit(1, 3, 3);
    // Both owners start at 100 and get 25 / 5 = 5 for the sale, making 105. Buying the Rock back
    // at its full 25 leaves the human 80 and the computer still 105.
    for (CUnit* unit : {m_Giver.get(), computers.get()}) {
        SCOPED_TRACE(unit->GetOwner());
        CPlayer* owner = m_World->GetPlayer(unit->GetOwner());
        Give(*unit, "Rock");
        EXPECT_EQ(unit->SellItem(rock.Get(), nullptr), 1);
        EXPECT_FLOAT_EQ(owner->GetGold(), 105.0f) << "a fifth of 25";
        EXPECT_EQ(unit->GetPersonalItemCount(), 0u);
        // With no Rock left to give up, the sale answers 0 and the gold stays as it was.
        EXPECT_EQ(unit->SellItem(rock.Get(), nullptr), 0);
        EXPECT_FLOAT_EQ(owner->GetGold(), 105.0f);
        unit->PurchaseItem(rock.Get(), nullptr, 1);
        EXPECT_FLOAT_EQ(owner->GetGold(), owner->IsAI() ? 105.0f : 80.0f);
    }
}

// Where a unit may shop: any city of the territory's owner; a city of a
// player that no longer exists only next to the unit; never in enemy land
// or outside every territory.
TEST_F(UnitPersonalItemListTest, ShopCityFollowsTheTerritoryItStandsIn)
{
    CTerritoryGrid* territory = GetWorldSectorMapper()->GetTerritoryGrid();
    struct SCase
    {
        const char* name;
        int32_t tileOwner;   // -1: none
        int32_t relation;    // of player 0 towards player 1
        int32_t cityOwner;
        // The city lies in the giver's row, so its distance from (1, 1) is cityX - 1: 2 is next to
        // the unit, 3 is two tiles off.
        int32_t cityX;
        int32_t answer;
        const char* text;
    };
    // Owner 7 stands for a vanished player, as the world has only players 0 and 1. In the last row
    // the city is adjacent and belongs to the land's owner, yet relation 2 still refuses.
    const SCase cases[] = {
        {"own city far off", 0, 0, 0, 5, 1, ""},
        {"vanished owner's city next to the unit", 0, 0, 7, 2, 1, ""},
        {"vanished owner's city two tiles off", 0, 0, 7, 3, 0, "CannotShopNoCity"},
        {"outside every territory", -1, 0, 7, 4, 0, "CannotShopOutsideRange"},
        {"enemy land even with a city", 1, 2, 1, 2, 0, "CannotShopEnemyTerritory"},
    };
    // Raised before each use, so the cities get 21 to 25 and the ID handed back proves it is this
    // case's city.
    int32_t cityId = 20;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->GetPlayer(0)->SetRelationLevel(1, c.relation);
        territory->ClearInfluences();
        if (c.tileOwner != -1) {
            // Only the giver's own tile is claimed; the city's tile plays no part in whose land
            // this is.
            territory->AddInfluence(1, 1, c.tileOwner, 0, 10.0f, 0.0f);
        }
        SmartPtr<CCity> made(AddCity(++cityId, c.cityOwner, c.cityX, 1));
        std::string text;
        CCity* city = nullptr;
        EXPECT_EQ(m_Giver->CanShopHere(&text, &city), c.answer);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(city != nullptr ? city->GetCityID() : -1, c.answer != 0 ? cityId : -1);
        // The city is handed out with a reference, which the test gives back.
        if (city != nullptr) {
            city->Release();
        }
        // Without this, player 0's city from the first case would still serve the third, which
        // expects no city.
        m_World->RemoveCity(made.Get(), -1);
    }
}
