#pragma once

namespace platform
{
struct D3DCAPS9;
} // namespace platform

// Writes the device's capabilities into the log right after the device is
// made, so that a log sent in by a player tells which hardware feature was
// missing. It decides nothing. The short form (header, cursor, bump mapping)
// is always written; the verbose form adds every missing or notable feature,
// the filter, address and line capabilities, the limits and the shader caps,
// and a closing line.
void ReportD3D9DeviceCaps(const platform::D3DCAPS9& caps, bool verbose);
