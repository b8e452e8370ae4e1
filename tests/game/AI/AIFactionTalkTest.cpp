#include "game/AI/AIFaction.h"

#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/TestLog.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "engine/Core/Event.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Player/TechManager.h"
#include "engine/SectorMapper.h"
#include "engine/TerritoryGrid.h"
#include "game/Shell/RecordingPresentation.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/AI/AITestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{
// Three technologies of cost 100; player 0 has gathered 60 points in
// Masonry, player 2 (neutral towards 0) 30 in Optics, so each side's half
// is 30 and 15 and the trade is worth 15.
class AIFactionTalk : public AITestWorld
{
protected:
    void SetUp() override
    {
        AITestWorld::SetUp();
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        // Runes is no player's: their trees left it out.
        std::string xml = "<Techs><TechCategory InternalName='Lore'/>";
        for (const char* name : {"Masonry", "Optics", "Sailing", "Runes"}) {
            xml += std::string("<TechDef InternalName='") + name + "'><Category>Lore</Category><Cost>100</Cost></TechDef>";
        }
        xml += "<GameItemType InternalName='Stealthy'><Type>Accessory</Type></GameItemType></Techs>";
        ASSERT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "talk.xml", nullptr, nullptr, 0), S_OK);
        FinishLoadingAllDefinitions();
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        for (int32_t index : {0, 2}) {
            CPlayer* player = m_World->GetPlayer(index);
            player->Initialize();
            ASSERT_NE(player->GetTechManager(), nullptr);
            ASSERT_EQ(player->CreateListener(), 1);
            for (const char* name : {"Masonry", "Optics", "Sailing"}) {
                SmartPtr<CTechData> tech;
                tech.Attach(FindTechData(name));
                ASSERT_TRUE(tech);
                ASSERT_EQ(player->GetTechManager()->AddTech(tech.Get(), 1), 1);
            }
        }
        Self().GetTechManager()->AddResearchPoints("Masonry", 60.0f);
        m_World->GetPlayer(2)->GetTechManager()->AddResearchPoints("Optics", 30.0f);
    }

    void TearDown() override
    {
        m_World->Clear();
        DestroyGameEventCenter();
        UnloadAllDefinitions();
        ReleaseGlobalDefs();
        SetDataDefFactory(m_PreviousFactory);
        AITestWorld::TearDown();
    }

    // The first seed from which the calling thread's first roll(3) is 1.
    static uint32_t SeedRollingOne()
    {
        for (uint32_t seed = 1;; ++seed) {
            platform::CrtSrand(seed);
            if (platform::CrtRand() % 3 == 1) {
                return seed;
            }
        }
    }

    static float Points(CPlayer& player, const char* tech) { return player.GetTechManager()->GetResearchPoints(tech); }

    DataDefFactoryFn m_PreviousFactory = nullptr;
};
} // namespace

// The offer to the local player, made on a computer player's own thread,
// opens nothing there: it is queued and the conversation opens when the
// game thread delivers it.
TEST_F(AIFactionTalk, KnowledgeOfferToTheLocalPlayerIsQueuedNotOpened)
{
    CScopedRecordingPresentation shown;
    m_World->LocalPlayerIndex = 2;
    m_World->TurnNumber = 7;
    const size_t before = GetGameEventCenter()->GetQueuedCount();
    int32_t posted = 0;
    std::thread turn([this, &posted] {
        platform::CrtSrand(SeedRollingOne());
        posted = Self().OfferKnowledgeTrade(2);
    });
    turn.join();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(shown.m_Presentation.Count("OpenConversationPopup"), 0u) << "nothing opens on the turn's thread";
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), before + 1);
    const CAIFaction::SKnowledgeOffer offer = Self().GetKnowledgeOffer();
    EXPECT_EQ(offer.offered, 15);
    EXPECT_EQ(offer.asked, 15);
    EXPECT_EQ(offer.ownTech, "Masonry");
    EXPECT_EQ(offer.otherTech, "Optics");
    EXPECT_EQ(Self().GetLastTalkTurn(2), 7);

    GetGameEventCenter()->ProcessQueue();
    ASSERT_EQ(shown.m_Presentation.m_Calls.size(), 1u);
    EXPECT_EQ(shown.m_Presentation.m_Calls[0], "OpenConversationPopup TALK_TRADE_KNOWLEDGE_OFFER|0|2");
    EXPECT_FLOAT_EQ(Points(Self(), "Optics"), 0.0f) << "an offer gives nothing yet";
}

// Between computer players each side gains the smaller half in the other's
// technology when the events are applied; a research trade never finishes
// a technology. Below relation level 5 nothing is traded.
TEST_F(AIFactionTalk, ComputerPlayersTradeResearchThroughEvents)
{
    CPlayer& other = *m_World->GetPlayer(2);
    Self().SetRelationLevel(2, 4);
    EXPECT_EQ(Self().OfferKnowledgeTrade(2), 0);
    Self().SetRelationLevel(2, 6);
    EXPECT_EQ(Self().OfferKnowledgeTrade(1), 0) << "at war";
    EXPECT_EQ(Self().OfferKnowledgeTrade(2), 1);
    EXPECT_FLOAT_EQ(Points(other, "Masonry"), 0.0f) << "nothing changes before delivery";
    GetGameEventCenter()->ProcessQueue();
    EXPECT_FLOAT_EQ(Points(other, "Masonry"), 15.0f);
    EXPECT_FLOAT_EQ(Points(Self(), "Optics"), 15.0f);

    SmartPtr<CTechData> masonry;
    masonry.Attach(FindTechData("Masonry"));
    ASSERT_TRUE(masonry);
    EXPECT_EQ(other.GetTechManager()->AddTradedResearchPoints("Masonry", 500.0f), 1);
    EXPECT_FLOAT_EQ(Points(other, "Masonry"), float(masonry->GetResearchCost(0)) - 1.0f);
    EXPECT_EQ(other.GetTechManager()->IsTechUnlocked("Masonry"), 0);
    EXPECT_EQ(other.GetTechManager()->AddTradedResearchPoints("Unknown", 5.0f), 0);

    // Sent by a peer, the research gift is a forgery: refused, nothing added.
    auto* forged = new CEventData_GenericPlayerMsg(2, "AddTradedTechKnowledge", "Sailing", 50, 0.0f, 0.0f, 0.0f, 0.0f);
    forged->SetSenderPlayer(2);
    GetGameEventCenter()->PostTo(other.GetListenerId(), CEvent(CEventData_GenericPlayerMsg::EVENT_NAME, forged));
    GetGameEventCenter()->ProcessQueue();
    EXPECT_FLOAT_EQ(Points(other, "Sailing"), 0.0f);
    EXPECT_EQ(other.GetTechManager()->AddTradedResearchPoints("Sailing", -5.0f), 0);

    // A trade in a technology the receiver learned before the delivery, or
    // in one its tree left out, gives nothing, and says nothing: only a name
    // no technology has is worth a warning.
    ASSERT_EQ(other.GetTechManager()->UnlockTech("Masonry"), 1);
    CTestLog log;
    for (const char* tech : {"Masonry", "Runes", "NoSuchTech"}) {
        GetGameEventCenter()->PostTo(other.GetListenerId(),
                                     CEvent(CEventData_GenericPlayerMsg::EVENT_NAME,
                                            new CEventData_GenericPlayerMsg(2, "AddTradedTechKnowledge", tech, 20,
                                                                            0.0f, 0.0f, 0.0f, 0.0f)));
    }
    GetGameEventCenter()->ProcessQueue();
    const std::string logged = log.Read();
    EXPECT_EQ(logged.find("\"Masonry\""), std::string::npos) << logged;
    EXPECT_EQ(logged.find("\"Runes\""), std::string::npos) << logged;
    EXPECT_FLOAT_EQ(Points(other, "Runes"), 0.0f);
    EXPECT_NE(logged.find("WARNING: player 2 cannot take 20 traded research points in \"NoSuchTech\""),
              std::string::npos)
        << logged;
}

// A computer player weighs research trades on its own turn thread while
// the game thread adds research to the other side: each read sees whole
// progress (the tsan preset checks that the two never race), and every
// point the game thread added is there afterwards.
TEST_F(AIFactionTalk, TradeIsWeighedWhileTheGameThreadAddsResearch)
{
    CPlayer& other = *m_World->GetPlayer(2);
    Self().SetRelationLevel(2, 6);
    constexpr int32_t ROUNDS = 200;
    int32_t offers = 0;
    std::thread turn([this, &offers] {
        for (int32_t i = 0; i < ROUNDS; ++i) {
            offers += Self().OfferKnowledgeTrade(2);
        }
    });
    for (int32_t i = 0; i < ROUNDS; ++i) {
        other.GetTechManager()->AddTradedResearchPoints("Masonry", 0.25f);
        other.GetTechManager()->AddResearchPoints("Sailing", 0.25f);
    }
    turn.join();
    EXPECT_EQ(offers, ROUNDS) << "Optics alone gives the other side a half of 15";
    EXPECT_FLOAT_EQ(Points(other, "Masonry"), 50.0f);
    EXPECT_FLOAT_EQ(Points(other, "Sailing"), 50.0f);
    EXPECT_FLOAT_EQ(Points(other, "Optics"), 30.0f);
}

// The requests to the local player travel the same way; for another
// player nothing is queued.
TEST_F(AIFactionTalk, TalksToTheLocalPlayerOpenOnDelivery)
{
    CScopedRecordingPresentation shown;
    m_World->LocalPlayerIndex = 2;
    EXPECT_EQ(Self().ProposeToLocalPlayer(1, 2, 300), 0) << "player 1 is not the local player";
    EXPECT_EQ(Self().ProposeToLocalPlayer(2, 1, 300), 1);
    EXPECT_EQ(Self().TalkEnteringForeignTerritory(), 1);
    EXPECT_TRUE(shown.m_Presentation.m_Calls.empty());
    GetGameEventCenter()->ProcessQueue();
    EXPECT_EQ(shown.m_Presentation.m_Calls,
              (std::vector<std::string>{"OpenRequestAttackConversation 0|2|1|300",
                                        "OpenConversationPopup Talk_EnteringForeignTerritory|0|2"}));
}

// Player 0's land lies around (8, 8). A unit of player 2 (neutral) there
// is sighted; one of player 1 (at war), one outside the land and one
// carrying a "Stealthy" item are not.
TEST_F(AIFactionTalk, ForeignUnitsOnOurLandAreSighted)
{
    ASSERT_EQ(m_Mapper->GetTerritoryGrid()->AddInfluence(8, 8, 0, 0, 10.0f, 3.0f), 1);
    ASSERT_EQ(m_World->GetTileOwner(8, 9), 0);
    EXPECT_EQ(Self().FindSightedForeignPlayer(), -1);
    PlaceUnit(1, 40, 8, 9);
    PlaceUnit(2, 41, 1, 1);
    EXPECT_EQ(Self().FindSightedForeignPlayer(), -1) << "an enemy, and a neutral unit away";
    CChampion* hidden = PlaceMadeUnit(new CChampion(1, nullptr, nullptr, nullptr), 2, 42, 9, 8);
    SmartPtr<CGameItemType> cloak;
    cloak.Attach(FindGameItemType("Stealthy", 0));
    ASSERT_TRUE(cloak);
    SmartPtr<CGameItem> item(new CGameItem(cloak.Get()));
    hidden->AddPersonalItem(item.Get());
    EXPECT_EQ(Self().FindSightedForeignPlayer(), -1) << "stealthy";
    PlaceUnit(2, 43, 7, 8);
    EXPECT_EQ(Self().FindSightedForeignPlayer(), 2);
}
