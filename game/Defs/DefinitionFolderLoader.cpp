#include "game/Defs/DefinitionFolderLoader.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFinder.h"
#include "engine/Core/Thread.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DefinitionFileOrder.h"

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
        group->front = 0;
        group->back = 0;
        group->listed = false;
        group->filesRead = 0;
    }
    m_Stopping = false;
    std::vector<std::unique_ptr<CThread>> threads;
    for (const std::unique_ptr<SGroup>& group : m_Groups) {
        if (!useThreads) {
            LoadGroup(*group, false);
            continue;
        }
        auto thread =
            std::make_unique<CThread>(&CDefinitionFolderLoader::GroupThreadProc, group.get(), 0, 0, 0);
        if (thread->IsValid() == 0) {
            EchoDebugMessage("WARNING: CDefinitionFolderLoader: no loading thread, reading the group here");
            LoadGroup(*group, true);
            continue;
        }
        group->thread = thread.get();
        threads.push_back(std::move(thread));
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
    group.loader->LoadGroup(group, true);
    return 0;
}

void CDefinitionFolderLoader::LoadGroup(SGroup& group, bool shareWork)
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
        group.failed.assign(group.files.size(), 0);
        group.done.assign(group.files.size(), 0);
        group.back = group.files.size();
        group.listed = true;
    }
    SGroup* from = nullptr;
    size_t index = 0;
    while (TakeFile(group, shareWork, from, index)) {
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
        const std::string& path = from->files[index];
        if (from != &group && DefinitionFileKeepsListOrder(path.c_str()) && !WaitForFilesBefore(*from, index)) {
            return;
        }
        const HRESULT hr = GenericLoadXMLFile(path.c_str(), nullptr, nullptr, 0);
        if (FAILED(hr) && hr == E_INVALIDARG) {
            // The reader logs every failure but a file that is gone.
            DebugMessage("LoadXMLData Error loading file %s", path.c_str());
        }
        std::lock_guard<std::mutex> hold(m_Lock);
        if (FAILED(hr)) {
            from->failed[index] = 1;
        } else {
            ++from->filesRead;
        }
        from->done[index] = 1;
        m_FileDone.notify_all();
    }
}

bool CDefinitionFolderLoader::WaitForFilesBefore(SGroup& group, size_t index)
{
    std::unique_lock<std::mutex> hold(m_Lock);
    // The wait ends: the first file not done is never a waiting one (its
    // reader waits for nothing), and the group's own thread reads its front
    // without waiting.
    size_t firstNotDone = 0;
    m_FileDone.wait(hold, [&] {
        while (firstNotDone < index && group.done[firstNotDone] != 0) {
            ++firstNotDone;
        }
        return m_Stopping || firstNotDone == index;
    });
    return !m_Stopping;
}

bool CDefinitionFolderLoader::TakeFile(SGroup& own, bool shareWork, SGroup*& from, size_t& index)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (own.front < own.back) {
        from = &own;
        index = own.front++;
        return true;
    }
    if (!shareWork) {
        return false;
    }
    // From the back, where the group's own thread will come last: the two
    // threads stay apart in the list, and so mostly apart in the kinds of
    // definitions they make, whose lists each have a lock.
    SGroup* longest = nullptr;
    for (const std::unique_ptr<SGroup>& group : m_Groups) {
        if (group->listed && group->back - group->front > (longest != nullptr ? longest->back - longest->front : 0)) {
            longest = group.get();
        }
    }
    if (longest == nullptr) {
        return false;
    }
    from = longest;
    index = --longest->back;
    return true;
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
