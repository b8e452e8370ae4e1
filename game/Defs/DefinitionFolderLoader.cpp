#include "game/Defs/DefinitionFolderLoader.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFinder.h"
#include "engine/Core/Thread.h"
#include "engine/Data/GenericXMLLoader.h"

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
    std::vector<std::unique_ptr<CThread>> threads;
    for (const std::unique_ptr<SGroup>& group : m_Groups) {
        group->filesRead = 0;
        group->failedFiles.clear();
        if (!useThreads) {
            LoadGroup(*group);
            continue;
        }
        auto thread =
            std::make_unique<CThread>(&CDefinitionFolderLoader::GroupThreadProc, group.get(), 0, 0, 0);
        if (thread->IsValid() == 0) {
            EchoDebugMessage("WARNING: CDefinitionFolderLoader: no loading thread, reading the group here");
            LoadGroup(*group);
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
        failures += uint32_t(group->failedFiles.size());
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
        files.insert(files.end(), group->failedFiles.begin(), group->failedFiles.end());
    }
    return files;
}

uint32_t CDefinitionFolderLoader::GroupThreadProc(void* argument)
{
    LoadGroup(*static_cast<SGroup*>(argument));
    return 0;
}

void CDefinitionFolderLoader::LoadGroup(SGroup& group)
{
    CFileFinder finder;
    for (const SDefinitionFolder& folder : group.folders) {
        finder.FindFilesInDirectory(folder.path.c_str(), "*.xml", false, 0, folder.recurse);
    }
    for (const auto& entry : finder.GetRange(CFileFinder::CATEGORY_ALL)) {
        // The thread pointer is published after the thread starts; until then
        // no stop can have been asked for.
        CThread* thread = group.thread.load();
        if (thread != nullptr && thread->isStopEventSignaled(0) != 0) {
            return;
        }
        const std::string& path = entry.second.path;
        const HRESULT hr = GenericLoadXMLFile(path.c_str(), nullptr, nullptr, 0);
        if (FAILED(hr)) {
            // The reader logs every failure but a file that is gone.
            if (hr == E_INVALIDARG) {
                DebugMessage("LoadXMLData Error loading file %s", path.c_str());
            }
            group.failedFiles.push_back(path);
            continue;
        }
        ++group.filesRead;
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
