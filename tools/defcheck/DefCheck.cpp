// defcheck: loads the definitions of the install folder it is run in and
// answers questions about them, one command per first word, so that the
// results of the definitions' rules can be checked by hand and by tests.

#include "DefcheckCommands.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Spells/SpellRepository.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
void PrintDefcheckUsage()
{
    std::fprintf(stderr, "usage: defcheck COMMAND [ARGS]  (run in the install folder)\n"
                         "  hut TERRAIN --rating R --seed N   the goodie hut chosen for a terrain (or -1)\n");
}

bool LoadDefcheckDefinitions()
{
    RegisterDataDefTypes();
    // Spells and spell books load into it, as in the game.
    CreateSpellRepository();
    CDefinitionFolderLoader loader;
    std::error_code error;
    const std::string installFolder = std::filesystem::current_path(error).string();
    for (const std::vector<SDefinitionFolder>& group : GetImageDefinitionFolders(installFolder, "English")) {
        loader.AddGroup(group);
    }
    const uint32_t failures = loader.LoadAll(true);
    if (failures != 0) {
        std::fprintf(stderr, "ERROR: defcheck: %u definition files could not be read (see the log)\n", failures);
        return false;
    }
    FinishLoadingAllDefinitions();
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        PrintDefcheckUsage();
        return 2;
    }
    // The log goes beside the other temporary files, never into the
    // install folder.
    std::error_code error;
    const std::filesystem::path log = std::filesystem::temp_directory_path(error) / "defcheck.log";
    SetDebugLogFile(log.string().c_str());

    const char* command = argv[1];
    if (std::strcmp(command, "hut") != 0) {
        std::fprintf(stderr, "ERROR: defcheck: unknown command '%s'\n", command);
        PrintDefcheckUsage();
        return 2;
    }
    if (!LoadDefcheckDefinitions()) {
        return 1;
    }
    const int result = RunDefcheckHut(argc - 2, argv + 2);
    UnloadAllDefinitions();
    DestroySpellRepository();
    return result;
}
