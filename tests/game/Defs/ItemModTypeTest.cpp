/*
 * Checks the registry of item modifier types, a tree in which types own entries, entries own
 * spinner entries, and these list the names they allow. The tests build the tree from one XML
 * sample, then look into it, replace a type, or send it through an archive. Saved bytes serve as a
 * snapshot of the whole registry: equal bytes before and after mean that nothing was lost, added
 * or reordered. The load tests rely on this, both for a good round trip and for refused input.
 */
#include "game/Defs/ItemModType.h"
#include "game/Defs/ItemModTypeEntry.h"
#include "game/Defs/ItemModTypeRegistry.h"
#include "game/Defs/ItemModTypeSpinnerEntry.h"

#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class ItemModTypes : public CDefinitionsTest
{
};

// Holds the edge cases on purpose: a negative slider minimum, a slider maximum that is not a
// number, three allowed names whose order matters, and a spinner entry placed directly under a
// type.
const char* const ITEM_MOD_SAMPLE =
    "<ItemModifierTypes>"
    "<ItemModifierType InternalName='Mod_Edge'><DisplayName>Edge</DisplayName>"
    "<ItemModEntry InternalName='Entry_Sharpness'><DisplayName>Sharpness</DisplayName><Type>Int</Type>"
    "<SliderMin>-5</SliderMin><SliderMax>x</SliderMax><CanBeRestricted>1</CanBeRestricted>"
    "<SpinnerEntry InternalName='Spin_Blade'><DisplayName>Blade</DisplayName>"
    "<AllowedItemModEntry>Entry_A</AllowedItemModEntry><AllowedItemModEntry>Entry_B</AllowedItemModEntry>"
    "<AllowedItemModEntry>Entry_C</AllowedItemModEntry></SpinnerEntry>"
    "</ItemModEntry>"
    // A spinner entry belongs inside an entry only.
    "<SpinnerEntry InternalName='Spin_Stray'><AllowedItemModEntry>Entry_A</AllowedItemModEntry></SpinnerEntry>"
    "</ItemModifierType>"
    "<ItemModifierType InternalName='Mod_Weight'><DisplayName>Weight</DisplayName>"
    "<ItemModEntry InternalName='Entry_Heft'><DataFillOverride>Heavy</DataFillOverride></ItemModEntry>"
    "</ItemModifierType>"
    "</ItemModifierTypes>";

SmartPtr<CItemModType> FindModType(const char* name)
{
    // Attach takes over the reference that the lookup returns and adds none, so a type held
    // through this helper counts one reference more than the registry's own.
    SmartPtr<CItemModType> type;
    type.Attach(FindItemModType(name));
    return type;
}

std::vector<uint8_t> SavedItemModTypes()
{
    CSaveArchive out("item mods", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    SaveItemModTypes(&out);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    // GetBuffer hands out a pointer and a length, so the bytes are copied into a vector that stays
    // valid once the archive is gone.
    out.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST_F(ItemModTypes, NestedElementsBuildTypesEntriesAndSpinners)
{
    ReadXml(ITEM_MOD_SAMPLE);
    ASSERT_EQ(GetItemModTypeCount(), 2);
    SmartPtr<CItemModType> edge = FindModType("Mod_Edge");
    ASSERT_TRUE(edge);
    EXPECT_EQ(FindItemModType("mod_edge"), nullptr);
    EXPECT_EQ(edge->GetDisplayName(), "Edge");
    ASSERT_EQ(edge->GetEntries().size(), 1u);
    const CItemModTypeEntry& sharpness = *edge->GetEntries()[0];
    EXPECT_STREQ(sharpness.GetInternalName(), "Entry_Sharpness");
    EXPECT_EQ(sharpness.GetEntryType(), "Int");
    EXPECT_EQ(sharpness.GetSliderMin(), -5);
    // The sample gives "x" here, and text that is not a number reads as 0.
    EXPECT_EQ(sharpness.GetSliderMax(), 0);
    EXPECT_EQ(sharpness.GetCanBeRestricted(), 1);
    // One spinner entry and not two: Spin_Stray sits outside the entry and is not attached to it.
    ASSERT_EQ(sharpness.GetSpinnerEntries().size(), 1u);
    EXPECT_EQ(sharpness.GetSpinnerEntries()[0]->GetAllowedItemModEntries(),
              (std::vector<std::string>{"Entry_A", "Entry_B", "Entry_C"}));

    // An entry for a parent that is not a registered type is not made.
    SmartPtr<CItemModType> stray(new CItemModType());
    // Giving an object a name does not register it, so the entry below is refused although its
    // parent is a real object.
    stray->SetInternalName("Mod_Unregistered", 1);
    EXPECT_EQ(CreateItemModEntry(stray.Get(), "Entry_X"), nullptr);
    EXPECT_EQ(CreateItemModEntry(nullptr, "Entry_X"), nullptr);
    EXPECT_EQ(CreateItemModType(""), nullptr);

    // The reset pass empties the entries and keeps the types.
    ResetItemModTypes();
    EXPECT_EQ(GetItemModTypeCount(), 2);
    // The pointer held since before the reset sees the change, so the registered object itself was
    // emptied and not swapped for a new one. The reference to the sharpness entry must not be used
    // from here on.
    EXPECT_TRUE(edge->GetEntries().empty());
}

TEST_F(ItemModTypes, ALaterTypeOfTheNameReplacesAndReleasesTheEarlier)
{
    ReadXml(ITEM_MOD_SAMPLE);
    SmartPtr<CItemModType> earlier = FindModType("Mod_Weight");
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->GetRefCount(), 2);   // the registry's and ours
    ReadXml("<ItemModifierType InternalName='Mod_Weight'><DisplayName>Heft</DisplayName></ItemModifierType>");
    // The count stays at 2 because the new Mod_Weight takes the place of the old one and is not
    // added beside it.
    EXPECT_EQ(GetItemModTypeCount(), 2);
    EXPECT_EQ(FindModType("Mod_Weight")->GetDisplayName(), "Heft");
    // Only ours is left: the replaced type is freed with it.
    EXPECT_EQ(earlier->GetRefCount(), 1);
    EXPECT_EQ(earlier->GetDisplayName(), "Weight");
}

TEST_F(ItemModTypes, ImageBlockRoundTripsToTheSameBytes)
{
    ReadXml(ITEM_MOD_SAMPLE);
    const std::vector<uint8_t> bytes = SavedItemModTypes();
    // The registry is emptied first, so whatever is found after the load can only come from the
    // bytes.
    DestroyItemModTypes();
    ASSERT_EQ(GetItemModTypeCount(), 0);
    CSaveArchive in("item mods", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(in.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    ASSERT_EQ(LoadItemModTypes(&in), 1);
    SmartPtr<CItemModType> edge = FindModType("Mod_Edge");
    ASSERT_TRUE(edge);
    ASSERT_EQ(edge->GetEntries().size(), 1u);
    ASSERT_EQ(edge->GetEntries()[0]->GetSpinnerEntries().size(), 1u);
    EXPECT_EQ(edge->GetEntries()[0]->GetSpinnerEntries()[0]->GetAllowedItemModEntries().size(), 3u);
    // Saving again compares every written field and the order of the types, which the few checks
    // above do not cover.
    EXPECT_EQ(SavedItemModTypes(), bytes);
}

TEST_F(ItemModTypes, HostileCountsAreRefusedAndTheRegistryIsKept)
{
    ReadXml(ITEM_MOD_SAMPLE);
    const std::vector<uint8_t> before = SavedItemModTypes();
    // A type record whose innermost counts the case chooses.
    const auto writeType = [](CSaveArchive& out, int32_t entries, int32_t spinners, int32_t allowed,
                              size_t padding) {
        out.WriteInt32(1);
        out.WriteCString("Mod_Bad");
        CItemModType type;
        type.SetInternalName("Mod_Bad", 1);
        // The qualified call writes the base class part alone. The type's own fields follow by
        // hand, so that the counts among them can be chosen.
        type.CDataDefObject::Save(&out);
        out.WriteCString("Bad");
        out.WriteInt32(entries);
        CItemModTypeEntry entry;
        entry.CDataDefObject::Save(&out);
        for (int i = 0; i < 3; ++i) {
            out.WriteCString("");
        }
        for (int i = 0; i < 3; ++i) {
            out.WriteInt32(0);
        }
        out.WriteInt32(spinners);
        CItemModTypeEntry_SpinnerEntry spinner;
        spinner.CDataDefObject::Save(&out);
        out.WriteCString("");
        out.WriteInt32(allowed);
        for (size_t i = 0; i < padding; ++i) {
            out.WriteUInt8(0);
        }
    };
    struct SCase
    {
        const char* name;
        std::function<void(CSaveArchive&)> write;
    };
    // The padding is sized per claimed element: 2000 entries at 60 bytes give 120000, 300 spinners
    // at 40 give 12000, and 2000 names at 4 give 8000. The last case claims the same 2000 names
    // with no padding, so it runs out of bytes instead.
    const SCase cases[] = {
        {"type count over the bytes left", [](CSaveArchive& out) { out.WriteInt32(100000); }},
        {"entries over the cap", [&](CSaveArchive& out) { writeType(out, 2000, 0, 0, 2000 * 60); }},
        {"spinners over the cap", [&](CSaveArchive& out) { writeType(out, 1, 300, 0, 300 * 40); }},
        {"allowed names over the cap", [&](CSaveArchive& out) { writeType(out, 1, 1, 2000, 2000 * 4); }},
        {"allowed names over the bytes left", [&](CSaveArchive& out) { writeType(out, 1, 1, 2000, 0); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CSaveArchive> stream = MakeReadableStream(c.write);
        CTestLog log;
        EXPECT_EQ(LoadItemModTypes(stream.get()), 0);
        EXPECT_NE(log.Read().find("ERROR: LoadItemModTypes"), std::string::npos);
        // Mod_Bad must not show up even when the fault lies in its innermost list, after its name
        // and outer counts were read.
        EXPECT_EQ(SavedItemModTypes(), before);
    }
}
