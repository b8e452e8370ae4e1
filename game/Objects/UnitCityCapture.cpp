// A unit walks into a foreign city: it fights the garrison, or, with none
// left, takes the city for its owner.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIOpponent.h"
#include "game/City/City.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

int32_t CUnit::CaptureCity(CCity* city, int32_t moveCost, int32_t /*n*/, int32_t* outCaptured)
{
    if (outCaptured != nullptr) {
        *outCaptured = 0;
    }
    CWorld* world = GetWorld();
    CPlayer* owner = GetOwnerPlayer();
    CPlayer* cityOwner = city != nullptr ? city->GetOwnerPlayer() : nullptr;
    const int32_t cityOwnerIndex = city != nullptr ? city->GetOwnerPlayerId() : -1;
    // A city of one's own is entered, never taken.
    if (world == nullptr || city == nullptr || owner == nullptr || cityOwner == nullptr ||
        cityOwnerIndex == GetOwner()) {
        SetMovementPaused(false);
        return 0;
    }
    owner->RequestDeclareWarOn(cityOwnerIndex, 1);

    SmartPtr<CUnit> self(this);
    SmartPtr<CCity> held(city);
    SmartPtr<CUnit> defender;
    defender.Attach(city->GetBestDefender());
    if (defender) {
        int32_t fought = 0;
        const int32_t won = InitiateBattle(defender.Get(), city, moveCost, &fought);
        // The garrison that held goes back to its own orders and moves.
        city->DisbandDefenders(defender->IsDestroyed() ? nullptr : defender.Get());
        return won;
    }
    if (world->IsChampNPCPlayer(GetOwner()) != 0) {
        SetMovementPaused(false);
        return 0;
    }
    const int32_t moves = GetMovesLeft() - moveCost;
    SetMovesLeft(moves > 0 ? moves : 0);
    if (outCaptured != nullptr) {
        *outCaptured = 1;
    }
    SetMovementPaused(false);
    const int32_t formerOwner = cityOwnerIndex;
    city->ChangeOwnerByConquest(GetOwner());
    owner->RecordCapturedCity();
    const bool wildCreatures = world->IsWildCreaturesPlayer(GetOwner()) != 0;
    if ((!GetGameContext().IsMultiplayer() || GetGameContext().IsHost()) && !wildCreatures) {
        RequestStationInCity(city);
    }
    CPlayer* local = world->GetLocalPlayer();
    if (local != nullptr && (local == owner || world->LocalPlayerIndex == formerOwner)) {
        GetGamePresentation().ShowConqueredCityMessage(city, GetOwner());
        world->UpdateTerritoryOwnership();
    }
    if (wildCreatures) {
        city->Raze();
    } else if (auto* opponent = dynamic_cast<CAIOpponent*>(owner); opponent != nullptr && owner->IsAI()) {
        // A computer owner of a major faction keeps or razes what it took,
        // as after a won battle; a razing goes out as the city's own event.
        opponent->ConsiderRazingCity(city);
    }
    return 1;
}
