/*
 * Sorts the objects a map pick has found by a rank looked up from their kind. SortPickCandidates
 * builds one table for the whole sort, and its comparison reads that table through IsPickedBefore
 * and GetPickPriority; nothing is kept between calls.
 */
#include "game/PickPriority.h"

#include "engine/BasicGameObject.h"

#include <algorithm>

namespace
{
struct SRankedKind
{
    int32_t kind;
    uint32_t priority;
};

// Unit, Improvement, GoodieHut, Dungeon, QuestLocation, OrvaneShard,
// ResourceHoard, CityTile, TacticalUnit, WildlandsTile.
constexpr SRankedKind RANKED_KINDS[] = {
    {2, 1}, {3, 2}, {9, 3}, {10, 4}, {11, 5}, {12, 6}, {13, 7}, {14, 8}, {17, 9}, {20, 10},
};
} // namespace

SPickPriorityTable MakePickPriorityTable()
{
    SPickPriorityTable table;
    std::fill(std::begin(table.priorities), std::end(table.priorities), PICK_PRIORITY_UNRANKED);
    for (const SRankedKind& ranked : RANKED_KINDS) {
        // Written without a range check, so a kind added to RANKED_KINDS must stay below
        // PICK_PRIORITY_KIND_COUNT; the highest now is 20.
        table.priorities[ranked.kind] = ranked.priority;
    }
    return table;
}

uint32_t GetPickPriority(const SPickPriorityTable& table, int32_t kind)
{
    if (kind < 0 || uint32_t(kind) >= PICK_PRIORITY_KIND_COUNT) {
        return PICK_PRIORITY_UNRANKED;
    }
    return table.priorities[kind];
}

bool IsPickedBefore(const SPickPriorityTable& table, const CBasicGameObject* a, const CBasicGameObject* b)
{
    // Testing a first makes two nulls compare false both ways, which std::sort needs from its
    // ordering.
    if (a == nullptr) {
        return false;
    }
    if (b == nullptr) {
        return true;
    }
    return GetPickPriority(table, a->GetKind()) < GetPickPriority(table, b->GetKind());
}

void SortPickCandidates(std::vector<CBasicGameObject*>& candidates)
{
    const SPickPriorityTable table = MakePickPriorityTable();
    std::sort(candidates.begin(), candidates.end(), [&table](const CBasicGameObject* a, const CBasicGameObject* b) {
        return IsPickedBefore(table, a, b);
    });
}
