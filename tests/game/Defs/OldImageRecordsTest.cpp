// Records of older definition images: the fields an older image did not
// have read as their defaults, and the record ends where the old one ends.

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/RaceType.h"
#include "game/Defs/TreatyType.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Follows every record: a record read to the wrong length misses it.
constexpr int32_t OLD_RECORD_SENTINEL = 0x5E171E1;

// Saves a definition as the current version writes it. The buffer belongs to the writer, so its
// bytes are copied out before the writer goes away.
std::vector<uint8_t> OldRecordBytes(CDataDefObject& definition)
{
    CSaveArchive writer("record", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    EXPECT_EQ(definition.Save(&writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Takes out the text (its length and bytes) as a writer that had no such
// field would have left it out.
void DropOldRecordText(std::vector<uint8_t>& record, const std::string& text)
{
    // Builds the stored form, a four-byte length and then the characters; "Sage unit" makes 4 + 9
    // = 13 bytes. Searching with the length included keeps a longer text that merely contains this
    // one from matching.
    std::vector<uint8_t> stored(4 + text.size());
    const int32_t length = int32_t(text.size());
    std::memcpy(stored.data(), &length, 4);
    std::memcpy(stored.data() + 4, text.data(), text.size());
    const auto found = std::search(record.begin(), record.end(), stored.begin(), stored.end());
    ASSERT_NE(found, record.end()) << text;
    // Erases the first match only, so a text to be dropped must occur once in the record.
    record.erase(found, found + std::ptrdiff_t(stored.size()));
}

// The record, then the sentinel, under an image header of the version.
std::unique_ptr<CSaveArchive> OpenOldRecord(const std::vector<uint8_t>& record, int32_t version)
{
    return MakeReadableStream(
        [&](CSaveArchive& archive) {
            // Written raw, with no length in front: the reader has to find the end of the record
            // from the version's rules alone.
            archive.Write(record.data(), record.size());
            archive.WriteInt32(OLD_RECORD_SENTINEL);
        },
        version);
}

using OldImageRecordsTest = CDefinitionsTest;
} // namespace

TEST_F(OldImageRecordsTest, FactionRecordsBeforeEachGateReadWithDefaults)
{
    // A version and the fields its records hold. A false flag means that the field is cut out of
    // the bytes, or for abilities that the value is stored as a whole number.
    struct SCase
    {
        int32_t version;
        bool lore;
        bool floatAbilities;
        bool otherUnit;
        bool sage;
    };
    // The versions stand in pairs on either side of each gate: 66 and 67 for the lore text, 83 and
    // 84 for float abilities, 144 and 145 for the other unit, 208 and 209 for the sage. A gate
    // that is off by one fails in one of its pair.
    const SCase cases[] = {
        {66, false, false, false, false}, {67, true, false, false, false},  {83, true, false, false, false},
        {84, true, true, false, false},   {144, true, true, false, false},  {145, true, true, true, false},
        {208, true, true, true, false},   {209, true, true, true, true},
    };
    SmartPtr<CFactionConfig> source(new CFactionConfig());
    source->SetKeepAlive(0);
    source->SetInternalName("Faction_Old", 1);
    source->SetField("DisplayName", "Old Folk");
    source->SetField("LorebookIntroText", "Lore text");
    source->SetField("GenericUnitType_Other", "Other unit");
    source->SetField("SageUnitType", "Sage unit");
    source->SetField("ShopkeeperUnitType", "Shop unit");
    // A whole value, so that the integer form and the float form can both hold it exactly.
    source->SetAbilityValue("A_Old", 3.0f);
    // Saved once; each case edits a copy of these bytes.
    const std::vector<uint8_t> current = OldRecordBytes(*source);

    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<uint8_t> record = current;
        if (!c.lore) {
            DropOldRecordText(record, "Lore text");
        }
        if (!c.otherUnit) {
            DropOldRecordText(record, "Other unit");
        }
        if (!c.sage) {
            DropOldRecordText(record, "Sage unit");
        }
        if (!c.floatAbilities) {
            // Whole numbers before float abilities: the value after the name.
            const std::string name = "A_Old";
            // The value lies directly behind the name. "Faction_Old" does not contain "A_Old",
            // since the match includes the capital A, so the internal name cannot be hit by
            // mistake.
            const auto found = std::search(record.begin(), record.end(), name.begin(), name.end());
            ASSERT_NE(found, record.end());
            const int32_t whole = 3;
            // Replaces the four bytes of the float 3.0 with the integer 3. The record keeps its
            // length, and a reader that took the wrong form would get a quite different number.
            std::memcpy(&*(found + std::ptrdiff_t(name.size())), &whole, 4);
        }
        auto reader = OpenOldRecord(record, c.version);
        SmartPtr<CFactionConfig> read(new CFactionConfig());
        read->SetKeepAlive(0);
        ASSERT_EQ(read->Load(reader.get()), 1);
        // The next integer must be the sentinel. A field read though absent, or skipped though
        // present, moves the reader and misses it.
        EXPECT_EQ(reader->ReadInt32(), OLD_RECORD_SENTINEL);
        EXPECT_EQ(read->GetLorebookIntroText(), c.lore ? "Lore text" : "");
        EXPECT_EQ(read->GetGenericOtherUnitType(), c.otherUnit ? "Other unit" : "");
        EXPECT_EQ(read->GetSageUnitType(), c.sage ? "Sage unit" : "");
        // The shopkeeper field is in the record in every case, so it must come through whatever
        // was cut out.
        EXPECT_EQ(read->GetShopkeeperUnitType(), "Shop unit");
        // Both stored forms must end as the same float.
        EXPECT_FLOAT_EQ(read->GetAbilityValue("A_Old"), 3.0f);
    }
}

TEST_F(OldImageRecordsTest, RaceTypeRecordsBeforeEachGateReadWithDefaults)
{
    // The two unit fields that depend on the version; a false flag has the field cut from the
    // record.
    struct SCase
    {
        int32_t version;
        bool otherUnit;
        bool sage;
    };
    // Race types share the gates 145 and 209 with factions, again tried on both sides.
    const SCase cases[] = {{144, false, false}, {145, true, false}, {208, true, false}, {209, true, true}};
    SmartPtr<CRaceType> source(new CRaceType());
    source->SetKeepAlive(0);
    source->SetInternalName("Race_Old", 1);
    source->SetField("GenericUnitType_Other", "Other unit");
    source->SetField("SageUnitType", "Sage unit");
    source->SetField("ShopkeeperUnitType", "Shop unit");
    const std::vector<uint8_t> current = OldRecordBytes(*source);

    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<uint8_t> record = current;
        if (!c.otherUnit) {
            DropOldRecordText(record, "Other unit");
        }
        if (!c.sage) {
            DropOldRecordText(record, "Sage unit");
        }
        auto reader = OpenOldRecord(record, c.version);
        SmartPtr<CRaceType> read(new CRaceType());
        read->SetKeepAlive(0);
        ASSERT_EQ(read->Load(reader.get()), 1);
        // Shows that the load took exactly the bytes left after the cuts.
        EXPECT_EQ(reader->ReadInt32(), OLD_RECORD_SENTINEL);
        EXPECT_EQ(read->GetGenericOtherUnitType(), c.otherUnit ? "Other unit" : "");
        EXPECT_EQ(read->GetSageUnitType(), c.sage ? "Sage unit" : "");
        EXPECT_EQ(read->GetShopkeeperUnitType(), "Shop unit");
    }
}

TEST_F(OldImageRecordsTest, TreatyTypeRecordsBeforeEachGateReadWithDefaults)
{
    // What a writer of each version put down; the fields it lacked read as a
    // new treaty type's: no offer topic, no matching type, kind 0, further
    // trading allowed.
    struct SCase
    {
        int32_t version;
        bool kind;
        bool aiData;
        bool offerTopic;
        bool matching;
    };
    // Each gate is tried with the version before it and its first version: 96 and 97, 98 and 99,
    // 103 and 104, 157 and 158.
    const SCase cases[] = {
        {96, false, false, false, false}, {97, true, false, false, false}, {98, true, false, false, false},
        {99, true, true, false, false},   {103, true, true, false, false}, {104, true, true, true, false},
        {157, true, true, true, false},   {158, true, true, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        SmartPtr<CTreatyType> base(new CTreatyType());
        base->SetKeepAlive(0);
        base->SetInternalName("Treaty_Old", 1);
        // The record is written field by field here, as some fields that come and go are plain
        // numbers, which could not be found by searching the way a text can.
        auto reader = MakeReadableStream(
            [&](CSaveArchive& archive) {
                // The qualified call writes the base class part only; a plain Save would add the
                // treaty fields in their current form. What follows must keep the order in which
                // Load reads.
                base->CDataDefObject::Save(&archive);
                for (const char* text : {"Old Pact", "An old pact", "Gold", "coins", "coin", "pact.png"}) {
                    archive.WriteString(text);
                }
                if (c.offerTopic) {
                    archive.WriteString("Topic_Old");
                }
                if (c.matching) {
                    archive.WriteString("Treaty_Other");
                }
                // In every version. The first is the duration and the last the set relations, both
                // checked below.
                for (int32_t value : {5, 2, 9, -1, 7}) {
                    archive.WriteInt32(value);
                }
                // The kind sits between the integers and the double, so a wrong gate here shifts
                // everything that follows.
                if (c.kind) {
                    archive.WriteInt32(3);
                }
                archive.WriteDouble(0.0);
                archive.WriteFloat(250.0f);
                // The same gate as the matching type's name, but further on in the record. The 0
                // forbids further trading and so differs from the default of 1.
                if (c.matching) {
                    archive.WriteInt32(0);
                }
                archive.WriteInt32(0);   // no value formula
                archive.WriteInt32(0);   // no prerequisites
                if (c.aiData) {
                    archive.WriteInt32(0);   // no hints
                }
                archive.WriteInt32(OLD_RECORD_SENTINEL);
            },
            c.version);
        SmartPtr<CTreatyType> read(new CTreatyType());
        read->SetKeepAlive(0);
        ASSERT_EQ(read->Load(reader.get()), 1);
        EXPECT_EQ(reader->ReadInt32(), OLD_RECORD_SENTINEL);
        EXPECT_EQ(read->GetDuration(), 5);
        EXPECT_EQ(read->GetSetRelations(), 7);
        EXPECT_FLOAT_EQ(read->GetBasePerceivedValue(), 250.0f);
        // Without a stored topic the getter gives the general treaty topic, not an empty text.
        EXPECT_STREQ(read->GetAIOfferTopic(), c.offerTopic ? "Topic_Old" : "Talk_RequestGenericTreaty");
        EXPECT_EQ(read->GetMatchingTreatyTypeName(), c.matching ? "Treaty_Other" : "");
        EXPECT_EQ(read->GetKind(), c.kind ? 3 : 0);
        // Follows the matching flag: the stored 0 from version 158 on, the default 1 before.
        EXPECT_EQ(read->GetAllowsAdditionalTrading(), c.matching ? 0 : 1);
    }
}
