/*
 * Carries out the death of one player and tells the game about it. CWorld::KillPlayer marks the
 * player dead first, then takes its units off the map, destroys some improvements, razes its
 * remaining cities and purges what was destroyed. Only after that, and only for a rival's death in
 * a running game, does it build the report, the message box and the sound.
 * ChoosePlayerKilledMessageKey picks the message text, while the helpers at the top supply names
 * and a picture, falling back to a default when a definition is absent.
 */
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Data/DataDefObject.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Game/ReportItem.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/World/IGameContext.h"
#include "game/World/GameText.h"
#include "game/World/ShellShutdown.h"
#include "game/processes/UIRefillFactionPowerWndProcess.h"

#include <new>
#include <string>
#include <vector>

namespace
{
constexpr int32_t REPORT_CATEGORY_PLAYER_KILLED = 4;
constexpr const char* REPORT_PICTURE_PLAYER_KILLED = "Event_PlayerDied.png";
constexpr const char* MINOR_FACTION_PICTURE = "Gfx\\Medallions\\Fort.png";
constexpr const char* CUE_LOCAL_KILLER = "Cue_YouDefeatedAPlayer_1";
// The data's cue name ends in a blank that no sound entry carries: it is
// trimmed so the cue is found.
constexpr const char* CUE_OTHER_KILLER = "Cue_AnotherPlayerKilled_1";

// The faction's display name, "" without a faction configuration.
std::string FactionDisplayName(const CPlayer* player)
{
    std::string name;
    if (player == nullptr) {
        return name;
    }
    // GetFactionConfig hands out a reference that must be released here. The name is copied into
    // the string before that, so it doesn't depend on the configuration staying alive.
    if (CFactionConfig* config = player->GetFactionConfig()) {
        name = config->GetDisplayName();
        config->Release();
    }
    return name;
}

std::string FactionShortName(const CPlayer* player)
{
    return player != nullptr ? player->GetFactionShortName() : std::string();
}

// The sovereign's name, else the faction's display name.
std::string SovereignName(const CPlayer* player)
{
    // An unnamed sovereign counts the same as none: both leave the name empty, and the return then
    // takes the faction's display name.
    std::string name;
    if (player == nullptr) {
        return name;
    }
    if (CBasicGameObject* sovereign = player->GetSovereign()) {
        name = sovereign->GetName();
        sovereign->Release();
    }
    return name.empty() ? FactionDisplayName(player) : name;
}

bool IsMajorFactionConfig(const CPlayer& player)
{
    // A player without a faction configuration counts as minor, so DefeatPicture gives it the fort
    // medallion.
    CFactionConfig* config = player.GetFactionConfig();
    const bool major = config != nullptr && config->IsMajorFaction();
    if (config != nullptr) {
        config->Release();
    }
    return major;
}

// The killed faction's logo for a major faction, else the fort medallion.
std::string DefeatPicture(const CPlayer& player)
{
    std::string picture = MINOR_FACTION_PICTURE;
    if (!IsMajorFactionConfig(player)) {
        return picture;
    }
    if (CLogoType* logo = player.GetLogoType()) {
        // A logo with an empty internal name would give an empty picture path, so the medallion
        // set above is kept in that case.
        if (logo->GetInternalName()[0] != '\0') {
            picture = logo->GetInternalName();
        }
        logo->Release();
    }
    return picture;
}
}

const char* CWorld::ChoosePlayerKilledMessageKey(const CPlayer& killed) const
{
    // An index of -1 means nobody did the killing. That case and an index with no player behind it
    // both read as a resignation.
    const int32_t killerIndex = killed.GetKillerIndex();
    const CPlayer* killer = killerIndex != -1 ? GetPlayer(killerIndex) : nullptr;
    if (killer == nullptr) {
        return "Msg_PlayerResigned";
    }
    // Tested before the relation level, so a local killer gets its own text even for a faction it
    // has relation level 0 with.
    if (killerIndex == LocalPlayerIndex) {
        return "Msg_PlayerDefeated_ByLocalPlayer";
    }
    const CPlayer* local = GetLocalPlayer();
    // Relation level 0 is treated as never having met. Without a local player the test is skipped
    // and the "known" text is used.
    if (local != nullptr && int32_t(local->GetRelationLevelWith(killed.GetPlayerIndex())) == 0) {
        return "Msg_PlayerDefeated_UnknownToLocalPlayer";
    }
    return "Msg_PlayerDefeated_KnownToLocalPlayer";
}

// Returns 0 only for an index outside the player list. An empty slot or a player already dead
// gives 1 with nothing done, so killing the same player twice is harmless.
int32_t CWorld::KillPlayer(int32_t playerIndex, CCity* capturedCity, int32_t showMessage)
{
    EchoDebugMessage("Killing Player %ld", long(playerIndex));
    if (playerIndex < 0 || playerIndex >= int32_t(Players.size())) {
        return 0;
    }
    CPlayer* player = Players[size_t(playerIndex)];
    if (player == nullptr || player->IsDead() != 0) {
        return 1;
    }
    IGamePresentation& presentation = GetGamePresentation();
    const bool local = playerIndex == LocalPlayerIndex;
    if (local) {
        SetSelectedObject(nullptr);
    }
    // Set before units and cities are touched: a nested KillPlayer for the same player, started by
    // any step below, ends at the IsDead check above.
    player->SetDead(1);
    player->SetDeathTurn(TurnNumber);

    // No unit outlives its owner: each leaves the map, its army with it.
    player->ForEachUnit([this](CUnit* unit) {
        if (CSectorMapper* mapper = unit->GetSectorMapper()) {
            mapper->RemoveObject(unit);
        }
        DestroyGroupMembers(unit);
    });
    player->ResetTurnOrders();

    player->ForEachImprovement([](CImprovement* improvement) {
        // Only city-owned improvements that cannot be upgraded are destroyed here; the player's
        // other improvements are passed over by this step.
        if (!improvement->IsDestroyed() && improvement->IsCityOwnedAndUnupgradable()) {
            improvement->SetDestroyed(true, true);
        }
    });

    player->PostPlayerKilled();
    presentation.OnPlayerKilled(playerIndex);
    if (GetGameContext().IsMultiplayer()) {
        presentation.OnPlayerLeftGame(playerIndex);
    }
    // The faction power panel lists the living: refilled on the game thread.
    StartRefillFactionPowerWndProcess();

    // The captured city stays with its captor; the others are razed once
    // the list's lock is left, as razing takes the city off the list.
    std::vector<CCity*> razed;
    {
        // The lock covers only the collecting. With no captured city the pointer is null, so every
        // city of this player is gathered.
        CRecursiveLockGuard hold(CityLock);
        for (CCity* city : Cities) {
            if (city != nullptr && city != capturedCity && city->GetOwnerPlayerId() == playerIndex) {
                // Keeps the city alive between leaving the lock and the Release that follows its
                // razing, even if razing drops the list's own hold on it.
                city->AddRef();
                razed.push_back(city);
            }
        }
    }
    for (CCity* city : razed) {
        city->Raze();
        city->Release();
    }
    // What the death destroyed leaves the dead player's lists now rather
    // than at the turn's purge: nothing of it acts again, and its last
    // economy step below would otherwise meet every unit as one that was
    // destroyed but never taken off.
    player->PurgeDestroyedObjects();

    // The death itself is complete here. While the world is being cleared, no game is loaded or
    // the shell is closing, and for the local player, wild creatures and the champion NPC player,
    // the refresh, the last economy step, the report, the message and the music change are all
    // skipped.
    if (IsClearing != 0 || NoGameLoaded != 0 || IsShellShuttingDown() || local ||
        IsWildCreaturesPlayer(playerIndex) != 0 || IsChampNPCPlayer(playerIndex) != 0) {
        return 1;
    }
    presentation.RequestMainScreenRefresh();
    player->DoEndOfTurnResources();

    const std::string killedName = FactionDisplayName(player);
    // If the allocation fails, only the report is lost; the message and music below still follow.
    // The reference taken here is given back once the report has been shown.
    if (auto* report = new (std::nothrow) CReportItem()) {
        report->AddRef();
        report->SetText(FormatCheckedText("player destroyed report", GetGameText("ReportItem", "PlayerDestroyed"),
                                          "%s was destroyed.", {SFormatArg::Text(killedName.c_str())}));
        report->SetMedallionImage(REPORT_PICTURE_PLAYER_KILLED);
        report->SetIconImage(DefeatPicture(*player));
        report->SetCategory(REPORT_CATEGORY_PLAYER_KILLED);
        presentation.ShowReportItem(report, 1);
        report->Release();
    }

    // A showMessage of 0 silences the box and its sound, but the report above has already been
    // posted.
    if (showMessage != 0) {
        const CPlayer* localPlayer = GetLocalPlayer();
        const int32_t killerIndex = player->GetKillerIndex();
        const CPlayer* killer = killerIndex != -1 ? GetPlayer(killerIndex) : nullptr;
        CFlavorText_GenericTagReplacer tags;
        // Each missing party costs only its own tags and a debug line. The message is still shown.
        if (localPlayer != nullptr) {
            tags.SetTagText("[FactionName]", FactionDisplayName(localPlayer).c_str());
            tags.SetTagText("[FactionShortName]", FactionShortName(localPlayer).c_str());
            tags.SetTagText("[SovereignName]", SovereignName(localPlayer).c_str());
        } else {
            EchoDebugMessage("Player Killed Msg: Local Player is not valid - some text tags may not get parsed.");
        }
        tags.SetTagText("[KilledFactionName]", killedName.c_str());
        tags.SetTagText("[KilledFactionShortName]", FactionShortName(player).c_str());
        tags.SetTagText("[KilledSovereignName]", SovereignName(player).c_str());
        if (killer != nullptr) {
            tags.SetTagText("[OtherFactionName]", FactionDisplayName(killer).c_str());
            tags.SetTagText("[OtherFactionShortName]", FactionShortName(killer).c_str());
            tags.SetTagText("[OtherSovereignName]", SovereignName(killer).c_str());
        } else {
            EchoDebugMessage("Player Killed Msg: 'Player who did the killing' is not valid - some text tags may "
                             "not get parsed.");
        }
        // A captured city gives the more exact place to point at; otherwise the direction leads to
        // the dead player. A null result leaves the direction tag unset.
        const char* direction = capturedCity != nullptr ? GetDirectionTextToCity(localPlayer, capturedCity)
                                                        : GetDirectionTextToPlayer(localPlayer, player);
        if (direction != nullptr) {
            tags.SetTagText("[KilledFactionDirectionNSEW]", direction);
        }
        // Stays empty without a flavor text manager, and the box then opens with its title and
        // picture only.
        std::string text;
        if (CFlavorTextManager* flavour = GetFlavorTextManager()) {
            flavour->GetFlavorText(ChoosePlayerKilledMessageKey(*player), text, const_cast<CPlayer*>(localPlayer),
                                   player, nullptr, &tags);
        }
        const std::string picture = DefeatPicture(*player);
        presentation.ShowMessageBox(GetGameText("General", "PlayerKilled"), text.c_str(), picture.c_str(), 0);
        // The test against -1 keeps a death without a killer from matching a local index that is
        // itself -1.
        presentation.PlaySound(killerIndex != -1 && killerIndex == LocalPlayerIndex ? CUE_LOCAL_KILLER
                                                                                    : CUE_OTHER_KILLER,
                               1, 1);
    }
    // One rival fewer can end a war: the music follows the new situation.
    ChooseMapMusicTheme();
    return 1;
}
