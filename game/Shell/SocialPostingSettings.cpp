/*
 * Answers a deployment's sign-in values as a complete set or as an empty one. A missing file is
 * created with blank keys, its permissions narrowed, and an empty set answered without reading
 * anything back. For an existing file the permissions are narrowed first, then each value passes
 * through ReadChecked with the test for its own form.
 */
#include "game/Shell/SocialPostingSettings.h"

#include "platform/os/IniFile.h"
#include "engine/Core/DebugLog.h"

#include <filesystem>
#include <system_error>

namespace
{
constexpr const char* SECTION = "SocialPosting";
constexpr size_t APPLICATION_ID_DIGITS = 15;
constexpr size_t SECRET_DIGITS = 32;
// Longer than any host name the name system allows.
constexpr size_t MAX_HOST_LENGTH = 253;

// The length must match exactly: with count 15, a text of 14 or 16 characters fails before its
// characters are looked at. Letters a to f, in either case, pass only with hex set.
bool IsDigits(const std::string& text, size_t count, bool hex)
{
    if (text.size() != count) {
        return false;
    }
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool hexLetter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(hex && hexLetter)) {
            return false;
        }
    }
    return true;
}

// A bare host name: letters, digits, '-' and '.', optionally a port.
bool IsHostName(const std::string& text)
{
    if (text.empty() || text.size() > MAX_HOST_LENGTH || text.front() == '.' || text.front() == '-') {
        return false;
    }
    for (char c : text) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '-' || c == '.' || c == ':';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// The file holds the application's secret: the user alone may read it.
void KeepToUser(const std::string& path, bool warn)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::perms mode = fs::status(path, error).permissions();
    // One group or other bit is enough to go on: mode 0644 leaves 0044 under the mask and is
    // narrowed, while 0600 leaves nothing and returns without a warning.
    if (error || (mode & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none) {
        return;
    }
    if (warn) {
        DebugMessage("WARNING: %s could be read by others; it is now readable by its owner alone", path.c_str());
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
}

// An absent or blank value comes back empty without a warning; only a filled-in value of the wrong
// form is reported. valid is a plain function pointer, so a lambda passed here cannot capture.
std::string ReadChecked(const std::string& path, const char* key, bool (*valid)(const std::string&))
{
    const std::string value = platform::IniReadString(path, SECTION, key, "");
    if (!value.empty() && !valid(value)) {
        DebugMessage("WARNING: %s: [%s] \"%s\" is not of the expected form; social posting stays off",
                     path.c_str(), SECTION, key);
        return std::string();
    }
    return value;
}
} // namespace

SSocialPostingSettings LoadSocialPostingSettings(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        // Empty keys to fill in: the deployment's values never ship in the program.
        for (const char* key : {"Host", "ApplicationId", "Secret", "GraphHost", "DialogHost"}) {
            platform::IniWriteString(path, SECTION, key, "");
        }
        KeepToUser(path, false);
        return SSocialPostingSettings{};
    }
    KeepToUser(path, true);
    SSocialPostingSettings settings;
    settings.host = ReadChecked(path, "Host", &IsHostName);
    settings.applicationId =
        ReadChecked(path, "ApplicationId", [](const std::string& text) { return IsDigits(text, APPLICATION_ID_DIGITS, false); });
    settings.secret =
        ReadChecked(path, "Secret", [](const std::string& text) { return IsDigits(text, SECRET_DIGITS, true); });
    settings.graphHost = ReadChecked(path, "GraphHost", &IsHostName);
    settings.dialogHost = ReadChecked(path, "DialogHost", &IsHostName);
    // Four good values and one dropped still answer five empty strings, so a caller never sees a
    // partly filled set.
    if (!settings.IsComplete()) {
        return SSocialPostingSettings{};
    }
    return settings;
}
