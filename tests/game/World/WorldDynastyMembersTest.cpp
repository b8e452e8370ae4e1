/*
 * Checks how the world hands out dynasty members and how a member's record is saved and loaded.
 * Creation takes the id from the world's counter and leaves one reference with the list and one
 * with the caller, which the tests release themselves.
 */
#include "WorldTestSupport.h"

#include "engine/Core/SaveArchive.h"
#include "game/Player/DynastyMember.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using WorldDynastyMembersTest = WorldTest;

// Copies the archive's buffer, so a test can alter the record without touching the archive.
std::vector<uint8_t> Bytes(const CSaveArchive& archive)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST_F(WorldDynastyMembersTest, MembersTakeTheNextIdAndJoinTheList)
{
    // A known starting value makes the ids predictable: 5 for the first member, 6 for the second,
    // and 7 left as the next.
    m_World->NextDynastyID = 5;
    CDynastyMember* queen = m_World->CreateDynastyMember("Queen Ysolde", 2);
    ASSERT_NE(queen, nullptr);
    EXPECT_EQ(queen->GetDynastyID(), 5);
    EXPECT_EQ(queen->GetName(), "Queen Ysolde");
    EXPECT_EQ(queen->GetHomePlayer(), 2);
    EXPECT_EQ(queen->GetPlayer(), 2);
    EXPECT_EQ(queen->GetUnitID(), -1);
    EXPECT_EQ(queen->GetRefCount(), 2) << "the list's and the caller's";

    CCountedUnit* unit = MakeUnit(41);
    unit->AddRef();
    unit->SetName("Aldric");
    unit->SetOwner(3);
    // Name, player and unit id all come from the unit here; the member made from a name alone has
    // unit id -1.
    CDynastyMember* king = m_World->CreateDynastyMemberForUnit(unit);
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->GetDynastyID(), 6);
    EXPECT_EQ(king->GetName(), "Aldric");
    EXPECT_EQ(king->GetPlayer(), 3);
    EXPECT_EQ(king->GetUnitID(), 41);
    EXPECT_EQ(m_World->NextDynastyID, 7);
    EXPECT_EQ(m_World->DynastyMembers.size(), 2u);

    queen->Release();
    king->Release();
    unit->Release();
    m_World->ClearDynastyMembers();
    EXPECT_TRUE(m_World->DynastyMembers.empty());
}

TEST_F(WorldDynastyMembersTest, AMemberRecordReadsBackAndADamagedOneIsRefused)
{
    CDynastyMember* member = m_World->CreateDynastyMember("Heir", 1);
    ASSERT_NE(member, nullptr);
    CSaveArchive writer("member", 230, 1983, 1);
    ASSERT_EQ(member->Save(&writer), 1);
    std::vector<uint8_t> record = Bytes(writer);

    // Player 4 differs from the saved member's 1, which shows which fields Load replaces.
    CDynastyMember copy("Other", 4);
    CSaveArchive reader("member", 230, 1983, 0);
    ASSERT_EQ(reader.OpenFromMemory(record.data(), record.size(), 0, 1), 1);
    EXPECT_EQ(copy.Load(&reader), 1);
    EXPECT_EQ(copy.GetDynastyID(), member->GetDynastyID());
    EXPECT_EQ(copy.GetPlayer(), 1);
    EXPECT_EQ(copy.GetHomePlayer(), 4) << "the world's part of the record, not the member's";

    // A child count past the bytes left: the member stays as it was.
    record[record.size() - 4] = 0x40;
    // The altered count stands at the record's end, after the id and player, so Load must not
    // leave those changed when it fails late. Player 4 and id -1 are this member's starting
    // values.
    CDynastyMember untouched("Untouched", 4);
    CSaveArchive damaged("member", 230, 1983, 0);
    ASSERT_EQ(damaged.OpenFromMemory(record.data(), record.size(), 0, 1), 1);
    EXPECT_EQ(untouched.Load(&damaged), 0);
    EXPECT_TRUE(damaged.HasError());
    EXPECT_EQ(untouched.GetPlayer(), 4);
    EXPECT_EQ(untouched.GetDynastyID(), -1);
    member->Release();
}
