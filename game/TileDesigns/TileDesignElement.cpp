/*
 * Keeps the counted link from an element to its holder and decides when a design's locks are
 * needed.
 */
#include "game/TileDesigns/TileDesignElement.h"

#include "engine/DrawManager.h"

CTileDesignElement::~CTileDesignElement()
{
    ClearDesignParent();
}

void CTileDesignElement::SetDesignParent(CDataDefObject* parent)
{
    // The new holder gains its reference before the old one loses its own, so setting the same
    // holder again cannot free it in between.
    if (parent != nullptr) {
        parent->AddRef();
    }
    CDataDefObject* old = m_Parent;
    m_Parent = parent;
    if (old != nullptr) {
        old->Release();
    }
}

CDataDefObject* CTileDesignElement::GetDesignParent() const
{
    if (m_Parent != nullptr) {
        m_Parent->AddRef();
    }
    return m_Parent;
}

int32_t CTileDesignElement::ClearDesignParent()
{
    CDataDefObject* old = m_Parent;
    m_Parent = nullptr;
    return old != nullptr ? old->Release() : 0;
}

CRecursiveLock* LockWhileGraphicsThreadRuns(CRecursiveLock& lock)
{
    const CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr && drawManager->IsGraphicsThreadEnabled() ? &lock : nullptr;
}
