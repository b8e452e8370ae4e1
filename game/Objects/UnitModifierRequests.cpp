// Requests a game modifier's effect makes of a unit: they travel as events,
// so that each machine of a game applies them once.
#include "game/Objects/Unit.h"

#include "engine/Core/Vector3.h"

int32_t CUnit::RequestIncrementExperience(int32_t amount)
{
    return PostGenericCommand("IncrementExpPoints", "", amount, SVector3(), 1, 0);
}
