#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Player/ITechManager.h"
#include "game/World/IGameContext.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <strings.h>

#include <string>
#include <utility>
#include <vector>

// A technology manager as the research rules see it: the technologies open
// to the player with the value each holds (0: open, not researched), and
// the researched count.
class CTechManagerDouble : public ITechManager
{
public:
    std::vector<std::pair<std::string, float>> techs;
    int32_t researched = 0;

    int32_t GetResearchedTechCount() const override { return researched; }
    int32_t HasTech(const char* name) const override
    {
        for (const auto& entry : techs) {
            if (HashDefName(entry.first.c_str()) == HashDefName(name)) {
                return 1;
            }
        }
        return 0;
    }
    int32_t IsTechUnlocked(const char* name) const override
    {
        for (const auto& entry : techs) {
            if (strcasecmp(entry.first.c_str(), name) == 0) {
                return entry.second != 0.0f ? 1 : 0;
            }
        }
        return 0;
    }
};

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
