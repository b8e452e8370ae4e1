#pragma once

#include "game/World/IGameTextTables.h"

#include <map>
#include <string>

// String tables that answer every entry with its key ("Spellcasting/CantStack"
// gives "CantStack"), so that tests see which reason was given. The texts
// taking a value keep a "%s" after the key. Installed for its lifetime.
class CKeyTextTables : public IGameTextTables
{
public:
    CKeyTextTables() { SetGameTextTables(this); }
    ~CKeyTextTables() override { SetGameTextTables(nullptr); }
    CKeyTextTables(const CKeyTextTables&) = delete;
    CKeyTextTables& operator=(const CKeyTextTables&) = delete;

    const char* GetString(const char* table, const char* key) const override
    {
        std::string text = key;
        if (text == "InvalidTerrainType" || text == "InvalidCityMustProduceResource") {
            text += " %s";
        }
        (void)table;
        return m_Texts.emplace(key, text).first->second.c_str();
    }

private:
    mutable std::map<std::string, std::string> m_Texts;
};
