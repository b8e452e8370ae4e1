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
// The virtual key of the key that types the (ASCII) character on the current
// layout, as the layout's symbols decide above; 0 when no key types it.
uint32_t VirtualKeyForCharacter(char character);
} // namespace platform
