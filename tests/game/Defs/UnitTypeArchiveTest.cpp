/*
 * Checks how a unit type is saved to a record and loaded back, for the current layout, for older
 * ones and for broken ones. Current records go from a type through SaveUnitTypeRecord into bytes
 * and into a second type outside the registry, whose own record must then match. Older and broken
 * ones are described by SOldUnitRecord, written by WriteOldUnitRecord and opened by
 * OpenOldUnitRecord. That writer repeats the layout by hand, so an item added to the saved format
 * has to be added there too, behind its version. Items, traits and other references are stored by
 * name, so the definitions they name must be loaded before a record is read.
 */
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The result begins with the archive's header, which the reading side needs. It is a copy, since
// the writer ends with the function.
std::vector<uint8_t> SaveUnitTypeRecord(CUnitType& type, int32_t version = DEFINITION_STREAM_VERSION)
{
    CSaveArchive writer("record", version, DEFINITION_STREAM_BUILD_NUMBER, 1);
    EXPECT_EQ(type.Save(&writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// A unit type outside the registry, held by the test alone.
SmartPtr<CUnitType> MakeLooseUnitType()
{
    SmartPtr<CUnitType> type(new CUnitType());
    type->SetKeepAlive(0);
    return type;
}

// What a stream of an older version holds, written item by item as that
// version laid it out, independently of CUnitType::Save. The knobs give the
// values the cases test; the rest are defaults.
struct SOldUnitRecord
{
    int32_t version = DEFINITION_STREAM_VERSION;
    // This and the next three are checked for their range on loading. The defaults pass; the
    // values 9, -1, 6 and 8, in this order, are what the test of broken records puts in to have
    // them refused.
    int32_t movementType = 1;
    int32_t gender = 1;
    int32_t battleBehavior = 2;
    int32_t creatureType = 3;
    // Both slots index the model's colour table, so 0 to 17 are good. Other values cost only the
    // entry and not the whole record.
    int32_t colorSlot = 5;
    int32_t textureSlot = 2;
    // Names that the load looks up among the item types; one that is not found is skipped with a
    // warning.
    std::vector<std::string> equipment;
    uint32_t spellbookCount = 1;   // entries written: "Fire", then empty texts
    std::optional<int32_t> claimedSpellbookCount;   // the count word when not the entries'
    size_t cutTo = 0;                      // bytes kept after the header when not 0
    size_t cutEnd = 0;                     // bytes dropped from the end
    size_t extraBytes = 0;
};

// The order of the writes is the format: nothing in the stream names an item, so one missing or
// extra write shifts all that follow. Each list starts with its count, and a count of 0 stands for
// an empty list.
void WriteOldUnitRecord(CSaveArchive& w, const SOldUnitRecord& r)
{
    // The bound is inclusive: since(46) holds for version 46 itself.
    const auto since = [&r](int32_t version) { return r.version >= version; };
    // The definition base.
    for (const char* text : {"Old", "UnitType", "", ""}) {
        w.WriteString(text);
    }
    w.WriteInt32(0);
    w.WriteInt32(7);
    w.WriteInt32(CUnitType::TYPE_ID);
    if (since(46)) {
        // The placement rules, of that version too.
        w.WriteInt32(0);
        if (since(73)) {
            w.WriteInt32(0);
        }
        // Comes back as the rarity, 0.25, and so shows whether the placement part was read at all;
        // without it the rarity stays 0.
        w.WriteFloat(0.25f);
        w.WriteFloat(0.0f);
        w.WriteFloat(0.0f);
        if (since(71)) {
            w.WriteInt32(0);
        }
        for (int i = 0; i < 4; ++i) {
            w.WriteInt32(0);
        }
        w.WriteString("");
        w.WriteInt32(0);
    }
    // Items 3 to 35.
    struct SText
    {
        const char* text;
        int32_t since;
    };
    const SText texts[] = {
        {"Old display", 0}, {"Class", 0}, {"Description", 0}, {"Lore", 67}, {"Voice", 214}, {"Quote", 0},
        {"Backstory", 0}, {"Name", 0}, {"model.x", 0}, {"skeleton", 0}, {"eye.png", 0}, {"Anim", 0},
        {"Mounted", 0}, {"icon.png", 0}, {"move.ogg", 0}, {"Ability", 0}, {"", 0}, {"", 0}, {"Model", 0},
        {"Join us", 0}, {"Notes", 0}, {"Cut", 0}, {"Hit", 0}, {"Attack", 0}, {"shadow.png", 0},
        {"Sounds", 0}, {"light.png", 0}, {"Kingdom", 0}, {"Men", 0}, {"", 0}, {"Grouping", 0},
        {"Aggressive", 51}, {"Free", 221},
    };
    // Version 52, for instance, gets "Aggressive", stored from 51, but not "Lore", "Voice" or
    // "Free", stored from 67, 214 and 221.
    for (const SText& text : texts) {
        if (since(text.since)) {
            w.WriteString(text.text);
        }
    }
    for (int i = 0; i < 12; ++i) {
        // The first of the twelve is the model scale. Its 2.5 among ones makes a shift by a single
        // item visible.
        w.WriteFloat(i == 0 ? 2.5f : 1.0f);
    }
    // Items 48 to 95: bool flags and numbers, 'n' a number, 'u' the champion
    // id, each with the version it is stored from.
    struct SWord
    {
        int32_t value;
        int32_t since;
    };
    // The later items carry values unlike the defaults of the type, so reading them can be told
    // from skipping them: recruitable is 0 here against 1, the recruit cost 50 against -1. Version
    // 119 stores the words from 95 and 109 but none from 120, and that leaves out the cost at the
    // very end as well.
    const SWord words[] = {
        {0, 0}, {1, 0}, {0, 0}, {0, 0},                   // UserDesigned .. InfoCardBackgroundFlipped
        {r.gender, 0},                                    // Gender
        {0, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0},           // IsSovereign .. IsQuestUnit
        {0, 0}, {0, 0}, {0, 0},                           // ReservedB, IsNPCSpawned, PendingDeletion
        {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},   // RequiresCityUnlock .. HideInZarididorur
        {0, 0},                                           // NPCFreeRecruit
        {0, 0}, {1, 0}, {0, 0}, {0, 0},                   // IsCaravan .. IsSpellcaster
        {0, 0}, {0, 0},                                   // IgnoreItemTrainingCosts, GetPerksOnLevelUp
        {0, 0}, {0, 0},                                   // IsLimitedUnitType, CanSqueeze
        {1, 95}, {1, 109}, {0, 120}, {0, 181}, {0, 215},  // HasEssence .. IsAIOnlyUnit
        {-1, 0}, {0, 0}, {1, 0},                          // ReservedD, ChampionID, ReservedC
        {0, 0}, {r.movementType, 0}, {0, 0},              // ClothPoseIndex, MovementType, ReservedA
        {0, 0}, {0, 0}, {-1, 0}, {0, 0}, {0, 0},          // NPCSpawnLikelihood .. UnitTypeVersion
        {r.creatureType, 0}, {3, 0}, {r.battleBehavior, 0},   // CreatureType, TileRadius, behaviour
        {50, 120},                                        // NPCRecruitCostOverride
    };
    for (const SWord& word : words) {
        if (since(word.since)) {
            w.WriteInt32(word.value);
        }
    }
    w.WriteInt32(0);   // no info card background
    w.WriteInt32(0);   // no medallions
    w.WriteInt32(0);   // level milestones: none,
    w.WriteInt32(1);   // sorted
    w.WriteInt32(int32_t(r.equipment.size()));
    for (const std::string& name : r.equipment) {
        w.WriteString(name);
    }
    w.WriteInt32(0);   // upgrade rules
    w.WriteInt32(0);   // auto-created equipment
    w.WriteInt32(0);   // production requirements
    w.WriteInt32(1);   // colours
    w.WriteInt32(r.colorSlot);
    w.WriteUInt32(0xFF804020u);
    w.WriteInt32(1);   // textures
    w.WriteInt32(r.textureSlot);
    w.WriteString("hair.png");
    if (since(49)) {
        w.WriteInt32(0);   // AI traits
    }
    w.WriteInt32(0);   // ability options
    w.WriteInt32(0);   // modifiers
    // The claimed count replaces the true one in the stream while the entries written stay the
    // same, which makes a count that lies. Without a claim the two agree.
    w.WriteInt32(r.claimedSpellbookCount.value_or(int32_t(r.spellbookCount)));
    for (uint32_t i = 0; i < r.spellbookCount; ++i) {
        w.WriteString(i == 0 ? "Fire" : "");
    }
    w.WriteInt32(1);   // NPC party members
    w.WriteString("Rower");
    if (since(107)) {
        w.WriteInt32(0);   // party member groupings
    }
    w.WriteInt32(1);   // OnSelectSFX
    w.WriteString("hail.ogg");
    for (int i = 0; i < 4; ++i) {
        w.WriteInt32(0);   // prerequisites, graphic and effect attachments, treasures
    }
    // One effect under the key 3. Its entry grew over time: name and scale are always there, the
    // event type from version 53, the three offsets from 62.
    w.WriteInt32(1);   // animation particle effects
    w.WriteInt32(3);
    w.WriteString("Sparks");
    w.WriteFloat(1.5f);
    if (since(53)) {
        w.WriteString("Swing");
    }
    if (since(62)) {
        for (float offset : {1.0f, 2.0f, 3.0f}) {
            w.WriteFloat(offset);
        }
    }
    // Version 28 is the last one without this count, which is why it is among the cases tested.
    if (since(29)) {
        w.WriteInt32(0);   // AI hints
    }
    w.WriteInt32(0);   // texts kept of table tags
    for (size_t i = 0; i < r.extraBytes; ++i) {
        w.WriteUInt8(0);
    }
}

std::unique_ptr<CSaveArchive> OpenOldUnitRecord(const SOldUnitRecord& record)
{
    CSaveArchive writer("old record", record.version, DEFINITION_STREAM_BUILD_NUMBER, 1);
    // The constructor has already written the header. Its length is taken before the record
    // follows, so that cutTo can count from the start of the record.
    const size_t header = writer.GetLength();
    WriteOldUnitRecord(writer, record);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    if (record.cutTo != 0) {
        length = header + record.cutTo;
    }
    // Shortens the data at the end without changing any count inside it, so the reader runs out of
    // bytes where it still expects some.
    length -= record.cutEnd;
    // The reader is made with the current version even for older records. The version that the
    // load goes by is the one in the header of the data.
    auto reader =
        std::make_unique<CSaveArchive>("old record", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    EXPECT_EQ(reader->OpenFromMemory(bytes, length, 0, 1), 1);
    return reader;
}

class UnitTypeArchiveTest : public CDefinitionsTest
{
};
} // namespace

TEST_F(UnitTypeArchiveTest, RecordWrittenNowReadsBackEqualWithItsReferencesFoundAgain)
{
    // The items, the card, the trait and the ability option are defined in the same text as the
    // unit that names them, so each reference of Spear has something to be found again. Many
    // fields are set away from their defaults, or a field lost in the record would not show.
    ReadXml("<Defs><GameItemType InternalName='Blade'><Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>"
            "</GameItemType><GameItemType InternalName='Relic'><Type>Head</Type><CanBeEquipped>1</CanBeEquipped>"
            "</GameItemType><InfoCardBackground InternalName='Card'><Image>card.png</Image></InfoCardBackground>"
            "<AITraitType InternalName='Trait_Bold'><DisplayName>Bold</DisplayName></AITraitType>"
            "<AbilityBonus InternalName='Histories'><AbilityBonusType>Player</AbilityBonusType>"
            "<AbilityBonusOption InternalName='Opt_Lore'><Cost>2</Cost></AbilityBonusOption></AbilityBonus>"
            "<UnitType InternalName='Spear'><DisplayName>Spearman</DisplayName><Class>Soldier</Class>"
            "<LorebookIntroText>Lore</LorebookIntroText><LorebookIntroVoiceover>lore.ogg</LorebookIntroVoiceover>"
            "<NPCRecruitmentTextWhenFree>Free</NPCRecruitmentTextWhenFree><AIMilitaryStrategy>Bold"
            "</AIMilitaryStrategy><Allegiance>Empire</Allegiance><Rarity>0.5</Rarity><ModelScale>1.5</ModelScale>"
            "<HasEssence>2</HasEssence><IsCatapult>1</IsCatapult><NPCIsRecruitable>0</NPCIsRecruitable>"
            "<NPCRecruitCostOverride>40</NPCRecruitCostOverride><DividesBattleExp>0</DividesBattleExp>"
            "<IsAIOnlyUnit>1</IsAIOnlyUnit><ChampionID>77</ChampionID><Gender>Female</Gender>"
            "<Equipment>Blade</Equipment><AutoCreateEquipment>Relic</AutoCreateEquipment>"
            "<InfoCardBackground>Card</InfoCardBackground><PossibleAITrait>Trait_Bold</PossibleAITrait>"
            "<SelectedAbilityBonusOption>Opt_Lore</SelectedAbilityBonusOption><StartingSpellbook>Fire"
            "</StartingSpellbook><PartyMemberGrouping>Band</PartyMemberGrouping><Color_Skin>10, 20, 30</Color_Skin>"
            "<Texture_Hair>hair.png</Texture_Hair><Prereq><Type>Tech</Type><Attribute>Smithing</Attribute></Prereq>"
            "<Treasure InternalName='Loot'><Title>Loot</Title></Treasure></UnitType></Defs>");
    FinishLoadingAllDefinitions();
    SmartPtr<CUnitType> spear;
    spear.Attach(FindUnitTypeByName("Spear"));
    ASSERT_TRUE(spear);
    ASSERT_NE(spear->GetInfoCardBackground(), nullptr);
    const std::vector<uint8_t> record = SaveUnitTypeRecord(*spear);

    CTestLog log;
    SmartPtr<CUnitType> copy = MakeLooseUnitType();
    CSaveArchive reader("record", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(record.data(), record.size(), 0, 1), 1);
    ASSERT_EQ(copy->Load(&reader), 1);
    EXPECT_EQ(reader.GetRemaining(), 0u);
    // A reference that is not found is reported as a warning, so none may appear here.
    EXPECT_EQ(log.Count("WARNING: "), 0u);
    // Every field is in the record: equal records mean equal types.
    EXPECT_EQ(SaveUnitTypeRecord(*copy), record);
    // The pointers themselves are compared: the copy must refer to the same background object and
    // not to another of the same name.
    EXPECT_EQ(copy->GetInfoCardBackground(), spear->GetInfoCardBackground());
    EXPECT_EQ(copy->GetAllegianceIndex(), spear->GetAllegianceIndex());
    EXPECT_EQ(copy->GetNPCRecruitCostOverride(), 40);
    ASSERT_EQ(copy->GetEquipmentCount(), 1);
    SmartPtr<CGameItemType> blade;
    blade.Attach(copy->GetEquipmentByIndex(0));
    EXPECT_STREQ(blade->GetInternalName(), "Blade");
    SmartPtr<CGameItemType> relic;
    relic.Attach(copy->GetAutoCreateEquipmentByIndex(0));
    ASSERT_TRUE(relic);
    EXPECT_STREQ(relic->GetInternalName(), "Relic");
    std::vector<CDataDefObject*> traits;
    // Fills the list with references that the caller has to release, hence the loop below.
    copy->CopyPossibleAITraits(traits);
    ASSERT_EQ(traits.size(), 1u);
    EXPECT_STREQ(traits[0]->GetInternalName(), "Trait_Bold");
    for (CDataDefObject* trait : traits) {
        trait->Release();
    }
    EXPECT_TRUE(copy->HasAbilityBonusOptionNamed("Opt_Lore"));
    EXPECT_EQ(copy->GetPrereqs().size(), 1u);
    EXPECT_EQ(copy->GetTreasures().size(), 1u);
}

TEST_F(UnitTypeArchiveTest, OlderStreamsLeaveTheLaterItemsAtTheirDefaults)
{
    struct SCase
    {
        int32_t version;
        bool placement, essence, recruit, eventType, offsets;
    };
    // Each older version is the last before a change: 28 before the AI hints at 29, 45 before the
    // placement part at 46, 52 before the event type at 53, 94 before the essence at 95, 119
    // before the recruiting items at 120 and 220 before the free text at 221. The flags say which
    // of the items the version holds.
    const SCase cases[] = {
        {28, false, false, false, false, false},
        {45, false, false, false, false, false},
        {52, true, false, false, false, false},
        {94, true, false, false, true, true},
        {119, true, true, false, true, true},
        {220, true, true, true, true, true},
        {DEFINITION_STREAM_VERSION, true, true, true, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CTestLog log;
        SOldUnitRecord record;
        record.version = c.version;
        auto reader = OpenOldUnitRecord(record);
        SmartPtr<CUnitType> type = MakeLooseUnitType();
        ASSERT_EQ(type->Load(reader.get()), 1);
        // A gate set one version off would leave bytes over or run past the end, even where the
        // values looked at below happen to agree.
        EXPECT_EQ(reader->GetRemaining(), 0u);
        EXPECT_EQ(log.Count("ERROR: "), 0u);
        EXPECT_STREQ(type->GetInternalName(), "Old");
        EXPECT_FLOAT_EQ(type->GetRarity(), c.placement ? 0.25f : 0.0f);
        EXPECT_EQ(type->GetDisplayName(), "Old display");
        EXPECT_EQ(type->HasEssence(), c.essence ? 1 : 0);
        EXPECT_EQ(type->GetNPCIsRecruitable(), c.recruit ? 0 : 1);
        EXPECT_EQ(type->GetNPCRecruitCostOverride(), c.recruit ? 50 : -1);
        EXPECT_EQ(type->GetAIMilitaryStrategy(), c.version >= 51 ? "Aggressive" : "");
        EXPECT_EQ(type->GetPartyMemberGroupings().size(), 0u);
        // The items after the gated ones are where they belong.
        EXPECT_FLOAT_EQ(type->GetModelScale(), 2.5f);
        EXPECT_EQ(type->GetMovementType(), 1);
        EXPECT_EQ(type->GetTileRadius(), 3);
        EXPECT_EQ(type->GetBattleAnimationBehavior(), 2);
        EXPECT_EQ(type->GetAllegianceIndex(), 0);
        EXPECT_EQ(type->GetNPCPartyMembers(), std::vector<std::string>{"Rower"});
        EXPECT_EQ(type->GetOnSelectSFX(), std::vector<std::string>{"hail.ogg"});
        // Asserted first, because at() throws when the key is missing.
        ASSERT_EQ(type->GetAnimationParticleEffects().count(3), 1u);
        const CUnitType::SAnimationParticleEffect& effect = type->GetAnimationParticleEffects().at(3);
        EXPECT_EQ(effect.effectName, "Sparks");
        EXPECT_FLOAT_EQ(effect.scale, 1.5f);
        EXPECT_EQ(effect.eventType, c.eventType ? "Swing" : "");
        EXPECT_FLOAT_EQ(effect.offset[2], c.offsets ? 3.0f : 0.0f);
    }
}

// Each channel becomes one byte: 0.5 * 255 = 127.5 rounds to 128, 1.2 is held at 255 and -0.1 at
// 0.
TEST_F(UnitTypeArchiveTest, ColoursArePackedIntoBytesWithClampedChannels)
{
    SmartPtr<CUnitType> type = MakeLooseUnitType();
    const float rgba[4] = {0.5f, 1.2f, -0.1f, 1.0f};
    type->SetColor(CUnitType::MATERIAL_SLOT_FIRST, rgba);
    const std::vector<uint8_t> record = SaveUnitTypeRecord(*type);
    CSaveArchive reader("record", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(record.data(), record.size(), 0, 1), 1);
    SmartPtr<CUnitType> copy = MakeLooseUnitType();
    ASSERT_EQ(copy->Load(&reader), 1);
    ASSERT_EQ(copy->GetColors().size(), 1u);
    const float* read = copy->GetColors()[0].rgba;
    // A channel comes back as a fraction of 255, so it is scaled up again to compare bytes. The
    // first one is now nearer 0.502 than the 0.5 that was set.
    EXPECT_EQ(std::lround(read[0] * 255.0f), 128);
    EXPECT_EQ(std::lround(read[1] * 255.0f), 255);
    EXPECT_EQ(std::lround(read[2] * 255.0f), 0);
    EXPECT_EQ(std::lround(read[3] * 255.0f), 255);
    // Read and written again, the colour keeps its bytes.
    EXPECT_EQ(SaveUnitTypeRecord(*copy), record);
}

// A design takes its faction's look on all 18 slots of the model's colour
// table, the faction slot 0 and 15 .. 17 included: a save must keep them.
TEST_F(UnitTypeArchiveTest, ColoursAndTexturesOfEverySlotOfTheColourTableReadBack)
{
    SmartPtr<CUnitType> type = MakeLooseUnitType();
    // Channels of 0 and 1 only, which pass through the bytes unchanged as 0 and 255. That allows
    // the exact comparison of the colour lists below.
    const float first[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float last[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    type->SetColor(0, first);
    // COLOR_SLOT_COUNT - 1 is 17, the last slot of the table. Together with slot 0 it marks both
    // ends of the range that a load must accept.
    type->SetColor(CUnitType::COLOR_SLOT_COUNT - 1, last);
    type->SetTexture(0, "faction.png");
    type->SetTexture(CUnitType::COLOR_SLOT_COUNT - 1, "cliff.png");
    const std::vector<uint8_t> record = SaveUnitTypeRecord(*type);
    CSaveArchive reader("record", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(record.data(), record.size(), 0, 1), 1);
    SmartPtr<CUnitType> copy = MakeLooseUnitType();
    CTestLog log;
    ASSERT_EQ(copy->Load(&reader), 1);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_EQ(copy->GetColors(), type->GetColors());
    EXPECT_EQ(copy->GetTextures(), type->GetTextures());
}

// A slot past the colour table in a broken stream tints nothing: that entry
// goes with a warning, and the type and the lists after it read on.
TEST_F(UnitTypeArchiveTest, ColourAndTextureOfASlotOutsideTheTableAreSkippedWithAWarning)
{
    struct SCase
    {
        int32_t colorSlot;
        int32_t textureSlot;
        size_t colors;
        size_t textures;
        size_t warnings;
    };
    // The record holds one colour and one texture, so the sizes are 0 or 1 and there is one
    // warning for each bad slot. 18 and -1 lie just outside the table, 0 and 17 just inside, and
    // {-7, 18} loses both entries.
    const SCase cases[] = {
        {18, 2, 0, 1, 1}, {-1, 2, 0, 1, 1}, {5, 99, 1, 0, 1}, {-7, 18, 0, 0, 2}, {0, 17, 1, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.colorSlot) + " " + std::to_string(c.textureSlot));
        CTestLog log;
        SOldUnitRecord record;
        record.colorSlot = c.colorSlot;
        record.textureSlot = c.textureSlot;
        auto reader = OpenOldUnitRecord(record);
        SmartPtr<CUnitType> type = MakeLooseUnitType();
        // The load still succeeds, unlike with a bad gender or movement type, which refuses the
        // whole record.
        ASSERT_EQ(type->Load(reader.get()), 1);
        EXPECT_FALSE(reader->HasError());
        EXPECT_EQ(type->GetColors().size(), c.colors);
        EXPECT_EQ(type->GetTextures().size(), c.textures);
        EXPECT_EQ(log.Count("WARNING: CUnitType::Load: unit type Old has a "), c.warnings);
        EXPECT_EQ(log.Count("ERROR: "), 0u);
        // This list stands well behind the colours and textures. It reads correctly only if the
        // rest of a skipped entry, the packed colour or the file name, was taken from the stream
        // too.
        EXPECT_EQ(type->GetOnSelectSFX(), std::vector<std::string>{"hail.ogg"});
    }
}

TEST_F(UnitTypeArchiveTest, EquipmentNamedButGoneIsSkippedAndTheNextListsStayAligned)
{
    ReadXml("<GameItemTypes><GameItemType InternalName='Blade'><Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>"
            "</GameItemType></GameItemTypes>");
    CTestLog log;
    SOldUnitRecord record;
    // The missing item comes first, so the load has to step over it and still find Blade behind
    // it.
    record.equipment = {"Gone", "Blade"};
    auto reader = OpenOldUnitRecord(record);
    SmartPtr<CUnitType> type = MakeLooseUnitType();
    ASSERT_EQ(type->Load(reader.get()), 1);
    ASSERT_EQ(type->GetEquipmentCount(), 1);
    SmartPtr<CGameItemType> blade;
    blade.Attach(type->GetEquipmentByIndex(0));
    EXPECT_STREQ(blade->GetInternalName(), "Blade");
    EXPECT_EQ(log.Count("WARNING: CUnitType::Load: unit type Old names the item type Gone, which does not exist"), 1u);
    // The equipment list comes before the textures and sounds, so these show that both of its
    // names were consumed.
    EXPECT_EQ(type->GetTextures().size(), 1u);
    EXPECT_EQ(type->GetOnSelectSFX(), std::vector<std::string>{"hail.ogg"});
}

TEST_F(UnitTypeArchiveTest, BrokenRecordsAreRefusedWholeWithAnErrorLine)
{
    struct SCase
    {
        const char* name;
        SOldUnitRecord record;
    };
    std::vector<SCase> cases;
    // Every case starts from a record that loads as it stands and changes one thing in it, so a
    // refusal can be put down to that change.
    const auto add = [&cases](const char* name, auto change) {
        SOldUnitRecord record;
        change(record);
        cases.push_back({name, record});
    };
    add("cut in the texts", [](SOldUnitRecord& r) { r.cutTo = 120; });
    add("cut in the lists", [](SOldUnitRecord& r) { r.cutEnd = 30; });
    // The record ends in a count of four bytes. Two are dropped, so everything before it is whole
    // and the fault shows at the last moment.
    add("cut in the last word", [](SOldUnitRecord& r) { r.cutEnd = 2; });
    add("count past the end", [](SOldUnitRecord& r) { r.claimedSpellbookCount = 0x7FFFFFFF; });
    add("negative count", [](SOldUnitRecord& r) { r.claimedSpellbookCount = -2; });
    // All 5000 entries are really written, so the count is true and the bytes are there; the cap
    // alone has to refuse it.
    add("count over the cap", [](SOldUnitRecord& r) { r.spellbookCount = 5000; });
    add("movement type", [](SOldUnitRecord& r) { r.movementType = 9; });
    add("gender", [](SOldUnitRecord& r) { r.gender = -1; });
    add("battle behaviour", [](SOldUnitRecord& r) { r.battleBehavior = 6; });
    add("creature type", [](SOldUnitRecord& r) { r.creatureType = 8; });
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        auto reader = OpenOldUnitRecord(c.record);
        SmartPtr<CUnitType> type = MakeLooseUnitType();
        EXPECT_EQ(type->Load(reader.get()), 0);
        // The archive keeps the error as well, so the failure can be seen from the stream and not
        // only from the result of Load.
        EXPECT_TRUE(reader->HasError());
        EXPECT_GE(log.Count("ERROR: "), 1u);
        // Nothing half-read stays on the type.
        EXPECT_EQ(type->GetDisplayName(), "");
        // Spellbook and colours were readable in some of these records, such as the one cut in its
        // last word, and must be gone all the same.
        EXPECT_TRUE(type->GetStartingSpellbooks().empty());
        EXPECT_TRUE(type->GetColors().empty());
    }
}
