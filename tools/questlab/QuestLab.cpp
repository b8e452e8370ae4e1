// questlab: replays a script of quest events in a headless game and prints
// what the first player's quests did.
//
//   questlab --script FILE [--map NAME] [--seed N] [--user DIR] [--install DIR]
//            [--triggers FILE] [--save-at K --save FILE | --load FILE --save-at K]
//
// A new game starts on the map (default "Highmoor_Vale") as autoplay starts
// one, with player 0 the local human player and one computer player; a
// trigger file given with --triggers joins the map's triggers. Each script
// line is one step; blank lines and lines starting with '#' are skipped:
//   offer QUEST          the quest is offered to player 0
//   accept N, decline N  player 0 answers the offer of quest instance N
//   choose N CHOICE      player 0 takes a choice of quest instance N
//   kill TYPE [VICTIM]   a unit of that type of player VICTIM (default: a
//                        wild creature, -1) is killed by player 0, posted
//                        through the game event centre as the game posts it
//   resource NAME AMOUNT player 0's resource changes by the amount
//   turn                 player 0 ends its turn and a turn is played
//   the event steps of QuestLabEvents.h (units, tile entries, moves, items,
//   levels, builds, battles, huts, visits, recruits, cities, spells)
// After each step the posted events are delivered and every change of
// player 0's quests prints: a new instance with its state, a state,
// objective or met condition, the quest popups shown, the triggers that
// fired and the resources that changed (gold, materials, food, mana).
// --save-at K --save FILE saves the game after the step on script line K;
// --load FILE --save-at K continues that save with the steps after line K,
// which print as they did in the whole run (each step draws from numbers
// seeded from the game's seed and its line: --seed for a new game, the one
// the save keeps for a loaded one).
#include "tools/common/ToolArguments.h"
#include "tools/questlab/QuestLabEvents.h"
#include "platform/os/CrtRandom.h"
#include "platform/os/KnownFolders.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Map/MapSaver.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestConditionDef.h"
#include "game/Quests/QuestConditionTracker.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestManager.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct SQuestLabOptions
{
    std::string scriptFile;
    std::string mapName = "Highmoor_Vale";
    std::string userFolder;
    std::string installFolder;
    std::string saveFile;
    std::string loadFile;
    std::string triggerFile;
    int32_t saveAt = 0;
    uint32_t seed = 1;
};

bool ParseQuestLabOptions(int argc, char** argv, SQuestLabOptions& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string argument = argv[i];
        const char* value = argv[i + 1];
        int64_t number = 0;
        if (argument == "--script") {
            options.scriptFile = value;
        } else if (argument == "--map") {
            options.mapName = value;
        } else if (argument == "--seed") {
            options.seed = uint32_t(std::strtoul(value, nullptr, 10));
        } else if (argument == "--user") {
            options.userFolder = value;
        } else if (argument == "--save") {
            options.saveFile = value;
        } else if (argument == "--load") {
            options.loadFile = value;
        } else if (argument == "--triggers") {
            options.triggerFile = value;
        } else if (argument == "--save-at" && ParseToolNumber(value, 1, 1000000, number)) {
            options.saveAt = int32_t(number);
        } else if (argument == "--install") {
            options.installFolder = value;
        } else {
            return false;
        }
    }
    const bool saving = !options.saveFile.empty();
    const bool loading = !options.loadFile.empty();
    return argc % 2 == 1 && !options.scriptFile.empty() && !(saving && loading) &&
           (options.saveAt > 0) == (saving || loading);
}

// What is printed of one quest instance: its name, state and objective.
struct SQuestView
{
    std::string name;
    int32_t state = -1;
    int32_t objective = -1;
    // The current objective's conditions by name: met or not.
    std::map<std::string, int32_t> conditions;
};

void ViewConditions(const CQuestData& quest, SQuestView& view)
{
    for (const auto* list : {&quest.GetSuccessTrackers(), &quest.GetFailureTrackers(), &quest.GetChoiceTrackers()}) {
        for (const auto& tracker : *list) {
            const CQuestConditionDef* condition = tracker != nullptr ? tracker->PeekCondition() : nullptr;
            if (condition != nullptr && condition->GetInternalName() != nullptr) {
                view.conditions[condition->GetInternalName()] = tracker->IsMet();
            }
        }
    }
}

const char* const REWARD_RESOURCES[] = {"Gold", "Materials", "Food", "Mana"};

const char* StateName(int32_t state)
{
    switch (state) {
    case CQuestData::STATE_ACTIVE: return "active";
    case CQuestData::STATE_COMPLETED: return "completed";
    case CQuestData::STATE_FAILED: return "failed";
    default: return "offered";
    }
}

std::map<int32_t, SQuestView> ViewQuests(CQuestManager& manager)
{
    std::map<int32_t, SQuestView> views;
    for (int32_t instance = 0; instance < manager.GetNextInstance(); ++instance) {
        SmartPtr<CQuestDef> def;
        def.Attach(manager.FindQuestDefByInstance(instance));
        if (!def) {
            continue;
        }
        SQuestView& view = views[instance];
        view.name = def->GetDisplayName();
        view.state = manager.GetQuestState(instance);
        const CQuestData* active = manager.FindActiveQuest(instance);
        view.objective = active != nullptr ? active->GetCurrentObjective() : -1;
        if (active != nullptr) {
            ViewConditions(*active, view);
        }
    }
    return views;
}

// The changes since the last view, then the popups the step showed.
void PrintChanges(const std::map<int32_t, SQuestView>& before, const std::map<int32_t, SQuestView>& after,
                  CRecordingPresentation& presentation)
{
    for (const auto& [instance, view] : after) {
        const auto old = before.find(instance);
        if (old == before.end() || old->second.state != view.state) {
            std::printf("  quest %d %s: %s\n", int(instance), view.name.c_str(), StateName(view.state));
        }
        if (view.objective >= 0 && (old == before.end() || old->second.objective != view.objective)) {
            std::printf("  quest %d %s: objective %d\n", int(instance), view.name.c_str(), int(view.objective));
        }
        for (const auto& [condition, met] : view.conditions) {
            const bool known = old != before.end() && old->second.conditions.count(condition) != 0;
            if (met != 0 && (!known || old->second.conditions.at(condition) == 0)) {
                std::printf("  quest %d %s: %s met\n", int(instance), view.name.c_str(), condition.c_str());
            }
        }
    }
    for (const std::string& call : presentation.m_Calls) {
        if (call.rfind("ShowQuest", 0) == 0 || call.rfind("UpdateQuest", 0) == 0) {
            std::printf("  shown: %s\n", call.c_str());
        }
    }
    presentation.m_Calls.clear();
}

// The triggers and restrictions of a trigger file, read as a map's are,
// join the map's; its start-of-game triggers fire at once, as the map's
// fired when the game began. 1 when read; 0 with an "ERROR: " line.
int AddQuestLabTriggers(const std::string& path)
{
    CTriggerManager* triggers = GetTriggerManager();
    SmartPtr<CMapSaver> image(new CMapSaver());
    if (triggers == nullptr || image->ReadTriggerFile(path.c_str()) == 0) {
        std::fprintf(stderr, "ERROR: questlab: the trigger file %s cannot be read\n", path.c_str());
        return 0;
    }
    for (const SmartPtr<CGameTrigger>& trigger : image->GetTriggers()) {
        trigger->SetTriggerID(triggers->TakeNextTriggerID());
        triggers->AddTrigger(trigger.Get());
    }
    for (const SmartPtr<CGameRestriction>& restriction : image->GetRestrictions()) {
        restriction->SetRestrictionID(triggers->TakeNextRestrictionID());
        triggers->AddRestriction(restriction.Get());
    }
    image->ReleaseTriggers();
    image->ReleaseRestrictions();
    triggers->FinishLoading();
    triggers->FireTriggers(CGameTrigger::KIND_START_OF_GAME, nullptr, nullptr);
    return 1;
}

// One script step for player 0; 0 (with an "ERROR: " line) when it cannot run.
int RunStep(CWorld& world, CPlayer& player, const std::vector<std::string>& words)
{
    const std::string& verb = words[0];
    if (verb == "offer" && words.size() == 2) {
        SmartPtr<CQuestDef> def;
        def.Attach(FindQuestDef(words[1].c_str()));
        if (!def) {
            std::printf("ERROR: questlab: no quest %s\n", words[1].c_str());
            return 0;
        }
        const int32_t instance =
            player.GetQuestManager()->OfferQuest(def.Get(), &player, 0, 0, 9, -1, -1);
        std::printf("  offered %s as quest %d\n", words[1].c_str(), int(instance));
        return instance >= 0 ? 1 : 0;
    }
    if ((verb == "accept" || verb == "decline" || verb == "choose") && words.size() == (verb == "choose" ? 3 : 2)) {
        CQuestManager& manager = *player.GetQuestManager();
        const int32_t instance = int32_t(std::strtol(words[1].c_str(), nullptr, 10));
        const bool known = verb == "choose" ? manager.FindActiveQuest(instance) != nullptr
                                            : manager.FindOfferedQuest(instance) != nullptr;
        if (!known) {
            std::printf("ERROR: questlab: no quest %d to answer\n", int(instance));
            return 0;
        }
        if (verb == "choose") {
            manager.OnChoiceMade(instance, int32_t(std::strtol(words[2].c_str(), nullptr, 10)));
        } else {
            manager.RespondToOffer(instance, verb == "accept" ? 1 : 0);
        }
        return 1;
    }
    if (verb == "kill" && (words.size() == 2 || words.size() == 3)) {
        const int32_t victim = words.size() == 3 ? int32_t(std::strtol(words[2].c_str(), nullptr, 10)) : -1;
        return world.PostUnitKilled(victim, words[1], words[1], -1, player.GetPlayerIndex());
    }
    if (verb == "resource" && words.size() == 3) {
        player.AdjustResource(words[1].c_str(), std::strtof(words[2].c_str(), nullptr), 0, 0.0f, 1);
        return 1;
    }
    if (verb == "turn" && words.size() == 1) {
        // The human player ends its turn as the end-turn button ends it:
        // its units are moved on first, then the turn is asked for.
        player.RequestNewTurn();
        return RunHeadlessTurn(5000);
    }
    const int posted = RunQuestLabEventStep(world, player, words);
    if (posted >= 0) {
        return posted;
    }
    std::printf("ERROR: questlab: unknown step\n");
    return 0;
}

std::map<std::string, float> ViewResources(const CPlayer& player)
{
    std::map<std::string, float> amounts;
    for (const char* name : REWARD_RESOURCES) {
        amounts[name] = player.GetResourceAmount(name);
    }
    return amounts;
}

int RunScript(const SQuestLabOptions& options, std::istream& script)
{
    CScopedRecordingPresentation recording;
    if (CTriggerManager* triggers = GetTriggerManager()) {
        triggers->SetFiredObserver(
            [](const CGameTrigger& trigger) { std::printf("  trigger fired: %s\n", trigger.GetName().c_str()); });
    }
    if (!options.loadFile.empty()) {
        if (LoadHeadlessGame(options.loadFile.c_str(), false) == 0) {
            std::fprintf(stderr, "ERROR: questlab: the game %s could not be loaded\n", options.loadFile.c_str());
            return 1;
        }
    } else {
        SHeadlessGameSetup setup;
        setup.mapName = options.mapName;
        setup.seed = options.seed;
        setup.humanFirstPlayer = true;
        if (StartHeadlessGame(setup) == 0) {
            std::fprintf(stderr, "ERROR: questlab: no game could be started on the map %s\n",
                         options.mapName.c_str());
            return 1;
        }
        // A saved game carries these triggers with the map's.
        if (!options.triggerFile.empty() && AddQuestLabTriggers(options.triggerFile) == 0) {
            EndHeadlessGame();
            return 1;
        }
    }
    CWorld* world = GetWorld();
    // A loaded game goes on with the seed it was started with.
    const uint32_t seed = options.loadFile.empty() ? options.seed : GetHeadlessGameSeed(options.seed);
    CPlayer* player = world != nullptr ? world->GetPlayer(0) : nullptr;
    if (player == nullptr || player->GetQuestManager() == nullptr) {
        std::fprintf(stderr, "ERROR: questlab: the first player takes no part in quests\n");
        EndHeadlessGame();
        return 1;
    }
    CQuestManager& manager = *player->GetQuestManager();
    int failures = 0;
    std::string line;
    int lineNumber = 0;
    while (std::getline(script, line)) {
        ++lineNumber;
        std::istringstream stream(line);
        std::vector<std::string> words;
        for (std::string word; stream >> word;) {
            words.push_back(word);
        }
        if (words.empty() || words[0][0] == '#' || (!options.loadFile.empty() && lineNumber <= options.saveAt)) {
            continue;
        }
        platform::CrtSrand(seed * 2654435761u + uint32_t(lineNumber));
        const auto quests = ViewQuests(manager);
        const auto resources = ViewResources(*player);
        std::printf("%d: %s\n", lineNumber, line.c_str());
        if (RunStep(*world, *player, words) == 0) {
            std::printf("  step failed\n");
            ++failures;
        }
        // Two frames: the step's events are delivered and what they post in
        // turn (a unit stepping onto a tile) as well.
        RunHeadlessFrames(2);
        if (IsHeadlessGameOver()) {
            // The frames stop at the game's end; what the step posted on
            // the way there is still delivered.
            world->ProcessGameEvents();
        }
        PrintChanges(quests, ViewQuests(manager), recording.m_Presentation);
        for (const auto& [name, amount] : ViewResources(*player)) {
            if (amount != resources.at(name)) {
                std::printf("  %s: %g -> %g\n", name.c_str(), double(resources.at(name)), double(amount));
            }
        }
        if (!options.saveFile.empty() && lineNumber == options.saveAt && SaveGameFile(options.saveFile.c_str()) == 0) {
            std::fprintf(stderr, "ERROR: questlab: the game could not be saved into %s\n", options.saveFile.c_str());
            ++failures;
        }
    }
    EndHeadlessGame();
    return failures == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    SQuestLabOptions options;
    if (!ParseQuestLabOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: questlab --script FILE [--map NAME] [--seed N] [--user DIR] [--install DIR]\n"
                             "                [--triggers FILE] [--save-at K --save FILE | --load FILE --save-at K]\n");
        return 2;
    }
    std::ifstream script(options.scriptFile);
    if (!script) {
        std::fprintf(stderr, "ERROR: questlab: the script %s cannot be read\n", options.scriptFile.c_str());
        return 1;
    }
    if (!options.userFolder.empty()) {
        setenv("SUNDERMOOR_USER_DIR", options.userFolder.c_str(), 1);
    }
    const std::string installFolder =
        options.installFolder.empty() ? platform::GetBuiltInInstallFolder() : options.installFolder;
    SetDebugLogFile((platform::GetUserFolder() + "/debug.err").c_str());
    if (LoadHeadlessDefinitions(installFolder) == 0) {
        std::fprintf(stderr, "ERROR: questlab: the definitions of %s could not be read\n", installFolder.c_str());
        return 1;
    }
    const int result = RunScript(options, script);
    UnloadHeadlessDefinitions();
    SetDebugLogFile(nullptr);
    return result;
}
