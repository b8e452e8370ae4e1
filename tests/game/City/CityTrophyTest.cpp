#include "game/City/CityTrophyBonuses.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityEventsTestWorld.h"
#include "tests/game/Events/HostLoopbackTransport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Two trophies: the skull wards the city from spells and cheapens its
// rushes, the crown only cheapens them.
const char* const TROPHIES_XML =
    "<Defs><AbilityBonus InternalName='Trophies'><AbilityBonusType>City_Trophy</AbilityBonusType>"
    "<AbilityBonusOption InternalName='T_Skull'><DisplayName>Skull</DisplayName><Icon>skull.png</Icon>"
    "<GameModifier><ModType>City</ModType><Attribute>ProtectFromSpells</Attribute><Value>1</Value></GameModifier>"
    "<GameModifier><ModType>City</ModType><Attribute>RushCostDiscount</Attribute><Value>0.1</Value></GameModifier>"
    "</AbilityBonusOption>"
    "<AbilityBonusOption InternalName='T_Crown'><DisplayName>Crown</DisplayName>"
    "<GameModifier><ModType>City</ModType><Attribute>RushCostDiscount</Attribute><Value>0.2</Value></GameModifier>"
    "</AbilityBonusOption></AbilityBonus></Defs>";

class CityTrophyTest : public CityEventsTest
{
protected:
    void SetUp() override
    {
        CityEventsTest::SetUp();
        ASSERT_EQ(GenericLoadXMLBuffer(TROPHIES_XML, std::strlen(TROPHIES_XML), "trophies.xml", nullptr, nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
    }
    void TearDown() override
    {
        DeleteAllAbilityBonuses();
        CityEventsTest::TearDown();
    }

    static SmartPtr<CAbilityBonusOption> Option(const char* name)
    {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name));
        EXPECT_TRUE(option) << name;
        return option;
    }
};
} // namespace

// Every modifier of the trophy becomes one bonus of the record, in order,
// each named "Trophy" and carrying the trophy's shown name and icon.
TEST_F(CityTrophyTest, TheRecordCarriesEveryModifierAsATrophyBonus)
{
    CEventData_ApplyCityLevelBonus record;
    AddTrophyBonuses(record, *Option("T_Skull"));
    ASSERT_EQ(record.GetBonusCount(), 2u);
    for (size_t i = 0; i < record.GetBonusCount(); ++i) {
        EXPECT_EQ(record.GetBonus(i)->GetSourceName(), "Trophy");
        EXPECT_EQ(record.GetBonus(i)->GetSourceDisplayName(), "Skull");
        EXPECT_EQ(record.GetBonus(i)->GetSourceImage(), "skull.png");
    }
    EXPECT_TRUE(IsTrophyBonusRecord(record));
    CEventData_ApplyCityLevelBonus empty;
    EXPECT_FALSE(IsTrophyBonusRecord(empty));
}

// Placing a trophy puts its bonuses on the city and lets the owner's
// pending trophy go; a pending level-up of the city is left as it was.
TEST_F(CityTrophyTest, APlacedTrophyLeavesTheLevelUpAlone)
{
    CPlayer* owner = m_HostCity->GetOwnerPlayer();
    ASSERT_NE(owner, nullptr);
    ASSERT_EQ(m_HostCity->LevelUp("Town"), 1);
    owner->AddPendingTrophy("T_Skull");
    auto* record = new CEventData_ApplyCityLevelBonus();
    AddTrophyBonuses(*record, *Option("T_Skull"));
    GetGameEventCenter()->PostTo(m_HostCity->GetListenerId(),
                                 CEvent(CEventData_ApplyCityLevelBonus::EVENT_NAME, record));
    RunHost();
    EXPECT_EQ(m_HostCity->IsProtectedFromSpells(), 1);
    EXPECT_TRUE(owner->GetPendingTrophies().empty());
    EXPECT_EQ(m_HostCity->HasPendingLevelUp(), 1);
}

// On a networked host a player may place only a trophy pending for it, in
// its own city; anything else is one "WARNING: " line and changes nothing.
// A pending one is placed with the host's own bonuses, whatever the peer
// put in the record.
TEST_F(CityTrophyTest, TheHostPlacesOnlyATrophyPendingForTheSender)
{
    m_Context.m_GameType = IGameContext::GAME_NETWORKED;
    m_Context.m_Host = true;
    CPlayer* client = m_ClientCity->GetOwnerPlayer();
    ASSERT_NE(client, nullptr);
    client->AddPendingTrophy("T_Crown");
    m_HostCity->GetOwnerPlayer()->AddPendingTrophy("T_Skull");
    CHostLoopbackTransport loopback{CLIENT_PLAYER};
    CGameEventCenter peer;
    peer.SetMode(GAME_EVENTS_CLIENT, &loopback);
    auto send = [&](CCity* city, const char* trophy) {
        auto* record = new CEventData_ApplyCityLevelBonus();
        AddTrophyBonuses(*record, *Option(trophy));
        peer.PostTo(city->GetListenerId(), CEvent(CEventData_ApplyCityLevelBonus::EVENT_NAME, record));
        RunHost();
    };
    const int32_t clientBefore = m_ClientCity->GetNumModifierInstances();
    const int32_t hostBefore = m_HostCity->GetNumModifierInstances();
    struct SCase { const char* name; CCity* city; const char* trophy; const char* why; };
    const SCase cases[] = {
        {"a trophy the sender did not win", m_ClientCity, "T_Skull",
         "trophy \"Skull\", which is not pending for the player"},
        {"another player's city", m_HostCity, "T_Skull", "not the city's owner"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        send(c.city, c.trophy);
        EXPECT_EQ(log.Count(c.why), 1u);
        EXPECT_EQ(m_ClientCity->GetNumModifierInstances(), clientBefore);
        EXPECT_EQ(m_HostCity->GetNumModifierInstances(), hostBefore);
        EXPECT_EQ(client->GetPendingTrophies().size(), 1u);
    }
    CTestLog log;
    send(m_ClientCity, "T_Crown");
    EXPECT_EQ(log.Count("WARNING: "), 0u);
    EXPECT_EQ(m_ClientCity->GetNumModifierInstances(), clientBefore + 1);
    EXPECT_TRUE(client->GetPendingTrophies().empty());
    // The same trophy a second time: no longer pending.
    send(m_ClientCity, "T_Crown");
    EXPECT_EQ(log.Count("which is not pending for the player"), 1u);
    EXPECT_EQ(m_ClientCity->GetNumModifierInstances(), clientBefore + 1);
}
