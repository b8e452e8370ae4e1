/*
 * Tries to finish the roads once per update for as long as the factory answers with a failure
 * code; the reference taken in the constructor keeps the road graphic alive between tries and is
 * given back in the destructor.
 */
#include "game/processes/FinishGenerateRoadsProcess.h"

#include "engine/Core/ICoreUnknown.h"
#include "game/SceneNodes/SectorGraphicsFactory.h"
#include "game/processes/ProcessTypes.h"

CFinishGenerateRoadsProcess::CFinishGenerateRoadsProcess(ICoreUnknown* roads)
    : CProcess(ProcessType::WORLD_ANIMATION), m_Roads(roads)
{
    SetName("CFinishGenerateRoadsProcess");
    if (m_Roads != nullptr) {
        m_Roads->AddRef();
    }
}

CFinishGenerateRoadsProcess::~CFinishGenerateRoadsProcess()
{
    if (m_Roads != nullptr) {
        m_Roads->Release();
    }
}

void CFinishGenerateRoadsProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (m_Roads == nullptr) {
        Kill();
        return;
    }
    if (SUCCEEDED(GetSectorGraphicsFactory().FinishGenerateRoads(m_Roads))) {
        Kill();
    }
}
