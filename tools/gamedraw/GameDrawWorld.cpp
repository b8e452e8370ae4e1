#include "tools/gamedraw/GameDrawWorld.h"

#include "engine/Core/DebugLog.h"
#include "game/Shell/HeadlessGame.h"

namespace
{
const char* const WORLD_MAP = "Highmoor_Vale";
constexpr uint32_t WORLD_SEED = 1;

bool s_DefinitionsLoaded = false;
bool s_GameStarted = false;
} // namespace

bool StartGameDrawWorld(const std::string& installFolder)
{
    if (LoadHeadlessDefinitions(installFolder) == 0) {
        EchoDebugMessage("ERROR: gamedraw: the definitions of %s could not be read", installFolder.c_str());
        return false;
    }
    s_DefinitionsLoaded = true;
    SHeadlessGameSetup setup;
    setup.mapName = WORLD_MAP;
    setup.seed = WORLD_SEED;
    setup.humanFirstPlayer = true;
    if (StartHeadlessGame(setup) == 0) {
        EchoDebugMessage("ERROR: gamedraw: no game could be started on the map %s", WORLD_MAP);
        return false;
    }
    s_GameStarted = true;
    return true;
}

void StopGameDrawWorld()
{
    if (s_GameStarted) {
        EndHeadlessGame();
        s_GameStarted = false;
    }
    if (s_DefinitionsLoaded) {
        UnloadHeadlessDefinitions();
        s_DefinitionsLoaded = false;
    }
}
