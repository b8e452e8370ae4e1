#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Map/MapStampList.h"
#include "tests/TestPaths.h"
#include "tests/fuzz/FuzzDefinitionArchive.h"
#include "tests/fuzz/FuzzDefinitions.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The map stamps' fuzz entry. The first byte says what the rest is: even, a
// stamp file of the core stamps' folder, read as the definition folders are
// read, then the stamps' end-of-load step and tallies (CountMapStamps);
// odd, the stamps' block of the definition image after its stream header.
// Each input starts without stamps (the list is emptied after it), over
// the game's definitions read once, which the stamps name.

namespace
{
void ReadStampFile(const uint8_t* data, size_t size)
{
    static const std::string path = std::string(GetTestDataDir()) + "/Data/English/Core Stamps/Stamp_Fuzz.xml";
    std::unique_ptr<char[]> bytes(new char[size + 1]);
    if (size != 0) {
        std::memcpy(bytes.get(), data, size);
    }
    bytes[size] = '\0';
    std::vector<CDataDefObject*> made;
    GenericLoadXMLFileBytes(std::move(bytes), size, path.c_str(), nullptr, &made, 0);
    for (CDataDefObject* definition : made) {
        definition->Release();
    }
    CountMapStamps();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    LoadFuzzDefinitionsOnce();
    DeleteAllMapStamps();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadFuzzDefinitionsOnce();
    if (size == 0) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        ReadStampFile(data + 1, size - 1);
    } else if (std::unique_ptr<CSaveArchive> archive = OpenFuzzDefinitionArchive(data + 1, size - 1)) {
        if (LoadAllMapStamps(*archive) != 0) {
            CountMapStamps();
        }
    }
    DeleteAllMapStamps();
    return 0;
}
