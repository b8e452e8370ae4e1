/*
 * Updates itself before its inner list, so inner processes that finish in an update also end the
 * composite in that same update.
 */
#include "game/processes/CompositeProcess.h"

CCompositeProcess::CCompositeProcess(uint32_t type) : CProcess(type)
{
    SetName("CCompositeProcess");
}

CCompositeProcess::~CCompositeProcess()
{
    RemoveAll(0);
}

void CCompositeProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    Update(elapsedMs);
    if (!HasProcesses()) {
        Kill();
    }
}

void CCompositeProcess::Kill()
{
    CProcess::Kill();
    RemoveAll(1);
}
