#pragma once

#include "platform/os/HResult.h"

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
    SAStarNode* next = nullptr;  // the next node of whichever list holds it
};

// The nodes of one path finder: a free list fed by blocks of NODES_PER_BLOCK
// nodes from the "AStar" memory pool, and the open list sorted by ascending
// f. Blocks are kept until FreeBlocks or destruction, so a search allocates
// nothing per node once the finder has warmed up. Also holds the five cost
// factors the finder's estimate uses.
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
    SAStarNode* AllocNode();
    // The node must not be in the open list. Null is ignored.
    void FreeNode(SAStarNode* node);

    void PushFront(SAStarNode* node);
    // Before the first open node whose f is not smaller, so among equal f the
    // newest comes first.
    void InsertSorted(SAStarNode* node);
    // Null when the open list is empty.
    SAStarNode* PopFront();
    // Every open node goes back to the free list.
    void ClearOpenList();
    bool IsOpenListEmpty() const { return m_Open == nullptr; }

    // E_OUTOFMEMORY when the "AStar" pool refused the block.
    HRESULT AddBlock();
    // Gives every block back and empties all lists; no node may be held.
    void FreeBlocks();

    uint32_t GetNodesInUse() const { return m_InUse; }
    uint32_t GetBlockCount() const { return m_BlockCount; }

private:
    struct SBlock;

    int32_t m_Factors[FACTOR_COUNT] = {10, 30, 20, 20, 20};
    SAStarNode* m_Free = nullptr;
    SAStarNode* m_Open = nullptr;
    SBlock* m_Blocks = nullptr;   // newest first
    uint32_t m_InUse = 0;         // handed out by AllocNode and not yet freed
    uint32_t m_BlockCount = 0;
};
