#include "game/AI/AIFaction.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/ResourceType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/RallyPoint.h"
#include "game/Quests/QuestDefRegistry.h"
#include "tests/game/AI/AITestWorld.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
class AIObjectiveSearchesTest : public AITestWorld
{
protected:
    // A hut of the type on the tile, held by the world.
    CGoodieHut* AddHut(CGoodieHutType* type, int32_t id, int32_t x, int32_t y)
    {
        auto* hut = new CGoodieHut(type);
        hut->SetKeepAlive(0);
        hut->SetObjectID(id);
        hut->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
        m_World->AddGoodieHut(hut, false);
        return hut;
    }

    // A hoard of the type on the tile, held by the world.
    void AddHoard(CResourceType* type, int32_t id, int32_t x, int32_t y)
    {
        auto* hoard = new CResourceHoard(type, GAME_OBJECT_KIND_RESOURCE_HOARD);
        hoard->SetKeepAlive(0);
        hoard->SetObjectID(id);
        hoard->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
        m_World->AddResourceHoard(hoard);
    }

    static SmartPtr<CResourceType> MakeResourceType(const char* economy, int32_t shard)
    {
        SmartPtr<CResourceType> type(new CResourceType());
        type->SetKeepAlive(0);
        type->SetType(economy);
        type->SetIsShard(shard);
        return type;
    }

    // The found object's id and the reference given back; -1 for none.
    template <class T>
    static int32_t IdOf(T* object)
    {
        if (object == nullptr) {
            return -1;
        }
        const int32_t id = object->GetObjectID();
        object->Release();
        return id;
    }
};
} // namespace

// The player's "A_GoodieRating" is 0 here: a hut asking for 5 is never the
// target however near; a hut that is not destructible neither.
TEST_F(AIObjectiveSearchesTest, GoodieHutTargetIsTheNearestTheOwnerMayTake)
{
    SmartPtr<CGoodieHutType> open(new CGoodieHutType());
    open->SetKeepAlive(0);
    open->SetField("Destructable", "1");
    open->SetField("SpawnRating", "0");
    SmartPtr<CGoodieHutType> rated(new CGoodieHutType());
    rated->SetKeepAlive(0);
    rated->SetField("Destructable", "1");
    rated->SetField("SpawnRating", "5");
    SmartPtr<CGoodieHutType> lasting(new CGoodieHutType());
    lasting->SetKeepAlive(0);
    lasting->SetField("Destructable", "0");
    lasting->SetField("SpawnRating", "0");
    CUnit* scout = PlaceUnit(0, 1, 5, 5);

    int32_t distance = 0;
    EXPECT_EQ(IdOf(Self().FindGoodieHutTarget(scout, distance, 0)), -1) << "none at all";
    EXPECT_EQ(distance, -1);
    AddHut(rated.Get(), 20, 5, 6);
    AddHut(lasting.Get(), 21, 6, 6);
    AddHut(open.Get(), 22, 9, 5);
    AddHut(open.Get(), 23, 5, 1);
    EXPECT_EQ(IdOf(Self().FindGoodieHutTarget(scout, distance, 0)), 22) << "the first of a tie at 4";
    EXPECT_EQ(distance, 4);
    // Other kinds pass by the territory filter alone: none of them here.
    EXPECT_EQ(IdOf(Self().FindNearestObjective(scout, distance, GAME_OBJECT_KIND_DUNGEON, -1)), -1);
    // Known only: the owner knows none of them.
    EXPECT_EQ(IdOf(Self().FindGoodieHutTarget(scout, distance, 1)), -1);
    SmartPtr<CGoodieHut> known;
    known.Attach(m_World->GetGoodieHutByID(23, false));
    Self().AddKnownObject(known.Get());
    EXPECT_EQ(IdOf(Self().FindGoodieHutTarget(scout, distance, 1)), 23);
    EXPECT_EQ(distance, 4);
}

// A map's quest kept for another player (the local player's start quest)
// is never a target: a visit there does nothing, and the unit would walk to
// it for the rest of the game. One open to all, or listing the owner, is.
TEST_F(AIObjectiveSearchesTest, QuestLocationTargetSkipsLocationsKeptForOtherPlayers)
{
    RegisterQuestLocationFactory();
    RegisterDataDefTypes();
    const std::string xml = "<QuestDefs><QuestDef InternalName='Errand'><DisplayName>Errand</DisplayName>"
                            "<TriggerType>QuestLocation</TriggerType></QuestDef></QuestDefs>";
    ASSERT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "quests.xml", nullptr, nullptr, 0), S_OK);
    FinalizeQuestDefs();
    SmartPtr<CQuestLocationType> type(new CQuestLocationType());
    type->SetKeepAlive(0);
    CUnit* sovereign = PlaceUnit(0, 1, 5, 5);
    CQuestLocation* made = nullptr;
    m_World->CreateQuestLocation(nullptr, 6, 5, type.Get(), {1}, 0, "Errand", &made);
    SmartPtr<CQuestLocation> kept;
    kept.Attach(made);
    ASSERT_TRUE(kept);
    kept->SetObjectID(30);
    kept->SetPosition(650.0f, 550.0f, 0.0f);

    int32_t distance = 0;
    EXPECT_EQ(IdOf(Self().FindQuestLocationTarget(sovereign, distance, 0)), -1) << "kept for player 1";
    m_World->CreateQuestLocation(nullptr, 9, 5, type.Get(), {}, 0, "Errand", &made);
    SmartPtr<CQuestLocation> open;
    open.Attach(made);
    ASSERT_TRUE(open);
    open->SetObjectID(31);
    open->SetPosition(950.0f, 550.0f, 0.0f);
    EXPECT_EQ(IdOf(Self().FindQuestLocationTarget(sovereign, distance, 0)), 31) << "open to every player";
    kept->AddKnownPlayer(0);
    EXPECT_EQ(IdOf(Self().FindQuestLocationTarget(sovereign, distance, 0)), 30) << "the owner is listed now";
    EXPECT_EQ(distance, 1);
    m_World->Clear();
    UnloadQuestDefs();
}

// Rally points of player 0 at (2, 2), (8, 8) and (9, 2) seen from (5, 5):
// 3, 3 and 4 tiles.
TEST_F(AIObjectiveSearchesTest, RallyPointScoresDistanceAndTheStrengthGatheredThere)
{
    int32_t distance = 0;
    EXPECT_EQ(CAIFaction::ChooseRallyPoint(&Self(), 5, 5, distance, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(distance, CAISkeleton::NO_DISTANCE);
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{8, 8}, std::pair{9, 2}}) {
        SmartPtr<CRallyPoint> point;
        point.Attach(Self().GetOrCreateRallyPoint(x, y, 0, 2));
    }
    SmartPtr<CRallyPoint> chosen;
    chosen.Attach(CAIFaction::ChooseRallyPoint(&Self(), 5, 5, distance, 1.0f, 1.0f));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->GetTileX(), 2) << "the first of a tie at 3 tiles";
    EXPECT_EQ(distance, 3);
    chosen.Attach(CAIFaction::ChooseRallyPoint(&Self(), 8, 8, distance, 0.0f, 1.0f));
    EXPECT_EQ(chosen->GetTileX(), 8) << "the own tile at once; a distance weight 0 is no fault";
    EXPECT_EQ(distance, 0);

    // Strength counts only for the player's own unit: an enemy on (2, 2)
    // changes nothing; a unit of ours without strength (rating 0) there
    // scores the point 0, and (8, 8) wins.
    PlaceUnit(1, 7, 2, 2);
    chosen.Attach(CAIFaction::ChooseRallyPoint(&Self(), 5, 5, distance, 1.0f, 1.0f));
    EXPECT_EQ(chosen->GetTileX(), 2);
    CUnit* recruit = PlaceUnit(0, 8, 2, 2);
    ASSERT_EQ(recruit->GetPowerRating(), 0);
    chosen.Attach(CAIFaction::ChooseRallyPoint(&Self(), 5, 5, distance, 1.0f, 1.0f));
    EXPECT_EQ(chosen->GetTileX(), 8);
    EXPECT_EQ(distance, 3);
}

// From (5, 5): a mining hoard 2 tiles away, a shard-type hoard 4 tiles away.
TEST_F(AIObjectiveSearchesTest, ResourceSiteWeighsDistanceAndKind)
{
    const SmartPtr<CResourceType> ore = MakeResourceType("Mining", 0);
    const SmartPtr<CResourceType> crystal = MakeResourceType("Essence", 1);
    AddHoard(ore.Get(), 30, 7, 5);
    AddHoard(crystal.Get(), 31, 5, 9);
    struct SCase { const char* name; float shard; float mining; int32_t maxDistance; int32_t id; int32_t distance; };
    const SCase cases[] = {
        {"all weights 1: the nearer", 1.0f, 1.0f, 10, 30, 2},
        {"shards weigh 10: twice as far wins", 10.0f, 1.0f, 10, 31, 4},
        {"out of reach", 10.0f, 1.0f, 3, 30, 2},
        {"nothing within 1 tile", 1.0f, 1.0f, 1, -1, -1},
        {"mining weighs 3", 10.0f, 3.0f, 10, 31, 4},
        {"mining weighs 6", 10.0f, 6.0f, 10, 30, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAIFaction::SResourceSiteWeights weights;
        weights.shard = c.shard;
        weights.mining = c.mining;
        int32_t distance = 0;
        EXPECT_EQ(IdOf(Self().ChooseResourceSite(5, 5, c.maxDistance, distance, weights, 0, 0, 0, -1)), c.id);
        EXPECT_EQ(distance, c.distance);
    }
    // Owned only: neither hoard has an owner.
    int32_t distance = 0;
    EXPECT_EQ(IdOf(Self().ChooseResourceSite(5, 5, 10, distance, {}, 0, 0, 1, -1)), -1);
}
