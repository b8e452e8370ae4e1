/*
 * Holds the sample XML files of the data folder against the classes that read them, so that a
 * misspelt field, a missing record or a dangling name in the data fails a test. The first two
 * tests walk the parsed XML themselves and hand each field to SetField, which shows the offending
 * tag in the failure. The later ones load whole files through the registry with ReadXml, call
 * FinishLoadingAllDefinitions once, and then ask the lookups the game uses. A file that cannot be
 * read arrives as empty text, which fails the parse or the lookups that follow.
 */
#include "game/Defs/City/CityCitizenType.h"
#include "game/Defs/City/CityResourceEffectDef.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeArtDef.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/InfoCardBackground.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/RiverData.h"
#include "game/Defs/RoadLevelDef.h"
#include "game/Defs/SoundPack.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/WorldZarididorurBackground.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Defs/DefsTestFactory.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>
#include <string>

// Compares file and class in both directions on a throwaway record, then loads the same text as
// the global record and checks the derived lookups.
TEST(DefsSampleData, OrvaneDefsFileSetsEveryConstantWithKnownTags)
{
    const std::string text = ReadDataFile("OrvaneDefs.xml");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    const pugi::xml_node root = document.child("OrvaneDefs");
    ASSERT_TRUE(root);

    std::set<std::string> seen;
    SmartPtr<COrvaneDefs> probe(new COrvaneDefs());
    for (const pugi::xml_node& element : root.children()) {
        // An element holding child elements has an element as its first child, whose value is
        // empty, so it is skipped. An empty element is skipped as well and so never reaches the
        // seen set; if it is a known tag, the loop below reports it as missing.
        if (element.type() != pugi::node_element || !element.first_child().value()[0]) {
            continue;   // child definitions
        }
        EXPECT_EQ(probe->SetField(element.name(), element.child_value()), 1) << element.name();
        seen.insert(element.name());
    }
    // The reverse direction: a constant the class knows but the file leaves out would keep its
    // default without notice. The set folds duplicates, so a tag given twice still counts as 1.
    for (size_t index = 0; index < COrvaneDefs::GetTagCount(); ++index) {
        EXPECT_EQ(seen.count(COrvaneDefs::GetTagName(index)), 1u) << COrvaneDefs::GetTagName(index);
    }

    // Declared before the load because ReadDefsXml leaves the global record in place, and a
    // failing ASSERT returns from the test early.
    CGlobalDefsScope scope;
    ASSERT_EQ(ReadDefsXml(text), S_OK);
    COrvaneDefs* defs = GetGlobalDefs();
    ASSERT_NE(defs, nullptr);
    // The end-of-load step is called by hand here, since this test does not go through
    // FinishLoadingAllDefinitions.
    ASSERT_EQ(defs->OnEndLoadData(), 1);
    // Three densities of each kind for the world set-up's spinners.
    for (int32_t type = 0; type < PLACEMENT_OBJECT_TYPE_COUNT; ++type) {
        EXPECT_EQ(defs->GetRandomPlacementDefCount(type), 3u) << type;
    }
    ASSERT_EQ(defs->GetEncumbranceEffects().size(), 3u);
    SmartPtr<CEncumbranceEffectDef> band;
    // The getter hands over a reference, which Attach takes without adding another. A load of 80
    // percent has to fall into the burdened band, so moving the band limits in the file can break
    // this check.
    band.Attach(defs->GetEncumbranceEffectForPercentage(80));
    ASSERT_TRUE(band);
    EXPECT_STREQ(band->GetInternalName(), "Encumbrance_Burdened");
    EXPECT_EQ(defs->GetMiniMapTerrainAppearanceCount(), 11u);
    EXPECT_EQ(defs->GetRarityDisplays().size(), 5u);
    EXPECT_EQ(defs->GetThreatLevels().size(), 5u);
    EXPECT_EQ(defs->GetRandomEventFrequency("Event_Plague"), 400);
}

// Feeds the fields straight to SetField without a factory, so a field name the class does not know
// is reported by name.
TEST(DefsSampleData, CreationParamsFileHoldsKnownFieldsAndKinds)
{
    const std::string text = ReadDataFile("GameObjectCreationParamsDefs.xml");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    const pugi::xml_node root = document.child("GameObjectCreationParamsDefs");
    ASSERT_TRUE(root);
    size_t count = 0;
    for (const pugi::xml_node& element : root.children(CGameObjectCreationParams::TAG)) {
        SmartPtr<CGameObjectCreationParams> params;
        // A fresh record for each element, so a field missing from one cannot be masked by the
        // value of the element before it.
        params.Attach(CreateGameObjectCreationParams());
        for (const pugi::xml_node& field : element.children()) {
            EXPECT_EQ(params->SetField(field.name(), field.child_value()), 1) << field.name();
        }
        // The object type is stored as a name; one that matches no kind resolves to
        // GAME_OBJECT_KIND_NONE.
        EXPECT_NE(GetGameObjectKindByName(params->GetObjectType()), GAME_OBJECT_KIND_NONE);
        ++count;
    }
    // Without matching elements the loop would check nothing and pass, so the count is pinned too.
    EXPECT_EQ(count, 3u);
}

// Adds nothing to CDefinitionsTest; it gives these tests the installed registry and the unloading
// afterwards under a suite name of their own.
class DefsSampleCityData : public CDefinitionsTest
{
};

TEST_F(DefsSampleCityData, CityAndWorldArtFilesAnswerTheirLookups)
{
    // All three files are read before the single finishing call, so that call sees the records of
    // each of them.
    ReadXml(ReadDataFile("UnitTypes.xml"), "UnitTypes.xml");
    ReadXml(ReadDataFile("City.xml"), "City.xml");
    ReadXml(ReadDataFile("WorldArt.xml"), "WorldArt.xml");
    FinishLoadingAllDefinitions();

    SmartPtr<CCityWallSet> fence;
    // Asked without a player, the lookup must still answer with a wall set.
    fence.Attach(GetPlayerCityWallSet(nullptr));
    ASSERT_NE(fence.Get(), nullptr);
    EXPECT_GT(fence->GetStraightCount(), 0u);

    std::set<int32_t> kinds;
    for (CDataDefObject* definition : ListOf(CCityCitizenType::TAG)) {
        // The listed definitions are borrowed and must not be released. The cast relies on the
        // list of this tag holding CCityCitizenType objects.
        kinds.insert(static_cast<CCityCitizenType*>(definition)->GetKind());
    }
    // Comparing sets lets several citizen types share a kind, but fails on a missing kind as well
    // as on an additional one.
    EXPECT_EQ(kinds, (std::set<int32_t>{CITIZEN_KIND_REBEL, CITIZEN_KIND_FARMER, CITIZEN_KIND_WORKER,
                                        CITIZEN_KIND_CRAFTSMAN}));
    EXPECT_EQ(GetCityResourceEffectDefCount(), 3);
    EXPECT_EQ(GetTaxRateDefCount(), 3);
    SmartPtr<CTaxRateDef> normal;
    normal.Attach(FindTaxRateDefByName("TaxRate_Normal"));
    EXPECT_NE(normal.Get(), nullptr);

    EXPECT_EQ(GetMaxRoadLevel(), 3u);
    SmartPtr<CRiverData> rivers;
    rivers.Attach(FindRiverData("RiverData"));
    ASSERT_NE(rivers.Get(), nullptr);
    EXPECT_NE(rivers->GetSourceTile(0), nullptr);
    SmartPtr<CSoundPack> sounds;
    sounds.Attach(FindSoundPackByName("Sounds_Infantry"));
    ASSERT_NE(sounds.Get(), nullptr);
    EXPECT_FALSE(sounds->GetAttackSound().empty());

    SmartPtr<CImprovementTypeArtDef> farm;
    farm.Attach(FindImprovementTypeArtDef("Art_Farm"));
    ASSERT_NE(farm.Get(), nullptr);
    // Compares the text of the two designs, not the pointers: the material has to change the
    // farm's look.
    EXPECT_STRNE(farm->GetTileDesign("Timber"), farm->GetTileDesign("Stone"));

    SmartPtr<CUnitType> sovereign;
    sovereign.Attach(FindUnitTypeByName("Sovereign_Human_Male"));
    ASSERT_NE(sovereign.Get(), nullptr);
    ASSERT_NE(sovereign->GetInfoCardBackground(), nullptr);
    EXPECT_STREQ(sovereign->GetInfoCardBackground()->GetInternalName(), "InfoCard_Plains");
    EXPECT_EQ(GetWorldZarididorurBackgroundCount(), 1);
}

// A building that raises limited units names a unit type the game has: a
// misspelt name would give its owner a cap on units that never come. The
// type is flagged limited, or its spawned units would never be marked as
// holding a place of the cap: their death would not free it, and a reloaded
// game (which counts the marked units again) would raise more of them than
// the game played through.
TEST_F(DefsSampleCityData, EveryLimitedUnitABuildingRaisesIsALimitedUnitType)
{
    // The unit types are needed beside the buildings, because the modifiers name their units and
    // are looked up by that name below.
    ReadXml(ReadDataFile("UnitTypes.xml"), "UnitTypes.xml");
    ReadXml(ReadDataFile("ImprovementTypes.xml"), "ImprovementTypes.xml");
    FinishLoadingAllDefinitions();
    uint32_t named = 0;
    for (int32_t i = 0; i < GetImprovementTypeCount(); ++i) {
        SmartPtr<CImprovementType> type;
        type.Attach(GetImprovementTypeByIndex(i));
        ASSERT_NE(type.Get(), nullptr);
        for (const COrvaneGameModifier* modifier : type->GetGameModifiers()) {
            if (modifier->Attribute != "LimitedUnitCap") {
                continue;
            }
            SmartPtr<CUnitType> unit;
            // StrVal carries the unit's internal name. The lookup result is owned by the smart
            // pointer, while the modifiers themselves are only borrowed from the building.
            unit.Attach(FindUnitTypeByName(modifier->StrVal.c_str()));
            ASSERT_NE(unit.Get(), nullptr) << type->GetInternalName() << " raises " << modifier->StrVal;
            EXPECT_EQ(unit->IsLimitedUnitType(), 1) << type->GetInternalName() << " raises " << modifier->StrVal;
            ++named;
        }
    }
    // Guards against passing without having checked anything, for instance after the attribute was
    // renamed in the data.
    EXPECT_GT(named, 0u);
}
