// battlelab tactical: two army files' units placed as real units of their
// players, their leaders' battle opened on a named tactical map and fought
// headless to its end, frame by frame, both sides by the tactical AI;
// deployment, turn order, battle log, each unit's decision, the combat
// texts and animations shown, and the outcome. A fight that stalls is
// decided by the quick battle, as a game's unwatched battle is.
//
// With --processes the battle is played as the game plays it: the game's
// shell with its process manager and the shell's presentation, whose
// exchanges of blows, turn-order slides, screen updater, casts and combat
// texts run as processes, frame by frame before the battle's update as in
// the shell's frame. The battle log must be the one of the run without; the
// tool prints how many processes of each kind were built and how many of
// the battle's kinds are left once it has ended (none may be).

#include "ArmyFile.h"
#include "BattleLab.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/DebugLog.h"
#include "game/Map/MapFolders.h"
#include "game/OrvaneShell.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Shell/ShellPresentation.h"
#include "game/processes/ProcessTypes.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "platform/os/KnownFolders.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A battle that has not ended by then never will (a stalled one is
// resolved long before).
constexpr int32_t TACTICAL_MAX_FRAMES = 100000;
constexpr float TACTICAL_FRAME_SECONDS = 0.05f;
constexpr uint32_t TACTICAL_FRAME_MS = 50;

// The game's shell as the program makes it, with the process manager its
// first frame would make: the tool steps the frames itself.
class CBattleLabShell final : public COrvaneShell
{
public:
    // The shell finds its data where the headless game found it.
    explicit CBattleLabShell(const std::string& dataFolder)
    {
        SetText(TEXT_DATA_DIR, (dataFolder + "/").c_str());
        m_ProcessManager = new CProcessManager();
        SetBasicGameShell(this);
    }
};

// Every process of the battle's kinds seen in the shell's list (chains and
// composites searched), each counted once under its name. The processes are
// held until the count is printed, so that no address is counted twice.
class CBattleProcessCount
{
public:
    void Look(CProcessManager& manager)
    {
        for (uint32_t type : TACTICAL_BATTLE_PROCESS_TYPES) {
            std::vector<SmartPtr<CProcess>> found;
            manager.FindProcessesOfType(type, found, 1, type);
            for (const SmartPtr<CProcess>& process : found) {
                if (m_Seen.emplace(process.Get(), process).second) {
                    ++m_Counts[process->GetName()];
                }
            }
        }
    }
    // Lets the processes go: held on, they would keep the battle's units
    // past its end.
    void Print()
    {
        m_Seen.clear();
        std::printf("processes built:\n");
        for (const auto& [name, count] : m_Counts) {
            std::printf("  %s: %d\n", name.c_str(), count);
        }
    }

private:
    std::map<CProcess*, SmartPtr<CProcess>> m_Seen;
    std::map<std::string, int> m_Counts;
};

size_t CountBattleProcessesLeft(CProcessManager& manager)
{
    size_t left = 0;
    for (uint32_t type : TACTICAL_BATTLE_PROCESS_TYPES) {
        std::vector<SmartPtr<CProcess>> found;
        manager.FindProcessesOfType(type, found, 1, type);
        left += found.size();
    }
    return left;
}

const char* DescribeTacticalOutcome(int32_t outcome)
{
    switch (outcome) {
    case CBattleResults::OUTCOME_ATTACKER_WON:
        return "attacker won";
    case CBattleResults::OUTCOME_DEFENDER_WON:
        return "defender won";
    default:
        return "other";
    }
}

std::string DescribeTacticalUnit(const CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return "none";
    }
    const CUnit* world = unit->GetWorldUnit();
    return (world != nullptr ? world->GetName() : std::string("?")) + " #" +
           std::to_string(unit->CBasicGameObject::GetObjectID());
}

void PrintTacticalDeployment(const CTacticalBattle& battle)
{
    std::printf("deployment:\n");
    for (const CTacticalUnit* unit : battle.GetUnits()) {
        if (unit != nullptr) {
            std::printf("  %s: %s, tile %d,%d\n", DescribeTacticalUnit(unit).c_str(),
                        unit->IsAttackerSide() != 0 ? "attacker" : "defender",
                        int(unit->CBasicGameObject::GetTileX()), int(unit->CBasicGameObject::GetTileY()));
        }
    }
}

void PrintTacticalTurnOrder(CTacticalBattle& battle)
{
    std::printf("turn order:\n");
    const InitiativeEvent* current = battle.GetTurnOrder().GetCurrentEntry();
    auto print = [](const InitiativeEvent& entry) {
        std::printf("  %s: kind %d, turn %u, time %.3f\n", DescribeTacticalUnit(entry.GetUnit()).c_str(),
                    int(entry.GetKind()), unsigned(entry.GetTurnIndex()), double(entry.GetTime()));
    };
    if (current != nullptr) {
        print(*current);
    }
    for (const auto& entry : battle.GetTurnOrder().GetWaitingEntries()) {
        print(*entry);
    }
}

// The combat texts floated and the animations started, in order.
void PrintTacticalShown(const CRecordingPresentation& presentation)
{
    std::printf("shown:\n");
    for (const std::string& call : presentation.m_Calls) {
        if (call.rfind("SpawnCombatText", 0) == 0 || call.find("Animation") != std::string::npos) {
            std::printf("  %s\n", call.c_str());
        }
    }
}

int FightTactically(const SBattleLabTacticalOptions& options, const SArmyFile& attacker, const SArmyFile& defender,
                    CWorld& world)
{
    std::vector<CUnit*> attackers;
    std::vector<CUnit*> defenders;
    int result = 1;
    if (PlaceArmy(world, attacker, attackers) && PlaceArmy(world, defender, defenders)) {
        result = 0;
        std::printf("tactical battle on %s, seed %u: %s (%d units) attacks %s (%d units)\n",
                    options.mapName.c_str(), unsigned(options.seed), attacker.name.c_str(), int(attackers.size()),
                    defender.name.c_str(), int(defenders.size()));
        platform::CrtSrand(options.seed);
        CScopedRecordingPresentation recording;
        CBasicGameShell* shell = options.processes ? GetBasicGameShell() : nullptr;
        CProcessManager* manager = shell != nullptr ? shell->GetProcessManager() : nullptr;
        CBattleProcessCount count;
        if (manager != nullptr) {
            InstallShellPresentation();
        }
        STacticalBattleEntry entry;
        entry.attacker = attackers.front();
        entry.defender = defenders.front();
        entry.mapName = options.mapName;
        CTacticalBattle* battle = StartTacticalBattle(entry) != 0 ? GetTacticalBattle() : nullptr;
        if (battle == nullptr || battle->IsStarted() == 0) {
            ReportBattleLabError("the battle on " + options.mapName + " could not be opened");
            result = 1;
        } else {
            // The local player's units are played by the tactical AI too.
            battle->ToggleAutoPlay();
            PrintTacticalDeployment(*battle);
            PrintTacticalTurnOrder(*battle);
            int32_t frames = 0;
            bool resolved = false;
            for (; frames < TACTICAL_MAX_FRAMES && battle->IsBattleOver() == 0; ++frames) {
                // The shell's frame: the requests of other threads, the
                // processes, then the game.
                if (manager != nullptr) {
                    RunQueuedGameThreadRequests();
                    manager->Update(TACTICAL_FRAME_MS);
                    count.Look(*manager);
                }
                battle->Update(TACTICAL_FRAME_SECONDS);
                // Nothing is drawn: each marked state counts as shown at once.
                for (CTacticalUnit* unit : battle->GetUnits()) {
                    if (unit != nullptr) {
                        unit->MarkStateDrawn();
                    }
                }
                // As in a game's unwatched battle: a fight that only walks
                // on is decided by the quick battle.
                resolved = resolved || battle->ResolveIfStalled() != 0;
            }
            std::printf("battle log:%s\n", battle->GetBattleLog().c_str());
            std::printf("decisions:\n");
            for (const std::string& line : battle->GetAIDecisions()) {
                std::printf("  %s\n", line.c_str());
            }
            if (manager == nullptr) {
                PrintTacticalShown(recording.m_Presentation);
            }
            if (battle->IsBattleOver() == 0) {
                ReportBattleLabError("the battle did not end within " + std::to_string(TACTICAL_MAX_FRAMES) +
                                     " frames");
                result = 1;
            } else {
                if (resolved) {
                    std::printf("stalled: the rest resolved as a quick battle\n");
                }
                std::printf("outcome: %s after %d frames\n",
                            DescribeTacticalOutcome(battle->GetResults()->GetOutcome()), int(frames));
            }
            if (manager != nullptr) {
                count.Print();
            }
            battle->CloseBattle();
            if (manager != nullptr) {
                // The dead go at the next pass.
                manager->Update(TACTICAL_FRAME_MS);
                std::printf("left after the battle (types 209, 210, 211): %zu\n", CountBattleProcessesLeft(*manager));
                RemoveShellPresentation();
            }
        }
    }
    for (CUnit* unit : attackers) {
        unit->Release();
    }
    for (CUnit* unit : defenders) {
        unit->Release();
    }
    return result;
}
} // namespace

int RunBattleLabTactical(const SBattleLabTacticalOptions& options)
{
    SArmyFile attacker;
    SArmyFile defender;
    if (!ReadOpposingArmies(options.attackerFile, options.defenderFile, attacker, defender)) {
        return 1;
    }
    if (!StartBattleLabGame(BATTLELAB_MAP, options.seed)) {
        return 1;
    }
    // Made once the headless game runs, which starts without a shell.
    std::unique_ptr<CBattleLabShell> shell;
    if (options.processes) {
        // The shell names its own log; the tool's is put back.
        shell = std::make_unique<CBattleLabShell>(GetMapFolders().dataFolder);
        SetDebugLogFile((platform::GetUserFolder() + "/debug.err").c_str());
    }
    CWorld& world = *GetWorld();
    int result = 1;
    // A headless game has no battle map to read into until one is made. An
    // unknown map would be replaced by a generated one: the lab asks for the
    // named map only.
    world.CreateTacticalMapData();
    if (world.LoadNamedTacticalMap(options.mapName.c_str()) == 0) {
        ReportBattleLabError("unknown tactical map " + options.mapName);
    } else {
        result = FightTactically(options, attacker, defender, world);
    }
    DestroyTacticalSectorMapper();
    world.ReleaseTacticalMapData();
    shell.reset();
    EndHeadlessGame();
    return result;
}
