#include "engine/Core/SmartPtr.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <string>

namespace
{
using BadDefinitionValues = CDefinitionsTest;
} // namespace

// A well-formed file whose values do not fit their fields: each such value
// is named with its file and tag in a "WARNING: " line and the field keeps
// its default; a value that fits, or begins with a number, reads as before.
TEST_F(BadDefinitionValues, AreNamedAndLeaveTheFieldsDefault)
{
    struct SCase
    {
        const char* cost;         // a whole-number field
        const char* defaultValue; // a number field
        int32_t expectedCost;
        float expectedDefault;
        const char* logged;       // nullptr: no warning
    };
    const SCase cases[] = {
        {"42", "2.5", 42, 2.5f, nullptr},
        {" 42 gold", "-.5", 42, -0.5f, nullptr},
        {"nan", "1", 0, 1.0f, "Techs.xml: Cost 'nan' is no whole number; the field keeps its default"},
        {"many", "1", 0, 1.0f, "Techs.xml: Cost 'many' is no whole number"},
        {"99999999999", "1", 0, 1.0f, "Techs.xml: Cost '99999999999' is too large for a whole-number field"},
        {"-2147483649", "1", 0, 1.0f, "Cost '-2147483649' is too large"},
        {"7", "nan", 7, 0.0f, "Techs.xml: DefaultValue 'nan' is no number"},
        {"7", "-inf", 7, 0.0f, "Techs.xml: DefaultValue '-inf' is no number"},
        {"7", "1e39", 7, 0.0f, "Techs.xml: DefaultValue '1e39' is too large for a number field"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.cost) + " / " + c.defaultValue);
        ResetDefinitions();
        CTestLog log;
        ReadXml(std::string("<Defs><TechDef InternalName='Tech_Probe'><Cost>") + c.cost +
                    "</Cost></TechDef><PlayerAbilityType InternalName='A_Probe'><DefaultValue>" + c.defaultValue +
                    "</DefaultValue></PlayerAbilityType></Defs>",
                "Techs.xml");
        SmartPtr<CTechData> tech;
        tech.Attach(FindTechData("Tech_Probe"));
        SmartPtr<CPlayerAbilityType> ability;
        ability.Attach(FindPlayerAbilityTypeByName("A_Probe"));
        ASSERT_TRUE(tech && ability);
        EXPECT_EQ(tech->GetCost(), c.expectedCost);
        EXPECT_FLOAT_EQ(ability->GetDefaultValue(), c.expectedDefault);
        if (c.logged == nullptr) {
            EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
        } else {
            EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
            EXPECT_EQ(log.Count(c.logged), 1u) << log.Read();
        }
    }
}

// A definition of its own without its InternalName gets a made-up name that
// nothing else knows: that is named. The parts inside a definition need none.
TEST_F(BadDefinitionValues, ADefinitionWithoutItsInternalNameIsNamed)
{
    CTestLog log;
    ReadXml("<Defs><TechDef><Cost>3</Cost></TechDef>"
            "<TechDef InternalName='Tech_Named'><Cost>4</Cost><TechBonus><Type>UnitUnlock</Type></TechBonus>"
            "</TechDef></Defs>",
            "Techs.xml");
    EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
    EXPECT_EQ(log.Count("WARNING: Techs.xml: a TechDef has no InternalName; it is known as 'TechDef "), 1u)
        << log.Read();
    EXPECT_EQ(CountOf("TechDef"), 2u);
}
