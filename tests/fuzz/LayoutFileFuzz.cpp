#include "engine/Core/ZUDedoManager.h"
#include "engine/Core/ZipWriter.h"
#include "engine/GUI/LayoutFileReader.h"
#include "engine/GUI/LayoutRecord.h"
#include "tests/fuzz/FuzzScratchFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The GUI layout files' fuzz entry: the bytes become a layout file, which
// the layout reader parses and converts into layout records (types,
// rectangles, images and opacity per state, fonts, and the size and
// position expressions evaluated against the records before). The first
// byte says what the rest is, modulo 3: 0, the layout text, which the
// target packs as the "package.ini" of a ".zudedo" pack (whose images are
// the pack's entries), past the ZIP's CRC the fuzzer would rarely hit; 1,
// the text of a plain layout file, whose images are files resolved inside
// the data folders; 2, a whole ".zudedo" file. The pack manager keeps
// every pack it opened: it is dropped after each input, so the next one
// reads its own file.

#define REQUIRE_LAYOUT_FILE(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "layout file fuzz: broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace
{
bool WriteLayoutPack(const std::string& path, const uint8_t* bytes, size_t size)
{
    std::error_code error;
    std::filesystem::remove(path, error);
    CZipWriter writer;
    if (!writer.Open(path.c_str())) {
        return false;
    }
    writer.SetStored(true);
    const bool added = size == 0 || writer.AddData(bytes, size, nullptr, "package.ini") != 0;
    return writer.Close() != 0 && added;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    static const std::string folder = GetFuzzScratchFolder() + "/Screens/";
    const uint8_t mode = data[0] % 3;
    const std::string path = folder + (mode == 1 ? "FuzzWnd.txt" : "FuzzWnd.zudedo");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const bool written = mode == 0 ? WriteLayoutPack(path, data + 1, size - 1) : WriteFuzzFile(path, data + 1, size - 1);
    if (!written) {
        return 0;
    }
    {
        CLayoutFileReader reader;
        if (SUCCEEDED(reader.Open(path.c_str()))) {
            std::vector<SLayoutRecord> records;
            const uint32_t converted = reader.ConvertObjects(records);
            REQUIRE_LAYOUT_FILE(converted == records.size());
        }
    }
    ReleaseLayoutPackManager();
    return 0;
}
