// Draws the world map of a game started on a map as the game draws it:
// the game's draw managers, a headless game whose player 0 is the local
// human (turn zero's sight explored), the map graphic initialisation's
// sector graphics, frames through the world map's draw node; saves the
// last frame, and on request picks a tile under a window pixel and reports
// the terrain's sectors and the registered scene nodes. Meant to be run
// under a virtual display:
//   xvfb-run -a build/default/tools/worldcheck --install data --map Graphics_Test --players 2 --seed 1
//       --view oblique --size 1024x768 --png /tmp/wc/terrain.png
#include "tools/worldcheck/WorldCheckOptions.h"
#include "tools/worldcheck/WorldCheckRun.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    SWorldCheckOptions options;
    const EWorldCheckParse parsed = ParseWorldCheckOptions(argc, argv, options);
    if (parsed != EWorldCheckParse::RUN) {
        PrintWorldCheckUsage();
        return WORLD_CHECK_BAD_INPUT;
    }
    // Made absolute while the working folder is still the caller's: the run
    // moves into the install folder, as the game runs in its own.
    std::error_code error;
    if (!options.pngPath.empty()) {
        options.pngPath = std::filesystem::absolute(options.pngPath, error).string();
    }
    if (!options.userFolder.empty()) {
        const std::string user = std::filesystem::absolute(options.userFolder, error).string();
        std::filesystem::create_directories(user, error);
        setenv("SUNDERMOOR_USER_DIR", user.c_str(), 1);
    }
    return RunWorldCheck(options);
}
