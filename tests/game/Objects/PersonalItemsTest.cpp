#include "game/Objects/Champion.h"
#include "game/Objects/Unit.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/GameItem.h"
#include "game/World/World.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Bytes written after an archive's header, to splice into a saved record.
std::vector<uint8_t> PersonalItemsTail(const std::function<void(CSaveArchive&)>& write)
{
    CSaveArchive archive("tail", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    const uint8_t* bytes = nullptr;
    size_t header = 0;
    EXPECT_EQ(archive.GetBuffer(&bytes, &header), 1);
    write(archive);
    size_t length = 0;
    EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
    return std::vector<uint8_t>(bytes + header, bytes + length);
}

// A present entry of an item list: presence, type name, id, own record.
void WriteWornItem(CSaveArchive& archive, const char* typeName, int32_t id, int32_t recordId)
{
    archive.WriteInt32(1);
    archive.WriteString(typeName);
    archive.WriteInt32(id);
    archive.WriteInt32(recordId);
}

std::vector<uint8_t> JoinPersonalItemBytes(std::vector<uint8_t> head, const std::vector<uint8_t>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
} // namespace

// Real item types and the world: worn items are made by the world as a
// unit's or a champion's record is read.
class PersonalItemsTest : public CGameItemTypeTest
{
protected:
    void SetUp() override
    {
        CGameItemTypeTest::SetUp();
        CreateWorldObject();
        m_World = GetWorld();
        InstallGameDefinitionSeams();
        m_Hero = new CUnitType();
        m_Hero->SetInternalName("Ranger", 1);
        m_Hero->AddRef();
        ASSERT_TRUE(ReadItem("Item_Sword", "<Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>"));
        ASSERT_TRUE(ReadItem("Item_Ring", "<IsAccessory>1</IsAccessory>"));
    }
    void TearDown() override
    {
        // The world's items hold their types: gone before the definitions.
        DestroyWorldObject();
        UninstallGameDefinitionSeams();
        m_Hero->SetKeepAlive(0);
        m_Hero->Release();
        CGameItemTypeTest::TearDown();
    }

    // The saved record of a champion without items, less its last three
    // words (the two empty lists and the strategy word).
    std::vector<uint8_t> RecordHead()
    {
        UnitPtr<CChampion> champion(new CChampion(1, m_Hero, nullptr, nullptr));
        champion->SetCreationValue(CChampion::WORLD_CREATION_VALUE);
        std::vector<uint8_t> bytes = SaveToBytes(*champion, TEST_ARCHIVE_VERSION);
        bytes.resize(bytes.size() - 12);
        return bytes;
    }

    CWorld* m_World = nullptr;
    CUnitType* m_Hero = nullptr;
};

// Worn items come back with their ids, listed in the world; an item of a
// type no longer known is skipped; the champion saves what it wears.
TEST_F(PersonalItemsTest, WornItemsRoundTripThroughTheWorld)
{
    const std::vector<uint8_t> head = RecordHead();
    const std::vector<uint8_t> input = JoinPersonalItemBytes(head, PersonalItemsTail([](CSaveArchive& archive) {
        archive.WriteInt32(3);
        WriteWornItem(archive, "Item_Sword", 7, 7);
        archive.WriteInt32(0);
        WriteWornItem(archive, "Item_Gone", 9, 9);
        archive.WriteInt32(1);
        WriteWornItem(archive, "Item_Ring", 2, 2);
        archive.WriteInt32(0);
    }));
    const std::vector<uint8_t> expected = JoinPersonalItemBytes(head, PersonalItemsTail([](CSaveArchive& archive) {
        archive.WriteInt32(1);
        WriteWornItem(archive, "Item_Sword", 7, 7);
        archive.WriteInt32(1);
        WriteWornItem(archive, "Item_Ring", 2, 2);
        archive.WriteInt32(0);
    }));
    {
        CTestLog log;
        UnitPtr<CChampion> loaded(new CChampion(1, m_Hero, nullptr, nullptr));
        ASSERT_EQ(LoadFromBytes(*loaded, input), 1);
        EXPECT_EQ(log.Count("WARNING: CUnit::LoadPersonalItem: no item type 'Item_Gone', item 9 dropped"), 1u);
        EXPECT_EQ(loaded->GetCreationValue(), CChampion::WORLD_CREATION_VALUE);
        EXPECT_EQ(loaded->GetEquippedItemCount(), 1u);
        EXPECT_EQ(loaded->GetAccessoryCount(), 1u);
        EXPECT_EQ(m_World->Items.size(), 2u);
        EXPECT_EQ(m_World->NextItemID, 8);
        CGameItem* sword = m_World->GetItemByID(7);
        ASSERT_NE(sword, nullptr);
        EXPECT_EQ(sword->GetTypeName(), "Item_Sword");
        EXPECT_EQ(sword->GetRefCount(), 3);   // the world, the champion, this test
        sword->Release();
        EXPECT_EQ(SaveToBytes(*loaded, TEST_ARCHIVE_VERSION), expected);
    }
    // The champion gone, its items have left the world with it.
    EXPECT_EQ(m_World->GetItemByID(2), nullptr);
    EXPECT_TRUE(m_World->Items.empty());
}

// A worn item record that is cut short or hostile refuses the champion with
// an "ERROR: " line, and no item it made stays in the world.
TEST_F(PersonalItemsTest, DamagedWornItemRecordsAreRefusedWhole)
{
    const std::vector<uint8_t> head = RecordHead();
    struct SCase
    {
        const char* name;
        std::function<void(CSaveArchive&)> write;
    };
    const SCase cases[] = {
        {"item cut short",
         [](CSaveArchive& archive) {
             archive.WriteInt32(1);
             archive.WriteInt32(1);
             archive.WriteString("Item_Sword");
             archive.WriteInt32(7);
         }},
        {"id below -1", [](CSaveArchive& archive) {
             archive.WriteInt32(1);
             WriteWornItem(archive, "Item_Sword", -5, -5);
             archive.WriteInt32(0);
             archive.WriteInt32(0);
         }},
        {"ids disagree", [](CSaveArchive& archive) {
             archive.WriteInt32(1);
             WriteWornItem(archive, "Item_Sword", 7, 8);
             archive.WriteInt32(0);
             archive.WriteInt32(0);
         }},
        {"count beyond the record", [](CSaveArchive& archive) { archive.WriteInt32(0x7FFFFFFF); }},
        {"accessory cut short after a good item", [](CSaveArchive& archive) {
             archive.WriteInt32(1);
             WriteWornItem(archive, "Item_Sword", 11, 11);
             archive.WriteInt32(1);
             archive.WriteInt32(1);
             archive.WriteString("Item_Ring");
         }},
        {"strategy cut short after good items", [](CSaveArchive& archive) {
             archive.WriteInt32(1);
             WriteWornItem(archive, "Item_Sword", 12, 12);
             archive.WriteInt32(1);
             WriteWornItem(archive, "Item_Ring", 13, 13);
             archive.WriteInt32(1);
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        UnitPtr<CChampion> loaded(new CChampion(1, m_Hero, nullptr, nullptr));
        EXPECT_EQ(LoadFromBytes(*loaded, JoinPersonalItemBytes(head, PersonalItemsTail(c.write))), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        EXPECT_EQ(loaded->GetCreationValue(), 0);
        EXPECT_EQ(loaded->GetEquippedItemCount(), 0u);
        EXPECT_TRUE(m_World->Items.empty());
    }
}

// A unit's personal items travel in its state record like a champion's
// worn ones: unknown types skipped, the rest made by the world, written back
// as read; a hostile item record refuses the state whole.
TEST_F(PersonalItemsTest, UnitStateRecordCarriesPersonalItems)
{
    const auto writeState = [](CSaveArchive& archive, const std::function<void(CSaveArchive&)>& items) {
        for (int32_t value : {2, 0, 1, 5, 20, 0, 0, 10}) {   // level .. hit points
            archive.WriteInt32(value);
        }
        archive.WriteBool(false);   // wages
        archive.WriteInt32(0);      // not a guardian
        archive.WriteInt32(0);      // stored stats
        archive.WriteInt32(0);      // equipment
        items(archive);
        archive.WriteInt32(0);   // upkeep
        archive.WriteInt32(0);   // ability options
    };
    const auto readState = [](CUnit& unit, const std::vector<uint8_t>& bytes) {
        CSaveArchive reader("state", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        EXPECT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        return unit.ReadState(&reader);
    };
    const auto state = [&writeState](const std::function<void(CSaveArchive&)>& items) {
        CSaveArchive archive("state", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
        writeState(archive, items);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
        return std::vector<uint8_t>(bytes, bytes + length);
    };

    UnitPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
    ASSERT_EQ(readState(*unit, state([](CSaveArchive& archive) {
                  archive.WriteInt32(2);
                  archive.WriteString("Item_Ring");
                  archive.WriteInt32(5);
                  archive.WriteInt32(5);
                  archive.WriteString("Item_Gone");
                  archive.WriteInt32(6);
                  archive.WriteInt32(6);
              })),
              1);
    EXPECT_EQ(unit->GetPersonalItemCount(), 1u);
    EXPECT_EQ(m_World->Items.size(), 1u);
    CSaveArchive written("state", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(unit->WriteState(&written), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(written.GetBuffer(&bytes, &length), 1);
    const std::vector<uint8_t> first(bytes, bytes + length);

    // Read again: the items held before leave the world, the new ones come.
    ASSERT_EQ(readState(*unit, first), 1);
    EXPECT_EQ(unit->GetPersonalItemCount(), 1u);
    EXPECT_EQ(m_World->Items.size(), 1u);
    CSaveArchive again("state", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(unit->WriteState(&again), 1);
    ASSERT_EQ(again.GetBuffer(&bytes, &length), 1);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), first);

    CTestLog log;
    EXPECT_EQ(readState(*unit, state([](CSaveArchive& archive) {
                  archive.WriteInt32(2);
                  archive.WriteString("Item_Ring");
                  archive.WriteInt32(8);
                  archive.WriteInt32(8);
                  archive.WriteString("Item_Ring");
                  archive.WriteInt32(9);
                  archive.WriteInt32(10);
              })),
              0);
    EXPECT_GE(log.Count("ERROR: "), 1u);
    EXPECT_EQ(unit->GetPersonalItemCount(), 1u);
    EXPECT_EQ(m_World->Items.size(), 1u);
    CGameItem* kept = m_World->GetItemByID(5);
    ASSERT_NE(kept, nullptr);
    kept->Release();
}
