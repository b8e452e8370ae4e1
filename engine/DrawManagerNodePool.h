#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CDrawManagerNode;

// Draw-manager nodes made in chunks of a fixed size and handed out and back
// without allocating: a tree rebuilt every frame takes the same places
// again. The first chunk is made with the pool; a chunk is added only when
// every place is in use, and taken from first from then on. Taking and
// returning cost the same whatever the number of chunks: the chunks with a
// free place are kept on a stack (the newest on top at first), and a
// returned node's chunk is found by its number.
//
// Threads: any thread. The pool lock is taken before a chunk's lock; nodes
// are never called with either held.
class CDrawManagerNodePool
{
public:
    explicit CDrawManagerNodePool(uint32_t chunkSize);
    ~CDrawManagerNodePool();
    CDrawManagerNodePool(const CDrawManagerNodePool&) = delete;
    CDrawManagerNodePool& operator=(const CDrawManagerNodePool&) = delete;

    // The first free place of the newest chunk with one, its node prepared
    // (OnTakeFromPool) and holding one reference; null only when a new
    // chunk cannot be allocated.
    CDrawManagerNode* TakeNode();
    // Marks the node's place free again. A node of another pool, or one no
    // chunk holds, is left alone; false then.
    bool ReturnNode(CDrawManagerNode* node);
    // Deletes every chunk (and its nodes); a later TakeNode starts a new one.
    void ReleaseChunks();

    // The number of the newest chunk made (the first is 1).
    uint32_t GetLastChunkNumber() const;
    uint32_t GetChunkCount() const;
    uint32_t GetNodesInUse() const;

private:
    struct SChunk;
    SChunk* MakeChunk();

    uint32_t m_ChunkSize;
    mutable std::mutex m_Lock;                        // before any chunk's lock
    uint32_t m_LastChunkNumber = 0;
    std::vector<std::unique_ptr<SChunk>> m_Chunks;    // by number, the oldest first
    std::vector<SChunk*> m_ChunksWithRoom;            // may hold full chunks, dropped when met
};

// The process's pool of plain draw-manager nodes, chunks of 100.
CDrawManagerNodePool& GetDrawManagerNodePool();
// Its chunks deleted at shutdown (the draw manager's shutdown step).
void ReleaseNodePoolChunks();
