/*
 * Checks a design as a whole: its XML fields and how they are written back, its children, its
 * archive record, its combat modifiers and its use from two threads. Most tests hold the design
 * through a small owner that is not tied to the registry; those that need a full design read one
 * from XML and find it by name. Fields are checked in both directions, through the getter and in
 * the written element. The global constants and the draw manager are process-wide, so the tests
 * that set them also take them away again.
 */
#include "game/TileDesigns/TileDesign.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/EffectTriggerDef.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "tests/game/TileDesigns/TileDesignTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <atomic>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
// A design held by the test alone, emptied and freed at the end of scope.
struct SOwnedDesign
{
    CTileDesign* design;
    SOwnedDesign() : design(new CTileDesign())
    {
        // Keep-alive is switched off, so that the reference taken next decides how long the design
        // lives.
        design->SetKeepAlive(0);
        design->AddRef();
        design->SetInternalName("TD_Test", 1);
    }
    // Clearing comes before the release because children refer back to the design, and such a
    // cycle would keep it alive after the last outside reference is gone.
    ~SOwnedDesign()
    {
        design->Clear();
        design->Release();
    }
    // A copy would release the same reference a second time.
    SOwnedDesign(const SOwnedDesign&) = delete;
    SOwnedDesign& operator=(const SOwnedDesign&) = delete;
    CTileDesign* operator->() const { return design; }
};

// Gives the design's XML as text. The tests search it for single tags, so they don't depend on the
// order of the elements.
std::string ElementText(CTileDesign& design)
{
    CXMLFileCreator writer("TileDesigns");
    design.WriteXMLElement(writer, writer.AddElement(pugi::xml_node(), CTileDesign::TAG));
    std::string text;
    writer.WriteToText(text);
    return text;
}
} // namespace

// The text holds a percentage, the getter gives a fraction from 0 to 1, and writing turns it back
// into a whole percentage.
TEST_F(CTileDesignTest, ShadowTransparencyIsAPercentageHeldTo0To100AndWrittenRounded)
{
    struct SCase
    {
        // The case of 29 is there for the rounding: the float nearest to 0.29 lies just below it,
        // so cutting off the product with 100 could give 28.
        const char* text;
        float value;
        const char* written;
    };
    const SCase cases[] = {
        {"250", 1.0f, "<ShadowTransparency>100</ShadowTransparency>"},
        {"-20", 0.0f, "<ShadowTransparency>0</ShadowTransparency>"},
        {"35", 0.35f, "<ShadowTransparency>35</ShadowTransparency>"},
        {"29", 0.29f, "<ShadowTransparency>29</ShadowTransparency>"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        SOwnedDesign design;
        EXPECT_EQ(design->SetField("ShadowTransparency", c.text), 1);
        EXPECT_FLOAT_EQ(design->GetShadowTransparency(), c.value);
        EXPECT_NE(ElementText(*design.design).find(c.written), std::string::npos);
    }
    // Without the global constants the default is a half.
    SOwnedDesign plain;
    EXPECT_FLOAT_EQ(plain->GetShadowTransparency(), 0.5f);
    // The constant is read when asked, so a design made while the constants
    // were still being read (on another loading thread) gets the value read.
    COrvaneDefs* globals = CreateGlobalDefs();
    ASSERT_NE(globals, nullptr);
    globals->DefaultShadowTransparency = 0.25f;
    EXPECT_FLOAT_EQ(plain->GetShadowTransparency(), 0.25f);
    EXPECT_NE(ElementText(*plain.design).find("<ShadowTransparency>25</ShadowTransparency>"), std::string::npos);
    // Both the test's own reference and the global one are given up, so later tests again see a
    // process without the constants.
    globals->Release();
    ReleaseGlobalDefs();
}

// The slot is found from the word after "OverrideColor", in any case. The valid slots are 0 to 17.
TEST_F(CTileDesignTest, OverrideColoursByAnySlotNameAndOnlyEighteenSlots)
{
    SOwnedDesign design;
    // Blanks separate the numbers as well as commas do. The fourth number is not used: alpha comes
    // out as 1, not 7/255.
    EXPECT_EQ(design->SetField("overridecolorRoof", "255 128 0 7"), 1);
    // A word that names no slot is the design's element all the same.
    EXPECT_EQ(design->SetField("OverrideColorChimney", "1,2,3"), 1);
    // Without the prefix the word is no field of the design, so the answer is 0.
    EXPECT_EQ(design->SetField("Chimney", "1"), 0);
    EXPECT_EQ(design->IsXMLLoaded(), 1);
    float colour[4] = {};
    ASSERT_EQ(design->GetOverrideColor(8, colour), 1);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    // 128 / 255 is about 0.502.
    EXPECT_NEAR(colour[1], 0.502f, 1e-3f);
    EXPECT_FLOAT_EQ(colour[2], 0.0f);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
    // A slot inside the range that was never set reports 0, just as one outside the range does.
    EXPECT_EQ(design->GetOverrideColor(0, colour), 0);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // 18 is the first number past the end and -1 lies before the start; both calls are ignored and
    // must not write outside the table.
    design->SetOverrideColor(18, red);
    design->SetOverrideColor(-1, red);
    EXPECT_EQ(design->GetOverrideColor(18, colour), 0);
    const std::string text = ElementText(*design.design);
    // Written with the slot's own name in capitals, with commas and with the full alpha, whatever
    // the input looked like.
    EXPECT_NE(text.find("<OverrideColorROOF>255,128,0,255</OverrideColorROOF>"), std::string::npos);
    EXPECT_EQ(text.find("Chimney"), std::string::npos);
}

// Each bit of the mask is one quarter of the tile, 50 by 50. The footprint spans the quarters that
// are set.
TEST_F(CTileDesignTest, SubTileFlagsSizeTheFootprint)
{
    struct SCase
    {
        const char* mask;
        float width, depth;
    };
    // 12 is bits 4 and 8, which lie side by side and give 100 by 50. 9 is bits 1 and 8, which lie
    // one behind the other and give 50 by 100.
    const SCase cases[] = {{"15", 100, 100}, {"1", 50, 50}, {"12", 100, 50}, {"9", 50, 100}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mask);
        SOwnedDesign design;
        design->SetField("SubTileFlags", c.mask);
        EXPECT_FLOAT_EQ(design->GetFootprintWidth(), c.width);
        EXPECT_FLOAT_EQ(design->GetFootprintDepth(), c.depth);
    }
    SOwnedDesign fresh;
    // A design with no flags at all still has the full width of 100, not 0.
    EXPECT_FLOAT_EQ(fresh->GetFootprintWidth(), 100.0f);
    EXPECT_EQ(fresh->GetSubTileFlags(), 0u);
}

TEST_F(CTileDesignTest, WritingOverAnExistingFileNeedsOverwrite)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_existing_design.xml");
    // A file left by an earlier run with the same process id would make the first write fail.
    std::filesystem::remove(path);
    SOwnedDesign design;
    ASSERT_EQ(design->WriteXML(path.c_str(), 0), S_OK);
    // Adding null is tolerated; the real copy after it is what changes the design.
    design->AddObjectCopy(nullptr);
    CTileDesignObject source;
    design->AddObjectCopy(&source);
    EXPECT_EQ(design->IsModified(), 1);
    EXPECT_EQ(design->WriteXML(path.c_str(), 0), E_FAIL);
    // A refused write must keep the modified mark, or the unsaved change would pass for saved.
    // Only the successful write below clears it.
    EXPECT_EQ(design->IsModified(), 1);
    EXPECT_EQ(design->WriteXML(path.c_str(), 1), S_OK);
    EXPECT_EQ(design->IsModified(), 0);
    std::filesystem::remove(path);
}

// Covers making and adding children by tag, and the rule that a lookup returns a reference the
// caller must release, or null when nothing fits.
TEST_F(CTileDesignTest, ChildrenByTagAndLookupsWithAReference)
{
    SOwnedDesign design;
    EXPECT_EQ(design->CreateChild("Unknown", "x"), nullptr);
    // The tag is matched in any case. The new child is not in the design yet; AddChild does that.
    CDataDefObject* trigger = design->CreateChild("effecttrigger", "Glow");
    ASSERT_NE(trigger, nullptr);
    trigger->SetTypeID(CEffectTriggerDef::TYPE_ID);
    EXPECT_EQ(design->AddChild(trigger), 1);
    // The design has its own reference by now, so the pointer can still be compared below.
    trigger->Release();
    EXPECT_EQ(design->AddChild(nullptr), 0);
    SmartPtr<CEffectTriggerDef> first;
    first.Attach(design->GetEffectTrigger(0));
    EXPECT_EQ(first.Get(), trigger);
    EXPECT_EQ(design->GetEffectTrigger(1), nullptr);
    EXPECT_EQ(design->GetEffectTrigger(-1), nullptr);

    CTileDesignObject source;
    source.SetInternalName("Design_Stone", 1);
    ASSERT_EQ(design->AddObjectCopy(&source), 1);
    EXPECT_EQ(design->GetObject(1), nullptr);
    SmartPtr<CTileDesignObject> found;
    found.Attach(design->FindObject("design_stone"));
    ASSERT_NE(found.Get(), nullptr);
    // The list's reference and this one.
    EXPECT_EQ(found->GetRefCount(), 2);
    EXPECT_EQ(design->FindObject("Other"), nullptr);

    CTileDesignPath path;
    path.SetDesignElementName("Walk");
    EXPECT_EQ(design->AddPathCopy(&path), 1);
    // A second path with the same element name is refused with -1, the same answer as for null,
    // and the count stays at 1.
    EXPECT_EQ(design->AddPathCopy(&path), -1);
    EXPECT_EQ(design->AddPathCopy(nullptr), -1);
    EXPECT_EQ(design->GetPathCount(), 1u);
}

// Damaged records must make the load return 0 and leave no children behind, wherever the reading
// stops.
TEST_F(CTileDesignTest, BrokenImageRecordsFailWithoutAHalfReadDesign)
{
    LoadSampleProps();
    ReadXml("<TileDesign InternalName='TD_Full'><SubTileFlags>6</SubTileFlags>"
            "<OverrideColorWATER>0,0,255</OverrideColorWATER>"
            "<TileDesignObject InternalName='_obj0'><ObjectType>PropModelType</ObjectType>"
            "<ObjectDefName>Prop_Crate</ObjectDefName></TileDesignObject>"
            "<TileDesignPath InternalName='_path0'><TileDesignPathWaypoint InternalName='w'>"
            "<AnimationID>2</AnimationID></TileDesignPathWaypoint></TileDesignPath>"
            "<EffectTrigger InternalName='Fog'><EffectName>Fx_Fog</EffectName></EffectTrigger>"
            "<GameModifier><ModType>Resource</ModType><Attribute>Gold</Attribute><Value>1</Value></GameModifier>"
            "</TileDesign>");
    LinkStaged();
    CTileDesign* full = FindDesign("TD_Full");
    ASSERT_NE(full, nullptr);
    const std::vector<uint8_t> bytes = SaveRecord(*full);

    // Every cut of the record fails and leaves the design empty.
    for (size_t cut = 8; cut < bytes.size(); cut += 7) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> shortBytes(bytes.begin(), bytes.begin() + long(cut));
        SOwnedDesign read;
        EXPECT_EQ(read->Load(OpenRecord(shortBytes).get()), 0);
        EXPECT_EQ(read->GetObjectCount(), 0u);
        EXPECT_EQ(read->GetPathCount(), 0u);
        EXPECT_TRUE(read->GetEffectTriggers().empty());
    }

    // Hostile counts: a colour table past the 18 slots, and element counts
    // that the bytes left cannot hold.
    struct SCase
    {
        const char* what;
        size_t offset;
        int32_t value;
    };
    // The two colour tables start with their counts, 18 each, 72 bytes apart.
    const size_t flagCountAt = [&] {
        // Looks for two words of 18 with 4 + 72 = 76 bytes between their starts. The pair takes up
        // 80 bytes, hence the loop's limit.
        for (size_t i = 0; i + 80 <= bytes.size(); ++i) {
            int32_t word = 0;
            int32_t next = 0;
            std::memcpy(&word, bytes.data() + i, 4);
            std::memcpy(&next, bytes.data() + i + 4 + 18 * 4, 4);
            if (word == 18 && next == 18) {
                return i;
            }
        }
        // 0 stands for not found and is ruled out by the assertion below, so that no case changes
        // the wrong bytes.
        return size_t(0);
    }();
    ASSERT_NE(flagCountAt, 0u);
    // Skips the flag table (4 + 72 bytes) and the colour table (4 + 288 bytes, four floats for
    // each slot), so the object count is 368 bytes further on.
    const size_t objectCountAt = flagCountAt + 4 + 18 * 4 + 4 + 18 * 16;
    const SCase cases[] = {
        {"19 colour flags", flagCountAt, 19},
        {"negative colour flags", flagCountAt, -1},
        {"huge object count", objectCountAt, 0x7fffffff},
        {"negative object count", objectCountAt, -5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the intact record, so only one count is wrong at a time.
        std::vector<uint8_t> hostile = bytes;
        std::memcpy(hostile.data() + c.offset, &c.value, 4);
        SOwnedDesign read;
        EXPECT_EQ(read->Load(OpenRecord(hostile).get()), 0);
        EXPECT_EQ(read->GetObjectCount(), 0u);
    }
    SOwnedDesign untouched;
    EXPECT_EQ(untouched->Load(nullptr), 0);
}

// Modifiers of both kinds count when they name the stat asked for: 2 from the city and 3 from the
// unit make 5. The attack modifier is left out.
TEST_F(CTileDesignTest, DefenseModifiersSumTheCityAndUnitModifiersOfTheStat)
{
    ReadXml("<TileDesign InternalName='TD_Wall'>"
            "<GameModifier><ModType>City</ModType><Attribute>AdjustDefendingUnit</Attribute>"
            "<StrVal>UnitStat_Defense</StrVal><Value>2</Value></GameModifier>"
            "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
            "<StrVal>UnitStat_Defense</StrVal><Value>3</Value></GameModifier>"
            "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
            "<StrVal>UnitStat_Attack</StrVal><Value>5</Value></GameModifier>"
            "</TileDesign>");
    CTileDesign* wall = FindDesign("TD_Wall");
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->GetGameModifiers().size(), 3u);
    // The starting value of -1 can't be a result here, so the checks prove that all three outputs
    // are written.
    float sum = -1.0f;
    float product = -1.0f;
    float percent = -1.0f;
    EXPECT_TRUE(wall->GetDefenseModifiers("UnitStat_Defense", sum, product, percent));
    EXPECT_FLOAT_EQ(sum, 5.0f);
    EXPECT_FLOAT_EQ(product, 1.0f);
    EXPECT_FLOAT_EQ(percent, 0.0f);
    EXPECT_FALSE(wall->GetDefenseModifiers("UnitStat_Morale", sum, product, percent));
    // With no match the sum is set back to 0 and doesn't keep the 5 of the call before.
    EXPECT_FLOAT_EQ(sum, 0.0f);
}

// One thread adds objects while another counts, reads and searches them, with the draw manager
// reporting a graphics thread.
TEST_F(CTileDesignTest, AGraphicsThreadReadsObjectsWhileTheGameThreadAddsThem)
{
    CDrawManager drawManager;
    drawManager.SetGraphicsThreadEnabled(true);
    // Set before the design is made, and taken away only after the inner scope has freed the
    // design.
    SetDrawManager(&drawManager);
    {
        SOwnedDesign design;
        std::atomic<bool> done{false};
        std::atomic<int> seen{0};
        std::thread graphics([&] {
            // One pass more after the last add, so that every object is read.
            for (bool last = false; !last;) {
                // Read before the pass and not after it: once this is true all adds are finished,
                // so the pass that follows sees the complete list.
                last = done.load();
                // The list may grow during the pass, but nothing is removed, so each index below
                // this count stays valid.
                const uint32_t count = design->GetObjectCount();
                for (uint32_t i = 0; i < count; ++i) {
                    if (CTileDesignObject* object = design->GetObject(i)) {
                        // The LOD was set on the source before it was copied, so an object that
                        // can be reached should already show 4.
                        seen += object->GetLOD() == 4 ? 1 : 0;
                        object->Release();
                    }
                }
                // Null until the first object has been added, so the result is checked before its
                // release.
                if (CTileDesignObject* found = design->FindObject("Design_Rock")) {
                    found->Release();
                }
            }
        });
        CTileDesignObject source;
        source.SetInternalName("Design_Rock", 1);
        source.SetLOD(4);
        for (int i = 0; i < 300; ++i) {
            ASSERT_EQ(design->AddObjectCopy(&source), 1);
        }
        done = true;
        graphics.join();
        EXPECT_EQ(design->GetObjectCount(), 300u);
        // How many passes run depends on timing, so the total isn't fixed and only has to be above
        // zero.
        EXPECT_GT(seen.load(), 0);
    }
    // The manager is a local of this test, so the global pointer has to be cleared before it goes
    // out of scope.
    SetDrawManager(nullptr);
}
