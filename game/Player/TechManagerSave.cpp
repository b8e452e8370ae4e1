/*
 * Writes a technology manager to a save archive and reads it back in two forms: the full record of
 * Save and Load, and a shorter campaign record that carries technologies into a new chapter. Both
 * forms share the tree lists and the tail, so each write function and its read function must keep
 * the same field order. Loading has two phases: the whole record is read into an SLoadedState, and
 * only if that succeeds is the manager cleared and filled through AdoptTreeLists. A damaged record
 * therefore leaves the manager unchanged. LoadCampaignState finally unlocks the carried
 * technologies again.
 */
#include "game/Player/TechManager.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Player/Player.h"
#include "game/Player/TechState.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

// The lists of a saved manager as read. The definitions hold one reference
// each until the manager takes them; whatever is left is released.
struct CTechManager::SLoadedState
{
    SLoadedState() = default;
    // A copy would release the same definition references a second time, so copying is ruled out.
    SLoadedState(const SLoadedState&) = delete;
    SLoadedState& operator=(const SLoadedState&) = delete;
    // Runs on each early return of a load too, so a failed read needs no cleanup of its own. After
    // a successful load, categories holds what the manager had before the swap, and techs holds
    // only nulls.
    ~SLoadedState()
    {
        ReleaseAllAndClear(categories);
        ReleaseAllAndClear(techs);
    }

    // Resolved categories only; a name without a definition leaves no gap here.
    std::vector<CTechCategory*> categories;
    std::vector<std::string> techNames;      // every stored name, resolved or not
    std::vector<CTechData*> techs;           // parallel to techNames; null when unresolved
    // In stored order and matched to technologies by name; an entry turns null once the manager
    // has taken it.
    std::vector<std::unique_ptr<STechState>> states;
    std::vector<std::string> queue;
    std::vector<int32_t> unlockedPerCategory;
    std::vector<float> knowledge;
    // Tells a record without a knowledge list from one whose list is empty: the first leaves
    // m_Knowledge alone, the second empties it.
    bool hasKnowledge = false;
    std::vector<float> weights;              // parallel to techNames
    std::vector<std::pair<std::string, float>> progress;
};

namespace
{
// The stored count, refused (archive error set) beyond the bytes left or
// beyond what any manager holds.
bool ReadBoundedCount(CSaveArchive* archive, size_t minElementBytes, const char* what, uint32_t& count)
{
    // minElementBytes is the least one entry can take up in the archive. Refusing a bad count here
    // keeps it from driving the resize or the loop of the caller.
    count = archive->ReadCount(minElementBytes);
    if (archive->HasError()) {
        return false;
    }
    if (count > CTechManager::MAX_SAVED_ENTRIES) {
        std::string reason = std::string("CTechManager::Load: too many ") + what;
        archive->SetError(reason.c_str());
        return false;
    }
    return true;
}

// Calls readOne once per entry, in stored order. The archive's error state is checked only after
// the loop, so when this returns false, out may hold meaningless values and must not be used.
template <class T, class ReadOne>
bool ReadValues(CSaveArchive* archive, const char* what, std::vector<T>& out, ReadOne readOne)
{
    uint32_t count = 0;
    if (!ReadBoundedCount(archive, 4, what, count)) {
        return false;
    }
    // A count of 0 is valid and gives an empty list.
    out.resize(count);
    for (T& value : out) {
        value = readOne();
    }
    return !archive->HasError();
}

bool ReadNames(CSaveArchive* archive, const char* what, std::vector<std::string>& out)
{
    uint32_t count = 0;
    if (!ReadBoundedCount(archive, 4, what, count)) {
        return false;
    }
    out.resize(count);
    for (std::string& name : out) {
        archive->ReadString(name);
    }
    return !archive->HasError();
}
} // namespace

// Each list is its count followed by its entries. Categories and technologies are stored by name
// alone, so loading has to look their definitions up again.
void CTechManager::WriteTreeLists(CSaveArchive* archive) const
{
    archive->WriteInt32(int32_t(m_Categories.size()));
    for (const CTechCategory* category : m_Categories) {
        archive->WriteCString(category->GetInternalName());
    }
    archive->WriteInt32(int32_t(m_Techs.size()));
    for (const CTechData* tech : m_Techs) {
        archive->WriteCString(tech->GetInternalName());
    }
    archive->WriteInt32(int32_t(m_TechStates.size()));
    for (const auto& state : m_TechStates) {
        state->Write(archive);
    }
}

int CTechManager::ReadTreeLists(CSaveArchive* archive, SLoadedState& loaded)
{
    std::vector<std::string> categoryNames;
    if (!ReadNames(archive, "tech categories", categoryNames) ||
        !ReadNames(archive, "technologies", loaded.techNames)) {
        return 0;
    }
    for (const std::string& name : categoryNames) {
        CTechCategory* category = FindTechCategory(name.c_str());   // the lookup's reference
        if (category != nullptr) {
            loaded.categories.push_back(category);
        }
    }
    // Nulls are pushed as well, so that index i means the same technology in techNames, techs and
    // weights; AdoptTreeLists relies on this.
    for (const std::string& name : loaded.techNames) {
        loaded.techs.push_back(FindTechData(name.c_str()));        // null when no definition has it
    }
    uint32_t stateCount = 0;
    // Name, Unlocked and a bonus count at least.
    if (!ReadBoundedCount(archive, 12, "tech states", stateCount)) {
        return 0;
    }
    for (uint32_t i = 0; i < stateCount; ++i) {
        auto state = std::make_unique<STechState>();
        // The first state that fails ends the load; those already read are freed with loaded.
        if (state->Read(archive) == 0) {
            return 0;
        }
        loaded.states.push_back(std::move(state));
    }
    return archive->HasError() ? 0 : 1;
}

void CTechManager::WriteTail(CSaveArchive* archive) const
{
    archive->WriteInt32(int32_t(m_UnlockedPerCategory.size()));
    for (int32_t value : m_UnlockedPerCategory) {
        archive->WriteInt32(value);
    }
    archive->WriteInt32(int32_t(m_Knowledge.size()));
    for (float value : m_Knowledge) {
        archive->WriteFloat(value);
    }
    archive->WriteInt32(int32_t(m_TechWeights.size()));
    for (float value : m_TechWeights) {
        archive->WriteFloat(value);
    }
    // Held from the count to the last entry, so that the number written matches the entries that
    // follow it even if another thread updates the progress.
    std::lock_guard<std::mutex> hold(m_ProgressLock);
    archive->WriteInt32(int32_t(m_ResearchProgress.size()));
    for (const auto& entry : m_ResearchProgress) {
        archive->WriteString(entry.first);
        archive->WriteFloat(entry.second);
    }
}

// Mirrors WriteTail. withKnowledge has to match the record: if it is wrong, the knowledge values
// and the weights are taken for each other and everything after them shifts.
int CTechManager::ReadTail(CSaveArchive* archive, SLoadedState& loaded, bool withKnowledge)
{
    if (!ReadValues(archive, "category unlock counts", loaded.unlockedPerCategory,
                    [archive] { return archive->ReadInt32(); })) {
        return 0;
    }
    if (withKnowledge) {
        loaded.hasKnowledge = true;
        if (!ReadValues(archive, "knowledge values", loaded.knowledge, [archive] { return archive->ReadFloat(); })) {
            return 0;
        }
    }
    if (!ReadValues(archive, "tech weights", loaded.weights, [archive] { return archive->ReadFloat(); })) {
        return 0;
    }
    uint32_t count = 0;
    // An entry is a name, at least 4 bytes as in ReadNames, and a 4-byte float.
    if (!ReadBoundedCount(archive, 8, "research progress entries", count)) {
        return 0;
    }
    loaded.progress.resize(count);
    for (auto& entry : loaded.progress) {
        archive->ReadString(entry.first);
        entry.second = archive->ReadFloat();
    }
    return archive->HasError() ? 0 : 1;
}

// Builds the technologies, their states, weights, hash index and category counts side by side. It
// appends and counts up, so both callers run Reset or ReleaseTree first. loaded is used up: its
// references and the matched states move into the manager.
void CTechManager::AdoptTreeLists(SLoadedState& loaded)
{
    // Whatever m_Categories held before ends up in loaded and is released by its destructor.
    m_Categories.swap(loaded.categories);
    m_TechWeights.clear();
    // A stored name no definition carries is dropped with its state and
    // weight, so that the three lists stay parallel by technology.
    for (size_t i = 0; i < loaded.techs.size(); ++i) {
        CTechData* tech = loaded.techs[i];
        if (tech == nullptr) {
            continue;
        }
        loaded.techs[i] = nullptr;   // the reference moves to m_Techs
        if (FindTechIndexByHash(tech->GetNameHash()) >= 0) {
            // Named twice in the record: one entry, as AddTech keeps it.
            tech->Release();
            continue;
        }
        // Set before the push_back, while the size is still the index the new entry will get.
        m_TechIndexByHash[tech->GetNameHash()] = int32_t(m_Techs.size());
        m_Techs.push_back(tech);
        const int32_t category = CountedCategoryIndex(tech);
        if (category >= 0) {
            ++m_TechsPerCategory[size_t(category)];
        }
        std::unique_ptr<STechState> state;
        // The match is by name without regard to case, not by position. States already taken are
        // null and skipped; a technology with no stored state gets a fresh one below.
        for (auto& candidate : loaded.states) {
            if (candidate && platform::EqualsNoCase(candidate->Name, tech->GetInternalName())) {
                state = std::move(candidate);
                break;
            }
        }
        if (!state) {
            state = std::make_unique<STechState>();
            state->Name = tech->GetInternalName();
        }
        m_TechStates.push_back(std::move(state));
        // i counts stored names, not adopted ones. With A, X and B stored with weights 1, 2 and 3
        // and X unresolved, B lands at index 1 of m_Techs but still takes weights[2], which is 3.
        // If the record has fewer weights than names, the rarity serves as the weight.
        m_TechWeights.push_back(i < loaded.weights.size() ? loaded.weights[i] : float(uint32_t(tech->GetRarity())));
    }
    m_UnlockedPerCategory = loaded.unlockedPerCategory;
    if (loaded.hasKnowledge) {
        m_Knowledge = loaded.knowledge;
    }
}

// Returns 1 on success and 0 for a null archive or an archive error. The order of the writes is
// the record format that Load expects.
int CTechManager::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_LastUnlockedTech);
    archive->WriteInt32(m_ReservedIndex);
    archive->WriteInt32(m_UnlockedCount);
    archive->WriteInt32(m_ReservedCount);
    archive->WriteFloat(m_ResearchOverflow);
    WriteTreeLists(archive);
    archive->WriteInt32(int32_t(m_ResearchQueue.size()));
    for (const std::string& name : m_ResearchQueue) {
        archive->WriteString(name);
    }
    WriteTail(archive);
    return archive->HasError() ? 0 : 1;
}

int CTechManager::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    std::string last;
    archive->ReadString(last);
    const int32_t reservedIndex = archive->ReadInt32();
    const int32_t unlockedCount = archive->ReadInt32();
    const int32_t reservedCount = archive->ReadInt32();
    // Older records lack this float; reading it anyway would consume bytes of the tree lists that
    // follow.
    const float overflow = version >= VERSION_RESEARCH_OVERFLOW ? archive->ReadFloat() : 0.0f;
    SLoadedState loaded;
    // The operands stand in record order, and the first failure stops the reading.
    if (archive->HasError() || ReadTreeLists(archive, loaded) == 0 ||
        !ReadNames(archive, "research queue entries", loaded.queue) ||
        ReadTail(archive, loaded, version >= VERSION_KNOWLEDGE) == 0) {
        // The archive logged the "ERROR: " line; the manager is left as it was.
        archive->SetError("CTechManager::Load: damaged technology record");
        return 0;
    }
    // Nothing below reads the archive, so the old contents can be dropped from here on.
    Reset();
    m_LastUnlockedTech = last;
    m_ReservedIndex = reservedIndex;
    m_UnlockedCount = unlockedCount;
    m_ReservedCount = reservedCount;
    m_ResearchOverflow = overflow;
    AdoptTreeLists(loaded);
    // Behind any entries already held, as a load never drops a queued choice.
    m_ResearchQueue.insert(m_ResearchQueue.end(), loaded.queue.begin(), loaded.queue.end());
    std::lock_guard<std::mutex> hold(m_ProgressLock);
    for (const auto& entry : loaded.progress) {
        // A stored value replaces one already held under the same name, unlike in
        // LoadCampaignState.
        m_ResearchProgress[entry.first] = entry.second;
    }
    return 1;
}

// Leaves out the last unlocked technology, the reserved values, the overflow and the queue, which
// LoadCampaignState in turn does not touch.
int CTechManager::SaveCampaignState(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_UnlockedCount);
    WriteTreeLists(archive);
    WriteTail(archive);
    return archive->HasError() ? 0 : 1;
}

int CTechManager::LoadCampaignState(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t unlockedCount = archive->ReadInt32();
    SLoadedState loaded;
    // Knowledge is read without a version test, because SaveCampaignState always writes it through
    // WriteTail.
    if (archive->HasError() || ReadTreeLists(archive, loaded) == 0 || ReadTail(archive, loaded, true) == 0) {
        archive->SetError("CTechManager::LoadCampaignState: damaged technology record");
        return 0;
    }
    // Checked before ReleaseTree, so that a refusal leaves the manager untouched, and before
    // AdoptTreeLists, which moves states out of this list and leaves nulls.
    for (const auto& state : loaded.states) {
        // Each stored unlock is relearned one by one: a hostile count would
        // never end.
        if (state->TimesUnlocked < 0 || uint32_t(state->TimesUnlocked) > MAX_SAVED_ENTRIES) {
            archive->SetError("CTechManager::LoadCampaignState: unlock count out of range");
            return 0;
        }
    }
    // Progress, queue, last unlock, overflow and the reserved values stay.
    ReleaseTree();
    m_TechWeights.clear();
    m_UnlockedCount = unlockedCount;
    AdoptTreeLists(loaded);
    {
        std::lock_guard<std::mutex> hold(m_ProgressLock);
        for (const auto& entry : loaded.progress) {
            // emplace keeps a value already held: with 0.5 in the manager and 0.2 in the record,
            // 0.5 stays.
            m_ResearchProgress.emplace(entry.first, entry.second);
        }
    }
    // The carried technologies act on the new chapter's player again; each
    // unlock counts once more.
    std::vector<std::pair<std::string, int32_t>> relearn;
    // Names and counts are gathered here and unlocked in a second loop, so that no unlock runs
    // while m_TechStates is being walked.
    for (const auto& state : m_TechStates) {
        int32_t times = 0;
        // A technology the faction knows from the start ("KnownStartingTech")
        // was learned with the new chapter's player already: only what its
        // stored count adds is learned again.
        const bool startingTech = m_Player != nullptr && m_Player->HasKnownStartingTech(state->Name.c_str()) != 0;
        if (state->Unlocked != 0 && !startingTech) {
            // An unlocked state is relearned at least once: a stored count of 0 gives 1, a stored
            // 3 gives 3.
            times = std::max(state->TimesUnlocked, 1);
        } else if (state->TimesUnlocked == 0) {
            continue;
        } else {
            times = state->TimesUnlocked;
        }
        // Zeroed so that the repeated unlocks are counted from the start and not on top of the
        // stored number.
        state->TimesUnlocked = 0;
        relearn.emplace_back(state->Name, times);
    }
    for (const auto& entry : relearn) {
        for (int32_t i = 0; i < entry.second; ++i) {
            // With a player set, the unlock goes through the player; without one, the manager
            // unlocks the technology directly.
            if (m_Player != nullptr) {
                m_Player->OnTechnologyUnlocked(entry.first.c_str(), 0);
            } else {
                UnlockTech(entry.first.c_str());
            }
        }
    }
    return 1;
}
