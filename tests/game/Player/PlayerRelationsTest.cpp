/*
 * Covers how players stand towards each other: the numeric level with its limits, its saved form,
 * and the player calls that declare war, make peace, ally and meet. The first tests drive the
 * relation value alone. The others add players to a world and check both sides after a call on one
 * of them, since declarations, peace and alliances change the other player's record too. Levels
 * run from 1, permanent war, over 2 for war, 3 hostile, 6 neutral, 9 close and 10 allied to 11 for
 * a team, and 0 is what a player without a relation reports.
 */
#include "game/Player/Player.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Events/DiplomacyEventRecords.h"
#include "game/Events/PlayerListener.h"
#include "game/Player/PlayerRelationsType.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/World/WorldTestSupport.h"
#include "tests/game/processes/ProcessTestShell.h"
#include "game/processes/ProcessTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
class PlayerRelationsTest : public WorldTest
{
protected:
    // Writes the index the world gave back into the player, because the tests address players by
    // GetPlayerIndex. The returned pointer is borrowed from the world.
    CPlayer* Add()
    {
        auto* player = new CPlayer();
        const int32_t index = m_World->AddPlayer(player);
        player->SetPlayerIndex(index);
        return player;
    }
};
} // namespace

TEST(PlayerRelationsType, ValueGuardsAndLimits)
{
    enum EStep { SET, IMPROVE, WORSEN };
    struct SCase
    {
        const char* name;
        int32_t start;
        EStep step;
        float amount;
        float expected;
    };
    // The steps clamp and do not refuse: 6 improved by 5 stops at 9, not 11, and 11 worsened by 20
    // stops at 3, not -9. War can neither be left by improving nor entered by worsening.
    const SCase cases[] = {
        {"set from neutral", 6, SET, 3.0f, 3.0f},
        {"team stays team", 11, SET, 4.0f, 11.0f},
        {"permanent war stays", 1, SET, 6.0f, 1.0f},
        {"improve stops at close", 6, IMPROVE, 5.0f, 9.0f},
        {"no improving out of war", 2, IMPROVE, 1.0f, 2.0f},
        {"close does not improve to ally", 9, IMPROVE, 1.0f, 9.0f},
        {"worsen stops at hostile", 6, WORSEN, 5.0f, 3.0f},
        {"an ally cools down", 10, WORSEN, 1.0f, 9.0f},
        {"a team mate never falls into war", 11, WORSEN, 20.0f, 3.0f},
        {"war does not worsen", 2, WORSEN, 1.0f, 2.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayerRelationsType relation(1, c.start, 0);
        switch (c.step) {
        case SET: relation.SetValue(c.amount); break;
        case IMPROVE: relation.Improve(c.amount); break;
        case WORSEN: relation.Worsen(c.amount); break;
        }
        EXPECT_FLOAT_EQ(relation.GetValue(), c.expected);
    }
    CPlayerRelationsType war(1, 2, 0);
    EXPECT_EQ(war.GetRelationsTextKey(), "RelationsText2");
}

TEST(PlayerRelationsType, RecordRoundTripsAndRefusesAValueOutsideTheLevels)
{
    CPlayerRelationsType relation(3, 8, 17);
    const std::vector<uint8_t> bytes = SaveToBytes(relation, TEST_ARCHIVE_VERSION);
    // Starts with values unlike the saved 3, 8 and 17, so each check shows that the load replaced
    // them.
    CPlayerRelationsType loaded(-1, 6, -1);
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    EXPECT_EQ(loaded.GetOtherPlayerIndex(), 3);
    EXPECT_EQ(loaded.GetFirstContactTurn(), 17);
    EXPECT_FLOAT_EQ(loaded.GetValue(), 8.0f);
    EXPECT_EQ(SaveToBytes(loaded, TEST_ARCHIVE_VERSION), bytes);

    // The value is the record's first word, after the stream's header.
    struct SEmpty
    {
        int Save(CSaveArchive*) { return 1; }
    } empty;
    // A record that writes nothing leaves just the stream's header, so its size is the offset of
    // the first word of a real record.
    const size_t valueAt = SaveToBytes(empty, TEST_ARCHIVE_VERSION).size();
    for (float hostile : {99.0f, -1.0f}) {
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(&damaged[valueAt], &hostile, sizeof(hostile));
        CPlayerRelationsType refused(-1, 6, -1);
        EXPECT_EQ(LoadFromBytes(refused, damaged), 0) << hostile;
        // The refused value must not reach the object, which keeps the neutral 6 it was made with.
        EXPECT_FLOAT_EQ(refused.GetValue(), 6.0f);
    }
}

TEST_F(PlayerRelationsTest, WarCountsOnTheDeclaringSideOnly)
{
    CPlayer* local = Add();
    CPlayer* first = Add();
    CPlayer* second = Add();
    m_World->LocalPlayerIndex = local->GetPlayerIndex();
    // Turn 12 still counts as early, which is why the declaring side's early war mark is expected
    // below.
    m_World->TurnNumber = 12;
    const int32_t target = second->GetPlayerIndex();

    ASSERT_EQ(first->RequestDeclareWarOn(target, 1), 1);
    EXPECT_TRUE(first->IsAtWarWith(target));
    EXPECT_TRUE(second->IsAtWarWith(first->GetPlayerIndex())) << "the other side declares too";
    // The two counters are added up, so the test does not depend on which kind of opponent the
    // target is taken for.
    EXPECT_EQ(first->GetWarsOnKingdoms() + first->GetWarsOnEmpires(), 1);
    EXPECT_EQ(first->GetEarlyWar(), 1);
    EXPECT_EQ(second->GetWarsOnKingdoms() + second->GetWarsOnEmpires(), 0);
    EXPECT_EQ(second->GetEarlyWar(), 0);
    // A repeat finds the war declared.
    EXPECT_EQ(first->RequestDeclareWarOn(target, 1), 0);
    EXPECT_EQ(first->GetWarsOnKingdoms() + first->GetWarsOnEmpires(), 1);
    EXPECT_EQ(first->CountRelationsAtLevel(2, CPlayer::RELATIONS_EQUAL, nullptr), 1);
    EXPECT_TRUE(first->IsAtWarWithAnyone());

    // Nobody declares on itself, on -1 or on a player it is at war with.
    EXPECT_FALSE(first->CanDeclareWarOn(first->GetPlayerIndex()));
    EXPECT_FALSE(first->CanDeclareWarOn(-1));
    EXPECT_EQ(local->RequestDeclareWarOn(29, 1), 0) << "a player not met who does not exist";
    // The refused declaration must not leave a relation with the unknown player behind.
    EXPECT_EQ(local->GetNumRelations(), 0u);
}

TEST_F(PlayerRelationsTest, PeaceNeedsAWarAndAPlayerThatExists)
{
    struct SCase
    {
        const char* name;
        int32_t level;   // -1: not met
        bool otherExists;
        float ownAfter;
        float otherAfter;
    };
    // Peace leads from 2 to 4 on both sides, also for players who had not met. Permanent war and
    // neutral stay as they are, and with a player who does not exist no relation is made.
    const SCase cases[] = {
        {"at war", 2, true, 4.0f, 4.0f},
        {"not met", -1, true, 4.0f, 4.0f},
        {"not met and gone", -1, false, 0.0f, 0.0f},
        {"permanent war", 1, true, 1.0f, 1.0f},
        {"neutral", 6, true, 6.0f, 6.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without the players and relations of the one before.
        m_World->Clear();
        CPlayer* player = Add();
        CPlayer* other = Add();
        // Two players are added, so index 9 belongs to nobody.
        const int32_t index = c.otherExists ? other->GetPlayerIndex() : 9;
        if (c.level != -1) {
            player->SetRelationLevel(index, c.level);
            other->SetRelationLevel(player->GetPlayerIndex(), c.level);
        }
        player->MakePeaceWith(index);
        EXPECT_FLOAT_EQ(player->GetRelationLevelWith(index), c.ownAfter);
        EXPECT_FLOAT_EQ(other->GetRelationLevelWith(player->GetPlayerIndex()), c.otherAfter);
        EXPECT_EQ(player->HasRelationWith(index) != 0, c.ownAfter != 0.0f);
    }
}

TEST_F(PlayerRelationsTest, ContactTimerCoversPlayersWhoCameLater)
{
    CPlayer* player = Add();
    Add();
    CPlayer* late = Add();
    const int32_t index = late->GetPlayerIndex();
    // At peace contact is always open.
    EXPECT_TRUE(player->CanContactDiplomatically(index, 0));
    player->SetRelationLevel(index, 2);
    EXPECT_TRUE(player->CanContactDiplomatically(index, 0)) << "no contact yet";
    m_World->TurnNumber = 5;
    player->RecordDiplomaticContact(index);
    ASSERT_GT(player->GetLastDiplomaticContact().size(), size_t(index));
    EXPECT_EQ(player->GetLastDiplomaticContact()[size_t(index)], 5);
    const struct
    {
        int32_t turn;
        int32_t gap;
        // Contact was on turn 5. A gap of 0 stands for ten turns: turn 14 is 9 later and closed,
        // turn 15 is 10 later and open. With a gap of 2, turn 7 is open and turn 6 is not.
        bool open;
    } cases[] = {{14, 0, false}, {15, 0, true}, {7, 2, true}, {6, 2, false}};
    for (const auto& c : cases) {
        m_World->TurnNumber = c.turn;
        EXPECT_EQ(player->CanContactDiplomatically(index, c.gap), c.open) << c.turn << " gap " << c.gap;
    }
}

TEST_F(PlayerRelationsTest, TeamsAlliesAndTheBindingNotToAttack)
{
    CPlayer* first = Add();
    CPlayer* second = Add();
    CPlayer* third = Add();
    EXPECT_EQ(first->GetTeam(), -1);
    first->SetRelationLevel(second->GetPlayerIndex(), 11);
    second->SetRelationLevel(first->GetPlayerIndex(), 11);
    // A team is known by the index of one of its members, here the first player's for both; a
    // player without a team gave -1 above.
    EXPECT_EQ(first->GetTeam(), first->GetPlayerIndex());
    EXPECT_EQ(second->GetTeam(), first->GetPlayerIndex());
    EXPECT_TRUE(first->IsBoundNotToAttack(second->GetPlayerIndex()));
    EXPECT_TRUE(first->CanDeclareWarOn(third->GetPlayerIndex()));

    first->MakeAllianceWith(third->GetPlayerIndex(), 1);
    EXPECT_TRUE(first->IsAlliedWith(third->GetPlayerIndex()));
    EXPECT_TRUE(third->IsAlliedWith(first->GetPlayerIndex()));
    // The alliance stands at 10, and 10 - 1.5 = 8.5 is below it, so the binding not to attack ends
    // as well.
    EXPECT_FLOAT_EQ(first->WorsenRelationWith(third->GetPlayerIndex(), 1.5f), 8.5f);
    EXPECT_FALSE(first->IsBoundNotToAttack(third->GetPlayerIndex()));
    // Towards itself a player reads as 11, and improving that changes nothing.
    EXPECT_FLOAT_EQ(first->ImproveRelationWith(first->GetPlayerIndex(), 1.0f), 11.0f);
}

TEST_F(PlayerRelationsTest, ADeclarationInTheNameOfAnotherPlayerIsRefused)
{
    CTestGameContext context;
    context.m_GameType = IGameContext::GAME_NETWORKED;
    context.m_Host = true;
    SetGameContext(&context);
    CPlayer* declaring = Add();
    CPlayer* target = Add();
    CPlayerListener listener("0", declaring);
    struct SCase
    {
        int32_t sender;
        bool declared;
    } cases[] = {{1, false}, {0, true}};
    // The refused sender comes first, since the accepted declaration leaves a war that would hide
    // a wrong result.
    for (const SCase& c : cases) {
        CEventData_OnDeclareWarOnPlayer record(declaring->GetPlayerIndex(), target->GetPlayerIndex(), 0);
        record.SetSenderPlayer(c.sender);
        CEvent event(CEventData_OnDeclareWarOnPlayer::EVENT_NAME, &record);
        CTestLog log;
        listener.OnEvent(event);
        EXPECT_EQ(declaring->IsAtWarWith(target->GetPlayerIndex()), c.declared) << "sender " << c.sender;
        EXPECT_EQ(log.Count("ERROR: "), c.declared ? 0u : 1u);
    }
    // The context is a local of this test and must not stay registered after it ends.
    SetGameContext(nullptr);
}

TEST_F(PlayerRelationsTest, AFirstMeetingStartsWhereTheFactionSaysWithinTheLevels)
{
    const auto makeFaction = [](const char* name) {
        SmartPtr<CFactionConfig> faction(new CFactionConfig());
        faction->SetKeepAlive(0);
        faction->SetInternalName(name, 1);
        return faction;
    };
    SmartPtr<CFactionConfig> wolves = makeFaction("Faction_Wolves");
    wolves->SetStartingRelation("Faction_Bears", 3);
    // 42 lies outside the levels, so the meeting with the Owls starts at the neutral 6, like that
    // with the Stags, who are not named at all.
    wolves->SetStartingRelation("Faction_Owls", 42);
    CPlayer* meeting = Add();
    meeting->SetFaction(wolves.Get(), 0);
    const struct
    {
        const char* faction;
        float level;
    } cases[] = {{"Faction_Bears", 3.0f}, {"Faction_Stags", 6.0f}, {"Faction_Owls", 6.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faction);
        CPlayer* other = Add();
        other->SetFaction(makeFaction(c.faction).Get(), 0);
        EXPECT_FLOAT_EQ(meeting->MeetPlayer(other->GetPlayerIndex(), 1, 0), c.level);
        EXPECT_FLOAT_EQ(other->MeetPlayer(meeting->GetPlayerIndex(), 1, 0), 6.0f) << "the other faction names none";
    }
}

// The local player's first meeting asks for one faction power refill; a
// meeting of the others asks for none.
TEST_F(PlayerRelationsTest, TheLocalPlayersMeetingsRefillTheFactionPowerPanelOnce)
{
    CProcessTestShell shell;
    CPlayer* local = Add();
    CPlayer* first = Add();
    CPlayer* second = Add();
    m_World->LocalPlayerIndex = local->GetPlayerIndex();
    // Looks through the queued processes at each call, so it can be asked before and after a
    // meeting.
    const auto refills = [&shell]() {
        std::vector<SmartPtr<CProcess>> found;
        shell.Processes().FindProcessesOfType(ProcessType::REFILL_FACTION_POWER, found, 1, 0);
        return found.size();
    };
    first->MeetPlayer(second->GetPlayerIndex(), 1, 0);
    EXPECT_EQ(refills(), 0u);
    local->MeetPlayer(first->GetPlayerIndex(), 1, 0);
    local->MeetPlayer(second->GetPlayerIndex(), 1, 0);
    // Meets the same player a second time; the local player's three calls together may queue no
    // more than one refill.
    local->MeetPlayer(second->GetPlayerIndex(), 1, 0);
    EXPECT_EQ(refills(), 1u);
}
