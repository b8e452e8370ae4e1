#include "game/Events/CheatListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Events/CheatEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/WorldListener.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "game/World/WorldEventSenderFilter.h"

#include <new>

namespace
{
const char* const g_CheatHandledEventNames[CCheatListener::HANDLED_EVENT_COUNT] = {
    CEventData_CheatTeleport::EVENT_NAME,
    CEventData_CheatPlayerGeneric::EVENT_NAME,
    CEventData_CheatGeneric::EVENT_NAME,
};

// The game's listener; cleared by its destructor, so a centre that deletes
// its listeners never leaves it dangling.
CCheatListener* g_CheatListener = nullptr;
} // namespace

const char* CCheatListener::GetHandledEventName(int32_t which)
{
    return which >= 0 && which < HANDLED_EVENT_COUNT ? g_CheatHandledEventNames[which] : nullptr;
}

CCheatListener::CCheatListener(const char* name) : CEventListener(name)
{
    for (int32_t i = 0; i < HANDLED_EVENT_COUNT; ++i) {
        m_TypeIDs[i] = MakeEventTypeID(g_CheatHandledEventNames[i]);
    }
}

CCheatListener::~CCheatListener()
{
    if (g_CheatListener == this) {
        g_CheatListener = nullptr;
    }
}

uint32_t CCheatListener::GetHandledTypeID(int32_t which) const
{
    return which >= 0 && which < HANDLED_EVENT_COUNT ? m_TypeIDs[which] : 0;
}

void CCheatListener::OnEvent(CEvent& event)
{
    // Matched in the order generic, player, teleport; a record of another
    // class under a cheat name is ignored.
    if (event.GetTypeID() == m_TypeIDs[EVENT_CHEAT_GENERIC]) {
        if (const auto* record = dynamic_cast<const CEventData_CheatGeneric*>(event.GetPayload())) {
            if (!RefuseFromSender(event, EVENT_CHEAT_GENERIC)) {
                ApplyGenericCheat(*record);
            }
        }
    } else if (event.GetTypeID() == m_TypeIDs[EVENT_CHEAT_PLAYER_GENERIC]) {
        if (const auto* record = dynamic_cast<const CEventData_CheatPlayerGeneric*>(event.GetPayload())) {
            if (!RefuseFromSender(event, EVENT_CHEAT_PLAYER_GENERIC)) {
                ApplyPlayerCheat(*record);
            }
        }
    } else if (event.GetTypeID() == m_TypeIDs[EVENT_CHEAT_TELEPORT]) {
        if (const auto* record = dynamic_cast<const CEventData_CheatTeleport*>(event.GetPayload())) {
            if (!RefuseFromSender(event, EVENT_CHEAT_TELEPORT)) {
                ApplyTeleport(*record);
            }
        }
    }
}

bool CCheatListener::RefuseFromSender(CEvent& event, int32_t which)
{
    const auto* record = dynamic_cast<const COrvaneEventData*>(event.GetPayload());
    const int32_t sender = record != nullptr ? record->GetSenderPlayer() : COrvaneEventData::LOCAL_SENDER;
    // A client replays what the host sent on; only the deciding machine
    // judges whether the game allows cheats.
    if (sender == COrvaneEventData::LOCAL_SENDER || !CWorldListener::IsDecidingMachine()) {
        return false;
    }
    const int32_t eventIndex = CGameEventCenter::FindEventIndex(g_CheatHandledEventNames[which]);
    // The filter logs its own "ERROR: " line for a refusal.
    if (IsWorldEventAllowedFromSender(eventIndex, sender) != 0) {
        return false;
    }
    event.MarkFailed();
    return true;
}

void CCheatListener::ApplyGenericCheat(const CEventData_CheatGeneric& record)
{
    CWorld* world = GetWorld();
    if (world != nullptr && record.GetCommand() == CEventData_CheatGeneric::COMMAND_TOGGLE_REVEAL_MAP) {
        world->ToggleRevealMap();
    }
}

void CCheatListener::ApplyPlayerCheat(const CEventData_CheatPlayerGeneric& record)
{
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(record.GetPlayer()) : nullptr;
    if (player == nullptr) {
        return;
    }
    switch (record.GetCommand()) {
    case CEventData_CheatPlayerGeneric::COMMAND_WAIVE_SHARD_COSTS:
        player->SetShardCostWaived(1);
        break;
    case CEventData_CheatPlayerGeneric::COMMAND_WIN:
        // A player already dead is passed too: the kill does nothing for it.
        for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
            const CPlayer* other = world->GetPlayerAtIndex(index);
            if (other != nullptr && other != player) {
                KillPlayerByCheat(*world, index);
            }
        }
        world->ShowGameOver();
        break;
    case CEventData_CheatPlayerGeneric::COMMAND_LOSE:
        KillPlayerByCheat(*world, record.GetPlayer());
        world->ShowGameOver();
        break;
    default:
        break;
    }
}

void CCheatListener::ApplyTeleport(const CEventData_CheatTeleport& record)
{
    CWorld* world = GetWorld();
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (world == nullptr || mapper == nullptr) {
        return;
    }
    // Without windows the main game window counts as shown: the world map
    // takes the units. The tactical map's teleport waits for its window.
    const int32_t x = mapper->PositionToTileX(record.GetX());
    const int32_t y = mapper->PositionToTileY(record.GetY());
    // The posters only send tiles of the map; a peer's record may not.
    if (!mapper->IsTileInBounds(x, y)) {
        if (!record.GetUnitIDs().empty()) {
            EchoDebugMessage("ERROR: CCheatListener: teleport to tile %d, %d outside the map refused", x, y);
        }
        return;
    }
    for (int32_t unitId : record.GetUnitIDs()) {
        SmartPtr<CUnit> unit;
        unit.Attach(world->GetUnitByID(unitId));
        if (!unit) {
            continue;
        }
        unit->SetTilePosition(x, y, 0.0f, 0.0f, true);
        unit->UpdateSightSource(false);
        unit->CancelMove();
    }
}

void CCheatListener::KillPlayerByCheat(CWorld& world, int32_t playerIndex)
{
    // The cheat event already reached every machine: the kill is direct.
    world.KillPlayer(playerIndex, nullptr, 1);
}

int CreateCheatListener()
{
    CGameEventCenter* center = GetGameEventCenter();
    if (center == nullptr) {
        return 0;
    }
    DestroyCheatListener();
    CCheatListener* listener = new (std::nothrow) CCheatListener(CCheatListener::LISTENER_NAME);
    if (listener == nullptr) {
        DebugError("ERROR: CreateCheatListener: out of memory");
        return 0;
    }
    const uint32_t id = center->RegisterListener(listener);
    center->Subscribe(0, id);
    g_CheatListener = listener;
    return 1;
}

void DestroyCheatListener()
{
    if (g_CheatListener == nullptr) {
        return;
    }
    CGameEventCenter* center = GetGameEventCenter();
    if (center != nullptr) {
        center->UnregisterListener(g_CheatListener->GetListenerID());
    }
    g_CheatListener = nullptr;
}

uint32_t GetCheatListenerID()
{
    return g_CheatListener != nullptr ? g_CheatListener->GetListenerID() : INVALID_LISTENER_ID;
}
