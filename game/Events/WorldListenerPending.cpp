#include "game/Events/WorldListener.h"

#include "engine/Core/Event.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Events/WorldIntRecords.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/Player/Player.h"
#include "game/Player/TradeDeal.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"

// The world listener's notices to quests and triggers, the spawn ratings,
// the end of a battle, wild improvements and trade offers; treaty trade
// routes, dynasties, spawns, huts, hoards and attacks have their own files.

void CWorldListener::NotifyPlayerQuests(CWorld& world, int32_t kind, CEvent* event)
{
    world.SendQuestEvent(kind, event != nullptr ? event->GetPayload() : nullptr);
}

void CWorldListener::NotifyTriggers(int32_t kind, CEvent& event)
{
    if (CTriggerManager* triggers = GetTriggerManager()) {
        triggers->FireTriggers(kind, event.GetPayload(), nullptr);
    }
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
    // Several builds asked in one turn may each have been affordable when
    // asked: the cost is checked again where it is paid.
    if (owner == nullptr || (request.CostsPaid == 0 && owner->CanAffordConstructionCost(request.GetType()) == 0) ||
        owner->BuildWildImprovement(request) == 0) {
        SetOutcome(event, OUTCOME_REFUSED);
    }
}

namespace
{
// Reads the deal from a copy of the block, so a record written here and one
// received read alike and the record itself stays as it came.
int32_t ReadTradeDeal(const CEmbeddedArchive& block, CTradeDeal& deal)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    if (!block.IsPresent() || block.GetArchive()->GetBuffer(&bytes, &length) == 0) {
        EchoDebugMessage("ERROR: CWorldListener: a trade offer without its deal");
        return 0;
    }
    CSaveArchive copy(length, 1024, block.GetName(), CEmbeddedArchive::ARCHIVE_VERSION, CEmbeddedArchive::BUILD_NUMBER,
                      0);
    if (copy.OpenFromMemory(bytes, length, 0, 1) == 0) {
        EchoDebugMessage("ERROR: CWorldListener: the trade offer's deal cannot be opened");
        return 0;
    }
    return deal.Read(copy);
}
} // namespace

void CWorldListener::OnApplyTradeOffer(CWorld& world, CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_ApplyTradeOffer*>(event.GetPayload());
    CTradeDeal deal(&world);
    if (record == nullptr || ReadTradeDeal(record->GetTradeOffer(), deal) == 0) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // The deal applies here and on every other machine through this event
    // alone; the machine that decides judges it first.
    if (IsDecidingMachine()) {
        const int32_t sender = record->GetSenderPlayer() == COrvaneEventData::LOCAL_SENDER
                                   ? record->GetPlayer()
                                   : record->GetSenderPlayer();
        if (deal.CheckFromSender(world, sender) == 0) {
            SetOutcome(event, OUTCOME_REFUSED);
            return;
        }
    }
    deal.Apply(world);
}

void CWorldListener::RefreshMainScreen(int32_t /*which*/)
{
    GetGamePresentation().RequestMainScreenRefresh();
}
