// What a unit tells its owner on a live game of the sample map: a computer
// owner hears of a new item at once, and losing a member of the owner's
// dynasty makes the owner forget its dynasty champion.
#include "tests/game/World/LiveWorldTest.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AISkeleton.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class UnitOwnerNoticesLiveTest : public CLiveWorldTest
{
protected:
    // The first computer player with a sovereign; null when the game has
    // none.
    CAISkeleton* FindComputerWithSovereign() const
    {
        for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
            auto* computer = dynamic_cast<CAISkeleton*>(m_World->GetPlayer(index));
            if (computer == nullptr || index == m_World->LocalPlayerIndex ||
                m_World->IsPlayerAI(index) == 0 || m_World->IsMajorPlayer(index) == 0) {
                continue;
            }
            SmartPtr<CUnit> sovereign;
            sovereign.Attach(computer->GetSovereign());
            if (sovereign) {
                return computer;
            }
        }
        return nullptr;
    }

    // A new unit of the player on an open tile, with a reference for the
    // caller.
    SmartPtr<CUnit> MakeUnit(int32_t owner)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("Human_Male"));
        int32_t x = 0;
        int32_t y = 0;
        SmartPtr<CUnit> unit;
        if (type && FindOpenRow(x, y)) {
            unit.Attach(dynamic_cast<CUnit*>(m_World->CreateUnit(owner, nullptr, x, y, type.Get(), 1, -1, -1)));
        }
        return unit;
    }
};

bool NotesMention(const std::vector<std::string>& notes, const std::string& text)
{
    return std::any_of(notes.begin(), notes.end(),
                       [&](const std::string& note) { return note.find(text) != std::string::npos; });
}
} // namespace

// A computer owner weighs a new item as it arrives; an item that only
// changes the owner's totals (the recompute flag) is not put to it.
TEST_F(UnitOwnerNoticesLiveTest, AComputerOwnerWeighsANewItemAtOnce)
{
    CAISkeleton* computer = FindComputerWithSovereign();
    ASSERT_NE(computer, nullptr) << "the sample game has computer players";
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(computer->GetSovereign());
    struct SCase { const char* what; int32_t recompute; bool weighed; };
    const SCase cases[] = {{"a plain gift", 0, true}, {"a recomputed gift", 1, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SmartPtr<CGameItemType> type;
        type.Attach(FindGameItemType("Item_CopperTorc", 0));
        ASSERT_TRUE(type);
        SmartPtr<CGameItem> item;
        item.Attach(m_World->CreateItem(type.Get(), -1));
        ASSERT_TRUE(item);
        computer->TakeDecisionNotes();
        // The computer argument 1 forces the item on the unit when it can
        // take it at all.
        sovereign->AddPersonalItem(item.Get(), 0, c.recompute, 0, 1);
        EXPECT_EQ(NotesMention(computer->TakeDecisionNotes(), "Item_CopperTorc"), c.weighed);
        sovereign->RemovePersonalItem(item.Get(), 0);
    }
}

// The dynasty champion the owner remembers goes when any member of its
// dynasty falls, not only when the champion itself does; a unit outside the
// dynasty leaves it.
TEST_F(UnitOwnerNoticesLiveTest, LosingADynastyMemberForgetsTheDynastyChampion)
{
    CAISkeleton* owner = FindComputerWithSovereign();
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(owner->GetDynasty(), nullptr);
    const int32_t ownerIndex = m_World->GetPlayerIndex(owner);
    struct SCase { const char* what; bool member; bool forgotten; };
    const SCase cases[] = {{"an outsider falls", false, false}, {"a member falls", true, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SmartPtr<CUnit> champion = MakeUnit(ownerIndex);
        SmartPtr<CUnit> fallen = MakeUnit(ownerIndex);
        ASSERT_TRUE(champion);
        ASSERT_TRUE(fallen);
        if (c.member) {
            SmartPtr<CDynastyMember> member;
            member.Attach(m_World->CreateDynastyMemberForUnit(fallen.Get()));
            ASSERT_TRUE(member);
            owner->AddDynastyMember(member.Get());
        }
        owner->SetDynastyChampion(champion.Get());
        fallen->Destroy(1, 0);
        SmartPtr<CUnit> remembered;
        remembered.Attach(owner->GetDynastyChampion());
        EXPECT_EQ(remembered.Get() == nullptr, c.forgotten);
        owner->SetDynastyChampion(nullptr);
    }
}
