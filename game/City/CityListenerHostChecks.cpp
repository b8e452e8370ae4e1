/*
 * Judges events sent by another machine before the city's handlers see them. RefuseFromSender is
 * the entry: it lets local events through, and everything on a client, then tests ownership, then
 * calls the check for the event's kind. A check returns true once Refuse has logged the reason and
 * marked the event failed, and false to let the handler run. Some checks also edit the record in
 * place before they let it pass, so the handler works on the host's version of the request.
 */
#include "game/City/CityListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityTrophyBonuses.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/CityEventRecords.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// The hub type's counting level barrier: the last "LevelBarrier" game
// modifier whose Attribute is "Population". Its CityUpgrade names the type
// the hub becomes; "" without a hub type or barrier.
std::string CityHostBarrierUpgrade(const CCity& city)
{
    // The lookup's reference is handed to the smart pointer, which drops it on either return
    // below.
    SmartPtr<CImprovementType> hubType;
    hubType.Attach(FindImprovementTypeByName(city.GetHubTypeInternalName()));
    if (hubType.Get() == nullptr) {
        return std::string();
    }
    std::string upgrade;
    // The loop has no early exit on purpose of the rule above: a later match overwrites an earlier
    // one. With one barrier naming "A" and a later one naming "B", the result is "B"; if the later
    // one names nothing, the result is empty.
    for (const COrvaneGameModifier* modifier : hubType->GetGameModifiers()) {
        if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType.c_str(), "LevelBarrier") &&
            platform::EqualsNoCase(modifier->Attribute.c_str(), "Population")) {
            upgrade = modifier->CityUpgrade;
        }
    }
    return upgrade;
}

// The raze rule of the city actions: the owner has the action, and has
// held the city for "OwnershipTurnsBeforeCanRaze" turns.
bool CityHostMayRaze(const CCity& city)
{
    return city.CanPerformAction(CCity::CITY_ACTION_RAZE, nullptr) != 0;
}
} // namespace

bool CCityListener::IsDecidingMachine()
{
    const IGameContext& context = GetGameContext();
    return !context.IsMultiplayer() || context.IsHost();
}

void CCityListener::Refuse(CEvent& event, int32_t which, int32_t sender, const char* why, bool warning)
{
    // Prints the sender beside the city's present owner, so a request that crossed a change of
    // ownership shows two different player numbers. The city must still be set here; OnEvent has
    // returned already if it is not.
    EchoDebugMessage("%s: CCityListener: player %d sent \"%s\" for city %d (%s) of player %d: %s; refused",
                     warning ? "WARNING" : "ERROR", sender, GetHandledEventName(which), m_City->GetCityID(),
                     m_City->GetCityName().c_str(), m_City->GetOwnerPlayerId(), why);
    // Marking the event is not enough to stop it: the calling check must also return true, which
    // makes OnEvent leave before the switch.
    event.MarkFailed();
}

bool CCityListener::RefuseFromSender(CEvent& event, int32_t which)
{
    const auto* record = dynamic_cast<const COrvaneEventData*>(event.GetPayload());
    // The sender is kept in the COrvaneEventData base, so a payload of another type has none and
    // counts as local.
    const int32_t sender = record != nullptr ? record->GetSenderPlayer() : COrvaneEventData::LOCAL_SENDER;
    // What this machine posted is its own; a client replays what the host
    // has already judged.
    if (sender == COrvaneEventData::LOCAL_SENDER || !IsDecidingMachine()) {
        return false;
    }
    // The checks below rely on this test. Past it the sender is the city's current owner, which is
    // why RefuseRush can look at the owner's gold and RefuseTraining at the owner's right to train
    // without comparing players again.
    if (sender != m_City->GetOwnerPlayerId()) {
        Refuse(event, which, sender, "not the city's owner", true);
        return true;
    }
    switch (which) {
    case EVENT_GENERIC_CITY_MSG: return RefuseGenericCommand(event, sender);
    case EVENT_QUEUE_IMPROVEMENT: return RefuseQueuedBuild(event, sender);
    case EVENT_TRAIN_UNIT: {
        // This inner record hides the outer one: the base type was enough to read the sender, but
        // the design name needs the concrete type.
        const auto* record = dynamic_cast<const CEventData_TrainUnitMsg*>(event.GetPayload());
        return record != nullptr && RefuseTraining(event, which, sender, record->GetDesignName());
    }
    case EVENT_CITY_LEVEL_UP: return RefuseLevelUp(event, sender);
    case EVENT_RUSH_PRODUCTION: return RefuseRush(event, sender);
    case EVENT_APPLY_LEVEL_UP_BONUSES: return RefuseLevelUpBonuses(event, sender);
    // These kinds name improvements that already exist, so they share one question: does each
    // improvement belong to this city and this sender?
    case EVENT_BUILD_IMPROVEMENT:
    case EVENT_DESTROY_IMPROVEMENT:
    case EVENT_MULTIPLE_IMPROVEMENTS:
    case EVENT_UPGRADE_IMPROVEMENT:
    case EVENT_ADD_IMPROVEMENT:
    case EVENT_CITY_UPDATE_FOW: return RefuseForeignImprovements(event, which, sender);
    default: return false;
    }
}

bool CCityListener::RefuseForeignImprovements(CEvent& event, int32_t which, int32_t sender)
{
    // The improvements the record names, by id; -1 for one that did not
    // resolve on reading.
    std::vector<int32_t> ids;
    const CEventData* payload = event.GetPayload();
    const auto idOf = [](const CImprovement* improvement) {
        return improvement != nullptr ? improvement->GetObjectID() : -1;
    };
    // The payload's own type picks the branch, not the event index, which serves only the log
    // line. At most one branch runs, and a payload that matches none leaves the list empty and
    // passes.
    if (const auto* record = dynamic_cast<const CEventData_BuildImprovement*>(payload)) {
        ids.push_back(idOf(record->GetImprovement()));
    } else if (const auto* destroy = dynamic_cast<const CEventData_DestroyImprovement*>(payload)) {
        ids.push_back(destroy->GetImprovementID());
    } else if (const auto* multiple = dynamic_cast<const CEventData_DestroyMultipleImprovements*>(payload)) {
        // Queued ids name entries of this city's own queue, which the
        // removal looks up there alone.
        ids = multiple->GetImprovementIds();
    } else if (const auto* upgrade = dynamic_cast<const CEventData_UpgradeImprovement*>(payload)) {
        ids.push_back(idOf(upgrade->GetImprovement()));
    } else if (const auto* add = dynamic_cast<const CEventData_CityAddImprovement*>(payload)) {
        ids.push_back(idOf(add->GetImprovement()));
    } else if (const auto* fog = dynamic_cast<const CEventData_CityUpdateFOW*>(payload)) {
        ids.push_back(idOf(fog->GetImprovement()));
    }
    CWorld* world = GetWorld();
    for (int32_t id : ids) {
        SmartPtr<CImprovement> improvement;
        // Each id is looked up afresh in the world, so the test uses the improvement's present
        // city and owner, not what the record says of them.
        if (world != nullptr && id != -1) {
            improvement.Attach(world->GetImprovementByID(id));
        }
        // An id that names nothing changes nothing; one of another city
        // or another player is not the sender's to touch.
        if (improvement.Get() != nullptr &&
            (improvement->GetOwnerCityID() != m_City->GetCityID() || improvement->GetOwner() != sender)) {
            // City and owner must both match. If city 12 of player 1 gets the event, an
            // improvement in city 15 is refused even when player 1 owns that city too.
            std::string why;
            FormatString(why, "improvement %d of city %d and player %d", id, improvement->GetOwnerCityID(),
                         improvement->GetOwner());
            Refuse(event, which, sender, why.c_str());
            // One foreign improvement refuses the whole event, including the entries of the
            // sender's own beside it.
            return true;
        }
    }
    return false;
}

bool CCityListener::RefuseGenericCommand(CEvent& event, int32_t sender)
{
    const auto* record = dynamic_cast<const CEventData_GenericCityMsg*>(event.GetPayload());
    // Passing a payload of the wrong type is harmless to the city: OnGenericCityMsg makes the same
    // cast and returns when it fails.
    if (record == nullptr) {
        return false;
    }
    const int32_t command = record->GetCommand();
    // Gets the same test as the separate training event, with the design name read from the
    // message text, so neither route is judged more loosely than the other.
    if (command == CEventData_GenericCityMsg::TRAIN_UNIT) {
        return RefuseTraining(event, EVENT_GENERIC_CITY_MSG, sender, record->GetText());
    }
    // The argument is an index into the training queue. With 3 entries, 0 to 2 go on and -1 or 3
    // is refused; with an empty queue every index is refused.
    if (command == CEventData_GenericCityMsg::CANCEL_TRAINING &&
        (record->GetArgument() < 0 || record->GetArgument() >= m_City->GetTrainingQueueLength())) {
        std::string why;
        FormatString(why, "training entry %d of %d", record->GetArgument(), m_City->GetTrainingQueueLength());
        Refuse(event, EVENT_GENERIC_CITY_MSG, sender, why.c_str());
        return true;
    }
    if (command == CEventData_GenericCityMsg::MOVE_QUEUE_ENTRY) {
        const CCityBuildingManager* queue = m_City->GetBuildingManager();
        const int32_t count = queue != nullptr ? queue->GetQueueEntryCount() : 0;
        const int32_t from = record->GetArgument();
        const int32_t to = record->GetExtra(0);
        // The two ends differ: the source must be an existing entry, while the target may also
        // equal the count. With 4 entries, a move from 3 to 4 passes, but a move from 4 to 0 does
        // not. Without a building manager the count is 0 and no move passes.
        if (from >= 0 && from < count && to >= 0 && to <= count) {
            return false;
        }
        std::string why;
        FormatString(why, "queue entry %d moved to %d of %d entries", from, to, count);
        Refuse(event, EVENT_GENERIC_CITY_MSG, sender, why.c_str());
        return true;
    }
    // This test depends on the numeric order of the commands. A command added between these two
    // bounds is refused for other machines without further code, and one placed outside them
    // passes.
    if (command < CEventData_GenericCityMsg::COMPLETE_ALL_PRODUCTION ||
        command > CEventData_GenericCityMsg::GROW_POPULATION) {
        return false;
    }
    if (command == CEventData_GenericCityMsg::RAZE && CityHostMayRaze(*m_City)) {
        return false;
    }
    std::string why;
    // Both texts take exactly one number, so the single argument fits whichever of them is chosen.
    FormatString(why, command == CEventData_GenericCityMsg::RAZE ? "command %d, and the raze rules forbid it now"
                                                                   : "command %d is never taken from another machine",
                 command);
    Refuse(event, EVENT_GENERIC_CITY_MSG, sender, why.c_str());
    return true;
}

bool CCityListener::RefuseQueuedBuild(CEvent& event, int32_t sender)
{
    // The cast is not const because the build info is corrected inside the event itself; the queue
    // handler then receives the corrected request.
    auto* record = dynamic_cast<CEventData_QueueImprovement*>(event.GetPayload());
    if (record == nullptr || !record->HasBuildInfo()) {
        return false;
    }
    CImprovementBuildInfo& request = record->EditBuildInfo();
    // The build info carries a player of its own, separate from the event's sender, so the
    // ownership test in RefuseFromSender does not cover it.
    if (request.Owner != sender) {
        std::string why;
        FormatString(why, "a build for player %d", request.Owner);
        Refuse(event, EVENT_QUEUE_IMPROVEMENT, sender, why.c_str());
        return true;
    }
    // A client may ask for a building, never claim it paid for, finished
    // or laid down with the city's founding: those are the host's to say.
    if (request.Built != 0 || request.CostsPaid != 0 || request.Founding != 0 || request.LabourDone != 0) {
        EchoDebugMessage("ERROR: CCityListener: player %d sent \"%s\" for city %d with skip flags (built %d, costs "
                         "paid %d, founding %d, labour %u); flags cleared",
                         sender, GetHandledEventName(EVENT_QUEUE_IMPROVEMENT), m_City->GetCityID(), request.Built,
                         request.CostsPaid, request.Founding, request.LabourDone);
        request.Built = 0;
        request.CostsPaid = 0;
        request.Founding = 0;
        request.LabourDone = 0;
    }
    CPlayer* owner = m_City->GetOwnerPlayer();
    std::string reason;
    if (owner != nullptr && owner->CanBuildImprovementInCity(request.GetType(), m_City, nullptr, &reason) == 0) {
        // The type name can be null, and a null must not reach "%s", so a fixed text takes its
        // place.
        const char* typeName = request.GetTypeName();
        std::string why;
        FormatString(why, "%s cannot be built there (%s)", typeName != nullptr ? typeName : "no type",
                     reason.c_str());
        Refuse(event, EVENT_QUEUE_IMPROVEMENT, sender, why.c_str());
        return true;
    }
    return false;
}

bool CCityListener::RefuseLevelUpBonuses(CEvent& event, int32_t sender)
{
    auto* record = dynamic_cast<CEventData_ApplyCityLevelBonus*>(event.GetPayload());
    if (record == nullptr) {
        return false;
    }
    // Trophies must leave first: they have no level-up offer behind them, so the next test would
    // turn them away or tie them to an offer they do not answer.
    if (IsTrophyBonusRecord(*record)) {
        return RefuseTrophyBonuses(event, sender);
    }
    // An accepted choice uses up the offer, so a second choice for the same level-up ends here.
    // That can happen in good faith, hence the warning.
    if (m_City->GetLevelUpBonusOffer().empty()) {
        Refuse(event, EVENT_APPLY_LEVEL_UP_BONUSES, sender, "no level-up bonus offer waits for the city", true);
        return true;
    }
    // Every bonus names the option it comes from; a choice is one option.
    const COrvaneGameModifierInstance* first = record->GetBonus(0);
    // AddLevelUpBonuses writes the option's internal name into each bonus as its source name, so
    // the first bonus tells which option was chosen.
    const std::string option = first != nullptr ? first->GetSourceName() : std::string();
    std::string why;
    // From here on, why also serves as the state of the check: while it is empty nothing is wrong,
    // and the first complaint ends the loop and skips the later tests. Sources "A", "A", "B" stop
    // at the third bonus.
    for (size_t i = 0; i < record->GetBonusCount() && why.empty(); ++i) {
        const COrvaneGameModifierInstance* bonus = record->GetBonus(i);
        if (bonus == nullptr || !platform::EqualsNoCase(bonus->GetSourceName(), option)) {
            FormatString(why, "bonuses of \"%s\" and \"%s\" together", option.c_str(),
                         bonus != nullptr ? bonus->GetSourceName().c_str() : "");
        }
    }
    // Catches a record with no bonuses, for which the loop never ran, and bonuses that all have an
    // empty source name.
    if (why.empty() && option.empty()) {
        why = "no bonus named";
    }
    // Compares with the names that KeepLevelUpBonusOffer stored on the host when the city levelled
    // up, ignoring case.
    if (why.empty() && !m_City->IsLevelUpBonusOffered(option.c_str())) {
        FormatString(why, "bonus \"%s\", which was not offered", option.c_str());
    }
    SmartPtr<CAbilityBonusOption> offered;
    if (why.empty()) {
        // The offer holds only names, so the option has to be found again; its modifiers are
        // needed to build the bonuses below.
        offered.Attach(FindAbilityBonusOption(option.c_str()));
        if (!offered) {
            FormatString(why, "bonus \"%s\", which is no option", option.c_str());
        }
    }
    if (!why.empty()) {
        Refuse(event, EVENT_APPLY_LEVEL_UP_BONUSES, sender, why.c_str(), true);
        return true;
    }
    // The peer chose the option; what it brings is the host's to say. The
    // host's own bonuses go on here and to every other machine.
    record->ClearBonuses();
    // The same method fills the record in RequestApplyLevelUpBonus, so a peer's choice and a local
    // one end up with bonuses built in the same way.
    m_City->AddLevelUpBonuses(*record, *offered);
    // Used up now, before the handler runs, so the offer cannot accept another choice. The handler
    // consumes it too, because clients skip this check and must drop theirs as well.
    m_City->ConsumeLevelUpBonusOffer();
    return false;
}

bool CCityListener::RefuseTraining(CEvent& event, int32_t which, int32_t sender, const std::string& designName)
{
    SmartPtr<CUnitType> design;
    design.Attach(FindUnitTypeByName(designName.c_str()));
    const CPlayer* owner = m_City->GetOwnerPlayer();
    std::string reason;
    std::string why;
    // The order of the branches matters: the design and the owner are tested for null before they
    // are used, and the city is asked last because only that test supplies a reason for the log. A
    // city without an owner gets the same answer as an owner who may not train the design.
    if (design.Get() == nullptr) {
        FormatString(why, "no unit design \"%s\"", designName.c_str());
    } else if (owner == nullptr || !design->CanPlayerTrain(owner, nullptr)) {
        FormatString(why, "the owner may not train \"%s\"", designName.c_str());
    } else if (!design->CanTrainInCity(m_City, &reason, 0)) {
        FormatString(why, "\"%s\" cannot be trained in the city (%s)", designName.c_str(), reason.c_str());
    } else {
        return false;
    }
    Refuse(event, which, sender, why.c_str());
    return true;
}

bool CCityListener::RefuseLevelUp(CEvent& event, int32_t sender)
{
    const auto* record = dynamic_cast<const CEventData_CityLevelUp*>(event.GetPayload());
    if (record == nullptr) {
        return false;
    }
    const std::string upgrade = CityHostBarrierUpgrade(*m_City);
    // The test for an empty name comes first so that a hub without a barrier refuses every
    // level-up, even a request whose own level name is empty. CCity::LevelUp compares with the
    // barrier once more when the level-up is applied.
    if (!upgrade.empty() && platform::EqualsNoCase(upgrade.c_str(), record->GetLevelName().c_str())) {
        return false;
    }
    std::string why;
    FormatString(why, "a level-up to \"%s\" where the hub's barrier names \"%s\"", record->GetLevelName().c_str(),
                 upgrade.c_str());
    Refuse(event, EVENT_CITY_LEVEL_UP, sender, why.c_str());
    return true;
}

bool CCityListener::RefuseRush(CEvent& event, int32_t sender)
{
    const auto* record = dynamic_cast<const CEventData_RushProduction*>(event.GetPayload());
    if (record == nullptr) {
        return false;
    }
    // Comes before any price is worked out: a second rush in the same turn is refused even if its
    // price is right and the owner could pay.
    if (m_City->WasRushedThisTurn() != 0) {
        Refuse(event, EVENT_RUSH_PRODUCTION, sender, "the city was rushed this turn already");
        return true;
    }
    // The price is the host's own, never the record's.
    int32_t valid = 1;
    const float cost = m_City->GetRushCost(&valid);
    std::string why;
    // The cost counts only while valid is still non-zero, so this is tested before the cost is
    // compared with anything.
    if (valid == 0) {
        FormatString(why, "a rush at %.1f gold with nothing in production", record->GetCost());
    } else if (!(record->GetCost() > 0.0f)) {
        // A free rush is never a client's to ask, whatever the price.
        FormatString(why, "a rush at %.1f gold, which is no price", record->GetCost());
    } else if (std::fabs(cost - record->GetCost()) > 0.05f) {
        // The tolerance absorbs small differences between the two machines' float prices. Where
        // the host's cost is 120.0, a request at 120.04 goes on to the gold test and one at 120.1
        // is refused.
        FormatString(why, "a rush at %.1f gold where it costs %.1f", record->GetCost(), cost);
    } else {
        const CPlayer* owner = m_City->GetOwnerPlayer();
        // Gold is compared with the host's cost, not the requested one, and an exact match is
        // enough: 120 gold pays for a cost of 120. A city without an owner falls through to the
        // refusal.
        if (owner != nullptr && owner->GetGold() >= cost) {
            return false;
        }
        FormatString(why, "a rush at %.1f gold the owner cannot pay", cost);
    }
    Refuse(event, EVENT_RUSH_PRODUCTION, sender, why.c_str());
    return true;
}
