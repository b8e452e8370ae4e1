#pragma once

#include "game/Defs/DefValueTypes.h"

// The tint the player's ambient-light preference lays over the world's
// colours: zero until the shell or the options screen sets it.
//
// Threads: the game thread.

void SetWorldTintColor(const SDefColor& tint);
SDefColor GetWorldTintColor();
// Each colour channel plus half the tint's, capped at 1; alpha plus half the
// tint's alpha, not capped.
SDefColor BlendWithWorldTint(float red, float green, float blue, float alpha);
// The same for the colour channels; alpha as given.
SDefColor BlendWithWorldTintKeepAlpha(float red, float green, float blue, float alpha);
