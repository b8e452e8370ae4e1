#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>

// The graphics runtime's version, as the start-up check compares it: a
// number with the major version in bits 16..23, the minor in bits 8..15 and
// a letter in bits 0..7 (a = 1 ... z = 26, 0 for none), and a text "%d.%d"
// or "%d.%d%c". On Linux the runtime is OpenGL: its major and minor numbers,
// never a letter, so OpenGL 4.5 is 0x00040500 and "4.5".
//
// Threads: the main thread, during start-up.
namespace platform
{
class IDxDiagProvider;

// S_OK, or E_FAIL when the provider tells no version. Either output may be
// null; the text is cut to textSize - 1 characters and terminated. Windows
// falls back on the versions of the runtime's files in its system folder;
// Linux has no such files, so the provider's answer is the only one.
HRESULT GetDirectXVersion(IDxDiagProvider& provider, uint32_t* version, char* text, size_t textSize);

// The provider's "dwDirectXVersionMajor", "dwDirectXVersionMinor" and the
// first character of "szDirectXVersionLetter" of "DxDiag_SystemInfo".
// S_OK only when all three were read, else E_FAIL.
HRESULT GetDirectXVersionViaDxDiag(IDxDiagProvider& provider, uint32_t& major, uint32_t& minor, char& letter);
} // namespace platform
