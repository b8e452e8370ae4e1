/*
 * Turns diplomacy records delivered to a player into relations, treaties, contact notes and unit
 * moves. Each step first tests who sent the record or which players it concerns, and touches game
 * state only once those tests have passed. A record that breaks a rule marks its event failed,
 * while one that names an absent player or an offer that cannot stand is dropped with the event
 * unmarked. Nothing is kept here between calls: the results live in the players, and the
 * presentation is told what to show.
 */
#include "game/Events/PlayerListenerDiplomacy.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AIFaction.h"
#include "game/AI/AIOpponent.h"
#include "game/City/City.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Events/DiplomacyEventRecords.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Objects/Caravan.h"
#include "game/Player/Player.h"
#include "game/Player/Treaty.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

namespace
{
// True for a record another machine sent to this host.
bool IsFromRemoteMachine(const COrvaneEventData& record)
{
    // On a client this is false whatever the sender, so the sender test built on it refuses
    // records on the host alone.
    return GetGameContext().IsHost() && record.GetSenderPlayer() != COrvaneEventData::LOCAL_SENDER;
}

// A road can join the two players' capitals, planned from each side by its
// own caravans.
bool CanTradeBetweenCapitals(CPlayer& player, CPlayer& other)
{
    // Attach adopts the reference that came with the pointer, so both capitals are released on
    // every way out.
    SmartPtr<CCity> capital;
    capital.Attach(player.GetCapitalCity());
    SmartPtr<CCity> otherCapital;
    otherCapital.Attach(other.GetCapitalCity());
    // The search depends on the player as well as the cities, so one direction succeeding proves
    // nothing about the other. Both must succeed.
    return CCaravan::CanPathfindTradeRouteBetweenCities(&player, capital.Get(), otherCapital.Get()) != 0 &&
           CCaravan::CanPathfindTradeRouteBetweenCities(&other, otherCapital.Get(), capital.Get()) != 0;
}
} // namespace

void ApplySetAIRelations(CPlayer& player, CEvent& event, const CEventData_SetAIRelations& record)
{
    if (IsFromRemoteMachine(record)) {
        EchoDebugMessage("ERROR: %s for player %d came from player %d; the host sends computer players' relations",
                         CEventData_SetAIRelations::EVENT_NAME, int(player.GetPlayerIndex()),
                         int(record.GetSenderPlayer()));
        event.MarkFailed();
        return;
    }
    // The cast and IsAI together separate three cases: an opponent with relation weights goes on,
    // another computer player is left alone without a failure, and a human player's record is
    // refused.
    auto* opponent = dynamic_cast<CAIOpponent*>(&player);
    if (opponent == nullptr && player.IsAI()) {
        // A computer player that weighs no relations has nothing to take.
        return;
    }
    if (opponent == nullptr) {
        EchoDebugMessage("ERROR: %s for player %d, who is no computer player, refused",
                         CEventData_SetAIRelations::EVENT_NAME, int(player.GetPlayerIndex()));
        event.MarkFailed();
        return;
    }
    // The weights are resolved into a local map, so a record that fails halfway leaves the
    // opponent's present weights as they were. The host resolves them too, and so fails a bad
    // record although it stores nothing.
    CAIOpponent::RelationWeightMap weights;
    if (opponent->ResolveRelationWeights(record, weights) == 0) {
        event.MarkFailed();
        return;
    }
    // The machine running the computer players has the weights already.
    if (GetGameContext().IsMultiplayer() && !GetGameContext().IsHost()) {
        opponent->SetRelationWeights(weights);
    }
}

void ApplyAIRelationWeights(CPlayer& player, const CEventData_GenericPlayerMsg& record)
{
    // A player of another kind is passed over silently; without the event at hand there is nothing
    // to mark failed.
    if (auto* opponent = dynamic_cast<CAIOpponent*>(&player)) {
        opponent->ApplyRelationValue(record.GetIntValue(), record.GetFloatValue());
    }
}

void ShowAITreatyOffer(CPlayer& player, CEvent& event, const CEventData_AIOfferSpecificTreaty& record)
{
    if (!player.IsAI()) {
        EchoDebugMessage("ERROR: %s from player %d, who is no computer player, refused",
                         CEventData_AIOfferSpecificTreaty::EVENT_NAME, int(player.GetPlayerIndex()));
        event.MarkFailed();
        return;
    }
    CWorld* world = GetWorld();
    CPlayer* target = world != nullptr ? world->GetPlayer(record.GetTargetPlayer()) : nullptr;
    // The offer concerns this machine in two cases: the target is its local player, or the target
    // is a computer player. With player 3 offering to human player 1, the machine whose
    // LocalPlayerIndex is 1 goes on and the others stop here without a warning.
    const bool local = target != nullptr && world->LocalPlayerIndex == target->GetPlayerIndex();
    if (target == nullptr || target == &player || (!local && !target->IsAI())) {
        return;
    }
    SmartPtr<CTreatyType> type;
    type.Attach(GetTreatyTypeByIndex(record.GetTreatyID()));
    if (!type) {
        EchoDebugMessage("WARNING: %s: player %d offers treaty type %d, which does not exist; dropped",
                         CEventData_AIOfferSpecificTreaty::EVENT_NAME, int(player.GetPlayerIndex()),
                         int(record.GetTreatyID()));
        return;
    }
    // The two path searches run only for trade route treaties; other types skip them through the
    // short-circuit.
    if (type->IsTradeRouteTreaty() && !CanTradeBetweenCapitals(player, *target)) {
        EchoDebugMessage("WARNING: %s: no trade route can be found between the capitals of players %d and %d; "
                         "offer dropped",
                         CEventData_AIOfferSpecificTreaty::EVENT_NAME, int(player.GetPlayerIndex()),
                         int(target->GetPlayerIndex()));
        return;
    }
    if (!local) {
        // Between computer players the offer is signed at once, both ways,
        // when it still stands.
        if (!player.IsTreatyAvailableWith(type.Get(), target) ||
            player.HasActiveTreaty(target->GetPlayerIndex(), type->GetInternalName())) {
            return;
        }
        SignTreaty(&player, target, type.Get());
        return;
    }
    // Nothing is signed on this path. The proposal carries both players, the treaty and its two
    // terms, and the treaty comes only from a later answer.
    GetGamePresentation().ShowTreatyProposal(type->GetAIOfferTopic(), type->GetInternalName(),
                                             player.GetPlayerIndex(), target->GetPlayerIndex(),
                                             record.GetTreatyID(), record.GetFirstTerm(), record.GetSecondTerm());
}

namespace
{
// The other party of a record acting for player, or null (a bad index,
// the player itself, a dead player).
CPlayer* FindDiplomacyRequestParty(const CPlayer& player, int32_t index, const char* eventName)
{
    CWorld* world = GetWorld();
    // The player's own index yields null before the world is asked, so naming oneself ends in the
    // same warning as naming an unknown or dead player.
    CPlayer* other = world != nullptr && index != player.GetPlayerIndex() ? world->GetPlayer(index) : nullptr;
    if (other == nullptr || other->IsDead() != 0) {
        EchoDebugMessage("WARNING: %s from player %d names player %d, who is not in the game; dropped", eventName,
                         int(player.GetPlayerIndex()), int(index));
        return nullptr;
    }
    return other;
}
} // namespace

void ApplyEnsureRelation(CPlayer& player, const CEventData_PlayerEnsureRelation& record)
{
    CPlayer* other = FindDiplomacyRequestParty(player, record.GetOtherPlayer(), CEventData_PlayerEnsureRelation::EVENT_NAME);
    if (other == nullptr) {
        return;
    }
    bool met = false;
    // Each side is tested by itself, so a one-sided meeting is completed. If player 2 knows player
    // 5 but not the reverse, only the second MeetPlayer runs, and both players' screens are still
    // refreshed. The turn comes from the record rather than from this machine's clock.
    if (player.HasRelationWith(other->GetPlayerIndex()) == 0) {
        player.MeetPlayer(other->GetPlayerIndex(), record.GetTurn(), 0);
        met = true;
    }
    if (other->HasRelationWith(player.GetPlayerIndex()) == 0) {
        other->MeetPlayer(player.GetPlayerIndex(), record.GetTurn(), 0);
        met = true;
    }
    if (met) {
        // A screen showing the two (the diplomacy screen's relation box,
        // the faction power panel) reads the new records.
        GetGamePresentation().OnPlayerRelationsChanged(player.GetPlayerIndex());
        GetGamePresentation().OnPlayerRelationsChanged(other->GetPlayerIndex());
    }
}

void ApplyRecordContactTurn(CPlayer& player, const CEventData_PlayerRecordContactTurn& record)
{
    CPlayer* other = FindDiplomacyRequestParty(player, record.GetOtherPlayer(), CEventData_PlayerRecordContactTurn::EVENT_NAME);
    if (other == nullptr) {
        return;
    }
    // Contact is noted on both players, so that either one's record gives the same answer.
    player.RecordDiplomaticContact(other->GetPlayerIndex());
    other->RecordDiplomaticContact(player.GetPlayerIndex());
}

void ApplyWithdrawUnits(CPlayer& player, CEvent& event, const CEventData_PlayerRequestWithdrawUnits& record)
{
    CPlayer* other =
        FindDiplomacyRequestParty(player, record.GetWithdrawingPlayer(), CEventData_PlayerRequestWithdrawUnits::EVENT_NAME);
    if (other == nullptr) {
        return;
    }
    // The listener's player owns the territory and the record names the one to leave, so the kind
    // of the other player is what counts here.
    const auto* faction = dynamic_cast<const CAIFaction*>(other);
    if (faction == nullptr) {
        EchoDebugMessage("ERROR: %s from player %d: player %d is no computer player; its units are its own to move",
                         CEventData_PlayerRequestWithdrawUnits::EVENT_NAME, int(player.GetPlayerIndex()),
                         int(other->GetPlayerIndex()));
        event.MarkFailed();
        return;
    }
    // A refusal is a valid answer, not an error: the units stay and the event is not marked
    // failed.
    if (faction->RefusesToLeaveTerritory(&player)) {
        return;
    }
    other->MoveUnitsOutOfTerritoryOf(player.GetPlayerIndex());
}
