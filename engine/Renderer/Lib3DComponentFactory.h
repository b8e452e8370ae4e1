#pragma once

#include "platform/os/HResult.h"

#include <cstdint>

namespace platform
{
struct SWindow;
} // namespace platform

class IAnimationCore;
class IRenderer;

// Kinds CreateRenderer and CreateAnimationCore take.
constexpr uint32_t LIB3D_RENDERER_DIRECT3D9 = 1;
constexpr uint32_t LIB3D_ANIMATION_CORE_DEFAULT = 0;

// Makes the renderer and the animation core for the draw manager, and
// releases them, logging a reference still held elsewhere as a leak. The
// factory holds one reference to each object it made.
//
// Threads: graphics thread only.
class CLib3DComponentFactory
{
public:
    CLib3DComponentFactory() = default;
    // Releases what is still held, with a warning for each.
    ~CLib3DComponentFactory();
    CLib3DComponentFactory(const CLib3DComponentFactory&) = delete;
    CLib3DComponentFactory& operator=(const CLib3DComponentFactory&) = delete;

    // Kind LIB3D_RENDERER_DIRECT3D9 makes the device renderer on the window;
    // any other kind is E_FAIL without a message.
    HRESULT CreateRenderer(uint32_t kind, platform::SWindow* window);
    HRESULT CreateAnimationCore(uint32_t kind);
    void ReleaseRenderer();
    void ReleaseAnimationCore();

    // With a reference for the caller; null when none was made.
    IRenderer* GetRenderer() const;
    IAnimationCore* GetAnimationCore() const;

private:
    IRenderer* m_Renderer = nullptr;             // one reference
    IAnimationCore* m_AnimationCore = nullptr;   // one reference
};
