#pragma once

#include <cstdint>
#include <string>

// The resource-manager name of a geometry buffer a control draws from:
// "<window name>_<number>_<kind>" ("Slider_12_VertexBuffer"). Callers give
// the window's serial (MWin::GetSerial), not its 16-bit control id: ids come
// round again, and two live controls of one name and id would share one
// buffer and draw each other's geometry. The number is written whole as an
// unsigned 32-bit value, so the name is the same on every platform.
std::string MakeControlBufferName(const std::string& windowName, uint32_t windowNumber, const char* kind);
