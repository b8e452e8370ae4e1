#include "engine/AStarNodePool.h"

#include "engine/AStarManager.h"
#include "engine/Core/DebugLog.h"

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

SAStarNode* CAStarNodePool::AllocNode()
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

void CAStarNodePool::FreeNode(SAStarNode* node)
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

void CAStarNodePool::PushFront(SAStarNode* node)
{
    node->next = m_Open;
    m_Open = node;
}

void CAStarNodePool::InsertSorted(SAStarNode* node)
{
    SAStarNode** link = &m_Open;
    while (*link != nullptr && (*link)->f < node->f) {
        link = &(*link)->next;
    }
    node->next = *link;
    *link = node;
}

SAStarNode* CAStarNodePool::PopFront()
{
    SAStarNode* node = m_Open;
    if (node != nullptr) {
        m_Open = node->next;
        node->next = nullptr;
    }
    return node;
}

void CAStarNodePool::ClearOpenList()
{
    while (SAStarNode* node = PopFront()) {
        FreeNode(node);
    }
}

HRESULT CAStarNodePool::AddBlock()
{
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
    m_Free = nullptr;
    m_Open = nullptr;
    m_InUse = 0;
    m_BlockCount = 0;
}
