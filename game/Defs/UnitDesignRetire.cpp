#include "game/Defs/UnitDesignRetire.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "platform/os/AsciiText.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr const char* ICONS_FOLDER = "Icons";

// The parts of a picture name split at either slash; false for a name that
// could reach elsewhere: an absolute one, a drive, "." or "..".
bool SplitPictureName(const std::string& picture, std::vector<std::string_view>& parts)
{
    const std::string_view text(picture);
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find_first_of("/\\", start);
        const std::string_view part = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (part.empty() || part == "." || part == ".." || part.find(':') != std::string_view::npos) {
            return false;
        }
        parts.push_back(part);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return !parts.empty();
}

// The file name a picture name ends in, for comparing what two types name.
std::string_view PictureFileName(std::string_view picture)
{
    const size_t slash = picture.find_last_of("/\\");
    return slash == std::string_view::npos ? picture : picture.substr(slash + 1);
}

// Whether a unit type other than the design names a picture of that file
// name in any of its medallion slots.
bool IsPictureNamedByOtherType(const CUnitType& design, std::string_view fileName)
{
    const int32_t count = GetUnitTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CUnitType> other;
        other.Attach(GetUnitTypeByIndex(index));
        if (!other || other.Get() == &design || other->PeekMedallions() == nullptr) {
            continue;
        }
        for (int32_t slot = 0; slot < CMedallionList::SLOT_COUNT; ++slot) {
            const char* named = other->PeekMedallions()->GetMedallion(slot);
            if (named != nullptr && platform::EqualsNoCase(PictureFileName(named), fileName)) {
                return true;
            }
        }
    }
    return false;
}

bool IsXmlFileIn(const fs::path& file, const fs::path& folder)
{
    std::error_code error;
    return platform::EqualsNoCase(file.extension().string(), ".xml") &&
           fs::equivalent(file.parent_path(), folder, error);
}

// The design's files in the Units folder: the one the writer names after
// its internal name, and the one it was read from when that is another.
std::vector<fs::path> FindDesignFiles(const CUnitType& type, const std::string& userFolder)
{
    std::vector<fs::path> files;
    const fs::path units = JoinPath(userFolder, CUnitType::DESIGN_FOLDER);
    const std::string written = CUnitType::MakeDesignFilePath(userFolder.c_str(), type.GetInternalName());
    if (!written.empty()) {
        files.emplace_back(written);
    }
    const fs::path source(type.GetSourceFile());
    std::error_code error;
    if (!source.empty() && IsXmlFileIn(source, units) &&
        (files.empty() || !fs::equivalent(source, files.front(), error))) {
        files.push_back(source);
    }
    return files;
}
} // namespace

std::string FindDesignPicturePath(const std::string& userFolder, const std::string& picture)
{
    std::vector<std::string_view> parts;
    if (userFolder.empty() || !SplitPictureName(picture, parts)) {
        return std::string();
    }
    // The folders before the file name: none, "Icons" or "Units/Icons".
    const size_t folders = parts.size() - 1;
    const bool inIcons = folders == 0 || (folders == 1 && platform::EqualsNoCase(parts[0], ICONS_FOLDER)) ||
                         (folders == 2 && platform::EqualsNoCase(parts[0], CUnitType::DESIGN_FOLDER) &&
                          platform::EqualsNoCase(parts[1], ICONS_FOLDER));
    if (!inIcons) {
        return std::string();
    }
    const fs::path path =
        fs::path(JoinPath(JoinPath(userFolder, CUnitType::DESIGN_FOLDER), ICONS_FOLDER)) / std::string(parts.back());
    // A link could point anywhere: only a plain file of the folder counts.
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error)) ? path.string() : std::string();
}

int32_t RetireUnitDesign(CUnitType& type, const std::string& userFolder)
{
    if (type.IsUserDesigned() == 0) {
        return 0;
    }
    type.SetPendingDeletion(1);
    if (userFolder.empty()) {
        return 0;
    }
    int32_t deleted = 0;
    bool failed = false;
    for (const fs::path& file : FindDesignFiles(type, userFolder)) {
        std::error_code error;
        if (fs::remove(file, error)) {
            deleted |= RETIRED_DESIGN_FILE;
        } else if (error) {
            EchoDebugMessage("ERROR: unit design %s: its file %s could not be deleted (%s); the design stays "
                             "retired",
                             type.GetInternalName(), file.string().c_str(), error.message().c_str());
            failed = true;
        }
    }
    // Without its design file gone the picture stays: the design may still
    // be read at the next start and show it.
    if (failed || deleted == 0) {
        return deleted;
    }
    const char* picture = type.GetMedallionImage(CMedallionList::SLOT_DEFAULT);
    const std::string path = FindDesignPicturePath(userFolder, picture != nullptr ? picture : "");
    if (path.empty() || IsPictureNamedByOtherType(type, PictureFileName(picture))) {
        return deleted;
    }
    std::error_code error;
    if (fs::remove(path, error)) {
        deleted |= RETIRED_DESIGN_PICTURE;
    } else if (error) {
        EchoDebugMessage("WARNING: unit design %s: its picture %s could not be deleted (%s)", type.GetInternalName(),
                         path.c_str(), error.message().c_str());
    }
    return deleted;
}
