#include "game/Defs/RefDefList.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace
{
class RefDefListTest : public CDefinitionsTest
{
};
} // namespace

// Unloading every definition while someone still holds one of them: the
// holder's definition stays whole, the hold is reported as a leak of its
// list, and the holder's release frees it (the sanitizer build sees that).
TEST_F(RefDefListTest, UnloadKeepsWhatIsStillHeldAndReportsIt)
{
    struct SCase
    {
        const char* xml;
        const char* label;
        std::function<CDataDefObject*()> find;
    };
    const SCase cases[] = {
        {"<UnitTypes><UnitType InternalName='Held'><DisplayName>Kept</DisplayName></UnitType></UnitTypes>",
         "DeleteAllUnitTypes", [] { return static_cast<CDataDefObject*>(FindUnitTypeByName("Held")); }},
        {"<RaceConfigs><RaceConfig InternalName='Held'><DisplayName>Kept</DisplayName>"
         "</RaceConfig></RaceConfigs>",
         "DeleteAllFactions", [] { return static_cast<CDataDefObject*>(FindFactionByName("Held")); }},
        {"<ResourceTypes><ResourceType InternalName='Held'><Type>Ore</Type></ResourceType></ResourceTypes>",
         "DeleteAllResourceTypes", [] { return static_cast<CDataDefObject*>(FindResourceTypeTimed("Held")); }},
        {"<ImprovementTypes><ImprovementType InternalName='Held'><DisplayName>Kept</DisplayName>"
         "</ImprovementType></ImprovementTypes>",
         "DeleteAllImprovementTypes",
         [] { return static_cast<CDataDefObject*>(FindImprovementTypeByName("Held")); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        ResetDefinitions();
        ReadXml(c.xml);
        SmartPtr<CDataDefObject> held;
        held.Attach(c.find());
        ASSERT_TRUE(held);
        CTestLog log;
        UnloadAllDefinitions();
        const std::string text = log.Read();
        EXPECT_NE(text.find(std::string("WARNING: ") + c.label + ": 'Held' is still held 1 times"),
                  std::string::npos)
            << text;
        EXPECT_EQ(c.find(), nullptr);
        EXPECT_STREQ(held->GetInternalName(), "Held");
        EXPECT_EQ(held->GetRefCount(), 1);
    }
}

// Look-ups by name hash go through a table kept beside the list: it must
// follow appends, entries the owner swaps in place, and dropped entries, and
// always answer the first listed entry of a hash.
TEST_F(RefDefListTest, NameHashLookupsFollowTheList)
{
    CRefDefList<CPlayerAbilityType> list("TestRefDefList");
    const auto make = [&list](const char* name) {
        auto* type = new CPlayerAbilityType();
        type->SetInternalName(name, 0);
        list.Append(type);
        return type;
    };
    const auto find = [&list](const char* name) {
        SmartPtr<CPlayerAbilityType> found;
        found.Attach(list.FindByNameHash(HashDefName(name)));
        return found.Get();
    };
    CPlayerAbilityType* first = make("A_One");
    EXPECT_EQ(find("A_One"), first);
    // Same hash in other letters: the first listed still answers.
    CPlayerAbilityType* second = make("a_one");
    CPlayerAbilityType* later = make("A_Two");
    EXPECT_EQ(find("A_ONE"), first);
    EXPECT_EQ(find("A_Two"), later);
    std::swap(list.Items()[0], list.Items()[1]);
    list.NoteItemsChanged();
    EXPECT_EQ(find("A_One"), second);
    list.DestroyFrom(1);
    EXPECT_EQ(find("A_Two"), nullptr);
    EXPECT_EQ(find("A_One"), second);
    list.DestroyAll();
    EXPECT_EQ(find("A_One"), nullptr);
}
