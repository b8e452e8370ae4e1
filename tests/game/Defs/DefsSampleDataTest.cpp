#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Defs/DefsTestFactory.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>
#include <string>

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
        if (element.type() != pugi::node_element || !element.first_child().value()[0]) {
            continue;   // child definitions
        }
        EXPECT_EQ(probe->SetField(element.name(), element.child_value()), 1) << element.name();
        seen.insert(element.name());
    }
    for (size_t index = 0; index < COrvaneDefs::GetTagCount(); ++index) {
        EXPECT_EQ(seen.count(COrvaneDefs::GetTagName(index)), 1u) << COrvaneDefs::GetTagName(index);
    }

    CGlobalDefsScope scope;
    ASSERT_EQ(ReadDefsXml(text), S_OK);
    COrvaneDefs* defs = GetGlobalDefs();
    ASSERT_NE(defs, nullptr);
    ASSERT_EQ(defs->OnEndLoadData(), 1);
    for (int32_t type = 0; type < PLACEMENT_OBJECT_TYPE_COUNT; ++type) {
        EXPECT_EQ(defs->GetRandomPlacementDefCount(type), 1u) << type;
    }
    ASSERT_EQ(defs->GetEncumbranceEffects().size(), 3u);
    SmartPtr<CEncumbranceEffectDef> band;
    band.Attach(defs->GetEncumbranceEffectForPercentage(80));
    ASSERT_TRUE(band);
    EXPECT_STREQ(band->GetInternalName(), "Encumbrance_Burdened");
    EXPECT_EQ(defs->GetMiniMapTerrainAppearanceCount(), 11u);
    EXPECT_EQ(defs->GetRarityDisplays().size(), 5u);
    EXPECT_EQ(defs->GetThreatLevels().size(), 5u);
    EXPECT_EQ(defs->GetRandomEventFrequency("Event_Plague"), 400);
}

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
        params.Attach(CreateGameObjectCreationParams());
        for (const pugi::xml_node& field : element.children()) {
            EXPECT_EQ(params->SetField(field.name(), field.child_value()), 1) << field.name();
        }
        EXPECT_NE(GetGameObjectKindByName(params->GetObjectType()), GAME_OBJECT_KIND_NONE);
        ++count;
    }
    EXPECT_EQ(count, 3u);
}
