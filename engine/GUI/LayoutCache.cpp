/*
 * Turns a layout name into a path, uses its lower-case form as the map key, and runs the file
 * reader only when the map has no entry. The map, its mutex and the conversion counter live in one
 * function-local static that the functions here share. Nothing leaves the map singly;
 * ClearLayoutCache empties it whole.
 */
#include "engine/GUI/LayoutCache.h"

#include "engine/Core/StringUtils.h"
#include "engine/Core/ZUDedoManager.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutFileReader.h"
#include "engine/GUI/LayoutRecord.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace
{
struct SLayoutCache
{
    std::mutex lock;
    // By lower-case full path: paths differing only in case are one layout.
    std::map<std::string, std::unique_ptr<std::vector<SLayoutRecord>>> lists;
    // Atomic because GetLayoutConversionCount reads it without taking the lock.
    std::atomic<uint64_t> conversions{0};
};

SLayoutCache& Cache()
{
    static SLayoutCache cache;
    return cache;
}
} // namespace

const std::vector<SLayoutRecord>* LoadCachedLayout(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    std::string path;
    // A name missing from the index is tried as a path itself.
    if (!ResolveLayoutFileName(name, path)) {
        path = name;
    }
    std::string key = path;
    ToLowerInPlace(key);

    SLayoutCache& cache = Cache();
    const std::lock_guard<std::mutex> hold(cache.lock);
    const auto found = cache.lists.find(key);
    if (found != cache.lists.end()) {
        return found->second.get();
    }
    auto list = std::make_unique<std::vector<SLayoutRecord>>();
    {
        CLayoutFileReader reader;
        if (SUCCEEDED(reader.Open(path.c_str()))) {
            reader.ConvertObjects(*list);
        }
    }
    // Counts failed opens too, since their empty list is stored as well.
    ++cache.conversions;
    // Taken before the move empties list; the vector stays at its address because the map holds it
    // through a unique_ptr.
    const std::vector<SLayoutRecord>* records = list.get();
    cache.lists.emplace(std::move(key), std::move(list));
    return records;
}

void ClearLayoutCache()
{
    SLayoutCache& cache = Cache();
    const std::lock_guard<std::mutex> hold(cache.lock);
    cache.lists.clear();
    // The packs were kept for the conversions only.
    ReleaseLayoutPackManager();
}

size_t GetLayoutCacheSize()
{
    SLayoutCache& cache = Cache();
    const std::lock_guard<std::mutex> hold(cache.lock);
    return cache.lists.size();
}

uint64_t GetLayoutConversionCount()
{
    return Cache().conversions.load();
}
