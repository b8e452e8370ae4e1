// What an effect editor relies on of the effect records: new blueprints
// and their default keyframes, exact copies for a backup and a duplicate,
// find-or-create that never clears, clones under new names, the file path
// of a saved effect, and a saved effect that reads back to the same file.

#include "engine/BeamBlueprint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EmitterBlueprint.h"
#include "tests/engine/EffectRegistryFixture.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace
{
// The tests that register effects share this fixture, as they count sequencers and need a registry
// with nothing left over from another test. The plain EffectBlueprintRecords tests register
// nothing.
class EffectEditing : public CEffectRegistryTest
{
};

// Binary mode keeps line ends as written, so two files can be compared byte for byte. A file that
// cannot be opened gives an empty string.
std::string ReadEditedFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The factory stays in scope for the whole parse. A failed ASSERT leaves only this helper, not the
// calling test, so the caller must still check that the effect it wants was registered.
void ReadEditedEffectFile(const std::string& path)
{
    CScopedEffectFactory factory;
    const std::string text = ReadEditedFile(path);
    ASSERT_FALSE(text.empty()) << path;
    ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), path.c_str(), nullptr, nullptr, 0), S_OK);
}

// Attach adopts the pointer without adding a reference, the form for a lookup that already hands
// one to its caller.
SmartPtr<CEffectSequencerBlueprint> RegisteredEffect(const char* name)
{
    SmartPtr<CEffectSequencerBlueprint> sequencer;
    sequencer.Attach(FindEffectSequencer(name));
    return sequencer;
}

// An effect as the editor builds one: a new emitter and a new beam with
// default keyframes, a few edits, two frames, registered.
SmartPtr<CEffectSequencerBlueprint> MakeEditedEffect(const char* name)
{
    // The name must not be registered yet. For a known name the call below returns the existing
    // effect, and the emitter, the beam and both frames would be added to what it already holds.
    SmartPtr<CEffectSequencerBlueprint> effect;
    effect.Attach(FindOrCreateEffectSequencer(name));
    effect->SetDisplayName(name);
    effect->SetRepeatIndefinitely(1);

    SmartPtr<CEmitterBlueprint> emitter(new CEmitterBlueprint());
    emitter->SetInternalName("Emitter0", 0);
    emitter->SetDisplayName("Emitter0");
    emitter->AddDefaultKeyframes();
    // Comes on top of the default keyframe, so this set holds two. The copy and file tests look
    // for that 2, which a freshly made default set could not give.
    emitter->GetKeyframeSet(EMITTER_SET_SPAWN_RATE).AddKeyframe({0.5f, 12.0f, 2.0f});
    emitter->SetEmitterLifetime(2.5f);
    emitter->SetTextureName("Gfx\\Effect\\Shapes\\SoftDot.png");
    emitter->SetColorInterpTextureName("Gfx\\Effect\\Colors\\BlueGlow.png");
    emitter->SetRenderOrder(EFFECT_RENDER_ORDER_MID3);
    // Differs from the construction value of 0, so a copy or a file that left the field out would
    // be noticed.
    emitter->SetDepthBias(1);
    effect->AddEmitter(emitter.Get());

    SmartPtr<CBeamBlueprint> beam(new CBeamBlueprint());
    beam->SetInternalName("Beam0", 0);
    beam->SetDisplayName("Beam0");
    beam->AddDefaultKeyframes();
    beam->SetMaxDivisions(3);
    beam->SetDepthBias(1);
    effect->AddBeam(beam.Get());

    // Frames refer to blueprints by internal name, so these strings must match the SetInternalName
    // calls above.
    effect->AddFrame("Emitter0", 0.0f);
    effect->AddFrame("Beam0", 0.25f);
    return effect;
}

// The sequencer's file as text.
std::string WrittenEffectText(CEffectSequencerBlueprint* sequencer, const CScratchFolder& folder, const char* file)
{
    // Overwriting is on, so a file name used twice in one folder keeps just the later text;
    // callers that compare two states use two names. A failed write is reported, and the text is
    // read all the same.
    const std::string path = folder.File(file);
    EXPECT_EQ(sequencer->WriteXML(path.c_str(), 1), S_OK);
    return ReadEditedFile(path);
}
} // namespace

TEST(EffectBlueprintRecords, NewBlueprintsHoldTheirConstructionValuesAndNoKeyframe)
{
    struct SEditingCase
    {
        const char* what;
        // Makes a fresh blueprint for each row, so one loop body can check both classes through
        // their common base.
        std::function<CEffectBlueprint*()> make;
        int32_t kind;
        const char* technique;
        size_t sets;
    };
    const SEditingCase cases[] = {
        {"emitter", [] { return new CEmitterBlueprint(); }, 0, "ParticleDefault", size_t(EMITTER_SET_COUNT)},
        {"beam", [] { return new CBeamBlueprint(); }, 1, "BeamDefault", size_t(BEAM_SET_COUNT)},
    };
    // The counts are also pinned as plain numbers: the loops below take theirs from the same enums
    // and would silently follow a set that was added or removed.
    EXPECT_EQ(size_t(EMITTER_SET_COUNT), 19u);
    EXPECT_EQ(size_t(BEAM_SET_COUNT), 15u);
    for (const SEditingCase& c : cases) {
        SCOPED_TRACE(c.what);
        SmartPtr<CEffectBlueprint> blueprint(c.make());
        EXPECT_EQ(blueprint->GetKind(), c.kind);
        EXPECT_EQ(blueprint->GetIndefinite(), 0);
        EXPECT_EQ(blueprint->GetDepthBias(), 0);
        EXPECT_TRUE(blueprint->GetDisplayName().empty());
        auto* emitter = dynamic_cast<CEmitterBlueprint*>(blueprint.Get());
        auto* beam = dynamic_cast<CBeamBlueprint*>(blueprint.Get());
        // Exactly one cast must succeed. With both null the two sides would be equal and the test
        // stops here, before the lambda below could call through a null beam.
        ASSERT_NE(emitter == nullptr, beam == nullptr);
        // Every set, with its keyframes: empty at first, then exactly one
        // (0, 0, 0) after the default-keyframe operation.
        const auto keyframes = [&](size_t set) -> const std::vector<SEffectKeyframe>& {
            // Yields a reference to the blueprint's own vector, so a call made after
            // AddDefaultKeyframes sees the new keyframe without the lambda being set up again.
            return emitter != nullptr ? emitter->GetKeyframeSet(EEmitterKeyframeSet(set)).GetKeyframes()
                                      : beam->GetKeyframeSet(EBeamKeyframeSet(set)).GetKeyframes();
        };
        for (size_t set = 0; set < c.sets; ++set) {
            EXPECT_TRUE(keyframes(set).empty()) << set;
        }
        if (emitter != nullptr) {
            EXPECT_EQ(emitter->GetRenderTechnique(), c.technique);
            EXPECT_EQ(emitter->GetTexturesInStrip(), 1);
            EXPECT_EQ(emitter->GetAnimatedStripFPS(), 1);
            EXPECT_EQ(emitter->GetRenderOrder(), 0);
            EXPECT_FALSE(emitter->HasPointLight());
            emitter->AddDefaultKeyframes();
        } else {
            EXPECT_EQ(beam->GetRenderTechnique(), c.technique);
            EXPECT_EQ(beam->GetTexturesInStrip(), 1);
            EXPECT_EQ(beam->GetAnimatedStripFPS(), 1);
            EXPECT_EQ(beam->GetMaxDivisions(), 0);
            EXPECT_EQ(beam->GetBranchProbability(), 0.0f);
            beam->AddDefaultKeyframes();
        }
        for (size_t set = 0; set < c.sets; ++set) {
            // Fatal, because the lines below read element 0, which an empty vector does not have.
            ASSERT_EQ(keyframes(set).size(), 1u) << set;
            EXPECT_EQ(keyframes(set)[0].time, 0.0f);
            EXPECT_EQ(keyframes(set)[0].value, 0.0f);
            EXPECT_EQ(keyframes(set)[0].randomRange, 0.0f);
        }
        // The kind belongs to the class, not to anything read.
        blueprint->ResetBlueprint();
        EXPECT_EQ(blueprint->GetKind(), c.kind);
    }
}

TEST_F(EffectEditing, ABackupCopyRestoresTheEffectExactlyAndIsNotRegistered)
{
    CScratchFolder folder;
    SmartPtr<CEffectSequencerBlueprint> edited = MakeEditedEffect("Fx_Edited");
    const float light[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    // A new emitter has no point light and MakeEditedEffect sets none, so the light found in the
    // backup further down can only have come through the copy.
    edited->GetEmitter(0)->SetPointLightColor(light);
    edited->GetEmitter(0)->SetPointLightRange(80.0f);
    // Taken before any edit that the backup has to undo; the last comparison of the test is
    // against this text.
    const std::string before = WrittenEffectText(edited.Get(), folder, "before.xml");

    // The backup: a new sequencer made a copy of the registered one.
    SmartPtr<CEffectSequencerBlueprint> backup(new CEffectSequencerBlueprint());
    // A null source is refused with 0, while a copy that was made returns 1.
    EXPECT_EQ(backup->CopyAllFrom(nullptr), 0);
    ASSERT_EQ(backup->CopyAllFrom(edited.Get()), 1);
    EXPECT_EQ(backup->GetName(), "Fx_Edited");
    EXPECT_EQ(backup->GetSequenceNameHash(), edited->GetSequenceNameHash());
    // The backup now carries the name and hash of a registered effect, yet the count stays at one:
    // copying does not register.
    EXPECT_EQ(GetEffectSequencerCount(), 1u);
    ASSERT_EQ(backup->GetEmitterCount(), 1u);
    ASSERT_EQ(backup->GetBeamCount(), 1u);
    // Copies, not shared blueprints: edits of the effect leave the backup.
    EXPECT_NE(backup->GetEmitter(0), edited->GetEmitter(0));
    EXPECT_EQ(backup->GetEmitter(0)->GetDepthBias(), 1);
    EXPECT_EQ(backup->GetBeam(0)->GetDepthBias(), 1);
    EXPECT_TRUE(backup->GetEmitter(0)->HasPointLight());
    EXPECT_FLOAT_EQ(backup->GetEmitter(0)->GetPointLightRange(), 80.0f);

    edited->GetEmitter(0)->GetKeyframeSet(EMITTER_SET_SPEED).AddKeyframe({1.0f, 5.0f, 0.0f});
    edited->GetEmitter(0)->SetDepthBias(0);
    // Index 1 is the beam's frame as long as the emitter's frame is there. Once RemoveFrame(0) has
    // run, one frame is left and this index is out of range, so the order of the two calls
    // matters.
    edited->SetFrameTime(1, 2.0f);
    edited->RemoveFrame(0);

    // Copied again over a sequencer that holds blueprints: none is kept twice.
    SmartPtr<CEffectSequencerBlueprint> twice(new CEffectSequencerBlueprint());
    twice->CopyAllFrom(backup.Get());
    twice->CopyAllFrom(backup.Get());
    EXPECT_EQ(twice->GetEmitterCount(), 1u);
    EXPECT_EQ(twice->GetBeamCount(), 1u);

    // Registered in its place, the backup is what was opened.
    RegisterEffectSequencer(backup.Get());
    SmartPtr<CEffectSequencerBlueprint> restored = RegisteredEffect("Fx_Edited");
    // Compared by pointer: the registry holds the very object it was given, and the count below
    // stays at one because the entry of the same name was replaced.
    ASSERT_EQ(restored.Get(), backup.Get());
    // Equal text also covers the written fields that are not checked one by one above.
    EXPECT_EQ(WrittenEffectText(restored.Get(), folder, "after.xml"), before);
    EXPECT_EQ(GetEffectSequencerCount(), 1u);
}

TEST_F(EffectEditing, DuplicatesCopyEveryFieldButTheirName)
{
    SmartPtr<CEffectSequencerBlueprint> effect = MakeEditedEffect("Fx_Source");
    const CEmitterBlueprint* source = effect->GetEmitter(0);
    SmartPtr<CEmitterBlueprint> copy(new CEmitterBlueprint());
    // Named before the copy, so CopyAllFrom has a name it must leave alone.
    copy->SetInternalName("Emitter1", 1);
    copy->CopyAllFrom(source);
    // A null source changes nothing: the checks below run after this call and still find the
    // values of the first copy.
    copy->CopyAllFrom(nullptr);
    EXPECT_STREQ(copy->GetInternalName(), "Emitter1");
    EXPECT_EQ(copy->GetDepthBias(), 1);
    EXPECT_FLOAT_EQ(copy->GetEmitterLifetime(), 2.5f);
    EXPECT_EQ(copy->GetKeyframeSet(EMITTER_SET_SPAWN_RATE).GetCount(), 2u);
    EXPECT_EQ(copy->GetColorInterpTextureName(), source->GetColorInterpTextureName());

    SmartPtr<CBeamBlueprint> beamCopy(new CBeamBlueprint());
    beamCopy->CopyAllFrom(effect->GetBeam(0));
    // This copy was given no name beforehand and takes the source's, whereas the emitter copy
    // above kept Emitter1. A caller that wants a distinct name has to set one.
    EXPECT_STREQ(beamCopy->GetInternalName(), "Beam0");
    EXPECT_EQ(beamCopy->GetDepthBias(), 1);
    EXPECT_EQ(beamCopy->GetMaxDivisions(), 3);
    EXPECT_EQ(beamCopy->GetKeyframeSet(BEAM_SET_PARTICLE_LIFETIME).GetCount(), 1u);
}

TEST_F(EffectEditing, FindOrCreateKeepsARegisteredEffectAsItIs)
{
    SmartPtr<CEffectSequencerBlueprint> effect = MakeEditedEffect("Fx_Kept");
    SmartPtr<CEffectSequencerBlueprint> found;
    // Spelled in another case than the registered name: the lookup ignores case and returns the
    // same object with its frames and emitter in place.
    found.Attach(FindOrCreateEffectSequencer("FX_KEPT"));
    EXPECT_EQ(found.Get(), effect.Get());
    EXPECT_EQ(found->GetFrameCount(), 2u);
    EXPECT_EQ(found->GetEmitterCount(), 1u);

    SmartPtr<CEffectSequencerBlueprint> made;
    made.Attach(FindOrCreateEffectSequencer("Fx_Made"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetName(), "Fx_Made");
    EXPECT_STREQ(made->GetInternalName(), "Fx_Made");
    EXPECT_EQ(made->GetFrameCount(), 0u);
    EXPECT_EQ(RegisteredEffect("Fx_Made").Get(), made.Get());
    // An empty or null name gives null and adds no entry, so the count below stays at two, Fx_Kept
    // and Fx_Made.
    EXPECT_EQ(FindOrCreateEffectSequencer(""), nullptr);
    EXPECT_EQ(FindOrCreateEffectSequencer(nullptr), nullptr);
    EXPECT_EQ(GetEffectSequencerCount(), 2u);
}

TEST_F(EffectEditing, AClonedTemplateGetsNewNamesAndDrawsAsTheTemplate)
{
    SmartPtr<CEffectSequencerBlueprint> effect = MakeEditedEffect("Fx_Template");
    SmartPtr<CEffectSequencerBlueprint> clone;
    // With 1 as the last argument the emitter and the beam both come out numbered 1, as Emitter1
    // and Beam1.
    clone.Attach(CloneEffectSequencer("Fx_Template", "ParticleEffect_1", 1));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetName(), "ParticleEffect_1");
    EXPECT_STREQ(clone->GetInternalName(), "ParticleEffect_1");
    EXPECT_EQ(clone->GetDisplayName(), "ParticleEffect_1");
    EXPECT_EQ(RegisteredEffect("ParticleEffect_1").Get(), clone.Get());
    // New names for the emitters and beams, and the frames follow them.
    ASSERT_EQ(clone->GetFrameCount(), 2u);
    EXPECT_STREQ(clone->GetEmitter(0)->GetInternalName(), "Emitter1");
    EXPECT_STREQ(clone->GetBeam(0)->GetInternalName(), "Beam1");
    EXPECT_EQ(clone->GetFrames()[0].effectName, "Emitter1");
    EXPECT_EQ(clone->GetFrames()[1].effectName, "Beam1");
    EXPECT_FLOAT_EQ(clone->GetFrameTime(1), 0.25f);
    // Each name is looked up in the clone itself. A frame still called Emitter0 would find no
    // blueprint there, since the clone's emitter has been renamed.
    for (size_t frame = 0; frame < clone->GetFrameCount(); ++frame) {
        SmartPtr<CEffectBlueprint> blueprint;
        blueprint.Attach(clone->FindEffectBlueprint(clone->GetFrames()[frame].effectName.c_str()));
        EXPECT_TRUE(blueprint) << frame;
    }
    // The template keeps its names; the clone its depth bias.
    EXPECT_STREQ(effect->GetEmitter(0)->GetInternalName(), "Emitter0");
    EXPECT_EQ(clone->GetEmitter(0)->GetDepthBias(), 1);
    EXPECT_EQ(clone->GetBeam(0)->GetDepthBias(), 1);
}

TEST(EffectBlueprintRecords, AnEffectFileStaysInsideItsFolder)
{
    struct SEditingCase
    {
        const char* folder;
        const char* name;
        const char* path;
    };
    // A slash is added when the folder lacks one, but not to an empty folder, so Fx becomes Fx.xml
    // and not /Fx.xml. A name with a slash, backslash or colon, a bare "..", and an empty or null
    // name all give an empty path, which a caller must take as a refusal.
    const SEditingCase cases[] = {
        {"/user/Effects/", "GoodieHut_Green", "/user/Effects/GoodieHut_Green.xml"},
        {"/user/Effects", "GoodieHut_Green", "/user/Effects/GoodieHut_Green.xml"},
        {"", "Fx", "Fx.xml"},
        {"/user/Effects/", "../Prefs", ""},
        {"/user/Effects/", "a/b", ""},
        {"/user/Effects/", "a\\b", ""},
        {"/user/Effects/", "C:x", ""},
        {"/user/Effects/", "..", ""},
        {"/user/Effects/", "", ""},
        {"/user/Effects/", nullptr, ""},
    };
    for (const SEditingCase& c : cases) {
        // The null name goes to the function as it is but is replaced in the message, as streaming
        // a null char pointer is undefined.
        EXPECT_EQ(CEffectSequencerBlueprint::MakeEffectFilePath(c.folder, c.name), c.path)
            << c.folder << " + " << (c.name != nullptr ? c.name : "(null)");
    }
}

TEST_F(EffectEditing, ASavedEffectReadsBackAndWritesTheSameFile)
{
    CScratchFolder folder;
    SmartPtr<CEffectSequencerBlueprint> effect = MakeEditedEffect("GoodieHut_Green");
    const std::string path = CEffectSequencerBlueprint::MakeEffectFilePath(folder.Path().c_str(), "GoodieHut_Green");
    ASSERT_EQ(effect->WriteXML(path.c_str(), 1), S_OK);
    // Without overwrite an existing file stays.
    EXPECT_EQ(effect->WriteXML(path.c_str(), 0), E_FAIL);
    // Read after the refused write, so the checks below also show that the refusal left the
    // content intact.
    const std::string first = ReadEditedFile(path);
    // Fragments are searched for instead of a whole expected text, so other fields can be added
    // without touching this list. Frame times appear with six decimals, 0.25 as 0.250000.
    for (const char* part : {"<EffectBlueprints>", "<EffectSequencer InternalName=\"GoodieHut_Green\">",
                             "<DisplayName>GoodieHut_Green</DisplayName>", "<EmitterBlueprint InternalName=\"Emitter0\">",
                             "<BeamBlueprint InternalName=\"Beam0\">", "<SequenceFrame>Emitter0,0.000000</SequenceFrame>",
                             "<SequenceFrame>Beam0,0.250000</SequenceFrame>"}) {
        EXPECT_NE(first.find(part), std::string::npos) << part;
    }
    // The local reference and the registry entry both go before the file is read. Otherwise the
    // lookup below could find the effect built in memory and prove nothing about the file.
    effect = nullptr;
    ClearEffectSequencers();

    ReadEditedEffectFile(path);
    SmartPtr<CEffectSequencerBlueprint> read = RegisteredEffect("GoodieHut_Green");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetEmitterCount(), 1u);
    ASSERT_EQ(read->GetBeamCount(), 1u);
    EXPECT_EQ(read->GetEmitter(0)->GetKeyframeSet(EMITTER_SET_SPAWN_RATE).GetCount(), 2u);
    EXPECT_EQ(read->GetEmitter(0)->GetDepthBias(), 1);
    EXPECT_EQ(read->GetRepeatIndefinitely(), 1);
    // Writing the effect that was read must repeat the first file exactly, so a written value that
    // changed on the way in or out shows up here even without a check of its own.
    EXPECT_EQ(WrittenEffectText(read.Get(), folder, "again.xml"), first);
}
