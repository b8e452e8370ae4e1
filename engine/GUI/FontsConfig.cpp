/*
 * Turns the fonts config into registered faces and sized fonts in the font manager.
 * LoadFontsConfig reads all settings first, then RegisterFace resolves each file to a family name
 * and ParsePoints turns the size lists into numbers. The default and title faces are handled
 * independently, and only the default one decides the returned result. An empty family or an empty
 * size list is how the helpers signal that a face cannot be used.
 */
#include "engine/GUI/FontsConfig.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/FontManager.h"
#include "platform/font/FontFileInfo.h"
#include "platform/font/FontRegistry.h"
#include "platform/os/IniFile.h"

#include <cstdlib>
#include <filesystem>

namespace
{
constexpr const char* DEFAULT_FACE_FILE = "DejaVuSans.ttf";
constexpr const char* TITLE_FACE_FILE = "DejaVuSans-Bold.ttf";
constexpr const char* DEFAULT_POINTS = "10";
constexpr const char* TITLE_POINTS = "12,10";
// Point sizes outside this are a mistake in the config, not a font.
constexpr int32_t MIN_POINTS = 4;
constexpr int32_t MAX_POINTS = 96;

// The family of the face file, registered; empty (logged) when it cannot be.
std::string RegisterFace(CFontManager& fonts, const std::string& file, const std::vector<std::string>& folders)
{
    const std::string path = platform::FindFontFileByName(file, folders);
    if (path.empty()) {
        EchoDebugMessage("ERROR: LoadFonts: font file %s not found (is fonts-dejavu-core installed?)", file.c_str());
        return {};
    }
    std::string registered;
    if (!fonts.RegisterFontFile(path.c_str(), registered)) {
        return {};
    }
    // The face is the family the file names itself, as layouts name it: the
    // bold file of a family is found by that name and the bold weight, not
    // by the numbered name a second file of the family is registered under.
    platform::SFontFileInfo info;
    std::string why;
    // If the file's information cannot be read, the name it was registered under serves as the
    // face instead.
    return platform::ReadFontFileInfo(path, info, why) ? info.family : registered;
}

// "12,10" gives 12 and 10 in that order; the order matters, since the default font uses only the
// first.
std::vector<int32_t> ParsePoints(const std::string& text, const char* section)
{
    std::vector<int32_t> points;
    size_t start = 0;
    // The bound includes the end of the text, so an empty text or a trailing comma yields an empty
    // item, which is logged and skipped.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const long value = std::strtol(item.c_str(), &end, 10);
        // Without digits, end stays at the item's start. Text after the number is ignored, so
        // "12pt" counts as 12. The range is tested on the long, before narrowing, so a huge number
        // cannot wrap into a valid size.
        if (end != item.c_str() && value >= MIN_POINTS && value <= MAX_POINTS) {
            points.push_back(int32_t(value));
        } else {
            EchoDebugMessage("WARNING: LoadFonts: [%s] point size '%s' skipped", section, item.c_str());
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return points;
}
} // namespace

HRESULT LoadFontsConfig(CFontManager& fonts, const std::string& configPath, const std::vector<std::string>& folders,
                        SFontsConfigResult& result)
{
    std::error_code error;
    // The overload with an error code returns false instead of throwing. A missing file only
    // warns, because each read below carries its own default.
    if (!std::filesystem::is_regular_file(configPath, error)) {
        EchoDebugMessage("WARNING: LoadFonts: no fonts config %s, the built-in faces are used", configPath.c_str());
    }
    const std::string defaultFile = platform::IniReadString(configPath, "Default", "File", DEFAULT_FACE_FILE);
    const std::vector<int32_t> defaultPoints =
        ParsePoints(platform::IniReadString(configPath, "Default", "Points", DEFAULT_POINTS), "Default");
    const std::string titleFile = platform::IniReadString(configPath, "Title", "File", TITLE_FACE_FILE);
    const std::vector<int32_t> titlePoints =
        ParsePoints(platform::IniReadString(configPath, "Title", "Points", TITLE_POINTS), "Title");
    const bool titleBold = platform::IniReadInt(configPath, "Title", "Bold", 1) != 0;

    // Remains E_FAIL when the default face or its sizes are unusable; title fonts are still added
    // in that case.
    HRESULT hr = E_FAIL;
    const std::string defaultFamily = RegisterFace(fonts, defaultFile, folders);
    if (!defaultFamily.empty() && !defaultPoints.empty()) {
        hr = fonts.SetDefaultFont(defaultFamily.c_str(), defaultPoints.front());
        result.defaultKey = fonts.GetDefaultFontKey();
    }
    const std::string titleFamily = RegisterFace(fonts, titleFile, folders);
    for (int32_t points : titlePoints) {
        std::string key;
        if (!titleFamily.empty() && SUCCEEDED(fonts.AddFontByPoints(key, titleFamily.c_str(), points, titleBold,
                                                                    false, true))) {
            // Sizes whose font could not be added leave no entry, so a position in titleKeys need
            // not match the position in the config's list.
            result.titleKeys.push_back(key);
        }
    }
    return hr;
}
