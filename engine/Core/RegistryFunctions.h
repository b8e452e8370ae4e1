#pragma once

#include "platform/os/Registry.h"

#include <cstdint>
#include <string>

// The engine's registry calls over the platform's registry files. The root is
// the hive (the machine's or the user's); the key is a path below it such as
// "SOFTWARE\\Quentari\\Pellory.net\\OrvaneSM". There is one view of the
// registry, so the callers' "32-bit view" is simply that one. A null key or
// value name stands for the empty one. No call logs: a missing value is a
// normal answer.

// 1 when a string value was read into buffer. 0, with buffer emptied, when the
// key or value is missing, is not a string, is the empty text, or does not fit
// bufferSize with its terminator. Nothing is written for a null buffer or a
// size of 0.
int ReadRegistryString(char* buffer, uint32_t bufferSize, platform::ERegistryHive root, const char* key,
                       const char* valueName);
// The same into a string, without the size limit.
int ReadRegistryString(std::string& text, platform::ERegistryHive root, const std::string& key,
                       const std::string& valueName);

// 1 when a DWORD value was read into result; 0 with result set to defaultValue otherwise.
int ReadRegistryDWORD(uint32_t& result, platform::ERegistryHive root, const char* key, const char* valueName,
                      uint32_t defaultValue);

// Create the key when needed and write the value; 1 when it was stored, 0 when
// the registry file could not be written (or text is null).
int WriteRegistryString(const char* text, platform::ERegistryHive root, const char* key, const char* valueName);
int WriteRegistryDWORD(uint32_t value, platform::ERegistryHive root, const char* key, const char* valueName);
