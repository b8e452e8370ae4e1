#pragma once

#include <cstdint>

class CBasicGameObject;
class IBasicGameObjectBaseFunctor;

// The filters the sector mapper puts around a functor for one walk. Owner
// filter, registered only and skip destroyed are copied from the functor,
// so its own settings decide. Find wrappers never match a destroyed object;
// for-each wrappers visit one unless the functor skips destroyed objects.
// The functor is borrowed for the walk.

// What every wrapper tests before its functor: owner, destroyed, registered
// and the area of the walk (everywhere, an inclusive tile rectangle, one tile
// or a tile radius).
class CBasicGameObjectFilter
{
protected:
    CBasicGameObjectFilter(IBasicGameObjectBaseFunctor* functor, bool alwaysSkipDestroyed);

    void SetRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void SetTile(int32_t x, int32_t y);
    // Euclidean tile distance, truncated, at most radius.
    void SetRadius(int32_t x, int32_t y, int32_t radius);

    // False for a null functor or object as well.
    bool Passes(const CBasicGameObject* object) const;

    IBasicGameObjectBaseFunctor* m_Functor;

private:
    enum EArea : uint8_t { AREA_ALL, AREA_RECT, AREA_TILE, AREA_RADIUS };

    bool PassesArea(const CBasicGameObject* object) const;

    int32_t m_OwnerFilter;
    bool m_RegisteredOnly;
    bool m_SkipDestroyed;
    EArea m_Area = AREA_ALL;
    int32_t m_X0 = 0;   // the tile or centre for AREA_TILE and AREA_RADIUS
    int32_t m_Y0 = 0;
    int32_t m_X1 = 0;   // the radius in m_X1 for AREA_RADIUS
    int32_t m_Y1 = 0;
};

// Find: the filters, then the functor's Test.
class CBasicGameObjectFindIf : public CBasicGameObjectFilter
{
public:
    explicit CBasicGameObjectFindIf(IBasicGameObjectBaseFunctor* functor);
    CBasicGameObjectFindIf(IBasicGameObjectBaseFunctor* functor, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    // The same test on the object of a sector-list entry (kind, object).
    bool Match(int32_t kind, CBasicGameObject* object) const { return MatchObject(object); }
    bool MatchObject(CBasicGameObject* object) const;
};

// Find on one tile: the object's tile equals (x, y).
class CBasicGameObjectFindIfAtTile : public CBasicGameObjectFindIf
{
public:
    CBasicGameObjectFindIfAtTile(IBasicGameObjectBaseFunctor* functor, int32_t x, int32_t y);
};

// Find within a radius: Euclidean tile distance, truncated, at most radius
// (around (5, 5) radius 1 takes (6, 6), at 1.41, but not (7, 6), at 2.24).
class CBasicGameObjectFindIfInRadius : public CBasicGameObjectFindIf
{
public:
    CBasicGameObjectFindIfInRadius(IBasicGameObjectBaseFunctor* functor, int32_t x, int32_t y, int32_t radius);
};

// For each: the filters, then the functor's Visit.
class CBasicGameObjectForEach : public CBasicGameObjectFilter
{
public:
    explicit CBasicGameObjectForEach(IBasicGameObjectBaseFunctor* functor);
    CBasicGameObjectForEach(IBasicGameObjectBaseFunctor* functor, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    void Apply(int32_t kind, CBasicGameObject* object) const { ApplyObject(object); }
    void ApplyObject(CBasicGameObject* object) const;
};

class CBasicGameObjectForEachAtTile : public CBasicGameObjectForEach
{
public:
    CBasicGameObjectForEachAtTile(IBasicGameObjectBaseFunctor* functor, int32_t x, int32_t y);
};
