#include "engine/Core/SaveArchive.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "tests/fuzz/FuzzDefinitionArchive.h"
#include "tests/fuzz/FuzzDefinitions.h"
#include "tests/fuzz/FuzzScratchFiles.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The tile designs' fuzz entry. The first byte says what the rest is: even,
// a design file of the user's tiles folder, read as the game reads the
// user's designs (the folder's files, then the staged objects, paths and
// waypoints linked into their designs); odd, the designs' block of the
// definition image after its stream header, followed by the linking step
// the image's reader runs. Each input starts without designs (they are
// unloaded after it), over the game's definitions read once, whose prop
// models the designs name.

namespace
{
void UnloadTileDesigns()
{
    CTileDesignManager::ReleaseAllReferences();
    CTileDesignManager::ReleaseStagedObjectReferences();
    CTileDesignManager::ClearStagedPaths();
    CTileDesignManager::ClearStagedWaypointParents();
    CTileDesignManager::UnloadAll();
    CTileDesignManager::UnloadStagedObjects();
    CTileDesignManager::UnloadStagedPaths();
    CTileDesignManager::UnloadStagedWaypoints();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    LoadFuzzDefinitionsOnce();
    UnloadTileDesigns();
    CTileDesignManager::SetUserTilesFolder(GetFuzzScratchFolder() + "/user/Tiles/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadFuzzDefinitionsOnce();
    if (size == 0) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        if (WriteFuzzFile(GetFuzzScratchFolder() + "/user/Tiles/TD_Fuzz.xml", data + 1, size - 1)) {
            CTileDesignManager::LoadUserTileDesigns();
        }
    } else if (std::unique_ptr<CSaveArchive> archive = OpenFuzzDefinitionArchive(data + 1, size - 1)) {
        if (CTileDesignManager::LoadAll(archive.get()) != 0) {
            CTileDesignManager::OnAllXMLLoaded();
        }
    }
    UnloadTileDesigns();
    return 0;
}
