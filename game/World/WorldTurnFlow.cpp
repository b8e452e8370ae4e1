#include "game/World/World.h"

#include "platform/os/CrtRandom.h"
#include "platform/os/SystemInfo.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/EventSem.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Thread.h"
#include "game/Battle/PendingBattles.h"
#include "game/City/City.h"
#include "game/Events/GameOrderRecorder.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/World/IGameContext.h"
#include "game/World/IGameEndShell.h"
#include "game/World/ITurnFlowServices.h"
#include "game/processes/QuickBattleCleanupProcess.h"

namespace
{
// How long the end-of-turn check waits for the computer players.
constexpr uint32_t AI_TURN_DONE_WAIT_MS = 30;

bool HasFinishedTurn(const CPlayer* player)
{
    return player->IsTurnEnded() != 0 && player->IsDoneMoving() != 0;
}

// The player could have built the improvement's type itself: its
// technologies are known and, when the type must be unlocked, it is.
bool IsImprovementOpenTo(const CImprovement& improvement, const CPlayer& player)
{
    const CImprovementType* type = improvement.GetImprovementType(false);
    if (type == nullptr || !type->AreTechRequirementsMet(&player)) {
        return false;
    }
    return type->GetRequiresForceUnlock() == 0 || player.IsImprovementUnlocked(type) != 0;
}

// A city takes an improvement of no city standing next to one of its tiles.
bool CanCityAdoptImprovement(CCity& city, const CImprovement& improvement)
{
    if (improvement.GetOwnerCityID() != -1) {
        return false;
    }
    const int32_t x = improvement.GetTileX();
    const int32_t y = improvement.GetTileY();
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && city.IsCityTile(x + dx, y + dy)) {
                return true;
            }
        }
    }
    return false;
}

// On its owner's land the improvement serves the owner's nearest city,
// which takes it in once its tiles reach it.
void AdoptIntoNearestCity(CImprovement& improvement)
{
    improvement.UpdateServedCity();
    CWorld* world = GetWorld();
    if (world == nullptr || improvement.IsCityOwnedAndUnupgradable()) {
        return;
    }
    SmartPtr<CCity> city;
    city.Attach(world->GetCityByID(improvement.GetServedCityID()));
    if (!city || world->GetPlayer(improvement.GetOwner()) == nullptr || !CanCityAdoptImprovement(*city, improvement)) {
        return;
    }
    city->RequestAddImprovement(&improvement, improvement.IsConstructionComplete() ? 0 : 1, 1, 1);
}
}

bool CWorld::IsPlayerTakingPart(const CPlayer* player)
{
    return IsLivingPlayer(player) && player->IsCreated() != 0;
}

void CWorld::CheckEndOfTurn()
{
    const CWorldStepScope worldStep;
    const IGameContext& context = GetGameContext();
    const bool networked = GetGameContext().IsMultiplayer();
    if (networked && !context.IsHost()) {
        return;
    }
    int32_t takingPart = 0;
    int32_t finished = 0;
    for (const CPlayer* player : Players) {
        if (IsPlayerTakingPart(player)) {
            ++takingPart;
            if (HasFinishedTurn(player)) {
                ++finished;
            }
        }
    }
    if (finished == 0 || finished != takingPart) {
        return;
    }
    if (GameEndState.load() != OUTCOME_RUNNING || QuickBattleRunning.load() != 0 ||
        CQuickBattleCleanupProcess::GetWaitingCount() != 0) {
        return;
    }
    if (GetPendingBattleCount() > 0) {
        return;
    }
    // From the end of a turn until the next starts the players still count
    // as finished while the computer-player thread works: a wait for its
    // event then would stop the frame for the whole bound, every time,
    // holding back the events the thread posts and its autosave. Tested
    // before the wait, the flags give the same answer at once.
    if (EndTurnPosted.load() != 0 || EndTurnState == 1) {
        return;
    }
    if (AITurnDoneEvent == nullptr || AITurnDoneEvent->WaitOn(AI_TURN_DONE_WAIT_MS) == 0) {
        return;
    }
    if (TurnNumber == GetGamePacingValue() && EndTurnState == 0 && !(networked && context.IsHost())) {
        EndTurnState = 1;
        GetTurnFlowServices().ShowTurnLimitPopup();
        return;
    }
    AITurnDoneEvent->Reset();
    if (PostEndTurn() == 0) {
        // Nothing was posted, so nothing will set the event again: leave it
        // set or the turn could never end.
        AITurnDoneEvent->Post();
    }
}

int32_t CWorld::AreComputerPlayersDone(uint32_t waitMs)
{
    for (const CPlayer* player : Players) {
        if (IsPlayerTakingPart(player) && player->IsAI() && !HasFinishedTurn(player)) {
            return 0;
        }
    }
    if (GameEndState.load() != OUTCOME_RUNNING || QuickBattleRunning.load() != 0 ||
        CQuickBattleCleanupProcess::GetWaitingCount() != 0) {
        return 0;
    }
    if (GetPendingBattleCount() > 0) {
        return 0;
    }
    return AITurnDoneEvent != nullptr && AITurnDoneEvent->WaitOn(waitMs) != 0 ? 1 : 0;
}

void CWorld::EndTurn()
{
    ++TurnNumber;
    GetTurnFlowServices().OnTurnEnding(1 + platform::CrtRand() % 6);
    GetGameEndShell().SetMapCursor("Hourglass.png");

    EchoDebugMessage("-------------------------");
    EchoDebugMessage("- Ending Turn %lu -", static_cast<unsigned long>(static_cast<uint32_t>(TurnNumber)));
    EchoDebugMessage("Current Memory Usage: %ld KB", static_cast<long>(platform::GetWorkingSetSize() / 1024));
    EchoDebugMessage("Cities in World: %lu", static_cast<unsigned long>(GetNumCities()));
    EchoDebugMessage("Units in World: %lu", static_cast<unsigned long>(GetNumUnits()));

    {
        CRecursiveLockGuard hold(TurnLock);
        // The end-of-turn step of the game's modifiers and objects: the map
        // modifiers age, the improvements take their turn steps (units and
        // cities take theirs with their players' turn steps).
        AgeMapModifiers(false);
        ProcessImprovementTurns();
        // The mappers, the players and the lists let go of their destroyed
        // objects, then the objects themselves go.
        PurgeDestroyedObjects();
        // Terrain painted since the last frame's refresh (the modifiers that
        // aged out, the computer players' turns) gets its mountains and
        // river pieces again.
        RebuildMountains(-1, -1, -1, -1);
        if (MapData != nullptr && MapData->AreRiversChanged() != 0) {
            RebuildRiverObjects();
        }
        GetTurnFlowServices().RunEndOfTurnCleanups();
        // Player designs deleted this turn go once no unit is of them and no
        // city trains one.
        PurgeDeletedUnitTypes([this](const CUnitType& type) { return IsUnitTypeInUse(type); });
    }

    if (CountDownSpellVictory() == 1) {
        return;
    }
    if (CheckGameOver() == 1) {
        ShowGameOver();
        return;
    }

    UpdateCityTerritory();
    UpdateTerritoryOwnership();
    UpdateTurnMusic();
    GetTurnFlowServices().OnTurnEnded();

    WorldReady = 0;
    RequestOccupancyRefresh(1);
    StartAITurns();
}

void CWorld::OfferFreeNPCAdvisors()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr || TurnNumber != defs->TurnToSpawnFreeNPC || PassesHostGuard() == 0) {
        return;
    }
    for (int32_t index = 0; index < GetNumPlayers(); ++index) {
        CPlayer* player = GetPlayer(index);
        // Once a game: the mark travels in the player's saved record.
        if (!IsLivingPlayer(player) || !IsMajorFactionPlayer(player) || player->IsHuman() == 0 ||
            player->HasSeenFirstTimeEvent(FREE_NPC_ADVISOR_MARK)) {
            continue;
        }
        player->AddSeenEvent(FREE_NPC_ADVISOR_MARK);
        PostSpawnFreeNPCAdvisor(index);
    }
}

int32_t CWorld::StartTurnForPlayers()
{
    EndTurnPosted = 0;
    ComputerTurnsDone = 1;
    RollTurnTallies();
    for (CPlayer* player : Players) {
        if (!IsLivingPlayer(player)) {
            continue;
        }
        player->SetTurnEnded(0);
        player->FlushDeferredUnitOrders();
        if (player == GetLocalPlayer()) {
            player->ShowPendingCityLevelUps();
            player->CheckNegativeGoldWarning();
            player->CheckFirstResearchTrack();
            player->ShowExpiredTreatyNotices();
        }
    }
    // What the turn's events left stale in the cities is worked out now, as a
    // save would: a game saved at the turn's start then goes on as one that
    // was not saved.
    for (CCity* city : HoldCities()) {
        city->SettleStaleState();
        city->Release();
    }
    UpdateTerritoryOwnership();
    // After every living player's reset, so a trigger's results see the new turn.
    if (CTriggerManager* triggers = GetTriggerManager()) {
        triggers->FireTriggers(CGameTrigger::KIND_START_TURN, nullptr, nullptr);
        triggers->FireTriggers(CGameTrigger::KIND_TURN_COUNTDOWN, nullptr, nullptr);
    }
    OfferFreeNPCAdvisors();
    const bool networked = GetGameContext().IsMultiplayer();
    GetTurnFlowServices().OnTurnStarted(static_cast<uint32_t>(TurnNumber), networked);
    WorldReady = 1;
    if (AIThread != nullptr) {
        AIThread->Wake();
    }
    if (!networked) {
        GetGameEndShell().RefreshMainGameWindowForTurn();
    }
    ++StartedTurnCount;
    // Inline, no thread is left to say the computer players are done: they
    // are, as the turn could only start after them.
    if (InlineTurnProcessing.load() && AITurnDoneEvent != nullptr) {
        AITurnDoneEvent->Post();
    }
    if (AutoTurn != 0 && EndTurnPosted.load() == 0) {
        GetGameEndShell().EndLocalTurnFromMainWindow();
    }
    if (networked && GetGameContext().IsHost()) {
        GetTurnFlowServices().ShareTurnState();
    }
    return 1;
}

// The relay of the players' wishes to end their turn. Asking is all it does:
// RequestNewTurn sends the units on first, and the turn of a player ends
// only through its requests once its units are done (RequestNewTurn marks it
// ended here; on a networked host the player's listener marks it when the
// request arrives), which CheckEndOfTurn then reads from the flags.
void CWorld::RequestNewTurnForPlayers()
{
    const bool networkedHost = GetGameContext().IsMultiplayer() && GetGameContext().IsHost();
    CPrefs* prefs = GetPrefs();
    const bool autoTurnOption = prefs != nullptr && prefs->GetInt("GameOptions", "AutoTurn", 0) != 0;
    for (int32_t index = 0; index < GetNumPlayers(); ++index) {
        CPlayer* player = GetPlayer(index);
        if (!IsLivingPlayer(player)) {
            continue;
        }
        if (index == LocalPlayerIndex) {
            if (!networkedHost && autoTurnOption && player->WantsToEndTurn() != 0
                && IsPlayerInBattle(index) == 0 && player->HasCityAwaitingOrders() == 0) {
                player->RequestNewTurn();
            }
        } else if (player->IsAI()) {
            if (player->WantsToEndTurn() != 0) {
                player->RequestNewTurn();
            }
        } else if (networkedHost && IsPlayerDisconnected(player)) {
            // Nobody but the host ends a lost player's turn: another guest
            // would be ending a turn that is not its own.
            player->RequestNewTurn();
        }
    }
}

void CWorld::UpdateGoodieHuts()
{
    // Taken out under the lock and run without it: a hut's turn spawns
    // guardians and posts events, which take other lists' locks.
    std::vector<SmartPtr<CGoodieHut>> huts;
    {
        CRecursiveLockGuard hold(GoodieHutLock);
        for (CGoodieHut* hut : GoodieHuts) {
            if (hut != nullptr && hut->IsRegistered() && !hut->IsDestroyed()) {
                huts.emplace_back(hut);
            }
        }
    }
    for (const SmartPtr<CGoodieHut>& hut : huts) {
        hut->UpdateTurn();
    }
}

void CWorld::UpdatePioneerImprovements()
{
    // Taken out under the lock and judged without it: the steps reach the
    // cities' and players' locks, and every change goes out as an event.
    std::vector<SmartPtr<CImprovement>> built;
    {
        CRecursiveLockGuard hold(ImprovementLock);
        for (CImprovement* improvement : Improvements) {
            if (improvement != nullptr && !improvement->IsDestroyed() && improvement->IsBuiltByPioneer() != 0) {
                built.emplace_back(improvement);
            }
        }
    }
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    for (const SmartPtr<CImprovement>& improvement : built) {
        const int32_t owner = improvement->GetOwner();
        const int32_t tileOwner =
            mapper != nullptr ? mapper->GetTileOwner(improvement->GetTileX(), improvement->GetTileY()) : -1;
        CPlayer* ownerPlayer = GetPlayer(owner);
        CPlayer* territoryPlayer = GetPlayer(tileOwner);
        // An outpost bound to a city goes with the land whatever it is.
        const bool boundOutpost = improvement->IsCityOwnedAndUnupgradable();
        if (territoryPlayer != nullptr && tileOwner != owner) {
            if (boundOutpost || IsImprovementOpenTo(*improvement, *territoryPlayer)) {
                territoryPlayer->RequestFlipPioneerImprovement(improvement.Get(), owner, 0);
                AddTurnTally(owner, TALLY_PIONEER_FLIPS);
            } else if (ownerPlayer != nullptr) {
                ownerPlayer->RequestDestroyPioneerImprovement(improvement.Get(), nullptr, 0);
                AddTurnTally(owner, TALLY_PIONEER_RAZINGS);
            }
        } else if (territoryPlayer != nullptr) {
            AdoptIntoNearestCity(*improvement);
        } else if (ownerPlayer != nullptr && !boundOutpost) {
            // Land nobody holds keeps no pioneer's work.
            ownerPlayer->RequestDestroyPioneerImprovement(improvement.Get(), nullptr, 0);
            AddTurnTally(owner, TALLY_PIONEER_RAZINGS);
        }
    }
}
