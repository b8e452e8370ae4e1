/*
 * Wraps the platform's registry calls so that engine code can pass C strings and get 1 or 0 back.
 * Null names become empty text on the way, and a failed read leaves empty text or the given
 * default instead of an old value. No state is kept between calls.
 */
#include "engine/Core/RegistryFunctions.h"

#include <cstring>

namespace
{
std::string TextOrEmpty(const char* text)
{
    return text ? std::string(text) : std::string();
}
} // namespace

// The value is fetched whole through the string overload and then measured: "abcd" needs a
// bufferSize of at least 5.
int ReadRegistryString(char* buffer, uint32_t bufferSize, platform::ERegistryHive root, const char* key,
                       const char* valueName)
{
    if (!buffer || bufferSize == 0) {
        return 0;
    }
    buffer[0] = '\0';
    std::string text;
    if (!ReadRegistryString(text, root, TextOrEmpty(key), TextOrEmpty(valueName))) {
        return 0;
    }
    // Too long for the buffer: the caller gets nothing rather than a cut path or name.
    if (text.size() >= bufferSize) {
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

int ReadRegistryString(std::string& text, platform::ERegistryHive root, const std::string& key,
                       const std::string& valueName)
{
    text.clear();
    std::string value;
    if (!platform::RegistryReadString(root, key, valueName, value) || value.empty()) {
        return 0;
    }
    text.swap(value);
    return 1;
}

int ReadRegistryDWORD(uint32_t& result, platform::ERegistryHive root, const char* key, const char* valueName,
                      uint32_t defaultValue)
{
    uint32_t value = 0;
    // A stored 0 still answers 1, so the return value tells it from a missing one.
    if (!platform::RegistryReadDword(root, TextOrEmpty(key), TextOrEmpty(valueName), value)) {
        result = defaultValue;
        return 0;
    }
    result = value;
    return 1;
}

int WriteRegistryString(const char* text, platform::ERegistryHive root, const char* key, const char* valueName)
{
    if (!text) {
        return 0;
    }
    return platform::RegistryWriteString(root, TextOrEmpty(key), TextOrEmpty(valueName), text) ? 1 : 0;
}

int WriteRegistryDWORD(uint32_t value, platform::ERegistryHive root, const char* key, const char* valueName)
{
    return platform::RegistryWriteDword(root, TextOrEmpty(key), TextOrEmpty(valueName), value) ? 1 : 0;
}
