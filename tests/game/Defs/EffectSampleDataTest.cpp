// The sample effect sequences, read by the definition loader from the
// install's effect folder: every effect the data and the game start by name
// is there, and the samples that show one feature each hold it.

#include "engine/BeamBlueprint.h"
#include "engine/Core/FileFinder.h"
#include "engine/EffectKeyframeSet.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EmitterBlueprint.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
// The effects the game's code starts by a fixed name (the others come from
// the definitions' elements below).
const char* const CODE_EFFECT_NAMES[] = {
    "SelectionParticle",    // a selected object's sparkle
    "Generic_OnHit",        // a troop hit whose unit type names no hit effect
    "BtlFX_SwordSlash_1",   // a weapon hit whose attacker names none
    "DungeonCleared1",      // a dungeon cleared
    "BFX_EscapeTile2",      // a battle map's escape tiles
    "W_ClearWildland_K",    // a wildland conquered
    "ImprovementPlanted",   // an improvement planted
};

// Definition elements whose text is the name of an effect sequence the
// game starts. A cut scene's "Effect" names its model's shader file too
// (ending in .fxo): only the others are effects.
const char* const EFFECT_NAME_ELEMENTS[] = {
    "EffectName",         "OnHitParticleName",       "OnAttackParticleName", "DeathwardEffect",
    "SpellCastEffectName", "SpellCastBeamEffectName", "ChannelingEffect",     "EnvironmentChangeEffect",
    "MapParticle",        "Effect",
};

bool IsShaderFile(const std::string& text)
{
    return text.size() > 4 && text.compare(text.size() - 4, 4, ".fxo") == 0;
}

void CollectEffectNames(const pugi::xml_node& node, std::set<std::string>& names)
{
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        const std::string text = child.text().as_string();
        for (const char* element : EFFECT_NAME_ELEMENTS) {
            if (std::strcmp(child.name(), element) == 0 && !text.empty() && !IsShaderFile(text)) {
                names.insert(text);
            }
        }
        CollectEffectNames(child, names);
    }
}

// Every effect name of the definition files the game reads.
std::set<std::string> CollectDataEffectNames(const std::string& install)
{
    std::set<std::string> names;
    for (const auto& group : GetImageDefinitionFolders(install, "English")) {
        CFileFinder finder;
        for (const SDefinitionFolder& folder : group) {
            finder.FindFilesInDirectory(folder.path.c_str(), "*.xml", false, 0, folder.recurse);
        }
        for (const auto& entry : finder.GetRange(CFileFinder::CATEGORY_ALL)) {
            pugi::xml_document document;
            EXPECT_TRUE(document.load_file(entry.second.path.c_str())) << entry.second.path;
            CollectEffectNames(document, names);
        }
    }
    return names;
}

class EffectSampleDataTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ClearEffectSequencers();
    }

    void TearDown() override
    {
        ClearEffectSequencers();
        CDefinitionsTest::TearDown();
    }

    // The effect folder only, as the game's loader reads it.
    static void LoadSampleEffects()
    {
        CDefinitionFolderLoader loader;
        loader.AddGroup({{std::string(GetTestDataDir()) + "/Data/English/Effects/"}});
        EXPECT_EQ(loader.LoadAll(false), 0u);
        EXPECT_GE(loader.GetFilesRead(), 1u);
        FinishLoadingAllDefinitions();
    }

    static SmartPtr<CEffectSequencerBlueprint> Sequencer(const char* name)
    {
        SmartPtr<CEffectSequencerBlueprint> sequencer;
        sequencer.Attach(FindEffectSequencer(name));
        return sequencer;
    }
};
} // namespace

TEST_F(EffectSampleDataTest, EveryEffectTheGameStartsIsDefined)
{
    CTestLog log;
    LoadSampleEffects();
    EXPECT_EQ(log.Read().find("ERROR: "), std::string::npos) << log.Read();
    EXPECT_EQ(log.Read().find("WARNING: "), std::string::npos) << log.Read();

    std::set<std::string> names = CollectDataEffectNames(GetTestDataDir());
    // The scan finds what the spells, the tile designs and the cut scenes
    // name, not the shader files beside them.
    for (const char* known : {"Fx_FireboltImpact", "Fx_IncenseSmoke", "CampfireSmoke", "Spark_Small"}) {
        EXPECT_EQ(names.count(known), 1u) << known;
    }
    EXPECT_EQ(names.count("Gfx/fx/fxo/AnimationNode.fxo"), 0u);
    names.insert(std::begin(CODE_EFFECT_NAMES), std::end(CODE_EFFECT_NAMES));
    for (const std::string& name : names) {
        SmartPtr<CEffectSequencerBlueprint> sequencer = Sequencer(name.c_str());
        ASSERT_TRUE(sequencer) << name << " is started by the game but not defined";
        // Every frame fires a blueprint of its own sequence.
        for (size_t frame = 0; frame < sequencer->GetFrameCount(); ++frame) {
            std::string effect;
            sequencer->GetFrameEffectName(frame, effect);
            SmartPtr<CEffectBlueprint> blueprint;
            blueprint.Attach(sequencer->FindEffectBlueprint(effect.c_str()));
            EXPECT_TRUE(blueprint) << name << " fires " << effect << ", which it does not hold";
        }
        EXPECT_GT(sequencer->GetFrameCount(), 0u) << name;
    }
}

TEST_F(EffectSampleDataTest, FeatureSamplesHoldTheirFeature)
{
    LoadSampleEffects();

    // A single burst of ten (nine particles), still frames of a strip of four.
    SmartPtr<CEffectSequencerBlueprint> selection = Sequencer("SelectionParticle");
    ASSERT_TRUE(selection);
    ASSERT_EQ(selection->GetEmitterCount(), 1u);
    const CEmitterBlueprint* burst = selection->GetEmitter(0);
    EXPECT_EQ(burst->GetEmitterLifetime(), 0.0f);
    EXPECT_EQ(burst->GetIndefinite(), 0);
    EXPECT_FLOAT_EQ(burst->GetKeyframeSet(EMITTER_SET_SPAWN_RATE).GetValue(0.0f, false, false), 10.0f);
    EXPECT_EQ(burst->GetTexturesInStrip(), 4);
    EXPECT_FALSE(burst->GetColorInterpTextureName().empty());

    // Looping over an indefinite, lit emitter in the middle of the order,
    // also over the strategic map.
    SmartPtr<CEffectSequencerBlueprint> beacon = Sequencer("Fx_BeaconGlow");
    ASSERT_TRUE(beacon);
    EXPECT_EQ(beacon->GetRepeatIndefinitely(), 1);
    ASSERT_EQ(beacon->GetEmitterCount(), 1u);
    const CEmitterBlueprint* flame = beacon->GetEmitter(0);
    EXPECT_EQ(flame->GetIndefinite(), 1);
    EXPECT_TRUE(flame->HasPointLight());
    EXPECT_EQ(flame->GetRenderOrder(), 2);
    EXPECT_EQ(flame->GetVisibility(), 1);

    // A beam of 3 to 5 segments that branches.
    SmartPtr<CEffectSequencerBlueprint> arc = Sequencer("Fx_ArcBolt");
    ASSERT_TRUE(arc);
    ASSERT_EQ(arc->GetBeamCount(), 1u);
    const CBeamBlueprint* bolt = arc->GetBeam(0);
    EXPECT_EQ(bolt->GetMinDivisions(), 2);
    EXPECT_EQ(bolt->GetMaxDivisions(), 4);
    EXPECT_FLOAT_EQ(bolt->GetBranchProbability(), 0.3f);

    // Frames at 0 and 1 s whose emitters last 3 and 1.5 s: 3 s in all.
    SmartPtr<CEffectSequencerBlueprint> twoStage = Sequencer("Fx_TwoStageBurst");
    ASSERT_TRUE(twoStage);
    ASSERT_EQ(twoStage->GetFrameCount(), 2u);
    EXPECT_FLOAT_EQ(twoStage->GetFrameTime(1), 1.0f);
    EXPECT_FLOAT_EQ(twoStage->GetEmitter(0)->GetTotalDuration(), 3.0f);
    EXPECT_FLOAT_EQ(twoStage->GetEmitter(1)->GetTotalDuration(), 1.5f);
    EXPECT_FLOAT_EQ(twoStage->GetDuration(), 3.0f);

    SmartPtr<CEffectSequencerBlueprint> local = Sequencer("Fx_LocalSparks");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->GetEmitter(0)->GetLocalParticles(), 1);
    EXPECT_EQ(local->GetEmitter(0)->GetDepthBias(), 1);

    SmartPtr<CEffectSequencerBlueprint> plain = Sequencer("Fx_PlainDust");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->GetEmitter(0)->GetColorInterpTextureName().empty());
}

// The particle editor's template and example effects: every set of every
// blueprint keyframed, as the editor saves them, and their colour and shape
// files among the install's (the names use the editor's "\" separators).
TEST_F(EffectSampleDataTest, EditorEffectsHoldEverySetAndNameInstalledPictures)
{
    CTestLog log;
    LoadSampleEffects();
    EXPECT_EQ(log.Read().find("WARNING: "), std::string::npos) << log.Read();
    struct SEditorEffect
    {
        const char* name;
        size_t emitters;
        size_t beams;
        std::vector<float> frameTimes;
    };
    const SEditorEffect effects[] = {
        {"GoodieHut_Blue", 1, 1, {0.0f, 0.0f}},
        {"Fx_GreenWisps", 2, 0, {0.0f, 0.5f}},
    };
    const auto installed = [](std::string file) {
        std::replace(file.begin(), file.end(), '\\', '/');
        return std::filesystem::is_regular_file(std::string(GetTestDataDir()) + "/" + file);
    };
    for (const SEditorEffect& effect : effects) {
        SCOPED_TRACE(effect.name);
        SmartPtr<CEffectSequencerBlueprint> sequencer = Sequencer(effect.name);
        ASSERT_TRUE(sequencer);
        EXPECT_EQ(sequencer->GetDisplayName(), effect.name);
        ASSERT_EQ(sequencer->GetEmitterCount(), effect.emitters);
        ASSERT_EQ(sequencer->GetBeamCount(), effect.beams);
        ASSERT_EQ(sequencer->GetFrameCount(), effect.frameTimes.size());
        for (size_t frame = 0; frame < effect.frameTimes.size(); ++frame) {
            EXPECT_FLOAT_EQ(sequencer->GetFrameTime(frame), effect.frameTimes[frame]);
        }
        for (size_t i = 0; i < sequencer->GetEmitterCount(); ++i) {
            const CEmitterBlueprint* emitter = sequencer->GetEmitter(i);
            EXPECT_EQ(emitter->GetKind(), 0);
            for (int32_t set = 0; set < EMITTER_SET_COUNT; ++set) {
                EXPECT_GE(emitter->GetKeyframeSet(EEmitterKeyframeSet(set)).GetCount(), 1u) << set;
            }
            EXPECT_TRUE(installed(emitter->GetTextureName())) << emitter->GetTextureName();
            EXPECT_TRUE(installed(emitter->GetColorInterpTextureName())) << emitter->GetColorInterpTextureName();
        }
        for (size_t i = 0; i < sequencer->GetBeamCount(); ++i) {
            const CBeamBlueprint* beam = sequencer->GetBeam(i);
            EXPECT_EQ(beam->GetKind(), 1);
            for (int32_t set = 0; set < BEAM_SET_COUNT; ++set) {
                EXPECT_GE(beam->GetKeyframeSet(EBeamKeyframeSet(set)).GetCount(), 1u) << set;
            }
            EXPECT_TRUE(installed(beam->GetTextureName())) << beam->GetTextureName();
            EXPECT_TRUE(installed(beam->GetColorInterpTextureName())) << beam->GetColorInterpTextureName();
        }
    }
    // The template's beam runs straight up from the hut.
    SmartPtr<CEffectSequencerBlueprint> hut = Sequencer("GoodieHut_Blue");
    ASSERT_TRUE(hut);
    EXPECT_GT(hut->GetBeam(0)->GetKeyframeSet(BEAM_SET_TARGET_OFFSET_Y).GetValue(0.0f, false, false), 100.0f);
    EXPECT_EQ(hut->GetBeam(0)->GetKeyframeSet(BEAM_SET_TARGET_OFFSET_X).GetValue(0.0f, false, false), 0.0f);
}
