#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// One file the finder collected: the bare name it is looked up by and the
// full path on disk.
struct SFileFinderEntry
{
    std::string name;   // base name, upper-cased and without extension by default
    std::string path;   // the folder as it exists on disk, '/', the file's name
};

// The files that match a mask, collected into a list grouped by a category
// number so that code can look a file up by its bare name, walk a category
// or delete it. The definition loaders fill one with the "*.xml" files of
// the data folders; the resource and layout loaders look files up by name.
//
// A look-up only ever answers a path the finder collected itself, so a name
// read from a data file cannot lead outside the folders that were searched.
//
// Threads: one thread at a time; the owner guards it when it shares one.
class CFileFinder
{
public:
    // The bytes "2ALL" read as a little-endian number. Given to an operation
    // it means every entry, whatever its category.
    static constexpr uint32_t CATEGORY_ALL = 0x4C4C4132;

    // Ordered by category; entries of one category keep the order they were
    // added in.
    using EntryList = std::multimap<uint32_t, SFileFinderEntry>;

    struct SRange
    {
        EntryList::const_iterator first;
        EntryList::const_iterator last;
        EntryList::const_iterator begin() const { return first; }
        EntryList::const_iterator end() const { return last; }
    };

    CFileFinder() = default;

    // The number of entries stored. The mask is a folder followed by a
    // wildcard name such as "Data\\*.xml"; '\' or '/' and any letter case
    // are accepted. Folders are told from files by the file system, never
    // by the shape of their name. With recurse, every sub-folder (hidden ones
    // excepted) is searched with "*" and the mask's extension; a folder
    // reached twice through links is searched once. Hidden files never
    // enter the list.
    uint32_t FindFiles(const char* mask, bool replace, uint32_t category, bool recurse);
    // FindFiles on the folder and the mask joined; 0 when either is null or
    // empty.
    uint32_t FindFilesInDirectory(const char* folder, const char* mask, bool replace, uint32_t category,
                                  bool recurse);

    // The name is upper-cased when that option is on. With replace, the
    // category's first entry of that name gives way to the new one, which
    // goes last; without it an existing name keeps its entry. True when the
    // entry was stored; false also for a null or empty name or a null path.
    bool Add(const char* name, const char* path, uint32_t category, bool replace);

    // The path of the category's first entry of that name, or null. Valid
    // until the finder changes.
    const char* Find(const char* name, uint32_t category) const;

    // The entries of the category, or all of them for CATEGORY_ALL; valid
    // until the finder changes.
    SRange GetRange(uint32_t category) const;

    // Appends the names (names set) or the paths of the category's entries;
    // answers how many were appended.
    uint32_t CollectNames(std::vector<std::string>& out, uint32_t category, bool names) const;

    // Deletes the category's files from the disk and drops their entries.
    // A file that cannot be deleted stays on disk without a word.
    void DeleteFiles(uint32_t category);

    uint32_t GetCount() const { return uint32_t(m_Entries.size()); }

    // All options apply to later calls only. With categories off every
    // entry is stored under CATEGORY_ALL and every category given means all.
    // With query-is-path, Find reduces its query to the file's name first.
    void SetUpperCaseNames(bool on) { m_UpperCaseNames = on; }
    void SetNamesWithoutExtension(bool on) { m_NamesWithoutExtension = on; }
    void SetUseCategories(bool on) { m_UseCategories = on; }
    void SetQueryIsPath(bool on) { m_QueryIsPath = on; }

private:
    uint32_t SearchFolder(const std::string& mask, bool replace, uint32_t category, bool recurse,
                          std::set<std::string>& visited);
    uint32_t EffectiveCategory(uint32_t category) const;
    std::string MakeName(const std::string& baseName, const std::string& extension) const;
    EntryList::const_iterator FindEntry(const std::string& name, uint32_t category) const;
    void ForgetName(const std::string& name, uint32_t category);

    EntryList m_Entries;
    // The category of every entry by its name: an added name is checked
    // against its category without a walk of it, which made listing a
    // folder of hundreds of files quadratic.
    std::unordered_multimap<std::string, uint32_t> m_Categories;
    bool m_UpperCaseNames = true;
    bool m_NamesWithoutExtension = true;
    bool m_UseCategories = true;
    bool m_QueryIsPath = false;
};
