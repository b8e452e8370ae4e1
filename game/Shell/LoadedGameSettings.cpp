/*
 * Rebuilds the settings needed for a restart from the players of a loaded world.
 * MakeGameSettingsFromWorld walks the player slots and fills a new settings object;
 * AdoptLoadedGameSettings hands that object and the world's map settings to the shell's game
 * context.
 */
#include "game/Shell/LoadedGameSettings.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/FactionConfig.h"
#include "game/Map/MapSettings.h"
#include "game/Player/Player.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/PlayerSettings.h"
#include "game/World/World.h"

#include <string>

namespace
{
std::string FactionNameOf(const CPlayer& player)
{
    SmartPtr<CDataDefObject> faction;
    // GetFaction's reference is taken over and dropped on return, so the name is copied into a
    // string first. A player without a faction gives an empty name.
    faction.Attach(player.GetFaction());
    return faction ? std::string(faction->GetInternalName()) : std::string();
}
} // namespace

CGameSettings* MakeGameSettingsFromWorld(const CWorld& world, const CGameSettings* previous)
{
    auto* settings = new CGameSettings();
    // This is the one reference the caller receives and must release.
    settings->AddRef();
    if (previous != nullptr) {
        settings->SetTurnTimer(previous->GetTurnTimer(), previous->IsTurnTimerOn());
        settings->SetTurnLimit(previous->GetTurnLimit());
    }
    bool humanFound = false;
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        const CPlayer* player = world.GetPlayer(index);
        if (player == nullptr) {
            continue;
        }
        const std::string faction = FactionNameOf(*player);
        const std::string& sovereign = player->GetSovereignTypeName();
        // Only the first human fills the local player's settings. A further human matches neither
        // branch and is left out, as is a player of any other controller kind.
        if (player->GetControllerKind() == CPlayer::CONTROLLER_HUMAN && !humanFound) {
            humanFound = true;
            settings->SetLocalPlayerFactionName(faction.c_str());
            SmartPtr<CPlayerSettings> local;
            local.Attach(settings->GetLocalPlayerSettings());
            if (local) {
                local->SetSovereign(sovereign.c_str());
            }
        } else if (player->GetControllerKind() == CPlayer::CONTROLLER_AI) {
            const char* difficulty = player->GetDifficultyName();
            settings->AddComputerPlayer(faction.c_str(), sovereign.c_str(), difficulty != nullptr ? difficulty : "",
                                        0);
        }
    }
    // Without a human no slot has filled the local settings, so they are taken out rather than
    // left with their initial values.
    if (!humanFound) {
        settings->RemoveLocalPlayerSettings();
    }
    return settings;
}

void AdoptLoadedGameSettings(const CWorld& world)
{
    if (world.MapSettings != nullptr) {
        GetShellGameContext().SetMapSettings(world.MapSettings);
    }
    SmartPtr<CGameSettings> settings;
    // The context's present settings are read for the timer and turn limit before SetGameSettings
    // replaces them; swapping these steps would lose both values.
    settings.Attach(MakeGameSettingsFromWorld(world, GetShellGameContext().GetGameSettings()));
    GetShellGameContext().SetGameSettings(settings.Get());
}
