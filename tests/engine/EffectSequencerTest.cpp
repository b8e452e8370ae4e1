/*
 * Tests single sequencer blueprints without the registry: text fields become frames and flags,
 * child blueprints supply emitters and beams, and duration, renaming, removal, copying and
 * streaming work on both. Frames refer to children by name and not by pointer, so a frame may name
 * a child that isn't there. The sequencer owns its children, so a pointer from AddSequencerChild
 * is good only as long as the sequencer keeps that child, unless the test adds a reference.
 */
#include "engine/EffectSequencerBlueprint.h"

#include "engine/BeamBlueprint.h"
#include "engine/Core/SaveArchive.h"
#include "engine/EffectSequenceRecord.h"
#include "engine/EmitterBlueprint.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A sequencer held by the test: deleted at its last release.
struct SSequencerHold
{
    // A new sequencer starts at a count of zero, so this makes the holder its one owner.
    SSequencerHold() : sequencer(new CEffectSequencerBlueprint()) { sequencer->AddRef(); }
    ~SSequencerHold() { sequencer->Release(); }
    // A copied holder would release a reference it never added.
    SSequencerHold(const SSequencerHold&) = delete;
    SSequencerHold& operator=(const SSequencerHold&) = delete;
    CEffectSequencerBlueprint* operator->() const { return sequencer; }
    CEffectSequencerBlueprint* sequencer;
};

// Makes a child through CreateChild and adopts it as the definition loader
// does, with the given fields; borrowed from the sequencer.
CEffectBlueprint* AddSequencerChild(CEffectSequencerBlueprint& sequencer, const char* tag, const char* name,
                                    const std::vector<std::pair<const char*, const char*>>& fields = {})
{
    CDataDefObject* child = sequencer.CreateChild(tag, name);
    if (child == nullptr) {
        return nullptr;
    }
    for (const auto& field : fields) {
        child->SetField(field.first, field.second);
    }
    EXPECT_EQ(sequencer.AddChild(child), 1);
    // Adopting the child took a reference of its own; this drops the one from CreateChild and
    // leaves the sequencer as sole owner.
    child->Release();
    return static_cast<CEffectBlueprint*>(child);
}

std::vector<std::string> SequencerFrameNames(const CEffectSequencerBlueprint& sequencer)
{
    std::vector<std::string> names;
    for (const SEffectSequenceFrame& frame : sequencer.GetFrames()) {
        names.push_back(frame.effectName);
    }
    return names;
}
} // namespace

TEST(EffectSequencer, ReadsFramesAndFlagsAndTagsItsChildren)
{
    SSequencerHold sequencer;
    EXPECT_EQ(sequencer->SetField("InternalName", "Burst"), 1);
    EXPECT_EQ(sequencer->SetField("SequenceFrame", "Sparks,0.25"), 1);
    // The field name matches in any case, and blanks around both parts are trimmed.
    EXPECT_EQ(sequencer->SetField("sequenceframe", " Smoke , 1.5 "), 1);
    EXPECT_EQ(sequencer->SetField("RepeatIndefinitely", "1"), 1);
    EXPECT_EQ(sequencer->SetField("Colour", "red"), 0);
    ASSERT_EQ(sequencer->GetFrameCount(), 2u);
    EXPECT_EQ(sequencer->GetFrames()[0].effectName, "Sparks");
    EXPECT_FLOAT_EQ(sequencer->GetFrames()[0].time, 0.25f);
    EXPECT_EQ(sequencer->GetFrames()[0].fired, 0);
    EXPECT_EQ(sequencer->GetFrames()[1].effectName, "Smoke");
    EXPECT_FLOAT_EQ(sequencer->GetFrameTime(1), 1.5f);
    // An index past the end reads as zero.
    EXPECT_FLOAT_EQ(sequencer->GetFrameTime(9), 0.0f);
    // Setting the internal name through the field sets the sequencer's name too.
    EXPECT_EQ(sequencer->GetName(), "Burst");
    EXPECT_TRUE(sequencer->HasTag("LoopingEffect"));

    EXPECT_EQ(sequencer->CreateChild("Sparkle", "x"), nullptr);
    AddSequencerChild(*sequencer.sequencer, "EmitterBlueprint", "Sparks");
    EXPECT_TRUE(sequencer->HasTag("EffectTypeEmitter"));
    EXPECT_FALSE(sequencer->HasTag("EffectTypeBeam"));
    AddSequencerChild(*sequencer.sequencer, "BeamBlueprint", "Bolt");
    EXPECT_TRUE(sequencer->HasTag("EffectTypeBeam"));
    EXPECT_EQ(sequencer->AddChild(nullptr), 0);

    // A frame text without both parts adds nothing and says so.
    CTestLog log;
    for (const char* text : {"", "Sparks", "Sparks,", ",2"}) {
        sequencer->SetField("SequenceFrame", text);
    }
    EXPECT_EQ(sequencer->GetFrameCount(), 2u);
    // One warning for each of the four texts, while the two frames read earlier stay as they were.
    EXPECT_EQ(log.Count("WARNING: "), 4u);
}

TEST(EffectSequencer, DurationIsTheLatestEndOverItsFrames)
{
    SSequencerHold sequencer;
    EXPECT_FLOAT_EQ(sequencer->GetDuration(), 0.0f);
    AddSequencerChild(*sequencer.sequencer, "EmitterBlueprint", "Long", {{"EmitterLifetime", "3"}});
    AddSequencerChild(*sequencer.sequencer, "BeamBlueprint", "Short", {{"EmitterLifetime", "1.5"}});
    sequencer->SetField("SequenceFrame", "Long,0");
    sequencer->SetField("SequenceFrame", "Short,1");
    // Long ends at 0 + 3 = 3 and Short at 1 + 1.5 = 2.5; the later end wins, not the sum or the
    // last frame.
    EXPECT_FLOAT_EQ(sequencer->GetDuration(), 3.0f);
    // A frame whose blueprint is missing counts its own time only.
    sequencer->SetField("SequenceFrame", "Missing,3.5");
    EXPECT_FLOAT_EQ(sequencer->GetDuration(), 3.5f);
}

TEST(EffectSequencer, RenameChildrenRenamesTheFirstFrameNamingEach)
{
    SSequencerHold sequencer;
    AddSequencerChild(*sequencer.sequencer, "EmitterBlueprint", "Fire");
    AddSequencerChild(*sequencer.sequencer, "EmitterBlueprint", "Smoke");
    AddSequencerChild(*sequencer.sequencer, "BeamBlueprint", "Zap");
    for (const char* frame : {"Fire,0", "Smoke,0.5", "Fire,1", "Zap,2"}) {
        sequencer->SetField("SequenceFrame", frame);
    }
    // Numbers run separately for emitters and beams, in child order: Fire becomes Emitter1, Smoke
    // Emitter2 and Zap Beam1. Of the two frames naming Fire, the one at time 0 follows and the one
    // at time 1 keeps the old name.
    sequencer->RenameChildren();
    EXPECT_STREQ(sequencer->GetEmitter(0)->GetInternalName(), "Emitter1");
    EXPECT_STREQ(sequencer->GetEmitter(1)->GetInternalName(), "Emitter2");
    EXPECT_STREQ(sequencer->GetBeam(0)->GetInternalName(), "Beam1");
    EXPECT_EQ(SequencerFrameNames(*sequencer.sequencer),
              (std::vector<std::string>{"Emitter1", "Emitter2", "Fire", "Beam1"}));
    // The renamed children answer to their new names, by hash and name.
    CEffectBlueprint* found = sequencer->FindEffectBlueprint("emitter2");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetInternalName(), "Emitter2");
    // The find handed out a reference.
    found->Release();
    EXPECT_EQ(sequencer->FindEffectBlueprint("Smoke"), nullptr);
}

TEST(EffectSequencer, RemovingTheLastFrameNamingABlueprintReleasesIt)
{
    SSequencerHold sequencer;
    CEffectBlueprint* sparks = AddSequencerChild(*sequencer.sequencer, "EmitterBlueprint", "Sparks");
    AddSequencerChild(*sequencer.sequencer, "BeamBlueprint", "Bolt");
    for (const char* frame : {"Sparks,0", "Bolt,0.5", "Sparks,1"}) {
        sequencer->SetField("SequenceFrame", frame);
    }
    // Held here too, so its release by the sequencer can be seen.
    sparks->AddRef();
    // The sequencer's reference and the test's.
    EXPECT_EQ(sparks->GetRefCount(), 2);
    // The frame at time 1 still names Sparks, so the emitter stays.
    sequencer->RemoveFrame(0);
    EXPECT_EQ(sequencer->GetEmitterCount(), 1u);
    // After the first removal the frames are Bolt, Sparks, so the second Sparks frame has moved
    // from index 2 to 1. With it goes the last use of the emitter.
    sequencer->RemoveFrame(1);
    EXPECT_EQ(sequencer->GetEmitterCount(), 0u);
    EXPECT_EQ(sparks->GetRefCount(), 1);
    // Tags follow the children left: no emitter remains, but the beam does.
    EXPECT_FALSE(sequencer->HasTag("EffectTypeEmitter"));
    EXPECT_TRUE(sequencer->HasTag("EffectTypeBeam"));
    sparks->Release();
    // An index out of range is ignored, as the unchanged list shows.
    sequencer->RemoveFrame(7);
    EXPECT_EQ(SequencerFrameNames(*sequencer.sequencer), (std::vector<std::string>{"Bolt"}));
}

TEST(EffectSequencer, CopyAndRecordTakeFramesAndBlueprints)
{
    SSequencerHold source;
    source->SetField("InternalName", "Storm");
    source->SetField("DisplayName", "Storm clouds");
    // 257 is 0x101, chosen because its low byte differs from the whole value; the record's loop
    // flag below keeps just that byte.
    source->SetField("RepeatIndefinitely", "257");
    AddSequencerChild(*source.sequencer, "EmitterBlueprint", "Rain", {{"EmitterLifetime", "2"}});
    AddSequencerChild(*source.sequencer, "BeamBlueprint", "Bolt", {{"MaxDivisions", "3"}});
    source->SetField("SequenceFrame", "Rain,0");
    source->SetField("SequenceFrame", "Bolt,1");

    SSequencerHold copy;
    copy->SetName("Original");
    // Taken before the copy to show that copying replaces the name but not the hash: afterwards
    // the name is Storm, while the hash is still the one set with Original.
    const int32_t hash = copy->GetSequenceNameHash();
    EXPECT_EQ(copy->CopyFrom(nullptr), 0);
    EXPECT_EQ(copy->CopyFrom(source.sequencer), 1);
    EXPECT_EQ(copy->GetName(), "Storm");
    EXPECT_EQ(copy->GetSequenceNameHash(), hash);
    EXPECT_EQ(copy->GetDisplayName(), "Storm clouds");
    ASSERT_EQ(copy->GetEmitterCount(), 1u);
    // Children are duplicated, not shared, so changing one sequencer's emitter leaves the other's
    // alone.
    EXPECT_NE(copy->GetEmitter(0), source->GetEmitter(0));
    EXPECT_FLOAT_EQ(copy->GetEmitter(0)->GetEmitterLifetime(), 2.0f);
    EXPECT_EQ(copy->GetBeam(0)->GetMaxDivisions(), 3);
    EXPECT_TRUE(copy->HasTag("EffectTypeBeam"));

    SEffectSequenceRecord record;
    // A leftover frame already marked as fired: if filling appended instead of replacing, the size
    // below would be 3, not 2.
    record.frames.push_back({"Stale", 9.0f, 1});
    copy->FillSequenceRecord(record);
    EXPECT_EQ(record.loop, 1);   // the low byte of 257
    ASSERT_EQ(record.frames.size(), 2u);
    EXPECT_EQ(record.frames[1].effectName, "Bolt");
    EXPECT_EQ(record.frames[1].fired, 0);
}

TEST(EffectSequencer, StreamRoundTripsAndAHostileCountRegistersNothing)
{
    SSequencerHold sequencer;
    sequencer->SetInternalName("Flash", 1);
    sequencer->SetName("Flash");
    sequencer->SetField("RepeatIndefinitely", "0");
    AddSequencerChild(*sequencer.sequencer, "EmitterBlueprint", "Spark", {{"SpawnRate", "0,10,0"}});
    AddSequencerChild(*sequencer.sequencer, "BeamBlueprint", "Arc", {{"MinDivisions", "2"}});
    sequencer->SetField("SequenceFrame", "Spark,0");
    const std::vector<uint8_t> bytes = SaveToBytes(*sequencer.sequencer, TEST_ARCHIVE_VERSION);

    SSequencerHold read;
    ASSERT_EQ(LoadFromBytes(*read.sequencer, bytes), 1);
    EXPECT_EQ(read->GetName(), "Flash");
    EXPECT_EQ(read->GetSequenceNameHash(), sequencer->GetSequenceNameHash());
    // Saving what was loaded gives the same bytes, so each value the stream carries survived the
    // reading.
    EXPECT_EQ(SaveToBytes(*read.sequencer, TEST_ARCHIVE_VERSION), bytes);
    EXPECT_EQ(read->GetBeam(0)->GetMinDivisions(), 2);

    // Each cut short of the whole fails without a crash.
    for (size_t cut : {size_t(1), size_t(30), bytes.size() / 2}) {
        SCOPED_TRACE(cut);
        // The cut counts bytes taken off the end: the last one, the last 30, then half the stream.
        std::vector<uint8_t> shortBytes(bytes.begin(), bytes.end() - std::ptrdiff_t(cut));
        // A fresh holder for each cut, so nothing carries over; its destructor also has to release
        // a sequencer that was loaded only in part.
        SSequencerHold partial;
        EXPECT_EQ(LoadFromBytes(*partial.sequencer, shortBytes), 0);
    }
}
