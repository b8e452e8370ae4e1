#include "game/Map/MapFileLoader.h"
#include "game/Map/MapSaver.h"
#include "game/Shell/HeadlessGame.h"
#include "tests/fuzz/FuzzDefinitions.h"
#include "tests/fuzz/FuzzScratchFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// The map files' fuzz entry. The first byte says how far the rest goes:
// modulo 4, 0 to 2 read it as a map document of the data folder (the read
// of a map file: checks, image, end-of-load step), the third of them as a
// tactical map; 3 writes it as a map of the user folder and starts a
// headless game of two computer players on it, which applies the image to
// the world (sizes, tiles, rivers, objects and start places), then ends
// the game. The definitions are read once, as the game has them before any
// map.

#define REQUIRE_MAP_FILE(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "map file fuzz: broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace
{
void StartGameOnMap(const uint8_t* bytes, size_t size)
{
    const std::string path = GetFuzzScratchFolder() + "/user/Maps/FuzzMap.xml";
    if (!WriteFuzzFile(path, bytes, size)) {
        return;
    }
    SHeadlessGameSetup setup;
    setup.mapName = "FuzzMap";
    setup.computerPlayers = 2;
    StartHeadlessGame(setup);
    EndHeadlessGame();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    LoadFuzzDefinitionsOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadFuzzDefinitionsOnce();
    if (size == 0) {
        return 0;
    }
    const uint8_t mode = data[0] % 4;
    if (mode == 3) {
        StartGameOnMap(data + 1, size - 1);
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    CMapSaver* image = ReadMapDocument(bytes, "Maps/FuzzMap.xml", nullptr, "", mode == 2 ? 1 : 0);
    if (image != nullptr) {
        // An image handed out was read without a fault.
        REQUIRE_MAP_FILE(image->GetReadErrorCount() == 0);
        image->Release();
    }
    return 0;
}
