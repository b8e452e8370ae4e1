#include "game/Events/WorldListener.h"

#include "engine/Core/Event.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"

// The handlers below reach subsystems that are not part of the build yet:
// the quests and triggers, battles, dynasties, goodie huts,
// attacks, trade offers and routes and the main screen. Each keeps its place
// in the listener's table and does nothing until its subsystem exists,
// except where the outcome kind must already be right. Wild improvements
// are built here already.

void CWorldListener::NotifyPlayerQuests(CWorld& /*world*/, int32_t /*kind*/, CEvent* /*event*/)
{
}

void CWorldListener::NotifyTriggers(int32_t /*kind*/, CEvent& /*event*/)
{
}

void CWorldListener::OnUpdateSpawnRating(CWorld& world, CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_UpdateSpawnRating*>(event.GetPayload());
    if (record != nullptr) {
        world.UpdateSpawnRating(record->GetRatingCode(), record->GetPlayer());
    }
}

void CWorldListener::OnBattleFinished(CWorld& world, CEvent& event)
{
    NotifyPlayerQuests(world, 10, &event);
    NotifyTriggers(14, event);
}

void CWorldListener::OnDynastyEvent(CWorld& world, CEvent& event, int32_t which)
{
    if (which != EVENT_CHANGE_DYNASTY_MEMBER_CHILD_NAME) {
        return;
    }
    const auto* record = dynamic_cast<const CEventData_ChangeDynastyMemberChildName*>(event.GetPayload());
    CDynastyMember* member = record != nullptr ? world.GetDynastyMemberByID(record->GetMemberID()) : nullptr;
    if (member != nullptr) {
        member->SetName(record->GetName());
        member->Release();
    }
}

void CWorldListener::OnAttack(CWorld& /*world*/, CEvent& /*event*/, int32_t /*which*/)
{
}

void CWorldListener::OnSpawnMapObject(CWorld& /*world*/, CEvent& /*event*/, int32_t /*which*/)
{
}

void CWorldListener::OnBuildWildImprovement(CWorld& world, CEvent& event)
{
    // The record checks a client's request (owner = sender, no claimed
    // build or payment); the owner then places it or refuses.
    const auto* record = dynamic_cast<const CEventData_BuildWildImprovement*>(event.GetPayload());
    CImprovementBuildInfo request;
    if (record == nullptr || record->ReadBuildRequest(request) == 0) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    CPlayer* owner = world.GetPlayer(request.Owner);
    if (owner == nullptr || owner->BuildWildImprovement(request) == 0) {
        SetOutcome(event, OUTCOME_REFUSED);
    }
}

void CWorldListener::OnApplyTradeOffer(CWorld& /*world*/, CEvent& /*event*/)
{
}

void CWorldListener::OnCreateTradeRouteForTreaty(CWorld& /*world*/, CEvent& /*event*/)
{
}

void CWorldListener::RefreshMainScreen(int32_t /*which*/)
{
}
