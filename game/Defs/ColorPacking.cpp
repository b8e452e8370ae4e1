#include "game/Defs/ColorPacking.h"

namespace
{
uint32_t ToByte(float component)
{
    // Written so that NaN fails both tests and lands on 0.
    if (!(component > 0.0f)) {
        return 0;
    }
    if (!(component < 1.0f)) {
        return 255;
    }
    return static_cast<uint32_t>(component * 255.0f);
}
}

uint32_t PackColorARGB(const SDefColor& color)
{
    return (ToByte(color.a) << 24) | (ToByte(color.r) << 16) | (ToByte(color.g) << 8) | ToByte(color.b);
}
