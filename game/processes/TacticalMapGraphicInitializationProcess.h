#pragma once

#include "engine/Core/Process.h"
#include "game/processes/MapGraphicInitData.h"

#include <cstdint>
#include <memory>

class CSectorMapper;

// Builds the battle map's ground graphics in its one update, as the
// tactical map view asked, over the record's sector counts: for each sector
// with a scene node, the terrain (marked as a battle map's), water, cliff
// and chasm-edge graphics, added to the scene itself rather than under the
// sector node; no zone of control, and the shell is not pumped. Water,
// cliffs and chasm edges are made even where no terrain was. Then the
// terrains are linked to their neighbours, the tactical quad tree goes into
// the scene and the tactical view gets the grids back.
//
// Threads: the game thread (the shell's process manager).
class CTacticalMapGraphicInitializationProcess : public CProcess
{
public:
    // As CMapGraphicInitializationProcess.
    CTacticalMapGraphicInitializationProcess(int32_t view, std::unique_ptr<SMapGraphicInitData> record);

    void OnUpdate(uint32_t elapsedMs) override;

private:
    void BuildSector(CSectorMapper& mapper, int32_t column, int32_t row);

    int32_t m_View;
    std::unique_ptr<SMapGraphicInitData> m_Record;
};
