#pragma once
// The order of the world's unit, boat and city lists, saved so that a
// loaded game lists its objects as the saved game did.
#include <cstdint>
#include <vector>

class CSaveArchive;
class CWorld;

// The saved game's version from which the lists' order is kept.
constexpr int32_t WORLD_LIST_ORDER_SAVE_VERSION = 239;

struct SWorldListOrder
{
    bool present = false;
    std::vector<int32_t> units;    // object ids in the world's unit list order
    std::vector<int32_t> boats;
    std::vector<int32_t> cities;   // city ids
};

void WriteWorldListOrder(const CWorld& world, CSaveArchive* archive);
// 1 when read whole; 0 with an "ERROR: " line otherwise.
int32_t ReadWorldListOrder(CSaveArchive* archive, SWorldListOrder& order);
// Puts the loaded lists in the saved order; lists without one stay as read.
void ApplyWorldListOrder(CWorld& world, const SWorldListOrder& order);
