/*
 * Tests how an ability bonus takes in, orders and hands out its options, and how a single option
 * is read from an older binary record. The XML test loads one bonus through Load, reads its
 * options back by index, name and hash, and then sends the whole set through the binary stream.
 * AddChild is tried with children it must accept and refuse, with attention to who holds a
 * reference afterwards. The last test writes an option field by field as a stream of version 37
 * holds it.
 */
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "engine/Core/SmartPtr.h"
#include "game/Spells/SpellDefEffect.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class AbilityBonusTest : public CDefinitionsTest
{
protected:
    // The loading is finished in the same call, so a test passes all its elements at once.
    static void Load(const std::string& elements)
    {
        ReadXml("<AbilityBonuses>" + elements + "</AbilityBonuses>");
        FinishLoadingAllDefinitions();
    }

    static SmartPtr<CAbilityBonus> Bonus(const char* name)
    {
        SmartPtr<CAbilityBonus> bonus;
        bonus.Attach(FindAbilityBonus(name));
        return bonus;
    }
};

std::string OptionXml(const char* name, const std::string& fields)
{
    return std::string("<AbilityBonusOption InternalName='") + name + "'>" + fields + "</AbilityBonusOption>";
}

const std::string ABILITY_BONUS_TEST_XML =
    "<AbilityBonus InternalName='Histories'><DisplayName>Histories</DisplayName>"
    "<AbilityBonusType>Player</AbilityBonusType><AbilityBonusType>player</AbilityBonusType>"
    "<AbilityBonusType>Nope</AbilityBonusType>" +
    OptionXml("Opt_Dear", "<Cost>5</Cost><Type>Noble</Type>"
                          "<Prereq><Type>Allegiance</Type><Attribute>Kingdom</Attribute></Prereq>") +
    OptionXml("Opt_Cheap", "<Cost>1</Cost><GameModifier><ModType>Resource</ModType></GameModifier>") +
    OptionXml("Opt_Middle", "<Cost>3</Cost>") +
    // A second element of a held option's name is read into that option.
    OptionXml("Opt_Cheap", "<DisplayName>Cheap</DisplayName>") + "</AbilityBonus>";
} // namespace

TEST_F(AbilityBonusTest, OptionsComeOutByCostAndAreFoundByName)
{
    Load(ABILITY_BONUS_TEST_XML);
    SmartPtr<CAbilityBonus> bonus = Bonus("Histories");
    ASSERT_TRUE(bonus);
    // Bonuses are found by exact spelling only, while the option lookup further down accepts
    // OPT_CHEAP for Opt_Cheap.
    EXPECT_FALSE(Bonus("histories"));
    // Player and player both read as kind 0 and the repeat is kept; Nope is no known kind and adds
    // nothing.
    EXPECT_EQ(bonus->GetAbilityBonusTypes(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(bonus->HasAbilityBonusType(CAbilityBonus::KIND_PLAYER), 1);
    // Four option elements make three options, because the second Opt_Cheap is merged into the
    // first.
    ASSERT_EQ(bonus->GetOptionCount(), 3);
    std::vector<int32_t> costs;
    for (int32_t i = 0; i < bonus->GetOptionCount(); ++i) {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(bonus->GetOption(i));
        costs.push_back(option->GetCost());
        EXPECT_EQ(option->GetAbilityBonusName(), "Histories");
    }
    // The XML has the costs in the order 5, 1, 3, so the bonus itself puts them in ascending
    // order.
    EXPECT_EQ(costs, (std::vector<int32_t>{1, 3, 5}));
    // An index equal to the count is already out of range and gives null.
    EXPECT_EQ(bonus->GetOption(3), nullptr);

    SmartPtr<CAbilityBonusOption> cheap;
    cheap.Attach(FindAbilityBonusOption("OPT_CHEAP"));
    ASSERT_TRUE(cheap);
    // The display name comes from the second Opt_Cheap element and the modifier from the first:
    // the later element adds to the option and does not reset it.
    EXPECT_EQ(cheap->GetDisplayName(), "Cheap");
    EXPECT_EQ(cheap->GetModifierCount(), 1);
    EXPECT_EQ(cheap->GetModifier(1), nullptr);
    // The XML sets none of these for Opt_Cheap, so they show the defaults. A hash of -1 goes with
    // the type Unknown.
    EXPECT_EQ(cheap->GetType(), "Unknown");
    EXPECT_EQ(cheap->GetTypeHash(), -1);
    EXPECT_EQ(cheap->GetHideWhenUpgraded(), 1);
    EXPECT_EQ(cheap->GetRequiredLevel(), -1);
    EXPECT_EQ(cheap->GetSpellbookRank(), -1);
    SmartPtr<CAbilityBonusOption> dear;
    // The option is called Opt_Dear, so the hash of a name does not depend on letter case.
    dear.Attach(FindAbilityBonusOptionByHash(HashDefName("opt_dear")));
    ASSERT_TRUE(dear);
    EXPECT_EQ(dear->GetTypeHash(), HashDefName("noble"));
    EXPECT_EQ(dear->GetPrereqs().size(), 1u);

    // The image gives the same bonuses, options in the same order.
    const std::vector<uint8_t> before = CaptureAllDefinitions();
    auto reader = MakeReadableStream([](CSaveArchive& archive) { SaveAllDefinitions(&archive); });
    // The load runs over the set that is still in place. The count of 1 at the end shows that the
    // old bonus was replaced, not joined by a second one.
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 0), 1);
    EXPECT_EQ(CaptureAllDefinitions(), before);
    EXPECT_EQ(GetAbilityBonusCount(), 1);
}

TEST_F(AbilityBonusTest, AddChildTakesOnlyOptions)
{
    CAbilityBonus bonus;
    bonus.SetInternalName("Holder", 1);
    CDataDefObject* genericOption = CreateGenericDataDef();
    genericOption->SetKeepAlive(0);
    // The object carries the type id of an option but is of the generic class, so a check of the
    // id alone would let it in.
    genericOption->SetTypeID(CAbilityBonusOption::TYPE_ID);
    SmartPtr<CDataDefObject> generic(genericOption);
    auto* effect = new CSpellDefEffect();
    effect->SetKeepAlive(0);
    SmartPtr<CDataDefObject> wrongType(effect);
    struct SCase
    {
        const char* name;
        CDataDefObject* child;
        int answer;
    };
    // Both options are held by smart pointers of the test as well as by the bonus, which makes the
    // reference count at the end meaningful.
    auto* first = new CAbilityBonusOption();
    first->SetKeepAlive(0);
    first->SetTypeID(CAbilityBonusOption::TYPE_ID);
    first->SetInternalName("Opt_A", 1);
    SmartPtr<CDataDefObject> firstHeld(first);
    auto* sameName = new CAbilityBonusOption();
    sameName->SetKeepAlive(0);
    sameName->SetTypeID(CAbilityBonusOption::TYPE_ID);
    sameName->SetInternalName("OPT_a", 1);
    SmartPtr<CDataDefObject> sameNameHeld(sameName);
    const SCase cases[] = {
        {"null", nullptr, 0},
        {"an option", first, 1},
        {"a spell effect", wrongType.Get(), 0},
        {"the option tag of another class", generic.Get(), 0},
        {"the same name in other letters replaces", sameName, 1},
    };
    // The cases share one bonus and depend on their order: the last replaces the option that the
    // second put in.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bonus.AddChild(c.child), c.answer);
    }
    ASSERT_EQ(bonus.GetOptionCount(), 1);
    SmartPtr<CAbilityBonusOption> held;
    held.Attach(bonus.GetOption(0));
    // The bonus holds the very object passed in, not a merged copy, and has written its own name
    // into it.
    EXPECT_EQ(held.Get(), sameName);
    EXPECT_EQ(sameName->GetAbilityBonusName(), "Holder");
    // The bonus gave up its reference when the option was replaced, which leaves the one in
    // firstHeld.
    EXPECT_EQ(first->GetRefCount(), 1);   // only this test's
}

TEST_F(AbilityBonusTest, OlderOptionRecordKeepsDefaultsOfLaterItems)
{
    // The order of the writes below is the record's layout at version 37; a value moved or left
    // out would shift whatever is read after it.
    auto reader = MakeReadableStream(
        [](CSaveArchive& archive) {
            CAbilityBonusOption base;
            base.SetTagName(CAbilityBonusOption::TAG);
            base.SetTypeID(CAbilityBonusOption::TYPE_ID);
            base.SetInternalName("Opt_Old", 1);
            // The qualified call writes only the part common to all definitions. The option's own
            // Save would add its fields in today's layout.
            base.CDataDefObject::Save(&archive);
            for (const char* text : {"Old", "Of old", "cached", "icon.png", "Histories"}) {
                archive.WriteString(text);
            }
            archive.WriteInt32(4);       // Cost
            archive.WriteInt32(2);       // Likelihood
            archive.WriteInt32(1);       // SpellbookRank
            archive.WriteInt32(6);       // RequiredLevel (30 on)
            archive.WriteFloat(1.5f);    // AdditionalTrainingTurns
            for (int list = 0; list < 3; ++list) {
                archive.WriteInt32(0);   // requirements, prerequisites, modifiers
            }
            archive.WriteInt32(0);       // AI hints (29 on)
        },
        37);
    CAbilityBonusOption option;
    ASSERT_EQ(option.Load(reader.get()), 1);
    // Nothing may be left over: the reader took each item the old layout has and tried none of the
    // later ones.
    EXPECT_EQ(reader->GetRemaining(), 0u);
    EXPECT_EQ(option.GetCost(), 4);
    EXPECT_EQ(option.GetRequiredLevel(), 6);
    EXPECT_FLOAT_EQ(option.GetAdditionalTrainingTurns(), 1.5f);
    EXPECT_EQ(option.GetAbilityBonusName(), "Histories");
    // From here on the getters show the defaults of fields this record does not hold.
    EXPECT_EQ(option.GetRarityDisplay(), "");
    EXPECT_EQ(option.GetType(), "Unknown");
    EXPECT_EQ(option.GetTypeHash(), -1);
    EXPECT_EQ(option.GetMinimumLevel(), -1);
    EXPECT_EQ(option.IsCombatAbility(), 0);
    EXPECT_EQ(option.GetHideWhenUpgraded(), 1);
    EXPECT_EQ(option.GetCombatRating(), 0);
}
