/*
 * Polls the presentation once per update and passes its gates in order: no pending editor work,
 * window shown, one such update gone by, game data ready. Only then does it free input, start the
 * map and end itself.
 */
#include "game/processes/CreateMapEditorWorldProcess.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/processes/ProcessTypes.h"

CCreateMapEditorWorldProcess::CCreateMapEditorWorldProcess() : CProcess(ProcessType::START_UP)
{
    SetName("CCreateMapEditorWorldProcess");
    GetGamePresentation().PrepareMapEditorWindow();
}

void CCreateMapEditorWorldProcess::OnInitialize()
{
    GetGamePresentation().PrepareMapEditorNewMap();
}

void CCreateMapEditorWorldProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    IGamePresentation& presentation = GetGamePresentation();
    if (presentation.IsMapEditorWorkPending()) {
        return;
    }
    SetShellInputBlocked(1);
    if (!presentation.IsMapEditorWindowShown()) {
        return;
    }
    // The first update with the window shown always stops here, even with the data ready; later
    // ones wait for the data alone.
    if (m_FrameCounter == 0 || !AreGameDataReadyForWorld()) {
        ++m_FrameCounter;
        return;
    }
    GetGameStartScreens().PrepareForWorldCreation();
    SetShellInputBlocked(0);
    presentation.StartMapEditorMap();
    Kill();
}

void CCreateMapEditorWorldProcess::Kill()
{
    CProcess::Kill();
    SetShellInputBlocked(0);
}

int StartCreateMapEditorWorldProcess()
{
    CBasicGameShell* shell = GetBasicGameShell();
    SmartPtr<CProcess> process(new CCreateMapEditorWorldProcess());
    // The process is built before the shell is tested, so its constructor prepares the editor
    // window even when 0 is returned.
    return shell != nullptr ? shell->AddProcess(process.Get()) : 0;
}
