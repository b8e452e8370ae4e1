/*
 * Builds modifiers from tag and text pairs and checks them through the class's whole life: reading
 * fields, classing them, summing them, writing XML, saving, loading and cloning. Field texts go in
 * through SetField in the order given, and that order matters because a later tag can overwrite an
 * earlier one. The category, discount flag and operator flags are then read back as results of
 * those texts. The tests hold modifiers in smart pointers, while the modifier lists carry raw
 * pointers, so the holder has to outlive the list. Objects obtained as raw pointers are released
 * by hand.
 */
#include "game/Defs/OrvaneGameModifier.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/ValueCalculator.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/GameModifierLists.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using ModifierFields = std::vector<std::pair<const char*, const char*>>;

// Builds a named modifier by feeding the fields to SetField in list order, so a test controls
// which of two competing tags comes last. A tag that is not accepted fails the test but does not
// stop the build. The returned smart pointer holds the sole reference.
SmartPtr<COrvaneGameModifier> MakeModifier(const char* name, const ModifierFields& fields)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetInternalName(name, 1);
    for (const auto& [tag, text] : fields) {
        EXPECT_EQ(modifier->SetField(tag, text), 1) << tag;
    }
    return modifier;
}

// The element the writer makes, without the file's declaration and root.
std::string WrittenElement(const COrvaneGameModifier& modifier)
{
    CXMLFileCreator writer("Root", nullptr, nullptr, false, true);
    // The two calls report success differently: WriteXMLElement gives 0, while WriteToText gives
    // S_OK.
    EXPECT_EQ(modifier.WriteXMLElement(&writer, pugi::xml_node()), 0);
    std::string text;
    EXPECT_EQ(writer.WriteToText(text), S_OK);
    const std::string open = "<Root>\n";
    // The search takes the first opening root and the last closing one, so what lies between is
    // kept with its tabs and newlines. The expected texts therefore start with a tab and end with
    // a newline.
    const size_t begin = text.find(open);
    const size_t end = text.rfind("</Root>");
    return text.substr(begin + open.size(), end - begin - open.size());
}
} // namespace

// Pins which fields are written for a ModType, in which order and in which number format. A change
// to the writer that moves, adds or drops an element shows up as a text difference here.
TEST(OrvaneGameModifier, WriterPerModTypeMatchesGoldenXml)
{
    struct SCase
    {
        const char* name;
        ModifierFields fields;
        const char* xml;
    };
    // Gives a value to many fields at once, so an element absent from an expected text is absent
    // because of the ModType and not because the field was empty. Provides, for example, is set in
    // the unit case too, yet only the player case writes it.
    const ModifierFields all = {{"Attribute", "A"},   {"Value", "2.5"},      {"Duration", "3"},
                                {"StrVal", "S"},      {"StrVal2", "T"},      {"AffectedUnits", "Foot"},
                                {"UnitClass", "Inf"}, {"Provides", "P"},     {"TerrainType", "Sea"},
                                {"BonusTileType", "B"}, {"MapStampName", "M"}, {"Count", "4"},
                                {"Radius", "1.5"},    {"BonusValue", "7"},   {"Multiplier", "2"},
                                {"PerTurn", "true"}};
    // Puts ModType first, then the shared fields, then the fields particular to the case. Coming
    // last, an extra would win over a shared field of the same tag.
    auto with = [&all](const char* modType, ModifierFields extra) {
        ModifierFields fields = {{"ModType", modType}};
        fields.insert(fields.end(), all.begin(), all.end());
        fields.insert(fields.end(), extra.begin(), extra.end());
        return fields;
    };
    // Numbers come out with four decimals, so "2.5" is written as 2.5000 and Count "4" as 4.0000,
    // while PerTurn "true" becomes 1. ModType is matched without regard to case but written as it
    // was given: "player" and "city" stay in lower case. The city cases differ only in Operator,
    // which is left out when it was not set. TacticalUnit writes nothing beyond its ModType,
    // although the shared fields were set.
    const SCase cases[] = {
        {"unit", with("Unit", {{"Effect", "Glow"}}),
         "\t<GameModifier InternalName=\"M1\">\n\t\t<ModType>Unit</ModType>\n\t\t<Effect>Glow</Effect>\n"
         "\t\t<Attribute>A</Attribute>\n\t\t<Value>2.5000</Value>\n\t\t<Duration>3.0000</Duration>\n"
         "\t\t<AffectedUnits>Foot</AffectedUnits>\n\t\t<UnitClass>Inf</UnitClass>\n\t\t<StrVal>S</StrVal>\n"
         "\t\t<StrVal2>T</StrVal2>\n\t</GameModifier>\n"},
        {"player", with("player", {{"PerLevel", "1"}}),
         "\t<GameModifier InternalName=\"M1\">\n\t\t<ModType>player</ModType>\n\t\t<Attribute>A</Attribute>\n"
         "\t\t<Value>2.5000</Value>\n\t\t<Duration>3.0000</Duration>\n\t\t<StrVal>S</StrVal>\n"
         "\t\t<PerLevel>1</PerLevel>\n\t\t<Provides>P</Provides>\n\t</GameModifier>\n"},
        {"map", with("Map", {}),
         "\t<GameModifier InternalName=\"M1\">\n\t\t<ModType>Map</ModType>\n\t\t<Attribute>A</Attribute>\n"
         "\t\t<TerrainType>Sea</TerrainType>\n\t\t<BonusTileType>B</BonusTileType>\n"
         "\t\t<MapStampName>M</MapStampName>\n\t\t<Count>4.0000</Count>\n\t\t<Radius>1.5000</Radius>\n"
         "\t\t<UnitClass>Inf</UnitClass>\n\t\t<StrVal>S</StrVal>\n\t</GameModifier>\n"},
        {"city with percent", with("City", {{"Operator", "%"}}),
         "\t<GameModifier InternalName=\"M1\">\n\t\t<ModType>City</ModType>\n\t\t<Attribute>A</Attribute>\n"
         "\t\t<StrVal>S</StrVal>\n\t\t<Operator>%</Operator>\n\t\t<Value>2.5000</Value>\n"
         "\t\t<BonusValue>7.0000</BonusValue>\n\t\t<Multiplier>2.0000</Multiplier>\n\t</GameModifier>\n"},
        {"city without operator", with("city", {}),
         "\t<GameModifier InternalName=\"M1\">\n\t\t<ModType>city</ModType>\n\t\t<Attribute>A</Attribute>\n"
         "\t\t<StrVal>S</StrVal>\n\t\t<Value>2.5000</Value>\n\t\t<BonusValue>7.0000</BonusValue>\n"
         "\t\t<Multiplier>2.0000</Multiplier>\n\t</GameModifier>\n"},
        {"improvement", with("Improvement", {}),
         "\t<GameModifier InternalName=\"M1\">\n\t\t<ModType>Improvement</ModType>\n\t\t<Attribute>A</Attribute>\n"
         "\t\t<Value>2.5000</Value>\n\t\t<BonusValue>7.0000</BonusValue>\n\t\t<Radius>1.5000</Radius>\n"
         "\t</GameModifier>\n"},
        {"giveitem", with("GiveItem", {}),
         "\t<GameModifier InternalName=\"M1\">\n\t\t<ModType>GiveItem</ModType>\n\t\t<Attribute>A</Attribute>\n"
         "\t</GameModifier>\n"},
        {"resource", with("Resource", {}),
         "\t<GameModifier InternalName=\"M1\">\n\t\t<ModType>Resource</ModType>\n\t\t<Attribute>A</Attribute>\n"
         "\t\t<Value>2.5000</Value>\n\t\t<PerTurn>1</PerTurn>\n\t</GameModifier>\n"},
        {"other", with("TacticalUnit", {}),
         "\t<GameModifier InternalName=\"M1\">\n\t\t<ModType>TacticalUnit</ModType>\n\t</GameModifier>\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new modifier per case keeps fields of one ModType from leaking into the next text.
        EXPECT_EQ(WrittenElement(*MakeModifier("M1", c.fields)), c.xml);
    }
}

// Covers how texts turn into values: shared fields, operator flags, switches, plain numbers, lists
// and refused input.
TEST(OrvaneGameModifier, FieldsReadAsTheDataWritesThem)
{
    SmartPtr<COrvaneGameModifier> modifier = MakeModifier("Read", {{"Action", "First"}, {"Attribute", "Second"}});
    EXPECT_EQ(modifier->Attribute, "Second") << "Action and Attribute share one field; the last wins";

    // Expected state of the three operator flags after one operator text; exactly one of them is
    // set in each row.
    struct SOperator { const char* text; int32_t additive, multiplicative, percent; };
    const SOperator operators[] = {
        {"%", 0, 0, 1}, {"x", 0, 1, 0}, {"X", 0, 1, 0}, {"*", 0, 1, 0}, {"+", 1, 0, 0}, {"-", 1, 0, 0},
    };
    // The same modifier is used for the whole table, so a row also shows that the former
    // operator's flag is cleared. Going from "%" to "x", Percent must fall from 1 to 0 while
    // Multiplicative rises to 1. Both "+" and "-" end as additive.
    for (const SOperator& op : operators) {
        SCOPED_TRACE(op.text);
        modifier->SetField("Operator", op.text);
        EXPECT_EQ(modifier->Additive, op.additive);
        EXPECT_EQ(modifier->Multiplicative, op.multiplicative);
        EXPECT_EQ(modifier->Percent, op.percent);
    }

    struct SSwitch { const char* text; int32_t value; };
    // A switch is stored as 0 or 1 whatever number was written, so "2" gives 1. The words are read
    // without regard to case, and "yes" is not taken as true.
    const SSwitch switches[] = {{"TRUE", 1}, {"False", 0}, {"2", 1}, {"0", 0}, {"yes", 0}};
    for (const SSwitch& s : switches) {
        SCOPED_TRACE(s.text);
        modifier->SetField("PerTurn", s.text);
        EXPECT_EQ(modifier->PerTurn, s.value);
    }
    // The single letter "t" is enough to turn a switch on. ApplyToTile is not a switch but a
    // number and keeps its 7, where PerTurn would have stored 1. SoundFX is a list, so a second
    // text is appended after the first instead of replacing it.
    modifier->SetField("BoolVal1", "t");
    modifier->SetField("ApplyToTile", "7");
    modifier->SetField("SoundFX", "a.wav");
    modifier->SetField("SoundFX", "b.wav");
    EXPECT_EQ(modifier->BoolVal1, 1);
    EXPECT_EQ(modifier->ApplyToTile, 7);
    EXPECT_EQ(modifier->SoundFX, (std::vector<std::string>{"a.wav", "b.wav"}));
    // SetField answers 0 for an unknown tag, for a known tag in the wrong case, for an empty text
    // and for an empty tag.
    EXPECT_EQ(modifier->SetField("Bogus", "1"), 0);
    EXPECT_EQ(modifier->SetField("value", "1"), 0) << "tags keep their letter case";
    EXPECT_EQ(modifier->SetField("Value", ""), 0);
    EXPECT_EQ(modifier->SetField("", "1"), 0);
}

// Checks the category worked out from ModType and Attribute together, and the discount flag, which
// unlike the category does not follow later changes.
TEST(OrvaneGameModifier, CategoriesAndTheStickyCostDiscount)
{
    struct SCase
    {
        const char* modType;
        const char* attribute;
        int32_t category;
        int32_t discount;
    };
    // The unit ModType is split further by its attribute: AdjustUnitStat gives 2,
    // MovementCostChange 4, and an attribute with no group of its own, such as SummonUnit, gives
    // 1. The discount needs a fitting ModType as well as a fitting attribute: Resource with
    // TrainingDiscount stays 0. The attribute is matched without regard to case and may carry a
    // suffix, as in TrainingCostDiscount_Armor.
    const SCase cases[] = {
        {"unit", "AdjustUnitStat", 2, 0},           {"Unit", "MaxHPRegen", 2, 0},
        {"UNIT", "AdjustArmyStat", 3, 0},           {"unit", "MovementCostChange", 4, 0},
        {"unit", "SummonUnit", 1, 0},               {"TacticalUnit", "X", 5, 0},
        {"resource", "Gold", 6, 0},                 {"Player", "AbilityBonus", 7, 0},
        {"player", "Other", 0, 0},                  {"City", "BuildingDiscount", 0, 1},
        {"city", "rushcostdiscount", 0, 1},         {"CityTrainingBonus", "TrainingCostDiscount_Armor", 0, 1},
        {"City", "WallOfFire", 0, 0},               {"Resource", "TrainingDiscount", 6, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.modType) + ">" + c.attribute);
        SmartPtr<COrvaneGameModifier> modifier =
            MakeModifier("Kind", {{"ModType", c.modType}, {"Attribute", c.attribute}});
        EXPECT_EQ(modifier->GetCategory(), c.category);
        EXPECT_EQ(modifier->IsCostDiscount(), c.discount);
    }

    // Once a discount, always a discount: only Reset clears the flag.
    SmartPtr<COrvaneGameModifier> modifier =
        MakeModifier("Sticky", {{"ModType", "City"}, {"Attribute", "BuildingDiscount"}});
    // Neither the new ModType nor the new attribute describes a discount, so the 1 that follows
    // can only come from the earlier state. The category, in contrast, is that of the new pair.
    modifier->SetField("ModType", "unit");
    modifier->SetAttribute("Other", 1);
    EXPECT_EQ(modifier->IsCostDiscount(), 1);
    EXPECT_EQ(modifier->GetCategory(), COrvaneGameModifier::CATEGORY_UNIT);
    modifier->Reset();
    EXPECT_EQ(modifier->IsCostDiscount(), 0);

    SmartPtr<COrvaneGameModifier> conditional =
        MakeModifier("Cond", {{"ModType", "unit"}, {"Attribute", "UnlockAction"}, {"vsHigher", "1"}});
    // One modifier can answer to both questions: vsHigher makes it conditional, and its attribute
    // makes it an unlock action.
    EXPECT_TRUE(conditional->IsConditionalUnitModifier());
    EXPECT_TRUE(conditional->IsUnlockAction());
    // PerTurn alone decides between these two: a one-time Population resource counts for the whole
    // player, the same resource given per turn does not.
    EXPECT_TRUE(MakeModifier("Pop", {{"ModType", "Resource"}, {"Attribute", "Population"}})->IsPlayerWideModifier());
    EXPECT_FALSE(MakeModifier("PopTurn", {{"ModType", "Resource"}, {"Attribute", "Population"}, {"PerTurn", "1"}})
                     ->IsPlayerWideModifier());
}

// Follows a small set of modifiers through the summing, collecting and searching functions,
// including null entries and null arguments.
TEST(OrvaneGameModifier, AccumulationSumsByOperator)
{
    // Chosen so that the totals can be checked by hand. "a" and "b" add 2 + 3 = 5, "c" multiplies
    // by 1.5 and "d" gives 25 percent. "zero" is a multiplier without a Value and must be left
    // out, or the product would drop to 0. "other" has the right attribute but the wrong ModType,
    // and its 9 must not reach the sum.
    std::vector<SmartPtr<COrvaneGameModifier>> held = {
        MakeModifier("a", {{"ModType", "unit"}, {"Attribute", "AdjustUnitStat"}, {"StrVal", "Attack"}, {"Value", "2"}}),
        MakeModifier("b", {{"ModType", "Unit"}, {"Attribute", "adjustunitstat"}, {"StrVal", "Attack"}, {"Value", "3"}}),
        MakeModifier("c", {{"ModType", "unit"}, {"Attribute", "AdjustUnitStat"}, {"StrVal", "Attack"},
                           {"Operator", "x"}, {"Value", "1.5"}}),
        MakeModifier("d", {{"ModType", "unit"}, {"Attribute", "AdjustUnitStat"}, {"StrVal", "Defense"},
                           {"Operator", "%"}, {"Value", "25"}}),
        MakeModifier("zero", {{"ModType", "unit"}, {"Attribute", "AdjustUnitStat"}, {"Operator", "*"}}),
        MakeModifier("other", {{"ModType", "city"}, {"Attribute", "AdjustUnitStat"}, {"Value", "9"}}),
    };
    // The list starts with a null entry, which the functions below have to step over. It stores
    // plain pointers and adds no reference, so "held" must stay alive as long as the list is used.
    GameModifierList modifiers = {nullptr};
    for (const auto& modifier : held) {
        modifiers.push_back(modifier.Get());
    }
    struct SCase
    {
        const char* name;
        const char* modType;
        const char* attribute;
        const char* strVal;
        bool any;
        float sum, product, percent;
    };
    // Without a StrVal, both Attack and Defense count. Asking for "attack" matches "Attack" in
    // another case and drops the 25 percent of Defense. When nothing matches, the outputs become
    // the neutral values 0, 1 and 0, so a caller can apply them without looking at the result.
    const SCase cases[] = {
        {"all unit stats", "UNIT", "AdjustUnitStat", nullptr, true, 5.0f, 1.5f, 25.0f},
        {"one stat", "unit", "AdjustUnitStat", "attack", true, 5.0f, 1.5f, 0.0f},
        {"nothing matches", "unit", "SetUnitStat", nullptr, false, 0.0f, 1.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from -1 shows that this form sets its outputs itself rather than adding to what
        // was there.
        float sum = -1.0f, product = -1.0f, percent = -1.0f;
        EXPECT_EQ(AccumulateModifierValues(modifiers, c.modType, c.attribute, sum, product, percent, c.strVal), c.any);
        EXPECT_FLOAT_EQ(sum, c.sum);
        EXPECT_FLOAT_EQ(product, c.product);
        EXPECT_FLOAT_EQ(percent, c.percent);
    }
    float sum = 7.0f, product = 2.0f, percent = 0.0f;
    EXPECT_FALSE(AccumulateModifierValues(modifiers, nullptr, "AdjustUnitStat", sum, product, percent));
    EXPECT_FLOAT_EQ(sum, 7.0f) << "outputs untouched for a null text";
    // The predicate form adds into what the caller passes.
    EXPECT_TRUE(AccumulateModifierValuesIf(modifiers, &COrvaneGameModifier::IsUnitStatModifier, sum, product, percent));
    // Starting from 7, 2 and 0, the unit stat modifiers give 7 + 2 + 3 = 12, 2 * 1.5 = 3 and 0 +
    // 25 = 25. The city modifier's 9 is missing, so the predicate looks at the ModType and not
    // only at the attribute.
    EXPECT_FLOAT_EQ(sum, 12.0f);
    EXPECT_FLOAT_EQ(product, 3.0f);
    EXPECT_FLOAT_EQ(percent, 25.0f);
    // A null predicate matches nothing and reports false.
    EXPECT_FALSE(AccumulateModifierValuesIf(modifiers, nullptr, sum, product, percent));

    GameModifierList collected;
    // The five unit modifiers are collected, "zero" included, since a missing Value matters only
    // when summing. The null entry and the city modifier are passed over.
    EXPECT_TRUE(CollectModifiersOfModType("unit", collected, modifiers));
    EXPECT_EQ(collected.size(), 5u);
    // One reference belongs to "held" and one was added by collecting. The caller owns the added
    // ones and has to release them, as the loop below does.
    EXPECT_EQ(held[0]->GetRefCount(), 2);
    for (COrvaneGameModifier* modifier : collected) {
        modifier->Release();
    }
    // The search ignores case in both texts, and a null attribute finds nothing rather than
    // standing for any attribute.
    EXPECT_TRUE(HasModifierOfType(modifiers, "CITY", "adjustunitstat"));
    EXPECT_FALSE(HasModifierOfType(modifiers, "city", nullptr));
}

// Saves one modifier at several archive versions and loads it at the same version, to see which
// fields a version carries and what the others fall back to.
TEST(OrvaneGameModifier, RecordRoundTripsWithItsVersionGates)
{
    // The gated fields are given values that differ from their defaults, so a field the record
    // lacks can be told from one that was loaded. ApplyFromTileAtTacticalTurnStart is therefore
    // set to 0: its default is 1.
    SmartPtr<COrvaneGameModifier> source = MakeModifier(
        "Gated", {{"ModType", "City"}, {"Attribute", "BuildingDiscount"}, {"Icon", "coin.png"},
                  {"Value", "0.25"}, {"BoolVal1", "1"}, {"vsHigher", "3"}, {"WhenOverArmySize", "6"},
                  {"UpgradeComparisonText", "Cheaper"}, {"ValueForFormattedDescription", "25"},
                  {"ApplyFromTileAtTacticalTurnStart", "0"}, {"SoundFX", "chime.wav"}});
    // CreateChild hands back a reference that the caller owns. AddChild keeps one of its own, so
    // the Release afterwards leaves the calculator alive inside the modifier.
    CValueCalculator* calculator = static_cast<CValueCalculator*>(source->CreateChild("Calculate", "Value"));
    calculator->SetExpression("[Level] * 2");
    ASSERT_EQ(source->AddChild(calculator), 1);
    calculator->Release();

    struct SCase
    {
        int32_t version;
        const char* icon;
        int32_t boolVal1, vsHigher, overArmy, fromTile;
        const char* comparison;
        float formatted;
        size_t sounds;
    };
    // Read downwards, the rows lose fields step by step. Version 214 has no sounds, 206 also lacks
    // the comparison text and the formatted value, 114 lacks the army fields and the tile switch,
    // 51 the icon and 9 BoolVal1. Each version sits somewhere below the gate of what it lacks, so
    // moving a gate across one of these numbers fails the row.
    const SCase cases[] = {
        {230, "coin.png", 1, 3, 6, 0, "Cheaper", 25.0f, 1},
        {214, "coin.png", 1, 3, 6, 0, "Cheaper", 25.0f, 0},
        {206, "coin.png", 1, 3, 6, 0, "", 0.0f, 0},
        {114, "coin.png", 1, 0, 0, 1, "", 0.0f, 0},
        {51, "", 1, 0, 0, 1, "", 0.0f, 0},
        {9, "", 0, 0, 0, 1, "", 0.0f, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> bytes = SaveToBytes(*source, c.version);
        SmartPtr<COrvaneGameModifier> loaded(new COrvaneGameModifier());
        CSaveArchive archive("modifier", c.version, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        ASSERT_EQ(loaded->Load(&archive), 1);
        // Nothing may be left over. A field that the writer puts into an old record but the reader
        // skips would show up here, even if the values below happened to look right.
        EXPECT_EQ(archive.GetRemaining(), 0u);
        // The ID travels with the record, so a loaded modifier is the same one as before; a clone
        // gets a new ID instead.
        EXPECT_EQ(loaded->GetModifierID(), source->GetModifierID());
        EXPECT_STREQ(loaded->GetInternalName(), "Gated");
        EXPECT_EQ(loaded->Icon, c.icon);
        EXPECT_EQ(loaded->BoolVal1, c.boolVal1);
        EXPECT_EQ(loaded->vsHigher, c.vsHigher);
        EXPECT_EQ(loaded->WhenOverArmySize, c.overArmy);
        EXPECT_EQ(loaded->ApplyFromTileAtTacticalTurnStart, c.fromTile);
        EXPECT_EQ(loaded->UpgradeComparisonText, c.comparison);
        EXPECT_FLOAT_EQ(loaded->ValueForFormattedDescription, c.formatted);
        EXPECT_EQ(loaded->SoundFX.size(), c.sounds);
        EXPECT_FLOAT_EQ(loaded->Value, 0.25f);
        EXPECT_EQ(loaded->IsCostDiscount(), 1) << "derived again after loading";
        ASSERT_EQ(loaded->GetCalculators().size(), 1u);
        EXPECT_EQ(loaded->GetCalculators()[0]->GetExpression(), "[Level] * 2");
    }
}

// Damages a good record in several ways and checks that loading fails without touching the object
// it was loading into.
TEST(OrvaneGameModifier, BadRecordsAreRefusedWhole)
{
    SmartPtr<COrvaneGameModifier> source = MakeModifier("Whole", {{"ModType", "unit"}, {"SoundFX", "a.wav"}});
    const std::vector<uint8_t> bytes = SaveToBytes(*source, TEST_ARCHIVE_VERSION);
    // The calculator count sits right before the SoundFX list: count 1 and "a.wav".
    const size_t calculatorCount = bytes.size() - 4 - 4 - 4 - 5;
    // Returns a copy of the record with one 32-bit word replaced, lowest byte first, so 0x7FFFFFFF
    // is stored as FF FF FF 7F. The good record stays unchanged for the next case.
    auto patched = [&bytes](size_t at, uint32_t word) {
        std::vector<uint8_t> copy = bytes;
        for (int i = 0; i < 4; ++i) {
            copy[at + size_t(i)] = uint8_t(word >> (8 * i));
        }
        return copy;
    };
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The record ends with the calculator count, the sound count, the length of the text and its
    // five characters, 17 bytes together. Adding 4 to the calculator count's place therefore lands
    // on the sound count. Cutting 3 bytes ends the record inside "a.wav". MAX_CALCULATORS + 1 is
    // the smallest count over the limit, which tests the limit itself rather than only absurd
    // sizes.
    const SCase cases[] = {
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 3)},
        {"hostile calculator count", patched(calculatorCount, 0x7FFFFFFF)},
        {"calculators above the cap", patched(calculatorCount, COrvaneGameModifier::MAX_CALCULATORS + 1)},
        {"hostile sound count", patched(calculatorCount + 4, 0x40000000)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        // The target starts with values that differ from the record's, "city" against "unit", so a
        // load that copied fields before noticing the damage would be seen.
        SmartPtr<COrvaneGameModifier> loaded = MakeModifier("Kept", {{"ModType", "city"}, {"Value", "4"}});
        EXPECT_EQ(LoadFromBytes(*loaded, c.bytes), 0);
        EXPECT_EQ(loaded->ModType, "city") << "nothing half-read is used";
        EXPECT_FLOAT_EQ(loaded->Value, 4.0f);
        EXPECT_GE(log.Count("ERROR: "), 1u);
    }
}

// Checks that a clone owns its own calculators, gets its own ID and keeps one reference count,
// whichever base class is used to reach it.
TEST(OrvaneGameModifier, CloneIsDeepAndSharesOneCount)
{
    SmartPtr<COrvaneGameModifier> source =
        MakeModifier("Source", {{"ModType", "unit"}, {"Attribute", "AdjustUnitStat"}, {"Value", "3"}});
    CValueCalculator* calculator = static_cast<CValueCalculator*>(source->CreateChild("Calculate", "Value"));
    calculator->SetExpression("[Level] + 1");
    ASSERT_EQ(source->AddChild(calculator), 1);
    calculator->Release();

    // The copy comes back as a raw pointer with one reference that belongs to the caller, hence
    // the Release at the end.
    COrvaneGameModifier* clone = COrvaneGameModifier::COrvaneGameModifierCopy(*source);
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetInternalName(), "Source");
    EXPECT_NE(clone->GetModifierID(), source->GetModifierID());
    EXPECT_EQ(clone->GetCategory(), COrvaneGameModifier::CATEGORY_UNIT_STAT);
    ASSERT_EQ(clone->GetCalculators().size(), 1u);
    // The pointers must differ: a shared calculator would let a change in the clone alter its
    // source.
    EXPECT_NE(clone->GetCalculators()[0], source->GetCalculators()[0]);
    // Either base counts the same references.
    CGameModifier* asGameModifier = clone;
    // The count is raised through one base and read through the other: 1 becomes 2, and releasing
    // through the second base brings it back to 1. Separate counts per base would leave the second
    // one at 1 after the AddRef.
    CDataDefObject* asDefinition = clone;
    asGameModifier->AddRef();
    EXPECT_EQ(asDefinition->GetRefCount(), 2);
    asDefinition->Release();
    EXPECT_EQ(clone->GetRefCount(), 1);
    clone->Release();
}
