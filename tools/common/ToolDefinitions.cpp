/*
 * Loads the game's definitions for a tool and lets go of them again. A load registers the data
 * types, creates the spell repository, reads the install's folder groups and any user folder, then
 * runs the finishing passes and installs the seams. Every failure is reported through one helper
 * and returns false before those last two steps.
 */
#include "tools/common/ToolDefinitions.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/UserItemFiles.h"
#include "game/Spells/SpellRepository.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
void ReportToolDefinitionError(const char* tool, const std::string& message)
{
    // The message is passed as an argument, not as the format, so a percent sign in a folder name
    // prints as it stands.
    std::fprintf(stderr, "ERROR: %s: %s\n", tool, message.c_str());
    EchoDebugMessage("ERROR: %s: %s", tool, message.c_str());
}
} // namespace

bool LoadToolDefinitions(const char* tool, const std::string& installFolder, const std::string& userFolder)
{
    RegisterDataDefTypes();
    CreateSpellRepository();
    CDefinitionFolderLoader loader;
    for (const std::vector<SDefinitionFolder>& group : GetImageDefinitionFolders(installFolder, "English")) {
        loader.AddGroup(group);
    }
    const uint32_t failures = loader.LoadAll(false);
    if (failures != 0) {
        ReportToolDefinitionError(tool,
                                  std::to_string(failures) + " definition files could not be read (see the log)");
        return false;
    }
    // Zero failures also fits a run that found nothing to read, so the number of files read is
    // tested on its own.
    if (loader.GetFilesRead() == 0) {
        ReportToolDefinitionError(tool, "no definition files under '" + installFolder + "/Data'");
        return false;
    }
    if (!userFolder.empty()) {
        // Race types before the factions that name them.
        const uint32_t userFailures = LoadUserRaceTypeFiles(userFolder) + LoadUserFactionFiles(userFolder);
        if (userFailures != 0) {
            ReportToolDefinitionError(tool, std::to_string(userFailures) + " files of the user folder '" +
                                                userFolder + "' could not be read (see the log)");
            return false;
        }
    }
    // Reached only when no file failed, so these passes work on the complete set, install and user
    // files together.
    FinishLoadingAllDefinitions();
    // As the game does: unit types and improvements then read the loaded
    // packs and art.
    InstallGameDefinitionSeams();
    return true;
}

// Runs against the load's order: the seams, installed last, go first, and the repository, created
// before any file was read, goes last.
void UnloadToolDefinitions()
{
    UninstallGameDefinitionSeams();
    UnloadAllDefinitions();
    DestroySpellRepository();
}
