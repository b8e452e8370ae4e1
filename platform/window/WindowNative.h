#pragma once

struct SDL_Window;

// The platform library's own access to the system window behind an SWindow,
// for the display device. Nothing above the platform layer includes this.
namespace platform
{
struct SWindow;

// Null for a null or destroyed window.
SDL_Window* GetNativeWindow(const SWindow* window);
// Whether the window was created able to carry an OpenGL context.
bool IsOpenGLWindow(const SWindow* window);
} // namespace platform
