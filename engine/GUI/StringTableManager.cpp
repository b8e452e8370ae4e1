#include "engine/GUI/StringTableManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
constexpr const char* TABLE_ALIAS = "TABLEALIAS ";
constexpr const char* TABLE_END = "TABLEEND";
constexpr const char* NOT_FOUND = "String Not Found";

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}
} // namespace

HRESULT CStringTableManager::LoadFolder(const std::string& folder)
{
    std::error_code error;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".str") {
            paths.push_back(entry.path());
        }
    }
    if (error) {
        DebugMessage("ERROR: the string tables of %s could not be listed: %s", folder.c_str(),
                     error.message().c_str());
        return E_FAIL;
    }
    // The folder's order is the file system's; name order makes a later file
    // override an earlier one the same way on every machine.
    std::sort(paths.begin(), paths.end());
    for (const std::filesystem::path& path : paths) {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            DebugMessage("ERROR: the string table %s could not be read", path.string().c_str());
            continue;
        }
        std::ostringstream text;
        text << file.rdbuf();
        ReadText(text.str(), path.string());
    }
    return S_OK;
}

size_t CStringTableManager::ReadText(const std::string& text, const std::string& sourceName)
{
    std::istringstream lines(text);
    std::string line;
    std::map<std::string, std::string>* table = nullptr;
    size_t read = 0;
    uint32_t lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A byte-order mark before the first line is not part of it.
        if (lineNumber == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) {
            line.erase(0, 3);
        }
        const std::string trimmed = TrimBlanks(line);
        if (trimmed.empty() || trimmed.rfind("//", 0) == 0) {
            continue;
        }
        if (trimmed[0] != '[') {
            DebugMessage("WARNING: %s line %u is neither an entry nor a comment; skipped", sourceName.c_str(),
                         lineNumber);
            continue;
        }
        const size_t close = trimmed.find(']');
        if (close == std::string::npos) {
            DebugMessage("ERROR: Missing closing bracket in %s line %u", sourceName.c_str(), lineNumber);
            continue;
        }
        const std::string key = TrimBlanks(trimmed.substr(1, close - 1));
        if (key == TABLE_END) {
            table = nullptr;
            continue;
        }
        if (key.rfind(TABLE_ALIAS, 0) == 0) {
            const std::string name = TrimBlanks(key.substr(std::char_traits<char>::length(TABLE_ALIAS)));
            table = name.empty() ? nullptr : &m_Tables[name];
            if (table == nullptr) {
                DebugMessage("ERROR: %s line %u names no table", sourceName.c_str(), lineNumber);
            }
            continue;
        }
        if (table == nullptr || key.empty()) {
            DebugMessage("WARNING: %s line %u has an entry outside a table; skipped", sourceName.c_str(),
                         lineNumber);
            continue;
        }
        (*table)[key] = UnescapeText(TrimBlanks(trimmed.substr(close + 1)));
        ++read;
    }
    return read;
}

const char* CStringTableManager::GetString(const char* table, const char* name, int quiet, int log) const
{
    if (table != nullptr && name != nullptr && table[0] != '\0' && name[0] != '\0') {
        const auto foundTable = m_Tables.find(table);
        if (foundTable != m_Tables.end()) {
            const auto found = foundTable->second.find(name);
            if (found != foundTable->second.end()) {
                return found->second.c_str();
            }
        }
    }
    if (quiet != 0) {
        return nullptr;
    }
    if (log != 0) {
        EchoDebugMessage("Error. String Not Found. Table: %s String Name: %s", table != nullptr ? table : "",
                         name != nullptr ? name : "");
    }
    return NOT_FOUND;
}

size_t CStringTableManager::GetEntryCount() const
{
    size_t count = 0;
    for (const auto& table : m_Tables) {
        count += table.second.size();
    }
    return count;
}

void CStringTableManager::Clear()
{
    m_Tables.clear();
}

CStringTableManager& GetStringTableManager()
{
    static CStringTableManager tables;
    return tables;
}
