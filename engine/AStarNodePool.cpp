#include "engine/AStarNodePool.h"

#include "engine/AStarManager.h"

#include <new>

struct CAStarNodePool::SBlock
{
    SAStarNode nodes[NODES_PER_BLOCK];
    SBlock* next;
};

CAStarNodePool::CAStarNodePool() = default;

CAStarNodePool::~CAStarNodePool()
{
    FreeBlocks();
}

void CAStarNodePool::SetCostFactors(const int32_t factors[FACTOR_COUNT])
{
    for (int32_t i = 0; i < FACTOR_COUNT; ++i) {
        m_Factors[i] = factors[i];
    }
}

void CAStarNodePool::ClearOpenList()
{
    for (uint32_t i = 0; i < m_BucketCount; ++i) {
        const uint32_t index = GetBucketIndex(m_Tables->heap[i]);
        for (SAStarNode* node = m_Tables->buckets[index].top; node != nullptr;) {
            SAStarNode* next = node->next;
            FreeNode(node);
            node = next;
        }
        RemoveSlotOf(index);
        m_Tables->freeBuckets[NODE_LIMIT - m_BucketCount + i] = uint16_t(index);
    }
    m_BucketCount = 0;
    m_OpenCount = 0;
}

HRESULT CAStarNodePool::AddBlock()
{
    if (m_Tables == nullptr) {
        void* raw = AllocateAStarBlock(sizeof(STables));
        if (raw == nullptr) {
            return E_OUTOFMEMORY;
        }
        // Value-initialised: every slot starts empty.
        m_Tables = new (raw) STables();
        for (uint32_t i = 0; i < NODE_LIMIT; ++i) {
            m_Tables->freeBuckets[i] = uint16_t(i);
        }
    }
    void* raw = AllocateAStarBlock(sizeof(SBlock));
    if (raw == nullptr) {
        return E_OUTOFMEMORY;
    }
    SBlock* block = new (raw) SBlock;
    // Linked last to first so that the free list hands the nodes out in
    // address order.
    for (uint32_t i = NODES_PER_BLOCK; i-- > 0;) {
        block->nodes[i] = SAStarNode();
        block->nodes[i].next = m_Free;
        m_Free = &block->nodes[i];
    }
    block->next = m_Blocks;
    m_Blocks = block;
    ++m_BlockCount;
    return S_OK;
}

void CAStarNodePool::FreeBlocks()
{
    while (m_Blocks != nullptr) {
        SBlock* block = m_Blocks;
        m_Blocks = block->next;
        FreeAStarBlock(block);
    }
    FreeAStarBlock(m_Tables);
    m_Tables = nullptr;
    m_Free = nullptr;
    m_OpenCount = 0;
    m_BucketCount = 0;
    m_InUse = 0;
    m_BlockCount = 0;
}

void CAStarNodePool::OpenBucket(uint32_t slot, SAStarNode* node)
{
    // Fewer buckets than open nodes, and the node is counted already.
    const uint32_t index = m_Tables->freeBuckets[NODE_LIMIT - 1 - m_BucketCount];
    m_Tables->buckets[index] = SBucket{node->f, node};
    node->next = nullptr;
    m_Tables->slots[slot] = uint16_t(index + 1);

    const uint64_t key = (uint64_t(node->f) << 32) | index;
    uint32_t hole = m_BucketCount++;
    while (hole > 0) {
        const uint32_t parent = (hole - 1) / HEAP_ARITY;
        if (m_Tables->heap[parent] < key) {
            break;
        }
        m_Tables->heap[hole] = m_Tables->heap[parent];
        hole = parent;
    }
    m_Tables->heap[hole] = key;
}

void CAStarNodePool::CloseSmallestBucket()
{
    uint64_t* heap = m_Tables->heap;
    const uint32_t index = GetBucketIndex(heap[0]);
    RemoveSlotOf(index);
    m_Tables->freeBuckets[NODE_LIMIT - m_BucketCount] = uint16_t(index);

    // The hole goes down the smallest children to the bottom, then the last
    // key rises into it: the last key belongs near the bottom, so no level
    // compares it on the way down. The keys past the end stand for missing
    // children, never the smallest.
    const uint64_t last = heap[--m_BucketCount];
    for (uint32_t i = 0; i < HEAP_ARITY - 1; ++i) {
        heap[m_BucketCount + i] = UINT64_MAX;
    }
    uint32_t hole = 0;
    for (uint32_t first = 1; first < m_BucketCount; first = HEAP_ARITY * hole + 1) {
        // Two pairs, then their winners: keys are unique, so no tie.
        const uint32_t left = heap[first + 1] < heap[first] ? first + 1 : first;
        const uint32_t right = heap[first + 3] < heap[first + 2] ? first + 3 : first + 2;
        const uint32_t child = heap[right] < heap[left] ? right : left;
        heap[hole] = heap[child];
        hole = child;
    }
    while (hole > 0) {
        const uint32_t parent = (hole - 1) / HEAP_ARITY;
        if (heap[parent] < last) {
            break;
        }
        heap[hole] = heap[parent];
        hole = parent;
    }
    heap[hole] = last;
}

void CAStarNodePool::RemoveSlotOf(uint32_t bucketIndex)
{
    uint16_t* slots = m_Tables->slots;
    uint32_t hole = GetHomeSlot(m_Tables->buckets[bucketIndex].f);
    while (slots[hole] != bucketIndex + 1) {
        hole = (hole + 1) % SLOT_COUNT;
    }
    // Linear probing: a later entry of the run moves back into the hole
    // unless its home lies after the hole, where its search would start
    // past it.
    slots[hole] = 0;
    for (uint32_t slot = (hole + 1) % SLOT_COUNT; slots[slot] != 0; slot = (slot + 1) % SLOT_COUNT) {
        const uint32_t home = GetHomeSlot(m_Tables->buckets[slots[slot] - 1].f);
        if (((slot - home) % SLOT_COUNT) >= ((slot - hole) % SLOT_COUNT)) {
            slots[hole] = slots[slot];
            slots[slot] = 0;
            hole = slot;
        }
    }
}
