// artgen hud: the sample art of the map's badges and what draws with them,
// written into an install folder: the images, masks, backgrounds and
// pedestrian skins of tools/artgen/hud/Gfx into Gfx/, the badge layouts of
// tools/artgen/hud/Screens (when there) into Screens/, and the pedestrian
// models into Gfx/gfx/pedestrians, the ground tiles gamedraw lays into
// Gfx/gfx/gamedraw.

#include "tools/artgen/ArtGen.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int RunArtGenHud(const SArtGenFolders& folders)
{
    const std::filesystem::path sources(folders.sources);
    const std::filesystem::path out(folders.out);
    SArtGenFolders gfx = folders;
    gfx.sources = (sources / "Gfx").string();
    gfx.out = (out / "Gfx").string();
    int result = RunArtGenGfx(gfx);
    std::error_code error;
    if (std::filesystem::is_directory(sources / "Screens", error)) {
        SArtGenFolders screens = folders;
        screens.sources = (sources / "Screens").string();
        screens.out = (out / "Screens").string();
        result = RunArtGenGfx(screens) != 0 ? 1 : result;
    }
    return RunArtGenHudModels(gfx.out) != 0 ? 1 : result;
}
