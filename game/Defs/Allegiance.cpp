#include "game/Defs/Allegiance.h"

#include "engine/Core/Hash.h"
#include "platform/os/AsciiText.h"

#include <atomic>

namespace
{
constexpr const char* ALLEGIANCE_NAMES[] = {"Kingdom", "Empire"};
constexpr int32_t NUM_ALLEGIANCES = 2;

std::atomic<uint32_t> g_NameHashes[NUM_ALLEGIANCES];
std::atomic<bool> g_HashesReady{false};
} // namespace

void InitAllegianceNameHashes()
{
    for (int32_t i = 0; i < NUM_ALLEGIANCES; ++i) {
        g_NameHashes[i] = HashName(ALLEGIANCE_NAMES[i]);
    }
    g_HashesReady = true;
}

int32_t GetAllegianceIndexByName(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return -1;
    }
    // A lookup before the registry set up the table must still answer.
    if (!g_HashesReady) {
        InitAllegianceNameHashes();
    }
    const uint32_t hash = HashName(name);
    for (int32_t i = 0; i < NUM_ALLEGIANCES; ++i) {
        // The hash only narrows the search: another name may share it.
        if (g_NameHashes[i] == hash && platform::EqualsNoCase(name, ALLEGIANCE_NAMES[i])) {
            return i;
        }
    }
    return -1;
}

const char* GetAllegianceName(int32_t index)
{
    if (index < 0 || index >= NUM_ALLEGIANCES) {
        return "";
    }
    return ALLEGIANCE_NAMES[index];
}
