#pragma once

#include "platform/anim/HkbBytes.h"

#include <cstdint>

// The tags and limits of the animation file format, shared by its reader and
// writer (docs/hkb-format.md).
namespace platform::anim
{
constexpr uint32_t HKB_MAGIC = MakeHkbTag('S', 'M', 'H', 'K');

constexpr uint32_t HKB_TAG_VERSION = MakeHkbTag('V', 'E', 'R', 'S');
constexpr uint32_t HKB_TAG_ROOT = MakeHkbTag('R', 'O', 'O', 'T');
constexpr uint32_t HKB_TAG_SCENE = MakeHkbTag('S', 'C', 'E', 'N');
constexpr uint32_t HKB_TAG_ANIMATION_CONTAINER = MakeHkbTag('A', 'N', 'I', 'C');

constexpr uint32_t HKB_TAG_TEXTURES = MakeHkbTag('T', 'E', 'X', 'F');
constexpr uint32_t HKB_TAG_MATERIALS = MakeHkbTag('M', 'A', 'T', 'L');
constexpr uint32_t HKB_TAG_MESHES = MakeHkbTag('M', 'E', 'S', 'H');
constexpr uint32_t HKB_TAG_SKIN_BINDINGS = MakeHkbTag('S', 'K', 'N', 'B');
constexpr uint32_t HKB_TAG_NODES = MakeHkbTag('N', 'O', 'D', 'E');

constexpr uint32_t HKB_TAG_SKELETONS = MakeHkbTag('S', 'K', 'E', 'L');
constexpr uint32_t HKB_TAG_ANIMATIONS = MakeHkbTag('A', 'N', 'I', 'M');
constexpr uint32_t HKB_TAG_BINDINGS = MakeHkbTag('B', 'I', 'N', 'D');
constexpr uint32_t HKB_TAG_SKINS = MakeHkbTag('S', 'K', 'I', 'N');
constexpr uint32_t HKB_TAG_ATTACHMENTS = MakeHkbTag('A', 'T', 'C', 'H');

// Limits that keep a damaged file from asking for absurd work; real models
// stay far below them.
constexpr uint32_t HKB_MAX_ITEMS = 1u << 24;
constexpr uint32_t HKB_MAX_BONES = 32767;           // bone indices are int16
constexpr uint32_t HKB_MAX_DECLARATIONS = 16;
constexpr uint32_t HKB_MAX_VERTEX_STRIDE = 1024;
constexpr uint32_t HKB_MAX_INDEX_BUFFERS = 16;
constexpr uint32_t HKB_MAX_NODE_DEPTH = 64;
constexpr uint32_t HKB_MAX_MATERIAL_DEPTH = 8;
// A frame tree is freed and written by recursion: a chain of a few hundred
// thousand frames, which a file of some megabytes holds, would overflow the
// stack.
constexpr uint32_t HKB_MAX_LOCAL_FRAME_DEPTH = 64;
} // namespace platform::anim
