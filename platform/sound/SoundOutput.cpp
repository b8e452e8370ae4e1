/*
 * Picks the sound output from one environment variable, ignoring letter case, so "NULL" also
 * selects the null output.
 */
#include "platform/sound/SoundLibrary.h"

#include <cstdlib>
#include <strings.h>

namespace platform
{
ESoundOutput ChooseSoundOutput(std::string* unknownValue)
{
    const char* value = std::getenv("SUNDERMOOR_AUDIO");
    if (value == nullptr || value[0] == '\0' || strcasecmp(value, "device") == 0) {
        return ESoundOutput::Device;
    }
    if (strcasecmp(value, "null") == 0) {
        return ESoundOutput::Null;
    }
    if (strcasecmp(value, "loopback") == 0) {
        return ESoundOutput::Loopback;
    }
    // Recognised, unset or empty values leave the caller's string untouched, so only one that
    // starts empty shows whether to warn.
    if (unknownValue != nullptr) {
        *unknownValue = value;
    }
    return ESoundOutput::Device;
}
} // namespace platform
