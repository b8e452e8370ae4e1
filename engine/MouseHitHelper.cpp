/*
 * Decides for one object at a time whether a mouse hit may take it. Test checks the hovered flag
 * last, so an object that fails only there is fit to be the fallback. The constructor sets the
 * base class's filters, which Test does not check itself.
 */
#include "engine/MouseHitHelper.h"

#include "engine/BasicGameObject.h"
#include "engine/SectorMapper.h"

CMouseHitHelper::CMouseHitHelper(int32_t x, int32_t y, CSectorMapper* mapper, int32_t kind)
    : m_X(x), m_Y(y), m_Mapper(mapper), m_Kind(kind)
{
    m_RegisteredOnly = true;
    m_OwnerFilter = -1;
    m_SkipDestroyed = true;
}

CMouseHitHelper::~CMouseHitHelper()
{
    if (m_Remembered != nullptr) {
        m_Remembered->Release();
    }
}

bool CMouseHitHelper::Test(CBasicGameObject* object)
{
    if (object->IsHiddenFromLocalPlayer()) {
        return false;
    }
    if (object->GetDistanceToTile(m_X, m_Y, CBasicGameObject::METRIC_CHEBYSHEV) != 0) {
        return false;
    }
    if (m_Kind != 0 && object->GetKind() != m_Kind) {
        return false;
    }
    if (m_Mapper != nullptr && m_Mapper->IsKindIgnoredForMouse(object->GetKind())) {
        return false;
    }
    if (!object->HasFlag(CBasicGameObject::FLAG_MOUSE_HOVERED)) {
        return true;
    }
    // Later hovered objects are passed over; the destructor releases the reference taken here.
    if (m_Remembered == nullptr) {
        object->AddRef();
        m_Remembered = object;
    }
    return false;
}
