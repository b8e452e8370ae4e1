#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

class CRecursiveLock;

// The part every piece of a tile design shares: the link to what holds it
// (an object's or path's design, a waypoint's path), one reference on the
// holder, and the element's own name. A path or waypoint answers to its own
// name inside its holder ("_path0"), separate from the internal name under
// which loading lists it; an object goes by its internal name.
//
// The link is changed without a lock, on the game thread or by the one
// loading thread that fills the element.
class CTileDesignElement : public CDataDefObject
{
public:
    CTileDesignElement() = default;
    // Releases the holder.
    ~CTileDesignElement() override;
    CTileDesignElement(const CTileDesignElement&) = delete;
    CTileDesignElement& operator=(const CTileDesignElement&) = delete;

    // Takes a reference on the new holder (null allowed), then drops the old.
    void SetDesignParent(CDataDefObject* parent);
    // The holder with a reference for the caller; null when none.
    CDataDefObject* GetDesignParent() const;
    // The holder, borrowed; null when none.
    CDataDefObject* PeekDesignParent() const { return m_Parent; }
    // Drops the holder; the count that release answered, 0 without one.
    int32_t ClearDesignParent();

    const std::string& GetDesignElementName() const { return m_ElementName; }
    void SetDesignElementName(const std::string& name) { m_ElementName = name; }

private:
    CDataDefObject* m_Parent = nullptr;   // one reference
    std::string m_ElementName;
};

// The lock a design's lists and caches take: the lock itself while the draw
// manager runs a graphics thread that reads designs, else null, which a
// CRecursiveLockGuard takes as no lock. Single-threaded drawing pays nothing.
CRecursiveLock* LockWhileGraphicsThreadRuns(CRecursiveLock& lock);
