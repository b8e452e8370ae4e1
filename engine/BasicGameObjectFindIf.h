#pragma once

#include <cstdint>

class CBasicGameObject;
class IBasicGameObjectBaseFunctor;

// The filters the sector mapper puts around a functor for one walk. Owner
// filter, registered only and skip destroyed are copied from the functor,
// so its own settings decide. Find wrappers never match a destroyed object;
// for-each wrappers visit one unless the functor skips destroyed objects.
// The functor is borrowed for the walk.

// Find: owner, registered, not destroyed, an optional tile rectangle
// (inclusive), then the functor's Test.
class CBasicGameObjectFindIf
{
public:
    explicit CBasicGameObjectFindIf(IBasicGameObjectBaseFunctor* functor);
    CBasicGameObjectFindIf(IBasicGameObjectBaseFunctor* functor, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    virtual ~CBasicGameObjectFindIf() = default;

    // The same test on the object of a sector-list entry (kind, object).
    bool Match(int32_t kind, CBasicGameObject* object) const { return MatchObject(object); }
    virtual bool MatchObject(CBasicGameObject* object) const;

protected:
    virtual bool PassesArea(const CBasicGameObject* object) const;

    IBasicGameObjectBaseFunctor* m_Functor;
    int32_t m_OwnerFilter;
    bool m_RegisteredOnly;

private:
    int32_t m_X0 = 0;
    int32_t m_Y0 = 0;
    int32_t m_X1 = 0;
    int32_t m_Y1 = 0;
    bool m_UseRect = false;
};

// Find on one tile: the object's tile equals (x, y).
class CBasicGameObjectFindIfAtTile : public CBasicGameObjectFindIf
{
public:
    CBasicGameObjectFindIfAtTile(IBasicGameObjectBaseFunctor* functor, int32_t x, int32_t y);

protected:
    bool PassesArea(const CBasicGameObject* object) const override;

private:
    int32_t m_X;
    int32_t m_Y;
};

// Find within a radius: Euclidean tile distance, truncated, at most radius
// (around (5, 5) radius 1 takes (6, 6), at 1.41, but not (7, 6), at 2.24).
class CBasicGameObjectFindIfInRadius : public CBasicGameObjectFindIf
{
public:
    CBasicGameObjectFindIfInRadius(IBasicGameObjectBaseFunctor* functor, int32_t x, int32_t y, int32_t radius);

protected:
    bool PassesArea(const CBasicGameObject* object) const override;

private:
    int32_t m_X;
    int32_t m_Y;
    int32_t m_Radius;
};

// For each: owner, destroyed when skipped, registered, an optional tile
// rectangle (inclusive), then the functor's Visit.
class CBasicGameObjectForEach
{
public:
    explicit CBasicGameObjectForEach(IBasicGameObjectBaseFunctor* functor);
    CBasicGameObjectForEach(IBasicGameObjectBaseFunctor* functor, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    virtual ~CBasicGameObjectForEach() = default;

    void Apply(int32_t kind, CBasicGameObject* object) const { ApplyObject(object); }
    virtual void ApplyObject(CBasicGameObject* object) const;

protected:
    virtual bool PassesArea(const CBasicGameObject* object) const;

    IBasicGameObjectBaseFunctor* m_Functor;
    int32_t m_OwnerFilter;
    bool m_RegisteredOnly;
    bool m_SkipDestroyed;

private:
    int32_t m_X0 = 0;
    int32_t m_Y0 = 0;
    int32_t m_X1 = 0;
    int32_t m_Y1 = 0;
    bool m_UseRect = false;
};

class CBasicGameObjectForEachAtTile : public CBasicGameObjectForEach
{
public:
    CBasicGameObjectForEachAtTile(IBasicGameObjectBaseFunctor* functor, int32_t x, int32_t y);

protected:
    bool PassesArea(const CBasicGameObject* object) const override;

private:
    int32_t m_X;
    int32_t m_Y;
};
