#pragma once

#include "platform/os/HResult.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "game/City/CityTileObject.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/ImprovementType.h"
#include "game/Objects/Improvement.h"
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

// A real improvement (the hub or another) with a type of its own made for
// the test: internal name typeName, display name "Town Hall", "AIName"
// "AI_Hub", further numeric fields set as their XML tags set them. It starts
// finished; tests set its tiles, group and zone through the improvement's
// own operations.
class CTestHub : public CImprovement
{
public:
    explicit CTestHub(const char* typeName = "CityHub", std::map<std::string, std::string> fields = {},
                      bool built = true)
        : CImprovement(MakeType(typeName, fields).Get())
    {
        // The temporary's type reference is gone: the improvement holds the
        // only one.
        SetKeepAlive(0);
        if (built) {
            OnConstructionComplete(1, 1);
        }
    }
    // A numeric field of the type, as its XML tag would set it.
    void SetTypeField(const char* name, double value)
    {
        GetImprovementType(false)->SetField(name, std::to_string(value).c_str());
    }
    // Tests of the city's own record set markerRecord: the hub's record is
    // then a marker word, so a city reader out of step shows at once.
    static constexpr int32_t RECORD_MARKER = 0x42554821;
    int Save(CSaveArchive* archive) override
    {
        return markerRecord ? archive->WriteInt32(RECORD_MARKER) : CImprovement::Save(archive);
    }
    int Load(CSaveArchive* archive) override
    {
        return markerRecord ? (archive->ReadInt32() == RECORD_MARKER ? 1 : 0) : CImprovement::Load(archive);
    }
    bool markerRecord = false;

    // The objects stationed here, in order (each held by the group).
    void SetGrouped(std::initializer_list<CBasicGameObject*> objects)
    {
        SetMixedOwnerGroup(true);
        for (CBasicGameObject* object : objects) {
            AddToGroup(object);
        }
    }
private:
    static SmartPtr<CImprovementType> MakeType(const char* typeName, const std::map<std::string, std::string>& fields)
    {
        SmartPtr<CImprovementType> type(new CImprovementType());
        type->SetKeepAlive(0);
        type->SetInternalName(typeName, 1);
        type->SetField("DisplayName", "Town Hall");
        type->SetField("AIName", "AI_Hub");
        for (const auto& field : fields) {
            type->SetField(field.first.c_str(), field.second.c_str());
        }
        return type;
    }
};

// A city whose hub (a CTestHub of that owner) stands on the tile; the world
// holds the only reference.
inline CCity* AddCityAt(CWorld& world, int32_t cityId, int32_t x, int32_t y, int32_t owner = -1)
{
    CCity* city = new CCity(cityId);
    CTestHub* hub = new CTestHub();
    hub->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
    hub->SetOwner(owner);
    city->SetCityHub(hub);
    city->SetFoundingInfo(owner, 1);
    world.AddCity(city);
    return city;
}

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
