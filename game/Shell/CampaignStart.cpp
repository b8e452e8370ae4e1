/*
 * Fills the shell's game context, map settings and game settings for a campaign scenario, and
 * later hands a new world what the previous scenario carried over. BeginCampaignProcess must run
 * before the world is created, since it only writes settings. ApplyCampaignProgression needs the
 * finished world with its local player, and uses up the progression archive held by the context.
 */
#include "game/Shell/CampaignStart.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/NameGenerator.h"
#include "game/Map/MapSettings.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Shell/PlayerSettings.h"
#include "game/Triggers/CampaignDef.h"
#include "game/Triggers/CampaignDefList.h"
#include "game/World/World.h"

#include <string>

namespace
{
// The human player takes the scenario's faction and sovereign; the computer
// players are the scenario's, copied so the start tiles the world stores do
// not change the definitions.
void ApplyScenarioPlayers(const CCampaignDef& campaign, CGameSettings& settings)
{
    settings.SetLocalPlayerFactionName(campaign.GetPlayerFaction().c_str());
    SmartPtr<CPlayerSettings> human;
    human.Attach(settings.GetLocalPlayerSettings());
    if (human) {
        human->SetSovereign(campaign.GetPlayerSovereign().c_str());
    }
    // Cleared first, so starting again does not pile players up: a scenario with three computer
    // players leaves three after a second start, not six.
    settings.ClearComputerPlayers();
    for (int32_t i = 0; i < campaign.GetPlayerSettingsCount(); ++i) {
        SmartPtr<CPlayerSettings> listed;
        listed.Attach(campaign.GetPlayerSettings(i));
        SmartPtr<CPlayerSettings> copy(new CPlayerSettings(listed->GetSovereign().c_str(),
                                                           listed->GetFaction().c_str(),
                                                           listed->GetDifficulty().c_str(), listed->GetTeam()));
        // The constructor takes no player ID, so it is carried over separately; without this line
        // the copy would not have the scenario's number.
        copy->SetPlayerID(listed->GetPlayerID());
        settings.AddComputerPlayerSettings(copy.Get());
    }
}
} // namespace

int BeginCampaignProcess(const char* campaignName, int startNow)
{
    CGameContext& context = GetShellGameContext();
    context.SetGameType(IGameContext::GAME_CAMPAIGN);
    // Comes before everything that is set below. The failure returns further down undo nothing:
    // the context is then already reset and of the campaign type.
    context.Reset(0, 0);
    // A scenario's rules and the next one asked for are the new scenario's.
    context.ClearCampaignState();
    SmartPtr<CCampaignDef> campaign;
    campaign.Attach(FindCampaignDef(campaignName));
    if (!campaign) {
        EchoDebugMessage("ERROR: Couldn't start campaign named %s - Campaign def not found.",
                         campaignName != nullptr ? campaignName : "");
        return 0;
    }
    if (platform::EqualsNoCase(campaign->GetInternalName(), CCampaignDef::TUTORIAL_SCENARIO)) {
        context.SetTutorialFlag(true);
    }
    // The campaign definitions are loaded with the core definitions.
    CMapSettings* mapSettings = context.GetMapSettings();
    CGameSettings* gameSettings = context.GetGameSettings();
    if (mapSettings == nullptr || gameSettings == nullptr) {
        EchoDebugMessage("ERROR: BeginCampaignProcess - Error getting Map Settings");
        return 0;
    }
    // Set here even when CBeginCampaignProcess set it on its first update, because the context has
    // been reset and its campaign state cleared since.
    context.SetCampaign(campaign.Get());
    // With its flag set: the world takes the scenario map's own start set-up.
    mapSettings->SetMapFile(campaign->GetMap().c_str(), 1);
    if (!campaign->GetStartingMusicTheme().empty()) {
        if (CWorld* world = GetWorld()) {
            world->SetMusicTheme(campaign->GetStartingMusicTheme().c_str(), 0);
        }
    }
    // Stays empty without a name generator, and is then set as the world's name all the same.
    std::string worldName;
    if (const CNameGenerator* generator = GetNameGenerator()) {
        generator->GenerateName("WorldNameRuleset", worldName);
    }
    mapSettings->SetWorldName(worldName);
    mapSettings->SetSeedFromTime();
    ApplyScenarioPlayers(*campaign, *gameSettings);
    // Last, so that world creation is asked for only once the map, seed and players are in place.
    if (startNow != 0) {
        IGameStartScreens& screens = GetGameStartScreens();
        screens.QueuePopup(POPUP_GAME_START);
        screens.StartCreateWorldProcess();
    }
    return 1;
}

int ApplyCampaignProgression(CWorld& world)
{
    CGameContext& context = GetShellGameContext();
    const CCampaignDef* campaign = context.GetCampaign();
    CSaveArchive* progression = context.GetCampaignProgression();
    if (!context.IsCampaign() || campaign == nullptr || progression == nullptr) {
        return 0;
    }
    // Tested before the local player, so a starting scenario drops the archive even when the world
    // has no local player yet.
    if (campaign->GetIsStartingCampaignScenario() != 0) {
        // A starting scenario begins afresh.
        context.ClearCampaignProgression();
        return 0;
    }
    if (world.GetLocalPlayer() == nullptr) {
        return 0;
    }
    progression->ResetForLoad();
    const int loaded = world.LoadCampaignProgression(progression);
    // After the load, since progression is a plain pointer to the archive the context holds. It is
    // dropped whatever the load returned, so a failed read is not tried again.
    context.ClearCampaignProgression();
    return loaded;
}
