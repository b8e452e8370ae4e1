#pragma once

#include <string>

// The folders the program keeps its files in, in place of the Windows known
// folders. Each answer is built on every call from the environment, so a
// test that points SUNDERMOOR_USER_DIR elsewhere is followed at once.
// Paths come without a trailing '/'. Folders marked "created" are made with
// their parents when missing; a failure to create them is not reported (the
// caller's first file operation there will fail and report it).
namespace platform
{
// $SUNDERMOOR_USER_DIR, else $XDG_DATA_HOME/Sundermoor, else
// ~/.local/share/Sundermoor. Created. Stands in for "My Games".
std::string GetUserFolder();

// $XDG_CACHE_HOME/Sundermoor, else ~/.cache/Sundermoor. Created. Stands in
// for the common application-data folder (crash reports, generated screens).
std::string GetSharedFolder();

// Where the registry hives live: $SUNDERMOOR_REGISTRY_DIR, else the user
// folder when SUNDERMOOR_USER_DIR is set, else $XDG_CONFIG_HOME/Sundermoor,
// else ~/.config/Sundermoor. Created.
std::string GetConfigFolder();

// For short-lived files such as locks: $XDG_RUNTIME_DIR, else /tmp. Not created.
std::string GetRuntimeFolder();

// The install folder the program runs on without an installer's registry
// value: GetInstallFolderBeside of the running program and the folder image
// configured at build time (empty when none was).
std::string GetBuiltInInstallFolder();

// "<folder of the program>/../share/sundermoor" when it holds a "Data"
// folder (the program installed under a prefix), else builtInFolder.
std::string GetInstallFolderBeside(const std::string& executablePath, const std::string& builtInFolder);

// The running program file; empty when it cannot be read.
std::string GetExecutablePath();

// Whether this process may make and replace files in the folder (an
// existing folder it may write and enter, on a file system mounted for
// writing), as the file operations will judge it; false for a missing folder.
bool CanWriteInFolder(const std::string& folder);
} // namespace platform
