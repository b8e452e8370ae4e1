/*
 * Turns environment variables, the password database and the path of the running program into
 * folder paths. The user, shared and config getters pick a base by precedence and pass it through
 * CreatedFolder, which drops trailing slashes and makes the directory. The runtime folder is only
 * named, and the install folder is chosen by probing the disk. No call depends on an earlier one.
 */
#include "platform/os/KnownFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#ifndef SUNDERMOOR_DATA_DIR
#define SUNDERMOOR_DATA_DIR ""
#endif

namespace platform
{
namespace
{
const char* const PRODUCT_FOLDER = "Sundermoor";

// An empty variable counts as unset.
std::string GetEnvironmentText(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The base-directory rules ignore relative paths in the XDG variables.
std::string GetXdgFolder(const char* name)
{
    const std::string value = GetEnvironmentText(name);
    return (!value.empty() && value[0] == '/') ? value : std::string();
}

// HOME wins over the password database, so a run can be redirected through its environment.
std::string GetHomeFolder()
{
    std::string home = GetEnvironmentText("HOME");
    if (!home.empty()) {
        return home;
    }
    // getpwuid_r puts the strings that entry points to in this buffer, so pw_dir must be copied
    // into the returned string before the buffer goes.
    std::vector<char> buffer(16384);
    struct passwd entry = {};
    struct passwd* result = nullptr;
    // An unknown user id is no error: the call then returns 0 with a null result, hence both
    // tests.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir && result->pw_dir[0] != '\0') {
        return result->pw_dir;
    }
    // No home at all (a stripped-down service account): keep the files somewhere writable.
    return "/tmp";
}

std::string WithoutTrailingSlash(std::string path)
{
    // The size test keeps the root: "/data//" becomes "/data", but "/" stays "/".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string CreatedFolder(const std::string& path)
{
    const std::string folder = WithoutTrailingSlash(path);
    std::error_code error;
    // This overload fills error instead of throwing, so the path is returned either way.
    std::filesystem::create_directories(folder, error);
    return folder;
}

// With XDG_CACHE_HOME=/var/c/ the answer is /var/c/Sundermoor; with it unset or relative and
// HOME=/home/u it is /home/u/.cache/Sundermoor.
std::string XdgProductFolder(const char* variable, const char* homeRelative)
{
    std::string base = GetXdgFolder(variable);
    if (base.empty()) {
        base = GetHomeFolder() + "/" + homeRelative;
    }
    return WithoutTrailingSlash(base) + "/" + PRODUCT_FOLDER;
}
} // namespace

std::string GetUserFolder()
{
    const std::string explicitFolder = GetEnvironmentText("SUNDERMOOR_USER_DIR");
    if (!explicitFolder.empty()) {
        return CreatedFolder(explicitFolder);
    }
    return CreatedFolder(XdgProductFolder("XDG_DATA_HOME", ".local/share"));
}

std::string GetSharedFolder()
{
    return CreatedFolder(XdgProductFolder("XDG_CACHE_HOME", ".cache"));
}

std::string GetConfigFolder()
{
    const std::string registryFolder = GetEnvironmentText("SUNDERMOOR_REGISTRY_DIR");
    if (!registryFolder.empty()) {
        return CreatedFolder(registryFolder);
    }
    // SUNDERMOOR_USER_DIR alone moves the registry along with the user files; the variable tested
    // above can still place it apart.
    if (!GetEnvironmentText("SUNDERMOOR_USER_DIR").empty()) {
        return GetUserFolder();
    }
    return CreatedFolder(XdgProductFolder("XDG_CONFIG_HOME", ".config"));
}

std::string GetRuntimeFolder()
{
    const std::string runtime = GetXdgFolder("XDG_RUNTIME_DIR");
    return runtime.empty() ? std::string("/tmp") : WithoutTrailingSlash(runtime);
}

std::string GetInstallFolderBeside(const std::string& executablePath, const std::string& builtInFolder)
{
    if (!executablePath.empty()) {
        // Installed as PREFIX/bin/sundermoor, the data lies in PREFIX/share;
        // the build tree has no such folder and keeps the built-in one.
        const std::filesystem::path installed =
            std::filesystem::path(executablePath).parent_path().parent_path() / "share" / "sundermoor";
        std::error_code error;
        // For /opt/g/bin/sundermoor the two parent steps give /opt/g, so
        // /opt/g/share/sundermoor/Data is probed. A probe that ends in an error counts as absent.
        if (std::filesystem::is_directory(installed / "Data", error)) {
            return WithoutTrailingSlash(installed.lexically_normal().string());
        }
    }
    return WithoutTrailingSlash(builtInFolder);
}

std::string GetBuiltInInstallFolder()
{
    return GetInstallFolderBeside(GetExecutablePath(), SUNDERMOOR_DATA_DIR);
}

std::string GetExecutablePath()
{
    std::error_code error;
    // The kernel keeps this link to the running binary, so the answer depends neither on argv[0]
    // nor on the working directory.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

// Making an entry in a directory takes both write and search permission on it, so the two are
// asked for together.
bool CanWriteInFolder(const std::string& folder)
{
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        return false;
    }
    // The effective ids, as open() uses them; a folder on a read-only
    // mount answers EROFS, a privileged process passes the mode bits.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}
} // namespace platform
