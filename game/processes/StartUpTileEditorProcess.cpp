/*
 * Waits, one update at a time, for the tile editor's window and the game data, then prepares the
 * screens and starts the editor. Shell input is blocked anew in each waiting update and freed on
 * the way out.
 */
#include "game/processes/StartUpTileEditorProcess.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/processes/ProcessTypes.h"

CStartUpTileEditorProcess::CStartUpTileEditorProcess() : CProcess(ProcessType::START_UP)
{
    SetName("CStartUpTileEditorProcess");
}

void CStartUpTileEditorProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    SetShellInputBlocked(1);
    IGamePresentation& presentation = GetGamePresentation();
    // Unlike the map editor's, the tile editor's window need not be shown.
    if (!presentation.HasTileEditorWindow()) {
        return;
    }
    // The first update that finds the window only raises the counter from 0 to 1, even with the
    // data ready; the second may start the editor.
    if (m_FrameCounter == 0 || !AreGameDataReadyForWorld()) {
        ++m_FrameCounter;
        return;
    }
    GetGameStartScreens().PrepareForWorldCreation();
    SetShellInputBlocked(0);
    presentation.StartTileEditor();
    Kill();
}

void CStartUpTileEditorProcess::Kill()
{
    CProcess::Kill();
    // Also frees input when the process is killed from elsewhere while still waiting.
    SetShellInputBlocked(0);
}

int StartTileEditorProcess()
{
    CBasicGameShell* shell = GetBasicGameShell();
    SmartPtr<CProcess> process(new CStartUpTileEditorProcess());
    return shell != nullptr ? shell->AddProcess(process.Get()) : 0;
}
