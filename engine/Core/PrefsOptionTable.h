#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CPrefs;

// Where a numbered option lives in the preferences file.
struct SPrefsOptionName
{
    std::string section;
    std::string key;
};

// Numbered options (on/off switches and small integers) that game code reads
// by number many times a frame without touching the file. Each number is
// registered once under a section and key of the preferences store; its value
// is read then and kept here. Changes reach the file only when the caller
// passes the write flag (the option screens do).
//
// An option is read with the accessor of its kind: an on/off option through
// GetBoolOption, an integer option through GetIntOption. The other accessor
// answers 0 for it, as for an unregistered number.
//
// Threads: registration on the main thread during start-up, before any other
// thread reads the table; changes on the game thread afterwards. The values
// are atomics, so other threads (the graphics thread) may read while the game
// thread changes one; no lock is taken.
class CPrefsOptionTable
{
public:
    enum : int32_t
    {
        KIND_BOOL = 0,
        KIND_INT = 1,
    };

    // Numbers run from 0 to count - 1; a negative count is taken as 0. The
    // store is borrowed and must outlive the table; null means the global
    // store (GetPrefs) at the time of each call, and without one the table
    // keeps its values in memory only.
    explicit CPrefsOptionTable(int32_t count, CPrefs* prefs = nullptr);

    // Ignored when the section or key is empty, the number is outside the table
    // or already registered. Otherwise the value in the file (the default when
    // absent) is written back and kept.
    void RegisterBoolOption(const std::string& section, const std::string& key, int32_t number,
                            int32_t defaultValue);
    void RegisterIntOption(const std::string& section, const std::string& key, int32_t number,
                           int32_t defaultValue);

    // 0 for an unregistered or out-of-range number, or one of the other kind.
    int32_t GetBoolOption(int32_t number) const;
    int32_t GetIntOption(int32_t number) const;

    // Nothing happens for a number that is not an integer option. With write
    // set the value also goes to the file.
    void SetIntOption(int32_t number, int32_t value, bool write);

    // Any non-zero value becomes 0 and 0 becomes 1. Nothing happens for a
    // number that is not an on/off option. With write set the new value also
    // goes to the file.
    void ToggleBoolOption(int32_t number, bool write);

    // An out-of-range number is named section "INVALID", key "OPTION"; an
    // unregistered one has an empty name.
    SPrefsOptionName GetOptionName(int32_t number) const;

    int32_t GetCount() const;

private:
    void RegisterOption(const std::string& section, const std::string& key, int32_t number,
                        int32_t defaultValue, int32_t kind);
    bool IsKind(int32_t number, int32_t kind) const;
    CPrefs* GetStore() const;
    void WriteOption(int32_t number, int32_t value) const;

    int32_t m_Count;
    std::vector<int32_t> m_Kinds;              // per number: KIND_BOOL or KIND_INT
    std::vector<int32_t> m_Slots;              // per number: index in its kind's value list, -1 unregistered
    std::vector<SPrefsOptionName> m_Names;     // per number
    std::deque<std::atomic<int32_t>> m_BoolValues;   // a deque: atomics cannot move as a vector grows
    std::deque<std::atomic<int32_t>> m_IntValues;
    CPrefs* m_Prefs;                           // borrowed; null means the global store
};

// The one option table of the run, owned here; null until the game shell
// creates it. Set on the main thread during start-up.
CPrefsOptionTable* GetPrefsOptionTable();
void SetPrefsOptionTable(std::unique_ptr<CPrefsOptionTable> table);
