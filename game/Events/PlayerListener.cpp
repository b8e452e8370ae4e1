/*
 * Carries out the events posted to one player, on whichever machine receives them. OnEvent is the
 * way in: it first has RefuseFromSender check that the sending peer may act for this player, then
 * picks a handler, by record class for the diplomacy records and by event type id for the others.
 * The handlers change m_Player, the world or the screen. What they do depends on the machine's
 * role: the deciding machine (the host, or a single-player game) judges a request, while a
 * multiplayer client replays what the host passed on. Several handlers report their outcome by
 * marking the event failed or succeeded.
 */
#include "game/Events/PlayerListener.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/AI/AIOpponent.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/DiplomacyEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Events/PlayerListenerDiplomacy.h"
#include "game/Triggers/TriggerManager.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "game/World/WorldEventSenderFilter.h"

#include <cmath>
#include <cstring>

namespace
{
// These three events are known here by name alone: their branches in OnEvent read no record, so
// the type id is all there is to go by.
constexpr const char* EVENT_AUTO_MOVE_UNITS = "Event_PlayerRequestAutoMoveUnits";
constexpr const char* EVENT_DONE_MOVING = "Event_PlayerDoneMoving";
constexpr const char* EVENT_REQUEST_AUTO_TURN = "Event_PlayerRequestAutoTurn";

// An option is on for any value but 0. Without a prefs object it counts as off, so a caller needs
// no check of its own.
bool GetGameOption(const char* key)
{
    CPrefs* prefs = GetPrefs();
    return prefs != nullptr && prefs->GetInt("GameOptions", key, 0) != 0;
}

bool IsHost()
{
    return GetGameContext().IsHost();
}

bool IsMultiplayer()
{
    return GetGameContext().IsMultiplayer();
}

// The acting player a player record names; -1 for records naming none.
int32_t GetActingPlayer(const CEventData* payload)
{
    // The index returned is what the record claims, not what has been proved. RefuseFromSender
    // checks it besides the listener's own player, so that a peer cannot post to its own listener
    // a record that names somebody else.
    if (const auto* record = dynamic_cast<const CEventData_PlayerRequestNewTurn*>(payload)) {
        return record->GetPlayer();
    }
    if (const auto* record = dynamic_cast<const CEventData_PlayerTechnologyUnlocked*>(payload)) {
        return record->GetPlayer();
    }
    if (const auto* record = dynamic_cast<const CEventData_PlayerResourceLevelChanged*>(payload)) {
        return record->GetPlayer();
    }
    if (const auto* record = dynamic_cast<const CEventData_PlayerKilled*>(payload)) {
        return record->GetPlayer();
    }
    if (const auto* record = dynamic_cast<const CEventData_PlayerPowerRatingChanged*>(payload)) {
        return record->GetPlayer();
    }
    if (const auto* record = dynamic_cast<const CEventData_PlayerRelationsChanged*>(payload)) {
        return record->GetPlayer();
    }
    if (const auto* record = dynamic_cast<const CEventData_AddEmpireTreeNode*>(payload)) {
        return record->GetPlayer();
    }
    if (const auto* record = dynamic_cast<const CEventData_OnDeclareWarOnPlayer*>(payload)) {
        return record->GetDeclaringPlayer();
    }
    if (const auto* record = dynamic_cast<const CEventData_PlayerEnsureRelation*>(payload)) {
        return record->GetActingPlayer();
    }
    if (const auto* record = dynamic_cast<const CEventData_PlayerRecordContactTurn*>(payload)) {
        return record->GetActingPlayer();
    }
    if (const auto* record = dynamic_cast<const CEventData_PlayerRequestWithdrawUnits*>(payload)) {
        return record->GetActingPlayer();
    }
    // A record class not listed above ends here, and its event is then judged on the listener's
    // player alone. A new record that names an acting player needs a cast above to have that name
    // checked.
    return -1;
}

// The declaration another machine made, made here too; a repeat finds the
// war declared and changes nothing.
void ApplyDeclareWar(const CEventData_OnDeclareWarOnPlayer& record)
{
    CWorld* world = GetWorld();
    // The declaring player comes from the record, not from the listener the event was posted to.
    // Without a world it stays null, and the test below then stops before it uses world. Both
    // players must exist here, or the declaration is dropped without marking the event.
    CPlayer* declaring = world != nullptr ? world->GetPlayer(record.GetDeclaringPlayer()) : nullptr;
    if (declaring != nullptr && world->GetPlayer(record.GetTargetPlayer()) != nullptr) {
        declaring->RequestDeclareWarOn(record.GetTargetPlayer(), record.GetOption());
    }
}
}

// Each event name is turned into its type id once, here, so that OnEvent compares ids rather than
// strings. An event handled by type needs both an id here and a branch in OnEvent; the diplomacy
// records, picked by class, need no id.
CPlayerListener::CPlayerListener(const char* name, CPlayer* player)
    : CEventListener(name)
    , m_Player(player)
    , m_FirstContactID(MakeEventTypeID(CEventData_PlayerFirstContact::EVENT_NAME))
    , m_PlayerKilledID(MakeEventTypeID(CEventData_PlayerKilled::EVENT_NAME))
    , m_GenericMessageID(MakeEventTypeID(CEventData_GenericPlayerMsg::EVENT_NAME))
    , m_RequestNewTurnID(MakeEventTypeID(CEventData_PlayerRequestNewTurn::EVENT_NAME))
    , m_AutoMoveUnitsID(MakeEventTypeID(EVENT_AUTO_MOVE_UNITS))
    , m_DoneMovingID(MakeEventTypeID(EVENT_DONE_MOVING))
    , m_TechnologyUnlockedID(MakeEventTypeID(CEventData_PlayerTechnologyUnlocked::EVENT_NAME))
    , m_ResourceLevelID(MakeEventTypeID(CEventData_PlayerResourceLevelChanged::EVENT_NAME))
    , m_ReadyForAutoTurnID(MakeEventTypeID(CEventData_ReadyForAutoTurn::EVENT_NAME))
    , m_SelectNextUnitID(MakeEventTypeID(CEventData_SelectNextUnit::EVENT_NAME))
    , m_RequestAutoTurnID(MakeEventTypeID(EVENT_REQUEST_AUTO_TURN))
    , m_CancelEnchantmentID(MakeEventTypeID(CEventData_CancelEnchantment::EVENT_NAME))
    , m_RequestTaxRateID(MakeEventTypeID(CEventData_PlayerRequestTaxRate::EVENT_NAME))
    , m_PowerRatingID(MakeEventTypeID(CEventData_PlayerPowerRatingChanged::EVENT_NAME))
    , m_RelationsID(MakeEventTypeID(CEventData_PlayerRelationsChanged::EVENT_NAME))
    , m_DestroyPioneerID(MakeEventTypeID(CEventData_DestroyPioneerImprovement::EVENT_NAME))
    , m_FlipPioneerID(MakeEventTypeID(CEventData_FlipPioneerImprovement::EVENT_NAME))
    , m_EmpireTreeNodeID(MakeEventTypeID(CEventData_AddEmpireTreeNode::EVENT_NAME))
    , m_CityUpdateFOWID(MakeEventTypeID(CEventData_CityUpdateFOW::EVENT_NAME))
{
}

// Returns true when the event must not be carried out, and has then marked it failed. Up to two
// players are checked: the listener's, and the one the record names. If peer 2 posts to player 2's
// listener a new-turn request naming player 3, the filter is asked about 2 and then about 3, and
// both must pass.
bool CPlayerListener::RefuseFromSender(CEvent& event, int32_t actingPlayer) const
{
    const auto* record = dynamic_cast<const COrvaneEventData*>(event.GetPayload());
    // A received event always has a record: the centre gives the events
    // that carry none one holding only the sender.
    const int32_t sender = record != nullptr ? record->GetSenderPlayer() : COrvaneEventData::LOCAL_SENDER;
    // A client replays what the host sent on; only the host judges who may
    // act for whom.
    if (sender == COrvaneEventData::LOCAL_SENDER || (IsMultiplayer() && !IsHost())) {
        // Two cases go through unjudged: an event raised on this machine, and anything a
        // multiplayer client receives.
        return false;
    }
    // The record cannot be null here: a missing one was given LOCAL_SENDER above and has already
    // returned.
    const int32_t eventIndex = record->GetRecordIndex();
    // The filter logs its own "ERROR: " line for a refusal.
    bool allowed = IsWorldEventAllowedFromSender(eventIndex, sender, m_Player->GetPlayerIndex()) != 0;
    // An acting player of -1 skips the second check and leaves the first answer standing.
    if (allowed && actingPlayer >= 0) {
        allowed = IsWorldEventAllowedFromSender(eventIndex, sender, actingPlayer) != 0;
    }
    if (!allowed) {
        event.MarkFailed();
    }
    return !allowed;
}

// False while there is no world, so work meant for the local player is left out then. m_Player
// must not be null; OnEvent sees to that before any handler runs.
bool CPlayerListener::IsLocalPlayer() const
{
    const CWorld* world = GetWorld();
    return world != nullptr && world->LocalPlayerIndex == m_Player->GetPlayerIndex();
}

void CPlayerListener::OnEvent(CEvent& event)
{
    // This must stay ahead of RefuseFromSender, which uses m_Player without a test of its own.
    if (m_Player == nullptr) {
        return;
    }
    const uint32_t type = event.GetTypeID();
    // The check stands before all the branches, so a refused event changes no game state, and the
    // handlers need not repeat it.
    if (RefuseFromSender(event, GetActingPlayer(event.GetPayload()))) {
        return;
    }
    // The diplomacy records are recognised by class, before any type id is compared. Each of these
    // branches returns, so they also pass over the build list refresh at the end.
    if (const auto* war = dynamic_cast<const CEventData_OnDeclareWarOnPlayer*>(event.GetPayload())) {
        ApplyDeclareWar(*war);
        return;
    }
    if (const auto* relations = dynamic_cast<const CEventData_SetAIRelations*>(event.GetPayload())) {
        ApplySetAIRelations(*m_Player, event, *relations);
        return;
    }
    if (const auto* offer = dynamic_cast<const CEventData_AIOfferSpecificTreaty*>(event.GetPayload())) {
        ShowAITreatyOffer(*m_Player, event, *offer);
        return;
    }
    if (const auto* ensure = dynamic_cast<const CEventData_PlayerEnsureRelation*>(event.GetPayload())) {
        ApplyEnsureRelation(*m_Player, *ensure);
        return;
    }
    if (const auto* contact = dynamic_cast<const CEventData_PlayerRecordContactTurn*>(event.GetPayload())) {
        ApplyRecordContactTurn(*m_Player, *contact);
        return;
    }
    if (const auto* withdraw = dynamic_cast<const CEventData_PlayerRequestWithdrawUnits*>(event.GetPayload())) {
        ApplyWithdrawUnits(*m_Player, event, *withdraw);
        return;
    }
    if (type == m_FirstContactID) {
        const auto* record = dynamic_cast<const CEventData_PlayerFirstContact*>(event.GetPayload());
        if (record != nullptr) {
            // The last argument tells MeetPlayer whether this player is the one at this machine.
            // The meeting is recorded on each machine that handles the event, not on the local
            // player's alone.
            m_Player->MeetPlayer(record->GetOtherPlayer(), record->GetIntValue(), IsLocalPlayer() ? 1 : 0);
            // A guest may only ask for its own player, so the other side's
            // half of a meeting it saw is the host's to ask for.
            const auto* sent = dynamic_cast<const COrvaneEventData*>(event.GetPayload());
            CWorld* world = GetWorld();
            CPlayer* other = world != nullptr ? world->GetPlayer(record->GetOtherPlayer()) : nullptr;
            // Example: a guest's player 2 reports meeting player 5 with value 12. The host records
            // it for player 2, then has player 5 ask for contact with player 2, also with 12. The
            // sender test limits this to meetings a peer reported, so one raised on the host
            // itself asks for nothing further.
            if (IsMultiplayer() && IsHost() && sent != nullptr &&
                sent->GetSenderPlayer() != COrvaneEventData::LOCAL_SENDER && other != nullptr) {
                other->RequestFirstContact(m_Player->GetPlayerIndex(), record->GetIntValue());
            }
        }
    } else if (type == m_PlayerKilledID) {
        const auto* record = dynamic_cast<const CEventData_PlayerKilled*>(event.GetPayload());
        if (record != nullptr) {
            NotifyTriggers(TRIGGER_KIND_PLAYER_KILLED, record);
        }
    } else if (type == m_ResourceLevelID) {
        const auto* record = dynamic_cast<const CEventData_PlayerResourceLevelChanged*>(event.GetPayload());
        if (record != nullptr) {
            // One record fires two kinds of trigger, the level kind first and the change kind
            // second, both with the same data.
            NotifyTriggers(TRIGGER_KIND_RESOURCE_LEVEL, record);
            NotifyTriggers(TRIGGER_KIND_RESOURCE_CHANGE, record);
        }
    } else if (type == m_GenericMessageID) {
        OnGenericMessage(event);
    } else if (type == m_RequestNewTurnID) {
        OnRequestNewTurn(event);
    } else if (type == m_AutoMoveUnitsID) {
        // The host moves the units; on another machine the event does nothing here.
        if (IsHost()) {
            m_Player->AutoMoveUnits();
        }
    } else if (type == m_DoneMovingID) {
        m_Player->SetDoneMoving(1);
    } else if (type == m_TechnologyUnlockedID) {
        OnTechnologyUnlocked(event);
    } else if (type == m_ReadyForAutoTurnID) {
        OnReadyForAutoTurn(event);
    } else if (type == m_SelectNextUnitID) {
        OnSelectNextUnit(event);
    } else if (type == m_RequestAutoTurnID) {
        // Either the game option or units already moved automatically will do. The local test
        // below keeps a machine from asking for a new turn on behalf of a player who sits
        // elsewhere.
        const bool wanted = GetGameOption("AutoTurn") || m_Player->AreUnitsAutoMoved() != 0;
        if (wanted && IsLocalPlayer()) {
            m_Player->RequestNewTurn();
        }
    } else if (type == m_CancelEnchantmentID) {
        OnCancelEnchantment(event);
    } else if (type == m_RequestTaxRateID) {
        OnRequestTaxRate(event);
    } else if (type == m_PowerRatingID) {
        const auto* record = dynamic_cast<const CEventData_PlayerPowerRatingChanged*>(event.GetPayload());
        if (record != nullptr) {
            GetGamePresentation().OnPlayerPowerRatingChanged(record->GetPlayer());
        }
    } else if (type == m_RelationsID) {
        if (const auto* record = dynamic_cast<const CEventData_PlayerRelationsChanged*>(event.GetPayload())) {
            GetGamePresentation().OnPlayerRelationsChanged(record->GetPlayer());
            GetGamePresentation().RequestMainScreenRefresh();
        }
    } else if (type == m_DestroyPioneerID) {
        OnDestroyPioneerImprovement(event);
    } else if (type == m_FlipPioneerID) {
        if (auto* record = dynamic_cast<CEventData_FlipPioneerImprovement*>(event.GetPayload())) {
            record->Apply(m_Player);
        }
    } else if (type == m_EmpireTreeNodeID) {
        if (const auto* record = dynamic_cast<const CEventData_AddEmpireTreeNode*>(event.GetPayload())) {
            record->Apply();
        }
    } else if (type == m_CityUpdateFOWID) {
        // A player's improvement outside its cities updates its sight here.
        if (const auto* record = dynamic_cast<const CEventData_CityUpdateFOW*>(event.GetPayload())) {
            record->Apply();
        }
    }
    // Reached after any branch of the type chain, even when no type matched. The early returns
    // above do not come here.
    GetGamePresentation().RefreshBuildListIfShown();
}

void CPlayerListener::NotifyTriggers(int32_t kind, const CEventData* record)
{
    // Without a trigger manager the event simply fires nothing.
    if (CTriggerManager* triggers = GetTriggerManager()) {
        triggers->FireTriggers(kind, record, nullptr);
    }
}

void CPlayerListener::OnGenericMessage(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_GenericPlayerMsg*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // Commands compare byte for byte: "setCurrentTechResearch" is no command.
    if (std::strcmp(record->GetCommand().c_str(), "SetCurrentTechResearch") == 0) {
        // For this command the text is the technology's name. There is no return, but the
        // comparisons below cannot match the same command, so nothing else happens.
        m_Player->SetCurrentTechResearch(record->GetText().c_str());
    }
    // These five commands share one sender rule, so they go together to OnComputerPlayerMessage,
    // which tells them apart again.
    if (std::strcmp(record->GetCommand().c_str(), "OpenConversation") == 0 ||
        std::strcmp(record->GetCommand().c_str(), "OpenAIMessage") == 0 ||
        std::strcmp(record->GetCommand().c_str(), "AddTradedTechKnowledge") == 0 ||
        std::strcmp(record->GetCommand().c_str(), CAIOpponent::APPLY_RELATION_WEIGHTS) == 0 ||
        std::strcmp(record->GetCommand().c_str(), "AddComputerPlayerGold") == 0) {
        OnComputerPlayerMessage(event, *record);
        return;
    }
    // For a trade the text names the resource, the int value is the amount and the float value is
    // the price the sender saw. A command that matches nothing in this method is ignored, and the
    // event is left unmarked.
    const bool sell = std::strcmp(record->GetCommand().c_str(), "SellToResourceMarket") == 0;
    const bool buy = std::strcmp(record->GetCommand().c_str(), "BuyFromResourceMarket") == 0;
    if (sell || buy) {
        OnMarketTrade(event, *record, sell);
    }
}

// Compares the command step by step and returns after each one it knows; what is left at the end
// is taken to be AddTradedTechKnowledge. A command added to the list in OnGenericMessage therefore
// needs its own branch here, or its text would be read as a technology name.
void CPlayerListener::OnComputerPlayerMessage(CEvent& event, const CEventData_GenericPlayerMsg& record)
{
    // Only the computer players of the deciding machine talk and trade
    // research this way: sent to it by a peer, either is a forgery. A client
    // replays what the host sent on.
    if (record.GetSenderPlayer() != COrvaneEventData::LOCAL_SENDER && (!IsMultiplayer() || IsHost())) {
        EchoDebugMessage("ERROR: %s \"%s\" from player %d refused: only computer players send it",
                         CEventData_GenericPlayerMsg::EVENT_NAME, record.GetCommand().c_str(),
                         int(record.GetSenderPlayer()));
        event.MarkFailed();
        return;
    }
    const CWorld* world = GetWorld();
    if (std::strcmp(record.GetCommand().c_str(), CAIOpponent::APPLY_RELATION_WEIGHTS) == 0) {
        ApplyAIRelationWeights(*m_Player, record);
        return;
    }
    if (std::strcmp(record.GetCommand().c_str(), "OpenConversation") == 0) {
        // The conversation opens on the machine of the player spoken to.
        if (world == nullptr || record.GetIntValue() < 0 || record.GetIntValue() != world->LocalPlayerIndex) {
            // Not a failure: on a machine whose player is not the one spoken to there is nothing
            // to open, so the event stays unmarked.
            return;
        }
        // Whole numbers carried as floats; a peer's beyond 32 bits (or not
        // a number) come out at the ends of the range, never undefined.
        const int32_t target = CSectorMapper::TruncateWorldCoordinate(record.GetX());
        // What the conversation is about stays with the speaker until its
        // next one: the popup and its answer read it there.
        SConversationSubject subject;
        subject.otherPlayer = target;
        // The x position decides the kind of talk. With x 3.0 and float value 50.0, the subject is
        // player 3 with tribute 0, and the 50 goes to the request-attack conversation instead.
        // With x -1.0 and the same float value, the tribute is 50 and the plain popup opens with
        // the record's text.
        subject.tribute = target >= 0 ? 0 : CSectorMapper::TruncateWorldCoordinate(record.GetFloatValue());
        // Stored before either window is opened, because the popup reads the subject from the
        // speaker.
        m_Player->SetConversationSubject(subject);
        if (target >= 0) {
            GetGamePresentation().OpenRequestAttackConversation(
                m_Player->GetPlayerIndex(), record.GetIntValue(), target,
                CSectorMapper::TruncateWorldCoordinate(record.GetFloatValue()));
        } else {
            GetGamePresentation().OpenConversationPopup(record.GetText().c_str(), m_Player->GetPlayerIndex(),
                                                        record.GetIntValue());
        }
        return;
    }
    if (std::strcmp(record.GetCommand().c_str(), "OpenAIMessage") == 0) {
        // A monster's taunt: the message window with its text and the unit.
        CUnit* unit = world != nullptr ? world->GetUnitByID(record.GetIntValue()) : nullptr;
        // The unit may be null, for instance when its id is no longer found; the message is still
        // shown, without a unit.
        GetGamePresentation().ShowPlayerMessageWindow(m_Player->GetPlayerIndex(), record.GetText().c_str(), unit);
        // The lookup hands over a reference, which must be dropped once the window call is done.
        if (unit != nullptr) {
            unit->Release();
        }
        return;
    }
    // Only a computer player can take this gold, and the amount must lie from 1 to
    // MAX_COMPUTER_GOLD_GAIN. Anything else is logged and marked failed, with no gold added.
    if (std::strcmp(record.GetCommand().c_str(), "AddComputerPlayerGold") == 0) {
        // Gold a computer player earns by its talks (hired for a war).
        if (!m_Player->IsAI() || record.GetIntValue() <= 0 || record.GetIntValue() > MAX_COMPUTER_GOLD_GAIN) {
            EchoDebugMessage("ERROR: player %d cannot take %d gold from its talks",
                             int(m_Player->GetPlayerIndex()), int(record.GetIntValue()));
            event.MarkFailed();
            return;
        }
        m_Player->AddGold(float(record.GetIntValue()));
        return;
    }
    // Only AddTradedTechKnowledge is left by now: the text is the technology's name and the int
    // value is the number of research points.
    CTechManager* techs = m_Player->GetTechManager();
    const char* techName = record.GetText().c_str();
    // The trade was weighed on an earlier step: a technology learned since
    // (or known all along) has nothing left to take, and that is no fault.
    if (techs != nullptr && techs->IsTechUnlocked(techName) != 0 && techs->IsTechRepeatable(techName) == 0) {
        return;
    }
    // Nor is a technology the game has but this player's tree left out (each
    // player's tree draws the technologies with an appearance chance): the
    // giver chose from its own tree, and this player never researches it.
    if (techs != nullptr) {
        // Attach takes over the reference the lookup returns, so neither result needs a release by
        // hand.
        SmartPtr<CTechData> own;
        own.Attach(techs->FindTechByName(techName));
        SmartPtr<CTechData> defined;
        defined.Attach(FindTechData(techName));
        // Both halves matter. A technology the game defines but this player's tree lacks ends
        // quietly, while a name the game does not know goes on to the warning below and is marked
        // failed.
        if (!own && defined) {
            return;
        }
    }
    // The null test must come first, as the last condition calls through techs. An amount of 0 or
    // less is refused before any points are added.
    if (techs == nullptr || record.GetIntValue() <= 0 ||
        techs->AddTradedResearchPoints(techName, float(record.GetIntValue())) == 0) {
        EchoDebugMessage("WARNING: player %d cannot take %d traded research points in \"%s\"",
                         int(m_Player->GetPlayerIndex()), int(record.GetIntValue()), techName);
        event.MarkFailed();
    }
}

void CPlayerListener::OnMarketTrade(CEvent& event, const CEventData_GenericPlayerMsg& record, bool sell)
{
    CWorld* world = GetWorld();
    // Without a world there is no price to trade at, so the event fails rather than being passed
    // over.
    if (world == nullptr) {
        event.MarkFailed();
        return;
    }
    const char* name = record.GetText().c_str();
    // The deciding machine refuses a trade at any price but the market's
    // own; every machine then trades at the market's price, never the
    // record's.
    constexpr float PRICE_TOLERANCE = 0.01f;
    const float price = sell ? world->GetMarketSellPrice(name) : world->GetMarketBuyPrice(name);
    // The tolerance absorbs small float differences. With a market price of 2.50, a record saying
    // 2.505 is off by 0.005 and passes, while 2.52 is off by 0.02 and is refused. A client skips
    // this test, because the host has already judged the trade.
    if ((!IsMultiplayer() || IsHost()) && std::fabs(record.GetFloatValue() - price) > PRICE_TOLERANCE) {
        EchoDebugMessage("ERROR: %s asked to trade %d %s at %.2f; the market's price is %.2f",
                         m_Player->GetFactionDisplayName(), record.GetIntValue(), name, record.GetFloatValue(), price);
        event.MarkFailed();
        return;
    }
    const int32_t traded = sell ? m_Player->SellToResourceMarket(name, record.GetIntValue())
                                : m_Player->BuyFromResourceMarket(name, record.GetIntValue());
    // A result of 0 means that nothing was traded. A trade that went through leaves the event's
    // result as it came.
    if (traded == 0) {
        event.MarkFailed();
    }
}

void CPlayerListener::OnRequestNewTurn(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_PlayerRequestNewTurn*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // The same event means two things. On the host it marks this player's turn as requested; on a
    // client it only tells the presentation who asked.
    if (IsHost()) {
        // The record must name the listener's own player. Events raised locally are not judged by
        // RefuseFromSender, so a mismatch can still get here; it is ignored, not marked failed.
        if (record->GetPlayer() == m_Player->GetPlayerIndex()) {
            m_Player->MarkTurnRequested();
        }
    } else if (IsMultiplayer()) {
        GetGamePresentation().OnPlayerTurnRequested(record->GetPlayer());
    }
}

void CPlayerListener::OnTechnologyUnlocked(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_PlayerTechnologyUnlocked*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // Sent ahead of the early returns below, so that quests hear of each unlock handled here,
    // including those in single player and those of the local player.
    if (CWorld* quests = GetWorld()) {
        quests->SendQuestEvent(9, record);   // quest event 9: a technology unlocked
    }
    // From here on the method copies a technology learned on another machine, which a
    // single-player game never needs.
    if (!IsMultiplayer()) {
        return;
    }
    const CWorld* world = GetWorld();
    if (world == nullptr || record->GetPlayer() == world->LocalPlayerIndex) {
        return;
    }
    // The host learned its computer players' technologies as they found them.
    const CPlayer* learner = world->GetPlayer(record->GetPlayer());
    // Clients do not stop here: for them a computer player's technology is news, and it is learned
    // below.
    if (learner != nullptr && learner->IsAI() && IsHost()) {
        return;
    }
    // Learned without announcing it again: the event came from its owner.
    m_Player->OnTechnologyUnlocked(record->GetTechName().c_str(), 0);
}

void CPlayerListener::OnReadyForAutoTurn(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_ReadyForAutoTurn*>(event.GetPayload());
    // The ready value matters only to the player at this machine; the same event for another
    // player changes nothing.
    if (record == nullptr || !IsLocalPlayer()) {
        return;
    }
    m_Player->SetReadyForAutoTurn(record->GetReady());
    GetGamePresentation().RequestMainScreenRefresh();
}

void CPlayerListener::OnSelectNextUnit(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_SelectNextUnit*>(event.GetPayload());
    const CWorld* world = GetWorld();
    // Selection belongs to the person at this machine, so the player must be the local one and
    // must have turned the option on.
    if (record == nullptr || world == nullptr || !GetGameOption("AutoSelectNextUnit") || !IsLocalPlayer()) {
        return;
    }
    CUnit* unit = world->GetUnitByID(record->GetUnitID());
    if (unit == nullptr) {
        return;
    }
    // The id may name a unit of another owner by the time the event is handled; such a unit is not
    // selected.
    if (unit->GetOwner() == m_Player->GetPlayerIndex()) {
        SelectUnit(unit, 1);
    }
    // Released whether or not the unit was selected, as the lookup's reference is held in both
    // cases.
    unit->Release();
}

void CPlayerListener::OnCancelEnchantment(CEvent& event)
{
    // A client applies only what the host has applied (status 0).
    if (IsMultiplayer() && !IsHost() && event.GetResult() != CEvent::RESULT_SUCCEEDED) {
        return;
    }
    const auto* record = dynamic_cast<const CEventData_CancelEnchantment*>(event.GetPayload());
    // The sign is tested before the cast: a position of -1 would otherwise turn into 4294967295. A
    // missing record, a negative position and a removal that returns 0 all end as failed.
    if (record != nullptr && record->GetPosition() >= 0 &&
        m_Player->RemoveEnchantmentAt(uint32_t(record->GetPosition())) != 0) {
        event.MarkSucceeded();
    } else {
        event.MarkFailed();
    }
}

void CPlayerListener::OnRequestTaxRate(CEvent& event)
{
    // As with a cancelled enchantment, a client waits for the host's verdict and leaves the event
    // alone unless it is marked succeeded.
    if (IsMultiplayer() && !IsHost() && event.GetResult() != CEvent::RESULT_SUCCEEDED) {
        return;
    }
    const auto* record = dynamic_cast<const CEventData_PlayerRequestTaxRate*>(event.GetPayload());
    SmartPtr<CTaxRateDef> rate;
    if (record != nullptr) {
        // Attach takes over the reference of the definition found. An index without a definition
        // leaves rate empty, just as a missing record does, and both are marked failed below.
        rate.Attach(GetTaxRateDefByIndex(record->GetRateIndex()));
    }
    if (!rate) {
        event.MarkFailed();
        return;
    }
    m_Player->SetTaxRate(rate.Get());
    // This is the mark a client looks for at the top of this method, so it is set only once the
    // rate has been applied.
    event.MarkSucceeded();
    GetGamePresentation().RequestMainScreenRefresh();
}

void CPlayerListener::OnDestroyPioneerImprovement(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_DestroyPioneerImprovement*>(event.GetPayload());
    CWorld* world = GetWorld();
    if (record == nullptr || world == nullptr) {
        return;
    }
    SmartPtr<CImprovement> improvement;
    // This reference is kept until the method ends. The linked id and the tile position are read
    // from the improvement after it has been taken off its owner's list.
    improvement.Attach(world->GetImprovementByID(record->GetImprovementID()));
    // An id that finds nothing, or an improvement that is not this player's by now, is passed over
    // without marking the event, so a repeated request does no harm.
    if (!improvement || improvement->GetOwner() != m_Player->GetPlayerIndex()) {
        return;
    }
    // Besides a pioneer's work, the owner's own request (no unit behind it:
    // the raze action, an attached upgrade going with its outpost, a wild
    // improvement no city takes) removes any of its improvements outside
    // the cities; a city's own go through the city.
    const bool ownersOwn = record->GetUnitID() == -1 && improvement->GetOwnerCityID() == -1;
    if (improvement->IsBuiltByPioneer() == 0 && !ownersOwn) {
        return;
    }
    SmartPtr<CUnit> unit;
    // The unit may well stay empty, as in the owner's own request, so each use below tests it
    // first.
    unit.Attach(world->GetUnitByID(record->GetUnitID()));
    const int32_t local = world->LocalPlayerIndex;
    // Shown before the removal, while the improvement still stands, and only to the player who
    // loses it to a unit.
    if (improvement->GetOwner() == local && unit) {
        GetGamePresentation().ShowPioneerImprovementMessage(improvement.Get(), unit.Get());
    }
    // True when the person at this machine is on either side: the improvement's owner, or the
    // owner of the unit that removes it.
    const bool localParty = m_Player->GetPlayerIndex() == local || (unit && unit->GetOwner() == local);
    DestroyAndRemove(*improvement, localParty);

    // An id of -1 means that the improvement has no partner and nothing more is to be removed.
    const int32_t linkedId = improvement->GetLinkedImprovementID();
    if (linkedId != -1) {
        SmartPtr<CImprovement> linked;
        linked.Attach(world->GetImprovementByID(linkedId));
        // A keep-linked mark of 0 takes the partner down as well; any other value lets it stand
        // and dissolves the pair. The partner is removed with localParty false, whoever sits at
        // this machine.
        if (linked && record->GetKeepLinked() == 0) {
            DestroyAndRemove(*linked, false);
        } else if (linked) {
            // A second unit holds the other one: it stays, no longer a pair.
            linked->SetRegistered(false);
            linked->SetLinkedPioneerMark(0);
            linked->RefreshLookIfShown();
        }
    }

    const int32_t x = improvement->GetTileX();
    const int32_t y = improvement->GetTileY();
    // Looked up after the removals, so the comparison uses the tile's owner as it stands now,
    // which need not be the player who held the improvement.
    const int32_t tileOwner = world->GetTileOwner(x, y);
    if (tileOwner != m_Player->GetPlayerIndex()) {
        world->RefreshShardEnvironment(x, y, tileOwner, -1);
    }
    if (IsLocalPlayer()) {
        GetGamePresentation().RequestCityViewRefresh();
        m_Player->MarkCityBuildListStale();
    }
    // Done on each machine that gets this far, not only on the local player's, unlike the screen
    // refresh above.
    m_Player->MarkResourcesDirty(0);
}

// Used for the improvement itself and for its linked partner, so both leave the game through the
// same steps.
void CPlayerListener::DestroyAndRemove(CImprovement& improvement, bool localParty) const
{
    // Holds a reference of its own, so the improvement outlives its removal from the owner's list
    // until this method returns.
    SmartPtr<CImprovement> held(&improvement);
    // Marked destroyed before it leaves the list, so it already counts as destroyed while the
    // owner removes it.
    improvement.SetDestroyed(true, true);
    const CWorld* world = GetWorld();
    // The owner is looked up from the improvement, because a linked partner's owner is not checked
    // against m_Player. If no owner is found, the listener's player does the removal.
    CPlayer* owner = world != nullptr ? world->GetPlayer(improvement.GetOwner()) : nullptr;
    (owner != nullptr ? owner : m_Player)->RemoveWildImprovement(&improvement, localParty ? 1 : 0);
}
