#include "engine/DrawManagerNodePool.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManagerNode.h"

#include <new>

namespace
{
constexpr uint32_t DRAW_NODE_CHUNK_SIZE = 100;
} // namespace

struct CDrawManagerNodePool::SChunk
{
    uint32_t number = 0;
    std::unique_ptr<CDrawManagerNode[]> nodes;
    std::vector<uint8_t> inUse;   // 1 a place in use
    uint32_t freeCount = 0;
    std::mutex lock;
};

CDrawManagerNodePool::CDrawManagerNodePool(uint32_t chunkSize) : m_ChunkSize(chunkSize > 0 ? chunkSize : 1)
{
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
    chunk->nodes.reset(new (std::nothrow) CDrawManagerNode[m_ChunkSize]);
    if (!chunk->nodes) {
        EchoDebugMessage("ERROR: CDrawManagerNodePool: no memory for a chunk of %u nodes", m_ChunkSize);
        return nullptr;
    }
    chunk->number = ++m_LastChunkNumber;
    chunk->inUse.assign(m_ChunkSize, 0);
    chunk->freeCount = m_ChunkSize;
    for (uint32_t index = 0; index < m_ChunkSize; ++index) {
        chunk->nodes[index].SetPoolPlace(this, chunk->number, index);
        // The pool's own reference: a resting node is never deleted.
        chunk->nodes[index].AddRef();
    }
    m_Chunks.push_back(std::move(chunk));
    return m_Chunks.back().get();
}

CDrawManagerNode* CDrawManagerNodePool::TakeNode()
{
    CDrawManagerNode* taken = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        SChunk* chosen = nullptr;
        for (auto it = m_Chunks.rbegin(); it != m_Chunks.rend() && chosen == nullptr; ++it) {
            std::lock_guard<std::mutex> holdChunk((*it)->lock);
            if ((*it)->freeCount > 0) {
                chosen = it->get();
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
                taken = &chosen->nodes[index];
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
    for (const std::unique_ptr<SChunk>& chunk : m_Chunks) {
        std::lock_guard<std::mutex> holdChunk(chunk->lock);
        const uint32_t index = node->GetPoolIndex();
        if (chunk->number != node->GetChunkNumber() || index >= m_ChunkSize || &chunk->nodes[index] != node) {
            continue;
        }
        if (chunk->inUse[index] != 0) {
            chunk->inUse[index] = 0;
            ++chunk->freeCount;
        }
        return true;
    }
    return false;
}

void CDrawManagerNodePool::ReleaseChunks()
{
    std::vector<std::unique_ptr<SChunk>> chunks;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        chunks.swap(m_Chunks);
    }
    // Nodes in use let go of what they hold before any chunk goes: a tree
    // spans chunks, and a child returned meanwhile finds no chunk to mark.
    for (const std::unique_ptr<SChunk>& chunk : chunks) {
        for (uint32_t index = 0; index < m_ChunkSize; ++index) {
            chunk->nodes[index].OnReleaseToPool();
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

CDrawManagerNodePool& GetDrawManagerNodePool()
{
    static CDrawManagerNodePool pool(DRAW_NODE_CHUNK_SIZE);
    return pool;
}

void ReleaseNodePoolChunks()
{
    GetDrawManagerNodePool().ReleaseChunks();
}
