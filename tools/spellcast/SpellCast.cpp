// spellcast: casts the world-map spells of the definitions in a headless
// game and prints what they did, turn by turn.
//
//   spellcast [--spell NAME] [--turns N] [--dispel TURN] [--seed N]
//             [--multiplier X] [--map NAME] [--user DIR] [--install DIR]
//
// For each spell (--spell names one; by default every spell that is cast on
// the world map at a unit, a city or a tile) a new game of two computer
// players starts on the map (default "Highmoor_Vale"), and a stage is built on
// it: a casting unit of the first player with a friendly unit beside it,
// two enemy units of the wild creatures and a city of the first. The caster's
// player plays no turn of its own (its sovereign casts nothing), gets 100
// of each resource the spell costs and its shard requirements waived; the
// caster casts at the target its spell asks for, through the game's own
// request and the unit's event. Then --turns turns (default 3) are played. --multiplier sets the
// targeted unit's enchantment upkeep multiplier ("UnitStat_Enchantment-
// MaintenanceMultiplier"); --dispel TURN dispels the caster player's
// enchantments when that turn starts.
//
// Printed: the cast's answer, the presentation calls it made (effects,
// sounds, camera, light), then after the cast and at the start of every turn
// the caster player's resources, its enchantments with their upkeep, and the
// game-modifier instances on the stage (modifier, value, turns left).
// Exits with 1 when a game cannot be started or a cast is refused.

#include "tools/common/ToolArguments.h"
#include "SpellCastReport.h"
#include "SpellCastScene.h"

#include "platform/os/CrtRandom.h"
#include "platform/os/KnownFolders.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AIOpponent.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellResourceCost.h"
#include "game/Spells/SpellTargetReason.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/World/World.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Frames that deliver a posted cast and run out a spell's modifier delay
// (a few seconds of game time).
constexpr uint32_t SPELLCAST_CAST_FRAMES = 300;
constexpr uint32_t SPELLCAST_MAX_FRAMES_PER_TURN = 50000;
constexpr float SPELLCAST_STARTING_RESOURCE = 100.0f;
constexpr const char* SPELLCAST_MULTIPLIER_STAT = "UnitStat_EnchantmentMaintenanceMultiplier";

struct SSpellCastOptions
{
    std::string spellName;
    std::string mapName = "Highmoor_Vale";
    int32_t turns = 3;
    int32_t dispelTurn = 0;
    uint32_t seed = 1;
    float multiplier = -1.0f;
    float magicPower = 0.0f;
    std::string userFolder;
    std::string installFolder;
};

bool ParseSpellCastOptions(int argc, char** argv, SSpellCastOptions& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string argument = argv[i];
        const char* value = argv[i + 1];
        int64_t number = 0;
        char* end = nullptr;
        if (argument == "--spell") {
            options.spellName = value;
        } else if (argument == "--map") {
            options.mapName = value;
        } else if (argument == "--user") {
            options.userFolder = value;
        } else if (argument == "--install") {
            options.installFolder = value;
        } else if (argument == "--turns" && ParseToolNumber(value, 0, 1000, number)) {
            options.turns = int32_t(number);
        } else if (argument == "--dispel" && ParseToolNumber(value, 1, 1000, number)) {
            options.dispelTurn = int32_t(number);
        } else if (argument == "--seed" && ParseToolNumber(value, 0, 0xFFFFFFFFll, number)) {
            options.seed = uint32_t(number);
        } else if (argument == "--multiplier" && (options.multiplier = std::strtof(value, &end)) >= 0.0f &&
                   end != value && *end == '\0') {
        } else if (argument == "--magic-power" && ParseToolNumber(value, 0, 1000, number)) {
            options.magicPower = float(number);
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

void PrintSpellCastLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        std::printf("%s\n", line.c_str());
    }
}

// The caster player's enchantments: spell, targets, upkeep per resource.
void PrintSpellCastEnchantments(CPlayer& player)
{
    for (uint32_t index = 0; index < player.GetNumActiveEnchantments(); ++index) {
        SmartPtr<CActiveEnchantment> enchantment;
        enchantment.Attach(player.GetActiveEnchantment(index));
        const CSpellDef* spell = enchantment ? enchantment->GetSpell() : nullptr;
        if (spell == nullptr) {
            continue;
        }
        std::string line = std::string("  enchantment ") + spell->GetInternalName() + ", targets " +
                           std::to_string(enchantment->GetTargetCount()) + ", upkeep";
        bool any = false;
        for (int32_t cost = 0; cost < spell->GetResourceCostCount(); ++cost) {
            SmartPtr<CSpellResourceCost> resourceCost;
            resourceCost.Attach(spell->GetResourceCost(cost));
            if (resourceCost && resourceCost->IsPerTurn() != 0) {
                char amount[64];
                std::snprintf(amount, sizeof(amount), " %s %g", resourceCost->GetResource().c_str(),
                              double(enchantment->GetMaintenanceCost(resourceCost->GetResource().c_str())));
                line += amount;
                any = true;
            }
        }
        std::printf("%s%s\n", line.c_str(), any ? "" : " none");
    }
}

void PrintSpellCastState(CWorld& world, const SSpellCastScene& scene)
{
    if (CPlayer* player = world.GetPlayer(scene.casterPlayer)) {
        PrintSpellCastEnchantments(*player);
    }
    PrintSpellCastLines(DescribeSpellCastScene(world, scene));
}

void PrintSpellCastPresentation(CRecordingPresentation& presentation)
{
    for (const std::string& call : presentation.m_Calls) {
        std::printf("  shown: %s\n", call.c_str());
    }
    presentation.m_Calls.clear();
}

void DispelSpellCastEnchantments(CPlayer& player)
{
    while (player.GetNumActiveEnchantments() > 0) {
        SmartPtr<CActiveEnchantment> enchantment;
        enchantment.Attach(player.GetActiveEnchantment(0));
        if (player.RemoveEnchantment(enchantment.Get()) == 0) {
            break;
        }
    }
    std::printf("dispelled\n");
}

// The caster's player can pay the spell's one-time and per-turn costs; its
// shard requirements are waived (a new game's player holds no shards).
void FundSpellCastPlayer(CPlayer& player, const CSpellDef& spell)
{
    player.SetShardCostWaived(1);
    for (int32_t index = 0; index < spell.GetResourceCostCount(); ++index) {
        SmartPtr<CSpellResourceCost> cost;
        cost.Attach(spell.GetResourceCost(index));
        if (cost && player.GetResourceAmount(cost->GetResource().c_str()) < SPELLCAST_STARTING_RESOURCE) {
            player.AdjustResource(cost->GetResource().c_str(), SPELLCAST_STARTING_RESOURCE, 0, 0.0f, 0);
        }
    }
}

// The log's size now: where the lines of what comes next begin.
long SpellCastLogSize()
{
    FILE* log = std::fopen(GetDebugLogFile().c_str(), "r");
    if (log == nullptr) {
        return 0;
    }
    std::fseek(log, 0, SEEK_END);
    const long size = std::ftell(log);
    std::fclose(log);
    return size < 0 ? 0 : size;
}

// The outcomes the cast's record rolled for the units it reaches, as the
// game logged them from the offset on.
void PrintRolledOutcomes(long from)
{
    FILE* log = std::fopen(GetDebugLogFile().c_str(), "r");
    if (log == nullptr) {
        return;
    }
    std::fseek(log, from, SEEK_SET);
    char line[1024];
    while (std::fgets(line, sizeof(line), log) != nullptr) {
        const char* rolled = std::strstr(line, "Spell ");
        if (rolled != nullptr && std::strstr(rolled, " rolled ") != nullptr) {
            std::printf("  outcome: %s", rolled);
        }
    }
    std::fclose(log);
}

// The stage built, the spell cast and the turns played in the running game.
// The stage lets go of its objects before the game ends. 0 when the stage
// cannot be made or the cast is refused.
int CastOnStage(const SSpellCastOptions& options, const CSpellDef& spell, CRecordingPresentation& presentation,
                CWorld* world)
{
    SSpellCastScene scene;
    int32_t x = -1;
    int32_t y = -1;
    std::string target;
    if (BuildSpellCastScene(*world, scene) == 0 || !ChooseSpellCastTarget(spell, scene, x, y, target)) {
        return 0;
    }
    CPlayer* player = world->GetPlayer(scene.casterPlayer);
    // The stage's player plays no turn of its own: its sovereign's strategic
    // casts would spend from the resources the stage follows.
    if (auto* computer = dynamic_cast<CAIOpponent*>(player)) {
        computer->SetOrdersFromScript(true);
    }
    FundSpellCastPlayer(*player, spell);
    if (options.multiplier >= 0.0f) {
        for (CUnit* unit : {scene.friendUnit, scene.enemy, scene.secondEnemy, scene.caster}) {
            unit->SetStoredStat(SPELLCAST_MULTIPLIER_STAT, options.multiplier);
        }
    }
    if (options.magicPower > 0.0f) {
        scene.caster->AdjustUnitStat("UnitStat_MagicPower", options.magicPower);
        // The stat change counts the unit's abilities again, none of which
        // makes it a caster: the stage's grant is given once more.
        scene.caster->SetCanCastSpells(1);
    }
    presentation.m_Calls.clear();
    std::printf("spell %s at %s (%d, %d) by %s of player %d\n", spell.GetInternalName(), target.c_str(), int(x),
                int(y), scene.caster->GetName().c_str(), int(scene.casterPlayer));
    std::printf("turn %d\n", int(world->TurnNumber));
    const long logBefore = SpellCastLogSize();
    const int32_t requested =
        GetSpellRepository()->CastSpellAtTile(scene.caster, spell.GetInternalName(), x, y, 0, 1, 1);
    if (requested != 0) {
        std::printf("cast: requested\n");
        PrintRolledOutcomes(logBefore);
    } else {
        std::string reason;
        const int32_t available = scene.caster->GetActionAvailability(&spell, 0, 0, &reason, nullptr);
        CSpellTargetReason targetReason;
        const int32_t valid =
            CSpellWorldTargetRules(spell, *world).ValidateTargetTile(scene.caster, x, y, &targetReason);
        std::printf("cast: refused (moves left %d, move cost %g, available %d%s%s, target %s%s)\n",
                    int(scene.caster->GetMovesLeft()), double(spell.GetMoveCost()), int(available),
                    reason.empty() ? "" : ": ", reason.c_str(), valid != 0 ? "valid" : "refused: ",
                    targetReason.GetKey().c_str());
    }
    RunHeadlessFrames(SPELLCAST_CAST_FRAMES);
    if (requested != 0) {
        std::printf("cast delivered by turn %d\n", int(world->TurnNumber));
    }
    if (options.dispelTurn == world->TurnNumber) {
        DispelSpellCastEnchantments(*player);
    }
    PrintSpellCastPresentation(presentation);
    PrintSpellCastState(*world, scene);
    for (int32_t turn = 0; requested != 0 && turn < options.turns && !IsHeadlessGameOver(); ++turn) {
        platform::CrtSrand(options.seed * 2654435761u + uint32_t(world->TurnNumber));
        if (RunHeadlessTurn(SPELLCAST_MAX_FRAMES_PER_TURN) == 0) {
            break;
        }
        std::printf("turn %d\n", int(world->TurnNumber));
        if (options.dispelTurn == world->TurnNumber) {
            DispelSpellCastEnchantments(*player);
        }
        PrintSpellCastPresentation(presentation);
        PrintSpellCastState(*world, scene);
    }
    return requested;
}

// One spell in a new game. 0 when the game or the stage cannot be made or
// the cast is refused.
int CastOneSpell(const SSpellCastOptions& options, const CSpellDef& spell, CRecordingPresentation& presentation)
{
    SHeadlessGameSetup setup;
    setup.mapName = options.mapName;
    setup.seed = options.seed;
    if (StartHeadlessGame(setup) == 0) {
        EchoDebugMessage("ERROR: spellcast: no game could be started on the map %s", options.mapName.c_str());
        return 0;
    }
    CWorld* world = GetWorld();
    SetHeadlessTurnLimit(world->TurnNumber + options.turns + 1);
    const int cast = CastOnStage(options, spell, presentation, world);
    EndHeadlessGame();
    return cast;
}

int CastSpells(const SSpellCastOptions& options)
{
    CScopedRecordingPresentation recording;
    CSpellRepository* repository = GetSpellRepository();
    if (repository == nullptr) {
        return 1;
    }
    int failures = 0;
    int cast = 0;
    for (int32_t index = 0; index < repository->GetSpellCount(); ++index) {
        SmartPtr<CSpellDef> spell;
        spell.Attach(repository->GetSpellByIndex(index));
        if (!spell || (!options.spellName.empty() && options.spellName != spell->GetInternalName())) {
            continue;
        }
        if (options.spellName.empty() && !IsSpellCastOnWorldMapTarget(*spell)) {
            continue;
        }
        ++cast;
        if (CastOneSpell(options, *spell, recording.m_Presentation) == 0) {
            ++failures;
        }
    }
    if (cast == 0) {
        std::fprintf(stderr, "ERROR: spellcast: no world-map spell %s\n", options.spellName.c_str());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    SSpellCastOptions options;
    if (!ParseSpellCastOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: spellcast [--spell NAME] [--turns N] [--dispel TURN] [--seed N] [--multiplier X]\n"
                             "                 [--magic-power N] [--map NAME] [--user DIR] [--install DIR]\n");
        return 2;
    }
    if (!options.userFolder.empty()) {
        setenv("SUNDERMOOR_USER_DIR", options.userFolder.c_str(), 1);
    }
    const std::string installFolder =
        options.installFolder.empty() ? platform::GetBuiltInInstallFolder() : options.installFolder;
    SetDebugLogFile((platform::GetUserFolder() + "/debug.err").c_str());
    if (LoadHeadlessDefinitions(installFolder) == 0) {
        std::fprintf(stderr, "ERROR: spellcast: the definitions of %s could not be read\n", installFolder.c_str());
        return 1;
    }
    const int result = CastSpells(options);
    UnloadHeadlessDefinitions();
    SetDebugLogFile(nullptr);
    return result;
}
