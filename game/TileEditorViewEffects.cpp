/*
 * Sets up the effect engine of the tile editor's view and adds its post effects. InitDXSASEffects
 * creates the engine on the first successful call and may be run again, which only repeats the
 * effects part. The open view is published through one atomic pointer that does not own it.
 */
#include "game/TileEditorViewEffects.h"

#include "engine/Core/DebugLog.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/ResourceManager.h"
#include "game/DrawNodeRenderModes.h"

#include <algorithm>
#include <atomic>

namespace
{
// The chain runs its effects in name order, the last outermost: the
// bloom over the scene, then the tone map over both.
struct STileEditorPostEffect
{
    const char* file;
    const char* name;
};
// "BloomEffect" sorts before "HDRLighting", so it is the names, not the order of this table, that
// put the tone map outermost.
const STileEditorPostEffect TILE_EDITOR_POST_EFFECTS[] = {
    {"gfx/fx/fxo/post_bloom.fxo", "BloomEffect"},
    {"gfx/fx/fxo/post_hdr.fxo", "HDRLighting"},
};

std::atomic<CTileEditorViewEffects*> g_OpenView{nullptr};
} // namespace

CTileEditorViewEffects::CTileEditorViewEffects(const GFXViewport& viewport, RenderModeCommand command)
    : m_Viewport(viewport), m_Command(command != nullptr ? command : &SetRenderModeCommand)
{
}

CTileEditorViewEffects::~CTileEditorViewEffects()
{
    CTileEditorViewEffects* self = this;
    // Clears the pointer only while it still names this view; if another view has been published
    // since, that one stays.
    g_OpenView.compare_exchange_strong(self, nullptr);
}

// Fails only when the engine cannot be made or initialised. A missing resource manager or effect
// is logged and still gives S_OK, with fewer effects.
HRESULT CTileEditorViewEffects::InitDXSASEffects()
{
    if (!m_Engine) {
        m_Engine.Attach(CreateDXSASEngine());
        if (!m_Engine) {
            EchoDebugMessage("ERROR: CMapEditorViewWindow failed to allocate DXSAS Engine - out of memory");
            return E_FAIL;
        }
        m_Engine->SetBasePath("gfx/");
        if (FAILED(m_Engine->Init(m_Viewport))) {
            EchoDebugMessage("ERROR: CMapEditorViewWindow failed to initialize the DXSAS Engine");
            // Dropped so that the next call starts over instead of taking a half-initialised
            // engine for a ready one.
            m_Engine.Reset();
            return E_FAIL;
        }
        // Before the effects: their scripts name it.
        m_Engine->AddUserDefinedCommandNow("SetRenderMode", nullptr, m_Command);
    }
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        EchoDebugMessage("WARNING: InitDXSASEffects failed to get resource manager.");
        return S_OK;
    }
    for (const STileEditorPostEffect& effect : TILE_EDITOR_POST_EFFECTS) {
        SmartPtr<CEffectWrapper> wrapper;
        wrapper.Attach(resources->GetEffect(effect.file, true, true));
        if (!wrapper) {
            EchoDebugMessage("WARNING: InitDXSASEffects failed to load %s", effect.file);
            continue;
        }
        // A second set-up replaces the effect of the same name.
        if (SUCCEEDED(m_Engine->AddEffectNow(wrapper.Get(), effect.name, 1)) &&
            std::find(m_Added.begin(), m_Added.end(), effect.name) == m_Added.end()) {
            m_Added.push_back(effect.name);
        }
    }
    return S_OK;
}

CTileEditorViewEffects* GetTileEditorViewEffects()
{
    // Pairs with the release store below: a thread that sees the pointer also sees what was
    // written to the view before it was published.
    return g_OpenView.load(std::memory_order_acquire);
}

void SetTileEditorViewEffects(CTileEditorViewEffects* effects)
{
    g_OpenView.store(effects, std::memory_order_release);
}
