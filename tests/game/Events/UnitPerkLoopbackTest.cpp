#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Player/Player.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Events/HostedUnitWorldTest.h"
#include "tests/game/Objects/TestUnitStatTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
constexpr int32_t PERK_CLIENT_PLAYER = 1;
constexpr int32_t PERK_CLIENT_UNIT = 7;

// A hero type that takes a perk at each level; one level perk anyone may
// be offered, one only from level 9, and an injury.
const char* const PERK_LOOPBACK_DEFINITIONS =
    "<Defs>"
    "<UnitType InternalName='Unit_Hero'><GetPerksOnLevelUp>1</GetPerksOnLevelUp>"
    "<LevelMilestone InternalName='Level1'><Level>1</Level><UnitStat_HitPoints>20</UnitStat_HitPoints>"
    "</LevelMilestone></UnitType>"
    "<AbilityBonus InternalName='LevelPerks'><AbilityBonusType>Unit_Level</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Perk_Swift'><Likelihood>1</Likelihood></AbilityBonusOption>"
    "<AbilityBonusOption InternalName='Perk_Late'><Likelihood>1</Likelihood><MinimumLevel>9</MinimumLevel>"
    "</AbilityBonusOption></AbilityBonus>"
    "<AbilityBonus InternalName='Injuries'><AbilityBonusType>Unit_Injury</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Injury_Leg'><Cost>1</Cost></AbilityBonusOption></AbilityBonus>"
    "</Defs>";

// A networked game hosted here; the client's hero (unit 7 of player 1)
// has levelled up once and waits for its perk.
class UnitPerkLoopbackTest : public HostedUnitWorldTest
{
protected:
    UnitPerkLoopbackTest() : HostedUnitWorldTest(PERK_CLIENT_PLAYER) {}

    void SetUp() override
    {
        SetUpHostedUnits(2, false);
        ASSERT_EQ(GenericLoadXMLBuffer(PERK_LOOPBACK_DEFINITIONS, std::strlen(PERK_LOOPBACK_DEFINITIONS),
                                       "perks.xml", nullptr, nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
        SmartPtr<CUnitType> hero;
        hero.Attach(FindUnitTypeByName("Unit_Hero"));
        ASSERT_TRUE(hero);
        m_Unit = new CUnit(hero.Get(), nullptr, nullptr);
        PlaceUnit(m_Unit, PERK_CLIENT_UNIT, PERK_CLIENT_PLAYER, 0, 0);
        ASSERT_EQ(m_Unit->GainExperience(m_Unit->GetNextLevelExperience(), 1, nullptr), 1);
        ASSERT_EQ(m_Unit->GetPendingLevelUps(), 1);
    }

    // The client (or, with local, the host itself) asks for the perk.
    void SendPerk(const char* perk, bool local)
    {
        SendAndRun(m_Unit->GetListenerId(),
                   CEvent(CEventData_GenericUnitMsg::EVENT_NAME,
                          new CEventData_GenericUnitMsg("ApplyUnitPerk", perk, -1, SVector3(), 1, 0)),
                   !local);
    }

    CTestUnitStatTypes m_StatTypes{"UnitStat_HitPoints"};
    CUnit* m_Unit = nullptr;   // the world's
};
} // namespace

// A client picks only from what the host drew for its unit's level-up: a
// perk not offered is refused and changes nothing; an offered one is taken
// and spends the level-up. The host's own orders (an injury) need no offer.
TEST_F(UnitPerkLoopbackTest, HostRefusesAPerkItDidNotOffer)
{
    const std::vector<std::string> offer = m_Unit->OfferLevelUpPerks();
    ASSERT_EQ(offer, (std::vector<std::string>{"Perk_Swift"}));
    {
        CTestLog log;
        SendPerk("Perk_Late", false);
        EXPECT_EQ(log.Count("ERROR: "), 1u);
        EXPECT_EQ(log.Count("asked for perk \"Perk_Late\" for unit 7, which was not offered; refused"), 1u);
        EXPECT_FALSE(m_Unit->HasAbilityBonusOption("Perk_Late"));
        EXPECT_EQ(m_Unit->GetPendingLevelUps(), 1);
        EXPECT_EQ(m_Unit->GetOfferedPerks(), offer) << "the offer stands";
    }
    {
        CTestLog log;
        SendPerk("Perk_Swift", false);
        EXPECT_EQ(log.Count("ERROR: "), 0u);
        EXPECT_TRUE(m_Unit->HasAbilityBonusOption("Perk_Swift"));
        EXPECT_EQ(m_Unit->GetPendingLevelUps(), 0);
        EXPECT_TRUE(m_Unit->GetOfferedPerks().empty());
        SendPerk("Perk_Swift", false);
        EXPECT_EQ(log.Count("ERROR: "), 1u) << "an offer is taken once";
    }
    {
        CTestLog log;
        SendPerk("Injury_Leg", true);
        EXPECT_EQ(log.Count("ERROR: "), 0u);
        EXPECT_TRUE(m_Unit->HasAbilityBonusOption("Injury_Leg"));
    }
}
