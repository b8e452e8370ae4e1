#pragma once

#include <cstdint>

// The ids QueryInterface answers (ICoreUnknown). Each engine graphics object
// answers exactly one of the device-specific ids, giving the renderer the
// device object it wraps; 66 and 67 give an object's own engine interface.
constexpr uint32_t GFXIID_ALLOCATE_HIERARCHY = 66;     // IGFXAllocateHierarchy
constexpr uint32_t GFXIID_RENDER_TO_SURFACE = 67;      // IGFXRenderToSurface
constexpr uint32_t GFXIID_RENDERER9 = 76;
constexpr uint32_t GFXIID_RENDERER_DRIVER9 = 77;
constexpr uint32_t GFXIID_RENDERER_SETTINGS9 = 78;
constexpr uint32_t GFXIID_DEVICE9 = 79;
constexpr uint32_t GFXIID_BUFFER9 = 80;
constexpr uint32_t GFXIID_TEXTURE9 = 81;
constexpr uint32_t GFXIID_SURFACE9 = 82;
constexpr uint32_t GFXIID_INPUT_LAYOUT9 = 84;
constexpr uint32_t GFXIID_MESH9 = 85;
constexpr uint32_t GFXIID_EFFECT9 = 86;
constexpr uint32_t GFXIID_EFFECT_PARAMETER9 = 87;
constexpr uint32_t GFXIID_EFFECT_TECHNIQUE9 = 88;
constexpr uint32_t GFXIID_EFFECT_PASS9 = 89;
constexpr uint32_t GFXIID_SKIN_INFO9 = 90;
constexpr uint32_t GFXIID_MESH_BUFFER9 = 91;
constexpr uint32_t GFXIID_ANIMATION_SET9 = 92;
constexpr uint32_t GFXIID_KEY_FRAMED_ANIMATION_SET = 93;
constexpr uint32_t GFXIID_ANIMATION_CONTROLLER9 = 94;
constexpr uint32_t GFXIID_TRANSFORM_FRAME9 = 95;
constexpr uint32_t GFXIID_MESH_CONTAINER9 = 96;
constexpr uint32_t GFXIID_RENDER_TO_SURFACE9 = 97;
