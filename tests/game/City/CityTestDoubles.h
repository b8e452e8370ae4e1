#pragma once

#include "platform/os/HResult.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "game/City/ICityImprovement.h"
#include "game/City/CityTileObject.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/RallyPoint.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Objects/UnitPtr.h"
#include "game/Shell/RecordingPresentation.h"

#include <strings.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// What the city tests stand on: the program's world with the authored
// definitions, and a recording double of a hub.

// A hub (or other improvement) with a type given by a few values. Its own
// saved record is a marker word, so a reader out of step shows at once.
class CTestHub : public CBasicGameObject, public ICityImprovement
{
public:
    static constexpr int32_t RECORD_MARKER = 0x42554821;

    CBasicGameObject* GetGameObject() override { return this; }
    const char* GetTypeInternalName() const override { return typeName.empty() ? nullptr : typeName.c_str(); }
    const char* GetTypeDisplayName() const override { return typeName.empty() ? nullptr : "Town Hall"; }
    const char* GetTypeAIName() const override { return typeName.empty() ? nullptr : "AI_Hub"; }
    double GetTypeValue(const char* fieldName, double defaultValue) const override
    {
        auto found = typeValues.find(fieldName);
        return found != typeValues.end() ? found->second : defaultValue;
    }
    void MarkAsCityHub() override { ++markCount; }
    bool IsMarkedAsCityHub() const override { return markCount > 0; }
    int32_t GetCreationWord() const override { return 77; }
    int32_t GetGroupedCount() const override { return int32_t(grouped.size()); }
    CBasicGameObject* GetGroupedObject(int32_t index) const override
    {
        return index >= 0 && index < int32_t(grouped.size()) ? grouped[size_t(index)] : nullptr;
    }
    void Destroy(int32_t, int32_t) override { ++destroyCount; }
    void GetPlacementRecord(int32_t& tileFirst, int32_t& tileSecond, int32_t& sourceKind, int32_t& itemValue,
                            int32_t& subTile, int32_t placement[3]) const override
    {
        tileFirst = 1;
        tileSecond = 2;
        sourceKind = 3;
        itemValue = 4;
        subTile = 5;
        placement[0] = placement[1] = placement[2] = 6;
    }

    bool IsBuilt() const override { return built; }
    float GetInfluence() const override { return influence; }
    int32_t GetInfluenceRange() const override { return influenceRange; }
    int32_t GetInfluenceEnvironment() const override { return environment; }
    int32_t GetTypeSight() const override { return typeSight; }
    int32_t GetPlacementCount() const override { return int32_t(placements.size()); }
    bool GetPlacement(int32_t index, int32_t& x, int32_t& y, uint32_t& mask) const override
    {
        if (index < 0 || index >= int32_t(placements.size())) {
            return false;
        }
        x = placements[size_t(index)].x;
        y = placements[size_t(index)].y;
        mask = placements[size_t(index)].mask;
        return true;
    }

    int Save(CSaveArchive* archive) override { return archive->WriteInt32(RECORD_MARKER); }
    int Load(CSaveArchive* archive) override { return archive->ReadInt32() == RECORD_MARKER ? 1 : 0; }

    std::string typeName = "CityHub";
    std::map<std::string, double> typeValues;
    std::vector<CBasicGameObject*> grouped;   // borrowed from the test
    int32_t markCount = 0;
    int32_t destroyCount = 0;
    struct SPlacement
    {
        int32_t x;
        int32_t y;
        uint32_t mask;
    };
    bool built = true;
    float influence = 0.0f;
    int32_t influenceRange = 0;
    int32_t environment = -1;
    int32_t typeSight = 0;
    std::vector<SPlacement> placements;
};

class CTestDefinition : public CDataDefObject
{
public:
    // Not kept alive as loaded definitions are, so the last release frees it.
    explicit CTestDefinition(const char* name)
    {
        SetInternalName(name, 1);
        SetKeepAlive(0);
    }
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    int SetField(const char*, const char*) override { return 0; }
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return S_OK; }
};

// The program's world for one city test: the authored resource types and
// city definitions loaded, three players (0, 1, 2), the tile objects'
// factory and a recording presentation. Everything is taken down again
// afterwards.
class CityWorldTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ReadXml(ReadDataFile("ResourceTypes.xml"), "ResourceTypes.xml");
        ReadXml(ReadDataFile("City.xml"), "City.xml");
        ASSERT_NE(FinishLoadingAllDefinitions(), 0);
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_EQ(m_World->AddPlayer(new CPlayer()), i);
        }
        RegisterCityTileObjectFactory();
    }
    void TearDown() override
    {
        // The tile objects the cities made are the object manager's to free.
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        DestroyWorldObject();
        CDefinitionsTest::TearDown();
    }

    CPlayer& Player(int32_t index) { return *m_World->GetPlayer(index); }

    // A unit without a type of that owner and object id, which the test
    // alone holds.
    static UnitPtr<CUnit> MakeUnit(int32_t owner, int32_t objectId)
    {
        UnitPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
        unit->SetOwner(owner);
        unit->SetObjectID(objectId);
        return unit;
    }

    CWorld* m_World = nullptr;
    CScopedRecordingPresentation m_Presentation;
};
