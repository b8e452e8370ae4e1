#pragma once

#include "game/Defs/DefinitionFileOrder.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One folder of definition files.
struct SDefinitionFolder
{
    std::string path;
    bool recurse = false;   // its sub-folders too
};

// Reads the XML definition files of groups of folders, each group on a
// thread of the loading pool (LoadingThreadPool.h; the calling thread reads
// the first), or all in turn on the calling thread, through the definition
// reader and the factory. A group collects the "*.xml" files of its folders in a file list
// (one entry per file name: a name found again in a later folder is passed
// over). On one thread the lists are read group after group, each in its
// order. On threads, each thread takes the files of its own group's list
// from the front, and a thread whose list has no file left takes them from
// the front of the list with the most files left, so that no thread idles
// while another has a long list to go (a thread that finds nothing waits for
// the lists still being made before it ends): files of one group may then
// be read on several threads at once, as files of different groups always
// are. A file whose definitions look up another file's while they are made,
// or are looked up so, keeps its order among the files of its list on its
// chains (DefinitionFileOrderChains): it is read only once each of them
// before it is done and every file before it has been looked at, so that
// each look-up finds what it finds on one thread; files on other chains do
// not hold it up. Each taken file is looked at as it is read, once; a file
// that keeps its order and comes too early is left for the thread that is
// free when the ones before it are done, and such a file that may be read
// goes before any other, as the chains decide how long the load takes. A
// file that cannot be read or does not parse whole gives none of its
// definitions and is logged (by the reader with "ERROR: "; one that vanished
// here as "LoadXMLData Error loading file %s"); the others are read all the
// same. The end-of-load steps are the caller's, once LoadAll has returned.
//
// Threads: LoadAll on one thread; it returns when every group is done. The
// groups' file lists, read states, cursors, counts and failure marks are
// guarded by m_Lock while the threads run, and read once LoadAll has
// returned.
class CDefinitionFolderLoader
{
public:
    CDefinitionFolderLoader();
    ~CDefinitionFolderLoader();
    CDefinitionFolderLoader(const CDefinitionFolderLoader&) = delete;
    CDefinitionFolderLoader& operator=(const CDefinitionFolderLoader&) = delete;

    void AddGroup(const std::vector<SDefinitionFolder>& folders);

    // Answers the number of files that could not be read. A group no pool
    // thread takes up is read on the calling thread.
    uint32_t LoadAll(bool useThreads);

    uint32_t GetFilesRead() const;
    // The paths of the files the last LoadAll could not read, group by group,
    // each group's in its list's order.
    std::vector<std::string> GetFailedFiles() const;
    size_t GetGroupCount() const { return m_Groups.size(); }

private:
    // A file's order chains before it is looked at: it may be on any.
    static constexpr uint32_t UNKNOWN_CHAINS = ~0u;

    struct SGroup
    {
        CDefinitionFolderLoader* loader = nullptr;
        std::vector<SDefinitionFolder> folders;
        std::vector<std::string> files;      // the list of the last LoadAll
        std::vector<uint8_t> failed;         // per file: 1 when it could not be read
        std::vector<uint8_t> done;           // per file: 1 once read (or failed)
        std::vector<uint8_t> taken;          // per file: 1 while a thread holds it, and once done
        std::vector<uint32_t> chains;        // per file: its order chains, or UNKNOWN_CHAINS
        size_t front = 0;                    // every file before it is taken or keeps its order
        // Per chain: every file before it is done or known off the chain.
        std::array<size_t, size_t(EDefinitionOrderChain::COUNT)> firstWaiting{};
        size_t untaken = 0;                  // the files not taken
        bool claimed = false;                // a thread lists it, or has
        bool listed = false;                 // the per-file vectors and cursors are set
        uint32_t filesRead = 0;
    };

    // A file a thread took. ready: it may be read at once, unlooked at;
    // otherwise it is looked at first (ConfirmTake).
    struct STake
    {
        SGroup* group = nullptr;
        size_t index = 0;
        bool ready = false;
    };

    uint32_t CountFailures() const;
    // Makes the group's file list and publishes it to the other threads,
    // unless another thread has claimed it first.
    void ClaimAndList(SGroup& group);
    void ListGroup(SGroup& group);
    // Reads the group's list in its order, alone.
    void ReadGroupInOrder(SGroup& group);
    // Reads files until no list has any left to take, beside the other
    // threads.
    void ReadSharedFiles(SGroup& own);
    // Reads the taken file; with its bytes when they were read already.
    void ReadTakenFile(const STake& take, std::unique_ptr<char[]> bytes, size_t length);
    // The next file for the thread of own: a file that keeps its order and
    // may be read now, else the first file not taken of its own list, else
    // of the list with most files left; waits while every file left keeps
    // its order behind a file another thread holds, and while a group is
    // still being listed. false when every group is listed and none has a
    // file left to take, or a loading thread was stopped.
    bool TakeFile(SGroup& own, STake& take);
    // Under m_Lock.
    bool TakeNextInOrder(SGroup& group, STake& take);
    // Whether the file is first waiting on each of its chains (false for a
    // file on none, or not looked at).
    static bool IsFirstOnItsChains(const SGroup& group, size_t index);
    bool TakeFromFront(SGroup& group, STake& take);
    void MarkTaken(SGroup& group, size_t index, STake& take);
    // Moves the group's first waiting files on; true when one moved.
    bool AdvanceFirstWaiting(SGroup& group);
    // Records the taken file's order chains; true when it may be read now,
    // false when it was given back to be read once the files before it on
    // its chains are done.
    bool ConfirmTake(const STake& take, uint32_t chains);
    void MarkDone(const STake& take, bool failed);

    std::vector<std::unique_ptr<SGroup>> m_Groups;
    std::mutex m_Lock;
    std::condition_variable m_FileDone;   // a file was done, a group listed, or a thread stopped
    bool m_Stopping = false;              // under m_Lock
};

// The folders the definition image holds, grouped as the game's loading
// threads read them: the three core loaders that the image replaces and the
// two loaders of tile designs and world data, which never run after a start
// from the image. installFolder holds "Data"; language names the language
// folder inside it ("English"). The user's folders and the mods are never in
// the image.
std::vector<std::vector<SDefinitionFolder>> GetImageDefinitionFolders(const std::string& installFolder,
                                                                    const std::string& language);
