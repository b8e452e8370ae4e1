#include "engine/EffectSequencerRegistry.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "engine/EffectSequencerBlueprint.h"
#include "platform/os/AsciiText.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace
{
// Keyed by name hash; names that share a hash sit side by side.
using SequencerMap = std::multimap<int32_t, CEffectSequencerBlueprint*>;

// The least bytes a sequencer takes in a stream; the reads that follow
// check every further count themselves.
constexpr size_t SEQUENCER_STREAM_BYTES = 4;

struct SEffectSequencerRegistry
{
    std::mutex lock;
    SequencerMap sequencers;   // one reference each
    SequencerMap setAside;     // an open replacement's former contents, one reference each
    bool replacing = false;
};

// Made once and never destroyed: sequencers may be released by other
// objects' destructors at exit, after a static registry would be gone.
SEffectSequencerRegistry& GetRegistry()
{
    static SEffectSequencerRegistry* registry = new SEffectSequencerRegistry();
    return *registry;
}

// The entry of that name, or the end. Under the lock.
SequencerMap::iterator FindEntry(SequencerMap& map, const char* name)
{
    const auto range = map.equal_range(int32_t(HashName(name)));
    for (auto entry = range.first; entry != range.second; ++entry) {
        if (platform::EqualsNoCase(entry->second->GetName(), name)) {
            return entry;
        }
    }
    return map.end();
}

// Releases outside the lock: a last release runs the sequencer's destructor,
// which releases its blueprints.
void ReleaseAll(SequencerMap& map)
{
    for (const auto& entry : map) {
        entry.second->Release();
    }
    map.clear();
}

void ReleaseAll(std::vector<CEffectSequencerBlueprint*>& sequencers)
{
    for (CEffectSequencerBlueprint* sequencer : sequencers) {
        sequencer->Release();
    }
    sequencers.clear();
}

// A new empty sequencer of that name registered, with a reference for the
// registry and one for the caller. Under the lock.
CEffectSequencerBlueprint* RegisterNewSequencer(SEffectSequencerRegistry& registry, const char* name)
{
    CEffectSequencerBlueprint* created = new CEffectSequencerBlueprint();
    created->SetTagName(CEffectSequencerBlueprint::TAG);
    created->SetTypeID(CEffectSequencerBlueprint::TYPE_ID);
    created->SetInternalName(name, 0);
    created->SetName(name);
    created->AddRef();   // the registry's
    created->AddRef();   // the caller's
    registry.sequencers.emplace(created->GetSequenceNameHash(), created);
    return created;
}
} // namespace

CEffectSequencerBlueprint* FindEffectSequencer(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    SEffectSequencerRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    const auto entry = FindEntry(registry.sequencers, name);
    if (entry == registry.sequencers.end()) {
        return nullptr;
    }
    entry->second->AddRef();
    return entry->second;
}

bool EffectSequencerExists(const char* name)
{
    if (name == nullptr) {
        return false;
    }
    SEffectSequencerRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return FindEntry(registry.sequencers, name) != registry.sequencers.end();
}

void RegisterEffectSequencer(CEffectSequencerBlueprint* sequencer)
{
    if (sequencer == nullptr) {
        return;
    }
    // Taken before the old entry goes: registering the sequencer already
    // registered must not free it on the way.
    sequencer->AddRef();
    CEffectSequencerBlueprint* replaced = nullptr;
    SEffectSequencerRegistry& registry = GetRegistry();
    {
        std::lock_guard<std::mutex> hold(registry.lock);
        const auto entry = FindEntry(registry.sequencers, sequencer->GetName().c_str());
        if (entry != registry.sequencers.end()) {
            replaced = entry->second;
            registry.sequencers.erase(entry);
        }
        registry.sequencers.emplace(sequencer->GetSequenceNameHash(), sequencer);
    }
    if (replaced != nullptr) {
        replaced->Release();
    }
}

int UnregisterEffectSequencer(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    CEffectSequencerBlueprint* removed = nullptr;
    SEffectSequencerRegistry& registry = GetRegistry();
    {
        std::lock_guard<std::mutex> hold(registry.lock);
        const auto entry = FindEntry(registry.sequencers, name);
        if (entry == registry.sequencers.end()) {
            return 0;
        }
        removed = entry->second;
        registry.sequencers.erase(entry);
    }
    removed->Release();
    return 1;
}

CEffectSequencerBlueprint* GetOrCreateEffectSequencer(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    CEffectSequencerBlueprint* sequencer = nullptr;
    SEffectSequencerRegistry& registry = GetRegistry();
    {
        // Found or made in one step: two loading threads reading the same
        // name never register two sequencers for it.
        std::lock_guard<std::mutex> hold(registry.lock);
        const auto entry = FindEntry(registry.sequencers, name);
        if (entry == registry.sequencers.end()) {
            return RegisterNewSequencer(registry, name);
        }
        sequencer = entry->second;
        sequencer->AddRef();
    }
    // Reloading refills the same object, so references held elsewhere stay
    // valid.
    sequencer->Clear();
    return sequencer;
}

CEffectSequencerBlueprint* FindOrCreateEffectSequencer(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    SEffectSequencerRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    const auto entry = FindEntry(registry.sequencers, name);
    if (entry != registry.sequencers.end()) {
        entry->second->AddRef();
        return entry->second;
    }
    return RegisterNewSequencer(registry, name);
}

CEffectSequencerBlueprint* CloneEffectSequencer(const char* sourceName, const char* newName, int renameChildren)
{
    if (sourceName == nullptr || newName == nullptr || newName[0] == '\0' || EffectSequencerExists(newName)) {
        return nullptr;
    }
    CEffectSequencerBlueprint* source = FindEffectSequencer(sourceName);
    if (source == nullptr) {
        return nullptr;
    }
    CEffectSequencerBlueprint* clone = new CEffectSequencerBlueprint();
    clone->AddRef();
    clone->SetTagName(CEffectSequencerBlueprint::TAG);
    clone->SetTypeID(CEffectSequencerBlueprint::TYPE_ID);
    // Every field of the template, depth bias and point lights too: a new
    // effect made from it draws as the template does.
    clone->CopyAllFrom(source);
    source->Release();
    clone->SetName(newName);
    clone->SetInternalName(newName, 1);
    clone->SetDisplayName(newName);
    if (renameChildren != 0) {
        clone->RenameChildren();
    }
    SEffectSequencerRegistry& registry = GetRegistry();
    {
        std::lock_guard<std::mutex> hold(registry.lock);
        // Checked again under the lock: another thread may have taken the
        // name since the first check.
        if (FindEntry(registry.sequencers, newName) != registry.sequencers.end()) {
            clone->Release();
            return nullptr;
        }
        clone->AddRef();   // the caller's; the creation reference becomes the registry's
        registry.sequencers.emplace(clone->GetSequenceNameHash(), clone);
    }
    return clone;
}

void ListEffectSequencerNames(std::vector<std::string>& names)
{
    SEffectSequencerRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    for (const auto& entry : registry.sequencers) {
        names.push_back(entry.second->GetName());
    }
}

void ListEffectSequencerNamesSorted(std::list<std::string>& names)
{
    std::vector<std::string> found;
    ListEffectSequencerNames(found);
    names.insert(names.end(), found.begin(), found.end());
    names.sort();
}

void CollectEffectSequencers(std::vector<CEffectSequencerBlueprint*>& sequencers)
{
    SEffectSequencerRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    for (const auto& entry : registry.sequencers) {
        entry.second->AddRef();
        sequencers.push_back(entry.second);
    }
}

size_t GetEffectSequencerCount()
{
    SEffectSequencerRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return registry.sequencers.size();
}

SEffectClassCounts CountEffectClasses()
{
    std::vector<CEffectSequencerBlueprint*> sequencers;
    CollectEffectSequencers(sequencers);
    SEffectClassCounts counts;
    counts.sequencers = sequencers.size();
    for (const CEffectSequencerBlueprint* sequencer : sequencers) {
        counts.emitters += sequencer->GetEmitterCount();
        counts.beams += sequencer->GetBeamCount();
    }
    ReleaseAll(sequencers);
    return counts;
}

int SaveAllEffectSequencers(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::vector<CEffectSequencerBlueprint*> sequencers;
    CollectEffectSequencers(sequencers);
    archive->WriteUInt32(uint32_t(sequencers.size()));
    int result = 1;
    for (CEffectSequencerBlueprint* sequencer : sequencers) {
        if (sequencer->Save(archive) == 0) {
            result = 0;
        }
    }
    ReleaseAll(sequencers);
    return result;
}

int LoadAllEffectSequencers(CSaveArchive* archive)
{
    if (archive == nullptr) {
        EchoDebugMessage("ERROR: LoadAllEffectSequencers: no stream to read");
        return 0;
    }
    const uint32_t count = archive->ReadCount(SEQUENCER_STREAM_BYTES);
    // Read whole before any is registered: a broken block registers nothing.
    std::vector<CEffectSequencerBlueprint*> read;
    read.reserve(count);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CEffectSequencerBlueprint* sequencer = new CEffectSequencerBlueprint();
        sequencer->AddRef();
        read.push_back(sequencer);
        sequencer->Load(archive);
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: LoadAllEffectSequencers: the effect sequencers of '%s' could not be read "
                         "(%zu of %lu begun); none registered",
                         archive->GetPath().c_str(), read.size(), static_cast<unsigned long>(count));
        ReleaseAll(read);
        return 0;
    }
    for (CEffectSequencerBlueprint* sequencer : read) {
        RegisterEffectSequencer(sequencer);
    }
    ReleaseAll(read);
    return 1;
}

void ClearEffectSequencers()
{
    SequencerMap released;
    SEffectSequencerRegistry& registry = GetRegistry();
    {
        std::lock_guard<std::mutex> hold(registry.lock);
        released.swap(registry.sequencers);
    }
    ReleaseAll(released);
}

void BeginReplaceEffectSequencers()
{
    SequencerMap committed;
    SEffectSequencerRegistry& registry = GetRegistry();
    {
        std::lock_guard<std::mutex> hold(registry.lock);
        if (registry.replacing) {
            committed.swap(registry.setAside);
        }
        registry.setAside.swap(registry.sequencers);
        registry.replacing = true;
    }
    ReleaseAll(committed);
}

void CommitReplaceEffectSequencers()
{
    SequencerMap committed;
    SEffectSequencerRegistry& registry = GetRegistry();
    {
        std::lock_guard<std::mutex> hold(registry.lock);
        committed.swap(registry.setAside);
        registry.replacing = false;
    }
    ReleaseAll(committed);
}

void RollbackReplaceEffectSequencers()
{
    SequencerMap loaded;
    SEffectSequencerRegistry& registry = GetRegistry();
    {
        std::lock_guard<std::mutex> hold(registry.lock);
        if (!registry.replacing) {
            return;
        }
        loaded.swap(registry.sequencers);
        registry.sequencers.swap(registry.setAside);
        registry.replacing = false;
    }
    ReleaseAll(loaded);
}
