// The quests' end of turn in a headless game on the bundled definitions:
// the world's end-of-turn quest event (CWorld::SendQuestEvent, kind 11: each
// player's quest manager evaluates its active quests, and the watched player
// draws among the turn-number quests) and every player's retry of held-back
// offers (CQuestManager::RetryPendingTriggers), for 8 players with 3 active
// quests each and 300 quest defs. The game is that of two computer players
// on Highmoor_Vale; the 8 quest holders are human seats added to it (see
// below). The bundled quests are joined by authored
// ones read from XML before the game starts, half of them turn-number
// quests (due at turn 1000, so the draw weighs them all and offers none)
// and half population quests; each has three success conditions and a
// failure condition that an end of turn does not meet.

#include "BenchGame.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestManager.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int32_t BENCH_PLAYERS = 8;
constexpr int32_t BENCH_ACTIVE_QUESTS = 3;
constexpr int32_t BENCH_QUEST_DEFS = 300;
constexpr const char* BENCH_MAP = "Highmoor_Vale";

[[noreturn]] void Fail(const char* step)
{
    std::fprintf(stderr, "QuestTurnBench: %s failed\n", step);
    std::abort();
}

std::string QuestDefXML(int32_t n)
{
    const std::string id = std::to_string(n);
    const bool byTurn = n % 2 == 0;
    return "<QuestDef InternalName=\"Quest_Bench" + id + "\">"
           "<DisplayName>Errand " + id + "</DisplayName>"
           "<Description>A task of the realm.</Description>"
           "<TriggerType>" + (byTurn ? "TurnNumber" : "TotalPopulation") + "</TriggerType>"
           "<TriggerData>" + (byTurn ? "1000" : "100000") + "</TriggerData>"
           "<TriggerOrigin>CapitalCity</TriggerOrigin>"
           "<TriggerChance>5000</TriggerChance>"
           "<PostTriggerChance>100</PostTriggerChance>"
           "<AllowQuestRejection>0</AllowQuestRejection>"
           "<QuestObjectiveDef InternalName=\"Objective_Bench" + id + "\">"
           "<ObjectiveID>0</ObjectiveID>"
           "<Description>Grow the realm.</Description>"
           "<QuestConditionDef InternalName=\"Condition_BenchGold" + id + "\">"
           "<ID>0</ID><Class>Success</Class><Type>CheckForResource</Type>"
           "<TextData>Gold</TextData><NumericData>1000000</NumericData></QuestConditionDef>"
           "<QuestConditionDef InternalName=\"Condition_BenchFarms" + id + "\">"
           "<ID>1</ID><Class>Success</Class><Type>BuildImprovement</Type>"
           "<TextData>Farm</TextData><NumericData>50</NumericData></QuestConditionDef>"
           "<QuestConditionDef InternalName=\"Condition_BenchLevel" + id + "\">"
           "<ID>2</ID><Class>Success</Class><Type>UnitLevelUp</Type>"
           "<NumericData>50</NumericData></QuestConditionDef>"
           "<QuestConditionDef InternalName=\"Condition_BenchLeader" + id + "\">"
           "<ID>3</ID><Class>Failure</Class><Type>UnitKilled</Type>"
           "<Faction>Player</Faction><TextData>Champion</TextData></QuestConditionDef>"
           "</QuestObjectiveDef></QuestDef>";
}

class CQuestTurnBenchGame
{
public:
    CQuestTurnBenchGame()
    {
        if (const char* log = std::getenv("SUNDERMOOR_BENCH_LOG")) {
            SetDebugLogFile(log);
        }
        if (LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) == 0) {
            Fail("loading the definitions");
        }
        std::string xml = "<QuestDefs>";
        for (int32_t n = GetNumQuestDefs(); n < BENCH_QUEST_DEFS; ++n) {
            xml += QuestDefXML(n);
        }
        xml += "</QuestDefs>";
        if (GenericLoadXMLBuffer(xml.data(), xml.size(), "bench quests", nullptr, nullptr, 0) != S_OK ||
            FinalizeQuestDefs() == 0 || GetNumQuestDefs() != BENCH_QUEST_DEFS) {
            Fail("reading the quest defs");
        }
        SHeadlessGameSetup setup;
        setup.mapName = BENCH_MAP;
        setup.computerPlayers = 2;
        setup.seed = 7;
        if (StartHeadlessGame(setup) == 0) {
            Fail("starting the game");
        }
        // Computer players take a quest's reward as soon as they accept it
        // and hold no active quests: the quest holders are human seats,
        // added as a player of a single-player game is, the first of them
        // the local player (the one the turn-number draw is for).
        CWorld* world = GetWorld();
        for (int32_t n = 0; n < BENCH_PLAYERS; ++n) {
            auto* player = new CPlayer();
            const int32_t index = world->AddPlayer(player);
            if (index < 0) {
                Fail("adding the players");
            }
            player->Initialize();
            m_Players.push_back(player);
        }
        world->LocalPlayerIndex = m_Players.front()->GetPlayerIndex();
        int32_t next = 0;
        for (CPlayer* player : m_Players) {
            CQuestManager* quests = player->GetQuestManager();
            if (quests == nullptr) {
                Fail("making the quest managers");
            }
            while (quests->GetNumActiveQuests() < BENCH_ACTIVE_QUESTS && next < BENCH_QUEST_DEFS) {
                SmartPtr<CQuestDef> def;
                def.Attach(FindQuestDef(("Quest_Bench" + std::to_string(BENCH_QUEST_DEFS - 1 - next++)).c_str()));
                if (!def) {
                    continue;
                }
                const int32_t instance = quests->OfferQuest(def.Get(), player, 0, 0, def->GetTriggerType(), -1, -1);
                if (quests->FindOfferedQuest(instance) != nullptr) {
                    quests->RespondToOffer(instance, 1);
                }
            }
            if (quests->GetNumActiveQuests() != BENCH_ACTIVE_QUESTS) {
                Fail("accepting the quests");
            }
        }
    }

    void EndTurn()
    {
        GetWorld()->SendQuestEvent(11, nullptr);
        for (CPlayer* player : m_Players) {
            player->GetQuestManager()->RetryPendingTriggers();
        }
    }

    int32_t CountActive() const
    {
        int32_t active = 0;
        for (const CPlayer* player : m_Players) {
            active += player->GetQuestManager()->GetNumActiveQuests();
        }
        return active;
    }

    int32_t GetNumPlayers() const { return int32_t(m_Players.size()); }

private:
    std::vector<CPlayer*> m_Players;
};

void BM_QuestEndOfTurn(benchmark::State& state)
{
    static CQuestTurnBenchGame game;
    for (auto _ : state) {
        game.EndTurn();
    }
    state.counters["players"] = double(game.GetNumPlayers());
    state.counters["active"] = double(game.CountActive());
    state.counters["defs"] = double(GetNumQuestDefs());
}
BENCHMARK(BM_QuestEndOfTurn)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
