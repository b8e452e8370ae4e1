/*
 * A thin constructor that sets up an image window without text.
 */
#include "engine/GUI/ScaledImageWin.h"

CScaledImageWin::CScaledImageWin(MWin* parent, uint16_t controlId) : MWin(parent)
{
    SetName("Scaled Image Win");
    SetId(controlId);
    SetText(nullptr);
}
