#include "engine/Core/Event.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Events/CheatListener.h"
#include "game/Events/EventRegistrationTable.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "tests/fuzz/FuzzDefinitions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The game event records' fuzz entry: the bytes are events as the transport
// hands them to the game centre (ReceiveNetworkEvent), which checks them,
// rebuilds their records and queues them; the queue is then delivered to
// the listeners of a running headless game (a small map, the local human
// player and two computer players), as a host applies what its peers send.
// An input is a run of events, each
//   form (1 byte), sender (1 byte), length (2 bytes, most significant
//   first), the event's bytes (cut at the end of the input).
// Form modulo 4: 0 and 1 frame the bytes as the event of the table's row
// (the first byte after the length, modulo the rows) with a record of the
// rest, so that the mutations reach the record's own reader: the type id of
// the row, the status (success for 0, pending for 1), the row and the
// record's length are put in front; 2 and 3 hand the bytes over as they
// are. Form divided by 4, modulo 8, is the listener: 0 none (the record is
// checked, rebuilt and dropped), 1 the world, 2 the cheats, 3 a player, 5
// a city, 4, 6 and 7 a unit. The sender byte modulo 9, less 1, is
// the sending player (-1 to 7); divided by 9 it picks the player, unit or
// city among the living ones (by index, in object-id order for units and
// cities). The definitions are read once, as a game has them; the game is
// started anew every GAME_INPUTS inputs and when it has ended, so that what
// the records do to it stays bounded. SUNDERMOOR_FUZZ_GAME_INPUTS=N starts
// it anew every N inputs instead: with a small N a leak that only the end
// of a game uncovers is told near the inputs that made it.

#define REQUIRE_EVENT_RECORD(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "event record fuzz: broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace
{
constexpr size_t MAX_EVENTS_PER_INPUT = 32;
constexpr uint32_t FUZZ_TARGET_LISTENER = 0x46555A5A;
// Inputs a game takes before the next one starts.
constexpr uint32_t GAME_INPUTS = 2000;
// Delivery passes an input may take: a record whose listener posts more
// events must come to rest within them.
constexpr uint32_t MAX_DELIVERY_PASSES = 512;

enum EFuzzTarget : uint8_t
{
    FUZZ_TARGET_NONE = 0,
    FUZZ_TARGET_WORLD = 1,
    FUZZ_TARGET_CHEATS = 2,
    FUZZ_TARGET_PLAYER = 3,
    FUZZ_TARGET_UNIT = 4,
    FUZZ_TARGET_CITY = 5,
    FUZZ_TARGET_UNIT_AGAIN = 6,
    FUZZ_TARGET_UNIT_TOO = 7,
};

uint32_t g_GameInputs = 0;

uint32_t GetGameInputLimit()
{
    static const uint32_t limit = [] {
        const char* text = std::getenv("SUNDERMOOR_FUZZ_GAME_INPUTS");
        const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
        return value > 0 ? uint32_t(value) : GAME_INPUTS;
    }();
    return limit;
}

void StartFuzzGame()
{
    SHeadlessGameSetup setup;
    setup.mapName = "City_Test";
    setup.computerPlayers = 3;
    setup.humanFirstPlayer = true;
    setup.seed = 3;
    REQUIRE_EVENT_RECORD(StartHeadlessGame(setup) == 1);
    DeliverQueuedEvents();
    g_GameInputs = 0;
}

void EndFuzzGame()
{
    EndHeadlessGame();
}

void EnsureFuzzGame()
{
    if (GetWorld() != nullptr && g_GameInputs < GetGameInputLimit() && !IsHeadlessGameOver()) {
        return;
    }
    if (GetWorld() != nullptr) {
        EndFuzzGame();
    }
    StartFuzzGame();
}


// The listener the form and pick name; FUZZ_TARGET_LISTENER (no one) when
// there is no such object.
uint32_t PickTarget(const CWorld& world, uint8_t target, uint32_t pick)
{
    switch (target) {
    case FUZZ_TARGET_WORLD:
        return world.GetListenerID() != -1 ? uint32_t(world.GetListenerID()) : FUZZ_TARGET_LISTENER;
    case FUZZ_TARGET_CHEATS:
        return GetCheatListenerID();
    case FUZZ_TARGET_PLAYER: {
        const int32_t count = world.GetNumPlayers();
        const CPlayer* player = count > 0 ? world.GetPlayer(int32_t(pick % uint32_t(count))) : nullptr;
        return player != nullptr && player->GetListenerId() != 0 ? player->GetListenerId() : FUZZ_TARGET_LISTENER;
    }
    case FUZZ_TARGET_UNIT:
    case FUZZ_TARGET_UNIT_AGAIN:
    case FUZZ_TARGET_UNIT_TOO: {
        std::vector<CUnit*> units;
        for (int32_t i = 0; i < world.GetNumPlayers(); ++i) {
            if (const CPlayer* player = world.GetPlayer(i)) {
                player->ForEachUnit([&units](CUnit* unit) {
                    if (unit != nullptr && unit->GetListenerId() != 0) {
                        units.push_back(unit);
                    }
                });
            }
        }
        std::sort(units.begin(), units.end(),
                  [](const CUnit* a, const CUnit* b) { return a->GetObjectID() < b->GetObjectID(); });
        return units.empty() ? FUZZ_TARGET_LISTENER : units[pick % units.size()]->GetListenerId();
    }
    case FUZZ_TARGET_CITY: {
        // Borrowed: the players keep their cities; the look-up's reference
        // is given back at once.
        std::vector<CCity*> cities;
        for (int32_t i = 0; i < world.GetNumPlayers(); ++i) {
            const CPlayer* player = world.GetPlayer(i);
            for (uint32_t c = 0; player != nullptr && c < player->GetNumCities(); ++c) {
                SmartPtr<CCity> city;
                city.Attach(player->GetCityByIndex(c));
                if (city && city->GetListenerId() != 0) {
                    cities.push_back(city.Get());
                }
            }
        }
        std::sort(cities.begin(), cities.end(),
                  [](const CCity* a, const CCity* b) { return a->GetCityID() < b->GetCityID(); });
        return cities.empty() ? FUZZ_TARGET_LISTENER : cities[pick % cities.size()]->GetListenerId();
    }
    default:
        return FUZZ_TARGET_LISTENER;
    }
}

void PutWord(std::vector<uint8_t>& out, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(uint8_t(word >> shift));
    }
}

void ReceiveFramed(CGameEventCenter& centre, int32_t sender, uint32_t target, bool pending, const uint8_t* bytes,
                   size_t length)
{
    if (length == 0) {
        return;
    }
    const int32_t row = int32_t(bytes[0] % EVENT_REGISTRATION_COUNT);
    const SEventRegistration* registration = GetEventRegistration(row);
    REQUIRE_EVENT_RECORD(registration != nullptr);
    std::vector<uint8_t> event;
    event.reserve(16 + length);
    PutWord(event, HashFNV1(registration->name));
    PutWord(event, uint32_t(pending ? CEvent::RESULT_PENDING : CEvent::RESULT_SUCCEEDED));
    PutWord(event, uint32_t(row));
    PutWord(event, uint32_t(length - 1));
    event.insert(event.end(), bytes + 1, bytes + length);
    centre.ReceiveNetworkEvent(sender, target, event.data(), uint32_t(event.size()));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    LoadFuzzDefinitionsOnce();
    StartFuzzGame();
    // Before the definitions go (registered earlier, so run later).
    std::atexit(EndFuzzGame);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadFuzzDefinitionsOnce();
    EnsureFuzzGame();
    ++g_GameInputs;
    CWorld* world = GetWorld();
    CGameEventCenter* centre = GetGameEventCenter();
    REQUIRE_EVENT_RECORD(world != nullptr && centre != nullptr);
    const size_t queuedBefore = centre->GetQueuedCount();
    size_t at = 0;
    size_t received = 0;
    for (size_t count = 0; count < MAX_EVENTS_PER_INPUT && size - at >= 4; ++count) {
        const uint8_t form = data[at] % 4;
        const uint8_t target = uint8_t((data[at] / 4) % 8);
        const int32_t sender = int32_t(data[at + 1] % 9) - 1;
        const uint32_t pick = data[at + 1] / 9;
        size_t length = (size_t(data[at + 2]) << 8) | data[at + 3];
        at += 4;
        if (length > size - at) {
            length = size - at;
        }
        const uint8_t* bytes = data + at;
        at += length;
        const uint32_t targetId = PickTarget(*world, target, pick);
        const size_t before = centre->GetQueuedCount();
        if (form < 2) {
            ReceiveFramed(*centre, sender, targetId, form == 1, bytes, length);
        } else {
            centre->ReceiveNetworkEvent(sender, targetId, length != 0 ? bytes : nullptr, uint32_t(length));
        }
        // One event queued at most for each received.
        REQUIRE_EVENT_RECORD(centre->GetQueuedCount() <= before + 1);
        received += centre->GetQueuedCount() - before;
    }
    REQUIRE_EVENT_RECORD(centre->GetQueuedCount() == queuedBefore + received);
    // Applied as the game's frames apply them; what the listeners post on
    // comes to rest as well.
    for (uint32_t pass = 0; pass < MAX_DELIVERY_PASSES && centre->GetQueuedCount() != 0; ++pass) {
        world->ProcessGameEvents();
        REQUIRE_EVENT_RECORD(GetWorld() == world && GetGameEventCenter() == centre);
    }
    REQUIRE_EVENT_RECORD(centre->GetQueuedCount() == 0);
    return 0;
}
