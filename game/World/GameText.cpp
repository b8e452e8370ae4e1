#include "game/World/GameText.h"

#include "engine/GUI/StringTableManager.h"

const char* FindGameText(const char* table, const char* key)
{
    return GetStringTableManager().GetString(table, key, 1, 0);
}

const char* GetGameText(const char* table, const char* key)
{
    return GetStringTableManager().GetString(table, key, 0, 1);
}
