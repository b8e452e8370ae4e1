#include "engine/KeyMapManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SKeyMapCall
{
    int32_t command;
    intptr_t state;
};

// Records every callback into the vector given as user data.
int RecordKeyMapCall(void* userData, int32_t command, intptr_t state)
{
    static_cast<std::vector<SKeyMapCall>*>(userData)->push_back({command, state});
    return 0;
}

constexpr int32_t KEY_MAP_CTRL = 0x4000;

const SKeyBinding KEY_MAP_MAIN_KEYS[] = {
    {'A', 0, 1, 1, 1},
    {'A', KEY_MAP_CTRL, 2, 1, 2},
    {'B', 0, 1, 1, 0},   // a second key for command 1
    {'C', 0, 3, 2, 0},   // dispatched only with mask 2
    {0, 0, 0, KEY_BINDING_END, 0},
};
const SKeyBinding KEY_MAP_OTHER_KEYS[] = {
    {'A', 0, 7, 1, 0},
    {0, 0, 0, KEY_BINDING_END, 0},
};
const SKeyBinding KEY_MAP_NO_KEYS[] = {
    {'A', 0, 9, KEY_BINDING_END, 0},
};
} // namespace

TEST(KeyMapManager, TheLastActivatedMapThatBindsAKeyTakesIt)
{
    CKeyMapManager manager;
    std::vector<SKeyMapCall> mainCalls;
    std::vector<SKeyMapCall> otherCalls;
    manager.CreateKeyMap("Main", RecordKeyMapCall, &mainCalls, KEY_MAP_MAIN_KEYS, 0);
    manager.CreateKeyMap("Other", RecordKeyMapCall, &otherCalls, KEY_MAP_OTHER_KEYS, 0);
    EXPECT_EQ(manager.DispatchKey('A', 0, 1, 1), E_FAIL);   // nothing active yet

    ASSERT_EQ(manager.ActivateKeyMap("Main", false), S_OK);
    ASSERT_EQ(manager.ActivateKeyMap("Other", false), S_OK);
    mainCalls.clear();
    otherCalls.clear();
    EXPECT_EQ(manager.DispatchKey('A', 0, 1, 1), S_OK);
    ASSERT_EQ(otherCalls.size(), 1u);
    EXPECT_EQ(otherCalls[0].command, 7);
    EXPECT_TRUE(mainCalls.empty());

    // Activating an active map again does not move it to the front.
    ASSERT_EQ(manager.ActivateKeyMap("Main", false), S_OK);
    EXPECT_EQ(manager.DispatchKey('A', 0, 1, 1), S_OK);
    EXPECT_EQ(otherCalls.size(), 2u);
    EXPECT_TRUE(mainCalls.empty());

    // A key the front map lacks goes on to the next one.
    EXPECT_EQ(manager.DispatchKey('B', 0, 1, 1), S_OK);
    ASSERT_EQ(mainCalls.size(), 1u);

    manager.DeactivateKeyMap("Other");
    EXPECT_FALSE(manager.FindKeyMap("Other")->IsActive());
    EXPECT_EQ(manager.DispatchKey('A', 0, 1, 0), S_OK);
    ASSERT_EQ(mainCalls.size(), 2u);
    EXPECT_EQ(mainCalls[1].command, 1);
    EXPECT_EQ(mainCalls[1].state, 0);

    // Exclusive activation leaves only the one map.
    ASSERT_EQ(manager.ActivateKeyMap("Other", true), S_OK);
    ASSERT_EQ(manager.GetActiveKeyMaps().size(), 1u);
    EXPECT_FALSE(manager.FindKeyMap("Main")->IsActive());
    EXPECT_EQ(manager.DispatchKey('B', 0, 1, 1), E_FAIL);

    EXPECT_EQ(manager.ActivateKeyMap("Missing", false), E_FAIL);
    manager.DeactivateKeyMap("Missing");
    EXPECT_EQ(manager.GetActiveKeyMaps().size(), 1u);
}

TEST(KeyMapManager, BindingsMatchKeyModifiersAndMaskAndTrackHeldState)
{
    CKeyMapManager manager;
    std::vector<SKeyMapCall> calls;
    SKeyMap* map = manager.CreateKeyMap("Main", RecordKeyMapCall, &calls, KEY_MAP_MAIN_KEYS, 5);
    // Installing the callback calls it once with -1 and the map.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, -1);
    EXPECT_EQ(calls[0].state, reinterpret_cast<intptr_t>(map));
    ASSERT_EQ(manager.ActivateKeyMap("Main", false), S_OK);

    EXPECT_EQ(manager.DispatchKey('C', 0, 1, 1), E_FAIL);   // bound for mask 2 only
    EXPECT_EQ(manager.DispatchKey('C', 0, 2, 1), S_OK);
    EXPECT_EQ(manager.DispatchKey('A', KEY_MAP_CTRL | 0x8000, 1, 1), E_FAIL);

    // Two keys of one command share one virtual key.
    int commands = 0;
    for (const IMVirtualKey* key = map->GetFirstCommand(); key != nullptr;
         key = static_cast<const IMVirtualKey*>(key->GetNext())) {
        ++commands;
    }
    EXPECT_EQ(commands, 3);
    EXPECT_EQ(manager.DispatchKey('A', 0, 1, 1), S_OK);
    EXPECT_EQ(map->FindCommand(1)->m_State, 1);
    EXPECT_EQ(manager.DispatchKey('B', 0, 1, 0), S_OK);
    EXPECT_EQ(map->FindCommand(1)->m_State, 0);

    // Held bits follow the keys that carry them.
    EXPECT_EQ(manager.DispatchKey('A', KEY_MAP_CTRL, 1, 1), S_OK);
    EXPECT_EQ(map->m_HeldBits, 3);
    EXPECT_EQ(manager.DispatchKey('A', 0, 1, 0), S_OK);
    EXPECT_EQ(map->m_HeldBits, 2);
    EXPECT_EQ(calls.back().command, 1);

    // Reloading replaces the bindings; a table that starts with its end is empty.
    map->SetKeys(KEY_MAP_NO_KEYS);
    EXPECT_EQ(map->GetFirstKey(), nullptr);
    EXPECT_EQ(map->GetFirstCommand(), nullptr);
    EXPECT_EQ(manager.DispatchKey('A', 0, 1, 1), E_FAIL);
    map->SetKeys(nullptr);
    EXPECT_EQ(map->GetFirstKey(), nullptr);
}

TEST(KeyMapManager, NamesAreKeptToFortyBytesAndFoundOldestFirst)
{
    CKeyMapManager manager;
    const std::string forty(40, 'K');
    const std::string longer = forty + "Tail";
    SKeyMap* map = manager.CreateKeyMap(longer.c_str(), nullptr, nullptr, KEY_MAP_MAIN_KEYS, 0);
    EXPECT_EQ(std::string(map->m_Name, KEY_MAP_NAME_BYTES), forty);
    EXPECT_EQ(manager.FindKeyMap(forty.c_str()), map);
    EXPECT_EQ(manager.FindKeyMap(longer.c_str()), map);
    EXPECT_EQ(manager.FindKeyMap(std::string(39, 'K').c_str()), nullptr);

    // A second map of one name is made, but lookups find the first.
    SKeyMap* first = manager.CreateKeyMap("Same", nullptr, nullptr, nullptr, 0);
    SKeyMap* second = manager.CreateKeyMap("Same", nullptr, nullptr, nullptr, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(manager.GetKeyMapCount(), 3u);
    EXPECT_EQ(manager.FindKeyMap("Same"), first);
    EXPECT_EQ(manager.FindKeyMap("same"), nullptr);
    EXPECT_EQ(first->m_NameHash, second->m_NameHash);

    std::vector<SKeyMapCall> calls;
    EXPECT_EQ(manager.SetKeyMapCallback("Same", &calls, RecordKeyMapCall), S_OK);
    EXPECT_EQ(first->m_UserData, &calls);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(manager.SetKeyMapCallback("Missing", &calls, RecordKeyMapCall), E_FAIL);
    EXPECT_EQ(calls.size(), 1u);
}
