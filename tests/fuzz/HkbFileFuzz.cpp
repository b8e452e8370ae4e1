#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/HavokAnimationCore.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Core/SmartPtr.h"
#include "engine/ResourceManager.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/HkbFile.h"
#include "tests/fuzz/FuzzScratchFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The animation files' (".hkb") fuzz entry: the bytes are read as a file
// from memory; a file that is read is written again by the writer, which
// must give a file the reader takes, and that again the same bytes as the
// first writing but for the last bits of the rotations, which every read
// normalises anew (so only the sizes are compared). A file that is read is
// then loaded by the animation core as the game loads models (from a file
// of the data folders it indexes, without the device buffers), which wraps
// its meshes, skeletons, animations, bindings and skins; the record is
// dropped after each input and the core's cache must empty.

#define REQUIRE_HKB_FILE(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "hkb file fuzz: broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace
{
const std::string& GetHkbFuzzFolder()
{
    static const std::string folder = GetFuzzScratchFolder() + "/Models";
    return folder;
}

const std::string& GetHkbFuzzPath()
{
    static const std::string path = GetHkbFuzzFolder() + "/Fuzz.hkb";
    return path;
}

// One core for the run over an index of the scratch folder, as the game
// has one over its data folders.
CHavokAnimationCore* GetHkbFuzzCore()
{
    static IAnimationCore* core = nullptr;
    if (core == nullptr) {
        const uint8_t none = 0;
        REQUIRE_HKB_FILE(WriteFuzzFile(GetHkbFuzzPath(), &none, 0));
        REQUIRE_HKB_FILE(SUCCEEDED(CResourceManager::CreateGlobal()));
        SetResourceBaseDirectory(nullptr);
        REQUIRE_HKB_FILE(SUCCEEDED(AddResourceFilePath(GetHkbFuzzFolder().c_str(), "*.hkb")));
        REQUIRE_HKB_FILE(SUCCEEDED(CreateHavokAnimationCore(&core)));
    }
    return static_cast<CHavokAnimationCore*>(core);
}

// The packfile's contents written out; empty when it did not load.
std::vector<uint8_t> ReadAndEncodeHkb(const uint8_t* data, size_t size, bool& hasRoot)
{
    // Its maker's reference, dropped below.
    auto* file = new platform::anim::CHkbPackfile;
    std::vector<uint8_t> encoded;
    hasRoot = false;
    if (file->LoadFromBytes(data, size)) {
        REQUIRE_HKB_FILE(file->GetError().empty());
        hasRoot = file->GetRootContainer() != nullptr;
        encoded = platform::anim::EncodeHkb(file->GetContentsVersion(), file->GetRootContainer());
        REQUIRE_HKB_FILE(!encoded.empty());
    } else {
        REQUIRE_HKB_FILE(!file->GetError().empty() && file->GetRootContainer() == nullptr);
    }
    file->RemoveReference();
    return encoded;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    GetHkbFuzzCore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bool hasRoot = false;
    const std::vector<uint8_t> first = ReadAndEncodeHkb(data, size, hasRoot);
    if (first.empty()) {
        return 0;
    }
    bool againHasRoot = false;
    const std::vector<uint8_t> second = ReadAndEncodeHkb(first.data(), first.size(), againHasRoot);
    REQUIRE_HKB_FILE(second.size() == first.size());
    REQUIRE_HKB_FILE(againHasRoot == hasRoot);

    CHavokAnimationCore* core = GetHkbFuzzCore();
    if (!WriteFuzzFile(GetHkbFuzzPath(), data, size)) {
        return 0;
    }
    {
        CAnimationHKBFileData* loaded = nullptr;
        const HRESULT result =
            core->LoadHKB(GetHkbFuzzPath().c_str(), &loaded, nullptr, true, nullptr, false, false);
        // The core refuses only a file without a root container.
        REQUIRE_HKB_FILE(SUCCEEDED(result) == hasRoot);
        SmartPtr<CAnimationHKBFileData> record;
        record.Attach(loaded);
    }
    core->ReleaseUnusedObjects();
    REQUIRE_HKB_FILE(core->GetCachedFileCount() == 0);
    return 0;
}
