// The world's lookups and map modifiers on a live game of the sample map:
// designs a city still trains, units by type, capitals, difficulty, and the
// monsters and quest locations map modifiers make.
#include "LiveWorldTest.h"
#include "TestModifierInstance.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/TileGeometry.h"
#include "game/City/City.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapSettings.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace
{
// Works on its own copy of the text. The cast matters because toupper is undefined for negative
// values, which a plain char can hold.
std::string UpperCase(std::string text)
{
    for (char& c : text) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

class WorldLookupsLiveTest : public CLiveWorldTest
{
protected:
    // A city of the game with a unit type it can queue that no unit of the
    // world has and no city queues yet; false when the sample has none.
    bool FindIdleTrainableType(SmartPtr<CCity>& city, SmartPtr<CUnitType>& type)
    {
        // The search has a side effect: a type is accepted only once TrainUnit has really queued
        // it, so on success the order stays in the city's queue for the caller to cancel. On
        // failure the two pointers may still hold the last city and type tried.
        for (int32_t c = 0; c < m_World->GetNumCities(); ++c) {
            city.Attach(m_World->GetCityByIndex(c));
            // A null city ends the inner loop at once, and the search moves on to the next city.
            for (int32_t t = 0; city && t < GetUnitTypeCount(); ++t) {
                type.Attach(GetUnitTypeByIndex(t));
                // Types in use are passed over before any training, so the new order is the only
                // thing that holds the type found. The purge test relies on this when it cancels
                // that order and expects the type to be unused.
                if (!type || m_World->IsUnitTypeInUse(*type.Get())) {
                    continue;
                }
                const int32_t queued = city->GetTrainingQueueLength();
                if (city->TrainUnit(type->GetInternalName(), 0) == 1) {
                    EXPECT_EQ(city->GetTrainingQueueLength(), queued + 1);
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(WorldLookupsLiveTest, ADesignACityStillTrainsSurvivesThePurge)
{
    SmartPtr<CCity> city;
    SmartPtr<CUnitType> type;
    ASSERT_TRUE(FindIdleTrainableType(city, type)) << "no city of the sample queues any unit type";
    const std::string name = type->GetInternalName();
    EXPECT_TRUE(m_World->IsUnitTypeInUse(*type.Get())) << "queued in " << city->GetName();

    type->SetPendingDeletion(1);
    // The purge asks this predicate about types marked for deletion. No unit has the type, so the
    // queued order alone must make the answer true.
    PurgeDeletedUnitTypes([this](const CUnitType& held) { return m_World->IsUnitTypeInUse(held); });
    SmartPtr<CUnitType> kept;
    kept.Attach(FindUnitTypeByName(name.c_str()));
    EXPECT_EQ(kept.Get(), type.Get()) << "the design the queue waits on stays registered";

    // The order was the last one added, so it sits at the end: with three orders queued, its index
    // is 2.
    ASSERT_EQ(city->CancelUnitTraining(city->GetTrainingQueueLength() - 1), 1);
    EXPECT_FALSE(m_World->IsUnitTypeInUse(*type.Get())) << "no queue holds it any more";
    // The shipped type stays for the suite's other tests.
    type->SetPendingDeletion(0);
    PurgeDeletedUnitTypes(nullptr);
}

TEST_F(WorldLookupsLiveTest, FindUnitOfTypeMatchesNameInAnyCaseOwnerAndLife)
{
    std::vector<CUnit*> units = m_World->HoldUnits();
    ASSERT_FALSE(units.empty());
    // Takes its own reference before the list gives up the ones it holds, so the unit stays valid
    // through the rest of the test.
    SmartPtr<CUnit> first(units.front());
    ReleaseAllAndClear(units);
    ASSERT_NE(first->GetUnitType(), nullptr);
    const std::string typeName = UpperCase(first->GetUnitType()->GetInternalName());
    const int32_t owner = first->GetOwner();

    struct SCase
    {
        const char* name;
        std::string typeName;
        int32_t owner;
        int32_t skipDestroyed;
        // Finding this very unit works because it stood at the front of the world's units, so a
        // search in that order meets it before others of its type.
        bool findsFirst;
        bool findsAny;
    };
    // An owner of -1 matches any player. The third row uses the last player slot, a number within
    // range that owns no such unit, so the search must come back empty rather than ignore the
    // owner.
    const SCase alive[] = {
        {"its type in capitals, its owner", typeName, owner, 1, true, true},
        {"any owner", typeName, -1, 1, true, true},
        {"an owner no player is", typeName, CWorld::MAX_PLAYERS - 1, 1, false, false},
        {"a type no unit has", "Unit_NoSuchType", -1, 0, false, false},
    };
    for (const SCase& c : alive) {
        SCOPED_TRACE(c.name);
        SmartPtr<CUnit> found;
        // Attach takes over the reference the lookup hands out, and the pointer drops it at the
        // end of each round.
        found.Attach(m_World->FindUnitOfType(c.typeName.c_str(), c.owner, c.skipDestroyed));
        EXPECT_EQ(found.Get() == first.Get(), c.findsFirst);
        EXPECT_EQ(found.Get() != nullptr, c.findsAny);
    }

    // No purge follows, so the destroyed unit is still in the world's list and only the last
    // argument decides whether it is found.
    first->SetDestroyed(1, 1);
    SmartPtr<CUnit> skipping;
    skipping.Attach(m_World->FindUnitOfType(typeName.c_str(), owner, 1));
    // Another living unit of the same type and owner may be found instead, so the result is only
    // required to differ, not to be null.
    EXPECT_NE(skipping.Get(), first.Get()) << "a destroyed unit is passed over";
    SmartPtr<CUnit> counting;
    counting.Attach(m_World->FindUnitOfType(typeName.c_str(), owner, 0));
    EXPECT_EQ(counting.Get(), first.Get()) << "unless the caller asks for it";
}

TEST_F(WorldLookupsLiveTest, CapitalDistanceDifficultyAndTotalsReadTheGame)
{
    std::vector<CPlayer*> withCapital;
    float power = 0.0f;
    for (int32_t i = 0; i < m_World->GetNumPlayers(); ++i) {
        CPlayer* player = m_World->GetPlayer(i);
        if (!IsLivingPlayer(player)) {
            continue;
        }
        // Only living major factions add to the expected total, while the capital check below
        // takes in all living players.
        if (CWorld::IsMajorFactionPlayer(player)) {
            power += float(player->GetPowerRating());
        }
        SmartPtr<CCity> capital;
        capital.Attach(player->GetCapitalCity());
        if (capital) {
            withCapital.push_back(player);
        }
    }
    ASSERT_GE(withCapital.size(), 2u);
    SmartPtr<CCity> a;
    a.Attach(withCapital[0]->GetCapitalCity());
    SmartPtr<CCity> b;
    b.Attach(withCapital[1]->GetCapitalCity());
    // The distance is the larger of the two axis differences: hubs at (3, 4) and (10, 6) would be
    // 7 apart.
    EXPECT_EQ(m_World->GetCapitalDistance(withCapital[0], withCapital[1]),
              TileDistanceChebyshev(a->GetHubTileX(), a->GetHubTileY(), b->GetHubTileX(), b->GetHubTileY()));
    EXPECT_EQ(m_World->GetCapitalDistance(withCapital[0], m_World->GetWildCreaturesPlayer()), -1)
        << "the wild creatures found no capital";
    // A null player gives the same -1 as a player without a capital.
    EXPECT_EQ(m_World->GetCapitalDistance(nullptr, withCapital[0]), -1);
    EXPECT_FLOAT_EQ(m_World->GetTotalPowerRating(), power);

    ASSERT_NE(m_World->MapSettings, nullptr);
    m_World->MapSettings->SetWildCreatureDifficulty(1);
    EXPECT_EQ(m_World->GetDifficultyIndex(), 1);
    // The settings are only set aside and must go back before the test ends. The checks in between
    // are EXPECTs, which do not return early, so the line that restores them is always reached.
    CMapSettings* settings = m_World->MapSettings;
    m_World->MapSettings = nullptr;
    EXPECT_EQ(m_World->GetDifficultyIndex(), 3) << "without settings";
    EXPECT_FLOAT_EQ(m_World->GetMapSettingsFactor(), 1.0f);
    m_World->MapSettings = settings;
}

TEST_F(WorldLookupsLiveTest, SpawnedMonstersComeAtThreeLevelsADifficultyStep)
{
    std::vector<CUnitType*> monsters;
    CollectMonsterUnitTypes(monsters);
    ASSERT_FALSE(monsters.empty());
    // The name is copied out because the types' references are released on the next line.
    const std::string monster = monsters.front()->GetInternalName();
    ReleaseAllAndClear(monsters);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    // The difficulty has to be set before the modifier runs, since the level expected below is
    // derived from it.
    m_World->MapSettings->SetWildCreatureDifficulty(2);

    // The addresses serve only as keys to tell old units from new ones and are not dereferenced,
    // so each reference can be dropped at once.
    std::set<const CUnit*> before;
    for (CUnit* unit : m_World->HoldUnits()) {
        before.insert(unit);
        unit->Release();
    }
    SmartPtr<COrvaneGameModifierInstance> instance =
        TestInstance({{"Attribute", "SpawnMonster"}, {"UnitClass", monster.c_str()}, {"Value", "1"}, {"Radius", "4"}});
    m_World->ApplyGameModifier_Map(instance.Get(), x + 1, y, 0);
    // The whole queue at once: the game's first events wait in it as well.
    const uint32_t limit = CEventCenter::GetDeliveryLimit();
    CEventCenter::SetDeliveryLimit(CEventCenter::NO_DELIVERY_LIMIT);
    GetGameEventCenter()->ProcessQueue();
    // The limit is shared by the whole event center class, so it is put back right away, before
    // any check could leave the test early.
    CEventCenter::SetDeliveryLimit(limit);

    int32_t spawned = 0;
    for (CUnit* unit : m_World->HoldUnits()) {
        if (before.count(unit) == 0 && unit->GetOwner() == m_World->WildCreaturesPlayerIndex) {
            ++spawned;
            EXPECT_EQ(unit->GetLevel(), 6) << "3 x difficulty index 2";
        }
        unit->Release();
    }
    // At least one rather than exactly one: draining the whole queue may bring other wild units
    // too, and the level check above applies to them as well.
    EXPECT_GE(spawned, 1);
}

TEST_F(WorldLookupsLiveTest, QuestLocationsTakeTheTypeTheirQuestPrefers)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<COrvaneGameModifierInstance> instance =
        TestInstance({{"Attribute", "CreateQuestAtTile"}, {"UnitClass", "Quest_AshenShrineRites"}});
    // Unlike the monster test, no event queue is processed here: the location must be on its tile
    // as soon as the call returns.
    m_World->ApplyGameModifier_Map(instance.Get(), x + 1, y, 0);
    SmartPtr<CQuestLocation> location;
    location.Attach(m_World->FindQuestLocationAtTile(x + 1, y));
    ASSERT_TRUE(location);
    // Stops the test on a missing type, which the next line would otherwise dereference.
    ASSERT_NE(location->PeekType(), nullptr);
    EXPECT_STREQ(location->PeekType()->GetInternalName(), "QuestSite_AshenShrine");
}
} // namespace
