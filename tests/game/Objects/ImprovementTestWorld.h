#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Player/PlayerTestDoubles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// A city whose production per turn is set by the test: the cities do not
// compute their resources yet.
class CProductionCity : public CCity
{
public:
    CProductionCity(int32_t cityId, double production) : CCity(cityId), m_Production(production) {}

    double GetFloatValue(const char* name, double defaultValue) const override
    {
        if (name != nullptr && std::strcmp(name, "Production") == 0) {
            return m_Production;
        }
        return CCity::GetFloatValue(name, defaultValue);
    }

private:
    double m_Production;
};

// The authored resource types, two improvement types of the test's own
// ("Hall": 10 labour, two player ability bonuses "Mod_First" and
// "Mod_Second", a Gold cost of 40; "Tower": 7 labour; "Spire": one a game and one a faction), a world with two
// players keeping Gold from turn to turn, and "MinTurnsToConstructOrTrain" 2.
class ImprovementWorldTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ReadXml(ReadDataFile("ResourceTypes.xml"), "ResourceTypes.xml");
        ReadXml("<ImprovementTypes>"
                "<ImprovementType InternalName=\"Hall\"><DisplayName>Hall</DisplayName>"
                "<LaborToBuild>10</LaborToBuild>"
                "<GameModifier InternalName=\"Mod_First\"><ModType>Player</ModType><Attribute>AbilityBonus</Attribute>"
                "<StrVal>A_First</StrVal><Value>5</Value></GameModifier>"
                "<GameModifier InternalName=\"Mod_Second\"><ModType>Player</ModType>"
                "<Attribute>AbilityBonus</Attribute><StrVal>A_Second</StrVal><Value>3</Value></GameModifier>"
                "<GameModifier InternalName=\"Cost_Gold\"><ModType>ConstructionResourceCost</ModType>"
                "<Attribute>Gold</Attribute><Value>-40</Value></GameModifier>"
                "</ImprovementType>"
                "<ImprovementType InternalName=\"Tower\"><LaborToBuild>7</LaborToBuild></ImprovementType>"
                "<ImprovementType InternalName=\"Spire\"><LaborToBuild>50</LaborToBuild>"
                "<AllowedPerGame>1</AllowedPerGame><AllowedPerFaction>1</AllowedPerFaction></ImprovementType>"
                "</ImprovementTypes>");
        FinishLoadingAllDefinitions();
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        m_Defs->MinTurnsToConstructOrTrain = 2;
        m_PlayerDefinitions.AddResource("Gold", {1, 0});
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 1);
    }

    void TearDown() override
    {
        SetGameContext(nullptr);
        CImprovement::SetModifierInstanceMaker(nullptr);
        DestroyWorldObject();
        if (m_Defs != nullptr) {
            m_Defs->Release();
        }
        CDefinitionsTest::TearDown();
    }

    // A new improvement of the type (null for none), freed with its last
    // reference.
    static SmartPtr<CImprovement> MakeImprovement(const char* typeName)
    {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(typeName));
        CImprovement* improvement = new CImprovement(type.Get());
        improvement->SetKeepAlive(0);
        return SmartPtr<CImprovement>(improvement);
    }

    // A city of the world with that production per turn; the world keeps it.
    int32_t AddCity(int32_t cityId, double production)
    {
        CCity* city = new CProductionCity(cityId, production);
        m_World->AddCity(city);
        return cityId;
    }

    CTestPlayerDefinitions m_PlayerDefinitions;
    COrvaneDefs* m_Defs = nullptr;
    CWorld* m_World = nullptr;
};
