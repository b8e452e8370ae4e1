/*
 * Makes the view's effects object over the whole back buffer and registers it, then queues a
 * set-up task on the draw manager. That task completes later, so the getter and the summary test
 * for completion on each call. Closing drops both and can be repeated, as the destructor closes
 * again.
 */
#include "tools/worldcheck/WorldCheckTileView.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXTypes.h"
#include "game/Tasks/MapViewEffectTasks.h"
#include "game/TileEditorViewEffects.h"

#include <cstdio>
#include <new>
#include <string>

CWorldCheckTileView::CWorldCheckTileView() = default;

CWorldCheckTileView::~CWorldCheckTileView()
{
    Close();
}

void CWorldCheckTileView::Open()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("WARNING: worldcheck: no draw manager: the tile view's post effects are left out");
        return;
    }
    GFXViewport viewport;
    int32_t width = 0;
    int32_t height = 0;
    drawManager->GetScreenSize(width, height);
    viewport.width = uint32_t(width);
    viewport.height = uint32_t(height);
    viewport.minZ = 0.0f;
    viewport.maxZ = 1.0f;
    m_Effects = std::make_unique<CTileEditorViewEffects>(viewport);
    // Registered before the task is queued: the task looks the view up when it runs.
    SetTileEditorViewEffects(m_Effects.get());
    m_SetUp = SmartPtr<CTileEditorInitDXSASEffectsTask>(new (std::nothrow) CTileEditorInitDXSASEffectsTask());
    // A failed allocation leaves this null: nothing is queued and GetPostEngine stays null.
    if (m_SetUp) {
        drawManager->AddTask(m_SetUp.Get());
    }
}

CDXSASEngine* CWorldCheckTileView::GetPostEngine() const
{
    // Completion is the set-up's last word: what it made is seen whole.
    if (!m_Effects || !m_SetUp || !m_SetUp->IsCompleted()) {
        return nullptr;
    }
    return m_Effects->GetDXSASEngine();
}

void CWorldCheckTileView::PrintSummary() const
{
    // Nothing is printed before Open, after Close or without a draw manager; "none" means a view
    // without a ready engine.
    if (!m_Effects) {
        return;
    }
    std::string effects;
    if (GetPostEngine() != nullptr) {
        for (const std::string& name : m_Effects->GetAddedEffects()) {
            // The separator precedes every name but the first: "A", then "A, B".
            effects += (effects.empty() ? "" : ", ") + name;
        }
    }
    std::printf("overlays: tile view post effects: %s\n", effects.empty() ? "none" : effects.c_str());
}

void CWorldCheckTileView::Close()
{
    // The view leaves the editor as it goes: a set-up still queued finds
    // none and waits until the draw manager lets go of it.
    m_SetUp.Reset();
    m_Effects.reset();
}
