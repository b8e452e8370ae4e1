#include "game/Shell/DefinitionImageBuild.h"

#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefinitionImage.h"
#include "game/Spells/SpellRepository.h"
#include "tests/TestPaths.h"
#include "../../platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(DefinitionImageBuild, TheImageIsBuiltInTheProgramOnlyWhenItsFilesChanged)
{
    CScratchFolder folder;
    const std::string install = folder.Path();
    std::filesystem::copy(std::string(GetTestDataDir()) + "/Data", install + "/Data",
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(install + "/Data/" + DEFINITION_IMAGE_NAME);
    std::filesystem::remove(install + "/Data/" + DEFINITION_IMAGE_STAMP_NAME);
    RegisterDataDefTypes();
    CreateSpellRepository();
    const std::string image = install + "/Data/" + DEFINITION_IMAGE_NAME;

    struct SStep
    {
        const char* name;
        const char* appendTo;   // a definition file changed before the step, or null
        bool truncate;          // the file is cut short instead: it no longer parses
        HRESULT result;
        bool built;
    };
    const SStep steps[] = {
        {"no image: built", nullptr, false, S_OK, true},
        {"nothing changed: kept", nullptr, false, S_OK, false},
        {"a file grew: built again", "Data/Factions.xml", false, S_OK, true},
        {"a file that does not parse: refused, old image kept", "Data/Factions.xml", true, E_FAIL, false},
        {"still broken: refused again", nullptr, false, E_FAIL, false},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.appendTo != nullptr) {
            const std::string path = install + "/" + step.appendTo;
            if (step.truncate) {
                const std::string text = ReadFile(path);
                std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, 300);
            } else {
                std::ofstream(path, std::ios::binary | std::ios::app) << "\n";
            }
        }
        const std::string before = ReadFile(image);
        bool built = !step.built;
        EXPECT_EQ(UpdateDefinitionImage(install, "English", &built), step.result);
        EXPECT_EQ(built, step.built);
        if (!step.built) {
            EXPECT_EQ(ReadFile(image), before) << "the image changed without a build";
        }
        // The image stands for the files; nothing of the build stays loaded.
        EXPECT_EQ(LoadDefinitionImage(install + "/Data/"), 1);
        UnloadAllDefinitions();
    }
    DestroySpellRepository();
}
