#pragma once

#include "engine/BasicGameObjectFunctor.h"

#include <cstdint>

class CSectorMapper;

// The find test of the mouse-hit walk: a registered, live object on the
// tile, shown to the local player, of the kind asked (0: any) and not of a
// mouse-excluded kind, whose hovered flag (0x20) is still clear. The first
// object that passed all but the last test is remembered, so that once
// every object of the tile was hovered the walk can start over with it.
//
// Holds one reference on the remembered object until destroyed.
class CMouseHitHelper : public IBasicGameObjectBaseFunctor
{
public:
    // The mapper is borrowed for the walk.
    CMouseHitHelper(int32_t x, int32_t y, CSectorMapper* mapper, int32_t kind = 0);
    ~CMouseHitHelper() override;
    CMouseHitHelper(const CMouseHitHelper&) = delete;
    CMouseHitHelper& operator=(const CMouseHitHelper&) = delete;

    bool Test(CBasicGameObject* object) override;
    // Borrowed; this helper keeps it alive.
    CBasicGameObject* GetRemembered() const { return m_Remembered; }

private:
    CBasicGameObject* m_Remembered = nullptr;
    int32_t m_X;
    int32_t m_Y;
    CSectorMapper* m_Mapper;
    int32_t m_Kind;
};
