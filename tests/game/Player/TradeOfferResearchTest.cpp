/*
 * Checks trade offers that carry technologies, knowledge and marriages: what they are worth, how
 * they travel as bytes, and what happens when they are applied. SetUp builds a networked host with
 * three players and their dynasties. Most deals go through Send, which packs the deal into an
 * event for the world's listener and reports whether it was refused. Building an offer checks
 * little, so the host's refusal is what protects the game state, and the tests compare that state
 * afterwards.
 */
#include "game/Player/TradeOffer.h"

#include "engine/Core/Event.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AISkeleton.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TechTree.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Player/TradeDeal.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/TechTestSupport.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// A computer player of the personality the hints below name.
class CTradeResearchAI : public CAISkeleton
{
public:
    // The personality must be spelled as in the hints' XML, since a hint applies to the computer
    // players of the personality it names.
    CTradeResearchAI() : CAISkeleton("Cautious") {}
};

// The first number is what a computer player sees in receiving the thing, the second what it sees
// in giving it away.
std::string TradeResearchHint(int toGet, int out)
{
    return "<AIData InternalName='Hint'><AIPersonality>Cautious</AIPersonality><AITradeToGetValue>" +
           std::to_string(toGet) + "</AITradeToGetValue><AITradeOutValue>" + std::to_string(out) +
           "</AITradeOutValue></AIData>";
}

std::string TradeResearchTech(const char* name, const std::string& more = "")
{
    return TechXml(name, std::string("<Category>Lore</Category><Cost>10</Cost>") + more);
}

// Fire carries the Cautious hints (get 40, out 7), Lore too (get 2, out 5);
// Wheel and Rope carry none. Every player's tree holds all three.
const std::string TRADE_RESEARCH_XML = "<TechCategory InternalName='Lore'>" + TradeResearchHint(2, 5) +
                                       "</TechCategory>" + TradeResearchTech("Fire", TradeResearchHint(40, 7)) +
                                       TradeResearchTech("Wheel") + TradeResearchTech("Rope") +
                                       "<TechTree InternalName='TechTree_Trade'><Category>Lore</Category>"
                                       "<Tech>Fire</Tech><Tech>Wheel</Tech><Tech>Rope</Tech></TechTree>";

// Player 0 the host's own human, 1 a computer player, 2 a client's human.
// Player 2 knows Fire and Rope, player 0 Wheel and Rope. Dynasties: player
// 2 has Anna (unmarried) and the couple Bert and Cleo; player 1 has Dirk
// and Elsa, both unmarried. Everyone is grown and alive.
class TradeOfferResearchTest : public CTechDefinitionsTest
{
protected:
    // Builds the world in dependency order: definitions, world and context, players, trees, and
    // only then learned technologies and dynasty members, which need the players to exist.
    void SetUp() override
    {
        CTechDefinitionsTest::SetUp();
        Load(TRADE_RESEARCH_XML);
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        SetGameContext(&m_Context);
        SetEventDispatchLimit(0);
        // A networked game run by its host, so that a deal sent by another player is judged here.
        m_Context.m_GameType = IGameContext::GAME_NETWORKED;
        m_Context.m_Host = true;
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        // The returned index is asserted because the tests address the players as 0, 1 and 2
        // throughout.
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        ASSERT_EQ(m_World->AddPlayer(new CTradeResearchAI()), 1);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 2);
        m_World->LocalPlayerIndex = 0;
        SmartPtr<CTechTree> tree;
        tree.Attach(FindTechTree("TechTree_Trade"));
        ASSERT_TRUE(tree);
        for (int32_t i = 0; i < 3; ++i) {
            CPlayer* player = m_World->GetPlayer(i);
            player->Initialize();
            player->GetTechManager()->InitializeFromTechTree(tree.Get());
            SmartPtr<CDynasty> dynasty(new CDynasty(i));
            player->SetDynasty(dynasty.Get());
        }
        // Comes after the trees are in place, since a technology can only be unlocked in a manager
        // that holds it.
        Learn(2, {"Fire", "Rope"});
        Learn(0, {"Wheel", "Rope"});
        m_Anna = Member("Anna", 2, true);
        m_Bert = Member("Bert", 2, false);
        m_Cleo = Member("Cleo", 2, true);
        // A marriage is stored on both partners, so both sides are set.
        m_Bert->SetSpouse(m_Cleo);
        m_Cleo->SetSpouse(m_Bert);
        m_Dirk = Member("Dirk", 1, false);
        m_Elsa = Member("Elsa", 1, true);
    }

    // Takes things down in reverse: the world with its players goes before the base fixture ends.
    void TearDown() override
    {
        SetGameContext(nullptr);
        DestroyWorldObject();
        CTechDefinitionsTest::TearDown();
    }

    void Learn(int32_t player, const std::vector<const char*>& names)
    {
        for (const char* name : names) {
            // Stops at the first failure, but leaves only this helper; the name in the message
            // tells which technology failed.
            ASSERT_NE(m_World->GetPlayer(player)->OnTechnologyUnlocked(name, 0), 0) << name;
        }
    }

    // Borrowed: the world's list and the dynasty hold it.
    CDynastyMember* Member(const char* name, int32_t player, bool female)
    {
        SmartPtr<CDynastyMember> member;
        member.Attach(m_World->CreateDynastyMember(name, player));
        member->SetFemale(female ? 1 : 0);
        member->SetAge(CDynastyMember::DEFAULT_TURN_AGE_GROWN);
        m_World->GetPlayer(player)->AddDynastyMember(member.Get());
        return member.Get();
    }

    int32_t Knows(int32_t player, const char* tech) { return m_World->GetPlayer(player)->IsTechUnlocked(tech); }

    // The deal as the client's screen posts it, dispatched to the host's
    // world listener; true when it was refused.
    bool Send(CTradeDeal& deal)
    {
        // The giver counts as the sender, and the same index goes into the record twice, at
        // construction and as the sending player.
        const int32_t sender = deal.GetOffer().GetGiver();
        CEventData_ApplyTradeOffer record(sender);
        deal.Write(*record.CreateTradeOfferBlock());
        record.SetSenderPlayer(sender);
        CEvent event(CEventData_ApplyTradeOffer::EVENT_NAME, &record);
        // Dispatched at once and not queued, so the event already carries its result when the next
        // line reads it.
        GetGameEventCenter()->DispatchToListener(static_cast<uint32_t>(m_World->GetListenerID()), event);
        return event.HasFailed();
    }

    // Returns a counted reference. In a call such as Lore().Get() the temporary holds it until the
    // full expression ends, so the raw pointer must not be kept beyond that.
    static SmartPtr<CTechCategory> Lore()
    {
        SmartPtr<CTechCategory> category;
        category.Attach(FindTechCategory("Lore"));
        return category;
    }

    CTestGameContext m_Context;
    CWorld* m_World = nullptr;
    CDynastyMember* m_Anna = nullptr;
    CDynastyMember* m_Bert = nullptr;
    CDynastyMember* m_Cleo = nullptr;
    CDynastyMember* m_Dirk = nullptr;
    CDynastyMember* m_Elsa = nullptr;
};
} // namespace

// A technology is worth nothing between humans. A computer player uses its hint; without one it
// values receiving at 1000 and giving at 0. A knowledge point starts at 3, or at 4 when the
// computer player gives, and the category's hint is added: 4 + 5 makes 9 for giving Lore.
TEST_F(TradeOfferResearchTest, TechnologiesAndKnowledgeAreWorthWhatTheComputerPlayersHint)
{
    struct SCase
    {
        const char* name;
        int32_t giver;
        int32_t receiver;
        const char* tech;
        float techWorth;
        float pointWorth;
    };
    const SCase cases[] = {
        {"between humans", 2, 0, "Fire", 0.0f, 3.0f},
        {"to a computer player, hinted", 2, 1, "Fire", 40.0f, 3.0f + 2.0f},
        {"to a computer player, no hint", 2, 1, "Wheel", 1000.0f, 5.0f},
        {"from a computer player, hinted", 1, 2, "Fire", 7.0f, 4.0f + 5.0f},
        {"from a computer player, no hint", 1, 2, "Wheel", 0.0f, 9.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTradeOffer offer(c.giver, c.receiver);
        offer.SetWorld(m_World);
        // The add does not ask whether the giver knows the technology: player 1 offers Fire here
        // without having learned it. Only a repeated entry is turned down; the rest is left to the
        // check when the deal arrives.
        ASSERT_EQ(offer.AddTech(Tech(c.tech).Get()), 1);
        EXPECT_EQ(offer.AddTech(Tech(c.tech).Get()), 0) << "held already";
        EXPECT_FLOAT_EQ(offer.GetWorth(), c.techWorth);
        ASSERT_EQ(offer.AddTechKnowledge(Lore().Get(), 10), 1);
        EXPECT_EQ(offer.GetTechKnowledgeAmount(Lore().Get()), 10);
        // The parts simply add up: hinted Fire to the computer player gives 40 + 10 × 5 = 90.
        EXPECT_FLOAT_EQ(offer.GetWorth(), c.techWorth + 10.0f * c.pointWorth);
        ASSERT_EQ(offer.RemoveTech(Tech(c.tech).Get()), 1);
        // Removing the technology takes away exactly its own share and leaves the knowledge.
        EXPECT_FLOAT_EQ(offer.GetWorth(), 10.0f * c.pointWorth);
    }
}

// Writes an offer, reads it into an empty one and compares the parts. The equal worth at the end
// also covers the two players, because the value depends on who gives and who receives.
TEST_F(TradeOfferResearchTest, WireFormCarriesTechnologiesKnowledgeAndMarriage)
{
    CTradeOffer offer(2, 1);
    offer.SetWorld(m_World);
    offer.AddTech(Tech("Fire").Get());
    offer.AddTechKnowledge(Lore().Get(), 6);
    offer.SetMarriage(m_Anna->GetDynastyID(), m_Dirk->GetDynastyID());
    CSaveArchive written(256, 256, "TradeOffer", 1, 1, 1);
    offer.Write(written);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_NE(written.GetBuffer(&bytes, &length), 0);
    CSaveArchive reading(256, 256, "TradeOffer", 1, 1, 0);
    // The reader works on bytes owned by the first archive, which stays alive to the end of the
    // test.
    ASSERT_NE(reading.OpenFromMemory(bytes, length, 0, 1), 0);
    CTradeOffer read;
    // The world is not part of the written form, so the receiving side has to supply its own.
    read.SetWorld(m_World);
    ASSERT_EQ(read.Read(reading), 1);
    ASSERT_EQ(read.GetTechs().size(), 1u);
    EXPECT_STREQ(read.GetTechs().front()->GetInternalName(), "Fire");
    EXPECT_EQ(read.GetTechKnowledgeAmount(Lore().Get()), 6);
    EXPECT_EQ(read.GetGiverMember(), m_Anna->GetDynastyID());
    EXPECT_EQ(read.GetReceiverMember(), m_Dirk->GetDynastyID());
    EXPECT_FLOAT_EQ(read.GetWorth(), offer.GetWorth());
    // Only the giver's member is a candidate that can be withdrawn by this call; naming the
    // receiver's member changes nothing and returns 0.
    EXPECT_EQ(read.RemoveMarriageCandidate(m_Dirk->GetDynastyID()), 0) << "not the giver's member";
    EXPECT_EQ(read.RemoveMarriageCandidate(m_Anna->GetDynastyID()), 1);
}

TEST_F(TradeOfferResearchTest, AGivenTechnologyIsLearnedOnce)
{
    // Taken as a starting value, so the test depends on the increase and not on how many
    // technologies SetUp taught.
    const int32_t before = m_World->GetPlayer(0)->GetTechManager()->GetUnlockedCount();
    CTradeDeal deal(m_World, 2, 0);
    ASSERT_EQ(deal.GetOffer().AddTech(Tech("Fire").Get()), 1);
    // False means accepted, as Send reports refusals.
    EXPECT_FALSE(Send(deal));
    EXPECT_EQ(Knows(0, "Fire"), 1);
    EXPECT_EQ(Knows(2, "Fire"), 1) << "the giver keeps what it taught";
    EXPECT_EQ(m_World->GetPlayer(0)->GetTechManager()->GetUnlockedCount(), before + 1);
    // The same deal again teaches nothing new: the receiver knows it now.
    EXPECT_TRUE(Send(deal));
    EXPECT_EQ(m_World->GetPlayer(0)->GetTechManager()->GetUnlockedCount(), before + 1);
}

// Knowledge leaves the giver's store and arrives as research points. Player 2 holds 1500 and gives
// 1000, so 500 remain, and the receiver's points go into Fire, which costs only 10.
TEST_F(TradeOfferResearchTest, GivenKnowledgeBecomesTheReceiversResearch)
{
    // Watched from a third machine, which learns the receiver's
    // technologies from the unlock events of the receiver's machine.
    m_World->LocalPlayerIndex = 1;
    CTechManager* teacher = m_World->GetPlayer(2)->GetTechManager();
    // The store has to be filled first, because a deal for more points than the giver holds is
    // refused.
    teacher->AddKnowledge(Lore().Get(), 1500.0f);
    CTradeDeal deal(m_World, 2, 0);
    ASSERT_EQ(deal.GetOffer().AddTechKnowledge(Lore().Get(), 1000), 1);
    EXPECT_FALSE(Send(deal));
    EXPECT_FLOAT_EQ(teacher->GetKnowledgeForCategory(Lore().Get()), 500.0f);
    // Fire is the one Lore technology player 0 can still research: the
    // points finish it.
    EXPECT_EQ(Knows(0, "Fire"), 1);
    // Every machine applies the deal itself: none posts an unlock notice,
    // which would teach the technology once more per machine.
    const int32_t learned = m_World->GetPlayer(0)->GetTechManager()->GetUnlockedCount();
    // Delivers whatever the deal may have queued. An unlock notice among it would raise the count
    // taken just before.
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(m_World->GetPlayer(0)->GetTechManager()->GetUnlockedCount(), learned);
}

// Anna is offered by player 2 and marries Dirk of player 1, so she changes sides. Her own player
// index and the member lists of both dynasties have to change together, or the two views of who
// owns her would disagree.
TEST_F(TradeOfferResearchTest, AMarriageWedsBothAndTheBrideJoinsHerHusbandsHouse)
{
    CTradeDeal deal(m_World, 2, 1);
    deal.GetOffer().SetMarriage(m_Anna->GetDynastyID(), m_Dirk->GetDynastyID());
    EXPECT_FALSE(Send(deal)) << "the computer player takes a marriage that costs it nothing";
    EXPECT_EQ(m_Anna->GetSpouseID(), m_Dirk->GetDynastyID());
    EXPECT_EQ(m_Dirk->GetSpouseID(), m_Anna->GetDynastyID());
    EXPECT_EQ(m_Anna->GetPlayer(), 1);
    EXPECT_TRUE(m_World->GetPlayer(1)->GetDynasty()->HasMember(m_Anna));
    EXPECT_FALSE(m_World->GetPlayer(2)->GetDynasty()->HasMember(m_Anna));
}

// Calls Apply directly, so the skipping has to happen in Apply itself and not in the host's check.
TEST_F(TradeOfferResearchTest, AGroomStaysHomeAndAMarriageWithoutSpouseIsSkipped)
{
    // As the screen of a single-player game applies a deal: no host check.
    CTradeOffer lonely(2, 1);
    // -1 stands for no member. The marriage is left out with a warning, and Anna stays unmarried.
    lonely.SetMarriage(m_Anna->GetDynastyID(), -1);
    CTestLog log;
    lonely.Apply(*m_World);
    EXPECT_NE(log.Read().find("WARNING: Trying to apply a marriage trade offer for Anna of player 2 without a valid "
                              "spouse set"),
              std::string::npos);
    EXPECT_EQ(m_Anna->GetSpouseID(), -1);

    // Now the groom is the member offered. Both are wed, but nobody moves: Dirk stays with player
    // 1 and Anna with player 2, so the bride changes house only when she is the one given.
    CTradeOffer offer(1, 2);
    offer.SetMarriage(m_Dirk->GetDynastyID(), m_Anna->GetDynastyID());
    offer.Apply(*m_World);
    EXPECT_EQ(m_Anna->GetSpouseID(), m_Dirk->GetDynastyID());
    EXPECT_EQ(m_Dirk->GetSpouseID(), m_Anna->GetDynastyID());
    EXPECT_EQ(m_Dirk->GetPlayer(), 1);
    EXPECT_EQ(m_Anna->GetPlayer(), 2);
}

// Every row offers from player 2 something that breaks a rule. A deal must be checked as a whole
// before any of it is applied, so after each refusal the technologies, spouses and owners are
// still as SetUp left them.
TEST_F(TradeOfferResearchTest, ForgedResearchAndMarriagesAreRefusedAndChangeNothing)
{
    const int32_t anna = m_Anna->GetDynastyID();
    const int32_t bert = m_Bert->GetDynastyID();
    const int32_t dirk = m_Dirk->GetDynastyID();
    const int32_t elsa = m_Elsa->GetDynastyID();
    struct SCase
    {
        const char* name;
        int32_t receiver;
        const char* tech;
        int32_t points;
        int32_t giverMember;
        int32_t receiverMember;
        const char* error;
    };
    const SCase cases[] = {
        {"a technology the giver lacks", 1, "Wheel", 0, -1, -1, "does not know Wheel"},
        {"a technology the receiver knows", 0, "Rope", 0, -1, -1, "cannot learn Rope"},
        {"more knowledge than the giver holds", 0, nullptr, 100000, -1, -1, "cannot give 100000 points"},
        {"negative knowledge", 0, nullptr, -3, -1, -1, "cannot give -3 points"},
        {"a member of another player", 1, nullptr, 0, elsa, dirk, "is not player 2's to marry"},
        {"a married member", 1, nullptr, 0, bert, elsa, "cannot marry"},
        {"two of one sex", 1, nullptr, 0, anna, elsa, "cannot marry each other"},
        {"a bride without a spouse", 1, nullptr, 0, anna, -1, "needs a dynasty member of each player"},
        {"a spouse of the wrong side", 1, nullptr, 0, anna, bert, "is not player 1's to marry"},
        {"a member that does not exist", 1, nullptr, 0, 999, dirk, "member 999 is not player 2's"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTradeDeal deal(m_World, 2, c.receiver);
        if (c.tech != nullptr) {
            deal.GetOffer().AddTech(Tech(c.tech).Get());
        }
        if (c.points != 0) {
            // As a forged record carries it: the add refuses nothing but 0.
            deal.GetOffer().AddTechKnowledge(Lore().Get(), c.points);
        }
        // Set in every row; with -1 on both sides the offer holds no marriage, so the technology
        // and knowledge rows are judged on their own.
        deal.GetOffer().SetMarriage(c.giverMember, c.receiverMember);
        CTestLog log;
        EXPECT_TRUE(Send(deal));
        // The text pins down the reason. Without it a row would also pass if the deal had been
        // refused on some other ground.
        EXPECT_NE(log.Read().find(c.error), std::string::npos) << log.Read();
        // Fire is the one technology player 0 could still research, so it would show up as learned
        // if the points of a refused row had been applied.
        EXPECT_EQ(Knows(0, "Fire"), 0);
        EXPECT_EQ(Knows(1, "Wheel"), 0);
        // The rows share one world, so these checks also make sure that the next row starts from
        // an unchanged state.
        EXPECT_EQ(m_Anna->GetSpouseID(), -1);
        EXPECT_EQ(m_Dirk->GetSpouseID(), -1);
        EXPECT_EQ(m_Elsa->GetSpouseID(), -1);
        EXPECT_EQ(m_Anna->GetPlayer(), 2);
    }
}

// The record is written word by word, since the point is what the reader does with a city in it.
// It has to refuse the record and keep nothing of it, so the offer is still empty afterwards.
TEST_F(TradeOfferResearchTest, CitiesStayRefusedOnTheWire)
{
    CSaveArchive written(256, 256, "TradeOffer", 1, 1, 1);
    for (int32_t word : {2, 0, 0, 0, 0, 1, 42}) {   // giver, receiver, treaties, units, techs, one city
        written.WriteInt32(word);
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_NE(written.GetBuffer(&bytes, &length), 0);
    CSaveArchive reading(256, 256, "TradeOffer", 1, 1, 0);
    ASSERT_NE(reading.OpenFromMemory(bytes, length, 0, 1), 0);
    CTradeOffer read;
    EXPECT_EQ(read.Read(reading), 0);
    EXPECT_TRUE(read.IsEmpty());
}
