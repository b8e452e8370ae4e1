#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

class CDrawManagerNode;

// Draw-manager nodes made in chunks of a fixed size and handed out and back
// without allocating: a tree rebuilt every frame takes the same places
// again. The first chunk is made with the pool; a chunk is added only when
// every place is in use. By default a take serves from the newest chunk
// that has a free place, so a chunk made for a peak keeps serving while
// older chunks get single places back; a pool made oldest-first serves the
// lowest-numbered chunk with room instead (the game's view nodes keep to
// their first chunk). Taking costs the same whatever the number of chunks:
// the chunks with a free place are kept in order of their numbers, the
// newest last; a returned node's chunk is found by its number.
//
// One pool makes one kind of node: plain draw-manager nodes, or a derived
// kind whose chunks a node-array maker builds (TDrawManagerNodeArray).
//
// Threads: any thread. The pool lock is taken before a chunk's lock; nodes
// are never called with either held.
class CDrawManagerNodePool
{
public:
    // The nodes of one chunk, constructed in place together.
    class INodeArray
    {
    public:
        virtual ~INodeArray() = default;
        virtual CDrawManagerNode& At(uint32_t index) = 0;
    };
    // Null when memory runs out.
    using NodeArrayMaker = std::unique_ptr<INodeArray> (*)(uint32_t count);
    // Which chunk with room a take serves.
    enum class EChunkOrder
    {
        NEWEST_FIRST,
        OLDEST_FIRST,
    };

    // Plain draw-manager nodes.
    explicit CDrawManagerNodePool(uint32_t chunkSize);
    // Nodes of the kind makeNodes builds.
    CDrawManagerNodePool(uint32_t chunkSize, NodeArrayMaker makeNodes,
                         EChunkOrder order = EChunkOrder::NEWEST_FIRST);
    ~CDrawManagerNodePool();
    CDrawManagerNodePool(const CDrawManagerNodePool&) = delete;
    CDrawManagerNodePool& operator=(const CDrawManagerNodePool&) = delete;

    // The first free place of the chunk the order picks, its node prepared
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
    // Every take that gave a node, and every return that freed a place,
    // since the pool was made.
    uint64_t GetTakeCount() const;
    uint64_t GetReturnCount() const;

private:
    struct SChunk;
    SChunk* MakeChunk();

    uint32_t m_ChunkSize;
    NodeArrayMaker m_MakeNodes;
    EChunkOrder m_Order;
    uint64_t m_Takes = 0;     // pool lock
    uint64_t m_Returns = 0;   // pool lock
    mutable std::mutex m_Lock;                        // before any chunk's lock
    uint32_t m_LastChunkNumber = 0;
    std::vector<std::unique_ptr<SChunk>> m_Chunks;    // by number, the oldest first
    // By number, the newest last; may hold full chunks, dropped when met.
    std::vector<SChunk*> m_ChunksWithRoom;
};

// The maker of a pool of TNode (a CDrawManagerNode or a class derived from
// it, default-constructible): CDrawManagerNodePool(size, &TDrawManagerNodeArray<TNode>::Make).
template <class TNode>
class TDrawManagerNodeArray final : public CDrawManagerNodePool::INodeArray
{
public:
    static std::unique_ptr<CDrawManagerNodePool::INodeArray> Make(uint32_t count)
    {
        std::unique_ptr<TDrawManagerNodeArray> made(new (std::nothrow) TDrawManagerNodeArray());
        if (!made) {
            return nullptr;
        }
        made->m_Nodes.reset(new (std::nothrow) TNode[count]);
        if (!made->m_Nodes) {
            return nullptr;
        }
        return made;
    }

    CDrawManagerNode& At(uint32_t index) override { return m_Nodes[index]; }

private:
    std::unique_ptr<TNode[]> m_Nodes;
};

// The process's pool of plain draw-manager nodes, chunks of 100.
CDrawManagerNodePool& GetDrawManagerNodePool();
// Its chunks deleted at shutdown (the draw manager's shutdown step).
void ReleaseNodePoolChunks();
