#include "engine/BasicGameObjectFindIf.h"

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFunctor.h"

namespace
{
bool OwnerPasses(int32_t ownerFilter, const CBasicGameObject* object)
{
    return ownerFilter == -1 || ownerFilter == object->GetOwner();
}

bool IsInRect(const CBasicGameObject* object, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const int32_t x = object->GetTileX();
    const int32_t y = object->GetTileY();
    return x0 <= x && x <= x1 && y0 <= y && y <= y1;
}
} // namespace

CBasicGameObjectFindIf::CBasicGameObjectFindIf(IBasicGameObjectBaseFunctor* functor)
    : m_Functor(functor),
      m_OwnerFilter(functor != nullptr ? functor->m_OwnerFilter : -1),
      m_RegisteredOnly(functor != nullptr && functor->m_RegisteredOnly)
{
}

CBasicGameObjectFindIf::CBasicGameObjectFindIf(IBasicGameObjectBaseFunctor* functor, int32_t x0, int32_t y0,
                                               int32_t x1, int32_t y1)
    : CBasicGameObjectFindIf(functor)
{
    m_X0 = x0;
    m_Y0 = y0;
    m_X1 = x1;
    m_Y1 = y1;
    m_UseRect = true;
}

bool CBasicGameObjectFindIf::MatchObject(CBasicGameObject* object) const
{
    if (m_Functor == nullptr || object == nullptr || object->IsDestroyed()) {
        return false;
    }
    if (!OwnerPasses(m_OwnerFilter, object)) {
        return false;
    }
    if (m_RegisteredOnly && !object->IsRegistered()) {
        return false;
    }
    return PassesArea(object) && m_Functor->Test(object);
}

bool CBasicGameObjectFindIf::PassesArea(const CBasicGameObject* object) const
{
    return !m_UseRect || IsInRect(object, m_X0, m_Y0, m_X1, m_Y1);
}

CBasicGameObjectFindIfAtTile::CBasicGameObjectFindIfAtTile(IBasicGameObjectBaseFunctor* functor, int32_t x,
                                                           int32_t y)
    : CBasicGameObjectFindIf(functor), m_X(x), m_Y(y)
{
}

bool CBasicGameObjectFindIfAtTile::PassesArea(const CBasicGameObject* object) const
{
    return object->GetTileX() == m_X && object->GetTileY() == m_Y;
}

CBasicGameObjectFindIfInRadius::CBasicGameObjectFindIfInRadius(IBasicGameObjectBaseFunctor* functor, int32_t x,
                                                               int32_t y, int32_t radius)
    : CBasicGameObjectFindIf(functor), m_X(x), m_Y(y), m_Radius(radius)
{
}

bool CBasicGameObjectFindIfInRadius::PassesArea(const CBasicGameObject* object) const
{
    return object->GetDistanceToTile(m_X, m_Y, CBasicGameObject::METRIC_EUCLIDEAN) <= m_Radius;
}

CBasicGameObjectForEach::CBasicGameObjectForEach(IBasicGameObjectBaseFunctor* functor)
    : m_Functor(functor),
      m_OwnerFilter(functor != nullptr ? functor->m_OwnerFilter : -1),
      m_RegisteredOnly(functor != nullptr && functor->m_RegisteredOnly),
      m_SkipDestroyed(functor != nullptr && functor->m_SkipDestroyed)
{
}

CBasicGameObjectForEach::CBasicGameObjectForEach(IBasicGameObjectBaseFunctor* functor, int32_t x0, int32_t y0,
                                                 int32_t x1, int32_t y1)
    : CBasicGameObjectForEach(functor)
{
    m_X0 = x0;
    m_Y0 = y0;
    m_X1 = x1;
    m_Y1 = y1;
    m_UseRect = true;
}

void CBasicGameObjectForEach::ApplyObject(CBasicGameObject* object) const
{
    if (m_Functor == nullptr || object == nullptr || (m_SkipDestroyed && object->IsDestroyed())) {
        return;
    }
    if (!OwnerPasses(m_OwnerFilter, object)) {
        return;
    }
    if ((!m_RegisteredOnly || object->IsRegistered()) && PassesArea(object)) {
        m_Functor->Visit(object);
    }
}

bool CBasicGameObjectForEach::PassesArea(const CBasicGameObject* object) const
{
    return !m_UseRect || IsInRect(object, m_X0, m_Y0, m_X1, m_Y1);
}

CBasicGameObjectForEachAtTile::CBasicGameObjectForEachAtTile(IBasicGameObjectBaseFunctor* functor, int32_t x,
                                                             int32_t y)
    : CBasicGameObjectForEach(functor), m_X(x), m_Y(y)
{
}

bool CBasicGameObjectForEachAtTile::PassesArea(const CBasicGameObject* object) const
{
    return object->GetTileX() == m_X && object->GetTileY() == m_Y;
}
