/*
 * Loads bracketed key lines into one map per table, then answers lookups from those maps.
 * ReadFolder lists the folder's own files and passes each to ReadFile, which adds to the shared
 * tables and running count; GetString returns null for an unknown table or key.
 */
#include "TextTableFiles.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
constexpr const char* TABLE_ALIAS = "TABLEALIAS ";
}

size_t CTextTableFiles::ReadFolder(const std::string& folder)
{
    std::error_code error;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".str") {
            paths.push_back(entry.path().string());
        }
    }
    for (const std::string& path : paths) {
        ReadFile(path);
    }
    return m_Count;
}

void CTextTableFiles::ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::map<std::string, std::string>* table = nullptr;
    while (std::getline(file, line)) {
        // Files with CRLF line ends may leave a carriage return here, which would otherwise end up
        // in the text.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t close = line.find(']');
        if (line.empty() || line[0] != '[' || close == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(1, close - 1);
        if (key.rfind(TABLE_ALIAS, 0) == 0) {
            // An alias seen before reopens its table, so several files can fill one. The pointer
            // stays good because map insertions don't move elements.
            table = &m_Tables[key.substr(std::char_traits<char>::length(TABLE_ALIAS))];
            continue;
        }
        if (table == nullptr) {
            continue;
        }
        // "[Greet]  Hi" gives key "Greet" and text "Hi"; "[Greet]" alone stores an empty string,
        // which GetString returns as non-null. A repeated key replaces the text but is counted
        // again.
        const size_t start = line.find_first_not_of(' ', close + 1);
        (*table)[key] = start == std::string::npos ? std::string() : line.substr(start);
        ++m_Count;
    }
}

const char* CTextTableFiles::GetString(const char* table, const char* key) const
{
    if (table == nullptr || key == nullptr) {
        return nullptr;
    }
    const auto found = m_Tables.find(table);
    if (found == m_Tables.end()) {
        return nullptr;
    }
    const auto entry = found->second.find(key);
    return entry != found->second.end() ? entry->second.c_str() : nullptr;
}
