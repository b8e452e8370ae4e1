/*
 * Checks which actions a city offers, the reason it gives when it refuses, and how requested
 * actions reach it. CanPerformAction only answers, PerformUIAction acts or asks the local owner to
 * confirm, and the Request methods post an event that takes effect when RunHost delivers it. The
 * tests share the two-city world of CityEventsTest, with one city for the host and one for the
 * client, and mostly read the outcome from the number of cities, the reason text or the log.
 */
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/Events/CityEventRecords.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityEventsTestWorld.h"
#include "tests/game/World/GameEndTestDoubles.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace
{
// Adds a standard game and the texts that refusals are built from, so the tests can compare whole
// sentences.
class CityActionsTest : public CityEventsTest
{
protected:
    void SetUp() override
    {
        CityEventsTest::SetUp();
        // A single-player game of the host's human.
        m_Context.m_GameType = IGameContext::GAME_STANDARD;
        m_Texts.Set("CityActions", "RazeDisabled_TooFewTurns", "Raze in %d turns");
        m_Texts.Set("CityActions", "TrainUnitNoMoney", "No money");
        m_Texts.Set("CityActions", "TrainUnitDisabled", "Disabled by %s");
    }

    // A "DisableTraining" instance of that ModType from the named source.
    static SmartPtr<COrvaneGameModifierInstance> DisableTraining(const char* modType, const char* source)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        // With keep-alive cleared, the modifier is freed when its last reference goes.
        modifier->SetKeepAlive(0);
        modifier->SetField("ModType", modType);
        modifier->SetField("Attribute", "DisableTraining");
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        // If no instance could be made, the caller gets an empty pointer and the source name is
        // skipped.
        if (instance.Get() != nullptr) {
            instance->SetSourceDisplayName(source);
        }
        return instance;
    }

    CTestTextTables m_Texts;
};
} // namespace

// Raze: the unlock, then the turns since the city changed hands; the
// reason names the turns still missing.
TEST_F(CityActionsTest, RazeNeedsItsUnlockAndTheOwnershipTurns)
{
    std::string reason;
    // The wait is set while the unlock is still missing, so the empty reason shows that the unlock
    // is checked first. Once unlocked, none of the 6 turns has passed and the text names all 6.
    m_Defs->OwnershipTurnsBeforeCanRaze = 6;
    EXPECT_EQ(m_HostCity->CanPerformAction(CCity::CITY_ACTION_RAZE, &reason), 0);
    EXPECT_EQ(reason, "") << "no unlock: no reason either";
    m_World->GetPlayer(HOST_PLAYER)->UnlockCityAction("Raze");
    EXPECT_EQ(m_HostCity->CanPerformAction(CCity::CITY_ACTION_RAZE, &reason), 0);
    EXPECT_EQ(reason, "Raze in 6 turns");
    // The screen's path makes the same check itself: it answers 0 and both cities remain.
    EXPECT_EQ(m_HostCity->PerformUIAction(CCity::CITY_ACTION_RAZE), 0);
    EXPECT_EQ(m_World->GetNumCities(), 2);

    m_Defs->OwnershipTurnsBeforeCanRaze = 0;
    EXPECT_EQ(m_HostCity->CanPerformAction(CCity::CITY_ACTION_RAZE, nullptr), 1);
    // Another player's city (here the client's, not the local player's)
    // is razed at once; the local owner gets the confirmation instead.
    m_World->GetPlayer(CLIENT_PLAYER)->UnlockCityAction("Raze");
    // A 1 here means the action was accepted, not that the city is gone; the count stays at 2
    // until the owner confirms. The client's city needed its own owner's unlock, as the host's
    // does not count for it.
    EXPECT_EQ(m_HostCity->PerformUIAction(CCity::CITY_ACTION_RAZE), 1);
    EXPECT_EQ(m_World->GetNumCities(), 2);
    EXPECT_EQ(m_ClientCity->PerformUIAction(CCity::CITY_ACTION_RAZE), 1);
    EXPECT_EQ(m_World->GetNumCities(), 1);
}

TEST_F(CityActionsTest, AvailabilityOfTheNumberedActions)
{
    struct SCase { int32_t action; int32_t expected; const char* why; };
    // A number that is not known is answered with 1, so a refusal has to be written for each
    // action that needs one. The null reason shows that callers may ask without wanting a text.
    const SCase cases[] = {
        {CCity::CITY_ACTION_NONE, 0, "none"},
        {CCity::CITY_ACTION_BUILD, 1, "a city in the game builds"},
        {CCity::CITY_ACTION_RUSH, 0, "no rush unlock"},
        {CCity::CITY_ACTION_DETAILS, 1, "details always"},
        {CCity::CITY_ACTION_TALK, 0, "the local player's own city"},
        {CCity::CITY_ACTION_UNIT_ACT, 0, "never from the screen"},
        {CCity::CITY_ACTION_AI_DEBUG, 0, "never from the screen"},
        {CCity::CITY_ACTION_RENAME, 1, "outside a campaign"},
        {42, 1, "an unknown number"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(m_HostCity->CanPerformAction(c.action, nullptr), c.expected) << c.why;
    }
    // Talk to another's city: single player yes; in a networked game only
    // to a computer player; never in a campaign.
    EXPECT_EQ(m_ClientCity->CanPerformAction(CCity::CITY_ACTION_TALK, nullptr), 1);
    // The game type is read at each call, so changing it here affects the very next answer.
    m_Context.m_GameType = IGameContext::GAME_NETWORKED;
    EXPECT_EQ(m_ClientCity->CanPerformAction(CCity::CITY_ACTION_TALK, nullptr), 0);
    m_Context.m_GameType = IGameContext::GAME_CAMPAIGN;
    EXPECT_EQ(m_ClientCity->CanPerformAction(CCity::CITY_ACTION_TALK, nullptr), 0);
    // Renaming was allowed for the host's city in the standard game above; the campaign takes it
    // away.
    EXPECT_EQ(m_ClientCity->CanPerformAction(CCity::CITY_ACTION_RENAME, nullptr), 0);
}

// Gold below 0 comes first; a city "DisableTraining" hides the owner's and
// names its own source.
TEST_F(CityActionsTest, TrainingIsRefusedForDebtAndDisablingModifiers)
{
    std::string reason;
    EXPECT_EQ(m_HostCity->CanPerformAction(CCity::CITY_ACTION_TRAIN, &reason), 1);

    CPlayer* owner = m_World->GetPlayer(HOST_PLAYER);
    // The causes are added from the weakest to the strongest, and none is removed, so each new
    // reason below shows that it takes precedence over those already there.
    owner->AddTemporaryModifier(DisableTraining("Player", "Edict").Get());
    EXPECT_EQ(m_HostCity->CanTrainUnits(&reason), 0);
    EXPECT_EQ(reason, "Disabled by Edict");
    m_HostCity->AddModifierInstance(DisableTraining("City", "Plague").Get());
    EXPECT_EQ(m_HostCity->CanTrainUnits(&reason), 0);
    EXPECT_EQ(reason, "Disabled by Plague");

    // The owner starts with 50 gold, so taking 60 leaves -10. Both modifiers still apply, yet the
    // debt is what gets named.
    owner->AdjustResourceOfType(m_Gold, -60.0f, 0, 0.0f, 0);
    EXPECT_EQ(m_HostCity->CanTrainUnits(&reason), 0);
    EXPECT_EQ(reason, "No money");
}

// Each request reaches the city through its listener; a city without a
// listener posts nothing.
TEST_F(CityActionsTest, RequestsArriveThroughTheCitysListener)
{
    CTestLog log;
    // The 1 says that the request was posted. Whether it does anything is settled on delivery,
    // where the hub is kept and the log says so.
    EXPECT_EQ(m_HostCity->RequestDestroyImprovement(m_HostCity->GetHubObjectId(), 0, 1, 1, 0), 1);
    RunHost();
    EXPECT_EQ(log.Count("\"Event_DestroyImprovement\" for city"), 1u) << "the hub stays: changed nothing";

    // This city is made outside the world and has no listener. Clearing keep-alive lets the
    // SmartPtr free it at the end of the test.
    SmartPtr<CCity> loose(new CCity(77));
    loose->SetKeepAlive(0);
    // The lambdas hold the city by reference, so they must not be run after it is gone.
    const std::function<int32_t()> requests[] = {
        [&] { return loose->RequestRazeCity(); },
        [&] { return loose->RequestEjectStationedUnits(); },
        [&] { return loose->RequestUpdateCityWalls(); },
        [&] { return loose->RequestPopulationChange(1, 2); },
        [&] { return loose->RequestTrainUnit("Archers", 1); },
    };
    for (const auto& request : requests) {
        EXPECT_EQ(request(), 0);
    }

    // No unlock is given in this test and the city is still razed: the request does not ask
    // CanPerformAction, so checking availability is up to the caller.
    EXPECT_EQ(m_HostCity->RequestRazeCity(), 1);
    EXPECT_EQ(m_World->GetNumCities(), 2) << "applied on delivery, not at once";
    RunHost();
    EXPECT_EQ(m_World->GetNumCities(), 1);
}
