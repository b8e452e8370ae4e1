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
// built-in one for the inputs that follow, as the player's file does; the
// designs of new names leave the registry after each input, as a deleted
// design does, so that it keeps the size the definitions gave it.

namespace
{
void FinishDesignsOf(const std::string& path)
{
    const std::filesystem::path name = std::filesystem::path(path).filename();
    for (int32_t i = 0; i < GetUnitTypeCount(); ++i) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(i));
        std::error_code error;
        // The name first: most types come from the definitions' own files.
        if (type && std::filesystem::path(type->GetSourceFile()).filename() == name &&
            std::filesystem::equivalent(type->GetSourceFile(), path, error)) {
            type->OnEndLoadData();
        }
    }
}

// New types are appended to the registry, so they are the ones past the
// definitions' count.
void ForgetNewDesigns(int32_t definedCount)
{
    while (GetUnitTypeCount() > definedCount) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(GetUnitTypeCount() - 1));
        RemoveUnitType(type.Get());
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
    static const int32_t definedCount = GetUnitTypeCount();
    static const std::string user = GetFuzzScratchFolder() + "/user";
    const std::string path = user + "/" + CUnitType::DESIGN_FOLDER + "/FuzzDesign.xml";
    if (WriteFuzzFile(path, data, size)) {
        LoadUserUnitDesigns(user);
        FinishDesignsOf(path);
    }
    ForgetNewDesigns(definedCount);
    return 0;
}
