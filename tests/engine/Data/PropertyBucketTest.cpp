/*
 * Checks CPropertyBucket, which keeps named values as text and converts them when they are read.
 * The tests store text or typed values, then read them back as numbers, booleans, colours or
 * lists, and compare defaults, clamping and the order of repeated names. Later tests send a whole
 * bucket through the binary archive and through XML, where a parser object walks a pugixml tree
 * and fills the bucket. CCountingBucket adds a count of change notifications to that last path.
 */
#include "engine/Data/PropertyBucket.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLPropertyBucketParser.h"

#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <string>
#include <vector>

TEST(PropertyBucket, ConvertsOnAccess)
{
    struct SCase
    {
        const char* name;
        const char* stored;
        double asFloat;
        // Integers are read from the text itself, not from the float: "  +7.5e1" is 75.0 as a
        // float but 7 as an integer, because reading stops at the decimal point.
        int32_t asInt;
        // Each width clamps on its own: 5000000000 becomes INT32_MAX as an int32 but fits here,
        // while -99999999999999999999 clamps to the minimum of both.
        int64_t asInt64;
        // The cases fit a test of the first character for t, T or 1: "Tomorrow" and "12abc" are
        // true, "42" and "yes" are false.
        bool asBool;   // with default false
    };
    const SCase cases[] = {
        {"integer", "42", 42.0, 42, 42, false},
        {"negative float", "-2.75", -2.75, -2, -2, false},
        {"leading blanks and plus", "  +7.5e1", 75.0, 7, 7, false},
        {"trailing text", "12abc", 12.0, 12, 12, true},
        {"no number", "abc", 0.0, 0, 0, false},
        {"true", "true", 0.0, 0, 0, true},
        {"capital T", "Tomorrow", 0.0, 0, 0, true},
        {"one", "1", 1.0, 1, 1, true},
        {"false", "false", 0.0, 0, 0, false},
        {"yes is not true", "yes", 0.0, 0, 0, false},
        {"zero", "0", 0.0, 0, 0, false},
        {"beyond int32", "5000000000", 5e9, INT32_MAX, 5000000000LL, false},
        {"below int64", "-99999999999999999999", -1e20, INT32_MIN, INT64_MIN, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPropertyBucket bucket;
        bucket.SetTextValue("V", c.stored);
        // The default of -1 must not appear for a stored value: "abc" holds no number, yet it
        // reads as 0 because the name exists.
        EXPECT_DOUBLE_EQ(bucket.GetFloatValue("V", -1.0), c.asFloat);
        EXPECT_EQ(bucket.GetIntValue("V", -1), c.asInt);
        EXPECT_EQ(bucket.GetInt64Value("V", -1), c.asInt64);
        EXPECT_EQ(bucket.GetBoolValue("V", false), c.asBool);
    }

    CPropertyBucket bucket;
    EXPECT_DOUBLE_EQ(bucket.GetFloatValue("Missing", 2.5), 2.5);
    EXPECT_EQ(bucket.GetIntValue("Missing", 9), 9);
    EXPECT_EQ(bucket.GetInt64Value("Missing", 9), 9);
    EXPECT_TRUE(bucket.GetBoolValue("Missing", true));
    EXPECT_STREQ(bucket.GetTextValue("Missing", "dflt"), "dflt");
    // An empty value is present but has type 0, and as a boolean it falls back to the default.
    bucket.SetTextValue("Blank", "");
    EXPECT_TRUE(bucket.GetBoolValue("Blank", true));
    EXPECT_EQ(bucket.GetValueType("Blank"), 0);
}

TEST(PropertyBucket, NumbersRoundTripAtFullPrecisionWhateverTheLocale)
{
    // A locale with a decimal comma, where one is installed, must not leak in.
    const std::string oldLocale = std::setlocale(LC_NUMERIC, nullptr);
    // This call may overwrite the storage that held the previous locale's name, which is why the
    // name was copied into a string first. If the locale is not installed, the call changes
    // nothing and the test goes on in the old one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const double values[] = {0.1, 123456.789, -10.000001, 1e300, -2.5e-300, DBL_MAX, 3.4028234663852886e38, 0.0};
    for (double value : values) {
        SCOPED_TRACE(value);
        CPropertyBucket bucket;
        bucket.SetFloatValue("F", value);
        // Compared exactly, not approximately: the stored text must carry enough digits to restore
        // the same double.
        EXPECT_EQ(bucket.GetFloatValue("F", -1.0), value);
        // Dividing by 3 gives values such as 0.1 / 3 that need many digits, and also sends them
        // through the replacing setter.
        bucket.SetFloatValueAt("F", value / 3);
        EXPECT_EQ(bucket.GetFloatValue("F", -1.0), value / 3);
    }
    CPropertyBucket bucket;
    bucket.SetFloatValue("F", 2.5);
    EXPECT_STREQ(bucket.GetTextValue("F", ""), "2.5");
    // The lowest int64 has no positive counterpart, so code that negates before formatting would
    // overflow here.
    bucket.SetInt64Value("I", INT64_MIN);
    EXPECT_STREQ(bucket.GetTextValue("I", ""), "-9223372036854775808");
    EXPECT_EQ(bucket.GetInt64Value("I", 0), INT64_MIN);
    bucket.SetIntValue("N", -5);
    EXPECT_STREQ(bucket.GetTextValue("N", ""), "-5");
    // Any non-zero argument counts as true and is stored as the word, not as "7".
    bucket.SetBoolValue("B", 7);
    EXPECT_STREQ(bucket.GetTextValue("B", ""), "true");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, oldLocale.c_str());
}

TEST(PropertyBucket, NamesHoldSeveralValuesInOrder)
{
    CPropertyBucket bucket;
    bucket.SetTextValue("Tag", "first");
    bucket.SetTextValue("Other", "x");
    // The plain setter adds another value under the same name and leaves the first in place.
    bucket.SetTextValue("Tag", "second");
    bucket.SetTextValue("tag", "lower case is another name");
    // The old entry shows that GetTextValues replaces the list's contents instead of appending to
    // them.
    std::vector<std::string> values = {"stale"};
    EXPECT_EQ(bucket.GetTextValues("Tag", values), 2);
    EXPECT_EQ(values, (std::vector<std::string>{"first", "second"}));
    EXPECT_STREQ(bucket.GetTextValue("Tag", ""), "first");

    // The "At" setters replace the first value of a name and return 1. For an absent name they add
    // it and return 0, as "New" shows on its first and second use below.
    EXPECT_EQ(bucket.SetTextValueAt("Tag", "replaced"), 1);
    bucket.GetTextValues("Tag", values);
    EXPECT_EQ(values, (std::vector<std::string>{"replaced", "second"}));
    EXPECT_EQ(bucket.SetIntValueAt("New", 3), 0);
    EXPECT_EQ(bucket.SetBoolValueAt("New", 0), 1);
    EXPECT_STREQ(bucket.GetTextValue("New", ""), "false");

    // Removes both values of "Tag" in one call, so a second removal finds nothing and returns
    // false.
    EXPECT_TRUE(bucket.RemoveValue("Tag"));
    EXPECT_FALSE(bucket.HasValue("Tag"));
    EXPECT_FALSE(bucket.RemoveValue("Tag"));
    EXPECT_TRUE(bucket.HasValue("tag"));

    // A missing name must clear the output string, not leave the old text in it.
    std::string text = "stale";
    bucket.GetValueAsText("Nothing", text);
    EXPECT_EQ(text, "");
}

TEST(PropertyBucket, Colours)
{
    // The expected value holds alpha, red, green and blue from the high byte down: "10,20,30,40"
    // gives 28, 0A, 14, 1E in hex. Missing parts are 0, except alpha, which becomes 255. Parts
    // keep their low 8 bits, so 256, 257, -1, 300 become 00, 01, FF, 2C.
    struct SCase { const char* name; const char* stored; uint32_t expected; };
    const SCase cases[] = {
        {"three parts, opaque", "10,20,30", 0xFF0A141E},
        {"four parts", "10,20,30,40", 0x280A141E},
        {"two parts", "10,20", 0xFF0A1400},
        {"parts cut to 8 bits", "256,257,-1,300", 0x2C0001FF},
        {"empty middle part", "10,,30", 0xFF0A001E},
        {"packed number gets alpha 255", "1193046", 0xFF123456},
        {"packed negative number", "-16777216", 0xFF000000},
        {"empty value: default", "", 0x12345678},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPropertyBucket bucket;
        bucket.SetTextValue("C", c.stored);
        EXPECT_EQ(bucket.GetColorValue("C", 0x12345678), c.expected);
    }
    CPropertyBucket bucket;
    // The caller's default is returned unchanged, without the alpha of 255 that a stored packed
    // number receives.
    EXPECT_EQ(bucket.GetColorValue("Missing", 7u), 7u);
    // Whatever alpha is stored, the packed form reads back opaque.
    bucket.SetColorValue("C", 1, 2, 3, 4);
    EXPECT_EQ(bucket.GetColorValue("C", 0), 0xFF010203u);
    bucket.SetColorValueAt("C", 200, 100, 50, 0);
    // 200, 100 and 50 are C8, 64 and 32 in hex; the alpha of 0 passed above reads back as FF.
    EXPECT_EQ(bucket.GetColorValue("C", 0), 0xFFC86432u);
}

TEST(PropertyBucket, Assignments)
{
    struct SCase { const char* name; const char* text; const char* key; const char* value; };
    const SCase cases[] = {
        {"equals", "Speed=3", "Speed", "3"},
        {"blank", "Speed 3", "Speed", "3"},
        {"blank before equals wins", "Speed a=3", "Speed", "a=3"},
        {"no separator", "Speed", "Speed", "Speed"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPropertyBucket bucket;
        bucket.AddAssignment(c.text);
        ASSERT_EQ(bucket.GetCount(), 1u);
        // With no separator the whole text serves as both name and value. In "Speed a=3" the split
        // falls at the blank, so the equals sign stays in the value. The null default makes a
        // missing name fail the comparison.
        EXPECT_STREQ(bucket.GetTextValue(c.key, nullptr), c.value);
    }
}

TEST(PropertyBucket, BinaryFormRoundTripsAndRejectsAShortStream)
{
    CPropertyBucket saved;
    // The repeated name, the unsorted order and the entry with empty name and empty value must all
    // survive the round trip.
    saved.SetTextValue("B", "2");
    saved.SetTextValue("A", "1");
    saved.SetTextValue("B", "3");
    saved.SetTextValue("", "");
    CSaveArchive out("Bucket", 230, 1983, 1);
    ASSERT_EQ(saved.Save(&out), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    out.GetBuffer(&bytes, &length);

    CSaveArchive in("Bucket", 230, 1983, 0);
    ASSERT_EQ(in.OpenFromMemory(bytes, length, 0, 1), 1);
    CPropertyBucket loaded;
    ASSERT_EQ(loaded.Load(&in), 1);
    EXPECT_EQ(loaded.GetValues(), saved.GetValues());

    CTestLog log;
    CSaveArchive shortStream("Bucket", 230, 1983, 0);
    // A single missing byte is enough: opening succeeds, but Load must fail and leave the bucket's
    // earlier value alone.
    ASSERT_EQ(shortStream.OpenFromMemory(bytes, length - 1, 0, 1), 1);
    CPropertyBucket kept;
    kept.SetTextValue("Old", "value");
    EXPECT_EQ(kept.Load(&shortStream), 0);
    EXPECT_EQ(kept.GetCount(), 1u);
    EXPECT_STREQ(kept.GetTextValue("Old", ""), "value");
    EXPECT_EQ(kept.Load(nullptr), 0);
}

namespace
{
class CCountingBucket : public IXMLPropertyBucket
{
public:
    // Counts calls, so the test can tell one notification for a whole fill from one per value.
    void OnChanged() override { ++m_Changes; }
    int m_Changes = 0;
};
} // namespace

TEST(PropertyBucket, FillsFromAndWritesToXml)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<Layout Width=\"4\"><Title Font=\"Big\">Hello</Title><Empty Flag=\"1\"/>"
                                     "<Group><Item>1</Item><Item>2</Item></Group></Layout>"));
    CCountingBucket bucket;
    bucket.SetTextValue("Stale", "gone");
    // Passing true has the bucket emptied before it is filled, which is why "Stale" is gone
    // afterwards.
    CXMLPropertyBucketParser parser(&bucket, true);
    // pugixml hands the starting node, Layout, to begin() and the nodes below it to for_each().
    // The Width checked below is an attribute of that starting node.
    document.first_child().traverse(parser);
    EXPECT_FALSE(bucket.HasValue("Stale"));
    // Attributes are filed under element and attribute name joined by "|", while element text goes
    // under the bare element name without its parents, so both Item values share one name.
    EXPECT_STREQ(bucket.GetTextValue("Layout|Width", ""), "4");
    EXPECT_STREQ(bucket.GetTextValue("Title", ""), "Hello");
    EXPECT_STREQ(bucket.GetTextValue("Title|Font", ""), "Big");
    // An element with no content contributes nothing, not even its attribute. Layout has no text
    // either, but it does have child elements.
    EXPECT_FALSE(bucket.HasValue("Empty|Flag"));
    std::vector<std::string> items;
    EXPECT_EQ(bucket.GetTextValues("Item", items), 2);
    EXPECT_EQ(bucket.m_Changes, 1);

    // Without a bucket passed in, the parser fills one of its own and names the attribute plainly,
    // "Width" instead of "Layout|Width".
    CXMLPropertyBucketParser ownParser;
    document.first_child().traverse(ownParser);
    EXPECT_STREQ(ownParser.GetBucket().GetTextValue("Width", ""), "4");

    pugi::xml_document written;
    pugi::xml_node root = written.append_child("Out");
    // An empty value is left out when writing, so no Blank element may appear under Out.
    bucket.SetTextValue("Blank", "");
    bucket.WriteXML(root);
    EXPECT_FALSE(root.child("Blank"));
    EXPECT_STREQ(root.child("Title").child_value(), "Hello");

    CCountingBucket copy;
    copy.Assign(bucket);
    EXPECT_EQ(copy.GetValues(), bucket.GetValues());
    // Copying all values at once also reports a single change.
    EXPECT_EQ(copy.m_Changes, 1);
}
