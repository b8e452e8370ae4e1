#pragma once

#include "engine/Renderer/GFXTypes.h"

// The starting values of the fog-of-war fades (CFOWColorFadeNode,
// CFOWTransparencyFadeNode).

// The seconds a fade takes unless its owner sets another time.
constexpr float FOW_DEFAULT_FADE_SECONDS = 1.5f;
// The fog colour the map's object graphics give their colour fade.
constexpr GFXColorValue FOW_OBJECT_FOG_COLOR{0.2f, 0.2f, 0.2f, 1.0f};
