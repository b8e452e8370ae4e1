/*
 * Checks how a spell definition takes its values from three sources: XML read through the
 * definition loader, single field texts handed to SetField, and binary records. The XML tests
 * finish loading before they look at the spell, because the lasting flag, the split modifier lists
 * and the mana cost are checked as the outcome of a completed load. The record tests write a spell
 * to an archive, load it into a bare CSpellDef and compare fields or whole byte sequences. One of
 * them builds a version 118 record by hand, so its writer and the expected values in the last test
 * must change together.
 */
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellDefEffect.h"
#include "game/Spells/SpellResourceCost.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class SpellDefTest : public CSpellDefinitionsTest
{
};

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa". The tests use it to tell one warning from a repeated one, which a plain find could not
// do.
size_t CountOccurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The last value a generic modifier holds for a field.
const COrvaneGameModifier* AsModifier(const CDataDefObject* child)
{
    // Gives null for a null child as well as for a child of another class, so callers assert the
    // result before reading through it. The pointer is only borrowed from the spell that holds the
    // child.
    return dynamic_cast<const COrvaneGameModifier*>(child);
}

// Returns a copy of the bytes, so the result stays valid after the local archive is gone. The last
// constructor argument is 1 for writing; readers elsewhere in these tests pass 0.
std::vector<uint8_t> SaveSpellBytes(CSpellDef& spell)
{
    CSaveArchive archive("spell", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void.
    EXPECT_EQ(spell.Save(&archive), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// The base part of a definition's record, as any definition writes it.
void WriteSpellBase(CSaveArchive& archive, const char* tag, int32_t typeID, const char* name)
{
    CSpellDef base;
    base.SetTagName(tag);
    base.SetTypeID(typeID);
    base.SetInternalName(name, 1);
    // The qualified name bypasses virtual dispatch. A plain Save call would go to the spell's own
    // override and write the spell items as well, which the caller wants to write by hand.
    base.CDataDefObject::Save(&archive);
}

// A spell record of version 118, item by item: two retired texts, no
// beam, channelling, terrain, sort or formatted texts; no world light,
// modifier delay, camera or override items; the retired int32 of versions
// below 119; no sound lists. categoryCount lets a hostile count stand in.
void WriteVersion118Spell(CSaveArchive& archive, uint32_t categoryCount)
{
    WriteSpellBase(archive, "SpellDef", CSpellDef::TYPE_ID, "Spell_Old");
    // Items carry no names in the record, only their position, so the order here is the format.
    // The second text must come back as the display name, the ninth as the terrain stamp and the
    // twelfth as the city resource prerequisite.
    for (const char* text : {"spare", "Old Spell", "A spell of long ago", "fg.png", "bg.png", "image.png",
                             "retired one", "retired two", "Stamp_Old", "Fx_Old", "Sfx_Old", "Metal"}) {
        archive.WriteString(text);
    }
    // Each float equals its position counted from 1, so a reader that skips or repeats an item
    // shows a shifted number: Accuracy would read 11 or 13 instead of 12.
    for (int i = 0; i < 12; ++i) {
        archive.WriteFloat(float(i + 1));   // SoundMinDist 1 ... Accuracy 12
    }
    for (float component : {0.25f, 0.5f, 0.75f, 1.0f}) {
        archive.WriteFloat(component);
    }
    // A single raised flag among 19 shows a shift by one place, since IsResistable would then read
    // 0.
    for (int i = 0; i < 19; ++i) {
        archive.WriteInt32(i == 8 ? 1 : 0);   // IsResistable only
    }
    // Six different amounts, so that each shard cost can be told from its neighbours; the last
    // one, 6, is expected for SHARD_DEATH.
    for (int32_t shard : {1, 2, 3, 4, 5, 6}) {
        archive.WriteInt32(shard);
    }
    for (int32_t value : {7, 0, 0, 1, -1, 5, 3, 0}) {   // Cooldown 7, ..., EnemyUnit, ZOC Enemy
        archive.WriteInt32(value);
    }
    archive.WriteFloat(2.0f);      // CastTime
    archive.WriteInt32(1);         // SpellTargetTileOccupied
    archive.WriteInt32(4);         // CasterAnimationType
    archive.WriteInt32(12345);     // UniqueSpellUnlock
    // The count is written as given, but at most two ids follow it. With 2 the ids are 0 and 1 and
    // the record is consistent; with a larger count the record announces more ids than it holds.
    archive.WriteInt32(int32_t(categoryCount));
    for (uint32_t i = 0; i < categoryCount && i < 2; ++i) {
        archive.WriteInt32(int32_t(i));
    }
    // A list is written as its length followed by its items, so a single zero stands for an empty
    // list.
    for (int list = 0; list < 8; ++list) {
        archive.WriteInt32(0);     // terrain types, prerequisites' names, 3 modifier lists, effects, costs, prereqs
    }
    // Deliberately not zero: a reader that failed to skip this item would take 99 as the number of
    // required stats, and the test would notice.
    archive.WriteInt32(99);        // the retired int32
    archive.WriteInt32(0);         // required stats
    archive.WriteInt32(0);         // AI hints
    archive.WriteInt32(0);         // no mini cut-scene
}
} // namespace

// Runs each case through a full load and compares the derived values: the lasting flag, the number
// of missing-target warnings, the sizes of the three modifier lists and the mana cost.
TEST_F(SpellDefTest, FixUpSetsLastingFlagSplitsModifiersAndTakesManaCost)
{
    // Has neither a duration nor a per-turn flag, so it gives no reason for a lasting effect. The
    // cases put it before the lasting modifier to show what a leading unit modifier does.
    const std::string unitNow = ModifierXml("<ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                                            "<Value>-2</Value>");
    const std::string unitLasting = ModifierXml("<ModType>Unit</ModType><Duration>3</Duration><Value>1</Value>");
    const std::string playerNow = ModifierXml("<ModType>Player</ModType><Value>1</Value>");
    const std::string perTurn = ModifierXml("<ModType>Resource</ModType><PerTurn>TRUE</PerTurn><Value>1</Value>");
    const std::string resist = ModifierXml("<ModType>Unit</ModType><IsForSpellResist>1</IsForSpellResist>");
    const std::string onKill = ModifierXml("<ModType>Unit</ModType><ApplyIfSpellTargetKilled>1"
                                           "</ApplyIfSpellTargetKilled>");
    const std::string enemyUnit = "<SpellTargetType>EnemyUnit</SpellTargetType>";
    // One row of the table: the XML fields to load and what the finished spell must report. The
    // members main, resist and onKill are list sizes, and warnings is the exact number of log
    // lines.
    struct SCase
    {
        const char* name;
        std::string fields;
        int32_t lasting;
        size_t warnings;
        size_t main;
        size_t resist;
        size_t onKill;
        float mana;
    };
    // The first two rows differ only in the target type. Without it the spell gets one warning and
    // stays non-lasting, although its second modifier has a duration of 3; with it the flag
    // becomes 1. The last row costs 5 Gold, 10 mana and 20 Mana and must report 10, neither the
    // sum of 30 nor the later 20. It has no target type either, but also no modifiers, and no
    // warning is expected.
    const SCase cases[] = {
        {"no target type, a unit modifier first", unitNow + unitLasting, 0, 1, 2, 0, 0, 0.0f},
        {"the same with a target type", enemyUnit + unitNow + unitLasting, 1, 0, 2, 0, 0, 0.0f},
        {"no target type, a player modifier, then per turn", playerNow + perTurn, 1, 0, 2, 0, 0, 0.0f},
        {"resist and on-kill modifiers split off", enemyUnit + unitNow + resist + onKill, 0, 0, 1, 1, 1, 0.0f},
        {"the first mana cost counts, any case",
         CostXml("Gold", "5") + CostXml("mana", "10") + CostXml("Mana", "20"), 0, 0, 0, 0, 0, 10.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows all name their spell "S", so the definitions of the previous row have to go
        // first. Otherwise the new text would be read into the spell that already exists.
        ResetDefinitions();
        // Opened anew for each row and before loading, so the warnings counted below belong to
        // this row.
        CTestLog log;
        // The display name is set because the warning names the spell by it, and the text searched
        // for below contains "Probe".
        LoadSpells(SpellXml("S", "<DisplayName>Probe</DisplayName>" + c.fields));
        SmartPtr<CSpellDef> spell = Spell("S");
        ASSERT_TRUE(spell);
        EXPECT_EQ(spell->HasLastingEffect(), c.lasting);
        EXPECT_EQ(CountOccurrences(log.Read(), "WARNING: Spell Probe has no target type"), c.warnings);
        EXPECT_EQ(spell->GetModifiers().size(), c.main);
        EXPECT_EQ(spell->GetSpellResistModifiers().size(), c.resist);
        EXPECT_EQ(spell->GetOnKillModifiers().size(), c.onKill);
        EXPECT_FLOAT_EQ(spell->GetManaCost(), c.mana);
    }
}

// Feeds field texts straight into SetField on a bare spell, without XML or a finished load, and so
// tests the parsing of each text alone.
TEST_F(SpellDefTest, FieldTextsFollowTheirRules)
{
    using Fields = std::vector<std::pair<const char*, const char*>>;
    // The fields are a list of pairs and not a map, because a tag may be repeated and the order
    // counts: "Fire" followed by "FIRE" must keep the first spelling.
    struct SCase
    {
        const char* name;
        Fields fields;
        std::function<void(const CSpellDef&)> check;
    };
    const SCase cases[] = {
        {"range given empty is 0, absent unlimited", {{"Range", ""}},
         [](const CSpellDef& s) { EXPECT_FLOAT_EQ(s.GetRange(), 0.0f); }},
        {"no range", {}, [](const CSpellDef& s) { EXPECT_LT(s.GetRange(), 0.0f); }},
        {"empty sound distance is 1", {{"SoundMinDist", ""}},
         [](const CSpellDef& s) { EXPECT_FLOAT_EQ(s.GetSoundMinDist(), 1.0f); }},
        {"prerequisite names unique in any case", {{"SpellPreRequisite", "Fire"}, {"SpellPreRequisite", "FIRE"},
                                                   {"SpellPreRequisite", ""}},
         [](const CSpellDef& s) { EXPECT_EQ(s.GetSpellPreRequisites(), std::vector<std::string>{"Fire"}); }},
        {"terrain types keep duplicates", {{"ValidTerrainType", "Hills"}, {"ValidTerrainType", "Hills"}},
         [](const CSpellDef& s) { EXPECT_EQ(s.GetValidTerrainTypes().size(), 2u); }},
        {"unknown words leave lists and values", {{"ValidTerrainCategory", "Swamp"}, {"SpellType", "Cosmic"}},
         [](const CSpellDef& s) {
             // SetField still returns 1 for these unknown words, as the loop below checks. The
             // result tells that the tag is known, not that its value was understood; the old
             // value simply stays.
             EXPECT_TRUE(s.GetValidTerrainCategories().empty());
             EXPECT_EQ(s.GetSpellType(), CSpellDef::SPELL_TYPE_TACTICAL);
         }},
        {"icon colour in bytes", {{"IconColor", "255,128,0"}},
         [](const CSpellDef& s) {
             // Bytes are divided by 255: 255 gives 1, 128 gives about 0.50196 and 0 gives 0. The
             // text has no fourth part, and alpha is expected to be 1.
             EXPECT_FLOAT_EQ(s.GetIconColor()[0], 1.0f);
             EXPECT_NEAR(s.GetIconColor()[1], 0.502f, 0.001f);
             EXPECT_FLOAT_EQ(s.GetIconColor()[2], 0.0f);
             EXPECT_FLOAT_EQ(s.GetIconColor()[3], 1.0f);
         }},
        {"icon colour in fractions", {{"IconColor", "0.5,0.5,0.5"}},
         [](const CSpellDef& s) { EXPECT_FLOAT_EQ(s.GetIconColor()[1], 0.5f); }},
        {"world light in bytes with its flag", {{"WorldLightOverrideRim1", "51 102,255"}},
         [](const CSpellDef& s) {
             // A space and a comma both separate the parts here. 51 / 255 gives 0.2 and 255 / 255
             // gives 1. Only the flag of the light that was set may be raised.
             float rgba[4] = {};
             s.GetWorldLight(CSpellDef::LIGHT_RIM1, rgba);
             EXPECT_FLOAT_EQ(rgba[0], 0.2f);
             EXPECT_FLOAT_EQ(rgba[2], 1.0f);
             EXPECT_EQ(s.HasWorldLightRim1Override(), 1);
             EXPECT_EQ(s.HasWorldLightAmbientOverride(), 0);
         }},
        {"required stat name and value; a name alone adds nothing",
         {{"RequiredStat", "Level, 12"}, {"RequiredStat", "Attack"}},
         [](const CSpellDef& s) {
             EXPECT_EQ(s.GetRequiredStats(), (std::map<std::string, float>{{"Level", 12.0f}}));
         }},
        {"unlock hash ignores case", {{"UniqueSpellUnlock", "DRAGONFIRE"}},
         [](const CSpellDef& s) { EXPECT_EQ(s.GetUniqueSpellUnlock(), HashDefName("dragonfire")); }},
        {"booleans by their first letter", {{"IsResistable", "true"}, {"UsefulInMP", "no"}},
         [](const CSpellDef& s) {
             EXPECT_EQ(s.IsResistable(), 1);
             EXPECT_EQ(s.IsUsefulInMP(), 0);
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new spell for each row, so that a row sees defaults and not the fields of the row
        // before.
        CSpellDef spell;
        for (const auto& field : c.fields) {
            EXPECT_EQ(spell.SetField(field.first, field.second), 1) << field.first;
        }
        c.check(spell);
    }
    CSpellDef spell;
    // Tags match in their exact letter case, and a name of a tag's length and
    // ends (so of its hash) is no tag.
    for (const char* refused : {"ManaCost", "EffectName", "LocalPosition", "Bogus", "", "displayName",
                                "WorldLigXXXXXXXXXeDiffuse"}) {
        // The first three names do occur in spell data, but as derived values or as tags of a
        // child element: the mana cost comes from the resource costs, and the other two belong to
        // SpellDefEffect. The spell itself must refuse them with 0.
        EXPECT_EQ(spell.SetField(refused, "1"), 0) << refused;
    }
    // Subclass words are matched in their exact case as well, and -1 stands for a word that is not
    // known.
    EXPECT_EQ(ParseSpellSubClass("Summon"), 4);
    EXPECT_EQ(ParseSpellSubClass("summon"), -1);
}

// Reads the same spell twice with different numbers before finishing the load, and expects the
// children of the second reading alone.
TEST_F(SpellDefTest, ReadingASpellAgainReplacesItsChildren)
{
    // Builds the spell with one child or list entry of several kinds, so that leftovers of the
    // first reading would show as a doubled count. The cost of 4 is the per-turn one.
    const auto reading = [](const char* amount, const char* value) {
        return SpellXml("S", std::string("<SpellTargetType>FriendlyUnit</SpellTargetType>") +
                                 CostXml("Mana", amount) + CostXml("Mana", "4", true) +
                                 "<HitSoundFX>Sfx_Hit</HitSoundFX><SpellPreRequisite>Spell_A</SpellPreRequisite>"
                                 "<ValidTerrainType>Hills</ValidTerrainType>"
                                 "<Prereq><Type>Tech</Type><Attribute>Lore</Attribute></Prereq>" +
                                 ModifierXml(std::string("<ModType>Unit</ModType><Value>") + value +
                                             "</Value><Duration>2</Duration>"));
    };
    ReadXml("<Spells>" + reading("20", "1") + "</Spells>");
    ReadXml("<Spells>" + reading("30", "7") + "</Spells>");
    FinishLoadingAllDefinitions();

    ASSERT_EQ(GetSpellRepository()->GetSpellCount(), 1);
    SmartPtr<CSpellDef> spell = Spell("S");
    ASSERT_TRUE(spell);
    // The upkeep is charged once: one per-turn cost, not two.
    EXPECT_EQ(spell->GetResourceCostCount(), 2);
    EXPECT_FLOAT_EQ(spell->GetPerTurnResourceCostAmount("mana"), 4.0f);
    // The first mana cost counts, so if the children of the first reading had stayed, this would
    // be 20 and not 30.
    EXPECT_FLOAT_EQ(spell->GetManaCost(), 30.0f);
    ASSERT_EQ(spell->GetModifiers().size(), 1u);
    ASSERT_NE(AsModifier(spell->GetModifiers()[0]), nullptr);
    EXPECT_FLOAT_EQ(AsModifier(spell->GetModifiers()[0])->Value, 7.0f);
    EXPECT_EQ(spell->GetDuration(), 2);
    EXPECT_EQ(spell->GetHitSounds().size(), 1u);
    EXPECT_EQ(spell->GetPrereqs().size(), 1u);
    EXPECT_EQ(spell->GetSpellPreRequisites().size(), 1u);
    EXPECT_EQ(spell->GetValidTerrainTypes().size(), 1u);
}

// Saves a spell, loads the record into an empty spell and saves that again. Equal bytes cover also
// those saved fields that have no check of their own here.
TEST_F(SpellDefTest, RecordRoundTripsWithEveryKindOfChild)
{
    LoadSpells(SpellXml("S", "<DisplayName>Full</DisplayName><SpellTargetType>EnemyUnit</SpellTargetType>"
                             "<HitSoundFX>a</HitSoundFX><MissSoundFX>b</MissSoundFX><RequiredStat>Level 3"
                             "</RequiredStat><ValidTerrainCategory>Water</ValidTerrainCategory>"
                             "<WorldLightOverrideDiffuse>1,2,3</WorldLightOverrideDiffuse>" +
                                 CostXml("Mana", "9") +
                                 "<SpellDefEffect><EffectName>Fx</EffectName><LocalPosition>1,2,3"
                                 "</LocalPosition></SpellDefEffect>"
                                 "<Prereq><Type>Tech</Type></Prereq><AIData><Priority>3</Priority></AIData>"
                                 "<MiniCutSceneData><Camera>Cam</Camera></MiniCutSceneData>" +
                                 ModifierXml("<ModType>Unit</ModType><Value>1</Value>") +
                                 ModifierXml("<ModType>Unit</ModType><IsForSpellResist>1</IsForSpellResist>")));
    SmartPtr<CSpellDef> spell = Spell("S");
    ASSERT_TRUE(spell);
    // Asserted before saving, so that the record is known to contain the optional cut-scene part
    // and the round trip exercises it.
    ASSERT_NE(spell->GetMiniCutScene(), nullptr);
    const std::vector<uint8_t> written = SaveSpellBytes(*spell);

    auto reader = MakeReadableStream([&](CSaveArchive& archive) { spell->Save(&archive); });
    CSpellDef copy;
    ASSERT_EQ(copy.Load(reader.get()), 1);
    // Nothing may be left over: a remainder would mean that Load reads fewer items than Save
    // writes.
    EXPECT_EQ(reader->GetRemaining(), 0u);
    // Runs before the copy is saved and its lists are counted, so the comparison also shows that
    // finishing the load leaves the saved form unchanged.
    copy.OnEndLoadData();
    EXPECT_EQ(SaveSpellBytes(copy), written);
    EXPECT_EQ(copy.GetModifiers().size(), 1u);
    EXPECT_EQ(copy.GetSpellResistModifiers().size(), 1u);
    SmartPtr<CSpellDefEffect> effect;
    // Attach takes over the reference that GetEffect hands out, and the smart pointer gives it
    // back at the end of the test.
    effect.Attach(copy.GetEffect(0));
    ASSERT_TRUE(effect);
    EXPECT_FLOAT_EQ(effect->GetLocalPosition()[2], 3.0f);
    // The spell has one effect, so index 1 is just past the end and must give null.
    EXPECT_EQ(copy.GetEffect(1), nullptr);
}

TEST_F(SpellDefTest, OlderRecordSkipsTheItemsItDoesNotHold)
{
    // The stream is marked as version 118 too. The loader has to learn the version from it,
    // because the layout written here differs from the current one.
    auto reader = MakeReadableStream([](CSaveArchive& archive) { WriteVersion118Spell(archive, 2); }, 118);
    CSpellDef spell;
    ASSERT_EQ(spell.Load(reader.get()), 1);
    // Shows that the retired items were consumed and the later ones not looked for; either mistake
    // would move the end of the record.
    EXPECT_EQ(reader->GetRemaining(), 0u);
    EXPECT_EQ(spell.GetDisplayName(), "Old Spell");
    EXPECT_EQ(spell.GetTerrainStamp(), "Stamp_Old");
    EXPECT_EQ(spell.GetCityTargetResourcePrereq(), "Metal");
    EXPECT_EQ(spell.GetChannelingEffect(), "");
    EXPECT_FLOAT_EQ(spell.GetSoundMinDist(), 1.0f);
    EXPECT_FLOAT_EQ(spell.GetAccuracy(), 12.0f);
    EXPECT_FLOAT_EQ(spell.GetIconColor()[2], 0.75f);
    EXPECT_EQ(spell.IsResistable(), 1);
    EXPECT_EQ(spell.UsesWeaponRange(), 0);
    EXPECT_EQ(spell.GetShardCost(CSpellDef::SHARD_DEATH), 6);
    EXPECT_EQ(spell.GetSpellTargetType(), 5);
    EXPECT_EQ(spell.GetCasterAnimationType(), 4);
    EXPECT_EQ(spell.GetUniqueSpellUnlock(), 12345);
    // Items of later versions keep their defaults.
    EXPECT_EQ(spell.CanTargetStationedUnits(), 1);
    EXPECT_EQ(spell.GetPreventStackingWith(), -1);
    EXPECT_EQ(spell.HasWorldLightAmbientOverride(), 0);
    EXPECT_TRUE(spell.GetHitSounds().empty());
    EXPECT_EQ(spell.GetValidTerrainCategories(), (std::vector<int32_t>{0, 1}));
}
