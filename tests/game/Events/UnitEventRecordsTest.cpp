#include "game/Events/UnitBattleEventRecords.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Events/UnitMoveEventRecords.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/IEventEmbeddedObject.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/Objects/GoodieHut.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Events/EventRecordsTestSupport.h"
#include "tests/game/Objects/ObjectsTestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Battle results or a road: one int that saves and loads itself.
class CTestEmbedded : public IEventEmbeddedObject
{
public:
    int32_t AddRef() override { return ++m_Count; }
    int32_t Release() override
    {
        const int32_t left = --m_Count;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    int SaveToArchive(CSaveArchive* archive) const override { return archive->WriteInt32(m_Value); }
    int LoadFromArchive(CSaveArchive* archive) override
    {
        m_Value = archive->ReadInt32();
        return archive->HasError() ? 0 : 1;
    }
    static IEventEmbeddedObject* Make()
    {
        IEventEmbeddedObject* made = new CTestEmbedded();
        made->AddRef();
        return made;
    }

    int32_t m_Value = 0;

private:
    int32_t m_Count = 0;
};

void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    uint8_t raw[4];
    std::memcpy(raw, &value, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
}

std::vector<uint8_t> Ints(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes;
    for (int32_t value : values) {
        AppendInt(bytes, value);
    }
    return bytes;
}

class UnitEventRecords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateGameEventCenter();
        SetEventEmbeddedObjectFactory(BATTLE_RESULTS_ARCHIVE, CTestEmbedded::Make);
        SetEventEmbeddedObjectFactory(ROAD_ARCHIVE, CTestEmbedded::Make);
        m_Attacker = m_World.AddUnit(11, 1);
        m_Defender = m_World.AddUnit(12, 3);
        auto* hut = new CGoodieHut(nullptr);
        hut->SetObjectID(40);
        m_World->AddGoodieHut(hut, false);
        m_Hut = hut;
        // City 7 of player 3 stands on the collision records' tile (6, 7),
        // where its hub's tile object is its city tile.
        RegisterCityTileObjectFactory();
        m_City = AddCityAt(*m_World, 7, 6, 7, 3);
        SmartPtr<CCityTileObject> tile;
        tile.Attach(m_City->FindTileObject(6, 7));
        ASSERT_NE(tile.Get(), nullptr);
        m_CityTile = tile.Get();
    }
    void TearDown() override
    {
        // The city's tile object is the object manager's to free.
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        SetEventEmbeddedObjectFactory(BATTLE_RESULTS_ARCHIVE, nullptr);
        SetEventEmbeddedObjectFactory(ROAD_ARCHIVE, nullptr);
        DestroyGameEventCenter();
    }

    // A new blank record of the sent record's row, from the row's factory.
    static std::unique_ptr<CEventData> MakeBlank(const CEventData& sent)
    {
        return std::unique_ptr<CEventData>(CGameEventCenter::CreateEventData(sent.GetRecordIndex()));
    }

    CScopedTestWorld m_World;
    CBasicGameObject* m_Attacker = nullptr;
    CBasicGameObject* m_Defender = nullptr;
    CBasicGameObject* m_Hut = nullptr;
    CBasicGameObject* m_CityTile = nullptr;
    CCity* m_City = nullptr;
};

// Every record filled with values unlike its defaults, and the lengths short
// of the full bytes that its format nevertheless accepts (trailing fields a
// sender may leave out).
struct SUnitRecordCase
{
    const char* name;
    std::function<std::unique_ptr<CEventData>()> make;
    std::vector<uint32_t> acceptedCuts;   // bytes dropped from the end that still read
};

CObjectMoveStatus MakeMoveStatus()
{
    CObjectMoveStatus status;
    status.SetDestination(9, 4);
    status.SetMovesLeft(3);
    status.SetPosition(SVector3{1.5f, 2.5f, 0.25f});
    status.SetPath({CGridPoint(7, 3), CGridPoint(8, 4), CGridPoint(9, 4)});
    return status;
}

}   // namespace

TEST_F(UnitEventRecords, EveryRecordRoundTripsAndRefusesTruncatedBytes)
{
    const SVector3 where{12.5f, -3.25f, 0.5f};
    const std::vector<SUnitRecordCase> cases = {
        {"SetDestination with status", [&] {
             auto record = std::make_unique<CEventData_SetDestination>(where, 44, 0, 2);
             record->SetMoveStatus(MakeMoveStatus());
             return record;
         }, {}},
        {"SetDestinationWithinTile", [&] { return std::make_unique<CEventData_SetDestinationWithinTile>(where); }, {}},
        {"CancelDestination", [&] {
             auto record = std::make_unique<CEventData_CancelDestination>(3, 4);
             record->SetAppliedHere(1);
             return record;
         }, {}},
        {"LeaveCitySetDestination", [&] {
             auto record = std::make_unique<CEventData_LeaveCitySetDestination>(5, 6, 40, 0, 99,
                                                                               std::vector<int32_t>{21, 22});
             record->SetExitTile(4, 5);
             record->SetPath({CGridPoint(4, 5), CGridPoint(5, 6)});
             return record;
         }, {}},
        {"LeaveArmySetDestination", [&] {
             return std::make_unique<CEventData_LeaveArmySetDestination>(8, 9, 41, std::vector<int32_t>{31});
         }, {}},
        {"JoinArmy", [&] {
             auto record = std::make_unique<CEventData_JoinArmy>(17);
             record->SetIssuedHere(1);
             return record;
         }, {}},
        {"MoveUnit", [&] {
             auto record = std::make_unique<CEventData_MoveUnit>(where);
             record->SetIssuingPlayer(2);
             return record;
         }, {}},
        {"MoveToTile", [&] { return std::make_unique<CEventData_MoveToTile>(3, 4); }, {}},
        {"OnSetPositionTile", [&] { return std::make_unique<CEventData_OnSetPositionTile>(1, 2, 3, 4); }, {}},
        {"UnitUpdateMoveStatus", [&] {
             const CObjectMoveStatus status = MakeMoveStatus();
             auto record = std::make_unique<CEventData_UnitUpdateMoveStatus>(
                 CEventData_UnitUpdateMoveStatus::EVENT_NAME, &status, 6);
             record->SetIssuingPlayer(1);
             return record;
         }, {}},
        {"UnitFindPath without status", [&] {
             return std::make_unique<CEventData_UnitUpdateMoveStatus>(
                 CEventData_UnitUpdateMoveStatus::FIND_PATH_EVENT_NAME);
         }, {}},
        {"UnitCollisionDetection", [&] {
             auto record = std::make_unique<CEventData_UnitCollisionDetection>(3, 6, 7);
             record->SetIssuingPlayer(1);
             record->AddObject(m_Hut);
             record->AddObject(m_CityTile, 7);
             record->AddObject(m_Defender);
             return record;
         }, {}},
        {"EquipItem", [&] { return std::make_unique<CEventData_EquipItem>(2, 301); }, {}},
        {"UseItem", [&] { return std::make_unique<CEventData_UseItem>("Potion_Healing"); }, {}},
        {"TradeItemToUnit", [&] { return std::make_unique<CEventData_TradeItemToUnit>("Sword", 12, 5); }, {}},
        // Without its last 4 bytes the record is the older one by type.
        {"TradeItemToUnit naming one item", [&] {
             return std::make_unique<CEventData_TradeItemToUnit>("Sword", 12, 1, 301);
         }, {4}},
        {"UnitAddPersonalItem", [&] { return std::make_unique<CEventData_UnitAddPersonalItem>(11); }, {}},
        {"UnitRecruit", [&] { return std::make_unique<CEventData_UnitRecruit>(55); }, {}},
        {"UnitCancelSpellChanneling", [&] { return std::make_unique<CEventData_UnitCancelSpellChanneling>(11); }, {}},
        {"AdjustUnitStats", [&] {
             auto record = std::make_unique<CEventData_AdjustUnitStats>(11);
             record->AddStat("HitPoints", 12.5f);
             record->AddStat("", -1.0f);
             return record;
         }, {}},
        {"GenericUnitMsg", [&] {
             return std::make_unique<CEventData_GenericUnitMsg>("EquipAccessory", "Ring", 4, where, 0, 3);
         }, {}},
        {"GenericUnitMsg naming one item", [&] {
             auto record = std::make_unique<CEventData_GenericUnitMsg>("SellItem", "Sword", 4, where, 1, 0);
             record->SetItemID(301);
             return record;
         }, {4}},
        {"StationUnitInCity", [&] { return std::make_unique<CEventData_StationUnitInCity>(m_City); }, {}},
        {"UnitEnterCity", [&] { return std::make_unique<CEventData_UnitEnterCity>(11, 7); }, {}},
        {"LaySeige", [&] { return std::make_unique<CEventData_LaySeige>(m_City); }, {}},
        {"UnitBuildTownHall", [&] {
             auto record = std::make_unique<CEventData_UnitBuildTownHall>();
             record->SetCityName("Highmoor");
             record->SetTile(4, 5);
             record->SetInt(5, 9);
             return record;
         }, {}},
        {"UnitFoundKingdom", [&] {
             auto record = std::make_unique<CEventData_UnitFoundKingdom>();
             record->SetName("Sunder");
             record->SetTile(2, 3);
             record->SetPairs({{1, 2}, {3, 4}});
             record->SetSecondLastInt(6);
             record->SetLastInt(1);
             return record;
         }, {}},
        {"CaravanCityHit with road", [&] {
             auto record = std::make_unique<CEventData_CaravanCityHit>(m_City);
             record->SetValue(250);
             SmartPtr<IEventEmbeddedObject> road;
             road.Attach(CTestEmbedded::Make());
             static_cast<CTestEmbedded*>(road.Get())->m_Value = 77;
             record->SetRoad(road.Get());
             return record;
         }, {}},
        {"CaravanCityRejectedAtWar", [&] {
             auto record = std::make_unique<CEventData_CaravanCityRejectedAtWar>();
             record->SetCity(m_City);
             return record;
         }, {}},
        {"CaravanExistingRoute", [&] { return std::make_unique<CEventData_CaravanExistingRoute>(); }, {}},
        {"GenericCaravanMsg", [&] {
             auto record = std::make_unique<CEventData_GenericCaravanMsg>();
             record->SetCity(m_City);
             record->SetMessageName("CaravanReturned");
             return record;
         }, {}},
        {"UnitCrossForeignTerritory", [&] { return std::make_unique<CEventData_UnitCrossForeignTerritory>(3); }, {}},
        {"AttackUnit with results", [&] {
             auto record = std::make_unique<CEventData_AttackUnit>(m_Attacker, m_Defender, 2, 9);
             SmartPtr<IEventEmbeddedObject> results;
             results.Attach(CTestEmbedded::Make());
             record->SetResults(results.Get());
             record->SetResultsHandled(1);
             return record;
         }, {4, 8, 12}},
        {"AttackCity", [&] { return std::make_unique<CEventData_AttackCity>(m_Attacker, m_City, 3, 1); },
         {4, 8, 12}},
        {"InitiateBattle against a city", [&] {
             auto record = std::make_unique<CEventData_InitiateBattle>(m_Attacker, nullptr, m_City, 1, 2, 5,
                                                                       "Siege", 6);
             record->SetThirdInt(4);
             return record;
         }, {4 + 4 + 4 + 5 + 4}},
        {"InitiateBattle against a unit", [&] {
             return std::make_unique<CEventData_InitiateBattle>(m_Attacker, m_Defender, nullptr, 1, 0, 5, "", 6);
         }, {4 + 4 + 4 + 0 + 4}},
        {"CancelAttack", [&] { return std::make_unique<CEventData_CancelAttack>(5, 1); }, {}},
        {"UpdateBattle", [&] { return std::make_unique<CEventData_UpdateBattle>(5, 4); }, {}},
        {"DisbandUnit", [&] { return std::make_unique<CEventData_DisbandUnit>(CEventData_DisbandUnit::EVENT_NAME, 2, 1); }, {}},
        {"UnitDesertion", [&] {
             return std::make_unique<CEventData_DisbandUnit>(CEventData_DisbandUnit::DESERTION_EVENT_NAME, 3, 0);
         }, {}},
        {"UnitLeveledUp", [&] { return std::make_unique<CEventData_UnitLeveledUp>(4, 11, 1); }, {}},
    };

    for (const SUnitRecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CEventData> sent = c.make();
        ASSERT_GE(sent->GetRecordIndex(), 0);
        const std::vector<uint8_t> bytes = Encode(*sent);
        ASSERT_FALSE(bytes.empty());

        // Read back through the row's factory: every field comes back, the
        // references resolve, so the record writes the same bytes again.
        std::unique_ptr<CEventData> received = MakeBlank(*sent);
        ASSERT_NE(received, nullptr);
        const std::vector<uint8_t> blankBytes = Encode(*received);
        ASSERT_EQ(Decode(*received, bytes), 1);
        EXPECT_EQ(Encode(*received), bytes);

        // Every shorter prefix is refused and leaves the blank record as made,
        // except where the format lets a sender stop early.
        for (uint32_t length = 0; length < bytes.size(); ++length) {
            const uint32_t cut = uint32_t(bytes.size()) - length;
            bool accepted = false;
            for (uint32_t allowed : c.acceptedCuts) {
                accepted = accepted || allowed == cut;
            }
            std::unique_ptr<CEventData> blank = MakeBlank(*sent);
            const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
            EXPECT_EQ(Decode(*blank, prefix), accepted ? 1 : 0) << "prefix of " << length << " bytes";
            if (!accepted) {
                EXPECT_EQ(Encode(*blank), blankBytes) << "prefix of " << length << " bytes";
            }
        }
        // A trailing byte is refused as well.
        std::vector<uint8_t> longer = bytes;
        longer.push_back(0);
        std::unique_ptr<CEventData> blank = MakeBlank(*sent);
        EXPECT_EQ(Decode(*blank, longer), 0);
    }
}

TEST_F(UnitEventRecords, ReadingResolvesReferencesAndHoldsThemUntilDeleted)
{
    const int32_t cityCountBefore = m_City->GetRefCount();
    const int32_t unitCountBefore = m_Attacker->GetRefCount();
    {
        CEventData_AttackCity sent(m_Attacker, m_City, 3, 1);
        CEventData_AttackCity received;
        ASSERT_EQ(Decode(received, Encode(sent)), 1);
        EXPECT_EQ(received.GetAttacker(), m_Attacker);
        EXPECT_EQ(received.GetCity(), m_City);
        EXPECT_EQ(received.GetAttackMode(), 3);
        EXPECT_EQ(m_City->GetRefCount(), cityCountBefore + 2);
        EXPECT_EQ(m_Attacker->GetRefCount(), unitCountBefore + 2);
    }
    EXPECT_EQ(m_City->GetRefCount(), cityCountBefore);
    EXPECT_EQ(m_Attacker->GetRefCount(), unitCountBefore);

    // A unit reference names its owner: the same id under another owner is
    // not that unit; an unknown city reads as none. Both still deliver.
    CEventData_AttackUnit received;
    ASSERT_EQ(Decode(received, Ints({11, 2, 12, 3, 0, 1, 8, 0})), 1);
    EXPECT_EQ(received.GetAttacker(), nullptr);
    EXPECT_EQ(received.GetDefender(), m_Defender);
    CEventData_LaySeige siege;
    ASSERT_EQ(Decode(siege, Ints({8})), 1);
    EXPECT_EQ(siege.GetCity(), nullptr);
}

TEST_F(UnitEventRecords, ShortFormsAndFixedEncodings)
{
    // The siege of city 7 is the four bytes of 7.
    EXPECT_EQ(Encode(CEventData_LaySeige(m_City)), Ints({7}));
    EXPECT_EQ(Encode(CEventData_LaySeige()), Ints({-1}));

    // An attack whose data ends after the results flag attacks in mode 8.
    CEventData_AttackUnit attack(m_Attacker, m_Defender, 2, 9);
    ASSERT_EQ(Decode(attack, Ints({11, 1, 12, 3, 0})), 1);
    EXPECT_EQ(attack.GetAttackMode(), 8);
    EXPECT_EQ(attack.GetValue(), 0);
    EXPECT_EQ(attack.GetResultsHandled(), 0);

    // A battle whose data ends after the second option has no third int.
    CEventData_InitiateBattle battle;
    ASSERT_EQ(Decode(battle, Ints({11, 1, 12, 3, -1, 5, 6})), 1);
    EXPECT_EQ(battle.GetThirdInt(), -1);
    EXPECT_EQ(battle.GetName(), "");
    EXPECT_EQ(battle.GetOptionB(), 6);
    EXPECT_EQ(battle.GetDefender(), m_Defender);

    // Follower lookups past the list give -1.
    CEventData_LeaveCitySetDestination leave(1, 2, -1, 1, 0, {21, 22});
    EXPECT_EQ(leave.GetFollower(1), 22);
    EXPECT_EQ(leave.GetFollower(2), -1);
    EXPECT_EQ(leave.GetFollower(-1), -1);
}

TEST_F(UnitEventRecords, RefusesWhatItCannotWriteOrRead)
{
    // No city to station in: nothing is sent.
    EXPECT_TRUE(Encode(CEventData_StationUnitInCity()).empty());
    // An item without a name is not used.
    CEventData_UseItem useItem("Potion");
    EXPECT_EQ(Decode(useItem, Ints({0})), 0);
    EXPECT_EQ(useItem.GetItemName(), "Potion");
    // A move-status update needs data.
    CEventData_UnitUpdateMoveStatus update;
    EXPECT_EQ(update.Deserialize(nullptr, 0), 0);
    // Battle results nobody can make fail the record.
    CEventData_AttackUnit sent(m_Attacker, m_Defender, 2, 9);
    SmartPtr<IEventEmbeddedObject> results;
    results.Attach(CTestEmbedded::Make());
    sent.SetResults(results.Get());
    const std::vector<uint8_t> bytes = Encode(sent);
    SetEventEmbeddedObjectFactory(BATTLE_RESULTS_ARCHIVE, nullptr);
    CEventData_AttackUnit received;
    EXPECT_EQ(Decode(received, bytes), 0);
    EXPECT_EQ(received.GetAttacker(), nullptr);
}

TEST_F(UnitEventRecords, HostileCountsAreRefused)
{
    const int32_t huge = 0x7FFFFFFF;
    std::vector<uint8_t> overLimitFollowers = Ints({1, 2, 3, 1, 4, 5, 0, 300});
    for (int i = 0; i < 300; ++i) {
        AppendInt(overLimitFollowers, i);
    }
    struct SCase { const char* name; std::function<CEventData*()> make; std::vector<uint8_t> bytes; };
    const SCase cases[] = {
        {"leave city path", [] { return new CEventData_LeaveCitySetDestination(); },
         Ints({1, 2, 3, 1, 4, 5, huge, 0})},
        {"leave city followers", [] { return new CEventData_LeaveCitySetDestination(); },
         Ints({1, 2, 3, 1, 4, 5, 0, huge})},
        {"leave city followers above the limit", [] { return new CEventData_LeaveCitySetDestination(); },
         overLimitFollowers},
        {"leave army followers", [] { return new CEventData_LeaveArmySetDestination(); }, Ints({1, 2, 3, -1, 7})},
        {"stat list", [] { return new CEventData_AdjustUnitStats(); }, Ints({11, huge, 0, 0})},
        {"collision objects", [] { return new CEventData_UnitCollisionDetection(); },
         Ints({1, 2, 3, 0, 3, 2, 11})},
        {"kingdom pairs", [] { return new CEventData_UnitFoundKingdom(); }, Ints({0, 1, 2, 3, 4, 5, huge, 0, 0})},
        {"string length", [] { return new CEventData_TradeItemToUnit(); }, Ints({huge, 1, 2})},
        {"move status length", [] { return new CEventData_UnitUpdateMoveStatus(); }, Ints({1, huge, 0})},
        {"move status flag", [] { return new CEventData_SetDestination(); }, Ints({0, 0, 0, -1, 1, 0, 2})},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEventData> record(c.make());
        const std::vector<uint8_t> before = Encode(*record);
        EXPECT_EQ(Decode(*record, c.bytes), 0);
        EXPECT_EQ(Encode(*record), before);
    }
}

TEST_F(UnitEventRecords, CollisionListDropsCityTilesOfUnknownCities)
{
    CEventData_UnitCollisionDetection record;
    // Hut, city tile of the unknown city 9, defender, city tile of city 7.
    ASSERT_EQ(Decode(record, Ints({1, 6, 7, 0, 4, 9, 40, 14, 41, 9, 2, 12, 14, 41, 7})), 1);
    ASSERT_EQ(record.GetObjectCount(), 3u);
    EXPECT_EQ(record.GetObject(0), m_Hut);
    EXPECT_EQ(record.GetObject(1), m_Defender);
    EXPECT_EQ(record.GetObject(2), m_CityTile);

    // City 7 has no tile object on (5, 7): its city tile there is dropped too.
    ASSERT_EQ(Decode(record, Ints({1, 5, 7, 0, 1, 14, 41, 7})), 1);
    EXPECT_EQ(record.GetObjectCount(), 0u);
}

TEST_F(UnitEventRecords, FactoryRecordsCarryTheIndexOfTheirRow)
{
    // The unit rows without a record here: no record, the dungeon, the two
    // world records and the spell casts.
    const int32_t notOurs[] = {8, 16, 20, 21, 26, 27, 28};
    for (int32_t index = 0; index <= 44; ++index) {
        SCOPED_TRACE(index);
        bool skip = false;
        for (int32_t other : notOurs) {
            skip = skip || other == index;
        }
        if (skip) {
            continue;
        }
        std::unique_ptr<CEventData> record(CGameEventCenter::CreateEventData(index));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetRecordIndex(), index);
    }
    // Shared classes tell their rows apart by index alone.
    std::unique_ptr<CEventData> desertion(CGameEventCenter::CreateEventData(18));
    EXPECT_NE(dynamic_cast<CEventData_DisbandUnit*>(desertion.get()), nullptr);
    std::unique_ptr<CEventData> findPath(CGameEventCenter::CreateEventData(31));
    EXPECT_NE(dynamic_cast<CEventData_UnitUpdateMoveStatus*>(findPath.get()), nullptr);
}
