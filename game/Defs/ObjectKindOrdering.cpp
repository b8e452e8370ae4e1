#include "game/Defs/ObjectKindOrdering.h"

#include "game/Defs/GameObjectCreationParams.h"

#include <cmath>
#include <limits>

namespace
{
constexpr uint32_t OTHER_KIND_WEIGHT = 22;
constexpr uint32_t UNKNOWN_KIND_WEIGHT = std::numeric_limits<uint32_t>::max();

uint32_t GetKindWeight(const ObjectKindWeights& table, int32_t kind)
{
    if (kind < 0 || kind >= GAME_OBJECT_KIND_COUNT) {
        return UNKNOWN_KIND_WEIGHT;
    }
    return table[static_cast<size_t>(kind)];
}

// Unnamed improvements after the rest of their weight: the rule that puts
// named improvements first, as a rank of each object on its own so that the
// order stays transitive.
int GetImprovementRank(int32_t kind, const CGameObjectCreationParams& params)
{
    const bool unnamed = params.GetDisplayName()[0] == '\0';
    return kind == GAME_OBJECT_KIND_IMPROVEMENT && unnamed ? 1 : 0;
}

// -1, 0 or 1; NaN after every number and equal to itself, so that the order
// stays total whatever a file or an image holds.
int CompareCoordinate(float a, float b)
{
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN) {
        return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    }
    if (a < b) {
        return -1;
    }
    return b < a ? 1 : 0;
}
}

void InitObjectKindWeights(ObjectKindWeights& table)
{
    table.fill(OTHER_KIND_WEIGHT);
    table[GAME_OBJECT_KIND_WORLD_PROP] = 1;
    table[GAME_OBJECT_KIND_GOODIE_HUT] = 2;
    table[GAME_OBJECT_KIND_DUNGEON] = 2;
    table[GAME_OBJECT_KIND_QUEST_LOCATION] = 2;
    table[GAME_OBJECT_KIND_ORVANE_SHARD] = 3;
    table[GAME_OBJECT_KIND_RESOURCE_HOARD] = 3;
    table[GAME_OBJECT_KIND_IMPROVEMENT] = 4;
    table[GAME_OBJECT_KIND_UNIT] = 5;
    table[GAME_OBJECT_KIND_TACTICAL_UNIT] = 5;
}

bool CompareObjectsByKindWeight(const ObjectKindWeights& table, const CGameObjectCreationParams* a,
                                const CGameObjectCreationParams* b)
{
    // Comparing a missing entry false both ways would make it equal to
    // everything and break the order; it goes last instead.
    if (a == nullptr || b == nullptr) {
        return a != nullptr && b == nullptr;
    }
    const int32_t kindA = GetGameObjectKindByName(a->GetObjectType());
    const int32_t kindB = GetGameObjectKindByName(b->GetObjectType());
    const uint32_t weightA = GetKindWeight(table, kindA);
    const uint32_t weightB = GetKindWeight(table, kindB);
    if (weightA != weightB) {
        return weightA < weightB;
    }
    const int rankA = GetImprovementRank(kindA, *a);
    const int rankB = GetImprovementRank(kindB, *b);
    if (rankA != rankB) {
        return rankA < rankB;
    }
    const int byX = CompareCoordinate(a->GetPosition().x, b->GetPosition().x);
    if (byX != 0) {
        return byX < 0;
    }
    return CompareCoordinate(a->GetPosition().y, b->GetPosition().y) < 0;
}
