#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CThread;

// One folder of definition files.
struct SDefinitionFolder
{
    std::string path;
    bool recurse = false;   // its sub-folders too
};

// Reads the XML definition files of groups of folders, each group on a
// loading thread of its own (or all in turn on the calling thread), through
// the definition reader and the factory. A group collects the "*.xml" files
// of its folders in a file list (one entry per file name: a name found again
// in a later folder is passed over) and reads them in the list's order. A
// file that cannot be read or does not parse whole gives none of its
// definitions and is logged (by the reader with "ERROR: "; one that vanished
// here as "LoadXMLData Error loading file %s"); the others are read all the
// same. The end-of-load steps are the caller's, once LoadAll has returned.
//
// Threads: LoadAll on one thread; it returns when every group is done. A
// group's counts and failed files are written by its loading thread only
// and read once LoadAll has returned.
class CDefinitionFolderLoader
{
public:
    CDefinitionFolderLoader();
    ~CDefinitionFolderLoader();
    CDefinitionFolderLoader(const CDefinitionFolderLoader&) = delete;
    CDefinitionFolderLoader& operator=(const CDefinitionFolderLoader&) = delete;

    void AddGroup(const std::vector<SDefinitionFolder>& folders);

    // Answers the number of files that could not be read. A group whose
    // thread cannot be started is read on the calling thread.
    uint32_t LoadAll(bool useThreads);

    uint32_t GetFilesRead() const;
    // The paths of the files the last LoadAll could not read, group by group.
    std::vector<std::string> GetFailedFiles() const;
    size_t GetGroupCount() const { return m_Groups.size(); }

private:
    struct SGroup
    {
        std::vector<SDefinitionFolder> folders;
        uint32_t filesRead = 0;
        std::vector<std::string> failedFiles;
        std::atomic<CThread*> thread{nullptr};   // the group's thread while it runs
    };

    static uint32_t GroupThreadProc(void* argument);
    static void LoadGroup(SGroup& group);

    std::vector<std::unique_ptr<SGroup>> m_Groups;
};

// The folders the definition image holds, grouped as the game's loading
// threads read them: the three core loaders that the image replaces and the
// two loaders of tile designs and world data, which never run after a start
// from the image. installFolder holds "Data"; language names the language
// folder inside it ("English"). The user's folders and the mods are never in
// the image.
std::vector<std::vector<SDefinitionFolder>> GetImageDefinitionFolders(const std::string& installFolder,
                                                                    const std::string& language);
