/*
 * Maps option numbers to values held in two lists of atomics, one per kind, through arrays indexed
 * by number. Registration takes the starting value from the preferences store and appends it to
 * the list of its kind; reads and changes then check the number with IsKind and go straight to its
 * slot. The store is touched again only when a change is to be written.
 */
#include "engine/Core/PrefsOptionTable.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"

#include <cstddef>
#include <utility>

namespace
{
std::unique_ptr<CPrefsOptionTable> g_PrefsOptionTable;
} // namespace

// m_Count is declared first and so initialised first: the arrays are sized from the clamped count,
// since a negative one cast to size_t would ask for an enormous allocation.
CPrefsOptionTable::CPrefsOptionTable(int32_t count, CPrefs* prefs)
    : m_Count(count > 0 ? count : 0)
    , m_Kinds(size_t(m_Count), KIND_BOOL)
    , m_Slots(size_t(m_Count), -1)
    , m_Names(size_t(m_Count))
    , m_Prefs(prefs)
{
}

void CPrefsOptionTable::RegisterBoolOption(const std::string& section, const std::string& key, int32_t number,
                                           int32_t defaultValue)
{
    RegisterOption(section, key, number, defaultValue, KIND_BOOL);
}

void CPrefsOptionTable::RegisterIntOption(const std::string& section, const std::string& key, int32_t number,
                                          int32_t defaultValue)
{
    RegisterOption(section, key, number, defaultValue, KIND_INT);
}

int32_t CPrefsOptionTable::GetBoolOption(int32_t number) const
{
    if (!IsKind(number, KIND_BOOL)) {
        return 0;
    }
    return m_BoolValues[size_t(m_Slots[size_t(number)])].load(std::memory_order_relaxed);
}

int32_t CPrefsOptionTable::GetIntOption(int32_t number) const
{
    if (!IsKind(number, KIND_INT)) {
        return 0;
    }
    return m_IntValues[size_t(m_Slots[size_t(number)])].load(std::memory_order_relaxed);
}

void CPrefsOptionTable::SetIntOption(int32_t number, int32_t value, bool write)
{
    if (!IsKind(number, KIND_INT)) {
        return;
    }
    // The value in memory changes first and stays changed even when there is no store or the file
    // write fails.
    m_IntValues[size_t(m_Slots[size_t(number)])].store(value, std::memory_order_relaxed);
    if (write) {
        WriteOption(number, value);
    }
}

void CPrefsOptionTable::ToggleBoolOption(int32_t number, bool write)
{
    if (!IsKind(number, KIND_BOOL)) {
        return;
    }
    std::atomic<int32_t>& slot = m_BoolValues[size_t(m_Slots[size_t(number)])];
    // The load and the store are two separate steps, so toggling relies on one thread making all
    // changes.
    const int32_t value = slot.load(std::memory_order_relaxed) != 0 ? 0 : 1;
    slot.store(value, std::memory_order_relaxed);
    if (write) {
        WriteOption(number, value);
    }
}

SPrefsOptionName CPrefsOptionTable::GetOptionName(int32_t number) const
{
    if (number < 0 || number >= m_Count) {
        return SPrefsOptionName{"INVALID", "OPTION"};
    }
    return m_Names[size_t(number)];
}

int32_t CPrefsOptionTable::GetCount() const
{
    return m_Count;
}

void CPrefsOptionTable::RegisterOption(const std::string& section, const std::string& key, int32_t number,
                                       int32_t defaultValue, int32_t kind)
{
    if (section.empty() || key.empty()) {
        EchoDebugMessage("ERROR: CPrefsOptionTable: option %d has an empty section or key, not registered",
                         number);
        return;
    }
    if (number < 0 || number >= m_Count) {
        EchoDebugMessage("ERROR: CPrefsOptionTable: option number %d outside 0..%d, [%s] %s not registered",
                         number, m_Count - 1, section.c_str(), key.c_str());
        return;
    }
    if (m_Slots[size_t(number)] >= 0) {
        // The first registration stands; a second one is a harmless repeat.
        return;
    }
    m_Kinds[size_t(number)] = kind;
    m_Names[size_t(number)] = SPrefsOptionName{section, key};

    int32_t value = defaultValue;
    CPrefs* prefs = GetStore();
    if (prefs) {
        // EnsureInt puts the key in the file even while the store is reading through, which GetInt
        // alone would not. With default 1 and "0" in the file, value becomes 0.
        prefs->EnsureInt(section, key, defaultValue);
        value = prefs->GetInt(section, key, defaultValue);
    }
    std::deque<std::atomic<int32_t>>& values = (kind == KIND_BOOL) ? m_BoolValues : m_IntValues;
    // The slot is the list's size before the append. Registering bool 7, int 3 and bool 9 in a new
    // table gives them slots 0, 0 and 1.
    m_Slots[size_t(number)] = int32_t(values.size());
    values.emplace_back(value);
}

bool CPrefsOptionTable::IsKind(int32_t number, int32_t kind) const
{
    // The range test must precede the indexing. The slot test is needed because m_Kinds starts as
    // KIND_BOOL throughout, so an unregistered number would otherwise pass as a bool and index
    // with -1.
    return number >= 0 && number < m_Count && m_Slots[size_t(number)] >= 0 && m_Kinds[size_t(number)] == kind;
}

CPrefs* CPrefsOptionTable::GetStore() const
{
    return m_Prefs ? m_Prefs : GetPrefs();
}

void CPrefsOptionTable::WriteOption(int32_t number, int32_t value) const
{
    CPrefs* prefs = GetStore();
    if (!prefs) {
        return;
    }
    const SPrefsOptionName& name = m_Names[size_t(number)];
    prefs->SetInt(name.section, name.key, value);
}

CPrefsOptionTable* GetPrefsOptionTable()
{
    return g_PrefsOptionTable.get();
}

void SetPrefsOptionTable(std::unique_ptr<CPrefsOptionTable> table)
{
    // Destroys the table set before, so pointers obtained earlier from GetPrefsOptionTable become
    // invalid.
    g_PrefsOptionTable = std::move(table);
}
