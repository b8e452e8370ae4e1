#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

// The values one setting accepts, both ends included. Section and key
// compare without regard to ASCII case.
struct SPrefsRange
{
    const char* section;
    const char* key;
    int32_t minimum;
    int32_t maximum;
};

// The program's settings: one INI file ("Prefs.ini" in the user folder) read
// through two caches, one of integers and one of texts. Unless the store is
// read-only, every value it reads is written back, so the file always holds
// every key the program has asked for, with the default where the player never
// set one. Resetting the file from "Default.ini" is the game shell's step; the
// store knows nothing of it.
//
// A cache entry is keyed by section and key compared without regard to ASCII
// case, as the file itself is, so two spellings of one setting share one entry.
//
// A setting may be given a range: a number read from the file outside it, or
// one whose digits do not fit 32 bits, gives way to the caller's default with
// a "WARNING: " naming key and value. Such a number tells of a damaged or
// hand-edited file, and the default is known to work where the nearer end of
// the range may not (a window 16384 pixels wide).
//
// Threads: the store takes no lock; the game shell fills it on the main thread
// during start-up, and later readers are the game thread. The read-through
// switch is an atomic that any thread may flip.
class CPrefs
{
public:
    // A non-zero readOnly sends every read to the file and writes nothing read
    // back; SetInt and SetString still write. The game passes 0.
    CPrefs(const std::string& path, int32_t readOnly);

    // The cached value, else the leading integer of the file's value (the
    // default when the key or the file is missing), which is then cached and,
    // unless reading through, written back. An empty section or key answers the
    // default and touches nothing. A file value outside the key's range (any
    // 32-bit integer without one) answers the default, held to the range, and
    // one that is more than a whole number ("12abc", "1e309", "nan") its
    // leading integer ("abc": 0); either is logged with "WARNING: ".
    int32_t GetInt(const std::string& section, const std::string& key, int32_t defaultValue);

    // As GetInt for texts. Values (and the default) longer than 999 bytes are
    // cut there, at a whole UTF-8 character.
    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue);

    // True when the file was written; only then do the caches change. Names
    // and texts that would not read back as written (a line break, '=' in a
    // key, ']' in a section) are refused.
    bool SetInt(const std::string& section, const std::string& key, int32_t value);
    bool SetString(const std::string& section, const std::string& key, const std::string& text);

    // Writes the value GetInt answers, so the key is in the file afterwards.
    void EnsureInt(const std::string& section, const std::string& key, int32_t defaultValue);

    // The ranges GetInt holds file values to, one row per key (the first row
    // of a key counts); borrowed, the rows must outlive the store. Values
    // already cached are not checked again.
    void SetRanges(const SPrefsRange* ranges, size_t count);
    // The key's row, else null.
    const SPrefsRange* FindRange(const std::string& section, const std::string& key) const;

    // Empties the path and both caches; later reads answer their defaults.
    void Clear();

    const std::string& GetPath() const;

    // The process-wide read-through switch: while it is non-zero every store
    // reads from the file and writes nothing read back, as a read-only store
    // does. Callers that set it for one read restore the value they found.
    static void SetReadThrough(int32_t readThrough);
    static int32_t GetReadThrough();

private:
    bool IsReadingThrough() const;
    int32_t TakeFileValue(const std::string& section, const std::string& key, const std::string& text,
                          int32_t defaultValue) const;
    bool WriteValue(const std::string& section, const std::string& key, const std::string& text);

    std::string m_Path;
    std::map<std::string, int32_t> m_IntCache;       // by MakeCacheKey of section and key
    std::map<std::string, std::string> m_TextCache;  // by MakeCacheKey of section and key
    int32_t m_ReadOnly;
    const SPrefsRange* m_Ranges = nullptr;   // borrowed, m_RangeCount rows
    size_t m_RangeCount = 0;
};

// The one store of the run, owned here; null until the game shell creates it.
// Set on the main thread during start-up, before any other thread exists.
CPrefs* GetPrefs();
void SetPrefs(std::unique_ptr<CPrefs> prefs);
