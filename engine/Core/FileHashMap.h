#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The index by which the resource manager finds data files by name: a 32-bit
// key made from a file's name maps to the file's full path. A texture's key
// ignores its image format, so stone.dds and stone.png share one key and the
// file added last with replace wins. The key folds letter case and skips
// separators and dots, so different names can share a key; the map keeps one
// path per key and does not tell them apart.
//
// A look-up only answers paths that were scanned or added, so a name read
// from a data file cannot lead outside the folders that were indexed.
//
// Threads: one thread at a time; the resource manager guards its map.
class CFileHashMap
{
public:
    // Extension classes; each has its own key suffix.
    static constexpr int32_t CLASS_OTHER = 1;     // the extension itself is the suffix
    static constexpr int32_t CLASS_TEXTURE = 2;   // ".png", ".jpg", ".tga", ".dds": "gfx"
    static constexpr int32_t CLASS_MESH = 4;      // ".x": "mdl"
    static constexpr int32_t CLASS_EFFECT = 32;   // ".fx": "fx"

    // Key texts are cut to this many characters.
    static constexpr size_t MAX_KEY_PATH = 259;

    CFileHashMap() = default;
    virtual ~CFileHashMap();

    CFileHashMap(const CFileHashMap&) = delete;
    CFileHashMap& operator=(const CFileHashMap&) = delete;

    // The extension with its dot, without regard to letter case.
    static int32_t ClassifyExtension(std::string_view extension);

    // With keep directories 0, keys are made from the file name alone.
    void SetKeepDirectories(int32_t keep) { m_KeepDirectories = keep; }
    // Stored upper-cased; null or empty clears it. When set, a key is hashed
    // from the first occurrence of the base folder in the path onward.
    void SetBaseFolder(const char* folder);

    // The folder (kept directories only) and the file name followed by the
    // extension class's suffix: Gfx\Stone.png gives Gfx\Stonegfx, Unit.x
    // gives Unitmdl, Water.fxo stays Water.fxo. The drive is dropped.
    std::string MakeKeyPath(const std::string& path) const;
    // HashName over MakeKeyPath's text (from the base folder on, when one is
    // set and found) without its '.', '/' and '\' characters; 0 for a null
    // or empty path. Every resource look-up comes here: without a base
    // folder no string is built.
    uint32_t ComputeKey(const char* path) const;

    // Stores the path under the key when the path is not empty and either
    // replace is set or the key is free.
    void AddEntry(uint32_t key, const std::string& path, bool replace);
    void AddFile(const std::string& path, bool replace);
    void RemoveFile(const std::string& path);

    // The stored path or null; valid until the entry changes.
    const char* FindPathByKey(uint32_t key) const;
    const char* FindPath(const char* name) const;

    // Indexes every file of folder and its sub-folders that matches mask
    // ("*.png"). Folders are told from files by the file system; files
    // without an extension and hidden files are skipped, and a folder
    // reached twice through links is scanned once.
    void ScanFolder(const std::string& folder, const std::string& mask, bool replace);

    // Whether the path (made canonical) lies inside a folder ScanFolder
    // was given: files read by a path the index does not know must.
    bool IsInsideScannedFolder(const std::string& path) const;

    // Appends every stored path in increasing key order; answers the number
    // of entries.
    uint32_t ListPaths(std::vector<std::string>& out) const;

private:
    // ComputeKey with a base folder, through MakeKeyPath's text.
    uint32_t ComputeKeyFromBaseFolder(const char* path) const;
    void ScanFolderOnce(const std::string& folder, const std::string& mask, bool replace,
                        std::set<std::string>& visited);

    // Hashed: a lookup is one probe, where a tree of thousands of paths cost
    // a cache miss a level.
    std::unordered_map<uint32_t, std::string> m_Entries;
    std::vector<std::string> m_ScannedFolders;   // canonical, one a ScanFolder call
    std::string m_BaseFolder;          // upper case; empty for none
    int32_t m_KeepDirectories = 1;
};
