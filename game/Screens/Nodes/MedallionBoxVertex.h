#pragma once

#include <cstdint>

class CInputLayoutWrapper;

// One corner of a medallion box's quad: the position in window pixels
// (z 0, w 1), then the picture's, the frame's and the mask's texture
// coordinates. Forty bytes; a new vertex is all zero. Drawn with the shared
// "MedallionBoxVertexInputLayout".
struct SMedallionBoxVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    float imageU = 0.0f;
    float imageV = 0.0f;
    float frameU = 0.0f;
    float frameV = 0.0f;
    float maskU = 0.0f;
    float maskV = 0.0f;
};
static_assert(sizeof(SMedallionBoxVertex) == 40);

constexpr uint32_t MEDALLION_BOX_VERTEX_BYTES = sizeof(SMedallionBoxVertex);
constexpr uint32_t MEDALLION_BOX_VERTEX_COUNT = 4;

// The shared layout with a reference for the caller, asked of the global
// resource manager (created, deferred) on the first call; null without a
// resource manager or when it gives none. Any thread (the first caller's
// layout is kept).
CInputLayoutWrapper* GetMedallionBoxInputLayout();
// Drops the shared reference; the next Get asks again. The game draw
// manager's shutdown.
void ReleaseMedallionBoxInputLayout();
