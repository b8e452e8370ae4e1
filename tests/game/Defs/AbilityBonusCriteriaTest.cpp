/*
 * Runs the availability criteria for city level perks, unit level perks and unit injuries against
 * one small set of options read from XML. SetUp loads the set and builds a unit that has one
 * option through its type and two of its own. Each test hands a criteria object to Collect, which
 * turns the options that pass into a list of names. All three bonuses hold an option whose
 * prerequisite fails, so a criterion that skipped the prerequisites would show up as an extra
 * name.
 */
#include "game/Defs/AbilityBonusCriteria.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string CriteriaOptionXml(const char* name, const std::string& fields)
{
    return std::string("<AbilityBonusOption InternalName='") + name + "'>" + fields + "</AbilityBonusOption>";
}

// A technology no player knows: the prerequisite that always fails.
const char* const CRITERIA_UNKNOWN_TECH =
    "<Prereq><Type>Tech</Type><Target>player</Target><Attribute>Tech_Unknown</Attribute></Prereq>";

// U_Typed and U_Own ask for no level and no prerequisite, so they can drop out of a result for one
// reason only: the unit already has them.
const std::string ABILITY_CRITERIA_XML =
    "<AbilityBonuses>"
    "<AbilityBonus InternalName='CityPerks'><AbilityBonusType>City_Level</AbilityBonusType>" +
    CriteriaOptionXml("C_Any", "<Cost>1</Cost>") +
    CriteriaOptionXml("C_One", "<Cost>2</Cost><RequiredLevel>1</RequiredLevel>") +
    CriteriaOptionXml("C_Two", "<Cost>3</Cost><RequiredLevel>2</RequiredLevel>") +
    CriteriaOptionXml("C_Locked", std::string("<Cost>4</Cost>") + CRITERIA_UNKNOWN_TECH) +
    "</AbilityBonus>"
    "<AbilityBonus InternalName='UnitPerks'><AbilityBonusType>Unit_Level</AbilityBonusType>" +
    CriteriaOptionXml("U_Any", "<Cost>1</Cost>") +
    CriteriaOptionXml("U_Three", "<Cost>2</Cost><MinimumLevel>3</MinimumLevel>") +
    CriteriaOptionXml("U_Typed", "<Cost>3</Cost>") +
    CriteriaOptionXml("U_Own", "<Cost>4</Cost>") +
    CriteriaOptionXml("U_Locked", std::string("<Cost>5</Cost>") + CRITERIA_UNKNOWN_TECH) +
    "</AbilityBonus>"
    "<AbilityBonus InternalName='Injuries'><AbilityBonusType>Unit_Injury</AbilityBonusType>" +
    CriteriaOptionXml("I_Limp", "<Cost>1</Cost>") + CriteriaOptionXml("I_Scar", "<Cost>2</Cost>") +
    CriteriaOptionXml("I_Locked", std::string("<Cost>3</Cost>") + CRITERIA_UNKNOWN_TECH) +
    "</AbilityBonus></AbilityBonuses>";

class AbilityBonusCriteriaTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ReadXml(ABILITY_CRITERIA_XML);
        FinishLoadingAllDefinitions();
        // The type gives every unit of it one option; the unit took another.
        m_Type = SmartPtr<CUnitType>(new CUnitType());
        m_Type->SetKeepAlive(0);   // listed nowhere: the last release frees it
        // The option's name is written U_Typed in the XML; the type's selection finds it in other
        // letters.
        m_Type->SetField("SelectedAbilityBonusOption", "u_typed");
        m_Unit.reset(new CUnit(m_Type.Get(), nullptr, nullptr));
        SmartPtr<CAbilityBonusOption> own;
        own.Attach(FindAbilityBonusOption("U_Own"));
        SmartPtr<CAbilityBonusOption> scar;
        scar.Attach(FindAbilityBonusOption("I_Scar"));
        ASSERT_TRUE(own && scar);
        ASSERT_EQ(m_Unit->AddAbilityBonusOption(own.Get()), 1);
        ASSERT_EQ(m_Unit->AddAbilityBonusOption(own.Get()), 0) << "held once";
        ASSERT_EQ(m_Unit->AddAbilityBonusOption(scar.Get()), 1);
    }

    void TearDown() override
    {
        // The unit was built from the raw type pointer, so it goes first, then the type, and the
        // base class tears down last.
        m_Unit.reset();
        m_Type = nullptr;
        CDefinitionsTest::TearDown();
    }

    // The collector fills the vector with references the caller must give back. The name is copied
    // before Release, as the option must not be touched through that pointer afterwards.
    static std::vector<std::string> Collect(const CAbilityBonusMeetsCriteria& criteria)
    {
        std::vector<CAbilityBonusOption*> options;
        CollectAbilityBonusOptions(options, criteria);
        std::vector<std::string> names;
        for (CAbilityBonusOption* option : options) {
            names.push_back(option->GetInternalName());
            option->Release();
        }
        return names;
    }

    using Names = std::vector<std::string>;
    CPlayer m_Player;
    SmartPtr<CUnitType> m_Type;
    UnitPtr<CUnit> m_Unit;
};
} // namespace

TEST_F(AbilityBonusCriteriaTest, CityLevelPerksFollowTheCityLevelAndThePrerequisites)
{
    // Level 1 meets the 1 that C_One requires but not the 2 of C_Two, and C_Locked falls to its
    // prerequisite. Without a city even a required level of 1 is not met, which leaves the option
    // that names no level.
    CCity city(4);
    ASSERT_EQ(city.GetLevel(), 1);
    EXPECT_EQ(Collect(CIsAvailableCityLevelPerk(CAbilityBonus::KIND_CITY_LEVEL, &city, &m_Player)),
              (Names{"C_Any", "C_One"}));
    EXPECT_EQ(Collect(CIsAvailableCityLevelPerk(CAbilityBonus::KIND_CITY_LEVEL, nullptr, &m_Player)),
              (Names{"C_Any"}))
        << "a level is required of a city only when one is given";
}

TEST_F(AbilityBonusCriteriaTest, UnitPerksLeaveOutWhatTheUnitHasThroughItsTypeOrItself)
{
    // The first answer comes through the type, the second from the unit itself; both ignore letter
    // case.
    EXPECT_TRUE(m_Unit->HasAbilityBonusOption("U_TYPED"));
    EXPECT_TRUE(m_Unit->HasAbilityBonusOption("u_own"));
    EXPECT_FALSE(m_Unit->HasAbilityBonusOption("U_Any"));
    EXPECT_FALSE(m_Unit->HasAbilityBonusOption(nullptr));

    struct SCase
    {
        const char* name;
        const CUnit* unit;
        int32_t level;
        Names expected;
    };
    // The level is an argument of its own, not read from the unit: U_Three needs 3, so 2 leaves it
    // out and 3 lets it in. U_Locked is missing from all three lists.
    const SCase cases[] = {
        {"below the minimum level", m_Unit.get(), 2, {"U_Any"}},
        {"at the minimum level", m_Unit.get(), 3, {"U_Any", "U_Three"}},
        {"no unit holds nothing", nullptr, 3, {"U_Any", "U_Three", "U_Typed", "U_Own"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Collect(CIsAvailableUnitLevelPerk(CAbilityBonus::KIND_UNIT_LEVEL, c.unit, &m_Player, c.level)),
                  c.expected);
    }
    // The unit has carried I_Scar since SetUp, and I_Locked fails its prerequisite.
    EXPECT_EQ(Collect(CIsAvailableUnitInjury(CAbilityBonus::KIND_UNIT_INJURY, m_Unit.get(), &m_Player)),
              (Names{"I_Limp"}));
}
