#pragma once

#include <cstdint>

// The translation of the video system's key identities into virtual-key
// codes. Takes the raw numbers so callers need not see the video system.
namespace platform
{
// The key's layout symbol decides (the key that types 'a' is 'A'); keys of
// other alphabets fall back to their position on a US keyboard, so shortcuts
// like Ctrl+A keep working. 0 when the key has no virtual-key code.
uint32_t VirtualKeyFromSdlKey(int32_t sdlKeycode, int32_t sdlScancode);
} // namespace platform
