#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Player/TechManager.h"
#include "game/World/IGameContext.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A technology of a test manager and whether the player has learned it.
struct STestTech
{
    const char* name;
    bool learned;
};

// A technology manager without owner holding the technologies named: the
// loaded definition of each, or a bare one made here when none is loaded.
// The learned ones are unlocked, so the researched count is their number.
inline std::unique_ptr<CTechManager> MakeTestTechManager(const std::vector<STestTech>& techs)
{
    auto manager = std::make_unique<CTechManager>();
    for (const STestTech& entry : techs) {
        SmartPtr<CTechData> tech;
        tech.Attach(FindTechData(entry.name));
        if (!tech) {
            // A definition is kept alive by its list; this one has none, so
            // the manager's reference is the last.
            tech = new CTechData();
            tech->SetKeepAlive(0);
            tech->SetInternalName(entry.name, 1);
        }
        manager->AddTech(tech.Get(), 1);
    }
    for (const STestTech& entry : techs) {
        if (entry.learned) {
            manager->UnlockTech(entry.name);
        }
    }
    return manager;
}

// The game's answers for one test, installed for its scope.
class CScopedTechGameContext : public IGameContext
{
public:
    int32_t gameType = GAME_STANDARD;
    int32_t pacing = TECH_PACING_NORMAL;
    int32_t campaignCostMod = 100;

    CScopedTechGameContext() { SetGameContext(this); }
    ~CScopedTechGameContext() override { SetGameContext(nullptr); }
    CScopedTechGameContext(const CScopedTechGameContext&) = delete;
    CScopedTechGameContext& operator=(const CScopedTechGameContext&) = delete;

    int32_t GetGameType() const override { return gameType; }
    int32_t GetTechPacing() const override { return pacing; }
    int32_t GetCampaignResearchCostMod() const override { return campaignCostMod; }
};

// The registry with its lists empty, and look-ups of the research
// definitions.
class CTechDefinitionsTest : public CDefinitionsTest
{
protected:
    static void Load(const std::string& elements)
    {
        ReadXml("<Techs>" + elements + "</Techs>");
        FinishLoadingAllDefinitions();
    }

    static SmartPtr<CTechData> Tech(const char* name)
    {
        SmartPtr<CTechData> tech;
        tech.Attach(FindTechData(name));
        return tech;
    }
};

inline std::string TechPrereqXml(const char* tech, const char* value = "1")
{
    return std::string("<Prereq><Type>Tech</Type><Target>Player</Target><Attribute>") + tech +
           "</Attribute><Value>" + value + "</Value></Prereq>";
}

inline std::string TechXml(const char* name, const std::string& fields)
{
    return std::string("<TechDef InternalName='") + name + "'>" + fields + "</TechDef>";
}
