/*
 * Checks that the AI hints a CAIDataList keeps by personality give the right values after being
 * set field by field, copied, or passed through archives of several versions. Hints built by hand
 * enter through CreateChild, SetField and AddChild and are queried once OnEndLoadData has run,
 * while lists filled by Load or CopyFrom are queried directly. The versioned archive tests put a
 * marker integer behind the list, so a reader that takes too many or too few bytes is noticed. The
 * last test goes through definition XML, where a calculator decides whether a target is worthy.
 */
#include "game/AI/AIData.h"
#include "game/AI/AIDataList.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/PropertyBucket.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/DataDefOwnership.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// A hint handed to the list as the owner's XML reading does.
void AddAIDataHint(CAIDataList& list, const std::vector<std::pair<const char*, const char*>>& fields)
{
    // The reference obtained here is given up by the Release at the end, after AddChild has
    // accepted the hint. A failing ASSERT leaves just this helper; the calling test runs on.
    CDataDefObject* hint = list.CreateChild("AIData", "Hint");
    ASSERT_NE(hint, nullptr);
    hint->SetTypeID(CAIData::TYPE_ID);
    // Fields go in one by one in the order given, and a name may repeat: two AIPrefType entries
    // are two separate SetField calls. That is why the parameter is a vector of pairs and not a
    // map.
    for (const auto& field : fields) {
        hint->SetField(field.first, field.second);
    }
    EXPECT_EQ(list.AddChild(hint), 1);
    hint->Release();
}
} // namespace

TEST(AIData, HintValuesByPersonality)
{
    CAIDataList list;
    AddAIDataHint(list, {{"AIPersonality", "AI_General"}, {"AIPriority", "10"}, {"AIAtWarMultiplier", "0.5"},
                         {"AIEarlyBuildUpMultiplier", "3.0"}, {"AIPrefType", "aiPrefType_bow"},
                         {"AIPrefType", "AIPrefType_SPOON"}, {"AITradeOutValue", "7"}});
    AddAIDataHint(list, {{"AIPersonality", "ai_builder"}, {"AIPriority", "2"}});
    AddAIDataHint(list, {{"AIPersonality", "AI_Builder"}, {"AIPriority", "4"}, {"AIEarlyBattleMultiplier", "-1"}});
    AddAIDataHint(list, {{"AIPriority", "99"}});   // no personality: dropped
    // Queries come after this call, which leaves nothing pending. Of the four hints added two
    // remain: the two spellings of the builder count as one personality, and the hint without a
    // personality is gone.
    list.OnEndLoadData();
    EXPECT_EQ(list.GetHintCount(), 2u);
    EXPECT_EQ(list.GetPendingCount(), 0u);

    struct SCase
    {
        const char* personality;
        bool atWar;
        bool earlyBuildUp;
        float value;
    };
    // The value is the priority times the factors that apply. For AI_General, 10 * 3.0 gives 30 in
    // early build-up, and at war the 0.5 counts as 1.0, so it is still 30 and not 15. An unknown
    // or null personality gives the neutral 1.0.
    const SCase cases[] = {
        {"AI_General", true, true, 30.0f},   // the at-war factor is raised to 1.0
        {"AI_General", false, true, 30.0f},
        {"AI_General", false, false, 10.0f},
        {"AI_BUILDER", false, false, 4.0f},  // the later of two names differing in case
        {"AI_Nobody", true, true, 1.0f},
        {nullptr, false, false, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.personality != nullptr ? c.personality : "(null)");
        EXPECT_FLOAT_EQ(list.GetHintValue(c.personality, c.atWar, c.earlyBuildUp), c.value);
    }
    EXPECT_EQ(list.GetTradeToGetValue("AI_Nobody"), 1000);
    EXPECT_EQ(list.GetTradeOutValue("AI_General"), 7);
    // The multiplier was set to -1 and is expected back as 0, so a negative factor cannot turn a
    // value's sign.
    EXPECT_FLOAT_EQ(list.GetEarlyBattleMultiplier("AI_Builder"), 0.0f);
    // The 42 is there to show that the list's GetPrefTypes replaces what the vector held. The bow
    // category is matched in any case, and the unknown AIPrefType_SPOON adds nothing.
    std::vector<int32_t> prefs = {42};
    list.GetPrefTypes(prefs, "AI_General");
    EXPECT_EQ(prefs, std::vector<int32_t>{CAIData::PREF_BOW});
    // With no calculator on the hint, a known personality finds the target worthy even with null
    // buckets; a personality without a hint does not.
    EXPECT_TRUE(list.IsTargetWorthy(nullptr, nullptr, "AI_General"));
    EXPECT_FALSE(list.IsTargetWorthy(nullptr, nullptr, "AI_Nobody"));

    CAIDataList copy;
    copy.CopyFrom(list);
    EXPECT_FLOAT_EQ(copy.GetHintValue("ai_general", true, true), 30.0f);
}

// Version 100 predates the battle multipliers (117) and the calculators
// (224); version 53 stores a single preference category after the numbers.
TEST(AIData, OlderRecordsReadOnlyWhatTheirVersionHolds)
{
    struct SCase
    {
        int32_t version;
        float earlyBattle;
        std::vector<int32_t> prefs;
    };
    const SCase cases[] = {{100, 1.0f, {3}}, {53, 1.0f, {2}}, {224, 0.25f, {3}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CAIData base;
        // This object supplies just the base part of the record. The rest is written by hand
        // below, so Load is checked against a fixed layout and not against whatever Save happens
        // to produce.
        base.SetInternalName("Hint", 0);
        auto reader = MakeReadableStream(
            [&](CSaveArchive& archive) {
                archive.WriteInt32(1);   // one entry in the list
                // The personality is written twice, once ahead of the base part and once behind
                // it. Leaving either out would shift everything read after it.
                archive.WriteString("AI_General");
                // The qualified call skips any override in CAIData and writes the CDataDefObject
                // part alone.
                base.CDataDefObject::Save(&archive);
                archive.WriteString("AI_General");
                archive.WriteFloat(2.0f);
                archive.WriteFloat(1.5f);
                if (c.version >= 117) {
                    archive.WriteFloat(0.25f);
                    archive.WriteFloat(0.75f);
                }
                archive.WriteInt32(5);
                archive.WriteInt32(6);
                archive.WriteInt32(7);
                // Version 53 takes this branch and stores the bare category 2. Versions 100 and
                // 224 skip it and store a count of 1 followed by category 3 further down, after
                // the two string lists.
                if (c.version >= 51 && c.version <= 55) {
                    archive.WriteInt32(2);
                }
                archive.WriteStringVector({"Tag"});
                archive.WriteStringVector({"Counter"});
                if (c.version >= 57) {
                    archive.WriteInt32(1);
                    archive.WriteInt32(3);
                }
                if (c.version >= 60) {
                    archive.WriteStringVector({"Brave"});
                }
                if (c.version >= 224) {
                    archive.WriteInt32(0);
                    archive.WriteInt32(0);
                }
                archive.WriteInt32(0x5EA1);
            },
            c.version);
        CAIDataList list;
        ASSERT_EQ(list.Load(reader.get()), 1);
        // The marker comes out right when Load has stopped exactly at the end of the list. A field
        // read in a version that lacks it, or skipped in one that has it, would show up here.
        EXPECT_EQ(reader->ReadInt32(), 0x5EA1);
        CAIData* hint = list.FindHint("AI_General");
        ASSERT_NE(hint, nullptr);
        EXPECT_FLOAT_EQ(hint->GetEarlyBattleMultiplier(), c.earlyBattle);
        std::vector<int32_t> prefs;
        hint->GetPrefTypes(prefs);
        EXPECT_EQ(prefs, c.prefs);
        EXPECT_EQ(hint->GetPriority(), 5);
        EXPECT_EQ(hint->HasTrait("Brave"), c.version >= 60);
    }
}

// A list written in any version reads back to the end of what was written,
// with the rows that version holds and the defaults of the others; one
// without preference categories stays without them in the single-category
// versions 51 to 55.
TEST(AIData, EachVersionReadsBackWhatItWrote)
{
    CAIDataList list;
    AddAIDataHint(list, {{"AIPersonality", "AI_General"}, {"AIPriority", "5"}, {"AITradeOutValue", "7"},
                         {"AIEarlyBattleMultiplier", "0.25"}, {"AITag", "Tag"}, {"AICounterSpell", "Counter"},
                         {"AIPrefType", "AIPrefType_BOW"}, {"AIPrefType", "AIPrefType_CUTTING"},
                         {"AITrait", "Brave"}});
    AddAIDataHint(list, {{"AIPersonality", "AI_Builder"}, {"AIPriority", "3"}});
    list.OnEndLoadData();
    struct SCase
    {
        int32_t version;
        float earlyBattle;
        size_t counterSpells;
        std::vector<int32_t> prefs;
        bool brave;
    };
    // Each row sits on one side of a layout change. Version 40 keeps no counter spells, categories
    // or traits; 53 has the counter spell but no trait; 100 has both but still gets the default
    // 1.0 for the battle multiplier; from 188 on the stored 0.25 returns. Priority, trade-out
    // value and tags are expected in every row.
    const SCase cases[] = {
        {40, 1.0f, 0, {}, false},
        {53, 1.0f, 1, {CAIData::PREF_BOW}, false},   // the first category only
        {100, 1.0f, 1, {CAIData::PREF_BOW, CAIData::PREF_CUTTING}, true},
        {188, 0.25f, 1, {CAIData::PREF_BOW, CAIData::PREF_CUTTING}, true},
        {DEFINITION_STREAM_VERSION, 0.25f, 1, {CAIData::PREF_BOW, CAIData::PREF_CUTTING}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        auto reader = MakeReadableStream(
            [&](CSaveArchive& archive) {
                // Save has to follow the version of the archive it is given, since the same list
                // is written for each row and Load then reads it under that same version.
                EXPECT_EQ(list.Save(&archive), 1);
                archive.WriteInt32(0x5EA1);
            },
            c.version);
        CAIDataList copy;
        ASSERT_EQ(copy.Load(reader.get()), 1);
        EXPECT_EQ(reader->ReadInt32(), 0x5EA1);
        const CAIData* general = copy.FindHint("AI_General");
        const CAIData* builder = copy.FindHint("AI_Builder");
        ASSERT_NE(general, nullptr);
        ASSERT_NE(builder, nullptr);
        EXPECT_EQ(general->GetPriority(), 5);
        EXPECT_EQ(general->GetTradeOutValue(), 7);
        EXPECT_FLOAT_EQ(general->GetEarlyBattleMultiplier(), c.earlyBattle);
        EXPECT_EQ(general->GetCounterSpells().size(), c.counterSpells);
        std::vector<int32_t> prefs;
        general->GetPrefTypes(prefs);
        EXPECT_EQ(prefs, c.prefs);
        EXPECT_EQ(general->HasTrait("Brave"), c.brave);
        std::vector<std::string> tags;
        general->GetTags(tags);
        EXPECT_EQ(tags, std::vector<std::string>{"Tag"});
        // The vector still holds the general's categories, so it is emptied first; otherwise the
        // check that the builder has none could fail on leftovers.
        prefs.clear();
        builder->GetPrefTypes(prefs);
        EXPECT_TRUE(prefs.empty());
        EXPECT_EQ(builder->GetPriority(), 3);
    }
}

TEST(AIData, HostileCountsAreRefused)
{
    // The stream claims 1,073,741,824 entries and holds none of them. Load has to report failure
    // and leave the list empty instead of making room for that count or adding blank hints.
    auto reader = MakeReadableStream([](CSaveArchive& archive) { archive.WriteInt32(0x40000000); });
    CAIDataList list;
    EXPECT_EQ(list.Load(reader.get()), 0);
    EXPECT_EQ(list.GetHintCount(), 0u);
}

namespace
{
// GoogleTest wants one fixture class per suite name, and AIData is already used with plain TEST,
// so the test that needs loaded definitions gets a suite of its own.
class AIDataTargetTest : public CDefinitionsTest
{
};
} // namespace

// The last "IsTargetWorthy" calculator decides; its value is truncated, so
// 0.9 is not worthy and 1.2 is.
TEST_F(AIDataTargetTest, TargetWorthinessTruncatesTheCalculatedValue)
{
    ReadXml("<ResourceTypes><ResourceType InternalName='Lure'><Type>Lure</Type>"
            "<AIData><AIPersonality>AI_General</AIPersonality>"
            "<ValueCalcWrapper ValueType='IsTargetWorthy'>"
            "<Calculate InternalName='Value'><Expression>[Might] * 0.3</Expression></Calculate>"
            "</ValueCalcWrapper></AIData>"
            "</ResourceType></ResourceTypes>");
    FinishLoadingAllDefinitions();
    SmartPtr<CResourceType> lure;
    lure.Attach(FindResourceType("Lure"));
    ASSERT_TRUE(lure);
    CAIData* hint = lure->GetAIData().FindHint("AI_General");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->HasTargetWorthyCalculator());
    // The IsTargetWorthy calculator is held apart from the counted ones, so the count stays 0
    // although the hint has one.
    EXPECT_EQ(hint->GetCalculatorCount(), 0u);
    // The caster stays empty, so Might can come from the target alone. Might 3 gives 3 * 0.3 =
    // 0.9, cut to 0 and not worthy; Might 4 gives 1.2, cut to 1 and worthy.
    CPropertyBucket caster;
    CPropertyBucket target;
    target.SetIntValue("Might", 3);
    EXPECT_FALSE(lure->GetAIData().IsTargetWorthy(&caster, &target, "AI_General"));
    target.SetIntValueAt("Might", 4);
    EXPECT_TRUE(lure->GetAIData().IsTargetWorthy(&caster, &target, "AI_General"));
}
