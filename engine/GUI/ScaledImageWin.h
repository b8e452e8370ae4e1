#pragma once

#include "engine/GUI/MWin.h"

// A plain image window of a layout ("ScaledImage"): it draws its painter's
// image at its own size and handles nothing itself.
//
// Threads: main thread.
class CScaledImageWin : public MWin
{
public:
    CScaledImageWin(MWin* parent, uint16_t controlId);

    void SetScale(float scale) { m_Scale = scale; }
    float GetScale() const { return m_Scale; }

private:
    float m_Scale = 1.0f;
};
