/*
 * Keeps one process-wide list of font files and answers which file suits a family, weight and
 * slant. Adding a font reads its name and style from disk once; later lookups work from that
 * stored copy under the lock and do not open the file again. Entries are keyed by the path exactly
 * as given. The search by file name walks folders on disk and touches neither the list nor the
 * lock.
 */
#include "platform/font/FontRegistry.h"

#include "platform/font/FontFileInfo.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <strings.h>

namespace platform
{
namespace
{
struct SRegisteredFont
{
    std::string path;
    SFontFileInfo info;
    std::string alias;
};

// A local static is built on first use, so the lock is ready even for a call made while other
// globals are still being set up.
std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

// Guarded by RegistryLock().
std::vector<SRegisteredFont>& Registry()
{
    static std::vector<SRegisteredFont> fonts;
    return fonts;
}

bool SameFamily(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}
} // namespace

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator)
{
    if (denominator == 0) {
        return -1;
    }
    // The product of two 32-bit values fits in 64 bits. Rounding works on magnitudes with the sign
    // put back last: 11 * 96 / 72 is (1056 + 36) / 72 = 15, and -11 gives -15.
    const int64_t product = int64_t(number) * numerator;
    const int64_t half = std::llabs(int64_t(denominator)) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const int64_t magnitude = (std::llabs(product) + half) / std::llabs(int64_t(denominator));
    return int32_t(negative ? -magnitude : magnitude);
}

int32_t AddFontResource(const std::string& path, std::string* familyOut, std::string* why, const std::string& alias)
{
    SFontFileInfo info;
    std::string reason;
    // The file is read before the lock is taken, so slow disk work does not hold up other callers.
    if (!ReadFontFileInfo(path, info, reason)) {
        if (why != nullptr) {
            *why = reason;
        }
        return 0;
    }
    if (familyOut != nullptr) {
        *familyOut = info.family;
    }
    std::lock_guard<std::mutex> hold(RegistryLock());
    for (SRegisteredFont& font : Registry()) {
        // A path already listed keeps its entry and stored style; only a non-empty alias replaces
        // the old one. This keeps one entry to a path, which removal relies on.
        if (font.path == path) {
            if (!alias.empty()) {
                font.alias = alias;
            }
            return 1;
        }
    }
    Registry().push_back(SRegisteredFont{path, info, alias});
    return 1;
}

bool RemoveFontResource(const std::string& path)
{
    std::lock_guard<std::mutex> hold(RegistryLock());
    std::vector<SRegisteredFont>& fonts = Registry();
    for (auto font = fonts.begin(); font != fonts.end(); ++font) {
        if (font->path == path) {
            // erase invalidates the iterator, so the loop must be left at once.
            fonts.erase(font);
            return true;
        }
    }
    return false;
}

std::string FindFontFile(const std::string& family, uint32_t weight, bool italic)
{
    const bool bold = weight >= 600;
    std::lock_guard<std::mutex> hold(RegistryLock());
    const SRegisteredFont* regular = nullptr;
    const SRegisteredFont* any = nullptr;
    // Aliases get a full pass of their own, so an alias added late still beats a family match
    // added early. Weight and slant play no part here.
    for (const SRegisteredFont& font : Registry()) {
        if (!font.alias.empty() && SameFamily(font.alias, family)) {
            return font.path;
        }
    }
    // An exact style returns at once; otherwise the first regular file and the first file of the
    // family are remembered. With regular and italic files added, a request for weight 700 upright
    // gets the regular one. The pointers stay valid because the lock is held until the path is
    // copied out.
    for (const SRegisteredFont& font : Registry()) {
        if (!SameFamily(font.info.family, family)) {
            continue;
        }
        if (font.info.bold == bold && font.info.italic == italic) {
            return font.path;
        }
        if (regular == nullptr && !font.info.bold && !font.info.italic) {
            regular = &font;
        }
        if (any == nullptr) {
            any = &font;
        }
    }
    return regular != nullptr ? regular->path : any != nullptr ? any->path : std::string();
}

bool GetFontResourceStyle(const std::string& path, bool& bold, bool& italic)
{
    std::lock_guard<std::mutex> hold(RegistryLock());
    for (const SRegisteredFont& font : Registry()) {
        if (font.path == path) {
            bold = font.info.bold;
            italic = font.info.italic;
            return true;
        }
    }
    return false;
}

size_t GetFontResourceCount()
{
    std::lock_guard<std::mutex> hold(RegistryLock());
    return Registry().size();
}

std::vector<std::string> GetSystemFontFolders()
{
    return {"/usr/share/fonts", "/usr/local/share/fonts"};
}

std::string FindFontFileByName(const std::string& fileName, const std::vector<std::string>& folders)
{
    namespace fs = std::filesystem;
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos ||
        fileName == "." || fileName == "..") {
        return {};
    }
    for (const std::string& folder : folders) {
        std::error_code error;
        const fs::path direct = fs::path(folder) / fileName;
        // Looking directly in the folder first makes a file there win over one of the same name
        // deeper down, whatever order the walk takes.
        if (fs::is_regular_file(direct, error)) {
            return direct.string();
        }
        fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
        // The error_code forms do not throw for file system errors: a folder that is missing or
        // cannot be walked ends this loop, and the next folder is tried.
        for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            if (walk->path().filename() == fileName && walk->is_regular_file(error)) {
                return walk->path().string();
            }
        }
    }
    return {};
}
} // namespace platform
