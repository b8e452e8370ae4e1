/*
 * Keeps one process-wide table from material names to IDs, with the largest ID and the answer for
 * unknown names beside it. Names go through the same upper-casing when stored and when looked up,
 * which makes the match ignore letter case. The functions that touch the table directly each take
 * its mutex for themselves, and the standard set-up is built from those functions.
 */
#include "engine/Animation/MaterialChannels.h"

#include <cctype>
#include <map>
#include <mutex>
#include <string>

namespace
{
// The standard channel names in the order of their IDs.
const char* const STANDARD_CHANNEL_NAMES[] = {"FACTION", "SKIN", "HAIR", "CLOTHING1", "CLOTHING2", "METAL",
                                              "PRIMARY", "SECONDARY", "ROOF", "TERRAINBLEND", "TERRAINONLY",
                                              "TRANS", "SCROLLTRANSMASK", "EYES", "CREST", "WATER", "CLIFFTOP",
                                              "CLIFFSIDE"};
// The position of TRANS in the list above, counted from 0; a name inserted before it shifts that
// position, and this number has to follow.
constexpr int32_t STANDARD_UNKNOWN_CHANNEL = 11;

struct SMaterialChannelTable
{
    std::mutex lock;
    std::map<std::string, int32_t> ids;   // keys upper case
    int32_t maxId = 0;
    int32_t defaultId = 0;
};

SMaterialChannelTable& MaterialChannelTable()
{
    // Built on the first call; C++ runs this initialisation once even when several threads arrive
    // together.
    static SMaterialChannelTable table;
    return table;
}

std::string ToMaterialChannelKey(const char* name)
{
    std::string key = name != nullptr ? name : "";
    for (char& c : key) {
        // toupper is undefined for negative values other than EOF, so the character goes through
        // unsigned char first.
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return key;
}
} // namespace

void ClearMaterialChannelNames()
{
    SMaterialChannelTable& table = MaterialChannelTable();
    std::lock_guard<std::mutex> hold(table.lock);
    table.ids.clear();
    table.maxId = 0;
    table.defaultId = 0;
}

void RegisterMaterialChannelName(const char* name, int32_t id)
{
    if (name == nullptr) {
        return;
    }
    SMaterialChannelTable& table = MaterialChannelTable();
    std::lock_guard<std::mutex> hold(table.lock);
    table.ids[ToMaterialChannelKey(name)] = id;
    // Replacing a name's ID never lowers the maximum: after 9 and then 2 for one name it stays 9.
    if (id >= table.maxId) {
        table.maxId = id;
    }
}

void SetDefaultMaterialChannel(int32_t id)
{
    SMaterialChannelTable& table = MaterialChannelTable();
    std::lock_guard<std::mutex> hold(table.lock);
    table.defaultId = id;
}

int32_t GetMaterialID(const char* name)
{
    SMaterialChannelTable& table = MaterialChannelTable();
    const std::string key = ToMaterialChannelKey(name);
    std::lock_guard<std::mutex> hold(table.lock);
    const auto found = table.ids.find(key);
    return found != table.ids.end() ? found->second : table.defaultId;
}

int32_t GetMaxMaterialID()
{
    SMaterialChannelTable& table = MaterialChannelTable();
    std::lock_guard<std::mutex> hold(table.lock);
    return table.maxId;
}

void RegisterStandardMaterialChannels()
{
    // One thread cannot lock a std::mutex twice, so the lock is left to the called functions and
    // not held here.
    ClearMaterialChannelNames();
    int32_t id = 0;
    for (const char* name : STANDARD_CHANNEL_NAMES) {
        RegisterMaterialChannelName(name, id++);
    }
    SetDefaultMaterialChannel(STANDARD_UNKNOWN_CHANNEL);
}
