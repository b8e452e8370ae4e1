/*
 * Wraps a reference-counted road so that an event record can save it to an archive and load it
 * back, deleting itself when the last reference is released.
 */
#include "game/Events/EventRoad.h"

#include "engine/Core/SaveArchive.h"
#include "game/Objects/Road.h"

#include <new>

CEventRoad::CEventRoad(CRoad* road)
    : m_Road(road)
{
}

CEventRoad::~CEventRoad() = default;

int32_t CEventRoad::AddRef()
{
    return ++m_RefCount;
}

int32_t CEventRoad::Release()
{
    const int32_t left = --m_RefCount;
    if (left == 0) {
        delete this;
    }
    return left;
}

int CEventRoad::SaveToArchive(CSaveArchive* archive) const
{
    return m_Road ? m_Road->Save(archive) : 0;
}

int CEventRoad::LoadFromArchive(CSaveArchive* archive)
{
    SmartPtr<CRoad> road(new (std::nothrow) CRoad());
    if (!road) {
        return 0;
    }
    if (road->Load(archive) == 0) {
        return 0;
    }
    // Replaced only after a whole read, so a failed load keeps the earlier road.
    m_Road = road;
    return 1;
}

IEventEmbeddedObject* CEventRoad::Make()
{
    CEventRoad* made = new (std::nothrow) CEventRoad();
    if (made != nullptr) {
        // The count starts at 0; this gives the caller the reference it must release.
        made->AddRef();
    }
    return made;
}
