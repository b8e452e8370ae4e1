// The two standing orders of a unit, fortify and guard: order states 3 and
// 2 of the mobile object, mirrored in the unit's order flags so that the
// actions panel shows them. An army member stands as its leader does.
#include "game/Objects/Unit.h"

#include "game/World/World.h"

void CUnit::SetOrderState(int32_t state)
{
    if (state == ORDER_FORTIFIED) {
        SetFortified(1, 0);
    } else if (state == ORDER_GUARDING) {
        SetGuarding(1);
    } else if (state == ORDER_NONE) {
        if (GetOrderState() == ORDER_FORTIFIED) {
            SetFortified(0, 0);
        } else if (GetOrderState() == ORDER_GUARDING) {
            SetGuarding(0);
        } else {
            CMobileGameObject::SetOrderState(state);
        }
    } else {
        CMobileGameObject::SetOrderState(state);
    }
}

bool CUnit::IsInOrderState3Chain() const
{
    // The leader chain is short (a member's leader leads no army of its
    // own), but a damaged chain must not loop.
    const CUnit* unit = this;
    for (int32_t depth = 0; unit != nullptr && depth < 8; ++depth) {
        if (unit->GetOrderState() == ORDER_FORTIFIED) {
            return true;
        }
        unit = unit->m_Army;
    }
    return false;
}

bool CUnit::IsInOrderState2Chain() const
{
    const CUnit* unit = this;
    for (int32_t depth = 0; unit != nullptr && depth < 8; ++depth) {
        if (unit->GetOrderState() == ORDER_GUARDING) {
            return true;
        }
        unit = unit->m_Army;
    }
    return false;
}

void CUnit::SetStandingOrder(int32_t state, int32_t entering, int32_t flagIndex)
{
    CancelMove();
    // The empire tree hides guarding units: it looks again next frame.
    const bool changes = entering != 0 ? GetOrderState() != state : GetOrderState() == state;
    if (CWorld* world = GetWorld(); world != nullptr && changes) {
        world->TreeRefreshRequested.store(1);
    }
    if (entering == 0) {
        if (GetOrderState() == state) {
            CMobileGameObject::SetOrderState(ORDER_NONE);
            OfferToOwnerForOrders();
            if (m_AnimationStatus != 0) {
                m_AnimationStatus = 0;
                m_GraphicsDirty = IsOnScreen() ? 1 : m_GraphicsDirty;
            }
        }
    } else {
        CMobileGameObject::SetOrderState(state);
        // Entering one standing order leaves the other.
        SetOrderFlag(flagIndex == ACTION_FORTIFY ? ACTION_GUARD : ACTION_FORTIFY, 0);
        if (m_AnimationStatus != ANIMATION_FORTIFIED) {
            m_AnimationStatus = ANIMATION_FORTIFIED;
            m_GraphicsDirty = IsOnScreen() ? 1 : m_GraphicsDirty;
        }
    }
}

void CUnit::SetFortified(int32_t on, int32_t /*animate*/)
{
    if ((on != 0) == IsInOrderState3Chain()) {
        return;
    }
    SetStandingOrder(ORDER_FORTIFIED, on, ACTION_FORTIFY);
    SetOrderFlag(ACTION_FORTIFY, IsInOrderState3Chain() ? 1 : 0);
    ShowFortifyEffect();
}

void CUnit::SetGuarding(int32_t on)
{
    if ((on != 0) == IsInOrderState2Chain()) {
        return;
    }
    SetStandingOrder(ORDER_GUARDING, on, ACTION_GUARD);
    SetOrderFlag(ACTION_GUARD, IsInOrderState2Chain() ? 1 : 0);
}
