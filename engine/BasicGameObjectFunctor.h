#pragma once

#include <cstdint>

class CBasicGameObject;

// What a sector-mapper query does with the objects it walks. The mapper
// wraps the functor in a find or for-each wrapper (BasicGameObjectFindIf.h)
// that applies the common filters, taken from the functor's own fields,
// before it asks Test (find walks: the first object answering true ends the
// walk) or calls Visit (for-each walks: every object that passes).
//
// Threads: run on the caller's thread while the mapper holds its object
// lock; a functor may query the mapper again but must not file or remove
// objects.
class IBasicGameObjectBaseFunctor
{
public:
    virtual ~IBasicGameObjectBaseFunctor() = default;
    virtual void Visit(CBasicGameObject* object) {}
    virtual bool Test(CBasicGameObject* object) { return false; }

    // Only objects with the registered flag (0x1).
    bool m_RegisteredOnly = false;
    // Only objects of this owner; -1 = every owner, and objects without one.
    int32_t m_OwnerFilter = -1;
    // For-each walks pass over destroyed objects; find walks always do.
    bool m_SkipDestroyed = false;
};

// A test of tiles for CSectorMapper::FindNearestFreeTile, which scans rings
// of growing larger-axis distance around the start tile. Without find best
// the first tile passing TestTile wins; with it the nearest passing tile
// over every ring, kept in the best fields.
class IBasicGameObjectTileFunctor
{
public:
    virtual ~IBasicGameObjectTileFunctor() = default;
    virtual bool TestTile(int32_t x, int32_t y) = 0;

    int32_t m_StartX = 0;
    int32_t m_StartY = 0;
    int32_t m_BestX = -1;        // -1, -1 until a tile passed
    int32_t m_BestY = -1;
    int32_t m_BestDistance = -1;
    bool m_FindBest = false;
};
