#include "game/Defs/DefinitionFolderLoader.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFinder.h"
#include "engine/Core/Thread.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DefinitionFileOrder.h"

#include <algorithm>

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
        group->done.clear();
        group->taken.clear();
        group->order.clear();
        group->front = 0;
        group->stealEnd = 0;
        group->firstNotDone = 0;
        group->untaken = 0;
        group->listed = false;
        group->filesRead = 0;
    }
    m_Stopping = false;
    std::vector<std::unique_ptr<CThread>> threads;
    std::vector<SGroup*> readHere;
    for (const std::unique_ptr<SGroup>& group : m_Groups) {
        if (!useThreads) {
            ListGroup(*group);
            ReadFiles(*group, false);
            continue;
        }
        auto thread =
            std::make_unique<CThread>(&CDefinitionFolderLoader::GroupThreadProc, group.get(), 0, 0, 0);
        if (thread->IsValid() == 0) {
            EchoDebugMessage("WARNING: CDefinitionFolderLoader: no loading thread, reading the group here");
            readHere.push_back(group.get());
            continue;
        }
        group->thread = thread.get();
        threads.push_back(std::move(thread));
    }
    // Every group left to this thread is listed before it reads any: the
    // loading threads wait for every list before they end, so a group listed
    // only after another was read here would hold them up for its length.
    for (SGroup* group : readHere) {
        ListGroup(*group);
    }
    for (SGroup* group : readHere) {
        ReadFiles(*group, true);
    }
    for (const std::unique_ptr<CThread>& thread : threads) {
        thread->Wait();
    }
    uint32_t failures = 0;
    for (const std::unique_ptr<SGroup>& group : m_Groups) {
        group->thread = nullptr;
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

uint32_t CDefinitionFolderLoader::GroupThreadProc(void* argument)
{
    SGroup& group = *static_cast<SGroup*>(argument);
    group.loader->ListGroup(group);
    group.loader->ReadFiles(group, true);
    return 0;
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
        group.done.assign(count, 0);
        group.taken.assign(count, 0);
        group.order.assign(count, EFileOrder::UNKNOWN);
        group.stealEnd = count;
        group.untaken = count;
        group.listed = true;
    }
    // A thread with no file left may be waiting for this list.
    m_FileDone.notify_all();
}

void CDefinitionFolderLoader::ReadFiles(SGroup& group, bool shareWork)
{
    STake take;
    while (TakeFile(group, shareWork, take)) {
        // The thread pointer is published after the thread starts; until then
        // no stop can have been asked for.
        CThread* thread = group.thread.load();
        if (thread != nullptr && thread->isStopEventSignaled(0) != 0) {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Stopping = true;
            m_FileDone.notify_all();
            return;
        }
        // The path stays put: a listed group's files do not change until
        // every thread has finished.
        const std::string& path = take.group->files[take.index];
        if (!take.ready && !ConfirmTake(take, DefinitionFileKeepsListOrder(path.c_str()))) {
            continue;
        }
        const HRESULT hr = GenericLoadXMLFile(path.c_str(), nullptr, nullptr, 0);
        if (FAILED(hr) && hr == E_INVALIDARG) {
            // The reader logs every failure but a file that is gone.
            DebugMessage("LoadXMLData Error loading file %s", path.c_str());
        }
        MarkDone(take, FAILED(hr));
    }
}

bool CDefinitionFolderLoader::TakeFile(SGroup& own, bool shareWork, STake& take)
{
    std::unique_lock<std::mutex> hold(m_Lock);
    for (;;) {
        if (m_Stopping) {
            return false;
        }
        if (TakeFromFront(own, take)) {
            return true;
        }
        if (!shareWork) {
            // Alone, the list is read in its order: its front is always the
            // first file not done, so nothing is ever left behind.
            return false;
        }
        // From the back of the longest lists, where their own threads come
        // last: the threads stay apart in the lists, and so mostly apart in
        // the kinds of definitions they make, whose lists each have a lock.
        std::vector<SGroup*> byFilesLeft;
        bool allListed = true;
        for (const std::unique_ptr<SGroup>& group : m_Groups) {
            allListed = allListed && group->listed;
            if (group->listed && group->untaken > 0) {
                byFilesLeft.push_back(group.get());
            }
        }
        if (byFilesLeft.empty()) {
            // A group still being listed may hold most of the work (a small
            // set can lie in one folder): a thread that ended here would
            // leave it all to that group's thread.
            if (allListed) {
                return false;
            }
            m_FileDone.wait(hold);
            continue;
        }
        std::stable_sort(byFilesLeft.begin(), byFilesLeft.end(),
                         [](const SGroup* a, const SGroup* b) { return a->untaken > b->untaken; });
        for (SGroup* group : byFilesLeft) {
            if (TakeFromBack(*group, take)) {
                return true;
            }
        }
        // Every file left keeps its order. The first file not done of a list
        // may always be read; when each is being read, the next done file
        // makes another one first.
        for (SGroup* group : byFilesLeft) {
            const size_t first = group->firstNotDone;
            if (first < group->files.size() && group->taken[first] == 0) {
                MarkTaken(*group, first, take);
                take.ready = true;
                return true;
            }
        }
        m_FileDone.wait(hold);
    }
}

bool CDefinitionFolderLoader::TakeFromFront(SGroup& group, STake& take)
{
    if (!group.listed) {
        return false;
    }
    while (group.front < group.files.size() && group.taken[group.front] != 0) {
        ++group.front;
    }
    // Past the steal end every file is taken or keeps its order, and such a
    // file is taken only as its list's first file not done.
    for (size_t i = group.front; i < group.stealEnd; ++i) {
        if (group.taken[i] != 0) {
            continue;
        }
        const bool first = i == group.firstNotDone;
        if (first || group.order[i] != EFileOrder::KEPT) {
            MarkTaken(group, i, take);
            take.ready = first || group.order[i] == EFileOrder::FREE;
            return true;
        }
    }
    const size_t first = group.firstNotDone;
    if (first < group.files.size() && group.taken[first] == 0) {
        MarkTaken(group, first, take);
        take.ready = true;
        return true;
    }
    return false;
}

bool CDefinitionFolderLoader::TakeFromBack(SGroup& group, STake& take)
{
    while (group.stealEnd > group.front &&
           (group.taken[group.stealEnd - 1] != 0 || group.order[group.stealEnd - 1] == EFileOrder::KEPT)) {
        --group.stealEnd;
    }
    if (group.stealEnd <= group.front) {
        return false;
    }
    const size_t index = --group.stealEnd;
    MarkTaken(group, index, take);
    take.ready = index == group.firstNotDone || group.order[index] == EFileOrder::FREE;
    return true;
}

void CDefinitionFolderLoader::MarkTaken(SGroup& group, size_t index, STake& take)
{
    group.taken[index] = 1;
    --group.untaken;
    take.group = &group;
    take.index = index;
}

bool CDefinitionFolderLoader::ConfirmTake(const STake& take, bool keepsOrder)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    SGroup& group = *take.group;
    group.order[take.index] = keepsOrder ? EFileOrder::KEPT : EFileOrder::FREE;
    // The files before it may have been done while it was looked at.
    if (!keepsOrder || take.index == group.firstNotDone) {
        return true;
    }
    group.taken[take.index] = 0;
    ++group.untaken;
    group.front = std::min(group.front, take.index);
    return false;
}

void CDefinitionFolderLoader::MarkDone(const STake& take, bool failed)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    SGroup& group = *take.group;
    if (failed) {
        group.failed[take.index] = 1;
    } else {
        ++group.filesRead;
    }
    group.done[take.index] = 1;
    const size_t before = group.firstNotDone;
    while (group.firstNotDone < group.files.size() && group.done[group.firstNotDone] != 0) {
        ++group.firstNotDone;
    }
    // Only a new first file not done can free a thread that waits.
    if (group.firstNotDone != before) {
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
