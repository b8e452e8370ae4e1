#include "engine/AStarPathFinderHandle.h"

#include "engine/Core/DebugLog.h"
#include "engine/SectorMapper.h"

CAStarPathFinderHandle::CAStarPathFinderHandle(CSectorMapper* mapper, uint32_t waitMs) : m_Mapper(mapper)
{
    if (mapper == nullptr) {
        DebugMessage("ERROR: CAStarPathFinderHandle: no sector mapper; searches on this handle fail");
    } else {
        m_Finder = mapper->AcquirePathFinder(waitMs);
        if (m_Finder != nullptr) {
            return;
        }
        DebugMessage("WARNING: CAStarPathFinderHandle: no free path finder among %d after %u ms; "
                     "searching on a temporary one",
                     mapper->GetPathFinderCount(), waitMs);
    }
    // The callers of a handle never test it: a finder of their own is the
    // fallback, slower to make but as good as the pool's.
    m_Temporary.emplace(mapper, -1);
    m_Finder = &*m_Temporary;
}

CAStarPathFinderHandle::~CAStarPathFinderHandle()
{
    if (m_Mapper != nullptr && !m_Temporary.has_value()) {
        m_Mapper->ReleasePathFinder(m_Finder);
    }
}
