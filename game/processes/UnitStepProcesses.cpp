/*
 * Two processes that do their one action on initializing and then kill themselves. Both first pass
 * their object through the same kind test, so a null or an object of another kind is left
 * untouched and the process still ends.
 */
#include "game/processes/UnitStepProcesses.h"

#include "engine/BasicGameObject.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"

namespace
{
bool IsUnitOrTacticalUnit(const CBasicGameObject* object)
{
    if (object == nullptr) {
        return false;
    }
    const int32_t kind = object->GetKind();
    return kind == CUnit::OBJECT_KIND_UNIT || kind == CTacticalUnit::OBJECT_KIND_TACTICAL_UNIT;
}
} // namespace

CUnitSetAnimationStatusProcess::CUnitSetAnimationStatusProcess(CBasicGameObject* object, int32_t status)
    : CProcess(TYPE), m_Object(object), m_Status(status)
{
    SetName("CUnitSetAnimationStatusProcess");
}

CUnitSetAnimationStatusProcess::~CUnitSetAnimationStatusProcess() = default;

void CUnitSetAnimationStatusProcess::OnInitialize()
{
    if (IsUnitOrTacticalUnit(m_Object.Get())) {
        // The kind test lets both classes through, so the casts decide which setter takes the
        // status: the animation status for a world unit, the action state for a tactical one.
        if (auto* unit = dynamic_cast<CUnit*>(m_Object.Get())) {
            unit->SetAnimationStatus(m_Status, 1);
        } else if (auto* tactical = dynamic_cast<CTacticalUnit*>(m_Object.Get())) {
            tactical->SetActionState(m_Status, 1);
        }
    }
    Kill();
}

CUnitMoveToTileProcess::CUnitMoveToTileProcess(CBasicGameObject* object, int32_t x, int32_t y)
    : CProcess(TYPE), m_Object(object), m_X(x), m_Y(y)
{
    SetName("CUnitMoveToTileProcess");
}

CUnitMoveToTileProcess::~CUnitMoveToTileProcess() = default;

void CUnitMoveToTileProcess::OnInitialize()
{
    if (IsUnitOrTacticalUnit(m_Object.Get())) {
        // The kind test has already ruled out null, so the object is used here without another
        // check.
        m_Object->SetTilePosition(m_X, m_Y, 0.0f, 0.0f, true);
    }
    Kill();
}
