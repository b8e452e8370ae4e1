// The computer players every game has besides those of the game set-up: the
// wild creatures, the wildlands and the holders of the champion NPCs.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/TimeBlock.h"
#include "game/AI/AIChampNPC.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/AI/AICreature.h"
#include "game/Defs/Faction.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Player/Player.h"
#include "game/World/GameText.h"

#include <new>
#include <string>

namespace
{
// Adds the extra computer players to a world: each creator makes sure of a slot, builds an AI
// object, names it and passes it to one shared install step, which hands the finished player to
// AddPlayer. The player's index is read from PlayerCount during installation, so the slot must be
// prepared for one player and used before the next is begun. The creators own the faction
// definitions they look up and release them on every way out after the lookup.
const char* GetFactionsText(const char* key)
{
    return GetGameTextOrKey("Factions", key);
}

// The slot at PlayerCount: a running game appends one when all are taken
// (never past MAX_PLAYERS); otherwise 0 and nothing is created.
int32_t PrepareSpecialPlayerSlot(CWorld& world)
{
    // With 8 slots and a PlayerCount of 5, slot 5 is already there and the vector stays as it is.
    if (world.PlayerCount >= 0 && world.PlayerCount < int32_t(world.Players.size())) {
        return 1;
    }
    if (world.IsGameRunning == 0) {
        return 0;
    }
    // The range is tested before the resize below because the count becomes unsigned there: a
    // count of -1 would wrap round to size 0 and empty the whole list.
    if (world.PlayerCount < 0 || world.PlayerCount >= CWorld::MAX_PLAYERS) {
        EchoDebugMessage("ERROR: CWorld: all %d player slots are taken, special player not created",
                         CWorld::MAX_PLAYERS);
        return 0;
    }
    world.Players.resize(size_t(world.PlayerCount) + 1, nullptr);
    return 1;
}

// The shared steps: faction, index, kind, difficulty, slot and start tile.
// Takes ownership of player; the player's index, or -1 (player deleted,
// logged).
int32_t InstallSpecialPlayer(CWorld& world, CAISkeleton* player, const CFactionConfig* definition,
                                    int32_t kind)
{
    CFaction* faction = CreateFactionFromConfig(definition);
    if (faction == nullptr) {
        // No list knows the player yet, so a plain delete is enough here.
        delete player;
        EchoDebugMessage("CreatePlayer: out of memory allocating faction");
        return -1;
    }
    player->Initialize();
    player->SetFaction(faction, 1);
    // Gives up the reference that came from creating the faction, so the pointer is not to be used
    // past this line.
    faction->Release();
    player->SetPlayerIndex(world.PlayerCount);
    // A negative kind means that the player keeps the one it already has.
    if (kind >= 0) {
        player->SetControllerKind(kind);
    }
    player->SetDifficultyLevel(GetAIDifficultyInternalNameByIndex(world.GetDifficultyIndex()));
    player->SetStartTile(-1, -1);
    return world.AddPlayer(player);
}
} // namespace

void CWorld::CreateWildCreatures()
{
    CTimeBlock timer("CWorld::CreateWildCreatures: ");
    if (PrepareSpecialPlayerSlot(*this) == 0) {
        return;
    }
    CAICreature* player = new (std::nothrow) CAICreature();
    if (player == nullptr) {
        EchoDebugMessage("CreatePlayer: out of memory allocating player");
        return;
    }
    player->SetName(GetFactionsText("WildCreatures"));
    // A failed lookup does not end the creation here, as it does for the wildlands player: the
    // null is passed on to the install step.
    CFactionConfig* definition = FindFactionByName("WildCreatures");
    const int32_t index = InstallSpecialPlayer(*this, player, definition, CPlayer::CONTROLLER_WILD_CREATURES);
    if (definition != nullptr) {
        definition->Release();
    }
    // A failed installation leaves the stored index as it was.
    if (index >= 0) {
        WildCreaturesPlayerIndex = index;
    }
}

void CWorld::CreateWildlandsPlayer()
{
    CTimeBlock timer("CWorld::CreateWildlandsPlayer: ");
    CFactionConfig* definition = FindFactionByName("WildlandsPlayer");
    if (definition == nullptr) {
        return;
    }
    // The definition is already held at this point, so this exit and the next must release it.
    if (PrepareSpecialPlayerSlot(*this) == 0) {
        definition->Release();
        return;
    }
    CAICreature* player = new (std::nothrow) CAICreature();
    if (player == nullptr) {
        EchoDebugMessage("CreatePlayer: out of memory allocating player");
        definition->Release();
        return;
    }
    player->SetName(definition->GetInternalName());
    const int32_t index = InstallSpecialPlayer(*this, player, definition, CPlayer::CONTROLLER_WILDLANDS);
    definition->Release();
    if (index >= 0) {
        WildlandsPlayerIndex = index;
    }
}

void CWorld::CreateChampNPCPlayers()
{
    CTimeBlock timer("CWorld::CreateChampNPCPlayers: ");
    const char* const factionNames[] = {"ChampNPCPlayer_Kingdom", "ChampNPCPlayer_Empire"};
    CFactionConfig* definitions[2] = {FindFactionByName(factionNames[0]), FindFactionByName(factionNames[1])};
    for (CFactionConfig* definition : definitions) {
        if (definition == nullptr) {
            continue;
        }
        // From here on a failure leaves the loop with break, not return, so that the release loop
        // below still runs for both definitions. A missing definition skips only its own player.
        if (PrepareSpecialPlayerSlot(*this) == 0) {
            break;
        }
        CAIChampNPC* player = new (std::nothrow) CAIChampNPC();
        if (player == nullptr) {
            EchoDebugMessage("CreatePlayer: out of memory allocating player");
            break;
        }
        player->SetName(GetFactionsText("NPCs"));
        // The class has set the kind already.
        if (InstallSpecialPlayer(*this, player, definition, -1) < 0) {
            break;
        }
    }
    for (CFactionConfig* definition : definitions) {
        if (definition != nullptr) {
            definition->Release();
        }
    }
}
