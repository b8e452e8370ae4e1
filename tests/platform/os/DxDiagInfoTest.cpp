/*
 * Drives CDxDiagInfo over a provider tree built in memory and compares the records it gathers with
 * what was planted. The helpers fill containers from the same field lists that name a record's
 * properties, and a test then removes or changes one property to see where reading stops. The
 * reader is used in a fixed order: Initialize, SetSections where a choice is wanted, GatherAll,
 * then the getters. The static typed readers and the container's own lookup are also tested alone.
 */
#include "platform/os/DxDiagInfo.h"

#include "platform/os/DxDiagContainer.h"
#include "platform/os/DxDiagFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using platform::CDxDiagContainer;
using platform::CDxDiagInfo;

// Every property a record reads, so a section reads to its end unless a
// test takes one away.
void FillRecordProperties(CDxDiagContainer& container, platform::SDxDiagFieldList list)
{
    for (size_t index = 0; index < list.count; ++index) {
        const platform::SDxDiagField& field = list.fields[index];
        switch (field.kind) {
        case platform::DXDIAG_FIELD_TEXT:
            // The property's own name serves as its text, so a value read into the wrong field
            // shows up in a comparison.
            container.SetText(field.name, field.name);
            break;
        case platform::DXDIAG_FIELD_UINT32:
            container.SetUInt(field.name, 7);
            break;
        case platform::DXDIAG_FIELD_INT32:
            container.SetInt(field.name, -7);
            break;
        case platform::DXDIAG_FIELD_BOOL:
            container.SetBool(field.name, true);
            break;
        case platform::DXDIAG_FIELD_INT64:
            // 64-bit values are stored as decimal text, which is what GetInt64Value parses. This
            // one is 2 to the power 33, too large for a 32-bit read.
            container.SetText(field.name, "8589934592");
            break;
        }
    }
}

void FillCpuMaskRows(CDxDiagContainer& system, int rows)
{
    for (int row = 0; row < rows; ++row) {
        for (int word = 0; word < platform::DXDIAG_CPU_MASK_WORDS; ++word) {
            char name[96];
            platform::FormatDxDiagCpuMaskName(row, word, name, sizeof(name));
            // Each word gets its own value and none is zero, so an unread word can be told from a
            // read one. Row 0 word 0 holds 1, and row 2 word 1 holds 34.
            system.SetUInt(name, uint32_t(row * 16 + word + 1));
        }
    }
}

CDxDiagContainer& AddSoundDevice(platform::CDxDiagTreeProvider& provider, const char* name)
{
    // Repeated calls reach the same two outer containers, so devices added one after another end
    // up in one list. The name must differ for each device.
    CDxDiagContainer& device =
        provider.Root().AddChild("DxDiag_DirectSound").AddChild("DxDiag_SoundDevices").AddChild(name);
    FillRecordProperties(device, platform::GetDxDiagSoundInfoFields());
    return device;
}

platform::SDxDiagSections OnlySections(bool system, bool display, bool playback, bool capture)
{
    // Only the four sections passed in can be on; the other seven are off. Designated initializers
    // must follow the order in which the members are declared.
    return {.systemInfo = system,
            .systemDevices = false,
            .directXFiles = false,
            .displayDevices = display,
            .soundPlaybackDevices = playback,
            .soundCaptureDevices = capture,
            .music = false,
            .input = false,
            .network = false,
            .showFilters = false,
            .logicalDisks = false};
}
} // namespace

TEST(DxDiagInfo, RefusesToGatherWithoutAnInitializedProvider)
{
    platform::CDxDiagTreeProvider provider;
    CDxDiagInfo info(&provider);
    // The provider exists but Initialize has not run, and having a provider is not enough to
    // gather.
    EXPECT_EQ(info.GatherAll(), E_INVALIDARG);

    CDxDiagInfo withoutProvider(nullptr);
    EXPECT_EQ(withoutProvider.Initialize(false), E_POINTER);
    EXPECT_EQ(withoutProvider.GatherAll(), E_INVALIDARG);

    provider.SetInitializeResult(E_OUTOFMEMORY);
    // The provider's own error code comes back unchanged, and the reader stays uninitialized after
    // it.
    EXPECT_EQ(info.Initialize(false), E_OUTOFMEMORY);
    EXPECT_EQ(info.GatherAll(), E_INVALIDARG);

    provider.SetInitializeResult(S_OK);
    // A failed start is not final: the same reader can be initialized again. Gathering from an
    // empty tree then succeeds, because absent sections are not errors.
    ASSERT_EQ(info.Initialize(false), S_OK);
    EXPECT_EQ(info.GatherAll(), S_OK);
    // Released, the reader is back where it started.
    info.Release();
    EXPECT_EQ(info.GatherAll(), E_INVALIDARG);
}

TEST(DxDiagInfo, TypedReadersRefuseAnotherVariantType)
{
    CDxDiagContainer container;
    container.SetText("text", "hello");
    container.SetText("decimal", "-8589934592");
    container.SetText("notDecimal", "12 MB");
    // Twenty nines are more than a signed 64-bit integer can hold, whose largest value has
    // nineteen digits. The read must refuse the text rather than wrap or clamp it.
    container.SetText("tooBig", "99999999999999999999");
    // This is above the largest signed 32-bit value, so it comes back intact only if it stays
    // unsigned all the way.
    container.SetUInt("unsigned", 4000000000u);
    container.SetInt("signed", -3);
    container.SetBool("flag", true);

    // The starting values differ from those the successful reads below store, so both an unwanted
    // write and a missing one would be noticed.
    char text[16] = "untouched";
    uint32_t unsignedValue = 1;
    int32_t signedValue = 1;
    bool flag = false;
    int64_t wide = 1;

    EXPECT_EQ(CDxDiagInfo::GetStringValue(&container, "unsigned", text, sizeof(text)), E_INVALIDARG);
    EXPECT_EQ(CDxDiagInfo::GetUIntValue(&container, "signed", unsignedValue), E_INVALIDARG);
    EXPECT_EQ(CDxDiagInfo::GetIntValue(&container, "unsigned", signedValue), E_INVALIDARG);
    EXPECT_EQ(CDxDiagInfo::GetBoolValue(&container, "text", flag), E_INVALIDARG);
    EXPECT_EQ(CDxDiagInfo::GetInt64Value(&container, "unsigned", wide), E_INVALIDARG);
    EXPECT_EQ(CDxDiagInfo::GetInt64Value(&container, "notDecimal", wide), E_INVALIDARG);
    EXPECT_EQ(CDxDiagInfo::GetInt64Value(&container, "tooBig", wide), E_INVALIDARG);
    // A refused read leaves the output alone.
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(unsignedValue, 1u);
    EXPECT_EQ(signedValue, 1);
    EXPECT_FALSE(flag);
    EXPECT_EQ(wide, 1);

    // A missing property answers the container's own failure.
    EXPECT_EQ(CDxDiagInfo::GetUIntValue(&container, "absent", unsignedValue), E_FAIL);
    // A null container is refused with E_INVALIDARG, while a property the container lacks gives
    // E_FAIL.
    EXPECT_EQ(CDxDiagInfo::GetUIntValue(nullptr, "unsigned", unsignedValue), E_INVALIDARG);

    EXPECT_EQ(CDxDiagInfo::GetStringValue(&container, "text", text, sizeof(text)), S_OK);
    EXPECT_STREQ(text, "hello");
    EXPECT_EQ(CDxDiagInfo::GetUIntValue(&container, "unsigned", unsignedValue), S_OK);
    EXPECT_EQ(unsignedValue, 4000000000u);
    EXPECT_EQ(CDxDiagInfo::GetIntValue(&container, "signed", signedValue), S_OK);
    EXPECT_EQ(signedValue, -3);
    EXPECT_EQ(CDxDiagInfo::GetBoolValue(&container, "flag", flag), S_OK);
    EXPECT_TRUE(flag);
    EXPECT_EQ(CDxDiagInfo::GetInt64Value(&container, "decimal", wide), S_OK);
    EXPECT_EQ(wide, -8589934592LL);
}

TEST(DxDiagInfo, StringValueIsCutToSizeMinusOneAndTerminated)
{
    CDxDiagContainer container;
    container.SetText("name", "abcdef");
    struct SCase { const char* name; size_t size; const char* expected; };
    // The six letters need seven bytes with the terminator. A size of 6 therefore leaves five
    // letters, and a size of 1 leaves an empty string. Cutting is still a success.
    const SCase cases[] = {
        {"room to spare", 12, "abcdef"},
        {"exact fit",      7, "abcdef"},
        {"one short",      6, "abcde"},
        {"terminator only", 1, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[16];
        // The fill makes the byte just past the given size checkable. Each size in the table must
        // stay below 16, or that check would read outside the buffer.
        std::memset(buffer, 'x', sizeof(buffer));
        ASSERT_EQ(CDxDiagInfo::GetStringValue(&container, "name", buffer, c.size), S_OK);
        EXPECT_STREQ(buffer, c.expected);
        // Nothing is written past the given size.
        EXPECT_EQ(buffer[c.size], 'x');
    }
    char buffer[4];
    // With size 0 there is no room even for the terminator, so the call is refused instead of
    // cutting the text.
    EXPECT_EQ(CDxDiagInfo::GetStringValue(&container, "name", buffer, 0), E_INVALIDARG);

    // In a record: a long description is cut to its field, the letter to one character.
    platform::CDxDiagTreeProvider provider;
    CDxDiagContainer& device = AddSoundDevice(provider, "0");
    // This replaces the text that AddSoundDevice stored. The 199 characters expected below mean
    // that the field holds 200 with its terminator.
    device.SetText("szDescription", std::string(500, 'd'));
    CDxDiagContainer& system = provider.Root().AddChild("DxDiag_SystemInfo");
    FillRecordProperties(system, platform::GetDxDiagSystemInfoFields());
    system.SetText("szDirectXVersionLetter", "cx");
    // The reader is given the provider's address, so the provider is declared first and is
    // destroyed after it.
    CDxDiagInfo info(&provider);
    ASSERT_EQ(info.Initialize(false), S_OK);
    info.SetSections(OnlySections(true, false, true, false));
    ASSERT_EQ(info.GatherAll(), S_OK);
    ASSERT_EQ(info.GetSoundDevices().size(), 1u);
    EXPECT_EQ(std::string(info.GetSoundDevices()[0].szDescription), std::string(199, 'd'));
    ASSERT_NE(info.GetSystemInfo(), nullptr);
    EXPECT_STREQ(info.GetSystemInfo()->szDirectXVersionLetter, "c");
}

TEST(DxDiagInfo, ASectionEndsAtItsFirstFailingReadAndKeepsWhatItRead)
{
    platform::CDxDiagTreeProvider provider;
    AddSoundDevice(provider, "first");
    CDxDiagContainer& second = AddSoundDevice(provider, "second");
    AddSoundDevice(provider, "third");
    // Fields are read in list order: szOtherDrivers comes before szProvider, while szType and the
    // acceleration level come after it. The device is the middle one of three, so the test shows
    // both what is kept and what is never reached.
    second.RemoveProp("szProvider");
    // The display's memory is a number where a text is read: the same stop.
    CDxDiagContainer& display = provider.Root().AddChild("DxDiag_DisplayDevices").AddChild("0");
    FillRecordProperties(display, platform::GetDxDiagDisplayInfoFields());
    // Setting the number replaces the text of the same name, so the property is present but has
    // the wrong type.
    display.SetUInt("szDisplayMemoryEnglish", 64);

    CDxDiagInfo info(&provider);
    ASSERT_EQ(info.Initialize(false), S_OK);
    // GatherAll succeeds whatever its sections met.
    ASSERT_EQ(info.GatherAll(), S_OK);

    const auto& sounds = info.GetSoundDevices();
    // The second device stays in the list although it was read only in part, and the third is
    // absent because the section ended before it.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_STREQ(sounds[0].szProvider, "szProvider");
    EXPECT_STREQ(sounds[0].szTestResultLocalized, "szTestResultLocalized");
    EXPECT_EQ(sounds[0].lAccelerationLevel, -7);
    // Read up to the missing property, zero after it.
    EXPECT_STREQ(sounds[1].szOtherDrivers, "szOtherDrivers");
    EXPECT_STREQ(sounds[1].szProvider, "");
    EXPECT_STREQ(sounds[1].szType, "");
    EXPECT_EQ(sounds[1].lAccelerationLevel, 0);
    EXPECT_FALSE(sounds[1].bDefaultSoundPlayback);

    // Each section stops on its own: the sound list and the display list both hold what was read
    // before their separate failures.
    ASSERT_EQ(info.GetDisplayDevices().size(), 1u);
    const platform::SDxDiagDisplayInfo& shown = info.GetDisplayDevices()[0].info;
    EXPECT_STREQ(shown.szDisplayMemoryLocalized, "szDisplayMemoryLocalized");
    EXPECT_STREQ(shown.szDisplayMemoryEnglish, "");
    EXPECT_STREQ(shown.szDisplayModeEnglish, "");
    EXPECT_EQ(shown.dwWidth, 0u);

    // No capture devices container, no system container: those stay empty.
    EXPECT_TRUE(info.GetSoundCaptureDevices().empty());
    EXPECT_EQ(info.GetSystemInfo(), nullptr);
}

TEST(DxDiagInfo, CpuMaskRowsAreReadUntilTheFirstMissingProperty)
{
    struct SCase { const char* name; int fullRows; bool partialRow; int rowsRead; };
    // The partial case has rows 0 to 2 complete, two words in row 3 and one word in row 4. Rows
    // count from zero, so fullRows is also the index of the partial row.
    const SCase cases[] = {
        {"no rows",            0, false, 0},
        {"three and a half",   3, true,  3},
        {"all sixteen",       16, false, 16},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::CDxDiagTreeProvider provider;
        CDxDiagContainer& system = provider.Root().AddChild("DxDiag_SystemInfo");
        FillRecordProperties(system, platform::GetDxDiagSystemInfoFields());
        FillCpuMaskRows(system, c.fullRows);
        if (c.partialRow) {
            char name[96];
            for (int word = 0; word < 2; ++word) {
                platform::FormatDxDiagCpuMaskName(c.fullRows, word, name, sizeof(name));
                // The high half sets these values apart from those of the complete rows, which are
                // all small numbers.
                system.SetUInt(name, 0xABCD0000u + uint32_t(word));
            }
            // A later row alone does not count once one before it is missing.
            platform::FormatDxDiagCpuMaskName(c.fullRows + 1, 0, name, sizeof(name));
            system.SetUInt(name, 0xFFFFu);
        }
        CDxDiagInfo info(&provider);
        ASSERT_EQ(info.Initialize(false), S_OK);
        info.SetSections(OnlySections(true, false, false, false));
        ASSERT_EQ(info.GatherAll(), S_OK);
        const platform::SDxDiagSystemInfo* read = info.GetSystemInfo();
        ASSERT_NE(read, nullptr);
        // Running out of mask rows does not cost the record its ordinary fields.
        EXPECT_STREQ(read->szTimeEnglish, "szTimeEnglish");
        for (int row = 0; row < platform::DXDIAG_CPU_MASK_ROWS; ++row) {
            for (int word = 0; word < platform::DXDIAG_CPU_MASK_WORDS; ++word) {
                uint32_t expected = row < c.rowsRead ? uint32_t(row * 16 + word + 1) : 0u;
                // The words read before the gap are kept even though their row is incomplete. Row
                // 3 shows 0xABCD0000 and 0xABCD0001 and then two zeros, and the lone word in row 4
                // is expected as zero.
                if (c.partialRow && row == c.fullRows && word < 2) {
                    expected = 0xABCD0000u + uint32_t(word);
                }
                EXPECT_EQ(read->ExtendedCPUFunctionBitmasks[row][word], expected) << row << "," << word;
            }
        }
    }
    char name[96];
    // The row is added to 0x80000009 and the word selects 32 bits. Row 15 gives 0x80000018, as 9
    // plus 15 is hexadecimal 18, and word 3 starts at bit 96.
    platform::FormatDxDiagCpuMaskName(0, 0, name, sizeof(name));
    EXPECT_STREQ(name, "ExtendedCPUFunctionBitmasks_0x80000009_bits0_31");
    platform::FormatDxDiagCpuMaskName(15, 3, name, sizeof(name));
    EXPECT_STREQ(name, "ExtendedCPUFunctionBitmasks_0x80000018_bits96_127");
}

TEST(DxDiagInfo, GathersOnlyTheSectionsAskedForAndBothSoundListsTogether)
{
    platform::CDxDiagTreeProvider provider;
    // All the sections used here are present in the tree, so an empty result below comes from the
    // choice of sections and not from missing data.
    FillRecordProperties(provider.Root().AddChild("DxDiag_SystemInfo"), platform::GetDxDiagSystemInfoFields());
    FillRecordProperties(provider.Root().AddChild("DxDiag_DisplayDevices").AddChild("0"),
                         platform::GetDxDiagDisplayInfoFields());
    AddSoundDevice(provider, "0");
    FillRecordProperties(provider.Root()
                             .AddChild("DxDiag_DirectSound")
                             .AddChild("DxDiag_SoundCaptureDevices")
                             .AddChild("0"),
                         platform::GetDxDiagSoundCaptureInfoFields());

    CDxDiagInfo info(&provider);
    ASSERT_EQ(info.Initialize(false), S_OK);
    info.SetSections(OnlySections(false, false, false, true));
    ASSERT_EQ(info.GatherAll(), S_OK);
    EXPECT_EQ(info.GetSystemInfo(), nullptr);
    EXPECT_TRUE(info.GetDisplayDevices().empty());
    // Only capture was asked for, yet the playback list is filled as well: asking for either sound
    // list gathers both.
    EXPECT_EQ(info.GetSoundDevices().size(), 1u);
    EXPECT_EQ(info.GetSoundCaptureDevices().size(), 1u);

    // A second gathering starts over rather than appending.
    info.SetSections(OnlySections(true, true, true, false));
    // The sections can be changed between gatherings without another Initialize. A sound list that
    // was appended to would now hold two devices.
    ASSERT_EQ(info.GatherAll(), S_OK);
    EXPECT_NE(info.GetSystemInfo(), nullptr);
    EXPECT_EQ(info.GetDisplayDevices().size(), 1u);
    EXPECT_EQ(info.GetSoundDevices().size(), 1u);
}

TEST(DxDiagInfo, ReadsTheNestedListsOfTheOtherSections)
{
    platform::CDxDiagTreeProvider provider;
    CDxDiagContainer& root = provider.Root();
    CDxDiagContainer& display = root.AddChild("DxDiag_DisplayDevices").AddChild("0");
    FillRecordProperties(display, platform::GetDxDiagDisplayInfoFields());
    FillRecordProperties(display.AddChild("DXVADeinterlaceCaps").AddChild("0"),
                         platform::GetDxDiagDeinterlaceCapsFields());
    CDxDiagContainer& device = root.AddChild("DxDiag_SystemDevices").AddChild("0");
    FillRecordProperties(device, platform::GetDxDiagSystemDeviceInfoFields());
    FillRecordProperties(device.AddChild("Drivers").AddChild("0"), platform::GetDxDiagFileInfoFields());
    // A second driver under the same "Drivers" container makes sure the nested list is read past
    // its first entry.
    FillRecordProperties(device.AddChild("Drivers").AddChild("1"), platform::GetDxDiagFileInfoFields());
    CDxDiagContainer& input = root.AddChild("DxDiag_DirectInput");
    FillRecordProperties(input, platform::GetDxDiagInputInfoFields());
    CDxDiagContainer& hub = input.AddChild("DxDiag_DirectInputUSBRoot").AddChild("0");
    FillRecordProperties(hub, platform::GetDxDiagInputTreeNodeFields());
    // The hub now has a device "0", and the next line adds a "Drivers" container beside it. Only
    // the name tells the two kinds apart.
    FillRecordProperties(hub.AddChild("0"), platform::GetDxDiagInputTreeNodeFields());
    FillRecordProperties(hub.AddChild("Drivers").AddChild("0"), platform::GetDxDiagFileInfoFields());

    CDxDiagInfo info(&provider);
    ASSERT_EQ(info.Initialize(false), S_OK);
    ASSERT_EQ(info.GatherAll(), S_OK);
    ASSERT_EQ(info.GetDisplayDevices().size(), 1u);
    EXPECT_EQ(info.GetDisplayDevices()[0].deinterlaceCaps.size(), 1u);
    ASSERT_EQ(info.GetSystemDevices().size(), 1u);
    ASSERT_EQ(info.GetSystemDevices()[0].drivers.size(), 2u);
    // The helper sets every boolean field to true, so this shows that the second driver's record
    // was really filled and not just counted.
    EXPECT_TRUE(info.GetSystemDevices()[0].drivers[1].bProblem);
    ASSERT_NE(info.GetInput(), nullptr);
    ASSERT_EQ(info.GetInput()->usbDevices.size(), 1u);
    // The hub's driver list is its files, not a device below it.
    EXPECT_EQ(info.GetInput()->usbDevices[0].children.size(), 1u);
    EXPECT_EQ(info.GetInput()->usbDevices[0].drivers.size(), 1u);
    // Sections whose containers the provider lacks stay empty.
    EXPECT_EQ(info.GetMusic(), nullptr);
    EXPECT_TRUE(info.GetLogicalDisks().empty());
}

TEST(DxDiagContainer, FindsChildrenByDottedPathAndListsTheirNames)
{
    CDxDiagContainer root;
    root.AddChild("DxDiag_DirectSound").AddChild("DxDiag_SoundDevices").SetUInt("count", 2);
    // The name is longer than MAX_CHILD_NAME, so the container has to shorten it.
    root.AddChild(std::string(300, 'n'));

    const CDxDiagContainer* child = nullptr;
    ASSERT_EQ(root.GetChildContainer("DxDiag_DirectSound.DxDiag_SoundDevices", child), S_OK);
    platform::SDxDiagVariant value;
    EXPECT_EQ(child->GetProp("count", value), S_OK);
    EXPECT_EQ(value.uintValue, 2u);
    // A path that ends in a dot has an empty last part and must not answer with the parent. The
    // pointer still holds the earlier hit when the loop starts, so the null check proves that a
    // failed lookup clears it.
    for (const char* path : {"DxDiag_DirectSound.Missing", "Missing", "DxDiag_DirectSound.", ""}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(FAILED(root.GetChildContainer(path, child)));
        EXPECT_EQ(child, nullptr);
    }

    uint32_t count = 0;
    ASSERT_EQ(root.GetNumberOfChildContainers(count), S_OK);
    // Only direct children count: DxDiag_SoundDevices lies one level deeper and is left out.
    EXPECT_EQ(count, 2u);
    char name[CDxDiagContainer::MAX_CHILD_NAME + 1];
    ASSERT_EQ(root.EnumChildContainerNames(0, name, sizeof(name)), S_OK);
    EXPECT_STREQ(name, "DxDiag_DirectSound");
    // A long name is listed as the name the child is found under.
    ASSERT_EQ(root.EnumChildContainerNames(1, name, sizeof(name)), S_OK);
    EXPECT_EQ(std::strlen(name), CDxDiagContainer::MAX_CHILD_NAME);
    EXPECT_EQ(root.GetChildContainer(name, child), S_OK);
    // Valid indexes run from 0 to count - 1, so 2 is the first one refused.
    EXPECT_EQ(root.EnumChildContainerNames(2, name, sizeof(name)), E_INVALIDARG);
}
