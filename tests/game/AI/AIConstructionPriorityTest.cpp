/*
 * Checks how two owners of named AI priorities, a construction priority and a game phase, collect,
 * filter, look up and reload them. Children are added and filled first, and OnEndLoadData then
 * settles which ones stay, so each test calls it before it looks at the entries. The last test
 * sends one owner through a save stream into another that already holds data.
 */
#include "game/AI/AIConstructionPriority.h"

#include "game/AI/AIGamePhase.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/OwnedDefChild.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A priority handed to its owner as the XML reader does: adopted first,
// filled afterwards.
template <class Owner>
void AddAITestPriority(Owner& owner, const char* name, const char* type, const char* value)
{
    CDataDefObject* priority = owner.CreateChild("AIPriority", name);
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_NE(priority, nullptr);
    ASSERT_EQ(owner.AddChild(priority), 1);
    // A null name leaves InternalName unset, so the child reaches OnEndLoadData nameless.
    if (name != nullptr) {
        priority->SetField("InternalName", name);
    }
    priority->SetField("Type", type);
    priority->SetField("PriorityValue", value);
    // Gives up the reference from CreateChild; the owner's own keeps the child alive.
    priority->Release();
}
} // namespace

TEST(AIConstructionPriority, MultipliesByTheSumOfTheNamedPriorities)
{
    CAIConstructionPriority town;
    town.SetField("CityLevel", "Town");
    AddAITestPriority(town, "A", "", "2.5");
    AddAITestPriority(town, "B", "", "1.5");
    AddAITestPriority(town, nullptr, "Economy", "9");   // no name: dropped
    ASSERT_EQ(town.OnEndLoadData(), 1);
    EXPECT_EQ(town.GetPriorities().GetEntries().size(), 2u);
    EXPECT_EQ(town.GetPriorities().GetPendingCount(), 0u);

    struct SCase { std::vector<std::string> names; float multiplier; };
    // A and B give 2.5 + 1.5 = 4 and the unknown C adds nothing; "b" finds B whatever the case.
    // With no match the result is the neutral 1, not a sum of 0.
    const SCase cases[] = {
        {{"A", "B", "C"}, 4.0f},
        {{"b"}, 1.5f},
        {{"C"}, 1.0f},
        {{}, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.names.size());
        EXPECT_FLOAT_EQ(town.GetPriorityMultiplier(c.names), c.multiplier);
    }
}

TEST(AIConstructionPriority, GamePhaseDropsPrioritiesWithoutATypeOrAName)
{
    CAIGamePhase phase;
    AddAITestPriority(phase, "Typed", "Research", "2");
    AddAITestPriority(phase, "Untyped", "", "3");
    AddAITestPriority(phase, nullptr, "Research", "4");
    ASSERT_EQ(phase.OnEndLoadData(), 1);
    // Only "Typed" stays: unlike the construction priority above, a phase also drops a named child
    // whose type is empty.
    ASSERT_EQ(phase.GetPriorities().GetEntries().size(), 1u);
    EXPECT_NE(phase.FindPriority("TYPED"), nullptr);
}

TEST(AIConstructionPriority, LoadingReplacesWhatWasHeldAndRefusesAForeignChild)
{
    CAIConstructionPriority saved;
    saved.SetTypeID(CAIConstructionPriority::TYPE_ID);
    saved.SetField("CityLevel", "City");
    AddAITestPriority(saved, "Prestige", "", "2");
    saved.OnEndLoadData();

    CAIConstructionPriority loaded;
    loaded.SetField("CityLevel", "Town");
    AddAITestPriority(loaded, "Economy", "", "5");
    loaded.OnEndLoadData();
    std::unique_ptr<CSaveArchive> reader =
        MakeReadableStream([&saved](CSaveArchive& archive) { ASSERT_EQ(saved.Save(&archive), 1); });
    ASSERT_EQ(loaded.Load(reader.get()), 1);
    EXPECT_EQ(loaded.GetCityLevel(), "City");
    ASSERT_EQ(loaded.GetPriorities().GetEntries().size(), 1u);
    EXPECT_FLOAT_EQ(loaded.FindPriority("Prestige")->GetPriorityValue(), 2.0f);

    // A record whose child claims another type is not taken.
    std::unique_ptr<CSaveArchive> foreign = MakeReadableStream([&saved](CSaveArchive& archive) {
        // The qualified call writes the base part alone, so the level, the count of 1 and the
        // child's key can follow by hand, in the order Load reads them.
        saved.CDataDefObject::Save(&archive);
        archive.WriteString("City");
        archive.WriteInt32(1);
        archive.WriteString("Prestige");
        CAIGamePhase stranger;
        stranger.SetTypeID(CAIGamePhase::TYPE_ID);
        stranger.Save(&archive);
    });
    CAIConstructionPriority refused;
    EXPECT_EQ(refused.Load(foreign.get()), 0);
    EXPECT_TRUE(refused.GetPriorities().GetEntries().empty());
}
