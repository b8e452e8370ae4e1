#pragma once

#include "platform/os/HResult.h"

#include <cstdint>

struct GFXGammaRamp;

// The display's gamma ramp from the "Video" preferences "Brightness" and
// "Contrast" (0..100, 48 and 53 by default), read as the map views read
// them: brightness (2b - 100) / 200 is added, contrast 2c / 100 scales about
// the middle grey, so each channel's level v (0..1) becomes
// (v - 0.5) * contrast + 0.5 + brightness, clamped to 0..1. Brightness 50
// and contrast 50 leave every level as it is.
//
// Threads: game thread; the ramp reaches the renderer on the graphics
// thread through a draw task.

void BuildDisplayGammaRamp(int32_t brightness, int32_t contrast, GFXGammaRamp& ramp);

// Queues the ramp of the preferences as they stand with the draw manager
// (performed at once without a graphics thread). E_FAIL without a draw
// manager, S_OK once queued; without preferences the defaults count.
HRESULT ApplyDisplayGamma();
