#pragma once

#include "engine/Core/EventCenter.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CEvent;
class CEventData;
class IGameEventTransport;

// Where a posted game event goes. The values are not saved.
enum EGameEventMode : uint32_t
{
    // No game exists yet: posts are dropped.
    GAME_EVENTS_NO_GAME = 0,
    // A game that is not networked, or the host of a networked one: posts
    // are queued here and applied on the next tick.
    GAME_EVENTS_LOCAL = 1,
    // A networked client: posts go to the host through the transport and
    // are applied here only when they come back as received events.
    GAME_EVENTS_CLIENT = 2,
};

// The single way game actions travel. Over the engine's centre (listeners,
// two queues, the per-tick delivery) it adds the registration of the 117
// game events, the choice on every post between queueing here and sending
// to the host, and the rebuilding of events received from the network.
// Every record posted through it belongs to it from the call on: a post
// that queues nothing deletes the record.
//
// Threads: PostTo from the game thread and the computer players' threads;
// the mode is atomic and the transport is set with it before any other
// thread posts. ReceiveNetworkEvent from the transport's delivering thread;
// it only queues. Delivery, as in the engine's centre, on the game thread.
class CGameEventCenter : public CEventCenter
{
public:
    // Registers every event type of the table.
    CGameEventCenter();
    ~CGameEventCenter() override;

    // Game events are never broadcast: the record is deleted, nothing queued.
    void Post(const CEvent& event) override;
    // Queues, sends to the host, or drops (target INVALID_LISTENER_ID, no
    // game), after the mode; the record is the centre's either way.
    void PostTo(uint32_t targetID, const CEvent& event) override;
    // The engine centre's dispatch; then, on the host of a networked game
    // (GAME_EVENTS_LOCAL with a transport) while forwarding is on, the event
    // as its listener left it, outcome and record, goes to the other
    // players, so their games replay what the host decided.
    void Dispatch(CEventListener* listener, CEvent& event) override;

    // The row of a name, or -1 (null, empty or unknown name).
    static int32_t FindEventIndex(const char* name);
    // A new default record for the row, built under the row's name; the
    // caller owns it. Null outside the table and for a row without factory.
    static CEventData* CreateEventData(int32_t index);

    // The bytes the transport would carry for the event (a record-less
    // event's sender-only record left out), which ReceiveNetworkEvent
    // rebuilds: for tools that keep events to post them again. 1 when
    // serialized; 0, bytesOut empty, when the record would not serialize.
    static int SerializeForTransport(const CEvent& event, std::vector<uint8_t>& bytesOut);

    // Rebuilds an event received from the network and queues it for the
    // target listener, bypassing PostTo so a received event is never sent
    // on. senderPlayer is the player index of the sending machine as the
    // transport knows it; the record carries it to the listener. Every field
    // is checked: the type id must be the one of the record index's row (or,
    // without record, of a row that carries none), the record length must be
    // exactly the bytes that follow, and the record must read back in full.
    // 1 when queued; 0 when dropped, with an "ERROR: " line.
    int ReceiveNetworkEvent(int32_t senderPlayer, uint32_t targetID, const uint8_t* bytes, uint32_t length);

    // The transport is borrowed and must outlive the centre or be replaced
    // first; GAME_EVENTS_CLIENT sends through it, and GAME_EVENTS_LOCAL with
    // one is the host of a networked game, which forwards through it. Game
    // thread, while no other thread posts.
    void SetMode(EGameEventMode mode, IGameEventTransport* transport);
    EGameEventMode GetMode() const { return m_Mode.load(); }

    // The forwarding flag: switched on when the world hears that the game's
    // initialisation is complete ("Event_GameInitializationComplete") and on
    // for the rest of that game; a new centre, made for the next game,
    // starts with it off.
    void SetForwarding(int forwarding) { m_Forwarding = forwarding != 0 ? 1 : 0; }
    int IsForwarding() const { return m_Forwarding.load(); }

    using CEventCenter::RegisterEventType;
    // Under the FNV-1 hash of the name.
    void RegisterEventType(const char* name);

private:
    // Serializes and hands the event to the transport. 1 when sent.
    int SendEventToHost(uint32_t targetID, const CEvent& event);
    // The same to the other players, for the host's forwarding.
    int ForwardEventToPlayers(uint32_t targetID, const CEvent& event);

    std::atomic<EGameEventMode> m_Mode{GAME_EVENTS_NO_GAME};
    std::atomic<IGameEventTransport*> m_Transport{nullptr};   // borrowed
    std::atomic<int> m_Forwarding{0};
};

// The program's game centre; null before CreateGameEventCenter and after
// DestroyGameEventCenter. Posters fetch it anew each time. Borrowed.
CGameEventCenter* GetGameEventCenter();
// Does nothing when one exists; on a failed allocation the global stays null.
// Game thread only, as is DestroyGameEventCenter.
void CreateGameEventCenter();
// Deletes the centre, its listeners and every queued event.
void DestroyGameEventCenter();
// Nonzero: at most CEventCenter::EVENTS_PER_TICK_IN_GAME events a pass; 0: no limit.
void SetEventDispatchLimit(int limited);
