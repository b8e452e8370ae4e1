/*
 * Checks how a tile's record in the map editor holds its object and scene node, how a marker
 * record is reset, and what the editor's tool puts on a tile for each tool kind. The first tests
 * use bare records and follow the reference counts. The others share a small world: a test picks a
 * kind and a definition, calls PlaceOnTile on a record, then compares the record with the world's
 * counts. True from PlaceOnTile does not mean that something was made. Replaced objects are first
 * marked destroyed, so counts after a replacement are read once the world has been purged.
 */
#include "game/Editors/MapEditor/PlacedObjectRecord.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Editors/MapEditor/MapEditorMarkers.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/WorldProp.h"
#include "game/Player/Player.h"
#include "game/TileDesigns/TileDesign.h"
#include "tests/game/Objects/ImprovementTestTypes.h"
#include "tests/game/World/TerrainWorldFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Makes a definition that only the returned pointer and later holders keep, under the internal
// name that the world and the placed objects use for it.
template <typename T>
SmartPtr<T> MakePlacementDefinition(const char* name)
{
    T* definition = new T();
    definition->SetKeepAlive(0);
    definition->SetInternalName(name, 1);
    return SmartPtr<T>(definition);
}
} // namespace

TEST(PlacedObjectRecord, KeepsThePlacedKindsOfObjectAndRefusesOthers)
{
    SmartPtr<CGoodieHut> hut(new CGoodieHut(nullptr));
    // 13 is the kind a placed hoard reports in the tool's tests below; a shard reports 12.
    SmartPtr<CResourceHoard> hoard(new CResourceHoard(nullptr, 13));
    SmartPtr<CWorldProp> prop(new CWorldProp());
    SmartPtr<CQuestLocation> quest(new CQuestLocation(nullptr));
    for (CBasicGameObject* object : {static_cast<CBasicGameObject*>(hut.Get()), static_cast<CBasicGameObject*>(hoard.Get()),
                                     static_cast<CBasicGameObject*>(prop.Get()), static_cast<CBasicGameObject*>(quest.Get())}) {
        // The reference counts below rely on this: the quest location, which the record refuses,
        // is expected to stand at 1 for its smart pointer alone.
        object->SetKeepAlive(0);
    }

    CPlacedObjectRecord record;
    // -1 is the answer of a record that holds nothing, and it comes back after ReleaseObject.
    EXPECT_EQ(record.GetObjectKind(), -1);
    ASSERT_TRUE(record.AttachObject(hut.Get()));
    EXPECT_EQ(record.GetObjectKind(), hut->GetKind());
    // One reference belongs to the test's smart pointer and one to the record, so the record
    // really shares ownership.
    EXPECT_EQ(hut->GetRefCount(), 2);

    // Refused: the held hut stays.
    EXPECT_FALSE(record.AttachObject(quest.Get()));
    EXPECT_FALSE(record.AttachObject(nullptr));
    EXPECT_EQ(record.GetObject(), hut.Get());
    EXPECT_EQ(quest->GetRefCount(), 1);

    // Taking a new object lets go of the old one without a ReleaseObject in between, so the hut's
    // count drops from 2 back to 1.
    ASSERT_TRUE(record.AttachObject(hoard.Get()));
    EXPECT_EQ(hut->GetRefCount(), 1);
    ASSERT_TRUE(record.AttachObject(prop.Get()));
    EXPECT_EQ(record.GetObjectKind(), prop->GetKind());
    record.ReleaseObject();
    EXPECT_EQ(record.GetObjectKind(), -1);
    EXPECT_EQ(prop->GetRefCount(), 1);
}

TEST(PlacedObjectRecord, InitLetsGoOfWhatItHeldAndStartsAnew)
{
    SmartPtr<CSceneNode> parent(new CSceneNode());
    SmartPtr<CSceneNode> node(new CSceneNode());
    SmartPtr<CSceneNode> extra(new CSceneNode());
    SmartPtr<CGoodieHut> hut(new CGoodieHut(nullptr));
    hut->SetKeepAlive(0);
    // The node gets a parent so that the test can tell two duties of Init apart: taking the node
    // out of the scene and giving up the record's reference.
    parent->AddChild(node.Get());

    CPlacedObjectRecord record;
    // The values set here differ from those Init must leave, so a field that Init forgot would
    // show. The highlight state, for example, is 0 here and -1 afterwards.
    record.SetTile(4, 5);
    record.SetWorldPosition(450.0f, 12.0f, 550.0f);
    record.SetStates(0, 3);
    record.SetScale(0.25f);
    record.SetRing(CPlacedObjectRecord::RING_EDGE);
    record.SetEdge(true);
    record.SetFlags(7);
    record.SetNode(node.Get());
    record.SetExtra(extra.Get());
    record.AttachObject(hut.Get());
    EXPECT_EQ(hut->GetRefCount(), 2);
    EXPECT_EQ(extra->GetRefCount(), 2);

    record.Init();
    EXPECT_EQ(parent->GetChildCount(), 0);
    EXPECT_EQ(node->GetParent(), nullptr);
    // Three held the node before: the smart pointer, the parent and the record. Only the first is
    // left, so both others let go exactly once.
    EXPECT_EQ(node->GetRefCount(), 1);
    EXPECT_EQ(hut->GetRefCount(), 1);
    EXPECT_EQ(extra->GetRefCount(), 1);
    EXPECT_EQ(record.GetNode(), nullptr);
    EXPECT_EQ(record.GetExtra(), nullptr);
    EXPECT_EQ(record.GetHighlightState(), -1);
    EXPECT_EQ(record.GetSecondState(), -1);
    EXPECT_EQ(record.GetColumn(), 0);
    EXPECT_EQ(record.GetRow(), 0);
    EXPECT_FLOAT_EQ(record.GetWorldPosition()[0], 0.0f);
    EXPECT_FLOAT_EQ(record.GetScale(), 1.0f);
    EXPECT_EQ(record.GetRing(), CPlacedObjectRecord::RING_CORE);
    EXPECT_FALSE(record.IsEdge());
    EXPECT_EQ(record.GetFlags(), 0);

    // A record going takes its node out of the scene with it.
    {
        CPlacedObjectRecord another;
        parent->AddChild(node.Get());
        another.SetNode(node.Get());
        // Setting the same node again must neither detach it nor count it twice. The total is 3:
        // the smart pointer, the parent and the record.
        another.SetNode(node.Get());
        EXPECT_EQ(node->GetRefCount(), 3);
    }
    EXPECT_EQ(parent->GetChildCount(), 0);
    EXPECT_EQ(node->GetRefCount(), 1);
}

TEST(MapEditorMarkerRecord, StartsAsAnUnplacedMarker)
{
    SMapEditorMarkerRecord record;
    // Some fields are dirtied first, to show that InitMarkerRecord overwrites a used record and
    // does not just rely on the defaults of a new one.
    record.name = "RandomNPC";
    record.column = 3;
    record.count = 9;
    record.value3 = 2;
    InitMarkerRecord(record);
    EXPECT_TRUE(record.objectName.empty());
    EXPECT_TRUE(record.name.empty());
    EXPECT_EQ(record.column, -1);
    EXPECT_EQ(record.row, -1);
    // The resting values are not uniform: value1 goes back to 0, count and level to 1, and the
    // other numbers to -1.
    EXPECT_EQ(record.value1, 0);
    EXPECT_EQ(record.value2, -1);
    EXPECT_EQ(record.wanderRadius, -1);
    EXPECT_EQ(record.owner, -1);
    EXPECT_EQ(record.count, 1);
    EXPECT_EQ(record.level, 1);
    EXPECT_TRUE(record.extraText.empty());
    EXPECT_EQ(record.value3, -1);
}

namespace
{
// The city test depends on this number: a hub 3 tiles away must be refused and one 7 tiles away
// allowed.
constexpr int32_t PLACEMENT_TEST_CITY_DISTANCE = 4;

// The tool over a 16 x 16 world of land with a player, the object
// factories, a city hub and a farm type and the founding distance 4.
class MapEditorToolPlacement : public TerrainWorld
{
protected:
    void SetUp() override
    {
        TerrainWorld::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it has to be looked for
        // here before m_World is used.
        if (HasFatalFailure()) {
            return;
        }
        RegisterGoodieHutFactory();
        RegisterResourceHoardFactory();
        RegisterWorldPropFactory();
        RegisterImprovementFactories();
        m_Types = std::make_unique<CTestImprovementTypes>();
        // IsCityHub is what separates the two types: placing an Outpost founds a city, while a
        // Farm has to join one that is there.
        m_Types->Add("Outpost", 15, {{"IsCityHub", 1.0}});
        m_Types->Add("Farm", 15);
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        m_Defs->MinDistancesBetweenCities_TinyMap = PLACEMENT_TEST_CITY_DISTANCE;
        // The improvement tests pass owner 0, so the player has to get exactly that number.
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        m_Hut = MakePlacementDefinition<CGoodieHutType>("Ruins");
        m_Iron = MakePlacementDefinition<CResourceType>("Iron");
        m_Iron->SetDisplayName("Iron");
        m_Stump = MakePlacementDefinition<CTileDesign>("Prop_Stump");
        m_Stump->SetDisplayName("Stump");
    }

    // Holders go before what they hold: the tool drops its definition and the records drop their
    // objects while the world still stands. The definitions follow, and the base class takes the
    // world down last.
    void TearDown() override
    {
        m_Tool.ClearDefinition();
        m_Records.clear();
        m_Hut.Reset();
        m_Iron.Reset();
        m_Stump.Reset();
        m_World->Clear();
        DestroyAllGameObjects();
        m_Types.reset();
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so the definitions may
        // never have been made.
        if (m_Defs != nullptr) {
            m_Defs->Release();
            m_Defs = nullptr;
        }
        ReleaseGlobalDefs();
        TerrainWorld::TearDown();
    }

    // Each record lives in its own allocation, so the pointers handed out stay valid when the
    // vector grows. Tests keep several of them at once.
    CPlacedObjectRecord* Record(int32_t column, int32_t row)
    {
        m_Records.push_back(std::make_unique<CPlacedObjectRecord>());
        m_Records.back()->SetTile(column, row);
        return m_Records.back().get();
    }

    void Choose(int32_t kind, CDataDefObject* definition)
    {
        m_Tool.SetKind(kind);
        m_Tool.SetDefinition(definition);
    }

    // An owner of -1 stands for none. The assertion only leaves this helper, so a type that was
    // not found leaves the tool with its former choice.
    void ChooseImprovement(const char* name, int32_t owner)
    {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(name));
        ASSERT_TRUE(type);
        Choose(MapEditorToolKind::IMPROVEMENT, type.Get());
        m_Tool.SetOwner(owner);
    }

    CMapEditorTool m_Tool;
    std::vector<std::unique_ptr<CPlacedObjectRecord>> m_Records;
    std::unique_ptr<CTestImprovementTypes> m_Types;
    COrvaneDefs* m_Defs = nullptr;
    SmartPtr<CGoodieHutType> m_Hut;
    SmartPtr<CResourceType> m_Iron;
    SmartPtr<CTileDesign> m_Stump;
};
} // namespace

// False comes from a missing definition, a missing record, a definition of the wrong type or a
// kind that is not placed here. The list kinds answer true yet leave the record empty.
TEST_F(MapEditorToolPlacement, AnswersWhetherTheKindWasHandled)
{
    CPlacedObjectRecord* record = Record(2, 2);
    EXPECT_FALSE(m_Tool.PlaceOnTile(record, nullptr)) << "no definition";

    struct SCase
    {
        int32_t kind;
        bool handled;
    };
    // The kinds that place through their lists answer true and make nothing;
    // the destroy tool keeps no definition at all.
    const SCase cases[] = {
        {MapEditorToolKind::STAMP, true},  {MapEditorToolKind::ENVIRONMENT, true}, {MapEditorToolKind::QUEST, true},
        {MapEditorToolKind::NPC, true},    {MapEditorToolKind::CREATURE, true},    {MapEditorToolKind::WILDLANDS, true},
        {MapEditorToolKind::MINOR_FACTION, false}, {MapEditorToolKind::DESTROY, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // The hut's type is handed to each kind in the table, whether it fits or not, so the
        // answers there depend on the kind alone.
        Choose(c.kind, m_Hut.Get());
        EXPECT_EQ(m_Tool.PlaceOnTile(record, nullptr), c.handled);
        EXPECT_EQ(record->GetObject(), nullptr);
    }
    Choose(MapEditorToolKind::GOODIE_HUT, m_Hut.Get());
    EXPECT_FALSE(m_Tool.PlaceOnTile(nullptr, nullptr)) << "no record";

    // A definition of the wrong type for the kind.
    for (int32_t kind : {MapEditorToolKind::SHARD, MapEditorToolKind::RESOURCE, MapEditorToolKind::PROP}) {
        SCOPED_TRACE(kind);
        Choose(kind, m_Hut.Get());
        EXPECT_FALSE(m_Tool.PlaceOnTile(record, nullptr));
    }
    // The mistake the other way round: the goodie hut kind gets a resource type. The world's
    // counts below then prove that none of the refused calls left an object behind.
    Choose(MapEditorToolKind::GOODIE_HUT, m_Iron.Get());
    EXPECT_FALSE(m_Tool.PlaceOnTile(record, nullptr));
    EXPECT_EQ(m_World->GetNumGoodieHuts(), 0);
    EXPECT_EQ(m_World->GetNumShards(), 0);
    EXPECT_EQ(m_World->GetNumResourceHoards(), 0);
    EXPECT_EQ(m_World->GetNumWorldProps(false), 0);
}

TEST_F(MapEditorToolPlacement, AGoodieHutPlacedTwiceReplacesTheFirst)
{
    CPlacedObjectRecord* record = Record(3, 4);
    Choose(MapEditorToolKind::GOODIE_HUT, m_Hut.Get());
    m_Tool.SetRatingOverride(4);
    m_Tool.SetRotation(2);
    ASSERT_TRUE(m_Tool.PlaceOnTile(record, nullptr));
    // This extra reference keeps the first hut alive after the record lets go of it. Its destroyed
    // flag can then be read, and the second hut cannot turn up at the same address.
    SmartPtr<CSelectableObject> first(record->GetObject());
    ASSERT_TRUE(first);
    EXPECT_EQ(record->GetObjectKind(), 9);
    EXPECT_EQ(static_cast<CGoodieHut*>(first.Get())->GetLevelOverride(), 4);
    EXPECT_EQ(first->GetFacing(), 2);
    EXPECT_EQ(m_World->GetNumGoodieHuts(), 1);

    ASSERT_TRUE(m_Tool.PlaceOnTile(record, nullptr));
    ASSERT_NE(record->GetObject(), nullptr);
    EXPECT_NE(record->GetObject(), first.Get());
    EXPECT_TRUE(first->IsDestroyed());
    m_World->PurgeDestroyedMapObjects();
    EXPECT_EQ(m_World->GetNumGoodieHuts(), 1);
}

TEST_F(MapEditorToolPlacement, ShardsAndResourcesReplaceTheirOwnKind)
{
    CPlacedObjectRecord* record = Record(5, 5);
    // Shards and hoards are both made from a resource type, so Iron serves for both and the kind
    // alone decides which one is placed.
    Choose(MapEditorToolKind::SHARD, m_Iron.Get());
    m_Tool.SetRotation(3);
    ASSERT_TRUE(m_Tool.PlaceOnTile(record, nullptr));
    SmartPtr<CSelectableObject> shard(record->GetObject());
    ASSERT_TRUE(shard);
    EXPECT_EQ(record->GetObjectKind(), 12);
    EXPECT_EQ(shard->GetFacing(), 3);
    ASSERT_TRUE(m_Tool.PlaceOnTile(record, nullptr));
    EXPECT_NE(record->GetObject(), shard.Get());
    EXPECT_TRUE(shard->IsDestroyed());
    m_World->PurgeDestroyedMapObjects();
    EXPECT_EQ(m_World->GetNumShards(), 1);

    // A resource tool on a record holding a shard leaves both alone.
    Choose(MapEditorToolKind::RESOURCE, m_Iron.Get());
    // True again with nothing made: the tool replaces only an object of its own kind and does not
    // turn a shard into a hoard.
    EXPECT_TRUE(m_Tool.PlaceOnTile(record, nullptr));
    EXPECT_EQ(record->GetObjectKind(), 12);
    EXPECT_EQ(m_World->GetNumResourceHoards(), 0);

    // On a tile of its own the hoard clears the tile first.
    CPlacedObjectRecord* other = Record(8, 8);
    CWorldProp* made = nullptr;
    // The prop is made directly in the world and the new record knows nothing of it. That it ends
    // up destroyed shows that the tool clears the tile itself and not just the record.
    m_World->CreateWorldProp(nullptr, 8, 8, "Prop_Stump", 0, 0, 0, &made, -1, 0, 1.0f, 1);
    SmartPtr<CWorldProp> prop;
    prop.Attach(made);
    ASSERT_TRUE(prop);
    ASSERT_TRUE(m_Tool.PlaceOnTile(other, nullptr));
    EXPECT_EQ(other->GetObjectKind(), 13);
    EXPECT_EQ(m_World->GetNumResourceHoards(), 1);
    EXPECT_TRUE(prop->IsDestroyed());
    // The second hoard replaces the first, so one is left after the purge and not two.
    ASSERT_TRUE(m_Tool.PlaceOnTile(other, nullptr));
    m_World->PurgeDestroyedMapObjects();
    EXPECT_EQ(m_World->GetNumResourceHoards(), 1);
}

TEST_F(MapEditorToolPlacement, APropTakesTheRotationAndTheBrushScale)
{
    CPlacedObjectRecord* record = Record(6, 2);
    Choose(MapEditorToolKind::PROP, m_Stump.Get());
    m_Tool.SetRotation(6);
    ASSERT_TRUE(m_Tool.PlaceOnTile(record, nullptr));
    auto* prop = dynamic_cast<CWorldProp*>(record->GetObject());
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->GetFacing(), 6);
    EXPECT_EQ(prop->GetTileDesignName(), "Prop_Stump");
    // Without a view: a brush of one tile, no Shift, on the tile's centre.
    EXPECT_FLOAT_EQ(prop->GetScale(), 1.0f);
    EXPECT_EQ(prop->IsCentred(), 1);

    // Held before the second placement, so that the first prop can still be asked whether it was
    // destroyed.
    SmartPtr<CSelectableObject> first(prop);
    ASSERT_TRUE(m_Tool.PlaceOnTile(record, nullptr));
    EXPECT_TRUE(first->IsDestroyed());
    m_World->PurgeDestroyedMapObjects();
    EXPECT_EQ(m_World->GetNumWorldProps(false), 1);
    EXPECT_EQ(record->GetObjectKind(), 15);
}

// A hub and a plain improvement are both tried, since one would found a city and the other would
// join one. The call counts as handled each time, but the record and the world stay empty.
TEST_F(MapEditorToolPlacement, AnImprovementWithoutAnOwnerBuildsNothing)
{
    CPlacedObjectRecord* record = Record(6, 6);
    for (const char* type : {"Outpost", "Farm"}) {
        SCOPED_TRACE(type);
        ChooseImprovement(type, -1);
        EXPECT_TRUE(m_Tool.PlaceOnTile(record, nullptr));
        EXPECT_EQ(record->GetObject(), nullptr);
    }
    EXPECT_EQ(m_World->GetNumCities(), 0);
    EXPECT_EQ(m_World->GetNumImprovements(), 0);
}

TEST_F(MapEditorToolPlacement, ACityIsFoundedOnlyAwayFromOtherCities)
{
    ChooseImprovement("Outpost", 0);
    CPlacedObjectRecord* capital = Record(3, 3);
    ASSERT_TRUE(m_Tool.PlaceOnTile(capital, nullptr));
    ASSERT_EQ(m_World->GetNumCities(), 1);
    // What the record holds is the hub improvement and not the city; the city itself shows only in
    // the world's count.
    auto* hub = dynamic_cast<CImprovement*>(capital->GetObject());
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->IsCityHub());
    EXPECT_EQ(hub->GetOwner(), 0);

    // Three tiles away lies inside the founding distance of 4.
    CPlacedObjectRecord* tooNear = Record(6, 3);
    EXPECT_TRUE(m_Tool.PlaceOnTile(tooNear, nullptr));
    EXPECT_EQ(tooNear->GetObject(), nullptr);
    EXPECT_EQ(m_World->GetNumCities(), 1);

    // Column 10 lies 7 tiles from the capital at column 3, beyond the distance of 4. The refused
    // attempt at column 6 left no city that could get in the way.
    CPlacedObjectRecord* farAway = Record(10, 3);
    EXPECT_TRUE(m_Tool.PlaceOnTile(farAway, nullptr));
    EXPECT_EQ(m_World->GetNumCities(), 2);
}

TEST_F(MapEditorToolPlacement, AnImprovementJoinsTheCityNextToIt)
{
    ChooseImprovement("Outpost", 0);
    ASSERT_TRUE(m_Tool.PlaceOnTile(Record(3, 3), nullptr));
    ASSERT_EQ(m_World->GetNumCities(), 1);
    // Counted after the founding, because the hub is an improvement too and must not be mistaken
    // for the farm.
    const int32_t before = m_World->GetNumImprovements();

    // Two tiles away is out of the city's reach.
    ChooseImprovement("Farm", 0);
    CPlacedObjectRecord* outside = Record(5, 3);
    EXPECT_TRUE(m_Tool.PlaceOnTile(outside, nullptr));
    EXPECT_EQ(outside->GetObject(), nullptr);
    EXPECT_EQ(m_World->GetNumImprovements(), before);

    // Column 4 touches the hub at column 3. The same type and owner that made nothing at column 5
    // now give one farm, so the distance to the city made the difference.
    CPlacedObjectRecord* beside = Record(4, 3);
    EXPECT_TRUE(m_Tool.PlaceOnTile(beside, nullptr));
    auto* farm = dynamic_cast<CImprovement*>(beside->GetObject());
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->GetOwner(), 0);
    EXPECT_EQ(m_World->GetNumImprovements(), before + 1);
}
