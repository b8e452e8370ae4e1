#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefinitionImage.h"
#include "tests/fuzz/FuzzScratchFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The definition image's fuzz entry: the bytes become "Data.zip" of a data
// folder of the scratch folder, which the game's image loader reads (every
// block of the definition stream, on its reading threads, with the CRC
// check beside them). The first byte says what the rest is: even, the
// stream of the "Save.tmp" entry, which the target wraps in the ZIP file;
// odd, the whole file. Only the definition types are registered: the image
// is what the game reads in place of the definition files, into empty
// lists as at the game's start; what an input's image left is unloaded
// after it, so every input reads alone.

namespace
{
const std::string& GetImageFolder()
{
    static const std::string folder = GetFuzzScratchFolder() + "/Data";
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    RegisterDataDefTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!AreDataDefTypesRegistered()) {
        RegisterDataDefTypes();
    }
    if (size == 0) {
        return 0;
    }
    const std::string path = GetImageFolder() + "/" + DEFINITION_IMAGE_NAME;
    const bool whole = (data[0] & 1) != 0;
    const bool written = whole ? WriteFuzzFile(path, data + 1, size - 1) : WriteFuzzStreamZip(path, data + 1, size - 1);
    if (written) {
        LoadDefinitionImage(GetImageFolder());
    }
    UnloadAllDefinitions();
    return 0;
}
