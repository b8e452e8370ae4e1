#include "engine/Core/Hash.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/ICityImprovement.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/IImprovementTypes.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
SmartPtr<CImprovementType> FindType(const char* name)
{
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(name));
    return type;
}

// The authored improvement types loaded and the seam installed.
class ImprovementTypeTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        LoadAuthored();
        InstallImprovementTypeSeam();
    }

    void TearDown() override
    {
        UninstallImprovementTypeSeam();
        CDefinitionsTest::TearDown();
    }

    void LoadAuthored()
    {
        const std::string text = ReadDataFile("ImprovementTypes.xml");
        ASSERT_FALSE(text.empty());
        ReadXml(text, "ImprovementTypes.xml");
        FinishLoadingAllDefinitions();
    }

    // A type read from one XML element and finished.
    SmartPtr<CImprovementType> ReadType(const std::string& name, const std::string& body)
    {
        ReadXml("<ImprovementTypes><ImprovementType InternalName=\"" + name + "\">" + body +
                "</ImprovementType></ImprovementTypes>");
        EndLoadImprovementTypes();
        return FindType(name.c_str());
    }
};
} // namespace

TEST_F(ImprovementTypeTest, AuthoredFileLoadsCleanlyWithAnOutpostHub)
{
    CTestLog log;
    ResetDefinitions();
    LoadAuthored();
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();

    SmartPtr<CImprovementType> outpost = FindType("Outpost");
    ASSERT_TRUE(outpost);
    EXPECT_EQ(outpost->IsCityHub(), 1);
    EXPECT_EQ(outpost->IsShownInBuildList(), 0);
    EXPECT_EQ(outpost->IsZOCRadiusDefault(), 0);
    EXPECT_EQ(GetImprovementTypes().GetTileDesignQuarters("Outpost"), 15u);
    for (const char* name : {"Farm", "Mine", "LumberMill"}) {
        SmartPtr<CImprovementType> type = FindType(name);
        ASSERT_TRUE(type) << name;
        EXPECT_EQ(type->IsCityHub(), 0) << name;
        EXPECT_GT(type->GetLaborToBuild(), 0.0f) << name;
    }

    // The upgrade chain is linked once everything is read.
    SmartPtr<CImprovementType> deepMine = FindType("DeepMine");
    SmartPtr<CImprovementType> mine = FindType("Mine");
    ASSERT_TRUE(deepMine);
    ASSERT_TRUE(mine);
    EXPECT_EQ(deepMine->IsUpgradeTarget(), 1);
    ASSERT_EQ(deepMine->GetUpgradedFromTypes().size(), 1u);
    EXPECT_EQ(int32_t(deepMine->GetUpgradedFromTypes()[0]), mine->GetNameHash());
    EXPECT_EQ(mine->IsUpgradeTarget(), 0);
}

TEST_F(ImprovementTypeTest, SeamAnswersTheImprovementsQuestions)
{
    const IImprovementTypes& types = GetImprovementTypes();
    EXPECT_TRUE(types.HasType("outpost"));
    EXPECT_STREQ(types.GetTypeText("LumberMill", "DisplayName"), "Lumber Mill");
    EXPECT_STREQ(types.GetTypeText("Outpost", "SpecialType"), "CityHub");
    EXPECT_EQ(types.GetTypeText("Farm", "SpecialBuildingType"), nullptr);

    struct SCase
    {
        const char* type;
        const char* field;
        double expected;
    };
    const SCase cases[] = {
        {"Outpost", "IsCityHub", 1.0},
        {"Outpost", "Sight", 3.0},
        {"Outpost", "ZOCMinRadius", 2.0},
        {"Outpost", "AllowedPerGame", -1.0},     // the type's own "no limit"
        {"Farm", "LaborToBuild", 20.0},
        {"Farm", "AllowedPerCity", 3.0},
        {"Farm", "EncloseInCityWalls", 0.0},
        {"Farm", "ItemShopCostMultiplier", 1.0},
        {"Farm", "Food", 2.0},                   // a named battle stat
        {"Farm", "IsEmptyLot", 0.0},
        {"Farm", "NoSuchField", 42.0},           // the caller's default
        {"NoSuchType", "IsCityHub", 42.0},
    };
    for (const SCase& c : cases) {
        EXPECT_DOUBLE_EQ(types.GetTypeValue(c.type, c.field, 42.0), c.expected) << c.type << " " << c.field;
    }

    EXPECT_FALSE(types.HasType("NoSuchType"));
    EXPECT_FALSE(types.HasType(""));
    EXPECT_EQ(types.GetTypeText("NoSuchType", "DisplayName"), nullptr);
    EXPECT_EQ(types.GetTileDesignQuarters("NoSuchType"), 0u);
    EXPECT_FALSE(types.ClaimsNoTiles("Farm"));
    EXPECT_FALSE(types.WantsPlantingEffect("Farm"));

    // Uninstalled, nothing is known any more.
    UninstallImprovementTypeSeam();
    EXPECT_FALSE(GetImprovementTypes().HasType("Outpost"));
}

TEST_F(ImprovementTypeTest, TagTextsAreReadAsTheDataMeansThem)
{
    CTestLog log;
    SmartPtr<CImprovementType> type = ReadType("Odd_EmptyLot",
        "<IsCityHub></IsCityHub><HideInBuildList>true</HideInBuildList><LaborToBuild>12.7</LaborToBuild>"
        "<ZOCMinRadius>6</ZOCMinRadius><SupportedResourceType>Food</SupportedResourceType>"
        "<SupportedResourceType>food</SupportedResourceType><UnitStat_Attack>2</UnitStat_Attack>"
        "<UnitStat_Attack>oops</UnitStat_Attack><RequiredImprovement>Farm</RequiredImprovement>"
        "<Rarity>3</Rarity><HideInZarididorur>0</HideInZarididorur>");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->IsCityHub(), 0);
    EXPECT_EQ(type->IsShownInBuildList(), 1);        // "true" is no number
    EXPECT_FLOAT_EQ(type->GetLaborToBuild(), 12.0f);  // whole labour only
    EXPECT_EQ(type->GetZOCMinRadius(), 6);
    EXPECT_EQ(type->IsZOCRadiusDefault(), 0);
    EXPECT_EQ(type->GetZOCMaxRadius(), 3);            // the rule default
    EXPECT_EQ(type->IsZOCPowerDefault(), 1);
    EXPECT_EQ(type->GetSupportedResourceTypeCount(), 1);
    EXPECT_EQ(type->HasSupportedResourceType("FOOD"), 1);
    ASSERT_EQ(type->GetBattleStats().count("UnitStat_Attack"), 1u);
    EXPECT_FLOAT_EQ(type->GetBattleStats().at("UnitStat_Attack"), 0.0f);  // the later text wins
    EXPECT_EQ(log.Count("is attempting to overwrite battle stat UnitStat_Attack"), 1u) << log.Read();
    ASSERT_EQ(type->GetRequiredImprovements().size(), 1u);
    EXPECT_EQ(type->GetRequiredImprovements()[0], HashName("Farm"));
    EXPECT_STREQ(type->FindPlacementField("Rarity"), "3");
    // The lot is hidden from the lore book whatever its text says.
    EXPECT_EQ(type->IsEmptyLot(), 1);
    EXPECT_EQ(type->GetHideInZarididorur(), 1);

    SmartPtr<CImprovementType> lower = ReadType("Odd_emptylot2", "<HideInBuildList>2</HideInBuildList>");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->IsEmptyLot(), 0);
    EXPECT_EQ(lower->IsShownInBuildList(), 0);
}

TEST_F(ImprovementTypeTest, BrokenElementsAreReportedAndTheRestStillLoads)
{
    const int32_t before = GetImprovementTypeCount();
    CTestLog log;
    ReadXml("<ImprovementTypes><ImprovementType><Sight>2</Sight></ImprovementType>"
            "<ImprovementType InternalName=\"Well\"><Sight>1</Sight></ImprovementType></ImprovementTypes>");
    EXPECT_EQ(log.Count("WARNING: ImprovementType: an element without an internal name is skipped"), 1u)
        << log.Read();
    EXPECT_EQ(GetImprovementTypeCount(), before + 1);
    EXPECT_TRUE(GetImprovementTypes().HasType("Well"));

    // Cut off mid-element: nothing of the file is read, not even the type
    // before the cut.
    const std::string cut = "<ImprovementTypes><ImprovementType InternalName=\"Ruin\"><Sight>2</Sight><Labor";
    EXPECT_EQ(GenericLoadXMLBuffer(cut.data(), cut.size(), "cut.xml", nullptr, nullptr, 0), E_FAIL);
    EXPECT_EQ(log.Count("ERROR: XML parse error in cut.xml"), 1u) << log.Read();
    EXPECT_FALSE(FindType("Ruin"));
    EXPECT_EQ(GetImprovementTypeCount(), before + 1);
}

TEST_F(ImprovementTypeTest, SecondElementOfANameFillsTheSameType)
{
    const int32_t before = GetImprovementTypeCount();
    SmartPtr<CImprovementType> farm = ReadType("farm", "<Sight>4</Sight><SupportedResourceType>Grain</SupportedResourceType>");
    ASSERT_TRUE(farm);
    EXPECT_EQ(GetImprovementTypeCount(), before);
    EXPECT_STREQ(farm->GetInternalName(), "Farm");
    EXPECT_EQ(farm->GetSight(), 4);
    EXPECT_EQ(farm->GetSupportedResourceTypeCount(), 2);
    EXPECT_EQ(farm->GetAllowedPerCity(), 3);
}

TEST_F(ImprovementTypeTest, ImageRoundTripKeepsFieldsAndTruncatedBlockIsDropped)
{
    SmartPtr<CImprovementType> mine = FindType("Mine");
    ASSERT_TRUE(mine);
    const std::vector<uint8_t> bytes = SaveToBytes(*mine, DEFINITION_STREAM_VERSION);
    CImprovementType copy;
    copy.AddRef();
    ASSERT_EQ(LoadFromBytes(copy, bytes), 1);
    EXPECT_EQ(SaveToBytes(copy, DEFINITION_STREAM_VERSION), bytes);
    EXPECT_STREQ(copy.GetInternalName(), "Mine");
    EXPECT_EQ(copy.GetSupportedResourceTypeCount(), 2);
    EXPECT_STREQ(copy.GetUpgradesToImprovementName(0), "DeepMine");

    // A cut block logs, keeps what was there and drops what it had read.
    auto stream = MakeReadableStream([](CSaveArchive& archive) { SaveImprovementTypes(&archive); });
    const uint8_t* whole = nullptr;
    size_t length = 0;
    CSaveArchive writer("test stream", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    SaveImprovementTypes(&writer);
    ASSERT_EQ(writer.GetBuffer(&whole, &length), 1);
    CSaveArchive cut("test stream", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(cut.OpenFromMemory(whole, length - 10, 0, 1), 1);
    const int32_t before = GetImprovementTypeCount();
    CTestLog log;
    EXPECT_EQ(LoadImprovementTypes(&cut), 0);
    EXPECT_EQ(log.Count("ERROR: ImprovementType: the improvement type block could not be read"), 1u) << log.Read();
    EXPECT_EQ(GetImprovementTypeCount(), before);

    // A whole block appends, and lookups find the earlier of two like names.
    EXPECT_EQ(LoadImprovementTypes(stream.get()), 1);
    EXPECT_EQ(GetImprovementTypeCount(), 2 * before);
    SmartPtr<CImprovementType> first = FindType("Mine");
    EXPECT_EQ(first.Get(), mine.Get());
}

namespace
{
// A 16 x 16 tile world with one player over the authored types.
class ImprovementTypeCityTest : public ImprovementTypeTest
{
protected:
    void SetUp() override
    {
        ImprovementTypeTest::SetUp();
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        ASSERT_NE(CreateWorldSectorMapper(100, 8, 2, 2), nullptr);
        RegisterImprovementFactories();
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
    }

    void TearDown() override
    {
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        ResetGameObjectFactories();
        if (m_Defs != nullptr) {
            m_Defs->Release();
        }
        ReleaseGlobalDefs();
        ImprovementTypeTest::TearDown();
    }

    CWorld* m_World = nullptr;
    COrvaneDefs* m_Defs = nullptr;
};
} // namespace

TEST_F(ImprovementTypeCityTest, CityIsFoundedOnTheLoadedOutpostOnlyWhileTheSeamIsInstalled)
{
    CCity* city = m_World->CreateCity(0, "Ashford", -1, 2, 2, nullptr, 0, 0, 0, -1, 1, 1);
    ASSERT_NE(city, nullptr);
    EXPECT_STREQ(city->GetHubTypeInternalName(), "Outpost");
    ICityImprovement* hub = city->GetCityHub();
    ASSERT_NE(hub, nullptr);
    CImprovement* hubImprovement = dynamic_cast<CImprovement*>(hub->GetGameObject());
    ASSERT_NE(hubImprovement, nullptr);
    EXPECT_TRUE(hubImprovement->IsCityHub());
    EXPECT_STREQ(hubImprovement->GetTypeDisplayName(), "Outpost");
    EXPECT_TRUE(GetWorldSectorMapper()->IsQuadrantMarked(2, 2, 0, 15));
    hubImprovement->Release();   // GetGameObject's reference
    city->Release();

    UninstallImprovementTypeSeam();
    CTestLog log;
    EXPECT_EQ(m_World->CreateCity(0, "Brine", -1, 12, 12, nullptr, 0, 0, 0, -1, 1, 1), nullptr);
    EXPECT_EQ(log.Count("WARNING: CWorld::CreateCity: no improvement type Outpost"), 1u) << log.Read();
}
