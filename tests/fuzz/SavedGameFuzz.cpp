#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"
#include "tests/fuzz/FuzzDefinitions.h"
#include "tests/fuzz/FuzzScratchFiles.h"

#include <cstddef>
#include <cstdint>

// The saved games' fuzz entry: the bytes become a saved-game file and the
// game loads it as the headless game does (the file manager's load, the
// world rebuilt by StartNewGame), then the game is ended. The first byte
// says what the rest is: even, the stream of the file's "Save.tmp" entry,
// which the target wraps in the ZIP file; odd, the whole file as it lies on
// disk. The definitions are read once, as the game has them before a load.

namespace
{
const std::string& GetSavedGamePath()
{
    static const std::string path = GetFuzzScratchFolder() + "/Fuzz.OrvSav";
    return path;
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
    const bool whole = (data[0] & 1) != 0;
    const bool written = whole ? WriteFuzzFile(GetSavedGamePath(), data + 1, size - 1)
                               : WriteFuzzStreamZip(GetSavedGamePath(), data + 1, size - 1);
    if (!written) {
        return 0;
    }
    LoadHeadlessGame(GetSavedGamePath().c_str(), false);
    EndHeadlessGame();
    return 0;
}
