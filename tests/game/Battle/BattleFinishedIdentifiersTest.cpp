// The battle-finished event of a battle fought from the pending list: it
// carries the pending battle's id and the battle identifiers of the units
// that fought, which battle-finished triggers look for.
#include "game/Battle/BattleResults.h"
#include "game/Battle/PendingBattles.h"
#include "game/Events/WorldListRecords.h"
#include "game/Triggers/GameTriggerKinds.h"
#include "game/Triggers/GameTriggerResult.h"
#include "game/Triggers/TriggerManager.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A battle-finished trigger that notes the battle id of each record it is
// asked about.
class CNotingBattleTrigger : public CGameTrigger_BattleFinished
{
public:
    int CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit) override
    {
        if (const auto* record = dynamic_cast<const CEventData_BattleFinished*>(event)) {
            m_BattleIds.push_back(record->GetBattleID());
        }
        return CGameTrigger_BattleFinished::CheckCondition(event, player, unit);
    }

    std::vector<int32_t> m_BattleIds;
};

class BattleFinishedIdentifiersTest : public CArmyTestWorld
{
protected:
    void TearDown() override
    {
        ClearPendingBattles();
        CArmyTestWorld::TearDown();
    }

    // A trigger for the identifier counting its firings in "hits".
    SmartPtr<CNotingBattleTrigger> FileTrigger(const char* identifier)
    {
        SmartPtr<CNotingBattleTrigger> trigger(new CNotingBattleTrigger());
        trigger->SetTriggerID(900 + m_Filed++);
        trigger->SetRepeatable(1);
        EXPECT_EQ(trigger->SetField("BattleIdentifier", identifier), 1);
        SmartPtr<CGameTriggerResult> count;
        count.Attach(CreateTriggerResult(CGameTriggerResult::KIND_INCREMENT_TRIGGER_COUNTER));
        count->SetField("CounterName", "hits");
        trigger->AddResult(count.Get());
        EXPECT_EQ(GetTriggerManager()->AddTrigger(trigger.Get()), 1);
        return trigger;
    }

    int32_t m_Filed = 0;
};
} // namespace

// A unit the spawn result named "Ambush" is attacked and killed in a quick
// battle launched from the pending list: the trigger for "Ambush" fires
// with the pending battle's id, the one for another name does not.
TEST_F(BattleFinishedIdentifiersTest, SpawnedAmbushKilledInAQuickBattleFiresItsTrigger)
{
    ASSERT_NE(GetTriggerManager(), nullptr);
    ASSERT_EQ(m_World->IsPlayerAI(0), 1);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef attacker = MakeUnit(0, x, y);
    ASSERT_TRUE(attacker);
    attacker->SetStoredStat("UnitStat_Attack", 500.0f);
    attacker->RefreshStats();

    SmartPtr<CGameTriggerResult> spawn;
    spawn.Attach(CreateTriggerResult(8));
    ASSERT_TRUE(spawn);
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"UnitType", "Militia"},
                                      {"BattleIdentifier", "Ambush"},
                                      {"PlayerID", "1"},
                                      {"TileX", std::to_string(x + 1)},
                                      {"TileY", std::to_string(y)}}) {
        ASSERT_EQ(spawn->SetField(name, value.c_str()), 1) << name;
    }
    ASSERT_EQ(spawn->Run(nullptr, nullptr), 1);
    UnitRef ambusher;
    for (CWorldUnit* entry : m_World->Units) {
        auto* unit = dynamic_cast<CUnit*>(entry);
        if (unit != nullptr && unit->GetBattleIdentifier() == "Ambush") {
            ambusher = UnitRef(unit);
        }
    }
    ASSERT_TRUE(ambusher);
    DeliverEvents();

    SmartPtr<CNotingBattleTrigger> ambush = FileTrigger("Ambush");
    SmartPtr<CNotingBattleTrigger> other = FileTrigger("Elsewhere");
    int32_t id = 7;
    ASSERT_EQ(CreatePendingBattle(attacker.Get(), ambusher.Get(), nullptr, -1, -1, &id, "", 0, 0), 1);
    RunBattleFrames();

    EXPECT_TRUE(ambusher->IsDestroyed());
    EXPECT_EQ(GetTriggerManager()->GetTriggerCounter("hits"), 1);
    EXPECT_EQ(ambush->m_BattleIds, std::vector<int32_t>{7});
    EXPECT_EQ(other->m_BattleIds, std::vector<int32_t>{7}) << "asked, and not fired";
}

// The record keeps every participant's identifier once, also through its
// saved form, and its battle id until it is reset.
TEST_F(BattleFinishedIdentifiersTest, ResultsCollectTheParticipantsIdentifiers)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef attacker = MakeUnit(0, x, y);
    UnitRef member = MakeUnit(0, x, y);
    UnitRef defender = MakeUnit(1, x + 1, y);
    ASSERT_TRUE(attacker && member && defender);
    attacker->AddArmyMember(member.Get(), 1);
    attacker->SetBattleIdentifier("Vanguard");
    member->SetBattleIdentifier("Vanguard");
    defender->SetBattleIdentifier("Ambush");

    SmartPtr<CBattleResults> results(new CBattleResults(attacker.Get(), defender.Get(), 0));
    results->SetBattleId(3);
    const std::set<std::string> expected = {"Ambush", "Vanguard"};
    EXPECT_EQ(results->GetBattleIdentifiers(), expected);
    EXPECT_EQ(results->GetBattleId(), 3);

    SmartPtr<CBattleResults> loaded(new CBattleResults());
    ASSERT_EQ(LoadFromBytes(*loaded, SaveToBytes(*results, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(loaded->GetBattleIdentifiers(), expected);
    EXPECT_EQ(loaded->GetBattleId(), -1) << "the id is not saved";

    results->Reset();
    EXPECT_TRUE(results->GetBattleIdentifiers().empty());
    EXPECT_EQ(results->GetBattleId(), -1);
}
