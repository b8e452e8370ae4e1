/*
 * Drives the registry of effect sequencers through lookup, replacement, cloning, clearing and the
 * two ways of storing it. The helpers form a loop: XML text fills the registry, SaveRegistryBytes
 * and WriteRegistryXml turn its contents into bytes and text, and LoadRegistryBytes fills it
 * again, so round trips compare whole outputs instead of single fields. Found, created, cloned and
 * collected sequencers come with a reference the test has to release, while the registry holds one
 * of its own. The reference counts expected below are therefore the registry's one plus those the
 * test still holds.
 */
#include "engine/EffectSequencerRegistry.h"

#include "engine/BeamBlueprint.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EmitterBlueprint.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/EffectRegistryFixture.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

namespace
{
class EffectSequencerRegistry : public CEffectRegistryTest
{
};

// The sequencer comes back unregistered and with a count of zero, so registering it makes the
// registry its sole owner. A test that wants to look at it after it has been replaced must add a
// reference first.
CEffectSequencerBlueprint* MakeRegistrySequencer(const char* name)
{
    CEffectSequencerBlueprint* sequencer = new CEffectSequencerBlueprint();
    sequencer->SetInternalName(name, 1);
    sequencer->SetName(name);
    return sequencer;
}

void ReadEffectXml(const std::string& text)
{
    // Scoped, so the effect factory is in place just for this parse.
    CScopedEffectFactory factory;
    // A failed ASSERT leaves this helper but not the calling test, and it needs a function
    // returning void, which is why the result isn't handed back.
    ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "effects.xml", nullptr, nullptr, 0), S_OK);
}

std::vector<uint8_t> SaveRegistryBytes()
{
    CSaveArchive archive("effects", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    EXPECT_EQ(SaveAllEffectSequencers(&archive), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    // Copied out while the archive still exists, so the result doesn't depend on the archive's
    // buffer.
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Adds to whatever is registered, so a test wanting a fresh start clears first. Zero means either
// that the archive refused the bytes or that the loader did.
int LoadRegistryBytes(const std::vector<uint8_t>& bytes)
{
    CSaveArchive archive("effects", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    if (archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1) == 0) {
        return 0;
    }
    return LoadAllEffectSequencers(&archive);
}

// Every registered sequencer's file, in key order, as one text.
std::string WriteRegistryXml(const CScratchFolder& folder, const char* prefix)
{
    std::vector<CEffectSequencerBlueprint*> sequencers;
    CollectEffectSequencers(sequencers);
    std::string all;
    for (CEffectSequencerBlueprint* sequencer : sequencers) {
        // The prefix keeps the files of several passes apart in one folder.
        const std::string path = folder.File(std::string(prefix) + sequencer->GetName() + ".xml");
        EXPECT_EQ(sequencer->WriteXML(path.c_str(), 1), S_OK);
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        all += text.str();
        // Collecting handed out a reference for each sequencer; it is given back once the file has
        // been read.
        sequencer->Release();
    }
    return all;
}

// Fx_Glow loops and has one emitter with a point light; Fx_Zap has one beam and one emitter, each
// named by a frame. Tests rely on these totals: two sequencers, two emitters, one beam.
const char* const EFFECT_FIXTURE_XML =
    "<?xml version='1.0' encoding='ISO-8859-1'?>"
    "<EffectBlueprints>"
    "<DataChecksum NoParse='1'><Ignore>DisplayName</Ignore><Translate>DisplayName</Translate></DataChecksum>"
    "<EffectSequencer InternalName='Fx_Glow'>"
    "  <DisplayName>Glow</DisplayName><RepeatIndefinitely>1</RepeatIndefinitely>"
    "  <EmitterBlueprint InternalName='Halo'>"
    "    <TextureName>gfx/halo.png</TextureName><TexturesInStrip>4</TexturesInStrip>"
    "    <AnimatedStrip>true</AnimatedStrip><RenderOrder>Mid2</RenderOrder><Visibility>MapOverlay</Visibility>"
    "    <IsIndefinite>1</IsIndefinite><SpawnRate>0,10,0</SpawnRate><SpawnRate>1,12,2</SpawnRate>"
    "    <ParticleLifetime>0,1.5,0.25</ParticleLifetime><PointLightDiffuse>255,128,0</PointLightDiffuse>"
    "  </EmitterBlueprint>"
    "  <SequenceFrame>Halo,0</SequenceFrame>"
    "</EffectSequencer>"
    "<EffectSequencer InternalName='Fx_Zap'>"
    "  <BeamBlueprint InternalName='Arc'><MaxDivisions>4</MaxDivisions><MinDivisions>2</MinDivisions>"
    "    <BranchProbability>0.3</BranchProbability><TargetOffsetX>0,5,0</TargetOffsetX></BeamBlueprint>"
    "  <EmitterBlueprint InternalName='Sparks'><EmitterLifetime>0.5</EmitterLifetime></EmitterBlueprint>"
    "  <SequenceFrame>Arc,0</SequenceFrame><SequenceFrame>Sparks,0.25</SequenceFrame>"
    "</EffectSequencer>"
    "</EffectBlueprints>";
} // namespace

TEST_F(EffectSequencerRegistry, FindsByNameAndHandsOutAReference)
{
    CEffectSequencerBlueprint* made = GetOrCreateEffectSequencer("Fx_Spark");
    ASSERT_NE(made, nullptr);
    // One reference is the registry's, the other the caller's.
    EXPECT_EQ(made->GetRefCount(), 2);
    EXPECT_EQ(GetOrCreateEffectSequencer(""), nullptr);
    // Lookup ignores case, and the find adds a third reference.
    CEffectSequencerBlueprint* found = FindEffectSequencer("FX_SPARK");
    EXPECT_EQ(found, made);
    EXPECT_EQ(made->GetRefCount(), 3);
    found->Release();
    EXPECT_TRUE(EffectSequencerExists("fx_spark"));
    EXPECT_EQ(FindEffectSequencer(nullptr), nullptr);
    EXPECT_EQ(FindEffectSequencer("Fx_Other"), nullptr);
    // Obtained again, the same object is cleared and handed back.
    made->SetField("SequenceFrame", "Spark,0");
    CEffectSequencerBlueprint* again = GetOrCreateEffectSequencer("Fx_Spark");
    EXPECT_EQ(again, made);
    EXPECT_EQ(made->GetFrameCount(), 0u);
    again->Release();
    made->Release();
    // The test has released all it held, yet the sequencer stays registered through the registry's
    // own reference.
    EXPECT_EQ(GetEffectSequencerCount(), 1u);
    EXPECT_EQ(UnregisterEffectSequencer("fx_spark"), 1);
    EXPECT_EQ(UnregisterEffectSequencer("fx_spark"), 0);
}

TEST_F(EffectSequencerRegistry, NamesSharingAHashNeverAnswerForEachOther)
{
    // The test means something only while these two names collide. Should the hash function
    // change, it stops here and a new pair is needed.
    ASSERT_EQ(HashName("FxZHYJDY"), HashName("FxOHYJRF"));
    CEffectSequencerBlueprint* first = GetOrCreateEffectSequencer("FxZHYJDY");
    CEffectSequencerBlueprint* second = GetOrCreateEffectSequencer("FxOHYJRF");
    EXPECT_NE(first, second);
    EXPECT_EQ(GetEffectSequencerCount(), 2u);
    CEffectSequencerBlueprint* found = FindEffectSequencer("FxOHYJRF");
    EXPECT_EQ(found, second);
    found->Release();
    // Removal has to compare names as well as hashes, or it could take out the other sequencer.
    EXPECT_EQ(UnregisterEffectSequencer("FxZHYJDY"), 1);
    EXPECT_TRUE(EffectSequencerExists("FxOHYJRF"));
    EXPECT_FALSE(EffectSequencerExists("FxZHYJDY"));
    first->Release();
    second->Release();

    // Children are looked up the same way.
    CEffectSequencerBlueprint* holder = GetOrCreateEffectSequencer("Fx_Holder");
    CDataDefObject* child = holder->CreateChild("EmitterBlueprint", "FxZHYJDY");
    holder->AddChild(child);
    child->Release();
    // The only child shares the hash of the name asked for, so a lookup by hash alone would
    // wrongly return it.
    EXPECT_EQ(holder->FindEffectBlueprint("FxOHYJRF"), nullptr);
    holder->Release();
}

TEST_F(EffectSequencerRegistry, RegisteringAgainReleasesTheFirstAndClearingSparesHeldOnes)
{
    CEffectSequencerBlueprint* first = MakeRegistrySequencer("Fx_Twice");
    first->AddRef();
    RegisterEffectSequencer(first);
    EXPECT_EQ(first->GetRefCount(), 2);
    // Differs from the first name in case alone, so it lands on the same key.
    CEffectSequencerBlueprint* second = MakeRegistrySequencer("fx_twice");
    RegisterEffectSequencer(second);
    RegisterEffectSequencer(nullptr);
    // Replacement dropped the registry's reference, leaving the one added by the test; the null
    // registered in between changed nothing.
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(GetEffectSequencerCount(), 1u);
    CEffectSequencerBlueprint* found = FindEffectSequencer("Fx_Twice");
    EXPECT_EQ(found, second);
    // Registered once more, the same sequencer is not freed on the way.
    RegisterEffectSequencer(second);
    // Still the registry's and the one from the find: registering the same object again neither
    // leaks nor loses a reference.
    EXPECT_EQ(second->GetRefCount(), 2);

    // Clearing drops the registry's references only: the test's survive.
    ClearEffectSequencers();
    EXPECT_EQ(GetEffectSequencerCount(), 0u);
    EXPECT_EQ(found->GetRefCount(), 1);
    EXPECT_EQ(found->GetName(), "fx_twice");
    found->Release();
    first->Release();
}

TEST_F(EffectSequencerRegistry, CloneCopiesUnderANewNameButNeverOntoAnExistingOne)
{
    ReadEffectXml(EFFECT_FIXTURE_XML);
    ASSERT_EQ(GetEffectSequencerCount(), 2u);
    EXPECT_EQ(CloneEffectSequencer("Fx_Glow", "Fx_Zap", 0), nullptr);
    EXPECT_EQ(CloneEffectSequencer("Fx_Missing", "Fx_New", 0), nullptr);
    EXPECT_EQ(GetEffectSequencerCount(), 2u);
    CEffectSequencerBlueprint* zap = FindEffectSequencer("Fx_Zap");
    // The refused clone onto Fx_Zap left it alone: Fx_Glow has no beam, so a copy over it would
    // show zero here.
    EXPECT_EQ(zap->GetBeamCount(), 1u);
    zap->Release();

    CEffectSequencerBlueprint* clone = CloneEffectSequencer("Fx_Zap", "Fx_Zap2", 1);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetRefCount(), 2);
    EXPECT_EQ(clone->GetName(), "Fx_Zap2");
    EXPECT_STREQ(clone->GetInternalName(), "Fx_Zap2");
    EXPECT_EQ(clone->GetDisplayName(), "Fx_Zap2");
    // The clone's children are renamed by kind and number, and its frames follow: Arc becomes
    // Beam1, Sparks becomes Emitter1, and the second frame, written as Sparks,0.25, now names
    // Emitter1.
    EXPECT_STREQ(clone->GetBeam(0)->GetInternalName(), "Beam1");
    EXPECT_STREQ(clone->GetEmitter(0)->GetInternalName(), "Emitter1");
    EXPECT_EQ(clone->GetFrames()[1].effectName, "Emitter1");
    clone->Release();
    std::list<std::string> names;
    ListEffectSequencerNamesSorted(names);
    EXPECT_EQ(names, (std::list<std::string>{"Fx_Glow", "Fx_Zap", "Fx_Zap2"}));
    const SEffectClassCounts counts = CountEffectClasses();
    EXPECT_EQ(counts.sequencers, 3u);
    // The fixture's two emitters and the clone's one; the beams likewise are one plus one.
    EXPECT_EQ(counts.emitters, 3u);
    EXPECT_EQ(counts.beams, 2u);
}

TEST_F(EffectSequencerRegistry, XmlThroughTheStreamWritesTheSameXml)
{
    CScratchFolder folder;
    ReadEffectXml(EFFECT_FIXTURE_XML);
    CEffectSequencerBlueprint* glow = FindEffectSequencer("Fx_Glow");
    ASSERT_NE(glow, nullptr);
    ASSERT_EQ(glow->GetEmitterCount(), 1u);
    EXPECT_EQ(glow->GetEmitter(0)->GetRenderOrder(), 2);
    EXPECT_TRUE(glow->GetEmitter(0)->HasPointLight());
    EXPECT_TRUE(glow->HasTag("LoopingEffect"));
    glow->Release();
    // The reference is the first written text, not the fixture, so differences in layout or
    // omitted fields don't count against the round trip.
    const std::string written = WriteRegistryXml(folder, "first_");
    const std::vector<uint8_t> bytes = SaveRegistryBytes();

    ClearEffectSequencers();
    ASSERT_EQ(LoadRegistryBytes(bytes), 1);
    EXPECT_EQ(GetEffectSequencerCount(), 2u);
    EXPECT_EQ(WriteRegistryXml(folder, "second_"), written);
    EXPECT_EQ(SaveRegistryBytes(), bytes);
    CEffectSequencerBlueprint* reloaded = FindEffectSequencer("Fx_Glow");
    ASSERT_NE(reloaded, nullptr);
    // The point light is not in a sequencer's file, but the stream keeps it.
    EXPECT_TRUE(reloaded->GetEmitter(0)->HasPointLight());
    reloaded->Release();

    // And the written files read back to the same registry.
    ClearEffectSequencers();
    // The text is two documents joined, each with its own declaration. Searching from position 1
    // skips the declaration at 0 and finds where the second begins, so each is parsed on its own.
    ReadEffectXml(written.substr(0, written.find("<?xml", 1)));
    ReadEffectXml(written.substr(written.find("<?xml", 1)));
    EXPECT_EQ(WriteRegistryXml(folder, "third_"), written);
}

TEST_F(EffectSequencerRegistry, LoadingABlockReplacesSameNamesAndABrokenOneRegistersNothing)
{
    ReadEffectXml(EFFECT_FIXTURE_XML);
    const std::vector<uint8_t> bytes = SaveRegistryBytes();
    CEffectSequencerBlueprint* held = FindEffectSequencer("Fx_Glow");
    // Loaded over the same names: each replaces its namesake, released.
    ASSERT_EQ(LoadRegistryBytes(bytes), 1);
    EXPECT_EQ(GetEffectSequencerCount(), 2u);
    // It was two, the registry's and the test's; the loaded namesake took the registry's place.
    EXPECT_EQ(held->GetRefCount(), 1);
    held->Release();

    ClearEffectSequencers();
    struct SCase { const char* what; std::vector<uint8_t> bytes; };
    std::vector<uint8_t> hugeCount = bytes;
    // The header takes 8 bytes and the count is stored low byte first, so index 11 is its top
    // byte. The count of 2 becomes 0x7F000002 here, and with 0xFF below it turns negative.
    hugeCount[8 + 3] = 0x7F;   // the count right after the header
    // The count and the start of the block stay intact, so the failure comes late, and sequencers
    // already read must not be registered either.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 10);
    std::vector<uint8_t> negative = bytes;
    negative[8 + 3] = 0xFF;
    // An emitter's first keyframe group follows its technique and four
    // words: textures in strip, fps, visibility, render order.
    std::vector<uint8_t> fourSets = bytes;
    const std::string technique = "ParticleDefault";
    const auto at = std::search(fourSets.begin(), fourSets.end(), technique.begin(), technique.end());
    ASSERT_NE(at, fourSets.end());
    // The 15 characters of the technique and four words of 4 bytes put the group 31 bytes after
    // the start of the name.
    const size_t groupAt = size_t(at - fourSets.begin()) + technique.size() + 16;
    // Guards the offset: if the stream's layout changes, the test stops here instead of damaging
    // some other byte.
    ASSERT_EQ(fourSets[groupAt], 3);
    fourSets[groupAt] = 4;
    const SCase cases[] = {{"huge count", hugeCount},
                           {"cut short", cut},
                           {"negative count", negative},
                           {"group of four sets", fourSets}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the error found below belongs to that case.
        CTestLog log;
        EXPECT_EQ(LoadRegistryBytes(c.bytes), 0);
        EXPECT_EQ(GetEffectSequencerCount(), 0u);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    }
    EXPECT_EQ(LoadAllEffectSequencers(nullptr), 0);
}

TEST_F(EffectSequencerRegistry, ReplacingSetsTheRegisteredAsideUntilCommitOrRollback)
{
    ReadEffectXml(EFFECT_FIXTURE_XML);
    BeginReplaceEffectSequencers();
    EXPECT_EQ(GetEffectSequencerCount(), 0u);
    // The reference handed out is released at once; the registry's own keeps the sequencer.
    GetOrCreateEffectSequencer("Fx_New")->Release();
    // Rolling back discards what was registered since the begin and restores what was set aside;
    // committing, further down, does the reverse.
    RollbackReplaceEffectSequencers();
    EXPECT_TRUE(EffectSequencerExists("Fx_Glow"));
    EXPECT_FALSE(EffectSequencerExists("Fx_New"));

    BeginReplaceEffectSequencers();
    GetOrCreateEffectSequencer("Fx_New")->Release();
    CommitReplaceEffectSequencers();
    std::vector<std::string> names;
    ListEffectSequencerNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Fx_New"}));
}
