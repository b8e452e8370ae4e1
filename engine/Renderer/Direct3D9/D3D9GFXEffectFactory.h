#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>

class IGFXEffect;
class IGFXEffectInclude;

namespace platform
{
class IGfxDevice;
}

// The renderer's effect creation: reads an effect file (docs/effects.md),
// makes its programs on the device and hands out a CGFXEffect9 with one
// reference for the caller. Every technique is then validated in index
// order; each one that cannot run logs
// "ERROR: Unable to validate technique #<i> (<name>) from effect file <file>"
// (and the program's log on the next line) without failing the creation.
//
// A file that cannot be read or is malformed logs
// "ERROR: Effect File Failed To Load: " with the reader's message on the next
// line and returns E_FAIL; *effect stays null. No device: E_FAIL; a null out
// pointer: E_INVALIDARG. flags (GFXSHADER bits) are accepted and change
// nothing: GLSL is compiled by the driver.
//
// Threads: the graphics thread.
HRESULT CreateGFXEffectFromFile(platform::IGfxDevice* device, IGFXEffect** effect, const char* fileName,
                                IGFXEffectInclude* include, uint32_t flags);
// The same over the text of an effect file in memory; name stands for the
// file in messages and is the folder includes are read from without a handler.
HRESULT CreateGFXEffectFromText(platform::IGfxDevice* device, IGFXEffect** effect, const char* text, size_t length,
                                const char* name, IGFXEffectInclude* include, uint32_t flags);
