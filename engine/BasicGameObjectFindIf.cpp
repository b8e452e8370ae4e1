/*
 * Decides, one object at a time, whether the functor of a sector walk gets to see it. The base
 * constructor copies the functor's settings, and the derived constructors then narrow the area,
 * which stays the whole map unless one of the setters runs. Find wrappers and for-each wrappers
 * share the same gate, Passes, and differ in what follows it: a Test whose answer is returned, or
 * a Visit without one.
 */
#include "engine/BasicGameObjectFindIf.h"

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFunctor.h"

// A null functor is accepted: the settings fall back to no owner filter and false, and Passes then
// refuses every object. The settings are copied here, so changing the functor's fields later does
// not affect a wrapper that already exists.
CBasicGameObjectFilter::CBasicGameObjectFilter(IBasicGameObjectBaseFunctor* functor, bool alwaysSkipDestroyed)
    : m_Functor(functor),
      m_OwnerFilter(functor != nullptr ? functor->m_OwnerFilter : -1),
      m_RegisteredOnly(functor != nullptr && functor->m_RegisteredOnly),
      m_SkipDestroyed(alwaysSkipDestroyed || (functor != nullptr && functor->m_SkipDestroyed))
{
}

void CBasicGameObjectFilter::SetRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    m_Area = AREA_RECT;
    m_X0 = x0;
    m_Y0 = y0;
    m_X1 = x1;
    m_Y1 = y1;
}

void CBasicGameObjectFilter::SetTile(int32_t x, int32_t y)
{
    m_Area = AREA_TILE;
    m_X0 = x;
    m_Y0 = y;
}

void CBasicGameObjectFilter::SetRadius(int32_t x, int32_t y, int32_t radius)
{
    m_Area = AREA_RADIUS;
    m_X0 = x;
    m_Y0 = y;
    m_X1 = radius;
}

bool CBasicGameObjectFilter::Passes(const CBasicGameObject* object) const
{
    // Must come first, since the checks below dereference the object and the callers dereference
    // the functor once this returns true.
    if (m_Functor == nullptr || object == nullptr) {
        return false;
    }
    if (m_SkipDestroyed && object->IsDestroyed()) {
        return false;
    }
    if (m_OwnerFilter != -1 && m_OwnerFilter != object->GetOwner()) {
        return false;
    }
    if (m_RegisteredOnly && !object->IsRegistered()) {
        return false;
    }
    return PassesArea(object);
}

bool CBasicGameObjectFilter::PassesArea(const CBasicGameObject* object) const
{
    switch (m_Area) {
    case AREA_ALL:
        return true;
    case AREA_RECT: {
        const int32_t x = object->GetTileX();
        const int32_t y = object->GetTileY();
        // Both corners count: (2, 2) to (4, 4) takes nine tiles. The corners are not sorted, so x0
        // greater than x1 matches nothing.
        return m_X0 <= x && x <= m_X1 && m_Y0 <= y && y <= m_Y1;
    }
    case AREA_TILE:
        return object->GetTileX() == m_X0 && object->GetTileY() == m_Y0;
    case AREA_RADIUS:
        // m_X1 holds the radius here, not a corner. With radius 0 only the centre tile passes, as
        // a direct neighbour is already at distance 1.
        return object->GetDistanceToTile(m_X0, m_Y0, CBasicGameObject::METRIC_EUCLIDEAN) <= m_X1;
    }
    return false;
}

CBasicGameObjectFindIf::CBasicGameObjectFindIf(IBasicGameObjectBaseFunctor* functor)
    : CBasicGameObjectFilter(functor, true)
{
}

CBasicGameObjectFindIf::CBasicGameObjectFindIf(IBasicGameObjectBaseFunctor* functor, int32_t x0, int32_t y0,
                                               int32_t x1, int32_t y1)
    : CBasicGameObjectFilter(functor, true)
{
    SetRect(x0, y0, x1, y1);
}

bool CBasicGameObjectFindIf::MatchObject(CBasicGameObject* object) const
{
    // The order matters: Passes has ruled out a null functor and a null object before Test is
    // called.
    return Passes(object) && m_Functor->Test(object);
}

CBasicGameObjectFindIfAtTile::CBasicGameObjectFindIfAtTile(IBasicGameObjectBaseFunctor* functor, int32_t x,
                                                           int32_t y)
    : CBasicGameObjectFindIf(functor)
{
    // Replaces the everywhere area the base constructor left; the owner, registered and destroyed
    // settings stay as copied.
    SetTile(x, y);
}

CBasicGameObjectFindIfInRadius::CBasicGameObjectFindIfInRadius(IBasicGameObjectBaseFunctor* functor, int32_t x,
                                                               int32_t y, int32_t radius)
    : CBasicGameObjectFindIf(functor)
{
    SetRadius(x, y, radius);
}

// Passing false leaves the decision on destroyed objects to the functor's own setting.
CBasicGameObjectForEach::CBasicGameObjectForEach(IBasicGameObjectBaseFunctor* functor)
    : CBasicGameObjectFilter(functor, false)
{
}

CBasicGameObjectForEach::CBasicGameObjectForEach(IBasicGameObjectBaseFunctor* functor, int32_t x0, int32_t y0,
                                                 int32_t x1, int32_t y1)
    : CBasicGameObjectFilter(functor, false)
{
    SetRect(x0, y0, x1, y1);
}

void CBasicGameObjectForEach::ApplyObject(CBasicGameObject* object) const
{
    if (Passes(object)) {
        m_Functor->Visit(object);
    }
}

CBasicGameObjectForEachAtTile::CBasicGameObjectForEachAtTile(IBasicGameObjectBaseFunctor* functor, int32_t x,
                                                             int32_t y)
    : CBasicGameObjectForEach(functor)
{
    SetTile(x, y);
}
