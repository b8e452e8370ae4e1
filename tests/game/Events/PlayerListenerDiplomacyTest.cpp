/*
 * Delivers diplomacy records straight to a player's listener and checks the outcome in three
 * places: the event's failed flag, the error log and the calls the presentation recorded. The
 * fixture sets up a local human, a computer player and a second human with the sample treaty
 * types, since who offers and who is asked decides the result. The tests also write two of the
 * records to bytes and read whole, shortened and forged copies back.
 */
#include "game/Events/PlayerListenerDiplomacy.h"

#include "engine/Core/Event.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Events/DiplomacyEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/IGameContext.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CDiplomacyTestComputerPlayer : public CPlayer
{
public:
    bool IsAI() const override { return true; }
};

// Player 0 the local human, 1 a computer player, 2 another human; the
// sample treaty types loaded.
class PlayerListenerDiplomacyTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        SetGameContext(&m_Context);
        SetEventDispatchLimit(0);
        const std::string text = ReadDataFile("Treaties.xml");
        // The XML has to be loaded before EndLoadAllTreatyTypes closes the loading.
        ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "Treaties.xml", nullptr, nullptr, 0), S_OK);
        ASSERT_EQ(EndLoadAllTreatyTypes(), 1);
        // AddPlayer returns the index, and the tests name players by number, so a shift here has
        // to stop the set-up.
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        ASSERT_EQ(m_World->AddPlayer(new CDiplomacyTestComputerPlayer()), 1);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 2);
        m_World->LocalPlayerIndex = 0;
    }

    void TearDown() override
    {
        // The global pointer refers to a member of this fixture, so it is cleared before the
        // fixture goes. The treaty types are unloaded last, once the world has been torn down.
        SetGameContext(nullptr);
        WorldTest::TearDown();
        UnloadAllTreatyTypes();
    }

    // Finds a type's index by its exact internal name, skipping empty slots, and gives -1 if there
    // is none.
    static int32_t TreatyID(const char* name)
    {
        for (int32_t i = 0; i < GetTreatyTypeCount(); ++i) {
            CTreatyType* type = GetTreatyTypeByIndex(i);
            // The name is compared before the release, as the type must not be read once its
            // reference is given back.
            const bool found = type != nullptr && std::string(type->GetInternalName()) == name;
            if (type != nullptr) {
                type->Release();
            }
            if (found) {
                return i;
            }
        }
        return -1;
    }

    // Delivered to the offering player's listener as its own machine posts it.
    // The event only borrows its record: the test owns it.
    bool Deliver(int32_t player, CEventData* record, const char* name)
    {
        std::unique_ptr<CEventData> owned(record);
        CEvent event(name, record);
        // Dispatched directly and not queued, so the listener has run by the time the failed flag
        // is read. The record is freed on return; callers must not use it afterwards.
        GetGameEventCenter()->DispatchToListener(m_World->GetPlayer(player)->GetListenerId(), event);
        return !event.HasFailed();
    }

    CTestGameContext m_Context;
    CTestPlayerDefinitions m_Definitions;
};
} // namespace

TEST_F(PlayerListenerDiplomacyTest, ComputerTreatyOffersReachOnlyTheLocalTargetWhenTheyCanStand)
{
    const int32_t peace = TreatyID("PeaceTreaty");
    ASSERT_GE(peace, 0);
    struct SCase
    {
        const char* name;
        int32_t offering;
        int32_t target;
        int32_t treaty;
        // Whether the event fails and logs an error. This is apart from being shown: an offer can
        // be dropped without either.
        bool refused;
        bool shown;
    };
    // The three middle rows are neither refused nor shown: the sender is entitled to make the
    // offer, but it is not for the local player or cannot stand. The last row differs from the
    // first in the offering player alone, and that makes it an error.
    const SCase cases[] = {
        {"computer player to the local player", 1, 0, peace, false, true},
        {"to a player at another machine", 1, 2, peace, false, false},
        {"a treaty type that does not exist", 1, 0, 999, false, false},
        {"a trade route no caravan can find", 1, 0, TreatyID("TradeRouteTreaty"), false, false},
        {"a human posing as a computer player", 2, 0, peace, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedRecordingPresentation presentation;
        CTestLog log;
        // Deliver takes the record over, so it is not deleted here.
        auto* record = new CEventData_AIOfferSpecificTreaty(c.target, c.treaty, 1.5f, 2.0f);
        EXPECT_EQ(Deliver(c.offering, record, CEventData_AIOfferSpecificTreaty::EVENT_NAME), !c.refused);
        EXPECT_EQ(log.Count("ERROR: "), c.refused ? 1u : 0u);
        const std::vector<std::string>& calls = presentation.m_Presentation.m_Calls;
        // Built for the first row: offering player 1, target 0, the treaty's id, then the two
        // terms, with 2.0 printed as 2.
        const std::string expected =
            "ShowTreatyProposal Talk_RequestPeace|PeaceTreaty|1|0|" + std::to_string(peace) + "|1.5|2";
        // Counts proposals whatever their text, so one with wrong contents would be noticed in the
        // rows that expect none.
        EXPECT_EQ(presentation.m_Presentation.Count("ShowTreatyProposal"), c.shown ? 1u : 0u);
        EXPECT_EQ(std::find(calls.begin(), calls.end(), expected) != calls.end(), c.shown);
    }
}

TEST_F(PlayerListenerDiplomacyTest, RelationWeightsTravelWithTheirKeysAndOnlyFromTheHost)
{
    // Key 5 has an empty list, which must come back as an entry and not vanish.
    const CEventData_SetAIRelations::RelationMap map = {{3, {"Weight_A", "Weight_B"}}, {5, {}}};
    CEventData_SetAIRelations sent("Aggressive", map);
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(sent.Serialize(&bytes, &length), 1);
    CEventData_SetAIRelations received;
    EXPECT_EQ(received.Deserialize(bytes, length), 1);
    EXPECT_EQ(received.GetPersonality(), "Aggressive");
    EXPECT_EQ(received.GetRelations(), map);
    EXPECT_EQ(received.Deserialize(bytes, length - 1), 0) << "a short record";
    EXPECT_EQ(received.Deserialize(nullptr, 0), 0) << "an empty record";
    // Serialize hands out the buffer and the record takes it back here, after the last read from
    // it.
    sent.FreeSerialized(bytes);

    // An entry count no record of that size can hold is refused before any
    // entry is read.
    CEventData_SetAIRelations huge("", {});
    // With no relations the entry count is the last four bytes of the record, which is where the
    // forged count goes.
    ASSERT_EQ(huge.Serialize(&bytes, &length), 1);
    const uint32_t tooMany = 1000000;
    // Built with an explicit length because the bytes may contain zeros. The copy also lets the
    // buffer be given back before the forged bytes are read.
    std::string forged(reinterpret_cast<const char*>(bytes), length);
    forged.replace(length - 4, 4, reinterpret_cast<const char*>(&tooMany), 4);
    huge.FreeSerialized(bytes);
    // Starts after the short reads, so they do not count. It lives to the end of the test: one
    // error from the forged count, then at least one more from the client's record.
    CTestLog log;
    EXPECT_EQ(received.Deserialize(reinterpret_cast<const uint8_t*>(forged.data()), uint32_t(forged.size())), 0);
    EXPECT_EQ(log.Count("ERROR: "), 1u);

    // On a host, a client has no computer player to speak for.
    m_Context.m_GameType = IGameContext::GAME_NETWORKED;
    m_Context.m_Host = true;
    auto* remote = new CEventData_SetAIRelations("Aggressive", {});
    // Marks the record as come from client 2. The record delivered last has no sender set and goes
    // to computer player 1, so the host accepts it.
    remote->SetSenderPlayer(2);
    EXPECT_FALSE(Deliver(2, remote, CEventData_SetAIRelations::EVENT_NAME));
    EXPECT_GE(log.Count("ERROR: "), 2u);
    EXPECT_TRUE(Deliver(1, new CEventData_SetAIRelations("Aggressive", {}), CEventData_SetAIRelations::EVENT_NAME))
        << "the host's own record";
}

TEST(AIOfferSpecificTreatyRecord, FieldsTravelInOrderAndAShortRecordIsRefused)
{
    CEventData_AIOfferSpecificTreaty sent(3, 5, 1.25f, -2.0f);
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(sent.Serialize(&bytes, &length), 1);
    // Four fields of four bytes each: target, treaty and the two terms.
    EXPECT_EQ(length, 16u);
    CEventData_AIOfferSpecificTreaty received;
    // Read short, at 15 bytes, before the whole record, while the target still has its initial -1;
    // a partly applied read would leave 3 there.
    EXPECT_EQ(received.Deserialize(bytes, length - 1), 0);
    EXPECT_EQ(received.GetTargetPlayer(), -1) << "a refused record keeps its fields";
    ASSERT_EQ(received.Deserialize(bytes, length), 1);
    // The getters below read the received record's own fields, so the buffer can go first.
    sent.FreeSerialized(bytes);
    EXPECT_EQ(received.GetTargetPlayer(), 3);
    EXPECT_EQ(received.GetTreatyID(), 5);
    EXPECT_FLOAT_EQ(received.GetFirstTerm(), 1.25f);
    EXPECT_FLOAT_EQ(received.GetSecondTerm(), -2.0f);
}
