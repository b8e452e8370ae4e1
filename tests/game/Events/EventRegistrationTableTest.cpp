/*
 * Guards the fixed table of event rows that machines must agree on: each row's index, its name,
 * the type id hashed from that name, and whether it carries a record. Lookups are checked in both
 * directions, from index to row and from name to index, and a new CGameEventCenter must know the
 * type of each row. Factories are attached to rows at run time and are accepted only where a
 * record class exists.
 */
#include "game/Events/EventRegistrationTable.h"

#include "engine/Core/Hash.h"
#include "game/Events/GameEventCenter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

// A record's row index is written into its network header, so inserting or moving a row would make
// two builds read the same bytes as different events. New rows belong at the end.
TEST(EventRegistrationTable, RowsKeepTheirWireIndices)
{
    struct SCase { int32_t index; const char* name; bool carriesRecord; };
    const SCase cases[] = {
        {0, "Event_GenericUnitMsg", true},
        {8, "Event_BuildRoad", true},
        {15, "Event_UnitLaySeige", true},
        {18, "Event_UnitDesertion", true},
        {45, "Event_GenericCityMsg", true},
        {63, "Event_EndTurn", false},
        {66, "Event_GooditHutCleared", true},
        {86, "Event_Goodie_Hut_Intersect", true},
        {94, "Event_GenericPlayerMsg", true},
        {108, "Event_PlayerRequestAutoTurn", false},
        {116, "Event_CheatGeneric", true},
        {117, "Event_RazeResourceHoard", true},
        {118, "Event_PlayerRequestTaxRate", true},
        {119, "Event_PlayerEnsureRelation", true},
        {120, "Event_PlayerRecordContactTurn", true},
        {121, "Event_PlayerRequestWithdrawUnits", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SEventRegistration* row = GetEventRegistration(c.index);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, c.name);
        EXPECT_EQ(row->recordClass != nullptr, c.carriesRecord);
        EXPECT_EQ(CGameEventCenter::FindEventIndex(c.name), c.index);
    }
    EXPECT_EQ(GetEventRegistration(-1), nullptr);
    EXPECT_EQ(GetEventRegistration(EVENT_REGISTRATION_COUNT), nullptr);
}

TEST(EventRegistrationTable, EveryRowIsUniqueAndUnattached)
{
    // Sets drop duplicates, so one repeated name among the 122 rows would leave 121 entries and
    // fail the size check.
    std::set<std::string> names;
    std::set<uint32_t> typeIDs;
    int recordless = 0;
    for (int32_t i = 0; i < EVENT_REGISTRATION_COUNT; ++i) {
        const SEventRegistration* row = GetEventRegistration(i);
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->name);
        EXPECT_EQ(std::strncmp(row->name, "Event_", 6), 0);
        EXPECT_EQ(row->listenerGroup, EVENT_NO_LISTENER_GROUP);
        EXPECT_EQ(row->reserved, 0);
        EXPECT_EQ(CGameEventCenter::FindEventIndex(row->name), i);
        names.insert(row->name);
        // Types are looked up by this hash alone; two names with the same hash could not be told
        // apart, even though the names differ.
        typeIDs.insert(HashFNV1(row->name));
        recordless += row->recordClass == nullptr ? 1 : 0;
    }
    EXPECT_EQ(names.size(), 122u);
    EXPECT_EQ(typeIDs.size(), 122u);
    EXPECT_EQ(recordless, 8);
}

TEST(EventRegistrationTable, TypeIdsAreFnv1OfTheNames)
{
    EXPECT_EQ(HashFNV1("Event_EndTurn"), 0x6301D2B8u);
    EXPECT_EQ(HashFNV1("Event_SetDestination"), 0xBB22F236u);
    EXPECT_EQ(HashFNV1("Event_GenericPlayerMsg"), 0xC253CED1u);

    CGameEventCenter centre;
    for (int32_t i = 0; i < EVENT_REGISTRATION_COUNT; ++i) {
        const char* name = GetEventRegistration(i)->name;
        SCOPED_TRACE(name);
        const SEventTypeRecord* type = centre.FindEventType(HashFNV1(name));
        ASSERT_NE(type, nullptr);
        // The type is known from construction, but no listener channel is attached to it yet.
        EXPECT_TRUE(type->channels.empty());
    }
}

TEST(EventRegistrationTable, FindsNamesExactly)
{
    struct SCase { const char* name; int32_t index; };
    const SCase cases[] = {
        {"Event_GooditHutCleared", 66},
        {"Event_GoodieHutCleared", -1},
        {"event_endturn", -1},
        {"", -1},
        {nullptr, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(CGameEventCenter::FindEventIndex(c.name), c.index);
    }
}

TEST(EventRegistrationTable, FactoriesOnlyForRowsThatCarryRecords)
{
    // Row 63 exists but has no record class, so even a real factory is refused. The next two calls
    // fail on the index, one past the last row and one below zero.
    EXPECT_EQ(SetEventDataFactory(63, [](const char*) -> CEventData* { return nullptr; }), 0);
    EXPECT_EQ(SetEventDataFactory(EVENT_REGISTRATION_COUNT, nullptr), 0);
    EXPECT_EQ(SetEventDataFactory(-1, nullptr), 0);
    // A row without a factory gives null, as an index outside the table does, so callers have one
    // result to test for.
    EXPECT_EQ(CGameEventCenter::CreateEventData(63), nullptr);
    EXPECT_EQ(CGameEventCenter::CreateEventData(EVENT_REGISTRATION_COUNT), nullptr);
    EXPECT_EQ(CGameEventCenter::CreateEventData(-1), nullptr);
}
