#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/IGameContext.h"
#include "game/World/IGameEndShell.h"

#include <vector>

namespace
{
constexpr int32_t RELATION_PERMANENT_WAR = 1;
constexpr int32_t RELATION_NEUTRAL = 6;
constexpr int32_t CAMPAIGN_START_POPUP = 59;

void SetBothWays(CPlayer& first, CPlayer& second, int32_t level)
{
    first.SetRelationLevel(second.GetPlayerIndex(), level);
    second.SetRelationLevel(first.GetPlayerIndex(), level);
}

bool IsSameAllegiance(const CPlayer& player, const CPlayer& other)
{
    return player.GetAllegiance() != -1 && player.GetAllegiance() == other.GetAllegiance();
}

// The relations every game starts with: the wild creatures and the
// wildlands at war with everyone but the champion NPCs, who are neutral to
// their own kind and to those they may recruit from, and at war otherwise.
void SetStartingRelations(CWorld& world)
{
    CPlayer* wild = world.GetWildCreaturesPlayer();
    CPlayer* wildlands = world.GetWildlandsPlayer();
    if (wild != nullptr) {
        wild->RebuildUnitOrderLists();
        for (CPlayer* other : world.Players) {
            if (other != nullptr && other != wild && other->IsChampNPCFaction() == 0 && other != wildlands) {
                SetBothWays(*wild, *other, RELATION_PERMANENT_WAR);
            }
        }
    }
    if (wildlands != nullptr) {
        for (CPlayer* other : world.Players) {
            if (other != nullptr && other != wildlands && other->IsChampNPCFaction() == 0) {
                SetBothWays(*wildlands, *other, RELATION_PERMANENT_WAR);
            }
        }
    }
    for (CPlayer* champNPC : world.Players) {
        if (champNPC == nullptr || champNPC->IsChampNPCFaction() == 0) {
            continue;
        }
        champNPC->RebuildUnitOrderLists();
        for (CPlayer* other : world.Players) {
            if (other == nullptr || other == champNPC) {
                continue;
            }
            const bool friendly = other == wild || other->IsChampNPCFaction() != 0 ||
                                  IsSameAllegiance(*champNPC, *other) ||
                                  other->GetAbilityValue("A_RecruitAnyAllegiance") != 0.0f;
            SetBothWays(*champNPC, *other, friendly ? RELATION_NEUTRAL : RELATION_PERMANENT_WAR);
        }
    }
}
}

void CWorld::OnTurnZero()
{
    const int32_t gameType = GetGameContext().GetGameType();
    IGameEndShell& shell = GetGameEndShell();

    PlaceMapStartObjects(gameType != IGameContext::GAME_CAMPAIGN && gameType != IGameContext::GAME_NETWORKED);
    RebuildTerritoryOwnership();
    UpdateRegisteredUnitSight();
    if (gameType != IGameContext::GAME_EDITOR) {
        for (CPlayer* player : Players) {
            if (player != nullptr) {
                // A player's own first-turn steps run in its first turn
                // (the computer players' OnFirstTurn); here only its spouse.
                GiveTurnZeroSpouse(*player);
            }
        }
    }

    shell.AdvanceLoadingScreen(1);
    // Taken out under the lock and run without it: the message pump
    // between huts may reach code that takes the lock again.
    // A hut's turn-zero set-up is its first guardians.
    std::vector<SmartPtr<CGoodieHut>> huts;
    {
        CRecursiveLockGuard hold(&GoodieHutLock);
        for (CGoodieHut* hut : GoodieHuts) {
            huts.emplace_back(hut);
        }
    }
    for (const SmartPtr<CGoodieHut>& hut : huts) {
        if (hut && !hut->IsDestroyed()) {
            hut->SpawnGuardians();
        }
        shell.PumpMessages();
    }
    shell.AdvanceLoadingScreen(1);

    RunQuestLocationsTurnZero();
    // The wildlands areas take in what the map start placed on their tiles
    // and claim their land.
    RecollectWildlandsObjects();
    ApplyWildlandsTerritory(0);
    SetStartingRelations(*this);
    // Each player's build list follows from its starting technologies,
    // unlocks and faction, all in place by now; learning a technology only
    // adds that technology's improvements, so the list is built whole here,
    // as a loaded game rebuilds it.
    for (CPlayer* player : Players) {
        if (player != nullptr) {
            player->RebuildAvailableImprovements();
        }
    }

    if (gameType == IGameContext::GAME_CAMPAIGN) {
        if (shell.HasCampaignDefinition()) {
            const char* intro = shell.GetCampaignText("IntroMovie");
            if (intro != nullptr && intro[0] != '\0') {
                shell.PlayFullScreenMovie(intro);
            }
        }
        shell.QueuePopup(CAMPAIGN_START_POPUP);
    }

    RequestOccupancyRefresh(1);
    shell.RefreshMainGameWindowForTurn();
    HasGameStarted = 1;
    // The map's restrictions take hold and its start-of-game triggers fire
    // once the first turn's set-up is done.
    if (CTriggerManager* triggers = GetTriggerManager()) {
        triggers->OnGameStarted();
    }
}
