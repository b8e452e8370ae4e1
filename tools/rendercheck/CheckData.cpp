/*
 * Turns a data name into a path under the install folder, or into empty text if the name is
 * refused.
 */
#include "tools/rendercheck/CheckData.h"

#include "engine/Core/DebugLog.h"
#include "platform/os/FileSearch.h"

#include <algorithm>
#include <filesystem>

std::string ResolveInstallFile(const std::string& installFolder, const std::string& name)
{
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::filesystem::path path(relative);
    // Whole parts are compared, after the slashes are unified: "a..b" passes, while "a/../b" is
    // refused although it would stay inside.
    bool climbs = path.is_absolute() || relative.empty();
    for (const std::filesystem::path& part : path) {
        climbs = climbs || part == "..";
    }
    if (climbs) {
        EchoDebugMessage("ERROR: rendercheck: the data name '%s' does not lie inside the install folder",
                         name.c_str());
        return std::string();
    }
    return platform::ResolvePathCase((std::filesystem::path(installFolder) / path).string());
}
