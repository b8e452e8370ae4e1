#pragma once

#include <cstdint>
#include <string>

// The resource-manager name of a geometry buffer a control draws from:
// "<window name>_<control id>_<kind>" ("Slider_12_VertexBuffer"). The id is
// widened for the format, so the name is the same on every platform.
std::string MakeControlBufferName(const std::string& windowName, uint32_t controlId, const char* kind);
