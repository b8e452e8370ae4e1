/*
 * Creates one Direct3D 9 renderer and one Havok animation core on request, and hands them out as
 * counted references. A Create call builds the new object completely before it drops the one held,
 * so a failed call leaves the earlier object in use. The Get calls add a reference that the caller
 * must release, and the Release calls use the count that remains to report holders that did not.
 * The destructor falls back on the same Release calls for whatever is left.
 */
#include "engine/Renderer/Lib3DComponentFactory.h"

#include "engine/Animation/IAnimationCore.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"
#include "engine/Renderer/IRenderer.h"

#include <new>

CLib3DComponentFactory::~CLib3DComponentFactory()
{
    if (m_Renderer != nullptr) {
        DebugMessage("WARNING (CAnimationFactory): Renderer not destroyed by the time the factory is destroyed. "
                     "Destroying now.");
        ReleaseRenderer();
    }
    if (m_AnimationCore != nullptr) {
        DebugMessage("WARNING (CAnimationFactory): IAnimationCore not destroyed by the time the factory is "
                     "destroyed. Destroying now.");
        ReleaseAnimationCore();
    }
}

// An unknown kind is refused before the thread check. Running out of memory and a failed Create
// share one exit, where deleting a null pointer does nothing.
HRESULT CLib3DComponentFactory::CreateRenderer(uint32_t kind, platform::SWindow* window)
{
    if (kind != LIB3D_RENDERER_DIRECT3D9) {
        return E_FAIL;
    }
    GFX_THREAD_ONLY();
    CD3D9Renderer* renderer = new (std::nothrow) CD3D9Renderer();
    if (renderer == nullptr) {
        DebugError("Unable to allocate memory for the Direct3D 9 renderer.");
    }
    if (renderer == nullptr || FAILED(renderer->Create(window))) {
        // At count 0 nobody else holds it.
        delete renderer;
        DebugMessage("ERROR (CLib3DComponentFactory): Factory failed to initialize the requested Direct3D9 "
                     "renderer.");
        return E_FAIL;
    }
    // A second renderer replaces the first rather than leaking its reference.
    ReleaseRenderer();
    // This is the factory's own reference, which ReleaseRenderer later gives back.
    renderer->AddRef();
    m_Renderer = renderer;
    return S_OK;
}

HRESULT CLib3DComponentFactory::CreateAnimationCore(uint32_t kind)
{
    if (kind != LIB3D_ANIMATION_CORE_DEFAULT) {
        return E_FAIL;
    }
    IAnimationCore* core = nullptr;
    if (FAILED(CreateHavokAnimationCore(&core))) {
        DebugMessage("ERROR (CLib3DComponentFactory): Factory failed to initialize the requested Havok animation "
                     "core.");
        return E_FAIL;
    }
    // A second core replaces the first rather than leaking its reference.
    ReleaseAnimationCore();
    // Stored without an AddRef, unlike the renderer: the reference that came with the new core
    // becomes the factory's, and ReleaseAnimationCore gives it back.
    m_AnimationCore = core;
    return S_OK;
}

void CLib3DComponentFactory::ReleaseRenderer()
{
    if (m_Renderer == nullptr) {
        return;
    }
    IRenderer* renderer = m_Renderer;
    // The member is cleared before Release, so GetRenderer called during the teardown answers null
    // instead of an object being destroyed.
    m_Renderer = nullptr;
    const int32_t left = renderer->Release();
    if (left > 0) {
        DebugMessage("LEAK (CLib3DComponentFactory): IRenderer refcount nonzero at release-time; %d refcount.", left);
    }
}

void CLib3DComponentFactory::ReleaseAnimationCore()
{
    if (m_AnimationCore == nullptr) {
        return;
    }
    IAnimationCore* core = m_AnimationCore;
    m_AnimationCore = nullptr;
    const int32_t left = core->Release();
    // The factory's reference is already gone here, so a count of 2 means two references held
    // elsewhere.
    if (left > 0) {
        DebugMessage("LEAK (CLib3DComponentFactory): IAnimationCore refcount nonzero at release-time; %d references "
                     "remain.",
                     left);
    }
}

IRenderer* CLib3DComponentFactory::GetRenderer() const
{
    if (m_Renderer != nullptr) {
        m_Renderer->AddRef();
    }
    return m_Renderer;
}

IAnimationCore* CLib3DComponentFactory::GetAnimationCore() const
{
    if (m_AnimationCore != nullptr) {
        m_AnimationCore->AddRef();
    }
    return m_AnimationCore;
}
