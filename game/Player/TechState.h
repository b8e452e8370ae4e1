#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSaveArchive;
class CTechBonus;

// What a player's technology manager keeps per technology of its tree: the
// name, whether it counts as learned (a repeatable technology goes back to
// 0 after each unlock) and how often it was unlocked. The bonus list is only
// carried by the saved form; the manager never adds to it.
//
// Threads: owned by one manager, used on its player's thread.
struct STechState
{
    // The first archive version whose records hold TimesUnlocked.
    static constexpr int32_t VERSION_TIMES_UNLOCKED = 121;
    // A record never carries more bonuses than this; more is a hostile count.
    static constexpr uint32_t MAX_BONUSES = 256;

    STechState() = default;
    STechState(const STechState&) = delete;
    STechState& operator=(const STechState&) = delete;
    // Releases the bonuses.
    ~STechState();

    // Name, Unlocked, TimesUnlocked, bonus count and each bonus's own form.
    void Write(CSaveArchive* archive) const;
    // 1 when read whole. On 0 the archive's error is set (a short stream or
    // a hostile bonus count) and the record keeps no bonus.
    int Read(CSaveArchive* archive);

    std::string Name;
    int32_t Unlocked = 0;
    int32_t TimesUnlocked = 0;
    std::vector<CTechBonus*> Bonuses;   // one reference each
};
