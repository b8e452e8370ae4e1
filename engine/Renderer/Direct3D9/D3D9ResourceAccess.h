#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>

// Where the engine's access types put a resource on the device: its usage
// bits and its pool.
//
// Textures and surfaces (GFXTEXTUREACCESS): managed -> 0, MANAGED; dynamic
// -> DYNAMIC, DEFAULT; system memory -> 0, SYSTEMMEM; render target ->
// RENDERTARGET, DEFAULT. Buffers (GFXBUFFERACCESS): static -> the caller's
// usage, MANAGED; dynamic -> plus DYNAMIC, DEFAULT; dynamic write-only ->
// plus DYNAMIC and WRITEONLY, DEFAULT; on a device made with software vertex
// processing every buffer also gets SOFTWAREPROCESSING, which such a device
// needs to read it.
struct SResourcePlacement
{
    uint32_t usage = 0;
    platform::D3DPOOL pool = platform::D3DPOOL_MANAGED;
};

// False (placement untouched) for an access outside the table.
bool GetTexturePlacement(uint32_t access, SResourcePlacement& placement);
// usage: the engine's GFXUSAGE bits; createFlags: the device's D3DCREATE bits.
// False for an access outside the table.
bool GetBufferPlacement(uint32_t access, uint32_t usage, uint32_t createFlags, SResourcePlacement& placement);
