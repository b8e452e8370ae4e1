#include "engine/Core/Event.h"
#include "engine/Core/Hash.h"
#include "game/Events/EventRegistrationTable.h"
#include "game/Events/GameEventCenter.h"
#include "tests/fuzz/FuzzDefinitions.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The game event records' fuzz entry: the bytes are events as the transport
// hands them to the game centre (ReceiveNetworkEvent), which checks them,
// rebuilds their records and queues them; the queue is then delivered, to
// no listener, which drops every record. An input is a run of events, each
//   form (1 byte), sender player (1 byte), length (2 bytes, most significant
//   first), the event's bytes (cut at the end of the input).
// Form modulo 4: 0 and 1 frame the bytes as the event of the table's row
// (the first byte after the length, modulo the rows) with a record of the
// rest, so that the mutations reach the record's own reader: the type id of
// the row, the status (success for 0, pending for 1), the row and the
// record's length are put in front; 2 and 3 hand the bytes over as they
// are. The definitions are read once, as a game has them.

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

void PutWord(std::vector<uint8_t>& out, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(uint8_t(word >> shift));
    }
}

void ReceiveFramed(CGameEventCenter& centre, int32_t sender, bool pending, const uint8_t* bytes, size_t length)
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
    centre.ReceiveNetworkEvent(sender, FUZZ_TARGET_LISTENER, event.data(), uint32_t(event.size()));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    LoadFuzzDefinitionsOnce();
    CreateGameEventCenter();
    std::atexit(DestroyGameEventCenter);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadFuzzDefinitionsOnce();
    CreateGameEventCenter();
    CGameEventCenter* centre = GetGameEventCenter();
    REQUIRE_EVENT_RECORD(centre != nullptr);
    size_t at = 0;
    size_t received = 0;
    for (size_t count = 0; count < MAX_EVENTS_PER_INPUT && size - at >= 4; ++count) {
        const uint8_t form = data[at] % 4;
        const int32_t sender = int32_t(data[at + 1] % 9) - 1;
        size_t length = (size_t(data[at + 2]) << 8) | data[at + 3];
        at += 4;
        if (length > size - at) {
            length = size - at;
        }
        const uint8_t* bytes = data + at;
        at += length;
        const size_t before = centre->GetQueuedCount();
        if (form < 2) {
            ReceiveFramed(*centre, sender, form == 1, bytes, length);
        } else {
            centre->ReceiveNetworkEvent(sender, FUZZ_TARGET_LISTENER, length != 0 ? bytes : nullptr,
                                        uint32_t(length));
        }
        // One event queued at most for each received.
        REQUIRE_EVENT_RECORD(centre->GetQueuedCount() <= before + 1);
        received += centre->GetQueuedCount() - before;
    }
    REQUIRE_EVENT_RECORD(centre->GetQueuedCount() == received);
    // Delivered to a listener that is not there: every record is dropped.
    for (size_t pass = 0; pass < MAX_EVENTS_PER_INPUT && centre->GetQueuedCount() != 0; ++pass) {
        centre->ProcessQueue();
    }
    REQUIRE_EVENT_RECORD(centre->GetQueuedCount() == 0);
    return 0;
}
