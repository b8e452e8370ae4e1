/*
 * Carries changes in a player's turn, life, power and relations to the main, diplomacy and kingdom
 * report windows. The event handlers wrap their work in a lambda that holds at most the player
 * index, and RunSidePanelWork runs it at once or hands it to the game thread. Windows and world
 * are looked up inside the lambda, so a window missing at that moment is simply skipped.
 */
#include "game/Shell/ShellPresentation.h"

#include "engine/Core/ThreadChecks.h"
#include "game/Player/Player.h"
#include "game/Screens/DiplomacyWnd.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomReportSubWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/World/World.h"

#include <functional>
#include <utility>

namespace
{
// The panels live on the game thread; a computer player's turn thread
// hands its change over.
void RunSidePanelWork(std::function<void()> work)
{
    // With no game thread known, or when already on it, the work runs before this returns.
    if (HasGameThread() && !IsGameThread()) {
        RunOnGameThread(std::move(work));
        return;
    }
    work();
}
} // namespace

void CShellPresentation::OnPlayerTurnStateChanged(int32_t playerIndex)
{
    RunSidePanelWork([playerIndex] {
        CMainGameWnd* window = GetMainGameWnd();
        const CWorld* world = GetWorld();
        const CPlayer* player = world != nullptr ? world->GetPlayer(playerIndex) : nullptr;
        if (window != nullptr && player != nullptr) {
            // The turn state is read when the work runs, so a handed-over call shows the state of
            // that moment.
            window->SetPlayerStatus(playerIndex, player->IsTurnEnded() != 0 ? 1 : 0);
        }
    });
}

void CShellPresentation::OnPlayerTurnRequested(int32_t playerIndex)
{
    RunSidePanelWork([playerIndex] {
        if (CMainGameWnd* window = GetMainGameWnd()) {
            // Sets the ended-turn status directly, without asking the player's own state.
            window->SetPlayerStatus(playerIndex, 1);
        }
    });
}

void CShellPresentation::OnPlayerLeftGame(int32_t playerIndex)
{
    RunSidePanelWork([playerIndex] {
        if (CMainGameWnd* window = GetMainGameWnd()) {
            window->RemovePlayerStatusRow(playerIndex);
        }
    });
}

void CShellPresentation::OnPlayerKilled(int32_t /*playerIndex*/)
{
    // The index is not used: the report's list is cleared whoever was killed.
    RunSidePanelWork([] {
        if (CKingdomReportSubWnd* report = GetKingdomReportSubWnd()) {
            report->ClearLoreBookPlayers();
        }
    });
}

void CShellPresentation::OnPlayerPowerRatingChanged(int32_t playerIndex)
{
    RunSidePanelWork([playerIndex] {
        if (CMainGameWnd* window = GetMainGameWnd()) {
            window->UpdateFactionPowerEntry(playerIndex);
        }
    });
}

void CShellPresentation::OnPlayerRelationsChanged(int32_t playerIndex)
{
    RunSidePanelWork([playerIndex] {
        // The diplomacy screen's relation box follows its two parties.
        CDiplomacyWnd* diplomacy = GetDiplomacyWnd();
        if (diplomacy != nullptr && !diplomacy->IsHidden(true) &&
            (playerIndex == diplomacy->GetLocalPlayerIndex() || playerIndex == diplomacy->GetOtherPlayerIndex())) {
            diplomacy->ShowRelation();
        }
        CMainGameWnd* window = GetMainGameWnd();
        const CWorld* world = GetWorld();
        // Tested only after the diplomacy box, which therefore refreshes even without a main
        // window.
        if (window == nullptr || world == nullptr) {
            return;
        }
        // A change of the local player's own relations shows on the rows
        // of the others.
        if (playerIndex != world->LocalPlayerIndex) {
            window->UpdateFactionPowerRelations(playerIndex);
            return;
        }
        // With four players and local player 0, a change for 2 updates row 2 alone, while a change
        // for 0 updates rows 0 to 3.
        for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
            window->UpdateFactionPowerRelations(index);
        }
    });
}

void CShellPresentation::RefreshFactionPowerWnd()
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->RebuildFactionPower();
    }
}
