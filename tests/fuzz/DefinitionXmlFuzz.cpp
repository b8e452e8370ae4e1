#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"
#include "tests/TestPaths.h"
#include "tests/fuzz/FuzzDefinitions.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The definition files' fuzz entry: the bytes are one definition file of
// the data folder, read as the definition folder loader reads it (taken
// over with a zero byte after them), over the game's definitions read
// once; each definition the file made or changed then runs its end-of-load
// step, as the game runs them once every file is read. A definition of a
// built-in name replaces the built-in one for the inputs that follow, as a
// file read late in a load does.

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    LoadFuzzDefinitionsOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadFuzzDefinitionsOnce();
    static const std::string path = std::string(GetTestDataDir()) + "/Data/FuzzDefinitions.xml";
    std::unique_ptr<char[]> bytes(new char[size + 1]);
    if (size != 0) {
        std::memcpy(bytes.get(), data, size);
    }
    bytes[size] = '\0';
    std::vector<CDataDefObject*> made;
    GenericLoadXMLFileBytes(std::move(bytes), size, path.c_str(), nullptr, &made, 0);
    for (CDataDefObject* definition : made) {
        definition->OnEndLoadData();
        definition->Release();
    }
    return 0;
}
