#include "game/City/City.h"

#include "engine/Core/Event.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/IGameEventTransport.h"
#include "game/Player/Player.h"
#include "game/Shell/GameGlobals.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityEventsTestWorld.h"
#include "tests/game/Events/HostLoopbackTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Two charters at any level; "P_Barracks" has two modifiers, one of which
// grants the barracks (queued at once), the other a plain city value.
const char* const CHARTERS_XML =
    "<Defs><AbilityBonus InternalName='Charters'><AbilityBonusType>City_Level</AbilityBonusType>"
    "<AbilityBonusOption InternalName='P_Ward'><DisplayName>Ward</DisplayName><Icon>ward.png</Icon>"
    "<Likelihood>1</Likelihood><RequiredLevel>-1</RequiredLevel>"
    "<GameModifier><ModType>City</ModType><Attribute>ProtectFromSpells</Attribute><Value>1</Value></GameModifier>"
    "</AbilityBonusOption>"
    "<AbilityBonusOption InternalName='P_Barracks'><DisplayName>Drill Yard</DisplayName>"
    "<Likelihood>1</Likelihood><RequiredLevel>-1</RequiredLevel>"
    "<GameModifier><ModType>City</ModType><Attribute>UnlockImprovement</Attribute><StrVal>Barracks</StrVal>"
    "<BoolVal1>1</BoolVal1></GameModifier>"
    "<GameModifier><ModType>City</ModType><Attribute>RushCostDiscount</Attribute><Value>0.1</Value></GameModifier>"
    "</AbilityBonusOption></AbilityBonus></Defs>";

// What a networked client sends, in order: the event names, none delivered.
class CSentEventsTransport : public IGameEventTransport
{
public:
    HRESULT SendEventToHost(uint32_t targetID, const uint8_t* bytes, uint32_t length) override
    {
        m_Sent.emplace_back(targetID, std::vector<uint8_t>(bytes, bytes + length));
        return S_OK;
    }
    HRESULT ForwardEventToPlayers(uint32_t, const uint8_t*, uint32_t) override { return S_FALSE; }

    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> m_Sent;
};

// The host's human (player 0) is the local player; its city levels up
// with the charters loaded.
class CityLevelUpOfferTest : public CityEventsTest
{
protected:
    void SetUp() override
    {
        CityEventsTest::SetUp();
        ASSERT_EQ(GenericLoadXMLBuffer(CHARTERS_XML, std::strlen(CHARTERS_XML), "charters.xml", nullptr, nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
        m_Context.m_GameType = IGameContext::GAME_STANDARD;
    }
    void TearDown() override
    {
        DeleteAllAbilityBonuses();
        CityEventsTest::TearDown();
    }

    static std::vector<std::string> Sorted(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> ChoiceNames(CCity& city)
    {
        std::vector<CAbilityBonusOption*> choices;
        city.GetLevelUpChoices(choices);
        std::vector<std::string> names;
        for (CAbilityBonusOption* option : choices) {
            names.push_back(option->GetInternalName());
            option->Release();
        }
        return names;
    }
    static SmartPtr<CAbilityBonusOption> Option(const char* name)
    {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name));
        EXPECT_TRUE(option) << name;
        return option;
    }

    // The owner's city record at a format version; the city is taken out
    // of the world and read back from it. The city read, borrowed.
    CCity* SaveAndReload(CCity* city, int32_t version)
    {
        CPlayer* owner = city->GetOwnerPlayer();
        CSaveArchive out("city", version, TEST_ARCHIVE_BUILD, 1);
        owner->WriteCityRecord(&out, city);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        EXPECT_EQ(out.GetBuffer(&bytes, &length), 1);
        const std::vector<uint8_t> saved(bytes, bytes + length);
        const int32_t id = city->GetCityID();
        m_World->RemoveCity(city, -1);
        CSaveArchive in("city", version, TEST_ARCHIVE_BUILD, 0);
        EXPECT_TRUE(in.OpenFromMemory(saved.data(), saved.size(), 0, 1));
        EXPECT_NE(owner->ReadCityRecord(&in), 0);
        EXPECT_FALSE(in.HasError());
        EXPECT_EQ(in.GetRemaining(), 0u);
        CCity* loaded = m_World->GetCityByID(id);
        if (loaded != nullptr) {
            loaded->Release();
        }
        return loaded;
    }
};
} // namespace

// The perks are drawn once, when the level is reached: asking again (a
// second opening of the window) gives the same ones, drawn from another
// point of the generator or not.
TEST_F(CityLevelUpOfferTest, TheLocalPlayersOfferIsDrawnAtTheLevelUpAndKept)
{
    ASSERT_EQ(m_HostCity->LevelUp("Town"), 1);
    EXPECT_EQ(m_HostCity->HasPendingLevelUp(), 1);
    const std::vector<std::string> offer = m_HostCity->GetLevelUpBonusOffer();
    EXPECT_EQ(Sorted(offer), (std::vector<std::string>{"P_Barracks", "P_Ward"}));
    EXPECT_EQ(ChoiceNames(*m_HostCity), offer);
    EXPECT_EQ(ChoiceNames(*m_HostCity), offer);
    EXPECT_EQ(m_HostCity->GetLevelUpBonusOffer(), offer);
}

// A game saved before the choice keeps the offer and the pending flag; a
// stream older than the offer loads with none, and the pending level-up
// draws one when it is shown.
TEST_F(CityLevelUpOfferTest, APendingLevelUpAndItsOfferSurviveSaveAndLoad)
{
    ASSERT_EQ(m_HostCity->LevelUp("Town"), 1);
    const std::vector<std::string> offer = m_HostCity->GetLevelUpBonusOffer();
    ASSERT_EQ(offer.size(), 2u);
    m_HostCity->SetLevelUpShown(1);

    CCity* loaded = SaveAndReload(m_HostCity, GAME_SAVE_VERSION);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->HasPendingLevelUp(), 1);
    EXPECT_EQ(loaded->GetLevelUpBonusOffer(), offer);
    EXPECT_EQ(loaded->IsLevelUpShown(), 0) << "a loaded game offers it again";

    CCity* older = SaveAndReload(loaded, CCity::VERSION_LEVEL_UP_OFFER - 1);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->HasPendingLevelUp(), 1);
    EXPECT_TRUE(older->GetLevelUpBonusOffer().empty());
    EXPECT_EQ(Sorted(ChoiceNames(*older)), Sorted(offer));
    EXPECT_EQ(older->GetLevelUpBonusOffer().size(), 2u) << "drawn once shown";
}

// The start of the turn puts each waiting level-up before the player once
// a session; the flag stays until the bonus is applied, which answers it.
TEST_F(CityLevelUpOfferTest, ThePendingFlagLastsUntilTheBonusIsApplied)
{
    ASSERT_EQ(m_HostCity->LevelUp("Town"), 1);
    CPlayer* local = m_World->GetPlayer(HOST_PLAYER);
    local->ShowPendingCityLevelUps();
    EXPECT_EQ(m_HostCity->HasPendingLevelUp(), 1);
    EXPECT_EQ(m_HostCity->IsLevelUpShown(), 1);

    ASSERT_EQ(m_HostCity->RequestApplyLevelUpBonus(Option("P_Ward").Get()), 1);
    RunHost();
    EXPECT_EQ(m_HostCity->IsProtectedFromSpells(), 1);
    EXPECT_EQ(m_HostCity->HasPendingLevelUp(), 0);
    EXPECT_TRUE(m_HostCity->GetLevelUpBonusOffer().empty());
    EXPECT_EQ(m_HostCity->IsLevelUpShown(), 0);
}

// Every modifier of the chosen perk travels in one bonus event, marked as
// the option's; it is the first request sent (a granted building, when the
// city has room for it, follows).
TEST_F(CityLevelUpOfferTest, APerksModifiersGoInOneBonusEvent)
{
    CSentEventsTransport sent;
    GetGameEventCenter()->SetMode(GAME_EVENTS_CLIENT, &sent);
    ASSERT_EQ(m_ClientCity->RequestApplyLevelUpBonus(Option("P_Barracks").Get()), 1);
    EXPECT_EQ(m_ClientCity->RequestApplyLevelUpBonus(nullptr), 0);
    GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    ASSERT_FALSE(sent.m_Sent.empty());
    const std::vector<uint8_t>& first = sent.m_Sent[0].second;
    ASSERT_GE(first.size(), 4u);
    const uint32_t type = uint32_t(first[0]) | uint32_t(first[1]) << 8 | uint32_t(first[2]) << 16 |
                          uint32_t(first[3]) << 24;
    EXPECT_EQ(type, CEvent(CEventData_ApplyCityLevelBonus::EVENT_NAME, nullptr).GetTypeID());

    CEventData_ApplyCityLevelBonus record;
    m_ClientCity->AddLevelUpBonuses(record, *Option("P_Barracks"));
    ASSERT_EQ(record.GetBonusCount(), 2u);
    for (size_t i = 0; i < record.GetBonusCount(); ++i) {
        EXPECT_EQ(record.GetBonus(i)->GetSourceName(), "P_Barracks");
        EXPECT_EQ(record.GetBonus(i)->GetSourceType(), CAbilityBonusOption::TYPE_ID);
        EXPECT_EQ(record.GetBonus(i)->GetSourceDisplayName(), "Drill Yard");
    }
}

// On the host a networked player's city takes only a bonus of its kept
// offer, and only its owner may send one: anything else is one "WARNING: "
// line and changes nothing.
TEST_F(CityLevelUpOfferTest, TheHostRefusesABonusNotOfferedOrForAnotherPlayersCity)
{
    m_Context.m_GameType = IGameContext::GAME_NETWORKED;
    m_Context.m_Host = true;
    ASSERT_EQ(m_ClientCity->LevelUp("Town"), 1);
    ASSERT_EQ(m_ClientCity->GetLevelUpBonusOffer().size(), 2u);
    ASSERT_EQ(m_HostCity->LevelUp("Town"), 1);
    CHostLoopbackTransport loopback{CLIENT_PLAYER};
    CGameEventCenter client;
    client.SetMode(GAME_EVENTS_CLIENT, &loopback);
    const int32_t clientBefore = m_ClientCity->GetNumModifierInstances();
    const int32_t hostBefore = m_HostCity->GetNumModifierInstances();

    // An option of the offer, but with the source renamed.
    auto sendBonus = [&](CCity* city, const char* option, const char* claimed) {
        auto* record = new CEventData_ApplyCityLevelBonus();
        city->AddLevelUpBonuses(*record, *Option(option));
        if (claimed != nullptr) {
            for (size_t i = 0; i < record->GetBonusCount(); ++i) {
                const_cast<COrvaneGameModifierInstance*>(record->GetBonus(i))->SetSourceName(claimed);
            }
        }
        client.PostTo(city->GetListenerId(), CEvent(CEventData_ApplyCityLevelBonus::EVENT_NAME, record));
        RunHost();
    };
    struct SCase { const char* name; CCity* city; const char* option; const char* claimed; const char* why; };
    const SCase cases[] = {
        {"a perk not offered", m_ClientCity, "P_Ward", "P_Elsewhere", "bonus \"P_Elsewhere\", which was not offered"},
        {"another player's city", m_HostCity, "P_Ward", nullptr, "not the city's owner"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        sendBonus(c.city, c.option, c.claimed);
        EXPECT_EQ(log.Count("WARNING: CCityListener"), 1u);
        EXPECT_EQ(log.Count(c.why), 1u);
        EXPECT_EQ(log.Count("ERROR: "), 0u);
        EXPECT_EQ(m_ClientCity->GetNumModifierInstances(), clientBefore);
        EXPECT_EQ(m_HostCity->GetNumModifierInstances(), hostBefore);
        EXPECT_EQ(m_ClientCity->GetLevelUpBonusOffer().size(), 2u);
        EXPECT_EQ(m_HostCity->HasPendingLevelUp(), 1);
    }
    CTestLog log;
    sendBonus(m_ClientCity, "P_Ward", nullptr);
    EXPECT_EQ(log.Count("WARNING: "), 0u);
    EXPECT_EQ(m_ClientCity->IsProtectedFromSpells(), 1);
    EXPECT_TRUE(m_ClientCity->GetLevelUpBonusOffer().empty());
}
