/*
 * Checks how the world ends a game and what it leaves behind: the outcome in GameEndState, the
 * players' result codes and scores, the log line and the movie asked of the shell. Most tests walk
 * a table, clearing the world for each case and adding the players anew through the fixture's
 * helpers, so slot numbers follow the order of those calls. The recording shell lives as long as
 * the fixture, so its state is reset by hand where a case depends on it. Automatic turns, the
 * relations set on turn zero and the countdown of a spell victory are covered as well.
 */
#include "game/World/World.h"

#include "../../engine/Core/ArchiveBytes.h"
#include "../../engine/Core/TestLog.h"
#include "GameEndTestDoubles.h"
#include "WorldTestSupport.h"
#include "game/Map/MapSettings.h"
#include "game/Objects/Champion.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace
{
class WorldGameOver : public WorldTest
{
protected:
    // A player of the controller kind in the next slot; the world owns it.
    CPlayer* AddPlayer(int32_t controllerKind, bool dead = false)
    {
        CPlayer* player = new CPlayer();
        player->SetControllerKind(controllerKind);
        player->SetDead(dead ? 1 : 0);
        const int32_t index = m_World->AddPlayer(player);
        // The slot is known only once the world has taken the player. It is stored on the player
        // because the tests later read it back for alliances, relations and the local player's
        // index.
        player->SetPlayerIndex(index);
        return player;
    }
    // Outcomes are judged from the local player's side, so each case that clears the world must
    // call this again to point LocalPlayerIndex at a player that exists.
    CPlayer* AddLocal(bool dead = false)
    {
        CPlayer* local = AddPlayer(CPlayer::CONTROLLER_HUMAN, dead);
        m_World->LocalPlayerIndex = local->GetPlayerIndex();
        return local;
    }
    void DisableVictory(int32_t condition)
    {
        // Settings are made on first use and then kept, so switching off a second condition leaves
        // the first one off. The reference added here is the one
        // SpellVictoryEndsTheGameForItsCaster releases.
        if (m_World->MapSettings == nullptr) {
            m_World->MapSettings = new CMapSettings();
            m_World->MapSettings->AddRef();
        }
        m_World->MapSettings->SetVictoryOption(condition, 0);
    }

    // The player's technology manager counts that many technologies: its
    // record is written, the count changed in place and read back.
    static void SetTechnologiesAcquired(CPlayer& player, uint32_t count)
    {
        // A new player may have no technology manager yet; Initialize() has to supply it before
        // the reference below is taken.
        if (player.GetTechManager() == nullptr) {
            player.Initialize();
        }
        CTechManager& manager = *player.GetTechManager();
        // Saves nothing, so the size of its archive is the size of the stream header alone and the
        // header's length need not be written down here.
        struct SEmptyRecord
        {
            int Save(CSaveArchive*) { return 1; }
        } empty;
        // The stream header, then the last technology's name (an empty
        // text: its length word) and the reserved index come first.
        const size_t offset = SaveToBytes(empty, TEST_ARCHIVE_VERSION).size() + 8;
        std::vector<uint8_t> bytes = SaveToBytes(manager, TEST_ARCHIVE_VERSION);
        // All four bytes of the count must lie inside the record before they are overwritten.
        ASSERT_GE(bytes.size(), offset + 4);
        std::memcpy(&bytes[offset], &count, sizeof(count));
        ASSERT_EQ(LoadFromBytes(manager, bytes), 1);
        // Proves that the offset really hit the count: a change of the record's layout fails here
        // and not as a puzzling score. A failed ASSERT leaves just this helper, and the calling
        // test goes on.
        ASSERT_EQ(uint32_t(manager.GetUnlockedCount()), count);
    }

    CRecordingGameEndShell m_Shell;
};

// Marks cases that end no game; they do not reach the check that counts c.line in the log.
const char* const NO_LINE = "";
}

TEST_F(WorldGameOver, OutcomesOfTheGameOverTest)
{
    enum ESetUp { LOCAL_DEAD, ALONE, OTHERS_DEAD, OTHER_ALIVE, OTHER_ALLIED, ALONE_CONQUEST_OFF };
    struct SCase
    {
        const char* name;
        ESetUp setUp;
        int ended;
        int32_t outcome;
        const char* line;
        const char* movie;
    };
    // A dead local player loses although a rival lives. The same victory movie and line serve for
    // having no rival and for having outlived them all, while a living ally turns the win into
    // diplomacy, outcome 5. With conquest switched off, being alone no longer ends the game.
    const SCase cases[] = {
        {"local player dead", LOCAL_DEAD, 1, 0, "GAME OVER CONDITION LOSS", "movies/K_Defeat.mkv"},
        {"no other major", ALONE, 1, 1, "GAME OVER VICTORY CONQUEST", "movies/K_MilitaryVictory.mkv"},
        {"last major standing", OTHERS_DEAD, 1, 1, "GAME OVER VICTORY CONQUEST", "movies/K_MilitaryVictory.mkv"},
        {"rival alive", OTHER_ALIVE, 0, -1, NO_LINE, nullptr},
        {"every rival allied", OTHER_ALLIED, 1, 5, "GAME OVER VICTORY DIPLOMACY", "movies/K_DiplomacyVictory.mkv"},
        {"conquest switched off", ALONE_CONQUEST_OFF, 0, -1, NO_LINE, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->Clear();
        m_Shell.m_Movies.clear();
        // Made inside the loop so that the line counts below cover this case alone.
        CTestLog log;
        CPlayer* local = AddLocal(c.setUp == LOCAL_DEAD);
        // Neither the wild creatures nor the minor factions count as rivals.
        AddPlayer(CPlayer::CONTROLLER_WILD_CREATURES);
        AddPlayer(CPlayer::CONTROLLER_MINOR_FACTION);
        if (c.setUp == LOCAL_DEAD || c.setUp == OTHER_ALIVE || c.setUp == OTHER_ALLIED) {
            CPlayer* rival = AddPlayer(CPlayer::CONTROLLER_AI);
            if (c.setUp == OTHER_ALLIED) {
                // The alliance is made from the rival's side with the local player's slot, so the
                // local player has to be added first.
                rival->MakeAllianceWith(local->GetPlayerIndex(), 1);
            }
        }
        if (c.setUp == OTHERS_DEAD) {
            AddPlayer(CPlayer::CONTROLLER_AI, true);
        }
        // This case is the last of the table, so the switched-off condition cannot reach the
        // others.
        if (c.setUp == ALONE_CONQUEST_OFF) {
            DisableVictory(CMapSettings::VICTORY_CONQUEST);
        }

        EXPECT_EQ(m_World->ShowGameOver(), c.ended);
        EXPECT_EQ(m_World->GameEndState, c.outcome);
        if (c.ended) {
            EXPECT_EQ(log.Count(c.line), 1u);
            // Stops before m_Movies[0] is read from an empty list, and also catches a movie played
            // twice.
            ASSERT_EQ(m_Shell.m_Movies.size(), 1u);
            EXPECT_EQ(m_Shell.m_Movies[0], c.movie);
            EXPECT_EQ(m_Shell.m_InProgress, 0);
            // A defeated local player's result code is 0, a winner's 1 or above.
            EXPECT_EQ(local->GetVictoryType() != 0, c.outcome != 0);
        } else {
            EXPECT_EQ(log.Count("GAME OVER"), 0u);
            EXPECT_TRUE(m_Shell.m_Movies.empty());
        }
        // An ended case leaves the flag at 0. Without this the next one would start with it
        // already cleared, and its check for 0 would prove nothing.
        m_Shell.m_InProgress = 1;
    }
}

TEST_F(WorldGameOver, TurnLimitGoesToTheStrictlyStrongestLocalPlayer)
{
    struct SCase
    {
        const char* name;
        uint32_t localPower;
        uint32_t rivalPower;
        bool rivalFirst;
        int32_t outcome;
    };
    // The win needs the highest rating outright. At 50 against 50 the rival in the earlier slot
    // keeps the lead, and at 0 against 0 nobody has one, so both count as outcome 0 for the local
    // player.
    const SCase cases[] = {
        {"local strongest", 90, 40, false, 7},
        {"rival strongest", 40, 90, false, 0},
        {"tie goes to the earlier rival", 50, 50, true, 0},
        {"nobody above zero", 0, 0, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->Clear();
        CTestLog log;
        // The order of adding decides the slots, and with them who is the earlier player in a tie.
        CPlayer* rival = c.rivalFirst ? AddPlayer(CPlayer::CONTROLLER_AI) : nullptr;
        CPlayer* local = AddLocal();
        if (rival == nullptr) {
            rival = AddPlayer(CPlayer::CONTROLLER_AI);
        }
        local->SetPowerRating(c.localPower);
        rival->SetPowerRating(c.rivalPower);

        // The limit ends the game whoever leads, so the answer is 1 in every case; the victory
        // line is logged for outcome 7 alone.
        EXPECT_EQ(m_World->EndGameAtTurnLimit(), 1);
        EXPECT_EQ(m_World->GameEndState, c.outcome);
        EXPECT_EQ(log.Count("GAME OVER VICTORY TURNLIMIT"), c.outcome == 7 ? 1u : 0u);
        // The turn limit scores nothing: result code 8 for the local player.
        EXPECT_EQ(local->GetVictoryType(), 8);
        EXPECT_EQ(local->GetScore(), 0);
    }
}

TEST_F(WorldGameOver, FinalScoreFollowsTheFormulaAndClampsInsteadOfWrapping)
{
    struct SCase
    {
        const char* name;
        uint32_t techs;
        int32_t resultCode;
        int32_t turn;
        int32_t score;
    };
    // The score is B x M / D x 1.1, cut to a whole number: 50 x 1000 / 8 x 1.1 = 6875. The defeat
    // fits M = 1: 50 / 8 x 1.1 = 6.875, cut to 6. Without technologies B is 1, not 10, so turn 1
    // gives 1 x 1000 / 1 x 1.1 = 1100. The huge base goes far beyond the 32-bit range and must
    // stop at its maximum rather than turn negative.
    const SCase cases[] = {
        // B 50, M 1000, D 16^0.75 = 8, one human rival: x 1.1.
        {"ordinary win", 5, 1, 16, 6875},
        {"defeat", 5, 0, 16, 6},
        {"retired scores nothing", 5, 7, 16, 0},
        {"no technology counts as 1", 0, 1, 1, 1100},
        {"huge base clamps", 400000000u, 1, 1, std::numeric_limits<int32_t>::max()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->Clear();
        CPlayer* player = AddLocal();
        // The human rival is what brings in the factor 1.1.
        AddPlayer(CPlayer::CONTROLLER_HUMAN);
        SetTechnologiesAcquired(*player, c.techs);
        m_World->TurnNumber = c.turn;

        m_World->ComputeFinalScore(player, c.resultCode);
        EXPECT_EQ(player->GetScore(), c.score);
        EXPECT_EQ(player->GetVictoryType(), c.resultCode);
    }
    // A null player must be tolerated; reaching the end of the test is the check.
    m_World->ComputeFinalScore(nullptr, 1);
}

TEST_F(WorldGameOver, AutoTurnEndsTheLocalTurnWithoutMovingTheSovereign)
{
    CPlayer* local = AddLocal();
    CUnit* sovereign = new CChampion(0, nullptr, nullptr, nullptr);
    sovereign->SetKeepAlive(0);
    sovereign->SetObjectID(7);
    sovereign->SetPosition(550.0f, 650.0f, 0.0f);
    m_World->AddUnit(sovereign);
    local->SetSovereign(sovereign);
    // Read back after AddUnit() and not taken from the numbers above, so the comparison concerns
    // the automatic turn alone.
    const float x = sovereign->GetPosition().x;
    const float y = sovereign->GetPosition().y;

    // The answer is the new state. Switching on ends the current local turn at once, while
    // switching off below ends none, so the shell's count stays at 1.
    EXPECT_EQ(m_World->ToggleAutoTurn(), 1);
    EXPECT_EQ(m_World->IsAutoTurnEnabled(), 1);
    EXPECT_EQ(m_Shell.m_LocalTurnsEnded, 1);
    EXPECT_FLOAT_EQ(sovereign->GetPosition().x, x);
    EXPECT_FLOAT_EQ(sovereign->GetPosition().y, y);

    EXPECT_EQ(m_World->ToggleAutoTurn(), 0);
    EXPECT_EQ(m_Shell.m_LocalTurnsEnded, 1);
    // The player lets go of the sovereign before the world is torn down.
    local->SetSovereign(nullptr);
}

TEST_F(WorldGameOver, TurnZeroSetsStartingWarsAndStartsTheGame)
{
    CPlayer* local = AddLocal();
    CPlayer* wild = AddPlayer(CPlayer::CONTROLLER_WILD_CREATURES);
    CPlayer* wildlands = AddPlayer(CPlayer::CONTROLLER_WILDLANDS);
    // OnTurnZero() takes no arguments, so the world has to know these two slots beforehand.
    m_World->WildCreaturesPlayerIndex = wild->GetPlayerIndex();
    m_World->WildlandsPlayerIndex = wildlands->GetPlayerIndex();

    m_World->OnTurnZero();

    EXPECT_EQ(m_World->HasGameStarted, 1);
    // Gives -1 when there is no relation at all, so a relation never created cannot be mistaken
    // for one of some level.
    auto relation = [](const CPlayer* a, const CPlayer* b) {
        return a->HasRelationWith(b->GetPlayerIndex()) != 0 ? int32_t(a->GetRelationLevelWith(b->GetPlayerIndex()))
                                                            : -1;
    };
    EXPECT_EQ(relation(wild, local), 1);
    EXPECT_EQ(relation(local, wild), 1);
    EXPECT_EQ(relation(wildlands, local), 1);
    EXPECT_EQ(relation(local, wildlands), 1);
    // The wild creatures leave the wildlands alone; the wildlands do not.
    EXPECT_EQ(relation(wildlands, wild), 1);
    EXPECT_EQ(relation(wild, wildlands), 1);
    // Three players with a relation to each of the two others make 3 x 2 = 6; a relation with
    // oneself or a doubled one would raise the sum.
    EXPECT_EQ(local->GetNumRelations() + wild->GetNumRelations() + wildlands->GetNumRelations(), 6u);
    // Permanent war lasts: nothing takes it back.
    local->MakePeaceWith(wild->GetPlayerIndex());
    EXPECT_TRUE(local->IsAtWarWith(wild->GetPlayerIndex()));
}

// A spell victory is the local player's win when it began it and a defeat
// when a rival did; without turns it ends the game at once; a game that
// lets no spell win starts none.
TEST_F(WorldGameOver, SpellVictoryEndsTheGameForItsCaster)
{
    struct SCase
    {
        const char* name;
        bool byRival;
        float turns;
        bool spellsOff;
        int32_t beginAnswer;
        int32_t outcome;   // after the turns have run out
        const char* line;
    };
    const SCase cases[] = {
        {"local, at once", false, 0.0f, false, 1, CWorld::OUTCOME_SPELL, "GAME OVER VICTORY SPELL"},
        {"local, one turn", false, 1.0f, false, 1, CWorld::OUTCOME_SPELL, "GAME OVER VICTORY SPELL"},
        {"rival, one turn", true, 1.0f, false, 1, CWorld::OUTCOME_DEFEAT, "GAME OVER CONDITION LOSS"},
        {"spell victory off", false, 1.0f, true, 0, CWorld::OUTCOME_RUNNING, NO_LINE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->Clear();
        // Drops the settings so that no case inherits a switched-off condition, wherever it stands
        // in the table. Release() comes before the pointer is cleared, as it is called through it.
        if (m_World->MapSettings != nullptr) {
            m_World->MapSettings->Release();
            m_World->MapSettings = nullptr;
        }
        CTestLog log;
        CPlayer* local = AddLocal();
        CPlayer* rival = AddPlayer(CPlayer::CONTROLLER_AI);
        if (c.spellsOff) {
            DisableVictory(CMapSettings::VICTORY_SPELL);
        }
        const int32_t caster = (c.byRival ? rival : local)->GetPlayerIndex();
        // A refusal leaves nothing running, and the case ends there: StartSpellVictory() belongs
        // after a begin that answered 1.
        ASSERT_EQ(m_World->BeginSpellVictory(caster), c.beginAnswer);
        if (c.beginAnswer == 0) {
            EXPECT_EQ(m_World->SpellVictoryRunning, 0);
            continue;
        }
        m_World->StartSpellVictory(caster, c.turns);
        // With one turn the game is still running until the first countdown, which uses up that
        // turn, ends the game and answers 1. With 0 turns StartSpellVictory() has already ended
        // it, so there is no countdown to make.
        if (c.turns > 0.0f) {
            EXPECT_EQ(m_World->GameEndState, CWorld::OUTCOME_RUNNING);
            EXPECT_EQ(m_World->CountDownSpellVictory(), 1);
        }
        EXPECT_EQ(m_World->GameEndState, c.outcome);
        // Exactly one line: the end must not be announced both at the start and at the countdown.
        EXPECT_EQ(log.Count(c.line), 1u) << log.Read();
        EXPECT_EQ(m_World->SpellVictoryRunning, 0);
        EXPECT_EQ(m_World->CountDownSpellVictory(), 0) << "nothing left to count";
    }
}
