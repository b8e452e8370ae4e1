/*
 * Keeps a saved image of all definitions in step with the files it is made from. A stamp, hashed
 * from the listing of those files, is compared with the one stored beside the image; when they
 * differ, UpdateDefinitionImage loads the definitions from their folders, saves them and writes a
 * new stamp last. The image lives in the install's data folder or, when that cannot be written, in
 * a cache folder. A build uses the program's own definition tables and leaves them empty, so
 * definitions loaded before it are gone afterwards.
 */
#include "game/Shell/DefinitionImageBuild.h"

#include "platform/os/FileSearch.h"
#include "platform/os/KnownFolders.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Sha1.h"
#include "engine/Core/TimeBlock.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "game/Defs/DefinitionImage.h"
#include "game/Defs/GlobalDefs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace
{
// The result ends in '/' because callers append file names directly: "/games/x" gives
// "/games/x/Data/".
std::string DataFolderOf(const std::string& installFolder)
{
    return (std::filesystem::path(installFolder) / "Data").string() + "/";
}

// One line for a file: its path, size and time of the last write (in the
// file system's own units, finer than seconds).
std::string FileListing(const std::string& path)
{
    // The error code form keeps a missing file from throwing; it still gets a line, so a file that
    // disappears changes the text.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return path + " absent\n";
    }
    const auto time = std::filesystem::last_write_time(path, error);
    return path + " " + std::to_string(size) + " " + std::to_string(time.time_since_epoch().count()) + "\n";
}

void AddFolderListing(const std::string& folder, bool recurse, std::string& listing)
{
    std::vector<platform::SFileSearchEntry> entries;
    platform::FindNamesInFolder(folder, "*", entries);
    // Sorting makes the listing independent of the order in which the search returns names;
    // otherwise unchanged files could give a different stamp.
    std::sort(entries.begin(), entries.end(),
              [](const platform::SFileSearchEntry& a, const platform::SFileSearchEntry& b) { return a.name < b.name; });
    for (const platform::SFileSearchEntry& entry : entries) {
        const std::string path = (std::filesystem::path(folder) / entry.name).string();
        if (entry.isDirectory) {
            // A subfolder adds no line of its own, only those of the files below it.
            if (recurse && !entry.isHidden) {
                AddFolderListing(path, true, listing);
            }
            continue;
        }
        const std::string& name = entry.name;
        // The length test must come first: for a name of three letters, size() - 4 wraps to a huge
        // position and compare throws. Only these two spellings count, so "a.Xml" is left out.
        if (name.size() >= 4 && (name.compare(name.size() - 4, 4, ".xml") == 0 ||
                                 name.compare(name.size() - 4, 4, ".XML") == 0)) {
            listing += FileListing(path);
        }
    }
}

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Written beside, then renamed over: a stamp is never half there.
bool WriteStamp(const std::string& path, const std::string& text)
{
    // The process id keeps two programs writing a stamp at the same time from sharing one
    // temporary file.
    const std::string temporary = path + ".part" + std::to_string(::getpid());
    {
        // The inner block closes the file before it is renamed. A failed open or write shows up at
        // the flush, and the old stamp then stays as it was.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::error_code error;
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

// The image in the data folder and its stamp, written for these files.
bool IsImageCurrent(const std::string& dataFolder, const std::string& stamp)
{
    std::string written;
    // The stored text is the stamp followed by the image's own listing line. An image that was
    // replaced, cut short or deleted therefore fails the comparison even when no definition file
    // changed.
    return ReadText(dataFolder + DEFINITION_IMAGE_STAMP_NAME, written) &&
           written == stamp + FileListing(dataFolder + DEFINITION_IMAGE_NAME);
}
} // namespace

// Paths, sizes and write times are hashed, not contents, which spares reading every file; merely
// touching one leads to a rebuild.
std::string ComputeDefinitionImageStamp(const std::string& installFolder, const std::string& language)
{
    std::string listing;
    for (const std::vector<SDefinitionFolder>& group : GetImageDefinitionFolders(installFolder, language)) {
        for (const SDefinitionFolder& folder : group) {
            // The folder's own line makes a change in the set of folders count even when a folder
            // holds no XML files.
            listing += "folder " + folder.path + "\n";
            AddFolderListing(folder.path, folder.recurse, listing);
        }
    }
    // Another program may read and write definitions another way.
    listing += FileListing(platform::GetExecutablePath());
    return "files " + Sha1Hex(listing) + "\n";
}

std::string GetDefinitionImageCacheFolder(const std::string& installFolder, const std::string& cache)
{
    // The same install named with or without a trailing '/' or a "./" is one folder.
    std::string path = std::filesystem::path(installFolder).lexically_normal().string();
    // Normalising turns "/games/./x/" into "/games/x/" and this loop into "/games/x", so each
    // spelling hashes alike. The size test leaves the root "/" whole.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const std::string name = Sha1Hex(path).substr(0, 16);
    return (std::filesystem::path(cache) / "DefinitionImages" / name).string() + "/";
}

SDefinitionImagePlaces GetDefinitionImagePlaces(const std::string& installFolder)
{
    SDefinitionImagePlaces places;
    places.installWritable = platform::CanWriteInFolder(DataFolderOf(installFolder));
    // For a writable install the cache folder stays empty, which ChooseDefinitionImageFolder reads
    // as having no cache.
    if (!places.installWritable) {
        places.cacheFolder = GetDefinitionImageCacheFolder(installFolder, platform::GetSharedFolder());
    }
    return places;
}

std::string ChooseDefinitionImageFolder(const std::string& installFolder, const SDefinitionImagePlaces& places,
                                        bool installCurrent)
{
    // The cache is used only when the install is read-only, has no image to offer and a cache
    // folder is known; in the other cases the install's data folder is the answer.
    if (places.installWritable || installCurrent || places.cacheFolder.empty()) {
        return DataFolderOf(installFolder);
    }
    return places.cacheFolder;
}

std::string FindDefinitionImageFolder(const std::string& installFolder, const SDefinitionImagePlaces& places)
{
    std::error_code error;
    // Only the presence of an image file is tested. No stamp is computed, so the definition files
    // are not listed here.
    const bool installHasImage =
        std::filesystem::is_regular_file(DataFolderOf(installFolder) + DEFINITION_IMAGE_NAME, error);
    return ChooseDefinitionImageFolder(installFolder, places, installHasImage);
}

HRESULT UpdateDefinitionImage(const std::string& installFolder, const std::string& language, bool* built,
                              std::string* imageFolder)
{
    return UpdateDefinitionImage(installFolder, language, GetDefinitionImagePlaces(installFolder), built,
                                 imageFolder);
}

HRESULT UpdateDefinitionImage(const std::string& installFolder, const std::string& language,
                              const SDefinitionImagePlaces& places, bool* built, std::string* imageFolder)
{
    if (built != nullptr) {
        *built = false;
    }
    const std::string stamp = ComputeDefinitionImageStamp(installFolder, language);
    // Tested before the folder is chosen, because a current image in a read-only install is
    // preferred to one in the cache.
    const bool installCurrent = IsImageCurrent(DataFolderOf(installFolder), stamp);
    const std::string dataFolder = ChooseDefinitionImageFolder(installFolder, places, installCurrent);
    // Set before the first return that follows, so the caller learns the folder on failure as
    // well.
    if (imageFolder != nullptr) {
        *imageFolder = dataFolder;
    }
    if (installCurrent) {
        DebugMessage("The definition image is current");
        return S_OK;
    }
    if (dataFolder != DataFolderOf(installFolder) && IsImageCurrent(dataFolder, stamp)) {
        DebugMessage("The definition image is current (in the user's cache, '%s')", dataFolder.c_str());
        return S_OK;
    }
    const std::string imagePath = dataFolder + DEFINITION_IMAGE_NAME;
    const std::string stampPath = dataFolder + DEFINITION_IMAGE_STAMP_NAME;
    // Only the cache folder is created when absent. The error from creating it is not looked at,
    // as the write test after it decides.
    if (dataFolder != DataFolderOf(installFolder)) {
        std::error_code error;
        std::filesystem::create_directories(dataFolder, error);
        if (!platform::CanWriteInFolder(dataFolder)) {
            DebugMessage("WARNING: the definition image cannot be kept: neither '%s' nor '%s' can be written",
                         DataFolderOf(installFolder).c_str(), dataFolder.c_str());
            return E_FAIL;
        }
        // A system install keeps its image there as a matter of course.
        DebugMessage("The install folder '%s' cannot be written: its definition image is kept in '%s'",
                     installFolder.c_str(), dataFolder.c_str());
    }

    CTimeBlock timing("Building the definition image: ", 1);
    RegisterDataDefTypes();
    // Definitions already in memory would otherwise be saved into the image along with those read
    // from the folders.
    UnloadAllDefinitions();
    CDefinitionFolderLoader loader;
    for (const std::vector<SDefinitionFolder>& group : GetImageDefinitionFolders(installFolder, language)) {
        loader.AddGroup(group);
    }
    const uint32_t failures = loader.LoadAll(true);
    // One unreadable file stops the build. The stamp covers the file listing and not what was
    // read, so an image saved with gaps would count as current at the next start.
    if (failures != 0) {
        std::string files;
        for (const std::string& file : loader.GetFailedFiles()) {
            files += (files.empty() ? "" : ", ") + file;
        }
        DebugMessage("WARNING: the definition image was not built: %u files could not be read: %s", failures,
                     files.c_str());
        UnloadAllDefinitions();
        ReleaseGlobalDefs();
        return E_FAIL;
    }
    // A failure here is only logged, and the image is still saved.
    if (FinishLoadingAllDefinitions() == 0) {
        DebugMessage("WARNING: an end-of-load step of the definitions for the image reported a failure");
    }
    if (GetGlobalDefs() == nullptr) {
        // The image always holds the global record, as the game would use it.
        if (CDataDefObject* defaults = CreateDataDefByTag("OrvaneDefs", nullptr, nullptr)) {
            defaults->Release();
        }
    }
    const std::string note = std::to_string(loader.GetFilesRead()) + " definition files";
    const int saved = SaveDefinitionImage(imagePath, "Sundermoor definition image", note);
    // The tables are emptied before the result of the save is looked at, so both outcomes leave
    // the same state behind.
    UnloadAllDefinitions();
    ReleaseGlobalDefs();
    if (saved == 0) {
        return E_FAIL;
    }
    // The stamp must follow the image, whose size and time it includes. If the program stops
    // between the two, the old stamp no longer fits the new image and the next call builds again.
    if (!WriteStamp(stampPath, stamp + FileListing(imagePath))) {
        // The image is good; the next start only builds it again.
        DebugMessage("WARNING: the stamp of the definition image could not be written to '%s'", stampPath.c_str());
    }
    DebugMessage("Built the definition image from %s", note.c_str());
    if (built != nullptr) {
        *built = true;
    }
    return S_OK;
}
