#include "WorldTestSupport.h"

#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Player/Player.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <vector>

using WorldItemsTest = WorldTest;

// Automatic ids never repeat an explicit one; the world keeps the list's
// reference and hands the caller another.
TEST_F(WorldItemsTest, CreateItemGivesUniqueIdsAndFindItemFindsThem)
{
    struct SCase
    {
        int32_t requested;
        int32_t id;
        int32_t nextAfter;
    };
    const SCase cases[] = {
        {-1, 0, 1}, {-1, 1, 2}, {7, 7, 8}, {-1, 8, 9}, {3, 3, 9}, {-1, 9, 10},
    };
    std::vector<CGameItem*> made;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.requested);
        CGameItem* item = m_World->CreateItem(nullptr, c.requested);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemID(), c.id);
        EXPECT_EQ(item->GetRefCount(), 2);
        EXPECT_EQ(m_World->NextItemID, c.nextAfter);
        made.push_back(item);
    }
    EXPECT_EQ(m_World->Items.size(), made.size());
    for (CGameItem* item : made) {
        CGameItem* found = m_World->GetItemByID(item->GetItemID());
        EXPECT_EQ(found, item);
        if (found != nullptr) {
            found->Release();
        }
    }
    EXPECT_EQ(m_World->GetItemByID(CGameItem::NO_ID), nullptr);
    EXPECT_EQ(m_World->GetItemByID(5), nullptr);

    // Dropped from the list, the item is no longer found; the caller's
    // reference keeps it.
    EXPECT_EQ(m_World->RemoveItem(made[0]), 1);
    EXPECT_EQ(m_World->RemoveItem(made[0]), 0);
    EXPECT_EQ(m_World->GetItemByID(0), nullptr);
    EXPECT_EQ(made[0]->GetRefCount(), 1);
    for (CGameItem* item : made) {
        item->Release();
    }
}

// Emptying the world while someone still holds an item says so.
TEST_F(WorldItemsTest, ClearingWithAnItemStillHeldWarnsOfTheLeak)
{
    CGameItem* held = m_World->CreateItem(nullptr, -1);
    CGameItem* dropped = m_World->CreateItem(nullptr, -1);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(dropped, nullptr);
    dropped->Release();
    CTestLog log;
    m_World->Clear();
    EXPECT_EQ(log.Count("WARNING: World leaked an item of type : 1 Refs"), 1u);
    EXPECT_TRUE(m_World->Items.empty());
    EXPECT_EQ(held->GetRefCount(), 1);
    held->Release();
}

// A slain sovereign leaves the world's unit list but stays its player's to
// the end: what it wore goes with the game, with no leak reported.
TEST_F(WorldItemsTest, ASlainSovereignsWornItemsGoWithTheGame)
{
    auto* player = new CPlayer();
    ASSERT_EQ(m_World->AddPlayer(player), 0);
    auto* sovereign = new CChampion(0, nullptr, nullptr, nullptr);
    sovereign->SetKeepAlive(0);
    sovereign->SetObjectID(5);
    sovereign->SetOwner(0);
    m_World->AddUnit(sovereign);
    player->AddChampion(sovereign);
    player->SetSovereign(sovereign);
    CGameItem* torc = m_World->CreateItem(nullptr, -1);
    ASSERT_NE(torc, nullptr);
    sovereign->AddPersonalItem(torc);
    ASSERT_EQ(sovereign->EquipAccessory(torc), 1);
    torc->Release();

    sovereign->SetDestroyed(true, false);
    m_World->PurgeDestroyedObjects();
    ASSERT_TRUE(m_World->Units.empty());
    CTestLog log;
    m_World->Clear();
    EXPECT_EQ(log.Count("World leaked an item"), 0u);
    EXPECT_TRUE(m_World->Items.empty());
}

// A champion slain in the game's last turn has left the world's unit list
// while the object manager still keeps it for its deletion passes: what it
// wore goes with the game, with no leak reported.
TEST_F(WorldItemsTest, AChampionSlainInTheLastTurnTakesItsItemsWithTheGame)
{
    struct SUnitFactories
    {
        SUnitFactories() { RegisterUnitFactories(); }
        ~SUnitFactories() { ResetGameObjectFactories(); }
    } factories;
    CMobileGameObject* made = CreateChampionObject(-1, "Matron", 1, nullptr, nullptr, nullptr, 1);
    auto* champion = dynamic_cast<CChampion*>(made);
    ASSERT_NE(champion, nullptr);
    m_World->AddUnit(champion);
    CGameItem* shield = m_World->CreateItem(nullptr, -1);
    ASSERT_NE(shield, nullptr);
    champion->AddPersonalItem(shield);
    ASSERT_EQ(champion->EquipAccessory(shield), 1);
    shield->Release();

    champion->SetDestroyed(true, false);
    m_World->PurgeDestroyedObjects();
    ASSERT_TRUE(m_World->Units.empty());
    ASSERT_TRUE(IsManagedObject(MANAGED_LIST_UNITS, champion)) << "kept for the deletion passes";
    made->Release();
    CTestLog log;
    m_World->Clear();
    EXPECT_EQ(log.Count("World leaked an item"), 0u);
}
