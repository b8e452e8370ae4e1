#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/UserItemFiles.h"
#include "tests/fuzz/FuzzDefinitions.h"
#include "tests/fuzz/FuzzScratchFiles.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

// The unit design files' fuzz entry: the bytes are the one design file of
// the user's units folder, which the game reads as it reads the player's
// own designs after its definitions (read once here), whose abilities,
// equipment and races a design names; each design the file holds then runs
// its end-of-load step, where those names are looked up, as the game runs
// it once every file is read. A design of a built-in name replaces the
// built-in one for the inputs that follow, as the player's file does.

namespace
{
void FinishDesignsOf(const std::string& path)
{
    for (int32_t i = 0; i < GetUnitTypeCount(); ++i) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(i));
        std::error_code error;
        if (type && std::filesystem::equivalent(type->GetSourceFile(), path, error)) {
            type->OnEndLoadData();
        }
    }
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
    static const std::string user = GetFuzzScratchFolder() + "/user";
    const std::string path = user + "/" + CUnitType::DESIGN_FOLDER + "/FuzzDesign.xml";
    if (WriteFuzzFile(path, data, size)) {
        LoadUserUnitDesigns(user);
        FinishDesignsOf(path);
    }
    return 0;
}
