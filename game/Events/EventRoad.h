#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Events/IEventEmbeddedObject.h"

#include <atomic>
#include <cstdint>

class CRoad;

// A road carried inside an event record ("Road" archive): the deciding
// machine plans the road and writes it; the other machines read the same
// road back (reading lists it with the world) instead of planning their own.
//
// Threads: one thread at a time, like the record that holds it.
class CEventRoad final : public IEventEmbeddedObject
{
public:
    // Holds a reference on road (null: an empty road is made on reading).
    explicit CEventRoad(CRoad* road = nullptr);

    int32_t AddRef() override;
    int32_t Release() override;
    // 0 without a road.
    int SaveToArchive(CSaveArchive* archive) const override;
    // 1 when the road read whole; the road it held before is let go.
    int LoadFromArchive(CSaveArchive* archive) override;

    // Borrowed; null before a road was given or read.
    CRoad* PeekRoad() const { return m_Road.Get(); }

    // The factory of the "Road" archive for event records.
    static IEventEmbeddedObject* Make();

private:
    ~CEventRoad() override;

    std::atomic<int32_t> m_RefCount{0};
    SmartPtr<CRoad> m_Road;
};
