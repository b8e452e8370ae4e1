// Whether a unit could attack another: the test a move onto a unit takes
// before it becomes an attack (or, at peace, the question of war).

#include "game/Objects/Unit.h"

bool CUnit::CanAttack(const CUnit* target, int32_t destinationOnly) const
{
    if (target == nullptr || target == this || IsDestroyed() || target->IsDestroyed() ||
        target->GetOwner() == GetOwner() || target->IsInCity()) {
        return false;
    }
    if (GetPowerRating() <= 0) {
        return false;
    }
    if (destinationOnly != 0) {
        const CGridPoint destination = GetDestination();
        return destination.m_X == target->GetTileX() && destination.m_Y == target->GetTileY();
    }
    return true;
}
