// The effect sequencers and their blueprints as the game loads them: made by
// the definition factory from XML, carried by the all-definitions stream as
// the registry's block, and unloaded with every other definition.

#include "engine/BeamBlueprint.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EmitterBlueprint.h"
#include "game/Defs/DefinitionFolderLoader.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using EffectDefinitions = CDefinitionsTest;

// Each sequencer covers a different case. Fx_Beacon repeats indefinitely and holds one lit,
// indefinite emitter. Fx_Strike holds one beam at 0 s and one emitter at 0.5 s, so both blueprint
// classes pass through the factory. Flat's TexturesInStrip of 0 is wanted: the first test expects
// the one warning it causes.
const char* const EFFECT_DEFINITIONS_XML =
    "<?xml version='1.0' encoding='ISO-8859-1'?>"
    "<EffectBlueprints>"
    "<DataChecksum NoParse='1'><Ignore>DisplayName</Ignore><Translate>DisplayName</Translate></DataChecksum>"
    "<EffectSequencer InternalName='Fx_Beacon'><RepeatIndefinitely>1</RepeatIndefinitely>"
    "  <EmitterBlueprint InternalName='Glow'><IsIndefinite>1</IsIndefinite><SpawnRate>0,10,0</SpawnRate>"
    "    <PointLightDiffuse>255,128,0</PointLightDiffuse><PointLightRange>4</PointLightRange></EmitterBlueprint>"
    "  <SequenceFrame>Glow,0</SequenceFrame></EffectSequencer>"
    "<EffectSequencer InternalName='Fx_Strike'>"
    "  <BeamBlueprint InternalName='Bolt'><MaxDivisions>4</MaxDivisions><MinDivisions>2</MinDivisions>"
    "    </BeamBlueprint>"
    "  <EmitterBlueprint InternalName='Flat'><TexturesInStrip>0</TexturesInStrip></EmitterBlueprint>"
    "  <SequenceFrame>Bolt,0</SequenceFrame><SequenceFrame>Flat,0.5</SequenceFrame></EffectSequencer>"
    "</EffectBlueprints>";

// Every registered sequencer's own file, in key order, as one text.
std::string WriteEffectFiles(const CScratchFolder& folder, const std::string& prefix)
{
    // Each pointer collected here carries a reference of its own, which the loop gives back once
    // the file is written.
    std::vector<CEffectSequencerBlueprint*> sequencers;
    CollectEffectSequencers(sequencers);
    std::string all;
    for (CEffectSequencerBlueprint* sequencer : sequencers) {
        // The prefix keeps the files of two passes apart in one scratch folder. It is not part of
        // the returned text, so an "xml_" pass and an "image_" pass can still compare equal.
        const std::string path = folder.File(prefix + sequencer->GetName() + ".xml");
        EXPECT_EQ(sequencer->WriteXML(path.c_str(), 1), S_OK);
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        all += text.str();
        sequencer->Release();
    }
    return all;
}

// The definitions through the all-definitions stream and back.
void ReloadThroughTheStream()
{
    // The image has to be taken while the definitions are still registered, because the next step
    // unloads them.
    std::unique_ptr<CSaveArchive> reader =
        MakeReadableStream([](CSaveArchive& archive) { EXPECT_EQ(SaveAllDefinitions(&archive), 1); });
    UnloadAllDefinitions();
    // An empty registry here proves that whatever the caller finds afterwards came out of the
    // stream and was not left over.
    EXPECT_EQ(GetEffectSequencerCount(), 0u);
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 1), 1);
}
} // namespace

TEST_F(EffectDefinitions, TheFactoryMakesSequencersAndTheirBlueprints)
{
    // These tags have classes of their own, so the generic definition must not claim them.
    for (const char* tag : {"EffectSequencer", "EmitterBlueprint", "BeamBlueprint"}) {
        EXPECT_FALSE(IsGenericDataDefTag(tag)) << tag;
    }
    CTestLog log;
    ReadXml(EFFECT_DEFINITIONS_XML, "effects.xml");
    EXPECT_EQ(CountOf("EffectSequencer"), 2u);
    CEffectSequencerBlueprint* strike = FindEffectSequencer("Fx_Strike");
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->GetTypeID(), 50);
    ASSERT_EQ(strike->GetBeamCount(), 1u);
    ASSERT_EQ(strike->GetEmitterCount(), 1u);
    EXPECT_EQ(strike->GetBeam(0)->GetTypeID(), 49);
    EXPECT_STREQ(strike->GetBeam(0)->GetInternalName(), "Bolt");
    EXPECT_EQ(strike->GetBeam(0)->GetMinDivisions(), 2);
    EXPECT_EQ(strike->GetEmitter(0)->GetTypeID(), 48);
    EXPECT_STREQ(strike->GetEmitter(0)->GetSourceFile(), "effects.xml");
    // A sequence lasts until its latest frame ends, counting start plus length. Flat starts at 0.5
    // and adds nothing, and Bolt, started at 0, does not outlast it, which gives 0.5.
    EXPECT_FLOAT_EQ(strike->GetDuration(), 0.5f);
    // The XML gives no such tag; the sequencer has it without being told.
    EXPECT_TRUE(strike->HasTag("EffectTypeBeam"));
    strike->Release();
    // The strip of no frames became one, named with its file.
    EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
    EXPECT_NE(log.Read().find("'Flat' in 'effects.xml': TexturesInStrip 0"), std::string::npos) << log.Read();

    // Read again, a sequencer is refilled in place, not doubled.
    CEffectSequencerBlueprint* beacon = FindEffectSequencer("Fx_Beacon");
    // The pointer found before the second read is kept and asked again afterwards. One emitter and
    // one frame show that the old contents were replaced, since appending would give two of each.
    ReadXml(EFFECT_DEFINITIONS_XML, "effects.xml");
    EXPECT_EQ(CountOf("EffectSequencer"), 2u);
    EXPECT_EQ(beacon->GetEmitterCount(), 1u);
    EXPECT_EQ(beacon->GetFrameCount(), 1u);
    beacon->Release();
}

TEST_F(EffectDefinitions, XmlThroughTheDefinitionStreamWritesTheSameXml)
{
    CScratchFolder folder;
    ReadXml(EFFECT_DEFINITIONS_XML, "effects.xml");
    const std::string written = WriteEffectFiles(folder, "xml_");
    ReloadThroughTheStream();
    EXPECT_EQ(CountOf("EffectSequencer"), 2u);
    // Both passes write in key order, so the joined texts line up and one comparison covers both
    // sequencers.
    EXPECT_EQ(WriteEffectFiles(folder, "image_"), written);
    CEffectSequencerBlueprint* beacon = FindEffectSequencer("Fx_Beacon");
    ASSERT_NE(beacon, nullptr);
    // The text comparison sees just what WriteXML puts out, so the light is also read back from
    // the reloaded object itself.
    EXPECT_TRUE(beacon->GetEmitter(0)->HasPointLight());
    EXPECT_FLOAT_EQ(beacon->GetEmitter(0)->GetPointLightRange(), 4.0f);
    beacon->Release();
    // Unloading every definition empties the registry.
    UnloadAllDefinitions();
    EXPECT_EQ(GetEffectSequencerCount(), 0u);
}

TEST_F(EffectDefinitions, SampleEffectsSurviveTheDefinitionStream)
{
    const std::string folder = std::string(GetTestDataDir()) + "/Data/English/Effects/";
    std::error_code error;
    // The overload with an error code reports a missing folder as false instead of throwing, which
    // lets the test skip itself.
    if (!std::filesystem::is_directory(folder, error)) {
        GTEST_SKIP() << "the install image has no sample effects at " << folder;
    }
    CTestLog log;
    CDefinitionFolderLoader loader;
    loader.AddGroup({SDefinitionFolder{folder, false}});
    ASSERT_EQ(loader.LoadAll(false), 0u);
    // With nothing loaded, the comparisons below would hold between two empty sets and prove
    // nothing.
    ASSERT_GT(GetEffectSequencerCount(), 0u);
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
    // The counts must be taken before the reload, which empties the registry on its way.
    const SEffectClassCounts counts = CountEffectClasses();
    EXPECT_GT(counts.emitters, 0u);
    EXPECT_GT(counts.beams, 0u);

    CScratchFolder scratch;
    const std::string written = WriteEffectFiles(scratch, "xml_");
    ReloadThroughTheStream();
    const SEffectClassCounts reloaded = CountEffectClasses();
    EXPECT_EQ(reloaded.sequencers, counts.sequencers);
    EXPECT_EQ(reloaded.emitters, counts.emitters);
    EXPECT_EQ(reloaded.beams, counts.beams);
    EXPECT_EQ(WriteEffectFiles(scratch, "image_"), written);
}
