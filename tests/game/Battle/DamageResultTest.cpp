/*
 * Pins down how one damage record is totalled, shown, put into words, sent and read back. The text
 * tests install small string tables first, because the wording comes from them and a missing entry
 * changes the result. The wire tests write a record into a buffer and read it into another,
 * checking both what survives and that a refused record leaves the reader untouched. The last test
 * covers the list of further targets, which is not sent.
 */
#include "game/Battle/DamageResult.h"

#include "engine/Core/MemBuffer.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Sets the three values the tests vary and leaves the other fields as a new record has them.
SDamageResult MakeDamageResult(int32_t type, int32_t damage, int32_t healing = 0)
{
    SDamageResult result;
    result.resultType = type;
    result.damage = damage;
    result.healing = healing;
    return result;
}

TEST(DamageResult, TotalDamageFloatingTextAndColour)
{
    // There is no entry for a resisted hit, which is why that row expects "String Not Found".
    CTestTextTables tables("[TABLEALIAS TacticalWnd]\n[Dodge] Dodge\n[Blocked] Blocked\n");
    struct SCase { const char* name; SDamageResult result; int32_t total; const char* text; bool green; };
    // The total and the text are decided separately: an unknown type such as 12 keeps its 4 damage
    // but shows no text, and a heal of 12 shows "+12" while its damage total is 0. A damage of -3
    // counts as 0 in both, giving "-0".
    const SCase cases[] = {
        {"effective doubles", MakeDamageResult(DAMAGE_RESULT_EFFECTIVE, 7), 14, "-14", false},
        {"dodge deals nothing", MakeDamageResult(DAMAGE_RESULT_DODGE, 7), 0, "Dodge", false},
        {"absorbed", MakeDamageResult(DAMAGE_RESULT_ABSORB, 3), 0, "Blocked", false},
        {"negative counts 0", MakeDamageResult(DAMAGE_RESULT_NORMAL, -3), 0, "-0", false},
        {"heal in green", MakeDamageResult(DAMAGE_RESULT_HEAL, 0, 12), 0, "+12", true},
        {"plain zero is white", MakeDamageResult(DAMAGE_RESULT_NORMAL, 0), 0, "-0", false},
        {"resist keeps its damage", MakeDamageResult(DAMAGE_RESULT_RESIST, 5), 5, "String Not Found", false},
        {"none", MakeDamageResult(DAMAGE_RESULT_NONE, 4), 4, "", false},
        {"unknown type shows nothing", MakeDamageResult(12, 4), 4, "", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.GetTotalDamage(), c.total);
        EXPECT_EQ(c.result.GetFloatingText(), c.text);
        // Starts as black, so a colour that was not written cannot pass for green.
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        c.result.GetTextColour(r, g, b);
        EXPECT_EQ(r == 0.0f && g == 1.0f && b == 0.0f, c.green);
    }
    // Twice INT32_MAX does not fit in int32_t, and signed overflow is undefined in C++, so the
    // total must be clamped.
    SDamageResult huge = MakeDamageResult(DAMAGE_RESULT_EFFECTIVE, INT32_MAX);
    EXPECT_EQ(huge.GetTotalDamage(), INT32_MAX) << "doubling saturates instead of wrapping";
}

TEST(DamageResult, CombatLines)
{
    // The bars make the argument order visible: target, result, attacker, attack label, damage.
    // The damage part is built from its own entry, whose "%s" becomes a space here, hence " 9
    // dmg".
    CTestTextTables tables("[TABLEALIAS DamageResult]\n"
                           "[CombatText] %s|%s|%s|%s|%s\n"
                           "[Damage] %s%d dmg\n"
                           "[DamageResultTypeNormal] hit\n"
                           "[DamageResultTypeMiss] missed\n"
                           "[AttackTypeMelee] melee\n"
                           "[CounterAttack] counter\n"
                           "[CritAttack] crit\n");
    SDamageResult hit = MakeDamageResult(DAMAGE_RESULT_NORMAL, 9);
    hit.attackType = ATTACK_TYPE_MELEE;
    EXPECT_EQ(hit.FormatCombatLine("Orc", "Elf", nullptr), "Elf|hit|Orc|melee| 9 dmg");
    // A name passed by the caller replaces the label of the attack type.
    EXPECT_EQ(hit.FormatCombatLine("Orc", "Elf", "charge"), "Elf|hit|Orc|charge| 9 dmg");

    // The damage of 9 stays in the record, yet the line ends in "." because the result is a miss.
    SDamageResult miss = MakeDamageResult(DAMAGE_RESULT_MISS, 9);
    miss.counterAttack = 1;
    miss.critical = 1;
    EXPECT_EQ(miss.FormatCombatLine("Orc", "Elf", nullptr), "Elf|missed|Orc|counter|.")
        << "a counter-attack's label wins over critical; a miss deals '.'";
}

TEST(DamageResult, CombatLineFromBrokenTextFallsBack)
{
    // A translated text that asks for a number where a name is passed.
    CTestTextTables tables("[TABLEALIAS DamageResult]\n[CombatText] %d took %s\n[Damage] %n\n");
    // Giving a name to "%d" or a number to "%n" is undefined behaviour in the printf family, so
    // such a text must not be used as the format. The wording of the fallback is left open; the
    // three names have to appear in it.
    SDamageResult hit = MakeDamageResult(DAMAGE_RESULT_NORMAL, 4);
    const std::string line = hit.FormatCombatLine("Orc", "Elf", "axe");
    EXPECT_NE(line.find("Elf"), std::string::npos);
    EXPECT_NE(line.find("Orc"), std::string::npos);
    EXPECT_NE(line.find("axe"), std::string::npos);
}

TEST(DamageResult, WireRoundTripCarriesEighteenValues)
{
    SDamageResult sent;
    // The factor, textShown and the target list are given unusual values because they do not
    // travel; the reader must end up with its own defaults. The five counts below differ from each
    // other, so two swapped fields would show.
    sent.attackFactor = 2.5f;
    sent.damage = 11;
    sent.hitMargin = -7;
    sent.reflectedDamage = 3;
    sent.healing = 4;
    sent.hitCount = 5;
    sent.attackType = ATTACK_TYPE_ABILITY;
    sent.resultType = DAMAGE_RESULT_PING;
    sent.assassinStrike = 1;
    sent.dmStrike = 1;
    sent.critical = 1;
    sent.counterAttack = 1;
    sent.backswing = 1;
    sent.bash = 1;
    sent.clumsy = 1;
    sent.manaShieldFull = 1;
    sent.manaShieldPartial = 1;
    sent.cloakOfFear = 1;
    sent.splash = 1;
    sent.textShown = 0;
    sent.AddTarget(42, 6);

    MemBuffer buffer;
    sent.Write(buffer);
    uint8_t* bytes = nullptr;
    size_t length = 0;
    buffer.GetData(&bytes, &length);
    ASSERT_EQ(length, SDamageResult::WIRE_BYTES);

    MemBuffer reading(bytes, length, 1);
    SDamageResult read;
    ASSERT_EQ(read.Read(reading), 1);
    // What the reader should hold: the sent record with the three unsent parts set back.
    SDamageResult expected = sent;
    expected.attackFactor = 1.0f;
    expected.textShown = 1;
    expected.ClearTargets();
    // Nineteen fields are the eighteen sent ones plus textShown. The comparison relies on them
    // being int32_t and lying side by side from damage on, so a field added or moved in that
    // stretch needs a new count here.
    EXPECT_EQ(std::memcmp(&read.damage, &expected.damage, sizeof(int32_t) * 19), 0);
    EXPECT_FLOAT_EQ(read.attackFactor, 1.0f);
    EXPECT_EQ(read.textShown, 1);
    EXPECT_EQ(read.GetTargetCount(), 0);
}

TEST(DamageResult, HostileRecordsAreRefused)
{
    // The cut is the number of bytes taken off the end of the written record.
    struct SCase { const char* name; int32_t attackType; int32_t resultType; size_t cut; };
    const SCase cases[] = {
        {"attack type 4", 4, DAMAGE_RESULT_NORMAL, 0},
        {"attack type -2", -2, DAMAGE_RESULT_NORMAL, 0},
        {"result type 9", ATTACK_TYPE_MELEE, 9, 0},
        {"result type -5", ATTACK_TYPE_MELEE, -5, 0},
        {"cut short", ATTACK_TYPE_MELEE, DAMAGE_RESULT_NORMAL, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDamageResult sent = MakeDamageResult(c.resultType, 5);
        sent.attackType = c.attackType;
        MemBuffer buffer;
        sent.Write(buffer);
        uint8_t* bytes = nullptr;
        size_t length = 0;
        buffer.GetData(&bytes, &length);
        MemBuffer reading(bytes, length - c.cut, 1);
        // Holds values unlike the sent ones. In the row that is cut short both types are valid, so
        // a reader that stored fields as it went would already have replaced 77 with 5 before
        // running out of bytes.
        SDamageResult kept = MakeDamageResult(DAMAGE_RESULT_DODGE, 77);
        EXPECT_EQ(kept.Read(reading), 0);
        EXPECT_EQ(kept.damage, 77) << "the record stays as it was";
        EXPECT_EQ(kept.resultType, DAMAGE_RESULT_DODGE);
    }
}

TEST(DamageResult, SecondaryTargets)
{
    SDamageResult result;
    // A target with 0 as its second value still takes a place in the list, so the next one has
    // index 1.
    result.AddTarget(5, 0);
    result.AddTarget(9, 12);
    std::pair<int32_t, int32_t> target{-1, -1};
    EXPECT_TRUE(result.GetTarget(1, target));
    EXPECT_EQ(target, std::make_pair(9, 12));
    EXPECT_FALSE(result.GetTarget(2, target));
    EXPECT_FALSE(result.GetTarget(-1, target));
    EXPECT_EQ(target, std::make_pair(9, 12)) << "out of range leaves the pair";
    result.Reset();
    EXPECT_EQ(result.GetTargetCount(), 0);
    EXPECT_EQ(result.attackType, ATTACK_TYPE_NONE);
}
}   // namespace
