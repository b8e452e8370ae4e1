#pragma once

#include "engine/Renderer/GFXMath.h"

#include <cstdint>

// The small records of drawing that the renderer's interfaces exchange:
// rectangles, boxes, viewport, lights, materials, display modes, resource
// descriptions, locks, gamma ramps and the frame statistics; with the
// transform types and primitive topologies of drawing.

// Pixels; right and bottom lie outside the rectangle.
struct GFXRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Texels of a volume; right, bottom and back lie outside the box.
struct GFXBox
{
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t right = 0;
    uint32_t bottom = 0;
    uint32_t front = 0;
    uint32_t back = 0;
};

struct GFXViewport
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

// Each component 0..1 in use, though lights may go above.
struct GFXColorValue
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

using GFXLIGHTTYPE = uint32_t;
constexpr GFXLIGHTTYPE GFXLIGHT_POINT = 0;
constexpr GFXLIGHTTYPE GFXLIGHT_SPOT = 1;
constexpr GFXLIGHTTYPE GFXLIGHT_DIRECTIONAL = 2;
constexpr GFXLIGHTTYPE GFXLIGHT_FORCE_DWORD = 3;

// A fixed-function light. Angles in radians; range in world units.
struct GFXLight
{
    GFXLIGHTTYPE type = GFXLIGHT_DIRECTIONAL;
    GFXColorValue diffuse;
    GFXColorValue specular;
    GFXColorValue ambient;
    GFXVector3 position;
    GFXVector3 direction;
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;   // inner cone
    float phi = 0.0f;     // outer cone
};

struct GFXMaterial
{
    GFXColorValue diffuse;
    GFXColorValue ambient;
    GFXColorValue specular;
    GFXColorValue emissive;
    float power = 0.0f;
};

// Format in the engine's numbering (GFXFormats.h); refresh rate in hertz, 0
// for the adapter's default.
struct GFXDisplayMode
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    uint32_t format = 0;
};

// Engine numbering throughout: GFXFormats.h, GFXResourceTypes.h,
// GFXDeviceSettings.h.
struct GFXSurfaceDesc
{
    uint32_t format = 0;
    uint32_t type = 0;          // GFXRTYPE
    uint32_t usage = 0;         // GFXUSAGE bits
    uint32_t pool = 0;          // GFXPOOL
    uint32_t multisampleType = 0;
    uint32_t multisampleQuality = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct GFXVolumeDesc
{
    uint32_t format = 0;
    uint32_t type = 0;
    uint32_t usage = 0;
    uint32_t pool = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
};

// Valid until the matching unlock. Pitches in bytes.
struct GFXLockedRect
{
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct GFXLockedBox
{
    int32_t rowPitch = 0;
    int32_t slicePitch = 0;
    void* bits = nullptr;
};

// Names a block of private data kept with a resource.
struct GFXGuid
{
    uint8_t bytes[16] = {};
};

// 256 entries a channel, 0..65535.
struct GFXGammaRamp
{
    uint16_t red[256] = {};
    uint16_t green[256] = {};
    uint16_t blue[256] = {};
};

struct GFXRenderToSurfaceDesc
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    int32_t depthStencil = 0;
    uint32_t depthStencilFormat = 0;
};

// The drawing of one frame, counted by the renderer's draw calls.
struct GFXRenderStats
{
    uint32_t drawCalls = 0;
    uint32_t indexedDrawCalls = 0;
    // Of the indexed draws, those that drew several instances in one call
    // (stream 0's frequency set to indexed data).
    uint32_t instancedDrawCalls = 0;
    uint32_t meshSubsetDraws = 0;
    uint32_t vertices = 0;
    uint32_t primitives = 0;
};

// The transforms SetTransform and GetTransform take.
using GFXTRANSFORMSTATETYPE = uint32_t;
constexpr GFXTRANSFORMSTATETYPE GFXTS_WORLD = 0;
constexpr GFXTRANSFORMSTATETYPE GFXTS_VIEW = 1;
constexpr GFXTRANSFORMSTATETYPE GFXTS_PROJECTION = 2;
// The blend palette's matrices for indexed vertex blending (GFXRS_
// INDEXEDVERTEXBLENDENABLE): a vertex's blend indices pick them. Entry 0 is
// the world transform itself.
constexpr uint32_t GFX_BLEND_PALETTE_SIZE = 256;
constexpr GFXTRANSFORMSTATETYPE GFXTS_WORLDMATRIX_FIRST = 256;
constexpr GFXTRANSFORMSTATETYPE GFXTS_WORLDMATRIX(uint32_t index)
{
    return GFXTS_WORLDMATRIX_FIRST + index;
}

// How Draw and DrawIndexed read their vertices.
using GFXPRIMITIVETOPOLOGY = uint32_t;
constexpr GFXPRIMITIVETOPOLOGY GFXTOPOLOGY_POINTLIST = 1;
constexpr GFXPRIMITIVETOPOLOGY GFXTOPOLOGY_LINELIST = 2;
constexpr GFXPRIMITIVETOPOLOGY GFXTOPOLOGY_LINESTRIP = 3;
constexpr GFXPRIMITIVETOPOLOGY GFXTOPOLOGY_TRIANGLELIST = 4;
constexpr GFXPRIMITIVETOPOLOGY GFXTOPOLOGY_TRIANGLESTRIP = 5;
constexpr GFXPRIMITIVETOPOLOGY GFXTOPOLOGY_TRIANGLEFAN = 6;
