#pragma once

namespace platform
{
struct SWindow;
}

// Draws through a device made by the adapter and checks the pixels: winding
// and culling, texture orientation, lighting, a GLSL program, and a loss
// with its Reset. Prints one line a check; returns the number that failed.
int RunDrawChecks(platform::SWindow* window);
