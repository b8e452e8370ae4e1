#pragma once

#include "engine/BasicGameObjectFunctor.h"

#include <cstdint>
#include <vector>

class CDrawContext;
class CTileVisibilityGrid;

// The functors the sector mapper and the game run over filed objects. Each
// sets its filters (registered only, owner, skip destroyed) in its
// constructor; callers may change them before a walk.

// The per-frame graphic pass: every filed object, registered or not,
// destroyed or not, carries out its graphic requests. Game thread only.
class CUpdateObjectGfxFunctor : public IBasicGameObjectBaseFunctor
{
public:
    // The draw context is borrowed for the walk.
    CUpdateObjectGfxFunctor(CDrawContext* drawContext, float timeValue);
    void Visit(CBasicGameObject* object) override;

protected:
    CDrawContext* m_DrawContext;
    float m_TimeValue;
};

// Asks every registered, live object to update its look.
class CSetNeedToModifyGfxFunctor : public IBasicGameObjectBaseFunctor
{
public:
    CSetNeedToModifyGfxFunctor();
    void Visit(CBasicGameObject* object) override;
};

// Objects standing on one tile (larger-axis tile distance 0). Visit gathers
// them into the output vector, with a reference each, when one is given.
class CIsObjectAtTileFunctor : public IBasicGameObjectBaseFunctor
{
public:
    // The output vector is borrowed; null gathers nothing.
    CIsObjectAtTileFunctor(int32_t x, int32_t y, bool registeredOnly, int32_t owner,
                           std::vector<CBasicGameObject*>* out = nullptr);
    void Visit(CBasicGameObject* object) override;
    bool Test(CBasicGameObject* object) override;

private:
    int32_t m_X;
    int32_t m_Y;
    std::vector<CBasicGameObject*>* m_Out;
};

// Sets each registered, live object's hidden-in-fog flag from the player's
// sight of its tile; the player's own objects are shown.
class CSetIsObjectHiddenFunctor : public IBasicGameObjectBaseFunctor
{
public:
    // The grid is borrowed; null changes nothing.
    CSetIsObjectHiddenFunctor(CTileVisibilityGrid* grid, int32_t player);
    void Visit(CBasicGameObject* object) override;

private:
    CTileVisibilityGrid* m_Grid;
    int32_t m_Player;
};

// Clears the mouse-hovered flag of registered, live objects.
class CClearMouseHitHelper : public IBasicGameObjectBaseFunctor
{
public:
    CClearMouseHitHelper();
    void Visit(CBasicGameObject* object) override;
};
