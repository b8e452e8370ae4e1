#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/PlayerSettings.h"
#include "game/World/IGameContext.h"
#include "game/World/IWorldStartServices.h"
#include "game/World/WorldTutorialStartTile.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/MultiplayerPlayerFunctors.h"
#include "game/multiplayer/PlayerMPData.h"
#include <algorithm>
#include <string>

#include <iterator>
#include <map>
#include <vector>

namespace
{
constexpr float STARTING_MATERIALS = 5.0f;
constexpr float STARTING_MANA = 40.0f;
// A computer sovereign handed to CreatePlayer (a CAIOpponent).
constexpr int32_t COMPUTER_SOVEREIGN_KIND = 6;
constexpr int32_t HUMAN_KIND = 0;
// The human player is always on team 1.
constexpr int32_t HUMAN_TEAM = 1;
constexpr int32_t RELATION_LEVEL_TEAM = 11;

float GetStartingMoney()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->PlayerStartingMoney : SOrvaneRuleValues().PlayerStartingMoney;
}

// No sovereign chosen: the faction's own leads (null asks CreatePlayer for it).
const char* SovereignOrDefault(const CPlayerSettings& settings)
{
    return settings.GetSovereign().empty() ? nullptr : settings.GetSovereign().c_str();
}

// The settings' faction, or a backup the sovereign may lead written into the
// settings. False when no faction can be found.
bool ResolveComputerFaction(CPlayerSettings& settings)
{
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName(settings.GetFaction().c_str()));
    if (faction) {
        return true;
    }
    DebugMessage("WARNING: InitializeGame: AI sovereign %s has an invalid faction-to-lead, picking a backup",
                 settings.GetSovereign().c_str());
    faction.Attach(ChooseFactionForSovereign(settings.GetSovereign().c_str()));
    if (!faction) {
        DebugMessage("WARNING: InitializeGame: failed to find a backup, can't create AI sovereign");
        return false;
    }
    settings.SetFaction(faction->GetInternalName());
    return true;
}

// The map editor's test game: a computer sovereign for every sovereign type
// of the definitions whose faction to lead exists.
void CreateEditorTestSovereigns(CWorld& world, const std::vector<CResourceQuantity>& resources)
{
    std::vector<CUnitType*> types;
    CollectSovereignUnitTypes(types, 0, 1, nullptr);
    for (CUnitType* type : types) {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(FindFactionByName(type->GetFactionToLead().c_str()));
        if (faction && type->IsUserDesigned() == 0) {
            world.CreatePlayer(faction->GetInternalName(), type->GetInternalName(), 0, &resources,
                               COMPUTER_SOVEREIGN_KIND, "", -1, -1);
        }
        type->Release();
    }
}
// One human player of an online game as its record tells it.
struct SNetworkedHuman
{
    uint32_t serviceId = 0;
    bool host = false;
    bool local = false;
    std::string faction;
    std::string sovereign;
};

class CNetworkedHumanCollector : public IMultiplayerPlayerDataFunctorHelper
{
public:
    void OnAIPlayerData(CAIPlayerData*) override {}
    void OnPlayerData(CPlayerMPData* record) override
    {
        if (record == nullptr || (!record->IsLocal() && !record->IsConnected())) {
            return;
        }
        SNetworkedHuman human;
        human.serviceId = record->GetServicePlayerID();
        human.host = record->IsHost();
        human.local = record->IsLocal();
        human.faction = record->GetFactionName();
        human.sovereign = record->GetSovereignName();
        humans.push_back(human);
    }

    std::vector<SNetworkedHuman> humans;
};

// The human players of a networked game, one per player of the online game,
// made in the same order on every machine (the host first, then by service
// id) so that every machine's world gives each the same index. Each record
// takes its index before its player is made: the world's binding
// (CreatePlayerObject) finds the record by it.
void CreateNetworkedHumanPlayers(CWorld& world, const std::vector<CResourceQuantity>& resources)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        DebugMessage("WARNING: InitializeGame: a networked game without a multiplayer client has no human players");
        return;
    }
    CNetworkedHumanCollector collector;
    client->ForEachPlayer(&collector);
    std::sort(collector.humans.begin(), collector.humans.end(), [](const SNetworkedHuman& a, const SNetworkedHuman& b) {
        return a.host != b.host ? a.host : a.serviceId < b.serviceId;
    });
    for (const SNetworkedHuman& human : collector.humans) {
        const int32_t foretold = world.PlayerCount;
        client->SetPlayerIndex(human.serviceId, foretold);
        CPlayer* player = world.CreatePlayer(human.faction.c_str(), human.sovereign.c_str(), human.local ? 1 : 0,
                                             &resources, HUMAN_KIND, "", -1, -1);
        if (player == nullptr) {
            DebugMessage("WARNING: InitializeGame: the human player %lu (%s, %s) could not be created",
                         static_cast<unsigned long>(human.serviceId), human.faction.c_str(), human.sovereign.c_str());
            continue;
        }
        const int32_t index = world.GetPlayerIndex(player);
        if (index != foretold) {
            // Another slot than the one foretold: bind by the real one.
            client->SetPlayerIndex(human.serviceId, index);
            client->BindPlayer(player);
        }
    }
}
} // namespace

void CWorld::InitializeGame(CGameSettings* settings)
{
    if (IsGameRunning != 0 || GetGameEventCenter() == nullptr || settings == nullptr) {
        return;
    }
    settings->SetResourceQuantity("Gold", GetStartingMoney(), 0, 0.0f);
    settings->SetResourceQuantity("Materials", STARTING_MATERIALS, 0, 0.0f);
    settings->SetResourceQuantity("Mana", STARTING_MANA, 0, 0.0f);
    const std::vector<CResourceQuantity> resources = settings->GetStartingResources();

    const int32_t gameType = GetGameContext().GetGameType();
    if (gameType == IGameContext::GAME_NETWORKED) {
        // The players of the game come from the online game's records.
        CreateNetworkedHumanPlayers(*this, resources);
        CreateWildCreatures();
        CreateWildlandsPlayer();
        CreateChampNPCPlayers();
        CreateMinorFactionPlayers(&resources);
    } else if (gameType == IGameContext::GAME_EDITOR) {
        CreateEditorTestSovereigns(*this, resources);
    } else {
        SmartPtr<CPlayerSettings> local;
        local.Attach(settings->GetLocalPlayerSettings());
        if (local) {
            CPlayer* player = CreatePlayer(local->GetFaction().c_str(), SovereignOrDefault(*local), 1, &resources,
                                           HUMAN_KIND, "", local->GetStartTileX(), local->GetStartTileY());
            LocalPlayerIndex = player != nullptr ? GetPlayerIndex(player) : -1;
            if (player != nullptr && GetGameContext().IsTutorialCampaign()) {
                PlaceTutorialStartTileModifiers(*this, *player);
            }
        }
        std::multimap<int32_t, int32_t> teams;
        teams.emplace(HUMAN_TEAM, LocalPlayerIndex);
        // The count is read again after each player: a player's creation may
        // change the list.
        for (int32_t i = 0; i < settings->GetComputerPlayerCount(); ++i) {
            SmartPtr<CPlayerSettings> computer;
            computer.Attach(settings->GetComputerPlayerSettings(i));
            if (!computer) {
                DebugMessage("WARNING: InitializeGame cannot create AI player %d due to having no settings data",
                             int(i));
                continue;
            }
            if (!ResolveComputerFaction(*computer)) {
                continue;
            }
            CPlayer* player = CreatePlayer(computer->GetFaction().c_str(), SovereignOrDefault(*computer), 0,
                                           &resources, COMPUTER_SOVEREIGN_KIND, computer->GetDifficulty().c_str(),
                                           computer->GetStartTileX(), computer->GetStartTileY());
            if (player != nullptr && computer->GetTeam() != 0) {
                teams.emplace(computer->GetTeam(), GetPlayerIndex(player));
            }
        }
        CreateMinorFactionPlayers(&resources);
        CreateWildCreatures();
        CreateWildlandsPlayer();
        CreateChampNPCPlayers();
        // Team mates stand at relation level 11 towards each other, both ways.
        for (auto first = teams.begin(); first != teams.end(); ++first) {
            for (auto second = std::next(first); second != teams.end() && second->first == first->first; ++second) {
                CPlayer* a = GetPlayer(first->second);
                CPlayer* b = GetPlayer(second->second);
                if (a != nullptr && b != nullptr && a != b) {
                    a->SetRelationLevel(second->second, RELATION_LEVEL_TEAM);
                    b->SetRelationLevel(first->second, RELATION_LEVEL_TEAM);
                }
            }
        }
    }

    GetWorldStartServices().AdvanceLoadingProgress();
    RefreshReservedTiles(true);
    IsGameRunning = 1;
    // The players' set-up for play: the first turn of the new game, unless
    // this machine is a client of a networked game (the host runs it), or the
    // map editor's test game, which the editor prepares.
    const IGameContext& context = GetGameContext();
    if (gameType != IGameContext::GAME_EDITOR && (!context.IsMultiplayer() || context.IsHost())) {
        OnTurnZero();
    }
    GetWorldStartServices().AdvanceLoadingProgress();
    // What the local player sees of the whole map, now that its objects and
    // players stand.
    if (CSectorMapper* mapper = GetWorldSectorMapper()) {
        mapper->RefreshHiddenInSectorRect(0, 0, mapper->GetSectorsAcross() - 1, mapper->GetSectorsDown() - 1,
                                          LocalPlayerIndex);
    }
}
