#include "game/Objects/TacticalSectorMapper.h"

namespace
{
CSectorMapper* g_TacticalSectorMapper = nullptr;

}  // namespace

void SetTacticalSectorMapper(CSectorMapper* sectorMapper)
{
    g_TacticalSectorMapper = sectorMapper;
}

CSectorMapper* GetTacticalSectorMapper()
{
    return g_TacticalSectorMapper;
}
