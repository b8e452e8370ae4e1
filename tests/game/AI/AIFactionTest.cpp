#include "game/AI/AIFaction.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/AI/AIData.h"
#include "game/AI/AIMilitaryStrategyType.h"
#include "game/City/City.h"
#include "game/Defs/GameItemType.h"
#include "game/Objects/Champion.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/RallyPoint.h"
#include "game/Player/TradeOffer.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/AI/AITestWorld.h"
#include "game/Defs/FactionConfig.h"
#include "game/Map/MapTileInfo.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Map/MapTestTerrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
// The test world with the sample treaty types and a fourth opponent that
// player 0 has not met.
class AIFactionTest : public AITestWorld
{
protected:
    void SetUp() override
    {
        AITestWorld::SetUp();
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        const std::string text = ReadDataFile("Treaties.xml");
        ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "Treaties.xml", nullptr, nullptr, 0), S_OK);
        ASSERT_EQ(EndLoadAllTreatyTypes(), 1);
        ASSERT_EQ(m_World->AddPlayer(new CAIOpponent()), 3);
    }

    void TearDown() override
    {
        AITestWorld::TearDown();
        UnloadAllTreatyTypes();
        SetDataDefFactory(m_PreviousFactory);
    }

    DataDefFactoryFn m_PreviousFactory = nullptr;

    static SmartPtr<CTreatyType> Treaty(const char* name)
    {
        SmartPtr<CTreatyType> type;
        type.Attach(FindTreatyTypeByName(name));
        EXPECT_TRUE(type) << name;
        return type;
    }

    CPlayer& Player(int32_t index) { return *m_World->GetPlayer(index); }

    // Gives the player a faction of the standard (major) kind.
    void MakeMajorFaction(int32_t index)
    {
        CFactionConfig* faction = new CFactionConfig();   // the player's reference alone keeps it
        faction->SetKeepAlive(0);
        faction->AddRef();
        faction->SetFactionKind(CFactionConfig::KIND_STANDARD);
        Player(index).SetFaction(faction, 0);
        faction->Release();
    }
};

// The name of the treaty type chosen, "" for none; the reference is given back.
std::string NameOf(CTreatyType* type)
{
    if (type == nullptr) {
        return "";
    }
    std::string name = type->GetInternalName();
    type->Release();
    return name;
}
} // namespace

// Player 0 is neutral (6) towards 2, at war (2) with 1, has not met 3. Hints
// are absent, so a treaty type adds 1.0 (priority) + 0 (trade-out value).
TEST_F(AIFactionTest, TreatyWorthWeighsRelationPowerAndPeace)
{
    const SmartPtr<CTreatyType> trade = Treaty("TradeTreaty");
    const SmartPtr<CTreatyType> peace = Treaty("PeaceTreaty");
    struct SCase { const char* name; const CTreatyType* type; int32_t other; uint32_t ownPower; uint32_t otherPower; float worth; };
    const SCase cases[] = {
        {"no treaty, equal power: x 5 / 6, halved", nullptr, 2, 10, 10, 600.0f * 5.0f / 6.0f * 0.5f},
        {"no treaty, the other weaker: doubled", nullptr, 2, 10, 5, 600.0f * 5.0f / 6.0f * 2.0f},
        {"a treaty adds its priority", trade.Get(), 2, 10, 10, 601.0f * 5.0f / 6.0f * 0.5f},
        {"peace is not divided by the level", peace.Get(), 1, 10, 10, 601.0f * 0.5f},
        {"peace with a weaker player", peace.Get(), 1, 10, 0, 601.0f * 2.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Self().SetPowerRating(c.ownPower);
        Player(c.other).SetPowerRating(c.otherPower);
        EXPECT_FLOAT_EQ(Self().GetTreatyValue(c.type, 600.0f, &Player(c.other)), c.worth);
    }
    EXPECT_FLOAT_EQ(Self().GetTreatyValue(trade.Get(), 600.0f, nullptr), 600.0f);
}

TEST_F(AIFactionTest, TreatyWithAPlayerNeverMetKeepsTheBaseAndWarns)
{
    CTestLog log;
    EXPECT_FLOAT_EQ(Self().GetTreatyValue(Treaty("TradeTreaty").Get(), 250.0f, &Player(3)), 250.0f);
    EXPECT_EQ(log.Count("WARNING: AI Player 0 is calculating the value of a treaty with a player they haven't met yet"),
              1u);
}

// A war declared on the local player this year: a peace with player 1 is
// worth ten times as much; another treaty is not.
TEST_F(AIFactionTest, PeaceSoonAfterAWarWithTheLocalPlayerIsWorthTenTimes)
{
    const SmartPtr<CTreatyType> peace = Treaty("PeaceTreaty");
    const float before = Self().GetTreatyValue(peace.Get(), 100.0f, &Player(1));
    const float tradeBefore = Self().GetTreatyValue(nullptr, 100.0f, &Player(1));
    m_World->LocalPlayerIndex = 1;
    Self().OnWarDeclared(1, 0);
    EXPECT_FLOAT_EQ(Self().GetTreatyValue(peace.Get(), 100.0f, &Player(1)), before * 10.0f);
    EXPECT_FLOAT_EQ(Self().GetTreatyValue(nullptr, 100.0f, &Player(1)), tradeBefore);
}

// (c + 0.5) x 500 with c the target's power over ours (at most 3.5), scaled
// by the level towards the target / 6 and 6 / the level towards the
// requester; (c + 0.5) x 100 with c the declarer's over the target's, x 6 /
// the level towards the target.
TEST_F(AIFactionTest, WarWorthsFollowPowerAndRelations)
{
    struct SCase { const char* name; uint32_t own; uint32_t target; uint32_t declarer; float ask; float gift; };
    const SCase cases[] = {
        // Target 2 (neutral), requester / declarer 3 (not met: no scaling).
        {"equal powers", 100, 100, 100, 750.0f, 150.0f},
        {"a target three times as strong", 100, 300, 300, 1750.0f, 150.0f},
        {"our power 0 and the target's 0: the ratio caps at 3.5", 0, 0, 100, 2000.0f, 400.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Self().SetPowerRating(c.own);
        Player(2).SetPowerRating(c.target);
        Player(3).SetPowerRating(c.declarer);
        EXPECT_FLOAT_EQ(Self().ValueDeclaringWarOn(&Player(2), &Player(3)), c.ask);
        EXPECT_FLOAT_EQ(Self().ValueOtherDeclaringWarOn(&Player(2), &Player(3)), c.gift);
    }
    // The levels scale: towards the target 2 (war) and the requester 6.
    for (int32_t i = 0; i < 3; ++i) {
        Player(i).SetPowerRating(100);
    }
    EXPECT_FLOAT_EQ(Self().ValueDeclaringWarOn(&Player(1), &Player(2)), 750.0f * 2.0f / 6.0f);
    EXPECT_FLOAT_EQ(Self().ValueOtherDeclaringWarOn(&Player(1), &Player(2)), 150.0f * 6.0f / 2.0f);
    EXPECT_FLOAT_EQ(Self().ValueDeclaringWarOn(nullptr, &Player(2)), 0.0f);
}

// The trade code asks the computer players: a war target in an offer is
// worth the giver's asking price plus the receiver's gift; a treaty's
// perceived worth passes through the computer player's weighing.
TEST_F(AIFactionTest, TradeOffersAndTreatyWorthsAskTheComputerPlayers)
{
    for (int32_t i = 0; i < 4; ++i) {
        Player(i).SetPowerRating(100);
    }
    Player(2).SetRelationLevel(1, 6);
    CTradeOffer offer(0, 2);
    offer.SetWorld(m_World);
    ASSERT_EQ(offer.AddWarTarget(1), 1);
    const float ask = Self().ValueDeclaringWarOn(&Player(1), &Player(2));
    const float gift = static_cast<CAIFaction&>(Player(2)).ValueOtherDeclaringWarOn(&Player(1), &Self());
    EXPECT_FLOAT_EQ(offer.GetWorth(), ask + gift);

    // A non-aggression pact is worth the power rating, then weighed.
    const SmartPtr<CTreatyType> pact = Treaty("Non-Aggression Pact");
    EXPECT_FLOAT_EQ(Self().GetTreatyPerceivedValue(pact.Get(), &Player(2)),
                    Self().GetTreatyValue(pact.Get(), 100.0f, &Player(2)));

    struct SCase { const char* name; float offer; float counter; int32_t result; };
    const SCase cases[] = {
        {"worth more than it costs", 20.0f, 10.0f, 0},
        {"worth as much", 10.0f, 10.0f, 0},
        {"worth less", 5.0f, 10.0f, 1},
        {"worth nothing", 0.0f, 0.0f, 1},
    };
    const SmartPtr<CTreatyType> trade = Treaty("TradeTreaty");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTradeOffer given(2, 0);
        CTradeOffer asked(0, 2);
        given.SetTreaty(trade.Get(), c.offer);
        asked.SetTreaty(trade.Get(), c.counter);
        EXPECT_EQ(Self().IsTradeOfferUnacceptable(&given, &asked), c.result);
        EXPECT_EQ(Self().IsTradeOfferUnacceptable(&given, nullptr), -1);
    }
}

// Towards player 2 (neutral 6): the trade treaty always qualifies; a
// tribute only with a power gap of 1.2; the last qualifying type wins.
TEST_F(AIFactionTest, TreatyToOfferIsTheLastThatQualifies)
{
    struct SCase { const char* name; uint32_t own; uint32_t other; const char* chosen; };
    const SCase cases[] = {
        {"we are far stronger: they pay", 100, 10, "ReceiveTributeTreaty"},
        {"they are far stronger: we pay", 10, 100, "GiveTributeTreaty"},
        {"close in power: trade only", 100, 110, "TradeTreaty"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Self().SetPowerRating(c.own);
        Player(2).SetPowerRating(c.other);
        EXPECT_EQ(NameOf(Self().ChooseTreatyToOffer(&Player(2))), c.chosen);
    }
    // At war with player 1: only the peace (required level 2) or a surrender.
    Self().SetPowerRating(100);
    Player(1).SetPowerRating(110);
    EXPECT_EQ(NameOf(Self().ChooseTreatyToOffer(&Player(1))), "DemandSurrenderTreaty");
    EXPECT_EQ(Self().ChooseTreatyToOffer(nullptr), nullptr);
}

// Towards the local player a type without a hint (P = 1) passes on a
// roll(51) of 50 only: rarely, and the same seed gives the same offers.
TEST_F(AIFactionTest, OffersToTheLocalPlayerAreRareAndFollowTheSeed)
{
    Self().SetPowerRating(100);
    Player(2).SetPowerRating(110);
    m_World->LocalPlayerIndex = 2;
    auto countOffers = [&](uint32_t seed) {
        platform::CrtSrand(seed);
        int32_t offers = 0;
        for (int32_t i = 0; i < 1000; ++i) {
            offers += NameOf(Self().ChooseTreatyToOffer(&Player(2))).empty() ? 0 : 1;
        }
        return offers;
    };
    const int32_t offers = countOffers(7);
    EXPECT_EQ(countOffers(7), offers);
    EXPECT_GT(offers, 5);
    EXPECT_LT(offers, 60);   // about 20 in 1000 expected
}

// City 5 of player 0 on (8, 8), the ring 4 to 5 tiles out open land (all
// other tiles have no terrain).
TEST_F(AIFactionTest, CityRallyPointIsANearPointOrANewOneOnTheRing)
{
    CScopedTerrainTypes terrain;
    terrain.AddOnePerCategory();
    CCity* city = PlaceCity(5, 0, 8, 8);
    EXPECT_EQ(Self().AssignCityRallyPoint(city), 0) << "no open tile in the ring";
    EXPECT_EQ(city->GetRallyPoint(), nullptr);
    for (int32_t x = 0; x < MAP_SIDE; ++x) {
        for (int32_t y = 0; y < MAP_SIDE; ++y) {
            m_World->MapData->PeekTile(uint32_t(x), uint32_t(y))->SetTerrainType(CScopedTerrainTypes::Get("Land"));
        }
    }
    // A point of ours 3 tiles away serves as it is.
    SmartPtr<CRallyPoint> near;
    near.Attach(Self().GetOrCreateRallyPoint(8, 11, 0, 0));
    ASSERT_EQ(Self().AssignCityRallyPoint(city), 1);
    EXPECT_EQ(city->GetRallyPoint(), near.Get());
    EXPECT_EQ(Self().GetRallyPointCount(), 1);
    // An enemy unit on it: a new point 4 or 5 tiles out, of kind 2.
    PlaceUnit(1, 11, 8, 11);
    platform::CrtSrand(3);
    ASSERT_EQ(Self().AssignCityRallyPoint(city), 1);
    CRallyPoint* made = city->GetRallyPoint();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, near.Get());
    const int32_t distance = std::max(std::abs(made->GetTileX() - 8), std::abs(made->GetTileY() - 8));
    EXPECT_GE(distance, 4);
    EXPECT_LE(distance, 5);
    EXPECT_EQ(made->GetKind(), CAIFaction::RALLY_POINT_KIND);
    EXPECT_EQ(Self().GetRallyPointCount(), 2);

    int32_t found = 0;
    SmartPtr<CRallyPoint> nearest;
    nearest.Attach(Self().FindNearestRallyPoint(8, 11, found));
    EXPECT_EQ(nearest.Get(), made) << "the point under an enemy is passed";
    EXPECT_EQ(found, std::max(std::abs(made->GetTileX() - 8), std::abs(made->GetTileY() - 11)));
}

// Player 0's cities on (2, 2) and (12, 12); player 1's (war) on (6, 2) and
// (12, 8); player 2's (peace) on (3, 3).
TEST_F(AIFactionTest, NearestCitiesOfOthersAndOfTheWarEnemy)
{
    PlaceCity(1, 0, 2, 2);
    PlaceCity(2, 0, 12, 12);
    PlaceCity(3, 1, 6, 2);
    PlaceCity(4, 1, 12, 8);
    PlaceCity(5, 2, 3, 3);
    int32_t distance = 0;
    SmartPtr<CCity> city;
    city.Attach(Self().FindNearestCityOfPlayer(1, distance));
    ASSERT_TRUE(city);
    EXPECT_EQ(city->GetHubTileX(), 6);
    EXPECT_EQ(distance, 4) << "the first of a tie";
    city.Attach(Self().FindNearestOwnCity(11, 10, distance));
    EXPECT_EQ(city->GetHubTileX(), 12);
    EXPECT_EQ(distance, 2);
    city.Attach(Self().FindNearestCityOfPlayer(3, distance));
    EXPECT_FALSE(city);
    EXPECT_EQ(distance, CAISkeleton::NO_DISTANCE);
    // Only major factions count as war enemies.
    EXPECT_EQ(Self().GetNearestWarEnemy(), -1);
    MakeMajorFaction(1);
    MakeMajorFaction(2);
    EXPECT_EQ(Self().GetNearestWarEnemy(), 1);
    city.Attach(Self().FindNearestWarEnemyCity(distance));
    ASSERT_TRUE(city);
    EXPECT_EQ(city->GetHubTileX(), 6);
    EXPECT_EQ(distance, 4);
}

// An item type hinted at priority 2 for piercing and blunt weapons: n = 3;
// a sovereign whose strategy weighs piercing 1.5 and blunt 0.5 makes it 3 x 2.
TEST_F(AIFactionTest, EquipmentWorthFollowsTheSovereignsStrategy)
{
    InitAIMilitaryStrategyTypeFieldNames();
    SmartPtr<CGameItemType> spear(new CGameItemType());
    spear->SetKeepAlive(0);
    CDataDefObject* hint = spear->CreateChild("AIData", "SpearHint");
    ASSERT_NE(hint, nullptr);
    hint->SetTypeID(CAIData::TYPE_ID);   // as the registry's reader marks it
    hint->SetField("AIPersonality", "AI_General");
    hint->SetField("AIPriority", "2");
    hint->SetField("AIPrefType", "AIPrefType_PIERCING");
    hint->SetField("AIPrefType", "AIPrefType_BLUNT");
    ASSERT_EQ(spear->AddChild(hint), 1);
    hint->Release();
    spear->OnEndLoadData();

    EXPECT_EQ(Self().GetAIValue(nullptr), 1);
    EXPECT_EQ(Self().GetAIValue(spear.Get()), 3) << "no sovereign: the hint alone";
    EXPECT_FLOAT_EQ(Self().GetStrategyPreference(spear.Get()), 0.0f);

    auto* sovereign = new CChampion(0, nullptr, nullptr, nullptr);
    sovereign->SetKeepAlive(0);
    sovereign->SetObjectID(40);
    sovereign->SetOwner(0);
    m_World->AddUnit(sovereign);
    Self().AddChampion(sovereign);
    Self().SetSovereign(sovereign);
    SmartPtr<CAIMilitaryStrategyType> strategy(new CAIMilitaryStrategyType());
    strategy->SetKeepAlive(0);
    strategy->SetField("PrefMult_Piercing", "1.5");
    strategy->SetField("PrefMult_Blunt", "0.5");
    sovereign->SetMilitaryStrategy(strategy.Get());
    EXPECT_FLOAT_EQ(Self().GetStrategyPreference(spear.Get()), 2.0f);
    EXPECT_EQ(Self().GetAIValue(spear.Get()), 6);
    EXPECT_FLOAT_EQ(Self().GetSovereignPrefMultPiercing(), 1.5f);
    EXPECT_FLOAT_EQ(Self().GetSovereignPrefMultBlunt(), 0.5f);
}
