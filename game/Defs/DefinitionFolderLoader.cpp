#include "game/Defs/DefinitionFolderLoader.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Core/LoadingThreadPool.h"
#include "engine/Core/FileFinder.h"
#include "engine/Core/Thread.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DefinitionFileOrder.h"

#include <algorithm>
#include <string_view>

namespace
{
std::string JoinFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty()) {
        return name + "/";
    }
    const char last = folder.back();
    return (last == '/' || last == '\\') ? folder + name + "/" : folder + "/" + name + "/";
}

// A short hash of the name of the file's first definition (its second
// element, the first inside the root), 0 when it has none: a file mostly
// holds definitions of the kind it begins with. Only a hint for the order
// files are parsed in.
uint32_t FirstDefinitionKind(std::string_view text)
{
    int opened = 0;
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos && ++at < text.size()) {
        const char first = text[at];
        if (first == '?' || first == '!' || first == '/' || ++opened < 2) {
            continue;
        }
        uint32_t hash = 2166136261u;
        while (at < text.size() && text[at] != '>' && text[at] != '/' && text[at] > ' ') {
            hash = (hash ^ uint8_t(text[at++])) * 16777619u;
        }
        return hash != 0 ? hash : 1;
    }
    return 0;
}
} // namespace

CDefinitionFolderLoader::CDefinitionFolderLoader() = default;

CDefinitionFolderLoader::~CDefinitionFolderLoader() = default;

void CDefinitionFolderLoader::AddGroup(const std::vector<SDefinitionFolder>& folders)
{
    auto group = std::make_unique<SGroup>();
    group->folders = folders;
    m_Groups.push_back(std::move(group));
}

uint32_t CDefinitionFolderLoader::LoadAll(bool useThreads)
{
    for (const std::unique_ptr<SGroup>& group : m_Groups) {
        group->loader = this;
        group->files.clear();
        group->failed.clear();
        group->state.clear();
        group->chains.clear();
        group->bytes.clear();
        group->lengths.clear();
        group->kinds.clear();
        group->waitingFree.clear();
        group->waitingBytes = 0;
        group->nextToLook = 0;
        group->firstWaiting.fill(0);
        group->unparsed = 0;
        group->claimed = false;
        group->listed = false;
        group->filesRead = 0;
    }
    m_Stopping = false;
    m_ParsingKinds.clear();
    if (!useThreads) {
        for (const std::unique_ptr<SGroup>& group : m_Groups) {
            ClaimAndList(*group);
            ReadGroupInOrder(*group);
        }
        return CountFailures();
    }
    if (m_Groups.empty()) {
        return 0;
    }
    // The calling thread reads the first group itself: it would only wait.
    // A group whose task no loading thread has begun yet is listed by the
    // first thread that runs out of files, so no thread waits on a list
    // nobody makes.
    CLoadingTaskBatch tasks;
    for (size_t i = 1; i < m_Groups.size(); ++i) {
        SGroup* group = m_Groups[i].get();
        tasks.Start([this, group]() {
            ClaimAndList(*group);
            ReadSharedFiles(*group);
        });
    }
    ClaimAndList(*m_Groups.front());
    ReadSharedFiles(*m_Groups.front());
    tasks.Wait();
    return CountFailures();
}

uint32_t CDefinitionFolderLoader::CountFailures() const
{
    uint32_t failures = 0;
    for (const std::unique_ptr<SGroup>& group : m_Groups) {
        for (uint8_t failed : group->failed) {
            failures += failed;
        }
    }
    return failures;
}

uint32_t CDefinitionFolderLoader::GetFilesRead() const
{
    uint32_t files = 0;
    for (const std::unique_ptr<SGroup>& group : m_Groups) {
        files += group->filesRead;
    }
    return files;
}

std::vector<std::string> CDefinitionFolderLoader::GetFailedFiles() const
{
    std::vector<std::string> files;
    for (const std::unique_ptr<SGroup>& group : m_Groups) {
        for (size_t i = 0; i < group->failed.size(); ++i) {
            if (group->failed[i] != 0) {
                files.push_back(group->files[i]);
            }
        }
    }
    return files;
}

void CDefinitionFolderLoader::ClaimAndList(SGroup& group)
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (group.claimed) {
            return;
        }
        group.claimed = true;
    }
    ListGroup(group);
}

void CDefinitionFolderLoader::ListGroup(SGroup& group)
{
    CFileFinder finder;
    for (const SDefinitionFolder& folder : group.folders) {
        finder.FindFilesInDirectory(folder.path.c_str(), "*.xml", false, 0, folder.recurse);
    }
    std::vector<std::string> files;
    for (const auto& entry : finder.GetRange(CFileFinder::CATEGORY_ALL)) {
        files.push_back(entry.second.path);
    }
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        group.files.swap(files);
        const size_t count = group.files.size();
        group.failed.assign(count, 0);
        group.state.assign(count, FILE_NOT_LOOKED);
        group.chains.assign(count, UNKNOWN_CHAINS);
        group.bytes.resize(count);
        group.lengths.assign(count, 0);
        group.kinds.assign(count, 0);
        group.unparsed = count;
        group.listed = true;
    }
    // A thread with no file left may be waiting for this list.
    m_FileDone.notify_all();
}

void CDefinitionFolderLoader::ReadGroupInOrder(SGroup& group)
{
    // Alone, the list is read in its order, so nothing needs looking at.
    for (size_t i = 0; i < group.files.size(); ++i) {
        STake take;
        take.group = &group;
        take.index = i;
        ParseTakenFile(take);
    }
}

void CDefinitionFolderLoader::ReadSharedFiles(SGroup& own)
{
    // A loading thread that is asked to stop ends the load on every thread.
    CThread* const thread = GetCurrentLoadingThread();
    STake take;
    while (TakeFile(own, take)) {
        if (thread != nullptr && thread->isStopEventSignaled(0) != 0) {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Stopping = true;
            m_FileDone.notify_all();
            return;
        }
        if (take.look) {
            LookAtTakenFile(take);
        } else {
            ParseTakenFile(take);
        }
    }
}

void CDefinitionFolderLoader::LookAtTakenFile(STake& take)
{
    // The path stays put: a listed group's files do not change until every
    // thread has finished. Read once, both to be looked at and to be parsed;
    // a file that cannot be read fails its parse all the same.
    SGroup& group = *take.group;
    std::unique_ptr<char[]> bytes;
    size_t length = 0;
    const bool read = SUCCEEDED(ReadWholeFile(group.files[take.index].c_str(), bytes, length));
    const uint32_t chains = read ? DefinitionTextOrderChains(std::string_view(bytes.get(), length)) : 0;
    const uint32_t kind = read ? FirstDefinitionKind(std::string_view(bytes.get(), length)) : 0;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        group.chains[take.index] = chains;
        group.kinds[take.index] = kind;
        group.state[take.index] = FILE_WAITING;
        group.bytes[take.index] = read ? std::move(bytes) : nullptr;
        group.lengths[take.index] = read ? length : 0;
        group.waitingBytes += group.lengths[take.index];
        if (chains == 0) {
            group.waitingFree.push_back(take.index);
        }
        AdvanceFirstWaiting(group);
    }
    // A file to parse, or one that no longer holds up the files after it
    // that keep their order.
    m_FileDone.notify_all();
}

void CDefinitionFolderLoader::ParseTakenFile(STake& take)
{
    const std::string& path = take.group->files[take.index];
    const HRESULT hr = take.bytes != nullptr
                           ? GenericLoadXMLFileBytes(std::move(take.bytes), take.length, path.c_str(), nullptr,
                                                     nullptr, 0)
                           : GenericLoadXMLFile(path.c_str(), nullptr, nullptr, 0);
    if (FAILED(hr) && hr == E_INVALIDARG) {
        // The reader logs every failure but a file that is gone.
        DebugMessage("LoadXMLData Error loading file %s", path.c_str());
    }
    MarkDone(take, FAILED(hr));
}

bool CDefinitionFolderLoader::TakeFile(SGroup& own, STake& take)
{
    std::unique_lock<std::mutex> hold(m_Lock);
    for (;;) {
        if (m_Stopping) {
            return false;
        }
        // The files that keep their order are parsed one after another: the
        // next of them goes first, its own list's before another's.
        if (TakeNextInOrder(own, take)) {
            return true;
        }
        for (const std::unique_ptr<SGroup>& group : m_Groups) {
            if (TakeNextInOrder(*group, take)) {
                return true;
            }
        }
        if (TakeWork(own, take)) {
            return true;
        }
        // From the list with most files left: its files are mostly of other
        // kinds than the ones this thread's list is read in, whose lists
        // each have a lock.
        std::vector<SGroup*> byFilesLeft;
        bool allListed = true;
        for (const std::unique_ptr<SGroup>& group : m_Groups) {
            allListed = allListed && group->listed;
            if (group->listed && group->unparsed > 0) {
                byFilesLeft.push_back(group.get());
            }
        }
        std::stable_sort(byFilesLeft.begin(), byFilesLeft.end(),
                         [](const SGroup* a, const SGroup* b) { return a->unparsed > b->unparsed; });
        for (SGroup* group : byFilesLeft) {
            if (TakeWork(*group, take)) {
                return true;
            }
        }
        // A group still being listed may hold most of the work (a small set
        // can lie in one folder): a thread that ended here would leave it
        // all to the thread listing it. One nobody lists yet is listed here.
        // Files left that keep their order wait behind one another thread
        // holds, which wakes this one when done.
        if (allListed && byFilesLeft.empty()) {
            return false;
        }
        if (!allListed) {
            SGroup* unclaimed = nullptr;
            for (const std::unique_ptr<SGroup>& group : m_Groups) {
                if (!group->claimed) {
                    unclaimed = group.get();
                    break;
                }
            }
            if (unclaimed != nullptr) {
                unclaimed->claimed = true;
                hold.unlock();
                ListGroup(*unclaimed);
                hold.lock();
                continue;
            }
        }
        m_FileDone.wait(hold);
    }
}

bool CDefinitionFolderLoader::TakeNextInOrder(SGroup& group, STake& take)
{
    if (!group.listed) {
        return false;
    }
    for (const size_t first : group.firstWaiting) {
        if (first < group.files.size() && group.state[first] == FILE_WAITING && IsFirstOnItsChains(group, first)) {
            TakeToParse(group, first, take);
            return true;
        }
    }
    return false;
}

bool CDefinitionFolderLoader::IsFirstOnItsChains(const SGroup& group, size_t index)
{
    const uint32_t chains = group.chains[index];
    if (chains == 0 || chains == UNKNOWN_CHAINS) {
        return false;
    }
    for (size_t chain = 0; chain < group.firstWaiting.size(); ++chain) {
        if ((chains & (1u << chain)) != 0 && group.firstWaiting[chain] != index) {
            return false;
        }
    }
    return true;
}

bool CDefinitionFolderLoader::TakeWork(SGroup& group, STake& take)
{
    if (!group.listed) {
        return false;
    }
    const bool moreToLook = group.nextToLook < group.files.size();
    if (moreToLook && (group.waitingBytes < LOOK_AHEAD_BYTES || group.waitingFree.empty())) {
        group.state[group.nextToLook] = FILE_LOOKING;
        take.group = &group;
        take.index = group.nextToLook++;
        take.look = true;
        return true;
    }
    if (group.waitingFree.empty()) {
        return false;
    }
    // The largest first: parsed last, it would be the one file still being
    // parsed after the rest of the load is done. Of equal ones, the earliest.
    // A file of a kind another thread parses goes after the others: the two
    // would make definitions of one list, under its lock, at once.
    size_t largest = 0;
    bool largestShared = IsKindBeingParsed(group.kinds[group.waitingFree[0]]);
    for (size_t at = 1; at < group.waitingFree.size(); ++at) {
        const size_t index = group.waitingFree[at];
        const size_t best = group.waitingFree[largest];
        const bool shared = IsKindBeingParsed(group.kinds[index]);
        if (shared != largestShared) {
            if (!shared) {
                largest = at;
                largestShared = false;
            }
            continue;
        }
        if (group.lengths[index] > group.lengths[best] ||
            (group.lengths[index] == group.lengths[best] && index < best)) {
            largest = at;
        }
    }
    const size_t index = group.waitingFree[largest];
    group.waitingFree[largest] = group.waitingFree.back();
    group.waitingFree.pop_back();
    TakeToParse(group, index, take);
    return true;
}

bool CDefinitionFolderLoader::IsKindBeingParsed(uint32_t kind) const
{
    return kind != 0 && std::find(m_ParsingKinds.begin(), m_ParsingKinds.end(), kind) != m_ParsingKinds.end();
}

void CDefinitionFolderLoader::TakeToParse(SGroup& group, size_t index, STake& take)
{
    group.state[index] = FILE_PARSING;
    m_ParsingKinds.push_back(group.kinds[index]);
    group.waitingBytes -= group.lengths[index];
    --group.unparsed;
    take.group = &group;
    take.index = index;
    take.look = false;
    take.bytes = std::move(group.bytes[index]);
    take.length = group.lengths[index];
}

bool CDefinitionFolderLoader::AdvanceFirstWaiting(SGroup& group)
{
    bool moved = false;
    for (size_t chain = 0; chain < group.firstWaiting.size(); ++chain) {
        size_t& first = group.firstWaiting[chain];
        while (first < group.files.size() &&
               (group.state[first] == FILE_DONE || (group.chains[first] & (1u << chain)) == 0)) {
            ++first;
            moved = true;
        }
    }
    return moved;
}

void CDefinitionFolderLoader::MarkDone(const STake& take, bool failed)
{
    bool moved = false;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        SGroup& group = *take.group;
        if (failed) {
            group.failed[take.index] = 1;
        } else {
            ++group.filesRead;
        }
        group.state[take.index] = FILE_DONE;
        const auto parsing = std::find(m_ParsingKinds.begin(), m_ParsingKinds.end(), group.kinds[take.index]);
        if (parsing != m_ParsingKinds.end()) {
            *parsing = m_ParsingKinds.back();
            m_ParsingKinds.pop_back();
        }
        moved = AdvanceFirstWaiting(group);
    }
    // Only a new first waiting file can free a thread that waits.
    if (moved) {
        m_FileDone.notify_all();
    }
}

std::vector<std::vector<SDefinitionFolder>> GetImageDefinitionFolders(const std::string& installFolder,
                                                                    const std::string& language)
{
    const std::string data = JoinFolder(installFolder, "Data");
    const std::string loc = JoinFolder(data, language);
    const std::string tiles = JoinFolder(loc, "Core Tiles");
    return {
        {{loc + "Core Stamps/"}, {data + "CutScenes/"}, {loc + "Core Improvements/"},
         {loc + "Core Improvements/Only-SP/"}, {loc + "Effects/"}},
        {{data + "Animations/"}, {data}, {loc + "Core Quests/"}},
        {{loc}, {loc + "Only-SP/"}},
        {{tiles}, {tiles + "Rivers/"}, {tiles + "Props/"}, {tiles + "Walls/"}, {tiles + "GoodieHuts/"},
         {tiles + "Resources/"}},
        {{tiles + "Improvements/"}, {loc + "Core World/"}, {tiles + "TacticalTiles/"}},
    };
}
