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
// order. On threads, each file is first looked at (its bytes read and its
// order chains found, DefinitionFileOrderChains) and then parsed from those
// bytes. Files are looked at in list order, and a looked-at file waits with
// its bytes until a thread parses it: of the waiting files the largest goes
// first, so that a large file late in the list does not run on alone after
// the others are done, and a file whose first definition is of a kind no
// other thread is parsing goes before one of a kind another thread is (the
// two would wait for each other at that kind's list). Looking goes ahead of parsing by at most
// LOOK_AHEAD_BYTES of waiting files per list. Each thread works on its own
// group's list, and a thread whose list has no work left works on the list
// with the most files left, so that no thread idles while another has a long
// list to go (a thread that finds nothing waits for the lists still being
// made before it ends): files of one group may then be read on several
// threads at once, as files of different groups always are. A file whose
// definitions look up another file's while they are made, or are looked up
// so, keeps its order among the files of its list on its chains: it is
// parsed only once each of them before it is done and every file before it
// has been looked at, so that each look-up finds what it finds on one
// thread; files on other chains do not hold it up. Such a file that may be
// parsed goes before any other work, as the chains decide how long the load
// takes. A file that cannot be read or does not parse whole gives none of
// its definitions and is logged (by the reader with "ERROR: "; one that
// vanished here as "LoadXMLData Error loading file %s"); the others are read
// all the same. The end-of-load steps are the caller's, once LoadAll has
// returned.
//
// Threads: LoadAll on one thread; it returns when every group is done. The
// groups' file lists, file states, waiting bytes, cursors, counts and
// failure marks are guarded by m_Lock while the threads run, and read once
// LoadAll has returned.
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
    // The bytes of looked-at files a list may hold waiting to be parsed
    // before its files are looked at no further: the whole sample set fits,
    // so its largest files are parsed first; on a bigger set the bytes are
    // parsed while they are still in the caches.
    static constexpr size_t LOOK_AHEAD_BYTES = size_t(1) << 20;

    // A file's state in the list of the last LoadAll.
    enum EFileState : uint8_t
    {
        FILE_NOT_LOOKED,
        FILE_LOOKING,   // a thread reads its bytes and finds its chains
        FILE_WAITING,   // looked at: its bytes wait to be parsed
        FILE_PARSING,
        FILE_DONE,      // parsed, or failed
    };

    struct SGroup
    {
        CDefinitionFolderLoader* loader = nullptr;
        std::vector<SDefinitionFolder> folders;
        std::vector<std::string> files;      // the list of the last LoadAll
        std::vector<uint8_t> failed;         // per file: 1 when it could not be read
        std::vector<uint8_t> state;          // per file: its EFileState
        std::vector<uint32_t> chains;        // per file: its order chains, or UNKNOWN_CHAINS
        // Per waiting file: the bytes it was looked at in (null when it could
        // not be read, and its parse fails all the same), and their length.
        std::vector<std::unique_ptr<char[]>> bytes;
        std::vector<size_t> lengths;
        // Per looked-at file: the kind of its first definition, or 0.
        std::vector<uint32_t> kinds;
        // The waiting files on no chain, which may be parsed in any order.
        std::vector<size_t> waitingFree;
        size_t waitingBytes = 0;             // the bytes of all waiting files
        size_t nextToLook = 0;               // every file before it is looked at, or being
        // Per chain: every file before it is done or known off the chain.
        std::array<size_t, size_t(EDefinitionOrderChain::COUNT)> firstWaiting{};
        size_t unparsed = 0;                 // the files no thread has begun to parse
        bool claimed = false;                // a thread lists it, or has
        bool listed = false;                 // the per-file vectors and cursors are set
        uint32_t filesRead = 0;
    };

    // Work a thread took: a file to look at, or one to parse with the bytes
    // it was looked at in (or, on one thread, from its path).
    struct STake
    {
        SGroup* group = nullptr;
        size_t index = 0;
        bool look = false;
        std::unique_ptr<char[]> bytes;
        size_t length = 0;
    };

    uint32_t CountFailures() const;
    // Makes the group's file list and publishes it to the other threads,
    // unless another thread has claimed it first.
    void ClaimAndList(SGroup& group);
    void ListGroup(SGroup& group);
    // Reads the group's list in its order, alone.
    void ReadGroupInOrder(SGroup& group);
    // Looks at and parses files until no list has any work left, beside the
    // other threads.
    void ReadSharedFiles(SGroup& own);
    // Reads the taken file's bytes and finds its chains; it then waits.
    void LookAtTakenFile(STake& take);
    // Parses the taken file; from its path when it holds no bytes.
    void ParseTakenFile(STake& take);
    // The next work for the thread of own: a waiting file that keeps its
    // order and may be parsed now, else work on its own list, else on the
    // list with most files left; waits while all work left waits behind
    // files other threads hold, and while a group is still being listed.
    // false when every group is listed and none has work left, or a loading
    // thread was stopped.
    bool TakeFile(SGroup& own, STake& take);
    // Under m_Lock.
    bool TakeNextInOrder(SGroup& group, STake& take);
    // Whether the file is first waiting on each of its chains (false for a
    // file on none, or not looked at).
    static bool IsFirstOnItsChains(const SGroup& group, size_t index);
    // The next file to look at while the list holds less than
    // LOOK_AHEAD_BYTES waiting, else its largest waiting file on no chain,
    // else the next file to look at all the same.
    bool TakeWork(SGroup& group, STake& take);
    void TakeToParse(SGroup& group, size_t index, STake& take);
    bool IsKindBeingParsed(uint32_t kind) const;
    // Moves the group's first waiting files on; true when one moved.
    bool AdvanceFirstWaiting(SGroup& group);
    void MarkDone(const STake& take, bool failed);

    std::vector<std::unique_ptr<SGroup>> m_Groups;
    std::mutex m_Lock;
    std::condition_variable m_FileDone;   // a file was looked at or done, a group listed, or a thread stopped
    bool m_Stopping = false;              // under m_Lock
    // The first-definition kinds of the files being parsed, under m_Lock.
    std::vector<uint32_t> m_ParsingKinds;
};

// The folders the definition image holds, grouped as the game's loading
// threads read them: the three core loaders that the image replaces and the
// two loaders of tile designs and world data, which never run after a start
// from the image. installFolder holds "Data"; language names the language
// folder inside it ("English"). The user's folders and the mods are never in
// the image.
std::vector<std::vector<SDefinitionFolder>> GetImageDefinitionFolders(const std::string& installFolder,
                                                                    const std::string& language);
