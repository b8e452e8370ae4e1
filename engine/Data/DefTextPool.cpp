#include "engine/Data/DefTextPool.h"

#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace
{
struct SDefTextPoolHash
{
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct SDefTextPoolShard
{
    std::mutex lock;
    // Elements of an unordered set keep their address when it rehashes.
    std::unordered_set<std::string, SDefTextPoolHash, std::equal_to<>> texts;
};

// Split by the text's hash: every file a loading thread reads is a text it
// has not seen, and one lock for all of them made the threads queue.
constexpr size_t DEF_TEXT_POOL_SHARDS = 16;

struct SDefTextPool
{
    SDefTextPoolShard shards[DEF_TEXT_POOL_SHARDS];
};

// Made once and never destroyed: definitions freed by other objects'
// destructors at exit may still point into it.
SDefTextPool& GetDefTextPool()
{
    static SDefTextPool* pool = new SDefTextPool();
    return *pool;
}

const std::string& GetEmptyDefText()
{
    static const std::string* empty = new std::string();
    return *empty;
}
} // namespace

const std::string& PoolDefText(std::string_view text)
{
    if (text.empty()) {
        return GetEmptyDefText();
    }
    // A definition and its children come from one file: the text asked for
    // last is compared before any hashing, which cost more than the compare
    // for paths of some length.
    thread_local const std::string* last = nullptr;
    if (last != nullptr && std::string_view(*last) == text) {
        return *last;
    }
    // The keys view the pooled texts themselves, which outlive every cache.
    thread_local std::unordered_map<std::string_view, const std::string*> cache;
    const auto cached = cache.find(text);
    if (cached != cache.end()) {
        last = cached->second;
        return *last;
    }
    const size_t hash = SDefTextPoolHash{}(text);
    SDefTextPoolShard& shard = GetDefTextPool().shards[hash % DEF_TEXT_POOL_SHARDS];
    const std::string* pooled = nullptr;
    {
        std::lock_guard<std::mutex> hold(shard.lock);
        auto found = shard.texts.find(text);
        if (found == shard.texts.end()) {
            found = shard.texts.emplace(text).first;
        }
        pooled = &*found;
    }
    cache.emplace(*pooled, pooled);
    last = pooled;
    return *pooled;
}
