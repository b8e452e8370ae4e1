/*
 * Filters the stamp list for the map generator, either drawing one stamp at random or appending
 * the matches to the caller's vector. Each query fetches the list afresh and tests rules,
 * frequency or kind against the stamp's placed count. Nothing here raises that count, so repeated
 * queries see the same stamps until one is placed.
 */
#include "game/Map/MapStampPicks.h"

#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "platform/os/CrtRandom.h"

namespace
{
constexpr float MAP_STAMP_FREQUENCY_FACTORS[CMapStamp::FREQUENCY_COUNT] = {0.0f, 1.0f, 3.0f, 5.0f, 7.0f, 0.0f};
// The frequency that CollectMapStamps takes for "any".
constexpr int32_t MAP_STAMP_ANY_FREQUENCY = 6;
// Stamps of this frequency are placed at most once.
constexpr int32_t MAP_STAMP_UNIQUE_FREQUENCY = 5;
} // namespace

float GetMapStampFrequencyFactor(int32_t frequency)
{
    if (frequency < 0 || frequency >= CMapStamp::FREQUENCY_COUNT) {
        return 0.0f;
    }
    return MAP_STAMP_FREQUENCY_FACTORS[frequency];
}

std::string PickRandomMapStamp(uint32_t ruleMask, float factor)
{
    std::vector<SmartPtr<CMapStamp>> stamps;
    GetAllMapStamps(stamps);
    // Plain pointers are enough because the stamps vector holds the references until the function
    // returns.
    std::vector<CMapStamp*> candidates;
    for (const SmartPtr<CMapStamp>& stamp : stamps) {
        const float allowed = factor * GetMapStampFrequencyFactor(stamp->GetFrequency());
        // A mask of 0 matches nothing here, unlike in CollectMapStamps. With factor 0.5 and
        // frequency 2 the limit is 1.5, so placed counts 0 and 1 pass and 2 does not; frequencies
        // 0 and 5 give a limit of 0, which a count of 0 is not below.
        if ((stamp->GetRules() & ruleMask) != 0 && float(stamp->GetPlacedCount()) < allowed) {
            candidates.push_back(stamp.Get());
        }
    }
    if (candidates.empty()) {
        return std::string();
    }
    const size_t pick = size_t(platform::CrtRand()) % candidates.size();
    return candidates[pick]->GetInternalName();
}

int32_t CollectMapStamps(std::vector<SmartPtr<CMapStamp>>& out, uint32_t ruleMask, int32_t frequency,
                         bool allowRepeats, bool includeZero)
{
    std::vector<SmartPtr<CMapStamp>> stamps;
    GetAllMapStamps(stamps);
    int32_t appended = 0;
    for (const SmartPtr<CMapStamp>& stamp : stamps) {
        const int32_t own = stamp->GetFrequency();
        if (ruleMask != 0 && (stamp->GetRules() & ruleMask) == 0) {
            continue;
        }
        if (frequency != MAP_STAMP_ANY_FREQUENCY && own != frequency) {
            continue;
        }
        // Applies even when frequency 0 was asked for by number: without includeZero that request
        // yields nothing.
        if (own == 0 && !includeZero) {
            continue;
        }
        const bool placed = stamp->GetPlacedCount() != 0;
        if (placed && (!allowRepeats || own == MAP_STAMP_UNIQUE_FREQUENCY)) {
            continue;
        }
        // The vector is not cleared first, so the count returned can be smaller than its size.
        out.push_back(stamp);
        ++appended;
    }
    return appended;
}

int32_t CollectMapStampsByKind(std::vector<SmartPtr<CMapStamp>>& out, int32_t kind)
{
    if (kind != CMapStamp::KIND_WILDLANDS && kind != CMapStamp::KIND_LAND_BRIDGE) {
        return 0;
    }
    std::vector<SmartPtr<CMapStamp>> stamps;
    GetAllMapStamps(stamps);
    int32_t appended = 0;
    for (const SmartPtr<CMapStamp>& stamp : stamps) {
        if (stamp->GetKind() == kind && stamp->GetPlacedCount() == 0) {
            out.push_back(stamp);
            ++appended;
        }
    }
    return appended;
}
