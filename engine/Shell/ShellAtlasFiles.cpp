#include "engine/Shell/BasicGameShell.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/TimeBlock.h"
#include "engine/Core/ZUDedoManager.h"
#include "platform/os/ProcessSpawn.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The generator reads the screens' images from the install's layout folder
// and writes its atlases for this machine's screen into the shared folder.
struct SAtlasCommand
{
    std::string program;
    std::vector<std::string> arguments;
    std::string line;   // the whole command as one text, for the log
};

SAtlasCommand BuildAtlasCommand(const std::string& program, int32_t width, int32_t height,
                                const std::string& outputFolder, const std::string& screensFolder)
{
    SAtlasCommand command;
    command.program = program;
    command.arguments = {"/w",          std::to_string(width), "/h",          std::to_string(height),
                         "/OUTPUTDIR",  outputFolder,          "/SCREENPATH", screensFolder};
    command.line = program + " /w " + std::to_string(width) + " /h " + std::to_string(height) + " /OUTPUTDIR \"" +
                   outputFolder + "\" /SCREENPATH \"" + screensFolder + "\"";
    return command;
}

// True when the generator ran and answered 0; every failure is logged here.
bool RunAtlasGenerator(const SAtlasCommand& command)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(command.program, error)) {
        EchoDebugMessage("GenerateDODururFiles FAILED: could not find %s", command.program.c_str());
        return false;
    }
    CTimeBlock timing("Running DODurur Generator Program", 1);
    platform::CProcessSpawn process;
    if (!process.Start(command.program, command.arguments, true)) {
        DebugMessage("Failed to create process: %s", command.line.c_str());
        return false;
    }
    if (process.Wait(platform::PROCESS_WAIT_INFINITE) != platform::PROCESS_EXITED) {
        DebugMessage("Failed to create process: %s", command.line.c_str());
        return false;
    }
    if (process.GetExitCode() != 0) {
        DebugMessage("ERROR: %s returned an error code: %ld", command.program.c_str(), long(process.GetExitCode()));
        return false;
    }
    return true;
}
} // namespace

HRESULT CBasicGameShell::GenerateAtlasFiles()
{
    // A relative path names a program in the working folder.
    const std::string program = std::filesystem::path(m_AtlasGeneratorPath).is_absolute()
                                    ? m_AtlasGeneratorPath
                                    : JoinPath(GetCurrentDirectory(), m_AtlasGeneratorPath);
    const SAtlasCommand command =
        BuildAtlasCommand(program, m_AtlasWidth, m_AtlasHeight, JoinPath(GetCommonAppDataDirectory(), "Screens/"),
                          JoinPath(GetCurrentDirectory(), "Screens"));
    // The screens show from the install's own layouts without the atlases:
    // start-up goes on whatever the generator did.
    if (!RunAtlasGenerator(command)) {
        EchoDebugMessage("WARNING: GenerateDODururFiles FAILED");
    }
    // The manager keeps its own lock, so the graphics thread may read packs
    // beside the main thread whether it runs or not.
    return GetLayoutPackManager() != nullptr ? S_OK : E_FAIL;
}
