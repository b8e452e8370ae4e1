#include "game/Map/MapFileLoader.h"
#include "game/Map/MapSaver.h"
#include "tests/TestPaths.h"
#include "tests/fuzz/FuzzDefinitions.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// The trigger files' fuzz entry: the bytes are the trigger document of a
// small map of the data folder (its map document read once), read with it
// as a map file and its trigger file are read: the triggers, their
// conditions and results, the restrictions and the story entries go into
// the map's image, which then runs its end-of-load step. The definitions
// are read once, as the game has them before any map.

#define REQUIRE_TRIGGER_FILE(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "trigger file fuzz: broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace
{
const std::string& GetMapBytes()
{
    static const std::string bytes = [] {
        const std::string path = std::string(GetTestDataDir()) + "/Data/Maps/seed-small-Vale.xml";
        std::ifstream file(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (text.empty()) {
            std::fprintf(stderr, "ERROR: trigger file fuzz: cannot read %s\n", path.c_str());
            std::abort();
        }
        return text;
    }();
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    LoadFuzzDefinitionsOnce();
    GetMapBytes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadFuzzDefinitionsOnce();
    const std::string_view trigger(reinterpret_cast<const char*>(data), size);
    CMapSaver* image = ReadMapDocument(GetMapBytes(), "Maps/FuzzMap.xml", &trigger,
                                       "Maps/FuzzMap_TriggerData.xml", 0);
    if (image != nullptr) {
        // A trigger document with a fault refuses the map.
        REQUIRE_TRIGGER_FILE(image->GetReadErrorCount() == 0);
        image->Release();
    }
    return 0;
}
