#pragma once

#include "engine/DrawManagerNodePool.h"

#include <cstdint>

// A pool of one class of draw-manager node (TObject derives from
// CDrawManagerNode and is default-constructible), in chunks of a fixed size
// served oldest first: the first chunk with a free place in number order
// gives the next object, so a chunk made for a peak empties again once the
// peak is over. The chunks, their numbers and locks are the engine's node
// pool's; this names the operations for one node class.
//
// Every object holds the pool's own reference from the making of its
// chunk to the chunk's end; the node's Release hands it back here when its
// last user lets go.
//
// Threads: any thread (the node pool locks).
template <class TObject>
class CObjectPool
{
public:
    explicit CObjectPool(uint32_t objectsPerChunk)
        : m_Pool(objectsPerChunk, &TDrawManagerNodeArray<TObject>::Make,
                 CDrawManagerNodePool::EChunkOrder::OLDEST_FIRST)
    {
    }

    // Prepared (OnTakeFromPool) and holding the pool's one reference; null
    // only when a new chunk cannot be allocated.
    TObject* Acquire() { return static_cast<TObject*>(m_Pool.TakeNode()); }
    // Resets the object (OnReleaseToPool) and frees its place; an object of
    // another pool is left alone.
    void Return(TObject* object)
    {
        if (object != nullptr) {
            object->OnReleaseToPool();
            m_Pool.ReturnNode(object);
        }
    }
    // Deletes every chunk with its objects; a later Acquire starts a new one.
    void ReleaseChunks() { m_Pool.ReleaseChunks(); }

    uint32_t GetLastChunkNumber() const { return m_Pool.GetLastChunkNumber(); }
    uint32_t GetChunkCount() const { return m_Pool.GetChunkCount(); }
    uint32_t GetObjectsInUse() const { return m_Pool.GetNodesInUse(); }
    uint64_t GetTakeCount() const { return m_Pool.GetTakeCount(); }
    uint64_t GetReturnCount() const { return m_Pool.GetReturnCount(); }

private:
    CDrawManagerNodePool m_Pool;
};
