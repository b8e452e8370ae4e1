#include "game/Events/PlayerListenerDiplomacy.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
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
    return GetGameContext().IsHost() && record.GetSenderPlayer() != COrvaneEventData::LOCAL_SENDER;
}

// A road can join the two players' capitals, planned from each side by its
// own caravans.
bool CanTradeBetweenCapitals(CPlayer& player, CPlayer& other)
{
    SmartPtr<CCity> capital;
    capital.Attach(player.GetCapitalCity());
    SmartPtr<CCity> otherCapital;
    otherCapital.Attach(other.GetCapitalCity());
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
    GetGamePresentation().ShowTreatyProposal(type->GetAIOfferTopic(), type->GetInternalName(),
                                             player.GetPlayerIndex(), target->GetPlayerIndex(),
                                             record.GetTreatyID(), record.GetFirstTerm(), record.GetSecondTerm());
}
