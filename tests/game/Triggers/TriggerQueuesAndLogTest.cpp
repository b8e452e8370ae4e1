#include "tests/game/Triggers/TriggerTestWorld.h"

#include "tests/engine/Core/TestLog.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/IGameContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Stands in for the world's listener: notes the spawn events posted to it,
// "NPC <type> <player> <x>,<y> <value>" or "Unit <type> <owner> <x>,<y>
// <count> <level>".
class CSpawnRecordingListener : public CEventListener
{
public:
    explicit CSpawnRecordingListener(std::vector<std::string>& posted) : CEventListener("world"), m_Posted(posted) {}

    void OnEvent(CEvent& event) override
    {
        if (const auto* npc = dynamic_cast<const CEventData_SpawnNPC*>(event.GetPayload())) {
            m_Posted.push_back("NPC " + npc->GetUnitTypeName() + " " + std::to_string(npc->GetPlayer()) + " " +
                               std::to_string(npc->GetColumn()) + "," + std::to_string(npc->GetRow()) + " " +
                               std::to_string(npc->GetFirstValue()));
        } else if (const auto* unit = dynamic_cast<const CEventData_SpawnUnit*>(event.GetPayload())) {
            const SSpawnUnitFields& fields = unit->GetFields();
            m_Posted.push_back("Unit " + fields.unitTypeName + " " + std::to_string(fields.owner) + " " +
                               std::to_string(fields.column) + "," + std::to_string(fields.row) + " " +
                               std::to_string(fields.count) + " " + std::to_string(fields.level));
        }
    }

private:
    std::vector<std::string>& m_Posted;
};

class CShowingLoadingScreen : public IGameStartScreens
{
public:
    bool IsLoadingScreenVisible() const override { return true; }
};
} // namespace

class TriggerQueueTest : public TriggerTest
{
protected:
    void SetUp() override
    {
        TriggerTest::SetUp();
        SetGameContext(&m_Context);
        SetEventDispatchLimit(0);
        CGameEventCenter* center = GetGameEventCenter();
        ASSERT_NE(center, nullptr);
        center->SetMode(GAME_EVENTS_LOCAL, nullptr);
        if (m_World->Listener != nullptr) {
            center->UnregisterListener(m_World->Listener->GetListenerID());
        }
        auto* listener = new CSpawnRecordingListener(m_Posted);
        ASSERT_NE(center->RegisterListener(listener), INVALID_LISTENER_ID);
        m_World->Listener = listener;
        m_World->WildCreaturesPlayerIndex = 1;
        for (const char* name : {"Hermit", "Wolf"}) {
            auto* type = new CUnitType();
            type->SetInternalName(name, 1);
            ASSERT_EQ(RegisterUnitType(type), 1);
            m_Types.push_back(type);
        }
    }

    void TearDown() override
    {
        for (CUnitType* type : m_Types) {
            RemoveUnitType(type);
        }
        SetGameContext(nullptr);
        TriggerTest::TearDown();
    }

    std::vector<std::string> Deliver()
    {
        m_Posted.clear();
        GetGameEventCenter()->ProcessQueue();
        return m_Posted;
    }

    CTestGameContext m_Context;
    std::vector<std::string> m_Posted;
    std::vector<CUnitType*> m_Types;
};

// A queued NPC of threshold 3 spawns once the rating reaches 3.0, once;
// later entries wait in their order.
TEST_F(TriggerQueueTest, NPCSpawnsLeaveTheQueueAtTheirThreshold)
{
    Manager().QueueNPCSpawn("Hermit", 4, 5, 2, 3, 1, 0);
    Manager().QueueNPCSpawn("Hermit", 6, 7, 1, 5, 0, 0);
    Manager().QueueNPCSpawn("Hermit", 1, 1, 1, 0, 0, 0);   // threshold 0: never queued
    ASSERT_EQ(Manager().GetPendingNPCSpawns().size(), 2u);

    Manager().ReleaseNPCSpawns(2.5f);
    EXPECT_TRUE(Deliver().empty());
    Manager().ReleaseNPCSpawns(3.0f);
    EXPECT_EQ(Deliver(), std::vector<std::string>{"NPC Hermit 1 4,5 2"});
    Manager().ReleaseNPCSpawns(3.0f);
    EXPECT_TRUE(Deliver().empty());
    ASSERT_EQ(Manager().GetPendingNPCSpawns().size(), 1u);
    EXPECT_EQ(Manager().GetPendingNPCSpawns().front().threshold, 5);
}

// Unit entries leave at their count, spawning for their player or the wild
// creatures; an unknown type or a threshold of -1 leaves without a spawn; a
// networked client releases nothing.
TEST_F(TriggerQueueTest, UnitSpawnsLeaveAtTheCount)
{
    Manager().QueueUnitSpawn("Wolf", 2, 3, 4, 2, -1, 2, -1, "pack");
    Manager().QueueUnitSpawn("Wolf", 8, 8, 1, 2, 0, 1, -1, "");
    Manager().QueueUnitSpawn("Ghost", 5, 5, 1, 3, 0, 1, -1, "");
    Manager().QueueGoodieHut("Hut_Old", 1, 1, 2);

    m_Context.m_GameType = IGameContext::GAME_NETWORKED;
    Manager().ReleaseUnitSpawns(3.0f);
    EXPECT_TRUE(Deliver().empty());
    EXPECT_EQ(Manager().GetPendingUnitSpawns().size(), 3u);

    m_Context.m_GameType = IGameContext::GAME_STANDARD;
    Manager().ReleaseUnitSpawns(2.0f);
    EXPECT_EQ(Deliver(), (std::vector<std::string>{"Unit Wolf 1 2,3 4 2", "Unit Wolf 0 8,8 1 1"}));
    Manager().ReleaseUnitSpawns(3.0f);
    EXPECT_TRUE(Deliver().empty());
    EXPECT_TRUE(Manager().GetPendingUnitSpawns().empty());
    // Nothing releases goodie huts.
    EXPECT_EQ(Manager().GetPendingGoodieHuts().size(), 1u);
}

// The log lists the newest entry first as "Turn N", a blank line and the
// text; each entry plays its sound except under the loading screen, and the
// observer sees it.
TEST_F(TriggerQueueTest, CampaignLogNewestFirstWithItsSound)
{
    CScopedRecordingPresentation recording;
    std::vector<std::string> observed;
    Manager().SetLogObserver([&observed](const std::string& entry) { observed.push_back(entry); });
    m_World->TurnNumber = 2;
    Manager().AddCampaignLogEntry("The bridge fell.", 3, 4);
    m_World->TurnNumber = 5;
    CShowingLoadingScreen loading;
    SetGameStartScreens(&loading);
    Manager().AddCampaignLogEntry("The keep burned.", -1, -1);
    SetGameStartScreens(nullptr);
    Manager().SetLogObserver(nullptr);

    const std::vector<std::string> log(Manager().GetCampaignLog().begin(), Manager().GetCampaignLog().end());
    EXPECT_EQ(log, (std::vector<std::string>{"Turn 5\n\nThe keep burned.", "Turn 2\n\nThe bridge fell."}));
    EXPECT_EQ(observed, (std::vector<std::string>{"Turn 2\n\nThe bridge fell.", "Turn 5\n\nThe keep burned."}));
    EXPECT_EQ(recording.m_Presentation.Count("PlaySound"), 1u);
    EXPECT_EQ(recording.m_Presentation.Count("ShowReportItem"), 2u);
}

// A unit stepping onto a trigger's tile fires it while a game runs, never
// while the world is not running.
TEST_F(TriggerQueueTest, AUnitEnteringATileFiresItsTriggers)
{
    File(0, {{"PlayerID", "0"}, {"RequiresChampion", "0"}, {"Repeatable", "1"}, {"WorldTile", "6,5"}});
    CUnit* unit = PlaceUnit(0, 50, 6, 5);
    CUnit* elsewhere = PlaceUnit(0, 51, 7, 5);
    m_World->IsGameRunning = 0;
    unit->OnEnterTile();
    EXPECT_EQ(Hits(), 0);
    m_World->IsGameRunning = 1;
    unit->OnEnterTile();
    elsewhere->OnEnterTile();
    EXPECT_EQ(Hits(), 1);
    m_World->IsGameRunning = 0;
}
