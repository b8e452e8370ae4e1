#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class CDXSASEngine;
class CDrawManagerNode;
class CEffectWrapper;

// The post effects of the tile-design editor's 3D view: the view's
// effect-script engine, made once on the thread that draws, with the game
// views' "SetRenderMode" script command and two effects, "BloomEffect"
// (a glow round bright ground) and "HDRLighting" (a tone map over it). A
// missing effect file is logged and left out; the view then draws with
// the other or with none.
//
// The open editor's view is reached through Set/GetTileEditorViewEffects,
// which is how CTileEditorInitDXSASEffectsTask finds it.
//
// Threads: made and let go on the main thread (the engine goes only after
// the thread that draws let go of it); InitDXSASEffects on the thread that
// draws; the getters on the main thread once the set-up task completed.
class CTileEditorViewEffects
{
public:
    // The engine's "SetRenderMode" command: the game views' shared one
    // unless the view names its own.
    using RenderModeCommand = int32_t (*)(const char* option, uint32_t optionHash, CEffectWrapper* wrapper,
                                          CDrawManagerNode* node);

    // The view's viewport, as the engine starts with it.
    explicit CTileEditorViewEffects(const GFXViewport& viewport, RenderModeCommand command = nullptr);
    // Stops being the open editor's view.
    ~CTileEditorViewEffects();
    CTileEditorViewEffects(const CTileEditorViewEffects&) = delete;
    CTileEditorViewEffects& operator=(const CTileEditorViewEffects&) = delete;

    // The engine once (base path "gfx/"), its "SetRenderMode" command, then
    // the two effects, enabled. E_FAIL (logged) when the engine cannot be
    // made or started, the view then drawing without post effects; S_OK
    // otherwise, also when an effect file is missing or there is no
    // resource manager (each logged with a "WARNING: " line).
    HRESULT InitDXSASEffects();
    // Borrowed; null until InitDXSASEffects made one.
    CDXSASEngine* GetDXSASEngine() const { return m_Engine.Get(); }
    // The names of the effects handed to the engine, in the order added.
    const std::vector<std::string>& GetAddedEffects() const { return m_Added; }

private:
    GFXViewport m_Viewport;
    RenderModeCommand m_Command = nullptr;
    SmartPtr<CDXSASEngine> m_Engine;
    std::vector<std::string> m_Added;
};

// The open tile-design editor's view effects (borrowed), or null while no
// editor is open. Read on any thread.
CTileEditorViewEffects* GetTileEditorViewEffects();
// The editor's window sets its view when it opens and null when it closes.
void SetTileEditorViewEffects(CTileEditorViewEffects* effects);
