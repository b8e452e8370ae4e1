/*
 * Looks texts up by table and key in the shared string table manager, with differing answers for a
 * missing entry.
 */
#include "game/World/GameText.h"

#include "engine/GUI/StringTableManager.h"

const char* FindGameText(const char* table, const char* key)
{
    return GetStringTableManager().GetString(table, key, 1, 0);
}

const char* GetGameTextOrKey(const char* table, const char* key)
{
    if (key == nullptr) {
        return "";
    }
    const char* text = FindGameText(table, key);
    // The fallback is the caller's own pointer, valid only as long as that key.
    return text != nullptr ? text : key;
}

const char* GetGameText(const char* table, const char* key)
{
    return GetStringTableManager().GetString(table, key, 0, 1);
}
