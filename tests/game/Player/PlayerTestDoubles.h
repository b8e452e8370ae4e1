#pragma once

#include "engine/GameObjectPlayerQueries.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Events/PlayerListener.h"
#include "game/Map/IMapTriggerManager.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Player/IPlayerDefinitions.h"
#include "game/Player/IPlayerNotices.h"
#include "game/Player/IPlayerUnitQueries.h"
#include "game/Player/Player.h"
#include "platform/os/AsciiText.h"
#include "game/Shell/RecordingPresentation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Definitions made in the test: resource types, tax rates, wall sets, crests
// and factions, each a generic definition kept alive by the table. Lookups
// hand out a reference like the real lists.
class CTestPlayerDefinitions : public IPlayerDefinitions
{
public:
    struct SResource
    {
        int32_t stored = 1;
        int32_t gold = 0;
        int32_t needsUnlock = 0;
    };
    struct SFaction
    {
        std::string shortName;
        int32_t kind = 0;
        CDataDefObject* logo = nullptr;
        std::string wallSet;
    };

    CDataDefObject* AddResource(const char* name, SResource info)
    {
        CDataDefObject* type = Make(name);
        m_Resources[type] = info;
        return type;
    }
    CDataDefObject* AddTaxRate(const char* name, float rate, float unrest)
    {
        CDataDefObject* definition = Make(name);
        m_TaxRates[definition] = {rate, unrest};
        return definition;
    }
    CDataDefObject* AddWallSet(const char* name)
    {
        CDataDefObject* definition = Make(name);
        m_WallSets.insert(definition);
        return definition;
    }
    CDataDefObject* AddFaction(const char* name, SFaction info)
    {
        CDataDefObject* definition = Make(name);
        m_Factions[definition] = info;
        return definition;
    }
    CDataDefObject* AddPlain(const char* name) { return Make(name); }

    // Every definition made, to check that the references came back.
    const std::vector<std::unique_ptr<CGenericDataDef>>& GetAll() const { return m_All; }

    CDataDefObject* FindResourceType(const char* name) const override { return Find(m_Resources, name); }
    int32_t IsResourceStored(const CDataDefObject* type) const override { return Info(type).stored; }
    int32_t IsGoldResource(const CDataDefObject* type) const override { return Info(type).gold; }
    int32_t DoesResourceNeedUnlock(const CDataDefObject* type) const override { return Info(type).needsUnlock; }
    CDataDefObject* FindTaxRateDefByName(const char* name) const override { return Find(m_TaxRates, name); }
    float GetTaxRateValue(const CDataDefObject* rate) const override { return m_TaxRates.at(rate).first; }
    float GetTaxRateUnrest(const CDataDefObject* rate) const override { return m_TaxRates.at(rate).second; }
    const char* GetDefaultTaxRateName() const override
    {
        return m_DefaultTaxRate.empty() ? nullptr : m_DefaultTaxRate.c_str();
    }
    CDataDefObject* FindCityWallSet(const char* name) const override
    {
        for (CDataDefObject* set : m_WallSets) {
            if (platform::EqualsNoCase(set->GetInternalName(), name)) {
                set->AddRef();
                return set;
            }
        }
        return nullptr;
    }
    const char* GetFactionShortName(const CDataDefObject* faction) const override
    {
        return m_Factions.at(faction).shortName.c_str();
    }
    int32_t GetFactionKind(const CDataDefObject* faction) const override { return m_Factions.at(faction).kind; }
    CDataDefObject* GetFactionLogoType(const CDataDefObject* faction) const override
    {
        CDataDefObject* logo = m_Factions.at(faction).logo;
        if (logo != nullptr) {
            logo->AddRef();
        }
        return logo;
    }
    const char* GetFactionCityWallSetName(const CDataDefObject* faction) const override
    {
        return m_Factions.at(faction).wallSet.c_str();
    }

    std::string m_DefaultTaxRate;

private:
    CDataDefObject* Make(const char* name)
    {
        m_All.push_back(std::make_unique<CGenericDataDef>());
        m_All.back()->SetInternalName(name, 1);
        return m_All.back().get();
    }
    template <class Map>
    static CDataDefObject* Find(const Map& map, const char* name)
    {
        for (const auto& entry : map) {
            CDataDefObject* definition = const_cast<CDataDefObject*>(entry.first);
            if (name != nullptr && platform::EqualsNoCase(definition->GetInternalName(), name)) {
                definition->AddRef();
                return definition;
            }
        }
        return nullptr;
    }
    SResource Info(const CDataDefObject* type) const
    {
        auto it = m_Resources.find(type);
        return it != m_Resources.end() ? it->second : SResource{0, 0, 0};
    }

    std::vector<std::unique_ptr<CGenericDataDef>> m_All;
    std::map<const CDataDefObject*, SResource> m_Resources;
    std::map<const CDataDefObject*, std::pair<float, float>> m_TaxRates;
    std::set<CDataDefObject*> m_WallSets;
    std::map<const CDataDefObject*, SFaction> m_Factions;
};

// The world as the player sees it, recording what the player asks it to show.
class CTestPlayerNotices : public IPlayerNotices, public IGameObjectPlayerQueries
{
public:
    int32_t GetNumPlayers() const override { return m_NumPlayers; }
    int32_t IsWildCreaturesPlayer(int32_t index) const override { return index == m_WildCreatures ? 1 : 0; }
    int32_t IsWildlandsPlayer(int32_t index) const override { return index == m_Wildlands ? 1 : 0; }
    int32_t GetTurnNumber() const override { return m_Turn; }
    int32_t IsMultiplayer() const override { return m_Multiplayer; }

    int32_t GetLocalPlayerIndex() const override { return m_LocalPlayer; }
    bool IsHumanPlayer(int32_t index) const override { return index >= 0; }
    bool IsLocalPlayer(int32_t index) const override { return index >= 0 && index == m_LocalPlayer; }

    int32_t m_NumPlayers = 0;
    int32_t m_WildCreatures = -1;
    int32_t m_Wildlands = -1;
    int32_t m_Turn = 0;
    int32_t m_Multiplayer = 0;
    int32_t m_LocalPlayer = -1;
};

// The resource-level records a player posts, as its listener hands them to
// the map's triggers: the player gets a listener on a local game event
// centre (made for the recorder when there is none), and Deliver runs the
// centre's queue.
class CResourceLevelRecorder : public IMapTriggerManager
{
public:
    explicit CResourceLevelRecorder(CPlayer& player)
    {
        if (GetGameEventCenter() == nullptr) {
            CreateGameEventCenter();
            m_OwnsCentre = true;
        }
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        player.CreateListener();
        SetMapTriggerManager(this);
    }
    ~CResourceLevelRecorder() override
    {
        SetMapTriggerManager(nullptr);
        if (m_OwnsCentre) {
            DestroyGameEventCenter();
        }
    }
    CResourceLevelRecorder(const CResourceLevelRecorder&) = delete;
    CResourceLevelRecorder& operator=(const CResourceLevelRecorder&) = delete;

    // Every record delivered so far, in posting order.
    const std::vector<CEventData_PlayerResourceLevelChanged::LevelMap>& Deliver()
    {
        GetGameEventCenter()->ProcessQueue();
        return m_Records;
    }

    void OnGameEvent(int32_t kind, const CEventData* record) override
    {
        const auto* levels = dynamic_cast<const CEventData_PlayerResourceLevelChanged*>(record);
        if (kind == CPlayerListener::TRIGGER_KIND_RESOURCE_LEVEL && levels != nullptr) {
            m_Records.push_back(levels->GetLevels());
        }
    }

private:
    bool m_OwnsCentre = false;
    std::vector<CEventData_PlayerResourceLevelChanged::LevelMap> m_Records;
};

// Champions are the objects the test names so.
class CTestPlayerUnitQueries : public IPlayerUnitQueries
{
public:
    bool IsChampion(const CBasicGameObject* unit) const override { return m_Champions.count(unit) != 0; }
    const char* GetUnitTypeName(const CBasicGameObject*) const override { return "Unit_Sovereign"; }
    const char* GetUnitName(const CBasicGameObject*) const override { return "Bob"; }

    std::set<const CBasicGameObject*> m_Champions;
};

// Installs the three doubles for the life of a test.
class CPlayerTestWorld
{
public:
    CPlayerTestWorld()
    {
        SetPlayerDefinitions(&m_Definitions);
        SetPlayerNotices(&m_Notices);
        SetGameObjectPlayerQueries(&m_Notices);
        SetPlayerUnitQueries(&m_Units);
    }
    ~CPlayerTestWorld()
    {
        SetPlayerUnitQueries(nullptr);
        SetGameObjectPlayerQueries(nullptr);
        SetPlayerNotices(nullptr);
        SetPlayerDefinitions(nullptr);
    }
    CPlayerTestWorld(const CPlayerTestWorld&) = delete;
    CPlayerTestWorld& operator=(const CPlayerTestWorld&) = delete;

    CTestPlayerDefinitions m_Definitions;
    CTestPlayerNotices m_Notices;
    CTestPlayerUnitQueries m_Units;
    CScopedRecordingPresentation m_Presentation;
};
