// The player's rally points: found by tile, made on demand, saved with the
// player.

#include "game/Player/Player.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Objects/RallyPoint.h"

#include <new>

namespace
{
// More points than a player could place: a larger count is a damaged save.
constexpr uint32_t MAX_SAVED_RALLY_POINTS = 4096;
} // namespace

// The caller gets a reference to release, or null when memory runs out. If the tile already has a
// point, that one is returned unchanged and ownerIndex and kind are ignored.
CRallyPoint* CPlayer::GetOrCreateRallyPoint(int32_t x, int32_t y, int32_t ownerIndex, int32_t kind)
{
    // Held over both search and insertion, so two threads cannot each add a point for one tile.
    // FindRallyPoint takes the lock again, which is why it must be recursive.
    CRecursiveLockGuard hold(m_PlayerLock);
    if (CRallyPoint* found = FindRallyPoint(x, y)) {
        return found;
    }
    CRallyPoint* point = new (std::nothrow) CRallyPoint(x, y, ownerIndex, kind);
    if (point == nullptr) {
        EchoDebugMessage("ERROR: CPlayer::GetOrCreateRallyPoint: out of memory");
        return nullptr;
    }
    // This reference belongs to the list, the second one below to the caller.
    point->AddRef();
    m_RallyPoints.push_back(point);
    point->AddRef();
    return point;
}

CRallyPoint* CPlayer::FindRallyPoint(int32_t x, int32_t y) const
{
    CRecursiveLockGuard hold(m_PlayerLock);
    for (CRallyPoint* point : m_RallyPoints) {
        if (point != nullptr && point->GetTileX() == x && point->GetTileY() == y) {
            // Taken while the lock is held, so a removal on another thread cannot free the point
            // before the caller owns a reference.
            point->AddRef();
            return point;
        }
    }
    return nullptr;
}

int32_t CPlayer::RemoveRallyPoint(int32_t x, int32_t y)
{
    CRecursiveLockGuard hold(m_PlayerLock);
    for (size_t i = 0; i < m_RallyPoints.size(); ++i) {
        CRallyPoint* point = m_RallyPoints[i];
        if (point != nullptr && point->GetTileX() == x && point->GetTileY() == y) {
            // The slot goes before the release, so the list never holds a pointer to a freed
            // point. Callers with their own reference keep the point alive.
            m_RallyPoints.erase(m_RallyPoints.begin() + std::ptrdiff_t(i));
            point->Release();
            return 1;
        }
    }
    return 0;
}

bool CPlayer::HasRallyPoint(int32_t x, int32_t y) const
{
    CRallyPoint* found = FindRallyPoint(x, y);
    if (found == nullptr) {
        return false;
    }
    found->Release();
    return true;
}

int32_t CPlayer::GetRallyPointCount() const
{
    CRecursiveLockGuard hold(m_PlayerLock);
    return int32_t(m_RallyPoints.size());
}

// Appends without clearing and returns the size of the whole vector: 2 pointers already there plus
// 3 points give 5. The caller must release each added pointer.
int32_t CPlayer::GetRallyPoints(std::vector<CRallyPoint*>& out) const
{
    CRecursiveLockGuard hold(m_PlayerLock);
    for (CRallyPoint* point : m_RallyPoints) {
        if (point != nullptr) {
            point->AddRef();
            out.push_back(point);
        }
    }
    return int32_t(out.size());
}

int CPlayer::SaveRallyPoints(CSaveArchive* archive) const
{
    CRecursiveLockGuard hold(m_PlayerLock);
    // The count must match the records that follow, so empty slots are left out: three slots with
    // one null write 2.
    int32_t count = 0;
    for (const CRallyPoint* point : m_RallyPoints) {
        count += point != nullptr ? 1 : 0;
    }
    archive->WriteInt32(count);
    for (const CRallyPoint* point : m_RallyPoints) {
        if (point != nullptr && point->Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

int CPlayer::LoadRallyPoints(CSaveArchive* archive)
{
    const uint32_t count = archive->ReadCount(CRallyPoint::RECORD_BYTES);
    if (archive->HasError() || count > MAX_SAVED_RALLY_POINTS) {
        EchoDebugMessage("ERROR: CPlayer::Load: rally point list damaged (%u points)", count);
        archive->SetError("rally point list damaged");
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        CRallyPoint read(0, 0, 0, 0);
        // This object lives on the stack, so reference counting must not delete it.
        read.SetKeepAlive(1);
        if (read.Load(archive) == 0) {
            archive->SetError("rally point record damaged");
            return 0;
        }
        // Going through the tile search merges duplicates: of two records for one tile, the first
        // wins. Points already in the list stay.
        if (CRallyPoint* point =
                GetOrCreateRallyPoint(read.GetTileX(), read.GetTileY(), read.GetOwnerIndex(), read.GetKind())) {
            point->Release();
        }
    }
    return 1;
}
