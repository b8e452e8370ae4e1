/*
 * Checks calculators that evaluate a one-operator expression whose bracketed names are looked up
 * in an owner's properties or in nested calculators. Each test sets the fields, hands over an
 * owner with SetValueOwner and then compares the result of Calculate. The rest covers how owners
 * reach nested calculators, what a copy or a binary round trip keeps, and how a wrapper loaded
 * from XML gathers sibling calculators and caches its value. Owners are plain property buckets on
 * the stack, declared before the calculators that are given them.
 */
#include "engine/Data/ValueCalculator.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/Data/PropertyBucket.h"
#include "engine/Data/ValueCalcWrapper.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Data/DataTestFactory.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// A calculator from its fields, owned by the test.
struct SCalcFields
{
    // A null min or max leaves that field unset, which is not the same as setting it to 0.
    const char* expression;
    const char* min = nullptr;
    const char* max = nullptr;
};

// Goes through SetField, the same text entry point that takes field names, so the numbers are
// parsed from strings here too.
void Fill(CValueCalculator& calculator, const SCalcFields& fields)
{
    calculator.SetField("Expression", fields.expression);
    if (fields.min != nullptr) {
        calculator.SetField("Min", fields.min);
    }
    if (fields.max != nullptr) {
        calculator.SetField("Max", fields.max);
    }
}

// Returns a copy of the bytes, because the archive they come from is a local that ends with this
// function.
std::vector<uint8_t> Saved(CDataDefObject& def)
{
    CSaveArchive out("Calc", 230, 1983, 1);
    def.Save(&out);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    out.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST(ValueCalculator, CalculatesOneOperatorExpressions)
{
    CPropertyBucket owner;
    owner.SetFloatValue("A", 3);
    owner.SetFloatValue("B", 4);
    owner.SetFloatValue("Level", 5);
    owner.SetFloatValue("Zero", 0);
    owner.SetFloatValue("Half", 0.5);
    // 1e12 does not fit in 32 bits, and rounding it to single precision would change its remainder
    // by 3 from 1 to 0.
    owner.SetFloatValue("Big", 1e12);
    owner.SetFloatValue("Hit-Points", 8);

    struct SCase { const char* name; SCalcFields fields; bool withOwner; double expected; };
    // Some results need a rule to explain them. Blanks inside a number are dropped, so "[Level] -
    // 1 0" is 5 - 10 = -5. The remainder truncates its operands first, so 0.5 becomes 0 and takes
    // the path for a zero divisor, which gives 0. Without an operator between them, 4 and 3 give
    // the smaller, 3. Limits apply only when a min is set: 5 + 2 = 7 is cut to 5 with min 1 and
    // max 5, but stays 7 with the max alone.
    const SCase cases[] = {
        {"product", {"[A]*[B]"}, true, 12},
        {"difference", {"[A]-[B]"}, true, -1},
        {"sum", {"[A] + [B]"}, true, 7},
        {"less", {"[A]<[B]"}, true, 1},
        {"greater", {"[A]>[B]"}, true, 0},
        {"power", {"[A]^[B]"}, true, 81},
        {"remainder of truncated operands", {"[B]%[A]"}, true, 1},
        {"remainder of a smaller dividend", {"[A] % [B]"}, true, 3},
        {"name then number", {"[Level] * 2"}, true, 10},
        {"number then name", {"10 / [Level]"}, true, 2},
        {"number with blanks", {"[Level] - 1 0"}, true, -5},
        {"same name twice", {"[A]*[A]"}, true, 9},
        {"division by zero gives 0", {"[A]/[Zero]"}, true, 0},
        {"division of a number by zero", {"6 / [Zero]"}, true, 0},
        {"remainder by zero gives 0", {"[A]%[Zero]"}, true, 0},
        {"remainder by a fraction truncated to zero", {"[A]%[Half]"}, true, 0},
        {"remainder of large values", {"[Big]%[A]"}, true, 1},
        {"operator inside a name", {"[Hit-Points]"}, true, 8},
        {"no operator: the smallest name", {"[B] [A]"}, true, 3},
        {"clamped to min", {"[Half]*1", "1", "5"}, true, 1},
        {"clamped to max", {"[Level]+2", "1", "5"}, true, 5},
        {"max alone does not clamp", {"[Level]+2", nullptr, "5"}, true, 7},
        {"no owner: min", {"[Level]*2", "3"}, false, 3},
        {"no owner, no min: 0", {"[Level]*2"}, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CValueCalculator calculator;
        Fill(calculator, c.fields);
        if (c.withOwner) {
            // A null owner name hands the owner to the calculator whatever its ValueOwner field
            // says.
            calculator.SetValueOwner(&owner, nullptr);
        }
        EXPECT_DOUBLE_EQ(calculator.Calculate(), c.expected);
        // Calculate also stores its result, and GetValue returns that stored number.
        EXPECT_DOUBLE_EQ(calculator.GetValue(), c.expected);
    }
}

TEST(ValueCalculator, WarnsOnceForEachDivisionByZero)
{
    CTestLog log;
    CPropertyBucket owner;
    owner.SetIntValue("Zero", 0);
    CValueCalculator divide;
    divide.SetInternalName("Ratio", 0);
    divide.SetExpression("[Zero]/[Zero]");
    divide.SetValueOwner(&owner, nullptr);
    // 0/0 would be NaN in floating point, so the zero divisor has to be caught before the
    // division; the result is 0.
    EXPECT_EQ(divide.Calculate(), 0.0);
    EXPECT_FALSE(std::isnan(divide.GetValue()));
    CValueCalculator remainder;
    remainder.SetExpression("7 % [Zero]");
    remainder.SetValueOwner(&owner, nullptr);
    EXPECT_EQ(remainder.Calculate(), 0.0);
    EXPECT_EQ(log.Count("WARNING: CValueCalculator 'Ratio': division by zero in \"[Zero]/[Zero]\""), 1u);
    // A calculator without an internal name is reported with empty quotes.
    EXPECT_EQ(log.Count("WARNING: CValueCalculator '': remainder by zero"), 1u);
}

TEST(ValueCalculator, ParsesFieldsAndExpressions)
{
    CValueCalculator calculator;
    // Without a Max field the upper limit is FLT_MAX, held as a double.
    EXPECT_EQ(calculator.GetMax(), double(FLT_MAX));
    EXPECT_FALSE(calculator.HasMin());
    EXPECT_EQ(calculator.SetField("Expression", "[Hit-Points] * [Level"), 1);
    EXPECT_EQ(calculator.SetField("Min", "-2.5"), 1);
    EXPECT_EQ(calculator.SetField("Max", "9"), 1);
    EXPECT_EQ(calculator.SetField("ValueOwner", "Unit"), 1);
    // Field names are case-sensitive here: "min" is refused like an unknown field, and the Min set
    // above stays.
    EXPECT_EQ(calculator.SetField("min", "1"), 0);
    EXPECT_EQ(calculator.SetField("Other", "1"), 0);
    EXPECT_TRUE(calculator.HasMin());
    EXPECT_EQ(calculator.GetMin(), -2.5);
    EXPECT_EQ(calculator.GetMax(), 9.0);
    // The operator is the first operator character anywhere, brackets included.
    EXPECT_EQ(calculator.GetOperator(), '-');
    // Positions count from 0 and include the bracket: '[', 'H', 'i' and 't' take 0 to 3, so the
    // '-' is at 4.
    EXPECT_EQ(calculator.GetOperatorPosition(), 4);
    std::vector<std::string> names;
    calculator.GetOperandNames(names);
    // An unclosed bracket ends before the last character.
    EXPECT_EQ(names, (std::vector<std::string>{"Hit-Points", "Leve"}));
}

TEST(ValueCalculator, OwnersGoOnlyToCalculatorsThatNameThem)
{
    CPropertyBucket unit;
    unit.SetIntValue("Level", 4);
    CPropertyBucket city;
    city.SetIntValue("Level", 9);

    CValueCalculator outer;
    outer.SetInternalName("Outer", 0);
    outer.SetExpression("[Inner]+1");
    // The tag matches regardless of case. The new child is not yet in the list, so AddChild has to
    // follow.
    CDataDefObject* inner = outer.CreateChild("calculate", "Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(outer.AddChild(inner), 1);
    EXPECT_EQ(outer.AddChild(inner), 0);
    inner->SetField("Expression", "[Level]*1");
    inner->SetField("ValueOwner", "City");
    // Gives up only the reference from CreateChild; the outer calculator keeps the child alive for
    // the calculations below.
    inner->Release();
    EXPECT_EQ(outer.CreateChild("Other", "X"), nullptr);

    outer.SetValueOwner(&unit, "Unit");
    outer.SetValueOwner(&city, "City");
    // The inner calculator names City and so reads Level 9, not the unit's 4: 9 * 1 + 1 = 10.
    EXPECT_EQ(outer.Calculate(), 10.0);
    outer.SetValueOwner(&unit, nullptr);
    // The unnamed owner replaces City in the nested calculator as well: 4 * 1 + 1 = 5.
    EXPECT_EQ(outer.Calculate(), 5.0);

    CValueCalculator copy(outer);
    ASSERT_EQ(copy.GetChildren().size(), 1u);
    // The copy has a child object of its own, yet calculates without a new SetValueOwner call
    // because the owners come along.
    EXPECT_NE(copy.GetChildren()[0], outer.GetChildren()[0]);
    EXPECT_EQ(copy.Calculate(), 5.0);
}

TEST(ValueCalculator, BinaryFormRoundTripsNestedCalculators)
{
    CPropertyBucket owner;
    owner.SetIntValue("Level", 6);
    CValueCalculator saved;
    saved.SetInternalName("Outer", 0);
    Fill(saved, {"[Inner]/2", "1", "100"});
    CDataDefObject* inner = saved.CreateChild("Calculate", "Inner");
    saved.AddChild(inner);
    inner->SetField("Expression", "[Level]*3");
    inner->Release();
    saved.SetValueOwner(&owner, nullptr);
    // Inner gives 6 * 3 = 18, and 18 / 2 = 9 lies within the limits 1 and 100. The call also puts
    // the 9 into the stored value that is saved next.
    ASSERT_EQ(saved.Calculate(), 9.0);
    const std::vector<uint8_t> stream = Saved(saved);

    CSaveArchive in("Calc", 230, 1983, 0);
    ASSERT_EQ(in.OpenFromMemory(stream.data(), stream.size(), 0, 1), 1);
    CValueCalculator loaded;
    ASSERT_EQ(loaded.Load(&in), 1);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(loaded.GetExpression(), "[Inner]/2");
    // No calculation has run on the loaded object yet, so this 9 was read from the stream.
    EXPECT_EQ(loaded.GetValue(), 9.0);
    EXPECT_EQ(loaded.GetMin(), 1.0);
    EXPECT_EQ(loaded.GetMax(), 100.0);
    EXPECT_TRUE(loaded.HasMin());
    EXPECT_EQ(loaded.GetOperator(), '/');
    ASSERT_EQ(loaded.GetChildren().size(), 1u);
    EXPECT_STREQ(loaded.GetChildren()[0]->GetInternalName(), "Inner");
    loaded.SetValueOwner(&owner, nullptr);
    EXPECT_EQ(loaded.Calculate(), 9.0);
    // The default max survives the 4-byte field exactly.
    CValueCalculator plain;
    const std::vector<uint8_t> plainStream = Saved(plain);
    CSaveArchive plainIn("Calc", 230, 1983, 0);
    ASSERT_EQ(plainIn.OpenFromMemory(plainStream.data(), plainStream.size(), 0, 1), 1);
    CValueCalculator plainLoaded;
    ASSERT_EQ(plainLoaded.Load(&plainIn), 1);
    EXPECT_EQ(plainLoaded.GetMax(), double(FLT_MAX));

    // Every cut of the stream fails, and the calculator keeps what it had.
    CTestLog log;
    // Cuts from the end in steps of 7 while more than 8 bytes remain, so the archive still opens
    // and Load is what fails.
    for (size_t cut = 1; cut < stream.size() - 8; cut += 7) {
        CSaveArchive shortIn("Calc", 230, 1983, 0);
        ASSERT_EQ(shortIn.OpenFromMemory(stream.data(), stream.size() - cut, 0, 1), 1);
        CValueCalculator kept;
        // Gives the object something to lose, so that a load overwriting fields before it has read
        // everything would show.
        kept.SetExpression("[K]+1");
        EXPECT_EQ(kept.Load(&shortIn), 0) << "cut " << cut;
        EXPECT_EQ(kept.GetExpression(), "[K]+1");
        EXPECT_TRUE(kept.GetChildren().empty());
    }
}

TEST(ValueCalculator, NestedCalculateElementsSupplyTheirResults)
{
    CDataTestFactory factory;
    const std::string text =
        "<Defs>\n"
        "  <ValueCalcWrapper InternalName=\"Threat\" ValueType=\"IsTargetWorthy\">\n"
        "    <Calculate InternalName=\"Value\">\n"
        "      <Expression>[Bonus] + [Strength]</Expression>\n"
        "      <Calculate InternalName=\"Bonus\"><Expression>[Level] * 2</Expression></Calculate>\n"
        "    </Calculate>\n"
        "    <Calculate InternalName=\"Strength\"><Expression>[Might] - 1</Expression><Min>0</Min></Calculate>\n"
        "  </ValueCalcWrapper>\n"
        "</Defs>\n";
    std::vector<CDataDefObject*> output;
    ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "Calc.xml", nullptr, &output, 0), S_OK);
    CValueCalcWrapper* wrapper = factory.FirstWrapper();
    ASSERT_NE(wrapper, nullptr);
    // Value and Strength are the two direct children; Bonus counts only inside Value, and Strength
    // is a sibling although Value's expression names it.
    ASSERT_EQ(wrapper->GetCalculators().size(), 2u);
    EXPECT_EQ(wrapper->GetValueType(), CValueCalcWrapper::VALUE_TYPE_IS_TARGET_WORTHY);
    // Unlike a calculator's fields, this name matches in any case. An unknown type is still
    // accepted as a field and resets the type to none.
    EXPECT_EQ(wrapper->SetField("valuetype", "Other"), 1);
    EXPECT_EQ(wrapper->GetValueType(), CValueCalcWrapper::VALUE_TYPE_NONE);
    EXPECT_EQ(wrapper->SetField("Expression", "x"), 0);

    CPropertyBucket unit;
    unit.SetIntValue("Level", 3);
    unit.SetIntValue("Might", 5);
    wrapper->SetValueOwner(&unit, nullptr);
    // Bonus 6 (nested element) plus Strength 4 (moved under Value on first use).
    EXPECT_FLOAT_EQ(wrapper->GetValue(), 10.0f);
    EXPECT_EQ(wrapper->GetCalculators().size(), 1u);
    unit.SetIntValueAt("Might", 0);
    EXPECT_FLOAT_EQ(wrapper->GetValue(), 10.0f);   // cached until the owner is set again
    // Setting the same owner again is enough to drop the cached value. Strength is now 0 - 1 = -1,
    // raised to 0, and Bonus is still 3 * 2 = 6.
    wrapper->SetValueOwner(&unit, nullptr);
    EXPECT_FLOAT_EQ(wrapper->GetValue(), 6.0f);    // Strength floored at its min 0

    const std::vector<uint8_t> stream = Saved(*wrapper);
    CSaveArchive in("Calc", 230, 1983, 0);
    ASSERT_EQ(in.OpenFromMemory(stream.data(), stream.size(), 0, 1), 1);
    CValueCalcWrapper loaded;
    ASSERT_EQ(loaded.Load(&in), 1);
    EXPECT_EQ(in.GetRemaining(), 0u);
    loaded.SetValueOwner(&unit, nullptr);
    // The stream was written after Strength had moved under Value, and the loaded wrapper still
    // resolves both names: 6 + 0.
    EXPECT_FLOAT_EQ(loaded.GetValue(), 6.0f);
    ReleaseAll(output);
}
