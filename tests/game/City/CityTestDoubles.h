#pragma once

#include "platform/os/HResult.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "game/City/ICityImprovement.h"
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
