// An encounter's units take the grouping their unit instance names on the
// live sample game: the grouping type and its "TroopCount" as troops, and
// the single troop when the instance names none.
#include "game/Defs/EncounterDef.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitInstanceDef.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

namespace
{
using EncounterSpawnGroupingTest = CArmyTestWorld;

// The wolf stays the same in all rows, so a difference in type or troops can come only from the
// grouping field.
TEST_F(EncounterSpawnGroupingTest, TheSpawnedUnitTakesTheInstancesGroupingAndItsTroops)
{
    struct SCase { const char* name; const char* grouping; const char* expected; int32_t troops; };
    const SCase cases[] = {
        {"a squad named", "Grouping_Squad", "Grouping_Squad", 4},
        {"a band named", "Grouping_Band", "Grouping_Band", 5},
        {"none named", nullptr, "Grouping_Single", 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        CEncounterDef encounter;
        CDataDefObject* child = encounter.CreateChild("unitinstance", nullptr);
        ASSERT_NE(child, nullptr);
        child->SetField("UnitType", "Monster_Wolf");
        // The last row leaves the field unset instead of writing an empty text, and the unit must
        // then come out as Grouping_Single with 1 troop.
        if (c.grouping != nullptr) {
            child->SetField("UnitGroupingType", c.grouping);
        }
        ASSERT_EQ(encounter.AddChild(child), 1);
        // This lets go of the reference CreateChild gave; the encounter keeps the child itself,
        // and Spawn still reads it below.
        child->Release();

        SmartPtr<CMobileGameObject> made;
        made.Attach(encounter.Spawn(x, y, 0, nullptr));
        // A null here covers both a Spawn that made nothing and one that made something other than
        // a unit.
        auto* unit = dynamic_cast<CUnit*>(made.Get());
        ASSERT_NE(unit, nullptr);
        const CUnitGroupingType* grouping = unit->GetGroupingType();
        ASSERT_NE(grouping, nullptr);
        EXPECT_EQ(std::string(grouping->GetInternalName()), c.expected);
        EXPECT_EQ(unit->GetTroopCount(), c.troops);
        // Compared with the unit's own maximum, so the check fits 1, 4 and 5 troops alike.
        EXPECT_EQ(unit->GetHitPoints(), unit->GetMaxHitPoints()) << "spawned whole";
    }
}
} // namespace
