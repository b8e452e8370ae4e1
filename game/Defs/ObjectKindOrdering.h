#pragma once

#include "game/Defs/GameObjectKind.h"

#include <array>
#include <cstdint>

class CGameObjectCreationParams;

// The order in which lists of creation parameters are placed (map stamps,
// the world): by the weight of each object's kind, lighter first.
using ObjectKindWeights = std::array<uint32_t, GAME_OBJECT_KIND_COUNT>;

// WorldProp 1; GoodieHut, Dungeon, QuestLocation 2; OrvaneShard,
// ResourceHoard 3; Improvement 4; Unit, TacticalUnit 5; every other kind 22.
void InitObjectKindWeights(ObjectKindWeights& table);

// True when a goes before b. A strict weak ordering, fit for std::sort: by
// kind weight (an unknown kind weighs most); on equal weights a named
// improvement before an unnamed one; then by x, then by y (NaN after every
// number). A null entry goes after every object.
bool CompareObjectsByKindWeight(const ObjectKindWeights& table, const CGameObjectCreationParams* a,
                                const CGameObjectCreationParams* b);
