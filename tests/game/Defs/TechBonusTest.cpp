/*
 * Checks technology bonuses: the plain kind declared in XML, and the unlock kind made from a
 * technology and the prerequisite that leads to it. The tests cover how a bonus advances its
 * level, what its saved record holds, how the unlock text is formatted and how modifiers reach a
 * player. They need the definition lists of the fixture, since the bonuses are built from loaded
 * technologies.
 */
#include "game/Defs/TechBonus.h"

#include "engine/Core/FloatCompare.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechUnlockBonuses.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/TechTestSupport.h"
#include "tests/game/Player/ScopedAbilityTypes.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
class TechBonus : public CTechDefinitionsTest
{
};

// Returns the raw record of a bonus for comparison byte by byte. The bytes are copied out because
// the archive that holds them ends with this function.
std::vector<uint8_t> SaveTechBonusRecord(CTechBonus& bonus)
{
    CSaveArchive archive("bonus", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    EXPECT_EQ(bonus.Save(&archive), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST_F(TechBonus, AdvanceTechLevelNeedsAStepBeyondTheTolerance)
{
    struct SCase
    {
        const char* name;
        float level;
        float step;
        int advanced;
        float after;
    };
    // The size of the step decides, not its sign: 0.00005 is within the tolerance and changes
    // nothing, while -0.5 counts as a step and takes 2.0 down to 1.5.
    const SCase cases[] = {
        {"a step within 0.0001 of 0", 2.0f, 0.00005f, 0, 2.0f},
        {"a whole step", 2.0f, 1.0f, 1, 3.0f},
        {"a negative step", 2.0f, -0.5f, 1, 1.5f},
        {"no step", 4.0f, 0.0f, 0, 4.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTechBonus bonus;
        bonus.SetTechLevel(c.level);
        bonus.SetTechLevelIncrement(c.step);
        EXPECT_EQ(bonus.AdvanceTechLevel(), c.advanced);
        EXPECT_FLOAT_EQ(bonus.GetTechLevel(), c.after);
    }
    // The same tolerance on two values: a difference of 0.00005 is equal, one of 0.0002 is not.
    EXPECT_EQ(FloatsNearlyEqual(1.0f, 1.00005f), 1);
    EXPECT_EQ(FloatsNearlyEqual(1.0f, 1.0002f), 0);
}

TEST_F(TechBonus, UnlockRecordIsTheBaseRecordAndTheUnlockedName)
{
    Load(TechXml("Tech_Stars", "<DisplayName>Star Charts</DisplayName><Description>Sky</Description>"
                               "<Image>stars.png</Image>"));
    SmartPtr<CTechData> stars = Tech("Tech_Stars");
    ASSERT_TRUE(stars);
    CPrereqType prereq;
    prereq.SetType("Tech");
    prereq.SetAttribute("Tech_Lore");
    prereq.SetValue(2.0f);

    // The prerequisite gives the technology and level at which the bonus is earned, here
    // "Tech_Lore" at 2. The technology passed first is the one being unlocked and gives the icon.
    CTechPrereqTechBonus unlock(*stars, &prereq);
    EXPECT_STREQ(unlock.GetTech(), "Tech_Lore");
    EXPECT_FLOAT_EQ(unlock.GetTechLevel(), 2.0f);
    EXPECT_STREQ(unlock.GetUnlockedTech(), "Tech_Stars");
    EXPECT_STREQ(unlock.GetIcon(), "stars.png");

    CTechBonus plain;
    // Both bonuses get the same step, and the plain one then takes over the other base values. The
    // unlocked name is left as the one difference between the two records.
    for (CTechBonus* bonus : {static_cast<CTechBonus*>(&unlock), &plain}) {
        bonus->SetTechLevelIncrement(0.5f);
    }
    plain.SetText(unlock.GetText());
    plain.SetDisplayName("Star Charts");
    plain.SetTech("Tech_Lore");
    plain.SetTechLevel(2.0f);
    plain.SetDescription("Sky");
    plain.SetIcon("stars.png");
    const std::vector<uint8_t> base = SaveTechBonusRecord(plain);
    const std::vector<uint8_t> withName = SaveTechBonusRecord(unlock);
    // The name adds 4 bytes and its 10 letters, so the record is 14 bytes longer. It must come
    // after the base part, which has to match from the first byte.
    ASSERT_EQ(withName.size(), base.size() + 4 + std::strlen("Tech_Stars"));
    EXPECT_TRUE(std::equal(base.begin(), base.end(), withName.begin()));

    auto reader = MakeReadableStream([&](CSaveArchive& archive) { unlock.Save(&archive); });
    CTechPrereqTechBonus loaded;
    ASSERT_EQ(loaded.Load(reader.get()), 1);
    // Nothing may be left over, or a record that follows in the same stream would be read from the
    // wrong place.
    EXPECT_EQ(reader->GetRemaining(), 0u);
    EXPECT_STREQ(loaded.GetUnlockedTech(), "Tech_Stars");
    EXPECT_FLOAT_EQ(loaded.GetTechLevelIncrement(), 0.5f);
}

TEST_F(TechBonus, UnlockTextIsACheckedFormat)
{
    Load(TechXml("Tech_Stars", "<DisplayName>Star Charts</DisplayName>"));
    SmartPtr<CTechData> stars = Tech("Tech_Stars");
    ASSERT_TRUE(stars);
    struct SCase
    {
        const char* name;
        const char* entry;
        const char* text;
        size_t errors;
    };
    // The format comes from a text table, so its conversions are checked before use. A "%d" would
    // read a number that is never passed, so that entry is dropped for the display name and logged
    // once.
    const SCase cases[] = {
        {"the table's format", "Unlocks %s", "Unlocks Star Charts", 0},
        {"a format reading a number falls back to the name", "Unlocks %d %s", "Star Charts", 1},
        {"a format without a conversion stands as it is", "Unlocks more", "Unlocks more", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CTestTextTables texts;
        texts.Set("TechBonus", "TechUnlock", c.entry);
        CTechPrereqTechBonus unlock(*stars, nullptr);
        EXPECT_STREQ(unlock.GetText(), c.text);
        EXPECT_EQ(log.Count("ERROR: tech unlock bonus"), c.errors);
    }
}

TEST_F(TechBonus, DeclaredBonusReadsFieldsAndAppliesItsModifiers)
{
    // The ability type named by the modifier's StrVal below, kept for the length of the test.
    CScopedAbilityTypes abilityTypes{"A_Ward"};
    // Read without the link step, which releases the declared bonuses.
    ReadXml("<Techs>" +
            TechXml("Tech_Read", "<TechBonus InternalName='Bonus_Read'><DisplayName>Read</DisplayName>"
                                 "<TechLevel>2.5</TechLevel><Infinite>1</Infinite><Icon>r.png</Icon>"
                                 "<GameModifier><ModType>Player</ModType><Attribute>AbilityBonus</Attribute>"
                                 "<StrVal>A_Ward</StrVal><Value>3</Value></GameModifier></TechBonus>") +
            "</Techs>");
    SmartPtr<CTechData> read = Tech("Tech_Read");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetTechBonusCount(), 1);
    // Borrowed from the technology, so it is used only while "read" holds that.
    CTechBonus* bonus = read->PeekTechBonus(0);
    EXPECT_STREQ(bonus->GetText(), "Read");
    // The element names no technology of its own, so the bonus belongs to the one that declares
    // it.
    EXPECT_STREQ(bonus->GetTech(), "Tech_Read");
    EXPECT_FLOAT_EQ(bonus->GetTechLevel(), 2.5f);
    EXPECT_EQ(bonus->GetInfinite(), 1);
    EXPECT_STREQ(bonus->GetTypeName(), "GenericTechBonus");
    ASSERT_EQ(bonus->GetModifierCount(), 1);

    // Without a player the call does nothing.
    bonus->ApplyTechBonus(nullptr);
    CPlayer player;
    bonus->ApplyTechBonus(&player);
    // The one declared modifier becomes one temporary modifier of the player, worth 3 for
    // "A_Ward". Its instance records the bonus as its source by name and type.
    ASSERT_EQ(player.GetNumTemporaryModifiers(), 1u);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_Ward"), 3.0f);
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(player.GetTemporaryModifier(0));
    EXPECT_EQ(instance->GetSourceName(), "Bonus_Read");
    EXPECT_EQ(instance->GetSourceType(), CTechBonus::TYPE_ID);

    // The unlock kinds apply nothing.
    CTechPrereqTechBonus unlock(*read, nullptr);
    unlock.ApplyTechBonus(&player);
    // Still the one modifier from the declared bonus.
    EXPECT_EQ(player.GetNumTemporaryModifiers(), 1u);

    // Reset keeps Infinite and the unlock kind.
    bonus->SetUnlockKind(1);
    bonus->Reset();
    EXPECT_STREQ(bonus->GetText(), "");
    EXPECT_EQ(bonus->GetModifierCount(), 0);
    EXPECT_EQ(bonus->GetInfinite(), 1);
    EXPECT_EQ(bonus->GetUnlockKind(), 1);
}
