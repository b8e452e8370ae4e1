/*
 * Routes text lookups through a replaceable table object, whose default asks the string table
 * manager. The pointer always refers to an object, because null is swapped for the default on
 * installation.
 */
#include "game/World/IGameTextTables.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/StringTableManager.h"

const char* IGameTextTables::GetString(const char* table, const char* key) const
{
    return GetStringTableManager().GetString(table, key, 1, 0);
}

namespace
{
IGameTextTables g_DefaultGameTextTables;
IGameTextTables* g_GameTextTables = &g_DefaultGameTextTables;
}

void SetGameTextTables(IGameTextTables* value)
{
    g_GameTextTables = value != nullptr ? value : &g_DefaultGameTextTables;
}

IGameTextTables& GetGameTextTables()
{
    return *g_GameTextTables;
}

const char* GetGameText(const char* table, const char* key)
{
    const char* text = GetGameTextTables().GetString(table, key);
    if (text != nullptr) {
        return text;
    }
    // Null names are logged as empty strings, since formatting a null pointer with %s is
    // undefined.
    EchoDebugMessage("Error. String Not Found. Table: %s String Name: %s", table != nullptr ? table : "",
                     key != nullptr ? key : "");
    return "String Not Found";
}
