#include "game/processes/FinishInitMapGfxProcesses.h"

#include "game/Shell/IGamePresentation.h"
#include "game/processes/ProcessTypes.h"

namespace
{
// True when the process may end: the view has finished, or is missing.
bool IsMapViewFinishedOrMissing(int32_t view)
{
    return GetGamePresentation().FinishInitMapGfx(view) >= 0;
}
} // namespace

CFinishInitMapGfxProcess::CFinishInitMapGfxProcess() : CProcess(ProcessType::START_UP)
{
    SetName("CFinishInitMapGfxProcess");
}

void CFinishInitMapGfxProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (!IsMapViewFinishedOrMissing(IGamePresentation::MAP_VIEW_WORLD)) {
        return;
    }
    // The world keeps no image of its map once the map is built (its start
    // lets the image go), so there is nothing left here to release.
    Kill();
}

CFinishInitTacticalMapGfxProcess::CFinishInitTacticalMapGfxProcess() : CProcess(ProcessType::START_UP)
{
    SetName("CFinishInitTacticalMapGfxProcess");
}

void CFinishInitTacticalMapGfxProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsMapViewFinishedOrMissing(IGamePresentation::MAP_VIEW_TACTICAL)) {
        Kill();
    }
}

CFinishMapEditorInitMapGfxProcess::CFinishMapEditorInitMapGfxProcess() : CProcess(ProcessType::START_UP)
{
    SetName("CFinishMapEditorInitMapGfxProcess");
}

void CFinishMapEditorInitMapGfxProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    // The editor's view answers E_FAIL while a terrain of its grid is not
    // ready; then the process tries again next frame.
    if (IsMapViewFinishedOrMissing(IGamePresentation::MAP_VIEW_EDITOR)) {
        Kill();
    }
}
