/*
 * Keeps draw-manager nodes in fixed-size chunks and lends out single places, so a steady run of
 * takes and returns allocates no nodes. TakeNode picks a chunk from m_ChunksWithRoom and marks a
 * place in its inUse table; ReturnNode goes the other way, from the chunk number and index stored
 * in the node back to that place. m_Chunks owns the chunks and m_ChunksWithRoom only points at
 * them, so the two are emptied together. The pool lock guards both lists and the counters.
 */
#include "engine/DrawManagerNodePool.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManagerNode.h"

#include <algorithm>
#include <new>

namespace
{
constexpr uint32_t DRAW_NODE_CHUNK_SIZE = 100;
} // namespace

struct CDrawManagerNodePool::SChunk
{
    uint32_t number = 0;
    std::unique_ptr<INodeArray> nodes;
    std::vector<uint8_t> inUse;   // 1 a place in use
    uint32_t freeCount = 0;
    bool listed = false;   // on the pool's stack of chunks with room; pool lock
    std::mutex lock;
};

CDrawManagerNodePool::CDrawManagerNodePool(uint32_t chunkSize)
    : CDrawManagerNodePool(chunkSize, &TDrawManagerNodeArray<CDrawManagerNode>::Make)
{
}

// A size of 0 becomes 1, so a new chunk can always serve the take that asked for it.
CDrawManagerNodePool::CDrawManagerNodePool(uint32_t chunkSize, NodeArrayMaker makeNodes, EChunkOrder order)
    : m_ChunkSize(chunkSize > 0 ? chunkSize : 1),
      m_MakeNodes(makeNodes != nullptr ? makeNodes : &TDrawManagerNodeArray<CDrawManagerNode>::Make),
      m_Order(order)
{
    // MakeChunk expects the pool lock to be held. Its result is not needed here: if the first
    // chunk fails, no chunk is listed and the next TakeNode tries again.
    std::lock_guard<std::mutex> hold(m_Lock);
    MakeChunk();
}

CDrawManagerNodePool::~CDrawManagerNodePool()
{
    ReleaseChunks();
}

CDrawManagerNodePool::SChunk* CDrawManagerNodePool::MakeChunk()
{
    auto chunk = std::unique_ptr<SChunk>(new (std::nothrow) SChunk);
    if (!chunk) {
        return nullptr;
    }
    chunk->nodes = m_MakeNodes(m_ChunkSize);
    if (!chunk->nodes) {
        EchoDebugMessage("ERROR: CDrawManagerNodePool: no memory for a chunk of %u nodes", m_ChunkSize);
        return nullptr;
    }
    // Counted only once the nodes exist: a failed attempt uses up no number, and ReturnNode relies
    // on the numbers in m_Chunks having no gaps.
    chunk->number = ++m_LastChunkNumber;
    chunk->inUse.assign(m_ChunkSize, 0);
    chunk->freeCount = m_ChunkSize;
    for (uint32_t index = 0; index < m_ChunkSize; ++index) {
        CDrawManagerNode& node = chunk->nodes->At(index);
        node.SetPoolPlace(this, chunk->number, index);
        // The pool's own reference, and kept alive besides: a resting node
        // is never deleted, even by a release that finds it at one.
        node.SetKeepAlive(1);
        node.AddRef();
    }
    m_Chunks.push_back(std::move(chunk));
    SChunk* made = m_Chunks.back().get();
    // Room kept for every chunk: listing one again never allocates.
    m_ChunksWithRoom.reserve(m_Chunks.size());
    made->listed = true;
    // The newest number: its place is the end.
    m_ChunksWithRoom.push_back(made);
    return made;
}

CDrawManagerNode* CDrawManagerNodePool::TakeNode()
{
    CDrawManagerNode* taken = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        SChunk* chosen = nullptr;
        const bool oldestFirst = m_Order == EChunkOrder::OLDEST_FIRST;
        // A chunk whose last place was taken stays listed until a later take meets it here. With
        // chunks of 2 and no returns, the third take finds the first chunk full, drops it and goes
        // on to MakeChunk.
        while (chosen == nullptr && !m_ChunksWithRoom.empty()) {
            SChunk* top = oldestFirst ? m_ChunksWithRoom.front() : m_ChunksWithRoom.back();
            std::lock_guard<std::mutex> holdChunk(top->lock);
            if (top->freeCount > 0) {
                chosen = top;
            } else {
                top->listed = false;
                if (oldestFirst) {
                    m_ChunksWithRoom.erase(m_ChunksWithRoom.begin());
                } else {
                    m_ChunksWithRoom.pop_back();
                }
            }
        }
        if (chosen == nullptr) {
            chosen = MakeChunk();
            if (chosen == nullptr) {
                return nullptr;
            }
        }
        std::lock_guard<std::mutex> holdChunk(chosen->lock);
        for (uint32_t index = 0; index < m_ChunkSize; ++index) {
            if (chosen->inUse[index] == 0) {
                chosen->inUse[index] = 1;
                --chosen->freeCount;
                taken = &chosen->nodes->At(index);
                ++m_Takes;
                break;
            }
        }
    }
    // Outside the locks: the node's own clean-up is not the pool's business.
    if (taken != nullptr) {
        taken->OnTakeFromPool();
    }
    return taken;
}

bool CDrawManagerNodePool::ReturnNode(CDrawManagerNode* node)
{
    if (node == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_Chunks.empty() || node->GetChunkNumber() < m_Chunks.front()->number) {
        return false;
    }
    // Numbers run on without gaps from the oldest chunk kept.
    const size_t position = node->GetChunkNumber() - m_Chunks.front()->number;
    const uint32_t index = node->GetPoolIndex();
    if (position >= m_Chunks.size() || index >= m_ChunkSize) {
        return false;
    }
    SChunk* chunk = m_Chunks[position].get();
    std::lock_guard<std::mutex> holdChunk(chunk->lock);
    // Another pool's node can carry a number and index that fit here; only the address tells them
    // apart.
    if (&chunk->nodes->At(index) != node) {
        return false;
    }
    // A place already free changes no count, yet the answer is still true.
    if (chunk->inUse[index] != 0) {
        chunk->inUse[index] = 0;
        ++chunk->freeCount;
        ++m_Returns;
        // With chunks 1 and 4 listed, chunk 3 goes in between, so 4 is still at the back and 1 at
        // the front.
        if (!chunk->listed) {
            chunk->listed = true;
            // In number order: a newer chunk with room stays the one served.
            const auto at = std::upper_bound(m_ChunksWithRoom.begin(), m_ChunksWithRoom.end(), chunk,
                                             [](const SChunk* a, const SChunk* b) { return a->number < b->number; });
            m_ChunksWithRoom.insert(at, chunk);
        }
    }
    return true;
}

void CDrawManagerNodePool::ReleaseChunks()
{
    std::vector<std::unique_ptr<SChunk>> chunks;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // Swapped out under the lock but cleaned up after it, because ReturnNode takes the same
        // lock and a thread cannot take it twice. m_LastChunkNumber runs on: after chunks 1 and 2
        // the next is 3.
        chunks.swap(m_Chunks);
        m_ChunksWithRoom.clear();
    }
    // Nodes in use let go of what they hold before any chunk goes: a tree
    // spans chunks, and a child returned meanwhile finds no chunk to mark.
    for (const std::unique_ptr<SChunk>& chunk : chunks) {
        for (uint32_t index = 0; index < m_ChunkSize; ++index) {
            chunk->nodes->At(index).OnReleaseToPool();
        }
    }
    chunks.clear();
}

uint32_t CDrawManagerNodePool::GetLastChunkNumber() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_LastChunkNumber;
}

uint32_t CDrawManagerNodePool::GetChunkCount() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return uint32_t(m_Chunks.size());
}

uint32_t CDrawManagerNodePool::GetNodesInUse() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    uint32_t inUse = 0;
    for (const std::unique_ptr<SChunk>& chunk : m_Chunks) {
        std::lock_guard<std::mutex> holdChunk(chunk->lock);
        inUse += m_ChunkSize - chunk->freeCount;
    }
    return inUse;
}

uint64_t CDrawManagerNodePool::GetTakeCount() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Takes;
}

uint64_t CDrawManagerNodePool::GetReturnCount() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Returns;
}

CDrawManagerNodePool& GetDrawManagerNodePool()
{
    // Built on the first call. The pool object outlives ReleaseNodePoolChunks, so a take after
    // that makes a new chunk.
    static CDrawManagerNodePool pool(DRAW_NODE_CHUNK_SIZE);
    return pool;
}

void ReleaseNodePoolChunks()
{
    GetDrawManagerNodePool().ReleaseChunks();
}
