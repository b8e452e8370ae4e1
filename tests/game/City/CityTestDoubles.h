#pragma once

#include "platform/os/HResult.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/ImprovementType.h"
#include "game/Objects/Improvement.h"
#include "game/City/ICityWorld.h"
#include "game/Objects/RallyPoint.h"
#include "game/Shell/RecordingPresentation.h"

#include <strings.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// Recording doubles of what a city asks of its hub and of the world.

// Game-object kind of units, as the world's default queries class them.
constexpr int32_t TEST_KIND_UNIT = 2;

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

class CCityTestUnit : public CBasicGameObject
{
public:
    CCityTestUnit(int32_t owner, int32_t objectId)
    {
        SetKind(TEST_KIND_UNIT);
        SetOwner(owner);
        SetObjectID(objectId);
    }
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

class CTestCityWorld : public ICityWorld
{
public:
    CPlayer* GetPlayer(int32_t playerIndex) const override
    {
        // Any non-null address stands for a player: the city only caches it.
        return players.count(playerIndex) != 0 ? reinterpret_cast<CPlayer*>(uintptr_t(0x1000 + playerIndex))
                                               : nullptr;
    }
    float GetPlayerGold(int32_t playerIndex) const override { return players.count(playerIndex) ? gold : 0.0f; }
    float GetPlayerAbilityValue(int32_t playerIndex, const char* name) const override
    {
        if (players.count(playerIndex) == 0) {
            return 0.0f;
        }
        if (std::string(name) == "A_Trading") {
            return trading;
        }
        auto found = abilities.find(name);
        return found != abilities.end() ? found->second : 0.0f;
    }
    void MarkPlayerResourcesDirty(int32_t, bool) override { ++resourcesDirtyCount; }
    CDataDefObject* GetPlayerWallSet(int32_t) const override
    {
        if (playerWallSet != nullptr) {
            playerWallSet->AddRef();
        }
        return playerWallSet;
    }
    CRallyPoint* FindPlayerRallyPoint(int32_t, int32_t keyA, int32_t keyB) const override
    {
        if (rallyObject != nullptr && keyA == rallyObject->GetTileX() && keyB == rallyObject->GetTileY()) {
            rallyObject->AddRef();
            return rallyObject;
        }
        return nullptr;
    }
    void GetRallyPointKey(const CRallyPoint* point, int32_t& keyA, int32_t& keyB) const override
    {
        keyA = point->GetTileX();
        keyB = point->GetTileY();
    }
    void RemovePlayerCity(int32_t, int32_t cityId) override { removedCities.push_back(cityId); }
    int32_t GetTileTerrainCategory(int32_t, int32_t) const override { return terrainCategory; }
    void PaintTileTerrainByName(int32_t x, int32_t y, const char* terrainName, int32_t, int32_t, int32_t,
                                int32_t) override
    {
        painted.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + terrainName);
    }
    void DestroyForestAtTile(int32_t x, int32_t y) override
    {
        forestsCleared.push_back(std::to_string(x) + "," + std::to_string(y));
    }
    const char* FindResourceTypeName(const char* name) const override
    {
        for (const std::string& type : resourceTypes) {
            if (strcasecmp(type.c_str(), name) == 0) {
                return type.c_str();
            }
        }
        return nullptr;
    }
    CDataDefObject* FindWallSet(const char* internalName) const override
    {
        if (playerWallSet != nullptr && std::string(playerWallSet->GetInternalName()) == internalName) {
            playerWallSet->AddRef();
            return playerWallSet;
        }
        return nullptr;
    }
    bool IsCityGuardian(const CBasicGameObject* unit) const override { return guardians.count(unit) != 0; }
    float GetUnitStat(const CBasicGameObject* unit, const char*) const override
    {
        auto found = stats.find(unit);
        return found != stats.end() ? found->second : 0.0f;
    }
    int32_t GetUnitPowerRating(CBasicGameObject* unit) override
    {
        auto found = powerRatings.find(unit);
        return found != powerRatings.end() ? found->second : 0;
    }
    bool AreCityBannersHidden() const override { return bannersHidden; }
    bool UpdateHUDTextureForCity(int32_t) override
    {
        ++hudTextureCount;
        return true;
    }

    std::set<int32_t> players;
    float gold = 0.0f;
    float trading = 0.0f;
    std::map<std::string, float> abilities;   // any other ability by name
    int32_t terrainCategory = -1;
    std::vector<std::string> resourceTypes;
    std::set<const CBasicGameObject*> guardians;
    std::map<const CBasicGameObject*, float> stats;
    std::map<const CBasicGameObject*, int32_t> powerRatings;
    CDataDefObject* playerWallSet = nullptr;   // borrowed from the test
    CRallyPoint* rallyObject = nullptr;   // borrowed from the test
    bool bannersHidden = false;
    std::vector<std::string> painted;
    std::vector<std::string> forestsCleared;
    std::vector<int32_t> removedCities;
    int32_t resourcesDirtyCount = 0;
    int32_t hudTextureCount = 0;
};

// Installs a world for one test and removes it afterwards.
class CInstalledCityWorld
{
public:
    CInstalledCityWorld() { SetCityWorld(&world); }
    ~CInstalledCityWorld() { SetCityWorld(nullptr); }
    CTestCityWorld world;
    CScopedRecordingPresentation presentation;
};
