#include "engine/BeamBlueprint.h"
#include "engine/EmitterBlueprint.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace
{
// The element text a blueprint writes for a tag, inside a sequencer file.
template <class T>
std::string WrittenBlueprintText(const T& blueprint, const char* tag)
{
    CXMLFileCreator writer("EffectBlueprints");
    pugi::xml_node element = writer.AddElement(pugi::xml_node(), T::TAG);
    blueprint.WriteElements(writer, element);
    return element.child(tag).text().as_string();
}

// The whole element as text, and the element read back through SetField as
// the definition loader hands it over.
template <class T>
std::string WrittenBlueprintXml(const T& blueprint)
{
    CXMLFileCreator writer("EffectBlueprints");
    blueprint.WriteElements(writer, writer.AddElement(pugi::xml_node(), T::TAG));
    std::string text;
    EXPECT_EQ(writer.WriteToText(text), S_OK);
    return text;
}

template <class T>
void ReadBlueprintXml(T& blueprint, const std::string& text)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    const pugi::xml_node element = document.document_element().child(T::TAG);
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        blueprint.SetField(attribute.name(), attribute.value());
    }
    for (const pugi::xml_node& child : element.children()) {
        blueprint.SetField(child.name(), child.text().as_string());
    }
}

// An emitter with a value in every kind of field.
void FillSampleEmitter(CEmitterBlueprint& emitter)
{
    const char* const fields[][2] = {
        {"InternalName", "Sparks"},      {"DisplayName", "Sparks & smoke"},
        {"TextureName", "gfx/strip.png"}, {"ColorInterpTextureName", "gfx/ramp.png"},
        {"TexturesInStrip", "4"},         {"AnimatedStrip", "true"},
        {"AnimatedStripFPS", "12"},       {"AnimatedStripStartRandom", "1"},
        {"LocalParticles", "t"},          {"RenderTechnique", "ParticleAdd"},
        {"RenderOrder", "Mid3"},          {"EmitterLifetime", "1.25"},
        {"Gravity", "1"},                 {"ApplyDrag", "2"},
        {"Visibility", "MapOverlay"},     {"IsIndefinite", "1"},
        {"EnableDepthBias", "1"},         {"SpawnRate", "0,10,0"},
        {"SpawnRate", "1,20,2"},          {"ParticleLifetime", "0,1.5,0.5"},
        {"EmitterPosY", "0,2,0"},         {"DirectionZ", "0.5,-1,0.25"},
        {"PointLightDiffuse", "255, 128, 0"}, {"PointLightRange", "3.5"},
    };
    for (const auto& field : fields) {
        emitter.SetField(field[0], field[1]);
    }
}

// The fields of a stream before the blueprint's own: the definition base
// and the blueprint base (indefinite, box valid, box minimum and maximum).
void WriteBlueprintStreamHead(CSaveArchive& archive, const char* tag, int32_t typeID, const char* name)
{
    for (const char* text : {name, tag, "", ""}) {
        archive.WriteString(text);
    }
    archive.WriteInt32(0);        // origin
    archive.WriteInt32(0);        // sequence number
    archive.WriteInt32(typeID);
    archive.WriteInt32(0);        // indefinite
    archive.WriteInt32(0);        // box valid
    for (int i = 0; i < 6; ++i) {
        archive.WriteFloat(0.0f);
    }
    if (archive.GetVersion() > 162) {
        archive.WriteString("Shown");
        archive.WriteInt32(1);    // depth bias
    }
}

// One keyframe set holding the single keyframe (0, value, 0).
void WriteKeyframeSetStream(CSaveArchive& archive, float value)
{
    archive.WriteInt32(0);
    for (float bound : {0.0f, value, 0.0f, 0.0f, value, 0.0f}) {
        archive.WriteFloat(bound);
    }
    archive.WriteInt32(1);
    for (float field : {0.0f, value, 0.0f}) {
        archive.WriteFloat(field);
    }
}

// An emitter as a stream of that version writes it, by the fields that
// version has: every later field is absent. Speed is 7, every other set 1.
std::vector<uint8_t> WriteOldEmitterStream(int32_t version, int32_t groupCount = 3)
{
    CSaveArchive archive("old emitter", version, TEST_ARCHIVE_BUILD, 1);
    WriteBlueprintStreamHead(archive, CEmitterBlueprint::TAG, CEmitterBlueprint::TYPE_ID, "Old");
    archive.WriteInt32(5);   // gravity
    archive.WriteInt32(6);   // apply drag
    if (version > 153) {
        archive.WriteInt32(1);   // point light present
    }
    if (version > 159) {
        archive.WriteInt32(1);   // animated strip
        archive.WriteInt32(1);   // start random
    }
    if (version > 161) {
        archive.WriteInt32(1);   // local particles
    }
    archive.WriteFloat(2.5f);    // lifetime
    if (version > 153) {
        for (float value : {1.0f, 0.5f, 0.25f, 1.0f, 9.0f}) {
            archive.WriteFloat(value);
        }
    }
    archive.WriteString("tex.png");
    archive.WriteString("ramp.png");
    archive.WriteString("ParticleDefault");
    archive.WriteInt32(4);       // textures in strip
    if (version > 159) {
        archive.WriteInt32(24);  // fps
    }
    archive.WriteInt32(1);       // visibility
    archive.WriteInt32(3);       // render order
    for (int group = 0; group < 4; ++group) {
        archive.WriteInt32(groupCount);
        for (int i = 0; i < groupCount; ++i) {
            WriteKeyframeSetStream(archive, 1.0f);
        }
    }
    WriteKeyframeSetStream(archive, 7.0f);   // speed
    for (int i = 0; i < 6; ++i) {
        WriteKeyframeSetStream(archive, 1.0f);
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

std::vector<uint8_t> WriteOldBeamStream(int32_t version)
{
    CSaveArchive archive("old beam", version, TEST_ARCHIVE_BUILD, 1);
    WriteBlueprintStreamHead(archive, CBeamBlueprint::TAG, CBeamBlueprint::TYPE_ID, "OldBeam");
    archive.WriteString("beam.png");
    archive.WriteString("");
    archive.WriteString("BeamDefault");
    for (float value : {1.5f, 0.3f, 0.1f, 0.2f}) {   // lifetime, branch probability, displacements
        archive.WriteFloat(value);
    }
    for (int32_t value : {1, 4, 2, 3}) {   // textures in strip, max and min divisions, branch segments
        archive.WriteInt32(value);
    }
    if (version > 159) {
        for (int32_t value : {30, 1, 1}) {   // fps, animated strip, start random
            archive.WriteInt32(value);
        }
    }
    if (version > 162) {
        archive.WriteInt32(1);   // local particles
    }
    archive.WriteInt32(2);   // visibility
    archive.WriteInt32(1);   // render order
    for (int group = 0; group < 2; ++group) {
        archive.WriteInt32(3);
        for (int i = 0; i < 3; ++i) {
            WriteKeyframeSetStream(archive, 1.0f);
        }
    }
    for (int i = 0; i < 9; ++i) {
        WriteKeyframeSetStream(archive, i == 8 ? 0.75f : 1.0f);   // particle lifetime last
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST(EffectBlueprint, ReadsAndWritesTheWordsOfItsChoicesAndFlags)
{
    struct SCase { const char* tag; const char* text; int32_t read; const char* written; };
    const SCase cases[] = {
        {"Visibility", "MapOverlay", 1, "MapOverlay"},
        {"Visibility", "always", 0, "Always"},
        {"Visibility", "ALWAYS", 0, "Always"},
        {"Visibility", "Sometimes", 2, "ExceptMapOverlay"},
        {"RenderOrder", "mid2", 2, "Mid2"},
        {"RenderOrder", "MID2", 2, "Mid2"},
        {"RenderOrder", "back", 0, "Back"},
        {"RenderOrder", "Middle", 4, "Front"},
        {"AnimatedStrip", "true", 1, "true"},
        {"AnimatedStrip", "T", 1, "true"},
        {"AnimatedStrip", "1", 1, "true"},
        {"AnimatedStrip", "false", 0, "false"},
        {"AnimatedStrip", "0", 0, "false"},
        {"AnimatedStrip", "yes", 0, "false"},
        {"AnimatedStrip", "", 0, "false"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.text);
        CEmitterBlueprint emitter;
        CBeamBlueprint beam;
        EXPECT_EQ(emitter.SetField(c.tag, c.text), 1);
        EXPECT_EQ(beam.SetField(c.tag, c.text), 1);
        const std::string tag = c.tag;
        const int32_t emitterRead = tag == "Visibility"    ? emitter.GetVisibility()
                                    : tag == "RenderOrder" ? emitter.GetRenderOrder()
                                                           : emitter.GetAnimatedStrip();
        const int32_t beamRead = tag == "Visibility"    ? beam.GetVisibility()
                                 : tag == "RenderOrder" ? beam.GetRenderOrder()
                                                        : beam.GetAnimatedStrip();
        EXPECT_EQ(emitterRead, c.read);
        EXPECT_EQ(beamRead, c.read);
        EXPECT_EQ(WrittenBlueprintText(emitter, c.tag), c.written);
        EXPECT_EQ(WrittenBlueprintText(beam, c.tag), c.written);
    }
}

TEST(EffectBlueprint, PointLightReadsAsFractionsAndIsWrittenOnlyInItsOwnFile)
{
    CEmitterBlueprint emitter;
    emitter.SetField("InternalName", "Glow");
    EXPECT_FALSE(emitter.HasPointLight());
    emitter.SetField("PointLightDiffuse", "255, 128, 0");
    ASSERT_TRUE(emitter.HasPointLight());
    float color[4];
    emitter.GetPointLightColor(color);
    EXPECT_FLOAT_EQ(color[0], 1.0f);
    EXPECT_NEAR(color[1], 0.502f, 0.001f);
    EXPECT_FLOAT_EQ(color[2], 0.0f);
    EXPECT_FLOAT_EQ(color[3], 1.0f);
    CEmitterBlueprint ranged;
    ranged.SetField("PointLightRange", "4");
    EXPECT_TRUE(ranged.HasPointLight());

    CScratchFolder folder;
    const std::string path = folder.File("Glow.xml");
    ASSERT_EQ(emitter.WriteXML(path.c_str(), 0), S_OK);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(path.c_str()));
    const pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "EffectBlueprints");
    EXPECT_EQ(root.child("DataChecksum").attribute("NoParse").as_int(), 1);
    const pugi::xml_node element = root.child("EmitterBlueprint");
    EXPECT_STREQ(element.attribute("InternalName").value(), "Glow");
    EXPECT_STREQ(element.child("PointLightDiffuse").text().as_string(), "255,128,0,255");
    EXPECT_STREQ(element.child("PointLightRange").text().as_string(), "0.0000");
    // Inside a sequencer's file the light is left out.
    EXPECT_EQ(WrittenBlueprintText(emitter, "PointLightDiffuse"), "");
    // An existing file stays unless overwriting is asked.
    EXPECT_EQ(emitter.WriteXML(path.c_str(), 0), E_FAIL);
    EXPECT_EQ(emitter.WriteXML(path.c_str(), 1), S_OK);
}

TEST(EffectBlueprint, TotalDurationAddsTheLongestParticleLife)
{
    CEmitterBlueprint emitter;
    emitter.SetEmitterLifetime(2.0f);
    EXPECT_FLOAT_EQ(emitter.GetTotalDuration(), 2.0f);
    emitter.SetField("ParticleLifetime", "0,9,0");
    emitter.SetField("ParticleLifetime", "1,3,0.5");
    EXPECT_FLOAT_EQ(emitter.GetTotalDuration(), 5.5f);
    CBeamBlueprint beam;
    beam.SetEmitterLifetime(2.0f);
    EXPECT_FLOAT_EQ(beam.GetTotalDuration(), 2.0f);
    beam.SetField("ParticleLifetime", "1,3,0.5");
    EXPECT_FLOAT_EQ(beam.GetTotalDuration(), 5.5f);
}

TEST(EffectBlueprint, ElementsReadBackLosingOnlyThePointLight)
{
    CEmitterBlueprint emitter;
    FillSampleEmitter(emitter);
    const std::string written = WrittenBlueprintXml(emitter);
    CEmitterBlueprint read;
    ReadBlueprintXml(read, written);
    EXPECT_EQ(WrittenBlueprintXml(read), written);
    EXPECT_FALSE(read.HasPointLight());
    EXPECT_EQ(read.GetKeyframeSet(EMITTER_SET_SPAWN_RATE).GetCount(), 2u);
    EXPECT_FLOAT_EQ(read.GetKeyframeSet(EMITTER_SET_DIRECTION_Z).GetKeyframes()[0].randomRange, 0.25f);

    CBeamBlueprint beam;
    const char* const fields[][2] = {
        {"InternalName", "Bolt"}, {"MaxDivisions", "4"}, {"MinDivisions", "2"}, {"BranchProbability", "0.3"},
        {"MaxBranchSegments", "3"}, {"DivisionDisplacement", "0.1"}, {"BranchDisplacement", "0.2"},
        {"TargetOffsetX", "0,5,0"}, {"PulseRate", "0,2,1"}, {"LocalParticles", "1"},
    };
    for (const auto& field : fields) {
        beam.SetField(field[0], field[1]);
    }
    const std::string beamWritten = WrittenBlueprintXml(beam);
    CBeamBlueprint beamRead;
    ReadBlueprintXml(beamRead, beamWritten);
    EXPECT_EQ(WrittenBlueprintXml(beamRead), beamWritten);
    EXPECT_EQ(beamRead.GetMinDivisions(), 2);
    EXPECT_FLOAT_EQ(beamRead.GetBranchProbability(), 0.3f);
}

TEST(EffectBlueprint, TexturesInStripBelowOneBecomesOneWithAWarning)
{
    const char* const texts[] = {"0", "-3"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CTestLog log;
        CEmitterBlueprint emitter;
        emitter.SetField("InternalName", "Flat");
        emitter.SetField("TexturesInStrip", text);
        CBeamBlueprint beam;
        beam.SetField("InternalName", "FlatBeam");
        beam.SetField("TexturesInStrip", text);
        EXPECT_EQ(emitter.GetTexturesInStrip(), 1);
        EXPECT_EQ(beam.GetTexturesInStrip(), 1);
        const std::string logged = log.Read();
        EXPECT_EQ(log.Count("WARNING: "), 2u) << logged;
        EXPECT_NE(logged.find("'Flat'"), std::string::npos) << logged;
        EXPECT_NE(logged.find(std::string("TexturesInStrip ") + text), std::string::npos) << logged;
    }
    // The same from a stream: 0 stored gives 1 read.
    CEmitterBlueprint stored;
    stored.SetTexturesInStrip(0);
    CTestLog log;
    CEmitterBlueprint read;
    ASSERT_EQ(LoadFromBytes(read, SaveToBytes(stored, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(read.GetTexturesInStrip(), 1);
    EXPECT_EQ(log.Count("WARNING: "), 1u);
}

TEST(EffectBlueprint, StreamRoundTripsEveryField)
{
    CEmitterBlueprint emitter;
    FillSampleEmitter(emitter);
    const std::vector<uint8_t> bytes = SaveToBytes(emitter, TEST_ARCHIVE_VERSION);
    CEmitterBlueprint read;
    ASSERT_EQ(LoadFromBytes(read, bytes), 1);
    EXPECT_EQ(SaveToBytes(read, TEST_ARCHIVE_VERSION), bytes);
    EXPECT_TRUE(read.HasPointLight());
    EXPECT_FLOAT_EQ(read.GetPointLightRange(), 3.5f);
    EXPECT_EQ(WrittenBlueprintXml(read), WrittenBlueprintXml(emitter));

    CBeamBlueprint beam;
    beam.SetField("InternalName", "Bolt");
    beam.SetField("MinDivisions", "2");
    beam.SetField("ScrollRate", "0,1.5,0");
    const std::vector<uint8_t> beamBytes = SaveToBytes(beam, TEST_ARCHIVE_VERSION);
    CBeamBlueprint beamRead;
    ASSERT_EQ(LoadFromBytes(beamRead, beamBytes), 1);
    EXPECT_EQ(SaveToBytes(beamRead, TEST_ARCHIVE_VERSION), beamBytes);
}

TEST(EffectBlueprint, OlderStreamsLackTheLaterFieldsWhichKeepTheirDefaults)
{
    struct SCase { int32_t version; bool light; bool strip; bool local; };
    const SCase cases[] = {
        {153, false, false, false},
        {159, true, false, false},
        {161, true, true, false},
        {162, true, true, true},
        {232, true, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CEmitterBlueprint emitter;
        ASSERT_EQ(LoadFromBytes(emitter, WriteOldEmitterStream(c.version)), 1);
        EXPECT_EQ(emitter.GetGravity(), 5);
        EXPECT_FLOAT_EQ(emitter.GetEmitterLifetime(), 2.5f);
        EXPECT_EQ(emitter.GetTextureName(), "tex.png");
        EXPECT_EQ(emitter.GetTexturesInStrip(), 4);
        EXPECT_EQ(emitter.GetRenderOrder(), 3);
        EXPECT_EQ(emitter.HasPointLight(), c.light);
        EXPECT_FLOAT_EQ(emitter.GetPointLightRange(), c.light ? 9.0f : 0.0f);
        EXPECT_EQ(emitter.GetAnimatedStrip(), c.strip ? 1 : 0);
        EXPECT_EQ(emitter.GetAnimatedStripFPS(), c.strip ? 24 : 1);
        EXPECT_EQ(emitter.GetLocalParticles(), c.local ? 1 : 0);
        EXPECT_EQ(emitter.GetDepthBias(), c.version > 162 ? 1 : 0);
        EXPECT_EQ(emitter.GetDisplayName(), c.version > 162 ? "Shown" : "");
        // The sets after the fields line up: speed is the fifth set read.
        EXPECT_FLOAT_EQ(emitter.GetKeyframeSet(EMITTER_SET_SPEED).GetValue(0.0f, false, false), 7.0f);
    }
    struct SBeamCase { int32_t version; bool strip; bool local; };
    const SBeamCase beamCases[] = {{159, false, false}, {161, true, false}, {162, true, false}, {163, true, true}};
    for (const SBeamCase& c : beamCases) {
        SCOPED_TRACE(c.version);
        CBeamBlueprint beam;
        ASSERT_EQ(LoadFromBytes(beam, WriteOldBeamStream(c.version)), 1);
        EXPECT_EQ(beam.GetMaxDivisions(), 4);
        EXPECT_FLOAT_EQ(beam.GetBranchProbability(), 0.3f);
        EXPECT_EQ(beam.GetAnimatedStripFPS(), c.strip ? 30 : 1);
        EXPECT_EQ(beam.GetLocalParticles(), c.local ? 1 : 0);
        EXPECT_EQ(beam.GetVisibility(), 2);
        EXPECT_EQ(beam.GetDepthBias(), c.version > 162 ? 1 : 0);
        EXPECT_FLOAT_EQ(beam.GetTotalDuration(), 1.5f + 0.75f);
    }
}

TEST(EffectBlueprint, AKeyframeGroupOfOtherThanThreeSetsFailsTheLoad)
{
    CTestLog log;
    CEmitterBlueprint emitter;
    EXPECT_EQ(LoadFromBytes(emitter, WriteOldEmitterStream(232, 4)), 0);
    EXPECT_NE(log.Read().find("ERROR: "), std::string::npos) << log.Read();
    EXPECT_NE(log.Read().find("keyframe group of 4 sets"), std::string::npos) << log.Read();
    CEmitterBlueprint truncated;
    std::vector<uint8_t> bytes = WriteOldEmitterStream(232);
    bytes.resize(bytes.size() - 5);
    EXPECT_EQ(LoadFromBytes(truncated, bytes), 0);
}

TEST(EffectBlueprint, BoxHoldsTheReachOfEveryParticleAndAnIndefiniteOneOnlyItsStart)
{
    // The emission point moves from x 0 to 10 over a lifetime of 1; particles
    // of size 1 do not move.
    struct SCase { int32_t indefinite; float maxX; };
    const SCase cases[] = {{0, 11.0f}, {1, 1.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.indefinite);
        CEmitterBlueprint emitter;
        emitter.SetEmitterLifetime(1.0f);
        emitter.SetIndefinite(c.indefinite);
        emitter.SetField("EmitterPosX", "0,0,0");
        emitter.SetField("EmitterPosX", "1,10,0");
        emitter.SetField("StartScale", "0,1,0");
        emitter.SetField("ParticleLifetime", "0,2,0");
        float minimum[3];
        float maximum[3];
        emitter.GetBoundingBox(minimum, maximum);
        EXPECT_TRUE(emitter.IsBoundingBoxValid());
        EXPECT_FLOAT_EQ(minimum[0], -1.0f);
        EXPECT_FLOAT_EQ(maximum[0], c.maxX);
        EXPECT_FLOAT_EQ(maximum[1], 1.0f);
    }
    // A velocity carries the box as far as the longest life reaches.
    CEmitterBlueprint moving;
    moving.SetField("DirectionY", "0,1,0");
    moving.SetField("Speed", "0,2,1");
    moving.SetField("ParticleLifetime", "0,3,0");
    float minimum[3];
    float maximum[3];
    moving.GetBoundingBox(minimum, maximum);
    // Speed 2 +- 0.5 over 3 s: up to 7.5 high.
    EXPECT_FLOAT_EQ(maximum[1], 7.5f);
    EXPECT_FLOAT_EQ(minimum[1], 0.0f);
}

TEST(EffectBlueprint, CopyKeepsDepthBiasAndPointLightOfTheTarget)
{
    CEmitterBlueprint source;
    FillSampleEmitter(source);
    CEmitterBlueprint target;
    target.SetDepthBias(0);
    target.CopyFrom(&source);
    target.CopyFrom(nullptr);
    EXPECT_STREQ(target.GetInternalName(), "Sparks");
    EXPECT_EQ(target.GetDepthBias(), 0);
    EXPECT_FALSE(target.HasPointLight());
    target.SetDepthBias(1);
    EXPECT_EQ(WrittenBlueprintXml(target), WrittenBlueprintXml(source));

    CBeamBlueprint beam;
    beam.SetField("InternalName", "Bolt");
    beam.SetField("MaxDivisions", "5");
    beam.AddDefaultKeyframes();
    CBeamBlueprint named;
    named.SetInternalName("Kept", 1);
    named.CopyFrom(&beam);
    EXPECT_STREQ(named.GetInternalName(), "Kept");
    EXPECT_EQ(named.GetMaxDivisions(), 5);
    EXPECT_EQ(named.GetKeyframeSet(BEAM_SET_SCROLL_RATE).GetCount(), 1u);
}
