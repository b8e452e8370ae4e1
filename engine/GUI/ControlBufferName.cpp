/*
 * Builds a control's buffer name; a null kind adds nothing.
 */
#include "engine/GUI/ControlBufferName.h"

#include <cstdio>

std::string MakeControlBufferName(const std::string& windowName, uint32_t windowNumber, const char* kind)
{
    // The longest text, _4294967295_, takes 13 bytes with its terminator.
    char id[32];
    std::snprintf(id, sizeof(id), "_%lu_", static_cast<unsigned long>(windowNumber));
    return windowName + id + (kind != nullptr ? kind : "");
}
