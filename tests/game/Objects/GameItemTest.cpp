/*
 * Tests the game item as a thin layer over its shared type: queries are passed on to the type,
 * neutral values are given without one, and the item's own state is its id. The first test
 * compares an item with a type against one without and follows the type's reference count as items
 * come and go. The second saves and reloads an item, then feeds it damaged records. Items are held
 * by raw pointers with references taken and released by hand.
 */
#include "game/Objects/GameItem.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/ItemSlotType.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GameItemTest : public CGameItemTypeTest
{
};

// Each forwarder answers its type's value; without a type 0, -1 or null,
// and the modifier check refuses even where the type accepts a null unit.
TEST_F(GameItemTest, ForwardersAnswerTheTypesValuesOrNeutralOnes)
{
    SmartPtr<CGameItemType> sword = ReadItem(
        "Item_Sword", "<Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped><IsQuestItem>1</IsQuestItem>"
                      "<UsableInBattle>1</UsableInBattle><AffectsGlobalResources>1</AffectsGlobalResources>"
                      "<ShopValue>50</ShopValue>");
    ASSERT_TRUE(sword);
    CGameItem* typed = new CGameItem(sword.Get());
    CGameItem* bare = new CGameItem(nullptr);
    typed->AddRef();
    bare->AddRef();
    struct SCase
    {
        CGameItem* item;
        int32_t hash;
        bool weaponSlot;
        bool weapon;
        // One column serves the quest, battle and global resource queries, because the definition
        // above switches on all three together.
        bool flags;
        int32_t value;
        bool accepts;
    };
    const SCase cases[] = {
        {typed, sword->GetNameHash(), true, true, true, 50, true},
        {bare, -1, false, false, false, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.item->GetTypeName());
        EXPECT_EQ(c.item->GetItemID(), CGameItem::NO_ID);
        EXPECT_EQ(c.item->GetTypeNameHash(), c.hash);
        EXPECT_EQ(c.item->HasSlotType(ITEM_SLOT_WEAPON), c.weaponSlot);
        EXPECT_EQ(c.item->IsEquippableWeapon(), c.weapon);
        EXPECT_FALSE(c.item->IsAccessory());
        EXPECT_FALSE(c.item->IsArmor());
        EXPECT_EQ(c.item->IsQuestItem(), c.flags);
        EXPECT_EQ(c.item->IsUsableInBattle(), c.flags);
        EXPECT_EQ(c.item->AffectsGlobalResources(), c.flags);
        EXPECT_EQ(c.item->GetValue(0, 1.0f), c.value);
        EXPECT_FALSE(c.item->HasUseSpellModifier());
        EXPECT_EQ(c.item->GetUseSpell(), nullptr);
        EXPECT_EQ(c.item->CanApplyModifiersTo(nullptr, nullptr), c.accepts);
    }
    EXPECT_EQ(sword->CanApplyModifiersTo(nullptr, nullptr), true);

    // Two items share the type; the first going leaves the second whole.
    const int32_t typeRefs = sword->GetRefCount();
    CGameItem* second = new CGameItem(sword.Get());
    second->AddRef();
    EXPECT_EQ(sword->GetRefCount(), typeRefs + 1);
    typed->Release();
    EXPECT_EQ(sword->GetRefCount(), typeRefs);
    // Read after the first item has gone, so it would fail if that item had taken the shared type
    // with it.
    EXPECT_EQ(second->GetTypeName(), "Item_Sword");
    second->Release();
    bare->Release();
    EXPECT_EQ(sword->GetRefCount(), typeRefs - 1);
}

// The record is the id alone: it comes back; a record cut short or an id no
// writer stores is refused with an "ERROR: " line and the id kept.
TEST_F(GameItemTest, RecordKeepsTheIdAndRefusesHostileBytes)
{
    CGameItem* item = new CGameItem(nullptr);
    item->AddRef();
    item->SetItemID(41);
    const std::vector<uint8_t> bytes = SaveToBytes(*item, TEST_ARCHIVE_VERSION);
    CGameItem* loaded = new CGameItem(nullptr);
    loaded->AddRef();
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    EXPECT_EQ(loaded->GetItemID(), 41);
    // Saving the loaded item must give the same bytes again, which shows that nothing in the
    // record was dropped or altered on the way.
    EXPECT_EQ(SaveToBytes(*loaded, TEST_ARCHIVE_VERSION), bytes);
    // A null archive is answered with 0 in both directions, and the id of 41 has to survive it for
    // the checks below.
    EXPECT_EQ(loaded->Load(nullptr), 0);
    EXPECT_EQ(loaded->Save(nullptr), 0);

    // The good record was saved while the id was still 41, so this change reaches just the second
    // case, which saves the item again.
    item->SetItemID(-7);
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const SCase cases[] = {
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
        {"id below -1", SaveToBytes(*item, TEST_ARCHIVE_VERSION)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        EXPECT_EQ(LoadFromBytes(*loaded, c.bytes), 0);
        EXPECT_EQ(log.Count("ERROR: CGameItem::Load"), 1u);
        // The same object takes both bad records in turn, with 41 left from the good load, so a
        // load that wrote the id before checking it would show here.
        EXPECT_EQ(loaded->GetItemID(), 41);
    }
    item->Release();
    loaded->Release();
}
