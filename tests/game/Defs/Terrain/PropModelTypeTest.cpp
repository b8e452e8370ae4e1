/*
 * Drives prop model types from XML text or direct field calls through to their stored state, then
 * checks the shared list that finds, saves, loads and clears them. Describe turns a type into one
 * text, so that a save and load can be compared as strings. The list hands out counted references,
 * which the tests either attach to a smart pointer or release by hand. Tests on a broken image and
 * on threads check that the list stays whole when a load fails or several callers add names at
 * once.
 */
#include "game/Defs/Terrain/PropModelType.h"

#include "../DefinitionsTestSupport.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/Terrain/PropModelTypeList.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using PropModelTypes = CDefinitionsTest;

// Attach takes over the reference that the look-up returns, so callers drop it by letting the
// smart pointer go. A failed look-up gives an empty pointer, which the tests compare with nullptr.
SmartPtr<CPropModelType> Find(const char* name)
{
    SmartPtr<CPropModelType> found;
    found.Attach(FindPropModelType(name));
    return found;
}

// Every field a prop model type keeps, in one text: what a round trip must
// reproduce.
std::string Describe(const CPropModelType& type)
{
    std::string text = DescribeDefinition(type);
    for (const std::string& tag : type.GetTags()) {
        text += " tag=" + tag;
    }
    // Quotes keep an empty text visible, so a value that moved into the neighbouring field changes
    // the result. Taking the addresses relies on these getters returning references.
    for (const std::string* field : {&type.GetDisplayName(), &type.GetThumb(), &type.GetModel(),
                                     &type.GetSkeleton(), &type.GetEyeTexture(), &type.GetAnimationPath(),
                                     &type.GetLightMap(), &type.GetCategory(), &type.GetUnitType(),
                                     &type.GetFurtherText(0), &type.GetFurtherText(1)}) {
        text += " '" + *field + "'";
    }
    // std::to_string prints floats with six decimals, so a smaller difference would not show in
    // the comparison.
    text += " " + std::to_string(type.GetScale()) + " " + std::to_string(type.GetLeafOffset()) + " " +
            std::to_string(type.IsShaded()) + " " + std::to_string(type.GetZoomLevel()) + " " +
            std::to_string(type.GetFrequency());
    for (const SPropAttachment& attachment : type.GetAttachments()) {
        text += " attach=" + attachment.bone + ":" + attachment.model;
    }
    // Slots are written in list order, not sorted, so a load that reorders them also counts as a
    // difference.
    for (int32_t i = 0; i < type.GetNumColorSlots(); ++i) {
        const SPropSlotColor color = type.GetColorSlotAt(i);
        text += " color=" + std::to_string(color.slot);
        for (const float component : color.rgba) {
            text += "," + std::to_string(component);
        }
    }
    for (int32_t i = 0; i < type.GetNumColorLinks(); ++i) {
        text += " link=" + std::to_string(type.GetColorLinkAt(i).slot) + ">" +
                std::to_string(type.GetColorLinkAt(i).source);
    }
    for (int32_t i = 0; i < type.GetNumTextureSlots(); ++i) {
        const SPropSlotTexture texture = type.GetTextureSlotAt(i);
        text += " texture=" + std::to_string(texture.slot) + ":" + texture.texture;
    }
    return text;
}

// A type with every field away from its default.
const char* const FULL_PROP_XML =
    "<Defs><PropModelType InternalName='Prop_Full'>"
    "<DisplayName>Full</DisplayName><Thumb>full.png</Thumb><Model>full.x</Model><Skeleton>full_skel.x</Skeleton>"
    "<EyeTexture>eyes.png</EyeTexture><AnimationPath>anims/</AnimationPath><LightMap>light.png</LightMap>"
    "<Category>Structure</Category><UnitType>Human_Male</UnitType><Scale>1.5</Scale><LeafOffset>0.25</LeafOffset>"
    "<Shaded>false</Shaded><ZoomLevel>70</ZoomLevel><Frequency>12.9</Frequency>"
    "<Color_Skin>10,20,30</Color_Skin><Color_Roof>Color_Primary</Color_Roof>"
    "<Texture_Crest>crest.png</Texture_Crest><HeadAttach>helm.x</HeadAttach><CalfAttach>greave.x</CalfAttach>"
    "<Tag>Kingdom</Tag><Tag>Structure</Tag>"
    "</PropModelType></Defs>";
} // namespace

TEST_F(PropModelTypes, ColourTagsSetColoursOrLinksByTheirValue)
{
    // The order of the tags matters here: Skin comes first with a text that is no link, then again
    // with a real colour, and its place in the list must come from the first one.
    ReadXml("<Defs><PropModelType InternalName='Prop_Banner'>"
            "<Color_Roof>Color_Primary</Color_Roof>"
            "<Color_Skin>Color_Eyes</Color_Skin>"
            "<color_hair>300, -1, 51</color_hair>"
            "<Color_Eyes>255,255,255</Color_Eyes>"
            "<Color_Skin>0,255,0</Color_Skin>"
            "<Color_Crest>texture_secondary</Color_Crest>"
            "</PropModelType></Defs>");
    const SmartPtr<CPropModelType> banner = Find("Prop_Banner");
    ASSERT_NE(banner.Get(), nullptr);

    // A slot name is a link and sets no colour; the Eyes names are read as numbers.
    ASSERT_EQ(banner->GetNumColorLinks(), 2);
    EXPECT_EQ(banner->GetColorLinkAt(0).slot, PROP_SLOT_ROOF);
    EXPECT_EQ(banner->GetColorLinkAt(0).source, PROP_SLOT_PRIMARY);
    // The value was "texture_secondary": either prefix names a slot, in any letter case, even
    // under a colour tag.
    EXPECT_EQ(banner->GetColorLinkAt(1).slot, PROP_SLOT_CREST);
    EXPECT_EQ(banner->GetColorLinkAt(1).source, PROP_SLOT_SECONDARY);
    // A slot given again keeps its first place; components wrap like bytes.
    ASSERT_EQ(banner->GetNumColorSlots(), 3);
    const SPropSlotColor skin = banner->GetColorSlotAt(0);
    EXPECT_EQ(skin.slot, PROP_SLOT_SKIN);
    // The later "0,255,0" replaced the colour in place, so green is 255/255 = 1. The text has
    // three components and alpha comes out as 1.
    EXPECT_FLOAT_EQ(skin.rgba[1], 1.0f);
    EXPECT_FLOAT_EQ(skin.rgba[3], 1.0f);
    const SPropSlotColor hair = banner->GetColorSlotAt(1);
    EXPECT_EQ(hair.slot, PROP_SLOT_HAIR);
    // Each component keeps its low eight bits before the division by 255: 300 becomes 44, -1
    // becomes 255 and so 1.0, and 51 gives 0.2.
    EXPECT_FLOAT_EQ(hair.rgba[0], 44.0f / 255.0f);
    EXPECT_FLOAT_EQ(hair.rgba[1], 1.0f);
    EXPECT_FLOAT_EQ(hair.rgba[2], 0.2f);
    EXPECT_EQ(banner->GetColorSlotAt(2).slot, PROP_SLOT_EYES);

    // Out of range: slot -1 and zeros.
    EXPECT_EQ(banner->GetColorSlotAt(3).slot, PROP_SLOT_NONE);
    // Alpha 0 tells the out-of-range answer apart from a colour read from three components, whose
    // alpha is 1.
    EXPECT_EQ(banner->GetColorSlotAt(-1).rgba[3], 0.0f);
    EXPECT_EQ(banner->GetColorLinkAt(2).source, PROP_SLOT_NONE);
    EXPECT_EQ(banner->GetTextureSlotAt(0).slot, PROP_SLOT_NONE);
}

TEST_F(PropModelTypes, AllTagsFillEverySlot)
{
    // Texture_Metal comes before Texture_All so that one list starts with an entry while the
    // colour list starts empty. The two then end up in different orders.
    ReadXml("<Defs><PropModelType InternalName='Prop_Red'>"
            "<Texture_Metal>metal.png</Texture_Metal>"
            "<Color_All>255,0,0</Color_All><Texture_All>red.png</Texture_All>"
            "</PropModelType></Defs>");
    const SmartPtr<CPropModelType> red = Find("Prop_Red");
    ASSERT_NE(red.Get(), nullptr);
    ASSERT_EQ(red->GetNumColorSlots(), 14);
    ASSERT_EQ(red->GetNumTextureSlots(), 14);
    for (int32_t i = 0; i < 14; ++i) {
        const SPropSlotColor color = red->GetColorSlotAt(i);
        // With nothing set before it, the All tag adds slots 1 to 14 in ascending order, so
        // position i holds slot i + 1.
        EXPECT_EQ(color.slot, i + 1);
        EXPECT_FLOAT_EQ(color.rgba[0], 1.0f);
        EXPECT_FLOAT_EQ(color.rgba[1], 0.0f);
        EXPECT_FLOAT_EQ(color.rgba[3], 1.0f);
        // This includes Metal, whose "metal.png" is overwritten by the later All tag.
        EXPECT_EQ(red->GetTextureSlotAt(i).texture, "red.png");
    }
    // The slot set first stays first.
    EXPECT_EQ(red->GetTextureSlotAt(0).slot, PROP_SLOT_METAL);
}

TEST_F(PropModelTypes, AttachmentTagsAppendTheirBones)
{
    CPropModelType type;
    EXPECT_EQ(type.SetField("ShoulderAttach", "pauldron.x"), 1);
    EXPECT_EQ(type.SetField("rhandattach", "sword.x"), 0);   // "Attach" must appear in that case
    EXPECT_EQ(type.SetField("RHANDAttach", "torch.x"), 1);
    // The return value says whether the tag was recognised, not whether an attachment was added:
    // this one returns 1 and leaves the list as it was.
    EXPECT_EQ(type.SetField("TailAttach", "tail.x"), 1);     // known, but no bone
    EXPECT_EQ(type.SetField("BicepAttach", "band.x"), 1);
    // Entries follow the order of the calls, and one tag may add two bones. The shoulder pair
    // starts with the left bone, the bicep pair with the right.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"shoulder_left_Lcf", "pauldron.x"}, {"shoulder_right_Lcf", "pauldron.x"}, {"hand_right_Lcf", "torch.x"},
        {"bicep_right_Lcf", "band.x"},       {"bicep_left_Lcf", "band.x"},
    };
    ASSERT_EQ(type.GetAttachments().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(type.GetAttachments()[i].bone, expected[i].first);
        EXPECT_EQ(type.GetAttachments()[i].model, expected[i].second);
    }
    // Reset empties the attachments and keeps the tags and slots.
    type.AddTag("Rock");
    // Together with the tag, this gives Reset something to keep, while the category set next is
    // something it must put back.
    type.SetSlotTexture(PROP_SLOT_ROOF, "roof.png");
    type.SetField("Category", "Plant");
    type.Reset();
    EXPECT_TRUE(type.GetAttachments().empty());
    EXPECT_EQ(type.GetCategory(), "Landscape");
    EXPECT_EQ(type.GetThumb(), "gfx\\stamp_icon.png");
    EXPECT_TRUE(type.HasTag("rock"));
    EXPECT_EQ(type.GetNumTextureSlots(), 1);
}

TEST_F(PropModelTypes, PlainFieldsKeepOrParseTheirValues)
{
    CPropModelType type;
    EXPECT_EQ(type.SetField("Shaded", "FALSE"), 1);
    // "yes" is accepted as a value but does not turn shading on; "true" does, as the next call
    // shows.
    EXPECT_EQ(type.SetField("Shaded", "yes"), 1);
    EXPECT_FALSE(type.IsShaded());
    EXPECT_EQ(type.SetField("shaded", "true"), 1);
    EXPECT_TRUE(type.IsShaded());
    EXPECT_EQ(type.SetField("Frequency", "12.9"), 1);
    // The fraction is dropped, not rounded: 12.9 becomes 12.
    EXPECT_EQ(type.GetFrequency(), 12);
    EXPECT_EQ(type.SetField("Tag", "Tree"), 1);
    EXPECT_EQ(type.SetField("tag", "TREE"), 1);
    // Tags are compared without regard to case, so "TREE" is accepted with 1 but not stored a
    // second time.
    EXPECT_EQ(type.GetTags().size(), 1u);
    EXPECT_EQ(type.SetField("Flavour", "green"), 0);
    EXPECT_FALSE(type.HasUnitType());
    // With no unit type named there is nothing to look up, and the answer is null.
    EXPECT_EQ(type.FindUnitType(), nullptr);
}

TEST_F(PropModelTypes, BadSlotsAreRefusedWithALine)
{
    // The log has to exist before the first refused call, since the counts below cover all of
    // them.
    CTestLog log;
    CPropModelType type;
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_EQ(type.SetField("Color_Nose", "1,2,3"), 0);
    EXPECT_EQ(type.SetField("Texture_", "a.png"), 0);
    // Valid slots run from 1 to 14, so 15 and 0 are the nearest values outside on each side. The
    // colour itself is well formed, leaving the slot as the reason for refusal.
    EXPECT_EQ(type.SetSlotColor(15, grey), 0);
    EXPECT_EQ(type.SetSlotColor(0, grey), 0);
    EXPECT_EQ(type.SetColorLink(PROP_SLOT_ROOF, 99), 0);
    EXPECT_EQ(type.SetSlotTexture(-7, "a.png"), 0);
    EXPECT_EQ(log.Count("WARNING: CPropModelType"), 6u) << log.Read();
    // Slot -1, what a failed name look-up gives, is ignored without a line.
    EXPECT_EQ(type.SetSlotColor(PROP_SLOT_NONE, grey), 0);
    EXPECT_EQ(log.Count("WARNING: "), 6u);
    // A refused call leaves no partial entry in any of the three lists.
    EXPECT_EQ(type.GetNumColorSlots() + type.GetNumColorLinks() + type.GetNumTextureSlots(), 0);
}

TEST_F(PropModelTypes, SlotNamesGiveTheirSlots)
{
    struct SCase { const char* name; int32_t slot; };
    // The name needs its prefix, so plain "Skin" finds nothing. Eyes gives -1 although a
    // Color_Eyes tag can set that slot, and All is no single slot. Empty and null names also give
    // -1.
    const SCase cases[] = {
        {"Color_Skin", 1},         {"texture_hair", 2},        {"Color_Clothing2", 4},
        {"Texture_TerrainBlend", 9}, {"COLOR_SCROLLTRANSMASK", 12}, {"Color_Crest", 14},
        {"Color_Eyes", -1},        {"Texture_Eyes", -1},       {"Skin", -1},
        {"Color_All", -1},         {"", -1},                   {nullptr, -1},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(GetColorSlotByName(c.name), c.slot) << (c.name != nullptr ? c.name : "null");
    }
}

TEST_F(PropModelTypes, TheRegistryMakesPropModelTypesAndASecondElementAddsToTheFirst)
{
    EXPECT_FALSE(IsGenericDataDefTag("PropModelType"));
    // The second name differs only in case, so its element extends the first type: the model
    // stays, the scale is set and the tags add up.
    ReadXml("<Defs><PropModelType InternalName='Prop_Tree'><Tag>Tree</Tag><Model>a.x</Model></PropModelType>"
            "<PropModelType InternalName='prop_tree'><Tag>Plant</Tag><Scale>2</Scale></PropModelType></Defs>");
    ASSERT_EQ(GetNumPropModelTypes(), 1);
    const SmartPtr<CPropModelType> tree = Find("PROP_TREE");
    ASSERT_NE(tree.Get(), nullptr);
    EXPECT_EQ(tree->GetTypeID(), CPropModelType::TYPE_ID);
    EXPECT_EQ(tree->GetModel(), "a.x");
    EXPECT_FLOAT_EQ(tree->GetScale(), 2.0f);
    EXPECT_TRUE(tree->HasAllTags({"tree", "plant"}));

    SmartPtr<CDataDefObject> unlisted;
    // An unlisted definition is made by tag name alone, so the cast checks that the registry picks
    // this class and not a generic one.
    unlisted.Attach(CreateUnlistedDataDef("PropModelType", "Prop_Loose"));
    EXPECT_NE(dynamic_cast<CPropModelType*>(unlisted.Get()), nullptr);
}

TEST_F(PropModelTypes, ListLookupsByNameIndexTagsAndCategory)
{
    ReadXml(ReadDataFile("English/Core Tiles/Props/PropModelTypes.xml"));
    ASSERT_EQ(GetNumPropModelTypes(), 4);
    EXPECT_EQ(Find("Prop_Missing").Get(), nullptr);
    EXPECT_EQ(Find(nullptr).Get(), nullptr);

    SmartPtr<CPropModelType> last;
    // With four types the valid positions are 0 to 3; the checks below step just outside both
    // ends.
    last.Attach(GetPropModelTypeByIndex(3));
    ASSERT_NE(last.Get(), nullptr);
    EXPECT_STREQ(last->GetInternalName(), "Prop_Crate");
    EXPECT_EQ(GetPropModelTypeByIndex(4), nullptr);
    EXPECT_EQ(GetPropModelTypeByIndex(-1), nullptr);

    SmartPtr<CPropModelType> tagged;
    tagged.Attach(FindPropModelTypeWithTags({"pedestrian", "Kingdom"}));
    ASSERT_NE(tagged.Get(), nullptr);
    EXPECT_STREQ(tagged->GetInternalName(), "Prop_Lantern");
    // An empty tag set rules nothing out, so the first listed type is the answer.
    tagged.Attach(FindPropModelTypeWithTags({}));
    ASSERT_NE(tagged.Get(), nullptr);
    EXPECT_STREQ(tagged->GetInternalName(), "Prop_Boulder");
    EXPECT_EQ(FindPropModelTypeWithTags({"Rock", "Plant"}), nullptr);

    // An empty tag set or a null category drops that filter; when both are given, a type has to
    // pass both, as the "Tool" cases show.
    const std::vector<SmartPtr<CPropModelType>> structures = CollectPropModelTypes({}, "structure");
    ASSERT_EQ(structures.size(), 2u);
    EXPECT_STREQ(structures[1]->GetInternalName(), "Prop_Crate");
    EXPECT_EQ(CollectPropModelTypes({"Tool"}, nullptr).size(), 1u);
    EXPECT_EQ(CollectPropModelTypes({"Tool"}, "Plant").size(), 0u);

    // The sample lantern bearer: links, attachments and its unit type's name.
    const SmartPtr<CPropModelType> lantern = Find("Prop_Lantern");
    ASSERT_NE(lantern.Get(), nullptr);
    EXPECT_EQ(lantern->GetAttachments().size(), 3u);
    EXPECT_EQ(lantern->GetNumColorLinks(), 2);
    EXPECT_TRUE(lantern->HasUnitType());
}

TEST_F(PropModelTypes, EveryFieldSurvivesTheImage)
{
    ReadXml(FULL_PROP_XML);
    // Types with few fields and with fourteen texture slots follow the full one, so a list read
    // with the wrong length would upset the types behind it.
    ReadXml("<Defs><PropModelType InternalName='Prop_Plain'><Model>plain.x</Model></PropModelType>"
            "<PropModelType InternalName='Prop_Second'>"
            "<Texture_All>all.png</Texture_All></PropModelType></Defs>");
    {
        const SmartPtr<CPropModelType> full = Find("Prop_Full");
        ASSERT_NE(full.Get(), nullptr);
        // The XML above has no tag for these two texts, so they are set directly. The braces drop
        // the reference before the list is cleared.
        full->SetFurtherText(0, "first further");
        full->SetFurtherText(1, "second further");
    }
    std::vector<std::string> before;
    for (CDataDefObject* definition : ListOf("PropModelType")) {
        before.push_back(Describe(*static_cast<CPropModelType*>(definition)));
    }
    ASSERT_EQ(before.size(), 3u);
    EXPECT_NE(before[0].find("attach=calf_right_Lcf:greave.x"), std::string::npos) << before[0];

    auto stream = MakeReadableStream([](CSaveArchive& archive) { EXPECT_EQ(SavePropModelTypes(&archive), 1); });
    // Emptying the list first means that whatever is described afterwards came from the stream.
    ClearPropModelTypes();
    ASSERT_EQ(LoadPropModelTypes(stream.get()), 1);
    // Nothing left over shows that the load consumed exactly what the save wrote.
    EXPECT_EQ(stream->GetRemaining(), 0u);
    std::vector<std::string> after;
    for (CDataDefObject* definition : ListOf("PropModelType")) {
        after.push_back(Describe(*static_cast<CPropModelType*>(definition)));
    }
    EXPECT_EQ(after, before);
}

TEST_F(PropModelTypes, ABrokenImageLeavesNoneOfItsTypes)
{
    ReadXml(FULL_PROP_XML);
    CSaveArchive writer("props", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    // The length before anything is saved marks where the block starts, and its first four bytes
    // are the type count.
    const size_t header = writer.GetLength();
    ASSERT_EQ(SavePropModelTypes(&writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(writer.GetBuffer(&bytes, &length), 1);
    const std::vector<uint8_t> good(bytes, bytes + length);
    ClearPropModelTypes();

    // The colour list's count follows the last attachment's model text, and
    // the first colour's slot word follows the count.
    const std::string lastModel = "greave.x";
    // The search takes the last match, because the calf attachment is the final one written. No
    // terminator follows the text, so the count starts right at its end.
    const auto lastModelAt = std::find_end(good.begin(), good.end(), lastModel.begin(), lastModel.end());
    const size_t colourCountAt = size_t(lastModelAt - good.begin()) + lastModel.size();
    ASSERT_LT(colourCountAt + 8, good.size());
    // These two checks pin the layout the cases below depend on: if the format changes, the test
    // stops here instead of spoiling unrelated bytes. The low byte of each word comes first.
    ASSERT_EQ(good[colourCountAt], 1);
    ASSERT_EQ(good[colourCountAt + 4], PROP_SLOT_SKIN);
    // Each case edits its own copy of the good bytes and names a log line it must cause. Filling a
    // count with 0x7F gives 2139062143, a positive number far beyond what the stream can hold.
    struct SCase { const char* name; std::function<void(std::vector<uint8_t>&)> spoil; const char* line; };
    const SCase cases[] = {
        {"cut in the texts", [&](std::vector<uint8_t>& s) { s.resize(header + 120); }, "ERROR: "},
        {"cut in the slot lists", [&](std::vector<uint8_t>& s) { s.resize(s.size() - 6); }, "ERROR: "},
        {"hostile type count", [&](std::vector<uint8_t>& s) { std::memset(&s[header], 0x7F, 4); }, "ERROR: "},
        {"hostile colour count", [&](std::vector<uint8_t>& s) { std::memset(&s[colourCountAt], 0x7F, 4); },
         "ERROR: "},
        {"colour slot out of range", [&](std::vector<uint8_t>& s) { s[colourCountAt + 4] = 15; },
         "colour slot 15 out of range"},
        {"colour slot given twice",
         [&](std::vector<uint8_t>& s) {
             // A second Skin entry: the count raised and the first entry repeated.
             s[colourCountAt] = 2;
             // An entry is 20 bytes: a four-byte slot and four floats, from offset 4 to 24 after
             // the count. It is copied out first because a vector must not insert a range of its
             // own elements.
             const std::vector<uint8_t> entry(s.begin() + std::ptrdiff_t(colourCountAt + 4),
                                              s.begin() + std::ptrdiff_t(colourCountAt + 24));
             s.insert(s.begin() + std::ptrdiff_t(colourCountAt + 4), entry.begin(), entry.end());
         },
         "colour slot 1 given twice"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This type is listed before the load, so the checks can tell undoing the block from
        // emptying the whole list.
        ReadXml("<Defs><PropModelType InternalName='Prop_Kept'><Tag>Rock</Tag></PropModelType></Defs>");
        std::vector<uint8_t> spoilt = good;
        c.spoil(spoilt);
        CSaveArchive reader("props", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
        ASSERT_EQ(reader.OpenFromMemory(spoilt.data(), spoilt.size(), 0, 1), 1);
        // Opened after the XML and the archive are read, so the counts cover the load alone.
        CTestLog log;
        EXPECT_EQ(LoadPropModelTypes(&reader), 0);
        EXPECT_GE(log.Count(c.line), 1u) << log.Read();
        EXPECT_EQ(log.Count("ERROR: LoadPropModelTypes:"), 1u) << log.Read();
        // What the list held before the block stays; nothing of the block does.
        ASSERT_EQ(GetNumPropModelTypes(), 1);
        EXPECT_EQ(Find("Prop_Full").Get(), nullptr);
        // Each case has to start from an empty list, or the count of 1 would fail in the next
        // round.
        ClearPropModelTypes();
    }
}

TEST_F(PropModelTypes, ATypeStillHeldOutlivesTheList)
{
    ReadXml(FULL_PROP_XML);
    const SmartPtr<CPropModelType> held = Find("Prop_Full");
    ASSERT_NE(held.Get(), nullptr);
    // The reset has to come before the clear, because it reaches types through the list.
    ResetAllPropModelTypes();
    ClearPropModelTypes();
    EXPECT_EQ(GetNumPropModelTypes(), 0);
    EXPECT_EQ(Find("Prop_Full").Get(), nullptr);
    // Reset kept the slot lists; the holder still reads them.
    EXPECT_EQ(held->GetNumColorSlots(), 1);
    // The XML said "Structure", so the default here shows that the reset changed the held object
    // itself.
    EXPECT_EQ(held->GetCategory(), "Landscape");
}

TEST_F(PropModelTypes, ThreadsFindingOrCreatingTheSameNamesListEachOnce)
{
    constexpr int NAMES = 300;
    std::vector<std::string> names;
    for (int i = 0; i < NAMES; ++i) {
        names.push_back("Prop_" + std::to_string(i));
    }
    // Each creating thread fills its own vector, so the vectors need no lock.
    std::vector<CPropModelType*> got[2];
    std::atomic<bool> done{false};
    auto create = [&](std::vector<CPropModelType*>& out) {
        for (const std::string& name : names) {
            CPropModelType* type = FindOrCreatePropModelType(name.c_str());
            out.push_back(type);
            // The pointer is kept after the release only to be compared; the list's own reference
            // keeps the type alive.
            type->Release();
        }
    };
    // A reader walks the list by position while it grows.
    std::thread reader([&] {
        while (!done.load()) {
            const int32_t count = GetNumPropModelTypes();
            // While the list is still empty this asks for position -1 and gets null, so the loop
            // simply tries again.
            if (CPropModelType* type = GetPropModelTypeByIndex(count - 1)) {
                // A type must already have its name when another thread can first see it in the
                // list.
                EXPECT_NE(type->GetInternalName()[0], '\0');
                type->Release();
            }
        }
    });
    std::thread first(create, std::ref(got[0]));
    std::thread second(create, std::ref(got[1]));
    first.join();
    second.join();
    // The reader stops only on this flag, so it is set after both creators are done and before the
    // reader is joined.
    done.store(true);
    reader.join();

    EXPECT_EQ(GetNumPropModelTypes(), NAMES);
    // Both threads went through the names in the same order, so equal vectors mean one shared
    // object for each name.
    EXPECT_EQ(got[0], got[1]);
}
