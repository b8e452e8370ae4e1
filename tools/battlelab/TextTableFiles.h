#pragma once

#include "game/World/IGameTextTables.h"

#include <map>
#include <string>

// The game's text tables read from the ".str" files of a folder, for a
// headless program whose reports should read as words, not missing keys.
// A file names its table with "[TABLEALIAS Name]"; each "[Key] text" line
// after it is an entry; "//" lines are comments.
//
// Threads: read once on the game thread, then only looked up.
class CTextTableFiles : public IGameTextTables
{
public:
    // The number of entries read; 0 when the folder has none.
    size_t ReadFolder(const std::string& folder);
    const char* GetString(const char* table, const char* key) const override;

private:
    void ReadFile(const std::string& path);

    std::map<std::string, std::map<std::string, std::string>> m_Tables;
    size_t m_Count = 0;
};
