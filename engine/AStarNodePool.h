#pragma once

#include "platform/os/HResult.h"

#include <cassert>
#include <cstdint>

// One entry of a path search's open list, also the search's record of the
// best node it met. gridValue is the cost-grid value of the tile when the
// node was made; nothing reads it, it is kept for step-cost functions that
// want to look.
struct SAStarNode
{
    int32_t x = -1;
    int32_t y = -1;
    uint32_t gridValue = 0;
    uint32_t f = 0;              // estimated total cost; the open list's order
    uint32_t g = 0;              // cost from the start
    int32_t depth = 0;           // steps from the start
    SAStarNode* next = nullptr;  // the next node of its open bucket, or of the free list
};

// The nodes of one path finder: a free list fed by blocks of NODES_PER_BLOCK
// nodes from the "AStar" memory pool, and the open list, which hands out the
// node of the smallest f and, among equal f, the one inserted last.
//
// The open list keeps one bucket per f value in it: a stack of its nodes,
// linked through next, so the newest comes first. A hash table finds the
// bucket of an f, and a 4-ary heap of the buckets, keyed by their distinct
// f, finds the smallest. Searches insert mostly f values already open, so
// most insertions and removals touch one bucket and no heap.
//
// Blocks and the open list's tables are kept until FreeBlocks or
// destruction, so a search allocates nothing once the finder has warmed up.
// Also holds the five cost factors the finder's estimate uses. The hot calls
// are inline: the search makes several for every node.
//
// Threads: belongs to its finder, which serves one search at a time.
class CAStarNodePool
{
public:
    static constexpr uint32_t NODE_LIMIT = 1300;
    static constexpr uint32_t NODES_PER_BLOCK = 50;

    // Indexes into the cost factors, in the order the mapper stores them.
    static constexpr int32_t FACTOR_LEVEL_DESCENT = 0;
    static constexpr int32_t FACTOR_LEVEL_ASCENT = 1;
    static constexpr int32_t FACTOR_Y_STEP = 2;
    static constexpr int32_t FACTOR_X_STEP = 3;
    static constexpr int32_t FACTOR_DIAGONAL = 4;
    static constexpr int32_t FACTOR_COUNT = 5;

    CAStarNodePool();
    ~CAStarNodePool();
    CAStarNodePool(const CAStarNodePool&) = delete;
    CAStarNodePool& operator=(const CAStarNodePool&) = delete;

    void SetCostFactors(const int32_t factors[FACTOR_COUNT]);
    int32_t GetCostFactor(int32_t index) const { return m_Factors[index]; }

    // Null when NODE_LIMIT nodes are in use or no block could be added. The
    // node's fields are left as its last use left them.
    SAStarNode* AllocNode()
    {
        if (m_InUse >= NODE_LIMIT) {
            return nullptr;
        }
        if (m_Free == nullptr && FAILED(AddBlock())) {
            return nullptr;
        }
        SAStarNode* node = m_Free;
        m_Free = node->next;
        node->next = nullptr;
        ++m_InUse;
        return node;
    }

    // The node must not be in the open list. Null is ignored.
    void FreeNode(SAStarNode* node)
    {
        if (node == nullptr) {
            return;
        }
        node->next = m_Free;
        m_Free = node;
        if (m_InUse > 0) {
            --m_InUse;
        }
    }

    // Into the open list by its f, before every open node of the same f.
    // The node must come from AllocNode and not be open already.
    void InsertSorted(SAStarNode* node)
    {
        assert(m_Tables != nullptr && m_OpenCount < NODE_LIMIT);
        ++m_OpenCount;
        for (uint32_t slot = GetHomeSlot(node->f);; slot = (slot + 1) % SLOT_COUNT) {
            const uint32_t entry = m_Tables->slots[slot];
            if (entry == 0) {
                OpenBucket(slot, node);
                return;
            }
            SBucket& bucket = m_Tables->buckets[entry - 1];
            if (bucket.f == node->f) {
                node->next = bucket.top;
                bucket.top = node;
                return;
            }
        }
    }

    // Null when the open list is empty.
    SAStarNode* PopFront()
    {
        if (m_OpenCount == 0) {
            return nullptr;
        }
        --m_OpenCount;
        SBucket& bucket = m_Tables->buckets[GetBucketIndex(m_Tables->heap[0])];
        SAStarNode* node = bucket.top;
        bucket.top = node->next;
        if (bucket.top == nullptr) {
            CloseSmallestBucket();
        }
        node->next = nullptr;
        return node;
    }

    // Every open node goes back to the free list.
    void ClearOpenList();
    bool IsOpenListEmpty() const { return m_OpenCount == 0; }
    uint32_t GetOpenCount() const { return m_OpenCount; }

    // E_OUTOFMEMORY when the "AStar" pool refused the block (or, for the
    // first block, the open list's tables).
    HRESULT AddBlock();
    // Gives every block and the open list's tables back and empties all
    // lists; no node may be held.
    void FreeBlocks();

    uint32_t GetNodesInUse() const { return m_InUse; }
    uint32_t GetBlockCount() const { return m_BlockCount; }

private:
    struct SBlock;

    // The open nodes of one f, newest on top.
    struct SBucket
    {
        uint32_t f;
        SAStarNode* top;
    };

    // Children per entry of the buckets' heap: four keep it shallow.
    static constexpr uint32_t HEAP_ARITY = 4;
    // Hash slots: a power of two over twice the most buckets there can be,
    // so that probes stay short.
    static constexpr uint32_t SLOT_BITS = 12;
    static constexpr uint32_t SLOT_COUNT = 1u << SLOT_BITS;
    static_assert(SLOT_COUNT >= 2 * NODE_LIMIT);

    // There are never more buckets than open nodes, so NODE_LIMIT of each
    // suffice. One block from the "AStar" pool, made with the first node
    // block.
    struct STables
    {
        SBucket buckets[NODE_LIMIT];
        // Heap keys: a bucket's f in the high half, its index in the low;
        // f values of buckets differ, so the keys do. Room past the end for
        // CloseSmallestBucket's stand-ins.
        uint64_t heap[NODE_LIMIT + HEAP_ARITY - 1];
        uint16_t freeBuckets[NODE_LIMIT];   // a stack of unused bucket indexes
        uint16_t slots[SLOT_COUNT];         // bucket index + 1, or 0 for an empty slot
    };

    // Fibonacci hashing: nearby f values land far apart.
    static uint32_t GetHomeSlot(uint32_t f) { return (f * 2654435769u) >> (32 - SLOT_BITS); }
    static uint32_t GetBucketIndex(uint64_t key) { return uint32_t(key & UINT32_MAX); }

    // A new bucket for the node's f, entered at the empty slot that ends the
    // f's probe sequence.
    void OpenBucket(uint32_t slot, SAStarNode* node);
    // Removes the emptied bucket of the smallest f.
    void CloseSmallestBucket();
    // Empties the bucket's slot without breaking the probe sequences of the
    // others.
    void RemoveSlotOf(uint32_t bucketIndex);

    int32_t m_Factors[FACTOR_COUNT] = {10, 30, 20, 20, 20};
    SAStarNode* m_Free = nullptr;
    SBlock* m_Blocks = nullptr;     // newest first
    STables* m_Tables = nullptr;
    uint32_t m_OpenCount = 0;
    uint32_t m_BucketCount = 0;     // the heap's size; free bucket indexes are NODE_LIMIT minus this
    uint32_t m_InUse = 0;           // handed out by AllocNode and not yet freed
    uint32_t m_BlockCount = 0;
};
