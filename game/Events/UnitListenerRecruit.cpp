// "Event_UnitRecruit": a player recruits a wandering champion. The deciding
// machine checks the recruitment again as if the recruiter asked it now
// (recruitable, near enough, gold enough); every machine then recruits from
// the same event.
#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Objects/NPCChamp.h"
#include "game/Triggers/TutorialPages.h"

#include <string>

namespace
{
// The trigger kind of a recruited champion.
constexpr int32_t TRIGGER_KIND_RECRUITED = 6;
} // namespace

void CUnitListener::OnRecruit(CEvent& event)
{
    if (event.GetResult() == OUTCOME_REFUSED) {
        return;   // the host refused it: nothing to repeat
    }
    auto* champion = dynamic_cast<CNPCChamp*>(m_Unit);
    const auto* record = dynamic_cast<const CEventData_UnitRecruit*>(event.GetPayload());
    if (champion == nullptr || record == nullptr) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    const int32_t recruiter = record->GetRecruiterIndex();
    if (IsDecidingMachine()) {
        std::string reason;
        if (champion->CheckRecruitable(recruiter, nullptr, &reason, nullptr) == 0) {
            // What a remote player sends past its own screen's check is a
            // forgery; a local one lost a race with the game.
            EchoDebugMessage("%s: CUnitListener: player %d may not recruit champion %d now (%s); refused",
                             RefusalLevel(event), recruiter, m_Unit->GetObjectID(), reason.c_str());
            SetOutcome(event, OUTCOME_REFUSED);
            return;
        }
    }
    if (champion->Recruit(recruiter) == 0) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    SetOutcome(event, OUTCOME_APPLIED);
    NotifyTriggers(TRIGGER_KIND_RECRUITED, event);
    OpenTutorialPage("UI_FIRST_NPC_RECRUITED", recruiter, m_Unit);
}
