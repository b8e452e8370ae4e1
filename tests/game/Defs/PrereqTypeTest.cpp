/*
 * Sets up a player, a city, a faction and a unit with a few known properties and asks a table of
 * prerequisite lists whether they are satisfied. A list is checked as a whole, so the table covers
 * single conditions as well as how several combine. The second test saves prerequisites and
 * production requirements and loads them again. Prerequisites are made with one reference that the
 * test owns and gives back through ReleaseOwnedDataDef.
 */
#include "game/Defs/PrereqType.h"

#include "game/City/City.h"
#include "game/City/CityResourceData.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ProductionRequirementType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Defs/ScopedResourceTypes.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using PrereqFields = std::vector<std::pair<const char*, const char*>>;

// Loads a Gold resource type before each test.
class PrereqTypeTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        // The base class has to be set up before definitions are read.
        CDefinitionsTest::SetUp();
        ReadXml("<ResourceTypes><ResourceType InternalName='Gold'><Type>Gold</Type></ResourceType>"
                "</ResourceTypes>");
        FinishLoadingAllDefinitions();
    }

    // A prerequisite given its fields in document order.
    static CPrereqType* MakePrereq(const PrereqFields& fields)
    {
        // The returned prerequisite carries one reference, which the caller must give back. The
        // fields are set strictly in the given order because setting Type can change a Target that
        // was set before it.
        auto* prereq = new CPrereqType();
        prereq->AddRef();
        for (const auto& field : fields) {
            prereq->SetField(field.first, field.second);
        }
        return prereq;
    }
};
} // namespace

// Kinds are alternatives within, conditions across; a player without a
// technology manager knows no technology.
TEST_F(PrereqTypeTest, ListsCombineKindsAsTheRulesSay)
{
    // The resource types must be known before the city is made, since the city creates its Gold
    // record from them.
    ReadXml(MakeResourceTypesXml({"Gold"}));
    CCity* city = new CCity(1);
    // This reference belongs to the test and keeps the city alive after the player is gone.
    city->AddRef();
    // The city makes its "Gold" record itself.
    ASSERT_NE(city->FindResourceData("Gold"), nullptr);
    // A stock of 5 satisfies a Gold condition without a value and falls short of one that asks for
    // 6.
    city->FindResourceData("Gold")->SetStored(5.0f);
    city->AdjustBuiltImprovementCount("Granary", 1);
    CFactionConfig* faction = new CFactionConfig();
    faction->AddRef();
    faction->SetField("RaceInternalName", "Race_Elf");
    faction->SetField("FactionAllegiance", "Kingdom");
    faction->SetField("SelAbilityBonusOption", "ABO_Tough");
    // A unit computes only the stats a stat type names.
    if (CUnitStatType* attack = FindOrCreateUnitStatType("UnitStat_Attack")) {
        // The lookup returned a reference that is not needed; the stat type itself stays
        // registered.
        attack->Release();
    }
    UnitPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
    // Exactly 10, so that the table can test the limit from both sides with 10 and 11.
    unit->SetStoredStat("UnitStat_Attack", 10.0f);
    // The unit holds "ABO_Grip" as its own option; the city was granted
    // "ABO_Walls" by an option (source type 17), "ABO_Curse" by a spell.
    SmartPtr<CAbilityBonusOption> grip(new CAbilityBonusOption());
    grip->SetKeepAlive(0);
    grip->SetInternalName("ABO_Grip", 1);
    unit->AddAbilityBonusOption(grip.Get());
    // Gives the city a modifier instance from a named source. The modifier is the same in both
    // uses below, so only the source's name and type can make the conditions answer differently.
    // The local pointers end with the call, and the city keeps the instance.
    auto grant = [&](const char* source, int32_t sourceType) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "City");
        modifier->SetField("Attribute", "Conclave");
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        instance->SetSourceType(sourceType);
        instance->SetSourceName(source);
        city->AddModifierInstance(instance.Get());
    };
    grant("ABO_Walls", 17);
    grant("ABO_Curse", 55);

    // One list of prerequisites, each with its own fields, the choice whether a city is passed,
    // and the expected answer.
    struct SCase
    {
        const char* name;
        std::vector<PrereqFields> prereqs;
        bool withCity;
        int expected;
    };
    // An empty list is satisfied, and so is an unknown type. Two races are alternatives, so
    // Race_Dwarf may fail when race_elf matches, whatever its letter case. Restricted options turn
    // the question round: holding ABO_Grip fails and lacking ABO_Tough passes. Setting Type to
    // AbilityBonusOption points the target at the unit, so a "player" target given before it is
    // lost. A building with target Player is found through the player's cities even when no city
    // is passed, while resource and city conditions fail without one.
    const SCase cases[] = {
        {"empty list", {}, true, 1},
        {"one race of two suffices", {{{"Type", "Race"}, {"Attribute", "Race_Dwarf"}},
                                      {{"Type", "Race"}, {"Attribute", "race_elf"}}}, true, 1},
        {"wrong race", {{{"Type", "Race"}, {"Attribute", "Race_Dwarf"}}}, true, 0},
        {"allegiance", {{{"Type", "Allegiance"}, {"Attribute", "Kingdom"}}}, true, 1},
        {"resource stocked", {{{"Type", "Resource"}, {"Attribute", "Gold"}}}, true, 1},
        {"resource without a city", {{{"Type", "Resource"}, {"Attribute", "Gold"}}}, false, 0},
        {"resource below the value", {{{"Type", "Resource"}, {"Attribute", "Gold"}, {"Value", "6"}}}, true, 0},
        {"resource of no type", {{{"Type", "Resource"}, {"Attribute", "Silk"}}}, true, 0},
        {"building in this city", {{{"Type", "BuildingRequirement"}, {"Target", "city"}, {"Attribute", "Granary"}}},
         true, 1},
        {"building in any city of the player",
         {{{"Type", "BuildingRequirement"}, {"Target", "Player"}, {"Attribute", "Granary"}}}, false, 1},
        {"building missing", {{{"Type", "BuildingRequirement"}, {"Target", "city"}, {"Attribute", "Smithy"}}},
         true, 0},
        {"option of the faction", {{{"Type", "AbilityBonusOption"}, {"Target", "player"}, {"Attribute", "ABO_Tough"}}},
         true, 1},
        {"target before type is overridden: the unit lacks the faction's option",
         {{{"Target", "player"}, {"Type", "AbilityBonusOption"}, {"Attribute", "ABO_Tough"}}}, true, 0},
        {"option the unit holds", {{{"Type", "AbilityBonusOption"}, {"Attribute", "abo_grip"}}}, true, 1},
        {"restricted option the unit holds",
         {{{"Type", "RestrictedAbilityBonusOption"}, {"Target", "unit"}, {"Attribute", "ABO_Grip"}}}, true, 0},
        {"restricted option the unit lacks",
         {{{"Type", "RestrictedAbilityBonusOption"}, {"Target", "unit"}, {"Attribute", "ABO_Tough"}}}, true, 1},
        {"option the city was granted",
         {{{"Type", "AbilityBonusOption"}, {"Target", "city"}, {"Attribute", "ABO_Walls"}}}, true, 1},
        {"city option granted by a spell, not an option",
         {{{"Type", "AbilityBonusOption"}, {"Target", "city"}, {"Attribute", "ABO_Curse"}}}, true, 0},
        {"city option without a city",
         {{{"Type", "AbilityBonusOption"}, {"Target", "city"}, {"Attribute", "ABO_Walls"}}}, false, 0},
        {"restricted option selected", {{{"Type", "RestrictedAbilityBonusOption"}, {"Target", "player"},
                                         {"Attribute", "ABO_Tough"}}}, true, 0},
        {"two restricted options both hold",
         {{{"Type", "RestrictedAbilityBonusOption"}, {"Target", "player"}, {"Attribute", "ABO_Lazy"}},
          {{"Type", "RestrictedAbilityBonusOption"}, {"Target", "player"}, {"Attribute", "ABO_Weak"}}}, true, 1},
        {"stat reached exactly", {{{"Type", "UnitStat"}, {"Attribute", "UnitStat_Attack"}, {"Value", "10"}}}, true, 1},
        {"stat short", {{{"Type", "UnitStat"}, {"Attribute", "UnitStat_Attack"}, {"Value", "11"}}}, true, 0},
        {"no technology is known yet", {{{"Type", "Tech"}, {"Attribute", "Tech_Bronze"}}}, true, 0},
        {"unknown type is inert", {{{"Type", "Weather"}, {"Attribute", "Rain"}}}, true, 1},
        {"kinds must all hold", {{{"Type", "Race"}, {"Attribute", "Race_Elf"}},
                                 {{"Type", "Resource"}, {"Attribute", "Gold"}}}, false, 0},
    };
    {
        // The inner block ends the player before the test gives up its references to the faction
        // and the city that the player uses.
        CPlayer player;
        player.SetFaction(faction, 0);
        player.AddCity(city, 1);
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<CPrereqType*> prereqs;
            for (const PrereqFields& fields : c.prereqs) {
                prereqs.push_back(MakePrereq(fields));
            }
            prereqs.push_back(nullptr);   // skipped
            // The city is passed only when the case asks for it, though the player owns it either
            // way. That separates conditions that look at the given city from those that search
            // the player's cities.
            EXPECT_EQ(ArePrereqsSatisfied(prereqs, &player, c.withCity ? city : nullptr, unit.get()), c.expected);
            for (CPrereqType* prereq : prereqs) {
                // The trailing null entry also goes through this call.
                ReleaseOwnedDataDef(prereq);
            }
        }
        // Without a player the faction kinds fail.
        CPrereqType* race = MakePrereq({{"Type", "Race"}, {"Attribute", "Race_Elf"}});
        // The same race condition would hold with the player; without one there is no faction to
        // compare, and owning a city does not help.
        EXPECT_EQ(ArePrereqsSatisfied({race}, nullptr, city, unit.get()), 0);
        // A missing technology manager also gives 0.
        EXPECT_EQ(race->IsSatisfiedForTechManager(nullptr, 1), 0);
        ReleaseOwnedDataDef(race);
    }
    // The faction and the city lose the references taken at the start, now that the player no
    // longer needs them.
    ReleaseOwnedDataDef(faction);
    city->Release();
}

// Puts two kinds of record through one stream and then tries one that stops early.
TEST_F(PrereqTypeTest, RecordsRoundTripAndKeepTheirKind)
{
    CPrereqType* prereq = MakePrereq({{"Type", "UnitStat"}, {"Target", "unit"}, {"Attribute", "Str"}, {"Value", "2.5"}});
    CProductionRequirementType requirement;
    // The tags of a production requirement are accepted in any letter case, and one it does not
    // know returns 0.
    requirement.SetField("type", "Metal");
    requirement.SetField("ATTRIBUTE", "Ore");
    requirement.SetField("Value", "3");
    EXPECT_EQ(requirement.SetField("Colour", "red"), 0);
    // Both records are written one after the other without a separator. The second load starts
    // where the first stopped, so a prerequisite that read too much or too little would spoil the
    // requirement as well.
    auto reader = MakeReadableStream([&](CSaveArchive& archive) {
        prereq->Save(&archive);
        requirement.Save(&archive);
    });
    CPrereqType loaded;
    CProductionRequirementType loadedRequirement;
    // Loading has to follow the order of saving.
    ASSERT_EQ(loaded.Load(reader.get()), 1);
    ASSERT_EQ(loadedRequirement.Load(reader.get()), 1);
    // The kind must be right again after loading, not just the texts, because it decides how the
    // condition is checked.
    EXPECT_EQ(loaded.GetKind(), CPrereqType::KIND_UNIT_STAT);
    EXPECT_EQ(loaded.GetAttribute(), "Str");
    EXPECT_FLOAT_EQ(loaded.GetValue(), 2.5f);
    EXPECT_TRUE(loaded.IsUnitTarget());
    EXPECT_EQ(loadedRequirement.GetType(), "Metal");
    EXPECT_EQ(loadedRequirement.GetAttribute(), "Ore");
    EXPECT_FLOAT_EQ(loadedRequirement.GetValue(), 3.0f);
    // A record cut short fails whole.
    auto shortReader = MakeReadableStream([&](CSaveArchive& archive) {
        // The qualified call writes only the base class part. With the single string after it, the
        // stream ends before the remaining fields of a prerequisite, so the load begins well and
        // then runs out of data.
        static_cast<CDataDefObject*>(prereq)->CDataDefObject::Save(&archive);
        archive.WriteString("Tech");
    });
    CPrereqType broken;
    EXPECT_EQ(broken.Load(shortReader.get()), 0);
    ReleaseOwnedDataDef(prereq);
}
